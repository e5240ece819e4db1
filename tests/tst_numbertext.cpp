/*
 * Table tests for reading and writing numbers. Every handler that reads a
 * number box relies on them, so the rows pin down which texts are accepted,
 * how they round and which are refused. The locale is fixed to English
 * (United States).
 */
#include "TestSuite.h"

#include "services/NumberText.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <cstdint>
#include <limits>

// Runs textToInt16, textToNumber and intToText over tables of inputs and expected results. Qt Test
// calls a slot ending in _data first, then the slot of the same name without the suffix once per
// row, which fetches its columns by name. The accepted tables expect a value and the refused ones
// an empty optional, so a refusal can't pass for a zero. Rounding and the 16-bit range matter only
// to the int16 tables; the number tables keep fractions. The comma test has no table and sets its
// own locale.
class tst_NumberText : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();

    void int16Accepted_data();
    void int16Accepted();
    void int16Refused_data();
    void int16Refused();
    void numberAccepted_data();
    void numberAccepted();
    void numberRefused_data();
    void numberRefused();
    void intToText_data();
    void intToText();
    void decimalCommaLocale();
};

// Qt Test finds this slot by name and runs it once before the first test. It hides the base
// class's slot of the same name, so the base set-up runs only because it is called here.
void tst_NumberText::initTestCase()
{
    TestSuite::initTestCase();
}

void tst_NumberText::int16Accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain digits") << "42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("blanks and tabs around, minus sign") << " \t-17  " << -17;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("below half rounds down: 2.4") << "2.4" << 2;
    QTest::newRow("above half rounds up: 2.6") << "2.6" << 3;
    QTest::newRow("half rounds to even: 2.5") << "2.5" << 2;
    QTest::newRow("half rounds to even: 3.5") << "3.5" << 4;
    QTest::newRow("half rounds to even: -2.5") << "-2.5" << -2;
    QTest::newRow("half rounds to even: -3.5") << "-3.5" << -4;
    QTest::newRow("half rounds to even: 0.5") << "0.5" << 0;
    QTest::newRow("half rounds to even: 1.5") << "1.5" << 2;
    // An int has no negative zero, so the sign disappears with the fraction.
    QTest::newRow("negative fraction toward zero: -0.4") << "-0.4" << 0;
    QTest::newRow("leading point: .5") << ".5" << 0;
    QTest::newRow("trailing point: 5.") << "5." << 5;
    QTest::newRow("exponent: 1e3") << "1e3" << 1000;
    // The exponent is applied before rounding: 25E-1 is 2.5, a tie, which goes to the even 2.
    QTest::newRow("exponent rounds afterwards: 25E-1") << "25E-1" << 2;
    QTest::newRow("exponent with plus sign: 3.2e+2") << "3.2e+2" << 320;
    QTest::newRow("tiny beyond double range is zero: 1e-400") << "1e-400" << 0;
    QTest::newRow("top of range") << "32767" << 32767;
    QTest::newRow("bottom of range") << "-32768" << -32768;
    QTest::newRow("rounds into range: 32767.4") << "32767.4" << 32767;
    // The tie lies between -32769 and -32768. The even one is -32768, so this text is accepted
    // although it lies below the range before rounding.
    QTest::newRow("half to even stays in range: -32768.5") << "-32768.5" << -32768;
    // The half is decided on the digits as typed, not on the nearest double.
    QTest::newRow("just above the half rounds up") << "2.50000000000000000001" << 3;
    // The nearest double to this text is 32767.5, which would go to the even 32768 and be refused.
    // Only the typed digits show that it is below the half.
    QTest::newRow("just below the half rounds down") << "32767.4999999999999999" << 32767;
    QTest::newRow("just below a negative half") << "-32768.4999999999999999" << -32768;
    QTest::newRow("long exact half still goes to even") << "3.50000000000000000000" << 4;
    QTest::newRow("half through an exponent") << "0.00045e4" << 4;
    // This is 4.5000000000000000001. As a double it would be 4.5 and go to the even 4.
    QTest::newRow("just above a half through an exponent") << "45000000000000000001e-19" << 5;
    QTest::newRow("fraction pushed past the point") << "3.14159e2" << 314;
    // The exponent has twenty digits and doesn't fit a 64-bit integer, yet the text must still be
    // read as a tiny number, not refused.
    QTest::newRow("far below one is zero") << "9e-99999999999999999999" << 0;
    // A zero mantissa outweighs any exponent; the same exponent after a 1 is refused in the table
    // below.
    QTest::newRow("zero with a huge exponent") << "0e99999999999999999999" << 0;
    QTest::newRow("many leading zeros") << "0000000000000000000000012.5" << 12;
}

void tst_NumberText::int16Accepted()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    // A failed QVERIFY returns from the slot, so the optional is never dereferenced while empty.
    // The result is widened to int because the expected column holds int.
    const std::optional<std::int16_t> result = Conversions::textToInt16(text);
    QVERIFY(result.has_value());
    QCOMPARE(int(*result), expected);
}

void tst_NumberText::int16Refused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letters") << "12abc";
    QTest::newRow("two numbers") << "1 2";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent without mantissa") << "e5";
    QTest::newRow("double sign") << "--1";
    QTest::newRow("point alone") << ".";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("thousands separator") << "1,000";
    QTest::newRow("just above range") << "32768";
    // The tie goes to the even neighbour, here 32768, which is out of range. At the bottom,
    // -32768.5 goes back into range instead.
    QTest::newRow("rounds out of range: 32767.5") << "32767.5";
    QTest::newRow("rounds out of range: -32768.6") << "-32768.6";
    QTest::newRow("just below range") << "-32769";
    QTest::newRow("beyond double range") << "1e400";
    QTest::newRow("huge exponent") << "1e99999999999999999999";
    QTest::newRow("huge negative number") << "-1e300";
    QTest::newRow("just above a half past the top") << "32767.50000000000000000001";
    QTest::newRow("out of range only after the exponent") << "3.2768e4";
}

void tst_NumberText::int16Refused()
{
    QFETCH(QString, text);

    // Equal to nullopt only when the optional is empty; a fallback value such as 0 would fail the
    // row.
    QCOMPARE(Conversions::textToInt16(text), std::nullopt);
}

void tst_NumberText::numberAccepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("fraction is kept") << "3.25" << 3.25;
    QTest::newRow("blanks around, minus sign") << "  -0.125 " << -0.125;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("exponent") << "2.5E-2" << 0.025;
    QTest::newRow("large but finite") << "1e308" << 1e308;
    QTest::newRow("beyond 16 bits is fine here") << "100000" << 100000.0;
    QTest::newRow("tiny beyond double range is zero") << "1e-400" << 0.0;
}

void tst_NumberText::numberAccepted()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> result = Conversions::textToNumber(text);
    QVERIFY(result.has_value());
    // QCOMPARE allows doubles a tiny relative difference, but when 0.0 is expected only zero
    // passes.
    QCOMPARE(*result, expected);
}

void tst_NumberText::numberRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << " \t ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("infinity spelled out") << "Infinity";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("beyond double range") << "1e400";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("exponent without digits") << "1e+";
    QTest::newRow("sign after the digits") << "5-";
    // The same kind of text is accepted under the German locale in decimalCommaLocale.
    QTest::newRow("comma is not the US decimal point") << "1,5";
    QTest::newRow("blank inside") << "1 000";
}

void tst_NumberText::numberRefused()
{
    QFETCH(QString, text);

    QCOMPARE(Conversions::textToNumber(text), std::nullopt);
}

void tst_NumberText::intToText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");

    // The casts matter: the type streamed into a row must match its column, and a plain 0 would be
    // an int.
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("positive, no blank in front") << qint64(32767) << "32767";
    QTest::newRow("negative") << qint64(-7) << "-7";
    // Its magnitude is one more than the largest qint64, so a conversion that negates first and
    // then prints digits would overflow.
    QTest::newRow("most negative")
        << qint64(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
}

void tst_NumberText::intToText()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::intToText(value), expected);
}

// The guard needs a name, since an unnamed one would end at once. It lives until the slot returns,
// including the early return of a failed QCOMPARE.
void tst_NumberText::decimalCommaLocale()
{
    // A German system writes 2,5; the point keeps working beside the comma.
    const auto restore = TestSuite::inLocale(QLocale(QLocale::German, QLocale::Germany));

    QCOMPARE(Conversions::textToNumber(QStringLiteral("2,5")), 2.5);
    QCOMPARE(Conversions::textToNumber(QStringLiteral("2.5")), 2.5);
    // The tie rule holds with a comma too: 3,5 goes to the even 4.
    QCOMPARE(Conversions::textToInt16(QStringLiteral("3,5")), std::int16_t(4));
}

// Makes a main with a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
