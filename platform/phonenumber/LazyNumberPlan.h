/*
 * The number plan as the program has it: LibPhoneNumberPlan lives in the
 * module zantorin-phonenumber.so with libphonenumber (and the protocol
 * buffers and Abseil libraries it brings), loaded at the first question, so
 * a start that meets no "+" number loads none of them. A module that cannot
 * be loaded knows no region and refuses every number with that reason; the
 * next question tries again.
 */
#pragma once

#include "services/NumberPlan.h"

#include <memory>

class LazyNumberPlan : public NumberPlan
{
public:
    // The module is looked for in the paths given, first found first; the program's own is
    // under the library folder beside its bin folder, as installed and in its build tree.
    explicit LazyNumberPlan(const QStringList &modulePaths = programModulePaths());
    ~LazyNumberPlan() override;
    LazyNumberPlan(const LazyNumberPlan &) = delete;
    LazyNumberPlan &operator=(const LazyNumberPlan &) = delete;

    QStringList regions() override;
    QString internationalPrefix(const QString &region) override;
    PlannedNumber dialled(const QString &international, const QString &region,
                          const QString &prefix) override;

    bool isLoaded() const { return m_plan != nullptr; }
    // Where a program in programDir looks for the module.
    static QStringList modulePaths(const QString &programDir);
    static QStringList programModulePaths();

private:
    NumberPlan *plan();

    QStringList m_modulePaths;
    std::unique_ptr<NumberPlan> m_plan;
};
