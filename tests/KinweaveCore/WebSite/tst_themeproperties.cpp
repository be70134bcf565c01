/*
 * Checks how the values of theme properties turn into CSS custom properties, and how picture
 * values are stored and carried into an exported site. The value tests send one property through a
 * fresh controller by way of cssWith and search the returned text for a declaration. The picture
 * tests write generated images to the shared folder named by themePropertyImagesFolder, so cleanup
 * has to empty it between tests. The last picture test goes on to a whole export and looks for the
 * image in the site's assets folder.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {
using Manager = WebSiteExportThemesManager;

// Context and controller live for this call only; the returned text is all that outlasts them. The
// theme set on the controller and the theme asked for are the same name.
QString cssWith(const QVariantMap &values, const QString &theme = QStringLiteral("Water"))
{
    ManagedObjectContext context;
    WebSiteExportController controller(&context);
    controller.setTheme(theme);
    controller.themesManager()->setCurrentPropertyValues(values);
    return controller.themesManager()->cssVariablesForTheme(theme);
}

// Format_RGB32 has no alpha channel, so the result counts as opaque and is stored as JPEG. The
// same colour gives the same pixels each time, which the test of repeated storing relies on.
QImage opaquePicture(QColor colour)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Gives bare file names, and an empty list when the folder does not exist.
QStringList storedPictures()
{
    return QDir(Manager::themePropertyImagesFolder()).entryList(QDir::Files);
}
} // namespace

// What the site's style sheet receives of the values a theme's properties hold.
class TestThemeProperties : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and data row, failed ones too. Without it,
    // pictures left by one test would spoil the count of stored files in another.
    void cleanup() { QDir(Manager::themePropertyImagesFolder()).removeRecursively(); }

    // A value reaches the style sheet only in the form of its type; anything else gives the default.
    void valuesAreCheckedForTheirType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("declaration");
        const QString accent = QStringLiteral("_WebSiteExport_Property_AccentColor");
        const QString card = QStringLiteral("_WebSiteExport_Property_CardColor");
        const QString size = QStringLiteral("_WebSiteExport_Property_FontSize");
        const QString font = QStringLiteral("_WebSiteExport_Property_HeadingFont");
        // Digits of mixed case are accepted and come out in lower case.
        QTest::newRow("hex") << accent << QVariant(QStringLiteral("#A0b1C2")) << "--accent: #a0b1c2;";
        QTest::newRow("hex garbage") << accent << QVariant(QStringLiteral("red;}</style><script>"))
                                     << "--accent: #1b6ca8;";
        // Three digits are valid CSS, yet only the long form counts here, so the default appears
        // as it does for garbage.
        QTest::newRow("hex short") << accent << QVariant(QStringLiteral("#fff")) << "--accent: #1b6ca8;";
        QTest::newRow("rgba") << card << QVariant(QStringLiteral("rgba(10, 20, 30, 0.5)"))
                              << "--card-color: rgba(10, 20, 30, 0.5);";
        // Begins like a proper colour. The whole value is dropped for the default, not cut off
        // after the bracket.
        QTest::newRow("rgba garbage")
            << card << QVariant(QStringLiteral("rgba(1,2,3);}body{x:url(javascript:1)"))
            << "--card-color: rgba(255, 255, 255, 1);";
        // A whole number held as a float is written without decimals.
        QTest::newRow("integer") << size << QVariant(20.0f) << "--font-size: 20px;";
        QTest::newRow("integer as text") << size << QVariant(QStringLiteral("19")) << "--font-size: 19px;";
        // 99 becomes the default 17; it is not pulled to the nearest limit.
        QTest::newRow("integer out of range") << size << QVariant(99) << "--font-size: 17px;";
        // The leading 20 must not be picked out of the text, or the result would be 20px.
        QTest::newRow("integer with css")
            << size << QVariant(QStringLiteral("20px;}*{x:1")) << "--font-size: 17px;";
        // An option's value is an index into its choices: 2 selects the monospace fonts.
        QTest::newRow("option") << font << QVariant(2) << "--heading-font: \"DejaVu Sans Mono\", monospace;";
        QTest::newRow("option out of range")
            << font << QVariant(3) << "--heading-font: \"DejaVu Serif\", Georgia, serif;";
        // Rounding 1.5 up to 2 would select the monospace fonts of the row above; the default
        // shows that no rounding to 2 takes place.
        QTest::newRow("option not whole")
            << font << QVariant(1.5) << "--heading-font: \"DejaVu Serif\", Georgia, serif;";
    }
    void valuesAreCheckedForTheirType()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, declaration);
        const QString css = cssWith({{key, value}});
        QVERIFY2(css.contains(declaration), qPrintable(css));
        // Searches the whole style text for valid rows too. The braces come in pairs such as "}*"
        // because a lone brace also occurs in ordinary CSS.
        for (const char *bad : {"<", "script", "javascript", "}*", "px;}"})
            QVERIFY2(!css.contains(QLatin1String(bad)), bad);
    }

    // A picture is stored under the digest of its bytes, for each theme apart, and only pictures
    // of that folder ever reach the site.
    void picturesAreStoredByDigestInsideTheirFolder()
    {
        QString error;
        const QString water =
            Manager::storeThemePropertyImage(opaquePicture(Qt::red), QStringLiteral("Water"), &error);
        QVERIFY2(!water.isEmpty(), qPrintable(error));
        QFile file(water);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The digest is taken from the encoded file as read back from disk, not from the pixels,
        // so the name can be checked against the file alone.
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
        QCOMPARE(QFileInfo(water).fileName(),
            QStringLiteral("ThemePropertyImage_Water_") + digest + QStringLiteral(".jpg"));
        // The same picture again: the same file; another theme: a file of its own.
        QCOMPARE(Manager::storeThemePropertyImage(opaquePicture(Qt::red), QStringLiteral("Water")), water);
        const QString slate =
            Manager::storeThemePropertyImage(opaquePicture(Qt::red), QStringLiteral("Slate"));
        QVERIFY(!slate.isEmpty() && slate != water);
        // Three calls have left two files, since the repeated Water picture added none.
        QCOMPARE(storedPictures().size(), 2);
        // A theme's name never leads out of the folder.
        for (const QString &theme :
            {QStringLiteral("../x"), QStringLiteral("a/../../b"), QStringLiteral("..")}) {
            // Such names are not refused: a path must come back, and its parent must be the folder
            // itself, not a subfolder.
            const QString path = Manager::storeThemePropertyImage(opaquePicture(Qt::blue), theme);
            QVERIFY2(!path.isEmpty(), qPrintable(theme));
            QCOMPARE(QFileInfo(path).absolutePath(),
                QFileInfo(Manager::themePropertyImagesFolder()).absoluteFilePath());
        }
        // See-through parts stay: such a picture is kept as PNG.
        QImage clear(16, 16, QImage::Format_ARGB32);
        // Alpha 100 of 255 would be lost in a JPEG, which reads back as 255.
        clear.fill(QColor(0, 128, 0, 100));
        const QString png = Manager::storeThemePropertyImage(clear, QStringLiteral("Water"));
        QVERIFY(png.endsWith(QStringLiteral(".png")));
        QCOMPARE(QImage(png).pixelColor(3, 3).alpha(), 100);

        // Only those files are accepted as a value's picture.
        QTemporaryDir elsewhere;
        // The copy has the same name and bytes as the accepted file, so only its location can be
        // the reason to refuse it.
        const QString outside = elsewhere.filePath(QFileInfo(water).fileName());
        QVERIFY(QFile::copy(water, outside));
        // The accepted path comes back in canonical form, with symbolic links resolved, so it is
        // not compared with the stored string directly.
        QCOMPARE(Manager::checkedThemePropertyImagePath(water), QFileInfo(water).canonicalFilePath());
        for (const QString &path : {outside,
                 Manager::themePropertyImagesFolder() + QStringLiteral("/../") + QFileInfo(water).fileName(),
                 QStringLiteral("url(javascript:alert(1))"), QStringLiteral("/etc/passwd"), QString()})
            QVERIFY2(Manager::checkedThemePropertyImagePath(path).isEmpty(), qPrintable(path));
    }

    void aPictureValueBecomesItsPlacementAndAFileBesideTheStyleSheet()
    {
        const QString picture =
            Manager::storeThemePropertyImage(opaquePicture(Qt::red), QStringLiteral("Water"));
        const QString key = QStringLiteral("_WebSiteExport_Property_PageBackgroundImage");
        // Recovers the digest from the name: completeBaseName drops ".jpg" and section -1 takes
        // what follows the last underscore, so "ThemePropertyImage_Water_ab12" gives "ab12".
        const QString digest = QFileInfo(picture).completeBaseName().section(QLatin1Char('_'), -1);
        // Repeat, position and units are indices. Unit 1 is px and unit 2 is percent, so 300 and
        // 50 become "300px 50%".
        const QVariantMap value = {{QStringLiteral("ImagePath"), picture}, {QStringLiteral("ImageRepeat"), 1},
            {QStringLiteral("ImagePosition"), 2}, {QStringLiteral("ImageSizeX"), 300},
            {QStringLiteral("ImageSizeXUnit"), 1}, {QStringLiteral("ImageSizeY"), 50},
            {QStringLiteral("ImageSizeYUnit"), 2}};
        const QString css = cssWith({{key, value}});
        QVERIFY2(css.contains(QStringLiteral("--page-image: url(\"theme-image-") + digest
                     + QStringLiteral(".jpg\");")),
            qPrintable(css));
        QVERIFY(css.contains(QStringLiteral("--page-image-repeat: no-repeat;")));
        QVERIFY(css.contains(QStringLiteral("--page-image-position: left top;")));
        QVERIFY(css.contains(QStringLiteral("--page-image-size: 300px 50%;")));

        // A path from elsewhere or user text gives no picture; bad placements give the defaults.
        QVariantMap hostile = value;
        hostile.insert(QStringLiteral("ImagePath"), QStringLiteral("\");}</style><script>x</script>"));
        hostile.insert(QStringLiteral("ImageRepeat"), QStringLiteral("1;}"));
        // Only the unit is replaced: the number 300 stays and takes the default percent, giving
        // "300% 50%".
        hostile.insert(QStringLiteral("ImageSizeXUnit"), 7);
        const QString safe = cssWith({{key, hostile}});
        QVERIFY(safe.contains(QStringLiteral("--page-image: none;")));
        QVERIFY(safe.contains(QStringLiteral("--page-image-repeat: repeat;")));
        QVERIFY(safe.contains(QStringLiteral("--page-image-size: 300% 50%;")));
        QVERIFY(!safe.contains(QStringLiteral("script")));

        // The site carries the picture beside its style sheet.
        ManagedObjectContext context;
        context.createNewPerson()->setFirstName(QStringLiteral("Ann"));
        WebSiteExportController controller(&context);
        controller.setTheme(QStringLiteral("Water"));
        controller.themesManager()->setCurrentPropertyValues({{key, value}});
        QTemporaryDir site;
        Message error;
        QVERIFY2(controller.startExportTo(site.path(), &error), qPrintable(error.logLine()));
        // The style sheet names the picture without a folder, and CSS resolves such a name from
        // the sheet's own location, so the file must lie in assets.
        QVERIFY(QFile::exists(
            site.filePath(QStringLiteral("assets/theme-image-") + digest + QStringLiteral(".jpg"))));
    }
};

KW_TEST_MAIN(TestThemeProperties)
#include "tst_themeproperties.moc"
