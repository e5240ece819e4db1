/*
 * Numbers are read by hand so that exactly the documented forms are accepted
 * under every locale: the locale supplies the decimal point and the signs;
 * the rules for what makes a number live here.
 */
#include "shell/services/NumberText.h"

#include "shell/services/TextCursor.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace TextReading;

namespace {

// Whether "intPart.fracPart" times 10^exponent is below one, for telling an underflow from an
// overflow once the conversion has reported one of them.
bool isBelowOne(const QByteArray &intPart, const QByteArray &fracPart, long long exponent)
{
    qsizetype leading = 0;
    while (leading < intPart.size() && intPart.at(leading) == '0')
        ++leading;
    long long order;
    if (leading < intPart.size()) {
        order = static_cast<long long>(intPart.size() - leading) + exponent;
    } else {
        qsizetype zeros = 0;
        while (zeros < fracPart.size() && fracPart.at(zeros) == '0')
            ++zeros;
        order = exponent - static_cast<long long>(zeros);
    }
    return order <= 0;
}

std::optional<double> readNumber(const QString &text)
{
    const QLocale locale;
    const QString decimalPoint = locale.decimalPoint();
    const QString negativeSign = locale.negativeSign();
    const QString positiveSign = locale.positiveSign();

    Cursor cursor(trimBlanks(text));
    bool negative = false;
    if (cursor.take(u'-') || cursor.take(negativeSign))
        negative = true;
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

    const QByteArray intPart = takeDigits();
    QByteArray fracPart;
    if (cursor.take(u'.') || cursor.take(decimalPoint))
        fracPart = takeDigits();
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;

    bool negativeExponent = false;
    QByteArray expPart;
    if (cursor.take(u'e')) {
        if (cursor.take(u'-'))
            negativeExponent = true;
        else
            cursor.take(u'+');
        expPart = takeDigits();
        if (expPart.isEmpty())
            return std::nullopt;
    }
    if (!cursor.atEnd())
        return std::nullopt;

    QByteArray canonical;
    if (negative)
        canonical += '-';
    canonical += intPart.isEmpty() ? QByteArray("0") : intPart;
    if (!fracPart.isEmpty())
        canonical += '.' + fracPart;
    if (!expPart.isEmpty())
        canonical += (negativeExponent ? "e-" : "e") + expPart;

    // std::from_chars ignores the C library locale, which Qt sets from the system.
    double value = 0.0;
    const char *const first = canonical.constData();
    const char *const last = first + canonical.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Saturate the exponent: only its rough size matters here.
        long long exponent = 0;
        for (const char digit : expPart) {
            exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);
        }
        if (negativeExponent)
            exponent = -exponent;
        if (!isBelowOne(intPart, fracPart, exponent))
            return std::nullopt;
        // Too small to represent: the nearest double is zero.
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

namespace Conversions {

std::optional<std::int16_t> textToInt16(const QString &text)
{
    const auto value = readNumber(text);
    // Range first, so that a huge value never reaches the integer conversion.
    if (!value || !(*value > -32769.0 && *value < 32768.0))
        return std::nullopt;
    const double rounded = roundHalfToEven(*value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<double> textToNumber(const QString &text)
{
    return readNumber(text);
}

QString intToText(std::int64_t value)
{
    return QString::number(value);
}

} // namespace Conversions
