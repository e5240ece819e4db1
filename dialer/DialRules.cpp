#include "dialer/DialRules.h"

#include <algorithm>

bool isDialableNumber(const QString &number)
{
    // Only the ASCII digits: a modem knows nothing of other scripts' digits.
    return std::all_of(number.begin(), number.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'(' || c == u')' || c == u' ';
    });
}

QByteArray dialCommand(const QString &number)
{
    return QByteArrayLiteral("ATDT") + number.toLatin1() + QByteArrayLiteral(";\r");
}
