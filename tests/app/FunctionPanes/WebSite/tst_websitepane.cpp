/*
 * Tests the web site pane as a user meets it: designing a site in its popovers, watching the
 * preview follow, and finding the settings again later. The fixture opens a database, opens the
 * pane and waits until the embedded browser shows a local page; the tests then act through bar
 * buttons, tables and text fields. What they check is the page the browser holds, the preview
 * folder on disk and the stored settings, whose keys carry the database's identifier. That
 * identifier is also what keeps the settings and previews of different databases apart.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLText.h"

#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>

namespace C = WebSiteExportKeys;

namespace {
// Neither the result nor the message of the import is checked; the designing test notices a failed
// one when it finds no suitable person to show.
void importSampleTree(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    Message error;
    importer.importFileAtPath(
        testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
}

// A single person without events or relatives, for tests that need a working pane but no
// particular page content.
void smallTree(ManagedObjectContext *context)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QStringLiteral("Only"));
    person->setLastName(QStringLiteral("Person"));
}

// The page on screen, as the engine holds it now.
QString shownHtml(QWidget *view)
{
    // A widget that is not a web view, or a null pointer, gives an empty string.
    auto *web = qobject_cast<QWebEngineView *>(view);
    if (!web)
        return {};
    QString html;
    bool done = false;
    // toHtml() answers later through this callback, which writes into local variables by
    // reference. The function therefore waits on the flag below, letting events run, before it
    // returns the text.
    web->page()->toHtml([&](const QString &result) {
        html = result;
        done = true;
    });
    EditorPaneTestDatabase::waitUntil([&] { return done; });
    return html;
}

// Lists the kinds of subsection in the table's current order, switched-off ones included. It reads
// the controller's data and not the view, so it works while the popover is closed.
QStringList subsectionOrder(const WebSiteExportPaneTableViewController *table)
{
    QStringList kinds;
    for (const QVariantMap &row : table->data())
        kinds.append(row.value(QLatin1String(C::SubsectionIdentifier)).toString());
    return kinds;
}

// Like a plain database window, with the steps these tests share. Call open() before the other
// helpers that use the pane, since site() has no pane to give until then.
struct OpenSite : EditorPaneTestDatabase
{
    explicit OpenSite(
        const QString &name, const std::function<void(ManagedObjectContext *)> &fill = importSampleTree)
        : EditorPaneTestDatabase(name, fill)
    {
    }
    WebSiteExportPreviewPane *site() const { return pane<WebSiteExportPreviewPane>(); }
    bool open() const
    {
        if (!openFunction(QStringLiteral("WebSiteCreate")))
            return false;
        // An existing pane is not enough: the preview is written and loaded afterwards, so this
        // also waits until the view has a local file as its address. Address and title are read as
        // Qt properties by name.
        return waitUntil([this] {
            return site() && site()->themePreviewWebView()
                && site()->themePreviewWebView()->property("url").toUrl().isLocalFile()
                && !controller()->areAnyPaneAnimationsInProgress();
        });
    }
    // The preview has loaded a page whose title holds text.
    bool previewShowsTitle(const QString &text) const
    {
        // Polls until the title matches, as loading a page takes time. A title that never comes
        // makes this return false.
        return waitUntil(
            [&] { return site()->themePreviewWebView()->property("title").toString().contains(text); });
    }
    // The window as the screen shows it, with the page and any popover over it (the engine draws
    // the page itself, so the window's own drawing lacks it).
    void shot(const QString &name) const
    {
        const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR");
        if (folder.isEmpty() || !window)
            return;
        // Gives the browser and an opening popover 400 ms to finish drawing, since what gets
        // captured is the screen itself.
        QTest::qWait(400);
        const QRect frame = window->frameGeometry();
        // Window 0 stands for the whole screen, from which the rectangle of the window with its
        // frame is cut.
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    void click(const char *button) const
    {
        ButtonBarButton *found = site()->bottomButtonNamed(QLatin1String(button));
        // On a missing button this returns from the helper and marks the test as failed, but the
        // calling test goes on.
        QVERIFY2(found, button);
        QTest::mouseClick(found, Qt::LeftButton);
    }
};
} // namespace

// There is no reset between these tests. They use databases of different names instead, so
// settings stored under a database's identifier don't meet.
class TestWebSitePane : public QObject
{
    Q_OBJECT
private slots:
    // Three databases are opened one after the other, each in its own block so that it is closed
    // before the next opens. The first is changed, the second must show the defaults, and the
    // third is the first one again and must have kept the changes.
    void theUserDesignsTheSiteAndEachDatabaseKeepsItsOwn()
    {
        // The angle brackets are there on purpose: the title must reach the page, the settings and
        // the reopened pane unchanged, and not be taken for markup.
        const QString title = QStringLiteral("The Sample Family <online>");
        QString identifier;
        QString firstFolder;
        {
            OpenSite db(QStringLiteral("WebSiteSample"));
            QVERIFY(db.window);
            QVERIFY(db.open());
            WebSiteExportPreviewPane *pane = db.site();
            identifier = pane->packageDatabaseIdentifier();
            QVERIFY(!identifier.isEmpty());
            QVERIFY(pane->lastPreviewSucceeded());
            // The identifier is part of the preview folder's path, so databases don't write over
            // each other's preview.
            QVERIFY(pane->previewFolder().contains(identifier));
            firstFolder = pane->previewFolder();
            QVERIFY(db.previewShowsTitle(QStringLiteral("Our Family Tree")));
            db.shot(QStringLiteral("websitepane-preview"));

            // Title, in the general popover.
            db.click("generalPreferencesButton");
            QVERIFY(db.waitUntil([&] { return pane->webSiteTitleTextField()->isVisible(); }));
            db.shot(QStringLiteral("websitepane-general"));
            QLineEdit *field = pane->webSiteTitleTextField();
            // Selecting the text first makes the typing replace the default title. Return then
            // ends the editing, which is when the preview is expected to follow.
            field->selectAll();
            QTest::keyClicks(field, title);
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(db.previewShowsTitle(title));

            // Contents: the notes off, and the first row dragged above the fourth.
            db.click("subsectionOrderButton");
            WebSiteExportPaneTableViewController *persons = pane->personTableViewController();
            AquaSelectionTableView *table = persons->tableView();
            QVERIFY(db.waitUntil([&] { return table->isVisible(); }));
            db.shot(QStringLiteral("websitepane-contents"));
            // indexOf() gives -1 if there is no such row; the check below stops the test before
            // that could be used as an index.
            const int notes = int(subsectionOrder(persons).indexOf(QStringLiteral("Notes")));
            QVERIFY(notes >= 0);
            table->setFocus();
            // The space bar acts on the current row, so the row is made current and the table
            // given the focus before the key is sent.
            table->setCurrentIndex(table->model()->index(notes, 0));
            QTest::keyClick(table->viewport(), Qt::Key_Space);
            QVERIFY(!persons->data().at(notes).value(QLatin1String(C::PropertyActive)).toBool());
            const QStringList before = subsectionOrder(persons);
            // The drag is imitated through the model, with no mouse involved. mimeData() hands its
            // object to the caller, so it is held in a unique_ptr.
            std::unique_ptr<QMimeData> drag(table->model()->mimeData({table->model()->index(0, 1)}));
            QVERIFY(table->model()->dropMimeData(drag.get(), Qt::MoveAction, 3, 0, QModelIndex()));
            QStringList expected = before;
            // Drop position 3 is counted while the dragged row is still in place. With A B C D,
            // dropping A before D gives B C A D, so A ends at index 2 and not 3.
            expected.move(0, 2);
            QCOMPARE(subsectionOrder(persons), expected);

            // The preview shows both on a person's page.
            Person *someone = nullptr;
            // Looks for someone with events and with a family as a child, so that the page has
            // enough sections to show the new order.
            for (Person *person : db.context()->allPersonsInContext()) {
                if (!person->events().isEmpty() && person->familiesWithPersonAsChild().size() > 0) {
                    someone = person;
                    break;
                }
            }
            QVERIFY(someone);
            const QString page = pane->previewFolder() + QStringLiteral("/en/persons/p")
                + WebSiteExportHTMLText::fileNameForIdentifier(someone->uniqueID()) + QStringLiteral(".html");
            // Setting the property sends the browser to the person's page, as following a link
            // would.
            pane->themePreviewWebView()->setProperty("url", QUrl::fromLocalFile(page));
            QVERIFY(db.previewShowsTitle(someone->fullName()));
            const QString html = shownHtml(pane->themePreviewWebView());
            // The section that was switched off must be missing from the page, not merely hidden
            // in the table.
            QVERIFY(!html.contains(QStringLiteral("class=\"Notes\"")));
            // The closing quote is left out of the search text, so a class attribute that goes on
            // after the section's name is found too.
            const int first = int(html.indexOf(QStringLiteral("class=\"") + expected.at(0)));
            const int moved = int(html.indexOf(QStringLiteral("class=\"") + expected.at(2)));
            // With first at 0 or above, moved > first also rules out -1, the value for a section
            // that isn't on the page.
            QVERIFY(first >= 0 && moved > first);
            // A change reloads the page the user is on.
            pane->checkBoxForKey(QStringLiteral("ExportCharts"))->click();
            QVERIFY(db.waitUntil([&] {
                return pane->themePreviewWebView()->property("url").toUrl() == QUrl::fromLocalFile(page);
            }));

            db.click("themesButton");
            QVERIFY(db.waitUntil([&] { return pane->themesListTableView()->isVisible(); }));
            db.shot(QStringLiteral("websitepane-themes"));
            QCOMPARE(pane->themesListTableView()->count(), 3);
            db.click("startPersonButton");
            // Looks through the visible top-level widgets for the one that holds the select
            // button, which is how the popover for the start person is recognised.
            QVERIFY(db.waitUntil([] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->findChild<QPushButton *>(QStringLiteral("selectButton")))
                        return true;
                }
                return false;
            }));
            db.shot(QStringLiteral("websitepane-startperson"));
            BaseFloatingWidget::closeCurrentTopmostWidget();
            db.click("contactButton");
            QVERIFY(db.waitUntil([&] { return pane->contactView()->isVisible(); }));
            db.shot(QStringLiteral("websitepane-contact"));
            BaseFloatingWidget::closeCurrentTopmostWidget();
            // Leaving the pane keeps the settings.
            QVERIFY(db.chooseFunction(QStringLiteral("ExportGEDCOM")));
            // Waits until the pane is really gone before reading the settings, because leaving it
            // is the step under test.
            QVERIFY(db.waitUntil([&] { return !db.site(); }));
            // The full key is the pane's name, the database's identifier and the setting's name,
            // joined by underscores.
            QCOMPARE(UserDefaults::standardUserDefaults()
                         ->objectForKey(QStringLiteral("WebSiteExportPreviewPane_") + identifier
                             + QStringLiteral("_WebSiteTitle"))
                         .toString(),
                title);
        }
        {
            // Another database keeps its own settings.
            OpenSite other(QStringLiteral("WebSiteOther"), smallTree);
            QVERIFY(other.open());
            QVERIFY(other.site()->packageDatabaseIdentifier() != identifier);
            QVERIFY(other.site()->previewFolder()
                != QDir::tempPath() + QStringLiteral("/") + identifier + QStringLiteral("/Kinweave"));
            QCOMPARE(other.site()->webSiteTitleTextField()->text(), QStringLiteral("Our Family Tree"));
            // In a database that hasn't been changed, Events comes first; the row moved in the
            // other database has no effect here.
            QVERIFY(other.site()->personTableViewController()->data().at(0).value(
                        QLatin1String(C::SubsectionIdentifier))
                == QStringLiteral("Events"));
        }
        {
            // Opened again, the first database has all of it back.
            OpenSite db(QStringLiteral("WebSiteSample"));
            QVERIFY(db.open());
            WebSiteExportPreviewPane *pane = db.site();
            // The same name must lead to the same identifier, or the settings could not be found
            // again.
            QCOMPARE(pane->packageDatabaseIdentifier(), identifier);
            QCOMPARE(pane->webSiteTitleTextField()->text(), title);
            const QStringList order = subsectionOrder(pane->personTableViewController());
            // A section that is switched off stays in the list. This check also guards the at()
            // below against an index of -1.
            QCOMPARE(order.indexOf(QStringLiteral("Notes")) >= 0, true);
            QVERIFY(!pane->personTableViewController()
                         ->data()
                         .at(order.indexOf(QStringLiteral("Notes")))
                         .value(QLatin1String(C::PropertyActive))
                         .toBool());
            // The box was clicked once in the first block and is on now, so it starts out off.
            QVERIFY(pane->checkBoxForKey(QStringLiteral("ExportCharts"))->isChecked());
            QVERIFY(db.previewShowsTitle(title));
        }
    }

    // Older settings hold the comment as plain text; what is written is HTML and the emblem PNG.
    void storedCommentAndEmblemAreReadAndWrittenAsText()
    {
        // The window is opened without the pane, because the settings have to be in place before
        // the pane reads them.
        OpenSite db(QStringLiteral("WebSiteStored"), smallTree);
        QVERIFY(db.window);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        const QString id = db.document->databaseIdentifier();
        QVERIFY(!id.isEmpty());
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        const QString prefix = QStringLiteral("WebSiteExportPreviewPane_") + id + QLatin1Char('_');
        // The text has characters that mean something in HTML, so reading it as markup would lose
        // "<world>" from what the user sees.
        defaults->setObjectForKey(QStringLiteral("Hello <world> & all"), prefix + QStringLiteral("Comment"));
        // Width and height differ, so the size comparison further down would also notice an image
        // with its sides swapped.
        QImage emblem(40, 30, QImage::Format_ARGB32);
        emblem.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        emblem.save(&buffer, "PNG");
        defaults->setObjectForKey(png, prefix + QStringLiteral("EmblemImageData"));
        QVERIFY(db.open());
        WebSiteExportPreviewPane *pane = db.site();
        QCOMPARE(pane->commentTextView()->toPlainText(), QStringLiteral("Hello <world> & all"));
        QCOMPARE(pane->emblemImageView()->image().size(), emblem.size());
        QVERIFY(pane->removeEmblemButton()->isEnabled());
        QVERIFY(db.waitUntil(
            [&] { return QFileInfo::exists(pane->previewFolder() + QStringLiteral("/assets/emblem.png")); }));
        QVERIFY(db.previewShowsTitle(QStringLiteral("Our Family Tree")));
        QString shown;
        const bool showsComment = db.waitUntil([&] {
            // Each round fetches the page anew and keeps the latest text, so that a failure can
            // print the part around the welcome section.
            shown = shownHtml(pane->themePreviewWebView());
            return shown.contains(QStringLiteral("Hello &lt;world&gt; &amp; all"));
        });
        QVERIFY2(showsComment, qPrintable(shown.mid(shown.indexOf(QStringLiteral("welcome")), 600)));
        // Leaving the pane makes it store its settings, which turns the old plain comment into the
        // new form checked below.
        QVERIFY(db.chooseFunction(QStringLiteral("ExportGEDCOM")));
        QVERIFY(db.waitUntil([&] { return !db.site(); }));
        const QVariant comment = defaults->objectForKey(prefix + QStringLiteral("Comment"));
        QCOMPARE(comment.typeId(), int(QMetaType::QString));
        // Tells the stored HTML from the plain text put in above. The escaped characters on the
        // next line show that it was converted once, without being escaped a second time.
        QVERIFY(Qt::mightBeRichText(comment.toString()));
        QVERIFY(comment.toString().contains(QStringLiteral("Hello &lt;world&gt; &amp; all")));
        // A PNG file begins with the byte 0x89 followed by "PNG". The escape ends at the P, which
        // is not a hexadecimal digit.
        QVERIFY(defaults->objectForKey(prefix + QStringLiteral("EmblemImageData"))
                    .toByteArray()
                    .startsWith("\x89PNG"));
    }

    // A preview that cannot be written says so where the page would be.
    void aFailedPreviewSaysSo()
    {
        OpenSite db(QStringLiteral("WebSiteFailing"), smallTree);
        QVERIFY(db.window);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        const QString parent = DatabasesManager::pathToKinweaveTempFolder() + QLatin1Char('/')
            + db.document->databaseIdentifier();
        // Clears what an earlier run may have left, as an existing folder of that name would keep
        // the blocking file from being created.
        QDir(parent).removeRecursively();
        QVERIFY(QDir().mkpath(parent));
        // A plain file sits where the preview's folder should go, so the folder can't be made.
        // Unlike taking away write permission, this also stops the administrator.
        QFile blocker(parent + QStringLiteral("/Kinweave"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The fixture's open() is not used here: it waits for a local page in the browser, and
        // this test expects a message in its place.
        QVERIFY(db.openFunction(QStringLiteral("WebSiteCreate")));
        QVERIFY(db.waitUntil([&] {
            return db.site() && db.site()->previewMessageLabel()
                && db.site()->previewMessageLabel()->isVisible();
        }));
        QVERIFY(!db.site()->lastPreviewSucceeded());
        QVERIFY(db.site()->previewMessageLabel()->text().startsWith(
            L(C::TextTable, "_WebSiteExport_PreviewFailed")));
        // Takes the obstacle away again so that it doesn't stay behind in the temporary folder.
        QFile::remove(parent + QStringLiteral("/Kinweave"));
    }

    // The start button opens the export sheet; its folder page writes the site into a folder of
    // the site's name inside the remembered one.
    void theStartButtonExportsIntoAChosenFolder()
    {
        OpenSite db(QStringLiteral("WebSiteExport"), smallTree);
        QVERIFY(db.open());
        QTemporaryDir target;
        // Storing the destination beforehand spares the test the folder panel; the sheet finds it
        // and enables its export button at once.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            target.path(), QStringLiteral("WebSiteExport_SavedURLForSaveExportDestination"));
        QTest::mouseClick(db.site()->startButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("WebSiteExportExportToSheet")));
        // Without an active modal widget the pointer is null, and the check below fails cleanly
        // instead of crashing.
        auto *exportButton = QApplication::activeModalWidget()
            ? QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("exportButton"))
            : nullptr;
        QVERIFY(exportButton && exportButton->isEnabled());
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(answerAlert(QStringLiteral("exportResultAlert"), L("CoreCommon", "_Common_OKButton")));
        // The expected name comes from the same static function that cleans titles, so this test
        // doesn't depend on what the default title is.
        const QString site = target.filePath(WebSiteExportPreviewPane::exportFolderNameForTitle(
            db.site()->webSiteExportController()->webSiteTitle()));
        QVERIFY(QFileInfo::exists(site + QStringLiteral("/index.html")));
        QVERIFY(QFile(site + QStringLiteral("/en/persons.html")).size() > 0);
        // The same controller serves preview and export; after an export it must no longer be in
        // preview mode.
        QVERIFY(!db.site()->webSiteExportController()->isPreview());
    }

    void thePreviewGoesNowhereButItsFolder()
    {
        OpenSite db(QStringLiteral("WebSiteNavigation"), smallTree);
        QVERIFY(db.open());
        WebSiteExportPreviewPane *pane = db.site();
        const QString folder = pane->previewFolder();
        // This page was written by the preview, so it is both inside the folder and really there,
        // and the browser may go to it.
        QVERIFY(
            pane->acceptsPreviewNavigation(QUrl::fromLocalFile(folder + QStringLiteral("/en/persons.html"))));
        // The flag is static and lasts for the whole run. This line holds as long as no earlier
        // test in the process has had a link refused.
        QVERIFY(!WebSiteExportPreviewPane::hasShownUnreachableLinkAlert());
        // The first refusal says why, once in the program's run.
        bool alerted = false;
        // Prepared before the refusal, since the box has to be closed without a user. The lambda
        // records whether its text was the expected one.
        closeNextMessageBox([&](QMessageBox *box) {
            alerted = box->text() == L(C::TextTable, "_WebSiteExport_CantDisplayLinkInPreviewMessage");
        });
        QVERIFY(!pane->acceptsPreviewNavigation(QUrl(QStringLiteral("https://example.org/"))));
        QVERIFY(db.waitUntil([&] { return alerted; }));
        QVERIFY(WebSiteExportPreviewPane::hasShownUnreachableLinkAlert());
        // Later ones only beep: a file outside, one that is not there, a new window.
        QTemporaryFile outside;
        // The file exists, so it is refused for where it lies and not for being absent.
        QVERIFY(outside.open());
        for (const QUrl &url : {QUrl::fromLocalFile(outside.fileName()),
                 QUrl::fromLocalFile(folder + QStringLiteral("/../x.html")),
                 QUrl::fromLocalFile(folder + QStringLiteral("/en/missing.html")),
                 QUrl(QStringLiteral("http://localhost/"))})
            QVERIFY2(!pane->acceptsPreviewNavigation(url), qPrintable(url.toString()));
        pane->previewRequestedNewWindow();
        // Gives a box time to appear, so that the two checks below mean something.
        QTest::qWait(100);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!db.window->findChild<QMessageBox *>());
    }

    // Covers the rules of the pane's tables: one language stays active, subsections may all be
    // off, and a drop is accepted from the same table at a valid position.
    void tablesKeepALanguageAndMoveOnlyTheirOwnRows()
    {
        OpenSite db(QStringLiteral("WebSiteTables"), smallTree);
        QVERIFY(db.open());
        WebSiteExportPreviewPane *pane = db.site();
        WebSiteExportPaneTableViewController *languages = pane->languagesToExportTableViewController();
        QCOMPARE(languages->numberOfActiveObjects(), 1);
        int active = -1;
        for (int row = 0; row < languages->data().size(); ++row) {
            if (languages->data().at(row).value(QLatin1String(C::PropertyActive)).toBool())
                active = row;
        }
        // Sets the flag by hand as a tracer. Writing a preview would clear it, so finding it still
        // set after the refused click shows that none was written.
        pane->webSiteExportController()->setNeedsUpdate(true);
        // Tries to switch off the last active language. The controller must refuse, as a site
        // needs at least one.
        languages->checkBoxAction(active, false);
        QCOMPARE(languages->numberOfActiveObjects(), 1);
        QVERIFY(pane->webSiteExportController()->needsUpdate()); // no preview ran
        // Subsections may all go.
        WebSiteExportPaneTableViewController *family = pane->familyTableViewController();
        for (int row = 0; row < family->data().size(); ++row)
            family->checkBoxAction(row, false);
        QCOMPARE(family->numberOfActiveObjects(), 0);

        WebSiteExportPaneTableViewController *persons = pane->personTableViewController();
        const QStringList order = subsectionOrder(persons);
        // The drag data tells which table it came from, so the persons table can turn away a row
        // of the family table although the position is valid.
        std::unique_ptr<QMimeData> fromFamily(family->dragDataForRow(0));
        QVERIFY(!persons->acceptDrop(fromFamily.get(), 2));
        std::unique_ptr<QMimeData> fromPersons(persons->dragDataForRow(1));
        QVERIFY(!persons->tableViewValidateDrop(fromPersons.get(), 2, true)); // onto a row
        // Valid positions run from 0 up to the number of rows, the last meaning after the final
        // row; one more than that is outside.
        QVERIFY(!persons->acceptDrop(fromPersons.get(), int(order.size()) + 1));
        auto *forged = new QMimeData;
        // Builds a drag that names the right table but row 99. The data is words separated by
        // spaces, with the table's mark first, so the row number itself has to be checked too.
        forged->setData(QLatin1String(WebSiteExportPaneTableKeys::DragType),
            fromPersons->data(QLatin1String(WebSiteExportPaneTableKeys::DragType)).split(' ').first()
                + " 99");
        QVERIFY(!persons->acceptDrop(forged, 0));
        delete forged;
        QCOMPARE(subsectionOrder(persons), order);
        // From the fourth row above the first: it lands first.
        std::unique_ptr<QMimeData> fourth(persons->dragDataForRow(3));
        QVERIFY(persons->acceptDrop(fourth.get(), 0));
        QStringList expected = order;
        // Moving up needs no correction, unlike the downward move in the first test: the rows
        // before the target keep their places, so row 3 dropped at 0 lands at 0.
        expected.move(3, 0);
        QCOMPARE(subsectionOrder(persons), expected);

        // The key scheme.
        const QString id = pane->packageDatabaseIdentifier();
        QCOMPARE(
            pane->keyForSavingInPaneUserDefaults(QStringLiteral("Theme")), id + QStringLiteral("_Theme"));
        // The second argument brings its own underscore, so none is added between the two parts.
        QCOMPARE(pane->keyForSavingInPaneUserDefaults(
                     QStringLiteral("Water"), QStringLiteral("_WebSiteExport_Property_AccentColor")),
            id + QStringLiteral("_Water_WebSiteExport_Property_AccentColor"));
        // An empty name gives an empty key, not the identifier with a bare underscore.
        QCOMPARE(pane->keyForSavingInPaneUserDefaults(QString()), QString());
    }

    // Each row pairs a mode with the text key of the start button. An empty key means that the
    // pane has no such button.
    void theBottomBarFollowsTheMode_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("startLabel");
        // An invalid variant stands for a pane opened without a mode, which must behave like mode
        // 0.
        QTest::newRow("no mode") << QVariant() << "_WebSiteExport_OpenExportSheetButton";
        QTest::newRow("0") << QVariant(0) << "_WebSiteExport_OpenExportSheetButton";
        QTest::newRow("1") << QVariant(1) << "_WebSiteExport_StartUploadButton";
        QTest::newRow("2") << QVariant(2) << "_WebSiteExport_StartReplaceButton";
        QTest::newRow("3") << QVariant(3) << "";
    }

    void theBottomBarFollowsTheMode()
    {
        QFETCH(QVariant, mode);
        QFETCH(QString, startLabel);
        OpenSite db(QStringLiteral("WebSiteModes"), smallTree);
        QVERIFY(db.window);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        // The description is built by hand because the mode travels in its attributes, which
        // opening the function by name gives no way to set.
        FunctionPaneDescription description(QStringLiteral("WebSiteExportPreviewPane"), db.context());
        // Left out entirely when there is no mode, so that the missing attribute is tested and not
        // an empty value.
        if (mode.isValid())
            description.localFunctionPaneAttributes().insert(
                QLatin1String(MainWindowKeys::WebSiteExportPreviewPaneModeKey), mode);
        // The tree's name is passed in each mode, though the test expects it as the title in mode
        // 2, where the field is also locked.
        description.localFunctionPaneAttributes().insert(
            QLatin1String(WebSiteExportPreviewPaneKeys::UploadTreeKey),
            QVariantMap {{QStringLiteral("treeName"), QStringLiteral("Hosted Tree")}});
        db.controller()->appendFunctionPaneWithFunctionPaneDescription(description);
        QVERIFY(
            db.waitUntil([&] { return db.site() && !db.controller()->areAnyPaneAnimationsInProgress(); }));
        WebSiteExportPreviewPane *pane = db.site();
        // toInt() on an invalid variant is 0, so the row without a mode expects 0 here as well.
        QCOMPARE(pane->previewPaneMode(), mode.toInt());
        QCOMPARE(pane->startButton() ? pane->startButton()->label() : QString(),
            startLabel.isEmpty() ? QString() : L(C::TextTable, startLabel.toLatin1().constData()));
        QCOMPARE(pane->webSiteTitleTextField()->isEnabled(), mode.toInt() != 2);
        if (mode.toInt() == 2)
            QCOMPARE(pane->webSiteTitleTextField()->text(), QStringLiteral("Hosted Tree"));
        // These six buttons must be there whatever the mode; what changes with it is the start
        // button.
        for (const char *name : {"generalPreferencesButton", "startPersonButton", "themesButton",
                 "subsectionOrderButton", "contactButton", "propertiesButton"})
            QVERIFY2(pane->bottomButtonNamed(QLatin1String(name)), name);
    }
};

// The engine's sandbox is off for this test's own process only: the tests may run as the
// administrator and on a display without graphics acceleration.
int main(int argc, char *argv[])
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    // Set up ahead of the application and destroyed after it, so it is there for the application's
    // whole life.
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    // Keeps font sizes the same from one screen to another.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWebSitePane tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_websitepane.moc"
