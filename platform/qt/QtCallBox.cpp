/*
 * Shows a window-modal or application-modal box without blocking and records whether the user
 * ended it. A hang-up is read from hungUp(), which stays set until the next open().
 */
#include "platform/qt/QtCallBox.h"

#include "services/AppTitle.h"

#include <QMessageBox>
#include <QPushButton>

QtCallBox::QtCallBox(QWidget *parent)
    : m_parent(parent)
{}

QtCallBox::~QtCallBox()
{
    close();
}

void QtCallBox::open(const QString &text)
{
    close();
    m_hungUp = false;
    auto *box = new QMessageBox(m_parent);
    box->setObjectName(QStringLiteral("callBox"));
    box->setWindowTitle(applicationTitle());
    box->setText(text);
    box->setIcon(QMessageBox::NoIcon);
    QPushButton *hangUp = box->addButton(QStringLiteral("&Hang Up"), QMessageBox::RejectRole);
    hangUp->setObjectName(QStringLiteral("hangUpButton"));
    box->setDefaultButton(hangUp);
    // Esc and the window's close button thus count as hanging up too.
    box->setEscapeButton(hangUp);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    // The handler captures this, so the destructor's close() must cut the connection before the
    // object goes.
    QObject::connect(box, &QMessageBox::finished, box, [this] { m_hungUp = true; });
    m_box = box;
    box->open();
}

void QtCallBox::close()
{
    if (!m_box)
        return;
    QMessageBox *box = m_box;
    m_box = nullptr;
    // Closed by the program, not the user: the box goes without a word.
    QObject::disconnect(box, &QMessageBox::finished, nullptr, nullptr);
    // Closing also deletes the box, through WA_DeleteOnClose.
    box->close();
}
