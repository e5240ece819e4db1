/*
 * The number plan as the program has it: LibPhoneNumberPlan lives in the
 * module zantorin-phonenumber.so with libphonenumber, loaded at the first
 * question. A module that cannot be loaded knows no region and refuses every
 * number with that reason; the next question tries again.
 */
#pragma once

#include "platform/modules/ModuleEntry.h"
#include "services/NumberPlan.h"

#include <memory>

class LazyNumberPlan : public NumberPlan
{
public:
    explicit LazyNumberPlan(const QStringList &modulePaths =
                                programModulePaths(QStringLiteral("zantorin-phonenumber.so")));
    ~LazyNumberPlan() override;
    LazyNumberPlan(const LazyNumberPlan &) = delete;
    LazyNumberPlan &operator=(const LazyNumberPlan &) = delete;

    QStringList regions() override;
    QString internationalPrefix(const QString &region) override;
    PlannedNumber dialled(const QString &international, const QString &region,
                          const QString &prefix) override;

    bool isLoaded() const { return m_plan != nullptr; }

private:
    NumberPlan *plan();

    QStringList m_modulePaths;
    std::unique_ptr<NumberPlan> m_plan;
};
