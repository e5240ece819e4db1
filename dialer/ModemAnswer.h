/*
 * What the modem has said during one dial attempt, as far as the wait for
 * its "OK" needs it. Pieces arrive as the port hands them over; "OK" may be
 * split between two of them. Only the last byte seen is kept, since nothing
 * else can take part in a later match: a modem that streams data for hours
 * costs no memory.
 */
#pragma once

#include <QByteArray>

class ModemAnswer
{
public:
    // Adds a piece; true once the answer so far holds "OK" (capitals, as sent).
    bool add(const QByteArray &piece);
    void clear();

    // What is kept between pieces.
    QByteArray kept() const { return m_tail; }

private:
    QByteArray m_tail;
    bool m_ok = false;
};
