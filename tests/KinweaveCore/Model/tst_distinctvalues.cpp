/*
 * Checks the list of distinct last names that a context returns for a typed prefix while persons
 * are created, renamed and deleted. Two of the tests ask through values(), which sorts the answer
 * so that it can be compared with a sorted expectation. Queries are interleaved with the changes,
 * so an answer kept from an earlier query would show up as a wrong list. The last test covers keys
 * that are turned down.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

// The distinct values of a text attribute, as suggestion lists read them from the text column.
class TestDistinctValues : public QObject
{
    Q_OBJECT
private slots:
    void valuesFollowEveryChange();
    void bulkChangesAnswerTheSame();
    void onlyTextAttributesAnswer();

private:
    static QStringList values(ManagedObjectContext &context, const QString &prefix);
};

namespace {
// Expected lists pass through the same sort as the answers, so the order in which the context
// returns values does not matter.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

QStringList TestDistinctValues::values(ManagedObjectContext &context, const QString &prefix)
{
    QStringList result;
    // A refusal becomes a marker entry, which keeps it apart from an empty but valid answer.
    if (!context.distinctStringValuesBeginningWith(
            QStringLiteral("Person"), QStringLiteral("lastName"), prefix, &result))
        return {QStringLiteral("<refused>")};
    result.sort();
    return result;
}

void TestDistinctValues::valuesFollowEveryChange()
{
    ManagedObjectContext context;
    Person *a = context.createNewPerson();
    a->setLastName(QStringLiteral("Müller"));
    Person *b = context.createNewPerson();
    b->setLastName(QStringLiteral("Müller"));
    context.createNewPerson()->setLastName(QStringLiteral("Mueller"));
    context.createNewPerson()->setLastName(QStringLiteral("Schmidt"));
    // Two persons hold "Müller", yet it is listed once.
    QCOMPARE(values(context, QStringLiteral("mu")), sorted({"Mueller", "Müller"}));

    // One of two holders changes: the value stays; the second change removes it.
    a->setLastName(QStringLiteral("MÜLLER"));
    QCOMPARE(values(context, QStringLiteral("MU")), sorted({"MÜLLER", "Mueller", "Müller"}));
    // b was the last holder of this spelling, since a now carries the capital form.
    context.deleteObject(b);
    QCOMPARE(values(context, QStringLiteral("mü")), sorted({"MÜLLER", "Mueller"}));
    // A new object and an emptied value.
    context.createNewPerson()->setLastName(QStringLiteral("Mustermann"));
    a->setLastName(QString());
    QCOMPARE(values(context, QStringLiteral("Mu")), sorted({"Mueller", "Mustermann"}));
    QCOMPARE(values(context, QString()), sorted({"Mueller", "Mustermann", "Schmidt"}));
}

void TestDistinctValues::bulkChangesAnswerTheSame()
{
    ManagedObjectContext context;
    context.createNewPerson()->setLastName(QStringLiteral("Åström"));
    QCOMPARE(values(context, QStringLiteral("as")), sorted({"Åström"}));
    context.beginBulkChanges();
    context.createNewPerson()->setLastName(QStringLiteral("Astor"));
    // The new name must be found while the bulk change is still open, not only after
    // endBulkChanges().
    QCOMPARE(values(context, QStringLiteral("as")), sorted({"Astor", "Åström"}));
    context.endBulkChanges();
    QCOMPARE(values(context, QStringLiteral("AS")), sorted({"Astor", "Åström"}));
}

void TestDistinctValues::onlyTextAttributesAnswer()
{
    ManagedObjectContext context;
    // The old entry shows that a refused call also empties the list it was handed.
    QStringList result {QStringLiteral("stale")};
    QVERIFY(!context.distinctStringValuesBeginningWith(
        QStringLiteral("Person"), QStringLiteral("gender"), QString(), &result));
    QVERIFY(result.isEmpty());
    QVERIFY(!context.distinctStringValuesBeginningWith(
        QStringLiteral("Person"), QStringLiteral("events"), QString(), &result));
    QVERIFY(!context.distinctStringValuesBeginningWith(
        QStringLiteral("Nobody"), QStringLiteral("lastName"), QString(), &result));
}

KW_TEST_MAIN(TestDistinctValues)
#include "tst_distinctvalues.moc"
