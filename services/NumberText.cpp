/*
 * Numbers are read by hand so that exactly the documented forms are accepted
 * under every locale: the locale supplies the decimal point and the signs;
 * the rules for what makes a number live here.
 */
#include "services/NumberText.h"

#include "services/TextCursor.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace TextReading;

namespace {

// A number as typed: sign, the digits before and after the point, and the exponent, saturated
// far beyond any exponent that could matter.
struct DecimalText
{
    bool negative = false;
    QByteArray intPart;
    QByteArray fracPart;
    long long exponent = 0;
};

std::optional<DecimalText> readDecimalText(const QString &text)
{
    const QLocale locale;
    const QString decimalPoint = locale.decimalPoint();
    const QString negativeSign = locale.negativeSign();
    const QString positiveSign = locale.positiveSign();

    DecimalText number;
    Cursor cursor(trimBlanks(text));
    if (cursor.take(u'-') || cursor.take(negativeSign))
        number.negative = true;
    else if (!cursor.take(u'+'))
        cursor.take(positiveSign);

    const auto takeDigits = [&cursor] {
        QByteArray digits;
        while (!cursor.atEnd() && isAsciiDigit(cursor.peek())) {
            digits.append(static_cast<char>(cursor.peek().toLatin1()));
            cursor.advance(1);
        }
        return digits;
    };

    number.intPart = takeDigits();
    if (cursor.take(u'.') || cursor.take(decimalPoint))
        number.fracPart = takeDigits();
    if (number.intPart.isEmpty() && number.fracPart.isEmpty())
        return std::nullopt;

    if (cursor.take(u'e')) {
        bool negativeExponent = false;
        if (cursor.take(u'-'))
            negativeExponent = true;
        else
            cursor.take(u'+');
        const QByteArray expPart = takeDigits();
        if (expPart.isEmpty())
            return std::nullopt;
        for (const char digit : expPart)
            number.exponent = std::min(number.exponent * 10 + (digit - '0'), 1'000'000'000LL);
        if (negativeExponent)
            number.exponent = -number.exponent;
    }
    if (!cursor.atEnd())
        return std::nullopt;
    return number;
}

// The significant digits without leading zeros, and where the point falls among them: the
// value is 0.digits times 10^pointAt. Empty digits mean zero.
struct Significand
{
    QByteArray digits;
    long long pointAt = 0;
};

Significand significand(const DecimalText &number)
{
    QByteArray digits = number.intPart + number.fracPart;
    long long pointAt = number.intPart.size() + number.exponent;
    qsizetype leading = 0;
    while (leading < digits.size() && digits.at(leading) == '0')
        ++leading;
    digits.remove(0, leading);
    pointAt -= leading;
    while (!digits.isEmpty() && digits.back() == '0')
        digits.chop(1);
    return {digits, pointAt};
}

std::optional<double> toDouble(const DecimalText &number)
{
    const Significand sig = significand(number);
    if (sig.digits.isEmpty())
        return number.negative ? -0.0 : 0.0;
    // Beyond these orders no double holds the value: infinity above, zero below.
    if (sig.pointAt > 400)
        return std::nullopt;
    if (sig.pointAt < -400)
        return number.negative ? -0.0 : 0.0;

    QByteArray canonical;
    if (number.negative)
        canonical += '-';
    canonical += "0." + sig.digits + 'e' + QByteArray::number(sig.pointAt);

    // std::from_chars ignores the C library locale, which Qt sets from the system.
    double value = 0.0;
    const char *const first = canonical.constData();
    const char *const last = first + canonical.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range && sig.pointAt < 0)
        return number.negative ? -0.0 : 0.0;
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Rounds on the digits themselves, so that a text a hair above or below the half is never
// taken for the half by a double; only an exact half goes to the even neighbour.
std::optional<std::int16_t> toInt16(const DecimalText &number)
{
    const Significand sig = significand(number);
    if (sig.digits.isEmpty())
        return std::int16_t(0);
    // Six integer digits or more are out of range whatever the fraction does.
    if (sig.pointAt > 5)
        return std::nullopt;

    long long whole = 0;
    QByteArrayView fraction(sig.digits);
    if (sig.pointAt > 0) {
        for (qsizetype i = 0; i < sig.pointAt; ++i)
            whole = whole * 10 + (i < sig.digits.size() ? sig.digits.at(i) - '0' : 0);
        fraction = fraction.sliced(std::min<qsizetype>(sig.pointAt, fraction.size()));
    }
    // With the point ahead of the digits the fraction is below a tenth: it rounds down.
    if (sig.pointAt >= 0 && !fraction.isEmpty()) {
        // Trailing zeros are gone, so any digit after a 5 puts the fraction above the half.
        const char first = fraction.front();
        const bool aboveHalf = first > '5' || (first == '5' && fraction.size() > 1);
        const bool exactHalf = first == '5' && fraction.size() == 1;
        if (aboveHalf || (exactHalf && whole % 2 != 0))
            ++whole;
    }
    if (number.negative)
        whole = -whole;
    if (whole < std::numeric_limits<std::int16_t>::min() ||
        whole > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

} // namespace

namespace Conversions {

std::optional<std::int16_t> textToInt16(const QString &text)
{
    const auto number = readDecimalText(text);
    return number ? toInt16(*number) : std::nullopt;
}

std::optional<double> textToNumber(const QString &text)
{
    const auto number = readDecimalText(text);
    return number ? toDouble(*number) : std::nullopt;
}

QString intToText(std::int64_t value)
{
    return QString::number(value);
}

} // namespace Conversions
