#include "tests/support/TestSupport.h"

#include "app/MainWindow/PreferenceSavingArrayController.h"

#include "platform/UserDefaults.h"

#include <QTest>

using Descriptor = PreferenceSavingArrayController::SortDescriptor;

class TestPreferenceSavingArray : public QObject
{
    Q_OBJECT

private slots:
    void theSortOrderIsRestoredUnderItsKey()
    {
        const QString key = QStringLiteral("BookmarksAvailableSortOrder");
        const QList<Descriptor> order {
            {QStringLiteral("objectDescription"), false, QStringLiteral("localizedCompare")},
            {QStringLiteral("birthDate"), true, QStringLiteral("compare")}};
        {
            PreferenceSavingArrayController controller;
            controller.setKeyForSavingUserDefaults(key);
            controller.setSortDescriptors(order);
        }
        PreferenceSavingArrayController restored;
        restored.setKeyForSavingUserDefaults(key);
        QCOMPARE(restored.sortDescriptors(), order);
    }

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
        controller.setSortDescriptors(current);
        controller.setKeyForSavingUserDefaults(key);
        QCOMPARE(controller.sortDescriptors(), current);
    }
};

KW_TEST_MAIN(TestPreferenceSavingArray)
#include "tst_preferencesavingarray.moc"
