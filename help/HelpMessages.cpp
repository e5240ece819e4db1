/*
 * Shows three fixed help texts, each in one message box with an OK button and the information
 * icon. The handlers put their text together with joined(), hand it to the DialogService and
 * ignore what the box returns. They share nothing but that service, so they can be called in any
 * order.
 */
#include "help/HelpMessages.h"

#include "services/DialogService.h"

#include <initializer_list>

namespace {

// The pieces of a text, joined with nothing in between.
QString joined(std::initializer_list<QString> pieces)
{
    // Each piece has to bring its own blank at the seam: "as well as a " and "utility" read
    // correctly only because the first ends in one.
    QString text;
    for (const QString &piece : pieces)
        text += piece;
    return text;
}

} // namespace

HelpMessages::HelpMessages(DialogService &dialogs)
    : m_dialogs(dialogs)
{}

void HelpMessages::abouth_Click()
{
    const QString text = joined({
        QStringLiteral("This program is an easy to use stop-watch and timer, as well as a "),
        QStringLiteral("utility to set the time and date of the computer's internal clock."),
    });
    m_dialogs.messageBox(text, MbOk + MbIconInformation,
                         QStringLiteral("About the Zantorin Program"));
}

void HelpMessages::BHelp_Click()
{
    const QString nl = QStringLiteral("\r\n");
    // Two line breaks in a row end the current line and leave an empty one below it, which sets
    // the sections apart.
    const QString paragraph = nl + nl;
    // A paragraph piece stands between two sections but not after the last, so the box does not
    // end in empty lines. Quoted parts that follow each other inside one QStringLiteral are merged
    // by the compiler, whereas pieces parted by commas are joined at run time; the reader sees no
    // difference.
    const QString text = joined({
        QStringLiteral("Everything here works like traditional timers, stopwatches, and alarms."),
        paragraph,
        QStringLiteral("Dialer: Enter the number, check 'Time Call' to start StopWatch, "
                       "push dial, pick up phone."),
        paragraph,
        QStringLiteral("Timer: To set the time click on the appropriate text box in "),
        QStringLiteral("the 'Timer' area and insert the correct number. "),
        QStringLiteral("Push 'Start' to begin the countdown, 'Pause' to pause the countdown, "),
        QStringLiteral("'Reset' to stop and reset the timer to the original value "
                       "and 'Stop' to return "),
        QStringLiteral("all numbers to 0 and/or stop the beeping."),
        paragraph,
        QStringLiteral("Stopwatch: Push 'Start Stop Watch' to begin, "),
        QStringLiteral("'Lap/Reset' to display an intermediate time "
                       "while continuing the stop-watch, "),
        QStringLiteral("'Pause' to pause the count, 'Stop' to "),
        QStringLiteral("stop while still displaying the time "
                       "and 'Reset' to reset the clock to 0."),
        paragraph,
        QStringLiteral("Alarm: Push 'Set' to enter the alarm time, "
                       "'Stop' to stop the beeping, and "),
        QStringLiteral("Snooze to add 5 minutes to the alarm time."),
        paragraph,
        QStringLiteral("Change system time, date "),
        QStringLiteral("and title display in 'Change Settings' menu."),
    });
    m_dialogs.messageBox(text, MbOk + MbIconInformation,
                         QStringLiteral("Basic Help for Zantorin v1.2"));
}

// The captions quoted in this text, such as 'Add', 'Delete' and 'Change', are typed out and not
// read from PhonelstForm. Renaming a button there leaves the help unchanged until it is edited
// here too.
void HelpMessages::helpmnu_Click()
{
    const QString nl = QStringLiteral("\r\n");
    const QString paragraph = nl + nl;
    // Sentences are parted by two blanks here, and where a sentence ends at a seam, the earlier
    // piece carries both.
    const QString text = joined({
        QStringLiteral("The big box here lists all stored names and phone numbers.  "),
        QStringLiteral("To add a name, push the 'Add' button "
                       "and follow the directions.  To delete "),
        QStringLiteral("a name and number, select it from the box "
                       "and push the 'Delete' button.  To change "),
        QStringLiteral("a name and/or number, select it from the list "
                       "and then push 'Change' and "),
        QStringLiteral("follow the directions.  "),
        QStringLiteral("To Dial a number, select it from the list and then push 'Dial'.  "),
        QStringLiteral("This works exactly like 'Dial' on the main form, "
                       "except that it uses the number "),
        QStringLiteral("selected.  To move a number to the main form, "
                       "but not dial it, select it from the "),
        QStringLiteral("list and then push 'OK'.  To exit, doing nothing, push 'Cancel'."),
        paragraph,
        QStringLiteral("Additional information can be found in the main help for this program,  "
                       "push F1 and then Contents."),
    });
    // The version in this title is a literal of its own, as it is in BHelp_Click(), so a new
    // version number has to be entered in both.
    m_dialogs.messageBox(text, MbOk + MbIconInformation,
                         QStringLiteral("Basic Help for Zantorin v1.2 Phone Number List"));
}
