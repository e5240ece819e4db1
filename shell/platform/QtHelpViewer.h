/*
 * The program's help viewer: a small window that renders the help file.
 */
#pragma once

#include "shell/services/HelpViewer.h"

class QtHelpViewer : public HelpViewer
{
public:
    void showHelpFile(const QString &fileName) override;
};
