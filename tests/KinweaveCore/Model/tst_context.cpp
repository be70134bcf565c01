#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ManagedObjectLoaderAccess.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Model/ObjectArena.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/SortDescriptor.h"
#include "KinweaveCore/Model/TextSharing.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Support/Parallel.h"
#include "platform/SoftCheck.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <array>
#include <limits>
#include <memory>
#include <optional>

#include <unistd.h>

// Lets a QVariant hold an ObjectsChange, so that the spies below can hand the notice back with
// value<ObjectsChange>().
Q_DECLARE_METATYPE(ObjectsChange)

namespace {
// Ends the event loop pass: closes the undo group and delivers the change notice.
void endOfEvent()
{
    QCoreApplication::processEvents();
    // A second round handles whatever the first one posted.
    QCoreApplication::processEvents();
}

ConclusionType *typeOf(ManagedObjectContext &context, const char *identifier)
{
    return context.findConclusionTypeForIdentifier(QLatin1String(identifier));
}

// A tree whose persons and families cover the cases of the date and name caches: several events
// of a type (dated, undated, unparseable, impossible, phrase only), events without a type, no
// events, names with and without parts.
void fillCacheTree(ManagedObjectContext &context, int personCount)
{
    // typeOf() has to find the standard types, so they are added before the lookups.
    ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
    ConclusionType *birth = typeOf(context, ModelKeys::PersonEventBirthIdentifier);
    ConclusionType *christening = typeOf(context, ModelKeys::PersonEventChristeningIdentifier);
    ConclusionType *death = typeOf(context, ModelKeys::PersonEventDeathIdentifier);
    ConclusionType *marriage = typeOf(context, ModelKeys::FamilyEventMarriageIdentifier);
    // The type may be null, which case 6 uses for an event without one.
    const auto event = [](Person *p, ConclusionType *type, const QString &date) {
        PersonEvent *e = p->createNewPersonEvent();
        e->setConclusionType(type);
        e->setDate(date);
    };
    QList<Person *> persons;
    for (int i = 0; i < personCount; ++i) {
        Person *p = context.createNewPerson();
        persons.append(p);
        // Years run from 1600 to 1999 and then start over, whatever the number of persons.
        const QString year = QString::number(1600 + i % 400);
        // Persons 0, 9, 18 and so on get no name at all, leaving the name caches nothing to build
        // from.
        if (i % 9 != 0) {
            // The blanks around Karl must not reach the cached name: person 12 becomes Dr. Karl
            // Adler 12 Jr.
            p->setFirstName(i % 3 ? QStringLiteral("Anna") : QStringLiteral(" Karl "));
            p->setLastName(QStringLiteral("Adler %1").arg(i % 50));
            if (i % 4 == 0)
                p->setNamePrefix(QStringLiteral("Dr."));
            if (i % 6 == 0)
                p->setNameSuffix(QStringLiteral("Jr."));
        }
        switch (i % 8) {
        case 0:
            break;
        case 1:
            event(p, birth, QStringLiteral("12 MAR ") + year);
            break;
        case 2: // the earlier of two dated births
            // Person 2 gets 1602 and then ABT 1601: the later event holds the earlier date, so
            // taking the first event would be wrong.
            event(p, birth, year);
            event(p, birth, QStringLiteral("ABT ") + QString::number(1599 + i % 400));
            break;
        case 3: // a dated birth after an undated one
            // Person 3 gets an empty date and then 3 APR 1603, so an undated first event must not
            // win.
            event(p, birth, QString());
            event(p, birth, QStringLiteral("3 APR ") + year);
            break;
        case 4:
            event(p, birth, QStringLiteral("sometime"));
            // Person 4 dies BET 1604 AND 1614; the cached date takes the start of the range.
            event(p, death, QStringLiteral("BET %1 AND %2").arg(year, QString::number(1610 + i % 400)));
            break;
        case 5:
            event(p, christening, QStringLiteral("5.6.") + year);
            event(p, death, QStringLiteral("(in the war)"));
            break;
        case 6:
            event(p, nullptr, QStringLiteral("1 JAN ") + year);
            break;
        case 7:
            event(p, birth, QString());
            // A day the calendar does not have, next to a birth without a date.
            event(p, death, QStringLiteral("30 FEB ") + year);
            break;
        }
    }
    // One family for each four persons: 0, 1 and 2 become man, woman and child, and 3 stays out.
    // Three persons left over would give one more family, which the expected personCount / 4 in
    // the cache test does not count.
    for (int i = 0; i + 2 < personCount; i += 4) {
        Family *f = context.createNewFamily();
        f->setMan(persons[i]);
        f->setWoman(persons[i + 1]);
        f->addChildToFamily(persons[i + 2]);
        // Families get 0, 1 and 2 marriages in turn. With two, the first is undated: family 2,
        // made at i = 8, has an empty date and then 9 JUN 1628.
        const int kind = (i / 4) % 3;
        for (int m = 0; m < kind; ++m) {
            FamilyEvent *e = f->createNewFamilyEvent();
            e->setConclusionType(marriage);
            e->setDate(m == 0 && kind == 2 ? QString()
                                           : QStringLiteral("%1 JUN %2").arg(1 + i % 28).arg(1620 + i % 380));
        }
    }
}

// Later edits in bulk, through every person with events (enough owners for the threads): new and
// emptied dates, removed events, changed types and names, and changes no cache depends on.
void editCacheTree(ManagedObjectContext &context)
{
    const QList<Person *> persons = context.allPersonsInContext();
    for (int i = 0; i < persons.size(); ++i) {
        Person *p = persons[i];
        const QList<PersonEvent *> events = p->events();
        if (!events.isEmpty()) {
            // The branches are tried in order, so person 35 has its first date changed and keeps
            // its events, though 7 divides it too. Person 5 gets BEF 1700 and person 10 an empty
            // date.
            if (i % 5 == 0)
                events.first()->setDate(i % 10 ? QStringLiteral("BEF 1700") : QString());
            else if (i % 7 == 0)
                p->removePersonEvent(events.last());
            else if (i % 11 == 0)
                events.first()->setConclusionType(typeOf(context, ModelKeys::PersonEventDeathIdentifier));
            else
                events.first()->setCause(QStringLiteral("no cache depends on this"));
        }
        // Independent of the events: persons without any are renamed too, person 0 among them.
        if (i % 13 == 0)
            p->setLastName(QStringLiteral("Berg"));
    }
    const QList<Family *> families = context.allFamiliesInContext();
    for (int i = 0; i < families.size(); i += 3) {
        if (const QList<FamilyEvent *> events = families[i]->events(); !events.isEmpty())
            families[i]->removeFamilyEvent(events.first());
    }
}

// Every object with caches, named by entity and position, with its cache values in attribute order.
QList<QPair<QString, QVariantList>> cacheValues(const ManagedObjectContext &context)
{
    QList<QPair<QString, QVariantList>> result;
    for (const EntityDescription *entity : context.model().concreteEntities()) {
        if (!entity->hasCaches())
            continue;
        const QList<ManagedObject *> objects = context.objectsOfEntity(entity->name());
        for (int i = 0; i < objects.size(); ++i) {
            QVariantList values;
            for (const AttributeDescription &a : entity->attributes()) {
                // An unset cache goes in as an invalid value; its default must not pass for a
                // stored one.
                if (a.isCache)
                    values.append(objects[i]->hasStoredValue(a.index) ? objects[i]->attributeValue(a.index)
                                                                      : QVariant());
            }
            // Position names the object, since unique identifiers differ between the two contexts
            // that are compared.
            result.append({entity->name() + QLatin1Char('#') + QString::number(i), values});
        }
    }
    return result;
}

// The stored caches differ from what each cache's own computation answers: the first such
// object and key, or an empty string.
QString staleCache(const ManagedObjectContext &context)
{
    for (const EntityDescription *entity : context.model().concreteEntities()) {
        if (!entity->hasCaches())
            continue;
        for (ManagedObject *o : context.objectsOfEntity(entity->name())) {
            for (const AttributeDescription &a : entity->attributes()) {
                if (!a.isCache)
                    continue;
                const QVariant stored = o->hasStoredValue(a.index) ? o->attributeValue(a.index) : QVariant();
                // The computed value is brought to the attribute's type first, as the stored one
                // has been; otherwise equal values of different types could look stale.
                if (!kvcValuesEqual(stored, coerceAttributeValue(o->computeCachedValue(a.name), a.type)))
                    return o->entityName() + QLatin1Char(' ') + o->uniqueID() + QLatin1Char(' ') + a.name;
            }
        }
    }
    return QString();
}

// The order of the unsaved objects is kept, so two contexts compare equal only if they list the
// same objects in the same order. An object missing from its entity's list would show as #-1.
QStringList unsavedNames(const ManagedObjectContext &context)
{
    QStringList names;
    for (ManagedObject *o : context.unsavedObjects()) {
        const QList<ManagedObject *> same = context.objectsOfEntity(o->entityName());
        names.append(o->entityName() + QLatin1Char('#') + QString::number(same.indexOf(o)));
    }
    return names;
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
        QCOMPARE(man->familiesAsMan(), QList<Family *> {family});
        // Setting the to-many side moves the to-one side.
        woman->addToMany(QStringLiteral("familiesAsMan"), family);
        // A family has one man, so adding it to the woman's list also takes it off the man's.
        QCOMPARE(family->man(), woman);
        QVERIFY(man->familiesAsMan().isEmpty());
        // One-to-one: giving a coordinate to another place takes it from the first.
        Place *a = context.createNewPlace();
        Place *b = context.createNewPlace();
        Coordinate *c = a->createCoordinate();
        // A place has at most one coordinate: asking for another answers the one it has.
        QCOMPARE(a->createCoordinate(), c);
        b->setCoordinate(c);
        QCOMPARE(c->place(), b);
        QVERIFY(!a->coordinate());
        // A relationship refuses an object of the wrong entity.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be the man"));
        family->setToOne(QStringLiteral("man"), a);
        // The refused call leaves the old partner in place instead of emptying the role.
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
        // The citation hangs on the event and the event on the person, so removing the person has
        // to cascade through two levels to reach it.
        citation->setSourceContainer(birth);

        context.removePerson(p);
        QVERIFY(p->isDeleted());
        QVERIFY(birth->isDeleted()); // events cascade
        QVERIFY(note->isDeleted()); // notes cascade
        QVERIFY(citation->isDeleted()); // the event's citations cascade
        QVERIFY(!family->isDeleted()); // the family stays with the role emptied
        QVERIFY(!family->man());
        QVERIFY(!place->isDeleted()); // references are nullified
        QVERIFY(place->events().isEmpty());
        QVERIFY(source->sourceRelations().isEmpty());
        // Only the child is left of the two persons.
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
        // The second argument asks for families left without members to go too; q was the only
        // member of this one.
        context.removePerson(q, true);
        QVERIFY(lonely->isDeleted());
    }

    void undoAndRedoOneGroupPerEvent()
    {
        ManagedObjectContext context;
        UndoManager *undo = context.undoManager();
        Person *p = context.createNewPerson();
        p->setFirstName(QStringLiteral("Anna"));
        // Closes the first group, which holds the insertion and the first name; the two edits that
        // follow share the second.
        endOfEvent();
        p->setFirstName(QStringLiteral("Annie"));
        p->setLastName(QStringLiteral("Berg"));
        endOfEvent();
        QCOMPARE(undo->undoCount(), 2);
        undo->undo();
        // One undo takes back both edits of the pass, so the last name is empty again.
        QCOMPARE(p->firstName(), QStringLiteral("Anna"));
        QVERIFY(p->lastName().isEmpty());
        undo->redo();
        QCOMPARE(p->fullName(), QStringLiteral("Annie Berg"));
        undo->undo();
        undo->undo(); // undoes the insertion
        QVERIFY(p->isDeleted());
        QCOMPARE(context.personCountInContext(), 0);
        // Only the first group is redone, hence Anna and not Annie.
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
        // Separates the setup from the deletion; in one group with it, the undo below would take
        // back the insertions too.
        endOfEvent();
        context.removePerson(p);
        endOfEvent();
        QVERIFY(e->isDeleted());
        context.undoManager()->undo();
        // The same objects come back, with the event removed by the cascade, its date and the
        // family role.
        QVERIFY(!p->isDeleted());
        QVERIFY(!e->isDeleted());
        QCOMPARE(f->woman(), p);
        QCOMPARE(p->events().size(), 1);
        QCOMPARE(e->date(), QStringLiteral("1900"));
        context.undoManager()->redo();
        QVERIFY(p->isDeleted());
        QVERIFY(!f->woman());
    }

    // Objects changed alike in one pass share their key sets; a further key on one of them, in the
    // same pass or in the next, is that object's alone.
    void changedKeysOfAlikeChangesStayEachObjects()
    {
        ManagedObjectContext context;
        QList<Person *> persons;
        for (int i = 0; i < 6; ++i)
            persons.append(context.createNewPerson());
        // Ends the pass with the insertions, since objects inserted in a pass are not reported as
        // updated in it.
        endOfEvent();
        QSignalSpy spy(&context, &ManagedObjectContext::objectsDidChange);
        for (Person *person : persons)
            person->setFirstName(QStringLiteral("Same"));
        // Persons 2 and 5 end with the same two keys, reached with an edit of another object
        // between them; person 4 has a different pair.
        persons[2]->setGender(int(Gender::Female));
        persons[4]->setLastName(QStringLiteral("Other"));
        persons[5]->setGender(int(Gender::Female));
        endOfEvent();
        QCOMPARE(spy.count(), 1);
        auto change = spy.takeFirst().at(0).value<ObjectsChange>();
        for (int i = 0; i < persons.size(); ++i) {
            QVERIFY(change.changedKey(persons[i], QStringLiteral("firstName")));
            QCOMPARE(change.changedKey(persons[i], QStringLiteral("gender")), i == 2 || i == 5);
            QCOMPARE(change.changedKey(persons[i], QStringLiteral("lastName")), i == 4);
        }
        persons[0]->setGender(int(Gender::Female));
        endOfEvent();
        change = spy.takeFirst().at(0).value<ObjectsChange>();
        // The new pass starts with empty key sets: the first name set before must not appear
        // again.
        QCOMPARE(change.updated.size(), 1);
        QVERIFY(change.changedKey(persons[0], QStringLiteral("gender")));
        QVERIFY(!change.changedKey(persons[0], QStringLiteral("firstName")));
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
        // An edit of an object inserted in the same pass adds nothing to the updated set.
        Person *r = context.createNewPerson();
        r->setFirstName(QStringLiteral("new"));
        Person *gone = context.createNewPerson();
        context.deleteObject(gone); // inserted and deleted in one pass: in neither set
        // The notice waits for the end of the pass.
        QCOMPARE(spy.count(), 0);
        endOfEvent();
        QCOMPARE(spy.count(), 1);
        const auto change = spy.takeFirst().at(0).value<ObjectsChange>();
        QVERIFY(change.inserted.contains(r));
        QVERIFY(!change.inserted.contains(gone) && !change.deleted.contains(gone));
        QVERIFY(!change.updated.contains(r));
        QVERIFY(change.changedKey(p, QStringLiteral("firstName")));
        QVERIFY(change.changedKey(p, QStringLiteral("lastName")));
        QVERIFY(change.changedKey(p, QStringLiteral("fullName"))); // derived
        QVERIFY(change.changedKey(p, QStringLiteral("cached_fullName"))); // cache
        QVERIFY(change.changedKey(q, QStringLiteral("gender")));
        QVERIFY(!change.changedKey(q, QStringLiteral("firstName")));
        // Entities count with their ancestors: the notice holds persons, and Person descends from
        // BaseObject.
        QVERIFY(change.containsEntity(QStringLiteral("BaseObject")));
        QVERIFY(!change.containsEntity(QStringLiteral("Place")));
        endOfEvent();
        QCOMPARE(spy.count(), 0);
        context.deleteObject(q);
        // processPendingChanges() delivers the notice directly, without a turn of the event loop.
        context.processPendingChanges();
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.takeFirst().at(0).value<ObjectsChange>().deleted.contains(q));
    }

    void anObjectMadeWithItsValuesIsAnnouncedAsInsertedWithThem()
    {
        ManagedObjectContext context;
        context.createNewPerson()->setLastName(QStringLiteral("Zeta"));
        // A fetch by text builds the column that the new object must join.
        FetchRequest request(QStringLiteral("Person"));
        request.predicate =
            Predicate::predicateWithFormat(QStringLiteral("lastName == %@"), {QStringLiteral("Ada")});
        QVERIFY(context.executeFetchRequest(request).isEmpty());
        endOfEvent();
        QSignalSpy spy(&context, &ManagedObjectContext::objectsDidChange);
        auto *p = context.insertNewWithValues<Person>(
            {{KW_ATTRIBUTE_INDEX_OF(Person, "lastName"), QStringLiteral("Ada")},
                {KW_ATTRIBUTE_INDEX_OF(Person, "firstName"), QString()}});
        QVERIFY(p && p->isInserted());
        QCOMPARE(p->lastName(), QStringLiteral("Ada"));
        QVERIFY(!p->hasStoredValue(KW_ATTRIBUTE_INDEX_OF(Person, "firstName"))); // an empty text is none
        QCOMPARE(context.executeFetchRequest(request), QList<ManagedObject *> {p});
        QVERIFY(context.unsavedObjects().back() == p);
        endOfEvent();
        QCOMPARE(spy.count(), 1);
        const auto change = spy.takeFirst().at(0).value<ObjectsChange>();
        QVERIFY(change.inserted.contains(p) && !change.updated.contains(p));
    }

    void anObjectMadeLinkedToAnOwnerIsInItsSetAndTheOwnerHearsOfIt()
    {
        // Without undo the link is made quietly; with undo the setter makes it: both alike.
        for (const bool undoing : {false, true}) {
            ManagedObjectContext context;
            UndoManager undo;
            context.setUndoManager(undoing ? &undo : nullptr);
            auto *entry = context.insertNewWithValues<ChangeLogEntry>(
                {{KW_ATTRIBUTE_INDEX_OF(ChangeLogEntry, "objectName"), QStringLiteral("Ada")}});
            endOfEvent();
            QSignalSpy spy(&context, &ManagedObjectContext::objectsDidChange);
            const int link = KW_RELATIONSHIP_INDEX_OF(ChangeLogSubEntry, "entry");
            ChangeLogSubEntry *made[2];
            for (int i = 0; i < 2; ++i) {
                made[i] = context.insertNewWithValues<ChangeLogSubEntry>(
                    {{KW_ATTRIBUTE_INDEX_OF(ChangeLogSubEntry, "changeDescription"), QString::number(i)}},
                    link, entry);
                QVERIFY(made[i] && made[i]->entry() == entry);
                QCOMPARE(made[i]->changeDescription(), QString::number(i));
            }
            QCOMPARE(entry->subEntries(), (QList<ChangeLogSubEntry *> {made[0], made[1]}));
            endOfEvent();
            QCOMPARE(spy.count(), 1);
            const auto change = spy.takeFirst().at(0).value<ObjectsChange>();
            QVERIFY(change.inserted.contains(made[0]) && change.inserted.contains(made[1]));
            QVERIFY(!change.updated.contains(made[0]));
            QVERIFY(change.updated.value(entry).contains(QStringLiteral("subEntries")));
            if (undoing) {
                undo.undo();
                QVERIFY(entry->subEntries().isEmpty());
            }
        }
    }

    void aSharedTextIsFoundByItsBytesOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("equal");
        QTest::newRow("ASCII") << QStringLiteral("12 MAR 1850") << QByteArray("12 MAR 1850") << true;
        QTest::newRow("ASCII, one letter off")
            << QStringLiteral("12 MAR 1850") << QByteArray("12 MAR 1851") << false;
        QTest::newRow("accented") << QStringLiteral("Müller") << QByteArray("M\xc3\xbcller") << true;
        QTest::newRow("accented, other letter")
            << QStringLiteral("Möller") << QByteArray("M\xc3\xbcller") << false;
        // As many bytes as characters, but a byte that is no character of its own: its Latin-1
        // reading equals the text, its UTF-8 one does not.
        QTest::newRow("a lone high byte") << QStringLiteral("Mé") << QByteArray("M\xe9") << false;
        QTest::newRow("the character it stands for")
            << QStringView(u"M\ufffd").toString() << QByteArray("M\xe9") << true;
        QTest::newRow("shorter text") << QStringLiteral("Ann") << QByteArray("Anna") << false;
    }

    void aSharedTextIsFoundByItsBytesOnly()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, equal);
        QCOMPARE(TextSharing::equalsUtf8(text, bytes.constData(), bytes.size()), equal);
        // Through the tables: the same bytes as a text seen before get that text's storage, and
        // others a text of their own.
        ConcurrentTextSharing shared;
        const QByteArray first = text.toUtf8();
        const QString seen = shared.shareUtf8(first.constData(), first.size());
        const QString found = shared.shareUtf8(bytes.constData(), bytes.size());
        QCOMPARE(found, QString::fromUtf8(bytes));
        QCOMPARE(found.constData() == seen.constData(), bytes == first);
    }

    // Every byte of a text counts in the hash that finds it, at every length where the bytes are
    // read in other pieces: a byte left out would put texts that differ only there in one place.
    void everyByteOfASharedTextCountsInItsHash()
    {
        for (int size = 1; size <= 40; ++size) {
            const QByteArray bytes(size, 'a');
            QSet<size_t> hashes {TextSharing::hashUtf8(bytes.constData(), size)};
            for (int at = 0; at < size; ++at) {
                QByteArray other = bytes;
                other[at] = 'b';
                hashes.insert(TextSharing::hashUtf8(other.constData(), size));
            }
            QVERIFY2(hashes.size() == size + 1, qPrintable(QStringLiteral("%1 bytes").arg(size)));
        }
    }

    void textsReadThroughEachThreadsRecentTextsAreRightAndShared()
    {
        // More texts than a front keeps, so that its places are taken over and over, met once or
        // twice in a row or far apart: the slots' references, which the fronts count and add to a
        // text when it leaves one, come out exact.
        ConcurrentTextSharing shared;
        auto fronts = std::make_unique<std::array<std::optional<ConcurrentTextSharing::Recent>, 2>>();
        (*fronts)[0].emplace(shared);
        (*fronts)[1].emplace(shared);
        QList<QByteArray> bytes;
        for (int i = 0; i < 40000; ++i)
            bytes.append(QStringLiteral("Name %1 Å").arg(i % 20000).toUtf8());
        for (int i = 0; i < 5000; ++i) {
            bytes.append(QByteArray("Once ") + QByteArray::number(i));
            if (i % 2)
                bytes.append(QByteArray("Twice ") + QByteArray::number(i));
        }
        bytes.append(QByteArray(200, 'x')); // too long to share
        // Too long for the tables, short enough for a front to keep: met in a row, one storage.
        const QByteArray longText = QByteArray(60, 'y') + " Ö";
        for (int i = 0; i < 3; ++i)
            bytes.append(longText);
        // Characters of three bytes each: a text shorter than its storage, which its slots copy.
        const QByteArray wide = QStringLiteral("山田太郎山田太郎山田").toUtf8();
        for (int i = 0; i < 3; ++i)
            bytes.append(wide);
        QHash<QByteArray, int> expected;
        std::vector<AttributeSlot> slots_;
        for (int round = 0; round < 2; ++round) {
            for (const QByteArray &b : std::as_const(bytes)) {
                bool added = false;
                slots_.push_back((*fronts)[size_t(round)]->slotOfUtf8(0, b.constData(), b.size(), &added));
                QCOMPARE(slots_.back().textView(), QString::fromUtf8(b));
                ++expected[b];
            }
        }
        fronts.reset();
        shared.clear();
        // Equal texts share one storage, held once by each slot of it and by nothing else.
        QHash<QStringView, QList<const AttributeSlot *>> holders;
        for (const AttributeSlot &slot : slots_)
            holders[slot.textView()].append(&slot);
        QCOMPARE(holders.size(), expected.size());
        for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
            QCOMPARE(it.value().size(), expected.value(it.key().toUtf8()));
            if (it.key().size() > TextSharing::maximumLength || it.key() == QString::fromUtf8(wide))
                continue;
            for (const AttributeSlot *slot : it.value())
                QCOMPARE(slot->textView().data(), it.key().data());
            QString text = it.value().first()->text();
            // The slots' references and that of `text`.
            QCOMPARE(text.data_ptr().d_ptr()->ref_.loadRelaxed(), int(it.value().size()) + 1);
        }
        // Every storage is held once by each slot of it, whatever way the slot took it.
        QHash<const QChar *, QList<const AttributeSlot *>> byStorage;
        for (const AttributeSlot &slot : slots_)
            byStorage[slot.textView().data()].append(&slot);
        for (const QList<const AttributeSlot *> &holding : std::as_const(byStorage)) {
            QString text = holding.first()->text();
            QCOMPARE(text.data_ptr().d_ptr()->ref_.loadRelaxed(), int(holding.size()) + 1);
        }
        // The long text once for each front.
        QCOMPARE(holders.value(QString::fromUtf8(longText)).size(), 6);
        QSet<const QChar *> longStorages;
        for (const AttributeSlot *slot : holders.value(QString::fromUtf8(longText)))
            longStorages.insert(slot->textView().data());
        QCOMPARE(longStorages.size(), 2);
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
        // No pass ends before these counts are read, so the observers have to be called as each
        // change is made.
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
        PersonEvent *birth =
            man->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
        QVERIFY(birth);
        birth->setDate(QStringLiteral("1851"));
        QCOMPARE(man->cached_birthDate(), QStringLiteral("1851"));
        QCOMPARE(man->cached_birthDateAsDate().date().year(), 1851);
        QCOMPARE(man->cached_fullName(), QStringLiteral("Karl Adler"));

        // Two steps away: renaming the place of the birth event changes the birth place.
        man->setValueForKey(QStringLiteral("Bremen"), QStringLiteral("birthPlace"));
        // Setting the birth place above may already have raised the count, so only calls from the
        // rename are measured.
        const int before = placeChanges;
        birth->assignedPlace()->setPlace(QStringLiteral("Hamburg"));
        QCOMPARE(man->birthPlace(), QStringLiteral("Hamburg"));
        QVERIFY(placeChanges > before);

        // Ages count whole years on the anniversary.
        Person *aged = context.createNewPerson();
        aged->setBirthDate(QStringLiteral("1 JAN 1900"));
        aged->setDeathDate(QStringLiteral("1 JAN 1950"));
        // The span has 18262 days; dividing by 365.25 would give 49.9986 and miss the fiftieth
        // birthday.
        QCOMPARE(aged->getPersonAgeIfBirthAndDeathEventPresent(), 50.0);

        // Deleting the event empties the caches.
        man->removePersonEvent(birth);
        QVERIFY(man->cached_birthDate().isEmpty());
        QVERIFY(!man->cached_birthDateAsDate().isValid());
    }

    // Each format of the names: parts trimmed, empty parts left out with their separators. Built of
    // views of the parts, a name is the same text, null where the other is.
    void namesInEveryFormat()
    {
        using F = NameFormatter;
        const F::Parts full {QStringLiteral(" Dr."), QStringLiteral("Karl "), QStringLiteral("Ernst"),
            QStringLiteral(" Adler "), QStringLiteral("Jr.")};
        const F::Parts lastOnly {{}, {}, QStringLiteral("  "), QStringLiteral("Straße"), {}};
        const F::Parts givenOnly {{}, QStringLiteral("Karl"), {}, QStringLiteral(" "), QStringLiteral("Jr.")};
        const F::Parts none {{}, {}, QStringLiteral(" "), {}, {}};
        const F::Parts blankLast {{}, {}, {}, QStringLiteral("  "), {}};
        const F::Parts firstOnly {{}, QStringLiteral("Karl"), {}, {}, {}};
        const struct
        {
            const F::Parts &parts;
            int format;
            bool prefix;
            const char *expected;
        } cases[] = {
            {full, F::FirstMiddleLast, true, "Dr. Karl Ernst Adler Jr."},
            {full, F::FirstMiddleLast, false, "Karl Ernst Adler Jr."},
            {full, F::LastCommaFirst, true, "Adler, Dr. Karl Ernst Jr."},
            {full, F::FirstMiddleLASTUpper, true, "Dr. Karl Ernst ADLER Jr."},
            {full, F::LastFirstMiddle, true, "Adler Dr. Karl Ernst Jr."},
            {lastOnly, F::FirstMiddleLast, true, "Straße"},
            {lastOnly, F::LastCommaFirst, true, "Straße"},
            {lastOnly, F::FirstMiddleLASTUpper, true, "STRASSE"},
            {givenOnly, F::LastCommaFirst, true, "Karl Jr."},
            {givenOnly, F::LastFirstMiddle, true, "Karl Jr."},
            {none, F::FirstMiddleLast, true, ""},
            {none, F::LastCommaFirst, true, ""},
            {blankLast, F::LastCommaFirst, true, ""},
            {blankLast, F::FirstMiddleLASTUpper, true, ""},
            {firstOnly, F::FirstMiddleLast, true, "Karl"},
            {firstOnly, F::LastCommaFirst, true, "Karl"},
        };
        for (const auto &c : cases) {
            const QString name = F::format(c.parts, c.format, c.prefix);
            QCOMPARE(name, QString::fromUtf8(c.expected));
            const F::PartViews views {
                c.parts.prefix, c.parts.first, c.parts.middle, c.parts.last, c.parts.suffix};
            const QString fromViews = F::format(views, c.format, c.prefix);
            QCOMPARE(fromViews, name);
            QCOMPARE(fromViews.isNull(), name.isNull());
        }
    }

    void bulkCachesAreTheSameOnSeveralThreadsAsOnOne()
    {
        // Enough owners for the threads in one context, on two workers in more than one wave; the
        // other computes them one by one.
        const int personCount = ManagedObjectContext::defaultConcurrentCacheThreshold + 1000;
        ManagedObjectContext threaded;
        ManagedObjectContext serial;
        serial.setConcurrentCacheThreshold(std::numeric_limits<int>::max());
        QCOMPARE(threaded.concurrentCacheThreshold(), ManagedObjectContext::defaultConcurrentCacheThreshold);
        Parallel::setWorkerLimit(2);
        for (ManagedObjectContext *context : {&threaded, &serial}) {
            context->beginBulkChanges();
            fillCacheTree(*context, personCount);
            context->endBulkChanges();
        }
        Parallel::setWorkerLimit(0);
        QCOMPARE(staleCache(threaded), QString());
        const auto values = cacheValues(threaded);
        QCOMPARE(values.size(), personCount + personCount / 4);
        QCOMPARE(values, cacheValues(serial));
        // A few by hand: the earlier of two births, a dated birth after an undated one, a death
        // range, names, no events, no names, a family with an undated and a dated marriage.
        const QList<Person *> persons = threaded.allPersonsInContext();
        QCOMPARE(persons[2]->cached_birthDate(), QStringLiteral("ABT 1601"));
        QCOMPARE(persons[2]->cached_birthDateAsDate(), QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(persons[3]->cached_birthDate(), QStringLiteral("3 APR 1603"));
        QCOMPARE(persons[4]->cached_deathDateAsDate().date(), QDate(1604, 1, 1));
        QVERIFY(!persons[4]->cached_birthDateAsDate().isValid());
        QCOMPARE(persons[12]->cached_fullName(), QStringLiteral("Dr. Karl Adler 12 Jr."));
        QCOMPARE(persons[12]->cached_fullNameForSorting(), QStringLiteral("Adler 12 Dr. Karl Jr."));
        QVERIFY(!persons[8]->hasStoredValue(KW_ATTRIBUTE_INDEX_OF(Person, "cached_birthDate")));
        QVERIFY(!persons[9]->hasStoredValue(KW_ATTRIBUTE_INDEX_OF(Person, "cached_fullName")));
        const Family *twice = threaded.allFamiliesInContext()[2];
        QCOMPARE(twice->cached_marriageDate(), QStringLiteral("9 JUN 1628"));

        // Edits of caches already stored: changed, emptied and unchanged values, and only the
        // objects whose caches changed become unsaved besides the edited ones, in the same order.
        for (ManagedObjectContext *context : {&threaded, &serial}) {
            context->markAllSaved();
            context->beginBulkChanges();
            editCacheTree(*context);
            context->endBulkChanges();
        }
        QCOMPARE(staleCache(threaded), QString());
        QCOMPARE(cacheValues(threaded), cacheValues(serial));
        QCOMPARE(unsavedNames(threaded), unsavedNames(serial));
        QVERIFY(!threaded.unsavedObjects().empty());
    }

    // The pass takes names built for equal parts again: the same letters split otherwise between
    // the parts, parts that differ in spaces only, and more different names than it keeps at once
    // each get names of their own.
    void bulkNamesOfEqualPartsAreSharedAndOthersBuiltAnew()
    {
        ManagedObjectContext context;
        const int personCount = ManagedObjectContext::defaultConcurrentCacheThreshold + 2000;
        Parallel::setWorkerLimit(2);
        context.beginBulkChanges();
        for (int i = 0; i < personCount; ++i) {
            Person *p = context.createNewPerson();
            const QString word = QStringLiteral("Lind");
            switch (i % 6) {
            case 0:
                p->setFirstName(QStringLiteral("Li"));
                p->setLastName(QStringLiteral("nd"));
                break;
            case 1:
                p->setFirstName(QStringLiteral("Lin"));
                p->setLastName(QStringLiteral("d"));
                break;
            case 2:
                p->setNameMiddle(word);
                p->setNameSuffix(QStringLiteral("Sr."));
                break;
            case 3:
                p->setFirstName(QStringLiteral(" Lind"));
                p->setLastName(QStringLiteral("Berg"));
                break;
            case 4:
                p->setFirstName(word);
                p->setLastName(QStringLiteral("Berg"));
                break;
            default: // thousands of different names
                p->setFirstName(QStringLiteral("Ida"));
                p->setLastName(QStringLiteral("Holm %1").arg(i));
                break;
            }
        }
        context.endBulkChanges();
        Parallel::setWorkerLimit(0);
        QCOMPARE(staleCache(context), QString());
        const QList<Person *> persons = context.allPersonsInContext();
        const int late = personCount / 6 * 6 - 6; // of the first case again
        QCOMPARE(persons[late]->cached_fullName(), QStringLiteral("Li nd"));
        QCOMPARE(persons[late + 1]->cached_fullNameForSorting(), QStringLiteral("d Lin"));
        QCOMPARE(persons[late + 2]->cached_fullName(), QStringLiteral("Lind Sr."));
        QCOMPARE(persons[late + 3]->cached_fullNameForSorting(), QStringLiteral("Berg Lind"));
        QCOMPARE(persons[late + 4]->cached_fullName(), QStringLiteral("Lind Berg"));
        QCOMPARE(persons[late + 5]->cached_fullName(), QStringLiteral("Ida Holm %1").arg(late + 5));
        // Equal names share their texts: one for each worker, and again after another took its place.
        QSet<const QChar *> texts;
        for (int i = 4; i < personCount; i += 6)
            texts.insert(persons[i]->cached_fullName().constData());
        QVERIFY2(texts.size() < personCount / 60, qPrintable(QString::number(texts.size())));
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

        const auto has = [](const QList<ManagedObject *> &list, ManagedObject *o) {
            return list.contains(o);
        };
        const QList<ManagedObject *> events = context.objectsOfEntity(QStringLiteral("Event"));
        QCOMPARE(events.size(), 2);
        QVERIFY(has(events, pe) && has(events, fe));
        const QList<ManagedObject *> containers = context.objectsOfEntity(QStringLiteral("SourceContainer"));
        QVERIFY(has(containers, p) && has(containers, f) && has(containers, pe));
        QVERIFY(!has(containers, s)); // a source cites nothing
        QVERIFY(has(context.objectsOfEntity(QStringLiteral("MediaContainer")), s));
        const QList<ManagedObject *> records = context.objectsOfEntity(QStringLiteral("BaseObject"));
        QVERIFY(!has(records, label)); // support entities are not records
        // The person, the family, their two events and the source; the label is not among them.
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
        // The other context made no such object and must not answer one for a foreign identifier.
        QVERIFY(!other.objectForID(id));
        QCOMPARE(context.objectForUniqueID(p->uniqueID(), QStringLiteral("Person")), p);
        QVERIFY(!context.objectForUniqueID(p->uniqueID(), QStringLiteral("Family")));
        // Both lookups have to forget the person at once, before the pass ends.
        context.deleteObject(p);
        QVERIFY(!context.objectForID(id));
        QVERIFY(!context.objectForUniqueID(p->uniqueID(), QStringLiteral("Person")));
    }

    // New objects' identifiers are random version-4 identifiers, each context's its own: two
    // contexts of one moment (or of two machines) make none twice, and every byte varies.
    void newIdentifiersAreRandomVersion4AndUniqueAcrossContexts()
    {
        ManagedObjectContext first;
        ManagedObjectContext second;
        QSet<QUuid> seen;
        std::array<uchar, 16> varied {};
        QUuid previous;
        for (ManagedObjectContext *context : {&first, &second}) {
            context->beginBulkChanges();
            for (int i = 0; i < 2000; ++i) {
                const QUuid uuid = (i % 2 ? static_cast<ManagedObject *>(context->createNewPerson())
                                          : context->insertNew<Note>())
                                       ->uniqueUuid();
                QCOMPARE(uuid.version(), QUuid::Random);
                QCOMPARE(uuid.variant(), QUuid::DCE);
                QVERIFY(!seen.contains(uuid));
                seen.insert(uuid);
                if (!previous.isNull()) {
                    const QByteArray a = uuid.toRfc4122();
                    const QByteArray b = previous.toRfc4122();
                    for (int k = 0; k < 16; ++k)
                        varied[size_t(k)] |= uchar(a[k] ^ b[k]);
                }
                previous = uuid;
            }
            context->endBulkChanges();
        }
        // All but the version's four bits and the variant's two take both values.
        const QByteArray fixedBits = QByteArray::fromHex("000000000000f000c000000000000000");
        for (int k = 0; k < 16; ++k)
            QCOMPARE(int(varied[size_t(k)]), int(uchar(~fixedBits[k])));
    }

    // The table of keys let go after an open comes back at the next lookup or change, whatever it is;
    // objects name their own context while others come and go.
    void keysAndContextsStayFoundAfterTheTableOfKeysIsLetGo()
    {
        auto context = std::make_unique<ManagedObjectContext>();
        QList<Person *> persons;
        for (int i = 0; i < 50; ++i)
            persons.append(context->createNewPerson());
        const QString firstId = persons.first()->objectIDString();
        {
            ManagedObjectContext passing;
            QCOMPARE(passing.createNewPerson()->managedObjectContext(), &passing);
        }
        ManagedObjectContext other;
        Person *stranger = other.createNewPerson();

        context->releaseKeyTable();
        QCOMPARE(context->objectForID(firstId), persons.first());
        context->releaseKeyTable();
        Person *added = context->createNewPerson(); // a new key first
        QVERIFY(added->primaryKey() > persons.last()->primaryKey());
        context->releaseKeyTable();
        context->deleteObject(persons[3]); // a deletion first
        QVERIFY(!context->objectForPrimaryKey(persons[3]->primaryKey()));
        for (Person *p : persons.mid(4))
            QCOMPARE(context->objectForPrimaryKey(p->primaryKey()), p);
        QCOMPARE(context->objectForPrimaryKey(added->primaryKey()), added);

        QCOMPARE(added->managedObjectContext(), context.get());
        QCOMPARE(stranger->managedObjectContext(), &other);
        QVERIFY(!other.objectForID(firstId));
        context.reset();
        QCOMPARE(stranger->managedObjectContext(), &other);
        QVERIFY(stranger->isAlive());
    }

    // A person's to-many relationships go through every way of holding objects (none, one, a set;
    // one relationship in use or several; a set large enough for an index of positions) as
    // families and events move between two persons, and every side answers what was set.
    void toManySidesFollowMovesThroughEveryShape_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("choices"); // owners drawn: none, the second person, else the first
        QTest::newRow("few") << 6 << 400 << 3;
        QTest::newRow("sets around the index's threshold") << 60 << 1500 << 10;
    }
    void toManySidesFollowMovesThroughEveryShape()
    {
        QFETCH(int, count);
        QFETCH(int, steps);
        QFETCH(int, choices);
        auto context = std::make_unique<ManagedObjectContext>();
        context->setUndoManager(nullptr);
        Person *persons[2] = {context->createNewPerson(), context->createNewPerson()};
        QList<Family *> families;
        QList<PersonEvent *> events;
        for (int i = 0; i < count; ++i) {
            families.append(context->createNewFamily());
            events.append(persons[0]->createNewPersonEvent());
            events.last()->setToOne(QStringLiteral("person"), nullptr);
        }
        // Which person (or none, -1) each family has as man and woman and each event as its person.
        QList<int> man(count, -1), woman(count, -1), eventOwner(count, -1);
        const auto expected = [](const auto &objects, const QList<int> &owners, int person) {
            QSet<ManagedObject *> set;
            for (int i = 0; i < owners.size(); ++i) {
                if (owners[i] == person)
                    set.insert(objects[i]);
            }
            return set;
        };
        const auto held = [](Person *person, const char *key) {
            const ObjectRange items = person->toMany(QLatin1String(key));
            return QSet<ManagedObject *>(items.begin(), items.end());
        };
        QRandomGenerator random(80);
        int largest = 0;
        for (int step = 0; step < steps; ++step) {
            const int i = int(random.bounded(count));
            const quint32 draw = random.bounded(quint32(choices));
            const int owner = draw == 0 ? -1 : (draw == 1 ? 1 : 0);
            Person *target = owner < 0 ? nullptr : persons[owner];
            switch (random.bounded(3)) {
            case 0:
                families[i]->setToOne(QStringLiteral("man"), target);
                man[i] = owner;
                break;
            case 1:
                families[i]->setToOne(QStringLiteral("woman"), target);
                woman[i] = owner;
                break;
            default:
                events[i]->setToOne(QStringLiteral("person"), target);
                eventOwner[i] = owner;
                break;
            }
            for (int p = 0; p < 2; ++p) {
                QCOMPARE(held(persons[p], "familiesAsMan"), expected(families, man, p));
                QCOMPARE(held(persons[p], "familiesAsWoman"), expected(families, woman, p));
                QCOMPARE(held(persons[p], "events"), expected(events, eventOwner, p));
                QCOMPARE(persons[p]->countOf(QStringLiteral("events")),
                    int(expected(events, eventOwner, p).size()));
                largest = std::max(largest, persons[p]->countOf(QStringLiteral("events")));
            }
        }
        QVERIFY(largest > 48 || count < 48); // the index was made and used
        // Deleting a person empties the other sides; the context goes with every shape still held.
        context->deleteObject(persons[0]);
        context->processPendingChanges();
        for (int i = 0; i < count; ++i) {
            QVERIFY(families[i]->man() != persons[0] && families[i]->woman() != persons[0]);
            QCOMPARE(events[i]->isDeleted(), eventOwner[i] == 0); // a person's events go with it
        }
        context.reset();
    }

    // Keys beyond four bytes (possible only in a store made elsewhere) are kept whole.
    void loadedKeysOfAnySizeAreKeptWhole()
    {
        ManagedObjectContext context;
        const EntityDescription *entity = context.model().entity(QStringLiteral("Person"));
        ObjectArena arena;
        const qint64 keys[] = {1, 0xfffffffeLL, 0xffffffffLL, qint64(1) << 40, -5, 7};
        QList<ManagedObject *> objects;
        for (const qint64 key : keys)
            objects.append(ManagedObjectLoaderAccess::makeLoadedObject(
                entity, &context, arena, key, QUuid::createUuid()));
        for (size_t i = 0; i < std::size(keys); ++i)
            QCOMPARE(objects[qsizetype(i)]->primaryKey(), keys[i]);

        // The same keys held in a to-one slot until the load links it, then the object linked.
        const EntityDescription *eventEntity = context.model().entity(QStringLiteral("PersonEvent"));
        const int person = eventEntity->relationship(QStringLiteral("person"))->index;
        QList<ManagedObject *> events;
        for (const qint64 key : keys) {
            ManagedObject *event = ManagedObjectLoaderAccess::makeLoadedObject(
                eventEntity, &context, arena, 100 + events.size(), QUuid::createUuid());
            ManagedObjectLoaderAccess::setReferenceKey(event, person, key);
            events.append(event);
        }
        for (size_t i = 0; i < std::size(keys); ++i)
            QCOMPARE(ManagedObjectLoaderAccess::referenceKey(events[qsizetype(i)], person), keys[i]);
        // A key set again replaces the one kept aside.
        for (size_t i = 0; i < std::size(keys); ++i)
            ManagedObjectLoaderAccess::setReferenceKey(
                events[qsizetype(i)], person, keys[std::size(keys) - 1 - i]);
        for (size_t i = 0; i < std::size(keys); ++i)
            QCOMPARE(ManagedObjectLoaderAccess::referenceKey(events[qsizetype(i)], person),
                keys[std::size(keys) - 1 - i]);
        for (ManagedObject *object : objects + events)
            object->~ManagedObject(); // the memory is the arena's
    }

    // Arenas hand out memory that four bytes name, large requests included, and reuse what an
    // arena gave back; also one that expects more bytes to come (its blocks of huge pages lie on
    // their boundaries, the granules passed over serve the others).
    void arenaMemoryIsNamedInFourBytesAndReused()
    {
        const size_t sizes[] = {8, 3 << 20, 48, 1 << 20, 72, 5 << 20, 16};
        std::vector<std::pair<void *, size_t>> taken;
        {
            ObjectArena first;
            ObjectArena second;
            ObjectArena expecting;
            expecting.expectBytes(size_t(64) << 20);
            for (const size_t size : sizes) {
                for (ObjectArena *arena : {&first, &expecting, &second}) {
                    auto *memory = static_cast<char *>(arena->allocateBytes(size, 8));
                    std::fill(memory, memory + size, char(0x5a)); // writable to its end
                    QCOMPARE(
                        ObjectArena::memoryAt(ObjectArena::reference(memory)), static_cast<void *>(memory));
                    QVERIFY(ObjectArena::reference(memory) != 0);
                    taken.emplace_back(memory, size);
                }
            }
            for (size_t i = 0; i < taken.size(); ++i) {
                for (size_t j = i + 1; j < taken.size(); ++j) {
                    auto *a = static_cast<char *>(taken[i].first);
                    auto *b = static_cast<char *>(taken[j].first);
                    QVERIFY(a + taken[i].second <= b || b + taken[j].second <= a);
                }
            }
        }
        QCOMPARE(ObjectArena::memoryAt(0), nullptr);
        // Given back: a new arena's memory is fresh and lies among what was handed out before.
        ObjectArena again;
        auto *memory = static_cast<char *>(again.allocateBytes(4 << 20, 8));
        QVERIFY(std::all_of(memory, memory + (4 << 20), [](char c) { return c == 0; }));
        char *end = nullptr;
        for (const auto &[start, size] : taken)
            end = std::max(end, static_cast<char *>(start) + size);
        QVERIFY(memory + (4 << 20) <= end);
    }

    // Memory an arena took in huge pages (it expected the bytes) goes back to the system with the
    // arena, as the rest does.
    void arenaGivesBackWhatItTookInHugePages()
    {
        const auto residentBytes = [] {
            QFile statm(QStringLiteral("/proc/self/statm"));
            if (!statm.open(QIODevice::ReadOnly))
                return qint64(-1);
            return statm.readAll().split(' ').value(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE));
        };
        constexpr size_t kBytes = size_t(16) << 20;
        constexpr size_t kPiece = 4096;
        const qint64 before = residentBytes();
        QVERIFY(before > 0);
        {
            ObjectArena arena;
            arena.expectBytes(kBytes);
            for (size_t done = 0; done < kBytes; done += kPiece) {
                auto *memory = static_cast<char *>(arena.allocateBytes(kPiece, 8));
                std::fill(memory, memory + kPiece, char(1));
            }
            QVERIFY(residentBytes() >= before + qint64(kBytes) / 2);
        }
        QVERIFY(residentBytes() < before + qint64(kBytes) / 4);
    }

    // The identifier index follows identifiers set afterwards, in and out of bulk changes.
    void aChangedUniqueIdentifierIsFoundUnderTheNewOneOnly()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        Person *q = context.createNewPerson();
        const QString old = p->uniqueID();
        QCOMPARE(context.objectForUniqueID(old, QString()), p); // the index exists from here on
        const QString fresh = QStringLiteral("6f1c2e4a-9b3d-4c5e-8f7a-0123456789ab");
        p->setValueForKey(fresh, QStringLiteral("uniqueID"));
        QCOMPARE(p->uniqueID(), fresh);
        // The old entry has to go when the new one is added, or two identifiers would lead to one
        // person.
        QVERIFY(!context.objectForUniqueID(old, QString()));
        QCOMPARE(context.objectForUniqueID(fresh, QStringLiteral("Person")), p);
        context.beginBulkChanges();
        const QUuid other = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));
        q->setUniqueUuid(other);
        // A person made during the bulk changes must be found before they end.
        Person *r = context.createNewPerson();
        QCOMPARE(context.objectForUniqueID(other), q);
        QCOMPARE(context.objectForUniqueID(r->uniqueUuid()), r);
        context.endBulkChanges();
        QCOMPARE(context.objectForUniqueID(fresh, QString()), p);
        QCOMPARE(context.objectForUniqueID(other), q);
    }

    // A closing context gives back each text it alone holds; a text read out of it, or held by
    // another context too, stays whole (the leak and memory checkers watch the first half).
    void textsHeldElsewhereOutliveTheirContext()
    {
        const QString longText = QString(300, QLatin1Char('w')) + QStringLiteral(" end");
        QString readOut;
        QString heldByBoth = QStringLiteral("shared ") + QString::number(7); // made, not a literal
        ManagedObjectContext other;
        Person *kept = other.createNewPerson();
        kept->setLastName(heldByBoth);
        {
            ManagedObjectContext context;
            context.beginBulkChanges();
            for (int i = 0; i < 40; ++i) {
                Person *p = context.createNewPerson();
                p->setFirstName(QStringLiteral("Once ") + QString::number(i));
                p->setLastName(heldByBoth);
                p->setNamePrefix(longText);
                context.createNewFamily()->setMan(p);
            }
            context.endBulkChanges();
            Person *p = context.createNewPerson();
            p->setFirstName(QStringLiteral("Read ") + QString::number(99));
            readOut = p->firstName();
        }
        QCOMPARE(readOut, QStringLiteral("Read 99"));
        QCOMPARE(kept->lastName(), QStringLiteral("shared 7"));
        QCOMPARE(heldByBoth, QStringLiteral("shared 7"));
        QCOMPARE(longText.size(), 304);
    }

    void valueSemanticsOfWrites()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        QCOMPARE(p->gender(), int(Gender::Unknown)); // default
        // The text is converted to the attribute's integer type on the way in.
        p->setValueForKey(QStringLiteral("1"), QStringLiteral("gender"));
        QCOMPARE(p->valueForKey(QStringLiteral("gender")).toInt(), 1);
        p->setValueForKey(QString(), QStringLiteral("firstName"));
        // valueForKey answers an invalid value for text that is not stored.
        QVERIFY(!p->valueForKey(QStringLiteral("firstName")).isValid());
        p->setValueForKey(QStringLiteral(""), QStringLiteral("lastName")); // an empty text is stored as none
        QVERIFY(!p->valueForKey(QStringLiteral("lastName")).isValid());
        // This number can be unset, which hasKekule() tells apart from any value it may hold.
        p->setKekule(4);
        QVERIFY(p->hasKekule());
        p->clearKekule();
        QVERIFY(!p->hasKekule());
        QCOMPARE(p->valueForKeyPath(QStringLiteral("entity.name")).toString(), QStringLiteral("Person"));
        // QCOMPARE needs both sides to have one type, hence the cast.
        QCOMPARE(kvcObject(p->valueForKey(QStringLiteral("self"))), static_cast<KeyValueCoding *>(p));
    }

    void badIndexesAreCaughtAndAnswerNothing()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        p->setFirstName(QStringLiteral("Anna"));
        Family *f = context.createNewFamily();
        f->setMan(p);
        // The size is the first index past the end, which makes it the nearest bad one.
        const int attributes = int(p->entity()->attributes().size());
        const int relationships = int(p->entity()->relationships().size());
        const int events = KW_RELATIONSHIP_INDEX_OF(Person, "events");
        const int man = KW_RELATIONSHIP_INDEX_OF(Family, "man");
        // Earlier checks may have raised the counter already, so the test looks at the difference.
        const int before = kwSoftCheckFailureCount();
        // ignoreMessage covers one message and fails the test if it does not come, so this has to
        // be called before each bad access.
        const auto expectCheck = [] {
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Check failed")));
        };
        expectCheck();
        QVERIFY(!p->attributeValue(attributes).isValid());
        expectCheck();
        QVERIFY(!p->attributeValue(-1).isValid());
        expectCheck();
        QVERIFY(!p->hasStoredValue(attributes + 5));
        expectCheck();
        p->setAttributeValue(-1, QStringLiteral("x"));
        expectCheck();
        QVERIFY(!p->toOne(relationships));
        expectCheck();
        QVERIFY(p->toMany(-1).empty());
        // An index of the wrong kind of relationship is as bad as one out of range.
        expectCheck();
        QVERIFY(!p->toOne(events));
        expectCheck();
        QVERIFY(f->toMany(man).empty());
        expectCheck();
        // A to-many index given to the to-one setter: the call must be dropped before it touches
        // the events.
        f->setToOneAt(KW_RELATIONSHIP_INDEX_OF(Family, "events"), p);
        // Nine bad calls have to give nine failed checks.
        QCOMPARE(kwSoftCheckFailureCount(), before + 9);
        // Nothing was changed or damaged on the way.
        QCOMPARE(p->firstName(), QStringLiteral("Anna"));
        QCOMPARE(f->man(), p);
        QCOMPARE(p->familiesAsMan(), QList<Family *> {f});
        QVERIFY(f->events().isEmpty());
    }

    // A typed accessor naming a key the table lacks is a programming error: the program stops at
    // its first call, naming entity and key. Each row runs the lookup in a child process.
    void missingKeysStopTheProgramNamingEntityAndKey_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("attribute") << QStringLiteral("entity \"Person\" has no attribute \"firstNme\"");
        QTest::newRow("relationship") << QStringLiteral("entity \"Family\" has no relationship \"childs\"");
        QTest::newRow("entity") << QStringLiteral(
            "there is no entity \"Persn\" (asked for its attribute \"firstName\")");
    }
    void missingKeysStopTheProgramNamingEntityAndKey()
    {
        QFETCH(QString, message);
        const QByteArray row = QTest::currentDataTag();
        // True only in the child, which was started with this row in its environment; the parent
        // goes on to start it.
        if (qEnvironmentVariable("KW_MISSING_KEY_CHILD") == QLatin1String(row)) {
            if (row == "attribute")
                KW_ATTRIBUTE_INDEX_OF(Person, "firstNme");
            else if (row == "relationship")
                KW_RELATIONSHIP_INDEX_OF(Family, "childs");
            else
                EntityAccess::requireAttributeIndex("Persn", "firstName");
            // Reached only if the lookup returns; the child then ends with a test failure and not
            // a crash, which the parent notices.
            QFAIL("the lookup went on");
        }
        QProcess child;
        // The child keeps the surroundings this program runs in and gets the row's name in
        // addition.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KW_MISSING_KEY_CHILD"), QString::fromLatin1(row));
        child.setProcessEnvironment(environment);
        // Starts this same program with the function and row as its argument, so the child runs
        // nothing but this case.
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("missingKeysStopTheProgramNamingEntityAndKey:") + QString::fromLatin1(row)});
        QVERIFY(child.waitForFinished(60000));
        // Stopping the program shows as a crash, not as an exit code.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Both streams are read, as it does not matter which of them carries the message.
        const QString output =
            QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
        QVERIFY2(output.contains(message), qPrintable(output));
    }

    void childrenAreRemovedByTheirOwnerOnly()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        Person *q = context.createNewPerson();
        PersonEvent *event = p->createNewPersonEvent();
        AdditionalName *name = p->addAdditionName();
        Note *note = p->createNote();
        QCOMPARE(event->person(), p);
        QCOMPARE(p->additionalNames(), QList<AdditionalName *> {name});
        QCOMPARE(note->noteContainer(), p);
        // q owns none of these, so its calls must leave them alone; the null event must be ignored
        // as well.
        q->removePersonEvent(event);
        q->removeAdditionalName(name);
        q->removeNote(note);
        q->removePersonEvent(nullptr);
        QVERIFY(!event->isDeleted() && !name->isDeleted() && !note->isDeleted());
        p->removePersonEvent(event);
        p->removeAdditionalName(name);
        p->removeNote(note);
        QVERIFY(event->isDeleted() && name->isDeleted() && note->isDeleted());
        QVERIFY(p->events().isEmpty() && p->additionalNames().isEmpty() && p->notes().isEmpty());
    }

    void readOnlyContextRefusesChanges()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        p->setFirstName(QStringLiteral("kept"));
        context.setReadOnly(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        p->setFirstName(QStringLiteral("changed"));
        // The warning comes instead of the change: the old name stays, and below no person is
        // made.
        QCOMPARE(p->firstName(), QStringLiteral("kept"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        QVERIFY(!context.createNewPerson());
    }

    void readOnlyContextMakesNoRelationObjects()
    {
        ManagedObjectContext context;
        Person *p = context.createNewPerson();
        Person *child = context.createNewPerson();
        Family *family = context.createNewFamily();
        // The media object has to be made before the context turns read-only, which would refuse
        // it.
        auto *media = context.insertNew<BaseMedia>(QStringLiteral("MediaPicture"));
        context.setReadOnly(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        QVERIFY(!family->addChildToFamily(child));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        QVERIFY(!family->createNewAssociateRelationToPerson(p, 0));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        QVERIFY(!p->addMedia(media));
        // The refusals must leave no relation object behind that links only one side.
        QVERIFY(family->childRelations().isEmpty() && family->associateRelations().isEmpty());
        QVERIFY(p->mediaRelations().isEmpty());
    }

    // A long list builds its columns in pieces on several threads, merged in list order.
    void columnFetchesAndSortsAgreeWithAPlainScan_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("short list") << 200;
        QTest::newRow("several pieces") << 9000;
    }

    void columnFetchesAndSortsAgreeWithAPlainScan()
    {
        QFETCH(int, count);
        ManagedObjectContext context;
        // The names differ by accents, case and spelling, and one is null, so that case folding,
        // accent folding and unset keys all matter to the order.
        const QStringList lastNames = {QStringLiteral("Müller"), QStringLiteral("Mueller"),
            QStringLiteral("muller"), QStringLiteral("MÜLLER"), QStringLiteral("Mumford"),
            QStringLiteral("Öberg"), QStringLiteral("Oberg"), QString(), QStringLiteral("Zeta"),
            QStringLiteral("Ángel")};
        QList<Person *> persons;
        for (int i = 0; i < count; ++i) {
            Person *p = context.createNewPerson();
            p->setLastName(lastNames[i % lastNames.size()]);
            // 7 and 13 have no common factor, so the first names run through all thirteen values.
            // Together with the ten last names they repeat every 130 persons, and persons 0 and
            // 130 tie in the sort by name.
            p->setFirstName(QStringLiteral("F%1").arg((i * 7) % 13));
            p->setGender(i % 3);
            // Person 4 has no number and person 5 has 0, so unset and zero both occur in the sort.
            if (i % 4)
                p->setKekule(i % 5);
            // Persons 0, 3, 6 and so on get an invalid date, which gives the date key unset values
            // too.
            p->setCreationDate(
                i % 3 ? QDateTime(QDate(1900 + i % 7, 1, 1), QTime(i % 24, 0), Qt::UTC) : QDateTime());
            persons.append(p);
        }
        // Numbers, booleans and dates after a text key, some of them unset.
        const QList<SortDescriptor> mixed = {
            SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::LocalizedCompare),
            SortDescriptor(QStringLiteral("gender"), false), SortDescriptor(QStringLiteral("kekule")),
            SortDescriptor(QStringLiteral("creationDate"), false)};
        const QList<SortDescriptor> byName = {
            SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::LocalizedCompare),
            SortDescriptor(QStringLiteral("firstName"), false, SortDescriptor::Comparison::LocalizedCompare)};
        // The expected list comes from filtering and sorting all the persons plainly; the fetch
        // has to give the same list, ties included.
        const auto check = [&](const QString &format, const QString &argument) {
            FetchRequest request(QStringLiteral("Person"));
            request.predicate = Predicate::predicateWithFormat(format, {argument});
            QList<ManagedObject *> expected =
                request.predicate.filteredList(context.objectsOfEntity(QStringLiteral("Person")));
            SortDescriptor::sortObjects(expected, byName);
            request.sortDescriptors = byName;
            // On a mismatch this returns from the lambda only, and the remaining checks still run.
            QCOMPARE(context.executeFetchRequest(request), expected);
        };
        // The second and third rounds repeat the checks after the edits of the round before, when
        // columns built earlier are out of date.
        for (int round = 0; round < 3; ++round) {
            // With [cd] neither case nor accents count, so mu finds Müller, Mueller, muller,
            // MÜLLER and Mumford.
            check(QStringLiteral("lastName BEGINSWITH[cd] %@"), QStringLiteral("mu"));
            // With [c] accents count again: Müller and MÜLLER match, Mueller and muller do not.
            check(QStringLiteral("lastName BEGINSWITH[c] %@"), QStringLiteral("mü"));
            check(QStringLiteral("lastName BEGINSWITH %@"), QStringLiteral("M"));
            check(QStringLiteral("lastName ==[cd] %@"), QStringLiteral("oberg"));
            check(QStringLiteral("lastName == %@ AND firstName == 'F3'"), QStringLiteral("Zeta"));
            // Nobody matches, so the fetch must answer an empty list.
            check(QStringLiteral("lastName BEGINSWITH[cd] %@"), QStringLiteral("nobody"));
            FetchRequest all(QStringLiteral("Person"));
            all.sortDescriptors = byName;
            QList<ManagedObject *> expected = context.objectsOfEntity(QStringLiteral("Person"));
            SortDescriptor::sortObjects(expected, byName);
            QCOMPARE(context.executeFetchRequest(all), expected);
            all.sortDescriptors = mixed;
            expected = context.objectsOfEntity(QStringLiteral("Person"));
            SortDescriptor::sortObjects(expected, mixed);
            QCOMPARE(context.executeFetchRequest(all), expected);
            // The columns follow edits, new and deleted objects, and undo.
            persons[round]->setLastName(QStringLiteral("Muñoz"));
            // The offsets 0, 10 and 20 keep the three groups apart, so no round edits a person
            // deleted in an earlier one.
            persons[10 + round]->setLastName(QString());
            context.deleteObject(persons[20 + round]);
            context.createNewPerson()->setLastName(QStringLiteral("Mustermann"));
            // Ending the pass first makes the undo take back this round's edits and no others.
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
        // Sends the notice about the setup before the observer exists.
        endOfEvent();

        QObject target;
        QList<QPair<ManagedObject *, QString>> calls;
        ObjectsChangeObserver observer(&target, [&](ManagedObject *o, const QString &k) {
            calls.append({o, k});
        });
        // The second key is a path: the place may change while the event itself does not.
        observer.setObjectsToObserve(
            {e}, {QStringLiteral("date"), QStringLiteral("assignedPlace.locationString")});
        e->setDate(QStringLiteral("1900"));
        place->setPlace(QStringLiteral("Lund"));
        QVERIFY(calls.isEmpty());
        endOfEvent();
        QCOMPARE(calls.size(), 1); // only the most recent by default
        // The place was edited last, so its path is the one reported.
        QCOMPARE(calls.first().second, QStringLiteral("assignedPlace.locationString"));

        calls.clear();
        observer.setOnlyCallWithMostRecentChangeIfMultipleChanges(false);
        e->setDate(QStringLiteral("1901"));
        // The country is part of the place's location text, so the same path reports this edit.
        place->setCountry(QStringLiteral("Sweden"));
        endOfEvent();
        QCOMPARE(calls.size(), 2);

        calls.clear();
        // After the flush nothing is watched, so the next edit must go unreported.
        observer.flushObservedObjects();
        e->setDate(QStringLiteral("1902"));
        endOfEvent();
        QVERIFY(calls.isEmpty());
    }
};

KW_TEST_MAIN(TestContext)
#include "tst_context.moc"
