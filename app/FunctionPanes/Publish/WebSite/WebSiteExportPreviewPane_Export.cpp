// The web-site pane's part of taking the site out: into a folder, onto a disc or a disc image,
// and into the folder an FTP upload sends.
#include "app/Controls/ChoiceQuestion.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLIndexPage.h"

#include "platform/DiscBurnService.h"
#include "platform/Localization.h"
#include "platform/ShareService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QString text(const char *key)
{
    return L(WebSiteExportKeys::TextTable, key);
}

QString common(const char *key)
{
    return L("CoreCommon", key);
}

QImage siteIcon()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LargeWebSiteIcon"));
}

// Percent escapes decoded as UTF-8; the title as typed when an escape is broken or the bytes are
// no UTF-8.
QString decodedTitle(const QString &title)
{
    // Matches a percent sign without two hex digits after it. "100% Smith" is therefore kept as
    // typed, while "Smith%20Family" goes on and becomes "Smith Family".
    static const QRegularExpression escape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (!title.contains(QLatin1Char('%')) || escape.match(title).hasMatch())
        return title;
    const QByteArray bytes = QByteArray::fromPercentEncoding(title.toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work while its result is turned into this QString, so hasError tells
    // something only after this line. "%FF" passes the pattern above but is no UTF-8, and the
    // title comes back as typed.
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? title : decoded;
}

// Removes what stands at path without following a link.
void removeEntry(const QString &path)
{
    // isDir follows links, hence the second test: a link to a folder is removed as a link and the
    // folder it points to keeps its files. Where nothing stands at the path, the remove fails
    // without effect.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

QString WebSiteExportPreviewPane::exportFolderNameForTitle(const QString &title)
{
    // Decoding comes before safeFileName, so that a separator written as an escape, such as %2F,
    // is already a plain slash when the name is made safe.
    const QString name = ShareService::safeFileName(decodedTitle(title));
    return name.isEmpty() ? QStringLiteral("Kinweave") : name;
}

// Builds the site in a temporary folder and moves it to the target as the last step, so a failure
// while writing leaves an earlier site where it was. Callers decide beforehand whether an existing
// target may be replaced; nothing is asked here. The error may be null, as the FTP export passes
// it.
bool WebSiteExportPreviewPane::exportWhole(const QString &target, QWidget *windowForProgress, Message *error)
{
    const QFileInfo info(target);
    // Beside the target, on the same disc, so that the finished site is moved in one rename.
    QTemporaryDir staging(info.absolutePath() + QStringLiteral("/.kinweave-export-XXXXXX"));
    if (!staging.isValid())
        return failWith(error,
            Message::make(WebSiteExportKeys::TextTable, "_WebSiteExport_Error_CannotCreateFolder",
                info.absolutePath()));
    // The site gets the target's own last name inside the staging folder. QTemporaryDir removes
    // that folder with its contents when the function returns, which clears up a half-written site
    // on the early returns below.
    const QString site = staging.filePath(info.fileName());
    configureWebSiteExportControllerForPreview(false);
    m_exportProgressWindow = ProgressWindow::make(windowForProgress);
    m_exportProgressWindow->setHeadlineTextString(text("_WebSiteExport_ProgressWindow_Headline"));
    m_exportProgressWindow->setInformativeTextString(text("_WebSiteSaveToDiskProgressWindow_Preparing"));
    m_exportProgressWindow->setIcon(siteIcon());
    m_exportProgressWindow->setProgress(0);
    m_exportProgressWindow->open();
    // The delegate is attached just for the run: after the progress window is made, since the
    // progress calls come to this pane, and detached before the window is reset.
    m_controller->setWebSiteExportControllerDelegate(this);
    const bool written = m_controller->startExportTo(site, error);
    m_controller->setWebSiteExportControllerDelegate(nullptr);
    m_exportProgressWindow.reset();
    if (!written)
        return false;
    // Only now does the earlier site make room: moved aside, the new one moved in, the old removed.
    const QString old = staging.filePath(QStringLiteral(".replaced"));
    // exists() follows links and is false for one whose destination is gone. Such a link still
    // occupies the name, so isSymLink is asked as well.
    const bool replacing = info.exists() || info.isSymLink();
    if (replacing && !QDir().rename(target, old))
        return failWith(
            error, Message::make(WebSiteExportKeys::TextTable, "_WebSiteExport_Error_CannotWrite", target));
    // The name had to be freed first, because a rename does not put one folder over another that
    // has files in it.
    if (!QDir().rename(site, target)) {
        if (replacing)
            QDir().rename(old, target);
        return failWith(
            error, Message::make(WebSiteExportKeys::TextTable, "_WebSiteExport_Error_CannotWrite", target));
    }
    // Done after the new site stands in its place. If the target was a link, the link alone goes
    // and the folder behind it stays.
    if (replacing)
        removeEntry(old);
    return true;
}

// Exports into a folder named after the site's title inside the chosen one. A free name is
// exported to at once; a taken one first needs the user's consent, and the work then goes on from
// the answer.
void WebSiteExportPreviewPane::startExportTo(const QString &folder)
{
    const QString name = exportFolderNameForTitle(m_controller->webSiteTitle());
    const QString target = QDir(folder).filePath(name);
    // The answer can come after this function has returned and the pane is gone, so the lambda
    // holds a guarded pointer and its own copy of the target.
    QPointer<WebSiteExportPreviewPane> self = this;
    const auto run = [self, target] {
        if (!self)
            return;
        Message error;
        const bool written = self->exportWhole(target, self->windowForAlerts(), &error);
        if (!written) {
            // An export that gave no reason of its own is reported with the general text.
            askChoiceQuestion(self->windowForAlerts(), text("_WebSiteExport_ExportTo_Export_Failed"),
                error.isEmpty() ? text("_WebSiteExport_ExportTo_Export_Failed_Informative_Text")
                                : error.text(),
                {common("_Common_OKButton")}, nullptr);
            return;
        }
        QMessageBox *box =
            askChoiceQuestion(self->windowForAlerts(), text("_WebSiteExport_ExportTo_Export_Successful"),
                LF(WebSiteExportKeys::TextTable, "_WebSiteExport_ExportTo_Export_Successful_Informative_Text",
                    QDir::toNativeSeparators(target)),
                {common("_Common_OKButton"), text("_WebSiteExport_ExportTo_Open_Folder"),
                    text("_WebSiteExport_ExportTo_Open_In_Browser")},
                [target](int choice) {
                    // The choice is the button's place in the list above: 0 is OK and does nothing
                    // more, 1 opens the folder, 2 the index page. The lambda holds just the path,
                    // so it works without the pane.
                    if (choice == 1)
                        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
                    else if (choice == 2)
                        QDesktopServices::openUrl(QUrl::fromLocalFile(
                            target + QLatin1Char('/') + WebSiteExportHTMLIndexPage::defaultFileName()));
                });
        if (box) {
            box->setObjectName(QStringLiteral("exportResultAlert"));
            box->setIconPixmap(QPixmap::fromImage(siteIcon()));
        }
    };
    const QFileInfo existing(target);
    // A link with a missing destination counts as taken too, as in exportWhole, so it is not
    // replaced without the question.
    if (!existing.exists() && !existing.isSymLink()) {
        run();
        return;
    }
    // Application-modal (no window): the question is about the user's own files.
    QMessageBox *box = askChoiceQuestion(nullptr,
        LF(WebSiteExportKeys::TextTable, "_WebSiteExport_ExportDirectoryAlreadyExistsMessage", name),
        text("_WebSiteExport_ExportDirectoryAlreadyExistsInformative"),
        {common("_Common_CancelButton"), common("_Common_ReplaceButton")}, [run](int choice) {
            // Button 1 is Replace. With another answer nothing has been written or moved yet, and
            // the existing folder stays untouched.
            if (choice == 1)
                run();
        });
    if (box) {
        box->setObjectName(QStringLiteral("replaceQuestion"));
        box->setIconPixmap(QPixmap::fromImage(siteIcon()));
    }
}

QString WebSiteExportPreviewPane::ftpUploadFolder() const
{
    const QString temporary = DatabasesManager::pathToKinweaveTempFolder();
    return temporary.isEmpty() ? QString() : temporary + QStringLiteral("/KinweaveFTPUploadFolder");
}

bool WebSiteExportPreviewPane::startExportForFTPUploadTo(const QString &folder, QWidget *windowForProgress)
{
    // ftpUploadFolder gives an empty string when there is no temporary folder, and there is then
    // nothing to write to.
    if (folder.isEmpty())
        return false;
    // Emptied first: only this site's files are sent, never those of an earlier export.
    removeEntry(folder);
    // exportWhole puts its staging folder beside the target and does not create missing parents,
    // so the parent has to exist by now.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // The null error means that the caller learns of a failure by the result alone.
    return exportWhole(folder, windowForProgress, nullptr);
}

QString WebSiteExportPreviewPane::burnFolderURL() const
{
    const QString temporary = DatabasesManager::pathToKinweaveTempFolder();
    return temporary.isEmpty() ? QString() : temporary + QStringLiteral("/Kinweave Burn Folder");
}

QString WebSiteExportPreviewPane::htmlFolderURL() const
{
    // The site lies one level inside the burn folder, so removing the burn folder takes the site
    // with it. An empty path is passed on as empty instead of becoming "/HTML" at the root of the
    // disc.
    const QString staging = burnFolderURL();
    return staging.isEmpty() ? QString() : staging + QStringLiteral("/HTML");
}

void WebSiteExportPreviewPane::cleanUpAfterBurn()
{
    const QString staging = burnFolderURL();
    if (!staging.isEmpty())
        removeEntry(staging);
}

// Stages the site in the burn folder and then lets the user pick where it goes. The staged copy
// has to outlive this function, because the question, the file panel and the burn itself finish
// later; their handlers clean it up.
void WebSiteExportPreviewPane::startBurnWithTitle(const QString &discName)
{
    // A name of blanks becomes "Kinweave", and "  Smith  " becomes "Smith".
    const QString name = discName.trimmed().isEmpty() ? QStringLiteral("Kinweave") : discName.trimmed();
    const QString staging = burnFolderURL();
    const auto failed = [this](const QString &why) {
        cleanUpAfterBurn();
        askChoiceQuestion(windowForAlerts(), text("_WebSiteExport_Burn_Failed"), why,
            {common("_Common_OKButton")}, nullptr);
    };
    // Asked before the export, so that the user does not wait for a site that no program could
    // burn.
    if (DiscBurnService::program().isEmpty())
        return failed(text("_WebSiteExport_Burn_NoProgram"));
    // Removes what an earlier burn left behind. The folder is then made anew, since exportWhole
    // needs the parent of the HTML folder.
    cleanUpAfterBurn();
    if (staging.isEmpty() || !QDir().mkpath(staging))
        return failed(
            Message::make(WebSiteExportKeys::TextTable, "_WebSiteExport_Error_CannotCreateFolder", staging)
                .text());
    Message error;
    // Only a site written whole is burned.
    if (!exportWhole(htmlFolderURL(), windowForAlerts(), &error))
        return failed(error.text());
    burnStagedSite(name);
}

void WebSiteExportPreviewPane::burnStagedSite(const QString &discName)
{
    const QStringList drives = DiscBurnService::drives();
    QPointer<WebSiteExportPreviewPane> self = this;
    // Shared by the answer handler below. The panel opens without blocking, so the result arrives
    // in the finished handler, where the pane may be gone and the guard is tested again.
    const auto chooseImage = [self, discName] {
        if (!self)
            return;
        auto *panel = new QFileDialog(self->windowForAlerts());
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setFileMode(QFileDialog::AnyFile);
        panel->setOption(QFileDialog::DontUseNativeDialog);
        panel->setNameFilter(QStringLiteral("*.iso"));
        panel->setDefaultSuffix(QStringLiteral("iso"));
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setObjectName(QStringLiteral("discImagePanel"));
        panel->setDirectory(QDir::homePath());
        panel->selectFile(ShareService::safeFileName(discName) + QStringLiteral(".iso"));
        QObject::connect(panel, &QFileDialog::finished, self, [self, panel, discName](int result) {
            if (!self)
                return;
            const QStringList chosen = panel->selectedFiles();
            // Closing the panel without a file ends the burn, so the staged site is removed here.
            if (result != QDialog::Accepted || chosen.isEmpty())
                return self->cleanUpAfterBurn();
            self->writeDisc(discName, int(DiscBurnService::Target::ImageFile), chosen.first());
        });
        panel->open();
    };
    QStringList choices {common("_Common_CancelButton"), text("_WebSiteExport_Burn_WriteImageButton")};
    if (!drives.isEmpty())
        choices.append(text("_WebSiteExport_Burn_BurnButton"));
    // The first drive is the one offered; with an empty list value(0) gives an empty string. The
    // burn button is added just when a drive exists, so choice 2 cannot arrive with that empty
    // name.
    const QString drive = drives.value(0);
    QMessageBox *box = askChoiceQuestion(windowForAlerts(),
        drives.isEmpty() ? text("_WebSiteExport_Burn_NoDrive")
                         : LF(WebSiteExportKeys::TextTable, "_WebSiteExport_Burn_ToDrive", discName, drive),
        text(drives.isEmpty() ? "_WebSiteExport_Burn_NoDriveInformative"
                              : "_WebSiteExport_Burn_ToDriveInformative"),
        choices, [self, chooseImage, discName, drive](int choice) {
            if (!self)
                return;
            if (choice == 1)
                chooseImage();
            else if (choice == 2)
                self->writeDisc(discName, int(DiscBurnService::Target::Drive), drive);
            else
                self->cleanUpAfterBurn();
        });
    if (box) {
        box->setObjectName(QStringLiteral("burnSetupQuestion"));
        box->setIconPixmap(QPixmap::fromImage(siteIcon()));
    }
}

// Starts the burn and returns while it runs. The staged site must stay until the finished handler
// or the failed start below removes it. The target arrives as an int and is turned back into the
// enum first.
void WebSiteExportPreviewPane::writeDisc(const QString &discName, int target, const QString &where)
{
    const auto kind = DiscBurnService::Target(target);
    auto *service = new DiscBurnService(this);
    // The member is a guarded pointer and becomes null by itself once the service is deleted, so
    // discBurnService() leads to no stale object.
    m_discBurnService = service;
    auto *progress = new ProgressWindow(windowForAlerts());
    QPointer<ProgressWindow> guard = progress;
    progress->setHeadlineTextString(text("_WebSiteExport_ProgressWindow_Headline"));
    progress->setInformativeTextString(LF(
        WebSiteExportKeys::TextTable, "_WebSiteExport_Burn_Progress", DiscBurnService::volumeName(discName)));
    progress->setIcon(siteIcon());
    progress->setProgress(-1);
    QPointer<DiscBurnService> running = service;
    // Cancelling just asks the service to stop. Closing the window and removing the staged site
    // are left to the finished handler, which gets the cancelled flag.
    progress->setCancelAction([running] {
        if (running)
            running->cancel();
    });
    progress->open();
    connect(service, &DiscBurnService::progressChanged, this, [guard](double percent) {
        if (guard)
            guard->setProgress(percent);
    });
    // Connected before start is called, so that a signal sent early is not missed.
    connect(service, &DiscBurnService::finished, this,
        [this, guard, service, kind, where](bool ok, bool cancelled, const QString &message) {
            if (guard) {
                guard->close();
                guard->release();
            }
            // The service is still sending this signal, so it is deleted later from the event loop
            // and not on the spot.
            service->deleteLater();
            cleanUpAfterBurn();
            // The clean-up above applies to a cancelled burn as well; just the closing message is
            // left out, since the user ended it.
            if (cancelled)
                return;
            QMessageBox *box = askChoiceQuestion(windowForAlerts(),
                ok ? text(kind == DiscBurnService::Target::ImageFile ? "_WebSiteExport_Burn_FinishedImage"
                                                                     : "_WebSiteExport_Burn_Finished")
                   : text("_WebSiteExport_Burn_Failed"),
                ok ? QDir::toNativeSeparators(where) : message, {common("_Common_OKButton")}, nullptr);
            if (box)
                box->setObjectName(QStringLiteral("burnResultAlert"));
        });
    QString why;
    // When the start is refused, the window, the service and the staged site are cleared here in
    // the same order as in the finished handler, and the reason from start is shown.
    if (!service->start(htmlFolderURL(), discName, kind, where, &why)) {
        if (guard) {
            guard->close();
            guard->release();
        }
        service->deleteLater();
        cleanUpAfterBurn();
        askChoiceQuestion(windowForAlerts(), text("_WebSiteExport_Burn_Failed"), why,
            {common("_Common_OKButton")}, nullptr);
    }
}
