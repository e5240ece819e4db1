/*
 * Converts names and numbers to fixed-width bytes and back. Encoding runs from encode() through
 * field() to toWindows1252(), decoding from decodeAll() through decode() to fromWindows1252().
 * Both directions use the same table for 0x80 to 0x9F, so their mappings must stay each other's
 * inverse.
 */
#include "dialer/PhoneRecord.h"

#include <array>

namespace PhoneRecord {

namespace {

// Bytes 0x80 to 0x9F; the rest of the upper half is Latin-1. A zero marks the five bytes
// the set leaves unassigned.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

char16_t charForByte(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t mapped = upperControlRange[byte - 0x80];
    // Byte 0x80 gives U+20AC, while 0x81 has a zero in the table and gives U+0081.
    return mapped ? mapped : char16_t(byte);
}

char byteForCodePoint(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return char(code);
    // Searches the table backwards from character to byte: U+2019 stands at index 18 and gives
    // 0x92. U+0080 matches nothing, since byte 0x80 belongs to U+20AC, and ends as "?".
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        const char16_t mapped = upperControlRange[i];
        // An unassigned byte stands for the control character of its own value.
        if (mapped ? mapped == code : code == 0x80 + i)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(const QString &text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray bytes;
    bytes.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed.at(i);
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate()) {
            // One character outside the basic plane: one "?", not two.
            bytes.append('?');
            ++i;
        } else if (c.isSurrogate()) {
            bytes.append('?');
        } else {
            bytes.append(byteForCodePoint(c.unicode()));
        }
    }
    return bytes;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    // The cast keeps bytes from 0x80 up positive where char is signed; charForByte() relies on
    // that for its range test and index.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(charForByte(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray field(const QString &text)
{
    // Cutting comes first, so the padding count cannot be negative. "Ann" gets 22 blanks; 30
    // characters are cut to 25 and get none.
    QByteArray bytes = toWindows1252(text).left(fieldLength);
    bytes.append(fieldLength - bytes.size(), ' ');
    return bytes;
}

QByteArray encode(const QString &name, const QString &number)
{
    return field(name) + field(number);
}

Record decode(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= recordLength);
    return {fromWindows1252(bytes.sliced(0, fieldLength)),
            fromWindows1252(bytes.sliced(fieldLength, fieldLength))};
}

qsizetype countIn(qint64 length)
{
    // 120 bytes give 2 records and leave 20 bytes over. The count is not limited to maxRecords
    // here.
    return length > 0 ? qsizetype(length / recordLength) : 0;
}

QList<Record> decodeAll(QByteArrayView bytes)
{
    const qsizetype count = countIn(bytes.size());
    QList<Record> records;
    records.reserve(count);
    for (qsizetype n = 0; n < count; ++n)
        records.append(decode(bytes.sliced(n * recordLength, recordLength)));
    return records;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // A text of three blanks moves first up to last, so the second loop does not run and the
    // result is empty.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.sliced(first, last - first);
}

} // namespace PhoneRecord
