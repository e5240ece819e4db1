/*
 * Reduces a phone number to its bare digits, and makes text from outside fit to show on one line.
 */
#include "services/DialNumber.h"

#include <algorithm>

namespace DialNumber {

bool isDialable(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'(' || c == u')' || c == u' ';
}

QString digits(const QString &number)
{
    QString out;
    for (const QChar c : number) {
        if (!isDialable(c))
            return {};
        // After the check above only ASCII digits can pass here: "(555) 010-2" gives "5550102".
        if (c.isDigit())
            out.append(c);
    }
    return out;
}

QString shown(const QString &text, int maxLength)
{
    QString out;
    // Never more than the input in characters; a huge answer is not walked to its end.
    const qsizetype walk = std::min<qsizetype>(text.size(), qsizetype(maxLength) * 4 + 8);
    for (qsizetype i = 0; i < walk && out.size() <= maxLength; ++i) {
        QChar c = text.at(i);
        // Both halves of a surrogate pair become blanks, so the cut below never splits one.
        if (c.isSurrogate() || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format || c.isSpace())
            c = u' ';
        if (c == u' ' && (out.isEmpty() || out.endsWith(u' ')))
            continue;
        out.append(c);
    }
    out = out.trimmed();
    // The ellipsis counts towards maxLength: at 80, at most 79 characters stay before it.
    if (out.size() > maxLength || walk < text.size())
        out = out.left(maxLength - 1).trimmed() + QChar(0x2026);
    return out;
}

} // namespace DialNumber
