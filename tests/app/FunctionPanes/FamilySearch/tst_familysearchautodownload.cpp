/*
 * Drives the download of ancestors from a fake FamilySearch service through the real windows: log
 * in, accept what the dashboard suggests for an empty database, choose the generations and start.
 * The sheet asks for one generation per request and makes its persons before asking for their
 * parents, so a test can refuse or hold a certain read and look at what exists by then. Each test
 * runs against a service started for it alone. The sheet object is destroyed once it has finished
 * or been closed, which the tests observe through a QPointer. With an empty database, whatever a
 * download made, complete or broken off, has to vanish with a single undo.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchAutoDownloadPersonsSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchLoginPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace K = FamilySearchKeys;
namespace P = FamilySearchPaneKeys;

using namespace FamilySearchTestWindow;

namespace {

// The user (KWQS-BBQ, Ann) with her parents, grandparents and one pair of great-grandparents.
const QStringList threeGenerations = {QStringLiteral("KWQS-BBQ"), QStringLiteral("KWFA-001"),
    QStringLiteral("KWMO-001"), QStringLiteral("KWGF-001"), QStringLiteral("KWGM-001"),
    QStringLiteral("KWGF-002"), QStringLiteral("KWGM-002")};

// Adds the ancestors only. The user KWQS-BBQ is not in the table, so the service must know her
// already when the relationships below name her as a child.
void ancestorsOnTheService(FakeFamilySearchServer *server)
{
    using S = FakeFamilySearchServer;
    // The flag at the end of a row is true for a woman. The two KWGG persons lie one generation
    // beyond what the tests download, so one of them turning up would show that the limit was
    // passed.
    const std::tuple<const char *, const char *, const char *, bool> persons[] = {
        {"KWFA-001", "Peter", "Kinweave", false}, {"KWMO-001", "Rose", "Hill", true},
        {"KWGF-001", "John", "Kinweave", false}, {"KWGM-001", "Mary", "Stone", true},
        {"KWGF-002", "Walter", "Hill", false}, {"KWGM-002", "Edith", "Lane", true},
        {"KWGG-001", "Henry", "Kinweave", false}, {"KWGG-002", "Alice", "Brook", true}};
    for (const auto &[id, given, surname, female] : persons)
        server->addPerson(
            S::personObject(QLatin1String(id), QLatin1String(given), QLatin1String(surname), female));
    server->addChildAndParents(
        QStringLiteral("KWQS-BBQ"), QStringLiteral("KWFA-001"), QStringLiteral("KWMO-001"));
    // The mother named first: she still becomes the family's woman.
    server->addChildAndParents(
        QStringLiteral("KWFA-001"), QStringLiteral("KWGM-001"), QStringLiteral("KWGF-001"));
    server->addChildAndParents(
        QStringLiteral("KWMO-001"), QStringLiteral("KWGF-002"), QStringLiteral("KWGM-002"));
    // Great-grandparents are given to one grandfather only, which is enough to make a fourth
    // generation available.
    server->addChildAndParents(
        QStringLiteral("KWGF-001"), QStringLiteral("KWGG-001"), QStringLiteral("KWGG-002"));
    // Ann's parents are thus named twice, as parents of a child and as a couple. The first test
    // relies on this still giving one family.
    server->addCouple(QStringLiteral("KWFA-001"), QStringLiteral("KWMO-001"));
}

// Sorted, so that a comparison does not depend on the order in which the context lists its
// persons. Doubles and persons without an ID stay in the list, so comparing it with the expected
// IDs also checks the number of persons.
QStringList linkedIDs(ManagedObjectContext *context)
{
    QStringList ids;
    for (const Person *person : context->allPersonsInContext())
        ids.append(person->familySearchID());
    ids.sort();
    return ids;
}

// Counts every read of persons since the service started or since its requests were last cleared.
int personReads(const FakeFamilySearchServer *server)
{
    return server->requestCount("GET", QStringLiteral("/platform/tree/persons"));
}

} // namespace

class TestFamilySearchAutoDownload : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

    // Edit ▸ FamilySearch, log in, Later: the dashboard of an empty database suggests the download;
    // OK opens the download sheet.
    FamilySearchAutoDownloadPersonsSheet *openFromTheDashboard(EditorPaneTestDatabase &db)
    {
        // A QVERIFY leaves a function with a plain return, which does not fit one that returns a
        // pointer. Each failed step therefore gives nullptr, and the caller verifies the result.
        if (!typeTheLogin(db))
            return nullptr;
        QMessageBox *suggestion =
            waitForAlert(db.window, QStringLiteral("FamilySearchStartAutoDownloadQuestion"));
        if (!suggestion)
            return nullptr;
        QTest::mouseClick(buttonTitled(suggestion, QStringLiteral("OK")), Qt::LeftButton);
        if (!waitForVisible<QDialog>(QStringLiteral("FamilySearchAutoDownloadPersonsSheet")))
            return nullptr;
        // The dialog found by its name is only the window. The tests need the sheet object that
        // owns the controls, and that is found among the sheets open on the database window.
        for (BaseSheet *open : BaseSheet::openSheetsOnWindow(db.window)) {
            if (auto *sheet = qobject_cast<FamilySearchAutoDownloadPersonsSheet *>(open))
                return sheet;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        // The service has to be started first, because this call sets the pointer that the next
        // line uses.
        QVERIFY(startService(server, this, true));
        ancestorsOnTheService(server);
    }

    void cleanup()
    {
        // A test that ends at a failed check can leave its alert open, where the next test would
        // find it by the same name.
        closeAlerts();
        stopServiceForgettingLogin(server);
    }

    // Three generations of ancestors: the user, her parents and grandparents (not the
    // great-grandparents), linked by their IDs, in their families; the sheet announces the end and
    // closes, the dashboard opens the tree at the start person, and one Undo takes all seven away.
    void threeGenerationsOfAncestorsAsOneUndoStep()
    {
        EditorPaneTestDatabase db(QStringLiteral("Empty"), [](ManagedObjectContext *) {});
        FamilySearchAutoDownloadPersonsSheet *sheet = openFromTheDashboard(db);
        QVERIFY(sheet);
        // Becomes null when the sheet is destroyed. After that the plain pointer may still be
        // compared, but no longer used to reach the sheet.
        QPointer<FamilySearchAutoDownloadPersonsSheet> guard = sheet;
        int announced = 0;
        // Counted at the announcement: the tree opened afterwards reads the service-only
        // great-grandparents on its own.
        int readsWhenDone = -1;
        // The observer is registered before the download starts, so the announcement cannot be
        // missed. It compares only the address of the sender, so an announcement from another
        // sheet would not be counted.
        NotificationCenter::defaultCenter()->addObserver(this,
            QLatin1String(P::AutoDownloadCompleteNotificationName),
            [this, &announced, &readsWhenDone, sheet](const Notification &notification) {
                announced += notification.object.value<QObject *>() == sheet ? 1 : 0;
                readsWhenDone = personReads(server);
            });
        QCOMPARE(sheet->sheet()->findChild<QLabel *>(QStringLiteral("rootPersonLabel"))->text(),
            QStringLiteral("Starting with Ann Kinweave (KWQS-BBQ)"));
        sheet->modePopUpButton()->setCurrentIndex(0);
        // The starting person counts as the first generation: 1 user, 2 parents and 4 grandparents
        // make the 7 expected persons.
        sheet->generationsSlider()->setValue(3);
        keepScreenshot(sheet->sheet(), QStringLiteral("familysearch-autodownload"));
        QTest::mouseClick(sheet->beginDownloadButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        // The observer writes into local variables of this test, so it is taken off as soon as the
        // sheet is gone.
        NotificationCenter::defaultCenter()->removeObserver(this);
        QCOMPARE(announced, 1);

        ManagedObjectContext *context = db.context();
        QStringList expected = threeGenerations;
        expected.sort();
        QCOMPARE(linkedIDs(context), expected);
        // One read per generation.
        QCOMPARE(readsWhenDone, 3);
        Person *ann = context->personForFamilySearchID(QStringLiteral("KWQS-BBQ"));
        Person *peter = context->personForFamilySearchID(QStringLiteral("KWFA-001"));
        Person *rose = context->personForFamilySearchID(QStringLiteral("KWMO-001"));
        QCOMPARE(ann->firstName(), QStringLiteral("Ann"));
        QCOMPARE(ann->allParents().size(), 2);
        QVERIFY(ann->allParents().contains(peter) && ann->allParents().contains(rose));
        // The parent relationship and the couple relationship must end up in the same family, not
        // in two.
        QCOMPARE(peter->familiesWithPersonAsParent().size(), 1);
        // value(0) gives a null pointer for an empty list, so a missing family fails at the check
        // below instead of crashing.
        Family *grandparents = peter->familiesWithPersonAsChild().value(0);
        QVERIFY(grandparents);
        // The service names this couple with the mother first, so the check fails if the roles are
        // taken from the order of the names.
        QCOMPARE(grandparents->man(), context->personForFamilySearchID(QStringLiteral("KWGF-001")));
        QCOMPARE(grandparents->woman(), context->personForFamilySearchID(QStringLiteral("KWGM-001")));
        QCOMPARE(context->startPerson(), ann);
        // The tree is opened after the sheet has gone, so the navigation is polled rather than
        // read once.
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().last().functionPaneName(),
            QStringLiteral("InteractiveTreePane"));
        QCOMPARE(
            kvcObjectAs<Person>(db.navigation()->functionPaneDescriptions().last().localFunctionPaneAttribute(
                QStringLiteral("rootObject"))),
            ann);

        // One call must be enough. The families are counted as well, since removing the persons
        // alone would leave empty families behind.
        context->undoManager()->undo();
        context->processPendingChanges();
        QCOMPARE(context->allPersonsInContext().size(), 0);
        QCOMPARE(context->allFamiliesInContext().size(), 0);
    }

    // The service refuses the third generation: the sheet stays with the reason and may start
    // again; what was made (three persons) is one undo step.
    void aRefusalKeepsTheSheetAndWhatWasMade()
    {
        // Returning nullopt leaves a request to the normal answers of the service, so login and
        // the first two generations work. Only the read whose list of IDs holds a grandparent is
        // refused.
        server->setHandler([](const LoopbackHttpServer::Request &request)
                               -> std::optional<LoopbackHttpServer::Response> {
            if (request.path == QLatin1String("/platform/tree/persons")
                && request.query.queryItemValue(QStringLiteral("pids")).contains(QLatin1String("KWGF-001")))
                return LoopbackHttpServer::text(500,
                    R"({"errors":[{"code":500,"message":"The tree is resting."}]})",
                    "application/x-fs-v1+json");
            return std::nullopt;
        });
        EditorPaneTestDatabase db(QStringLiteral("Empty"), [](ManagedObjectContext *) {});
        FamilySearchAutoDownloadPersonsSheet *sheet = openFromTheDashboard(db);
        QVERIFY(sheet);
        QPointer<FamilySearchAutoDownloadPersonsSheet> guard = sheet;
        // The slider keeps its preset value, which has to reach at least the third generation for
        // the refusal to happen.
        QTest::mouseClick(sheet->beginDownloadButton(), Qt::LeftButton);
        QVERIFY(waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert")));
        QVERIFY(guard && sheet->sheet()->isVisible());
        QVERIFY(sheet->errorLabel()->isVisible());
        QVERIFY(sheet->errorLabel()->text().contains(QStringLiteral("The tree is resting.")));
        QVERIFY(sheet->beginDownloadButton()->isEnabled());
        // The undo group must be closed after a failure too, so that the single undo below takes
        // away all that was made.
        QVERIFY(!sheet->didBeginUndoGroup());
        // One user and two parents, the generations read before the refusal.
        QCOMPARE(sheet->personsDownloadedLabel()->text(), QStringLiteral("3 persons downloaded"));
        closeAlerts();
        ManagedObjectContext *context = db.context();
        QCOMPARE(context->allPersonsInContext().size(), 3);
        QCOMPARE(context->personForFamilySearchID(QStringLiteral("KWQS-BBQ"))->allParents().size(), 2);
        context->undoManager()->undo();
        context->processPendingChanges();
        QCOMPARE(context->allPersonsInContext().size(), 0);
    }

    // From a local person whose family holds a person not linked, the sheet asks first: Cancel
    // sends nothing, OK downloads; the persons the database has already are kept, not doubled.
    void aFamilyNotAllLinkedIsAskedAbout()
    {
        // Tom has no FamilySearch ID and belongs to Ann's family, which is what makes the sheet
        // ask.
        EditorPaneTestDatabase db(QStringLiteral("Family"), [](ManagedObjectContext *context) {
            Person *ann = context->createNewPerson();
            ann->setFirstName(QStringLiteral("Ann"));
            ann->setFamilySearchID(QStringLiteral("KWQS-BBQ"));
            Person *child = context->createNewPerson();
            child->setFirstName(QStringLiteral("Tom"));
            Family *family = context->createNewFamily();
            family->setWoman(ann);
            family->addChildToFamily(child);
        });
        FamilySearchStartPane *start = nullptr;
        // The dashboard suggests the download for an empty database only, so
        // openFromTheDashboard() does not fit here. The login is typed step by step and the sheet
        // is made by hand.
        QVERIFY(db.openFunction(QStringLiteral("FamilySearchIntegration")));
        QVERIFY(EditorPaneTestDatabase::waitUntil([&db] {
            FamilySearchLoginPane *pane = db.pane<FamilySearchLoginPane>();
            return pane && pane->userNameTextField() && pane->userNameTextField()->isVisible();
        }));
        FamilySearchLoginPane *login = db.pane<FamilySearchLoginPane>();
        // Typed keys are added to whatever the field holds already, so it is emptied first.
        login->userNameTextField()->clear();
        QTest::keyClicks(login->userNameTextField(), QStringLiteral("ann.kinweave"));
        QTest::keyClicks(login->passwordTextField(), QStringLiteral("p&ss+w=rd"));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        if (QMessageBox *question =
                waitForAlert(db.window, QStringLiteral("FamilySearchStorePasswordQuestion")))
            QTest::mouseClick(buttonTitled(question, QStringLiteral("Later")), Qt::LeftButton);
        // The assignment is the condition: it is repeated until the dashboard pane exists, and the
        // extra parentheses show that it is meant.
        QTRY_VERIFY((start = db.pane<FamilySearchStartPane>()));
        ManagedObjectContext *context = db.context();
        Person *ann = context->personForFamilySearchID(QStringLiteral("KWQS-BBQ"));
        auto *sheet =
            new FamilySearchAutoDownloadPersonsSheet(ann, QString(), db.document->familySearchCoordinator());
        QPointer<FamilySearchAutoDownloadPersonsSheet> guard = sheet;
        sheet->openAsSheetModalForWindow(db.window);
        // The sheet was made with the person, and takes the ID from her.
        QCOMPARE(sheet->familySearchID(), QStringLiteral("KWQS-BBQ"));
        sheet->generationsSlider()->setValue(2);
        // Reads made while logging in must not count in the check after Cancel.
        server->clearRequests();
        QTest::mouseClick(sheet->beginDownloadButton(), Qt::LeftButton);
        QMessageBox *question =
            waitForVisible<QMessageBox>(QStringLiteral("FamilySearchAutoDownloadNotAllConnectedQuestion"));
        QVERIFY(question);
        QTest::mouseClick(buttonTitled(question, QStringLiteral("Cancel")), Qt::LeftButton);
        // A request that is not sent cannot be waited for, so the test leaves time for a wrong one
        // to arrive.
        QTest::qWait(100);
        QCOMPARE(personReads(server), 0);
        // Cancel leaves the sheet open and usable, and the question comes again because the family
        // is unchanged.
        QTest::mouseClick(sheet->beginDownloadButton(), Qt::LeftButton);
        question =
            waitForVisible<QMessageBox>(QStringLiteral("FamilySearchAutoDownloadNotAllConnectedQuestion"));
        QVERIFY(question);
        QTest::mouseClick(buttonTitled(question, QStringLiteral("OK")), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        // Ann was there; her parents came: four persons, Ann once.
        QCOMPARE(context->allPersonsInContext().size(), 4);
        QCOMPARE(ann->allParents().size(), 2);
    }

    // Closing while the second generation is asked for: the answer that comes is not read and no
    // further request goes out; the root made before is one undo step.
    void closingMidwaySendsNothingMore()
    {
        EditorPaneTestDatabase db(QStringLiteral("Empty"), [](ManagedObjectContext *) {});
        FamilySearchAutoDownloadPersonsSheet *sheet = openFromTheDashboard(db);
        QVERIFY(sheet);
        QPointer<FamilySearchAutoDownloadPersonsSheet> guard = sheet;
        // Set before the click, so that already the first read stays unanswered and the sheet can
        // be looked at while it is busy.
        server->holdAnswers(QStringLiteral("/platform/tree/persons"));
        QTest::mouseClick(sheet->beginDownloadButton(), Qt::LeftButton);
        QTRY_COMPARE(server->heldAnswerCount(), 1);
        QVERIFY(sheet->progressIndicator()->isVisible());
        QVERIFY(!sheet->previewButton()->isVisible());
        server->releaseHeldAnswers();
        // Holding starts again before the test waits, so the read for the second generation is
        // caught as well.
        server->holdAnswers(QStringLiteral("/platform/tree/persons"));
        QTRY_COMPARE(server->heldAnswerCount(), 1);
        QCOMPARE(db.context()->allPersonsInContext().size(), 1);
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        // The answer is let go only when the sheet no longer exists. The wait after it gives a
        // late answer the chance to cause a further request, which the count of 2 would reveal.
        server->releaseHeldAnswers();
        QTest::qWait(200);
        QCOMPARE(personReads(server), 2);
        ManagedObjectContext *context = db.context();
        QCOMPARE(context->allPersonsInContext().size(), 1);
        // Closing must end the undo group just as a finished download does.
        context->undoManager()->undo();
        context->processPendingChanges();
        QCOMPARE(context->allPersonsInContext().size(), 0);
    }
};

// The test class is declared in this source file, so the code moc generates for it has to be
// included at the end.
KW_TEST_MAIN(TestFamilySearchAutoDownload)
#include "tst_familysearchautodownload.moc"
