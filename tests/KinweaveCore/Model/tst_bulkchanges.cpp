/*
 * Checks that changes made between beginBulkChanges() and endBulkChanges() leave the same objects,
 * links, caches and stored rows as the same changes made one by one, and that they undo as a
 * single step. The helpers fill a context from its model with values that depend on the attribute,
 * then flatten it to text: describe() for objects in memory, storeRows() for the SQLite file.
 * Several tests run one recipe both ways and compare those texts, so a difference shows as a
 * differing line. Each test makes its own contexts or packages. Automatic change dates are turned
 * off where clock times would spoil a comparison.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <sqlite3.h>

// QSignalSpy keeps the arguments of a signal as QVariants, which works only for types known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(ObjectsChange)

namespace {

// A fixed moment in UTC, so that the clock and the time zone of the machine don't enter the
// comparison. The 789 milliseconds show whether fractions of a second survive.
const QDateTime kWhen(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);

// A value for every type, told apart by the attribute, so a value in the wrong place shows.
QVariant valueFor(const AttributeDescription &a)
{
    // The index goes into every value except the Boolean, so two attributes of one type that were
    // swapped would give a different description.
    switch (a.type) {
    case AttributeType::String:
        // The ü is outside ASCII, so text that goes through a wrong encoding on its way to the
        // store and back comes out changed.
        return QStringLiteral("%1 ü %2").arg(a.name).arg(a.index);
    case AttributeType::Integer32:
        // One is added so that the attribute at index 0 doesn't get 0, which could pass for an
        // unset number.
        return a.index + 1;
    case AttributeType::Integer64:
        // Needs more than 32 bits: index 3 gives 8589934595, and a path that cut it to 32 bits
        // would leave just 3.
        return (qint64(1) << 33) + a.index;
    case AttributeType::Boolean:
        // The opposite of the default, so that the value differs from what an unset attribute
        // stands for. With no default, toBool() gives false and the value is true.
        return !a.defaultValue.toBool();
    case AttributeType::Double:
        // A quarter plus a small whole number is exact in binary, so the comparison needs no
        // tolerance.
        return 0.25 + a.index;
    case AttributeType::Date:
        return kWhen.addSecs(a.index);
    case AttributeType::Data:
        // The length is given because the data starts with a zero byte: without it the constructor
        // would stop there and yield an empty array. Index 3 gives the five bytes followed by the
        // digit 3.
        return QByteArray("\0data", 5) + QByteArray::number(a.index);
    }
    // Reached for a type without a case above; the invalid variant then stands for no value.
    return QVariant();
}

// An object of the entity with a value in every stored attribute (caches follow from them), one
// object at the end of each to-one relationship and one in each to-many relationship.
void makeFilledObject(ManagedObjectContext &context, const EntityDescription *entity)
{
    // The order of insertion matters to callers: describe() prints primary keys, so both ways of
    // making objects have to insert the same entities in the same order.
    ManagedObject *object = context.insertNewObject(entity->name());
    QVERIFY(object);
    for (const AttributeDescription &a : entity->attributes()) {
        if (a.isCache)
            continue;
        // Made in bulk, whole numbers go the typed way, as the entities' setters send them.
        if (context.isInBulkChanges()
            && (a.type == AttributeType::Integer32 || a.type == AttributeType::Integer64))
            object->setIntegerAttributeValue(a.index, valueFor(a).toLongLong());
        else
            object->setAttributeValue(a.index, valueFor(a));
    }
    // A relationship with no destination, or whose destination has no concrete entity, is passed
    // over, since no object could be made for its other end.
    for (const RelationshipDescription &r : entity->relationships()) {
        if (!r.destination || r.destination->concreteEntities().isEmpty())
            continue;
        // The destination may itself be abstract, so the object is made from the first of its
        // concrete entities. A new one is made for each relationship, even if an object of that
        // entity is there already.
        ManagedObject *other = context.insertNewObject(r.destination->concreteEntities().first()->name());
        if (r.toMany)
            object->addToMany(r.name, other);
        else
            object->setToOne(r.name, other);
    }
    // Dates last and the same in both ways of making them.
    for (const EntityDescription *e : context.model().concreteEntities()) {
        // Entities that aren't records are skipped before their date indexes are asked for.
        if (!e->isRecord())
            continue;
        for (ManagedObject *o : context.objectsOfEntity(e->name())) {
            // The exact comparison leaves out an object listed here that belongs to another
            // entity, because the date indexes used below are those of e.
            if (o->entity() != e)
                continue;
            // Replaces the date the attribute loop may have set, which was kWhen plus the index in
            // seconds, and dates the objects made as link ends, which that loop didn't reach.
            o->setAttributeValue(e->creationDateIndex(), kWhen);
            o->setAttributeValue(e->changeDateIndex(), kWhen);
        }
    }
}

// Every object as one line, in the order made: entity, key, every attribute as stored and every
// link by key (to-many in order), and whether it waits for a save.
QStringList describe(ManagedObjectContext &context)
{
    // Gathered entity by entity and then sorted by key, so the order of the lines doesn't depend
    // on the order of entities in the model. The exact entity check below keeps an object from
    // being listed under an entity that isn't its own.
    QList<ManagedObject *> objects;
    for (const EntityDescription *e : context.model().concreteEntities()) {
        // The change log tells when and how the objects were saved, not what they are.
        if (e->name().startsWith(QLatin1String("ChangeLog")))
            continue;
        for (ManagedObject *o : context.objectsOfEntity(e->name())) {
            if (o->entity() == e)
                objects.append(o);
        }
    }
    std::sort(objects.begin(), objects.end(),
        [](ManagedObject *a, ManagedObject *b) { return a->primaryKey() < b->primaryKey(); });
    QStringList lines;
    for (ManagedObject *o : std::as_const(objects)) {
        QString line;
        QDebug out(&line);
        // QDebug prints a variant's type along with its value, so a number stored as int and the
        // same number stored as qlonglong give different lines. A test therefore also notices a
        // value kept in the wrong type.
        out.nospace() << o->entityName() << ' ' << o->primaryKey();
        // An attribute without a stored value prints as an invalid variant instead of whatever
        // attributeValue() would answer, so an unset attribute and one that stores its default can
        // be told apart.
        for (const AttributeDescription &a : o->entity()->attributes())
            out << ' ' << a.name << '='
                << (o->hasStoredValue(a.index) ? o->attributeValue(a.index) : QVariant());
        // To-many keys are joined in the order the set gives them and aren't sorted, so a set with
        // the right members in another order counts as a difference.
        for (const RelationshipDescription &r : o->entity()->relationships()) {
            QStringList keys;
            if (r.toMany) {
                for (ManagedObject *target : o->toMany(r.index))
                    keys.append(QString::number(target->primaryKey()));
            } else if (ManagedObject *target = o->toOne(r.index)) {
                keys.append(QString::number(target->primaryKey()));
            }
            out << ' ' << r.name << "->" << keys.join(QLatin1Char(','));
        }
        lines.append(line);
    }
    QStringList unsaved;
    for (ManagedObject *o : context.unsavedObjects())
        unsaved.append(QString::number(o->primaryKey()));
    // This has to stay the last line: the tests that compare objects but not their save state cut
    // off the final entry. The keys are in the list's own order, so that order is compared too.
    lines.append(QStringLiteral("unsaved ") + unsaved.join(QLatin1Char(' ')));
    return lines;
}

// Both ways run the same loop; just the begin and end around it differ. The context is expected to
// be fresh if the keys of two runs are to agree.
void makeEverything(ManagedObjectContext &context, bool inBulk)
{
    context.setAutomaticChangeDates(false);
    if (inBulk)
        context.beginBulkChanges();
    for (const EntityDescription *entity : context.model().concreteEntities()) {
        if (entity->canMakeObjects())
            makeFilledObject(context, entity);
    }
    if (inBulk)
        context.endBulkChanges();
}

// The rows of every table of a store, all columns but the random identifier, in key order.
QStringList storeRows(const QString &path)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    // A store that can't be opened gives one line of text instead of rows, which the caller's
    // check on the number of lines then turns down.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot open ") + path};
    QStringList tables;
    sqlite3_stmt *list = nullptr;
    // In LIKE a bare underscore matches any character, so it is escaped to mean a real underscore
    // after the Z. The change log tables are left out for the same reason as in describe().
    sqlite3_prepare_v2(db,
        "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'Z\\_%' ESCAPE '\\' "
        "AND name != 'Z_METADATA' AND name NOT LIKE 'Z\\_ChangeLog%' ESCAPE '\\' ORDER BY name",
        -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0))));
    sqlite3_finalize(list);
    for (const QString &table : std::as_const(tables)) {
        sqlite3_stmt *st = nullptr;
        // Sorting by key makes the result independent of the order in which the rows were written,
        // so the two stores may differ in that without failing.
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY Z_PK").arg(table).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList values = {table};
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The identifier is random, so it would differ between two stores with the same
                // content.
                if (qstrcmp(sqlite3_column_name(st, c), "Z_UUID") == 0)
                    continue;
                // SQLite returns a null pointer for a NULL column. It is written as NULL so that
                // it doesn't look like an empty text. The pointer is valid just until the next
                // step, hence the copy into a QString.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                values.append(QString::fromLatin1(sqlite3_column_name(st, c)) + QLatin1Char('=')
                    + (text ? QString::fromUtf8(text) : QStringLiteral("NULL")));
            }
            rows.append(values.join(QLatin1Char(' ')));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Serves to compare one moment with another in the same context: the sum is taken the same way
// each time, even if an object should be listed under more than one entity.
int aliveObjects(ManagedObjectContext &context)
{
    int count = 0;
    for (const EntityDescription *e : context.model().concreteEntities())
        count += int(context.objectsOfEntity(e->name()).size());
    return count;
}

} // namespace

// Qt Test runs the private slots as separate tests, and a slot whose name ends in _data supplies
// the rows for its namesake. The class has no fields, so no test depends on objects left by
// another.
class TestBulkChanges : public QObject
{
    Q_OBJECT

private slots:
    // One row for each entity that can be made, so a failure names the entity and the other rows
    // still run.
    void objectsMadeInBulkEqualThoseMadeOneByOne_data()
    {
        QTest::addColumn<QString>("entity");
        for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
            if (entity->canMakeObjects())
                QTest::newRow(qPrintable(entity->name())) << entity->name();
        }
    }

    void objectsMadeInBulkEqualThoseMadeOneByOne()
    {
        QFETCH(QString, entity);
        const EntityDescription *description = ManagedObjectModel::shared().entity(entity);
        // Two fresh contexts, so that keys are handed out from the same start in both; describe()
        // prints them, for objects and for links.
        ManagedObjectContext oneByOne;
        ManagedObjectContext bulk;
        oneByOne.setAutomaticChangeDates(false);
        bulk.setAutomaticChangeDates(false);
        makeFilledObject(oneByOne, description);
        bulk.beginBulkChanges();
        makeFilledObject(bulk, description);
        // The bulk changes have to end before the description is taken, as the comparison is about
        // the finished state, caches and unsaved list included.
        bulk.endBulkChanges();
        QCOMPARE(describe(bulk), describe(oneByOne));
    }

    // The typed way stores what the variant would: defaults into unset attributes leave them
    // unset, 32-bit attributes keep the low bits, a changed value replaces the one there.
    void wholeNumbersSetInBulkEqualVariants()
    {
        for (const EntityDescription *entity : ManagedObjectModel::shared().concreteEntities()) {
            if (!entity->canMakeObjects())
                continue;
            for (const AttributeDescription &a : entity->attributes()) {
                if (a.isCache || (a.type != AttributeType::Integer32 && a.type != AttributeType::Integer64))
                    continue;
                // Zero stands in where the model gives no default, so that the values below are
                // still defined relative to something.
                const qint64 fallback = a.defaultValue.isValid() ? a.defaultValue.toLongLong() : 0;
                // The default, its neighbour, a negative number and one beyond 32 bits. The last
                // is 8589934599, of which a 32-bit attribute keeps 7.
                for (const qint64 value : {fallback, fallback + 1, qint64(-1), (qint64(1) << 33) + 7}) {
                    // New contexts for each value, so that the first step meets an attribute not
                    // set before.
                    ManagedObjectContext variants;
                    ManagedObjectContext typed;
                    variants.setAutomaticChangeDates(false);
                    typed.setAutomaticChangeDates(false);
                    variants.beginBulkChanges();
                    typed.beginBulkChanges();
                    ManagedObject *v = variants.insertNewObject(entity->name());
                    ManagedObject *t = typed.insertNewObject(entity->name());
                    // The steps set an unset attribute, repeat the value, change it and set it
                    // back. With a default of 0 and a value of 0 they are 0, 0, 2, 0: the first
                    // two leave the attribute unset, while the last has to replace the 2.
                    for (const qint64 step : {value, value, fallback + 2, value}) {
                        v->setAttributeValue(a.index, QVariant(step));
                        t->setIntegerAttributeValue(a.index, step);
                        // Checked after every step, and both ways: an attribute that is unset and
                        // one that stores the default may read alike, so equal values wouldn't be
                        // enough.
                        QVERIFY2(v->hasStoredValue(a.index) == t->hasStoredValue(a.index)
                                && v->attributeValue(a.index) == t->attributeValue(a.index),
                            qPrintable(entity->name() + QLatin1Char('.') + a.name));
                    }
                    variants.endBulkChanges();
                    typed.endBulkChanges();
                }
            }
        }
    }

    // A date its maker read an event's text as stands for the text only while the text is the one
    // read: changed later, or its event's place among the events taken by another when one goes,
    // the caches read the text.
    void datesReadWhenMadeGiveWayToLaterChanges()
    {
        ManagedObjectContext context;
        context.setAutomaticChangeDates(false);
        const QString birth = QLatin1String(ModelKeys::PersonEventBirthIdentifier);
        const auto readAs = [](const QString &text) {
            return DateParser::dateFromString(text);
        };
        context.beginBulkChanges();
        Person *changed = context.createNewPerson();
        PersonEvent *changedBirth = changed->eventWithIdentifierCreatingIfNeeded(birth);
        // The first call hands over the text with its date already read; the second gives a new
        // text alone. The cache has to follow the second, 2 February 1910, and not keep the date
        // handed over for 1900.
        changedBirth->setDate(QStringLiteral("1 JAN 1900"), readAs(QStringLiteral("1 JAN 1900")));
        changedBirth->setDate(QStringLiteral("2 FEB 1910"));
        Person *emptied = context.createNewPerson();
        PersonEvent *emptiedBirth = emptied->eventWithIdentifierCreatingIfNeeded(birth);
        emptiedBirth->setDate(QStringLiteral("3 MAR 1920"), readAs(QStringLiteral("3 MAR 1920")));
        // Emptying the text has to drop the date handed over with the earlier one, so no birth
        // date may remain.
        emptiedBirth->setDate(QString());
        Person *kept = context.createNewPerson();
        kept->eventWithIdentifierCreatingIfNeeded(birth)->setDate(
            QStringLiteral("ABT 1930"), readAs(QStringLiteral("ABT 1930")));
        Person *unreadable = context.createNewPerson();
        // The parser finds no date in this text. The cache is expected to keep the words and have
        // an empty date.
        unreadable->eventWithIdentifierCreatingIfNeeded(birth)->setDate(
            QStringLiteral("someday"), readAs(QStringLiteral("someday")));
        Person *gone = context.createNewPerson();
        gone->eventWithIdentifierCreatingIfNeeded(birth)->setDate(
            QStringLiteral("5 MAY 1850"), readAs(QStringLiteral("5 MAY 1850")));
        // Made last, it takes the place of the event that goes.
        Person *moved = context.createNewPerson();
        moved->eventWithIdentifierCreatingIfNeeded(birth)->setDate(QStringLiteral("6 JUN 1860"));
        // Deleted while the changes go on. If dates already read were kept by position, the moved
        // event would now be taken for one born in 1850; the check below expects 1860.
        context.deleteObject(gone->events().first());
        context.endBulkChanges();

        // Midnight in UTC, the form in which the cached dates are compared. An approximate year
        // such as ABT 1930 is expected as the first of January of that year.
        const auto day = [](int year, int month, int dayOfMonth) {
            return QDate(year, month, dayOfMonth).startOfDay(Qt::UTC);
        };
        QCOMPARE(changed->cached_birthDate(), QStringLiteral("2 FEB 1910"));
        QCOMPARE(changed->cached_birthDateAsDate(), day(1910, 2, 2));
        QCOMPARE(emptied->cached_birthDateAsDate(), QDateTime());
        QCOMPARE(kept->cached_birthDateAsDate(), day(1930, 1, 1));
        QCOMPARE(unreadable->cached_birthDate(), QStringLiteral("someday"));
        QCOMPARE(unreadable->cached_birthDateAsDate(), QDateTime());
        QCOMPARE(gone->cached_birthDateAsDate(), QDateTime());
        QCOMPARE(moved->cached_birthDateAsDate(), day(1860, 6, 6));
        // Edited after the changes, the text is read again.
        changed->events().first()->setDate(
            QStringLiteral("7 JUL 1870"), readAs(QStringLiteral("1 JAN 1900")));
        // The call above passes a date that doesn't belong to its text on purpose. Outside bulk
        // changes the text decides, so the result is 1870 and not 1900.
        QCOMPARE(changed->cached_birthDateAsDate(), day(1870, 7, 7));
    }

    // Objects made in bulk are listed to be saved once; a save in the middle of the changes takes
    // them off the list, and a later change, a link above all, lists them again.
    void objectsMadeInBulkAreSavedAgainAfterAChangeThatFollowsASave()
    {
        ManagedObjectContext context;
        context.beginBulkChanges();
        Person *man = context.createNewPerson();
        Family *family = context.createNewFamily();
        QVERIFY(context.hasChanges());
        // From here man and family are off the list although the bulk changes are still open.
        // Setting the link below is the only thing that can bring them back.
        context.markAllSaved();
        QVERIFY(!context.hasChanges() && !context.hasEdits());
        family->setMan(man);
        Person *child = context.createNewPerson();
        family->addChildToFamily(child);
        context.endBulkChanges();
        const std::vector<ManagedObject *> &unsaved = context.unsavedObjects();
        // Exactly one entry each: none would mean a change that isn't saved, two an object listed
        // again while it was still waiting. The child was made after the save, the other two
        // before it.
        for (ManagedObject *object : std::initializer_list<ManagedObject *> {man, family, child})
            QCOMPARE(std::count(unsaved.begin(), unsaved.end(), object), 1);
        QVERIFY(context.hasEdits());
        QCOMPARE(family->man(), man);
        QCOMPARE(man->familiesAsMan(), QList<Family *> {family});
    }

    void bulkChangesAreOneStepOfUndo()
    {
        ManagedObjectContext context;
        context.setAutomaticChangeDates(false);
        UndoManager *undo = context.undoManager();
        Person *existing = context.createNewPerson();
        existing->setLastName(QStringLiteral("Before"));
        // Lets work put off to the event loop finish before the undo stack is emptied, so that the
        // setup can't add a step or a notice to those counted below. The spy is made later for the
        // same reason.
        QCoreApplication::processEvents();
        undo->removeAllActions();
        const QStringList before = describe(context);

        QSignalSpy notices(&context, &ManagedObjectContext::objectsDidChange);
        context.beginBulkChanges();
        existing->setLastName(QStringLiteral("During"));
        // Fifty persons beside the existing one make 51. Their birth years run from 1800 to 1849,
        // so the last one can be recognised after a redo.
        for (int i = 0; i < 50; ++i) {
            Person *p = context.createNewPerson();
            p->setFirstName(QStringLiteral("Made %1").arg(i));
            p->setBirthDate(QStringLiteral("%1").arg(1800 + i));
        }
        context.endBulkChanges();
        QCoreApplication::processEvents();
        // One notice and one undo step for all the changes, the edit of the existing person
        // included.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(undo->undoCount(), 1);
        QCOMPARE(context.personCountInContext(), 51);

        undo->undo();
        QCoreApplication::processEvents();
        QCOMPARE(context.personCountInContext(), 1);
        QCOMPARE(existing->lastName(), QStringLiteral("Before"));
        QCOMPARE(undo->undoCount(), 0);
        QCOMPARE(undo->redoCount(), 1);

        undo->redo();
        QCoreApplication::processEvents();
        QCOMPARE(context.personCountInContext(), 51);
        QCOMPARE(existing->lastName(), QStringLiteral("During"));
        QCOMPARE(context.allPersonsInContext().last()->birthDate(), QStringLiteral("1849"));
        // Taken back again, the objects are as they were (the made ones now wait to be forgotten).
        undo->undo();
        // The last line, with the unsaved keys, is cut off on both sides, and mid() also leaves
        // out lines beyond those there before.
        QCOMPARE(describe(context).mid(0, before.size() - 1), before.mid(0, before.size() - 1));
    }

    void undoAfterAnImportRemovesItInOneStep()
    {
        ManagedObjectContext context;
        UndoManager *undo = context.undoManager();
        context.createNewPerson()->setLastName(QStringLiteral("Already there"));
        QCoreApplication::processEvents();
        undo->removeAllActions();
        // All objects are counted, not just persons, so that a family, event or place left behind
        // by undo would show.
        const int objectsBefore = aliveObjects(context);

        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importFileAtPath(testDataPath(QStringLiteral("gedcom/sample.ged")), &error),
            qPrintable(error.logLine()));
        QCoreApplication::processEvents();
        const int personsImported = context.personCountInContext();
        const int objectsImported = aliveObjects(context);
        // Makes sure the import brought something in; otherwise undoing it would prove nothing.
        QVERIFY(personsImported > 3);
        QVERIFY(context.familyCountInContext() > 0);
        QCOMPARE(undo->undoCount(), 1);

        undo->undo();
        QCoreApplication::processEvents();
        QCOMPARE(aliveObjects(context), objectsBefore);
        QCOMPARE(context.personCountInContext(), 1);
        QCOMPARE(context.allPersonsInContext().first()->lastName(), QStringLiteral("Already there"));
        QVERIFY(!undo->canUndo());

        undo->redo();
        QCOMPARE(context.personCountInContext(), personsImported);
        QCOMPARE(aliveObjects(context), objectsImported);
    }

    void aSaveAfterBulkChangesWritesTheSameStore()
    {
        QStringList stores;
        QStringList graphs;
        // One by one comes first, so first() is the reference and last() the bulk result in the
        // comparisons at the end.
        for (const bool inBulk : {false, true}) {
            const QString path = TestEnvironment::current()->path()
                + QStringLiteral("/Store%1.kwvpkg")
                      .arg(inBulk ? QStringLiteral("Bulk") : QStringLiteral("One"));
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(package->open());
            makeEverything(*package->managedObjectContext(), inBulk);
            Message error;
            QVERIFY2(package->save(&error), qPrintable(error.logLine()));
            // The controller is removed before the database is read directly and before the path
            // is opened again. If it were kept, the next call could hand back the one in memory,
            // and the description wouldn't show what was saved.
            CoreDataPackageController::removePackageController(package);
            stores.append(storeRows(path + QStringLiteral("/Database.sqlite")).join(QLatin1Char('\n')));

            // Opened again, the objects are those saved.
            package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(package->open());
            QStringList graph = describe(*package->managedObjectContext());
            graph.removeLast(); // nothing waits for a save after opening
            graphs.append(graph.join(QLatin1Char('\n')));
            CoreDataPackageController::removePackageController(package);
        }
        // Guards against two empty results that would compare as equal. The text for a store that
        // can't be opened has no line break, so it fails here too.
        QVERIFY(stores.first().count(QLatin1Char('\n')) > 100);
        QCOMPARE(stores.last(), stores.first());
        QCOMPARE(graphs.last(), graphs.first());
    }

    // Many links to a few targets (several sets of one person among them), a set read, links moved
    // and objects deleted while the changes go on: made in bulk, every set holds what it holds
    // when made one by one, in the same order, at each step.
    void linksToFewTargetsMadeInBulkKeepTheirOrder()
    {
        // Indexed by inBulk: entry 0 is made one by one, entry 1 in bulk.
        QList<QStringList> steps[2];
        // Bulk changes date what they make at their start: the times are no part of the links.
        const auto describeLinks = [](ManagedObjectContext &context) {
            // Removes the attribute's name together with its printed value. A date that is unset
            // prints without QDateTime, so it stays and would still show as a difference.
            static const QRegularExpression times(
                QStringLiteral(R"( "(creation|change)Date"=QVariant\(QDateTime, QDateTime\([^)]*\)\))"));
            QStringList lines = describe(context);
            for (QString &line : lines)
                line.remove(times);
            return lines;
        };
        for (const bool inBulk : {false, true}) {
            ManagedObjectContext context;
            context.setAutomaticChangeDates(false);
            // The same seed in both passes gives the same draws, hence the same links, moves and
            // deletions. That holds as long as both passes draw equally often: a draw made in just
            // one of them would shift all that follow.
            QRandomGenerator random(80);
            if (inBulk)
                context.beginBulkChanges();
            // Adding to a set whose links wait adds those first: the events' persons are not the
            // families' ones, so that the links to places gather.
            QList<Place *> places;
            QList<Person *> persons;
            QList<Person *> partners;
            for (int i = 0; i < 7; ++i) {
                places.append(context.createNewPlace());
                persons.append(context.createNewPerson());
                partners.append(context.createNewPerson());
            }
            // The list must not be empty; the ones drawn from are filled before their first use.
            // The upper bound is exclusive, so seven entries give indexes 0 to 6.
            const auto any = [&random](const auto &list) {
                return list[random.bounded(int(list.size()))];
            };
            QList<PersonEvent *> events;
            // With seven places, 2400 events come to about 340 links for each. Links are moved at
            // 400, 1200 and 2000, and a family is made on every tenth turn, 240 in all.
            for (int i = 0; i < 2400; ++i) {
                PersonEvent *event = any(persons)->createNewPersonEvent();
                event->setAssignedPlace(any(places));
                events.append(event);
                // Moving a link, like reading a set, adds the waiting ones first.
                if (i % 800 == 400)
                    any(events)->setAssignedPlace(any(places));
                if (i % 10 == 3) {
                    Family *family = context.createNewFamily();
                    // Man and woman are drawn separately and may be the same person, which puts
                    // one family into several sets of that person.
                    family->setMan(any(partners));
                    family->setWoman(any(partners));
                    if (i % 800 == 3)
                        family->addChildToFamily(any(partners));
                }
                // Describing the context reads every set while the bulk changes are still open, so
                // this compares the state halfway and not just the end.
                if (i == 1200)
                    steps[inBulk].append(describeLinks(context));
                // takeAt() also removes the pointer from the list, so a later draw can't pick an
                // event that has been deleted.
                if (i == 1300 || i == 2200)
                    context.deleteObject(events.takeAt(random.bounded(int(events.size()))));
            }
            if (inBulk)
                context.endBulkChanges();
            steps[inBulk].append(describeLinks(context));
        }
        // One description from turn 1200 and one from the end; the check keeps two equally short
        // lists from passing.
        QCOMPARE(steps[1].size(), 2);
        QCOMPARE(steps[1], steps[0]);
    }
};

KW_TEST_MAIN(TestBulkChanges)
#include "tst_bulkchanges.moc"
