/*
 * Works through database maintenance tools as a user would: open the pane, click a tool's button,
 * fill in its dialog, answer the alerts and look at the result. The tests share the data of
 * fillFamily, and the expected counts and name lists follow from it, so an object added there
 * shifts numbers in several tests. openMaintenance has to come before toolButton, which searches
 * the open pane by action name. Where a tool changes many entries, its question is answered first
 * and its closing report second.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenancePane.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMantenancePaneFunctionBackgroundView.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/UserDefaults.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

namespace {
// Three SMITHs to adjust or replace, one Jones that is already in the wanted form, an event with a
// date in free words, and three empty entries. That makes 4 + 1 + 3 = 8 objects, the total from
// which the empty-entries test counts down.
void fillFamily(ManagedObjectContext *context)
{
    for (const char *first : {"Anna", "Bert", "Carl"}) {
        Person *p = context->createNewPerson();
        p->setFirstName(QString::fromLatin1(first));
        p->setLastName(QStringLiteral("SMITH"));
    }
    Person *dora = context->createNewPerson();
    dora->setFirstName(QStringLiteral("Dora"));
    dora->setLastName(QStringLiteral("Jones"));
    // The failed-dates test looks for this event by the word Easter, so the wording here and the
    // search there belong together.
    dora->createNewPersonEvent()->setDate(QStringLiteral("sometime around Easter"));
    // Two persons and a source with nothing in them.
    context->createNewPerson();
    context->createNewPerson();
    context->createNewSource();
}

// Edit ▸ Database Maintenance, once the pane has slid into place.
bool openMaintenance(EditorPaneTestDatabase &db)
{
    // When the function cannot be opened, the wait is skipped and false comes back at once.
    return db.openFunction(QStringLiteral("DatabaseMaintenance")) && db.waitUntil([&] {
        return db.pane<DatabaseMaintenancePane>() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
}

// The tool's button, scrolled into view as the user scrolls to it.
QPushButton *toolButton(EditorPaneTestDatabase &db, const char *action)
{
    // The buttons carry their action as object name, trailing colon included. Without an open pane
    // or a matching button the result is nullptr.
    auto *pane = db.pane<DatabaseMaintenancePane>();
    auto *button = pane ? pane->contentView()->findChild<QPushButton *>(QLatin1String(action)) : nullptr;
    // Climbs from the button to the nearest enclosing scroll area. The content is 1348 high, so a
    // lower tool may lie outside the visible part, where a click would not reach it. A null button
    // skips the loop.
    for (QWidget *up = button; up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(button);
            break;
        }
    }
    return button;
}

// Clicks the button of the accepting role in the named alert once it shows.
bool accept(const QString &objectName)
{
    QMessageBox *box = waitForVisible<QMessageBox>(objectName);
    if (!box)
        return false;
    // The role decides, not the label. If no button has it, nothing is clicked and the caller's
    // QVERIFY fails on the false returned below.
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::AcceptRole) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Sorting makes the lists comparable whatever order the context returns. Persons without a name
// give empty strings, which come first, and capitals sort before small letters, so SMITH stands
// ahead of Smith and SmyTH.
QStringList lastNames(ManagedObjectContext *context)
{
    QStringList names;
    for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("Person")))
        names.append(static_cast<Person *>(object)->lastName());
    names.sort();
    return names;
}
} // namespace

class TestDatabaseMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. A value stored under one of these keys could
    // keep a question from showing, and accept() would then return false.
    void init()
    {
        // Every test answers the questions itself.
        for (const char *key : {"SuppressDatabaseMaintenanceNameFormatsAlert",
                 "SuppressDatabaseMaintenanceSearchAndReplaceAlert",
                 "SuppressDatabaseMaintenanceEmptyEntriesAlert"})
            UserDefaults::standardUserDefaults()->removeObjectForKey(QLatin1String(key));
    }
    // Qt Test runs this after each test function, also when a check failed and returned early, so
    // an alert left open there is dealt with before the next test.
    void cleanup() { closeAlerts(); }

    // Checks the layout by exact numbers: tile i starts at 1 + i * 150, so the ninth, with i = 8,
    // starts at 1201 within a content height of 1348. A change of tile height or order has to be
    // matched here.
    void paneShowsTheNineToolsAsTiles()
    {
        EditorPaneTestDatabase db(QStringLiteral("maintenance-tiles"), fillFamily);
        QVERIFY(openMaintenance(db));
        QWidget *content = db.pane<DatabaseMaintenancePane>()->contentView();
        QCOMPARE(content->height(), 1348);
        QList<DatabaseMantenancePaneFunctionBackgroundView *> tiles;
        for (int i = 0; i < 9; ++i) {
            auto *tile = content->findChild<DatabaseMantenancePaneFunctionBackgroundView *>(
                QStringLiteral("DatabaseMaintenanceTile%1").arg(i));
            QVERIFY(tile);
            QCOMPARE(tile->y(), 1 + i * 150);
            tiles.append(tile);
        }
        // The odd tiles are tinted: their background differs from the even tiles'.
        const QImage even = tiles[2]->grab().toImage();
        const QImage odd = tiles[3]->grab().toImage();
        // One pixel near the left edge stands for the whole background, so nothing else may be
        // drawn at that spot.
        QVERIFY(even.pixelColor(10, 60) != odd.pixelColor(10, 60));
        // Tile 1 having the colour of tile 3 shows that the tint alternates and does not belong to
        // a single tile.
        QCOMPARE(tiles[1]->grab().toImage().pixelColor(10, 60), odd.pixelColor(10, 60));

        // The three type buttons side by side, 8 apart.
        auto *events = toolButton(db, "editPersonEventTypes:");
        auto *facts = toolButton(db, "editPersonFactTypes:");
        auto *familyEvents = toolButton(db, "editFamilyEventTypes:");
        QVERIFY(events && facts && familyEvents);
        // QRect::right() is x + width - 1, hence the + 1 before the gap of 8. A button at x 20
        // with width 100 has right() 119, and the next one starts at 128.
        QCOMPARE(facts->x(), events->geometry().right() + 1 + 8);
        QCOMPARE(familyEvents->x(), facts->geometry().right() + 1 + 8);

        // A wider pane keeps every icon at the tile's right edge.
        auto *icon = tiles[4]->findChild<QLabel *>(QStringLiteral("iconView"));
        QVERIFY(icon);
        // Measured before the resize and compared after it. Both sides use right() in the same
        // way, so its offset of one cancels out.
        const int gap = tiles[4]->width() - icon->geometry().right();
        db.window->resize(1500, 800);
        // The new layout may arrive after resize() returns, so the gap is compared once the tile
        // has really grown.
        QVERIFY(db.waitUntil([&] { return tiles[4]->width() > 700; }));
        QCOMPARE(tiles[4]->width() - icon->geometry().right(), gap);
        db.grab(QStringLiteral("maintenance-pane"));
    }

    // The order of windows is fixed: the dialog, the question, the report, and then the dialog
    // closing by itself. The database is compared after that, and again after one undo.
    void nameFormatsAskThenRewriteInOneUndoStep()
    {
        EditorPaneTestDatabase db(QStringLiteral("maintenance-names"), fillFamily);
        QVERIFY(openMaintenance(db));
        QTest::mouseClick(toolButton(db, "openNameFormats:"), Qt::LeftButton);
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("DatabaseMaintenanceNameFormats"));
        QVERIFY(dialog);
        // Index 1 is the choice that turns SMITH into Smith, as the lists below show. Reordering
        // the popup would make this line pick another format.
        dialog->findChild<QComboBox *>(QStringLiteral("lastNamePopup"))->setCurrentIndex(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("adjustButton")), Qt::LeftButton);
        QVERIFY(accept(QStringLiteral("DatabaseMaintenanceQuestion")));
        QMessageBox *done = waitForVisible<QMessageBox>(QStringLiteral("DatabaseMaintenanceAlert"));
        QVERIFY(done);
        // Three names changed; Dora's was already so and the two empty persons have none.
        QVERIFY2(done->informativeText().contains(QLatin1Char('3')), qPrintable(done->informativeText()));
        QVERIFY(accept(QStringLiteral("DatabaseMaintenanceAlert")));
        QVERIFY(db.waitUntil([&] { return !dialog->isVisible(); }));
        QCOMPARE(
            lastNames(db.context()), QStringList({QString(), QString(), "Jones", "Smith", "Smith", "Smith"}));
        // A single undo() must bring back all three names, which proves that the rewrite is one
        // step and not one per person.
        db.context()->undoManager()->undo();
        QCOMPARE(
            lastNames(db.context()), QStringList({QString(), QString(), "Jones", "SMITH", "SMITH", "SMITH"}));
    }

    void searchAndReplaceLeavesUncheckedRows()
    {
        EditorPaneTestDatabase db(QStringLiteral("maintenance-replace"), fillFamily);
        QVERIFY(openMaintenance(db));
        QTest::mouseClick(toolButton(db, "openSearchAndReplace:"), Qt::LeftButton);
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("DatabaseMaintenanceSearchAndReplace"));
        QVERIFY(dialog);
        auto *objects = dialog->findChild<QComboBox *>(QStringLiteral("objectPopUpButton"));
        // The entry is found by its stored key and not by its label, so translated titles do not
        // matter.
        objects->setCurrentIndex(objects->findData(QStringLiteral("Person")));
        auto *properties = dialog->findChild<QComboBox *>(QStringLiteral("propertiesPopUpButton"));
        // Each item stores a list of property names. The loop does not stop at a match, so if
        // several lists contain lastName, the last such item stays chosen.
        for (int i = 0; i < properties->count(); ++i) {
            if (properties->itemData(i).toStringList().contains(QStringLiteral("lastName")))
                properties->setCurrentIndex(i);
        }
        QTest::keyClicks(
            dialog->findChild<QLineEdit *>(QStringLiteral("searchField")), QStringLiteral("smi"));
        auto *table = dialog->findChild<QTableView *>(QStringLiteral("searchResultsTableView"));
        // Typing smi matches SMITH whatever the case, which gives the three Smiths; Jones and the
        // nameless persons fall out.
        QCOMPARE(table->model()->rowCount(), 3);
        // The user unchecks the second match (Bert) before replacing.
        const QModelIndex bert = table->model()->index(1, 0);
        // Confirms that row 1 is Bert before it is unchecked, so a change in the order of results
        // fails here and not in the final comparison.
        QCOMPARE(table->model()->index(1, 1).data().toString().contains(QStringLiteral("Bert")), true);
        table->model()->setData(bert, Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(bert.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QTest::keyClicks(
            dialog->findChild<QLineEdit *>(QStringLiteral("replaceStringField")), QStringLiteral("Smy"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("replaceButton")), Qt::LeftButton);
        QVERIFY(accept(QStringLiteral("DatabaseMaintenanceQuestion")));
        QVERIFY(accept(QStringLiteral("DatabaseMaintenanceAlert")));
        // The matched letters alone are replaced: SMITH loses SMI, gains Smy and keeps TH, giving
        // SmyTH for Anna and Carl. Bert's unchecked row leaves one SMITH.
        QCOMPARE(
            lastNames(db.context()), QStringList({QString(), QString(), "Jones", "SMITH", "SmyTH", "SmyTH"}));
    }

    // Starts with two empty persons and one empty source. Removing a selected row asks nothing,
    // while removing the rest goes through a question and a report.
    void emptyEntriesRemovedOneThenAll()
    {
        EditorPaneTestDatabase db(QStringLiteral("maintenance-empty"), fillFamily);
        QVERIFY(openMaintenance(db));
        QTest::mouseClick(toolButton(db, "openEmptyEntries:"), Qt::LeftButton);
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("DatabaseMaintenanceEmptyEntries"));
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableView *>(QStringLiteral("unusedEntriesTableView"));
        QCOMPARE(table->model()->rowCount(), 3);
        table->selectRow(0);
        QTest::mouseClick(
            dialog->findChild<QPushButton *>(QStringLiteral("removeSelectedButton")), Qt::LeftButton);
        QCOMPARE(table->model()->rowCount(), 2);
        // Four named persons, Dora's event, and the two empty entries left.
        QCOMPARE(db.context()->objectsOfEntity(QStringLiteral("BaseObject")).size(), 7);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("removeButton")), Qt::LeftButton);
        QVERIFY(accept(QStringLiteral("DatabaseMaintenanceQuestion")));
        QMessageBox *done = waitForVisible<QMessageBox>(QStringLiteral("DatabaseMaintenanceAlert"));
        QVERIFY(done);
        QVERIFY2(done->informativeText().contains(QLatin1Char('2')), qPrintable(done->informativeText()));
        QVERIFY(accept(QStringLiteral("DatabaseMaintenanceAlert")));
        QCOMPARE(db.context()->objectsOfEntity(QStringLiteral("Person")).size(), 4);
        QCOMPARE(db.context()->objectsOfEntity(QStringLiteral("Source")).size(), 0);
        // Remove All is one step back.
        db.context()->undoManager()->undo();
        // 7 and not 8: the undo brings back the two entries that Remove All took, while the single
        // removal before it stays done.
        QCOMPARE(db.context()->objectsOfEntity(QStringLiteral("BaseObject")).size(), 7);
    }

    // With the database read-only, a tool that rewrites names must refuse with a message, while
    // the list of failed dates still opens.
    void readOnlyDatabaseListsFailedDatesOnly()
    {
        EditorPaneTestDatabase db(QStringLiteral("maintenance-readonly"), fillFamily);
        QVERIFY(openMaintenance(db));
        // The mode changes after the pane is on show, so the refusal has to come from the click
        // and not from how the pane was built.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        bool told = false;
        // Set up before the click, because the message may appear while the click is still being
        // handled. The flag is captured by reference and polled below.
        closeNextMessageBox([&](QMessageBox *) { told = true; });
        QTest::mouseClick(toolButton(db, "openNameFormats:"), Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return told; }));
        // The dialog must not come, so a short limit of 200 is passed instead of sitting through
        // the full default wait.
        QVERIFY(!waitForVisible<QDialog>(QStringLiteral("DatabaseMaintenanceNameFormats"), 200));

        QTest::mouseClick(toolButton(db, "openFailedDates:"), Qt::LeftButton);
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("DatabaseMaintenanceFailedDates"));
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableView *>(QStringLiteral("failedDatesTableView"));
        // Dora's event is the one date in the data that cannot be read, hence a single row. The
        // rows may arrive after the dialog shows, so they are awaited.
        QVERIFY(db.waitUntil([&] { return table->model()->rowCount() == 1; }));
        bool showsDate = false;
        // Looks through all columns, so the test does not depend on where the date stands.
        for (int column = 0; column < table->model()->columnCount(); ++column)
            showsDate |=
                table->model()->index(0, column).data().toString().contains(QStringLiteral("Easter"));
        QVERIFY(showsDate);
        dialog->close();
    }

    void optimizingADatabaseWithoutMediaReportsNothingChanged()
    {
        EditorPaneTestDatabase db(QStringLiteral("maintenance-media"), fillFamily);
        QVERIFY(openMaintenance(db));
        QTest::mouseClick(toolButton(db, "optimizeMedia:"), Qt::LeftButton);
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("DatabaseMaintenanceOptimizeMedia"));
        QVERIFY(dialog);
        auto *close = dialog->findChild<QPushButton *>(QStringLiteral("closeButton"));
        // Closing waits for the pass.
        QVERIFY(!close->isEnabled());
        // The button becoming enabled is the sign that the pass is over; the status text is read
        // after that and not before.
        QVERIFY(db.waitUntil([&] { return close->isEnabled(); }));
        const QString status = dialog->findChild<QLabel *>(QStringLiteral("statusText"))->text();
        // There is no media in the data, so at least two of the reported figures should be 0.
        // Counting the digit keeps the check free of the wording around it.
        QVERIFY2(status.count(QLatin1Char('0')) >= 2, qPrintable(status));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return !dialog->isVisible(); }));
    }
};

KW_TEST_MAIN(TestDatabaseMaintenance)
#include "tst_databasemaintenance.moc"
