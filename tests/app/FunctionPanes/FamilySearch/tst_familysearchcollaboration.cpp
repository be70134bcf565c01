/*
 * Checks what several contributors do on one FamilySearch person: the change history with
 * restoring, the contributor's card, and discussions with their comments. A fake service holds the
 * data, counts requests and can refuse or hold a chosen one. Some tests click their way from the
 * person editor through the popover of a pinned person, others build a view on a plain widget or a
 * sheet by hand to choose its delegate or filter. Views reload on their own after a write, so the
 * tests wait for the loaded state together with the expected rows. Where nothing may be sent, they
 * wait a moment and compare request counts.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchChangeHistoryView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchDiscussionsView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareViewSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

using namespace FamilySearchTestWindow;

namespace {

const QString ben = QStringLiteral("KWCB-HZV");
// Spells out the ID held in ben, so the two have to be changed together.
const QString changesPath = QStringLiteral("/platform/tree/persons/KWCB-HZV/changes");

// Records the mail messages the desktop is asked to start.
class MailPrograms : public QObject
{
    Q_OBJECT
public:
    // Qt keeps one handler per URL scheme for the whole program and calls it by the name of the
    // slot. While this object lives, a mailto address lands in urls and no mail program starts,
    // and the destructor gives the scheme back.
    MailPrograms() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~MailPrograms() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> urls;
public slots:
    // Called by name through the string given in the constructor, so renaming it would compile and
    // yet break the recording.
    void open(const QUrl &url) { urls.append(url); }
};

// A delegate that lets the user restore and counts what it hears.
class RestoringDelegate : public QObject, public FamilySearchChangeHistoryViewDelegate
{
    Q_OBJECT
public:
    // Allows restoring in general. Whether a row gets the button still depends on the change
    // itself being restorable.
    bool canRestoreChangesInFamilySearchChangeHistoryView(FamilySearchChangeHistoryView *) override
    {
        return true;
    }
    void familySearchChangeHistoryView(
        FamilySearchChangeHistoryView *, const FamilySearchPersonChangesReadJobResult &change) override
    {
        // Keeps the IDs in the order heard, so a test can see both which change was reported and
        // how often.
        restored.append(change.familySearchID);
    }
    QStringList restored;
};

// Fills a new database with one person linked to the service. The version marked as current is the
// same 2000 that init() sets as his modification on the service. The popover tests need him shown
// as pinned, so both numbers belong together.
void benPinned(ManagedObjectContext *context)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QStringLiteral("Ben"));
    person->setLastName(QStringLiteral("Miller"));
    person->setGender(0);
    person->setFamilySearchID(ben);
    person->setFamilySearchVersionMarkedCurrent(QStringLiteral("2000"));
}

// Ben's history: his birth changed by Carl (restorable, with a reason), his name added by Dora (no
// contributor page, not restorable), and an older change of a relationship.
void fillHistory(FakeFamilySearchServer *server)
{
    // The times fall from the first entry to the last, so rows 0, 1 and 2 of the list are CH-1,
    // CH-2 and CH-3. The tests address the cells by these row numbers.
    server->setChanges(ben,
        {FakeFamilySearchServer::changeEntry(QStringLiteral("CH-1"), QStringLiteral("Birth Changed"),
             1700000000000, QStringLiteral("Carl Contributor"), QStringLiteral("cis.CARL"),
             QStringLiteral("http://gedcomx.org/Birth"), QStringLiteral("C.1"),
             QStringLiteral("Found the parish register"), true, QStringLiteral("3 March 1850")),
            FakeFamilySearchServer::changeEntry(QStringLiteral("CH-2"), QStringLiteral("Name Added"),
                1600000000000, QStringLiteral("Dora"), QString(),
                QStringLiteral("http://gedcomx.org/BirthName"), QStringLiteral("N.1"), QString(), false),
            FakeFamilySearchServer::changeEntry(QStringLiteral("CH-3"), QStringLiteral("Couple Added"),
                1500000000000, QStringLiteral("Carl Contributor"), QStringLiteral("cis.CARL"),
                QStringLiteral("http://gedcomx.org/Couple"), QStringLiteral("R.1"), QString(), true)});
    // Gives Carl an e-mail address and a telephone number. A test that needs other details adds an
    // agent with the same ID afterwards.
    server->addAgent(
        FakeFamilySearchServer::agentObject(QStringLiteral("cis.CARL"), QStringLiteral("Carl Contributor"),
            QStringLiteral("carl.c"), QStringLiteral("carl@b.example"), QStringLiteral("+1 555 0100")));
}

} // namespace

// Each test gets a service of its own from init(), so queued refusals, held answers and counted
// requests do not reach the next test. The helpers return nullptr when a step fails, and the test
// verifies that.
class TestFamilySearchCollaboration : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

    // Signed in, Edit ▸ Persons on Ben, his FamilySearch popover showing him pinned.
    PinnedFamilySearchStatusSubView *openPinnedPopover(EditorPaneTestDatabase &db)
    {
        // Signs in through the coordinator, without the login pane, and before the editor opens,
        // so the editor finds a session when it looks up the person.
        if (!logInDirectly(db.document->familySearchCoordinator()) || !openPersonEditor(db))
            return nullptr;
        // The result of the wait is not used. If the history never becomes available, the checks
        // on the buttons fail later on.
        EditorPaneTestDatabase::waitUntil([&db] {
            EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
            return pane && pane->familySearchPersonStatusController()
                && pane->familySearchPersonStatusController()->changeHistoryAvailable();
        });
        // Fetched again after the wait, since the pane may not have existed when the wait began.
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        ButtonBarButton *button = pane ? pane->familySearchButton() : nullptr;
        if (!button || !EditorPaneTestDatabase::waitUntil([button] { return button->isVisible(); }))
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        auto *status = topmost<FamilySearchPersonStatusViewWidget>();
        // The cast gives nullptr when the popover shows another state of the person, so a result
        // that is not null also proves that he is shown as pinned.
        return status ? qobject_cast<PinnedFamilySearchStatusSubView *>(
                   status->familySearchPersonStatusView()->currentView())
                      : nullptr;
    }

    FamilySearchChangeHistoryView *openHistory(PinnedFamilySearchStatusSubView *pinned)
    {
        // A null popover is accepted, so the helpers can be nested and the test needs a single
        // check for the whole way.
        if (!pinned || !EditorPaneTestDatabase::waitUntil([pinned] {
                return pinned->changeHistoryButton()->isEnabled();
            }))
            return nullptr;
        QTest::mouseClick(pinned->changeHistoryButton(), Qt::LeftButton);
        auto *widget = topmost<FamilySearchChangeHistoryViewWidget>();
        FamilySearchChangeHistoryView *view = widget ? widget->changeHistoryView() : nullptr;
        // The view is returned even if it is still reading when the wait ends, and the checks on
        // its rows then fail in the test.
        if (view)
            EditorPaneTestDatabase::waitUntil([view] { return !view->isReading(); });
        return view;
    }

    FamilySearchDiscussionsView *openDiscussions(PinnedFamilySearchStatusSubView *pinned)
    {
        // Takes a null popover in the same way as openHistory().
        if (!pinned || !EditorPaneTestDatabase::waitUntil([pinned] {
                return pinned->discussionsButton()->isEnabled();
            }))
            return nullptr;
        QTest::mouseClick(pinned->discussionsButton(), Qt::LeftButton);
        if (!waitForVisible<QDialog>(QStringLiteral("FamilySearchDiscussionsViewSheet")))
            return nullptr;
        // The status popover goes, as a click into the sheet would close it.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        FamilySearchDiscussionsView *view = nullptr;
        // The search is repeated on each try, because the view belongs to a sheet and not to the
        // popover that opened it. Only a visible view is taken, and it must have loaded its
        // discussions, or the rows would be checked too early.
        EditorPaneTestDatabase::waitUntil([&view] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (auto *found : top->findChildren<FamilySearchDiscussionsView *>())
                    view = found->isVisible() ? found : view;
            }
            return view
                && view->discussionsController()->state() == FamilySearchDiscussionsController::Loaded;
        });
        return view;
    }

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        // Sets the server pointer, so it has to come before the next line.
        QVERIFY(startService(server, this, false));
        server->setPersonModified(ben, 2000);
    }

    void cleanup()
    {
        // Popovers can lie on top of one another, as with status, history and contributor. Each
        // call closes the topmost one, and the loop ends when there is none left to close. They go
        // before the service they read from is deleted.
        while (BaseFloatingWidget::closeCurrentTopmostWidget()) { }
        delete server;
    }

    // From Ben's pinned popover: the history lists his changes, newest first, with contributors and
    // reasons, read over two pages of the feed. Without a delegate nothing is restorable, yet Carl's
    // changes keep their contributor button; Dora's has none. The contributor button opens Carl's
    // card, whose e-mail button starts a message to him.
    void historyFromThePinnedPopover()
    {
        fillHistory(server);
        // Takes the place of the agent that fillHistory() added under the same ID, this time
        // without a telephone number. The card must therefore show this address and an empty
        // telephone field.
        server->addAgent(FakeFamilySearchServer::agentObject(QStringLiteral("cis.CARL"),
            QStringLiteral("Carl Contributor"), QStringLiteral("carl.c"), QStringLiteral("a@b.example")));
        EditorPaneTestDatabase db(QStringLiteral("History"), benPinned);
        QVERIFY(db.window);
        MailPrograms mail;
        FamilySearchChangeHistoryView *view = openHistory(openPinnedPopover(db));
        QVERIFY(view);
        const int pageSize = FamilySearchPersonChangesReadJob::changesPerPage;
        QVERIFY(pageSize >= 3); // one page here; paging has a test of its own
        QCOMPARE(view->tableView()->model()->rowCount(), 3);
        QCOMPARE(view->cell(0)->changesReadJobResult().title, QStringLiteral("Birth Changed"));
        QCOMPARE(view->cell(0)->changesReadJobResult().reason, QStringLiteral("Found the parish register"));
        QCOMPARE(view->cell(0)->changesReadJobResult().contributorNames, QStringLiteral("Carl Contributor"));
        QVERIFY(
            view->cell(0)->changesReadJobResult().aggregatedContent.contains(QStringLiteral("3 March 1850")));
        QVERIFY(!view->cell(0)->restoreButton());
        QVERIFY(view->cell(0)->agentButton());
        // Row 1 is Dora's change, which came without a contributor ID, so there is no card to
        // open.
        QVERIFY(!view->cell(1)->agentButton());
        QVERIFY(!view->progressIndicator()->isVisible());
        keepScreenshot(view->window(), QStringLiteral("familysearch-change-history"));

        QTest::mouseClick(view->cell(0)->agentButton(), Qt::LeftButton);
        auto *agent = topmost<FamilySearchDisplayAgentViewWidget>();
        QVERIFY(agent);
        FamilySearchDisplayAgentView *card = agent->agentView();
        // The card reads the contributor from the service first, and its container becomes visible
        // only after that.
        QTRY_VERIFY(card->containerView()->isVisible());
        QCOMPARE(card->nameTextField()->text(), QStringLiteral("Carl Contributor"));
        QCOMPARE(card->accountTextField()->text(), QStringLiteral("carl.c"));
        QVERIFY(card->phoneNumberTextField()->text().isEmpty());
        QVERIFY(card->sendEmailButton()->isEnabled());
        QTest::mouseClick(card->sendEmailButton(), Qt::LeftButton);
        // Comparing the whole list checks the address and also that one click started exactly one
        // message.
        QCOMPARE(mail.urls, QList<QUrl> {QUrl(QStringLiteral("mailto:a@b.example"))});
        keepScreenshot(agent->popoverWindow(), QStringLiteral("familysearch-contributor"));
    }

    // A history the service refuses to read says why, not that there were no changes.
    void failedReadShowsTheReason()
    {
        fillHistory(server);
        EditorPaneTestDatabase db(QStringLiteral("Refused"), benPinned);
        QVERIFY(db.window);
        PinnedFamilySearchStatusSubView *pinned = openPinnedPopover(db);
        QVERIFY(pinned);
        // Queued only after the popover is open, so that the refusal meets the read of the history
        // view and not a request made while the popover was being filled.
        server->queueResponse("GET", changesPath,
            LoopbackHttpServer::text(503, R"({"errors":[{"code":503,"message":"The history is resting."}]})",
                "application/x-fs-v1+json"));
        FamilySearchChangeHistoryView *view = openHistory(pinned);
        QVERIFY(view);
        QCOMPARE(view->tableView()->model()->rowCount(), 0);
        // With no rows, the text for an empty list is where the reason has to appear. The next
        // check makes sure that it is not the usual text for a person without changes.
        QVERIFY(view->tableView()->emptyListInformativeString().contains(QStringLiteral("resting")));
        QVERIFY(view->tableView()->emptyListInformativeString()
            != L("FamilySearch", "_FamilySearchChangeHistoryView_NoChangesFound"));
        QVERIFY(!view->progressIndicator()->isVisible());
    }

    // With a delegate that allows it: the non-restorable change still keeps the button area free. A
    // restore asks first (the first click sends nothing), then restores: the list empties with the spinner,
    // the delegate hears once and the history is read again. A refused restore shows the service's
    // reason and reads the history again; the delegate hears nothing of it.
    void restoreAsksThenRestores()
    {
        fillHistory(server);
        EditorPaneTestDatabase db(QStringLiteral("Restore"), benPinned);
        QVERIFY(db.window);
        // The view is built by hand here, because the test has to supply its own delegate.
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        RestoringDelegate delegate;
        // Declared after the delegate and the database, so it is destroyed before them. The view
        // is its child and goes with it, and so never outlives the delegate or the coordinator it
        // was given.
        QWidget container;
        container.resize(659, 330);
        auto *view = new FamilySearchChangeHistoryView(
            &container, ben, db.document->familySearchCoordinator(), {}, {});
        // No layout manages the view, so it gets its size by hand. The width matters, because the
        // row heights below are measured from it.
        view->resize(container.size());
        view->setDelegate(&delegate, &delegate);
        container.show();
        QTRY_VERIFY(!view->isReading());
        QCOMPARE(view->tableView()->model()->rowCount(), 3);
        QVERIFY(view->cell(0)->restoreButton());
        // The delegate allows restoring, but the service marks CH-2 as not restorable, and both
        // are needed for the button.
        QVERIFY(!view->cell(1)->restoreButton());
        // The height of the row without a restore button must still be the one computed for this
        // view, or its text would run into the area kept for buttons.
        QCOMPARE(view->tableView()->rowHeight(1),
            FamilySearchChangeHistoryViewTableViewCell::requiredHeightForWidth(
                view->tableView()->viewport()->width(), view->cell(1)->changesReadJobResult(), view));
        // Counted here because opening the view has already caused reads. The later checks expect
        // exactly one more read after each restore.
        const int reads = requestCount(server, "GET", changesPath);

        // The first click only asks, in the button.
        QTest::mouseClick(view->cell(0)->restoreButton(), Qt::LeftButton);
        QCOMPARE(view->cell(0)->restoreButton()->text(), QStringLiteral("Really Restore?"));
        // Gives a request sent too early the time to arrive before the list of restored changes is
        // checked.
        QTest::qWait(100);
        QVERIFY(server->restoredChanges().isEmpty());
        QVERIFY(!view->isRestoring());

        // The path is only the beginning of the restore address, so it covers whichever change is
        // restored. Holding the answer keeps the restore running long enough to look at the state
        // in between.
        server->holdAnswers(QStringLiteral("/platform/tree/changes/"));
        QTest::mouseClick(view->cell(0)->restoreButton(), Qt::LeftButton);
        QTRY_VERIFY(view->isRestoring());
        QCOMPARE(view->tableView()->model()->rowCount(), 0);
        QVERIFY(view->progressIndicator()->isVisibleTo(view));
        // A second restore while one runs does nothing.
        view->restoreChange(
            view->changeResults().value_or(QList<FamilySearchPersonChangesReadJobResult>()).value(0));
        server->releaseHeldAnswers();
        QTRY_COMPARE(delegate.restored, QStringList {QStringLiteral("CH-1")});
        QTRY_VERIFY(!view->isReading() && !view->isRestoring());
        // A single entry shows that the second call above sent nothing.
        QCOMPARE(server->restoredChanges(), QStringList {QStringLiteral("CH-1")});
        QCOMPARE(requestCount(server, "GET", changesPath), reads + 1);
        QCOMPARE(view->tableView()->model()->rowCount(), 3);

        // Only the restore of CH-3 is refused. It is the third row and is marked as restorable, so
        // it has a button to click.
        server->queueResponse("POST", QStringLiteral("/platform/tree/changes/CH-3/restore"),
            LoopbackHttpServer::text(409,
                R"({"errors":[{"code":409,"message":"The couple changed since."}]})",
                "application/x-fs-v1+json"));
        // The first click turns the button into the question, the second one sends the restore.
        QTest::mouseClick(view->cell(2)->restoreButton(), Qt::LeftButton);
        QTest::mouseClick(view->cell(2)->restoreButton(), Qt::LeftButton);
        QMessageBox *alert = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(alert);
        QVERIFY(alert->informativeText().contains(QStringLiteral("couple changed since")));
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        // Reading again after a refusal matters, since the list was emptied when the restore began
        // and would otherwise stay empty.
        QTRY_COMPARE(requestCount(server, "GET", changesPath), reads + 2);
        QTRY_VERIFY(!view->isReading());
        QCOMPARE(view->tableView()->model()->rowCount(), 3);
        QCOMPARE(delegate.restored.size(), 1);
    }

    // From the popover's compare sheet the history offers restoring (the user may change Ben); a
    // restore shows Ben as the service now holds him: the sheet reads him again.
    void compareSheetRestores()
    {
        fillHistory(server);
        EditorPaneTestDatabase db(QStringLiteral("Compare"), benPinned);
        QVERIFY(db.window);
        PinnedFamilySearchStatusSubView *pinned = openPinnedPopover(db);
        QVERIFY(pinned);
        QTRY_VERIFY(pinned->compareButton()->isEnabled());
        QTest::mouseClick(pinned->compareButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchPersonCompareViewSheet")));
        // The status popover is closed first, as in openDiscussions(), so that it is not in the
        // way of clicks into the sheet.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        FamilySearchPersonCompareViewSheet *sheet = nullptr;
        // Keeps the match when sheets of other types follow it in the list.
        for (BaseSheet *open : BaseSheet::openSheetsOnWindow(db.window))
            sheet = qobject_cast<FamilySearchPersonCompareViewSheet *>(open)
                ? qobject_cast<FamilySearchPersonCompareViewSheet *>(open)
                : sheet;
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->changeHistoryButton()->isEnabled());
        QTest::mouseClick(sheet->changeHistoryButton(), Qt::LeftButton);
        auto *widget = topmost<FamilySearchChangeHistoryViewWidget>();
        QVERIFY(widget);
        FamilySearchChangeHistoryView *view = widget->changeHistoryView();
        QTRY_VERIFY(!view->isReading());
        // The test sets no delegate here, so the button shows that the compare sheet itself allows
        // restoring.
        QVERIFY(view->cell(0)->restoreButton());
        QVERIFY(!view->cell(1)->restoreButton());
        // Adds up the reads of the single person and those of the list of persons, because the
        // test does not care which of the two requests the sheet uses to read him again.
        const auto personReads = [this] {
            return requestCount(server, "GET", QStringLiteral("/platform/tree/persons/KWCB-HZV"))
                + requestCount(server, "GET", QStringLiteral("/platform/tree/persons"));
        };
        const int readsBefore = personReads();
        QTest::mouseClick(view->cell(0)->restoreButton(), Qt::LeftButton);
        QTest::mouseClick(view->cell(0)->restoreButton(), Qt::LeftButton);
        QTRY_COMPARE(server->restoredChanges(), QStringList {QStringLiteral("CH-1")});
        // The history must stay open after a restore, so that the user can go on from there.
        QVERIFY(widget->isOpen());
        // Any read beyond the earlier count will do, as the sheet is free to send more than one.
        QTRY_VERIFY(personReads() > readsBefore);
    }

    // The reason sheet shows the history of what is about to change: here Ben's birth (a fact,
    // C.1) only, without restoring.
    void reasonSheetShowsTheChangesOfItsObject()
    {
        fillHistory(server);
        EditorPaneTestDatabase db(QStringLiteral("Reason"), benPinned);
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        // The two lists are the filter, first the kinds of objects and then their IDs. Of the
        // three changes only CH-1 concerns a fact with the ID C.1, while CH-2 is about the name
        // N.1 and CH-3 about the couple R.1.
        auto *sheet = new FamilySearchActionReasonSheet(QStringLiteral("Change the birth"), QVariant(), ben,
            {QStringLiteral("fact")}, {QStringLiteral("C.1")}, db.document->familySearchCoordinator(),
            nullptr, nullptr);
        sheet->openAsSheetModalForWindow(db.window);
        // The sheet hands its history out as a more general type, so the cast is needed to reach
        // the table and its cells.
        auto *view = qobject_cast<FamilySearchChangeHistoryView *>(sheet->familySearchChangeHistoryView());
        QVERIFY(view);
        QTRY_VERIFY(!view->isReading());
        QCOMPARE(view->tableView()->model()->rowCount(), 1);
        QCOMPARE(view->cell(0)->changesReadJobResult().familySearchID, QStringLiteral("CH-1"));
        // The service marks CH-1 as restorable, so it is the reason sheet that keeps the button
        // away.
        QVERIFY(!view->cell(0)->restoreButton());
        sheet->close();
    }

    // The whole feed is read, page after page, and a second view given those changes shows them at
    // once without reading; the filter keeps the changes of the kinds and objects asked for.
    void pagedFeedPreReadAndFiltered()
    {
        // Builds 120 changes, each one second older than the one before, so the newest comes first
        // and the index equals the row. Odd indices are deaths and even ones names, and the object
        // IDs run O.0, O.1, O.2 and start over.
        QList<QJsonObject> entries;
        for (int index = 0; index < 120; ++index)
            entries.append(FakeFamilySearchServer::changeEntry(QStringLiteral("CH-%1").arg(index),
                QStringLiteral("Change %1").arg(index), 1700000000000 - index * 1000, QStringLiteral("Carl"),
                QString(),
                index % 2 ? QStringLiteral("http://gedcomx.org/Death")
                          : QStringLiteral("http://gedcomx.org/BirthName"),
                QStringLiteral("O.%1").arg(index % 3), QString(), false));
        server->setChanges(ben, entries);
        EditorPaneTestDatabase db(QStringLiteral("Paged"), benPinned);
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        // Never shown in this test. It is declared before both views, so they are destroyed first
        // and leave its list of children before it goes.
        QWidget container;
        FamilySearchChangeHistoryView view(&container, ben, db.document->familySearchCoordinator(), {}, {});
        QTRY_VERIFY(!view.isReading());
        QCOMPARE(view.changeResults()->size(), 120);
        // The 120 changes take exactly three reads. A different changesPerPage can change this
        // number, and the test would have to follow.
        QCOMPARE(requestCount(server, "GET", changesPath), 3);
        QCOMPARE(view.changeResults()->last().title, QStringLiteral("Change 119"));

        const int reads = requestCount(server, "GET", changesPath);
        // This constructor is handed the changes instead of reading them, so the filter works on
        // what is already there.
        FamilySearchChangeHistoryView preRead(&container, ben, *view.changeResults(),
            db.document->familySearchCoordinator(), {QStringLiteral("name")}, {QStringLiteral("O.0")});
        QVERIFY(!preRead.isReading());
        // The container is not shown, so isVisible() would be false in any case. isVisibleTo()
        // tells whether the indicator would appear if the view were shown.
        QVERIFY(!preRead.progressIndicator()->isVisibleTo(&preRead));
        // Even indices are names; of those, every third is about O.0: 0, 6, 12, … 114.
        QCOMPARE(preRead.changeResults()->size(), 20);
        // The second kept change is index 6, because 2 and 4 are names about O.2 and O.1. The
        // filter leaves the order as it was.
        QCOMPARE(preRead.changeResults()->at(1).title, QStringLiteral("Change 6"));
        // Leaves time for an unwanted read to reach the service before the count is compared.
        QTest::qWait(100);
        QCOMPARE(requestCount(server, "GET", changesPath), reads);
    }

    // A contributor's card fills only what the service gives; only a plain address becomes a
    // message, and a refused read says so.
    void contributorCard_data()
    {
        // Each row holds an address as the service might give it and whether a message to it may
        // be started. In a mailto address a question mark begins header fields and an ampersand
        // adds another, so an e-mail address containing them would change more than the recipient.
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("sendable");
        QTest::newRow("plain") << QStringLiteral("a@b.example") << true;
        QTest::newRow("extra recipient") << QStringLiteral("a@b.example?bcc=x@y") << false;
        QTest::newRow("header") << QStringLiteral("a@b.example&subject=x") << false;
        QTest::newRow("line break") << QStringLiteral("a@b.example\nBcc: x@y") << false;
        QTest::newRow("two at") << QStringLiteral("a@b@c") << false;
        QTest::newRow("none") << QString() << false;
    }

    void contributorCard()
    {
        QFETCH(QString, email);
        QFETCH(bool, sendable);
        // The account name is left empty, which the card has to show as an empty field beside the
        // filled ones.
        server->addAgent(
            FakeFamilySearchServer::agentObject(QStringLiteral("cis.ERIK"), QStringLiteral("Erik"), QString(),
                email, QStringLiteral("+1 555 0199"), QStringLiteral("1 Main St")));
        EditorPaneTestDatabase db(QStringLiteral("Card"), benPinned);
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        MailPrograms mail;
        QWidget container;
        FamilySearchDisplayAgentView card(
            &container, QStringLiteral("cis.ERIK"), db.document->familySearchCoordinator());
        // isHidden() tells whether the card itself keeps the container hidden. isVisible() would
        // stay false, because the outer widget is never shown.
        QTRY_VERIFY(!card.containerView()->isHidden());
        QCOMPARE(card.nameTextField()->text(), QStringLiteral("Erik"));
        QCOMPARE(card.phoneNumberTextField()->text(), QStringLiteral("+1 555 0199"));
        QCOMPARE(card.mailingAddressTextField()->text(), QStringLiteral("1 Main St"));
        QVERIFY(card.accountTextField()->text().isEmpty());
        QCOMPARE(card.sendEmailButton()->isEnabled(), sendable);
        // Called directly and not through the button, so the method has to refuse a bad address
        // itself and cannot rely on the button being disabled.
        card.sendEmail();
        QCOMPARE(mail.urls.size(), sendable ? 1 : 0);

        // No agent with this ID was added, so the service answers with an error. The container has
        // to appear in this case too, as it carries the text about the failure.
        FamilySearchDisplayAgentView unknown(
            &container, QStringLiteral("cis.NOBODY"), db.document->familySearchCoordinator());
        QTRY_VERIFY(!unknown.containerView()->isHidden());
        QVERIFY(unknown.failureTextField()->text().contains(QStringLiteral("No such contributor")));
        QVERIFY(!unknown.sendEmailButton()->isEnabled());
    }

    // Ben's discussions from his pinned popover: none chosen at first. The second is chosen and
    // answered; after the reload it is still chosen and the field is empty. A refused post keeps
    // the text. An empty comment sends nothing. The user's own discussion is deleted after the
    // question; then the first one is chosen.
    void discussions()
    {
        // Carl's discussion is the newer one and becomes row 0, the user's own is row 1. Only
        // Carl's has a comment at the start.
        server->addDiscussion(ben, QStringLiteral("DS-1"), QStringLiteral("Which Ben?"),
            QStringLiteral("Two Bens were born in Soest that year."), QStringLiteral("cis.CARL"),
            1700000000000);
        server->addDiscussion(ben, QStringLiteral("DS-2"), QStringLiteral("Baptism record"),
            QStringLiteral("I found his baptism."), QStringLiteral("cis.MMM.RX9"), 1600000000000);
        server->addDiscussionComment(QStringLiteral("DS-1"), QStringLiteral("CM-1"),
            QStringLiteral("The elder one."), QStringLiteral("cis.CARL"), 1700000100000);
        server->addAgent(FakeFamilySearchServer::agentObject(
            QStringLiteral("cis.CARL"), QStringLiteral("Carl Contributor")));
        server->addAgent(FakeFamilySearchServer::agentObject(
            QStringLiteral("cis.MMM.RX9"), QStringLiteral("Ann Kinweave")));
        EditorPaneTestDatabase db(QStringLiteral("Discussions"), benPinned);
        QVERIFY(db.window);
        FamilySearchDiscussionsView *view = openDiscussions(openPinnedPopover(db));
        QVERIFY(view);
        QCOMPARE(view->discussionsTableView()->model()->rowCount(), 2);
        QVERIFY(!view->selectedDiscussion());
        // With no discussion chosen the list of comments stays without a text. Once a discussion
        // without comments is chosen, a text appears, so the user can tell the two cases apart.
        QVERIFY(view->commentsTableView()->emptyListInformativeString().isEmpty());
        QVERIFY(!view->commentResponseButton()->isEnabled());

        clickRow(view->discussionsTableView(), 1);
        QTRY_VERIFY(view->selectedDiscussion());
        QCOMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-2"));
        // The user wrote DS-2, and only for such a discussion is deleting offered. DS-1 is checked
        // for the opposite further down.
        QVERIFY(view->deleteDiscussionButton()->isEnabled());
        QVERIFY(!view->commentsTableView()->emptyListInformativeString().isEmpty());

        // Refused: the text stays.
        server->queueResponse("POST", QStringLiteral("/platform/discussions/discussions/DS-2/comments"),
            LoopbackHttpServer::text(503, R"({"errors":[{"code":503,"message":"Comments are closed."}]})",
                "application/x-fs-v1+json"));
        QTest::keyClicks(view->commentResponseTextView(), QStringLiteral("Born 3 March."));
        QTest::mouseClick(view->commentResponseButton(), Qt::LeftButton);
        QMessageBox *alert = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(alert);
        QVERIFY(alert->informativeText().contains(QStringLiteral("Comments are closed")));
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        QCOMPARE(view->commentResponseTextView()->toPlainText(), QStringLiteral("Born 3 March."));
        QVERIFY(server->commentsOf(QStringLiteral("DS-2")).isEmpty());

        // The queued refusal has been used up, so the same text sent again is accepted. The click
        // waits for the button, since a click on a disabled one would be lost.
        QTRY_VERIFY(view->commentResponseButton()->isEnabled());
        QTest::mouseClick(view->commentResponseButton(), Qt::LeftButton);
        QTRY_COMPARE(server->commentsOf(QStringLiteral("DS-2")).size(), 1);
        // Loaded alone is not enough, because the state can still be the one from before the
        // reload. The number of comments shows that the new data has arrived.
        EditorPaneTestDatabase::waitUntil([view] {
            return view->discussionsController()->state() == FamilySearchDiscussionsController::Loaded
                && view->commentsTableView()->model()->rowCount() == 1;
        });
        QCOMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-2"));
        QCOMPARE(view->commentsTableView()->model()->rowCount(), 1);
        QVERIFY(view->commentResponseTextView()->toPlainText().isEmpty());
        // The title carries the number of comments, which was 0 and is now 1, so the reload has
        // also renewed the discussion and not just its comments.
        QCOMPARE(FamilySearchDiscussionsViewDiscussionCell::titleText(*view->selectedDiscussion()),
            QStringLiteral("Baptism record (1)"));
        keepScreenshot(view->window(), QStringLiteral("familysearch-discussions"));

        // A repeated report of the same state changes nothing on screen.
        const int handled = view->handledStateChanges();
        // Reports the state by hand as the controller would. The counter must not move, since
        // handling the report again could disturb the selection or a text being typed.
        view->familySearchDiscussionsControllerDidChangeState(view->discussionsController());
        QCOMPARE(view->handledStateChanges(), handled);
        QCOMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-2"));

        // The user's own comment can be deleted, after the question.
        QVERIFY(!view->deleteCommentButton()->isEnabled());
        clickRow(view->commentsTableView(), 0);
        QTRY_VERIFY(view->selectedComment());
        QVERIFY(view->deleteCommentButton()->isEnabled());
        QTest::mouseClick(view->deleteCommentButton(), Qt::LeftButton);
        // This question is a popover of the program and not a QMessageBox, so it is looked up
        // among the floating widgets and its button inside the popover's window.
        auto *commentQuestion = topmost<AlertBoxWidget>();
        QVERIFY(commentQuestion);
        QTest::mouseClick(
            buttonTitledIn(commentQuestion->popoverWindow(), QStringLiteral("Delete")), Qt::LeftButton);
        QTRY_VERIFY(server->commentsOf(QStringLiteral("DS-2")).isEmpty());
        // A reload may leave nothing chosen for a moment, so the wait also asks for a chosen
        // discussion before the next line reads its ID.
        EditorPaneTestDatabase::waitUntil([view] {
            return view->discussionsController()->state() == FamilySearchDiscussionsController::Loaded
                && view->selectedDiscussion() && view->commentsTableView()->model()->rowCount() == 0;
        });
        QCOMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-2"));

        // Empty: nothing goes out.
        const int posts =
            requestCount(server, "POST", QStringLiteral("/platform/discussions/discussions/DS-2/comments"));
        // Spaces alone count as an empty comment.
        QTest::keyClicks(view->commentResponseTextView(), QStringLiteral("   "));
        QTest::mouseClick(view->commentResponseButton(), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(
            requestCount(server, "POST", QStringLiteral("/platform/discussions/discussions/DS-2/comments")),
            posts);

        // Carl's discussion is not the user's to delete.
        clickRow(view->discussionsTableView(), 0);
        QTRY_COMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-1"));
        QVERIFY(!view->deleteDiscussionButton()->isEnabled());
        clickRow(view->discussionsTableView(), 1);
        QTRY_COMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-2"));
        QTest::mouseClick(view->deleteDiscussionButton(), Qt::LeftButton);
        auto *question = topmost<AlertBoxWidget>();
        QVERIFY(question);
        // Cancel is tried first and must leave both discussions on the service. After that the
        // same button has to ask again.
        QTest::mouseClick(
            buttonTitledIn(question->popoverWindow(), QStringLiteral("Cancel")), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(server->discussionIDsOf(ben).size(), 2);
        QTest::mouseClick(view->deleteDiscussionButton(), Qt::LeftButton);
        question = topmost<AlertBoxWidget>();
        QVERIFY(question);
        QTest::mouseClick(
            buttonTitledIn(question->popoverWindow(), QStringLiteral("Delete")), Qt::LeftButton);
        // Checks the service first and the view afterwards, because the list on screen follows
        // only with the reload.
        QTRY_COMPARE(server->discussionIDsOf(ben), QStringList {QStringLiteral("DS-1")});
        EditorPaneTestDatabase::waitUntil([view] {
            return view->discussionsController()->state() == FamilySearchDiscussionsController::Loaded
                && view->discussionsTableView()->model()->rowCount() == 1;
        });
        QVERIFY(view->selectedDiscussion());
        // The chosen discussion is gone, so the choice must move to one that still exists.
        QCOMPARE(view->selectedDiscussion()->familySearchID, QStringLiteral("DS-1"));
    }

    // Discussions the service refuses to read: the sheet closes and the reason shows.
    void refusedDiscussionsCloseTheSheet()
    {
        server->addDiscussion(ben, QStringLiteral("DS-1"), QStringLiteral("Which Ben?"),
            QStringLiteral("Two."), QStringLiteral("cis.CARL"), 1700000000000);
        EditorPaneTestDatabase db(QStringLiteral("RefusedDiscussions"), benPinned);
        QVERIFY(db.window);
        PinnedFamilySearchStatusSubView *pinned = openPinnedPopover(db);
        QVERIFY(pinned);
        // openDiscussions() is not used here, since it waits for a sheet that has loaded, and this
        // one never gets that far.
        QTRY_VERIFY(pinned->discussionsButton()->isEnabled());
        // The refusal is for the discussion itself. It is queued once the button is enabled, so
        // that it is not used up by a request made earlier.
        server->queueResponse("GET", QStringLiteral("/platform/discussions/discussions/DS-1"),
            LoopbackHttpServer::text(503, R"({"errors":[{"code":503,"message":"Discussions are resting."}]})",
                "application/x-fs-v1+json"));
        QTest::mouseClick(pinned->discussionsButton(), Qt::LeftButton);
        QMessageBox *alert = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(alert);
        QVERIFY(alert->informativeText().contains(QStringLiteral("resting")));
        // Looks for the sheet by name among the visible windows. Holding a pointer would not do,
        // as the sheet goes away by itself.
        const auto sheetShown = [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible()
                    && top->objectName() == QLatin1String("FamilySearchDiscussionsViewSheet"))
                    return true;
            }
            return false;
        };
        // The sheet has to disappear while the alert is still open, so its closing does not depend
        // on the user answering the alert.
        QTRY_VERIFY(!sheetShown());
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
    }

    // A new discussion: empty texts send nothing; a refused one brings the form back with its texts
    // and the post button enabled; an accepted one is linked to the person and listed.
    void newDiscussion()
    {
        EditorPaneTestDatabase db(QStringLiteral("NewDiscussion"), benPinned);
        QVERIFY(db.window);
        // One discussion exists already, so an accepted post takes the number from one to two.
        server->addDiscussion(ben, QStringLiteral("DS-1"), QStringLiteral("Which Ben?"),
            QStringLiteral("Two."), QStringLiteral("cis.CARL"), 1700000000000);
        FamilySearchDiscussionsView *view = openDiscussions(openPinnedPopover(db));
        QVERIFY(view);
        QTest::mouseClick(view->newDiscussionButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchDiscussionCreateViewSheet")));
        FamilySearchDiscussionCreateViewSheet *sheet = nullptr;
        // The form opens from the discussions sheet and may be attached to that window, so the
        // sheets of all windows are searched and not only those of the database window.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (BaseSheet *open : BaseSheet::openSheetsOnWindow(top))
                sheet = qobject_cast<FamilySearchDiscussionCreateViewSheet *>(open)
                    ? qobject_cast<FamilySearchDiscussionCreateViewSheet *>(open)
                    : sheet;
        }
        QVERIFY(sheet);
        FamilySearchDiscussionCreateView *form = sheet->discussionCreateView();
        QTest::keyClicks(form->titleTextField(), QStringLiteral("Death place"));
        // The title is filled in but the details are not, so this also shows that one text alone
        // is not enough.
        QTest::mouseClick(sheet->postButton(), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(sheet->postButton()->isEnabled());
        QVERIFY(form->containerView()->isVisible());
        QCOMPARE(requestCount(server, "POST", QStringLiteral("/platform/discussions/discussions")), 0);

        form->detailsTextView()->setPlainText(QStringLiteral("Soest or Hamm?"));
        server->queueResponse("POST", QStringLiteral("/platform/discussions/discussions"),
            LoopbackHttpServer::text(503, R"({"errors":[{"code":503,"message":"Discussions are resting."}]})",
                "application/x-fs-v1+json"));
        QTest::mouseClick(sheet->postButton(), Qt::LeftButton);
        // Checked right after the click, before the test waits and an answer can be handled. A
        // disabled button keeps a second click from posting the discussion twice.
        QVERIFY(!sheet->postButton()->isEnabled());
        QMessageBox *alert = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(alert);
        QVERIFY(alert->informativeText().contains(QStringLiteral("resting")));
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        // The form comes back only after the failure has been handled, so the button is waited for
        // before the texts are checked.
        QTRY_VERIFY(sheet->postButton()->isEnabled());
        QVERIFY(form->containerView()->isVisible());
        QCOMPARE(form->titleTextField()->text(), QStringLiteral("Death place"));

        // The texts are not typed again: what the refused post left in the form is sent as it is.
        QTest::mouseClick(sheet->postButton(), Qt::LeftButton);
        // Asks the service for the discussions of this person, so it passes only when the new one
        // has been linked to him and not merely created.
        QTRY_COMPARE(server->discussionIDsOf(ben).size(), 2);
        EditorPaneTestDatabase::waitUntil([view] {
            return view->discussionsController()->state() == FamilySearchDiscussionsController::Loaded
                && view->discussionsTableView()->model()->rowCount() == 2;
        });
        QCOMPARE(view->discussionsTableView()->model()->rowCount(), 2);
    }

    // The row heights repeat the drawing's layout: the change cell keeps 128 for its buttons where
    // a row has any, wraps title and content in half the rest, and adds the reason below; the
    // discussion cell counts the " (n)" of its title.
    void rowHeights()
    {
        // Starts without a contributor ID and without a reason, so the first height contains
        // neither a button area nor a reason.
        FamilySearchPersonChangesReadJobResult change;
        change.title = QStringLiteral("Birth Changed");
        change.displayDate = QStringLiteral("1 Jan 2020");
        change.contributorNames = QStringLiteral("Carl");
        change.aggregatedContent = QStringLiteral("Birth: 3 March 1850, Soest");
        using Cell = FamilySearchChangeHistoryViewTableViewCell;
        // Measures text with the function the expected heights are built on, up to a height of
        // 1000, so the sums below hold for whatever fonts the machine has.
        const auto h = [](const QString &text, const QFont &font, int width) {
            return FamilySearchSourceCellView::measuredHeight(text, font, width, 1000);
        };
        const int width = 600;
        // No button area is taken off here, so each of the two columns is 600 / 2 - 20 = 280 wide.
        const int column = (width - 0) / 2 - 20;
        // The left column stacks title, date and contributor with a gap of 6 after the title, and
        // the right one holds the content. The taller column decides, and 12 is added as margin.
        const int bare = std::max(h(change.title, Cell::largeBoldFont(), column) + 6
                                 + h(change.displayDate, Cell::normalFont(), column)
                                 + h(change.contributorNames, Cell::normalFont(), column),
                             h(change.aggregatedContent, Cell::normalFont(), column))
            + 12;
        QCOMPARE(Cell::requiredHeightForWidth(width, change, nullptr), bare);
        change.reason = QStringLiteral("Found the parish register of Soest, page 12, entry 4.");
        // The reason runs below both columns at 600 - 20 = 580 and adds its own height and a gap
        // of 6.
        QCOMPARE(Cell::requiredHeightForWidth(width, change, nullptr),
            bare + h(change.reason, Cell::normalFont(), width - 20) + 6);
        // With a contributor the button area is kept: narrower columns, never lower.
        change.agentID = QStringLiteral("cis.CARL");
        // With the 128 for the buttons taken off, a column is (600 - 128) / 2 - 20 = 216 wide
        // instead of 280.
        const int narrow = (width - 128) / 2 - 20;
        // A title that needs one more line in the narrower column.
        change.title = QStringLiteral("Birth");
        // Lengthens the title word by word until it needs more height at 216 than at 280. Without
        // such a title both widths could give the same height, and the test would not notice a
        // wrong one. The limit of 400 characters ends the loop if no such title is found, and the
        // check below then fails.
        while (change.title.size() < 400
            && h(change.title, Cell::largeBoldFont(), narrow)
                <= h(change.title, Cell::largeBoldFont(), column))
            change.title += QStringLiteral(" changed");
        QVERIFY(
            h(change.title, Cell::largeBoldFont(), narrow) > h(change.title, Cell::largeBoldFont(), column));
        // The reason gets narrower as well, 600 - 128 - 20 = 452, because the button area is kept
        // free over the full height of the row.
        QCOMPARE(Cell::requiredHeightForWidth(width, change, nullptr),
            std::max(h(change.title, Cell::largeBoldFont(), narrow) + 6
                    + h(change.displayDate, Cell::normalFont(), narrow)
                    + h(change.contributorNames, Cell::normalFont(), narrow),
                h(change.aggregatedContent, Cell::normalFont(), narrow))
                + h(change.reason, Cell::normalFont(), width - 128 - 20) + 6 + 12);

        using Discussion = FamilySearchDiscussionsViewDiscussionCell;
        DiscussionFamilySearchEntry discussion;
        discussion.title = QStringLiteral("Which Ben of Soest");
        discussion.details = QStringLiteral("Two were born that year.");
        // No view is handed to the measuring call below, so the ID itself stands in for the
        // contributor's name and is measured as such.
        discussion.contributorID = QStringLiteral("Carl");
        discussion.modified = 1700000000000;
        // Find a width where the count wraps the title onto a second line.
        int wrapWidth = 0;
        // Tries widths from 60 up and stops at the first where the title with its count is higher
        // than the title alone. At that width a cell that forgot the count would come out too low.
        // The text is 16 narrower than the row.
        for (int candidate = 60; candidate < 400 && !wrapWidth; ++candidate) {
            discussion.numberOfComments = 12;
            const int inner = candidate - 16;
            if (h(Discussion::titleText(discussion), Discussion::titleFont(), inner)
                > h(discussion.title, Discussion::titleFont(), inner))
                wrapWidth = candidate;
        }
        // Without such a width the comparison below would prove nothing about the count.
        QVERIFY(wrapWidth > 0);
        const int inner = wrapWidth - 16;
        // Title with count, details, contributor and time are stacked at the inner width, and 40
        // is the fixed space around and between them.
        QCOMPARE(Discussion::requiredHeightForDiscission(discussion, wrapWidth, nullptr),
            h(QStringLiteral("Which Ben of Soest (12)"), Discussion::titleFont(), inner)
                + h(discussion.details, Discussion::detailFont(), inner)
                + h(QStringLiteral("Carl"), Discussion::contributorFont(), inner)
                + h(discussion.userReadableUpdatedTime(), Discussion::timeFont(), inner) + 40);

        using Comment = FamilySearchDiscussionsViewCommentsCell;
        DiscussionCommentFamilySearchEntry comment;
        comment.text = QStringLiteral("The elder one, baptised in St. Petri.");
        comment.contributorID = QStringLiteral("Carl");
        comment.created = 1700000100000;
        // The texts are measured at 200 - 16 = 184. A comment has three of them, and the fixed
        // space is 32 instead of the 40 of a discussion.
        QCOMPARE(Comment::requiredHeightForDiscissionComment(comment, 200, nullptr),
            h(comment.text, Comment::commentFont(), 184)
                + h(QStringLiteral("Carl"), Comment::contributorFont(), 184)
                + h(comment.userReadableCreatedTime(), Comment::timeFont(), 184) + 32);
    }
};

// Three classes in this source file carry Q_OBJECT, the two helpers at the top as well as the test
// class, and the moc output included at the end serves all of them.
KW_TEST_MAIN(TestFamilySearchCollaboration)
#include "tst_familysearchcollaboration.moc"
