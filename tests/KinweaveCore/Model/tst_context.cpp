#include "TestSupport.h"

#include "Model/ChildRelation.h"
#include "Model/ConclusionType.h"
#include "Model/Coordinate.h"
#include "Model/Family.h"
#include "Model/FamilyEvent.h"
#include "Model/Label.h"
#include "Model/ManagedObjectContext.h"
#include "Model/ModelConstants.h"
#include "Model/Note.h"
#include "Model/ObjectsChangeObserver.h"
#include "Model/Person.h"
#include "Model/PersonEvent.h"
#include "Model/Predicate.h"
#include "Model/SortDescriptor.h"
#include "Model/Place.h"
#include "Model/Source.h"
#include "Model/SourceRelation.h"
#include "Model/UndoManager.h"

Q_DECLARE_METATYPE(ObjectsChange)

namespace {
// Ends the event loop pass: closes the undo group and delivers the change notice.
void endOfEvent()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
} // namespace

class TestContext : public QObject
{
    Q_OBJECT

private slots:
    void inversesFollowEitherSide()
    {
        ManagedObjectContext context;
        Person *man = context.createNewPerson();
        Person *woman = context.createNewPerson();
        Family *family = context.createNewFamily();
        family->setMan(man);
        QCOMPARE(man->familiesAsMan(), QList<Family *>{family});
        // Setting the to-many side moves the to-one side.
        woman->addToMany(QStringLiteral("familiesAsMan"), family);
        QCOMPARE(family->man(), woman);
        QVERIFY(man->familiesAsMan().isEmpty());
        // One-to-one: giving a coordinate to another place takes it from the first.
        Place *a = context.createNewPlace();
        Place *b = context.createNewPlace();
        Coordinate *c = a->createCoordinate();
        QCOMPARE(a->createCoordinate(), c);
        b->setCoordinate(c);
        QCOMPARE(c->place(), b);
        QVERIFY(!a->coordinate());
        // A relationship refuses an object of the wrong entity.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be the man"));
        family->setToOne(QStringLiteral("man"), a);
        QCOMPARE(family->man(), woman);
    }

    void deleteRulesCascadeAndNullify()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *p = context.createNewPerson();
        Person *child = context.createNewPerson();
        Family *family = context.createNewFamily();
        family->setMan(p);
        ChildRelation *relation = family->addChildToFamily(child);
        PersonEvent *birth = p->createNewPersonEvent();
        Place *place = context.createNewPlace();
        birth->setAssignedPlace(place);
        Note *note = p->createNote();
        Source *source = context.createNewSource();
        SourceRelation *citation = context.createNewSourceRelation();
        citation->setSource(source);
        citation->setSourceContainer(birth);

        context.removePerson(p);
        QVERIFY(p->isDeleted());
        QVERIFY(birth->isDeleted());    // events cascade
        QVERIFY(note->isDeleted());     // notes cascade
        QVERIFY(citation->isDeleted()); // the event's citations cascade
        QVERIFY(!family->isDeleted());  // the family stays with the role emptied
        QVERIFY(!family->man());
        QVERIFY(!place->isDeleted());   // references are nullified
        QVERIFY(place->events().isEmpty());
        QVERIFY(source->sourceRelations().isEmpty());
        QCOMPARE(context.personCountInContext(), 1);

        // Removing the family takes its child relations, not the child.
        context.removeFamily(family);
        QVERIFY(relation->isDeleted());
        QVERIFY(!child->isDeleted());
        QVERIFY(child->childRelations().isEmpty());

        // Removing a person with empty families removes them too when asked.
        Person *q = context.createNewPerson();
        Family *lonely = context.createNewFamily();
        lonely->setWoman(q);
        context.removePerson(q, true);
        QVERIFY(lonely->isDeleted());
    }

    void undoAndRedoOneGroupPerEvent()
    {
        ManagedObjectContext context;
        UndoManager *undo = context.undoManager();
        Person *p = context.createNewPerson();
        p->setFirstName(QStringLiteral("Anna"));
        endOfEvent();
        p->setFirstName(QStringLiteral("Annie"));
        p->setLastName(QStringLiteral("Berg"));
        endOfEvent();
        QCOMPARE(undo->undoCount(), 2);
        undo->undo();
        QCOMPARE(p->firstName(), QStringLiteral("Anna"));
        QVERIFY(p->lastName().isEmpty());
        undo->redo();
        QCOMPARE(p->fullName(), QStringLiteral("Annie Berg"));
        undo->undo();
        undo->undo(); // undoes the insertion
        QVERIFY(p->isDeleted());
        QCOMPARE(context.personCountInContext(), 0);
        undo->redo();
        QVERIFY(!p->isDeleted());
        QCOMPARE(context.personCountInContext(), 1);
        QCOMPARE(p->firstName(), QStringLiteral("Anna"));
    }

    void undoOfADeletionRestoresRelationships()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        Family *f = context.createNewFamily();
        f->setWoman(p);
        PersonEvent *e = p->createNewPersonEvent();
        e->setDate(QStringLiteral("1900"));
        endOfEvent();
        context.removePerson(p);
        endOfEvent();
        QVERIFY(e->isDeleted());
        context.undoManager()->undo();
        QVERIFY(!p->isDeleted());
        QVERIFY(!e->isDeleted());
        QCOMPARE(f->woman(), p);
        QCOMPARE(p->events().size(), 1);
        QCOMPARE(e->date(), QStringLiteral("1900"));
        context.undoManager()->redo();
        QVERIFY(p->isDeleted());
        QVERIFY(!f->woman());
    }

    void oneNoticePerPassWithTheChangedKeys()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        Person *q = context.createNewPerson();
        endOfEvent();
        QSignalSpy spy(&context, &ManagedObjectContext::objectsDidChange);
        p->setFirstName(QStringLiteral("Ada"));
        p->setLastName(QStringLiteral("Lovelace"));
        p->setLastName(QStringLiteral("Lovelace")); // unchanged: no change
        q->setGender(int(Gender::Female));
        Person *r = context.createNewPerson();
        r->setFirstName(QStringLiteral("new"));
        Person *gone = context.createNewPerson();
        context.deleteObject(gone); // inserted and deleted in one pass: in neither set
        QCOMPARE(spy.count(), 0);
        endOfEvent();
        QCOMPARE(spy.count(), 1);
        const auto change = spy.takeFirst().at(0).value<ObjectsChange>();
        QVERIFY(change.inserted.contains(r));
        QVERIFY(!change.inserted.contains(gone) && !change.deleted.contains(gone));
        QVERIFY(!change.updated.contains(r));
        QVERIFY(change.changedKey(p, QStringLiteral("firstName")));
        QVERIFY(change.changedKey(p, QStringLiteral("lastName")));
        QVERIFY(change.changedKey(p, QStringLiteral("fullName")));       // derived
        QVERIFY(change.changedKey(p, QStringLiteral("cached_fullName"))); // cache
        QVERIFY(change.changedKey(q, QStringLiteral("gender")));
        QVERIFY(!change.changedKey(q, QStringLiteral("firstName")));
        QVERIFY(change.containsEntity(QStringLiteral("BaseObject")));
        QVERIFY(!change.containsEntity(QStringLiteral("Place")));
        endOfEvent();
        QCOMPARE(spy.count(), 0);
        context.deleteObject(q);
        context.processPendingChanges();
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.takeFirst().at(0).value<ObjectsChange>().deleted.contains(q));
    }

    void derivedKeysAndCachesFollowTheirDependencies()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *man = context.createNewPerson();
        Person *woman = context.createNewPerson();
        Family *family = context.createNewFamily();
        family->setMan(man);
        family->setWoman(woman);
        man->setFirstName(QStringLiteral("Karl"));
        woman->setFirstName(QStringLiteral("Eva"));

        QObject owner;
        int familyNameChanges = 0, birthDateChanges = 0, placeChanges = 0;
        family->addObserver(QStringLiteral("familyName"), &owner, [&] { ++familyNameChanges; });
        man->addObserver(QStringLiteral("birthDate"), &owner, [&] { ++birthDateChanges; });
        man->addObserver(QStringLiteral("birthPlace"), &owner, [&] { ++placeChanges; });

        // Through a relationship: the partner's name changes the family name.
        man->setLastName(QStringLiteral("Adler"));
        QCOMPARE(family->familyName(), QStringLiteral("Karl Adler & Eva"));
        QVERIFY(familyNameChanges >= 1);

        // A derived setter creates the birth event; its date feeds the caches.
        man->setValueForKey(QStringLiteral("12 MAR 1850"), QStringLiteral("birthDate"));
        QCOMPARE(man->birthDate(), QStringLiteral("12 MAR 1850"));
        QCOMPARE(man->cached_birthDate(), QStringLiteral("12 MAR 1850"));
        QVERIFY(birthDateChanges >= 1);
        PersonEvent *birth = man->firstEventWithIdentifier(QLatin1String(PersonEventBirthIdentifier));
        QVERIFY(birth);
        birth->setDate(QStringLiteral("1851"));
        QCOMPARE(man->cached_birthDate(), QStringLiteral("1851"));
        QCOMPARE(man->cached_birthDateAsDate().date().year(), 1851);
        QCOMPARE(man->cached_fullName(), QStringLiteral("Karl Adler"));

        // Two steps away: renaming the place of the birth event changes the birth place.
        man->setValueForKey(QStringLiteral("Bremen"), QStringLiteral("birthPlace"));
        const int before = placeChanges;
        birth->assignedPlace()->setPlace(QStringLiteral("Hamburg"));
        QCOMPARE(man->birthPlace(), QStringLiteral("Hamburg"));
        QVERIFY(placeChanges > before);

        // Ages count whole years on the anniversary.
        Person *aged = context.createNewPerson();
        aged->setBirthDate(QStringLiteral("1 JAN 1900"));
        aged->setDeathDate(QStringLiteral("1 JAN 1950"));
        QCOMPARE(aged->getPersonAgeIfBirthAndDeathEventPresent(), 50.0);

        // Deleting the event empties the caches.
        man->removePersonEvent(birth);
        QVERIFY(man->cached_birthDate().isEmpty());
        QVERIFY(!man->cached_birthDateAsDate().isValid());
    }

    void abstractEntitiesFetchTheirDescendants()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        PersonEvent *pe = p->createNewPersonEvent();
        Family *f = context.createNewFamily();
        FamilyEvent *fe = f->createNewFamilyEvent();
        Source *s = context.createNewSource();
        Label *label = context.insertNew<Label>(QStringLiteral("Label"));

        const auto has = [](const QList<ManagedObject *> &list, ManagedObject *o) { return list.contains(o); };
        const QList<ManagedObject *> events = context.objectsOfEntity(QStringLiteral("Event"));
        QCOMPARE(events.size(), 2);
        QVERIFY(has(events, pe) && has(events, fe));
        const QList<ManagedObject *> containers = context.objectsOfEntity(QStringLiteral("SourceContainer"));
        QVERIFY(has(containers, p) && has(containers, f) && has(containers, pe));
        QVERIFY(!has(containers, s)); // a source cites nothing
        QVERIFY(has(context.objectsOfEntity(QStringLiteral("MediaContainer")), s));
        const QList<ManagedObject *> records = context.objectsOfEntity(QStringLiteral("BaseObject"));
        QVERIFY(!has(records, label)); // support entities are not records
        QCOMPARE(records.size(), 5);
        QCOMPARE(context.countForEntity(QStringLiteral("BaseObject")), 5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot insert"));
        QVERIFY(!context.insertNewObject(QStringLiteral("Event"))); // abstract
    }

    void identifiersResolveInTheirOwnStoreOnly()
    {
        ManagedObjectContext context;
        ManagedObjectContext other;
        Person *p = context.createNewPerson();
        const QString id = p->objectIDString();
        QVERIFY(!id.contains(QStringLiteral(":::::")));
        QCOMPARE(context.objectForID(id), p);
        QCOMPARE(context.idForObject(p), id);
        QVERIFY(!other.objectForID(id));
        QCOMPARE(context.objectForUniqueID(p->uniqueID(), QStringLiteral("Person")), p);
        QVERIFY(!context.objectForUniqueID(p->uniqueID(), QStringLiteral("Family")));
        context.deleteObject(p);
        QVERIFY(!context.objectForID(id));
        QVERIFY(!context.objectForUniqueID(p->uniqueID(), QStringLiteral("Person")));
    }

    void valueSemanticsOfWrites()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        QCOMPARE(p->gender(), int(Gender::Unknown)); // default
        p->setValueForKey(QStringLiteral("1"), QStringLiteral("gender"));
        QCOMPARE(p->valueForKey(QStringLiteral("gender")).toInt(), 1);
        p->setValueForKey(QString(), QStringLiteral("firstName"));
        QVERIFY(!p->valueForKey(QStringLiteral("firstName")).isValid());
        p->setValueForKey(QStringLiteral(""), QStringLiteral("lastName")); // an empty text is stored as none
        QVERIFY(!p->valueForKey(QStringLiteral("lastName")).isValid());
        p->setKekule(4);
        QVERIFY(p->hasKekule());
        p->clearKekule();
        QVERIFY(!p->hasKekule());
        QCOMPARE(p->valueForKeyPath(QStringLiteral("entity.name")).toString(), QStringLiteral("Person"));
        QCOMPARE(kvcObject(p->valueForKey(QStringLiteral("self"))), static_cast<KeyValueCoding *>(p));
    }

    void readOnlyContextRefusesChanges()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        p->setFirstName(QStringLiteral("kept"));
        context.setReadOnly(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        p->setFirstName(QStringLiteral("changed"));
        QCOMPARE(p->firstName(), QStringLiteral("kept"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        QVERIFY(!context.createNewPerson());
    }

    void columnFetchesAndSortsAgreeWithAPlainScan()
    {
        ManagedObjectContext context;
        const QStringList lastNames = {QStringLiteral("Müller"), QStringLiteral("Mueller"), QStringLiteral("muller"),
                                       QStringLiteral("MÜLLER"), QStringLiteral("Mumford"), QStringLiteral("Öberg"),
                                       QStringLiteral("Oberg"), QString(), QStringLiteral("Zeta"), QStringLiteral("Ángel")};
        QList<Person *> persons;
        for (int i = 0; i < 200; ++i) {
            Person *p = context.createNewPerson();
            p->setLastName(lastNames[i % lastNames.size()]);
            p->setFirstName(QStringLiteral("F%1").arg((i * 7) % 13));
            persons.append(p);
        }
        const QList<SortDescriptor> byName = {
            SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::LocalizedCompare),
            SortDescriptor(QStringLiteral("firstName"), false, SortDescriptor::Comparison::LocalizedCompare)};
        const auto check = [&](const QString &format, const QString &argument) {
            FetchRequest request(QStringLiteral("Person"));
            request.predicate = Predicate::predicateWithFormat(format, {argument});
            QList<ManagedObject *> expected = request.predicate.filteredList(context.objectsOfEntity(QStringLiteral("Person")));
            SortDescriptor::sortObjects(expected, byName);
            request.sortDescriptors = byName;
            QCOMPARE(context.executeFetchRequest(request), expected);
        };
        for (int round = 0; round < 3; ++round) {
            check(QStringLiteral("lastName BEGINSWITH[cd] %@"), QStringLiteral("mu"));
            check(QStringLiteral("lastName BEGINSWITH[c] %@"), QStringLiteral("mü"));
            check(QStringLiteral("lastName BEGINSWITH %@"), QStringLiteral("M"));
            check(QStringLiteral("lastName ==[cd] %@"), QStringLiteral("oberg"));
            check(QStringLiteral("lastName == %@ AND firstName == 'F3'"), QStringLiteral("Zeta"));
            check(QStringLiteral("lastName BEGINSWITH[cd] %@"), QStringLiteral("nobody"));
            FetchRequest all(QStringLiteral("Person"));
            all.sortDescriptors = byName;
            QList<ManagedObject *> expected = context.objectsOfEntity(QStringLiteral("Person"));
            SortDescriptor::sortObjects(expected, byName);
            QCOMPARE(context.executeFetchRequest(all), expected);
            // The columns follow edits, new and deleted objects, and undo.
            persons[round]->setLastName(QStringLiteral("Muñoz"));
            persons[10 + round]->setLastName(QString());
            context.deleteObject(persons[20 + round]);
            context.createNewPerson()->setLastName(QStringLiteral("Mustermann"));
            QCoreApplication::processEvents();
            if (round == 1)
                context.undoManager()->undo();
        }
    }

    void changeObserverReportsOncePerPass()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *p = context.createNewPerson();
        PersonEvent *e = p->createNewPersonEvent();
        Place *place = context.createNewPlace();
        e->setAssignedPlace(place);
        endOfEvent();

        QObject target;
        QList<QPair<ManagedObject *, QString>> calls;
        ObjectsChangeObserver observer(&target, [&](ManagedObject *o, const QString &k) { calls.append({o, k}); });
        observer.setObjectsToObserve({e}, {QStringLiteral("date"), QStringLiteral("assignedPlace.locationString")});
        e->setDate(QStringLiteral("1900"));
        place->setPlace(QStringLiteral("Lund"));
        QVERIFY(calls.isEmpty());
        endOfEvent();
        QCOMPARE(calls.size(), 1); // only the most recent by default
        QCOMPARE(calls.first().second, QStringLiteral("assignedPlace.locationString"));

        calls.clear();
        observer.setOnlyCallWithMostRecentChangeIfMultipleChanges(false);
        e->setDate(QStringLiteral("1901"));
        place->setCountry(QStringLiteral("Sweden"));
        endOfEvent();
        QCOMPARE(calls.size(), 2);

        calls.clear();
        observer.flushObservedObjects();
        e->setDate(QStringLiteral("1902"));
        endOfEvent();
        QVERIFY(calls.isEmpty());
    }
};

KW_TEST_MAIN(TestContext)
#include "tst_context.moc"
