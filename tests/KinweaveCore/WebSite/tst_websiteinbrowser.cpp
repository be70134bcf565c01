/*
 * Exports small family sites to temporary folders and lets headless Chromium read them, so the
 * checks rest on what a browser makes of the HTML and not on the written bytes alone. Two routes
 * lead there: one helper returns the parsed document as text for string checks, the other writes a
 * PNG to be measured or looked at. Each test exports before it asks for a page, since the helpers
 * only read files on disk. The browser runs of a test share one profile folder and come one after
 * another, because both helpers wait for the process to end.
 */
#include "tests/KinweaveCore/WebSite/WebSiteFixture.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLText.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace K = WebSiteExportKeys;

namespace {
QString browser()
{
    // Searches the PATH and gives an empty string when there is no such program, which
    // initTestCase takes as the sign to skip.
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// Chromium without a window; its sandbox refuses the administrator.
QStringList browserArguments(const QString &profile)
{
    // The profile folder of its own keeps the run apart from a Chromium the user may have open.
    // Hidden scrollbars leave the full window width to the page.
    QStringList arguments = {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
        QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
        QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--hide-scrollbars")};
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

// The document as the browser built it from the page (scripts, had any been let in, have run).
QString domOf(const QString &page, const QString &profile)
{
    QProcess process;
    process.start(browser(),
        browserArguments(profile) << QStringLiteral("--dump-dom") << QUrl::fromLocalFile(page).toString());
    // False comes back both after 60 seconds and when the browser could not be started. The caller
    // then gets an empty string, and the QProcess destructor ends a browser that still runs.
    if (!process.waitForFinished(60000))
        return {};
    // Only standard output holds the document; what Chromium reports on standard error stays out
    // of the searched text.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Draws the page in a window 1280 wide and height high, and tells whether a picture came of it.
// The browser's exit code is not consulted: the PNG is loaded instead, and a missing or unreadable
// file gives a null QImage of width 0, which fails the comparison.
bool screenshot(const QString &page, const QString &profile, const QString &png, int height)
{
    QProcess process;
    process.start(browser(),
        browserArguments(profile) << QStringLiteral("--screenshot=") + png
                                  << QStringLiteral("--window-size=1280,%1").arg(height)
                                  << QUrl::fromLocalFile(page).toString());
    return process.waitForFinished(60000) && QImage(png).width() == 1280;
}

// A text as the browser writes a text node back: only &, < and > escaped.
QString asTextNode(const QString &text)
{
    QString out = text;
    // The ampersand must go first, or it would escape the entities made by the other two lines. So
    // a<b becomes a&lt;b, while the reverse order would end in a&amp;lt;b.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// Follows the exporter's layout of the English site: the kind is the folder, and its first letter
// stands before the file name. For the kind persons this gives /en/persons/p, the identifier as
// the exporter writes it in file names, and .html. The object must not be null.
QString pageOf(const QString &folder, const QString &kind, const ManagedObject *object)
{
    return folder + QStringLiteral("/en/") + kind + QStringLiteral("/") + kind.left(1)
        + WebSiteExportHTMLText::fileNameForIdentifier(object->uniqueID()) + QStringLiteral(".html");
}

// A list with a single language, marked active. Its identifier en is also the folder in which
// pageOf looks, so the two have to change together.
QList<QVariantMap> english()
{
    return {{{QLatin1String(K::PropertyActive), true},
        {QLatin1String(K::LanguageIdentifier), QStringLiteral("en")}}};
}
} // namespace

// The written pages as a browser reads them.
class TestWebSiteInBrowser : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests; a QSKIP here skips all the tests of the class.
    void initTestCase()
    {
        if (browser().isEmpty())
            QSKIP("Chromium is not installed (scripts/setup installs it)");
    }

    // Two kinds of check work together here: the text has to be in the page in escaped form, and
    // no live element made from it may be there. The second kind alone would also pass if the
    // exporter had dropped the text.
    void theBrowserShowsEveryTextLiterallyAndRunsNothing()
    {
        WebSiteFixture tree;
        WebSiteExportController controller(&tree.context);
        controller.setOrderedLanguagesToExportDictionaries(english());
        const QString title = HostileText::endTitle + HostileText::script;
        controller.setWebSiteTitle(title);
        controller.setComment(
            HostileText::attribute + QStringLiteral("<script>document.title='pwned'</script>"));
        controller.setStartPerson(tree.father);
        QTemporaryDir folder;
        QTemporaryDir profile;
        QVERIFY(controller.startExportTo(folder.path()));

        const QString index = domOf(folder.path() + QStringLiteral("/index.html"), profile.path());
        // Must come before the negated checks: the empty string that domOf returns on a timeout
        // would satisfy all of those.
        QVERIFY2(index.contains(QStringLiteral("</html>")), qPrintable(index.left(400)));
        // Both tags are part of the searched text, so the title element has to hold the whole
        // string. Had a piece of it closed the element early, this run of characters would not
        // occur.
        QVERIFY(index.contains(QStringLiteral("<title>") + asTextNode(title) + QStringLiteral("</title>")));
        // The script in the comment would set the document's title to this word. The dump shows
        // the document after scripts had their chance, so a script that ran would be seen here.
        QVERIFY(!index.contains(QStringLiteral("pwned</title>")));
        // Looks for a raw opening tag. The same text shown literally has &lt; in that place and
        // does not match.
        QVERIFY(!index.contains(QStringLiteral("<script")));
        QVERIFY(!index.contains(QStringLiteral("<img src=\"x\"")));
        QVERIFY(index.contains(asTextNode(HostileText::script)));

        const QString person =
            domOf(pageOf(folder.path(), QStringLiteral("persons"), tree.father), profile.path());
        QVERIFY2(person.contains(QStringLiteral("</html>")), qPrintable(person.left(400)));
        for (const QString &text :
            {HostileText::script, HostileText::attribute, HostileText::endTitle, HostileText::entity})
            QVERIFY2(person.contains(asTextNode(text)), qPrintable(text));
        QVERIFY(!person.contains(QStringLiteral("<script")));
        QVERIFY(!person.contains(QStringLiteral("<img src=\"x\"")));
        QVERIFY(!person.contains(QStringLiteral("<b>bold</b>")));
        // The closing tag is left out of the search, so the page's title may go on after the
        // person's name.
        QVERIFY(person.contains(QStringLiteral("<title>") + asTextNode(HostileText::script)));
        const QString mother =
            domOf(pageOf(folder.path(), QStringLiteral("persons"), tree.mother), profile.path());
        // These two are searched for without asTextNode, which works only for texts that hold none
        // of the three escaped characters.
        QVERIFY(mother.contains(HostileText::rightToLeft));
        QVERIFY(mother.contains(HostileText::emoji));
    }

    // Pictures of the sample tree's site in each theme, to be looked at (KW_SCREENSHOT_DIR).
    void theSampleTreeLooksLikeAFinishedSite()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY(importer.importFileAtPath(
            testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error));
        const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR");
        QTemporaryDir scratch;
        // Pictures stay in the folder the variable names; otherwise they go to scratch, which is
        // deleted when the test ends. It is therefore declared outside the loop that writes to it.
        const QString out = shots.isEmpty() ? scratch.path() : QString::fromLocal8Bit(shots);
        QTemporaryDir profile;
        // Each theme gets a new controller and an empty folder, so no page written for one theme
        // can be taken for another's. The imported tree and the browser profile serve all of them.
        for (const QString &theme : WebSiteExportThemesManager::availableThemes()) {
            WebSiteExportController controller(&context);
            controller.setOrderedLanguagesToExportDictionaries(english());
            controller.setTheme(theme);
            controller.setWebSiteTitle(QStringLiteral("The Sample Family"));
            controller.setComment(QStringLiteral(
                "<p>Welcome to our family's history: <b>four generations</b> of "
                "farmers, sailors and teachers. <a href=\"https://example.org\">More</a></p>"));
            controller.setContactInformationName(QStringLiteral("Anne Sample"));
            controller.setContactInformationEMail(QStringLiteral("anne@example.org"));
            QTemporaryDir folder;
            QVERIFY(controller.startExportTo(folder.path()));
            Person *start = controller.startPerson() ? controller.startPerson() : context.startPerson();
            QVERIFY(screenshot(folder.path() + QStringLiteral("/index.html"), profile.path(),
                out + QStringLiteral("/website-") + theme + QStringLiteral("-index.png"), 900));
            Person *someone = nullptr;
            for (Person *person : context.allPersonsInContext()) {
                // Takes the first person with at least two events and a family as parent, so that
                // the page has something to show. When nobody qualifies the pointer stays null,
                // and the check below stops the test before pageOf would use it.
                if (person->events().size() >= 2 && !person->familiesWithPersonAsParent().isEmpty()) {
                    someone = person;
                    break;
                }
            }
            Q_UNUSED(start);
            QVERIFY(someone);
            QVERIFY(screenshot(pageOf(folder.path(), QStringLiteral("persons"), someone), profile.path(),
                out + QStringLiteral("/website-") + theme + QStringLiteral("-person.png"), 1100));
            QVERIFY(screenshot(folder.path() + QStringLiteral("/en/statistics.html"), profile.path(),
                out + QStringLiteral("/website-") + theme + QStringLiteral("-statistics.png"), 1400));
        }
    }

    // The site with a page picture and the user's colours, as the browser draws it: the picture
    // behind the page, the chosen colours in the boxes and links (KW_SCREENSHOT_DIR to look).
    void theUsersPictureAndColoursShowInTheBrowser()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        QVERIFY(importer.importFileAtPath(
            testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged"))));
        // Soft diagonal stripes, as a page background is.
        QImage stripes(120, 120, QImage::Format_RGB32);
        // The stripes run where x + y is constant and are 30 steps wide: at (0, 0) the quotient is
        // 0 and the darker colour is set, at (10, 25) it is 35 / 30 = 1 and the lighter one. The
        // pattern repeats every 60 pixels, so tiles of 120 join without a seam.
        for (int y = 0; y < stripes.height(); ++y) {
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixelColor(
                    x, y, ((x + y) / 30) % 2 ? QColor(236, 226, 206) : QColor(222, 208, 182));
        }
        // The returned string is what the background property below takes as its ImagePath, so the
        // picture has to be stored before the properties are set.
        const QString picture =
            WebSiteExportThemesManager::storeThemePropertyImage(stripes, QStringLiteral("Parchment"));
        QVERIFY(!picture.isEmpty());
        WebSiteExportController controller(&context);
        controller.setOrderedLanguagesToExportDictionaries(english());
        controller.setTheme(QStringLiteral("Parchment"));
        controller.setWebSiteTitle(QStringLiteral("The Sample Family"));
        // Has to come before the export, which writes the pages with these values. The card
        // colour's alpha of 0.85 lets a little of the picture through the boxes.
        controller.themesManager()->setCurrentPropertyValues({
            {QStringLiteral("_WebSiteExport_Property_AccentColor"), QStringLiteral("#2e6b3a")},
            {QStringLiteral("_WebSiteExport_Property_CardColor"),
                QStringLiteral("rgba(255, 252, 244, 0.85)")},
            {QStringLiteral("_WebSiteExport_Property_CardRadius"), 12.0f},
            {QStringLiteral("_WebSiteExport_Property_HeadingFont"), 1},
            {QStringLiteral("_WebSiteExport_Property_PageBackgroundImage"),
                QVariantMap {{QStringLiteral("ImagePath"), picture}, {QStringLiteral("ImageRepeat"), 0},
                    {QStringLiteral("ImagePosition"), 0}, {QStringLiteral("ImageSizeX"), 0},
                    {QStringLiteral("ImageSizeXUnit"), 0}, {QStringLiteral("ImageSizeY"), 0},
                    {QStringLiteral("ImageSizeYUnit"), 0}}},
        });
        QTemporaryDir folder;
        QVERIFY(controller.startExportTo(folder.path()));
        const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR");
        QTemporaryDir scratch;
        QTemporaryDir profile;
        const QString png = (shots.isEmpty() ? scratch.path() : QString::fromLocal8Bit(shots))
            + QStringLiteral("/website-properties-index.png");
        QVERIFY(screenshot(folder.path() + QStringLiteral("/index.html"), profile.path(), png, 900));
        // The stripes show at the page's bottom edge, beside the content.
        const QImage shot(png);
        // In a picture 900 high this is the point (8, 892). Either stripe may lie there, and the
        // last condition also admits blends of the two: 229 is midway between their reds, 222 and
        // 236, so reds from 218 to 240 pass.
        const QColor corner = shot.pixelColor(8, shot.height() - 8);
        QVERIFY2(corner == QColor(236, 226, 206) || corner == QColor(222, 208, 182)
                || qAbs(corner.red() - 229) < 12,
            qPrintable(corner.name()));
        // The stored picture belongs to none of the temporary folders above, so it is removed by
        // hand. This takes the whole folder of property images, not just the one file.
        QDir(WebSiteExportThemesManager::themePropertyImagesFolder()).removeRecursively();
    }
};

KW_TEST_MAIN(TestWebSiteInBrowser)
#include "tst_websiteinbrowser.moc"
