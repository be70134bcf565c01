/*
 * Joins a duplicate family record into the one that stays, and checks what moved, what was already
 * there and what one undo brings back. The first test gives the duplicate children, an event, a
 * note, a citation, media, a label and a to-do, some of them shared with the staying family, then
 * merges and compares lists by object pointer. The second covers the calls that must be refused.
 * Pending changes are processed before results and undo counts are read.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Merge/FamilyMerge.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

namespace {
// The name goes through Latin-1, so callers should keep to ASCII literals or the text will be
// wrong.
Person *newPerson(ManagedObjectContext &context, const char *name, int gender)
{
    Person *person = context.createNewPerson();
    person->setFirstName(QString::fromLatin1(name));
    person->setGender(gender);
    return person;
}
} // namespace

// Two records of one couple joined into one.
class TestFamilyMerge : public QObject
{
    Q_OBJECT

private slots:
    void everythingOfTheDuplicateMovesOnceAndUndoBringsItBack()
    {
        ManagedObjectContext context;
        Person *john = newPerson(context, "John", 0);
        Person *mary = newPerson(context, "Mary", 1);
        Person *kim = newPerson(context, "Kim", 2);
        Person *ann = newPerson(context, "Ann", 1);
        Person *ben = newPerson(context, "Ben", 0);
        Family *stays = context.createNewFamily();
        stays->setMan(john);
        stays->setWoman(mary);
        // Ben is in both families, so he tests that a child is not entered twice; his relation
        // here keeps the type it starts with.
        stays->addChildToFamily(ben);
        Family *duplicate = context.createNewFamily();
        duplicate->setMan(john);
        duplicate->setWoman(mary);
        duplicate->addChildToFamily(kim);
        // The types set on the duplicate's relations differ from the default, so the checks can
        // tell a moved relation (Ann, 1) from one that was kept (Ben, 0 and not 3).
        duplicate->addChildToFamily(ann)->setType(1);
        // A child of both stays once, with its relation in the family that stays.
        duplicate->addChildToFamily(ben)->setType(3);
        FamilyEvent *marriage = duplicate->createNewFamilyEvent();
        marriage->setDate(QStringLiteral("1 MAY 1900"));
        Note *note = duplicate->createNote();
        auto *source = context.insertNew<Source>();
        SourceRelation *citation = source->addObjectToSource(duplicate);
        auto *picture = context.insertNew<MediaPicture>();
        duplicate->addMedia(picture);
        auto *shared = context.insertNew<MediaPicture>();
        duplicate->addMedia(shared);
        // The same picture and, below, the same label hang on both families, to show that shared
        // objects end up on the staying one once.
        stays->addMedia(shared);
        Label *label = context.insertNew<Label>();
        duplicate->addLabel(label);
        stays->addLabel(label);
        auto *toDo = context.insertNew<ToDo>();
        toDo->addObjectsToToDo({duplicate});
        context.processPendingChanges();
        // The set-up is a step of its own, closed when the event loop runs.
        QCoreApplication::processEvents();
        const int undoSteps = context.undoManager()->undoCount();

        // The duplicate is the first argument and goes away; the second one stays.
        QVERIFY(FamilyMerge::mergeFamilyIntoFamily(duplicate, stays));
        context.processPendingChanges();
        QVERIFY(!duplicate->isAlive());
        QCOMPARE(context.allFamiliesWithManAndWoman(john, mary), QList<Family *> {stays});
        // Ben was there, Kim and Ann come over: three children, where adding without a check for
        // Ben would give four.
        QCOMPARE(stays->allChildsInFamily().size(), qsizetype(3));
        QCOMPARE(stays->childRelationForChild(ann)->type(), 1);
        QCOMPARE(stays->childRelationForChild(ben)->type(), 0);
        QCOMPARE(stays->events(), QList<FamilyEvent *> {marriage});
        QCOMPARE(stays->notes(), QList<Note *> {note});
        QCOMPARE(stays->sourceRelations(), QList<SourceRelation *> {citation});
        // The order matters here: the staying family's own picture comes first and the one that
        // moved follows it.
        QCOMPARE(stays->allMedia(), (QList<BaseMedia *> {shared, picture}));
        QCOMPARE(stays->assignedLabels(), QList<Label *> {label});
        QCOMPARE(stays->allAssignedToDos(), QList<ToDo *> {toDo});
        QCOMPARE(kim->familiesWithPersonAsChild(), QList<Family *> {stays});

        // The whole merge has to be one undo step, so that the single undo below restores it all.
        QCOMPARE(context.undoManager()->undoCount(), undoSteps + 1);
        context.undoManager()->undo();
        context.processPendingChanges();
        // The pointer stays usable across merge and undo: the same object answers that it is gone,
        // and then that it is alive again.
        QVERIFY(duplicate->isAlive());
        QCOMPARE(duplicate->allChildsInFamily().size(), qsizetype(3));
        QCOMPARE(stays->allChildsInFamily(), QList<Person *> {ben});
        QCOMPARE(duplicate->events(), QList<FamilyEvent *> {marriage});
        QCOMPARE(duplicate->allMedia().size(), qsizetype(2));
    }

    // A refused merge returns false and leaves both records alive. Covered are a family with
    // itself, families of two contexts and a null duplicate.
    void nothingIsMergedIntoItselfOrAcrossDatabases()
    {
        ManagedObjectContext context;
        ManagedObjectContext other;
        Family *family = context.createNewFamily();
        Family *foreign = other.createNewFamily();
        QVERIFY(!FamilyMerge::mergeFamilyIntoFamily(family, family));
        QVERIFY(!FamilyMerge::mergeFamilyIntoFamily(family, foreign));
        QVERIFY(!FamilyMerge::mergeFamilyIntoFamily(nullptr, family));
        QVERIFY(family->isAlive() && foreign->isAlive());
    }
};

KW_TEST_MAIN(TestFamilyMerge)
#include "tst_familymerge.moc"
