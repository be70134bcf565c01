/*
 * Drives the FamilySearch source windows against a fake local server and checks both sides: what
 * the widgets show and which requests arrived. Before a test runs, init() starts the server with
 * the same small source box. The test then opens a database, reaches a view by clicking through
 * the program or by naming its sheet, and polls until server and view agree. References and
 * refusals have to be put on the server before the step that reads them. A few tests skip the
 * windows and exercise a controller, a cell or a static rule directly.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageSourceReferencesView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageSourcesView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchSources.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

using namespace FamilySearchTestWindow;

namespace {

// Records what the desktop is asked to open.
class Opened : public QObject
{
    Q_OBJECT
public:
    // URL handlers are global to the process and call the slot by its name, so open() has to stay
    // a slot taking a QUrl. The schemes that must not open are caught too: a wrongly opened file
    // or script address is then recorded here instead of reaching the desktop.
    Opened()
    {
        for (const char *scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Without this the global handler table would still name this object after its end, and later
    // tests would not get the desktop's normal handling back.
    ~Opened() override
    {
        for (const char *scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;
public slots:
    // Repeats are kept, so the size of the list is the number of open requests, not of different
    // addresses.
    void open(const QUrl &url) { urls.append(url); }
};

// Polls until an open sheet of the wanted class exists and returns null when the wait runs out, so
// callers check the result. The class picks the sheet, which spares the callers a cast.
template<class Sheet>
Sheet *openSheetOf(QWidget *window)
{
    Sheet *found = nullptr;
    EditorPaneTestDatabase::waitUntil([&] {
        // Every top-level window is searched, so a sheet is found whichever window it was opened
        // on. If several match in one pass, the last one wins.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (BaseSheet *open : BaseSheet::openSheetsOnWindow(top)) {
                // A sheet that is still listed but no longer open does not count; otherwise a
                // second sheet of the same class could be mistaken for the one before it.
                if (auto *sheet = qobject_cast<Sheet *>(open); sheet && sheet->isOpen())
                    found = sheet;
            }
        }
        return found != nullptr;
    });
    Q_UNUSED(window);
    return found;
}

// The source box: the default collection with a parish register (its web page, contributed by the
// user) and the user's "Census" collection with one census.
void fillSourceBox(FakeFamilySearchServer *server)
{
    // The null title marks the default collection. The view shows it as "Unsorted", a text that
    // the server never sends.
    server->addSourceCollection(QStringLiteral("KWSC-D"), QString());
    server->addSourceCollection(QStringLiteral("KWSC-C"), QStringLiteral("Census"));
    // The contributor decides what may be done with this register: as the user's own source it
    // cannot be moved to the user's source box from a person's references.
    server->addSourceDescription(QStringLiteral("KWSC-D"),
        FakeFamilySearchServer::sourceDescriptionObject(QStringLiteral("SD-1"),
            QStringLiteral("Parish Register Hamm"), QStringLiteral("https://www.example.org/hamm"),
            QStringLiteral("cis.MMM.RX9")));
    // No web page and no contributor are given here. The edit test relies on the empty web page to
    // see that a cancelled change did not stick.
    server->addSourceDescription(QStringLiteral("KWSC-C"),
        FakeFamilySearchServer::sourceDescriptionObject(
            QStringLiteral("SD-2"), QStringLiteral("Census 1881")));
    // The null web page only fills the place before the contributor, who is somebody else here.
    server->addSourceDescription(QStringLiteral("KWSC-C"),
        FakeFamilySearchServer::sourceDescriptionObject(
            QStringLiteral("SD-3"), QStringLiteral("Census 1891"), QString(), QStringLiteral("cis.OTHER.1")));
}

// Reads the entry held by the row's cell widget, not the model's data. A row without a cell gives
// a null string, which matches none of the titles searched for.
QString cellTitle(FamilySearchManageSourcesView *view, int row)
{
    auto *cell = view->sourceCell(row);
    return cell ? cell->sourceDescriptionEntry().title : QString();
}

// The index in the controller's list serves as the table row, which holds as long as the table
// shows the collections in that order and without heading rows. Titles are compared as displayed,
// so "Unsorted" finds the untitled default collection. The result is -1 when nothing matches.
int rowOfCollection(FamilySearchManageSourcesView *view, const QString &title)
{
    const auto &collections = view->manageSourcesController()->familySearchSourceBoxCollections();
    for (int row = 0; row < collections.size(); ++row) {
        if (collections.at(row).displayTitle() == title)
            return row;
    }
    return -1;
}

// Rows can shift whenever the list is read again, so the tests look a source up by title just
// before they click it. The result is -1 while the row is not there, which lets a test poll for a
// value of 0 or more.
int rowOfSource(FamilySearchManageSourcesView *view, const QString &title)
{
    for (int row = 0; row < view->sourcesTableView()->model()->rowCount(); ++row) {
        if (cellTitle(view, row) == title)
            return row;
    }
    return -1;
}

// Goes through all sources of the context and returns the first living one with exactly this
// title, or null. The pointer is good only until the source is removed, for example by Undo, so
// search again afterwards.
Source *sourceTitled(ManagedObjectContext *context, const QString &title)
{
    for (ManagedObject *object : context->executeFetchRequest(FetchRequest(QStringLiteral("Source")))) {
        auto *source = dynamic_cast<Source *>(object);
        // A source that is no longer alive counts as absent even if the fetch still returns it;
        // the check after Undo depends on that.
        if (source && source->isAlive() && source->title() == title)
            return source;
    }
    return nullptr;
}

// Fills a database with Ben and one local source but makes no relation between them, so his list
// of local citations starts with 0 rows. Ben is the only person, which is why the tests may take
// the first person of the context.
void benWithACitation(ManagedObjectContext *context)
{
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Miller"));
    ben->setGender(0);
    // This ID ties Ben to the person on the fake server. init() gives that person the modification
    // number 2000, the same number that is marked current for Ben below; with different numbers he
    // would not count as up to date.
    ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
    // Linked and current: the status shows the linked view.
    ben->setFamilySearchVersionMarkedCurrent(QStringLiteral("2000"));
    // The title and author are set so that the later upload has something to carry. The person
    // test attaches this source to Ben itself.
    Source *church = context->createNewSource();
    church->setTitle(QStringLiteral("Church Book Soest"));
    church->setAuthor(QStringLiteral("St. Petri"));
}

} // namespace

// Holds the tests and the way to the two main views. The server belongs to a single test run:
// init() creates it and cleanup() deletes it. The database is a local variable of the test, so it
// is gone before cleanup() takes the server away.
class TestFamilySearchSources : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

    // Signs in, opens the source editor, clicks its FamilySearch button and waits for the source
    // box. A failed step gives null instead of a test failure, because QVERIFY returns without a
    // value and cannot stand in a function that returns one. Callers therefore check the result at
    // once.
    FamilySearchManageSourcesView *openSourceBox(EditorPaneTestDatabase &db)
    {
        // Signing in comes first because the FamilySearch button waited for below belongs to the
        // signed-in state. If it fails, the editor is not opened at all.
        if (!logInDirectly(db.document->familySearchCoordinator())
            || !db.openFunction(QStringLiteral("EditSourceSheet")))
            return nullptr;
        // The pane is fetched anew in each poll because it may not exist yet. A click goes to a
        // place on the screen, so the button has to be visible and the pane animation over, or the
        // click could miss.
        EditorPaneTestDatabase::waitUntil([&db] {
            EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
            return pane && pane->familySearchButtonBarButton()
                && pane->familySearchButtonBarButton()->isVisible()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        });
        // The wait may have run out without a pane, so both pointers are checked again before the
        // click.
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        if (!pane || !pane->familySearchButtonBarButton())
            return nullptr;
        QTest::mouseClick(pane->familySearchButtonBarButton(), Qt::LeftButton);
        // First wait until the dialog is visible under its name, then fetch it with its type; the
        // name alone gives only a QDialog.
        if (!waitForVisible<QDialog>(QStringLiteral("FamilySearchManageSourcesViewSheet")))
            return nullptr;
        auto *sheet = openSheetOf<FamilySearchManageSourcesViewSheet>(db.window);
        FamilySearchManageSourcesView *view = sheet ? sheet->familySearchManageSourcesView() : nullptr;
        // Ready alone is not enough: the lists also have to be on screen, since the tests go on to
        // click their rows.
        if (view)
            EditorPaneTestDatabase::waitUntil([view] {
                return view->manageSourcesController()->state() == FamilySearchManageSourcesController::Ready
                    && view->listsContainerView()->isVisible();
            });
        return view;
    }

    // Takes the user's whole way: person editor, FamilySearch button, status popover, its sources
    // button, references sheet. It works only for a person who is linked and current, because
    // another status shows a different subview. As in openSourceBox(), a failed step gives null.
    FamilySearchManageSourceReferencesView *openReferencesOfBen(EditorPaneTestDatabase &db)
    {
        if (!logInDirectly(db.document->familySearchCoordinator())
            || !db.openFunction(QStringLiteral("EditPersonSheet")))
            return nullptr;
        // An open pane is not enough. It also needs a current person and a status controller that
        // already allows sources, otherwise the popover would open before its sources button can
        // be used.
        EditorPaneTestDatabase::waitUntil([&db] {
            EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
            return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->currentPerson()
                && pane->familySearchPersonStatusController()
                && pane->familySearchPersonStatusController()->sourcesAllowed();
        });
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        ButtonBarButton *button = pane ? pane->familySearchButton() : nullptr;
        if (!button || !EditorPaneTestDatabase::waitUntil([button] { return button->isVisible(); }))
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        auto *status = topmost<FamilySearchPersonStatusViewWidget>();
        // The popover swaps its inner view by status. The cast gives null for any view but the
        // pinned one, and the helper then stops instead of clicking something else.
        auto *pinned = status ? qobject_cast<PinnedFamilySearchStatusSubView *>(
                           status->familySearchPersonStatusView()->currentView())
                              : nullptr;
        // The button can be there before it is enabled, and a click on a disabled button does
        // nothing.
        if (!pinned
            || !EditorPaneTestDatabase::waitUntil([pinned] { return pinned->sourcesButton()->isEnabled(); }))
            return nullptr;
        QTest::mouseClick(pinned->sourcesButton(), Qt::LeftButton);
        if (!waitForVisible<QDialog>(QStringLiteral("FamilySearchManageSourceReferencesViewSheet")))
            return nullptr;
        auto *sheet = openSheetOf<FamilySearchManageSourceReferencesViewSheet>(db.window);
        FamilySearchManageSourceReferencesView *view = sheet ? sheet->sourceReferencesView() : nullptr;
        // Ready is 0 in this controller and 1 in the one of the source box, so compare with the
        // enum of the right class and not with a number.
        if (view)
            EditorPaneTestDatabase::waitUntil([view] {
                return view->sourceReferenceController()->state()
                    == FamilySearchManageSourceReferencesController::Ready;
            });
        return view;
    }

private slots:
    // Runs once for the whole program, while init() and cleanup() surround every test and every
    // data row.
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        // Sets the server pointer that the next lines use. On failure QVERIFY leaves init(), and
        // Qt Test does not run the test itself.
        QVERIFY(startService(server, this, false));
        // Has to equal the version that benWithACitation() marks as current; otherwise the linked
        // view is not the one shown and openReferencesOfBen() returns null.
        server->setPersonModified(QStringLiteral("KWCB-HZV"), 2000);
        fillSourceBox(server);
    }

    // Also runs after a failed test, which may have left a popover open; that is closed before its
    // server goes away. Since the next test gets a new server, request counts start from zero
    // again.
    void cleanup()
    {
        BaseFloatingWidget::closeCurrentTopmostWidget();
        delete server;
    }

    // Edit ▸ Sources, signed in: the FamilySearch button opens the source box with both collections.
    // A new collection named like an existing one keeps OK disabled. A description without a title
    // shows the alert and sends nothing; after Cancel the list still shows the old title. A valid one
    // lands in the selected collection, which stays selected after the reload. Moving sends the
    // documented move; copying down makes a local source that one Undo removes.
    void sourceBoxFromTheSourceEditor()
    {
        // This one local source is the base for the last count: copying down adds a second, and
        // Undo has to lead back to 1.
        EditorPaneTestDatabase db(QStringLiteral("SourceBox"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Local Register"));
        });
        QVERIFY(db.window);
        FamilySearchManageSourcesView *view = openSourceBox(db);
        QVERIFY(view);
        QCOMPARE(view->collectionsTableView()->model()->rowCount(), 2);
        QCOMPARE(view->collectionCell(0)->collection().displayTitle(), QStringLiteral("Unsorted"));
        QCOMPARE(view->collectionCell(1)->collection().displayTitle(), QStringLiteral("Census"));

        // The default collection can be neither renamed nor removed; a full one not removed.
        clickRow(view->collectionsTableView(), 0);
        // The default collection holds SD-1 alone, the Census collection SD-2 and SD-3, hence 1
        // row here and 2 after the next click.
        QCOMPARE(view->sourcesTableView()->model()->rowCount(), 1);
        QVERIFY(!view->renameCollectionButton()->isEnabled());
        QVERIFY(!view->removeCollectionButton()->isEnabled());
        // Census stays the selected collection until the end of the test. The new description goes
        // into it and the move takes a source out of it.
        clickRow(view->collectionsTableView(), 1);
        QCOMPARE(view->sourcesTableView()->model()->rowCount(), 2);
        QVERIFY(view->renameCollectionButton()->isEnabled());
        QVERIFY(!view->removeCollectionButton()->isEnabled());
        // No source has been chosen in the newly shown list yet, so there is nothing to edit.
        QVERIFY(!view->editSourceButton()->isEnabled());
        keepScreenshot(view->window(), QStringLiteral("familysearch-source-box"));

        QTest::mouseClick(view->addCollectionButton(), Qt::LeftButton);
        auto *naming = topmost<FamilySearchAddRenameUserDefinedCollectionWidget>();
        QVERIFY(naming);
        // An empty title is refused in the same way as a duplicate one.
        QVERIFY(!naming->okButton()->isEnabled());
        QTest::keyClicks(naming->titleTextField(), QStringLiteral("Census"));
        QVERIFY(!naming->okButton()->isEnabled());
        QTest::keyClicks(naming->titleTextField(), QStringLiteral(" "));
        QVERIFY(naming->okButton()->isEnabled()); // "Census " is another title: the comparison is exact
        naming->close();
        // The widget was closed without OK, so even the title that was allowed must not have been
        // sent.
        QCOMPARE(requestCount(server, "POST", QStringLiteral("/platform/sources/collections")), 0);

        // Editing the census to an empty title: the alert, nothing sent, and Cancel leaves the list.
        const int census = rowOfSource(view, QStringLiteral("Census 1881"));
        // The row number is used again after Cancel. That is sound because nothing is sent in
        // between and the list is not read again.
        clickRow(view->sourcesTableView(), census);
        QVERIFY(view->editSourceButton()->isEnabled());
        QTest::mouseClick(view->editSourceButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchAddEditSourceDescriptionSheet")));
        // The sheet may delete itself when it closes. A QPointer then turns null, so the wait
        // after Cancel can ask about it without touching freed memory.
        QPointer<FamilySearchAddEditSourceDescriptionSheet> edit =
            openSheetOf<FamilySearchAddEditSourceDescriptionSheet>(db.window);
        QVERIFY(edit);
        QCOMPARE(edit->titleTextField()->text(), QStringLiteral("Census 1881"));
        edit->titleTextField()->selectAll();
        QTest::keyClick(edit->titleTextField(), Qt::Key_Delete);
        // The web page is filled in as well so that a change written straight into the list's
        // entry would show: after Cancel its web page has to be empty still.
        QTest::keyClicks(edit->webPageTextField(), QStringLiteral("https://www.example.org/census"));
        QTest::mouseClick(edit->okButton(), Qt::LeftButton);
        QVERIFY(answerAlert(
            QStringLiteral("FamilySearchSourceDescriptionTitleMissingAlert"), QStringLiteral("OK")));
        // The alert only rejects the input. The sheet stays open so that the user can supply the
        // title.
        QVERIFY(edit->isOpen());
        QTest::mouseClick(edit->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!edit || !edit->isOpen());
        // A changed description is posted to the path with its own ID, so a count of 0 there means
        // the edit never left the program.
        QCOMPARE(requestCount(server, "POST", QStringLiteral("/platform/sources/descriptions/SD-2")), 0);
        QCOMPARE(view->selectedSourceDescription()->title, QStringLiteral("Census 1881"));
        QVERIFY(view->selectedSourceDescription()->about.isEmpty());
        QCOMPARE(cellTitle(view, census), QStringLiteral("Census 1881"));

        // A valid new description goes into the selected collection.
        QTest::mouseClick(view->addSourceButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchAddEditSourceDescriptionSheet")));
        // A plain pointer will do because the sheet is not touched after the click on OK; it may
        // be gone from then on.
        auto *add = openSheetOf<FamilySearchAddEditSourceDescriptionSheet>(db.window);
        QVERIFY(add && add->titleTextField()->text().isEmpty());
        QTest::keyClicks(add->titleTextField(), QStringLiteral("Baptisms 1850"));
        QTest::keyClicks(add->citationTextView(), QStringLiteral("Soest, St. Petri, page 12"));
        QTest::mouseClick(add->okButton(), Qt::LeftButton);
        // Two descriptions were there, so the new one makes 3. The server has it before the view
        // does, which is why the row is waited for separately.
        QTRY_COMPARE(server->sourceDescriptionsIn(QStringLiteral("KWSC-C")).size(), 3);
        QTRY_VERIFY(rowOfSource(view, QStringLiteral("Baptisms 1850")) >= 0);
        QVERIFY(view->selectedCollectionEntry());
        // The selection is checked twice: the entry the view holds, by ID, and then the row marked
        // in the table. After a reload the one could be right and the other lost.
        QCOMPARE(view->selectedCollectionEntry()->familySearchID, QStringLiteral("KWSC-C"));
        QCOMPARE(view->collectionsTableView()->selectionModel()->selectedRows().first().row(),
            rowOfCollection(view, QStringLiteral("Census")));

        // Move the census to the default collection through the pop-up.
        clickRow(view->sourcesTableView(), rowOfSource(view, QStringLiteral("Census 1881")));
        QComboBox *move = view->moveCollectionPopUpButton();
        QVERIFY(move->isEnabled());
        QCOMPARE(move->count(), 2);
        QCOMPARE(move->itemText(1), QStringLiteral("Unsorted"));
        // Setting the index in code does not emit activated(), which Qt keeps for a choice made by
        // the user. The signal is therefore sent by hand, or no move would start.
        move->setCurrentIndex(1);
        emit move->activated(1);
        // The request has to have arrived before the last one is read for its body.
        QTRY_COMPARE(
            requestCount(server, "POST", QStringLiteral("/platform/sources/collections/KWSC-D/descriptions")),
            1);
        const LoopbackHttpServer::Request moved =
            server->lastRequest("POST", QStringLiteral("/platform/sources/collections/KWSC-D/descriptions"));
        QCOMPARE(QJsonDocument::fromJson(moved.body)
                     .object()
                     .value(QLatin1String("sourceDescriptions"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("id"))
                     .toString(),
            QStringLiteral("SD-2"));
        // Of the three sources in Census one has moved away; "Census 1891" and "Baptisms 1850"
        // remain.
        QTRY_COMPARE(view->sourcesTableView()->model()->rowCount(), 2);

        // Copy the new description down: a local source, gone again with one Undo.
        clickRow(view->sourcesTableView(), rowOfSource(view, QStringLiteral("Baptisms 1850")));
        QTest::mouseClick(view->copyFamilySearchSourceToLocalButton(), Qt::LeftButton);
        // Copying asks first. Nothing is created until the button "Copy" in this popover is
        // pressed.
        auto *question = topmost<AlertBoxWidget>();
        QVERIFY(question);
        QTest::mouseClick(buttonTitledIn(question->popoverWindow(), QStringLiteral("Copy")), Qt::LeftButton);
        // Searches afresh on each call instead of keeping a pointer, because the same question is
        // asked once more after Undo has removed the source.
        const auto copied = [&db] {
            return sourceTitled(db.context(), QStringLiteral("Baptisms 1850"));
        };
        QTRY_VERIFY(copied());
        // The citation text of the description ends up in the publication field of the local
        // source.
        QCOMPARE(copied()->publication(), QStringLiteral("Soest, St. Petri, page 12"));
        db.context()->undoManager()->undo();
        QVERIFY(!copied());
        QCOMPARE(db.context()->sourceCountInContext(), 1);
        keepScreenshot(view->window(), QStringLiteral("familysearch-source-box-after"));
    }

    // A change the service refuses shows its reason once, and the lists are read again.
    void refusedChangeShowsTheReason()
    {
        EditorPaneTestDatabase db(QStringLiteral("Refused"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Local Register"));
        });
        FamilySearchManageSourcesView *view = openSourceBox(db);
        QVERIFY(view);
        // The queued answer replaces the normal one for the next POST to this path, so it has to
        // be in place before OK is clicked. The lists are read with GET and are not affected.
        server->queueResponse("POST", QStringLiteral("/platform/sources/collections"),
            LoopbackHttpServer::text(409,
                R"({"errors":[{"code":409,"message":"The source box is being changed elsewhere."}]})",
                "application/x-fs-v1+json"));
        // Opening the source box has already read the collections, so only a number above this one
        // proves another read.
        const int readsBefore = requestCount(server, "GET", QStringLiteral("/platform/sources/collections"));
        QTest::mouseClick(view->addCollectionButton(), Qt::LeftButton);
        auto *naming = topmost<FamilySearchAddRenameUserDefinedCollectionWidget>();
        QVERIFY(naming);
        QTest::keyClicks(naming->titleTextField(), QStringLiteral("Letters"));
        QTest::mouseClick(naming->okButton(), Qt::LeftButton);
        QMessageBox *alert = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(alert);
        // The text comes from the message in the refused answer, which shows that the service's
        // own reason reaches the user.
        QVERIFY(alert->informativeText().contains(QStringLiteral("being changed elsewhere")));
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        QTRY_VERIFY(
            requestCount(server, "GET", QStringLiteral("/platform/sources/collections")) > readsBefore);
        QTRY_COMPARE(
            view->manageSourcesController()->state(), int(FamilySearchManageSourcesController::Ready));
        // The refused collection "Letters" must not have stayed in the list; the two from the
        // server are there as before.
        QCOMPARE(view->collectionsTableView()->model()->rowCount(), 2);
        // A missing alert cannot be polled for. The pause gives a second one time to appear before
        // the check.
        QTest::qWait(200);
        QVERIFY(!visibleMessageBox(QStringLiteral("FamilySearchErrorAlert")));
    }

    // Local sources chosen in the picker go up into the selected collection, one description each.
    void localSourcesGoUpIntoTheSelectedCollection()
    {
        EditorPaneTestDatabase db(QStringLiteral("Upload"), [](ManagedObjectContext *context) {
            Source *local = context->createNewSource();
            // No publication is set, so the citation sent later has only the author and the date
            // to draw on.
            local->setTitle(QStringLiteral("Local Register"));
            local->setAuthor(QStringLiteral("Town clerk"));
            local->setDate(QStringLiteral("1850"));
        });
        FamilySearchManageSourcesView *view = openSourceBox(db);
        QVERIFY(view);
        // The selected collection is the target of the upload, so this click has to come before
        // the picker is opened.
        clickRow(view->collectionsTableView(), rowOfCollection(view, QStringLiteral("Census")));
        QTest::mouseClick(view->copyLocalSourcesButton(), Qt::LeftButton);
        auto *picker = topmost<SourceSelectionWidget>();
        QVERIFY(picker);
        // The picker's inner list may be created later than the popover itself, and the selection
        // below needs it.
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [picker] { return picker->segmentedInspectorView() != nullptr; }));
        // The choice is set on the list in code, as the object itself wrapped in a QVariant;
        // commit() then takes the place of the user's confirmation.
        picker->segmentedInspectorView()->setSelectedObjects(
            {kvcVariant(sourceTitled(db.context(), QStringLiteral("Local Register")))});
        picker->commit();
        QTRY_COMPARE(server->sourceDescriptionsIn(QStringLiteral("KWSC-C")).size(), 3);
        // New descriptions are added at the end, so the third and last one is the upload.
        const QJsonObject uploaded = server->sourceDescriptionsIn(QStringLiteral("KWSC-C")).last();
        // Author and date become one citation text: "Town clerk" and "1850" are joined to "Town
        // clerk, 1850".
        QCOMPARE(uploaded.value(QLatin1String("citations"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("value"))
                     .toString(),
            QStringLiteral("Town clerk, 1850"));
        QTRY_VERIFY(rowOfSource(view, QStringLiteral("Local Register")) >= 0);
    }

    // From Ben's pinned status popover: the sources sheet lists his reference beside his (empty) local
    // citations. The chooser leaves out the referenced description and its headings cannot be
    // chosen; attaching without a reason sends no change message; cancelling the reason sends nothing;
    // copying a reference down makes a citation that one Undo removes; removing a citation asks.
    void personSourceReferences()
    {
        // The reference has to be on the server before the sheet reads it. Its tag is a full
        // address there and appears as the short word "Birth" in the row.
        server->addPersonSourceReference(QStringLiteral("KWCB-HZV"), QStringLiteral("KWSR-1"),
            QStringLiteral("SD-1"), {QStringLiteral("http://gedcomx.org/Birth")});
        EditorPaneTestDatabase db(QStringLiteral("References"), benWithACitation);
        QVERIFY(db.window);
        FamilySearchManageSourceReferencesView *view = openReferencesOfBen(db);
        QVERIFY(view);
        Person *ben = db.context()->allPersonsInContext().first();
        // One reference on the server, none locally: SD-1 is attached to Ben, while his database
        // has no citation yet.
        QCOMPARE(view->familySearchTableView()->model()->rowCount(), 1);
        QCOMPARE(
            view->familySearchCell(0)->sourceDescription()->title, QStringLiteral("Parish Register Hamm"));
        QCOMPARE(view->familySearchCell(0)->sourceReference().displayTagsString(), QStringLiteral("Birth"));
        QVERIFY(view->familySearchCell(0)->editTagsButton());
        QCOMPARE(view->localTableView()->model()->rowCount(), 0);
        keepScreenshot(view->window(), QStringLiteral("familysearch-source-references"));

        // The reference is the user's own: it cannot be moved to the user's source box.
        clickRow(view->familySearchTableView(), 0);
        QVERIFY(view->deleteSourceReferenceButton()->isEnabled());
        QVERIFY(!view->moveSourceToMySourceBoxButton()->isEnabled());

        QTest::mouseClick(view->attachSourceFromSourceBoxButton(), Qt::LeftButton);
        auto *chooser = topmost<FamilySearchChooseSourceViewWidget>();
        QVERIFY(chooser);
        FamilySearchChooseSourceView *choose = chooser->chooseSourceView();
        // The chooser reads the source box itself, so its rows are complete only once its own
        // controller is ready.
        QTRY_COMPARE(choose->familySearchSourcesListController()->state(),
            int(FamilySearchSourcesListController::Ready));
        QStringList shown;
        // Headings and sources share one list: row 0 is the heading "Census" and rows 1 and 2 are
        // its sources. The clicks below rely on this order.
        for (int row = 0; row < choose->tableView()->model()->rowCount(); ++row)
            shown.append(choose->tableView()->model()->index(row, 0).data().toString());
        // The default collection holds only the referenced register: neither shows.
        QCOMPARE(shown,
            (QStringList {
                QStringLiteral("Census"), QStringLiteral("Census 1881"), QStringLiteral("Census 1891")}));
        clickRow(choose->tableView(), 0);
        QVERIFY(!choose->selectSourceButton()->isEnabled());
        clickRow(choose->tableView(), 1);
        QVERIFY(choose->selectSourceButton()->isEnabled());
        QTest::mouseClick(choose->selectSourceButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchActionReasonSheet")));
        // Used for three reason sheets in turn. As a QPointer it may safely outlive each of them
        // and be set again.
        QPointer<FamilySearchActionReasonSheet> reason =
            openSheetOf<FamilySearchActionReasonSheet>(db.window);
        QVERIFY(reason);
        QVERIFY(reason->titleLabel()->text().contains(QStringLiteral("Census 1881")));
        QTest::mouseClick(reason->submitWithNoReasonButton(), Qt::LeftButton);
        // Ben had one reference, so the attached census makes 2. The row in the sheet follows once
        // the references have been read again.
        QTRY_COMPARE(server->personSourceReferences(QStringLiteral("KWCB-HZV")).size(), 2);
        const LoopbackHttpServer::Request attach =
            server->lastRequest("POST", QStringLiteral("/platform/tree/persons/KWCB-HZV"));
        // Without a reason the field has to be missing from the request altogether; an empty
        // message would fail here too.
        QVERIFY(!attach.body.contains("changeMessage"));
        QTRY_COMPARE(view->familySearchTableView()->model()->rowCount(), 2);

        // The tags are edited on a copy: the row keeps its own until the service took the change.
        QTest::mouseClick(view->familySearchCell(0)->editTagsButton(), Qt::LeftButton);
        auto *tags = topmost<FamilySearchEditSourceReferenceTagsWidget>();
        QVERIFY(tags);
        // The boxes start from the tags of the reference, here Birth alone.
        QVERIFY(tags->tagCheckBox(FamilySearchSourceReferenceTags::Birth)->isChecked());
        tags->tagCheckBox(FamilySearchSourceReferenceTags::Death)->click();
        QCOMPARE(view->familySearchCell(0)->sourceReference().tagsBitMask,
            int(FamilySearchSourceReferenceTags::Birth));
        QTest::mouseClick(tags->okButton(), Qt::LeftButton);
        // Birth was kept and Death added, so the first reference now has 2 tags on the server.
        QTRY_COMPARE(server->personSourceReferences(QStringLiteral("KWCB-HZV"))
                         .first()
                         .toObject()
                         .value(QLatin1String("tags"))
                         .toArray()
                         .size(),
            2);
        QTRY_COMPARE(
            view->familySearchCell(0)->sourceReference().displayTagsString(), QStringLiteral("Birth, Death"));

        // Detaching asks for a reason; Cancel sends nothing.
        clickRow(view->familySearchTableView(), 1);
        QTest::mouseClick(view->deleteSourceReferenceButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchActionReasonSheet")));
        reason = openSheetOf<FamilySearchActionReasonSheet>(db.window);
        QVERIFY(reason);
        QTest::mouseClick(reason->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!reason || !reason->isOpen());
        // Gives a wrongly sent request time to arrive. Only then does it mean something that no
        // request of this test so far is a DELETE.
        QTest::qWait(100);
        for (const LoopbackHttpServer::Request &request : server->requests())
            QVERIFY(request.method != "DELETE");

        // Copy the register down: a citation of Ben, one undo step.
        clickRow(view->familySearchTableView(), 0);
        QVERIFY(view->copyFamilySearchSourceToLocalButton()->isEnabled());
        // Unlike copying in the source box, this needs no answer to a question here: the citation
        // follows from the click.
        QTest::mouseClick(view->copyFamilySearchSourceToLocalButton(), Qt::LeftButton);
        QTRY_COMPARE(ben->sourceRelations().size(), 1);
        QCOMPARE(ben->sourceRelations().first()->source()->title(), QStringLiteral("Parish Register Hamm"));
        QTRY_COMPARE(view->localTableView()->model()->rowCount(), 1);
        // Ben existed before the copy, so his pointer stays good after Undo and his relations can
        // be counted at once.
        db.context()->undoManager()->undo();
        QCOMPARE(ben->sourceRelations().size(), 0);

        // A citation of the local source, then removing it asks first.
        Source *church = sourceTitled(db.context(), QStringLiteral("Church Book Soest"));
        QVERIFY(church);
        // Goes straight to the controller, past any picker; the sheet still has to notice and show
        // the new row.
        view->sourceReferenceController()->addLocalSource(church);
        QTRY_COMPARE(view->localTableView()->model()->rowCount(), 1);
        QVERIFY(view->localCell(0));
        // Compares addresses: the citation has to point to the existing source, not to a copy of
        // it.
        QVERIFY(view->localCell(0)->sourceRelation()->source() == church);
        clickRow(view->localTableView(), 0);
        QVERIFY(view->copyLocalSourceToFamilySearchButton()->isEnabled());
        // Uploading the citation makes a description of the local source and attaches it.
        QTest::mouseClick(view->copyLocalSourceToFamilySearchButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchActionReasonSheet")));
        reason = openSheetOf<FamilySearchActionReasonSheet>(db.window);
        QVERIFY(reason);
        QTest::keyClicks(reason->textView(), QStringLiteral("From the church book"));
        QTest::mouseClick(reason->submitButton(), Qt::LeftButton);
        // The register and the census were attached before, so the uploaded church book is the
        // third reference and the last in the list.
        QTRY_COMPARE(server->personSourceReferences(QStringLiteral("KWCB-HZV")).size(), 3);
        const QJsonObject uploaded =
            server->personSourceReferences(QStringLiteral("KWCB-HZV")).last().toObject();
        QCOMPARE(uploaded.value(QLatin1String("attribution"))
                     .toObject()
                     .value(QLatin1String("changeMessage"))
                     .toString(),
            QStringLiteral("From the church book"));
        // A reference carries only the ID of its description, so the title has to be looked up in
        // a second step. The result is empty for an unknown ID and is checked before use.
        const std::optional<QJsonObject> description =
            server->sourceDescription(uploaded.value(QLatin1String("descriptionId")).toString());
        QVERIFY(description);
        QCOMPARE(description->value(QLatin1String("titles"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("value"))
                     .toString(),
            QStringLiteral("Church Book Soest"));
        QTRY_COMPARE(view->localTableView()->model()->rowCount(), 1);
        // The list may have been filled anew after the upload, so the row is selected again before
        // deleting.
        clickRow(view->localTableView(), 0);
        QTest::mouseClick(view->deleteLocalSourceRelationButton(), Qt::LeftButton);
        auto *question = topmost<AlertBoxWidget>();
        QVERIFY(question);
        QTest::mouseClick(
            buttonTitledIn(question->popoverWindow(), QStringLiteral("Cancel")), Qt::LeftButton);
        // Cancel has to leave both the citation and its selection alone, since the next click on
        // delete works without choosing the row again.
        QCOMPARE(ben->sourceRelations().size(), 1);
        QTest::mouseClick(view->deleteLocalSourceRelationButton(), Qt::LeftButton);
        // The first question is closed by now; its pointer must not be used again, so the new
        // popover is fetched.
        question = topmost<AlertBoxWidget>();
        QVERIFY(question);
        QTest::mouseClick(
            buttonTitledIn(question->popoverWindow(), QStringLiteral("Delete")), Qt::LeftButton);
        QTRY_COMPARE(ben->sourceRelations().size(), 0);
        QTRY_COMPARE(view->localTableView()->model()->rowCount(), 0);
    }

    // The comparison asks for the sources with the other facts' tags greyed: the sheet opens by name
    // as the compare view opens it, and a reference that supports only greyed facts is dimmed.
    void comparisonGreysOtherFacts()
    {
        namespace T = FamilySearchSourceReferenceTags;
        // The two references differ in their tag, Birth and Death, so that the mask below dims one
        // and leaves the other.
        server->addPersonSourceReference(QStringLiteral("KWCB-HZV"), QStringLiteral("KWSR-1"),
            QStringLiteral("SD-1"), {QStringLiteral("http://gedcomx.org/Birth")});
        server->addPersonSourceReference(QStringLiteral("KWCB-HZV"), QStringLiteral("KWSR-2"),
            QStringLiteral("SD-2"), {QStringLiteral("http://gedcomx.org/Death")});
        EditorPaneTestDatabase db(QStringLiteral("Greyed"), benWithACitation);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));
        // The mask greys all tags except Death. The Birth reference lies wholly inside it and is
        // dimmed; the Death reference has its tag outside and stays normal.
        QVERIFY(
            FamilySearchViews::openSheetNamed(FamilySearchViewNames::ManageSourceReferencesViewSheetClassName,
                db.window, coordinator, 0, QStringLiteral("KWCB-HZV"), int(T::All & ~T::Death),
                db.context()->allPersonsInContext().first()));
        auto *sheet = openSheetOf<FamilySearchManageSourceReferencesViewSheet>(db.window);
        QVERIFY(sheet);
        FamilySearchManageSourceReferencesView *view = sheet->sourceReferencesView();
        QTRY_COMPARE(view->familySearchTableView()->model()->rowCount(), 2);
        QVERIFY(view->familySearchCell(0)->isDimmed());
        QVERIFY(!view->familySearchCell(1)->isDimmed());
        // The census is not the user's own: it may go to the user's source box.
        clickRow(view->familySearchTableView(), 1);
        QVERIFY(view->moveSourceToMySourceBoxButton()->isEnabled());
        QVERIFY(view->familySearchTableView()->selectionModel()->hasSelection());
        QTest::mouseClick(view->moveSourceToMySourceBoxButton(), Qt::LeftButton);
        // The default collection held the register alone, so the moved census makes 2.
        QTRY_COMPARE(server->sourceDescriptionsIn(QStringLiteral("KWSC-D")).size(), 2);
        // The sheet works with the coordinator and the person of this database, so it is closed
        // while the database still exists.
        sheet->close();
    }

    // A description's web page comes from outside: only http and https addresses open, in the
    // default browser while the program's browser popover is not there.
    void onlyWebAddressesOpen_data()
    {
        // Each row gives an address and whether a click on it may reach the desktop.
        QTest::addColumn<QString>("about");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QStringLiteral("https://www.example.org/record/1") << true;
        QTest::newRow("http") << QStringLiteral("http://www.example.org/") << true;
        QTest::newRow("script") << QStringLiteral("javascript:alert(document.cookie)") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        // The scheme is allowed here but the host is missing, so a check of the scheme alone would
        // let this address through.
        QTest::newRow("no host") << QStringLiteral("https://") << false;
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, about);
        QFETCH(bool, opens);
        // With the browser class registered, the address would go to the program's own popover and
        // the handlers would see nothing. Taking it out of the registry sends the click to
        // QDesktopServices.
        const ClassRegistry::SavedRegistration browser =
            ClassRegistry::savedRegistration(QStringLiteral("WebBrowserWidget"));
        ClassRegistry::unregisterClass(QStringLiteral("WebBrowserWidget"));
        // Lives for one data row only, so its list starts empty and its handlers are gone before
        // the next row.
        Opened opened;
        SourceDescriptionFamilySearchEntry entry;
        entry.title = QStringLiteral("Record");
        entry.about = about;
        FamilySearchManageSourcesViewSourceDescriptionCellView cell(entry, nullptr);
        cell.resize(500, 80);
        cell.show();
        // The button is there for refused addresses as well. The decision falls on the click, not
        // when the cell is built.
        QVERIFY(cell.showWebsiteButton());
        QTest::mouseClick(cell.showWebsiteButton(), Qt::LeftButton);
        // Comes before the comparisons because a failing one leaves the function at once and would
        // keep the browser class unregistered for later tests.
        ClassRegistry::restoreRegistration(browser);
        // A refused address has to leave the list empty, and an allowed one is opened exactly
        // once, even though the click goes through a handler for its scheme.
        QCOMPARE(opened.urls.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened.urls.first(), QUrl(about));
    }

    // Both controllers go through their own numbers: the source box 0 loading, 1 ready, 2 failed;
    // the references 1 loading, 0 ready, 2 failed. A refused change reports the failure with the
    // service's reason, then the lists are read again.
    void controllerStates()
    {
        server->addPersonSourceReference(
            QStringLiteral("KWCB-HZV"), QStringLiteral("KWSR-1"), QStringLiteral("SD-1"));
        EditorPaneTestDatabase db(QStringLiteral("States"), benWithACitation);
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        QVERIFY(logInDirectly(coordinator));

        // Both controllers run without a view here, so the recorded states are their own. They are
        // declared after the database and therefore destroyed before it.
        FamilySearchManageSourcesController box(coordinator);
        FamilySearchManageSourceReferencesController references(
            coordinator, 0, QStringLiteral("KWCB-HZV"), db.context()->allPersonsInContext().first());
        QList<int> boxStates, referenceStates;
        // Connected before start(), otherwise the first loading state would be missed. A QVERIFY
        // inside the lambda marks the test as failed but only leaves the lambda.
        connect(&box, &FamilySearchManageSourcesController::stateChanged, this, [&](int state) {
            boxStates.append(state);
            if (state == FamilySearchManageSourcesController::Failed) {
                // The error is read while the signal is being handled, because the controller goes
                // on to load again after a failure.
                QVERIFY(box.error().text().contains(QStringLiteral("still holds")));
                box.clearError();
            }
        });
        connect(
            &references, &FamilySearchManageSourceReferencesController::stateChanged, this, [&](int state) {
                referenceStates.append(state);
                if (state == FamilySearchManageSourceReferencesController::Failed)
                    QVERIFY(references.error().text().contains(QStringLiteral("No such source reference")));
            });
        box.start();
        references.start();
        // The same course, loading and then ready, reads 0, 1 for the source box and 1, 0 for the
        // references.
        QTRY_COMPARE(boxStates, (QList<int> {0, 1}));
        QTRY_COMPARE(referenceStates, (QList<int> {1, 0}));
        QCOMPARE(box.familySearchSourceBoxCollections().size(), 2);
        QCOMPARE(references.personSourceReferencesReadJobResults().size(), 1);

        // Index 1 is Census, which still holds two descriptions, so the service refuses to delete
        // it. The view would not allow this, as its remove button is off for a full collection.
        box.deleteCollection(box.familySearchSourceBoxCollections().at(1));
        SourceReferenceFamilySearchEntry gone;
        // This ID was never added to the server, so the deletion is bound to fail there.
        gone.familySearchID = QStringLiteral("KWSR-GONE");
        references.deleteSourceReference(gone, QStringLiteral("duplicate"));
        // After the first load (0, 1) comes the failure (2) and then a second load (0, 1). The
        // references show the same as 1, 0, 2, 1, 0.
        QTRY_COMPARE(boxStates, (QList<int> {0, 1, 2, 0, 1}));
        QTRY_COMPARE(referenceStates, (QList<int> {1, 0, 2, 1, 0}));
        QCOMPARE(box.familySearchSourceBoxCollections().size(), 2);
        // The reason for a deletion travels in a header, not in a body. It is sent even though the
        // service then refuses the request.
        QCOMPARE(server
                     ->lastRequest("DELETE",
                         QStringLiteral("/platform/tree/persons/KWCB-HZV/source-references/KWSR-GONE"))
                     .headers.value("x-reason"),
            QByteArray("duplicate"));
    }

    // Rows dim when a mask is set and nothing of theirs lies outside it; heights keep their minimums.
    void dimmingAndHeights_data()
    {
        namespace T = FamilySearchSourceReferenceTags;
        QTest::addColumn<int>("tags");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("dimmed");
        // A mask of 0 means that nothing is greyed, so it never dims a row, not even one without
        // tags as in the last case.
        QTest::newRow("no mask") << int(T::Birth) << 0 << false;
        QTest::newRow("inside the mask") << int(T::Birth) << int(T::Birth | T::Death) << true;
        QTest::newRow("no tags, a mask") << 0 << int(T::Birth) << true;
        // Taking Birth out of Birth and Name leaves Name outside the mask, so the row still
        // supports a fact that is not greyed.
        QTest::newRow("one tag outside") << int(T::Birth | T::Name) << int(T::Birth) << false;
        QTest::newRow("no tags, no mask") << 0 << 0 << false;
    }

    void dimmingAndHeights()
    {
        using Row = FamilySearchManageSourceReferencesTableViewFamilySearchCellView;
        QFETCH(int, tags);
        QFETCH(int, mask);
        QFETCH(bool, dimmed);
        QCOMPARE(Row::isDimmed(tags, mask), dimmed);

        SourceDescriptionFamilySearchEntry entry;
        entry.title = QStringLiteral("Short");
        using SourceRow = FamilySearchManageSourcesViewSourceDescriptionCellView;
        // The height with a title alone is the base; the entry then gains a web page and a
        // contributor step by step, so the order of these lines matters.
        const int plain = SourceRow::requiredHeightForWidth(600, entry);
        entry.about = QStringLiteral("https://www.example.org/");
        // Adding a web page must not make the row lower, and with its button the row is at least
        // 30 high.
        QVERIFY(SourceRow::requiredHeightForWidth(600, entry) >= std::max(plain, 30));
        entry.contributorID = QStringLiteral("cis.MMM.RX9");
        // With a contributor as well, the minimum rises to 60.
        QVERIFY(SourceRow::requiredHeightForWidth(600, entry) >= 60);
        SourceReferenceFamilySearchEntry reference;
        reference.tagsBitMask = tags;
        // The exact height holds for every data row, so the number of tags does not change it at
        // this width. The entry has its web page and contributor by now, but still the short
        // title.
        QCOMPARE(Row::requiredHeight(&entry, reference, QString(), 600), 64);
        // A reference whose description is not loaded still has a row.
        QVERIFY(Row::requiredHeight(nullptr, reference, QString(), 600) >= 16);
        // A long title wraps to more lines in a narrow column.
        entry.title = QStringLiteral("A very long title of a parish register that wraps over several lines")
                          .repeated(3);
        // Strictly greater, so a fixed height that ignores the width would fail. The title is
        // repeated three times to make sure that it wraps at 300.
        QVERIFY(
            SourceRow::requiredHeightForWidth(300, entry) > SourceRow::requiredHeightForWidth(900, entry));
    }
};

// Supplies the program's entry point. The moc file is included after it because classes with
// Q_OBJECT are defined in this source file and not in a header.
KW_TEST_MAIN(TestFamilySearchSources)
#include "tst_familysearchsources.moc"
