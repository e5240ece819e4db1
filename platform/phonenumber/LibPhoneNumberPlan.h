/*
 * The number plan on libphonenumber, which knows every country's trunk and
 * international prefixes and how its numbers are grouped. It lives in the
 * module zantorin-phonenumber.so with the library (LazyNumberPlan loads it).
 *
 * The library's groupings come through, with any character the modem cannot
 * dial turned into a blank or "-"; numbers inside North America keep the
 * international grouping after the trunk prefix ("1 201-555-0123"), as
 * callers there write them.
 */
#pragma once

#include "services/NumberPlan.h"

class LibPhoneNumberPlan : public NumberPlan
{
public:
    QStringList regions() override;
    QString internationalPrefix(const QString &region) override;
    PlannedNumber dialled(const QString &international, const QString &region,
                          const QString &prefix) override;
};
