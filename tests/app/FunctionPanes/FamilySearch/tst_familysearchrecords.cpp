/*
 * Drives the FamilySearch record hints through the real window against a fake service on the
 * loopback, then checks the widgets, the requests the server saw and the local database. init
 * starts a server per test run and points the web site address at it, so service calls and record
 * pages share one host. The window tests call serveHints before the database window opens, because
 * the person editor's own status check asks for the hints too. openRecordsFromTheEditor then
 * clicks its way from the editor to the records sheet, and the small helpers click rows, page
 * links and menus in it. Much of this arrives through the event loop, so steps poll with a timeout
 * instead of reading a result at once.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchDownloadRecordImageSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchShowRecordsSheet.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchRecords.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/KeyValueCoding.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace FamilySearchTestWindow;
using Records = FamilySearchShowRecordsController;

namespace {

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The desktop's handler of addresses, for the test: it writes down what it is handed.
class HandedURLs : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name "open" passed to setUrlHandler and calls it
    // with one QUrl. Renaming it or changing its parameter breaks the link at run time, not when
    // compiling.
    void open(const QUrl &url) { urls.append(url); }
};

// Ben is linked to the service's person; two local sources wait to be chosen.
void benWithSources(ManagedObjectContext *context)
{
    // The ID has to match the person in serveHints and in the request paths the tests check. Ben
    // is also made the start person because the tests fetch him later through startPerson().
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Miller"));
    ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
    context->setStartPerson(ben);
    context->createNewSource()->setTitle(QStringLiteral("Census 1860"));
    context->createNewSource()->setTitle(QStringLiteral("Parish Register"));
}

// Compares titles exactly and returns the first match, or null when there is none, so a test can
// also use it to prove that a source was made.
Source *sourceTitled(ManagedObjectContext *context, const QString &title)
{
    for (Source *source : context->objectsOfEntityAs<Source>(QStringLiteral("Source")))
        if (source->title() == title)
            return source;
    return nullptr;
}

// Each comparison adds 1 for a MediaPicture and 0 for other media, so a source holding one picture
// and one web link counts as 1.
int picturesOf(Source *source)
{
    int count = 0;
    for (BaseMedia *media : source->allMedia())
        count += dynamic_cast<MediaPicture *>(media) != nullptr;
    return count;
}

// Waits until a sheet of the asked type is both registered on the window and visible, since a
// sheet can be listed before it shows. The wait's own result is dropped because found tells the
// same: it stays null after the timeout. A sheet of the same type left open on that window would
// be found as well, so close the old one before opening another.
template<class Sheet>
Sheet *openSheet(QWidget *window)
{
    Sheet *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (BaseSheet *open : BaseSheet::openSheetsOnWindow(window))
            if (auto *sheet = qobject_cast<Sheet *>(open);
                sheet && sheet->sheet() && sheet->sheet()->isVisible())
                found = sheet;
        return found != nullptr;
    });
    return found;
}

QWebEngineView *engineOf(FamilySearchShowRecordsSheet *sheet)
{
    return sheet->webView() ? qobject_cast<QWebEngineView *>(sheet->webView()->engineView()) : nullptr;
}

// visualRect answers in the viewport's coordinates, so the click must go to the viewport and not
// to the table, whose origin also covers the headers. The row has to be scrolled into view for the
// point to hit it.
void clickRow(AquaSelectionTableView *table, int row)
{
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
}

// Clicks the page's link with that id, as the user does: a mouse click where the page shows it.
bool clickLink(QWebEngineView *view, const char *id)
{
    QPoint at;
    bool measured = false;
    // The script answers later, through the callback, so the position can be used only once
    // measured is set. For a link at left 10, top 40, 80 wide and 20 high the answer is (50, 50).
    // If the page has no element with that id the script fails, the list is empty, the point stays
    // (0, 0) and isNull() makes the function return false.
    view->page()->runJavaScript(
        QStringLiteral("var b = document.getElementById('%1').getBoundingClientRect();"
                       "[Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)]")
            .arg(QLatin1String(id)),
        [&](const QVariant &result) {
            const QVariantList point = result.toList();
            at = QPoint(point.value(0).toInt(), point.value(1).toInt());
            measured = true;
        });
    if (!EditorPaneTestDatabase::waitUntil([&] { return measured; }) || at.isNull())
        return false;
    // The web engine takes mouse input in an inner widget, which the view exposes as its focus
    // proxy. Events sent to the view itself would not reach the page.
    QWidget *page = view->focusProxy() ? view->focusProxy() : view;
    QTest::mousePress(page, Qt::LeftButton, {}, at);
    QTest::mouseRelease(page, Qt::LeftButton, {}, at);
    return true;
}

// Triggers the action by the number stored in its data, without opening the menu. In both menus
// used here 0 makes a new source; in the picture sheet's menu 1 opens the picker for existing
// ones. A tag that matches nothing does nothing, so callers must check the effect.
void chooseFromMenu(QPushButton *button, int tag)
{
    for (QAction *action : button->menu()->actions())
        if (action->data().toInt() == tag)
            action->trigger();
}

// Chooses sources in the picker that opened and commits, as the user does with OK.
bool chooseSources(BaseFloatingWidget *widget, const QList<Source *> &sources)
{
    auto *picker = qobject_cast<SourceSelectionWidget *>(widget);
    // The picker builds its inspector view some time after it opens, and a selection can be set
    // only once that view exists. True from this function means that the commit was made, not that
    // anything was attached; the caller counts the pictures for that.
    if (!picker || !EditorPaneTestDatabase::waitUntil([picker] {
            return picker->segmentedInspectorView() != nullptr;
        }))
        return false;
    QVariantList chosen;
    for (Source *source : sources)
        chosen.append(kvcVariant(source));
    picker->segmentedInspectorView()->setSelectedObjects(chosen);
    picker->commit();
    return true;
}

} // namespace

// server and site belong to one test run: init sets them before each test function and each data
// row, and cleanup deletes the server. Queued answers and recorded requests therefore never carry
// over from one test to the next.
class TestFamilySearchRecords : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;
    QString site;

    // Builds a record's page address. site must have no slash at its end, or the path would begin
    // with two and the exact comparisons with the sheet's address field would fail. In these tests
    // 1:1 marks a record and 3:1 a picture.
    QString ark(const QString &id) const { return site + QStringLiteral("/ark:/61903/1:1:") + id; }

    void serveHints()
    {
        // The order matters, as the tests pick rows by number: row 0 is the pending record with a
        // page on the test site, row 1 the accepted one from elsewhere. The second still gets its
        // row in the table; what it lacks is a page in the sheet and a link on the service.
        const QJsonArray entries {
            FakeFamilySearchServer::recordHintEntry(QStringLiteral("M1AB-CDE"),
                QStringLiteral("Ben Miller, christening 1850"), "Pending", ark("M1AB-CDE")),
            // A record whose address is not the service's: neither shown nor linked.
            FakeFamilySearchServer::recordHintEntry(QStringLiteral("M9ZZ-ZZZ"),
                QStringLiteral("Ben Miller, census 1860"), "Accepted",
                QStringLiteral("https://elsewhere.example/ark:/61903/1:1:M9ZZ-ZZZ"))};
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("matches?records"),
            QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson());
    }

    // Signed in, the person editor's FamilySearch button and the record hints of
    // the linked person.
    FamilySearchShowRecordsSheet *openRecordsFromTheEditor(
        EditorPaneTestDatabase &db, const std::function<void()> &beforeTheClick = {})
    {
        // Returns null at whichever step fails, so the caller needs just one check. It can be
        // called again on the same database: an open popover is closed first, the sign-in is done
        // only when needed, and an editor pane that is already there is used again.
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        BaseFloatingWidget::closeCurrentTopmostWidget();
        if (!coordinator->isLoggedIn() && !logInDirectly(coordinator))
            return nullptr;
        if (!db.pane<EditPersonSheetPane>() && (!QTest::qWaitFor([&] {
                return db.window->findChild<PlaceholderPaneContentView *>();
            }) || !db.openFunction(QStringLiteral("EditPersonSheet"))))
            return nullptr;
        EditPersonSheetPane *pane = nullptr;
        // The pane exists before it can be used. Clicking while it still slides in, or before it
        // has a person, could miss the button, so all of these conditions are awaited together.
        EditorPaneTestDatabase::waitUntil([&] {
            pane = db.pane<EditPersonSheetPane>();
            return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->currentPerson()
                && pane->familySearchButton() && pane->familySearchButton()->isVisible();
        });
        if (!pane || !pane->familySearchButton())
            return nullptr;
        QTest::mouseClick(pane->familySearchButton(), Qt::LeftButton);
        // The popover is read once, right after the click, so it has to open during the click
        // itself. Only its content is awaited below: it changes to the pinned view, and the hints
        // button becomes enabled, after the service has answered.
        auto *widget =
            qobject_cast<FamilySearchPersonStatusViewWidget *>(BaseFloatingWidget::currentTopmostWidget());
        PinnedFamilySearchStatusSubView *pinned = nullptr;
        EditorPaneTestDatabase::waitUntil([&] {
            pinned = widget ? qobject_cast<PinnedFamilySearchStatusSubView *>(
                         widget->familySearchPersonStatusView()->currentView())
                            : nullptr;
            return pinned && pinned->recordHintsButton()->isEnabled();
        });
        if (!pinned || !pinned->recordHintsButton()->isEnabled())
            return nullptr;
        // Runs at the last moment before the sheet sends its own request. A test that wants to
        // change the answer for the sheet alone queues it here, after the editor has had its
        // answers.
        if (beforeTheClick)
            beforeTheClick();
        QTest::mouseClick(pinned->recordHintsButton(), Qt::LeftButton);
        return openSheet<FamilySearchShowRecordsSheet>(db.window);
    }

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        QVERIFY(startService(server, this, false));
        // The record pages come from the same loopback server as the service.
        site = server->address().toString();
        // Cuts every slash at the end, so that site can be joined with paths that begin with one.
        while (site.endsWith(QLatin1Char('/')))
            site.chop(1);
        defaults()->setObjectForKey(site, QLatin1String(FamilySearchKeys::WebSiteAddressKey));
    }

    void cleanup()
    {
        // A test's database is local to the test function, so its window is already gone when this
        // runs. That is why the server can be deleted last without a client still using it.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        delete server;
    }

    // What stays in the sheet and what goes to the user's browser, and what the browser is handed:
    // never a token.
    void addressRules_data()
    {
        // Qt Test calls this function before init, so the server's address is not known yet. The
        // rows carry {site} as a placeholder, and addressRules fills it in once init has run for
        // the row.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("toBrowser");
        QTest::addColumn<QString>("handed"); // what the browser gets; empty: nothing
        // The two answers are independent. A record page stays in the sheet, yet it has an address
        // to hand over as well, because the user can still open it with the sheet's browser
        // button.
        QTest::newRow("record page") << "{site}/ark:/61903/1:1:M1AB-CDE" << false
                                     << "{site}/ark:/61903/1:1:M1AB-CDE";
        QTest::newRow("record picture")
            << "{site}/ark:/61903/3:1:M1AB-CDE" << false << "{site}/ark:/61903/3:1:M1AB-CDE";
        QTest::newRow("tree page of the site")
            << "{site}/tree/person/details/KWCB-HZV" << true << "{site}/tree/person/details/KWCB-HZV";
        QTest::newRow("record path on another host") << "https://elsewhere.example/ark:/61903/1:1:X" << true
                                                     << "https://elsewhere.example/ark:/61903/1:1:X";
        // Only the token is taken out of the query: access_token goes and lang=en stays, so the
        // page still opens as it was asked for.
        QTest::newRow("token in the address")
            << "{site}/tree/x?access_token=secret&lang=en" << true << "{site}/tree/x?lang=en";
        QTest::newRow("credentials in the address")
            << "https://ann:pw@elsewhere.example/p" << true << "https://elsewhere.example/p";
        QTest::newRow("blank page") << "about:blank" << false << "";
        QTest::newRow("local file") << "file:///etc/passwd" << true << "";
        QTest::newRow("script") << "javascript:alert(1)" << true << "";
    }
    void addressRules()
    {
        QFETCH(QString, address);
        QFETCH(bool, toBrowser);
        QFETCH(QString, handed);
        const QUrl url(address.replace(QStringLiteral("{site}"), site));
        // Declared before the controller so that it is destroyed after it; the controller is given
        // a person that lives in this context.
        ManagedObjectContext context;
        Records records(nullptr, QStringLiteral("KWCB-HZV"), context.createNewPerson());
        QCOMPARE(records.shouldRedirectURLToDefaultBrowser(url), toBrowser);
        QCOMPARE(Records::urlRedirectURLForFamilySearchURL(url).toString(),
            handed.replace(QStringLiteral("{site}"), site));
    }

    // From the running window, signed in: the person editor's FamilySearch button, the record hints,
    // a record's page with a fresh history, links to the browser without the token, the status sent,
    // and the record as a new local source.
    void recordHintsFromTheEditor()
    {
        if (const QString reason = WebPageView::unavailableReason(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No web view on this display: ") + reason));
        serveHints();
        EditorPaneTestDatabase db(QStringLiteral("BenRecords"), benWithSources);
        QVERIFY(db.window);
        FamilySearchShowRecordsSheet *sheet = openRecordsFromTheEditor(db);
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->controller()->state(), int(Records::Loaded));
        QVERIFY(sheet->tablesContentView()->isVisible());
        QVERIFY(!sheet->progressIndicator()->isVisible());
        QCOMPARE(sheet->tableView()->model()->rowCount(), 2);
        QCOMPARE(sheet->tableView()->model()->index(1, 2).data().toString(), QStringLiteral("Accepted"));
        // Nothing selected: nothing to do with a record.
        QVERIFY(!sheet->changeStatusPopupButton()->isEnabled());
        QVERIFY(!sheet->addLocalSourcePopupButton()->isEnabled());
        QVERIFY(!sheet->attachAsSourceOnFamilySearchButton()->isEnabled());
        QVERIFY(sheet->webView());
        QWebEngineView *engine = engineOf(sheet);
        QVERIFY(engine);

        // A record of another site: no page, nothing to attach on the service.
        clickRow(sheet->tableView(), 1);
        QVERIFY(sheet->addLocalSourcePopupButton()->isEnabled());
        QVERIFY(!sheet->attachAsSourceOnFamilySearchButton()->isEnabled());
        QCOMPARE(
            sheet->changeStatusPopupButton()->currentData().toInt(), int(FamilySearchRecordResult::Accepted));
        QVERIFY(sheet->urlTextField()->text().isEmpty());

        // The record's page loads in the sheet with an empty history, even after a page before it.
        sheet->webView()->load(QUrl(ark(QStringLiteral("OTHER"))));
        // Waiting for this title makes sure that the first page has really entered the history.
        // Without it the later check that there is no way back would hold even if nothing had been
        // cleared.
        QTRY_COMPARE(engine->title(), QStringLiteral("Record OTHER"));
        clickRow(sheet->tableView(), 0);
        QCOMPARE(sheet->urlTextField()->text(), ark("M1AB-CDE"));
        QTRY_COMPARE(engine->title(), QStringLiteral("Record M1AB-CDE"));
        // A page's title arrives before the page has finished loading, so the title alone does not
        // show that the view has settled.
        QTRY_VERIFY(!engine->page()->isLoading());
        QTRY_VERIFY(sheet->webView()->isVisible());
        QVERIFY(!sheet->webViewProgressIndicator()->isVisible());
        // The page's history is cleared in the web engine's own process and comes back a moment later.
        QTRY_VERIFY(!sheet->webView()->canGoBack());
        QTRY_VERIFY(!sheet->webViewBackButton()->isEnabled());
        QVERIFY(sheet->attachAsSourceOnFamilySearchButton()->isEnabled());
        QCOMPARE(
            sheet->changeStatusPopupButton()->currentData().toInt(), int(FamilySearchRecordResult::Pending));
        QTest::qWait(200);
        keepScreenshot(sheet->sheet(), QStringLiteral("familysearch-record-page"));

        // Pages that are not records, links asking for a window, and the service's source linker go
        // to the browser, as plain addresses; the page stays.
        HandedURLs handed;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &handed, "open");
        // Declared after handed, so it runs before handed is destroyed, also when a failed check
        // leaves the function early. Otherwise the desktop services would keep a handler that no
        // longer exists.
        const auto forget = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
        QVERIFY(clickLink(engine, "tree"));
        // Links in the page pass through the web engine's process, so their addresses come a
        // little later and are awaited. The sheet's own buttons hand theirs over during the click,
        // which is why the counts after them are compared at once.
        QTRY_COMPARE(handed.urls.size(), 1);
        QCOMPARE(handed.urls.at(0).toString(), site + QStringLiteral("/tree/person/details/M1AB-CDE"));
        QVERIFY(clickLink(engine, "help"));
        QTRY_COMPARE(handed.urls.size(), 2);
        QCOMPARE(handed.urls.at(1).path(), QStringLiteral("/help/records"));
        QTest::mouseClick(sheet->attachAsSourceOnFamilySearchButton(), Qt::LeftButton);
        QCOMPARE(handed.urls.size(), 3);
        const QUrl linker = handed.urls.at(2);
        QCOMPARE(linker.path(), QStringLiteral("/search/linker"));
        // The linker gets the record as a path without its host in pal, and the tree person in id.
        // For row 0 that is /ark:/61903/1:1:M1AB-CDE together with KWCB-HZV.
        QCOMPARE(QUrlQuery(linker).queryItemValue(QStringLiteral("pal")),
            QStringLiteral("/ark:/61903/1:1:M1AB-CDE"));
        QCOMPARE(QUrlQuery(linker).queryItemValue(QStringLiteral("id")), QStringLiteral("KWCB-HZV"));
        QTest::mouseClick(sheet->openInBrowserButton(), Qt::LeftButton);
        QCOMPARE(handed.urls.size(), 4);
        QCOMPARE(handed.urls.at(3).toString(), ark("M1AB-CDE"));
        for (const QUrl &url : handed.urls)
            QVERIFY2(
                !url.toString().contains(QString::fromLatin1(server->token())), qPrintable(url.toString()));
        QCOMPARE(engine->title(), QStringLiteral("Record M1AB-CDE"));
        QCOMPARE(BaseSheet::openSheetsOnWindow(db.window).size(), 1);

        // The status goes to the service; the list follows once it agreed, the page stays.
        sheet->changeStatusPopupButton()->setCurrentIndex(
            sheet->changeStatusPopupButton()->findData(int(FamilySearchRecordResult::Rejected)));
        // setCurrentIndex called from code does not emit activated, which Qt keeps for a choice by
        // the user. The signal is sent by hand, or the sheet would show the new status without
        // sending it.
        emit sheet->changeStatusPopupButton()->activated(sheet->changeStatusPopupButton()->currentIndex());
        QTRY_COMPARE(sheet->controller()->state(), int(Records::StatusUpdated));
        QList<LoopbackHttpServer::Request> posts;
        for (const LoopbackHttpServer::Request &request : server->requests())
            if (request.method == "POST"
                && request.path == QLatin1String("/platform/tree/persons/KWCB-HZV/matches"))
                posts.append(request);
        // Exactly one request may go out. Updating the selection and the list after the service
        // agreed must not send the status a second time.
        QCOMPARE(posts.size(), qsizetype(1));
        const QJsonObject sent = QJsonDocument::fromJson(posts.first().body).object();
        const QJsonObject entry = sent.value(QLatin1String("entries")).toArray().first().toObject();
        QCOMPARE(entry.value(QLatin1String("id")).toString(), QStringLiteral("M1AB-CDE"));
        QCOMPARE(entry.value(QLatin1String("matchInfo")).toObject().value(QLatin1String("status")).toString(),
            QStringLiteral("http://familysearch.org/v1/Rejected"));
        QCOMPARE(sheet->tableView()->model()->index(0, 2).data().toString(), QStringLiteral("Rejected"));
        QVERIFY(sheet->selectedRecord() && sheet->selectedRecord()->id == QLatin1String("M1AB-CDE"));
        QCOMPARE(engine->title(), QStringLiteral("Record M1AB-CDE"));

        // A new local source from the record: titled after it, linked to its page, cited by Ben.
        Person *ben = db.context()->startPerson();
        chooseFromMenu(sheet->addLocalSourcePopupButton(), 0);
        QMessageBox *added = waitForAlert(sheet->sheet(), QStringLiteral("FamilySearchSourceAddedAlert"));
        QVERIFY(added);
        added->accept();
        Source *made = sourceTitled(db.context(), QStringLiteral("Ben Miller, christening 1850"));
        QVERIFY(made);
        QCOMPARE(made->allMedia().size(), qsizetype(1));
        QCOMPARE(dynamic_cast<MediaURL *>(made->allMedia().first())->url(), ark("M1AB-CDE"));
        QCOMPARE(ben->sourceRelations().size(), qsizetype(1));
        QCOMPARE(ben->sourceRelations().first()->source(), made);
        // Attaching it again to the same source adds neither a second link nor a second citation.
        QVERIFY(sheet->controller()->attachRecordResult(*sheet->selectedRecord(), made));
        // The call above answers true although nothing was added, so its result means that the
        // record is attached and not that something changed.
        QCOMPARE(made->allMedia().size(), qsizetype(1));
        QCOMPARE(ben->sourceRelations().size(), qsizetype(1));
    }

    // A picture the record page answers with opens the picture sheet (the page stays), which keeps it
    // with two chosen sources in one step.
    void recordPictureToChosenSources()
    {
        if (const QString reason = WebPageView::unavailableReason(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No web view on this display: ") + reason));
        serveHints();
        EditorPaneTestDatabase db(QStringLiteral("BenPicture"), benWithSources);
        QVERIFY(db.window);
        FamilySearchShowRecordsSheet *sheet = openRecordsFromTheEditor(db);
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->tableView()->model()->rowCount(), 2);
        QWebEngineView *engine = engineOf(sheet);
        QVERIFY(engine);
        clickRow(sheet->tableView(), 0);
        QTRY_COMPARE(engine->title(), QStringLiteral("Record M1AB-CDE"));
        QTRY_VERIFY(!engine->page()->isLoading());
        QVERIFY(clickLink(engine, "picture"));
        // The picture sheet opens on top of the records sheet, so it is looked for on that sheet's
        // window; on the main window it would not be found.
        auto *pictureSheet = openSheet<FamilySearchDownloadRecordImageSheet>(sheet->sheet());
        QVERIFY(pictureSheet);
        QTRY_COMPARE(
            pictureSheet->controller()->state(), int(FamilySearchRecordsImageDownloadController::Downloaded));
        QVERIFY(pictureSheet->attachToContainerPopUpButton()->isEnabled());
        QVERIFY(!pictureSheet->imageView()->pixmap().isNull());
        QTRY_COMPARE(engine->url().toString(), ark("M1AB-CDE"));

        Source *census = sourceTitled(db.context(), QStringLiteral("Census 1860"));
        Source *parish = sourceTitled(db.context(), QStringLiteral("Parish Register"));
        UndoManager *undo = db.context()->undoManager();
        QVERIFY(undo);
        QTest::qWait(50); // the steps before this one are closed
        // Taken only after the wait, when earlier changes are closed as steps of their own.
        // Attaching to both sources must then add exactly one: from 3 steps to 4, and a single
        // undo takes the picture from both. The wait after the commit closes that step before it
        // is counted.
        const int steps = undo->undoCount();
        chooseFromMenu(pictureSheet->attachToContainerPopUpButton(), 1);
        QVERIFY(chooseSources(pictureSheet->currentSourceSelectionWidget(), {census, parish}));
        QCOMPARE(picturesOf(census), 1);
        QCOMPARE(picturesOf(parish), 1);
        QTest::qWait(50);
        QCOMPARE(undo->undoCount(), steps + 1);
        undo->undo();
        QCOMPARE(picturesOf(census), 0);
        QCOMPARE(picturesOf(parish), 0);
        // The sheet stays for more: a new source of Ben's with the picture.
        QVERIFY(pictureSheet->sheet()->isVisible());
        chooseFromMenu(pictureSheet->attachToContainerPopUpButton(), 0);
        Source *made = sourceTitled(db.context(), QStringLiteral("Ben Miller, christening 1850"));
        QVERIFY(made);
        QCOMPARE(picturesOf(made), 1);
        // Comparing the first citation works only because the undo before it left Ben with no
        // older one in front.
        QCOMPARE(db.context()->startPerson()->sourceRelations().first()->source(), made);
        keepScreenshot(pictureSheet->sheet(), QStringLiteral("familysearch-record-picture"));
    }

    // Refusals: the list keeps what it showed, and the service's reason shows beside the beep. A
    // picture without a record stays a page; a picture that is none is never kept.
    void refusalsAndBrokenPictures()
    {
        if (const QString reason = WebPageView::unavailableReason(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No web view on this display: ") + reason));
        serveHints();
        EditorPaneTestDatabase db(QStringLiteral("BenRefused"), benWithSources);
        QVERIFY(db.window);
        FakeFamilySearchServer::Response refused;
        refused.status = 403;
        refused.contentType = "application/x-fs-v1+json";
        refused.body = R"({"errors":[{"code":403,"message":"Record hints need a certified program."}]})";
        FamilySearchShowRecordsSheet *sheet = openRecordsFromTheEditor(db, [&] {
            // The editor's own status check asks for the hints too: the refusal is for the sheet.
            FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
            // Both conditions are needed: the editor's requests have reached the server, and none
            // is waiting in the coordinator. A refusal queued earlier would be used up by the
            // editor's check, and the sheet would get the normal list.
            EditorPaneTestDatabase::waitUntil([&] {
                return coordinator->numberOfQueuedJobs() == 0
                    && server->requestCount("GET", QStringLiteral("/platform/tree/persons/KWCB-HZV/matches"))
                    >= 2;
            });
            server->queueResponse("GET", QStringLiteral("/platform/tree/persons/KWCB-HZV/matches"), refused);
        });
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->controller()->state(), int(Records::Refused));
        QVERIFY(sheet->refusalLabel()->isVisible());
        QVERIFY2(sheet->refusalLabel()->text().contains(QStringLiteral("certified program")),
            qPrintable(sheet->refusalLabel()->text()));
        QCOMPARE(sheet->tableView()->model()->rowCount(), 0);
        QVERIFY(!sheet->progressIndicator()->isVisible());
        // Without a record a picture is only a page: it shows, and no picture sheet opens.
        QWebEngineView *engine = engineOf(sheet);
        QVERIFY(engine);
        const QUrl picture(site + QStringLiteral("/ark:/61903/3:1:M1AB-CDE"));
        sheet->webView()->load(picture);
        QTRY_COMPARE(engine->url(), picture);
        QTRY_VERIFY(!engine->page()->isLoading());
        // This checks that something does not happen, so there is no condition to wait for. The
        // pause gives a picture sheet that opens late the time to appear and fail the check.
        QTest::qWait(300);
        QCOMPARE(engine->url(), picture);
        QCOMPARE(BaseSheet::openSheetsOnWindow(sheet->sheet()).size(), 0);
        // Must be closed before the next opening, since openSheet would otherwise find this sheet
        // again. The refusal was used up by one request, so the next sheet gets the two hints from
        // serveHints.
        sheet->close();

        // A status the service refuses leaves the record as it was.
        FamilySearchShowRecordsSheet *again = openRecordsFromTheEditor(db);
        QVERIFY(again);
        QTRY_COMPARE(again->tableView()->model()->rowCount(), 2);
        QVERIFY(!again->refusalLabel()->isVisible());
        server->queueResponse("POST", QStringLiteral("/platform/tree/persons/KWCB-HZV/matches"), refused);
        clickRow(again->tableView(), 0);
        again->changeStatusPopupButton()->setCurrentIndex(
            again->changeStatusPopupButton()->findData(int(FamilySearchRecordResult::Accepted)));
        emit again->changeStatusPopupButton()->activated(again->changeStatusPopupButton()->currentIndex());
        QTRY_COMPARE(again->controller()->state(), int(Records::Refused));
        // Unlike the refused load above, which had no rows to keep, a refused change leaves both
        // rows. The pop-up was already set to Accepted by the choice, so its return to Pending
        // shows that the sheet takes the value from the record again.
        QCOMPARE(again->tableView()->model()->rowCount(), 2);
        QCOMPARE(again->controller()->recordResults().first().status, int(FamilySearchRecordResult::Pending));
        QCOMPARE(
            again->changeStatusPopupButton()->currentData().toInt(), int(FamilySearchRecordResult::Pending));
        QVERIFY(again->refusalLabel()->isVisible());

        // Bytes that are no picture: the sheet says so and nothing can be kept.
        FakeFamilySearchServer::Response broken;
        // The answer claims to be a JPEG while its bytes are plain text, so the failure has to
        // come from reading the picture and not from its declared type.
        broken.contentType = "image/jpeg";
        broken.body = "not a picture";
        server->queueResponse("GET", QStringLiteral("/ark:/61903/3:1:BROKEN"), broken);
        const int sourcesBefore = db.context()->countForEntity(QStringLiteral("Source"));
        auto *pictureSheet = new FamilySearchDownloadRecordImageSheet(
            QUrl(site + QStringLiteral("/ark:/61903/3:1:BROKEN")), db.document->familySearchCoordinator(),
            db.context()->startPerson(), again->controller()->recordResults().first());
        pictureSheet->openAsSheetModalForWindow(again->sheet());
        // Gives up this function's own hold on the sheet. The lines below still use the pointer,
        // so they rely on the open sheet keeping the object.
        pictureSheet->release();
        QTRY_COMPARE(
            pictureSheet->controller()->state(), int(FamilySearchRecordsImageDownloadController::Failed));
        QVERIFY(pictureSheet->failureLabel()->isVisible());
        QVERIFY(!pictureSheet->attachToContainerPopUpButton()->isEnabled());
        // Called directly, past the disabled button, to show that the controller itself refuses
        // without a picture. The count of sources afterwards proves that no empty source was left
        // behind.
        QVERIFY(!pictureSheet->controller()->createNewSourceInSourceContainer());
        QCOMPARE(db.context()->countForEntity(QStringLiteral("Source")), sourcesBefore);
    }
};

// The engine's sandbox is off for this test's own process only: the tests may run as the
// administrator and on a display without graphics acceleration.
int main(int argc, char *argv[])
{
    // Both variables must be set before the application and the web engine start, as the engine
    // reads them then. The last flag makes Chromium use ordinary temporary files in place of
    // /dev/shm, which can be very small in containers.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFamilySearchRecords tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_familysearchrecords.moc"
