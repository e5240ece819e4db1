/*
 * Cleans typed text for the date and time readers and gathers what the default locale adds to
 * them. The LocaleTexts constructor passes the AM/PM words through withoutFormatCharacters, so
 * typed text needs the same step before it is compared with them.
 */
#include "services/TextCursor.h"

namespace TextReading {

// The result is a view into the caller's characters, which must outlive it; text of blanks alone
// comes back empty.
QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QString withoutFormatCharacters(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format)
            result.append(c);
    }
    return result;
}

LocaleTexts::LocaleTexts()
    : dateFormat(locale.dateFormat(QLocale::ShortFormat))
{
    // The locale's own texts, then the English ones that every user can type.
    for (const auto &[text, pm] :
         {std::pair{locale.amText(), false}, std::pair{locale.pmText(), true},
          std::pair{QStringLiteral("AM"), false}, std::pair{QStringLiteral("PM"), true},
          std::pair{QStringLiteral("A"), false}, std::pair{QStringLiteral("P"), true}}) {
        const QString bare = withoutFormatCharacters(text);
        if (!bare.isEmpty())
            designators.append({bare, pm});
    }
    // Stable, so among words of equal length the locale's own stay ahead of the English ones.
    std::stable_sort(designators.begin(), designators.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });

    // Read as UCS-4, because the digits of some scripts take two UTF-16 units.
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() == 1)
        zeroDigit = zero.front();

    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    designatorFirst = timeFormat.startsWith(u'a', Qt::CaseInsensitive);
    // Locales such as Finnish write 7.30; accept their separator beside the colon.
    const qsizetype hour = timeFormat.indexOf(u'h', 0, Qt::CaseInsensitive);
    // "H.mm" gives hour 0 and after 1, so '.' is added; "HH:mm" adds nothing, as ':' is already
    // listed.
    if (hour >= 0) {
        qsizetype after = hour;
        while (after < timeFormat.size() && timeFormat.at(after).toLower() == u'h')
            ++after;
        if (after < timeFormat.size()) {
            const QChar separator = timeFormat.at(after);
            if (separator.isPunct() && separator != u'\'' && separator != u':')
                timeSeparators.append(separator);
        }
    }
}

} // namespace TextReading
