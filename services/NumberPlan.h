/*
 * How a caller in a region dials a number written the international way
 * ("+49 30 1234567"): the national form with its trunk prefix when the number
 * is in the caller's own country, the region's international prefix and the
 * number otherwise. Regions are two-letter ISO 3166 codes ("US", "DE"). The
 * implementation (platform/phonenumber) uses libphonenumber; the tests use
 * it too, or a fake.
 */
#pragma once

#include <QString>
#include <QStringList>

struct PlannedNumber
{
    QString number;  // what to dial, in digits, blanks, "-", "(" and ")"; empty when refused
    QString refusal; // why the number cannot be dialed, in plain words; empty when accepted
    bool wantsPrefix = false; // refused since the region has no single international prefix

    bool accepted() const { return refusal.isEmpty(); }
};

class NumberPlan
{
public:
    virtual ~NumberPlan() = default;

    // The regions the plan knows, as upper-case codes.
    virtual QStringList regions() = 0;
    // What a caller in the region dials before a number abroad ("00", "011"); empty when
    // the region has no single one (the caller must then name it) or is unknown.
    virtual QString internationalPrefix(const QString &region) = 0;
    // The international number as a caller in the region dials it. A non-empty prefix
    // stands for the region's own international prefix. An extension is dropped: it is
    // keyed in once the call is answered.
    virtual PlannedNumber dialled(const QString &international, const QString &region,
                                  const QString &prefix) = 0;
};
