/*
 * Borrows the locale step of Qt's application object through a private header.
 */
#include "platform/qt/ProcessLocale.h"

#include <QtCore/private/qcoreapplication_p.h>

void setProcessLocale()
{
    QCoreApplicationPrivate::initLocale();
}
