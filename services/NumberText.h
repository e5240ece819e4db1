/*
 * Numbers as text: reading a typed number, rounded to a 16-bit integer or as
 * it stands, and writing integers. Reading follows the default QLocale's
 * decimal point and signs. A reading that fails returns an empty optional;
 * callers treat that as the failure their own error handling reports.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace Conversions {

// A decimal number with optional sign, fraction and exponent, blanks allowed around it; the
// fraction follows a point or the locale's decimal point, and group separators are refused;
// a fraction rounds to the nearest integer, an exact half to the even neighbour.
// Refused: anything else, the empty text, and results outside -32768..32767.
std::optional<std::int16_t> textToInt16(const QString &text);
// The same decimal numbers as a double, unrounded; a value too large for a double is refused,
// one too small for it reads as zero.
std::optional<double> textToNumber(const QString &text);

// Decimal digits, with a minus sign when negative and no blank in front.
QString intToText(std::int64_t value);

} // namespace Conversions
