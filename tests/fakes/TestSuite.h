/*
 * What every suite of the program's tests starts and ends with. The expected
 * texts are written in English (United States), so each suite runs in that
 * locale; and each test must close the windows it opened, so that a dialog one
 * test leaves up cannot take the keyboard or the clicks of the next: cleanup()
 * fails within seconds, naming the windows still up.
 *
 * A suite derives from this instead of QObject. One that needs more in
 * initTestCase() or cleanup() declares its own slot and calls this one first.
 */
#pragma once

#include "LeftoverWindows.h"

#include <QLocale>
#include <QObject>
#include <QScopeGuard>

class TestSuite : public QObject
{
    Q_OBJECT

public:
    static QLocale testLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

    // Makes locale the default until the returned guard ends, and then the suites' own again.
    [[nodiscard]] static auto inLocale(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        return qScopeGuard([] { QLocale::setDefault(testLocale()); });
    }

protected slots:
    void initTestCase();
    void cleanup();
};
