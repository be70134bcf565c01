/*
 * Checks the fonts that the helper builds by weight, by name and from stored text. Sizes are pixel
 * sizes throughout. Where the requested font matters the tests ask the QFont; where the font
 * really found on the system matters they ask QFontInfo or the metrics, since a requested family
 * may not be installed. The stored form is checked by a round trip and by texts that hold no font.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QFontInfo>
#include <QFontMetricsF>

using Fonts = BRDrawing_FontsHelper;

class TestFontsHelper : public QObject
{
    Q_OBJECT
private slots:
    void standardFonts_data();
    void standardFonts();
    void monospacedFont();
    void fontsByName();
    void storedForm();
};

// The fonts are made while the table is filled, so each row carries the finished font with the
// weight and whole pixel size it must have.
void TestFontsHelper::standardFonts_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("size");
    QTest::newRow("regular") << Fonts::defaultPlattformFontOfSize(12) << int(QFont::Normal) << 12;
    QTest::newRow("light") << Fonts::defaultLightPlattformFontOfSize(20) << int(QFont::Light) << 20;
    QTest::newRow("ultra-light") << Fonts::defaultUltraLightPlattformFontOfSize(26) << int(QFont::ExtraLight)
                                 << 26;
    QTest::newRow("semibold") << Fonts::defaultSemiBoldPlattformFontOfSize(11) << int(QFont::DemiBold) << 11;
    QTest::newRow("bold") << Fonts::defaultBoldPlattformFontOfSize(10) << int(QFont::Bold) << 10;
    QTest::newRow("fraction rounds") << Fonts::defaultPlattformFontOfSize(16.6) << int(QFont::Normal) << 17;
    // Qt refuses a pixel size of zero or less, so the helper has to raise 0 to 1.
    QTest::newRow("never below one") << Fonts::defaultPlattformFontOfSize(0) << int(QFont::Normal) << 1;
}

void TestFontsHelper::standardFonts()
{
    QFETCH(QFont, font);
    QFETCH(int, weight);
    QFETCH(int, size);
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(int(font.weight()), weight);
    QCOMPARE(Fonts::sizeOfPlattformFont(font), qreal(size));
    QVERIFY(!font.italic());
}

void TestFontsHelper::monospacedFont()
{
    const QFont font = Fonts::defaultMonospacedPlattformFontOfSize(10);
    QCOMPARE(font.pixelSize(), 10);
    // Narrow and wide glyphs take the same room, at a small size and a large one.
    for (const int size : {10, 40}) {
        const QFont sized = Fonts::defaultMonospacedPlattformFontOfSize(size);
        // Asks for the family actually in use: the large size must not be served by another font
        // than the small one.
        QCOMPARE(QFontInfo(sized).family(), QFontInfo(font).family());
        const QFontMetricsF metrics(sized);
        const qreal advance = metrics.horizontalAdvance(QLatin1Char('i'));
        // Without this, a font reporting no widths would pass, because qFuzzyCompare(0, 0) is
        // true.
        QVERIFY(advance > 0);
        for (const char glyph : {'W', 'm', '0', '.', '_'})
            QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(glyph)), advance),
                qPrintable(
                    QStringLiteral("%1 in %2 at %3").arg(glyph).arg(QFontInfo(sized).family()).arg(size)));
    }
}

void TestFontsHelper::fontsByName()
{
    // The name carries family and weight together, joined by a hyphen here and by a space below.
    // The helper must split off the weight and also turn "HelveticaNeue" into "Helvetica Neue".
    const QFont light = Fonts::plattformFontWithName(QStringLiteral("HelveticaNeue-Light"), 60);
    // families() returns the requested name, so this holds whether or not the font is installed.
    QCOMPARE(light.families().value(0), QStringLiteral("Helvetica Neue"));
    QCOMPARE(light.weight(), QFont::Light);
    QCOMPARE(light.pixelSize(), 60);
    const QFont bold = Fonts::plattformFontWithName(QStringLiteral("Helvetica Bold"), 20);
    QCOMPARE(bold.families().value(0), QStringLiteral("Helvetica"));
    QCOMPARE(bold.weight(), QFont::Bold);
    const QFont plain = Fonts::plattformFontWithName(QStringLiteral("Helvetica"), 11);
    QCOMPARE(plain.weight(), QFont::Normal);
    // A family this system lacks still gives a usable font of that size.
    QVERIFY(!QFontInfo(plain).family().isEmpty());
    QCOMPARE(QFontInfo(plain).pixelSize(), 11);
}

void TestFontsHelper::storedForm()
{
    // Differs from a plain font in weight, slant and size, so losing one of them in the text makes
    // the comparison fail.
    QFont font = Fonts::defaultSemiBoldPlattformFontOfSize(15);
    font.setItalic(true);
    const QString stored = Fonts::stringFromPlattformFont(font);
    bool ok = false;
    const QFont back = Fonts::plattformFontFromString(stored, &ok);
    QVERIFY(ok);
    QCOMPARE(back, font);
    QCOMPARE(back.pixelSize(), 15);

    for (const QString &bad : {QString(), QStringLiteral("   "), QStringLiteral("Helvetica,abc,xyz")}) {
        // Text that is empty, blank or malformed clears ok, which is still true from the round
        // trip, and gives a usable font of the standard size. Callers that must know whether the
        // text was valid have to look at ok, not at the font.
        const QFont fallback = Fonts::plattformFontFromString(bad, &ok);
        QVERIFY2(!ok, qPrintable(bad));
        QCOMPARE(fallback.pixelSize(), int(Fonts::standardSystemFontSize));
    }
}

KW_TEST_MAIN(TestFontsHelper)
#include "tst_fontshelper.moc"
