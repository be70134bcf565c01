/*
 * Checks an array controller that keeps its sort order in the user defaults and chooses a
 * selection when it fetches. The first tests write a stored order, usable or not, and look at what
 * a controller takes over when it is given the key. The others fetch from a context in memory and
 * count the selection signals, since a list view depends on getting one pair for each fetch. The
 * order of the calls matters: a key reads the stored order when it is set, and an object to select
 * has to be named before the fetch that should select it.
 */
#include "tests/support/TestSupport.h"

#include "app/MainWindow/PreferenceSavingArrayController.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include <QListWidget>
#include <QTest>

namespace {
// Counts the selection notices a list would get.
struct SelectionNotices
{
    // The lambdas hold this, so the object must not be copied or moved and has to live as long as
    // the controller may send notices. Counting starts here; earlier fetches are not included.
    explicit SelectionNotices(PreferenceSavingArrayController *controller)
    {
        QObject::connect(controller, &PreferenceSavingArrayController::selectedObjectsWillChange, controller,
            [this] { ++willChange; });
        QObject::connect(controller, &PreferenceSavingArrayController::selectedObjectsDidChange, controller,
            [this] { ++didChange; });
    }
    int willChange = 0;
    int didChange = 0;
};

// The cast is unchecked, so the list may hold persons only.
QStringList firstNames(const QList<ManagedObject *> &objects)
{
    QStringList names;
    for (ManagedObject *object : objects)
        names.append(static_cast<Person *>(object)->firstName());
    return names;
}
} // namespace

using Descriptor = PreferenceSavingArrayController::SortDescriptor;

class TestPreferenceSavingArray : public QObject
{
    Q_OBJECT

private slots:
    void theSortOrderIsRestoredUnderItsKey()
    {
        const QString key = QStringLiteral("BookmarksAvailableSortOrder");
        // The two entries differ in key, direction and comparison, so a mix-up of their order or a
        // lost field would show.
        const QList<Descriptor> order {
            {QStringLiteral("objectDescription"), false, QStringLiteral("localizedCompare")},
            {QStringLiteral("birthDate"), true, QStringLiteral("compare")}};
        {
            // The key is set before the order, so that the order belongs to a key when it is
            // given. The block ends this controller's life before the next one reads, which leaves
            // the defaults as the only way across.
            PreferenceSavingArrayController controller;
            controller.setKeyForSavingUserDefaults(key);
            controller.setSortDescriptors(order);
        }
        PreferenceSavingArrayController restored;
        restored.setKeyForSavingUserDefaults(key);
        QCOMPARE(restored.sortDescriptors(), order);
    }

    // Each row stores something that does not yield a sort order: a list without entries, bytes, a
    // record lacking its key, and a value that is not a list. An empty list must not be read as a
    // wish for no sorting.
    void unreadableOrEmptyStoredValuesLeaveTheOrderAlone_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("empty list") << QVariant(QVariantList());
        QTest::newRow("bytes of an old archive")
            << QVariant(QByteArray("\x04\x0bstreamtyped\x81\xe8\x03", 16));
        QTest::newRow("a record without a key") << QVariant(QVariantList {QVariantMap {{"ascending", true}}});
        QTest::newRow("a plain string") << QVariant(QStringLiteral("objectDescription"));
    }
    void unreadableOrEmptyStoredValuesLeaveTheOrderAlone()
    {
        QFETCH(QVariant, stored);
        const QString key = QStringLiteral("DamagedSortOrder");
        UserDefaults::standardUserDefaults()->setObjectForKey(stored, key);
        PreferenceSavingArrayController controller;
        const QList<Descriptor> current {{QStringLiteral("title"), true, QStringLiteral("compare")}};
        // The order is set before the key. Setting the key then reads the damaged value, and the
        // order already there has to survive it.
        controller.setSortDescriptors(current);
        controller.setKeyForSavingUserDefaults(key);
        QCOMPARE(controller.sortDescriptors(), current);
    }

    void aFetchSelectsTheObjectAskedForAndTellsOnce()
    {
        ManagedObjectContext context;
        QStringList names;
        // The numbers are padded to two digits, as in "Person 07", so that text order is number
        // order and the descending sort puts "Person 59" first.
        for (int i = 0; i < 60; ++i)
            names.append(QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')));
        for (const QString &name : names)
            context.createNewPerson()->setFirstName(name);
        PreferenceSavingArrayController controller;
        controller.setManagedObjectContext(&context);
        controller.setEntityName(QStringLiteral("Person"));
        controller.setSortDescriptors(
            {{QStringLiteral("firstName"), false, QStringLiteral("localizedCompare")}});
        // The context is never saved here, so the fetch has to find objects that are only
        // inserted. Without an object asked for, it selects nothing.
        QVERIFY(controller.fetchWithRequest());
        QCOMPARE(firstNames(controller.arrangedObjects()).first(), QStringLiteral("Person 59"));
        QVERIFY(controller.selectedObjects().isEmpty());

        // A new person is selected after the next fetch and scrolled to in the list.
        Person *added = context.createNewPerson();
        // "Aaron" sorts last in descending order, so the new person lands at row 60 of 61, far
        // below what a list 100 pixels high can show. It is visible only if the controller
        // scrolls.
        added->setFirstName(QStringLiteral("Aaron"));
        QListWidget list;
        list.resize(200, 100);
        SelectionNotices notices(&controller);
        controller.setObjectToSelectFirst(added);
        controller.scrollRowToVisibleInTableViewWhenSettingFirstSelection(&list);
        // The list is refilled on the first of the two notices, so row 60 exists by the time the
        // controller scrolls to it. With the list as context object, the connection ends when the
        // list is destroyed.
        QObject::connect(
            &controller, &PreferenceSavingArrayController::selectedObjectsWillChange, &list, [&] {
                list.clear();
                list.addItems(firstNames(controller.arrangedObjects()));
            });
        list.show();
        QVERIFY(controller.fetchWithRequest());
        QCOMPARE(controller.selectedObjects(), QList<ManagedObject *> {added});
        QCOMPARE(controller.arrangedObjects().last(), added);
        QCOMPARE(notices.willChange, 1);
        QCOMPARE(notices.didChange, 1);
        QVERIFY(list.visualItemRect(list.item(60)).intersects(list.viewport()->rect()));

        // Already the only selection: one pair of notices, nothing changes.
        controller.setObjectToSelectFirst(added);
        // The object has to be named again for this fetch. The notices come even though the
        // selection stays the same, so both counts go from 1 to 2.
        QVERIFY(controller.fetchWithRequest());
        QCOMPARE(controller.selectedObjects(), QList<ManagedObject *> {added});
        QCOMPARE(notices.willChange, 2);
        QCOMPARE(notices.didChange, 2);

        // An object the fetch does not find is forgotten: the next fetch selects nothing.
        controller.setFetchPredicate(
            Predicate::predicateWithFormat(QStringLiteral("firstName BEGINSWITH 'Person'")));
        controller.setObjectToSelectFirst(added);
        // The filter leaves out "Aaron", so the person selected until now also drops out of the
        // selection.
        QVERIFY(controller.fetchWithRequest());
        QVERIFY(controller.selectedObjects().isEmpty());
        controller.setFetchPredicate(Predicate());
        // Without the filter "Aaron" is found again. A request still waiting from the fetch before
        // would select it now, and the empty selection shows that it was dropped.
        QVERIFY(controller.fetchWithRequest());
        QVERIFY(controller.selectedObjects().isEmpty());
    }

    void anEmptyFetchTellsAboutTheSelection()
    {
        ManagedObjectContext context;
        PreferenceSavingArrayController controller;
        controller.setManagedObjectContext(&context);
        // The context holds no sources, so the selection is empty before and after the fetch, and
        // still one pair of notices is due.
        controller.setEntityName(QStringLiteral("Source"));
        SelectionNotices notices(&controller);
        QVERIFY(controller.fetchWithRequest());
        QCOMPARE(notices.willChange, 1);
        QCOMPARE(notices.didChange, 1);
    }
};

KW_TEST_MAIN(TestPreferenceSavingArray)
#include "tst_preferencesavingarray.moc"
