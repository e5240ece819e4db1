#include "dialer/ModemAnswer.h"

#include <algorithm>

namespace {

const QByteArray okWord = QByteArrayLiteral("OK");

// Enough to hold all but the last byte of the longest word.
qsizetype tailLength()
{
    qsizetype longest = okWord.size();
    for (const QByteArray &word : ModemAnswer::refusals())
        longest = std::max(longest, word.size());
    return longest - 1;
}

} // namespace

const QByteArrayList &ModemAnswer::refusals()
{
    static const QByteArrayList words = {"ERROR", "BUSY", "NO DIALTONE", "NO CARRIER", "NO ANSWER"};
    return words;
}

ModemAnswer::Heard ModemAnswer::add(const QByteArray &piece)
{
    if (m_heard != Heard::Nothing || piece.isEmpty())
        return m_heard;
    const QByteArray joined = m_tail + piece;

    // The word that ends first is the one a byte-by-byte reader would have heard first.
    qsizetype firstEnd = -1;
    const auto consider = [&](const QByteArray &word, Heard kind) {
        const qsizetype at = joined.indexOf(word);
        if (at < 0)
            return;
        const qsizetype end = at + word.size();
        if (firstEnd < 0 || end < firstEnd) {
            firstEnd = end;
            m_heard = kind;
            m_refusal = kind == Heard::Refusal ? word : QByteArray();
        }
    };
    consider(okWord, Heard::Ok);
    for (const QByteArray &word : refusals())
        consider(word, Heard::Refusal);

    m_tail = joined.right(tailLength());
    return m_heard;
}

void ModemAnswer::clear()
{
    m_tail.clear();
    m_heard = Heard::Nothing;
    m_refusal.clear();
}
