/*
 * Checks how the four person colours are seeded, reset and read back through the defaults store,
 * and that the level and Touch Bar colours can be told apart. Every test starts without stored
 * person colours, because init() removes their keys and drops the cached values. A test then
 * writes under the keys, directly or through setStandardColorsOverwritingExistingColors(), and
 * compares the named getters with standardColorForKey(). All of this goes through one shared
 * UserDefaults object, so the order of writes and reads within a test matters.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "platform/UserDefaults.h"

#include <QSet>

namespace {
// init() clears just these keys, so a colour key that tests write but that is absent here would
// leak into the next test.
const char *const colorKeys[] = {CommonColorsHelper::manColorKey, CommonColorsHelper::womanColorKey,
    CommonColorsHelper::unknownGenderColorKey, CommonColorsHelper::childColorKey};

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Decodes the stored text itself instead of asking a getter. The getters fall back to the standard
// colour, which would hide a key that was never written.
QColor storedColor(const char *key)
{
    return BRDrawing_ColorsHelper::plattformColorFromString(defaults()->stringForKey(QLatin1String(key)));
}
} // namespace

class TestCommonColorsHelper : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void launchWritesOnlyMissingColors();
    void resetOverwritesEveryColor();
    void colorsFollowTheSettings();
    void hierarchicalLevelsAndTouchBarColors();
};

// Qt Test runs this slot before each test function.
void TestCommonColorsHelper::init()
{
    for (const char *key : colorKeys)
        defaults()->removeObjectForKey(QLatin1String(key));
    // Comes after the removal, so that no colour read from the old values stays cached.
    CommonColorsHelper::resetColorCache();
}

void TestCommonColorsHelper::launchWritesOnlyMissingColors()
{
    // Kept in its stored text form, so the later comparisons show that the entry itself was left
    // alone, not just that it still decodes to a similar colour.
    const QString mine = BRDrawing_ColorsHelper::stringFromPlattformColor(QColor(10, 20, 30));
    defaults()->setObjectForKey(mine, QLatin1String(CommonColorsHelper::womanColorKey));

    CommonColorsHelper::setStandardColorsOverwritingExistingColors(false);

    QCOMPARE(defaults()->stringForKey(QLatin1String(CommonColorsHelper::womanColorKey)), mine);
    for (const char *key : {CommonColorsHelper::manColorKey, CommonColorsHelper::unknownGenderColorKey,
             CommonColorsHelper::childColorKey}) {
        QVERIFY2(defaults()->hasKey(QLatin1String(key)), key);
        QCOMPARE(storedColor(key), CommonColorsHelper::standardColorForKey(QLatin1String(key)));
    }
    // rgb() reports full alpha, as qRgb() does, so only red, green and blue are compared.
    QCOMPARE(CommonColorsHelper::womanColor().rgb(), qRgb(10, 20, 30));
    QCOMPARE(
        CommonColorsHelper::manColor(), CommonColorsHelper::standardColorForKey(QStringLiteral("manColor")));

    // A second launch keeps whatever is stored, including the user's colour.
    CommonColorsHelper::setStandardColorsOverwritingExistingColors(false);
    QCOMPARE(defaults()->stringForKey(QLatin1String(CommonColorsHelper::womanColorKey)), mine);
}

void TestCommonColorsHelper::resetOverwritesEveryColor()
{
    for (const char *key : colorKeys)
        defaults()->setObjectForKey(QStringLiteral("0 0 0 1"), QLatin1String(key));
    // This read must come before the reset: the getter has now seen black, so the childColor()
    // check further down fails if the reset leaves the old value cached.
    QCOMPARE(CommonColorsHelper::childColor().rgb(), qRgb(0, 0, 0));

    CommonColorsHelper::setStandardColorsOverwritingExistingColors(true);

    for (const char *key : colorKeys)
        QCOMPARE(storedColor(key), CommonColorsHelper::standardColorForKey(QLatin1String(key)));
    QCOMPARE(CommonColorsHelper::childColor(),
        CommonColorsHelper::standardColorForKey(QStringLiteral("childColor")));
    // The four standard colours are told apart.
    QSet<QRgb> distinct;
    for (const char *key : colorKeys)
        distinct.insert(CommonColorsHelper::standardColorForKey(QLatin1String(key)).rgb());
    // Equal colours collapse in the set; two alike would give 3.
    QCOMPARE(distinct.size(), 4);
    // An unknown key yields an invalid QColor, not some default colour.
    QVERIFY(!CommonColorsHelper::standardColorForKey(QStringLiteral("otherColor")).isValid());
}

void TestCommonColorsHelper::colorsFollowTheSettings()
{
    // Nothing stored yet: the standard colour, without writing anything.
    QCOMPARE(
        CommonColorsHelper::manColor(), CommonColorsHelper::standardColorForKey(QStringLiteral("manColor")));
    // If reading wrote the standard colour, it would count as stored and a later launch without
    // overwriting would keep it.
    QVERIFY(!defaults()->hasKey(QStringLiteral("manColor")));

    // A change through the settings (the preferences' colour well) shows at once.
    defaults()->setObjectForKey(QStringLiteral("1 0 0 0.5"), QStringLiteral("manColor"));
    // manColor() was already read above and no cache reset follows, so the getter has to notice
    // the change by itself. The text holds red, green, blue and alpha from 0 to 1; rgba64()
    // includes the alpha in the comparison.
    QCOMPARE(CommonColorsHelper::manColor().rgba64(), QColor::fromRgbF(1, 0, 0, 0.5f).rgba64());

    // A stored value that is no colour reads as the standard colour.
    defaults()->setObjectForKey(QStringLiteral("purple-ish"), QStringLiteral("unknownGenderColor"));
    QCOMPARE(CommonColorsHelper::unknownGenderColor(),
        CommonColorsHelper::standardColorForKey(QStringLiteral("unknownGenderColor")));

    // A colour value stored as such is read as well.
    defaults()->setObjectForKey(QColor(1, 2, 3), QStringLiteral("childColor"));
    // Here the store holds a QColor, not text, so the getter has to accept both forms.
    QCOMPARE(CommonColorsHelper::childColor().rgb(), qRgb(1, 2, 3));
}

void TestCommonColorsHelper::hierarchicalLevelsAndTouchBarColors()
{
    // Negative levels are included because % keeps the sign in C++: -3 % 8 is -3, not 5. Level -3
    // must still give the colour of level 5.
    for (int level = -10; level <= 10; ++level) {
        const QColor color = CommonColorsHelper::colorForHierarchicalLevel(level);
        QVERIFY(color.isValid());
        QCOMPARE(color, CommonColorsHelper::colorForHierarchicalLevel(level + 8));
        // Neighbours differ across the wrap too: level 7 against level 8, which shows the colour
        // of level 0.
        QVERIFY(color != CommonColorsHelper::colorForHierarchicalLevel(level + 1));
    }
    QSet<QRgb> eight;
    for (int level = 0; level < 8; ++level)
        eight.insert(CommonColorsHelper::colorForHierarchicalLevel(level).rgb());
    QCOMPARE(eight.size(), 8);

    const QColor add = CommonColorsHelper::addTouchBarButtonBezelColor();
    const QColor remove = CommonColorsHelper::deleteTouchBarButtonBezelColor();
    QVERIFY(add.isValid() && remove.isValid());
    QVERIFY(add.green() > add.red()); // green adds
    QVERIFY(remove.red() > remove.green()); // red deletes
}

KW_TEST_MAIN(TestCommonColorsHelper)
#include "tst_commoncolorshelper.moc"
