/*
 * Finds a plug-in module on disk and hands out a function from it. The path helpers build the
 * candidate list from the program's folder, and moduleEntry() walks it in order until a symbol
 * resolves.
 */
#include "platform/modules/ModuleEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList modulePaths(const QString &programDir, const QString &fileName)
{
    return {QDir::cleanPath(programDir + QStringLiteral("/../") +
                            QStringLiteral(ZANTORIN_MODULE_DIR "/") + fileName)};
}

QStringList programModulePaths(const QString &fileName)
{
    // applicationDirPath() needs the application object, hence the empty list without one.
    return QCoreApplication::instance()
               ? modulePaths(QCoreApplication::applicationDirPath(), fileName)
               : QStringList();
}

QFunctionPointer moduleEntry(const QStringList &paths, const char *symbol)
{
    for (const QString &path : paths) {
        // A missing file is passed over quietly; one that fails to load or lacks the symbol is
        // logged, and the search goes on.
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (const QFunctionPointer entry = module.resolve(symbol))
            return entry;
        qWarning("zantorin: %s", qPrintable(module.errorString()));
    }
    qWarning("zantorin: no module with %s was found in %s", symbol,
             qPrintable(paths.join(QStringLiteral(", "))));
    return nullptr;
}
