/*
 * Phone number links: a tel: URI, as a web page, a mail or a contact card
 * offers it, turned into a number that the dial rule (DialRules) takes, for
 * the number box. The link is untrusted text, so it is bounded, and nothing of
 * it but the digits and separators of its number comes through:
 *
 * - the scheme "tel:" (in any case) must lead, and the number runs to the
 *   first ";"; what follows (";ext=", ";phone-context=", ";isub=" and any
 *   other parameter) is dropped;
 * - percent-escapes in the number are decoded once;
 * - digits, blanks, "-", "(" and ")" stay, a "." becomes "-", and a leading
 *   "+" becomes the international prefix the caller hands in (or stays, for a
 *   number plan to turn into what the caller's region dials);
 * - blanks at either end are trimmed.
 *
 * Anything else refuses the link with the reason, and the caller shows it.
 */
#pragma once

#include <QString>

enum class TelRefusal {
    None,
    NotTel,           // not a tel: URI at all
    NoNumber,         // no digit in it
    NotDialable,      // a letter, "*", "#", a broken escape or any other character
    TooLong,          // the link or its number is over the bounds below
    ControlCharacter, // a control character anywhere in the link or its number
    BadPrefix,        // a "+" number, and the international prefix is no number
};

struct TelNumber
{
    QString number; // the number for the number box; empty when refused
    TelRefusal refusal = TelRefusal::None;
    bool international = false; // the link's number began with "+"

    bool accepted() const { return refusal == TelRefusal::None; }
};

// Far more than any link a page offers, little enough to check at once.
inline constexpr qsizetype maxTelUriLength = 2048;
// Fifteen digits make the longest international number; this leaves room for the prefix and
// the separators, and keeps the dial command well inside a modem's command line.
inline constexpr qsizetype maxTelNumberLength = 64;
inline constexpr qsizetype maxInternationalPrefixLength = 16;

// What stands for a leading "+" unless the settings name another prefix.
inline QString defaultInternationalPrefix()
{
    return QStringLiteral("00");
}

// True for a prefix that can stand for a "+": digits and the number's separators, bounded.
bool isUsableInternationalPrefix(const QString &prefix);

TelNumber telUriToNumber(const QString &uri, const QString &internationalPrefix);
// The same, with a leading "+" kept in front of the number ("+1-201-555-0123").
TelNumber telUriToInternationalNumber(const QString &uri);
