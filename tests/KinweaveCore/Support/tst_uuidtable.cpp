#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/UuidTable.h"

#include <QHash>
#include <QRandomGenerator>

namespace {
struct Value
{
    quint64 number = 0;
    bool flag = false;
};

// The table holds exactly what the reference holds.
bool sameAs(const UuidTable<Value> &table, const QHash<QUuid, quint64> &reference)
{
    if (table.size() != reference.size())
        return false;
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        const Value *value = table.find(it.key());
        if (!value || value->number != it.value())
            return false;
    }
    qsizetype visited = 0;
    bool allKnown = true;
    table.forEach([&](const QUuid &key, const Value &value) {
        ++visited;
        allKnown = allKnown && reference.value(key, ~quint64(0)) == value.number;
    });
    return allKnown && visited == reference.size();
}
} // namespace

class TestUuidTable : public QObject
{
    Q_OBJECT

private slots:
    // Random insertions, replacements and removals, checked against a reference table: a removal
    // moves later entries of its run back, which goes wrong at the array's end or across runs that
    // meet. A small key pool makes replacements and removals of present keys frequent; the null
    // identifier (the mark of free slots) is one of the keys.
    void keepsWhatARandomSequenceOfChangesLeaves_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("reserved");
        QTest::newRow("small, growing") << 40 << 0;
        QTest::newRow("many, growing") << 5000 << 0;
        // Large enough for the huge-page array.
        QTest::newRow("reserved large") << 5000 << 200000;
    }
    void keepsWhatARandomSequenceOfChangesLeaves()
    {
        QFETCH(int, pool);
        QFETCH(int, reserved);
        QRandomGenerator random(7);
        QList<QUuid> keys {QUuid()};
        while (keys.size() < pool) {
            const quint64 halves[2] = {random.generate64(), random.generate64()};
            QUuid key;
            std::memcpy(&key, halves, sizeof halves);
            keys.append(key);
        }
        UuidTable<Value> table;
        table.reserve(reserved);
        QHash<QUuid, quint64> reference;
        for (int step = 0; step < 20 * pool; ++step) {
            const QUuid &key = keys.at(random.bounded(keys.size()));
            if (random.bounded(3) == 0) {
                QCOMPARE(table.remove(key), reference.remove(key));
            } else {
                const quint64 number = random.generate64() >> 1;
                table.insert(key, {number, true});
                reference.insert(key, number);
            }
            if (step % (pool / 4) == 0)
                QVERIFY(sameAs(table, reference));
        }
        QVERIFY(sameAs(table, reference));
        // A copy is independent of the original; a table moved from is empty and usable.
        UuidTable<Value> copy = table;
        QVERIFY(sameAs(copy, reference));
        UuidTable<Value> moved = std::move(copy);
        QVERIFY(sameAs(moved, reference));
        QVERIFY(sameAs(copy, {}));
        copy = std::move(moved);
        QVERIFY(sameAs(copy, reference) && sameAs(moved, {}));
        moved.insert(keys.at(1), {1, false});
        QCOMPARE(moved.size(), 1);
        for (const QUuid &key : std::as_const(keys))
            table.remove(key);
        QVERIFY(table.isEmpty());
        QVERIFY(!table.contains(keys.at(1)) && !table.find(QUuid()));
        QVERIFY(sameAs(copy, reference));
        copy.clear();
        QVERIFY(sameAs(copy, {}));
    }
};

KW_TEST_MAIN(TestUuidTable)
#include "tst_uuidtable.moc"
