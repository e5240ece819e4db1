/*
 * Netstrings ("5:hello,"), the framing of baresip's control socket. The
 * reader takes bytes as the socket hands them over and gives back whole
 * messages; a length past the limit, or bytes that are not a netstring,
 * stop it for good, since nothing after them can be trusted to be framed.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace Netstring {

QByteArray encode(const QByteArray &message);

class Reader
{
public:
    explicit Reader(qsizetype maxMessage = 16 * 1024);

    // The messages completed by these bytes, in order.
    QByteArrayList add(const QByteArray &bytes);
    bool failed() const { return m_failed; }
    // What waits for the rest of a message; never more than the limit and its header.
    qsizetype pending() const { return m_buffer.size(); }

private:
    qsizetype m_max;
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace Netstring
