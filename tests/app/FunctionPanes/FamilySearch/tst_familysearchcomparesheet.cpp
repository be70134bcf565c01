/*
 * Drives the FamilySearch compare sheet, its controller, the match popover, the pin-to-identifier
 * view and the reason sheet against a fake server, through clicks, key presses and tree actions.
 * Each test gets a fresh server, then builds a database window or a bare ManagedObjectContext and
 * logs a coordinator in before it opens what it checks. Slots ending in _data supply the rows for
 * the test of the same name. Server answers arrive through the event loop, so checks that depend
 * on them poll with the QTRY macros, and plain checks follow once the state has settled or where
 * the result is immediate.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/app/FunctionPanes/InteractiveTreeTestData.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareViewSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPinToSpecificFamilySearchIDView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonCompareController.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoAction.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

namespace K = FamilySearchKeys;

using namespace FamilySearchTestWindow;

namespace {

// Lets tests name an expected message by its key, so rewording a text in the string table needs no
// change here.
QString familySearchText(const char *key)
{
    return L("FamilySearch", key);
}

// Stand-ins for the sheets the compare sheet opens, so that its rules show whatever is built.
class StandInDiscussions : public QObject
{
public:
    // The arguments are ignored, but their number, order and types must fit the list given for
    // this class in standInsRegistered().
    StandInDiscussions(const QString &, FamilySearchCoordinator *) { }
};
class StandInSources : public QObject
{
public:
    StandInSources(FamilySearchCoordinator *, int, const QString &, int, Person *) { }
};
class StandInHistory : public BaseFloatingWidget
{
public:
    StandInHistory(FamilySearchCoordinator *, const QString &, QWidget *, QObject *) { }
};
class StandInOrdinances : public QObject
{
public:
    StandInOrdinances(FamilySearchCoordinator *, const QString &, bool) { }
};

// Records what a framework object asking for a reason hears.
class ReasonRecorder : public FamilySearchUserReasonCallback
{
public:
    // Flattens a call into one string: the text "Because" with user data 7 becomes "reason Because
    // 7". An absent reason is written as "(none)", which keeps it distinct from an empty text.
    void userReasonHasBeenEntered(const std::optional<QString> &reason, const QVariant &userData) override
    {
        heard.append(QStringLiteral("reason ") + reason.value_or(QStringLiteral("(none)")) + QLatin1Char(' ')
            + userData.toString());
    }
    void userReasonEntryWasCancelledWithUserData(const QVariant &userData) override
    {
        heard.append(QStringLiteral("cancelled ") + userData.toString());
    }
    // Calls are kept in order, and tests compare the entire list, so a callback that fires twice
    // or an unexpected extra cancellation fails as surely as a missing one.
    QStringList heard;
};

// Records submissions only. The "delegate" prefix keeps its entries apart from those of
// ReasonRecorder, and cancelling leaves the list empty, as the "delegate, cancel" row expects.
class ReasonDelegate : public FamilySearchActionReasonSheetDelegate
{
public:
    void familySearchActionReasonSheetDidSubmitReason(FamilySearchActionReasonSheet *,
        const std::optional<QString> &reason, const QVariant &userData) override
    {
        heard.append(QStringLiteral("delegate ") + reason.value_or(QStringLiteral("(none)"))
            + QLatin1Char(' ') + userData.toString());
    }
    QStringList heard;
};

// Fills a new database with one person who already carries an identifier, which makes him count as
// linked. Tests find him again through startPerson(), so he has to be set as such here.
void benAsRoot(ManagedObjectContext *context)
{
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Miller"));
    ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
    context->setStartPerson(ben);
}

} // namespace

class TestFamilySearchCompareSheet : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;
    // Registrations that standInsRegistered() is about to replace. Empty for tests that do not
    // call it, in which case cleanup() restores nothing.
    QList<ClassRegistry::SavedRegistration> saved;

    // Call this before creating a compare sheet whose buttons are to be tested. The registry is
    // shared by the whole program, so the replacements last until cleanup() puts the old entries
    // back.
    void standInsRegistered()
    {
        for (const char *name :
            {"FamilySearchDiscussionsViewSheet", "FamilySearchManageSourceReferencesViewSheet",
                "FamilySearchChangeHistoryViewWidget", "FamilySearchManageEntryOrdinancesSheet"})
            saved.append(ClassRegistry::savedRegistration(QLatin1String(name)));
        // The template arguments are the concrete class, the base it is created as, and then the
        // constructor arguments. ClassRegistry::create in pinToAnIdentifier() names base and
        // arguments in the same order.
        ClassRegistry::registerClass<StandInDiscussions, QObject, QString, FamilySearchCoordinator *>(
            QStringLiteral("FamilySearchDiscussionsViewSheet"));
        ClassRegistry::registerClass<StandInSources, QObject, FamilySearchCoordinator *, int, QString, int,
            Person *>(QStringLiteral("FamilySearchManageSourceReferencesViewSheet"));
        ClassRegistry::registerClass<StandInHistory, BaseFloatingWidget, FamilySearchCoordinator *, QString,
            QWidget *, QObject *>(QStringLiteral("FamilySearchChangeHistoryViewWidget"));
        ClassRegistry::registerClass<StandInOrdinances, QObject, FamilySearchCoordinator *, QString, bool>(
            QStringLiteral("FamilySearchManageEntryOrdinancesSheet"));
    }

private slots:
    void initTestCase() { setUpTestProgram(); }

    // QtTest runs this before every test function and every data row, so settings and recorded
    // requests do not carry over from one row to the next. If the service does not start, the test
    // body is skipped.
    void init() { QVERIFY(startService(server, this, false)); }

    // Also runs after a test that failed halfway, which is why it undoes things a passing test has
    // already tidied up itself.
    void cleanup()
    {
        // A failed check returns from the test at once and can leave a popover open, which the
        // next test would then find as the topmost widget.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // The exchange empties the member while the loop runs over the old list, so a later
        // cleanup() cannot restore these entries a second time.
        for (const ClassRegistry::SavedRegistration &registration : std::exchange(saved, {}))
            ClassRegistry::restoreRegistration(registration);
        // Coordinators and windows are locals of the tests and are gone by now, so the server
        // outlives everything that talks to it.
        delete server;
    }

    // The interactive tree's compare action on a linked person opens the compare sheet for that
    // person and the person of the tree it is linked to.
    void treeOpensTheCompareSheet()
    {
        EditorPaneTestDatabase db(QStringLiteral("BenAsRoot"), benAsRoot);
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        InteractiveTreePane *pane = InteractiveTreeTestData::openTree(db);
        QVERIFY(pane);
        InteractiveTreeView *tree = pane->interactiveTreeView();
        Person *ben = db.context()->startPerson();
        // The tree fills in its person infos after opening. The result is dereferenced in the loop
        // below, so this wait also serves as the null check.
        QTRY_VERIFY(tree->infoContainer()->infoForPerson(ben));
        // Stays false both when the action is not offered and when perform() reports failure, so
        // the single check after the loop covers the two cases.
        bool compared = false;
        for (const InteractiveTreeViewInfoAction &action :
            tree->infoContainer()->infoForPerson(ben)->availableActions()) {
            if (action.identifier() == QLatin1String(InteractiveTreeEngine::CompareWithFamilySearchAction))
                compared = action.perform();
        }
        QVERIFY(compared);
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("FamilySearchPersonCompareViewSheet"));
        QVERIFY(dialog);
        // The window's open sheets come as base pointers. A sheet of another type keeps the
        // earlier match instead of overwriting it with null.
        FamilySearchPersonCompareViewSheet *sheet = nullptr;
        for (BaseSheet *open : BaseSheet::openSheetsOnWindow(db.window))
            sheet = qobject_cast<FamilySearchPersonCompareViewSheet *>(open)
                ? qobject_cast<FamilySearchPersonCompareViewSheet *>(open)
                : sheet;
        QVERIFY(sheet);
        FamilySearchPersonCompareController *controller = sheet->compareController();
        QCOMPARE(controller->localPerson(), ben);
        QCOMPARE(controller->familySearchID(), QStringLiteral("KWCB-HZV"));
        // Opening the sheet only starts the read. The two side states are compared after the entry
        // has arrived, because until then the service's side is not settled.
        QTRY_VERIFY(controller->familySearchPersonEntry());
        QCOMPARE(controller->localSideState(), int(FamilySearchPersonCompareController::LinkedTogether));
        QCOMPARE(
            controller->familySearchSideState(), int(FamilySearchPersonCompareController::LinkedTogether));
        QVERIFY(sheet->editLocalPersonButton()->isEnabled());
        QVERIFY(sheet->showPersonContextButton()->isEnabled());
        keepScreenshot(dialog, QStringLiteral("familysearch-compare-sheet"));
        // Other Person… offers the linked persons.
        QTest::mouseClick(sheet->selectOtherPersonButton(), Qt::LeftButton);
        auto *choice = qobject_cast<PersonSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(choice);
        // Ben is the only person in this database and has an identifier, so the list holds just
        // him. With nobody linked the button opens nothing, as compareSheetButtons() checks.
        QCOMPARE(choice->personsToDisplay(), QList<Person *> {ben});
        choice->close();
        // Edit closes the sheet and opens the person's editor.
        QPointer<QDialog> closing = dialog;
        QTest::mouseClick(sheet->editLocalPersonButton(), Qt::LeftButton);
        // Closing may hide the dialog or delete it. The QPointer turns null on deletion, so both
        // outcomes pass without touching a dead object.
        QTRY_VERIFY(!closing || !closing->isVisible());
        QTRY_VERIFY(db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == ben);
    }

    // The tree's "show matches" action on a person not linked yet opens the status popover, which
    // lists the person's possible matches.
    void treeShowsMatches()
    {
        // Set before the login and the opening of the tree, so that the first match query for Anna
        // already gets this answer.
        server->setMatches(QStringLiteral("Anna"), {{QStringLiteral("KWCB-HZW"), 0.8}});
        EditorPaneTestDatabase db(QStringLiteral("AnnaAsRoot"), [](ManagedObjectContext *context) {
            // Anna is given no identifier on purpose: the matches action is wanted for a person
            // who is not linked.
            Person *anna = context->createNewPerson();
            anna->setFirstName(QStringLiteral("Anna"));
            context->setStartPerson(anna);
        });
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        InteractiveTreePane *pane = InteractiveTreeTestData::openTree(db);
        QVERIFY(pane);
        InteractiveTreeView *tree = pane->interactiveTreeView();
        Person *anna = db.context()->startPerson();
        QTRY_VERIFY(tree->infoContainer()->infoForPerson(anna));
        bool shown = false;
        for (const InteractiveTreeViewInfoAction &action :
            tree->infoContainer()->infoForPerson(anna)->availableActions()) {
            if (action.identifier() == QLatin1String(InteractiveTreeEngine::ShowFamilySearchMatchesAction))
                shown = action.perform();
        }
        QVERIFY(shown);
        auto *widget =
            qobject_cast<FamilySearchPersonStatusViewWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(widget);
        // The popover may show another sub view until the query is answered. Once this cast
        // succeeds, the static_cast below is known to be valid.
        QTRY_VERIFY(qobject_cast<MatchQueryResultsFamilySearchStatusSubView *>(
            widget->familySearchPersonStatusView()->currentView()));
        auto *matches = static_cast<MatchQueryResultsFamilySearchStatusSubView *>(
            widget->familySearchPersonStatusView()->currentView());
        QCOMPARE(matches->matchQueryResults().size(), qsizetype(1));
        widget->close();
    }

    // Which buttons the compare sheet offers: the service's living persons keep discussions,
    // sources and history private; without a person read there is nothing of it to open; without
    // a local person nothing to edit; ordinances need access, an identifier and permission.
    void compareSheetButtons_data()
    {
        QTest::addColumn<QString>("localName");
        QTest::addColumn<QString>("familySearchID");
        QTest::addColumn<bool>("ordinanceAccess");
        QTest::addColumn<bool>("allowsOrdinances");
        QTest::addColumn<bool>("shareable"); // discussions, sources and history
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("historyVisible");
        QTest::addColumn<bool>("ordinances");
        // The baseline row with everything allowed. "Ordinances not allowed" differs from it in
        // one input, the permission, so only the last expected value changes.
        QTest::newRow("deceased, both sides") << "Ben"
                                              << "KWCB-HZV" << true << true << true << true << true << true;
        // Privacy and ordinances are separate rules: with this identifier the three shared buttons
        // are off, while access and permission still enable ordinances.
        QTest::newRow("living person of the tree")
            << "Ben"
            << "KWQS-BBQ" << true << true << false << true << true << true;
        // The server knows no person under this identifier. The history button is disabled but
        // still visible, since visibility follows the presence of an identifier, not the result of
        // the read.
        QTest::newRow("no person read") << "Ben"
                                        << "KWZZ-000" << false << true << false << true << true << false;
        QTest::newRow("no local person") << ""
                                         << "KWCB-HZV" << false << true << true << false << true << false;
        // An empty identifier hides the history button altogether and also blocks ordinances,
        // although access and permission are both true.
        QTest::newRow("local person, no identifier") << "Anna"
                                                     << "" << true << true << false << true << false << false;
        QTest::newRow("ordinances not allowed")
            << "Ben"
            << "KWCB-HZV" << true << false << true << true << true << false;
    }

    void compareSheetButtons()
    {
        QFETCH(QString, localName);
        QFETCH(QString, familySearchID);
        QFETCH(bool, ordinanceAccess);
        QFETCH(bool, allowsOrdinances);
        standInsRegistered();
        server->setOrdinanceAccess(ordinanceAccess);
        ManagedObjectContext context;
        Person *local = nullptr;
        // An empty name in the row means no local person: the sheet then gets a null pointer, not
        // an unnamed person.
        if (!localName.isEmpty()) {
            local = context.createNewPerson();
            local->setFirstName(localName);
        }
        // Declared after the context it points to, so it is destroyed first.
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        QWidget window;
        window.resize(900, 700);
        window.show();
        auto *sheet =
            new FamilySearchPersonCompareViewSheet(local, familySearchID, &coordinator, allowsOrdinances);
        QPointer<FamilySearchPersonCompareViewSheet> guard = sheet;
        sheet->openAsSheetModalForWindow(&window);
        FamilySearchPersonCompareController *controller = sheet->compareController();
        // Waits for the end of processing rather than for a person entry, because KWZZ-000 ends
        // without one and such a wait would time out. Without an identifier there is no read to
        // wait for.
        if (!familySearchID.isEmpty())
            QTRY_VERIFY(
                controller->familySearchSideState() != FamilySearchPersonCompareController::Processing);
        // QTEST compares with the named column of the current row. One column serves discussions,
        // sources and history, as the three follow the same rule.
        QTEST(sheet->discussionsButton()->isEnabled(), "shareable");
        QTEST(sheet->sourcesButton()->isEnabled(), "shareable");
        QTEST(sheet->changeHistoryButton()->isEnabled(), "shareable");
        QTEST(sheet->editLocalPersonButton()->isEnabled(), "edit");
        // isHidden() tells whether the button itself was hidden, whereas isVisible() would also
        // depend on its parents being shown.
        QTEST(!sheet->changeHistoryButton()->isHidden(), "historyVisible");
        QTEST(sheet->manageOrdinancesButton()->isEnabled(), "ordinances");
        // Family context: for the identifier or the local person, whichever there is.
        QVERIFY(sheet->showPersonContextButton()->isEnabled());
        // Nobody is linked: another person cannot be chosen.
        QTest::mouseClick(sheet->selectOtherPersonButton(), Qt::LeftButton);
        QVERIFY(!BaseFloatingWidget::currentTopmostWidget());
        sheet->close();
        // Closing deletes the sheet through the event loop. Waiting here makes sure it is gone
        // before the window, coordinator and context leave scope.
        QTRY_VERIFY(!guard);
    }

    // Both sides unlinked offer linking; linking reads the tree's person and links the two, and a
    // person of the tree that another local person has counts as linked to another.
    void compareControllerLinksTheSides()
    {
        ManagedObjectContext context;
        Person *anna = context.createNewPerson();
        Person *ben = context.createNewPerson();
        // Prepares the second half of the test, where the controller is pointed at an identifier
        // that belongs to Ben and not to Anna.
        ben->setFamilySearchID(QStringLiteral("KWZP-8K5"));
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        FamilySearchPersonCompareController controller(
            anna, QStringLiteral("KWCB-HZW"), &coordinator, nullptr);
        // Constructing the controller reads nothing. The state becomes Processing only with
        // update(), which returns before the answer is in.
        QCOMPARE(controller.familySearchSideState(), int(FamilySearchPersonCompareController::NoPerson));
        controller.update();
        QCOMPARE(controller.familySearchSideState(), int(FamilySearchPersonCompareController::Processing));
        QTRY_VERIFY(controller.familySearchPersonEntry());
        QCOMPARE(controller.localSideState(), int(FamilySearchPersonCompareController::Unlinked));
        QCOMPARE(controller.familySearchSideState(), int(FamilySearchPersonCompareController::Unlinked));
        controller.pinLocalPersonToFamilySearchPerson();
        // Linking is asynchronous, and the controller's state may follow the model's identifier a
        // little later, so each gets its own wait.
        QTRY_COMPARE(anna->familySearchID(), QStringLiteral("KWCB-HZW"));
        QTRY_COMPARE(
            controller.familySearchSideState(), int(FamilySearchPersonCompareController::LinkedTogether));
        QCOMPARE(controller.localSideState(), int(FamilySearchPersonCompareController::LinkedTogether));

        // Anna now has KWCB-HZW and Ben has KWZP-8K5. Seen from Anna, her own link points
        // elsewhere and the person shown is taken by Ben, so both sides become LinkedToAnother.
        controller.setFamilySearchID(QStringLiteral("KWZP-8K5"));
        controller.update();
        QTRY_VERIFY(controller.familySearchPersonEntry());
        QCOMPARE(controller.localSideState(), int(FamilySearchPersonCompareController::LinkedToAnother));
        QCOMPARE(
            controller.familySearchSideState(), int(FamilySearchPersonCompareController::LinkedToAnother));
    }

    // Linking to an identifier typed in: none typed, one another person has, one the service does
    // not know (the button comes back), then one that is linked (it stays off). A second lookup
    // while the first waits cancels the first.
    void pinToAnIdentifier()
    {
        ManagedObjectContext context;
        Person *anna = context.createNewPerson();
        anna->setFirstName(QStringLiteral("Anna"));
        Person *ben = context.createNewPerson();
        ben->setFirstName(QStringLiteral("Ben"));
        ben->setLastName(QStringLiteral("Miller"));
        ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        // Created through the registry by name and returned as its base class. The static_cast
        // further down relies on this name being registered for
        // FamilySearchPinToSpecificFamilySearchIDViewWidget.
        auto *widget = ClassRegistry::create<BaseFloatingWidget, FamilySearchCoordinator *, Person *>(
            QStringLiteral("FamilySearchPinToSpecificFamilySearchIDViewWidget"), &coordinator, anna);
        QVERIFY(widget);
        QWidget anchor;
        anchor.resize(60, 24);
        anchor.show();
        widget->showAttachedToView(&anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
        FamilySearchPinToSpecificFamilySearchIDView *view =
            static_cast<FamilySearchPinToSpecificFamilySearchIDViewWidget *>(widget)->pinToIDView();
        QVERIFY(view);
        keepScreenshot(view, QStringLiteral("familysearch-pin-to-id"));
        // Presses Return in the field instead of clicking the button. The button is disabled while
        // a lookup runs, and the last part of this test has to start a second lookup during the
        // first.
        const auto lookUp = [view](const QString &id) {
            view->familySearchIDTextField()->setText(id);
            QTest::keyClick(view->familySearchIDTextField(), Qt::Key_Return);
        };
        lookUp(QString());
        QCOMPARE(view->messageTextField()->text(),
            familySearchText("_FamilySearchPinToSpecificFamilySearchIDView_NoFamilySearchIDEntered"));
        // Surrounding spaces and lower case are tolerated: the input is matched to KWCB-HZV, which
        // Ben has, and the message names him. No job exists afterwards, so the conflict is settled
        // locally.
        lookUp(QStringLiteral(" kwcb-hzv "));
        QVERIFY(view->messageTextField()->text().contains(QStringLiteral("Ben Miller")));
        QVERIFY(!view->pinPersonJob());
        // Text that is not shaped like an identifier must be turned down before it becomes part of
        // a request path. The unchanged request count proves that nothing was sent, while the user
        // sees the same message as for an unknown person.
        const int requestsBefore = int(server->requests().size());
        lookUp(QStringLiteral("../users/current"));
        QCOMPARE(view->messageTextField()->text(),
            familySearchText("_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDNotFound"));
        QCOMPARE(int(server->requests().size()), requestsBefore);
        QVERIFY(view->lookupButton()->isEnabled());
        lookUp(QStringLiteral("KWZZ-000"));
        // Well formed but unknown, so this one does go to the server: the button is off right
        // after the key press and comes back with the answer.
        QVERIFY(!view->lookupButton()->isEnabled());
        QTRY_VERIFY(view->lookupButton()->isEnabled());
        QCOMPARE(view->messageTextField()->text(),
            familySearchText("_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDNotFound"));
        QVERIFY(anna->familySearchID().isEmpty());

        // Holding the answers keeps the first lookup pending for as long as needed, so the overlap
        // does not depend on timing.
        server->holdAnswers(QStringLiteral("/platform/tree/persons/"));
        lookUp(QStringLiteral("KWCB-HZW"));
        // Makes sure the first request has reached the server before the second lookup starts.
        QTRY_COMPARE(server->heldAnswerCount(), 1);
        // Cancelling may delete the job, so the check below accepts either a null pointer or a job
        // marked as cancelled.
        QPointer<FamilySearchPinPersonJob> first = view->pinPersonJob();
        lookUp(QStringLiteral("KWZP-8K5"));
        QVERIFY(!first || first->isCancelled());
        server->releaseHeldAnswers();
        // Had the cancelled lookup still taken effect, Anna could have ended up with KWCB-HZW. She
        // must get the identifier typed last.
        QTRY_COMPARE(anna->familySearchID(), QStringLiteral("KWZP-8K5"));
        QCOMPARE(view->messageTextField()->text(),
            familySearchText("_FamilySearchPinToSpecificFamilySearchIDView_DidAssignFamilySearchID"));
        QVERIFY(!view->lookupButton()->isEnabled());
        QVERIFY(view->progressIndicator()->isHidden());
        widget->close();
    }

    // The reason for a change: the callback object hears the text, or none; Cancel and a logout
    // tell it the user gave up; a delegate hears only when there is no callback object.
    void reasonSheetAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<bool>("withDelegate");
        QTest::addColumn<QStringList>("callbackHeard");
        QTest::addColumn<QStringList>("delegateHeard");
        // Both receivers are passed, and the empty delegate list shows that the callback takes
        // precedence. The 7 is the user data handed to the sheet, returned unchanged.
        QTest::newRow("submit") << "submit" << true << true << QStringList {"reason Because 7"}
                                << QStringList {};
        // "Because" is typed in this row as well, so "(none)" shows that the no-reason button
        // ignores text already in the field.
        QTest::newRow("no reason") << "none" << true << false << QStringList {"reason (none) 7"}
                                   << QStringList {};
        QTest::newRow("cancel") << "cancel" << true << true << QStringList {"cancelled 7"} << QStringList {};
        QTest::newRow("logout") << "logout" << true << false << QStringList {"cancelled 7"} << QStringList {};
        QTest::newRow("delegate only")
            << "submit" << false << true << QStringList {} << QStringList {"delegate Because 7"};
        QTest::newRow("delegate, cancel") << "cancel" << false << true << QStringList {} << QStringList {};
    }

    void reasonSheetAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, withCallback);
        QFETCH(bool, withDelegate);
        ManagedObjectContext context;
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        // Both receivers are handed over as plain pointers, so they are declared before the sheet
        // is created and live until the test has seen it deleted.
        ReasonRecorder callback;
        ReasonDelegate delegate;
        QWidget window;
        window.resize(600, 500);
        window.show();
        auto *sheet = new FamilySearchActionReasonSheet(QStringLiteral("Why is the birth date changed?"), 7,
            QStringLiteral("KWCB-HZV"), {QStringLiteral("http://gedcomx.org/Birth")}, {}, &coordinator,
            withCallback ? &callback : nullptr, withDelegate ? &delegate : nullptr);
        QPointer<FamilySearchActionReasonSheet> guard = sheet;
        sheet->openAsSheetModalForWindow(&window);
        // Gives up the test's own hold on the sheet. Being open keeps it alive, so it can still be
        // used below, and closing it is what clears the guard.
        sheet->release();
        // The dialog may not exist yet when opening returns. Keys and clicks need it to be
        // visible, so the test waits for both.
        QTRY_VERIFY(sheet->sheet() && sheet->sheet()->isVisible());
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Why is the birth date changed?"));
        // Limits the screenshot to the "submit" row; the other rows would show the same sheet.
        if (how == QLatin1String("submit") && withCallback && withDelegate)
            keepScreenshot(sheet->sheet(), QStringLiteral("familysearch-reason-sheet"));
        // Typed whatever the outcome, so the cancel and logout rows also show that entered text is
        // dropped.
        QTest::keyClicks(sheet->textView(), QStringLiteral("Because"));
        if (how == QLatin1String("submit"))
            QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        else if (how == QLatin1String("none"))
            QTest::mouseClick(sheet->submitWithNoReasonButton(), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        else
            coordinator.logout();
        // Waits until the sheet is deleted before reading the lists, so that a late notification
        // would still be recorded and compared.
        QTRY_VERIFY(!guard);
        QTEST(callback.heard, "callbackHeard");
        QTEST(delegate.heard, "delegateHeard");
    }
};

// The test class is declared in a source file, so the moc output for its Q_OBJECT has to be
// included below it.
KW_TEST_MAIN(TestFamilySearchCompareSheet)
#include "tst_familysearchcomparesheet.moc"
