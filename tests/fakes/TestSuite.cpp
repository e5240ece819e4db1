/*
 * Sets one locale per suite and polls for leftover windows after each test.
 */
#include "TestSuite.h"

#include <QTest>

void TestSuite::initTestCase()
{
    QLocale::setDefault(testLocale());
}

void TestSuite::cleanup()
{
    QTRY_COMPARE(visibleTopLevelWindows(), QStringList());
}
