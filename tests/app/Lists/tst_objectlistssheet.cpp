/*
 * Opens the sheet of object lists on a tree of two persons and one place. Typing in the Person
 * search field narrows the controller behind the Person list, and a double click on the remaining
 * row posts a notification that the test records through an observer. A second sheet then shows
 * that a search option reaches the user defaults.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedObjectListsSheet.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>

// The object lists as the Window menu opens them: four lists, a double click asks for the editor.
class TestObjectListsSheet : public QObject
{
    Q_OBJECT
private slots:
    void doubleClickAsksForTheEditorAndSettingsStay();
};

void TestObjectListsSheet::doubleClickAsksForTheEditorAndSettingsStay()
{
    ManagedObjectContext context;
    Person *adams = addPerson(&context, QStringLiteral("Anna"), QStringLiteral("Adams"));
    addPerson(&context, QStringLiteral("Bob"), QStringLiteral("Brown"));
    context.createNewPlace()->setPlace(QStringLiteral("Lund"));
    context.processPendingChanges();
    // The sheet must also be creatable by its class name alone, with a context as the single
    // argument.
    QVERIFY((ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(
        QStringLiteral("SectionedObjectListsSheet"))));

    QObject observer;
    QVariantList requested;
    // The handler keeps the object found under ShowEditForObjectObjectKey, so requested shows both
    // how many requests came and for whom.
    NotificationCenter::defaultCenter()->addObserver(&observer,
        QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName), [&](const Notification &n) {
            requested.append(
                n.object.toMap().value(QLatin1String(MainWindowKeys::ShowEditForObjectObjectKey)));
        });
    {
        auto *sheet = new SectionedObjectListsSheet(&context);
        sheet->openAsWindow();
        SectionedListView *persons = sheet->listForEntityName(QStringLiteral("Person"));
        QVERIFY(persons);
        QCOMPARE(persons->sectionedListController()->numberOfObjects(), 2);
        QCOMPARE(
            sheet->listForEntityName(QStringLiteral("Place"))->sectionedListController()->numberOfObjects(),
            1);
        // The user searches, then opens the one person left.
        QTest::keyClicks(
            sheet->searchViewForEntityName(QStringLiteral("Person"))->textField(), QStringLiteral("ada"));
        // "ada" is found in Adams whatever the case, and in neither Bob nor Brown, so two persons
        // become one.
        QCOMPARE(persons->sectionedListController()->numberOfObjects(), 1);
        const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
        if (!folder.isEmpty() && sheet->sheet())
            sheet->sheet()->grab().save(folder + QStringLiteral("/object-lists-sheet.png"));
        AquaSelectionContextualTableView *table = persons->tableView();
        // With one person left, that person is at index 1, since a section row comes first.
        const QPoint row = table->visualRect(table->model()->index(1, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row);
        // The single click before the double click must not ask for the editor, so exactly one
        // request is expected.
        QCOMPARE(requested, QVariantList({kvcVariant(adams)}));
        QTRY_VERIFY(!sheet->isOpen());
    }
    // The search options of each list are settings of their own.
    auto *again = new SectionedObjectListsSheet(&context);
    again->openAsWindow();
    SectionedListSearchView *search = again->searchViewForEntityName(QStringLiteral("Person"));
    static_cast<KeyValueCoding *>(search->optionsController())
        ->setValueForKey(true, QStringLiteral("searchInGedcomID"));
    // The key is made of sheet, entity and option name, so the same option of another entity's
    // list has a different key.
    QVERIFY(UserDefaults::standardUserDefaults()
                ->valueForKey(QStringLiteral("SectionedObjectListsSheet_Person_searchInGedcomID"))
                .toBool());
    again->close();
    // The handler captures requested by reference, so it is removed before the local variables go.
    NotificationCenter::defaultCenter()->removeObserver(&observer);
}

KW_TEST_MAIN(TestObjectListsSheet)
#include "tst_objectlistssheet.moc"
