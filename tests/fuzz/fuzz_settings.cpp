/*
 * The text model of the settings file on arbitrary bytes. An input is one
 * byte that picks the key to write, one byte with the length of the value in
 * UTF-16 units, the value (two bytes a unit, little-endian, so that unpaired
 * surrogates and NULs come up), and then the bytes of the settings file.
 *
 * Each input is parsed as the file's text; then one value is set, and:
 * - the parsed text renders back to the very bytes it was parsed from;
 * - the value reads back identical, also once rendered and parsed again;
 * - every other key reads as it did before;
 * - the bytes the change made lie within one line of the old text (or it
 *   only added lines), so every other line is kept byte for byte.
 */
#include "services/IniText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Probe
{
    QString section;
    QString key;
};

// Distinct without regard to case, each spelled otherwise than in another probe somewhere.
const Probe probes[] = {
    {QStringLiteral("Startup"), QStringLiteral("LastOpt")},
    {QStringLiteral("StartUp"), QStringLiteral("LASTALARM")},
    {QStringLiteral("startup"), QStringLiteral("Lastnum")},
    {QStringLiteral("Other"), QStringLiteral("Key")},
    {QStringLiteral("New"), QStringLiteral("key")},
    {QStringLiteral("Startup"), QStringLiteral("Key")},
};
constexpr int probeCount = int(sizeof probes / sizeof probes[0]);
const QString missing = QStringLiteral("\x01missing");

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "settings invariant broken: %s\n", what);
    std::abort();
}

QStringList probeValues(const IniText &text)
{
    QStringList values;
    for (const Probe &p : probes)
        values.append(text.value(p.section, p.key, missing));
    return values;
}

// Whether the old bytes from begin to end lie within one line.
bool withinOneLine(const QByteArray &old, qsizetype begin, qsizetype end)
{
    const bool crOnly = !old.contains('\n') && old.contains('\r');
    const char lineBreak = crOnly ? '\r' : '\n';
    for (qsizetype i = begin; i < end; ++i) {
        if (old.at(i) == lineBreak)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int target = data[0] % probeCount;
    const size_t units = data[1];
    size_t at = 2;
    QString value;
    for (size_t i = 0; i < units && at + 1 < size; ++i, at += 2)
        value.append(QChar(char16_t(data[at] | (data[at + 1] << 8))));
    const QByteArray before(reinterpret_cast<const char *>(data + at), qsizetype(size - at));

    IniText text(before);
    if (text.render() != before)
        fail("the parsed text does not render back to its bytes");
    const QStringList readBefore = probeValues(text);
    if (!text.setValue(probes[target].section, probes[target].key, value))
        fail("a storable name was refused");
    const QByteArray after = text.render();

    const QStringList changed = probeValues(text);
    const QStringList readAfter = probeValues(IniText(after));
    if (changed != readAfter)
        fail("the rendered text parses to other values");
    for (int i = 0; i < probeCount; ++i) {
        if (i == target) {
            if (readAfter.at(i) != value)
                fail("the written value does not read back");
        } else if (readAfter.at(i) != readBefore.at(i)) {
            fail("another key changed");
        }
    }

    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (!withinOneLine(before, prefix, before.size() - suffix))
        fail("bytes outside the key's line changed");
    return 0;
}
