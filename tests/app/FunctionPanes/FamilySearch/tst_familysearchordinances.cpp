/*
 * Drives the FamilySearch ordinance sheets through real clicks against a fake local server, then
 * checks both what the widgets show and which requests the server received. Before a test, init()
 * starts the service, gives one person five ordinances and turns on just the background search for
 * ordinances; cleanup() closes leftover alerts and stops the service. The longer tests log in
 * through the window and reach the sheets either by the dashboard button (openOverview) or by
 * making a sheet directly. controllerStates() runs the controllers without sheets, while
 * policyLinks() and cellTexts() call the view code without logging in. Answers arrive
 * asynchronously, so a state is waited for before the next click, and server counts add up within
 * a test.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchLoginPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageEntryOrdinancesSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageOrdinancesSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchOrdinancesPolicySheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

namespace K = FamilySearchKeys;

using namespace FamilySearchTestWindow;

namespace {

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Records what the desktop is asked to open.
class Opened : public QObject
{
    Q_OBJECT
public:
    // From here on QDesktopServices::openUrl() calls open() on this object for the given scheme
    // instead of starting a program. Qt keeps one handler per scheme, so two recorders alive
    // together need different schemes, as in policyLinks().
    explicit Opened(const QString &scheme = QStringLiteral("file"))
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Gives the scheme back to the desktop, so that a URL opened by a later test does not go to a
    // recorder that has gone.
    ~Opened() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    // One entry per call in the order of opening, repeats included, so the size counts the
    // openings.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }

private:
    QString m_scheme;
};

QJsonObject ordinance(const char *type, const char *status, const QJsonArray &participants = {})
{
    QJsonObject object {
        {QStringLiteral("type"), QStringLiteral("http://churchofjesuschrist.org/") + QLatin1String(type)},
        {QStringLiteral("status"), QStringLiteral("http://familysearch.org/v1/") + QLatin1String(status)}};
    // An ordinance without relatives carries no participants key at all, rather than an empty
    // array.
    if (!participants.isEmpty())
        object.insert(QStringLiteral("participants"), participants);
    return object;
}

QJsonObject participant(const char *role, const char *id)
{
    return {{QStringLiteral("type"), QStringLiteral("http://familysearch.org/v1/") + QLatin1String(role)},
        {QStringLiteral("participant"), QJsonObject {{QStringLiteral("resourceId"), QLatin1String(id)}}}};
}

// Ben (on the service as KWCB-HZV, George Henry Miller) has four ordinances ready, one completed.
const QJsonArray bensOrdinances = {ordinance("Baptism", "Ready"), ordinance("Confirmation", "Ready"),
    ordinance("Initiatory", "Ready"), ordinance("Endowment", "Completed"),
    ordinance("SealingToSpouse", "Ready", {participant("Spouse", "KWCB-HZW")})};

// Fills the test database. Ben's FamilySearch ID has to be the one init() gives the ordinances to,
// or the search finds nothing for him. His local name differs from the service's George Henry
// Miller, so a test can tell from a text which of the two sources it came from.
void twoLinkedPersons(ManagedObjectContext *context)
{
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Miller"));
    ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
    Person *eva = context->createNewPerson();
    eva->setFirstName(QStringLiteral("Eva"));
    eva->setLastName(QStringLiteral("Stone"));
}

// Finds the first open sheet of the wanted type directly on this window, or nullptr. Sheets stack:
// the entry sheet is looked for on the overview's own sheet and the policy on the entry's, so
// passing the main window for those would not be the same question.
template<class Sheet>
Sheet *openSheetOf(QWidget *window)
{
    for (BaseSheet *open : BaseSheet::openSheetsOnWindow(window)) {
        if (auto *sheet = qobject_cast<Sheet *>(open))
            return sheet;
    }
    return nullptr;
}

} // namespace

// Qt Test calls initTestCase() once and init() and cleanup() around each test slot, so the tests
// share the server member but must not rely on what another test left on the service.
class TestFamilySearchOrdinances : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

    // The dashboard's ordinances button, once the background search is through: the overview.
    FamilySearchManageOrdinancesSheet *openOverview(EditorPaneTestDatabase &db)
    {
        // QVERIFY returns without a value and cannot be used in a function with a result. This
        // helper therefore reports a failed step as nullptr, and the caller has to verify the
        // pointer before using it.
        FamilySearchStartPane *start = logInFromTheWindow(db);
        if (!start)
            return nullptr;
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        // The task may not exist yet just after the login, and the condition stays false until
        // there is one and it has stopped. Looking at the button earlier could find it still
        // disabled.
        EditorPaneTestDatabase::waitUntil([coordinator] {
            auto *task =
                coordinator->firstBackgroundTask<FamilySearchFindPersonsForOrdinancesBackgroundTask>();
            return task && task->isStopped();
        });
        if (!start->ordinancesButton() || !start->ordinancesButton()->isEnabled())
            return nullptr;
        QTest::mouseClick(start->ordinancesButton(), Qt::LeftButton);
        if (!waitForVisible<QDialog>(QStringLiteral("FamilySearchManageOrdinancesSheet")))
            return nullptr;
        return openSheetOf<FamilySearchManageOrdinancesSheet>(db.window);
    }

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        QVERIFY(startService(server, this, true));
        // The access and the lists are set before a test logs in, because the background search is
        // started by the login and reads them then.
        server->setOrdinanceAccess(true);
        server->setOrdinances(QStringLiteral("KWCB-HZV"), bensOrdinances);
        // What the background search reads of Ben.
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("ordinances"),
            QJsonDocument(QJsonObject {{QStringLiteral("persons"),
                              QJsonArray {QJsonObject {{QStringLiteral("id"), QStringLiteral("KWCB-HZV")},
                                  {QStringLiteral("ordinances"), bensOrdinances}}}}})
                .toJson());
        namespace A = ApplicationKeys;
        // The other three tasks are switched off below, so that their requests and reports do not
        // mix with those the tests count and wait for.
        defaults()->setBoolForKey(true, QLatin1String(A::FamilySearchStartBackgroundTaskOrdinancesKey));
        for (const char *key :
            {A::FamilySearchStartBackgroundTaskMatchKey, A::FamilySearchStartBackgroundTaskCheckUpdateKey,
                A::FamilySearchStartBackgroundTaskCheckFurtherInfoKey})
            defaults()->setBoolForKey(false, QLatin1String(key));
    }

    // Qt Test runs this even when the test stopped halfway at a failed check, so an alert that was
    // still open does not stay in front of the next test.
    void cleanup()
    {
        closeAlerts();
        stopServiceForgettingLogin(server);
    }

    // From the dashboard: Ben is ready with four ordinances; his sheet waits with every button off
    // until the list is read; two ticked, Reserve, Decline sends nothing; Reserve, Accept reserves
    // exactly those two; ticked again they print: two reports of the card 50 ms apart open it once,
    // owner-only in the private folder; a card that cannot be written opens nothing and says so.
    void reserveAfterThePolicyAndPrintTheCard()
    {
        EditorPaneTestDatabase db(QStringLiteral("Ordinances"), twoLinkedPersons);
        FamilySearchManageOrdinancesSheet *overview = openOverview(db);
        QVERIFY(overview);
        // The dialog is visible before its list has been read, so the state is waited for and not
        // just compared. The enum value is cast because QTRY_COMPARE wants the same type on both
        // sides.
        QTRY_COMPARE(overview->manageOrdinancesController()->state(),
            int(FamilySearchManageOrdinancesController::Loaded));
        QVERIFY(overview->outerContentView()->isVisible());
        QCOMPARE(overview->reservedOrdinancesTableView()->emptyListInformativeString(),
            QStringLiteral("You have no reserved ordinances."));
        QTabWidget *tabs = overview->tabView();
        tabs->setCurrentIndex(1);
        QTRY_VERIFY(overview->readyCell(0));
        FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell *ready = overview->readyCell(0);
        // This row takes its name from the local database; the entry sheet opened from it shows
        // the service's name for the same person.
        QCOMPARE(ready->nameTextField()->text(), QStringLiteral("Ben Miller"));
        // Counted from the five ordinances on the service: Baptism, Confirmation, Initiatory and
        // the sealing to the spouse are Ready and make 4, while the Endowment is Completed and
        // left out.
        QCOMPARE(ready->readyOrdinancesCountTextField()->text(), QStringLiteral("4 ordinances ready"));
        QVERIFY(!overview->ordinancesBackgroundTaskIsRunningMessage()->isVisible());
        keepScreenshot(overview->sheet(), QStringLiteral("familysearch-ordinances-overview"));

        // The answer is held back before the click. Otherwise the list could arrive before the
        // buttons are looked at, and the loading state would not be seen.
        server->holdAnswers(QStringLiteral("/platform/ordinances/persons/ordinances"));
        QTest::mouseClick(ready->editButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchManageEntryOrdinancesSheet")));
        FamilySearchManageEntryOrdinancesSheet *entry =
            openSheetOf<FamilySearchManageEntryOrdinancesSheet>(overview->sheet());
        QVERIFY(entry);
        // One held answer proves that the request is really under way, so the disabled buttons
        // below belong to the loading state.
        QTRY_COMPARE(server->heldAnswerCount(), 1);
        for (QPushButton *button : {entry->reserveButton(), entry->shareWithTempleButton(),
                 entry->deleteAllReservationsButton(), entry->printButton()})
            QVERIFY(!button->isEnabled());
        server->releaseHeldAnswers();
        FamilySearchManageEntryOrdinancesController *controller = entry->manageEntryOrdinancesController();
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));
        QCOMPARE(entry->personNameTextField()->text(), QStringLiteral("George Henry Miller"));
        // The completed Endowment keeps its row although it was not part of the ready count, so
        // there are 5 rows here against 4 ordinances in the overview.
        QCOMPARE(entry->ordinancesTableView()->rowCount(), 5);
        QVERIFY(!entry->cellForRow(3)->checkBox()->isVisible()); // completed: nothing to tick
        // Row 4 is the sealing to the spouse. The service names her by the ID KWCB-HZW alone, and
        // the cell has to turn that into a name.
        QCOMPARE(entry->cellForRow(4)->furtherPersonsView()->drawnNames(),
            QStringList {QStringLiteral("Martha Dale")});
        // The list is loaded but nothing is ticked, and reserving needs a selection.
        QVERIFY(!entry->reserveButton()->isEnabled());

        // The rows follow the order of the service's list, so rows 0 and 1 are Baptism and
        // Confirmation, the two types expected in the request further down.
        entry->cellForRow(0)->checkBox()->click();
        entry->cellForRow(1)->checkBox()->click();
        QVERIFY(entry->reserveButton()->isEnabled());
        QVERIFY(entry->shareWithTempleButton()->isEnabled());
        keepScreenshot(entry->sheet(), QStringLiteral("familysearch-ordinances-entry"));
        const QString reservations = QStringLiteral("/platform/ordinances/persons/KWCB-HZV/reservations");

        QTest::mouseClick(entry->reserveButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchOrdinancesPolicySheet")));
        auto *policy = openSheetOf<FamilySearchOrdinancesPolicySheet>(entry->sheet());
        QVERIFY(policy);
        // The sheet appears before the policy has been read, so the wait for the button also gives
        // the text checked next the time to arrive.
        QTRY_VERIFY(policy->declineButton()->isEnabled());
        QVERIFY(policy->webView()->toPlainText().contains(QStringLiteral("Who You Can Do Ordinances For")));
        keepScreenshot(policy->sheet(), QStringLiteral("familysearch-ordinances-policy"));
        QTest::mouseClick(policy->declineButton(), Qt::LeftButton);
        QTRY_VERIFY(!openSheetOf<FamilySearchOrdinancesPolicySheet>(entry->sheet()));
        // A missing request can be shown just by waiting a fixed time. A retrying comparison with
        // 0 would pass at once, before a late request had a chance to come in.
        QTest::qWait(100);
        QCOMPARE(server->requestCount("POST", reservations), 0);

        // Nothing is ticked again here: declining the policy leaves the selection as it was, and
        // both ordinances are still sent after Accept.
        QTest::mouseClick(entry->reserveButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QDialog>(QStringLiteral("FamilySearchOrdinancesPolicySheet")));
        policy = openSheetOf<FamilySearchOrdinancesPolicySheet>(entry->sheet());
        QTRY_VERIFY(policy->acceptButton()->isEnabled());
        QTest::mouseClick(policy->acceptButton(), Qt::LeftButton);
        QTRY_COMPARE(server->requestCount("POST", reservations), 1);
        QStringList reserved;
        // Reads persons[0].ordinances from the body. A missing key or an empty array yields an
        // empty value in Qt's JSON classes, so a wrong body ends in a failed comparison below and
        // not in a crash.
        const QJsonArray sent = QJsonDocument::fromJson(server->lastRequest("POST", reservations).body)
                                    .object()
                                    .value(QLatin1String("persons"))
                                    .toArray()
                                    .first()
                                    .toObject()
                                    .value(QLatin1String("ordinances"))
                                    .toArray();
        for (const QJsonValue &value : sent)
            reserved.append(value.toObject().value(QLatin1String("type")).toString());
        QCOMPARE(reserved,
            QStringList({QStringLiteral("http://churchofjesuschrist.org/Baptism"),
                QStringLiteral("http://churchofjesuschrist.org/Confirmation")}));
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));
        // The text comes from the list as read after the reservation, so it shows that the sheet
        // took over the new state from the service and did not keep the old row.
        QTRY_COMPARE(
            entry->cellForRow(0)->ordinanceStateTextField()->text(), QStringLiteral("Reserved by you"));
        QVERIFY(entry->deleteAllReservationsButton()->isEnabled());

        // Has to exist before Print is clicked, so that the file URL of the card lands in the list
        // and no PDF viewer is started.
        Opened opened;
        // A successful reservation empties the selection, so the same rows are ticked anew.
        // click() toggles, and a tick left over would be taken away here.
        entry->cellForRow(0)->checkBox()->click();
        entry->cellForRow(1)->checkBox()->click();
        QVERIFY(entry->printButton()->isEnabled());
        // What can be done depends on the state of the ticked ordinances: both are already
        // reserved, so they can be printed but not reserved again.
        QVERIFY(!entry->reserveButton()->isEnabled());
        QTest::mouseClick(entry->printButton(), Qt::LeftButton);
        // In this state the PDF data is waiting in the controller. Print is off meanwhile, so a
        // second card cannot be asked for before the first has been taken.
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::CardReady));
        QVERIFY(!entry->printButton()->isEnabled());
        QTest::qWait(50);
        // Qt signals are public, so the test can repeat the report itself, as though the
        // controller had announced the same card twice.
        emit controller->stateChanged(FamilySearchManageEntryOrdinancesController::CardReady);
        QTRY_COMPARE(opened.urls.size(), 1);
        // The comparison above already passes at the first opening. A second one would come later,
        // which is why the count is checked again after a pause.
        QTest::qWait(200);
        QCOMPARE(opened.urls.size(), 1);
        const QString card = opened.urls.first().toLocalFile();
        // The added slash matters: without it a file in a neighbouring folder whose name merely
        // begins the same, such as the ".kept" one used below, would pass too.
        QVERIFY(card.startsWith(DatabasesManager::pathToKinweaveTempFolder() + QLatin1Char('/')));
        QVERIFY(card.endsWith(QStringLiteral(".pdf")));
        // Owner-only: nobody else may read the card (the "user" bits are the owner's, seen by the owner).
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        // Masking leaves just the group and other bits, and one of them is enough to fail. Mode
        // 0600 leaves nothing, while 0640 would leave ReadGroup.
        QCOMPARE(QFile::permissions(card) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(card) & QFileDevice::ReadOwner);
        QFile file(card);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), FakeFamilySearchServer::cardPDF());
        // Opening the card also ends the CardReady state. The sheet must have told the controller
        // that the data was taken, the step controllerStates() makes by hand with
        // didConsumePDFDataToDisplay().
        QCOMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));

        // No private folder can be had (a file stands in its place, which even a superuser cannot
        // write into): the card is not written.
        const QString folder = DatabasesManager::pathToKinweaveTempFolder();
        // The folder is moved aside and not deleted, since the program goes on using it after this
        // test.
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(".kept")));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The ticks outlast the first print, so Print can be clicked again straight away.
        QTest::mouseClick(entry->printButton(), Qt::LeftButton);
        // The result is kept and verified later on purpose. QTRY_VERIFY would leave the function
        // on failure, and the blocking file would stay in place of the folder for the tests that
        // follow.
        const bool said = QTest::qWaitFor([entry] { return entry->messageLabel()->isVisible(); }, 5000);
        QFile::remove(folder);
        QVERIFY(QDir().rename(folder + QStringLiteral(".kept"), folder));
        QVERIFY(said);
        QCOMPARE(entry->messageLabel()->text(),
            QStringLiteral("The ordinance card could not be saved for viewing."));
        QTest::qWait(150);
        // Still the one opening from the first print: the card that could not be written did not
        // reach the desktop.
        QCOMPARE(opened.urls.size(), 1);
    }

    // Unreserve all asks first; Cancel sends nothing, Unreserve frees the user's reservations.
    // Sharing with the temple goes without the policy.
    void shareWithTheTempleAndUnreserveAll()
    {
        EditorPaneTestDatabase db(QStringLiteral("Ordinances"), twoLinkedPersons);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        // Made directly, without the overview. The sheet deletes itself after it is closed, as
        // refusalsOfTheService() checks, so the test holds a plain pointer and must not use it
        // after close(). With false as the last argument, the compare button is expected to be
        // hidden.
        auto *entry =
            new FamilySearchManageEntryOrdinancesSheet(coordinator, QStringLiteral("KWCB-HZV"), false);
        entry->openAsSheetModalForWindow(db.window);
        QVERIFY(!entry->showFamilySearchCompareSheetButton()->isVisible());
        FamilySearchManageEntryOrdinancesController *controller = entry->manageEntryOrdinancesController();
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));
        entry->cellForRow(2)->checkBox()->click();
        QTest::mouseClick(entry->shareWithTempleButton(), Qt::LeftButton);
        QTest::qWait(50);
        // Shorter limit than usual, because here the dialog is expected not to come and the whole
        // time is spent waiting.
        QVERIFY(!waitForVisible<QDialog>(QStringLiteral("FamilySearchOrdinancesPolicySheet"), 200));
        const QString reservations = QStringLiteral("/platform/ordinances/persons/KWCB-HZV/reservations");
        QTRY_COMPARE(server->requestCount("POST", reservations), 1);
        // The assignee in the body tells the two kinds of reservation apart: v1/Church for the
        // temple, v1/User for the user's own.
        QVERIFY(server->lastRequest("POST", reservations).body.contains("v1/Church"));
        QTRY_COMPARE(entry->cellForRow(2)->ordinanceStateTextField()->text(),
            QStringLiteral("Shared with the temple"));
        QVERIFY(!entry->deleteAllReservationsButton()->isEnabled()); // the temple's, not the user's

        entry->cellForRow(0)->checkBox()->click();
        QTest::mouseClick(entry->shareWithTempleButton(), Qt::LeftButton);
        QTRY_COMPARE(server->requestCount("POST", reservations), 2);
        // Waits until the sheet has finished with this share, so that the list changed below is
        // not read halfway through the previous round.
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));
        // A reservation of the user's own to unreserve.
        QJsonArray ordinances = server->ordinances(QStringLiteral("KWCB-HZV"));
        // The Baptism was just shared with the temple; its reservation is now replaced by one of
        // the user's. Qt's JSON objects are values, so the change is made in a copy that has to be
        // put back into the array, and the array back on the server.
        QJsonObject baptism = ordinances.at(0).toObject();
        baptism.insert(QStringLiteral("reservation"),
            QJsonObject {
                {QStringLiteral("assigneeType"), QStringLiteral("http://familysearch.org/v1/User")}});
        ordinances[0] = baptism;
        server->setOrdinances(QStringLiteral("KWCB-HZV"), ordinances);
        // The sheet does not notice a change made on the server by itself. Sharing one more
        // ordinance makes it read the list again, and with it the user's Baptism, which turns the
        // unreserve button on.
        entry->cellForRow(1)->checkBox()->click();
        QTest::mouseClick(entry->shareWithTempleButton(), Qt::LeftButton);
        QTRY_COMPARE(server->requestCount("POST", reservations), 3);
        QTRY_VERIFY(entry->deleteAllReservationsButton()->isEnabled());

        QTest::mouseClick(entry->deleteAllReservationsButton(), Qt::LeftButton);
        QMessageBox *question =
            waitForVisible<QMessageBox>(QStringLiteral("FamilySearchReservationsDeleteAllQuestion"));
        QVERIFY(question);
        QTest::mouseClick(buttonTitled(question, QStringLiteral("Cancel")), Qt::LeftButton);
        QTest::qWait(50);
        // Counts DELETE requests on the same path the shares were posted to, so the three earlier
        // POSTs do not disturb the check.
        QCOMPARE(server->requestCount("DELETE", reservations), 0);
        QTest::mouseClick(entry->deleteAllReservationsButton(), Qt::LeftButton);
        question = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchReservationsDeleteAllQuestion"));
        QTest::mouseClick(buttonTitled(question, QStringLiteral("Unreserve")), Qt::LeftButton);
        QTRY_COMPARE(server->requestCount("DELETE", reservations), 1);
        // Row 0 is the Baptism that was given to the user above. Its return to ready shows that
        // the list was read again after the DELETE.
        QTRY_COMPARE(
            entry->cellForRow(0)->ordinanceStateTextField()->text(), QStringLiteral("Ready to reserve"));
        entry->close();
    }

    // A refused reservation shows the service's reason, keeps the sheet and the list as it was; a
    // list that cannot be read closes the sheet.
    void refusalsOfTheService()
    {
        EditorPaneTestDatabase db(QStringLiteral("Ordinances"), twoLinkedPersons);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        const QString reservations = QStringLiteral("/platform/ordinances/persons/KWCB-HZV/reservations");
        // Queued before the sheet opens, the refusal waits for the first POST to this path.
        // Reading the list is a GET on another path and does not use it up.
        server->queueResponse("POST", reservations,
            LoopbackHttpServer::text(409,
                R"({"errors":[{"code":409,"message":"Your reservation list is full."}]})",
                "application/x-fs-v1+json"));
        auto *entry =
            new FamilySearchManageEntryOrdinancesSheet(coordinator, QStringLiteral("KWCB-HZV"), true);
        // Becomes null as soon as the sheet is destroyed, which lets the test tell an open sheet
        // from a deleted one without touching the raw pointer.
        QPointer<FamilySearchManageEntryOrdinancesSheet> guard = entry;
        entry->openAsSheetModalForWindow(db.window);
        FamilySearchManageEntryOrdinancesController *controller = entry->manageEntryOrdinancesController();
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));
        entry->cellForRow(0)->checkBox()->click();
        // Sharing goes without the policy, so the refused request follows the click directly.
        QTest::mouseClick(entry->shareWithTempleButton(), Qt::LeftButton);
        QMessageBox *error = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(error);
        QVERIFY(error->informativeText().contains(QStringLiteral("Your reservation list is full.")));
        QTest::mouseClick(error->buttons().first(), Qt::LeftButton);
        // A refused reservation is recoverable: once the alert is dismissed the controller goes
        // back to Loaded instead of staying in an error state.
        QTRY_COMPARE(controller->state(), int(FamilySearchManageEntryOrdinancesController::Loaded));
        QVERIFY(guard);
        QCOMPARE(entry->cellForRow(0)->ordinanceStateTextField()->text(), QStringLiteral("Ready to reserve"));
        // The tick survives a refusal, so the user can try again, whereas a successful reservation
        // empties the selection.
        QCOMPARE(controller->selectedOrdinances().size(), 1);
        entry->close();
        // Deletion comes through the event loop some time after close(), hence the retrying check.
        QTRY_VERIFY(!guard);

        server->queueResponse("GET", QStringLiteral("/platform/ordinances/persons/ordinances"),
            LoopbackHttpServer::text(500, R"({"errors":[{"code":500,"message":"Ordinances are resting."}]})",
                "application/x-fs-v1+json"));
        entry = new FamilySearchManageEntryOrdinancesSheet(coordinator, QStringLiteral("KWCB-HZV"), true);
        guard = entry;
        entry->openAsSheetModalForWindow(db.window);
        error = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(error);
        QTest::mouseClick(error->buttons().first(), Qt::LeftButton);
        // The test does not close this sheet. Without a list there is nothing to go back to, so it
        // goes away by itself after the alert is dismissed.
        QTRY_VERIFY(!guard);
    }

    // The reservation list by its filter: a row names the spouse or parents only when it holds a
    // single sealing. Only the ordinance task's reports refresh the ready list. A list that cannot
    // be read shows the error and closes the overview a moment later.
    void reservationListAndItsFilter()
    {
        // The reservation part of an ordinance. The assignee is what the filter of the overview
        // goes by, User or Church.
        const auto reservedFor = [](const char *assignee) {
            return QJsonObject {{QStringLiteral("assigneeType"),
                                    QStringLiteral("http://familysearch.org/v1/") + QLatin1String(assignee)},
                {QStringLiteral("reserveDate"), 1735000000000.0}};
        };
        // Replaces the list from init() before the overview opens. KWCB-HZV gets two reservations,
        // a Baptism of the user's and a sealing of the temple's, plus an Initiatory that is merely
        // ready.
        QJsonObject baptism = ordinance("Baptism", "Reserved");
        baptism.insert(QStringLiteral("reservation"), reservedFor("User"));
        QJsonObject spouse = ordinance("SealingToSpouse", "Reserved", {participant("Spouse", "KWCB-HZW")});
        spouse.insert(QStringLiteral("reservation"), reservedFor("Church"));
        server->setOrdinances(
            QStringLiteral("KWCB-HZV"), {baptism, spouse, ordinance("Initiatory", "Ready")});
        // A second person whose one reservation is a sealing to parents, with KWCB-HZV as the
        // father and KWCB-HZW as the mother.
        QJsonObject parents = ordinance("SealingToParents", "Reserved",
            {participant("Father", "KWCB-HZV"), participant("Mother", "KWCB-HZW")});
        parents.insert(QStringLiteral("reservation"), reservedFor("User"));
        server->setOrdinances(QStringLiteral("KWZP-8K5"), {parents});

        EditorPaneTestDatabase db(QStringLiteral("Ordinances"), twoLinkedPersons);
        FamilySearchManageOrdinancesSheet *overview = openOverview(db);
        QVERIFY(overview);
        QTRY_COMPARE(overview->manageOrdinancesController()->state(),
            int(FamilySearchManageOrdinancesController::Loaded));
        // Puts each row into one string, "name: relatives", with nothing after the colon when the
        // cell names nobody. reservedCell() gives null past the last row, which ends the loop.
        const auto rows = [overview] {
            QStringList shown;
            for (int row = 0; overview->reservedCell(row); ++row) {
                auto *cell = overview->reservedCell(row);
                shown.append(cell->nameTextField()->text() + QStringLiteral(": ")
                    + cell->furtherPersonsView()->drawnNames().join(QStringLiteral(", ")));
            }
            return shown;
        };
        // Unfiltered, George holds a Baptism and a sealing, which is more than a single sealing,
        // so his row names nobody. Thomas holds just the sealing to his parents and is shown with
        // both.
        QCOMPARE(rows(),
            QStringList({QStringLiteral("George Henry Miller: "),
                QStringLiteral("Thomas Miller: George Henry Miller, Martha Dale")}));
        auto *ben = overview->reservedCell(0);
        // An icon is on for a reserved ordinance. The Initiatory is ready but not reserved, so its
        // icon stays off.
        QVERIFY(ben->iconViewForType(FamilySearchOrdinance::Baptism)->isEnabled());
        QVERIFY(!ben->iconViewForType(FamilySearchOrdinance::Initiatory)->isEnabled());
        QVERIFY(!ben->reservedDateTextField()->text().isEmpty());
        keepScreenshot(overview->sheet(), QStringLiteral("familysearch-ordinances-reservations"));
        // Index 2 leaves the temple's reservations. Of George's two just the sealing remains, so
        // his row now names Martha Dale, and Thomas, whose sealing is the user's, drops out.
        overview->reservedOrdinancesFilterSegmentedControl()->setCurrentIndex(2);
        QCOMPARE(rows(), QStringList {QStringLiteral("George Henry Miller: Martha Dale")});
        // Index 1 leaves the user's own. George's row is down to the Baptism, which has no
        // relatives to name, and Thomas is back, so the strings equal the unfiltered ones for a
        // different reason.
        overview->reservedOrdinancesFilterSegmentedControl()->setCurrentIndex(1);
        QCOMPARE(rows(),
            QStringList({QStringLiteral("George Henry Miller: "),
                QStringLiteral("Thomas Miller: George Henry Miller, Martha Dale")}));

        QTRY_VERIFY(overview->readyCell(0));
        // The widget's identity shows whether the list was rebuilt. A QPointer turns null if the
        // old cell is deleted, so a new cell that happens to get the same address is not taken for
        // the old one.
        QPointer<QWidget> readyCell = overview->readyCell(0);
        // Any object other than the ordinance task will do as the sender; the overview has to tell
        // the reports apart by it, since the notification name is the same.
        QObject otherTask;
        NotificationCenter::defaultCenter()->post(
            QLatin1String(K::BackgroundTaskDidUpdateResultsNotificationName),
            static_cast<const QObject *>(&otherTask));
        QCOMPARE(overview->readyCell(0), readyCell.data());
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        NotificationCenter::defaultCenter()->post(
            QLatin1String(K::BackgroundTaskDidUpdateResultsNotificationName),
            static_cast<const QObject *>(
                coordinator->firstBackgroundTask<FamilySearchFindPersonsForOrdinancesBackgroundTask>()));
        // Checked right after posting, with no wait: the refresh is expected to happen while the
        // notification is being delivered.
        QVERIFY(overview->readyCell(0) != readyCell.data());
        overview->close();
        QTRY_VERIFY(!waitForVisible<QDialog>(QStringLiteral("FamilySearchManageOrdinancesSheet"), 10));

        server->queueResponse("GET", QStringLiteral("/platform/ordinances/reservations"),
            LoopbackHttpServer::text(500,
                R"({"errors":[{"code":500,"message":"Reservations are resting."}]})",
                "application/x-fs-v1+json"));
        auto *failing = new FamilySearchManageOrdinancesSheet(coordinator);
        QPointer<FamilySearchManageOrdinancesSheet> guard = failing;
        failing->openAsSheetModalForWindow(db.window);
        QVERIFY(waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert")));
        // The alert is not clicked here, so the overview must close without waiting for an answer.
        // The alert itself is left to cleanup().
        QTRY_VERIFY(!guard);
    }

    // Each controller's states as it reports them, run by run.
    void controllerStates()
    {
        EditorPaneTestDatabase db(QStringLiteral("Ordinances"), twoLinkedPersons);
        QVERIFY(logInFromTheWindow(db));
        FamilySearchCoordinator *coordinator = db.document->familySearchCoordinator();
        using E = FamilySearchManageEntryOrdinancesController;
        {
            E entry(coordinator, QStringLiteral("KWCB-HZV"));
            // The list is shared with the lambda, so it lives as long as the connection does.
            // Connecting before start() is needed to catch the first state.
            auto states = std::make_shared<QList<int>>();
            connect(&entry, &E::stateChanged, this, [states](int state) { states->append(state); });
            entry.start();
            QTRY_COMPARE(*states, QList<int>({E::Working, E::Loaded}));
            entry.selectOrdinance(entry.ordinances().at(0));
            entry.reserveOrdinances(entry.selectedOrdinances(), false);
            // The last three reports belong to the reservation. Working comes twice in a row
            // before Loaded, so a listener must cope with the same state being reported again.
            QTRY_COMPARE(*states, QList<int>({E::Working, E::Loaded, E::Working, E::Working, E::Loaded}));
            // Emptied by the successful reservation, which is why the ordinance is selected again
            // before printing.
            QVERIFY(entry.selectedOrdinances().isEmpty());
            entry.selectOrdinance(entry.ordinances().at(0));
            entry.printOrdinances(entry.selectedOrdinances());
            QTRY_COMPARE(states->last(), int(E::CardReady));
            QCOMPARE(entry.pdfDataToDisplay(), FakeFamilySearchServer::cardPDF());
            // The controller stays in CardReady until it is told that the data was taken, and is
            // back in Loaded by the time the call returns.
            entry.didConsumePDFDataToDisplay();
            QCOMPARE(entry.state(), int(E::Loaded));
            // There is no error at this point, so there is nothing to clear and the answer is
            // false.
            QVERIFY(!entry.clearErrorIfRecoverable());
        }
        {
            server->queueResponse("GET", QStringLiteral("/platform/ordinances/persons/ordinances"),
                LoopbackHttpServer::text(500, "{}", "application/x-fs-v1+json"));
            E entry(coordinator, QStringLiteral("KWCB-HZV"));
            entry.start();
            QTRY_COMPARE(entry.state(), int(E::Failed));
            // A failed first read cannot be recovered from, because no list was ever loaded to
            // return to. The call answers false and leaves the state at Failed.
            QVERIFY(!entry.clearErrorIfRecoverable());
            QCOMPARE(entry.state(), int(E::Failed));
        }
        using P = FamilySearchOrdinancesPolicyController;
        {
            P policy(coordinator, 0);
            auto states = std::make_shared<QList<int>>();
            connect(&policy, &P::stateChanged, this, [states](int state) { states->append(state); });
            policy.start();
            QTRY_COMPARE(*states, QList<int>({P::Loading, P::Loaded}));
            QVERIFY(policy.htmlString().contains(QStringLiteral("<h5>")));
        }
        {
            server->queueResponse("GET", QStringLiteral("/platform/ordinances/policy"),
                LoopbackHttpServer::text(503, "{}", "application/x-fs-v1+json"));
            P policy(coordinator, 0);
            auto states = std::make_shared<QList<int>>();
            connect(&policy, &P::stateChanged, this, [states](int state) { states->append(state); });
            policy.start();
            // Comparing the whole list also rules out extra reports: a failed policy goes from
            // Loading straight to Failed and is never announced as Loaded.
            QTRY_COMPARE(*states, QList<int>({P::Loading, P::Failed}));
        }
        using O = FamilySearchManageOrdinancesController;
        {
            O overview(coordinator);
            auto states = std::make_shared<QList<int>>();
            connect(&overview, &O::stateChanged, this, [states](int state) { states->append(state); });
            overview.start();
            QTRY_COMPARE(*states, QList<int>({O::Loading, O::Loaded}));
        }
    }

    // The policy's links open in the browser, and only web addresses.
    void policyLinks()
    {
        // Both recorders are alive at once, one per scheme. The one for files is there to catch a
        // local link, should it be handed to the desktop after all.
        Opened files;
        Opened web(QStringLiteral("https"));
        QVERIFY(FamilySearchOrdinancesPolicySheet::openLinkInBrowser(
            QUrl(QStringLiteral("https://www.example.org/policy"))));
        QCOMPARE(web.urls, QList<QUrl> {QUrl(QStringLiteral("https://www.example.org/policy"))});
        QVERIFY(!FamilySearchOrdinancesPolicySheet::openLinkInBrowser(
            QUrl(QStringLiteral("file:///etc/passwd"))));
        // No recorder listens for this scheme, so the refusal is judged by the return value alone.
        QVERIFY(!FamilySearchOrdinancesPolicySheet::openLinkInBrowser(
            QUrl(QStringLiteral("javascript:alert(1)"))));
        QVERIFY(files.urls.isEmpty());
    }

    // What the cells show: the ready count's words, and a sealing's relatives only when every one
    // it names is known (the father first).
    void cellTexts()
    {
        using Ready = FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell;
        // Three cases: 0 gives an empty text, 1 is written out as a word, and from 2 on the number
        // is put in front of the plural.
        QCOMPARE(Ready::readyCountText(0), QString());
        QCOMPARE(Ready::readyCountText(1), QStringLiteral("One ordinance ready"));
        QCOMPARE(Ready::readyCountText(2), QStringLiteral("2 ordinances ready"));

        using View = FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView;
        PersonFamilySearchEntry father;
        father.familySearchID = QStringLiteral("KWFA-001");
        FamilySearchName birthName;
        birthName.type = QStringLiteral("http://gedcomx.org/BirthName");
        birthName.preferred = true;
        birthName.fullText = QStringLiteral("Peter Hill");
        father.names.append(birthName);
        // Copying keeps the name's type and preferred flag, so the two parents differ just in ID
        // and full text.
        PersonFamilySearchEntry mother = father;
        mother.familySearchID = QStringLiteral("KWMO-001");
        mother.names.first().fullText = QStringLiteral("Rose Hill");
        // Runs one ordinance through the same two steps as a cell, finding the relatives and then
        // drawing them, and returns the names drawn. The lookup hands out pointers into known,
        // which lives until the lambda returns and so outlasts the view's use of them.
        const auto namesFor = [&](const FamilySearchOrdinance &ordinance,
                                  QList<PersonFamilySearchEntry> known) {
            View view;
            const auto [type, entries] =
                View::furtherPersonsForOrdinance(ordinance, [&known](const QString &id) {
                    for (const PersonFamilySearchEntry &entry : known) {
                        if (entry.familySearchID == id)
                            return &entry;
                    }
                    // The cast gives this return the same type as the one above; a bare nullptr
                    // would keep the compiler from deducing a single return type.
                    return static_cast<const PersonFamilySearchEntry *>(nullptr);
                });
            view.setType(type);
            view.setPersonFamilySearchEntries(entries);
            return view.drawnNames();
        };
        FamilySearchOrdinance sealing;
        sealing.type = FamilySearchOrdinance::SealingToParents;
        sealing.additionalInformation = {{QStringLiteral("fatherID"), father.familySearchID},
            {QStringLiteral("motherID"), mother.familySearchID}};
        // Both IDs are found, so both names are drawn, the father's before the mother's.
        QCOMPARE(namesFor(sealing, {father, mother}),
            QStringList({QStringLiteral("Peter Hill"), QStringLiteral("Rose Hill")}));
        // One parent is unknown, and the cell then names nobody rather than showing half of the
        // couple. The next line checks the same the other way round.
        QCOMPARE(namesFor(sealing, {mother}), QStringList());
        QCOMPARE(namesFor(sealing, {father}), QStringList());
        FamilySearchOrdinance baptism;
        baptism.type = FamilySearchOrdinance::Baptism;
        // Both persons are known here too, but a Baptism refers to no relatives, so nothing is
        // looked up for display.
        QCOMPARE(namesFor(baptism, {father, mother}), QStringList());
    }
};

// The .moc include that follows is needed because Opened and the test class declare Q_OBJECT in a
// source file and not in a header.
KW_TEST_MAIN(TestFamilySearchOrdinances)
#include "tst_familysearchordinances.moc"
