/*
 * Tests a number character by character and wraps it, unchanged, into a modem command.
 */
#include "dialer/DialRules.h"

#include "services/DialNumber.h"

#include <algorithm>

bool isDialableNumber(const QString &number)
{
    return std::all_of(number.begin(), number.end(), DialNumber::isDialable);
}

QByteArray dialCommand(const QString &number)
{
    // "555-1234" becomes "ATDT555-1234;" and a carriage return.
    return QByteArrayLiteral("ATDT") + number.toLatin1() + QByteArrayLiteral(";\r");
}
