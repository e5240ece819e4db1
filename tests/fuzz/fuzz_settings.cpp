/*
 * The settings store on arbitrary file contents. An input is one byte that
 * picks the key to write, one byte with the length of the value in UTF-16
 * units, the value (two bytes a unit, little-endian, so that unpaired
 * surrogates and NULs come up), and then the bytes of the settings file.
 *
 * Each input is put in place as the file; then one value is written, and:
 * - the write succeeds and the value reads back identical;
 * - every other key reads as it did before;
 * - the bytes the write changed lie within one line of the old file (or it
 *   only added lines), so every other line is kept byte for byte.
 */
#include "platform/files/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QString app = QStringLiteral("Zantorin");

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

std::unique_ptr<QTemporaryDir> directory;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "settings invariant broken: %s\n", what);
    std::abort();
}

QList<SettingsKey> probeKeys()
{
    QList<SettingsKey> keys;
    for (const Probe &p : probes)
        keys.append({p.section, p.key, QStringLiteral("\x01missing")});
    return keys;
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

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Memory-backed when possible: every write flushes to disk.
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    directory = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zantorin-fuzz-XXXXXX"));
    if (!directory->isValid() || !QDir(directory->path()).mkpath(app))
        fail("no temporary directory");
    std::atexit([] { directory.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const Probe &target = probes[data[0] % probeCount];
    const size_t units = data[1];
    size_t at = 2;
    QString value;
    for (size_t i = 0; i < units && at + 1 < size; ++i, at += 2)
        value.append(QChar(char16_t(data[at] | (data[at + 1] << 8))));
    const QByteArray before(reinterpret_cast<const char *>(data + at), qsizetype(size - at));

    const QString path = directory->filePath(QStringLiteral("Zantorin/Zantorin.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(before) != before.size())
            fail("cannot put the input in place");
    }

    IniSettingsStore store(directory->path());
    const QStringList readBefore = store.readMany(app, probeKeys());
    if (!store.write(app, target.section, target.key, value))
        fail("write reported failure on a small regular file");

    const IniSettingsStore fresh(directory->path());
    const QStringList readAfter = fresh.readMany(app, probeKeys());
    for (int i = 0; i < probeCount; ++i) {
        if (&probes[i] == &target) {
            if (readAfter.at(i) != value)
                fail("the written value does not read back");
        } else if (readAfter.at(i) != readBefore.at(i)) {
            fail("another key changed");
        }
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("the file is gone");
    const QByteArray after = file.readAll();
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
