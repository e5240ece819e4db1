/*
 * Phone number links of any text, with a handful of international prefixes
 * (good ones, an empty one, one of letters). An input is one byte that picks
 * the prefix and whether the rest is UTF-8 or UTF-16 (little-endian, so that
 * unpaired surrogates and NULs come up), then the link.
 *
 * For each link:
 * - nothing crashes;
 * - a refused link gives no number;
 * - an accepted number is at most maxTelNumberLength long, holds a digit,
 *   passes the dial rule, has no blank at either end, and reads back as
 *   itself when made into a link again;
 * - no link over maxTelUriLength is accepted, and no link with a control
 *   character;
 * - kept for a number plan, a "+" number keeps its "+" and passes the dial
 *   rule after it, and any other number is the one above.
 */
#include "FuzzText.h"

#include "dialer/DialRules.h"
#include "dialer/TelUri.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QStringList prefixes = {QStringLiteral("00"), QStringLiteral("011"), QString(),
                              QStringLiteral("abc"), QStringLiteral("0 00")};

[[noreturn]] void fail(const char *what, const QString &uri)
{
    std::fprintf(stderr, "tel: link invariant broken: %s (link \"%s\")\n", what,
                 uri.toUtf8().constData());
    std::abort();
}

bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const QString &prefix = prefixes.at(choice % prefixes.size());
    const QString uri = fuzzText(data, size);

    const TelNumber international = telUriToInternationalNumber(uri);
    if (international.accepted()) {
        const QString &kept = international.number;
        if (international.international != kept.startsWith(u'+'))
            fail("the number kept for a plan lost or gained its +", uri);
        if (!isDialableNumber(international.international ? kept.mid(1) : kept) ||
            kept.size() > maxTelNumberLength)
            fail("the number kept for a plan does not pass the dial rule after its +", uri);
    } else if (!international.number.isEmpty()) {
        fail("a refused link gave a number to plan", uri);
    }

    const TelNumber result = telUriToNumber(uri, prefix);
    if (!international.international && international.accepted() &&
        (!result.accepted() || result.number != international.number))
        fail("a number without + was kept differently for a plan", uri);
    if (!result.accepted()) {
        if (!result.number.isEmpty())
            fail("a refused link gave a number", uri);
        return 0;
    }
    const QString &number = result.number;
    if (uri.size() > maxTelUriLength)
        fail("an over-long link was accepted", uri);
    if (hasControl(uri))
        fail("a link with a control character was accepted", uri);
    if (number.isEmpty() || number.size() > maxTelNumberLength)
        fail("the number is empty or over the bound", uri);
    if (!std::any_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
        fail("the number holds no digit", uri);
    if (!isDialableNumber(number))
        fail("the number does not pass the dial rule", uri);
    if (number.startsWith(u' ') || number.endsWith(u' '))
        fail("the number has a blank at an end", uri);
    const TelNumber again = telUriToNumber(QStringLiteral("tel:") + number, prefix);
    if (!again.accepted() || again.number != number)
        fail("the number does not read back as itself", uri);
    return 0;
}
