#include "platform/phonenumber/LazyNumberPlan.h"

namespace {

using MakePlan = NumberPlan *(*)();

} // namespace

LazyNumberPlan::LazyNumberPlan(const QStringList &modulePaths)
    : m_modulePaths(modulePaths)
{}

LazyNumberPlan::~LazyNumberPlan() = default;

NumberPlan *LazyNumberPlan::plan()
{
    if (!m_plan) {
        if (const auto make =
                reinterpret_cast<MakePlan>(moduleEntry(m_modulePaths, "zantorin_make_number_plan")))
            m_plan.reset(make());
    }
    return m_plan.get();
}

QStringList LazyNumberPlan::regions()
{
    return plan() ? m_plan->regions() : QStringList();
}

QString LazyNumberPlan::internationalPrefix(const QString &region)
{
    return plan() ? m_plan->internationalPrefix(region) : QString();
}

PlannedNumber LazyNumberPlan::dialled(const QString &international, const QString &region,
                                      const QString &prefix)
{
    if (!plan())
        return {QString(), QStringLiteral("The program's phone number module could not be "
                                          "loaded, so numbers beginning with \"+\" cannot be "
                                          "dialed.")};
    return m_plan->dialled(international, region, prefix);
}
