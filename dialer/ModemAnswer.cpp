#include "dialer/ModemAnswer.h"

bool ModemAnswer::add(const QByteArray &piece)
{
    if (m_ok || piece.isEmpty())
        return m_ok;
    const QByteArray joined = m_tail + piece;
    m_ok = joined.contains("OK");
    m_tail = joined.right(1);
    return m_ok;
}

void ModemAnswer::clear()
{
    m_tail.clear();
    m_ok = false;
}
