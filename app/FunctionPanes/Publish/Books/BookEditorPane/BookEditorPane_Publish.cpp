// The book editor's publishing: the error check, printing and saving the book as PDF.

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"

#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/FileSavePanel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookHasErrorsSheet.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/ProgressWindow.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <algorithm>

namespace {
QString booksText(const char *key)
{
    return L("CoreBooks", key);
}

QImage booksPaneIcon()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BooksPaneIcon"));
}

// Save and print share this start: the window is open at zero with its preparing text before any
// writing begins. The caller keeps the pointer and has to close the window on all of its ways out.
ProgressWindow::Pointer openProgressWindow(QWidget *window, const char *headlineKey, const char *preparingKey)
{
    ProgressWindow::Pointer progress = ProgressWindow::make(window);
    progress->setHeadlineTextString(booksText(headlineKey));
    progress->setInformativeTextString(booksText(preparingKey));
    progress->setIcon(booksPaneIcon());
    progress->setProgress(0);
    progress->open();
    return progress;
}
} // namespace

bool BookEditorPane::printNowWithoutDocument()
{
    // True says only that the request was taken up here. print() can return without a dialog, or
    // still be waiting behind the error sheet.
    print();
    return true;
}

QWidget *BookEditorPane::windowForSheets() const
{
    // Null when the pane has no content view, so callers must cope with a sheet or dialog that has
    // no window.
    QWidget *view = contentView();
    return view ? view->window() : nullptr;
}

void BookEditorPane::updatePublishButton()
{
    // runBookWriter calls this before and after its work, which greys the button out while a book
    // is being written and brings it back afterwards.
    if (m_startPublishPopupButton)
        m_startPublishPopupButton->setEnabled(m_bookController && !isWritingBook());
}

void BookEditorPane::cancelBookWriting()
{
    // The writer is a local of runBookWriter and m_pdfWriter is null outside of its work, so a
    // late click on Cancel does nothing. A cancel is only a request: runBookWriter reads the
    // writer's flag once the work returns.
    if (m_pdfWriter)
        m_pdfWriter->cancelPDFGeneration();
}

void BookEditorPane::tellPublishFailure(const char *messageKey)
{
    // The detail text is what the last runBookWriter left in m_lastPDFError, so this has to be
    // called before another run clears it.
    askChoiceQuestion(windowForSheets(), booksText(messageKey), m_lastPDFError.text(),
        {L("CoreCommon", "_Common_OKButton")}, nullptr);
}

// MARK: the error check

void BookEditorPane::print()
{
    // A bare this is enough here, because runAfterErrorCheck calls the function either at once or
    // after testing its own guard.
    runAfterErrorCheck([this] { continuePrintAfterErrorCheck(); });
}

void BookEditorPane::saveAsPDF()
{
    runAfterErrorCheck([this] { continueSaveAsPDFAfterErrorCheck(); });
}

// Without errors secondHalf runs before this returns; with errors it runs later, if the sheet
// calls back. Callers therefore can't take the return as a sign that anything was published.
void BookEditorPane::runAfterErrorCheck(const std::function<void()> &secondHalf)
{
    // One book writing at a time; a book that is gone has nothing to publish.
    if (!m_bookController || !book() || isWritingBook())
        return;
    const QList<BookGenerateErrorInformation> errors =
        m_bookController->collectGenerateErrorInformationsAddWarnings(true);
    if (errors.isEmpty()) {
        secondHalf();
        return;
    }
    QPointer<BookEditorPane> guard(this);
    // The callback holds its own copy of secondHalf, since the reference passed in may be gone by
    // the time the sheet answers.
    auto *sheet = new BookHasErrorsSheet(
        errors,
        [guard, secondHalf] {
            // Asked again because time has passed with the sheet open: the pane may have been
            // deleted or another writing may have begun.
            if (guard && !guard->isWritingBook())
                secondHalf();
        },
        m_bookController.get());
    m_errorsSheet = sheet;
    sheet->openAsSheetModalForWindow(windowForSheets());
    sheet->release();
}

// MARK: writing the book

QString BookEditorPane::pdfCreatorString() const
{
    return QStringLiteral("%1 (%2)").arg(
        QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
}

QList<ReportPageFormat> BookEditorPane::bookPageFormats() const
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // A pane outside of a window document falls back to A4 portrait without margins. Saving and
    // printing both take their formats from here, so the two lay the book out on the same pages.
    const QPageLayout layout = document
        ? document->printPageLayout()
        : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return ReportPageFormat::defaultPageFormatsWithPrintInfo(layout);
}

// Runs one writing from start to end within this call: it sets up a writer on the stack, lends it
// to the pane for cancelling and progress, hands it to work and takes it back. False covers three
// cases: refused to start, failed and canceled; only the last one sets *canceled.
bool BookEditorPane::runBookWriter(
    ProgressWindow *window, const std::function<bool(ReportPDFWriter &)> &work, bool *canceled)
{
    // Set before the early return, so that a refused run doesn't read as a canceled one.
    if (canceled)
        *canceled = false;
    // An old message must not turn up as the reason for this run's failure.
    m_lastPDFError = Message();
    Book *book = this->book();
    if (!m_bookController || !book || isWritingBook())
        return false;
    ReportPDFWriter writer(m_bookController->currentBookReportContainers(), bookPageFormats());
    writer.setReportPDFWriterDelegate(this);
    writer.setReportPDFWriterMode(ReportPDFWriter::bookMode);
    writer.setPdfInfo_Title(book->title());
    writer.setPdfInfo_Author(book->author());
    writer.setPdfInfo_Creator(pdfCreatorString());
    m_pdfWriter = &writer;
    // The delegate methods below report to this window. It isn't reset here: the callers set it to
    // null just before they close their window.
    m_pdfWriterProgressWindow = window;
    updatePublishButton();
    if (window) {
        // The pane is the target: the action goes with it, and it reaches a writer only while one
        // runs.
        window->setCancelAction([this] { cancelBookWriting(); });
        window->setCancelTarget(this);
    }
    // Progress reports turn the event loop during this call, which is how a click on Cancel gets
    // in while the work is still running.
    const bool made = work(writer);
    if (canceled)
        *canceled = writer.pdfGenerationHasBeenCanceled();
    // Copied out now, as the writer and its error end with this function.
    m_lastPDFError = writer.lastError();
    writer.setReportPDFWriterDelegate(nullptr);
    // The pointer must not outlive the local writer, and it is cleared before updatePublishButton
    // so that the button sees the writing as over.
    m_pdfWriter = nullptr;
    if (window)
        window->setCancelAction(nullptr);
    updatePublishButton();
    // A canceled run counts as not made even when work itself returned true.
    return made && !writer.pdfGenerationHasBeenCanceled();
}

// Empty data means a refused, failed or canceled run. Bytes made before a cancel are still
// returned, so the caller has to look at canceled before it uses the data.
QByteArray BookEditorPane::generatePDFDataWithProgressWindow(ProgressWindow *window, bool *canceled)
{
    QByteArray data;
    runBookWriter(
        window,
        [&data](ReportPDFWriter &writer) {
            data = writer.generatePDFData();
            return !data.isEmpty();
        },
        canceled);
    return data;
}

void BookEditorPane::continueSaveAsPDFAfterErrorCheck()
{
    Book *book = this->book();
    // The book is tested again, since it may have gone while the error sheet was open.
    if (!book || isWritingBook())
        return;
    QPointer<BookEditorPane> guard(this);
    QFileDialog *panel =
        FileSavePanel::savePanel(windowForSheets(), ReportPDFWriter::pdfFileName(book->title()),
            QStringLiteral("pdf"), [guard](const QString &path, QFileDialog *) {
                if (!guard)
                    return;
                // After the panel has gone, so that the progress window takes its place on the window.
                Deferred::cancelAll(guard);
                Deferred::call(guard, QStringLiteral("saveAsPDFAtPath"), 100, [guard, path] {
                    // The guard is tested a second time because the pane can also go between the
                    // panel's answer and this delayed call.
                    if (guard)
                        guard->saveAsPDFAtPath(path);
                });
            });
    panel->open();
}

bool BookEditorPane::saveAsPDFAtPath(const QString &path)
{
    QWidget *window = windowForSheets();
    ProgressWindow::Pointer progress = openProgressWindow(
        window, "_Books_SaveAsPDF_ProgressWindow_Headline", "_Books_SaveAsPDF_ProgressWindow_Preparing");
    bool canceled = false;
    const QByteArray data = generatePDFDataWithProgressWindow(progress.get(), &canceled);
    // Canceled is asked before empty, otherwise a cancel that left no data would be told to the
    // user as a failure.
    if (canceled) {
        m_pdfWriterProgressWindow = nullptr;
        progress->close();
        return false;
    }
    if (data.isEmpty()) {
        m_pdfWriterProgressWindow = nullptr;
        progress->close();
        tellPublishFailure("_Books_SaveAsPDF_Failed");
        return false;
    }
    progress->setInformativeTextString(booksText("_Books_SaveAsPDF_ProgressWindow_SaveToDisk"));
    progress->setProgressTextUnderIndicator(QString());
    progress->setProgress(100);
    const bool written = FileSavePanel::writeFileAtomically(path, data);
    // Cleared before the close, so that no delegate call can reach a window that is already
    // closing.
    m_pdfWriterProgressWindow = nullptr;
    progress->close();
    if (!written) {
        qCWarning(lcBooks).noquote() << "the book's PDF could not be written to" << path;
        FileSavePanel::tellWriteFailed(window, path);
        return false;
    }
    QMessageBox *alert = askChoiceQuestion(window, booksText("_Books_SaveAsPDF_Successful"),
        booksText("_Books_SaveAsPDF_Successful_Informative_Text"),
        {L("CoreCommon", "_Common_OKButton"), booksText("_Books_SaveAsPDF_Open_In_Preview")},
        [path](int choice) {
            // The choice is the index in the button list above: 0 is OK, 1 opens the file.
            if (choice == 1 && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                qCWarning(lcBooks).noquote() << "no application opened" << path;
        });
    if (alert) {
        alert->setObjectName(QStringLiteral("BookSavedAsPDFAlert"));
        alert->setIconPixmap(QPixmap::fromImage(booksPaneIcon().scaled(64, 64, Qt::KeepAspectRatio)));
    }
    // The file is on disk by now; the alert may still be waiting for its answer.
    return true;
}

void BookEditorPane::continuePrintAfterErrorCheck()
{
    if (!book() || isWritingBook())
        return;
    // The printer of this print: the document lends its page setup.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    const QList<ReportPageFormat> formats = bookPageFormats();
    printer->setPageLayout(
        formats.isEmpty() ? printer->pageLayout() : ReportPDFWriter::pageLayoutForFormat(formats.first()));
    printer->setDocName(book()->title());
    QWidget *window = windowForSheets();
    auto *dialog = new QPrintDialog(printer.get(), window);
    dialog->setObjectName(QStringLiteral("PrintDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality needs a parent to block; without one the dialog blocks the whole
    // application.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QPointer<BookEditorPane> guard(this);
    connect(dialog, &QDialog::finished, this, [guard, printer](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        // After the dialog has gone.
        Deferred::call(guard, QStringLiteral("printBookOnPrinter"), 100, [guard, printer] {
            if (guard)
                guard->printBookOnPrinter(printer.get());
        });
    });
    dialog->open();
}

bool BookEditorPane::printBookOnPrinter(QPrinter *printer)
{
    if (!printer)
        return false;
    // The pages are placed from the paper's corner; the book's formats carry their own borders.
    printer->setFullPage(true);
    ProgressWindow::Pointer progress = openProgressWindow(
        windowForSheets(), "_Books_Print_ProgressWindow_Headline", "_Books_Print_ProgressWindow_Preparing");
    bool canceled = false;
    const bool printed = runBookWriter(
        progress.get(), [printer](ReportPDFWriter &writer) { return writer.drawPagesOnDevice(printer); },
        &canceled);
    m_pdfWriterProgressWindow = nullptr;
    progress->close();
    if (printed)
        return true;
    // Nothing goes to the printer, and a print into a file leaves no half file behind.
    printer->abort();
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        QFile::remove(printer->outputFileName());
    if (!canceled)
        tellPublishFailure("_Books_Print_Failed");
    return false;
}

// MARK: progress

QString BookEditorPane::progressTextForReport(int currentReportIndex, int totalReportsCount, float progress)
{
    // The index counts from 0 and the text from 1, and the percentage is cut off, not rounded:
    // index 2 of 5 at 0.456 gives 3, 5 and " (45%)". At exactly 0 the bracket is left out.
    QString text = LF("CoreBooks", "_PDFWriter_Progress_ProgressText",
        QString::number(currentReportIndex + 1), QString::number(totalReportsCount));
    if (progress > 0)
        text += QStringLiteral(" (%1%)").arg(int(progress * 100));
    return text;
}

void BookEditorPane::reportPDFWriterDidStartCreatingPagesForReportContainer(
    ReportPDFWriter *writer, ReportContainer *container)
{
    // A book deleted meanwhile (by another window, a sync) is not written on.
    Book *book = this->book();
    if (!book || !book->isAlive()) {
        // Ending the run as a cancel also lets the callers close their window without a failure
        // message.
        if (writer)
            writer->cancelPDFGeneration();
        return;
    }
    auto *bookContainer = dynamic_cast<BookReportContainer *>(container);
    if (!m_pdfWriterProgressWindow || !bookContainer)
        return;
    BookBaseItem *section = bookContainer->containingSection();
    BookBaseItem *item = bookContainer->bookItem();
    // An item that is its own section would otherwise be labelled with the same title twice.
    const QString sectionTitle = section && section != item ? section->bookContentsListTitle() : QString();
    const QString itemTitle = item ? item->bookContentsListTitle() : QString();
    QString label;
    if (!sectionTitle.isEmpty() && !itemTitle.isEmpty())
        label = QStringLiteral("%1 - %2").arg(sectionTitle, itemTitle);
    else
        label = itemTitle;
    m_pdfWriterProgressWindow->setInformativeTextString(
        LF("CoreBooks", "_PDFWriter_Progress_InformativeText", label));
}

void BookEditorPane::reportPDFWriterDidReachLayoutCheckpoint(
    ReportPDFWriter *, float progress, int totalReportsCount, int currentReportIndex)
{
    if (!m_pdfWriterProgressWindow)
        return;
    // The progress window turns the event loop itself, at most every 0.2 s.
    m_pdfWriterProgressWindow->setProgressTextUnderIndicator(
        progressTextForReport(currentReportIndex, totalReportsCount, progress));
    // Each report gets an equal share of the bar: index 2 of 5, half done, gives (2 + 0.5) * 100 /
    // 5 = 50. The clamp keeps a report inside its share, and a total of 0 avoids the division.
    const double percent = totalReportsCount > 0
        ? (currentReportIndex + std::clamp(double(progress), 0.0, 1.0)) * 100.0 / totalReportsCount
        : 0.0;
    m_pdfWriterProgressWindow->setProgress(percent);
}

void BookEditorPane::reportPDFWriterDidFinishedCreatingPagesForReportContainer(
    ReportPDFWriter *, ReportContainer *)
{
    if (m_pdfWriterProgressWindow)
        m_pdfWriterProgressWindow->updateProgressIfNeeded();
}
