/*
 * Building a help browser also installs its accessibility factory, once per process.
 */
#include "platform/help/HelpBrowser.h"

#include "platform/help/HelpDocumentAccessible.h"

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    HelpDocumentAccessible::installFactory();
}
