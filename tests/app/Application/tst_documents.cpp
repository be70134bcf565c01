/*
 * Drives the document layer end to end: packages are written to the databases folder or a
 * temporary directory, opened through a ControllerFixture, edited, saved and closed, and the
 * outcome is checked on disk as well as in the windows. The tests share the databases and backups
 * folders and the process-wide managers, so init() resets these before each one. An expected alert
 * is queued on a DialogAnswers object before the action that raises it. Closing a document
 * finishes in the event loop, so tests hold it in a QPointer and wait for that to become null.
 * Where an input must stay untouched, fingerprints from before and after are compared.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DialogAnswers.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/ProgressWindow.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/DatabaseConverter.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Store/DatabaseChangesController.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include <sqlite3.h>

#include "platform/Localization.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>

namespace {
DatabasesManager *manager()
{
    return DatabasesManager::sharedDatabasesManager();
}

// A fingerprint of everything below path, to tell that nothing was changed.
QByteArray fingerprint(const QString &path)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    // A directory iterator finds nothing below a plain file, so a path to a single file is added
    // by hand.
    if (QFileInfo(path).isFile())
        files.append(path);
    // Hidden files and subfolders are included, but only files count: an added empty folder does
    // not alter the result.
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator gives no fixed order, and the hash depends on order, so unsorted names could
    // make two equal trees differ.
    files.sort();
    for (const QString &file : files) {
        QFile f(file);
        // The path is hashed along with the contents, so a renamed file or a new empty one changes
        // the result too. A file that cannot be opened counts by its path alone.
        hash.addData(file.toUtf8());
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return hash.result();
}

// Lists files, folders and hidden entries alike, so an empty result means that nothing at all was
// left in the databases folder, not merely no package.
QStringList databaseNames()
{
    return QDir(databasesFolder())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Looked up by key, so that the answers queued in the tests do not depend on the wording of the
// button.
QString ok()
{
    return L("CoreCommon", "_Common_OKButton");
}

QString cancel()
{
    return L("CoreCommon", "_Common_CancelButton");
}

// Callers test the pointer itself: null means that no such alert is on screen.
QMessageBox *errorAlert()
{
    return visibleMessageBox(QStringLiteral("DocumentErrorAlert"));
}

} // namespace

// Qt Test runs each private slot as a test of its own, apart from init() and cleanup(), which it
// runs around every test and every data row. A slot ending in _data supplies the rows for the slot
// of the same name without the ending. The static helpers at the end are deliberately not slots,
// or they would be taken for tests.
class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Settings go first, so that startup() does not run with values left by the test before.
        removeAllSettings();
        manager()->startup();
        // The folders are emptied after startup(), so anything it puts there is gone as well, and
        // tests may count files and backups from zero.
        clearFolder(databasesFolder());
        clearFolder(BackupManager::backupsFolderPath());
    }

    // A failed check returns from its test at once and may leave an alert open; closed here, it
    // cannot be found by name in the next test.
    void cleanup() { closeAlerts(); }

    // Create, edit, save under a name, edit, save again, close and open again.
    void aNewDatabaseIsSavedUnderItsNameAndKeepsItsEdits()
    {
        ControllerFixture fixture;
        fixture.controller->setStandardUserDefaults();
        fixture.controller->newDocument();
        QCOMPARE(fixture.controller->documents().size(), 1);
        // The QPointer turns null when the document is deleted, which is how the end of the close
        // is seen further down.
        QPointer<MyDocument> document = fixture.controller->documents().first();
        // Kept now, because the first save gives the document another location and the old one
        // must then be shown to be gone.
        const QString temporary = document->coreDataPackageController()->url();
        QVERIFY(document->isUntitled());
        QVERIFY(document->documentWindow()->isVisible());

        document->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Ada"));
        document->saveDocument();
        // Saving an untitled document does not write at once: it returns with the sheet open, and
        // the save goes on when the sheet's button is pressed.
        CustomSaveSheetController *sheet = document->currentSaveSheet();
        QVERIFY(sheet && sheet->isOpen());
        // With the name field empty there is nothing to save under, so the button stays disabled
        // until something is typed.
        QVERIFY(!sheet->saveButton()->isEnabled());
        QTest::keyClicks(sheet->saveNameField(), QStringLiteral("Lovelace"));
        QVERIFY(sheet->saveButton()->isEnabled());
        // The picture is only there to be looked at; no check depends on it or on whether it could
        // be written.
        sheet->saveSheet()->grab().save(QStringLiteral(KW_BINARY_DIR "/DocumentSaveSheet.png"));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);

        const QString saved = databasesFolder() + QStringLiteral("/Lovelace.kwvpkg");
        QCOMPARE(document->fileURL(), saved);
        QVERIFY(!document->isUntitled());
        QVERIFY(!QFileInfo::exists(temporary)); // the temporary package is gone
        // Counted from the package at that path and not from the open document, so this shows that
        // the person reached the disk.
        QCOMPARE(personCountOf(saved), 1);
        QCOMPARE(
            BackupManager::sharedBackupManager()->backupURLsForTreeName(QStringLiteral("Lovelace")).size(),
            1);
        // "[*]" is where the window shows its edited mark.
        QCOMPARE(document->documentWindow()->windowTitle(), QStringLiteral("Lovelace[*]"));
        QVERIFY(!document->documentWindow()->isWindowModified());
        document->documentWindow()->grab().save(QStringLiteral(KW_BINARY_DIR "/DocumentWindow.png"));

        // A second save within the half hour makes no further automatic backup.
        document->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Byron"));
        // The mark is waited for, since it need not change within the call that made the edit.
        QTRY_VERIFY(document->documentWindow()->isWindowModified());
        document->saveDocument();
        QTRY_VERIFY(!document->documentWindow()->isWindowModified());
        // A named document is saved without asking. The sheet of the first save may still exist,
        // so a closed one passes as well as none.
        QVERIFY(!document->currentSaveSheet() || !document->currentSaveSheet()->isOpen());
        QCOMPARE(personCountOf(saved), 2);
        QCOMPARE(
            BackupManager::sharedBackupManager()->backupURLsForTreeName(QStringLiteral("Lovelace")).size(),
            1);

        // Everything is saved by now, so no answer is queued: an alert here would keep the
        // document alive and fail the wait below.
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        QVERIFY(fixture.controller->documents().isEmpty());

        // The empty braces leave out the completion callback, which the GEDCOM test passes.
        fixture.controller->openDocumentWithContentsOfURL(saved, true, {});
        QCOMPARE(fixture.controller->documents().size(), 1);
        QCOMPARE(fixture.controller->documents().first()->managedObjectContext()->personCountInContext(), 2);
    }

    // Undoing back to what was saved leaves the window unmarked; redoing away from it, or undoing
    // past it, marks it again.
    void undoingBackToTheSavedStateUnmarksTheWindow()
    {
        const QString path = databasesFolder() + QStringLiteral("/Undone.kwvpkg");
        makePackage(path, 1);
        ControllerFixture fixture;
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        // value(0) gives null for an empty list, so a failed open ends in the check below; first()
        // requires an element.
        QPointer<MyDocument> document = fixture.controller->documents().value(0);
        QVERIFY(document);
        QWidget *window = document->documentWindow();
        Person *person = document->managedObjectContext()->allPersonsInContext().first();
        // Triggers an entry of the Edit menu by its object name, as a user would, and returns
        // false if the menu or entry is missing or the entry is disabled.
        const auto editMenuItem = [window](const char *action) {
            auto *menu = window->findChild<QMenu *>(QStringLiteral("EditMenu"));
            QAction *item = menu ? menu->findChild<QAction *>(QLatin1String(action)) : nullptr;
            // findChild() sees only actions that are children of the menu. One that was added to
            // the menu but belongs to another object is found by going through the menu's action
            // list.
            if (!item)
                for (QAction *candidate : menu ? menu->actions() : QList<QAction *>())
                    if (candidate->objectName() == QLatin1String(action))
                        item = candidate;
            if (!item)
                return false;
            // Emitted by hand because the menu is never really opened: code that updates the
            // entries on opening must run before isEnabled() is asked.
            emit menu->aboutToShow();
            // Triggering a disabled action does nothing, so that case is reported instead of
            // passing for an undo that happened.
            if (!item->isEnabled())
                return false;
            item->trigger();
            return true;
        };

        // The names run from the opened one to "Saved", where the save happens, and on to
        // "Changed". One undo returns to "Saved" and clears the mark, redo sets it again, another
        // undo clears it, and a further undo reaches the opened name, which differs from the file
        // and sets it once more.
        person->setFirstName(QStringLiteral("Saved"));
        QTRY_VERIFY(window->isWindowModified());
        document->saveDocument();
        QTRY_VERIFY(!window->isWindowModified());
        person->setFirstName(QStringLiteral("Changed"));
        QTRY_VERIFY(window->isWindowModified());

        QVERIFY(editMenuItem("undo:"));
        QTRY_COMPARE(person->firstName(), QStringLiteral("Saved"));
        QTRY_VERIFY(!window->isWindowModified());
        QVERIFY(editMenuItem("redo:"));
        QTRY_COMPARE(person->firstName(), QStringLiteral("Changed"));
        QTRY_VERIFY(window->isWindowModified());
        QVERIFY(editMenuItem("undo:"));
        QTRY_VERIFY(!window->isWindowModified());
        // Past the saved state: the name as it was opened is a change of what was saved.
        QVERIFY(editMenuItem("undo:"));
        // The name makePackage() gave is not spelled out here, so the check is only that it is no
        // longer the saved one.
        QTRY_VERIFY(person->firstName() != QStringLiteral("Saved"));
        QTRY_VERIFY(window->isWindowModified());
    }

    void aNameInUseIsAskedAgain()
    {
        makePackage(databasesFolder() + QStringLiteral("/Taken.kwvpkg"), 1);
        ControllerFixture fixture;
        fixture.controller->newDocument();
        MyDocument *document = fixture.controller->documents().first();
        document->managedObjectContext()->createNewPerson();
        DialogAnswers answers;
        // Queued before the save, so that the answer is ready when the alert comes up.
        answers.clickButton(QStringLiteral("DatabaseNameInUseAlert"), ok());
        document->saveDocument();
        // Typed in lower case on purpose: "taken" must clash with the existing "Taken", so names
        // that differ only in case count as the same.
        QTest::keyClicks(document->currentSaveSheet()->saveNameField(), QStringLiteral("taken"));
        document->currentSaveSheet()->saveButton()->click();
        QTRY_VERIFY(answers.allAnswered());
        // The sheet is back for another name; the taken database was not touched.
        QTRY_VERIFY(document->currentSaveSheet() && document->currentSaveSheet()->isOpen());
        QCOMPARE(personCountOf(databasesFolder() + QStringLiteral("/Taken.kwvpkg")), 1);
        // The two dots come out as "__" and the slash as "-", which gives "__-Free" instead of a
        // path to the parent folder. Nothing of the refused "taken" is in the expected name, so
        // the new text must not be added to the old.
        QTest::keyClicks(document->currentSaveSheet()->saveNameField(), QStringLiteral("../Free"));
        document->currentSaveSheet()->saveButton()->click();
        // A typed name stays inside the databases folder.
        QCOMPARE(document->fileURL(), databasesFolder() + QStringLiteral("/__-Free.kwvpkg"));
    }

    void aNewDatabaseClosedWithoutSavingLeavesNothing()
    {
        ControllerFixture fixture;
        fixture.controller->newDocument();
        QPointer<MyDocument> document = fixture.controller->documents().first();
        const QString temporary = document->coreDataPackageController()->url();
        // A new document has a package on disk from the start, before any save. Without this
        // check, its absence at the end would prove nothing.
        QVERIFY(QFileInfo::exists(temporary));
        // The edit is what makes the close ask; the alert queued below is raised for unsaved
        // changes.
        document->managedObjectContext()->createNewPerson();
        DialogAnswers answers;
        answers.clickButton(QStringLiteral("SaveChangesAlert"),
            ApplicationTexts::mainTableText(QStringLiteral("_MyDocument_DontSaveButton")));
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        QVERIFY(!QFileInfo::exists(temporary));
        QVERIFY(databaseNames().isEmpty());
    }

    void aPackageFromOutsideIsMovedAfterAsking_data()
    {
        QTest::addColumn<bool>("accept");
        // Both rows start from the same package of three persons and differ only in the button
        // pressed.
        QTest::newRow("OK moves and opens") << true;
        QTest::newRow("Cancel leaves it") << false;
    }

    void aPackageFromOutsideIsMovedAfterAsking()
    {
        QFETCH(bool, accept);
        QTemporaryDir outside;
        const QString path = outside.path() + QStringLiteral("/Outside.kwvpkg");
        makePackage(path, 3);
        // Taken before the controller sees the package, so that any write during the open would
        // show in the Cancel row.
        const QByteArray before = fingerprint(path);
        ControllerFixture fixture;
        DialogAnswers answers;
        answers.clickButton(QStringLiteral("DatabaseNotInContainerAlert"), accept ? ok() : cancel());
        DocumentError error;
        MyDocument *document = fixture.controller->makeDocumentWithContentsOfURL(path, &error);
        QVERIFY(answers.allAnswered());
        if (accept) {
            QVERIFY(document);
            QCOMPARE(document->fileURL(), databasesFolder() + QStringLiteral("/Outside.kwvpkg"));
            QCOMPARE(document->managedObjectContext()->personCountInContext(), 3);
            // The package is moved, not copied: nothing stays at the old place.
            QVERIFY(!QFileInfo::exists(path));
            // A document from makeDocumentWithContentsOfURL() is deleted by the caller here; those
            // opened through openDocumentWithContentsOfURL() go when their window closes.
            delete document;
        } else {
            QVERIFY(!document);
            // Declining is reported as an error of its own domain, so that a caller can tell it
            // from a failed open.
            QVERIFY(error.is(DocumentErrors::CancelledDomain, DocumentErrors::UserCancelledCode));
            QCOMPARE(fingerprint(path), before);
            QVERIFY(databaseNames().isEmpty());
            // No document came of it, so the welcome window is opened, and just once.
            QCOMPARE(fixture.welcome.opens, 1);
        }
    }

    // A package of an older model: asked, converted, the old one backed up; the converted one
    // takes the next free name when the old name is taken.
    void anOlderDatabaseIsConvertedAndBackedUp_data()
    {
        QTest::addColumn<bool>("singleFile");
        QTest::addColumn<QString>("expectedName");
        // In the first row the converted package keeps its own name. In the second, Old.kwvpkg
        // still stands beside the single file Old.kwvsql, so the package made from that file
        // becomes "Old 2".
        QTest::newRow("package of an older model") << false << QStringLiteral("Old.kwvpkg");
        QTest::newRow("single file, name taken") << true << QStringLiteral("Old 2.kwvpkg");
    }

    void anOlderDatabaseIsConvertedAndBackedUp()
    {
        QFETCH(bool, singleFile);
        QFETCH(QString, expectedName);
        QString path = databasesFolder() + QStringLiteral("/Old.kwvpkg");
        makePackage(path, 2);
        if (singleFile) {
            // The first releases kept the store as a single file; a package takes its name.
            QVERIFY(QFile::copy(path + QStringLiteral("/Database.sqlite"),
                databasesFolder() + QStringLiteral("/Old.kwvsql")));
            path = databasesFolder() + QStringLiteral("/Old.kwvsql");
        } else {
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(package->open());
            package->close();
            // Package controllers are handed out by URL. This one is dropped before the store is
            // rewritten, so that the open under test does not get it back with its earlier state.
            CoreDataPackageController::removePackageController(package);
            // What an older program wrote: the version of its model.
            QVERIFY(writeModelVersion(path, 0));
        }
        ControllerFixture fixture;
        DialogAnswers answers;
        answers.clickButton(QStringLiteral("DatabaseMigrationAlert"), ok());
        DocumentError error;
        MyDocument *document = fixture.controller->makeDocumentWithContentsOfURL(path, &error);
        // On failure the log line of the error is printed, which says more than a null pointer.
        QVERIFY2(document, qPrintable(error.description.logLine()));
        QCOMPARE(document->fileURL(), databasesFolder() + QLatin1Char('/') + expectedName);
        QCOMPARE(document->managedObjectContext()->personCountInContext(), 2);
        // Only the single file has to be gone. In the package row the path is also the expected
        // result, so there the second half lets the check pass.
        QVERIFY(!QFileInfo::exists(path) || !singleFile);
        // The backup is filed under the name before conversion, "Old", even in the row where the
        // result is called "Old 2".
        const QStringList backups =
            BackupManager::sharedBackupManager()->backupURLsForTreeName(QStringLiteral("Old"));
        QCOMPARE(backups.size(), 1);
        // The backup made by a conversion is not of the automatic kind that an ordinary save
        // makes.
        QVERIFY(!BackupManager::sharedBackupManager()->isAutomaticBackup(backups.first()));
        delete document;
        // Converted once, it opens as it is.
        QCOMPARE(DatabaseConverter::checkIfDatabaseAtPathNeedsMigration(
                     databasesFolder() + QLatin1Char('/') + expectedName),
            -1);
    }

    // Bad input: the error of its kind, no document, and no file changed.
    void badInputOpensNothingAndChangesNothing_data()
    {
        // The kind selects the branch that builds the input; domain and code are what the open has
        // to report for it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::newRow("damaged package") << "damaged" << DocumentErrors::FrameworkDomain << 0;
        QTest::newRow("folder that is no package") << "folder" << DocumentErrors::FrameworkDomain << 0;
        QTest::newRow("newer model") << "newer" << DocumentErrors::KinweaveDomain << 1000;
        // A store can be too new in two ways, by the model version in its metadata or by SQLite's
        // user_version. Both must lead to the same error.
        QTest::newRow("newer store layout") << "newerLayout" << DocumentErrors::KinweaveDomain << 1000;
        QTest::newRow("empty GEDCOM") << "emptyGedcom" << DocumentErrors::GedcomImportDomain << 1;
    }

    void badInputOpensNothingAndChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, domain);
        QFETCH(int, code);
        QTemporaryDir outside;
        QString path = outside.path() + QStringLiteral("/Bad.kwvpkg");
        DialogAnswers answers;
        if (kind == QLatin1String("damaged")) {
            QVERIFY(QDir().mkpath(path));
            // The store has the right name, but its contents lack the header that every SQLite
            // database starts with. The QFile closes at the end of the branch, so the bytes are on
            // disk before the fingerprint is taken.
            QFile store(path + QStringLiteral("/Database.sqlite"));
            QVERIFY(store.open(QIODevice::WriteOnly));
            store.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("folder")) {
            // A folder with the package extension but no Database.sqlite in it: somebody's own
            // files, which must survive the attempt.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/Photos")));
            QFile note(path + QStringLiteral("/notes.txt"));
            QVERIFY(note.open(QIODevice::WriteOnly));
            note.write("mine");
        } else if (kind == QLatin1String("newer")) {
            makePackage(path, 1);
            // One above the current version, so the row stays valid when the model version is
            // raised.
            QVERIFY(writeModelVersion(path, CoreDataModelHelper::currentDatabaseVersion() + 1));
        } else if (kind == QLatin1String("newerLayout")) {
            makePackage(path, 1);
            QVERIFY(
                writeUserVersion(path + QStringLiteral("/Database.sqlite"), SQLiteStore::formatVersion + 1));
        } else {
            path = outside.path() + QStringLiteral("/Empty.ged");
            QFile gedcom(path);
            QVERIFY(gedcom.open(QIODevice::WriteOnly));
            // A header and a trailer with no person between them. The file still gets as far as
            // asking for a name, hence the queued answer.
            gedcom.write("0 HEAD\n1 CHAR UTF-8\n0 TRLR\n");
            answers.typeName(QStringLiteral("Empty"));
        }
        // Covers the whole outer folder and not just the input, so a file left beside it would be
        // noticed too.
        const QByteArray before = fingerprint(outside.path());
        ControllerFixture fixture;
        DocumentError error;
        MyDocument *document = fixture.controller->makeDocumentWithContentsOfURL(path, &error);
        QVERIFY(!document);
        QCOMPARE(error.domain, domain);
        QCOMPARE(error.code, code);
        QCOMPARE(fingerprint(outside.path()), before);
        QVERIFY2(databaseNames().isEmpty(), qPrintable(databaseNames().join(QLatin1Char(','))));
        // Except for the GEDCOM file, bad input is refused before any question. The packages lie
        // outside the databases folder, yet the question about moving them must not come up.
        QVERIFY(answers.seen.isEmpty() || kind == QLatin1String("emptyGedcom"));

        // Shown to the user, with the welcome window behind it.
        QVERIFY(fixture.controller->presentError(error));
        QVERIFY(errorAlert());
        // At least one and not exactly one, since the failed open may already have brought up the
        // welcome window before the error is presented.
        QVERIFY(fixture.welcome.opens >= 1);
    }

    void aGedcomFileBecomesANewDatabase()
    {
        // Has the name the import will propose, so that the first attempt clashes.
        makePackage(databasesFolder() + QStringLiteral("/sample.kwvpkg"), 1);
        ControllerFixture fixture;
        // The queued answers follow the import: the sheet proposes "sample" and is accepted, the
        // alert reports the name as taken, the sheet returns and gets "Imported", copying media is
        // declined, and the list of import issues is closed.
        DialogAnswers answers;
        // The file's own name is taken: asked again after the alert.
        answers.add(QStringLiteral("CustomSaveSheet"), [](QWidget *window) {
            QCOMPARE(
                window->findChild<QLineEdit *>(QStringLiteral("saveName"))->text(), QStringLiteral("sample"));
            QVERIFY(window->findChild<QPushButton *>(QStringLiteral("discardButton"))->isHidden());
            window->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        });
        answers.clickButton(QStringLiteral("DatabaseNameInUseAlert"), ok());
        answers.typeName(QStringLiteral("Imported"));
        answers.answerCopyMedia(false);
        answers.closeImportIssues();
        // A failed QVERIFY inside the callback returns from the callback only. The flag then stays
        // false, and the check after the call stops the test itself. That check does not wait, so
        // the callback must have run before the call returns.
        bool opened = false;
        fixture.controller->openDocumentWithContentsOfURL(testDataPath(QStringLiteral("gedcom/sample.ged")),
            true, [&](MyDocument *document, bool, const DocumentError &error) {
                QVERIFY2(document, qPrintable(error.description.logLine()));
                opened = true;
            });
        QVERIFY(opened);
        QVERIFY(answers.allAnswered());
        MyDocument *document = fixture.controller->documents().first();
        QCOMPARE(document->fileURL(), databasesFolder() + QStringLiteral("/Imported.kwvpkg"));
        QVERIFY(document->managedObjectContext()->personCountInContext() > 0);
        QVERIFY(document->documentWindow()->isVisible());
        // Equal counts in the file and in memory show that the imported persons are already saved
        // when the window appears.
        QCOMPARE(
            personCountOf(document->fileURL()), document->managedObjectContext()->personCountInContext());
    }

    // The progress window is on the document's window while the document saves; a close that
    // comes in while it lets events run must not bring the save down.
    void closingWhileTheSaveProgressRunsDoesNotCrash()
    {
        ControllerFixture fixture;
        const QString path = databasesFolder() + QStringLiteral("/Busy.kwvpkg");
        makePackage(path, 1);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QPointer<MyDocument> document = fixture.controller->documents().first();
        document->managedObjectContext()->createNewPerson();
        // A zero timer fires the next time events are processed, which is while the progress
        // window of the save lets them run. So the close arrives in the middle of saveToURL().
        // With the document as its context object, the timer is dropped if the document is deleted
        // first.
        QTimer::singleShot(0, document, [document] { document->close(); });
        Message error;
        // The interrupted save must report failure. The document has to outlive this call, so its
        // deletion is waited for only afterwards.
        QVERIFY(!document->saveToURL(path, MyDocument::SaveOperationType, &error));
        QTRY_VERIFY(!document);
        // The package is as it was last saved.
        QCOMPARE(personCountOf(path), 1);
        QVERIFY(fixture.controller->documents().isEmpty());
    }

    void displayNamesAreShortenedAndShowTheLock_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Smith.kwvpkg" << false << "Smith";
        // Thirty characters, not counting the extension, are the longest name shown whole.
        QTest::newRow("30 characters")
            << QString(30, QLatin1Char('a')) + ".kwvpkg" << false << QString(30, QLatin1Char('a'));
        // One more and the name is cut to its first thirty characters, with an ellipsis after
        // them.
        QTest::newRow("31 characters") << QString(31, QLatin1Char('a')) + ".kwvpkg" << false
                                       << QString(30, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("read-only") << "Smith.kwvpkg" << true << QStringLiteral("Smith \U0001F512");
    }

    // The function is static and works on the file name alone, so no document is opened.
    void displayNamesAreShortenedAndShowTheLock()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, readOnly);
        QFETCH(QString, shown);
        QCOMPARE(MyDocument::displayNameForFileName(fileName, readOnly), shown);
    }

    void aReadOnlyDocumentClosesWithoutAsking()
    {
        ControllerFixture fixture;
        const QString path = databasesFolder() + QStringLiteral("/Locked.kwvpkg");
        makePackage(path, 1);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QPointer<MyDocument> document = fixture.controller->documents().first();
        // The edit comes before the switch to read-only, so that there is an unsaved change which
        // would otherwise make the close ask.
        document->managedObjectContext()->createNewPerson();
        document->coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(document->displayName().endsWith(QStringLiteral(" \U0001F512")));
        QVERIFY(!document->validateAction(QStringLiteral("saveDocument:")));
        // The File menu, as it opens, offers no save.
        auto *fileMenu = document->documentWindow()->findChild<QMenu *>(QStringLiteral("FileMenu"));
        QVERIFY(fileMenu);
        // The entry is brought up to date as the menu opens, so the signal is emitted before its
        // state is read.
        emit fileMenu->aboutToShow();
        QVERIFY(!fileMenu->findChild<QAction *>(QStringLiteral("saveDocument:"))->isEnabled());
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        QVERIFY(!visibleMessageBox(QStringLiteral("SaveChangesAlert")));
        // The added person is dropped with the document: the package still holds the one it was
        // made with.
        QCOMPARE(personCountOf(path), 1);
    }

    // Another version of the package appears: the edits made here are kept beside it.
    void anotherVersionKeepsTheUnsavedEditsAsACopy()
    {
        ControllerFixture fixture;
        const QString path = databasesFolder() + QStringLiteral("/Shared.kwvpkg");
        makePackage(path, 1);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QPointer<MyDocument> document = fixture.controller->documents().first();
        document->managedObjectContext()->createNewPerson();
        // Called directly in place of a real change to the files. The document then closes without
        // a question, and no answer is queued for one.
        document->presentedItemDidGainVersion();
        QTRY_VERIFY(!document);
        QCOMPARE(personCountOf(path), 1);
        // The one person of the package and the one added here make two, in a copy under the next
        // free name.
        QCOMPARE(personCountOf(databasesFolder() + QStringLiteral("/Shared 2.kwvpkg")), 2);
    }

    void aDatabaseHeldElsewhereOpensReadOnlyAndSaysWho()
    {
        ControllerFixture fixture;
        const QString path = databasesFolder() + QStringLiteral("/Held.kwvpkg");
        const QString lockPath = path + QStringLiteral("/Database.lock");
        makePackage(path, 2);
        // As another computer sharing the folder leaves the lock while it has the database open.
        {
            // The inner block closes the file, so the lock is completely written before the
            // database is opened.
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("31337\nkinweave\nother-computer\n");
        }
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QCOMPARE(fixture.controller->documents().size(), 1);
        QPointer<MyDocument> document = fixture.controller->documents().first();
        QVERIFY(document->isReadOnly());
        QVERIFY(document->displayName().endsWith(QStringLiteral(" \U0001F512")));
        QVERIFY(!document->validateAction(QStringLiteral("saveDocument")));
        // Waited for, since the notice may come up after the open has returned. It has to repeat
        // the first and last lines of the lock, which tell the user who holds the database.
        auto *notice = waitForVisible<QMessageBox>(QStringLiteral("DatabaseOpenedReadOnlyAlert"));
        QVERIFY(notice);
        QVERIFY2(notice->text().contains(QStringLiteral("other-computer"))
                && notice->text().contains(QStringLiteral("31337")),
            qPrintable(notice->text()));
        QCOMPARE(notice->parentWidget()->window(), document->documentWindow());
        closeAlerts();
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        // The other computer's lock stays as it was.
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadOnly));
            // Closing a read-only document may neither remove nor rewrite a lock that is not its
            // own.
            QCOMPARE(lock.readAll(), QByteArray("31337\nkinweave\nother-computer\n"));
        }

        // Once the other computer has closed it, it opens for changes, and says nothing.
        QVERIFY(QFile::remove(lockPath));
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documents().first();
        QVERIFY(!document->isReadOnly());
        // Opened for changes, the document holds a lock of its own, which lasts until it closes,
        // as the last check shows.
        QVERIFY(QFileInfo::exists(lockPath));
        // An absent notice can only be shown by waiting a little; asking at once could miss one
        // that comes late.
        QVERIFY(!waitForVisible<QMessageBox>(QStringLiteral("DatabaseOpenedReadOnlyAlert"), 200));
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    void aDamagedDatabaseOffersAReadOnlyCopyOfWhatItHolds()
    {
        ControllerFixture fixture;
        const QString path = databasesFolder() + QStringLiteral("/Damaged.kwvpkg");
        const QString store = path + QStringLiteral("/Database.sqlite");
        makePackage(path, 600);
        {
            // Without the log of their making, the persons fill the end of the file.
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            QVERIFY(package->open());
            QVERIFY(package->databaseChangesController()->purgeAllChangesBeforeDate(QDateTime()));
            CoreDataPackageController::removePackageController(package);
            // VACUUM rebuilds the file without free pages, so the bytes overwritten next belong to
            // data in use. It needs the database to itself, so the package controller is let go
            // first.
            QVERIFY(execute(store, QStringLiteral("VACUUM")));
        }
        {
            // A page of persons lost, as a failing disk loses it.
            QFile file(store);
            // ReadWrite keeps the contents, whereas WriteOnly alone would empty the file. The
            // zeros replace the last 8192 bytes and the size stays the same.
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(file.size() - 8192);
            file.write(QByteArray(8192, '\0'));
        }
        // Taken after the damage was done: the comparison at the end is with the damaged package,
        // which must not be repaired or altered in place.
        const QByteArray before = fingerprint(path);
        const QString openCopy = L("CoreDatabase", "_Database_Button_OpenDamagedCopy");

        // Declined: nothing opens, nothing more is said, nothing is written.
        {
            DialogAnswers answers;
            answers.clickButton(QStringLiteral("DamagedDatabaseAlert"), cancel());
            DocumentError error;
            QVERIFY(!fixture.controller->makeDocumentWithContentsOfURL(path, &error));
            QVERIFY(answers.allAnswered());
            // Null with an empty error means that the user has already decided and nothing is left
            // to present. The question about moving a package differs here: its Cancel gives a
            // cancelled error.
            QVERIFY(error.isEmpty());
        }
        DialogAnswers answers;
        answers.add(QStringLiteral("DamagedDatabaseAlert"), [&](QWidget *window) {
            auto *alert = qobject_cast<QMessageBox *>(window);
            QCOMPARE(alert->text(), L("CoreDatabase", "_Database_Error_Damaged"));
            // The button is found by its text. buttons() returns a list of its own, so a click
            // that closes the alert does not disturb the loop.
            for (QAbstractButton *button : alert->buttons()) {
                if (button->text() == openCopy)
                    button->click();
            }
        });
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QVERIFY(answers.allAnswered());
        QCOMPARE(fixture.controller->documents().size(), 1);
        QPointer<MyDocument> document = fixture.controller->documents().first();
        QVERIFY(document->isReadOnly());
        const int persons = document->managedObjectContext()->personCountInContext();
        // How many rows the lost bytes held depends on the layout of the file, so a range is
        // checked: some of the 600 are missing, but more than half are there.
        QVERIFY2(persons > 300 && persons < 600, qPrintable(QString::number(persons)));
        // The document shows a copy in the temporary folder, while the notice checked below still
        // names the original database.
        QVERIFY(document->fileURL().startsWith(DatabasesManager::pathToKinweaveTempFolder()));
        auto *notice = waitForVisible<QMessageBox>(QStringLiteral("DatabaseOpenedReadOnlyAlert"));
        QVERIFY(notice);
        QVERIFY2(notice->text().contains(QStringLiteral("“Damaged”")), qPrintable(notice->text()));
        closeAlerts();
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        QCOMPARE(fingerprint(path), before);
    }

    // Rows another program changed: the user is asked, and looks at them read-only or takes them.
    void aDatabaseChangedByAnotherProgramIsTheUsersToTake()
    {
        ControllerFixture fixture;
        const QString path = databasesFolder() + QStringLiteral("/Elsewhere.kwvpkg");
        const QString store = path + QStringLiteral("/Database.sqlite");
        makePackage(path, 20);
        // Plain SQL goes past SQLiteStore, and this is how the store comes to hold rows that it
        // did not write itself.
        QVERIFY(execute(store, QStringLiteral("UPDATE Z_Person SET lastName='Other'")));
        const QByteArray before = fingerprint(path);
        // Queues a click on the button with the given text key, and checks on the way that the
        // alert names the database.
        const auto answer = [](DialogAnswers &answers, const char *button) {
            answers.add(QStringLiteral("ChangedElsewhereAlert"), [button](QWidget *window) {
                auto *alert = qobject_cast<QMessageBox *>(window);
                QVERIFY(alert);
                QVERIFY2(alert->text().contains(QStringLiteral("“Elsewhere”")), qPrintable(alert->text()));
                const QString text = L("CoreDatabase", button);
                for (QAbstractButton *each : alert->buttons()) {
                    if (each->text() == text)
                        each->click();
                }
            });
        };
        // Looked at: read-only, the other program's names shown, nothing written.
        {
            DialogAnswers answers;
            answer(answers, DatabaseMessages::OpenReadOnlyButton);
            fixture.controller->openDocumentWithContentsOfURL(path, true, {});
            QVERIFY(answers.allAnswered());
            QCOMPARE(fixture.controller->documents().size(), 1);
            QPointer<MyDocument> document = fixture.controller->documents().first();
            QVERIFY(document->isReadOnly());
            // The update changed all twenty persons, so any of them will do for this check.
            QCOMPARE(document->managedObjectContext()->allPersonsInContext().first()->lastName(),
                QStringLiteral("Other"));
            QVERIFY(waitForVisible<QMessageBox>(QStringLiteral("DatabaseOpenedReadOnlyAlert")));
            closeAlerts();
            document->documentWindow()->close();
            QTRY_VERIFY(!document);
            // Looking at the changes must not accept them, or the second half would not be asked
            // again.
            QCOMPARE(fingerprint(path), before);
        }
        // Taken: opens for changes, and the next open asks no more.
        DialogAnswers answers;
        answer(answers, DatabaseMessages::TakeChangesButton);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QVERIFY(answers.allAnswered());
        QPointer<MyDocument> document = fixture.controller->documents().first();
        QVERIFY(!document->isReadOnly());
        // Taking over the other program's rows leaves no pending edit, so the close below needs no
        // answer.
        QVERIFY(!document->managedObjectContext()->hasChanges());
        document->documentWindow()->close();
        QTRY_VERIFY(!document);
        Message listed;
        // That the next open would not ask is checked on the file itself, with the store's own
        // test, and not by opening it again.
        QVERIFY2(SQLiteStore::checkStoreFile(store, &listed), qPrintable(listed.logLine()));
    }

    void aBareStartOrAFailedOpenStillShowsAWindow()
    {
        ControllerFixture fixture;
        fixture.controller->openFiles({QStringLiteral("/nonexistent/Nothing.kwvpkg")});
        QVERIFY(errorAlert());
        closeAlerts();
        // Lets anything still pending from the failed open run before the counter is reset.
        QCoreApplication::processEvents();
        // Set back to zero, so that the count below comes from ensureAWindowIsShown() alone.
        fixture.welcome.opens = 0;
        fixture.controller->ensureAWindowIsShown();
        QCOMPARE(fixture.welcome.opens, 1);
    }

private:
    // Rewrites the model version through the store's own load and save, since rows changed behind
    // its back would bring up the question about another program instead. The persons are loaded
    // first because save() takes the context along with the metadata. Returns false at the first
    // step that fails.
    static bool writeModelVersion(const QString &package, int version)
    {
        SQLiteStore store;
        if (!store.open(package + QStringLiteral("/Database.sqlite"), false, false, nullptr))
            return false;
        ManagedObjectContext context;
        if (!store.loadInto(&context, nullptr))
            return false;
        QVariantMap metadata = store.metadata();
        // Replaces this one entry and keeps the rest of the metadata as it was read.
        metadata.insert(QLatin1String(PackageKeys::coreDataPackageController_MetadataModelVersion), version);
        return store.save(&context, metadata, nullptr);
    }
    static bool writeUserVersion(const QString &store, int version)
    {
        return execute(store, QStringLiteral("PRAGMA user_version=%1").arg(version));
    }
    // Runs SQL directly on the file through a connection of its own. The connection is closed
    // before the result is returned, so it holds no lock when a test goes on to open the package.
    static bool execute(const QString &store, const QString &sql)
    {
        sqlite3 *db = nullptr;
        if (sqlite3_open(store.toUtf8().constData(), &db) != SQLITE_OK)
            return false;
        const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_changes(db) >= 0;
        sqlite3_close(db);
        return ok;
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
KW_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
