/*
 * Accepts a request for a help file and shows nothing.
 */
#include "shell/platform/QtHelpViewer.h"

void QtHelpViewer::showHelpFile(const QString &) {}
