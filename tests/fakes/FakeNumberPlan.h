#pragma once

#include "services/NumberPlan.h"

#include <QMap>

// A few regions with their international prefixes; a number is "dialled" as the prefix
// and its digits, so a test sees which prefix was taken.
class FakeNumberPlan : public NumberPlan
{
public:
    QStringList regions() override { return prefixes.keys(); }
    QString internationalPrefix(const QString &region) override { return prefixes.value(region); }
    PlannedNumber dialled(const QString &international, const QString &region,
                          const QString &prefix) override
    {
        const QString used = prefix.isEmpty() ? internationalPrefix(region) : prefix;
        if (used.isEmpty())
            return {QString(), QStringLiteral("No single international prefix."), true};
        return {used + u' ' + international.mid(1), {}};
    }

    QMap<QString, QString> prefixes{{QStringLiteral("BR"), QString()},
                                    {QStringLiteral("DE"), QStringLiteral("00")},
                                    {QStringLiteral("GB"), QStringLiteral("00")},
                                    {QStringLiteral("JP"), QStringLiteral("010")},
                                    {QStringLiteral("US"), QStringLiteral("011")}};
};
