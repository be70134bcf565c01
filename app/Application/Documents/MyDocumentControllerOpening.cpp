// Making documents out of files: database packages (moved into the databases folder, converted
// from older versions) and GEDCOM files (imported into a new database).

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/Documents/iCloudConflictsSheet.h"
#include "app/Application/FrameworkServices.h"
#include "app/Application/WelcomeWindow/WelcomeWindowController.h"

#include "app/Application/ApplicationLogging.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/ProgressWindow.h"

#include "app/FunctionPanes/Edit/GedcomImport/GedcomCustomEncodingSheet.h"
#include "app/FunctionPanes/Edit/GedcomImport/GedcomImporterIssuesAnalyzerSheet.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Gedcom/GedcomImporterIssuesAnalyzer.h"
#include "KinweaveCore/Gedcom/GedcomIssue.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataModelHelper.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabaseConverter.h"
#include "KinweaveCore/Packages/DatabaseMediaRecompressor.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"
#include "KinweaveCore/Packages/PackageFileVersions.h"
#include "KinweaveCore/Store/DatabaseMessages.h"
#include "KinweaveCore/Store/SQLiteStore.h"

#include "platform/Localization.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {
// Keys go through QLatin1String, so a key passed here has to be plain Latin-1 text.
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QImage icon(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
}

// Works on the text of the path alone: a relative path is resolved against the working directory,
// and "." and ".." are folded, so "/trees/old/../Smith.kwv" becomes "/trees/Smith.kwv". Symbolic
// links are not followed, and the file need not exist.
QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// An application-modal question with OK first; answers whether OK was chosen.
bool ask(const char *objectName, const QString &message, const QString &informative, const char *secondButton,
    const QImage &image = QImage())
{
    QMessageBox alert(QMessageBox::Question, QCoreApplication::applicationName(), message);
    alert.setObjectName(QLatin1String(objectName));
    alert.setInformativeText(informative);
    // Without an image the box keeps its standard question icon. A given one is fitted into 64 by
    // 64 pixels with its proportions kept, so a 128 by 64 image becomes 64 by 32.
    if (!image.isNull())
        alert.setIconPixmap(
            QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QPushButton *ok = alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    QPushButton *other = alert.addButton(L("CoreCommon", secondButton), QMessageBox::RejectRole);
    alert.setDefaultButton(ok);
    // Pressing Escape or closing the box counts as the second button, so ask() returns false and
    // callers treat a dismissed question as a refusal.
    alert.setEscapeButton(other);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
    return alert.clickedButton() == ok;
}

// Whether the media files a GEDCOM file names are copied into the new database: a file from
// someone else may name any file of this computer, so it is never done without asking.
bool askToCopyGedcomMedia(const QString &gedcomPath)
{
    QMessageBox alert(QMessageBox::Question, QCoreApplication::applicationName(),
        text("_MyDocument_GEDCOMImportCopyMediaMessage"));
    alert.setObjectName(QStringLiteral("GedcomCopyMediaAlert"));
    // The informative text names the folder of the GEDCOM file, so the user sees which place the
    // question is about.
    alert.setInformativeText(
        text("_MyDocument_GEDCOMImportCopyMediaInformative").arg(QFileInfo(gedcomPath).absolutePath()));
    QPushButton *copy = alert.addButton(L("CoreCommon", "_Common_CopyButton"), QMessageBox::AcceptRole);
    QPushButton *skip =
        alert.addButton(text("_MyDocument_GEDCOMImportDontCopyMediaButton"), QMessageBox::RejectRole);
    // Enter copies the media, while Escape or closing the box skips it; the result is true only
    // for an explicit choice of the copy button.
    alert.setDefaultButton(copy);
    alert.setEscapeButton(skip);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
    return alert.clickedButton() == copy;
}

// Rows another program changed since the last save here: the user looks at them read-only first,
// takes them, or leaves the database closed (Refuse).
CoreDataPackageController::ChangesElsewhere askAboutChangesElsewhere(const Message &reason)
{
    using Changes = CoreDataPackageController::ChangesElsewhere;
    QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(), reason.text());
    alert.setObjectName(QStringLiteral("ChangedElsewhereAlert"));
    alert.setInformativeText(DatabaseMessages::make(DatabaseMessages::ChangedElsewhereQuestion).text());
    QPushButton *readOnly = alert.addButton(
        DatabaseMessages::make(DatabaseMessages::OpenReadOnlyButton).text(), QMessageBox::AcceptRole);
    QPushButton *take = alert.addButton(
        DatabaseMessages::make(DatabaseMessages::TakeChangesButton).text(), QMessageBox::DestructiveRole);
    QPushButton *cancel = alert.addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    // Enter leads to the read-only opening, which takes nothing over; accepting the foreign rows
    // needs a deliberate click on its own button.
    alert.setDefaultButton(readOnly);
    alert.setEscapeButton(cancel);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
    if (alert.clickedButton() == readOnly)
        return Changes::OpenReadOnly;
    // Refuse is the fallback: Cancel, Escape and a closed box all end here, so no way of
    // dismissing the question opens the database.
    return alert.clickedButton() == take ? Changes::Take : Changes::Refuse;
}

void inform(const char *objectName, const QString &message, const QString &informative)
{
    QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(), message);
    alert.setObjectName(QLatin1String(objectName));
    alert.setInformativeText(informative);
    alert.addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
}

// The window comes back already open, and the caller has to close it on each way out, early
// returns included. The name under the headline is derived from the path by fileNameForProgress().
ProgressWindow::Pointer openProgress(
    const char *iconName, const char *headline, const QString &path, const char *textUnderIndicator = nullptr)
{
    ProgressWindow::Pointer progress = ProgressWindow::make(nullptr);
    progress->setIcon(icon(iconName));
    progress->setHeadlineTextString(text(headline));
    progress->setInformativeTextString(MyDocumentController::fileNameForProgress(path));
    if (textUnderIndicator)
        progress->setProgressTextUnderIndicator(text(textUnderIndicator));
    progress->open();
    progress->setProgress(-1);
    return progress;
}

// Shared by both version checks of makeDocumentWithKWVDatabaseAtPath(), the one before the
// database is moved and the one before it is converted, so both report the same domain, code and
// text.
DocumentError newerModelError()
{
    DocumentError error;
    error.domain = QLatin1String(DocumentErrors::KinweaveDomain);
    error.code = DocumentErrors::NewerModelCode;
    error.description = Message::make(
        ApplicationTexts::mainTable, "_DatabaseMigration_CreatedWithNewerVersionInformativeText");
    return error;
}

void openWelcomeWindowIfNoDocument(MyDocumentController *controller)
{
    controller->checkIfStartupWindowShouldBeOpened();
}
} // namespace

QString MyDocumentController::fileNameForProgress(const QString &path)
{
    const QString last = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const QString decoded = QUrl::fromPercentEncoding(last.toUtf8());
    const int dot = decoded.lastIndexOf(QLatin1Char('.'));
    // Only the last suffix goes, so "smith.2020.ged" shows as "smith.2020". A dot at index 0 is
    // part of the name, so ".ged" stays whole instead of becoming empty.
    return dot > 0 ? decoded.left(dot) : decoded;
}

// Looks at the suffix alone, case-sensitively, and does not touch the disk.
// makeDocumentWithContentsOfURL() treats whatever fails this test as a GEDCOM file, so a new
// package format has to be added here to reach the database opening.
bool MyDocumentController::isDatabasePackagePath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("kwv") || suffix == QLatin1String("kwvsql")
        || suffix == QLatin1String(CoreDataPackageController::packageExtension);
}

// True means that the opening may go on. False means that it must stop without a document, because
// the conflict sheet is already scheduled and will start the opening again itself.
bool MyDocumentController::checkForiCloudConflictsOfDatabaseAtURL(const QString &path)
{
    // Only the cloud drive keeps versions that can conflict; they are settled before the package
    // opens, once the opening that asked has returned.
    if (!m_framework->databasesManager()->isDatabaseAtURLInICloud(path)
        || PackageFileVersions::unresolvedConflictVersionsOfItemAtURL(path).isEmpty())
        return true;
    const QString url = cleanAbsolutePath(path);
    // The lambda holds its own copy of the path, since the caller's string may be gone when the
    // timer fires. With this as the context object, the call is dropped if the controller is
    // destroyed first.
    QTimer::singleShot(100, this, [this, url] { delayedOpeniCloudConflictsSheet(url); });
    return false;
}

void MyDocumentController::delayedOpeniCloudConflictsSheet(const QString &path)
{
    auto *sheet = new iCloudConflictsSheet(path);
    const qint64 result = sheet->openAsModal();
    delete sheet;
    // A result other than zero starts the opening over from the beginning. Zero means no document
    // will come, so the startup window is considered instead.
    if (result != 0)
        openDocumentWithContentsOfURL(path, true, {});
    else
        checkIfStartupWindowShouldBeOpened();
}

MyDocument *MyDocumentController::makeDocumentWithContentsOfURL(const QString &path, DocumentError *error)
{
    // Cleared up front because several ways out return nullptr without setting an error. Callers
    // read a null document with an empty error as "nothing to show", which a leftover error would
    // spoil.
    if (error)
        *error = DocumentError();
    // The welcome window closes before it is known whether a document results, so the ways out
    // without one have to bring a window back, directly or through
    // checkIfStartupWindowShouldBeOpened().
    WelcomeWindowController::sharedWelcomeWindowController()->close();
    if (isDatabasePackagePath(path))
        return makeDocumentWithKWVDatabaseAtPath(path, error);
    return makeDocumentWithGEDCOMFileAtPath(path, error);
}

// Runs in fixed stages: check the file, bring it into the databases folder, settle conflicts,
// convert, optionally recompress media, then read. The local url is updated whenever the database
// changes place, so code after the first stage must use url and not path. The document returned is
// new and not yet in the controller's list.
MyDocument *MyDocumentController::makeDocumentWithKWVDatabaseAtPath(const QString &path, DocumentError *error)
{
    // Stands in when the caller passes no error, so the code below can write to result without
    // testing for null.
    DocumentError ignored;
    DocumentError &result = error ? *error : ignored;
    DatabasesManager *manager = m_framework->databasesManager();
    QString url = cleanAbsolutePath(path);

    // Whatever is wrong with the file is told before anything is moved or converted, so that a
    // damaged or foreign file stays exactly where and as it was.
    int version = DatabaseConverter::checkIfDatabaseAtPathNeedsMigration(url);
    // A version of zero or more is the one to convert from, and a negative one means there is
    // nothing to convert. A number above the current version comes from a newer program and cannot
    // be read, so it is refused while the file is still untouched.
    if (version > CoreDataModelHelper::currentDatabaseVersion()) {
        result = newerModelError();
        return nullptr;
    }
    // With nothing to convert, the path has to be a valid package already. The check supplies the
    // reason that the user sees.
    if (version < 0) {
        Message reason;
        if (!CoreDataPackageController::isValidCoreDataPackageAtURL(url, &reason)) {
            result = DocumentError::fromFramework(reason);
            return nullptr;
        }
    }

    // Place.
    // A package of the cloud drive is at home there, signed in or not.
    const bool inside = manager->isInDatabasesFolder(url) || manager->isDatabaseAtURLInICloud(url);
    if (!inside) {
        // Databases at a location of an older version are copied without a question. Any other
        // database is moved away from where the user put it, so that needs consent first.
        const bool old = manager->isDatabaseURLFromOldVersion(url);
        if (!old
            && !ask("DatabaseNotInContainerAlert", text("_MyDocument_DatabaseNotInContainerMessage"),
                text("_MyDocument_DatabaseNotInContainerInformative"), "_Common_CancelButton")) {
            openWelcomeWindowIfNoDocument(this);
            // Unlike a declined migration further down, this refusal is reported, with a domain of
            // its own by which callers can tell it from a failure.
            result.domain = QLatin1String(DocumentErrors::CancelledDomain);
            result.code = DocumentErrors::UserCancelledCode;
            result.description = Message::make(
                ApplicationTexts::mainTable, "_MyDocument_DatabaseCannotBeOpenedWhenOutsideContainerError");
            return nullptr;
        }
        ProgressWindow::Pointer progress =
            openProgress("DocIcon", "_MyDocumentController_CopyToContainerHeadline", url);
        QString moved;
        if (old) {
            moved = manager->copyDatabaseAtURLtoContainer(url);
            // The copy is made locally first and only then moved to the cloud drive, and only if
            // the original lived in the old cloud location. If that second step fails, moved keeps
            // the local path and the opening goes on from there.
            if (!moved.isEmpty() && manager->isDatabaseAtURLInOldICloud(url)) {
                QString inCloud;
                if (manager->moveDatabaseAtURLToiCloud(moved, &inCloud) && !inCloud.isEmpty())
                    moved = inCloud;
            }
        } else {
            moved = manager->moveDatabaseAtURLtoContainer(url);
        }
        progress->close();
        if (moved.isEmpty())
            return nullptr;
        // From here on the database at its new place is meant. The checks below have to see this
        // path, as the move may have brought the package onto the cloud drive.
        url = moved;
    }

    // Conflicts and download state.
    if (!checkForiCloudConflictsOfDatabaseAtURL(url)) {
        // presentError() stays silent for this domain: the conflict sheet is about to appear and
        // takes over from here.
        result.domain = QLatin1String(DocumentErrors::ConflictDomain);
        return nullptr;
    }
    // A cloud database whose content has not arrived yet is not opened, and no error is set for
    // it. If the manager has no info for the path, this check is passed over.
    if (DatabasesManagerDatabaseInfo *info = manager->databaseInfoForDatabaseURL(url)) {
        if (info->databaseType() == DatabasesManagerDatabaseInfo::ICloudDriveDatabase
            && !info->isDownloaded())
            return nullptr;
    }

    // Migration.
    version = DatabaseConverter::checkIfDatabaseAtPathNeedsMigration(url);
    if (version >= 0) {
        if (version > CoreDataModelHelper::currentDatabaseVersion()) {
            result = newerModelError();
            return nullptr;
        }
        QString informative = text("_DatabaseMigration_InformativeText");
        // The list of changes is added only if there is one for this version; otherwise the
        // question consists of the general text alone.
        const QString changes = DatabaseConverter::changesStringForConversionFromVersion(version);
        if (!changes.isEmpty())
            informative +=
                QStringLiteral("\r\r") + text("_DatabaseMigration_ChangesInfo") + QLatin1Char('\r') + changes;
        if (!ask("DatabaseMigrationAlert", text("_DatabaseMigration_MessageText"), informative,
                "_Common_CancelButton")) {
            // Declining leaves the database unconverted, but a move into the databases folder made
            // above stays done. No error is set, since the user made the choice.
            openWelcomeWindowIfNoDocument(this);
            return nullptr;
        }
        ProgressWindow::Pointer progress =
            openProgress("DocIcon", "_MyDocument_MigratingKWVDatabaseProgressHeadline", url,
                "_MyDocument_MigratingKWVDatabaseProgressProgressText");
        // The converter writes to a separate path, so a failed conversion returns before the code
        // below has removed or renamed anything.
        const QString intermediate = DatabaseConverter::randomIntermediateTargetPathForMigration();
        DatabaseConverter converter;
        Message reason;
        if (!converter.convertDatabaseAtPath(url, version, intermediate, &reason)) {
            progress->close();
            result = DocumentError::fromFramework(reason);
            return nullptr;
        }
        // The old database goes only once a backup of it is safe.
        const QFileInfo old(url);
        // An empty result means that no backup was made. The old database is then kept and the
        // opening still goes on with the converted one.
        const bool backedUp =
            !BackupManager::sharedBackupManager()->copyDatabaseAtURLToBackup(url, false).isEmpty();
        if (backedUp) {
            // Older databases can be a folder or a single file, and each needs its own call, as
            // QFile::remove() does not delete folders. A failed removal is only logged, because
            // the converted database exists by now.
            const bool removed = old.isDir() ? QDir(url).removeRecursively() : QFile::remove(url);
            if (!removed)
                qCWarning(lcApplication).noquote() << "The converted database could not be removed:" << url;
        } else {
            qCWarning(lcApplication).noquote()
                << "No backup of the converted database, so it is kept:" << url;
        }
        // The name is chosen after the removal, so that the place the old database has left can
        // count as free. Reading the folder and base name from old still works then, since both
        // come from the path text. completeBaseName() cuts only the last suffix: "Smith.2019.kwv"
        // gives "Smith.2019".
        const QString target = DatabasesManager::firstFreePath(old.absolutePath(), old.completeBaseName(),
            QLatin1String(CoreDataPackageController::packageExtension));
        // If the move fails, the converted database is opened where it lies. The old one may
        // already be removed, so giving up here would leave the user without an open tree.
        if (DatabasesManager::moveItem(intermediate, target))
            url = target;
        else
            url = intermediate;
        // Told only now, when the old database has been dealt with and the converted one has
        // reached its final place.
        manager->databasesChanged();
        progress->close();

        // Media after the migration.
        if (DatabaseMediaRecompressor::needsToRecompressMediaForDatabaseAtPath(url, version)
            && ask("DatabaseOptimizeMediaAlert", text("_MyDocument_DatabaseOptimizeMediaText"),
                text("_MyDocument_DatabaseOptimizeMediaInformative"), "_Common_LaterButton",
                icon("MediaDocIcon"))) {
            // Reached only right after a conversion, because the need is judged by version, the
            // number the database had before it. Choosing "later" skips just this block, and the
            // document is read all the same.
            ProgressWindow::Pointer media =
                openProgress("MediaDocIcon", "_MyDocument_DatabaseOptimizeMediaProgressHeadline", url,
                    "_MyDocument_DatabaseOptimizeMediaProgressText");
            DatabaseMediaRecompressor recompressor(url);
            const int count = recompressor.recompressMedia();
            qCInfo(lcApplication).noquote() << QStringLiteral("Recompressed Images: %1").arg(count);
            media->close();
        }
    }

    // The document reads the package.
    auto *document = new MyDocument;
    Message reason;
    // One failure is special: changes made elsewhere can be answered by the user and the reading
    // tried again. Other reasons fall through to the common handling below.
    bool read = document->readFromURL(url, &reason);
    if (!read && reason.key() == QLatin1String(DatabaseMessages::ChangedElsewhere)) {
        const CoreDataPackageController::ChangesElsewhere changes = askAboutChangesElsewhere(reason);
        if (changes == CoreDataPackageController::ChangesElsewhere::Refuse) {
            delete document;
            result = DocumentError(); // the user has read the message
            openWelcomeWindowIfNoDocument(this);
            return nullptr;
        }
        // Held while the document opens it, so that the answer reaches that open.
        CoreDataPackageController *held = CoreDataPackageController::getOrCreatePackageControllerForURL(url);
        held->setChangesMadeElsewhere(changes);
        // The handling below decides by the key of reason, so the answered message must not linger
        // and be taken for the result of the second attempt.
        reason = Message();
        read = document->readFromURL(url, &reason);
        // Gives back the hold taken by getOrCreatePackageControllerForURL(), whether or not the
        // second reading worked. Releasing it before readFromURL() could lose the answer set on
        // it.
        CoreDataPackageController::removePackageController(held);
    }
    if (!read) {
        // The failed document goes first, so that it no longer exists while a damaged package is
        // copied. Only the damaged case continues with an offer; the remaining reasons are
        // reported as they are.
        delete document;
        if (reason.key() == QLatin1String(DatabaseMessages::Damaged))
            return makeDocumentWithCopyOfDamagedDatabaseAtPath(url, reason, &result);
        result = DocumentError::fromFramework(reason);
        return nullptr;
    }
    return document;
}

MyDocument *MyDocumentController::makeDocumentWithCopyOfDamagedDatabaseAtPath(
    const QString &path, const Message &damage, DocumentError *error)
{
    // The damaged database is never opened for changes; what it still holds may be worth having,
    // so a read-only copy is offered, from which the user can export it.
    QMessageBox alert(QMessageBox::Warning, QCoreApplication::applicationName(), damage.text());
    alert.setObjectName(QStringLiteral("DamagedDatabaseAlert"));
    alert.setInformativeText(DatabaseMessages::make(DatabaseMessages::OfferDamagedCopy).text());
    QPushButton *copy = alert.addButton(
        DatabaseMessages::make(DatabaseMessages::OpenDamagedCopyButton).text(), QMessageBox::AcceptRole);
    QPushButton *cancel = alert.addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    // Cancel is both the default and the escape button, so neither Enter nor Escape opens the copy
    // by accident.
    alert.setDefaultButton(cancel);
    alert.setEscapeButton(cancel);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
    DocumentError ignored;
    DocumentError &result = error ? *error : ignored;
    if (alert.clickedButton() != copy) {
        // The user has read the message: there is nothing more to show.
        result = DocumentError();
        openWelcomeWindowIfNoDocument(this);
        return nullptr;
    }
    Message reason;
    // An empty path means that copying failed and reason says why. In that case no document is
    // created, and the shared failure branch below reports it.
    const QString copyPath = CoreDataPackageController::copyDamagedPackageForReading(path, &reason);
    auto *document = copyPath.isEmpty() ? nullptr : new MyDocument;
    if (document && !document->readDamagedCopyFromURL(copyPath, &reason)) {
        delete document;
        document = nullptr;
    }
    if (!document) {
        // A copy that could not be read is of no use and is removed. The test for an empty path is
        // essential: QDir with an empty path means the working directory, which would then be
        // deleted with all its content.
        if (!copyPath.isEmpty())
            QDir(copyPath).removeRecursively();
        result = DocumentError::fromFramework(reason);
    }
    return document;
}

// Returns a document with a fresh database but without windows, and not yet in the controller's
// list; newDocument() does both. On failure the half-made document is deleted here, and error may
// be null.
MyDocument *MyDocumentController::makeUntitledDocument(DocumentError *error)
{
    auto *document = new MyDocument;
    Message reason;
    if (!document->initNewDatabase(&reason)) {
        delete document;
        if (error)
            *error = DocumentError::fromFramework(reason);
        return nullptr;
    }
    return document;
}

void MyDocumentController::newDocument()
{
    DocumentError error;
    MyDocument *document = makeUntitledDocument(&error);
    if (!document) {
        presentError(error);
        return;
    }
    // Only a document whose database could be set up gets this far, so the list never receives one
    // that failed in makeUntitledDocument().
    addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
}

// Asks for a name, creates an empty package under it, imports into that, saves and closes it, then
// opens it like any other database. If the import or the save fails, or nothing was imported, the
// new package is deleted again. Cancelling the name sheet returns before anything is created.
MyDocument *MyDocumentController::makeDocumentWithGEDCOMFileAtPath(const QString &path, DocumentError *error)
{
    DocumentError ignored;
    DocumentError &result = error ? *error : ignored;
    DatabasesManager *manager = m_framework->databasesManager();
    const QString gedcomPath = cleanAbsolutePath(path);

    // The name of the new database.
    QString name;
    // Repeats until the name is free or the user cancels. Each round builds a new sheet that
    // proposes the file's name again, not what was typed before: "smith.v2.ged" proposes
    // "smith.v2".
    for (;;) {
        CustomSaveSheetController sheet(QFileInfo(gedcomPath).completeBaseName());
        sheet.setDiscardButtonHidden(true);
        sheet.setMessageText(text("_MyDocument_GEDCOMImportChooseNameMessage"));
        sheet.setInformativeText(text("_MyDocument_GEDCOMImportChooseNameInformative"));
        sheet.setSaveButtonTitle(L("CoreCommon", "_Common_ImportButton"));
        sheet.setModalWindowTitle(text("_MyDocument_GEDCOMImportWindowTitle"));
        sheet.setIcon(icon("GedcomIcon"));
        sheet.runModal();
        // Cancelling leaves result untouched, so callers show no error; the welcome window comes
        // back in its place.
        if (!sheet.saveButtonPressed()) {
            WelcomeWindowController::sharedWelcomeWindowController()->open();
            return nullptr;
        }
        name = sheet.saveName().trimmed();
        // A name of spaces only is empty after trimming, and the sheet simply appears again
        // without a message.
        if (name.isEmpty())
            continue;
        if (!manager->isDatabaseNameAlreadyInUse(name))
            break;
        inform("DatabaseNameInUseAlert",
            L("AvailableTreesLayer", "_AvailableTreesLayer_CouldNotRenameMessage"),
            L("AvailableTreesLayer", "_AvailableTreesLayer_CouldNotRenameInformative"));
    }

    // The new package. The name was free a moment ago; something that appeared there since is
    // never removed, it is the user's.
    const QString packagePath = manager->urlForLocalDatabaseName(name);
    // For the ways out before the import starts. It returns a plain nullptr, which converts to the
    // method's pointer type, so callers can write "return fail(...)". It does not touch the
    // package; whoever created one has to clean up first.
    auto fail = [&](const Message &reason) {
        result = DocumentError::fromFramework(reason);
        WelcomeWindowController::sharedWelcomeWindowController()->open();
        return nullptr;
    };
    // exists() follows symbolic links and is false for a link whose target is missing, so the link
    // itself is tested too. Otherwise such a link would pass for a free name.
    if (QFileInfo::exists(packagePath) || QFileInfo(packagePath).isSymLink())
        return fail(DatabaseMessages::make(DatabaseMessages::CannotCreateFolder, packagePath));
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
    Message reason;
    // Deleting after a failed open is allowed only because the path was found unoccupied just
    // above. What lies there now stems from this attempt.
    if (!package->open(&reason)) {
        package->deletePackage();
        CoreDataPackageController::removePackageController(package);
        return fail(reason);
    }
    ManagedObjectContext *context = package->managedObjectContext();
    // The import starts without scopes and labels. The standard ones are added after it, so keep
    // both halves together: dropping only the later one would leave the new tree without them.
    Scope::removeAllScopesInManagedObjectContext(context);
    context->removeAllLabels();

    ProgressWindow::Pointer progress = ProgressWindow::make(nullptr);
    progress->setIcon(icon("GedcomIcon"));
    progress->setInformativeTextString(fileNameForProgress(gedcomPath));
    progress->setProgress(-1);
    bool anyData = false;
    bool imported = false;
    {
        // The importer lives only in this block, so it is gone before the package is saved, closed
        // or deleted below. Whatever is needed from it has to be read before the closing brace.
        GedcomImporter importer(context);
        importer.setShouldImportMedia(true);
        // The question is handed over as a function, so it appears only if the importer calls it.
        // The lambda carries its own copy of the path.
        importer.setAskToCopyMedia([gedcomPath] { return askToCopyGedcomMedia(gedcomPath); });
        // A bare pointer is enough here, as progress is declared outside the block and outlives
        // the importer.
        importer.setProgressWindow(progress.get());
        importer.setSaveWhileImporting(true);
        importer.setAnalyzerAction(
            [this](GedcomImporter *which) { runGedcomImportAnalyzerForImporter(which); });
        importer.setAskForCustomGEDCOMEncoding(&MyDocumentController::askForCustomGEDCOMEncoding);
        UndoManager *undo = context->undoManager();
        // Without an undo manager the context has nowhere to register the import as undoable
        // steps. It is put back right after the call, whether the import succeeded or not, so no
        // return may be placed in between.
        context->setUndoManager(nullptr);
        imported = importer.importFileAtPath(gedcomPath, &reason);
        context->setUndoManager(undo);
        // Stays false for a failed import, even if some records had been read by then.
        anyData = imported && importer.anyDataImported();
    }
    MyDocument *document = nullptr;
    // Traced for a file without records: imported turns from false to true and anyData stays
    // false, so the empty package is saved, closed and then deleted in the last branch, which
    // reports that nothing was imported.
    if (!imported && reason.key() == QLatin1String(GedcomIssueKey::ErrorNoRecords)) {
        // A file without records is no failure of the import: it brought in nothing.
        imported = true;
        anyData = false;
    }
    if (!imported) {
        result = DocumentError::fromFramework(reason);
        package->deletePackage();
    } else {
        // Added only to a successful import, and before the save, so that they are part of the
        // package when it is opened again.
        context->addStandardLabels();
        Scope::addDefaultScopesInManagedObjectContext(context);
        Message saveError;
        // Saved and then closed before the branches below, so the document reads the finished
        // package from disk instead of sharing this context.
        const bool saved = package->save(&saveError);
        package->close();
        if (!saved) {
            result = DocumentError::fromFramework(saveError);
            package->deletePackage();
        } else if (anyData) {
            // If this opening fails, the imported package stays on disk and result carries the
            // reason. The import itself was complete, so its data is kept.
            document = makeDocumentWithKWVDatabaseAtPath(packagePath, &result);
        } else {
            result.domain = QLatin1String(DocumentErrors::GedcomImportDomain);
            result.code = 1;
            result.description = Message::make(
                ApplicationTexts::mainTable, "_MyDocumentController_NoGEDCOMDataImportedHeadline");
            result.recoverySuggestion = Message::make(
                ApplicationTexts::mainTable, "_MyDocumentController_NoGEDCOMDataImportedInformative");
            package->deletePackage();
        }
    }
    progress->close();
    // Released on each way out past the import; the earlier failure of open() releases the
    // controller itself. It comes after deletePackage(), which still needs it.
    CoreDataPackageController::removePackageController(package);
    manager->databasesChanged();
    if (!document)
        WelcomeWindowController::sharedWelcomeWindowController()->open();
    return document;
}

// Handed to the importer as its analyzer action. Nothing is shown if no data came in or if
// analyze() returns false, so an import without findings is not interrupted.
void MyDocumentController::runGedcomImportAnalyzerForImporter(GedcomImporter *importer)
{
    if (!importer || !importer->anyDataImported())
        return;
    GedcomImporterIssuesAnalyzer analyzer(importer);
    if (!analyzer.analyze())
        return;
    auto *sheet = new GedcomImporterIssuesAnalyzerSheet(&analyzer);
    sheet->openAsModal();
    // The sheet resolved what the user chose when it closed; it must not outlive the analyser.
    delete sheet;
}

GedcomEncoding MyDocumentController::askForCustomGEDCOMEncoding(
    GedcomEncoding proposed, GedcomEncoding previous)
{
    auto *sheet = new GedcomCustomEncodingSheet(quint64(proposed), quint64(previous));
    sheet->openAsModal();
    // The choice is read after the modal sheet has closed and before it is deleted, since it lives
    // in the sheet.
    const auto chosen = GedcomEncoding(sheet->selectedEncoding());
    delete sheet;
    return chosen;
}

namespace {
// The open panel of family trees. A tree package is a folder, which a file panel would step into
// and show its media folder: here a package typed or chosen is opened as the file it is to the
// user. The program's own panel, since a desktop's panel cannot be told so.
class MyDocumentController_OpenPanel : public QFileDialog
{
public:
    MyDocumentController_OpenPanel(const QString &title)
        : QFileDialog(nullptr, title)
    {
        // chosenPackage() depends on this too: the name field and the list views that it looks up
        // are child widgets of Qt's own panel, and a desktop's panel has none of them.
        setOption(QFileDialog::DontUseNativeDialog);
    }

    // For a package, QFileDialog::accept() is bypassed, because it would enter the folder instead
    // of choosing it. QDialog::accept() only closes the panel, so fileSelected has to be emitted
    // by hand for the connected slot to run.
    void accept() override
    {
        const QString package = chosenPackage();
        if (!package.isEmpty()) {
            QDialog::accept();
            emit fileSelected(package);
            return;
        }
        QFileDialog::accept();
    }

    // The package typed into the name field, or else selected in the list, if any.
    QString chosenPackage() const
    {
        // Typed text comes before the selection, so it wins if both name a package. The order of
        // this list is the order of preference.
        QStringList candidates;
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            const QString typed = name->text().trimmed();
            if (!typed.isEmpty())
                candidates.append(
                    QFileInfo(typed).isAbsolute() ? typed : directory().absoluteFilePath(typed));
        }
        // The panel has a list and a detail view but shows one at a time. The names leave out its
        // other item views, and the visibility test leaves out the view not in use, whose
        // selection the user does not see.
        for (const QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
            if (view->objectName() != QLatin1String("listView")
                && view->objectName() != QLatin1String("treeView"))
                continue;
            if (!view->isVisible() || !view->selectionModel())
                continue;
            // The detail view reports one index per column, so the same path can appear several
            // times. That does not matter, as the search below stops at the first package.
            for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
                candidates.append(index.data(QFileSystemModel::FilePathRole).toString());
        }
        for (const QString &candidate : std::as_const(candidates)) {
            if (isPackage(candidate))
                return QDir::cleanPath(candidate);
        }
        return QString();
    }

    // The folder must exist, and the suffix is compared case-sensitively. A plain file called
    // "Smith.kwvpkg" does not count, nor do "kwv" and "kwvsql" databases, which take the panel's
    // ordinary way.
    static bool isPackage(const QString &path)
    {
        const QFileInfo info(path);
        return info.isDir() && info.suffix() == QLatin1String("kwvpkg");
    }
};
} // namespace

void MyDocumentController::openDocument()
{
    auto *dialog = new MyDocumentController_OpenPanel(text("_MainMenu_OpenPanelTitle"));
    dialog->setObjectName(QStringLiteral("OpenDocumentPanel"));
    // open() returns at once and nobody keeps the pointer, so the panel has to delete itself when
    // it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(
        QStringLiteral("Kinweave (*.kwvpkg *.kwv *.kwvsql);;GEDCOM (*.ged *.gedcom *.uged *.uged16 *.txt)"));
    // Shared by both signals below, so a package opens the same way whether it was chosen or
    // stepped into. A null document with an empty error means that the user cancelled or has been
    // told already, and nothing is shown.
    const auto open = [this](const QString &file) {
        openDocumentWithContentsOfURL(
            file, true, [this](MyDocument *document, bool, const DocumentError &error) {
                if (!document && !error.isEmpty())
                    presentError(error);
            });
    };
    connect(dialog, &QFileDialog::fileSelected, this, open);
    // Stepping into a package (a double click) opens it too.
    connect(dialog, &QFileDialog::directoryEntered, this, [dialog, open](const QString &folder) {
        // The signal also comes while browsing ordinary folders, which must stay possible.
        if (!MyDocumentController_OpenPanel::isPackage(folder))
            return;
        // Closing does not emit fileSelected, so the opening is started by hand. The panel goes
        // first, so that it does not stand beside the questions the opening may ask.
        dialog->close();
        open(folder);
    });
    dialog->open();
}

// GEDCOM files are plain files, so the standard panel does, without the package handling of
// openDocument(). The file then takes the common opening path, where its suffix decides how it is
// read.
void MyDocumentController::importGedcomFile()
{
    auto *dialog = new QFileDialog(nullptr, text("_MyDocumentController_ImportGedcomPanelTitle"));
    dialog->setObjectName(QStringLiteral("ImportGedcomPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("GEDCOM (*.ged *.gedcom *.uged *.uged16 *.txt)"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
        openDocumentWithContentsOfURL(
            file, true, [this](MyDocument *document, bool, const DocumentError &error) {
                if (!document && !error.isEmpty())
                    presentError(error);
            });
    });
    dialog->open();
}

// Returns whether an alert was shown. A conflict shows none, because the conflict sheet already
// follows.
bool MyDocumentController::presentError(const DocumentError &error)
{
    if (error.domain == QLatin1String(DocumentErrors::ConflictDomain))
        return false;
    checkIfStartupWindowShouldBeOpened();
    // An underlying message is the more exact one and replaces the description. The recovery
    // suggestion belongs to the description, so it is dropped together with it.
    const Message shown = !error.underlying.isEmpty() ? error.underlying : error.description;
    const Message suggestion = !error.underlying.isEmpty() ? Message() : error.recoverySuggestion;
    auto *alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), shown.text());
    alert->setObjectName(QStringLiteral("DocumentErrorAlert"));
    if (!suggestion.isEmpty())
        alert->setInformativeText(suggestion.text());
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::ApplicationModal);
    // show() does not wait for an answer, so this method returns while the alert is still open;
    // the alert deletes itself on closing. Code after a call must not assume that the user has
    // read it.
    alert->show();
    // Only messages that carry a detail are logged; for the others the alert is the only trace.
    if (!shown.detail().isEmpty())
        qCWarning(lcApplication).noquote() << shown.logLine();
    return true;
}

void MyDocumentController::openFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A share link handed by the desktop (or another instance) accepts the share.
        if (path.startsWith(QLatin1String("kinweave:"), Qt::CaseInsensitive)) {
            // A link is not a file, so it must not reach the document opening. The scheme is
            // matched without regard to case, so "Kinweave:" works as well.
            openShareLink(path);
            continue;
        }
        openDocumentWithContentsOfURL(
            path, true, [this](MyDocument *document, bool, const DocumentError &error) {
                if (!document && !error.isEmpty())
                    presentError(error);
            });
    }
    // Done once after the loop, since an empty list, a link or a failed file may have left nothing
    // on screen.
    ensureAWindowIsShown();
}

void MyDocumentController::ensureAWindowIsShown()
{
    // Without a window there is no menu to reach the program by.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Any visible top-level window is enough, an alert or a progress window included.
        if (window->isVisible())
            return;
    }
    WelcomeWindowController::sharedWelcomeWindowController()->open();
}

void MyDocumentController::saveDocumentsForTermination()
{
    // Uses the same saving as the autosave timer, so changes to that routine also affect quitting.
    autoSaveTimerFired();
}

// The order matters: pending window edits are kept first so that the save includes them, then the
// documents are saved, and only then closed. Closing earlier would lose what had not been written
// yet.
void MyDocumentController::terminateWithoutAsking()
{
    // Makes a second call harmless once termination has been carried out.
    if (m_didTerminate)
        return;
    m_reviewingDocuments = false;
    // Both loops run over a copy of the list, because handling a document, closing it above all,
    // may take it out of m_documents and would upset the iteration.
    for (MyDocument *document : QList<MyDocument *>(m_documents))
        document->keepUnsavedWindowChangesWithoutAsking();
    saveDocumentsForTermination();
    // What could be saved is; the windows go without their questions.
    for (MyDocument *document : QList<MyDocument *>(m_documents))
        document->close();
    finishTermination();
}

// MARK: exporting a copy

bool MyDocumentController::exportKWVFileAtURL(const QString &source, const QString &target, Message *error)
{
    // The target is copied, then opened once as a check and to cut its sync connection. From here
    // on there is a single way out, so the progress window is closed on success and failure alike.
    ProgressWindow::Pointer progress =
        openProgress("DocIcon", "_MyDocumentController_ExportingKWVDatabaseHeadline", source);
    bool ok = false;
    // A controller found for the target means that the database is in use by this program. The
    // lookup creates none, unlike the getOrCreate call used for the source.
    if (CoreDataPackageController::getPackageControllerForURL(target)) {
        // An open database is never written over.
        if (error)
            *error = DatabaseMessages::make(DatabaseMessages::CannotCopy, QFileInfo(source).fileName());
    } else {
        CoreDataPackageController *from =
            CoreDataPackageController::getOrCreatePackageControllerForURL(source);
        ok = from->copyToURL(target, true, error);
        // Balances the getOrCreate call above even if copying failed. If the source is open in a
        // document, this gives back only the hold taken here.
        CoreDataPackageController::removePackageController(from);
    }
    if (ok) {
        CoreDataPackageController *copy =
            CoreDataPackageController::getOrCreatePackageControllerForURL(target);
        // A copy that cannot be opened counts as a failed export, even though the files were
        // written.
        ok = copy && copy->open(error);
        // Detaching changes only the copy's state in memory until the metadata is written, so a
        // failed write makes the whole export fail.
        if (ok && copy->isCloudKitSyncEnabled()) {
            copy->detachFromCloudKit();
            ok = copy->writeMetadataToPackage(error);
        }
        // The controller is released before the folder is removed, so that the package is not held
        // open during the deletion. Removal happens only if the copying had succeeded; after a
        // failed copy or a refused target, this code leaves the target alone.
        if (copy)
            CoreDataPackageController::removePackageController(copy);
        // A copy still attached to the source's cloud data must not stay behind.
        if (!ok)
            QDir(target).removeRecursively();
    }
    progress->close();
    return ok;
}
