/*
 * Checks the event types that are shown as ready rows for a person or family, and the emptiness
 * and age rules of the events and facts themselves. A type carries a placeholder flag, and the
 * context answers with the identifiers of the flagged types in their natural order. The first test
 * follows the flags through creating, saving, reopening, importing and restoring, using the
 * Package helper to hold a database file. The other tests need no file: they fill a bare context
 * with the standard types and work on that.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/NoteContainer.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/NotificationCenter.h"

#include <cmath>

namespace {
// Ties a package controller to a scope. The path depends only on the name, so two Package objects
// with the same name stand for the same database.
struct Package
{
    explicit Package(const QString &name)
        : controller(CoreDataPackageController::getOrCreatePackageControllerForURL(
            TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg")))
    {
    }
    // Gives the controller up at the end of the scope. The first test relies on this: its inner
    // block has to end before the same database is opened anew.
    ~Package() { CoreDataPackageController::removePackageController(controller); }
    ManagedObjectContext *context() const { return controller->managedObjectContext(); }
    // A plain pointer obtained from the controller class; it must not be used after the destructor
    // has handed it back.
    CoreDataPackageController *controller;
};

// The order is part of the expectation, because the lists are compared entry by entry: birth,
// christening, death, burial.
const QStringList usualPersonEvents = {QStringLiteral("_PersonEvent_Birth"),
    QStringLiteral("_PersonEvent_Christening"), QStringLiteral("_PersonEvent_Death"),
    QStringLiteral("_PersonEvent_Burial")};
} // namespace

class TestPlaceholderTypes : public QObject
{
    Q_OBJECT

private slots:
    void aNewDatabaseHasReadyRowsForTheUsualEventsAndKeepsTheUsersChoice()
    {
        {
            Package package(QStringLiteral("Fresh"));
            // No such database exists before this call, so opening it has to create the file and
            // its standard types.
            QVERIFY(package.controller->open());
            ManagedObjectContext *context = package.context();
            // Written with the database: a new database has nothing unsaved.
            QVERIFY(!context->hasChanges());
            QVERIFY(!context->undoManager()->canUndo());
            QCOMPARE(context->allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers(),
                usualPersonEvents);
            QCOMPARE(context->allFamilyEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers(),
                QStringList {QStringLiteral("_FamilyEvent_Marriage")});
            // No type of fact is flagged from the start; ready rows exist for events only.
            QVERIFY(context->allPersonFactConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers()
                        .isEmpty());
            // This is the user's choice that must survive everything below: saving, reopening, an
            // import and a restore.
            context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Christening"))
                ->setShowAsPlaceholder(false);
            QVERIFY(package.controller->save());
        }
        // The controller of the inner block is gone by now, so the flags read here have to come
        // from the saved file.
        Package package(QStringLiteral("Fresh"));
        QVERIFY(package.controller->open());
        ManagedObjectContext *context = package.context();
        const QStringList withoutChristening = {QStringLiteral("_PersonEvent_Birth"),
            QStringLiteral("_PersonEvent_Death"), QStringLiteral("_PersonEvent_Burial")};
        QCOMPARE(context->allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers(),
            withoutChristening);
        // An import and a restore of the standard types update the types without flagging again.
        GedcomImporter importer(context);
        // The file brings in a christening (CHR), the very type whose flag was switched off, so
        // the import has a reason to touch it.
        QVERIFY(importer.importData(QByteArrayLiteral("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n"
                                                      "1 CHR\n2 DATE 3 MAR 1900\n0 TRLR\n"),
            QStringLiteral("one.ged")));
        // The restore runs once with true here and once with false further down; in neither case
        // may it set the flag of an existing type again.
        ConclusionType::addOrUpdateStandardConclusionTypes(context, true);
        QCOMPARE(context->allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers(),
            withoutChristening);
        // A type the database lacked is created with its flag.
        ManagedObject *burial =
            context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Burial"));
        // The types are told apart by whether they exist: christening exists without its flag and
        // stays so, while burial is removed here and must come back with the flag set.
        context->deleteObject(burial);
        context->processPendingChanges();
        ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
        QVERIFY(context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Burial"))
                    ->showAsPlaceholder());
    }

    void aFlagChangeIsAnnouncedWithItsType()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        ConclusionType *will = context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Will"));
        // The observer captures this list by reference, so it has to live as long as notifications
        // can arrive.
        QList<ConclusionType *> announced;
        QObject owner;
        NotificationCenter::defaultCenter()->addObserver(&owner,
            QString::fromLatin1(ModelKeys::ConclusionTypePlaceholderFlagDidChangeNotificationName),
            [&announced](const Notification &n) { announced.append(n.objectAs<ConclusionType>()); });
        // The second call sets the value that is already there. The list must hold the type once,
        // so only a real change is announced.
        will->setShowAsPlaceholder(true);
        will->setShowAsPlaceholder(true);
        QCOMPARE(announced, QList<ConclusionType *> {will});
        // In the types' natural order: the will before the death.
        QCOMPARE(context.allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers(),
            QStringList({QStringLiteral("_PersonEvent_Birth"), QStringLiteral("_PersonEvent_Christening"),
                QStringLiteral("_PersonEvent_Will"), QStringLiteral("_PersonEvent_Death"),
                QStringLiteral("_PersonEvent_Burial")}));
    }

    // An event or fact counts as empty until it gets some content; a note, a label, a fact's value
    // or an event's cause is enough.
    void whatMakesAnEventOrAFactEmpty()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *person = context.createNewPerson();
        auto *label = context.insertNew<Label>();
        // Each entry adds one kind of content through NoteContainer, the type through which events
        // and facts are handled alike here.
        const QList<std::function<void(NoteContainer *)>> contents = {
            [](NoteContainer *o) { o->createNote(); },
            [label](NoteContainer *o) { o->setAssignedLabels({label}); },
        };
        // A fresh event and fact are made for each kind, so that one kind of content alone has to
        // end the emptiness.
        for (const auto &fill : contents) {
            PersonEvent *event = person->createNewPersonEvent();
            PersonFact *fact = person->createNewPersonFact();
            QVERIFY(event->isEmpty() && fact->isEmpty());
            fill(event);
            fill(fact);
            QVERIFY(!event->isEmpty() && !fact->isEmpty());
        }
        PersonFact *fact = person->createNewPersonFact();
        fact->setValue(QStringLiteral("Carpenter"));
        QVERIFY(!fact->isEmpty());
        // Emptiness follows the current content: taking the value away makes the fact empty again.
        fact->setValue(QString());
        QVERIFY(fact->isEmpty());
        PersonEvent *event = person->createNewPersonEvent();
        event->setCause(QStringLiteral("fever"));
        QVERIFY(!event->isEmpty());
    }

    // Each row gives the two expected texts, the plain age and the age that stops at the death. An
    // empty text means that no age can be told.
    void theAgeAtAnEventStopsAtTheDeath_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("death");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("clamped");
        // The person is thirty and a half by then; the text counts full years only. Without a
        // death both ages are the same.
        QTest::newRow("alive") << "1 JAN 1900"
                               << ""
                               << "1 JUL 1930"
                               << "30 years"
                               << "30 years";
        // From 1900 to the burial in 1960 are 60 years, but the clamped age ends with the death in
        // 1950, after 50 years.
        QTest::newRow("buried after the death") << "1 JAN 1900"
                                                << "1 JAN 1950"
                                                << "1 JAN 1960"
                                                << "60 years"
                                                << "50 years";
        // An event before the birth gives no age at all, not a negative one.
        QTest::newRow("before the birth") << "1 JAN 1900"
                                          << ""
                                          << "1 JAN 1890"
                                          << ""
                                          << "";
        QTest::newRow("birth unknown") << ""
                                       << "1 JAN 1950"
                                       << "1 JAN 1940"
                                       << ""
                                       << "";
        QTest::newRow("event undated") << "1 JAN 1900"
                                       << ""
                                       << ""
                                       << ""
                                       << "";
    }

    void theAgeAtAnEventStopsAtTheDeath()
    {
        QFETCH(QString, birth);
        QFETCH(QString, death);
        QFETCH(QString, event);
        QFETCH(QString, age);
        QFETCH(QString, clamped);
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *person = context.createNewPerson();
        // An empty column leaves the setter uncalled, so the person really has no birth or death
        // date instead of an empty one.
        if (!birth.isEmpty())
            person->setBirthDate(birth);
        if (!death.isEmpty())
            person->setDeathDate(death);
        // The type is a burial in all rows, including those where the person has no death date.
        PersonEvent *burial = person->createNewPersonEvent();
        burial->setConclusionType(
            context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Burial")));
        burial->setDate(event);
        QCOMPARE(burial->ageOfPersonAtEventString(), age);
        QCOMPARE(burial->ageOfPersonAtEventStringClampedAtDeath(), clamped);
        // The same text must be reachable by its key, as for callers that read values by name.
        QCOMPARE(burial->valueForKey(QStringLiteral("ageOfPersonAtEventStringClampedAtDeath")).toString(),
            clamped);
        // The age as a value and the age as a text have to agree on whether there is one.
        QCOMPARE(burial->ageOfPersonAtEventClampedAtDeath().isValid(), !clamped.isEmpty());
    }
};

KW_TEST_MAIN(TestPlaceholderTypes)
#include "tst_placeholdertypes.moc"
