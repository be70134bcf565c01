/*
 * Drives the change log through a real editor window with simulated clicks and typing, then checks
 * both what the pane shows and what the database holds. Each test builds its own database from the
 * annaAndBert fill, so the log starts with one entry per person, and opens the pane through
 * openChangeLog. The helpers read the outline by way of its model, while alerts are found by
 * object name and answered by button role. After history navigation the pane is looked up anew
 * instead of being reused.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionInfoOutlineView.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogOutlineModel.h"
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogPane.h"
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogWidget.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseChangesController.h"

#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

namespace {
// Fill callback handed to the test database. The two persons give the two entries that the tests
// count from: 2 at the start, 1 after a search for one name, 0 after purging all. Their names
// share no word, so a search for one leaves out the other.
void annaAndBert(ManagedObjectContext *context)
{
    Person *anna = context->createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Smith"));
    Person *bert = context->createNewPerson();
    bert->setFirstName(QStringLiteral("Bert"));
    bert->setLastName(QStringLiteral("Jones"));
}

// Compares the whole first name, case included, and gives nullptr when no person has it. Ask for
// the name held at that moment: once Anna is renamed to Anne, a look-up of Anna finds nobody.
Person *personNamed(ManagedObjectContext *context, const QString &first)
{
    for (Person *p : context->allPersonsInContext()) {
        if (p->firstName() == first)
            return p;
    }
    return nullptr;
}

// Waits for the pane to exist and for the slide to end, since clicks are aimed at positions that
// move during the animation. The wait's own result is not used; a pane that never appears comes
// back as nullptr, which the callers catch with QVERIFY(pane).
ChangeLogPane *openChangeLog(EditorPaneTestDatabase &db)
{
    if (!db.openFunction(QStringLiteral("ChangeLog")))
        return nullptr;
    (void)db.waitUntil(
        [&] { return db.pane<ChangeLogPane>() && !db.controller()->areAnyPaneAnimationsInProgress(); });
    return db.pane<ChangeLogPane>();
}

// Names of the top-level rows in model order, so first() is the topmost entry. rowCount() without
// a parent leaves out the changes nested under each entry.
QStringList shownNames(ChangeLogPane *pane)
{
    QStringList names;
    ChangeLogOutlineModel *model = pane->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, ChangeLogOutlineModel::NameColumn).data().toString());
    return names;
}

// Reads the child rows of one entry from the model. The row must exist: in Qt an invalid parent
// index stands for the root, and the loop would then list entries instead of changes.
QStringList shownChanges(ChangeLogPane *pane, int row)
{
    QStringList changes;
    ChangeLogOutlineModel *model = pane->model();
    const QModelIndex entry = model->index(row, 0);
    for (int i = 0; i < model->rowCount(entry); ++i)
        changes.append(model->index(i, 0, entry).data().toString());
    return changes;
}

// Clicks the named alert's button of that role once the alert shows.
bool answer(const QString &objectName, QMessageBox::ButtonRole role)
{
    QMessageBox *box = waitForVisible<QMessageBox>(objectName);
    if (!box)
        return false;
    // Going by role keeps the tests independent of button text and order. If several buttons share
    // the role, the first one is clicked.
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    // An alert without such a button stays open and counts as a failure for the caller.
    return false;
}

// A plain click without modifiers replaces the current selection, which the rename test uses to
// get from two selected rows back to one. The row has to lie within the viewport, because the
// click goes to the centre of its rectangle.
void selectRow(ChangeLogPane *pane, int row)
{
    AquaSelectionInfoOutlineView *outline = pane->outlineView();
    const QRect rect = outline->visualRect(pane->model()->index(row, 0));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, rect.center());
}

// Objects already marked as deleted are skipped, so the result is the number of living entries
// even if the context still returns the others.
int entryCount(ManagedObjectContext *context)
{
    int count = 0;
    for (ManagedObject *o : context->objectsOfEntity(QStringLiteral("ChangeLogEntry")))
        count += o->isDeleted() ? 0 : 1;
    return count;
}
} // namespace

// The change log as its user has it: Edit ▸ Change Log, the editor's change-log button.
class TestChangeLogPane : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. A value left under one of these keys could keep
    // its alert from showing, and answer() would then wait in vain and return false.
    void init()
    {
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("SuppressPurgeChangeLogAlert"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("SuppressDeleteChangeLogEntryAlert"));
    }

    // One long path in which each stage starts from the state the stage before left: two entries
    // and an empty search field before selecting, a single selected row before revealing, and both
    // entries still present before the purge.
    void aRenameIsListedRevealedShownInThePopoverAndPurged()
    {
        EditorPaneTestDatabase db(QStringLiteral("ChangeLogRename"), annaAndBert);
        QVERIFY(db.document);
        // The pointer is kept because the editor's current person is compared with it after the
        // reveal.
        Person *anna = personNamed(db.context(), QStringLiteral("Anna"));
        anna->setFirstName(QStringLiteral("Anne"));
        // The rename is saved before the pane opens. With nothing pending here, the same
        // hasChanges() check after the purge tells whether the purge itself was written.
        db.document->saveDocument();
        QVERIFY(!db.context()->hasChanges());

        ChangeLogPane *pane = openChangeLog(db);
        QVERIFY(pane);
        // Newest first: the rename came last.
        QCOMPARE(shownNames(pane).size(), 2);
        QVERIFY2(shownNames(pane).first().contains(QStringLiteral("Anne")),
            qPrintable(shownNames(pane).join('|')));
        pane->outlineView()->expand(pane->model()->index(0, 0));
        QVERIFY2(shownChanges(pane, 0).contains(QStringLiteral("First name: \"Anna\" → \"Anne\"")),
            qPrintable(shownChanges(pane, 0).join('|')));
        // Created stands beside the rename in one entry. That is why two new persons and one
        // rename give two entries and not three.
        QVERIFY(shownChanges(pane, 0).contains(QStringLiteral("Created")));

        // Words of the name narrow the list; predicate syntax is only text.
        QTest::keyClicks(pane->searchField(), QStringLiteral("bert"));
        // Lower-case bert finds Bert, so the match ignores case.
        QCOMPARE(shownNames(pane).size(), 1);
        pane->searchField()->clear();
        QTest::keyClicks(pane->searchField(), QStringLiteral("\"x\" OR 1 == 1"));
        // Read as a predicate, 1 == 1 would hold for both entries. As plain words the text matches
        // neither name, hence 0.
        QCOMPARE(shownNames(pane).size(), 0);
        pane->searchField()->clear();
        QTest::keyClicks(pane->searchField(), QStringLiteral("  anne   smith "));
        // Spaces before, after and between the words do not count: anne and smith still find the
        // one entry.
        QCOMPARE(shownNames(pane).size(), 1);
        pane->searchField()->clear();
        // The counts are read straight after each edit with no wait, so the filter has to act as
        // soon as the text changes.
        QCOMPARE(shownNames(pane).size(), 2);
        db.grab(QStringLiteral("changelogpane"));

        // Selecting one entry enables reveal and delete, and the Touch Bar offers both.
        QVERIFY(!pane->revealButton()->isEnabled() && !pane->deleteButton()->isEnabled());
        selectRow(pane, 0);
        QVERIFY(pane->revealButton()->isEnabled() && pane->deleteButton()->isEnabled());
        auto *touch = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(touch);
        QCOMPARE(touch->defaultItemIdentifiers(), (QStringList {"reveal", "delete", "otherItemsProxy"}));
        // Two records: delete only, and the Touch Bar offers nothing of the pane's.
        {
            // Control adds row 1 to the selection of row 0 made above; a click without it would
            // replace that selection and leave one record.
            AquaSelectionInfoOutlineView *outline = pane->outlineView();
            QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::ControlModifier,
                outline->visualRect(pane->model()->index(1, 0)).center());
            QCOMPARE(pane->selectedRecords().size(), qsizetype(2));
            QVERIFY(!pane->revealButton()->isEnabled() && pane->deleteButton()->isEnabled());
            auto *two = qobject_cast<TouchBar *>(pane->touchBar());
            QCOMPARE(two->defaultItemIdentifiers(), QStringList {"otherItemsProxy"});
            // Reveal is disabled for two records, so the selection goes back to one before its
            // button is clicked.
            selectRow(pane, 0);
        }
        QTest::mouseClick(pane->revealButton(), Qt::LeftButton);
        // Three conditions together: the editor is there, it shows the same person object, and the
        // slide is over. The button bar read next then belongs to the editor.
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && db.pane<EditPersonSheetPane>()->currentPerson() == anna
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));

        // The editor's change-log button shows the person's changes.
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        QWidget *logButton = nullptr;
        for (QWidget *view : bar->centerViews()) {
            if (view->objectName() == QLatin1String("ChangeLogButton"))
                logButton = view;
        }
        QVERIFY(logButton);
        QTest::mouseClick(logButton, Qt::LeftButton);
        QVERIFY(db.waitUntil(
            [] { return qobject_cast<ChangeLogWidget *>(BaseFloatingWidget::currentTopmostWidget()); }));
        auto *widget = qobject_cast<ChangeLogWidget *>(BaseFloatingWidget::currentTopmostWidget());
        // Being topmost and being open are awaited separately, and the rows are read after both.
        QVERIFY(db.waitUntil([&] { return widget->isOpen(); }));
        QAbstractItemModel *rows = widget->changesTableView()->model();
        QVERIFY(rows);
        QStringList listed;
        for (int row = 0; row < rows->rowCount(); ++row)
            listed.append(rows->index(row, 0).data().toString());
        QVERIFY2(
            listed.contains(QStringLiteral("First name: \"Anna\" → \"Anne\"")), qPrintable(listed.join('|')));
        // Its rows are for reading only.
        QTest::mouseClick(widget->changesTableView()->viewport(), Qt::LeftButton, {},
            widget->changesTableView()->visualRect(rows->index(0, 0)).center());
        QVERIFY(widget->changesTableView()->selectionModel()->selectedIndexes().isEmpty());
        // A picture is written when the variable names a folder; the outcome of the test does not
        // depend on it.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            widget->popoverWindow()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/changelogwidget.png"));
        BaseFloatingWidget::closeCurrentTopmostWidget();

        // Back to the log: nothing is older than an hour; all goes after the question, Cancel keeps it.
        db.navigation()->goBackInHistory();
        QVERIFY(db.waitUntil(
            [&] { return db.pane<ChangeLogPane>() && !db.controller()->areAnyPaneAnimationsInProgress(); }));
        // The pointer taken before the reveal need not be the pane now on show, so it is replaced.
        pane = db.pane<ChangeLogPane>();
        pane->purgeMenu()
            ->findChild<QAction *>(QStringLiteral("_ChangeLogPurgeButton_PurgeOlderThanLastHour"))
            ->trigger();
        QVERIFY(answer(QStringLiteral("PurgeChangeLogAlert"), QMessageBox::AcceptRole));
        QCOMPARE(entryCount(db.context()), 2);
        QAction *all =
            pane->purgeMenu()->findChild<QAction *>(QStringLiteral("_ChangeLogPurgeButton_PurgeAll"));
        // The question is answered on the next line, which works as long as the alert does not
        // block inside trigger(). The same action is used twice, first to cancel and then to
        // accept.
        all->trigger();
        QVERIFY(answer(QStringLiteral("PurgeChangeLogAlert"), QMessageBox::RejectRole));
        QCOMPARE(entryCount(db.context()), 2);
        all->trigger();
        QVERIFY(answer(QStringLiteral("PurgeChangeLogAlert"), QMessageBox::AcceptRole));
        QCOMPARE(entryCount(db.context()), 0);
        QVERIFY(!db.context()->hasChanges()); // written at once
        // The entries must be gone from the database at once, as checked above, while the outline
        // is given time to follow.
        QVERIFY(db.waitUntil([&] { return pane->model()->rowCount() == 0; }));
    }

    // A deletion whose save fails must report the error and leave both the database and the list
    // as they were.
    void aFailedDeleteIsToldAndChangesNothing()
    {
        EditorPaneTestDatabase db(QStringLiteral("ChangeLogFailure"), annaAndBert);
        ChangeLogPane *pane = openChangeLog(db);
        QVERIFY(pane);
        DatabaseChangesController *changes =
            db.document->coreDataPackageController()->databaseChangesController();
        // Replaces the write with one that fails: the lambda fills in the error and returns false.
        // It is installed after the pane has opened and before the click, so the deletion is what
        // runs into it.
        changes->setSaver([](Message *error) {
            *error = Message(QStringLiteral("CoreDatabase"), QStringLiteral("_Database_Error_DiskFull"));
            return false;
        });
        selectRow(pane, 0);
        QTest::mouseClick(pane->deleteButton(), Qt::LeftButton);
        QVERIFY(answer(QStringLiteral("DeleteChangeLogEntryAlert"), QMessageBox::AcceptRole));
        QMessageBox *told = waitForVisible<QMessageBox>(QStringLiteral("ChangeLogFailureAlert"));
        QVERIFY(told);
        // The expected text is built from the same two parts as the error, so the check holds
        // whatever wording or language they lead to.
        QCOMPARE(told->text(),
            Message(QStringLiteral("CoreDatabase"), QStringLiteral("_Database_Error_DiskFull")).text());
        told->close();
        // entryCount skips deleted objects, so 2 shows that the entry is no longer marked as
        // deleted after the failed save.
        QCOMPARE(entryCount(db.context()), 2);
        QVERIFY(db.waitUntil([&] { return pane->model()->rowCount() == 2; }));
    }

    void aReadOnlyDatabaseShowsNeitherPurgeNorDelete()
    {
        EditorPaneTestDatabase db(QStringLiteral("ChangeLogReadOnly"), annaAndBert);
        // The mode is set before the pane opens, so this tests a pane built for a read-only
        // database and not a switch while it is on show.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        ChangeLogPane *pane = openChangeLog(db);
        QVERIFY(pane);
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        QVERIFY(bar);
        QStringList names;
        for (QWidget *view : bar->centerViews())
            names.append(view->objectName());
        // Reveal changes no data and stays. Finding it also shows that the right bar was read, so
        // the two checks for absent names cannot pass on an empty list.
        QVERIFY2(names.contains(QStringLiteral("revealButton")), qPrintable(names.join('|')));
        QVERIFY(!names.contains(QStringLiteral("purgePopupButton")));
        QVERIFY(!names.contains(QStringLiteral("deleteButton")));
        // In a writable database a selected row puts delete on the Touch Bar, so the check would
        // say little without a selection.
        selectRow(pane, 0);
        auto *touch = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(touch && !touch->defaultItemIdentifiers().contains(QStringLiteral("delete")));
    }

    // An entry that was open before leaving the pane must be open after coming back, wherever it
    // then stands in the list. The second half drives the two option menus on the returned pane
    // and compares row counts.
    void expansionAndTheOptionsSurviveHistory()
    {
        EditorPaneTestDatabase db(QStringLiteral("ChangeLogHistory"), annaAndBert);
        ChangeLogPane *pane = openChangeLog(db);
        QVERIFY(pane);
        pane->outlineView()->expand(pane->model()->index(1, 0));
        // The entry is remembered by name because its row may shift. With the newest first and
        // Bert made last, row 1 is expected to be Anna's, whose name the later change to Bert
        // leaves alone.
        const QString expandedName = shownNames(pane).value(1);
        // A change just after opening again must not cost the restore.
        QVERIFY(db.chooseFunction(QStringLiteral("DatabaseMaintenance")));
        QVERIFY(db.waitUntil(
            [&] { return !db.pane<ChangeLogPane>() && !db.controller()->areAnyPaneAnimationsInProgress(); }));
        db.navigation()->goBackInHistory();
        // This wait does not ask for the animations to end, so Bert's change can arrive while the
        // pane is still settling.
        QVERIFY(db.waitUntil([&] { return db.pane<ChangeLogPane>() != nullptr; }));
        personNamed(db.context(), QStringLiteral("Bert"))->setLastName(QStringLiteral("Brown"));
        pane = db.pane<ChangeLogPane>();
        QVERIFY(db.waitUntil([&] {
            const int row = int(shownNames(pane).indexOf(expandedName));
            // A row of -1 means the name is not listed at the moment; the wait then simply goes
            // on.
            return row >= 0 && pane->outlineView()->isExpanded(pane->model()->index(row, 0));
        }));

        // The options popover: only families (none here), only persons, only deleted objects.
        ButtonBar *bar = db.controller()->bottomButtonBarForCurrentPane();
        QWidget *options = nullptr;
        for (QWidget *view : bar->rightViews()) {
            if (view->objectName() == QLatin1String("optionsButton"))
                options = view;
        }
        QVERIFY(options);
        QTest::mouseClick(options, Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return pane->optionsView() && pane->optionsView()->isVisible(); }));
        auto *types = pane->optionsView()->findChild<QComboBox *>(QStringLiteral("includedEntryTypes"));
        auto *states = pane->optionsView()->findChild<QComboBox *>(QStringLiteral("includedEntryStates"));
        QVERIFY(types && states);
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            pane->optionsView()->window()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/changelogoptions.png"));
        types->setCurrentIndex(2);
        QCOMPARE(pane->model()->rowCount(), 0);
        types->setCurrentIndex(1);
        QCOMPARE(pane->model()->rowCount(), 2);
        // Persons is still chosen in the other menu, so the two filters work together: both
        // entries are persons, but neither person is deleted, which leaves 0.
        states->setCurrentIndex(2);
        QCOMPARE(pane->model()->rowCount(), 0);
        states->setCurrentIndex(0);
        types->setCurrentIndex(0);
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }
};

KW_TEST_MAIN(TestChangeLogPane)
#include "tst_changelogpane.moc"
