/*
 * The main() of a test that runs the whole process on New York time, for the
 * tests that cross daylight-saving changes. Qt and the C library read the
 * zone lazily; setting it before the application object is made is setting
 * it for everything.
 */
#pragma once

#include <QApplication>
#include <QTest>

#include <ctime>

template <typename Test> int runOnNewYorkTime(int argc, char *argv[])
{
    qputenv("TZ", "America/New_York");
    tzset();
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
