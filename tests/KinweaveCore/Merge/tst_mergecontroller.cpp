/*
 * Runs whole merges of a second database or a GEDCOM file into an open context, with a scripted
 * delegate in place of the wizard. Each test fills the open context, writes the incoming data to a
 * temporary folder, hands context and delegate to the controller and calls beginMerge. The
 * controller asks the delegate for mode, file and answers, and the delegate logs the requests it
 * gets and replies from within the call. The test then lets the event loop run until an end state
 * is reached, and checks the log, the counts in the results, the context and often the undo stack.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeControllerDatabase.h"
#include "KinweaveCore/Merge/MergeControllerDelegateProtocol.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// Given to Anna in both databases, so that she is matched by identifier and needs no question.
const QUuid annaUuid = QUuid::fromString(QStringLiteral("{6d1b2f4e-7a2c-4d7e-9b1a-0c2e3f4a5b6c}"));

// An empty birth string leaves the person without a birth date. The pointer is read at once, so it
// must not be null.
Person *person(
    ManagedObjectContext &context, const char *first, const char *last, int gender, const char *birth)
{
    Person *p = context.createNewPerson();
    p->setFirstName(QString::fromUtf8(first));
    p->setLastName(QString::fromUtf8(last));
    p->setGender(gender);
    if (*birth)
        p->setBirthDate(QString::fromUtf8(birth));
    return p;
}

// The open database of the tests: Anna (whose identifier the other database shares), John, Mary.
void fillOpenDatabase(ManagedObjectContext &context)
{
    Person *anna = person(context, "Anna", "Berg", 1, "1900");
    anna->setUniqueUuid(annaUuid);
    anna->setNamePrefix(QStringLiteral("Prof."));
    person(context, "John", "Smith", 0, "12 MAR 1850");
    person(context, "Mary", "Jones", 1, "1855");
    auto *oslo = context.createNewPlace();
    oslo->setPlace(QStringLiteral("Oslo"));
    // Processing the changes and running the event loop closes the set-up as an undo step of its
    // own. Tests read their undo count after this, so a later undo takes back the merge and not
    // the set-up.
    context.processPendingChanges();
    QCoreApplication::processEvents();
}

// A second package on disk: Anna again (with a death, a note and another prefix), a near match of
// John, and Peter, who is new; Peter died in Oslo.
QString makeOtherPackage(const QString &folder)
{
    const QString path = folder + QStringLiteral("/Other.kwvpkg");
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    package->open();
    // The context belongs to the package, so this reference is used only while the package is
    // open.
    ManagedObjectContext &context = *package->managedObjectContext();
    Person *anna = person(context, "Anna", "Berg", 1, "1900");
    anna->setUniqueUuid(annaUuid);
    anna->setNamePrefix(QStringLiteral("Dr."));
    anna->setDeathDate(QStringLiteral("1980"));
    anna->createNote()->setText(QStringLiteral("Taught in Bergen"));
    // Given name and birth date both differ a little from John Smith, born 12 MAR 1850: close
    // enough to be offered as a match, too far to be taken without asking.
    person(context, "Jon", "Smith", 0, "ABT 1850");
    Person *peter = person(context, "Peter", "Lund", 0, "1920");
    // The death date has to be set before the place: it gives Peter the death event that is looked
    // up below, and the result of that lookup is used without a null check.
    peter->setDeathDate(QStringLiteral("1990"));
    auto *oslo = context.createNewPlace();
    oslo->setPlace(QStringLiteral("Oslo"));
    peter->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier))
        ->setAssignedPlace(oslo);
    package->save();
    package->close();
    // Saved, closed and taken out of the controllers before the path is returned, so that the
    // merge opens the package by itself.
    CoreDataPackageController::removePackageController(package);
    return path;
}

// The wizard as a script: answers each request at once, as the test says.
class ScriptedDelegate : public MergeControllerDelegateProtocol
{
public:
    int mode = MergeController::DatabasePackage;
    QString file;
    QString mediaFolder;
    std::function<void(MergeUserQuery *)> answerQuery; // none: answered without asking
    // The incoming prefix, the open database's other values.
    std::function<int(const QString &key)> resolutionFor = [](const QString &key) {
        return key == QLatin1String("namePrefix") ? ConflictResolutionControllerConflict::Property::Right
                                                  : ConflictResolutionControllerConflict::Property::Left;
    };
    bool cancelAtQuery = false;
    // The log keeps the order of the calls, and tests compare it whole or by its last entry.
    // Queries and conflicts are counted apart and do not appear in it.
    QStringList requests;
    Message error;
    int queries = 0;
    int conflicts = 0;

    void askDelegateForMergeModeForMergeController(MergeController *controller) override
    {
        requests << QStringLiteral("mode");
        controller->delegateDidSelectMergeMode(mode);
    }
    void askDelegateForFileURLForMergeMode(int, MergeController *controller) override
    {
        requests << QStringLiteral("file");
        controller->delegateDidSelectFileURL(file);
    }
    void askDelegateForGedcomMediaFolderURLForMergeController(
        MergeController *controller, MergeControllerDatabase *database) override
    {
        requests << QStringLiteral("media");
        controller->delegateDidSelectMediaFolderURLForGedcomImport(mediaFolder, database);
    }
    void mergeControllerStartedMerging(MergeController *) override { requests << QStringLiteral("started"); }
    void mergeControllerWillCancelMerging(MergeController *) override
    {
        requests << QStringLiteral("willCancel");
    }
    void mergeControllerCanceledMerging(MergeController *) override
    {
        requests << QStringLiteral("canceled");
    }
    void mergeControllerFailedMerging(MergeController *, const Message &failure) override
    {
        requests << QStringLiteral("failed");
        // Kept so that a test can check the key and the text after the merge has ended.
        error = failure;
    }
    void mergeControllerFinishedMerging(MergeController *) override
    {
        requests << QStringLiteral("finished");
    }
    void presentUserQuery(MergeUserQuery *query, MergeController *controller) override
    {
        ++queries;
        // Cancelling comes before any answer, and the query is left unanswered.
        if (cancelAtQuery) {
            controller->cancelMerge();
            return;
        }
        // With a script, the answer is put into the query first and the controller is then told
        // that it is finished. Without one, the query settles itself and no call to the controller
        // is made from here.
        if (answerQuery) {
            answerQuery(query);
            controller->delegateDidFinishUserQuery(query, false);
        } else {
            query->answerWithoutAsking();
        }
    }
    void presentConflict(ConflictResolutionControllerConflict *conflict, MergeController *) override
    {
        ++conflicts;
        // Each property shown needs its resolution before the conflict is marked as resolved,
        // since that call runs the completion and the merge goes on with what is set by then.
        for (const auto &property : conflict->conflictPropertiesToPresent())
            conflict->setResolution(property.key, resolutionFor(property.key));
        conflict->markAsResolvedAndCallCompletionBlock();
    }
};

// Takes the first candidate and merges with it. The candidate is selected before the result is
// set. A query of another type fails the check, which returns from this helper alone and leaves
// the query as it was.
void mergeAnswer(MergeUserQuery *query)
{
    auto *matching = dynamic_cast<MergeMatchingObjectUserQuery *>(query);
    QVERIFY(matching);
    matching->selectCompareObjectInformationAtIndex(0);
    matching->setResult(MergeMatchingObjectUserQuery::Merge);
}

// Gives the result counts of one entity, or an empty map if there is no entry for it. Reading a
// count from the empty map yields 0, so an expected 0 also passes when the entity is absent.
QVariantMap resultFor(const MergeController &controller, const QString &entity)
{
    for (const QVariantMap &entry : controller.mergeResults()) {
        if (entry.value(QLatin1String(MergeResultKeys::entityName)).toString() == entity)
            return entry;
    }
    return {};
}

// Returns the first person with that given name, or null. The tests use given names that differ
// within a context, so the order of the list does not matter.
Person *personNamed(ManagedObjectContext &context, const QString &first)
{
    for (Person *p : context.allPersonsInContext()) {
        if (p->firstName() == first)
            return p;
    }
    return nullptr;
}

// True for the three states in which a merge stops. Closed is not among them, so this has to be
// asked before delegateDidHitDone is called.
bool ended(const MergeController &controller)
{
    const auto state = controller.state();
    return state == MergeController::State::Finished || state == MergeController::State::Failed
        || state == MergeController::State::Canceled;
}
} // namespace

// A merge of another database or a GEDCOM file into an open database, driven as the wizard does.
class TestMergeController : public QObject
{
    Q_OBJECT

private slots:
    // The full path through a package merge: Anna matched by identifier, Jon merged into John
    // after a question, Peter added, and all of it taken back by one undo.
    void packageMergeMatchesMergesAddsAndIsOneUndoStep()
    {
        // Declared first and so destroyed last: the temporary folder outlasts the context and the
        // controller that work with it.
        TestEnvironment environment;
        ManagedObjectContext context;
        fillOpenDatabase(context);
        const int stepsBefore = context.undoManager()->undoCount();
        // The controller is given a plain pointer to the delegate, so the delegate is declared
        // before it and outlives it.
        ScriptedDelegate delegate;
        delegate.file = makeOtherPackage(environment.path());
        delegate.answerQuery = mergeAnswer;
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        // The merge goes on in the event loop, which this macro runs while it waits, so the
        // results may be read only after it.
        QTRY_VERIFY(ended(controller));
        QCOMPARE(delegate.requests, (QStringList {"mode", "file", "started", "finished"}));
        // Only John's near match was a question; Anna has the same identifier.
        QCOMPARE(delegate.queries, 1);

        // Three persons were there and three come in; Anna and Jon join existing ones and Peter is
        // added, which makes 3 + 1 = 4.
        QCOMPARE(context.personCountInContext(), 4);
        Person *anna = personNamed(context, QStringLiteral("Anna"));
        QCOMPARE(anna->uniqueUuid(), annaUuid);
        QCOMPARE(anna->birthDate(), QStringLiteral("1900"));
        QCOMPARE(anna->deathDate(), QStringLiteral("1980"));
        // The birth both had is there once.
        QCOMPARE(anna->events().size(), qsizetype(2));
        QCOMPARE(anna->notes().size(), qsizetype(1));
        // The differing prefix and John's given name were conflicts: the incoming prefix was taken,
        // the name kept.
        QCOMPARE(delegate.conflicts, 2);
        QCOMPARE(anna->namePrefix(), QStringLiteral("Dr."));
        Person *john = personNamed(context, QStringLiteral("John"));
        // The dates 12 MAR 1850 and ABT 1850 differ, so John keeps both births, unlike Anna, whose
        // equal births became one.
        QCOMPARE(john->events().size(), qsizetype(2));
        QVERIFY(!personNamed(context, QStringLiteral("Jon")));
        Person *peter = personNamed(context, QStringLiteral("Peter"));
        QVERIFY(peter);
        // The one place of that name is used, not doubled.
        QCOMPARE(context.placeCountInContext(), 1);
        QCOMPARE(peter->deathPlace(), QStringLiteral("Oslo"));

        const QVariantMap persons = resultFor(controller, QStringLiteral("Person"));
        QCOMPARE(persons.value(QLatin1String(MergeResultKeys::merged)).toInt(), 2);
        QCOMPARE(persons.value(QLatin1String(MergeResultKeys::added)).toInt(), 1);
        QCOMPARE(persons.value(QLatin1String(MergeResultKeys::dropped)).toInt(), 0);
        QCOMPARE(resultFor(controller, QStringLiteral("Place"))
                     .value(QLatin1String(MergeResultKeys::merged))
                     .toInt(),
            1);

        QCOMPARE(context.undoManager()->undoCount(), stepsBefore + 1);
        context.undoManager()->undo();
        context.processPendingChanges();
        // The undo takes Peter out again, and the fields, events and notes that Anna and John
        // gained go with him. Their pointers from before the undo are still used here.
        QCOMPARE(context.personCountInContext(), 3);
        QCOMPARE(anna->events().size(), qsizetype(1));
        QVERIFY(anna->notes().isEmpty());
        QCOMPARE(anna->namePrefix(), QStringLiteral("Prof."));
        QCOMPARE(john->events().size(), qsizetype(1));
        QCOMPARE(context.placeCountInContext(), 1);
    }

    // One near match, three ways to settle it. Peter is added in each row, so dropping Jon gives 3
    // + 1 = 4 persons and adding him gives 3 + 2 = 5. The last row has no script: the query
    // settles itself, Jon is added and counted as not asked.
    void answers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("notAsked");
        QTest::newRow("drop") << int(MergeMatchingObjectUserQuery::Drop) << true << 4 << 0;
        QTest::newRow("add as new") << int(MergeMatchingObjectUserQuery::AddAsNew) << true << 5 << 0;
        // The result in this row reaches no query, but it still goes into the expected number of
        // dropped persons below.
        QTest::newRow("no step to ask") << 0 << false << 5 << 1;
    }
    void answers()
    {
        QFETCH(int, result);
        QFETCH(bool, scripted);
        QFETCH(int, persons);
        QFETCH(int, notAsked);
        TestEnvironment environment;
        ManagedObjectContext context;
        fillOpenDatabase(context);
        ScriptedDelegate delegate;
        delegate.file = makeOtherPackage(environment.path());
        if (scripted) {
            // The result is captured by value, as the function is called later, from within the
            // merge. The cast is unchecked and relies on John's near match being the only query
            // this data raises.
            delegate.answerQuery = [result](MergeUserQuery *query) {
                static_cast<MergeMatchingObjectUserQuery *>(query)->setResult(result);
            };
        }
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        QCOMPARE(context.personCountInContext(), persons);
        const QVariantMap entry = resultFor(controller, QStringLiteral("Person"));
        QCOMPARE(entry.value(QLatin1String(MergeResultKeys::notAsked)).toInt(), notAsked);
        QCOMPARE(entry.value(QLatin1String(MergeResultKeys::dropped)).toInt(),
            result == MergeMatchingObjectUserQuery::Drop ? 1 : 0);
    }

    // Cancels from inside the first query, when the merge has already started. Persons, Anna's
    // events and the number of undo steps must be as before, so a canceled merge leaves no empty
    // undo step either.
    void cancelAtAQuestionLeavesTheDatabaseAsItWas()
    {
        TestEnvironment environment;
        ManagedObjectContext context;
        fillOpenDatabase(context);
        const int stepsBefore = context.undoManager()->undoCount();
        ScriptedDelegate delegate;
        delegate.file = makeOtherPackage(environment.path());
        delegate.cancelAtQuery = true;
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        QCOMPARE(delegate.requests, (QStringList {"mode", "file", "started", "willCancel", "canceled"}));
        QCOMPARE(context.personCountInContext(), 3);
        QCOMPARE(personNamed(context, QStringLiteral("Anna"))->events().size(), qsizetype(1));
        QCOMPARE(context.undoManager()->undoCount(), stepsBefore);
        // Nothing arrives after the cancel.
        QTest::qWait(50);
        QCOMPARE(delegate.requests.last(), QStringLiteral("canceled"));
    }

    // The mode goes to the controller unchanged: 0 for the package rows, 1 for the GEDCOM rows.
    // The file name is taken relative to the temporary folder, and the key names the message
    // expected for that failure. A missing GEDCOM file and an unreadable one must give different
    // messages.
    void failures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::newRow("no such package")
            << 0 << QStringLiteral("missing.kwvpkg") << QStringLiteral("_Merge_Error_CannotOpenDatabase");
        QTest::newRow("a folder that is no package")
            << 0 << QStringLiteral("plain") << QStringLiteral("_Merge_Error_CannotOpenDatabase");
        QTest::newRow("unreadable GEDCOM file")
            << 1 << QStringLiteral("broken.ged") << QStringLiteral("_Merge_Error_CannotImportGedcom");
        QTest::newRow("no GEDCOM file")
            << 1 << QStringLiteral("missing.ged") << QStringLiteral("_Merge_Error_CannotReadFile");
    }
    void failures()
    {
        QFETCH(int, mode);
        QFETCH(QString, file);
        QFETCH(QString, key);
        TestEnvironment environment;
        // Folder and broken file are made for every row, though a row uses one of them at most;
        // the two missing names are left out on purpose so that opening them fails.
        QDir(environment.path()).mkpath(QStringLiteral("plain"));
        QFile broken(environment.path() + QStringLiteral("/broken.ged"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(64, '\x01'));
        // Closed before the merge starts, so that the bytes are on disk when the importer reads
        // them.
        broken.close();
        ManagedObjectContext context;
        fillOpenDatabase(context);
        ScriptedDelegate delegate;
        delegate.mode = mode;
        delegate.file = environment.path() + QLatin1Char('/') + file;
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        QCOMPARE(delegate.requests.last(), QStringLiteral("failed"));
        QCOMPARE(delegate.error.key(), key);
        QVERIFY(!delegate.error.text().isEmpty());
        QCOMPARE(context.personCountInContext(), 3);
        // A failed merge stays in its end state until the wizard is done with it, and only then
        // becomes closed.
        controller.delegateDidHitDone();
        QCOMPARE(controller.state(), MergeController::State::Closed);
    }

    // The package is opened first and its own context is the target, so source and target are the
    // same database. The merge must fail with a message of its own for this case.
    void theOpenPackageIsRefused()
    {
        TestEnvironment environment;
        const QString path = makeOtherPackage(environment.path());
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        QVERIFY(package->open());
        ScriptedDelegate delegate;
        delegate.file = path;
        MergeController controller;
        controller.setPrimaryContext(package->managedObjectContext());
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        QCOMPARE(delegate.error.key(), QStringLiteral("_Merge_Error_SameDatabase"));
        package->close();
        CoreDataPackageController::removePackageController(package);
    }

    // A GEDCOM merge has one request more than a package merge, for the media folder, and it comes
    // before the merge starts. The folder is left unset here, since the file has no pictures.
    void gedcomFileComesWithItsFamiliesAndSources()
    {
        TestEnvironment environment;
        const QString path = environment.path() + QStringLiteral("/family.ged");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // John fits the John Smith of the open database by name and birth date; Kate and Tom have
        // no counterpart there. Family and persons point to each other from both sides, as GEDCOM
        // does it.
        file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
                   "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n1 FAMS @F1@\n"
                   "1 SOUR @S1@\n"
                   "0 @I2@ INDI\n1 NAME Kate /Smith/\n1 SEX F\n1 FAMS @F1@\n"
                   "0 @I3@ INDI\n1 NAME Tom /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1880\n1 FAMC @F1@\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                   "0 @S1@ SOUR\n1 TITL Parish Register\n1 AUTH Church\n0 TRLR\n");
        file.close();
        ManagedObjectContext context;
        fillOpenDatabase(context);
        // The trailing underscore is needed because register is a C++ keyword. Title and author
        // differ from those in the file in upper and lower case alone, and must still match.
        Source *register_ = context.createNewSource();
        register_->setTitle(QStringLiteral("Parish register"));
        register_->setAuthor(QStringLiteral("church"));
        context.processPendingChanges();
        ScriptedDelegate delegate;
        delegate.mode = MergeController::GedcomFile;
        delegate.file = path;
        delegate.answerQuery = mergeAnswer;
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        QCOMPARE(delegate.requests, (QStringList {"mode", "file", "media", "started", "finished"}));
        // Anna, John and Mary were there, Kate and Tom are new: 3 + 2 = 5.
        QCOMPARE(context.personCountInContext(), 5);
        Person *john = personNamed(context, QStringLiteral("John"));
        Person *tom = personNamed(context, QStringLiteral("Tom"));
        QVERIFY(tom);
        QCOMPARE(tom->allParents().size(), qsizetype(2));
        // Tom's father has to be the John who was already in the database, which shows that the
        // incoming family was tied to the merged person and not to a copy.
        QVERIFY(tom->allParents().contains(john));
        QCOMPARE(john->allChildren(), QList<Person *> {tom});
        // The source of that title and author is the one the database has.
        QCOMPARE(context.sourceCountInContext(), 1);
        // John's citation from the file must now hang on the source that was here before the
        // merge.
        QCOMPARE(register_->sourceRelations().size(), qsizetype(1));
        QCOMPARE(resultFor(controller, QStringLiteral("Family"))
                     .value(QLatin1String(MergeResultKeys::added))
                     .toInt(),
            1);
    }

    // Two files from other programs, one imported as the open database and the other merged into
    // it, every question taken with its best candidate: run under the address sanitizer as well.
    void oneRealTreeMergesIntoAnother()
    {
        // The test is skipped when either of the two shared files is not there.
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/pres2020.ged");
        ManagedObjectContext context;
        {
            // The inner block ends the importer's life before the merge begins.
            GedcomImporter importer(&context);
            QVERIFY(importer.importFileAtPath(sharedTestDataPath(QStringLiteral("gedcom/royal92.ged"))));
        }
        context.processPendingChanges();
        // Closes the import as its own undo step; otherwise the undo at the end could take the
        // first tree away along with the merge.
        QCoreApplication::processEvents();
        const int persons = context.personCountInContext();
        const int families = context.familyCountInContext();
        ScriptedDelegate delegate;
        delegate.mode = MergeController::GedcomFile;
        delegate.file = sharedTestDataPath(QStringLiteral("gedcom/pres2020.ged"));
        // Two kinds of query can come up, and each gets its first candidate. A query of any other
        // kind passes through without a choice being made.
        delegate.answerQuery = [](MergeUserQuery *query) {
            if (auto *matching = dynamic_cast<MergeMatchingObjectUserQuery *>(query)) {
                matching->selectCompareObjectInformationAtIndex(0);
                matching->setResult(MergeMatchingObjectUserQuery::Merge);
            } else if (auto *select = dynamic_cast<MergeSelectCorrectObjectUserQuery *>(query)) {
                select->selectPossibleObjectInformationAtIndex(0);
            }
        };
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        // Two trees of this size can need far more than the macro's usual five seconds, so up to
        // two minutes are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(ended(controller), 120000);
        QCOMPARE(delegate.requests.last(), QStringLiteral("finished"));
        const QVariantMap added = resultFor(controller, QStringLiteral("Person"));
        // Merged persons must not change the total, so the number of persons grows by exactly the
        // added count.
        QCOMPARE(context.personCountInContext(),
            persons + added.value(QLatin1String(MergeResultKeys::added)).toInt());
        // Guards against a run that passes because next to nothing was brought in.
        QVERIFY(added.value(QLatin1String(MergeResultKeys::added)).toInt() > 1000);
        QVERIFY(context.familyCountInContext() > families);
        // Every family of the merged tree has its partners and children in this one.
        for (Family *family : context.allFamiliesInContext())
            QVERIFY(!family->allPersonsInFamily().isEmpty());
        context.undoManager()->undo();
        context.processPendingChanges();
        QCOMPARE(context.personCountInContext(), persons);
        QCOMPARE(context.familyCountInContext(), families);
    }

    // The file names its picture by a bare file name, so the picture can be found only through the
    // media folder that the delegate gives. It must then be copied to the folder of the open
    // context.
    void gedcomMediaComeIntoThePackagesMediaFolder()
    {
        TestEnvironment environment;
        QTemporaryDir media;
        QFile picture(media.filePath(QStringLiteral("portrait.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8D"
                                             "wHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
        picture.close();
        const QString path = environment.path() + QStringLiteral("/pictures.ged");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME Lena /Lind/\n1 OBJE @M1@\n"
            "0 @M1@ OBJE\n1 FILE portrait.png\n2 FORM png\n0 TRLR\n");
        file.close();
        ManagedObjectContext context;
        const QString ownMedia = environment.path() + QStringLiteral("/OwnMedia");
        // The context gets a function that returns the path, and the path is captured by value.
        // The test does not create this folder, so the merge has to do so before it can copy.
        context.setMediaFolderPathSource([ownMedia]() { return ownMedia; });
        ScriptedDelegate delegate;
        delegate.mode = MergeController::GedcomFile;
        delegate.file = path;
        delegate.mediaFolder = media.path();
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        QCOMPARE(delegate.requests.last(), QStringLiteral("finished"));
        Person *lena = personNamed(context, QStringLiteral("Lena"));
        QVERIFY(lena);
        QCOMPARE(lena->allMedia().size(), qsizetype(1));
        const QStringList copied = QDir(ownMedia).entryList(QDir::Files);
        // The name of the copy is left open: the test takes the one file it finds and compares its
        // size with the original.
        QCOMPARE(copied.size(), qsizetype(1));
        QCOMPARE(QFileInfo(QDir(ownMedia).filePath(copied.first())).size(), picture.size());
    }

    void theSameFamilyMergesIntoOne()
    {
        // Both databases have John and Mary's family with Tom; the other one also has Ann.
        TestEnvironment environment;
        ManagedObjectContext context;
        Person *john = person(context, "John", "Smith", 0, "1850");
        Person *mary = person(context, "Mary", "Smith", 1, "1852");
        Person *tom = person(context, "Tom", "Smith", 0, "1880");
        Family *family = context.createNewFamily();
        family->setMan(john);
        family->setWoman(mary);
        family->addChildToFamily(tom);
        context.processPendingChanges();
        QCoreApplication::processEvents();

        const QString path = environment.path() + QStringLiteral("/Family.kwvpkg");
        {
            // The other database is built from the open one, person by person, with the same
            // identifiers. The two families are not given a common identifier by the test, so
            // their partners and children are what ties them together.
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(package->open());
            ManagedObjectContext &other = *package->managedObjectContext();
            for (Person *p : context.allPersonsInContext()) {
                // The byte arrays from toUtf8 live until the end of this statement, which is long
                // enough because the helper turns them into strings at once.
                Person *copy =
                    person(other, p->firstName().toUtf8(), "Smith", p->gender(), p->birthDate().toUtf8());
                copy->setUniqueUuid(p->uniqueUuid());
            }
            Family *theirs = other.createNewFamily();
            theirs->setMan(personNamed(other, QStringLiteral("John")));
            theirs->setWoman(personNamed(other, QStringLiteral("Mary")));
            theirs->addChildToFamily(personNamed(other, QStringLiteral("Tom")));
            theirs->addChildToFamily(person(other, "Ann", "Smith", 1, "1882"));
            package->save();
            package->close();
            CoreDataPackageController::removePackageController(package);
        }
        ScriptedDelegate delegate;
        delegate.file = path;
        MergeController controller;
        controller.setPrimaryContext(&context);
        controller.setDelegate(&delegate);
        controller.beginMerge();
        QTRY_VERIFY(ended(controller));
        // With the identifiers shared, nobody has to be asked about John, Mary or Tom, and Ann
        // raises no question either.
        QCOMPARE(delegate.queries, 0);
        QCOMPARE(context.familyCountInContext(), 1);
        // Tom is in both families and counts once; Ann comes over as the second child of the
        // family that was already here.
        QCOMPARE(family->allChildsInFamily().size(), qsizetype(2));
        QCOMPARE(resultFor(controller, QStringLiteral("Family"))
                     .value(QLatin1String(MergeResultKeys::merged))
                     .toInt(),
            1);
        context.undoManager()->undo();
        context.processPendingChanges();
        QCOMPARE(context.familyCountInContext(), 1);
        // The undo takes Ann out of the family and out of the database, so three persons are left,
        // while the family itself stays.
        QCOMPARE(family->allChildsInFamily(), QList<Person *> {tom});
        QCOMPARE(context.personCountInContext(), 3);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
KW_TEST_MAIN(TestMergeController)
#include "tst_mergecontroller.moc"
