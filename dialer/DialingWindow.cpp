/*
 * Puts the window together from two forms and the two setup objects that work on them, then
 * connects the controls' signals to those objects. The order matters: each form creates its
 * controls before its setup object receives pointers to them, and each setup loads before its
 * signals are connected. One OK saves both sections, because the second hands its changes to the
 * first through a callback.
 */
#include "dialer/DialingWindow.h"

#include "kit/FormKit.h"
#include "kit/ListControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

DialingControls controlsOf(const DialingForm &f)
{
    // The values are matched by position with the fields of DialingControls. Swapping the two line
    // edits or the two labels would still compile, so keep both orders alike.
    return {f.PortList,   f.DeviceField, f.CheckButton, f.CheckAnswer,
            f.RegionList, f.PrefixField, f.PrefixNote};
}

} // namespace

DialingWindow::DialingWindow(const DialingServices &services, QWidget *parent,
                             const QLocale &locale, int checkLimitMs)
    : QDialog(parent)
{
    m_form.setupUi(this, DialThroughForm::height);
    m_setup = std::make_unique<DialingSetup>(services, controlsOf(m_form), locale, checkLimitMs);
    // RegionList_Change() is not connected yet, so filling the region list here does not set it
    // off.
    m_setup->load();
    addThroughSection(services);

    DialingForm &f = m_form;
    connect(f.PortList, &ListControl::itemSelectionChanged, this,
            [this] { m_setup->PortList_Click(); });
    connect(f.CheckButton, &QPushButton::clicked, this, [this] { m_setup->CheckButton_Click(); });
    connect(f.RegionList, &QComboBox::currentIndexChanged, this,
            [this] { m_setup->RegionList_Change(); });
    // textEdited reports the user's typing but not setText(), so a prefix filled in by
    // RegionList_Change() does not count as edited.
    connect(f.PrefixField, &QLineEdit::textEdited, this, [this] { m_setup->PrefixField_Edit(); });
    connect(f.OKButton, &QPushButton::clicked, this, [this] {
        // A false result leaves the window open with the user's entries in place.
        if (m_setup->OKButton_Click())
            accept();
    });
    connect(f.CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

// The way a dial goes: its own section below the port section, saved with the rest at OK.
void DialingWindow::addThroughSection(const DialingServices &services)
{
    DialThroughForm &t = m_through;
    t.setupUi(this, DialingForm::portSectionBottom, DialingForm::clientWidth);
    m_throughSetup = std::make_unique<DialThroughSetup>(
        services.settings, services.finder,
        DialThroughControls{t.ThroughList, t.LookButton, t.FoundList, t.IdLabel, t.IdField,
                            t.DomainLabel, t.DomainField, t.IdNote});
    m_throughSetup->load();
    // The callback runs at OK, not now, so it returns the section's state at that moment.
    m_setup->setMoreChanges([this] { return m_throughSetup->changes(); });

    const DialingForm &f = m_form;
    // The order runs through controls of both forms, so it can be set only after the second form
    // has built its own.
    FormKit::setTabOrder({f.PortList, f.DeviceField, f.CheckButton, f.RegionList, f.PrefixField,
                          t.ThroughList, t.LookButton, t.FoundList, t.IdField, t.DomainField,
                          f.OKButton, f.CancelButton});
    connect(t.ThroughList, &QComboBox::currentIndexChanged, this,
            [this] { m_throughSetup->ThroughList_Change(); });
    connect(t.LookButton, &QPushButton::clicked, this,
            [this] { m_throughSetup->LookButton_Click(); });
    connect(t.FoundList, &ListControl::itemSelectionChanged, this,
            [this] { m_throughSetup->FoundList_Click(); });
}
