/*
 * Turns a tel: link into a number to dial or into the reason for refusing it. Both public entries
 * go through converted(), which tests length, control characters and scheme, cuts off the
 * parameters, decodes the escapes and then copies the number character by character. The entries
 * differ in the prefix pointer alone: null keeps a leading "+". The first test that fails decides
 * the reason.
 */
#include "dialer/TelUri.h"

#include "dialer/DialRules.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); });
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Every %XX decoded once; a "%" without two hex digits after it spoils the whole text.
std::optional<QString> percentDecoded(const QString &text)
{
    // Bytes are gathered first and read as UTF-8 at the end, because one character may be spread
    // over several escapes, as in "%C2%A0".
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'%') {
            bytes += QString(c).toUtf8();
            continue;
        }
        // An escape cut short by the end of the text counts as broken: "%4" gives 4 and -1.
        const int high = i + 1 < text.size() ? hexValue(text.at(i + 1)) : -1;
        const int low = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%2B" gives 2 * 16 + 11 = 43, a "+". The result is not scanned again, so "%2541" ends as
        // the text "%41".
        bytes += char(high * 16 + low);
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

TelNumber refused(TelRefusal refusal)
{
    return {QString(), refusal};
}

} // namespace

namespace {

// What both entries share; a "+" number keeps its "+" unless a prefix is handed in.
TelNumber converted(const QString &uri, const QString *internationalPrefix)
{
    if (uri.size() > maxTelUriLength)
        return refused(TelRefusal::TooLong);
    if (hasControl(uri))
        return refused(TelRefusal::ControlCharacter);
    const QLatin1String scheme("tel:");
    if (!uri.startsWith(scheme, Qt::CaseInsensitive))
        return refused(TelRefusal::NotTel);

    // In "tel:555-0123;ext=7" the ";" is at 12, so 12 - 4 = 8 characters are taken; without one, a
    // length of -1 takes the rest.
    const qsizetype parameters = uri.indexOf(u';', scheme.size());
    const QString subscriber =
        uri.mid(scheme.size(), parameters < 0 ? -1 : parameters - scheme.size());
    const std::optional<QString> decoded = percentDecoded(subscriber);
    if (!decoded)
        return refused(TelRefusal::NotDialable);
    // The test on the raw link cannot see "%0D", which becomes a carriage return only by decoding.
    if (hasControl(*decoded))
        return refused(TelRefusal::ControlCharacter);

    QString number;
    qsizetype from = 0;
    const bool global = decoded->startsWith(u'+');
    if (global)
        from = 1;
    for (qsizetype i = from; i < decoded->size(); ++i) {
        const QChar c = decoded->at(i);
        if (c == u'.')
            number += u'-';
        else if (isDialableNumber(QString(c)))
            number += c;
        else
            return refused(TelRefusal::NotDialable);
    }
    // This has to come before the prefix goes in: the digits of "00" would otherwise make a bare
    // "tel:+" look like a number.
    if (!hasDigit(number))
        return refused(TelRefusal::NoNumber);
    if (global && internationalPrefix) {
        // The prefix is tested only when it is needed, so an unusable one does not stop links
        // without a "+".
        if (!isUsableInternationalPrefix(*internationalPrefix))
            return refused(TelRefusal::BadPrefix);
        number.prepend(*internationalPrefix);
    } else if (global) {
        // Trimming before the "+" is added keeps a blank from standing between it and the first
        // digit.
        number = u'+' + number.trimmed();
    }
    number = number.trimmed();
    // The length counts the prefix or "+" as well, since they are part of what the caller gets.
    if (number.size() > maxTelNumberLength)
        return refused(TelRefusal::TooLong);
    return {number, TelRefusal::None, global};
}

} // namespace

bool isUsableInternationalPrefix(const QString &prefix)
{
    return !prefix.isEmpty() && prefix.size() <= maxInternationalPrefixLength &&
           isDialableNumber(prefix) && hasDigit(prefix);
}

TelNumber telUriToNumber(const QString &uri, const QString &internationalPrefix)
{
    return converted(uri, &internationalPrefix);
}

TelNumber telUriToInternationalNumber(const QString &uri)
{
    return converted(uri, nullptr);
}
