/*
 * Table tests for numbers that begin with "+", from a link or --dial to the
 * number box, through libphonenumber (the program's own phone number module)
 * with the region and prefix of the settings: at home the national form with
 * its trunk prefix, abroad the region's international prefix (or the user's)
 * and the number. Every accepted number must pass the dial rule.
 */
#include "TableRow.h"

#include "dialer/DialRules.h"
#include "dialer/PhoneLinks.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/phonenumber/LazyNumberPlan.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The tables of links and documented examples go through dialled(), which stores the region and
// prefix as settings and then asks PhoneLinks for the number. The tests of prefixes and regions
// put their questions to the plan directly.
class tst_NumberPlan : public QObject
{
    Q_OBJECT

private slots:
    void moduleLoadsAtTheFirstQuestion();
    void missingModuleRefusesWithItsReason();
    void linkAsTheRegionDialsIt_data();
    void linkAsTheRegionDialsIt();
    void prefixOfRegion_data();
    void prefixOfRegion();
    void regionsAreCountries();
    void examplesAsWritten_data();
    void examplesAsWritten();
    void carrierExampleAsWritten();

private:
    // Qt Test runs the functions on one object, so a module loaded by one question serves the
    // later tests too. A test that looks at isLoaded therefore needs a plan of its own, as the
    // first two have.
    LazyNumberPlan m_plan{{QStringLiteral(ZANTORIN_PHONENUMBER_MODULE)}};
};

namespace {

// Returns an empty string if the file cannot be read. The callers notice, because their patterns
// then match nothing and the checks on the matches fail.
QString sourceText(const char *path)
{
    QFile file(QStringLiteral(ZANTORIN_SOURCE_DIR "/") + QLatin1String(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives the number for the link, or nothing with the cause in reason. That pointer must not be
// null, since a failed write of the settings is reported through it as well.
std::optional<QString> dialled(NumberPlan &plan, const QString &region, const QString &prefix,
                               const QString &link, QString *reason)
{
    // A fresh directory for each call keeps one row's region and prefix out of the next. It is
    // removed on return, when the settings have already been read.
    QTemporaryDir config;
    IniSettingsStore settings(config.path());
    if (!settings.writeMany(
            QStringLiteral("Zantorin"),
            {{QStringLiteral("Dialing"), QStringLiteral("Region"), region},
             {QStringLiteral("Dialing"), QStringLiteral("InternationalPrefix"), prefix}})) {
        *reason = QStringLiteral("the settings could not be written");
        return std::nullopt;
    }
    // Region and prefix reach the plan through the store and not as arguments, so a section or key
    // name that no longer matches makes the rows fail too.
    return PhoneLinks::numberOf(link, settings, plan, reason);
}

} // namespace

// Building the plan must not load the module; the first question has to. Any question would do
// here, and Germany's prefix has a known answer to compare.
void tst_NumberPlan::moduleLoadsAtTheFirstQuestion()
{
    // Where the program itself looks, in its build tree.
    const QString programDir = QFileInfo(QStringLiteral(ZANTORIN_PROGRAM)).absolutePath();
    LazyNumberPlan plan(LazyNumberPlan::modulePaths(programDir));
    QVERIFY(!plan.isLoaded());
    QCOMPARE(plan.internationalPrefix(QStringLiteral("DE")), QStringLiteral("00"));
    QVERIFY(plan.isLoaded());
}

void tst_NumberPlan::missingModuleRefusesWithItsReason()
{
    LazyNumberPlan plan({QStringLiteral("/nonexistent/zantorin-phonenumber.so")});
    // Has to come before the question. It keeps the expected warning out of the output and also
    // fails the test if no such warning appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not found")));
    const PlannedNumber number =
        plan.dialled(QStringLiteral("+49 30 1234567"), QStringLiteral("DE"), QString());
    // A missing module shows up as an ordinary refusal with a text, so a caller handles it in the
    // same way as a bad number, and the plan stays unloaded.
    QVERIFY(!number.accepted());
    QVERIFY2(number.refusal.contains(QLatin1String("module")), qPrintable(number.refusal));
    QVERIFY(!plan.isLoaded());
}

void tst_NumberPlan::linkAsTheRegionDialsIt_data()
{
    // The number is compared exactly, spaces and punctuation included. A change in
    // libphonenumber's formatting data can therefore call for new expected values here.
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("prefix"); // empty: none set
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("number");  // empty: refused
    QTest::addColumn<QString>("refusal"); // part of the reason, when refused

    // Each region calling a number of its own country, then one abroad.
    QTest::newRow("US, domestic") << "US"
                                  << ""
                                  << "tel:+1-201-555-0123"
                                  << "1 201-555-0123"
                                  << "";
    // Shows the parts of a number abroad: 011 from the region, 49 as the country code, then the
    // rest in its international grouping, without the 0 that Germany puts in front at home.
    QTest::newRow("US, abroad") << "US"
                                << ""
                                << "tel:+49-30-1234567"
                                << "011 49 30 1234567"
                                << "";
    QTest::newRow("Canada, domestic") << "CA"
                                      << ""
                                      << "tel:+1-613-555-0199"
                                      << "1 613-555-0199"
                                      << "";
    // Canada and the US share country code 1, so this number gets the trunk prefix 1 and not 011,
    // although it belongs to the other country.
    QTest::newRow("Canada, to the US is domestic") << "CA"
                                                   << ""
                                                   << "tel:+1-201-555-0123"
                                                   << "1 201-555-0123"
                                                   << "";
    QTest::newRow("Canada, abroad") << "CA"
                                    << ""
                                    << "tel:+44-20-7946-0018"
                                    << "011 44 20 7946 0018"
                                    << "";
    // At home the country code 44 goes and the trunk prefix 0 takes its place, so 20 7946 0018
    // becomes 020 7946 0018.
    QTest::newRow("UK, domestic") << "GB"
                                  << ""
                                  << "tel:+44-20-7946-0018"
                                  << "020 7946 0018"
                                  << "";
    QTest::newRow("UK, abroad") << "GB"
                                << ""
                                << "tel:+1-201-555-0123"
                                << "00 1 201-555-0123"
                                << "";
    QTest::newRow("Germany, domestic") << "DE"
                                       << ""
                                       << "tel:+49-30-1234567"
                                       << "030 1234567"
                                       << "";
    QTest::newRow("Germany, abroad") << "DE"
                                     << ""
                                     << "tel:+1-201-555-0123"
                                     << "00 1 201-555-0123"
                                     << "";
    QTest::newRow("France, domestic") << "FR"
                                      << ""
                                      << "tel:+33-1-42-68-53-00"
                                      << "01 42 68 53 00"
                                      << "";
    // The number keeps the punctuation of its own country, here Japan's hyphens, while the prefix
    // and the country code are set off by spaces.
    QTest::newRow("France, abroad") << "FR"
                                    << ""
                                    << "tel:+81-3-1234-5678"
                                    << "00 81 3-1234-5678"
                                    << "";
    QTest::newRow("Japan, domestic") << "JP"
                                     << ""
                                     << "tel:+81-3-1234-5678"
                                     << "03-1234-5678"
                                     << "";
    QTest::newRow("Japan, abroad") << "JP"
                                   << ""
                                   << "tel:+61-2-9876-5432"
                                   << "010 61 2 9876 5432"
                                   << "";
    // The parentheses belong to the national form and are kept, so the dial rule has to accept
    // them as well.
    QTest::newRow("Australia, domestic") << "AU"
                                         << ""
                                         << "tel:+61-2-9876-5432"
                                         << "(02) 9876 5432"
                                         << "";
    QTest::newRow("Australia, abroad") << "AU"
                                       << ""
                                       << "tel:+33-1-42-68-53-00"
                                       << "0011 33 1 42 68 53 00"
                                       << "";

    // The encoded spaces, the parentheses and the dot all vanish before the number is formatted,
    // so the result equals that of the plain German link above.
    QTest::newRow("separators as written do not matter") << "DE"
                                                         << ""
                                                         << "tel:+49%20(30)%20123.4567"
                                                         << "030 1234567"
                                                         << "";
    QTest::newRow("an extension is dropped") << "US"
                                             << ""
                                             << "tel:+1-201-555-0123;ext=45"
                                             << "1 201-555-0123"
                                             << "";
    // A number without a plus is not reformatted. Had it gone through the national form, the
    // hyphen would have become a space, as in 030 1234567.
    QTest::newRow("no + is kept as written") << "DE"
                                             << ""
                                             << "tel:030-1234567"
                                             << "030-1234567"
                                             << "";
    // The region alone would give 011, as in the US row above; the 00 from the settings takes its
    // place, and the rest stays the same.
    QTest::newRow("the user's prefix wins abroad") << "US"
                                                   << "00"
                                                   << "tel:+49-30-1234567"
                                                   << "00 49 30 1234567"
                                                   << "";
    QTest::newRow("...and is not used at home") << "US"
                                                << "00"
                                                << "tel:+1-201-555-0123"
                                                << "1 201-555-0123"
                                                << "";
    QTest::newRow("no such country code") << "DE"
                                          << ""
                                          << "tel:+999-1234-5678"
                                          << ""
                                          << "country code";
    // Here the country code is a real one but no number follows it, so the reason must differ from
    // the one in the row above.
    QTest::newRow("too short to be a number") << "DE"
                                              << ""
                                              << "tel:+1"
                                              << ""
                                              << "not a phone number";
    // Brazil's international prefix includes the code of a carrier that the caller picks, so the
    // region alone cannot supply it. The reason has to point to the setting that can.
    QTest::newRow("a region with no single prefix") << "BR"
                                                    << ""
                                                    << "tel:+1-201-555-0123"
                                                    << ""
                                                    << "Change Dialing";
    // With a prefix in the settings the region needs none of its own: 0021, then country code 1,
    // then the number.
    QTest::newRow("...and the prefix its user names") << "BR"
                                                      << "0021"
                                                      << "tel:+1-201-555-0123"
                                                      << "0021 1 201-555-0123"
                                                      << "";
}

void tst_NumberPlan::linkAsTheRegionDialsIt()
{
    QFETCH(QString, region);
    QFETCH(QString, prefix);
    QFETCH(QString, link);
    QFETCH(QString, number);
    QFETCH(QString, refusal);
    QString reason;
    const std::optional<QString> result = dialled(m_plan, region, prefix, link, &reason);

    // An empty number marks a row that must be refused, with a reason that contains the given
    // words in upper or lower case.
    if (number.isEmpty()) {
        // If the link was accepted after all, the failure message shows the number it gave.
        QVERIFY2(!result, qPrintable(result.value_or(QString())));
        QVERIFY2(reason.contains(refusal, Qt::CaseInsensitive), qPrintable(reason));
        // A refused result holds no value, so the function must end before the dereference below.
        return;
    }
    QVERIFY2(result, qPrintable(reason));
    QCOMPARE(*result, number);
    QVERIFY(isDialableNumber(*result));
}

void tst_NumberPlan::prefixOfRegion_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("prefix");

    tableRow("US", "US", "011");
    // The region code is taken in either case and gives the same answer.
    tableRow("Germany, in lower case", "de", "00");
    tableRow("Japan", "JP", "010");
    tableRow("Australia", "AU", "0011");
    tableRow("the UK, whose example number is the one asked with", "GB", "00");
    // Brazil and an unknown region both answer with an empty string. A refusal in words comes when
    // a number abroad is asked for and the settings name no prefix.
    tableRow("Brazil: a carrier's code is part of it", "BR", "");
    tableRow("no country", "ZZ", "");
}

void tst_NumberPlan::prefixOfRegion()
{
    QFETCH(QString, region);
    QFETCH(QString, prefix);
    QCOMPARE(m_plan.internationalPrefix(region), prefix);
}

void tst_NumberPlan::regionsAreCountries()
{
    const QStringList regions = m_plan.regions();
    // A lower bound catches a list that is cut short without tying the test to an exact count,
    // which can change with the library's data.
    QVERIFY2(regions.size() > 200, qPrintable(QString::number(regions.size())));
    for (const char *code : {"US", "CA", "GB", "DE", "FR", "JP", "AU"})
        QVERIFY2(regions.contains(QLatin1String(code)), code);
    // Also keeps out 001, which libphonenumber uses as the region of numbers that belong to no
    // country: it has three characters and fails the size check.
    for (const QString &region : regions)
        QVERIFY2(region.size() == 2 && region == region.toUpper(), qPrintable(region));
}

// The example tables: "| Germany (`DE`) | `tel:...` | `030 1234567` |"; the help names
// the countries alone.
void tst_NumberPlan::examplesAsWritten_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("number");

    // Group 1 is the country, group 2 its code if the table gives one, group 3 the link and group
    // 4 the expected number. The row quoted above yields Germany, DE, the link and 030 1234567.
    // The multiline option lets ^ and $ match at each line instead of just at the ends of the
    // whole text.
    const QRegularExpression row(
        QStringLiteral(
            "^\\| ([A-Za-z ]+?)(?: \\(`([A-Z]{2})`\\))? \\| `(tel:[^`]+)` \\| `([^`]+)` \\|$"),
        QRegularExpression::MultilineOption);
    // Codes for the table that gives names alone. A country missing here yields an empty region,
    // which the check after the rows turns into a failure, so a new country in the help needs an
    // entry.
    const QMap<QString, QString> codes = {{QStringLiteral("United States"), QStringLiteral("US")},
                                          {QStringLiteral("Germany"), QStringLiteral("DE")},
                                          {QStringLiteral("Japan"), QStringLiteral("JP")}};
    for (const char *file : {"README.md", "help/Zantorin.hlp"}) {
        const QString text = sourceText(file);
        // Collected for each file separately, so rows from one cannot hide that the other's table
        // no longer matches the pattern.
        QSet<QString> regions;
        for (const QRegularExpressionMatch &m : row.globalMatch(text)) {
            const QString region =
                m.captured(2).isEmpty() ? codes.value(m.captured(1)) : m.captured(2);
            regions.insert(region);
            // The row name carries the file, the link and the region, which tells a maintainer
            // which example to correct when one fails.
            QTest::addRow("%s: %s from %s", file, qPrintable(m.captured(3)), qPrintable(region))
                << region << m.captured(3) << m.captured(4);
        }
        // Three regions, each at home and abroad.
        QVERIFY2(regions.size() >= 3 && !regions.contains(QString()), file);
    }
}

void tst_NumberPlan::examplesAsWritten()
{
    QFETCH(QString, region);
    QFETCH(QString, link);
    QFETCH(QString, number);
    QString reason;
    // The empty prefix means that these examples must hold with nothing but the region set.
    const std::optional<QString> result = dialled(m_plan, region, QString(), link, &reason);
    QVERIFY2(result, qPrintable(reason));
    QCOMPARE(*result, number);
}

// Checks the README's example of a prefix set by the user: region and prefix come from its
// settings block, the link and the result from the sentence after it.
void tst_NumberPlan::carrierExampleAsWritten()
{
    const QString readme = sourceText("README.md");
    // The pattern covers the whole passage, from the opening fence over the blank line to the
    // sentence. Swapping the two keys or rewording the sentence breaks the match, so the text and
    // this pattern have to change together.
    const QRegularExpression example(QStringLiteral(
        "```ini\n\\[Dialing\\]\nRegion=(\\w+)\nInternationalPrefix=(\\d+)\n```\n\nWith these, "
        "`(tel:[^`]+)` becomes `([^`]+)`"));
    const QRegularExpressionMatch m = example.match(readme);
    // Must come before the captures are used: without a match they would all be empty, and the
    // failure would seem to lie with the number.
    QVERIFY2(m.hasMatch(), "the README's [Dialing] example");
    QString reason;
    const std::optional<QString> result =
        dialled(m_plan, m.captured(1), m.captured(2), m.captured(3), &reason);
    QVERIFY2(result, qPrintable(reason));
    QCOMPARE(*result, m.captured(4));
}

// This variant creates a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_NumberPlan)
#include "tst_numberplan.moc"
