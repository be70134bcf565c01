// The report's commands: the share menu, saving, the PDF, sharing, the Touch Bar and the editor.

#include "app/FunctionPanes/Reports/BaseReportFunctionPaneController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/FileSavePanel.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/TouchBar.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedReport.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportsLogging.h"

#include "platform/Localization.h"
#include "platform/ShareService.h"
#include "platform/Widgets/WindowController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {
namespace K = ReportPaneKeys;

// Lookups through text() use this table; performSharingService also passes it to LF directly, for
// a sentence with the service's title filled in.
const char *const textTable = "BaseReportAndDiagramPanes";

QString text(const char *key)
{
    return L(textTable, key);
}

// The constants in ReportPaneKeys are plain char arrays, while values and Touch Bar items are
// looked up by QString.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The share menu and the Touch Bar both ask for services by this type, so they offer the same
// list.
const QString pdfMimeType = QStringLiteral("application/pdf");
} // namespace

// A missing view counts as an empty report, so callers need no null check of their own before they
// turn a command off.
bool BaseReportFunctionPaneController::hasReportElements() const
{
    ReportView *view = reportView();
    return view && !view->reportElementList().isEmpty();
}

// The title comes from the pane's description, not from the view. It is reused as the suggested
// save name, the PDF's title and file name, and the title of the record that the editor works on.
QString BaseReportFunctionPaneController::displayName() const
{
    return FunctionPaneClass::displayTitle(functionPaneDescription());
}

// Null as long as the pane has no content view. Questions, sheets and file panels take the result
// as their window.
QWidget *BaseReportFunctionPaneController::windowForSheets() const
{
    QWidget *view = contentView();
    return view ? view->window() : nullptr;
}

// messageKey is a key in this file's text table, while informative is text ready to show, such as
// the writer's error.
void BaseReportFunctionPaneController::tellFailure(const char *messageKey, const QString &informative)
{
    askChoiceQuestion(
        windowForSheets(), text(messageKey), informative, {L("CoreCommon", "_Common_OKButton")}, nullptr);
}

// MARK: bar

void BaseReportFunctionPaneController::addCommandButtons(ButtonBar *bar)
{
    // In read-only mode the edit button is neither made nor added. Otherwise each button is made
    // on the first call, and later calls put the same object into the bar again.
    if (!isInReadOnlyMode()) {
        if (!m_editButton) {
            m_editButton =
                new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditObjectButton")),
                    text("_BaseReportFunctionPaneController_EditButton"), QString(), this,
                    [this](QWidget *) { editReport(); });
            m_editButton->setObjectName(QStringLiteral("editButton"));
        }
        bar->addView(m_editButton, true, ButtonBar::PositionCenter);
    }
    if (!m_shareSheetPopupButton) {
        m_shareSheetPopupButton =
            new ButtonBarPopUpButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ShareButton")),
                text("_BaseReportFunctionPaneController_ShareButton"),
                text("_BaseReportFunctionPaneController_ShareButtonToolTip"));
        m_shareSheetPopupButton->setObjectName(QStringLiteral("shareSheetPopupButton"));
        m_shareSheetPopupButton->setDelegate(this);
    }
    bar->addView(m_shareSheetPopupButton, true, ButtonBar::PositionCenter);
    // Runs last so that newly made buttons start in the state that fits the report, not enabled
    // over an empty one.
    updateBottomBarButtons();
}

// Has to run when the report gains or loses its elements, since nothing here watches for that.
// Each button is tested because it may not exist: a read-only pane makes no edit button.
void BaseReportFunctionPaneController::updateBottomBarButtons()
{
    const bool any = hasReportElements();
    if (m_shareSheetPopupButton)
        m_shareSheetPopupButton->setEnabled(any);
    if (m_editButton)
        m_editButton->setEnabled(any);
    // The Touch Bar's items depend on the same test, so the old bar is dropped here and a new one
    // is built on the next request.
    updateTouchBar();
}

QMenu *BaseReportFunctionPaneController::menuForButtonBarPopUpButton(ButtonBarPopUpButton *button)
{
    // Only the share button has a menu here; null or another button gets none.
    if (!button || button != m_shareSheetPopupButton)
        return nullptr;
    // The menu is built afresh for each request, so the read-only state and the services are
    // current. The previous menu is deleted first, which means that a caller must not keep one
    // beyond the next request.
    delete m_shareMenu;
    // The menu has no parent, so it stays with the pane: the next request or teardownCommands
    // deletes it.
    m_shareMenu = new QMenu;
    m_shareMenu->setObjectName(QStringLiteral("shareMenu"));
    QAction *print = m_shareMenu->addAction(text("_BaseReportFunctionPaneController_PrintMenu"));
    print->setObjectName(QStringLiteral("printReport"));
    // With the pane as context object, Qt drops the connection when the pane is destroyed.
    connect(print, &QAction::triggered, this, [this] { printReport(); });
    m_shareMenu->addSeparator();
    // Saving inserts a record, so a read-only pane leaves it out. With two services such a pane
    // shows print, PDF and the two services, with a separator between the groups; an editable one
    // has the save item between print and PDF.
    if (!isInReadOnlyMode()) {
        QAction *save = m_shareMenu->addAction(text("_BaseReportFunctionPaneController_Save"));
        save->setObjectName(QStringLiteral("saveReport"));
        connect(save, &QAction::triggered, this, [this] { saveReport(); });
        m_shareMenu->addSeparator();
    }
    QAction *pdf = m_shareMenu->addAction(text("_BaseReportFunctionPaneController_SaveAsPDF"));
    pdf->setObjectName(QStringLiteral("saveAsPDF"));
    connect(pdf, &QAction::triggered, this, [this] { saveAsPDF(); });
    // The separator depends on this list, so that a menu without services does not end in a line.
    const ShareService::List services = ShareService::sharingServicesForMimeType(pdfMimeType);
    if (!services.isEmpty())
        m_shareMenu->addSeparator();
    for (const std::shared_ptr<ShareService> &service : services) {
        QAction *item = m_shareMenu->addAction(
            QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ShareButton")))),
            service->title());
        item->setObjectName(QStringLiteral("share_") + service->identifier());
        // The menu holds the service as long as the item lives.
        connect(item, &QAction::triggered, this, [this, service] { performSharingService(service.get()); });
    }
    return m_shareMenu;
}

// MARK: commands

void BaseReportFunctionPaneController::printReport()
{
    // Printing is left to the window's document. A pane without a container or a document does
    // nothing.
    PathPaneContainerController *path = pathPaneContainerController();
    if (WindowDocument *document = path ? path->document() : nullptr)
        document->printDocument();
}

void BaseReportFunctionPaneController::saveReport()
{
    // Checked before the sheet opens, so the user is not asked for a name that could not be used.
    if (isInReadOnlyMode() || !managedObjectContext() || !contentView())
        return;
    auto *sheet = new CustomSaveSheetController(displayName());
    sheet->setMessageText(ApplicationTexts::mainTableText(QStringLiteral("_ReportEditor_SaveMessageText")));
    sheet->setInformativeText(
        ApplicationTexts::mainTableText(QStringLiteral("_ReportEditor_SaveInformativeText")));
    sheet->setDiscardButtonHidden(true);
    sheet->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SavedReportsMaskIcon")));
    // The name arrives later, when the context may be gone. The QPointer is null in that case, and
    // nothing is saved.
    QPointer<ManagedObjectContext> context = managedObjectContext();
    sheet->setDelegate(new CustomSaveSheetSaveAction(
        [this, context](const QString &name) {
            // Looked up when the name arrives, not when the sheet opens, so the report is saved as
            // it stands at that moment.
            ReportView *view = reportView();
            if (!context || !view)
                return;
            // The data is fetched before the record is inserted, so a report that yields none
            // leaves no empty record in the context.
            const QByteArray data = view->reportController()->dataFromReportController();
            if (data.isEmpty())
                return;
            auto *saved = context->insertNew<SavedReport>();
            if (!saved)
                return;
            saved->setTitle(name);
            saved->setReportControllerData(data);
        },
        this));
    sheet->openSheetForWindow(windowForSheets());
    sheet->release();
}

// Builds the whole PDF in memory. An empty array means failure, with the reason in error if the
// caller passed one, so callers can test the result with isEmpty().
QByteArray BaseReportFunctionPaneController::reportPDFData(Message *error)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Bytes written before a failure are dropped here, so the caller does not receive a partial
    // PDF.
    if (!writeReportPDF(&buffer, error))
        return {};
    return data;
}

// The common path of writePDFToPath, saveAsPDF and reportPDFData. Callers open the device for
// writing first, and those that write to a file flush or commit it themselves afterwards.
bool BaseReportFunctionPaneController::writeReportPDF(QIODevice *device, Message *error)
{
    ReportView *view = reportView();
    BaseReportGenerator *generator = configuredReportGenerator();
    if (!view || !generator) {
        failWith(error, Message::make(ReportGeneratorKeys::TextTable, "_ReportContainer_Error_NoReport"));
        return false;
    }
    // Set on every call, because the language options may have changed since the generator was
    // last used.
    generator->setLocalizationIdentifier(valueForKey(key(K::LocalizationIdentifierKey)).toString());
    generator->setShouldReformatAllDatesToLocalized(
        valueForKey(key(K::LanguageShouldReformatDatesKey)).toBool());
    // Always the pages of the page setup, whether the view shows pages or one continuous page.
    const std::optional<QPageLayout> printInfo = documentPrintInfo();
    // Without a page setup the pages are A4 portrait with zero margins, so a PDF can still be
    // made.
    const QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(
        printInfo ? *printInfo : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // The writer takes a list of containers, and this report is a list of one. Background and
    // style come from the view, so the PDF follows what the pane shows.
    ReportPDFWriter writer({std::make_shared<ReportContainer>(generator,
                               view->reportController()->pageBackgroundRenderer(), view->reportStyle())},
        formats);
    writer.setPdfInfo_Title(displayName());
    writer.setPdfInfo_Creator(QCoreApplication::applicationName());
    if (writer.writePDF(device))
        return true;
    // The writer is local to this call, so its error has to be copied out before it goes.
    if (error)
        *error = writer.lastError();
    return false;
}

// QSaveFile collects the output in a temporary file and replaces the target only in commit(). A
// return before that point therefore leaves an existing file at path as it was.
bool BaseReportFunctionPaneController::writePDFToPath(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        FileSavePanel::tellWriteFailed(windowForSheets(), path);
        return false;
    }
    Message error;
    // A report that cannot be written is explained with the writer's own text, while trouble with
    // opening or replacing the file is reported by its path.
    if (!writeReportPDF(&file, &error)) {
        tellFailure("_BaseReportFunctionPaneController_PDFFailedMessage", error.text());
        return false;
    }
    if (!file.commit()) {
        FileSavePanel::tellWriteFailed(windowForSheets(), path);
        return false;
    }
    return true;
}

void BaseReportFunctionPaneController::saveAsPDF()
{
    if (!hasReportElements())
        return;
    // Made before the panel opens (a report that cannot be written offers no panel), into a file of
    // its own: a report of thousands of pages is never held in memory; the panel copies it.
    auto pdf = std::make_shared<QTemporaryFile>();
    Message error;
    // The order matters: open() creates the file, the writer fills it, and flush() pushes out
    // buffered bytes. The panel's callback reads the file by name and could copy a shortened one
    // without the flush.
    if (!pdf->open() || !writeReportPDF(pdf.get(), &error) || !pdf->flush()) {
        // Only the report writer fills error. If opening or flushing failed, it is empty and the
        // file's own reason is shown.
        tellFailure("_BaseReportFunctionPaneController_PDFFailedMessage",
            error.isEmpty() ? pdf->errorString() : error.text());
        return;
    }
    // The panel outlives this call. Its callback shares ownership of pdf because QTemporaryFile
    // removes its file when destroyed, and guard tells whether the pane still exists to be asked
    // for its current window.
    QPointer<BaseReportFunctionPaneController> guard(this);
    QWidget *window = windowForSheets();
    QFileDialog *panel = FileSavePanel::savePanel(window, ReportPDFWriter::pdfFileName(displayName()),
        QStringLiteral("pdf"), [guard, window, pdf](const QString &path, QFileDialog *) {
            FileSavePanel::copyOrTell(guard ? guard->windowForSheets() : window, path, pdf->fileName());
        });
    panel->open();
}

// Writes the report to a PDF file and hands the file's URL to the service; the share menu and the
// Touch Bar both end up here. The result is true only if the service reports success, and each
// failure after the first check shows a message.
bool BaseReportFunctionPaneController::performSharingService(ShareService *service)
{
    if (!service || !hasReportElements())
        return false;
    Message error;
    const QByteArray data = reportPDFData(&error);
    if (data.isEmpty()) {
        tellFailure("_BaseReportFunctionPaneController_PDFFailedMessage", error.text());
        return false;
    }
    // The one way of naming PDF files, then into the private folder of shared files.
    const QString fileName = ReportPDFWriter::pdfFileName(displayName());
    // Takes the name apart for writeSharedFile, relying on a dot and a three-letter extension:
    // "Smith.pdf" has nine characters, so the left five give "Smith" and the right three give
    // "pdf".
    const QString stem = fileName.left(fileName.size() - 4);
    const QString extension = fileName.right(3);
    QString reason;
    const QString path = ShareService::writeSharedFile(data, stem, extension, &reason);
    if (path.isEmpty()) {
        qCWarning(lcReports).noquote() << "shared PDF not written:" << reason;
        // No path came back, so the one shown in the message is put together again from the
        // folder, the cleaned stem and the extension.
        FileSavePanel::tellWriteFailed(windowForSheets(),
            ShareService::sharedFilesFolder() + QLatin1Char('/') + ShareService::safeFileName(stem)
                + QLatin1Char('.') + extension);
        return false;
    }
    if (service->performWithItems({QUrl::fromLocalFile(path)}))
        return true;
    tellFailure("_BaseReportFunctionPaneController_SharingFailedMessage",
        LF(textTable, "_BaseReportFunctionPaneController_SharingFailedInformative", service->title()));
    return false;
}

// The editor works on a saved report, so the record is inserted and filled before the editor
// opens, whereas saveReport waits for a name first.
void BaseReportFunctionPaneController::editReport()
{
    ReportView *view = reportView();
    ManagedObjectContext *context = managedObjectContext();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // Everything the edit needs is checked before the insertion, so leaving here has no record to
    // take back.
    if (!view || !context || !document || isInReadOnlyMode() || view->reportElementList().isEmpty())
        return;
    ReportController *controller = view->reportController();
    auto *saved = context->insertNew<SavedReport>();
    if (!saved)
        return;
    saved->setTitle(displayName());
    saved->setReportControllerData(controller->dataFromReportController());
    WindowController *editor = document->reportEditorForReportElements(view->reportElementsToDisplay(),
        view->reportStyle().get(), controller->pageBackgroundRenderer().get(), saved);
    if (!editor) {
        // No editor opened: nothing of the edit is kept.
        context->deleteObject(saved);
        return;
    }
    // Discarding the edit takes the saved report away again.
    if (!editor->setProperty("deletesSavedChartIfDiscarded", true))
        qCWarning(lcReports) << "the report editor keeps a discarded edit's saved report";
}

// MARK: Touch Bar

QObject *BaseReportFunctionPaneController::touchBar() const
{
    // The bar is built on the first request and kept until updateTouchBar drops it, so repeated
    // requests return the same object.
    if (m_touchBar)
        return m_touchBar;
    // The method is const, but the new bar takes the pane as a non-const parent and
    // touchBarForSharing is not const.
    auto *self = const_cast<BaseReportFunctionPaneController *>(this);
    auto *bar = new TouchBar(self);
    QStringList identifiers;
    // With elements the list is print, share and the proxy; without them it is the proxy alone.
    // The same test further down adds the items, and the two must agree so that print and share
    // are listed only when their items exist.
    if (hasReportElements())
        identifiers << key(K::TouchBarPrint) << key(K::TouchBarShare);
    identifiers << QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier);
    bar->setDefaultItemIdentifiers(identifiers);
    if (hasReportElements()) {
        QPointer<BaseReportFunctionPaneController> guard(self);
        bar->addItem(TouchBar::buttonItem(
            key(K::TouchBarPrint), text("_BaseReportFunctionPaneController_PrintMenu"), QColor(), [guard] {
                if (guard)
                    guard->printReport();
            }));
        bar->addItem(TouchBar::popoverItem(key(K::TouchBarShare),
            text("_BaseReportFunctionPaneController_ShareButton"), QColor(), self->touchBarForSharing()));
    }
    m_touchBar = bar;
    return m_touchBar;
}

// Builds the inner bar that the share item opens: a single scrubber with one button for each
// service.
TouchBar *BaseReportFunctionPaneController::touchBarForSharing()
{
    auto *bar = new TouchBar;
    const QString identifier = key(K::TouchBarShareScrubber);
    bar->setDefaultItemIdentifiers({identifier});
    auto scrubber = std::make_shared<TouchBarButtonScrubber>(identifier);
    QPointer<BaseReportFunctionPaneController> guard(this);
    const QImage icon = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ShareButton")));
    for (const std::shared_ptr<ShareService> &service :
        ShareService::sharingServicesForMimeType(pdfMimeType)) {
        // Each handler shares ownership of its service, which keeps the service alive after the
        // loop's list is gone. It tests guard because the pane may go before the button.
        scrubber->addButtonWithTitle(
            service->title(), icon, QColor(), this, QStringLiteral("performSharingServiceFromTouchBar:"),
            [guard, service](const TouchBarButtonScrubber::Entry &) {
                if (guard)
                    guard->performSharingService(service.get());
            },
            service->identifier());
    }
    bar->addItem(TouchBar::scrubberItem(identifier, scrubber));
    return bar;
}

void BaseReportFunctionPaneController::updateTouchBar()
{
    // The old bar may still be handling the tap that led here, so its deletion waits for the event
    // loop. The pointer is cleared at once, and the signal comes last, so a listener that asks for
    // the bar straight away gets a new one.
    if (m_touchBar)
        m_touchBar->deleteLater();
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

// Deleting a null pointer does nothing, so this also works for a pane that never made its edit
// button, menu or Touch Bar.
void BaseReportFunctionPaneController::teardownCommands()
{
    delete m_editButton;
    delete m_shareSheetPopupButton;
    delete m_shareMenu;
    delete m_touchBar;
}
