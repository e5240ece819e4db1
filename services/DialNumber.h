/*
 * A checked phone number as the engines past the serial modem take it: a SIP
 * address, a tel: link or a modem's call carry no blanks, hyphens or
 * parentheses, which only set the digits apart for the eye.
 */
#pragma once

#include <QString>

namespace DialNumber {

// What every way through, and the phone list, say of a number the dial rule refuses.
inline const QString notValidText = QStringLiteral("Not a valid phone number, try again!");

// Whether a number to dial may hold the character: an ASCII digit (a modem knows nothing
// of other scripts' digits), "-", "(", ")" or a blank.
bool isDialable(QChar c);
// The digits of a number that may hold only digits, "-", "(", ")" and blanks; empty when
// it holds anything else or no digit at all.
QString digits(const QString &number);

// Text from a bus or a socket, fit to be shown: control characters become blanks, runs of
// blanks shrink to one, and anything past maxLength is cut off with an ellipsis.
QString shown(const QString &text, int maxLength = 80);

} // namespace DialNumber
