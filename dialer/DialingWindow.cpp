#include "dialer/DialingWindow.h"

#include "kit/ListControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

DialingControls controlsOf(const DialingForm &f)
{
    return {f.PortList,   f.DeviceField, f.CheckButton, f.CheckAnswer,
            f.RegionList, f.PrefixField, f.PrefixNote};
}

} // namespace

DialingWindow::DialingWindow(const DialingServices &services, QWidget *parent,
                             const QLocale &locale, int checkLimitMs)
    : QDialog(parent)
{
    m_form.setupUi(this);
    m_setup = std::make_unique<DialingSetup>(services, controlsOf(m_form), locale, checkLimitMs);
    m_setup->load();

    DialingForm &f = m_form;
    connect(f.PortList, &ListControl::itemSelectionChanged, this,
            [this] { m_setup->PortList_Click(); });
    connect(f.CheckButton, &QPushButton::clicked, this, [this] { m_setup->CheckButton_Click(); });
    connect(f.RegionList, &QComboBox::currentIndexChanged, this,
            [this] { m_setup->RegionList_Change(); });
    connect(f.PrefixField, &QLineEdit::textEdited, this, [this] { m_setup->PrefixField_Edit(); });
    connect(f.OKButton, &QPushButton::clicked, this, [this] {
        if (m_setup->OKButton_Click())
            accept();
    });
    connect(f.CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}
