/*
 * Drives the backup manager sheet on real packages and backups, from listing through restoring to
 * deleting. Trees are written with makePackage and copied with backUp, which dates each copy
 * through the shared BackupManager; the sheet is then opened from the welcome window, from the
 * Help menu or directly, and its widgets are found by object name. Because init empties both the
 * trees' and the backups' folders before each test, the expected rows and row numbers follow from
 * that test's own backups alone.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/FunctionPanes/Edit/BackupManager/BackupManagerSheet.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/BackupManager.h"

#include "platform/Localization.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

BackupManager *backups()
{
    return BackupManager::sharedBackupManager();
}

// A backup of the package, dated as if made then.
QString backUp(const QString &package, const QDateTime &when, bool automatic = true)
{
    // The date is set on the shared manager for this one copy and replaced by a null QDateTime
    // right after, so that later calls do not inherit it.
    backups()->setCurrentDateTimeForTesting(when);
    const QString backup = backups()->copyDatabaseAtURLToBackup(package, automatic);
    backups()->setCurrentDateTimeForTesting(QDateTime());
    return backup;
}

QDialog *openSheet()
{
    return waitForVisible<QDialog>(QStringLiteral("BackupManagerSheet"));
}

// Gives each row as name, space and date, read from the table's own model, so the order is the one
// the table shows.
QStringList rowsOf(QDialog *sheet)
{
    auto *table = sheet->findChild<AquaSelectionContextualTableView *>(QStringLiteral("tableView"));
    QStringList rows;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        rows.append(table->model()->index(row, BackupManagerSheet_RowsModel::NameColumn).data().toString()
            + u' ' + table->model()->index(row, BackupManagerSheet_RowsModel::DateColumn).data().toString());
    }
    return rows;
}

void selectRow(QDialog *sheet, int row)
{
    auto *table = sheet->findChild<AquaSelectionContextualTableView *>(QStringLiteral("tableView"));
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the table.
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// Answers the question the sheet asks with the button of that text.
void answer(const QString &button)
{
    // A failing QVERIFY in a helper marks the test as failed but returns only from the helper; the
    // calling test goes on.
    QVERIFY(answerAlert(QStringLiteral("choiceQuestion"), button));
}

QString shortDate(const QDateTime &date)
{
    // Uses the default locale instead of a fixed text, so the expected rows are not tied to one
    // language's date format.
    return QLocale().toString(date, QLocale::ShortFormat);
}

// A month apart, so the newest-first order is never in doubt and the short dates all differ.
const QDateTime january(QDate(2024, 1, 10), QTime(9, 0));
const QDateTime february(QDate(2024, 2, 10), QTime(9, 0));
const QDateTime march(QDate(2024, 3, 10), QTime(9, 0));

} // namespace

class TestBackupManagerSheet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        // Clearing comes after startup, so anything startup may have put into the folders is gone
        // as well.
        clearFolder(databasesFolder());
        clearFolder(BackupManager::backupsFolderPath());
    }

    // Runs after a failed test too, so an alert left open cannot get in the way of the next one.
    void cleanup() { closeAlerts(); }

    // The welcome window's Backups button: the backups of every tree in one list, newest first.
    void theWelcomeWindowListsEveryTreesBackupsNewestFirst()
    {
        const QString lind = databasesFolder() + QStringLiteral("/Lind.kwvpkg");
        const QString berg = databasesFolder() + QStringLiteral("/Berg.kwvpkg");
        makePackage(lind, 1);
        makePackage(berg, 1);
        backUp(lind, january);
        backUp(berg, february);
        // The one backup here that is not automatic; it has to be listed among the automatic ones.
        backUp(lind, march, false);
        ControllerFixture fixture;
        // Dropping the shared controller makes the next call supply a fresh one, untouched by
        // earlier use.
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
        WelcomeWindowController *welcome = WelcomeWindowController::sharedWelcomeWindowController();
        welcome->open();
        auto *button = welcome->window()->findChild<QAbstractButton *>(QStringLiteral("manageBackupsButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QDialog *sheet = openSheet();
        QVERIFY(sheet);
        // The dates interleave the two trees: Lind in March, Berg in February, Lind in January. A
        // list grouped by tree would fail here.
        QCOMPARE(rowsOf(sheet),
            QStringList(
                {"Lind " + shortDate(march), "Berg " + shortDate(february), "Lind " + shortDate(january)}));
        auto *table = sheet->findChild<AquaSelectionContextualTableView *>(QStringLiteral("tableView"));
        QVERIFY(!table->model()
                     ->index(0, BackupManagerSheet_RowsModel::VersionColumn)
                     .data()
                     .toString()
                     .isEmpty());
        // Nothing to act on before a row is chosen.
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("restoreButton"))->isEnabled());
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("deleteButton"))->isEnabled());
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
            sheet->grab().save(QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath("BackupManager.png"));
        sheet->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        QTRY_VERIFY(!sheet->isVisible());
        welcome->close();
        WelcomeWindowController::setSharedWelcomeWindowController(nullptr);
    }

    // Help > Backups... from the tree's window: the backup becomes a tree of its own, the open one
    // stays as it is.
    void aRestoreMakesANewTreeAndLeavesTheOpenOneAlone()
    {
        const QString lind = databasesFolder() + QStringLiteral("/Lind.kwvpkg");
        // The counts tell the copies apart: the backup is taken with 2 persons, and one more is
        // added and saved afterwards, so the open tree has 3.
        makePackage(lind, 2);
        backUp(lind, january);
        OpenDatabase db(QStringLiteral("Lind"));
        QVERIFY(db.window);
        db.document->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Added"));
        Message error;
        // Saving matters twice below: the file on disk must count 3 persons, and the document must
        // no longer be marked as edited.
        QVERIFY(db.document->saveToURL(db.path, MyDocument::SaveOperationType, &error));

        QMenu *help = menuOf(db.window, QStringLiteral("HelpMenu"));
        QAction *item = nullptr;
        // The menu item is found by its localized title and triggered directly, without opening
        // the menu.
        for (QAction *action : help->actions()) {
            if (action->text() == L("Localizable", "_MainMenu_BackupManager"))
                item = action;
        }
        QVERIFY(item);
        item->trigger();
        QDialog *sheet = openSheet();
        QVERIFY(sheet);
        selectRow(sheet, 0);
        auto *restore = sheet->findChild<QPushButton *>(QStringLiteral("restoreButton"));
        QVERIFY(restore->isEnabled());

        // Cancel changes nothing and leaves the sheet open.
        QTest::mouseClick(restore, Qt::LeftButton);
        answer(L("CoreCommon", "_Common_CancelButton"));
        QVERIFY(sheet->isVisible());
        // Packages are folders, so a tree restored despite Cancel would show up as a second entry.
        QCOMPARE(QDir(databasesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList({"Lind.kwvpkg"}));

        QTest::mouseClick(restore, Qt::LeftButton);
        answer(L("Localizable", "_BackupManagerSheet_RestoreButton"));
        QTRY_VERIFY(!sheet->isVisible());
        QMessageBox *told = waitForVisible<QMessageBox>(QStringLiteral("BackupRestoredAlert"));
        QVERIFY(told);
        // The name Lind is taken by the open tree, so the restored one gets a number, and the
        // alert has to name it.
        QVERIFY2(told->text().contains(QStringLiteral("“Lind 2”")), qPrintable(told->text()));
        told->accept();
        // A new tree with what the backup held; the open tree is untouched and still open.
        const QString restored = databasesFolder() + QStringLiteral("/Lind 2.kwvpkg");
        QCOMPARE(personCountOf(restored), 2);
        QCOMPARE(personCountOf(lind), 3);
        QVERIFY(db.document && !db.document->isClosed());
        QCOMPARE(db.document->managedObjectContext()->personCountInContext(), 3);
        QVERIFY(!db.document->isDocumentEdited());
        // Restoring uses up no backup and makes no new one for Lind.
        QCOMPARE(backups()->backupURLsForTreeName(QStringLiteral("Lind")).size(), 1);
    }

    void aDeletionRemovesTheBackupAndKeepsTheSheetOpen()
    {
        const QString lind = databasesFolder() + QStringLiteral("/Lind.kwvpkg");
        const QString berg = databasesFolder() + QStringLiteral("/Berg.kwvpkg");
        makePackage(lind, 1);
        makePackage(berg, 1);
        backUp(lind, january);
        const QString bergBackup = backUp(berg, february);
        auto *manager = new BackupManagerSheet;
        manager->openAsSheetModalForWindow(nullptr);
        // The test gives up its own reference as soon as the sheet is open. Everything after this
        // needs the sheet to stay alive without its opener holding on to it.
        manager->release();
        QDialog *sheet = openSheet();
        QVERIFY(sheet);
        // February is newer than January, so row 0 is Berg's backup.
        selectRow(sheet, 0);
        auto *remove = sheet->findChild<QPushButton *>(QStringLiteral("deleteButton"));
        QTest::mouseClick(remove, Qt::LeftButton);
        answer(L("CoreCommon", "_Common_CancelButton"));
        // The file must survive Cancel. The row stays selected, which is why Delete can be clicked
        // again without choosing it anew.
        QVERIFY(QFileInfo::exists(bergBackup));

        // The only backup of a tree goes with its row; the rest stays listed.
        QTest::mouseClick(remove, Qt::LeftButton);
        answer(L("CoreCommon", "_Common_DeleteButton"));
        // Waits for the list to catch up after the answer; only Lind's January backup may remain.
        QTRY_COMPARE(rowsOf(sheet), QStringList({"Lind " + shortDate(january)}));
        QVERIFY(!QFileInfo::exists(bergBackup));
        QVERIFY(sheet->isVisible());
        QVERIFY(QFileInfo::exists(berg)); // the tree itself is not touched
        sheet->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    }
};

KW_TEST_MAIN(TestBackupManagerSheet)
#include "tst_backupmanagersheet.moc"
