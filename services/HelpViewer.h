/*
 * The help viewer that F1 opens in every window of the program. The file is
 * named without a directory; the viewer finds it among the program's data and
 * reports in its own window when it cannot.
 */
#pragma once

#include <QString>

class HelpViewer
{
public:
    virtual ~HelpViewer() = default;

    // Shows the help file at its first page; returns at once.
    virtual void showHelpFile(const QString &fileName) = 0;
};
