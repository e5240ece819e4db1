/*
 * Frames messages as netstrings and cuts a byte stream back into them, keeping an incomplete tail
 * buffered between calls until its remaining bytes arrive.
 */
#include "services/Netstring.h"

#include <algorithm>

namespace Netstring {

QByteArray encode(const QByteArray &message)
{
    return QByteArray::number(message.size()) + ':' + message + ',';
}

Reader::Reader(qsizetype maxMessage)
    : m_max(maxMessage)
{}

QByteArrayList Reader::add(const QByteArray &bytes)
{
    QByteArrayList messages;
    if (m_failed)
        return messages;
    m_buffer += bytes;
    // The default limit, 16384, has five digits, so a header of six digits fails even before its
    // colon arrives.
    const qsizetype maxDigits = QByteArray::number(m_max).size();
    for (;;) {
        const qsizetype colon = m_buffer.indexOf(':');
        const qsizetype digits = colon < 0 ? m_buffer.size() : colon;
        bool allDigits = true;
        for (qsizetype i = 0; i < std::min(digits, maxDigits + 1); ++i)
            allDigits = allDigits && m_buffer.at(i) >= '0' && m_buffer.at(i) <= '9';
        if (!allDigits || digits > maxDigits || colon == 0) {
            m_failed = true;
            break;
        }
        if (colon < 0)
            break;
        bool ok = false;
        const qsizetype length = m_buffer.left(colon).toLongLong(&ok);
        if (!ok || length > m_max) {
            m_failed = true;
            break;
        }
        // The added ones count the colon and the comma: "5:hello," needs 1 + 1 + 5 + 1 = 8 bytes
        // before it is taken.
        if (m_buffer.size() < colon + 1 + length + 1)
            break;
        if (m_buffer.at(colon + 1 + length) != ',') {
            m_failed = true;
            break;
        }
        messages.append(m_buffer.mid(colon + 1, length));
        m_buffer.remove(0, colon + 1 + length + 1);
    }
    // Messages completed ahead of the bad bytes are still returned; later calls return none.
    if (m_failed)
        m_buffer.clear();
    return messages;
}

} // namespace Netstring
