/*
 * Hands ClockDialog the date's way of showing, reading and setting the clock. The three functions
 * hold the clock by reference and call it whenever the dialog runs them, so it must outlive the
 * dialog.
 */
#include "clockset/NewDate.h"

#include "kit/FormKit.h"
#include "services/Conversions.h"
#include "services/SystemClock.h"

NewDate::NewDate(DialogService &dialogs, SystemClock &clock, QWidget *parent)
    : ClockDialog(dialogs,
                  {"NewDate", "Change Computer Date?", FormKit::twips(3660, 2895, 3705, 1095),
                   "Label4", "Date", 60000,
                   [&clock] { return Conversions::dateText(clock.today()); },
                   [&clock](const QString &entry) {
                       // The year is asked for at each OK, so a window left open over New Year
                       // passes the new one.
                       return Conversions::textToDateTime(entry, clock.today().year());
                   },
                   // A text that also carries a time of day keeps only its date.
                   [&clock](const QDateTime &value) { return clock.setDate(value.date()); }},
                  parent)
    , Label4(presentLabel())
{}
