/*
 * Numbers that come from outside the window: a phone number link clicked in
 * another program, or the command line's number to dial at once. take() puts
 * the link's number into Text5 and the focus on Dial, and the user dials;
 * dial() puts a number in and dials it through DialB. Both go through the
 * link rule (TelUri). A number that begins with "+" is then turned by the
 * number plan into what a caller in the region of the settings dials
 * ([Dialing] Region, or the locale's): the national form at home, the
 * international prefix ([Dialing] InternationalPrefix where the user set it,
 * otherwise the region's) and the number abroad. Where no region is known,
 * the prefix ("00" unless set) simply stands for the "+". What they refuse is
 * shown in a message box and changes nothing.
 *
 * Links and numbers come from other programs, as fast as those send them: a
 * refusal that comes while a refusal box is open is not shown in a box of its
 * own; the open box takes its text instead, with the count of those refused
 * while it was open. Nothing that comes opens a box or a dial's wait inside
 * a modal window that waits already: a refusal waits for that window to
 * close, as does a number to dial at once.
 *
 * While a dial is in progress, nothing of a new one touches the window: the
 * last link or number that came waits, unchecked, and goes into Text5 when
 * that dial is over, without dialing, since the call just placed goes on at
 * the handset.
 */
#pragma once

#include "dialer/TelUri.h"

#include <QString>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

class DialogService;
class ModemDialer;
class NumberPlan;
class SettingsStore;

struct PhoneLinkControls
{
    QLineEdit *Text5;
    QPushButton *DialButton;
};

class PhoneLinks
{
public:
    PhoneLinks(DialogService &dialogs, const SettingsStore &settings, NumberPlan &plan,
               const PhoneLinkControls &controls, ModemDialer &dialer);

    // A tel: link (or any text handed over as one).
    void take(const QString &link);
    // A number, or a tel: link, to put in and dial at once.
    void dial(const QString &number);

    // The link that waits for the dial in progress, if one does.
    const std::optional<QString> &waiting() const { return m_waiting; }

    static QString refusalText(TelRefusal refusal);
    // The link's number as the number box takes it, or the refusal in plain words.
    static std::optional<QString> numberOf(const QString &link, const SettingsStore &settings,
                                           NumberPlan &plan, QString *refusal);

private:
    // The link's number into Text5; false when it waits for the dial in progress, or when it
    // was refused and the refusal has been shown.
    bool putIn(const QString &link);
    void dialEnded();
    void refuse(const QString &text);
    void showHeldRefusal();
    void dialHeld();

    DialogService &m_dialogs;
    const SettingsStore &m_settings;
    NumberPlan &m_plan;
    PhoneLinkControls m_controls;
    ModemDialer &m_dialer;
    std::optional<QString> m_waiting;

    // The refusal box on the screen, and how many came while it was open.
    bool m_refusalShown = false;
    int m_refusedWhileShown = 0;
    // The last refusal that waits for a modal window to close, and how many it stands for.
    std::optional<QString> m_heldRefusal;
    int m_heldRefusals = 0;
    // The last number to dial that waits for a modal window to close.
    std::optional<QString> m_heldDial;
    // Held calls outlive nothing: they look here first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
