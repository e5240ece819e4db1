#include "clockset/NewTime.h"

#include "kit/FormKit.h"
#include "services/Conversions.h"
#include "services/SystemClock.h"

NewTime::NewTime(DialogService &dialogs, SystemClock &clock, QWidget *parent)
    : ClockDialog(
          dialogs,
          // The label shows whole minutes; looking every second turns it over on time.
          {"NewTime", "Change ComputerTime?", FormKit::twips(3660, 2865, 3720, 1110), "Label3",
           "Time", 1000, [&clock] { return Conversions::formatMediumTime(clock.timeOfDay()); },
           // Through "Medium time" first, so the seconds of the entry are dropped.
           [&clock](const QString &entry) {
               const int year = clock.today().year();
               return Conversions::textToDateTime(Conversions::formatMediumTime(entry, year), year);
           },
           [&clock](const QDateTime &value) {
               const QTime time = value.time();
               return clock.setTimeOfDay(QTime(time.hour(), time.minute(), 0));
           }},
          parent)
    , Label3(presentLabel())
{}
