/*
 * Registers the accessibility factory when a help browser is created; repeated calls change
 * nothing.
 */
#include "shell/platform/HelpBrowser.h"

#include "shell/platform/HelpDocumentAccessible.h"

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    HelpDocumentAccessible::installFactory();
}
