/*
 * One named row of a _data() table in one call: tableRow("name", a, b, c)
 * is QTest::newRow("name") << a << b << c. A row of a few texts so stays on
 * one line, where the formatter puts each of two texts streamed side by side
 * on a line of its own.
 */
#pragma once

#include <QTest>

template <typename... Cells> void tableRow(const char *name, const Cells &...cells)
{
    (QTest::newRow(name) << ... << cells);
}
