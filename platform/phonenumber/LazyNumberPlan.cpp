/*
 * Stands in for the real number plan and passes each question on to it. Every question goes
 * through plan(), which loads the module on first need, keeps the object its entry point makes in
 * m_plan, and returns null when no path yields one; each method then has its own fallback answer.
 */
#include "platform/phonenumber/LazyNumberPlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const QString moduleFileName = QStringLiteral("zantorin-phonenumber.so");

using MakePlan = NumberPlan *(*)();

} // namespace

LazyNumberPlan::LazyNumberPlan(const QStringList &modulePaths)
    : m_modulePaths(modulePaths)
{}

LazyNumberPlan::~LazyNumberPlan() = default;

QStringList LazyNumberPlan::modulePaths(const QString &programDir)
{
    // cleanPath() folds the ".." by text alone: "/opt/z/bin" leads to the module folder under
    // "/opt/z", without following symbolic links.
    return {QDir::cleanPath(programDir + QStringLiteral("/../") +
                            QStringLiteral(ZANTORIN_PHONENUMBER_MODULE_DIR "/") + moduleFileName)};
}

QStringList LazyNumberPlan::programModulePaths()
{
    // The constructor's default argument comes from here and is stored, so a plan built that way
    // before the application object exists has no paths to search later either.
    return QCoreApplication::instance() ? modulePaths(QCoreApplication::applicationDirPath())
                                        : QStringList();
}

NumberPlan *LazyNumberPlan::plan()
{
    if (m_plan)
        return m_plan.get();
    // A failure is not remembered: with m_plan still null, the next question walks the paths and
    // warns again.
    for (const QString &path : std::as_const(m_modulePaths)) {
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        // The plan's code stays for the rest of the program.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        // The cast is unchecked, so MakePlan must match the signature of the exported function,
        // whose extern "C" keeps its name findable.
        const auto make = reinterpret_cast<MakePlan>(module.resolve("zantorin_make_number_plan"));
        if (!make) {
            qWarning("zantorin: %s", qPrintable(module.errorString()));
            continue;
        }
        m_plan.reset(make());
        return m_plan.get();
    }
    qWarning("zantorin: the phone number module %s was not found", qPrintable(moduleFileName));
    return nullptr;
}

QStringList LazyNumberPlan::regions()
{
    // plan() must run before m_plan is touched, since it is what fills it.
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
