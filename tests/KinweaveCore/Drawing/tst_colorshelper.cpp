/*
 * Checks how colours are turned into text and back in three notations: the stored string of
 * component fractions, hexadecimal and CSS rgba(). Each notation has a table of rows and a test
 * that parses the text, compares the colour, and for the hexadecimal and CSS rows also writes it
 * out again. An invalid QColor in a row means that the text must be refused. Two further tests
 * cover building colours from components, reading the components back, and blending.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

using Colors = BRDrawing_ColorsHelper;

class TestColorsHelper : public QObject
{
    Q_OBJECT
private slots:
    void storedStringRoundTrips_data();
    void storedStringRoundTrips();
    void storedStringReading_data();
    void storedStringReading();
    void hexStrings_data();
    void hexStrings();
    void cssStrings_data();
    void cssStrings();
    void constructorsAndComponents();
    void blending();
};

void TestColorsHelper::storedStringRoundTrips_data()
{
    QTest::addColumn<QColor>("color");
    QTest::newRow("opaque byte colour") << QColor(107, 155, 210);
    QTest::newRow("half transparent") << QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f);
    // The red has to survive although nothing of it is visible at alpha 0; a premultiplied form
    // would lose it.
    QTest::newRow("fully transparent") << QColor::fromRgbF(1, 0, 0, 0);
    // These channels sit one step from an end or near the middle of the 16-bit range. One step is
    // 1 / 65535, about 0.000015, so the text needs enough decimals to tell neighbours apart.
    QTest::newRow("finest 16-bit steps") << QColor::fromRgba64(1, 65534, 32767, 3);
    QTest::newRow("odd fractions") << QColor::fromRgbF(0.123457f, 0.987654f, 0.333333f, 0.666667f);
    QTest::newRow("HSV colour") << QColor::fromHsv(300, 128, 77, 200);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("white") << QColor(Qt::white);
}

void TestColorsHelper::storedStringRoundTrips()
{
    QFETCH(QColor, color);
    const QString stored = Colors::stringFromPlattformColor(color);
    QVERIFY(!stored.isEmpty());
    const QColor back = Colors::plattformColorFromString(stored);
    QVERIFY(back.isValid());
    // The stored string holds RGB, so an HSV colour comes back in another spec. Converting the
    // original first makes the channels comparable.
    QCOMPARE(back.rgba64(), color.toRgb().rgba64()); // every 16-bit channel, alpha included
    // Writing the colour that was read gives the same text, so repeated loading and saving does
    // not drift.
    QCOMPARE(Colors::stringFromPlattformColor(back), stored);
}

void TestColorsHelper::storedStringReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected"); // invalid: the text is no colour
    QTest::newRow("four components") << QStringLiteral("1 0.5 0 1") << QColor::fromRgbF(1, 0.5f, 0, 1);
    QTest::newRow("written form") << QStringLiteral("0 0.2 1 1") << QColor::fromRgbF(0, 0.2f, 1, 1);
    // Without a fourth component the colour is opaque, and blanks around the text are ignored.
    QTest::newRow("three components") << QStringLiteral(" 0 0 1 ") << QColor(Qt::blue);
    QTest::newRow("commas") << QStringLiteral("1, 0, 0, 0.5") << QColor::fromRgbF(1, 0, 0, 0.5f);
    // Two components are one grey level, used for red, green and blue, followed by alpha.
    QTest::newRow("grey and alpha") << QStringLiteral("0.5 1") << QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1);
    // Numbers outside 0 to 1 do not make the text invalid: 2 becomes 1 and -1 becomes 0.
    QTest::newRow("out of range is clamped")
        << QStringLiteral("2 -1 0.5 1") << QColor::fromRgbF(1, 0, 0.5f, 1);
    // The reader of stored strings also takes the hexadecimal and CSS notations.
    QTest::newRow("hexadecimal") << QStringLiteral("#ff8000") << QColor(255, 128, 0);
    QTest::newRow("css") << QStringLiteral("rgba(0, 0, 255, 0.5)") << QColor::fromRgbF(0, 0, 1, 0.5f);
    QTest::newRow("empty") << QString() << QColor();
    QTest::newRow("words") << QStringLiteral("bright red") << QColor();
    QTest::newRow("too many components") << QStringLiteral("1 1 1 1 1") << QColor();
    QTest::newRow("not a number") << QStringLiteral("1 nan 0 1") << QColor();
}

void TestColorsHelper::storedStringReading()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = Colors::plattformColorFromString(text);
    // Validity is compared first, and the channels only for a valid colour, since those of an
    // invalid one mean nothing here.
    QCOMPARE(color.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(color.rgba64(), expected.rgba64());
}

void TestColorsHelper::hexStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("six digits") << QStringLiteral("#1a2B3c") << QColor(0x1a, 0x2b, 0x3c);
    QTest::newRow("without hash") << QStringLiteral("ff0000") << QColor(255, 0, 0);
    // Each short digit is doubled: f80 stands for ff, 88 and 00, and 0x88 is 136.
    QTest::newRow("three digits") << QStringLiteral("#f80") << QColor(255, 136, 0);
    // Alpha comes last, as in CSS. QColor's own reading of eight digits expects it first, so this
    // text cannot simply be passed to QColor.
    QTest::newRow("alpha last") << QStringLiteral("#ff000080") << QColor(255, 0, 0, 128);
    QTest::newRow("short alpha") << QStringLiteral("#00f8") << QColor(0, 0, 255, 136);
    QTest::newRow("0x prefix") << QStringLiteral("0x00FF00") << QColor(0, 255, 0);
    QTest::newRow("five digits") << QStringLiteral("#12345") << QColor();
    QTest::newRow("not hexadecimal") << QStringLiteral("#12345g") << QColor();
    QTest::newRow("empty") << QString() << QColor();
}

void TestColorsHelper::hexStrings()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = Colors::plattformColorFromHexString(text);
    QCOMPARE(color.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    // Two hexadecimal digits hold 8 bits, so the 8-bit values are compared here, alpha included.
    QCOMPARE(color.rgba(), expected.rgba());
    const QString written = Colors::hexStringFromPlattformColor(color);
    QCOMPARE(written, expected.name(QColor::HexRgb)); // "#rrggbb", no alpha
    // Writing drops alpha: "#ff000080" is written as "#ff0000". Only red, green and blue can
    // therefore survive the way back.
    QCOMPARE(Colors::plattformColorFromHexString(written).rgb(), expected.rgb());
}

void TestColorsHelper::cssStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QString>("written");
    // Red, green and blue are bytes from 0 to 255, while alpha is a fraction from 0 to 1.
    QTest::newRow("rgba") << QStringLiteral("rgba(255, 128, 0, 0.5)")
                          << QColor::fromRgbF(1, 128 / 255.f, 0, 0.5f)
                          << QStringLiteral("rgba(255, 128, 0, 0.5)");
    QTest::newRow("rgb") << QStringLiteral("rgb(10,20,30)") << QColor(10, 20, 30)
                         << QStringLiteral("rgba(10, 20, 30, 1)");
    // The function name is read in either case. 50% of 255 is 127.5, which is written as the whole
    // number 128.
    QTest::newRow("percentages") << QStringLiteral("RGBA(100%, 0%, 50%, 25%)")
                                 << QColor::fromRgbF(1, 0, 0.5f, 0.25f)
                                 << QStringLiteral("rgba(255, 0, 128, 0.25)");
    // Sixteen bits hold 0.1 only approximately, as 6554 / 65535, so the writer has to round to
    // give "0.1" again.
    QTest::newRow("space syntax") << QStringLiteral("rgb(0 0 0 / 0.1)") << QColor::fromRgbF(0, 0, 0, 0.1f)
                                  << QStringLiteral("rgba(0, 0, 0, 0.1)");
    QTest::newRow("transparent") << QStringLiteral("rgba(0,0,0,0)") << QColor::fromRgbF(0, 0, 0, 0)
                                 << QStringLiteral("rgba(0, 0, 0, 0)");
    QTest::newRow("hexadecimal accepted")
        << QStringLiteral("#ffffff") << QColor(Qt::white) << QStringLiteral("rgba(255, 255, 255, 1)");
    // Refused texts leave the written column empty, as the test returns before using it.
    QTest::newRow("two components") << QStringLiteral("rgba(1, 2)") << QColor() << QString();
    QTest::newRow("unclosed") << QStringLiteral("rgba(1, 2, 3, 1") << QColor() << QString();
    QTest::newRow("other function") << QStringLiteral("hsl(120, 100%, 50%)") << QColor() << QString();
}

void TestColorsHelper::cssStrings()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    QFETCH(QString, written);
    const QColor color = Colors::plattformColorFromCSSRGBAString(text);
    QCOMPARE(color.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    QCOMPARE(color.rgba64(), expected.rgba64());
    QCOMPARE(Colors::CSSRGBAStringFromPlattformColor(color), written);
    // The texts are compared, not the colours: 50% is written as 128, which reads back as 128 /
    // 255 and not as exactly 0.5, yet is written as 128 again.
    QCOMPARE(
        Colors::CSSRGBAStringFromPlattformColor(Colors::plattformColorFromCSSRGBAString(written)), written);
}

void TestColorsHelper::constructorsAndComponents()
{
    QCOMPARE(Colors::plattformColorWithByteRed(169, 169, 169, 1).rgba(), qRgba(169, 169, 169, 255));
    // Bytes are clamped as well, 300 to 255 and -5 to 0; the alpha argument is a fraction here
    // too.
    QCOMPARE(Colors::plattformColorWithByteRed(300, -5, 20, 0.5).rgba64(),
        QColor::fromRgbF(1, 0, 20 / 255.f, 0.5f).rgba64());
    QCOMPARE(Colors::plattformColorWithRed(0.93, 0.93, 0.98, 1).rgba64(),
        QColor::fromRgbF(0.93f, 0.93f, 0.98f, 1).rgba64());
    const QColor grey = Colors::plattformColorBrightness(0.5, 1.0);
    QVERIFY(qAbs(grey.redF() - 0.5f) < 1e-4f); // 16-bit channels
    QCOMPARE(grey.greenF(), grey.redF());
    QCOMPARE(grey.blueF(), grey.redF());

    // The template test of the books: red + green + blue of black is exactly 0, of white 3.
    qreal c[4] = {9, 9, 9, 9};
    // The array starts with 9 in each place, which no component can be, so a place left unwritten
    // would show up in the checks.
    Colors::getRGBAComponents(c, Qt::black);
    // QCOMPARE allows doubles a relative tolerance, which is nothing around zero, so only an exact
    // 0 passes.
    QCOMPARE(c[0] + c[1] + c[2], 0.0);
    QCOMPARE(c[3], 1.0);
    Colors::getRGBAComponents(c, Colors::plattformColorBrightness(1, 0.25));
    QCOMPARE(c[0] + c[1] + c[2], 3.0);
    QVERIFY(qAbs(c[3] - 0.25) < 1e-4);
    // Full magenta and yellow without cyan or black is pure red.
    Colors::getRGBAComponents(c, QColor::fromCmykF(0, 1, 1, 0)); // converted to RGB
    QCOMPARE(c[0], 1.0);
    QCOMPARE(c[1], 0.0);

    QCOMPARE(Colors::plattformColorFromCGColorRef(QColor::fromHsv(120, 255, 255)).spec(), QColor::Rgb);
    QCOMPARE(Colors::createCGColorRefFromPlattformColor(QColor(1, 2, 3)).rgb(), qRgb(1, 2, 3));
}

void TestColorsHelper::blending()
{
    // The fraction is the share of the second colour: halfway to black, 200 becomes 100 and 100
    // becomes 50. At 0 the first colour is left as it is, and at 1 the second replaces it.
    const QColor half = Colors::blendedColorWithFraction(QColor(200, 100, 0), 0.5, Qt::black);
    QCOMPARE(half.rgb(), qRgb(100, 50, 0));
    QCOMPARE(Colors::blendedColorWithFraction(Qt::red, 0, Qt::blue).rgb(), QColor(Qt::red).rgb());
    QCOMPARE(Colors::blendedColorWithFraction(Qt::red, 1, Qt::blue).rgb(), QColor(Qt::blue).rgb());
    // An invalid first colour makes the result invalid; it is not treated as black.
    QVERIFY(!Colors::blendedColorWithFraction(QColor(), 0.5, Qt::blue).isValid());
}

KW_TEST_MAIN(TestColorsHelper)
#include "tst_colorshelper.moc"
