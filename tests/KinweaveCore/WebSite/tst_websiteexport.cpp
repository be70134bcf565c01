/*
 * Exports whole sites into temporary folders and reads the written files back to judge them. Most
 * tests take the tree of WebSiteFixture, set options on a controller, call startExportTo and
 * search the texts from siteFiles, which are keyed by path relative to the site. Options have to
 * be set before the export they are meant for. Several tests export again with the same
 * controller, to show what a changed option does or what a second run removes from a folder. Link
 * checking and themes are also tested directly, without an export.
 */
#include "tests/KinweaveCore/WebSite/WebSiteFixture.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportControllerDelegateProtocol.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLIndexPage.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLText.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace K = WebSiteExportKeys;

namespace {
// The path is relative to the site's root, so it serves as a key into siteFiles and, with the
// folder put in front, as a path on disk. It covers English pages only and depends on the person's
// identifier, not the name. Looking up a page that was not written gives an empty string from
// QHash::value.
QString personPage(const Person *person)
{
    return QStringLiteral("en/persons/p") + WebSiteExportHTMLText::fileNameForIdentifier(person->uniqueID())
        + QStringLiteral(".html");
}

// Makes one active row for each identifier and keeps their order. The order matters: the first
// language also supplies the index page at the top of the site.
QList<QVariantMap> onlyLanguages(const QStringList &identifiers)
{
    QList<QVariantMap> rows;
    for (const QString &identifier : identifiers)
        rows.append(
            {{QLatin1String(K::PropertyActive), true}, {QLatin1String(K::LanguageIdentifier), identifier}});
    return rows;
}

// Keeps levels and texts in the order they arrive, so that a test can look at the first and last
// of them once the export has returned.
struct Progress : WebSiteExportControllerDelegateProtocol
{
    QList<float> levels;
    QStringList texts;
    void exportDidReachLevel(float level) override { levels.append(level); }
    void exportDidReachProgressInformativeText(const QString &text) override { texts.append(text); }
    void exportDidReachProgressTextUnderIndicator(const QString &) override { }
};
} // namespace

class TestWebSiteExport : public QObject
{
    Q_OBJECT
private slots:
    // Two rules are tested side by side. Title, names and contact data are plain text and must
    // come out escaped, while the comment is rich text of which a few harmless elements survive.
    void everyUserTextIsWrittenAsTextAndNeverAsMarkup()
    {
        WebSiteFixture tree;
        WebSiteExportController controller(&tree.context);
        controller.setOrderedLanguagesToExportDictionaries(onlyLanguages({QStringLiteral("en")}));
        controller.setWebSiteTitle(HostileText::endTitle + HostileText::attribute);
        // Mixes what must survive, the bold text and the https link, with what must go: the
        // script, the event attributes, the inline style and the javascript link.
        controller.setComment(QStringLiteral(
            "<p><b>Welcome</b> <script>alert(1)</script>"
            "<a href=\"javascript:alert(2)\">bad</a> <a href=\"https://example.org/a?b=1&amp;c=2\">good</a>"
            "<img src=x onerror=alert(3)> <span style=\"color:red\" onclick=\"x()\">plain</span></p>"));
        controller.setContactInformationEMail(QStringLiteral("\"><script>x</script>@example.org"));
        controller.setContactInformationName(HostileText::script);
        controller.setStartPerson(tree.father);
        QTemporaryDir folder;
        Message error;
        QVERIFY2(controller.startExportTo(folder.path(), &error), qPrintable(error.logLine()));
        const QHash<QString, QString> files = siteFiles(folder.path());
        const QString index = files.value(QStringLiteral("index.html"));
        const QString person = files.value(personPage(tree.father));
        // Checked first, because a missing page would read as an empty string and every later
        // check for absent text would pass on it.
        QVERIFY(!index.isEmpty());
        QVERIFY(!person.isEmpty());
        using WebSiteExportHTMLText::escaped;
        // The title element holds the title as text, once.
        QVERIFY(index.contains(QStringLiteral("<title>")
            + escaped(HostileText::endTitle + HostileText::attribute) + QStringLiteral("</title>")));
        QVERIFY(person.contains(escaped(HostileText::script)));
        QVERIFY(person.contains(escaped(HostileText::attribute)));
        QVERIFY(person.contains(escaped(HostileText::entity))); // "&amp;" stays the five letters
        // Written out by hand, so this check does not depend on escaped() being right, as its
        // neighbours do.
        QVERIFY(person.contains(QStringLiteral("Smith &amp;amp; Sons")));
        QVERIFY(person.contains(escaped(HostileText::endTitle)));
        // Compared without escaped(): these characters must stand in the page as they are, not as
        // numeric references.
        QVERIFY(files.value(personPage(tree.mother)).contains(HostileText::rightToLeft));
        QVERIFY(files.value(personPage(tree.mother)).contains(HostileText::emoji));
        // The comment keeps its bold and its web link, and nothing else of its markup.
        QVERIFY(index.contains(QStringLiteral("<strong>Welcome</strong>")));
        // The ampersand of the address is escaped exactly once, as it was in the comment; a second
        // round would give "&amp;amp;".
        QVERIFY(index.contains(QStringLiteral("href=\"https://example.org/a?b=1&amp;c=2\"")));
        QVERIFY(!index.contains(QStringLiteral("javascript:")));
        QVERIFY(!index.contains(QStringLiteral("onclick")));
        QVERIFY(!index.contains(QStringLiteral("style=\"color")));
        // The style sheet and other files are passed over, as these rules concern markup. No page
        // may hold a script element of any kind, the site's own included, so a plain search is
        // enough.
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".html")))
                continue;
            QVERIFY2(!it.value().contains(QStringLiteral("<script")), qPrintable(it.key()));
            QVERIFY2(!it.value().contains(QStringLiteral("<img src=x")), qPrintable(it.key()));
            QVERIFY2(!it.value().contains(QStringLiteral("<b>bold")), qPrintable(it.key()));
        }
        // File names come from identifiers.
        for (const QString &name : files.keys())
            QVERIFY2(!name.contains(QLatin1Char('<')) && !name.contains(QLatin1Char('"')), qPrintable(name));
    }

    void linksKeepOnlySafeSchemes_data()
    {
        // An empty href in a row means that the link is refused altogether, not repaired.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("href");
        QTest::newRow("https") << "https://example.org/x"
                               << "https://example.org/x";
        // A raw quote would end the href attribute early, so it is expected percent-encoded as
        // %22.
        QTest::newRow("http with quote") << "http://example.org/\"x"
                                         << "http://example.org/%22x";
        QTest::newRow("mail") << "mailto:anne@example.org"
                              << "mailto:anne@example.org";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        // Browsers ignore leading space and letter case in a scheme, so a comparison with the
        // plain lower-case word would miss this link.
        QTest::newRow("script, mixed case and space") << " JaVaScRiPt:alert(1)"
                                                      << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>"
                              << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        // The scheme is a permitted one, but an address without a host is still refused.
        QTest::newRow("no host") << "http:///x"
                                 << "";
        // Without a scheme there is nothing to permit, so relative paths are refused too.
        QTest::newRow("relative") << "../../secret.html"
                                  << "";
    }

    void linksKeepOnlySafeSchemes()
    {
        QFETCH(QString, link);
        QFETCH(QString, href);
        QCOMPARE(WebSiteExportHTMLText::safeHref(link), href);
    }

    // The same tree is exported twice, first with hiding off and then with it on. The first round
    // proves that the secrets do reach the site when nothing is hidden; without it, their absence
    // in the second round would prove nothing.
    void hidingKeepsLivingDetailsAndPrivateDataOffEveryPage()
    {
        const QStringList secrets = {QStringLiteral("1990"), QStringLiteral("Livingtown"),
            QStringLiteral("PRIVATE-FACT-VALUE"), QStringLiteral("ANOTHER-PRIVATE-FACT"),
            QStringLiteral("Hidden")};
        for (const bool hide : {false, true}) {
            WebSiteFixture tree;
            WebSiteExportController controller(&tree.context);
            controller.setOrderedLanguagesToExportDictionaries(onlyLanguages({QStringLiteral("en")}));
            controller.setHideLivingPersonDetails(hide);
            controller.setHideInformationsMarkedAsPrivate(hide);
            // Keeps the day of the run out of the pages that are searched below.
            controller.setShowCreationDate(false);
            controller.setExportGedcomFile(true);
            QTemporaryDir folder;
            QVERIFY(controller.startExportTo(folder.path()));
            const QHash<QString, QString> files = siteFiles(folder.path());
            // The pages and the downloadable GEDCOM file keep the same secrets.
            QVERIFY(files.contains(QStringLiteral("download/family-tree.ged")));
            // Pages and GEDCOM text are joined into one string, so a secret in a single file is
            // enough to fail the hiding round.
            QString everything;
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                if (it.key().endsWith(QLatin1String(".html")) || it.key().endsWith(QLatin1String(".ged")))
                    everything += it.value();
            }
            // One comparison serves both rounds: with hide false the secret must be found, with
            // hide true it must not.
            for (const QString &secret : secrets)
                QVERIFY2(everything.contains(secret) != hide, qPrintable(secret));
            // The living daughter is there by name, on her page and in the indexes.
            QVERIFY(everything.contains(QStringLiteral("Living Daughter")));
            QVERIFY(
                files.value(QStringLiteral("en/persons.html")).contains(QStringLiteral("Living Daughter")));
            // The cousin disappears altogether when hiding is on, unlike the daughter, who stays
            // by name. The written page and the controller's own list of persons must agree on
            // this.
            QCOMPARE(files.contains(personPage(tree.cousin)), !hide);
            QCOMPARE(controller.personsToExport().contains(tree.cousin), !hide);
        }
    }

    void pagesFollowTheOrderAndChoiceOfSubsections()
    {
        WebSiteFixture tree;
        WebSiteExportController controller(&tree.context);
        controller.setOrderedLanguagesToExportDictionaries(onlyLanguages({QStringLiteral("en")}));
        // Starts from the default rows and changes two of them, so the order of Events against
        // Notes can only come from the move below.
        QList<QVariantMap> rows = WebSiteExportController::defaultPersonPageSubsectionDictionaries();
        // Searches the rows as they stand at the moment of the call. This matters because moving
        // Notes to the front shifts every row that was ahead of it by one, so an index for Parents
        // taken earlier could point to the wrong row.
        const auto rowOf = [&](const char *kind) {
            for (int i = 0; i < rows.size(); ++i) {
                if (rows[i].value(QLatin1String(K::SubsectionIdentifier)) == QLatin1String(kind))
                    return i;
            }
            return -1;
        };
        rows.move(rowOf("Notes"), 0);
        rows[rowOf("Parents")].insert(QLatin1String(K::PropertyActive), false);
        controller.setOrderedPersonPageSubsectionDictionaries(rows);
        QTemporaryDir folder;
        QVERIFY(controller.startExportTo(folder.path()));
        const QString daughter = siteFiles(folder.path()).value(personPage(tree.daughter));
        const QString father = siteFiles(folder.path()).value(personPage(tree.father));
        QVERIFY(!daughter.contains(QStringLiteral("class=\"Parents\"")));
        // Needed before the comparison: indexOf gives -1 for a missing section, and -1 would count
        // as lying ahead of Events.
        QVERIFY(father.indexOf(QStringLiteral("class=\"Notes\"")) >= 0);
        QVERIFY(father.indexOf(QStringLiteral("class=\"Notes\""))
            < father.indexOf(QStringLiteral("class=\"Events\"")));
    }

    // Takes one controller through the states a target can be in: not there yet, holding an
    // earlier export, and holding only other files. An unknown theme comes last, since it stops
    // every export after it.
    void aFolderIsWrittenOnlyWhenItIsEmptyOrOurs()
    {
        WebSiteFixture tree;
        WebSiteExportController controller(&tree.context);
        controller.setOrderedLanguagesToExportDictionaries(
            onlyLanguages({QStringLiteral("de"), QStringLiteral("en")}));
        Progress progress;
        controller.setWebSiteExportControllerDelegate(&progress);
        QTemporaryDir parent;
        // Names a folder that does not exist yet; the export has to create it.
        const QString folder = parent.path() + QStringLiteral("/site");
        QVERIFY(controller.startExportTo(folder));
        QCOMPARE(controller.exportURL(), folder);
        QVERIFY(controller.writtenFiles().contains(WebSiteExportHTMLIndexPage::defaultFileName()));
        // The paths in writtenFiles are relative to the site folder, so the folder is put in front
        // of each.
        for (const QString &file : controller.writtenFiles())
            QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + file), qPrintable(file));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/de/index.html")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/en/index.html")));
        // The top page is the first language's, its links lead into its folder.
        const QString top = siteFiles(folder).value(QStringLiteral("index.html"));
        QVERIFY(top.contains(QStringLiteral("lang=\"de\"")));
        QVERIFY(top.contains(QStringLiteral("href=\"de/persons.html\"")));
        // The last level reported must be exactly 100, while the first lies below zero, so a
        // delegate has to cope with negative levels.
        QVERIFY(!progress.levels.isEmpty() && progress.levels.last() == 100);
        QVERIFY(progress.levels.first() < 0);

        // A person who is gone takes the page along; files that are not the site's stay.
        const QString cousinPage = folder + QLatin1Char('/') + personPage(tree.cousin);
        QVERIFY(QFileInfo::exists(cousinPage));
        QFile mine(folder + QStringLiteral("/notes.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        // The path of the cousin's page was worked out beforehand, because the person can no
        // longer be asked for an identifier after this call.
        tree.context.deleteObject(tree.cousin);
        // The folder is not empty now, but it holds the earlier site, so the export is accepted.
        // It must delete the page that no longer belongs and leave notes.txt alone.
        QVERIFY(controller.startExportTo(folder));
        QVERIFY(!QFileInfo::exists(cousinPage));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/notes.txt")));

        // A folder of other files is refused and left as it was.
        QTemporaryDir other;
        QFile file(other.path() + QStringLiteral("/letter.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Message error;
        QVERIFY(!controller.startExportTo(other.path(), &error));
        // Comparing the key instead of the message text keeps the check independent of the
        // language in use.
        QCOMPARE(error.key(), QStringLiteral("_WebSiteExport_Error_FolderNotOurs"));
        // Hidden files are listed as well, so a file with a leading dot left behind by the refused
        // export would be noticed.
        QCOMPARE(QDir(other.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList {QStringLiteral("letter.txt")});

        // An unknown theme writes nothing and says so.
        controller.setTheme(QStringLiteral("../../Nothing"));
        // The target does not exist, so its contents cannot be the reason for refusal. The same
        // error object is passed again and must now carry the new key in place of the one about
        // the folder.
        QVERIFY(!controller.startExportTo(parent.path() + QStringLiteral("/other"), &error));
        QCOMPARE(error.key(), QStringLiteral("_WebSiteExport_Error_NoTheme"));
    }

    // Exports one person with a public and a private picture three times: reduced with private
    // data hidden, in full size with everything shown, and without pictures. Each run has its own
    // folder, so no files of an earlier run are counted.
    void picturesAreCopiedReducedOrLeftOutAsAsked()
    {
        const QString path = TestEnvironment::current()->path() + QStringLiteral("/SiteMedia.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        // QVERIFY and QCOMPARE return from the function when they fail, so a plain call at the end
        // would be skipped; the guard runs on every way out. It is declared ahead of the export
        // controller and therefore runs after that controller, which works on the package's
        // context, has been destroyed.
        const auto release =
            qScopeGuard([&] { CoreDataPackageController::removePackageController(package); });
        QVERIFY(package->open());
        ManagedObjectContext *context = package->managedObjectContext();
        Person *person = context->createNewPerson();
        person->setFirstName(QStringLiteral("Pictured"));
        QImage large(2000, 1500, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        const QString file = TestEnvironment::current()->path() + QStringLiteral("/large.png");
        QVERIFY(large.save(file));
        // Both media come from the same file and differ only in the private flag, so their files
        // in the site can be told apart only by identifier.
        BaseMedia *shown = person->createNewMediaWithPath(file);
        BaseMedia *secret = person->createNewMediaWithPath(file);
        QVERIFY(shown && secret);
        secret->setIsPrivate(true);
        // Sorting by name gives a fixed order for the comparison below: "-small.jpg" comes ahead
        // of ".jpg" because the hyphen sorts before the full stop.
        const auto mediaFiles = [](const QString &folder) {
            return QDir(folder + QStringLiteral("/media")).entryList(QDir::Files, QDir::Name);
        };
        const QString shownName = WebSiteExportHTMLText::fileNameForIdentifier(shown->uniqueID());

        WebSiteExportController controller(context);
        controller.setOrderedLanguagesToExportDictionaries(onlyLanguages({QStringLiteral("en")}));
        controller.setHideInformationsMarkedAsPrivate(true);
        QTemporaryDir reduced;
        QVERIFY(controller.startExportTo(reduced.path()));
        // Two files for the public picture and none for the private one. The PNG source has become
        // a JPEG in the reduced export.
        QCOMPARE(mediaFiles(reduced.path()),
            QStringList({shownName + QStringLiteral("-small.jpg"), shownName + QStringLiteral(".jpg")}));
        const QImage copy(reduced.path() + QStringLiteral("/media/") + shownName + QStringLiteral(".jpg"));
        // The proportions are kept: 2000 to 1024 is a factor of 0.512, and 1500 times 0.512 is
        // 768.
        QCOMPARE(copy.size(), QSize(1024, 768));
        // Person pages lie two folders deep, in en/persons, so the link climbs two levels to reach
        // media. The page shows the small version.
        QVERIFY(
            siteFiles(reduced.path())
                .value(personPage(person))
                .contains(QStringLiteral("src=\"../../media/") + shownName + QStringLiteral("-small.jpg\"")));

        controller.setReducePictureSize(false);
        controller.setHideInformationsMarkedAsPrivate(false);
        QTemporaryDir whole;
        QVERIFY(controller.startExportTo(whole.path()));
        // Both media are exported now; at two files each, as before, that makes 4.
        QCOMPARE(mediaFiles(whole.path()).size(), 4);
        // Without reduction the picture keeps its PNG format as well as its full size.
        QCOMPARE(QImage(whole.path() + QStringLiteral("/media/") + shownName + QStringLiteral(".png")).size(),
            large.size());

        controller.setExportPictures(false);
        QTemporaryDir none;
        QVERIFY(controller.startExportTo(none.path()));
        // The list is empty both when the media folder has no files and when it was never made;
        // either is accepted.
        QVERIFY(mediaFiles(none.path()).isEmpty());
    }

    // Every page's links and pictures lead to files of the site, in each language; the charts and
    // statistics are drawn as chosen.
    void everyLinkOfTheSiteLeadsToOneOfItsFiles()
    {
        WebSiteFixture tree;
        WebSiteExportController controller(&tree.context);
        controller.setOrderedLanguagesToExportDictionaries(
            onlyLanguages({QStringLiteral("en"), QStringLiteral("de")}));
        // The options switched on from here decide which links exist at all, so a feature left off
        // is not covered by the link check below.
        controller.setExportCharts(true);
        controller.setContactInformationEMail(QStringLiteral("anne@example.org"));
        controller.setEmblemPlatformImage(QImage(16, 16, QImage::Format_RGB32));
        QList<QVariantMap> statistics = WebSiteExportController::defaultStatisticsPageContentsDictionaries();
        // Turns off the first statistic only. The check for statistics-1.png and against
        // statistics-0.png then shows that the number in the name follows the row's position, not
        // a count of the active rows.
        statistics[0].insert(QLatin1String(K::PropertyActive), false);
        controller.setOrderedStatisticsPageContentsDictionaries(statistics);
        controller.setStartPerson(tree.father);
        controller.setExportGedcomFile(true);
        QTemporaryDir folder;
        QVERIFY(controller.startExportTo(folder.path()));
        const QHash<QString, QString> files = siteFiles(folder.path());
        // The download is linked from every page and holds the tree, without this computer's paths.
        QVERIFY(controller.writtenFiles().contains(QStringLiteral("download/family-tree.ged")));
        const QString gedcom = files.value(QStringLiteral("download/family-tree.ged"));
        QVERIFY(gedcom.startsWith(QStringLiteral("0 HEAD")));
        QVERIFY(gedcom.contains(QStringLiteral("2 VERS 5.5.1")));
        QVERIFY(gedcom.contains(QStringLiteral("0 @")) && gedcom.contains(QStringLiteral(" INDI")));
        // A FILE line beginning with a slash would give away an absolute path, and OBJE would mark
        // a media record; neither may occur.
        QVERIFY(!gedcom.contains(QStringLiteral(" FILE /")) && !gedcom.contains(QStringLiteral(" OBJE")));
        QVERIFY(files.value(QStringLiteral("en/persons.html"))
                    .contains(QStringLiteral("../download/family-tree.ged")));
        // Captures the target up to any fragment: "persons.html#B" gives "persons.html", while
        // "#top" gives an empty string, which the loop passes over.
        static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]*)(?:#[^\"]*)?\""));
        int checked = 0;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".html")))
                continue;
            // Relative links count from the folder of the page that holds them, so each page needs
            // its own base.
            const QString base = QFileInfo(folder.path() + QLatin1Char('/') + it.key()).absolutePath();
            for (const QRegularExpressionMatch &match : reference.globalMatch(it.value())) {
                const QString target = match.captured(1);
                // Mail and web addresses have no file in the site; the prefix "http" covers https
                // too.
                if (target.isEmpty() || target.startsWith(QLatin1String("mailto:"))
                    || target.startsWith(QLatin1String("http")))
                    continue;
                // Resolves the ".." steps before the prefix is compared. From en/persons,
                // "../../media/a.jpg" becomes media/a.jpg inside the site; left uncleaned, even a
                // target that climbs out would still begin with the site's path.
                const QString resolved = QDir::cleanPath(base + QLatin1Char('/') + target);
                QVERIFY2(resolved.startsWith(folder.path() + QLatin1Char('/')),
                    qPrintable(it.key() + QStringLiteral(": ") + target));
                QVERIFY2(QFileInfo::exists(resolved), qPrintable(it.key() + QStringLiteral(": ") + target));
                ++checked;
            }
        }
        // Makes sure that the loop really had links to follow; if the expression matched nothing,
        // all the checks above would pass unused.
        QVERIFY(checked > 50);
        QVERIFY(files.value(QStringLiteral("de/persons.html")).contains(QStringLiteral("<h1>Personen</h1>")));
        // Loading the chart proves that it is a readable picture, which a test for the file's
        // existence would not.
        QVERIFY(!QImage(folder.path() + QStringLiteral("/en/charts/ancestors.png")).isNull());
        QVERIFY(!QImage(folder.path() + QStringLiteral("/de/charts/statistics-1.png")).isNull());
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/en/charts/statistics-0.png")));
        // Privacy asked for: the charts, which would show everyone, are not drawn.
        controller.setHideLivingPersonDetails(true);
        // Exports into the same folder, so the chart drawn by the first run must also be removed,
        // not merely left undrawn.
        QVERIFY(controller.startExportTo(folder.path()));
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/en/charts/ancestors.png")));
    }

    void themesComeWithTheirFilesAndCheckedValues()
    {
        const QStringList themes = WebSiteExportThemesManager::availableThemes();
        QVERIFY(themes.size() >= 3);
        QCOMPARE(themes.first(), QStringLiteral("Water"));
        for (const QString &theme : themes) {
            QVERIFY(!WebSiteExportThemesManager::infoForTheme(theme)
                         .value(QStringLiteral("ThemeNameKey"))
                         .toString()
                         .isEmpty());
            // An image that is missing or cannot be read has width 0, so this one check covers
            // both cases.
            QVERIFY(QImage(WebSiteExportThemesManager::imageFolderURLForTheme(theme)
                        + QStringLiteral("/ThemeThumbnail.png"))
                        .width()
                > 0);
        }
        // Turning values into CSS needs no family tree, so the controller gets no context; nothing
        // is exported here.
        WebSiteExportController controller(nullptr);
        WebSiteExportThemesManager *manager = controller.themesManager();
        manager->setCurrentPropertyValues(
            {{QStringLiteral("_WebSiteExport_Property_AccentColor"), QStringLiteral("#ABCDEF")}});
        QVERIFY(manager->cssVariablesForTheme(QStringLiteral("Water"))
                    .contains(QStringLiteral("--accent: #abcdef;")));
        // A value that is not of its type gives the default: nothing of it reaches the style sheet.
        manager->setCurrentPropertyValues(
            {{QStringLiteral("_WebSiteExport_Property_AccentColor"), QStringLiteral("red;}</style><script>")},
                {QStringLiteral("_WebSiteExport_Property_FontSize"), 900}});
        const QString css = manager->cssVariablesForTheme(QStringLiteral("Water"));
        QVERIFY(css.contains(QStringLiteral("--accent: #1b6ca8;")));
        // 900 lies outside the permitted sizes and gives the default 17, not the largest size
        // allowed.
        QVERIFY(css.contains(QStringLiteral("--font-size: 17px;")));
        QVERIFY(!css.contains(QStringLiteral("script")));
    }
};

// The test class is declared in a source file, not a header, so its moc output has to be included
// below for the slots to be found.
KW_TEST_MAIN(TestWebSiteExport)
#include "tst_websiteexport.moc"
