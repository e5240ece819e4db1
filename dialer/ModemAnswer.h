/*
 * What the modem has said during one dial attempt, as far as the wait needs
 * it: its "OK", or a final result that refuses the call ("ERROR", "BUSY",
 * "NO DIALTONE", "NO CARRIER", "NO ANSWER"), each in capitals as modems send
 * them, found anywhere in the answer. Pieces arrive as the port hands them
 * over, and a word may be split between them. Whichever word is complete
 * first is the one heard; what follows it is ignored. Only the last few bytes
 * are kept between pieces, as many as a split word can have already sent, so
 * a modem that streams data for hours costs no memory.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>

class ModemAnswer
{
public:
    enum class Heard { Nothing, Ok, Refusal };

    // Adds a piece; says what the answer so far holds.
    Heard add(const QByteArray &piece);
    void clear();

    Heard heard() const { return m_heard; }
    // The final result that refused the call, when heard() is Refusal.
    QByteArray refusal() const { return m_refusal; }
    // What is kept between pieces.
    QByteArray kept() const { return m_tail; }

    static const QByteArrayList &refusals();

private:
    QByteArray m_tail;
    Heard m_heard = Heard::Nothing;
    QByteArray m_refusal;
};
