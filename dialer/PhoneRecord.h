/*
 * The record format of the phone list file: fixed 50-byte records, a name
 * field and a number field of 25 bytes each, blank-padded and cut at 25. Each
 * character is one byte in Windows-1252, the 8-bit set that existing list
 * files were written in. PhoneFile reads and writes whole records through
 * these functions; the phone list window uses the blank trimming (the number
 * rule is the dialer's, in DialRules). Pure functions, no files.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace PhoneRecord {

inline constexpr int fieldLength = 25;
inline constexpr int recordLength = 2 * fieldLength;
// Record numbers and the record count are 16-bit signed.
inline constexpr int maxRecords = 32767;

struct Record
{
    QString name;   // as stored: 25 characters, trailing blanks included
    QString number; // likewise

    friend bool operator==(const Record &, const Record &) = default;
};

// One byte per character. Characters the set cannot hold become "?"; the text is
// composed first, so an "e" followed by a combining diaeresis is stored as one "ë".
QByteArray toWindows1252(const QString &text);
// Every byte gives one character. The five bytes the set leaves unassigned come back as
// the control characters of the same value, so that writing them again restores the byte.
QString fromWindows1252(QByteArrayView bytes);

// The text as one 25-byte field: encoded, then cut at 25 bytes or padded with blanks.
QByteArray field(const QString &text);
QByteArray encode(const QString &name, const QString &number);
// bytes must hold at least recordLength bytes; only the first recordLength are read.
Record decode(QByteArrayView bytes);

// The records of a whole file: length div 50 of them, an incomplete last one ignored.
qsizetype countIn(qint64 length);
QList<Record> decodeAll(QByteArrayView bytes);

// Removes blanks (only blanks) at both ends.
QString trimBlanks(const QString &text);

} // namespace PhoneRecord
