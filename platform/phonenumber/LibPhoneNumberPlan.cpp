/*
 * Turns a "+" number into what a caller in a given region dials, using libphonenumber. dialled()
 * parses the number, then formats it as a domestic call when the country codes match, or else puts
 * an international prefix in front, the caller's own or one worked out by internationalPrefix().
 * Formatted numbers pass through dialable() before they are returned, and parse errors become
 * sentences in refusalText().
 */
#include "platform/phonenumber/LibPhoneNumberPlan.h"

#include <phonenumbers/phonenumberutil.h>

#include <set>
#include <string>

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

namespace {

PhoneNumberUtil &util()
{
    return *PhoneNumberUtil::GetInstance();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Only what the dial rule lets through: digits, blanks, "-", "(" and ")"; any other
// separator becomes a "-" between digits, and blanks do not pile up.
QString dialable(const QString &formatted)
{
    // Characters of no listed kind are dropped: "030/12.34 x" gives "030-12-34".
    QString out;
    for (const QChar c : formatted) {
        if ((c >= u'0' && c <= u'9') || c == u'(' || c == u')' || c == u'-')
            out += c;
        else if (c == u'.' || c == u'/')
            out += u'-';
        else if (c.isSpace() && !out.endsWith(u' '))
            out += u' ';
    }
    return out.trimmed();
}

QString refusalText(PhoneNumberUtil::ErrorType error)
{
    switch (error) {
    case PhoneNumberUtil::INVALID_COUNTRY_CODE_ERROR:
        return QStringLiteral("The number has no known country code after its \"+\".");
    case PhoneNumberUtil::TOO_SHORT_AFTER_IDD:
    case PhoneNumberUtil::TOO_SHORT_NSN:
        return QStringLiteral("The number is too short to be a phone number.");
    case PhoneNumberUtil::TOO_LONG_NSN:
        return QStringLiteral("The number is too long to be a phone number.");
    case PhoneNumberUtil::NOT_A_NUMBER:
    case PhoneNumberUtil::NO_PARSING_ERROR:
        break;
    }
    return QStringLiteral("This is not a phone number.");
}

} // namespace

QStringList LibPhoneNumberPlan::regions()
{
    // The ordered set makes the list sorted and free of duplicates.
    std::set<std::string> codes;
    util().GetSupportedRegions(&codes);
    QStringList list;
    for (const std::string &code : codes)
        list.append(text(code));
    return list;
}

QString LibPhoneNumberPlan::internationalPrefix(const QString &region)
{
    const std::string code = utf8(region.toUpper());
    const int own = util().GetCountryCodeForRegion(code);
    // The library answers 0 for a region it does not know.
    if (own == 0)
        return {};
    // The library keeps the prefix to itself; a number of another country, as a caller
    // there dials it, shows it in front.
    PhoneNumber abroad;
    // The example must be foreign, or it would be formatted as a domestic call without the prefix;
    // so regions sharing code 44 get a German number and all others a British one.
    if (!util().GetExampleNumber(own == 44 ? "DE" : "GB", &abroad))
        return {};
    std::string formatted;
    util().FormatOutOfCountryCallingNumber(abroad, code, &formatted);
    const QString dialled = text(formatted);
    // A leading "+" means the library has no single prefix to offer for this region.
    if (dialled.startsWith(u'+'))
        return {};
    // The prefix is the text before the first blank: "00 44 ..." seen from Germany gives "00".
    return dialled.section(u' ', 0, 0);
}

PlannedNumber LibPhoneNumberPlan::dialled(const QString &international, const QString &region,
                                          const QString &prefix)
{
    PhoneNumber number;
    // "ZZ" is the library's unknown region, so a number without its country code is refused rather
    // than taken as local.
    const PhoneNumberUtil::ErrorType error = util().Parse(utf8(international), "ZZ", &number);
    if (error != PhoneNumberUtil::NO_PARSING_ERROR)
        return {QString(), refusalText(error)};
    // An extension would be formatted as " ext. 12", which dialable() would turn into " - 12",
    // adding its digits to the number dialled.
    number.clear_extension();

    const std::string code = utf8(region.toUpper());
    const int own = util().GetCountryCodeForRegion(code);
    std::string formatted;
    // Country codes are compared, not regions, so two regions sharing a code count as domestic. An
    // unknown region, with code 0, goes on to the international case.
    if (own != 0 && own == number.country_code()) {
        if (own == 1) {
            // Inside North America: the trunk prefix 1, then the number as grouped abroad.
            util().Format(number, PhoneNumberUtil::INTERNATIONAL, &formatted);
            return {QStringLiteral("1 ") + dialable(text(formatted).section(u' ', 1)), {}};
        }
        // For a number of the same country this gives the national form with its trunk prefix:
        // "+49 30 123456" from DE becomes "030 123456".
        util().FormatOutOfCountryCallingNumber(number, code, &formatted);
        return {dialable(text(formatted)), {}};
    }

    // A prefix passed in wins over the derived one, and lets even an unknown region dial abroad.
    const QString abroadPrefix = prefix.isEmpty() ? internationalPrefix(region) : prefix;
    if (abroadPrefix.isEmpty())
        return {QString(),
                QStringLiteral("No single international prefix is known for the region %1.")
                    .arg(region),
                true};
    util().Format(number, PhoneNumberUtil::INTERNATIONAL, &formatted);
    // "+1 201-555-0123": the prefix stands in for the "+".
    return {abroadPrefix + u' ' + dialable(text(formatted).mid(1)), {}};
}
