/*
 * The text of a fuzz input after its first byte: UTF-16, little-endian, when
 * the top bit of that byte is set (so that unpaired surrogates and NULs come
 * up), UTF-8 otherwise.
 */
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

inline QString fuzzText(const uint8_t *data, size_t size)
{
    const char *const bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    if (!(data[0] & 0x80))
        return QString::fromUtf8(bytes, length);
    QString text;
    for (qsizetype i = 0; i + 1 < length; i += 2)
        text.append(QChar(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8))));
    return text;
}
