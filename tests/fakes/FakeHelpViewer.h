#pragma once

#include "services/HelpViewer.h"

#include <QStringList>

// Records which help files were asked for.
class FakeHelpViewer : public HelpViewer
{
public:
    void showHelpFile(const QString &fileName) override { shown.append(fileName); }
    QStringList shown;
};
