/*
 * Shows a PDF medium beside its sheet and carries out the bar's commands on it: zoom, page
 * turning, saving a copy and opening it in another program. The content view is created first,
 * empty; showDocumentWhenSafe then adds either the document view or a failure message, or waits
 * for the first page to be drawn and is called again. The view comes from a library loaded on
 * demand and is driven only through its function table, m_functions. The medium is looked up from
 * the pane description at each use, so every command copes with its absence.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPDFMediaSheetPane_PDFSubView.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PDFDocumentViewFunctions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Media/MediaPDFPages.h"
#include "KinweaveCore/Media/PDFFirstPages.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"

#include "platform/ClassRegistry.h"
#include "platform/FileNames.h"
#include "platform/Localization.h"
#include "platform/OnDemandLibrary.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The class name has to match viewerName of EditPDFMediaSheetPane, the name under which the pane
// and its buttons look the viewer up.
KW_REGISTER_SUBVIEW_CONTROLLER(EditPDFMediaSheetPane_PDFSubView)

namespace {
const char *const table = EditMediaPaneKeys::TextTable;
constexpr double minimumZoom = 0.1;
constexpr double maximumZoom = 16.0;

// The PDF library is loaded with the first document shown; null when the part is missing.
const PDFDocumentViewFunctions *documentView()
{
    using Functions = const PDFDocumentViewFunctions *(*)();
    // The symbol is found by name at run time, so the cast is unchecked: the library's function
    // must have exactly this signature.
    const auto functions =
        reinterpret_cast<Functions>(OnDemandLibrary::resolve("kinweave_pdf", "kwPDFDocumentViewFunctions"));
    return functions ? functions() : nullptr;
}
} // namespace

EditPDFMediaSheetPane_PDFSubView::EditPDFMediaSheetPane_PDFSubView(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

EditPDFMediaSheetPane_PDFSubView::~EditPDFMediaSheetPane_PDFSubView() = default;

QWidget *EditPDFMediaSheetPane_PDFSubView::pdfView() const
{
    // Null until a document view has been made, and again after teardown; the zoom and page
    // commands do nothing then.
    return m_pdfView.data();
}

MediaPDF *EditPDFMediaSheetPane_PDFSubView::mediaPDF() const
{
    // Null as well when the described object is a medium of another kind.
    return dynamic_cast<MediaPDF *>(
        BaseEditMediaSheetPane::mediaObjectOfDescription(functionPaneDescription()));
}

QString EditPDFMediaSheetPane_PDFSubView::nibName() const
{
    return QStringLiteral("EditPDFMediaSheetPane_PDFSubView");
}

bool EditPDFMediaSheetPane_PDFSubView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pdfContentView"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has to be set before showDocumentWhenSafe runs, which returns at once without a content
    // widget.
    m_content = content;
    setContentView(content);
    m_functions = documentView();
    // Without the library the content stays empty, but it still counts as created. This check also
    // covers showDocumentWhenSafe, which uses m_functions untested: its only other caller is the
    // observer that it installs itself.
    if (m_functions)
        showDocumentWhenSafe();
    return true;
}

void EditPDFMediaSheetPane_PDFSubView::showDocumentWhenSafe()
{
    MediaPDF *pdf = mediaPDF();
    // A path that is empty or names no file skips the first-page checks below and goes to makeView
    // as it is.
    const QString path = pdf ? pdf->pdfFilePath() : QString();
    // This method can be called repeatedly, and a view or message already in place ends it here.
    // So the content gets one or the other, once, and a failure shown stays.
    if (!m_content || m_pdfView || !m_message.isNull())
        return;
    // The library reads the document in this process, where nothing can stop it: it gets only
    // files whose first page the helper program drew within its time limit.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // A failure already on record is shown without asking for the page again.
        if (MediaPDFPages::hasFailed(path)) {
            showFailureMessage(MediaPDFPages::failureMessage(MediaPDFPages::failureOf(path)));
            return;
        }
        if (PDFFirstPages::shared().pageFor(pdf).isNull()) {
            // Asked a second time because the request for the page may itself have ended in a
            // failure; otherwise the null image means that the page is not there yet.
            if (MediaPDFPages::hasFailed(path)) {
                showFailureMessage(MediaPDFPages::failureMessage(MediaPDFPages::failureOf(path)));
            } else if (!m_pageWatch) {
                QPointer<EditPDFMediaSheetPane_PDFSubView> self(this);
                // A nonzero m_pageWatch means that the wait is already set up, so repeated calls
                // do not add a second observer.
                m_pageWatch = pdf->addObserver(QStringLiteral("thumbnail"), m_content, [self] {
                    // Queued, so the next attempt runs after the notification has finished; that
                    // attempt may remove this very observer.
                    if (self)
                        QMetaObject::invokeMethod(self,
                            &EditPDFMediaSheetPane_PDFSubView::showDocumentWhenSafe, Qt::QueuedConnection);
                });
            }
            return;
        }
    }
    // Reached only when the document is about to be shown, so the wait is over; 0 stands for no
    // observer.
    if (m_pageWatch) {
        KeyValueCoding::removeObserver(m_pageWatch);
        m_pageWatch = 0;
    }
    // The document lives with the view's holder.
    QWidget *view = m_functions->makeView(path, m_content);
    view->setObjectName(QStringLiteral("pdfView"));
    if (auto *frame = qobject_cast<QFrame *>(view))
        frame->setFrameShape(QFrame::NoFrame);
    // Pages lie on a light ground, close to the part's own.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Dark, QColor(232, 233, 236));
    view->setPalette(palette);
    m_content->layout()->addWidget(view);
    // From here on the zoom and page commands have a target, and further calls of
    // showDocumentWhenSafe return early.
    m_pdfView = view;
}

void EditPDFMediaSheetPane_PDFSubView::showFailureMessage(const QString &text)
{
    // A failure ends the wait too, so the observer goes before the message is put up.
    if (m_pageWatch) {
        KeyValueCoding::removeObserver(m_pageWatch);
        m_pageWatch = 0;
    }
    auto *label = new QLabel(text, m_content);
    label->setObjectName(QStringLiteral("pdfFailureMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    m_content->layout()->addWidget(label);
    // Keeping the label is what stops later calls of showDocumentWhenSafe from trying this
    // document again.
    m_message = label;
}

QString EditPDFMediaSheetPane_PDFSubView::failureMessage() const
{
    return m_message ? m_message->text() : QString();
}

double EditPDFMediaSheetPane_PDFSubView::effectiveZoomFactor() const
{
    return m_pdfView && m_functions ? m_functions->effectiveZoomFactor(m_pdfView) : 1.0;
}

void EditPDFMediaSheetPane_PDFSubView::zoomTo(double factor)
{
    // Limits the request, not the step: at 16.0 a further magnifyPlus asks for about 22.6 and
    // stays at 16.0.
    if (m_pdfView && m_functions)
        m_functions->zoomTo(m_pdfView, std::clamp(factor, minimumZoom, maximumZoom));
}

void EditPDFMediaSheetPane_PDFSubView::magnifyPlus()
{
    // Two steps double the size: 1.0 becomes about 1.41, then 2.0. magnifyMinus divides by the
    // same factor, so it undoes a step unless a limit cut that step short.
    zoomTo(effectiveZoomFactor() * std::sqrt(2.0));
}

void EditPDFMediaSheetPane_PDFSubView::magnifyMinus()
{
    zoomTo(effectiveZoomFactor() / std::sqrt(2.0));
}

void EditPDFMediaSheetPane_PDFSubView::nextPage()
{
    if (m_pdfView && m_functions)
        m_functions->turnPages(m_pdfView, 1);
}

void EditPDFMediaSheetPane_PDFSubView::previousPage()
{
    if (m_pdfView && m_functions)
        m_functions->turnPages(m_pdfView, -1);
}

void EditPDFMediaSheetPane_PDFSubView::saveAsFile()
{
    MediaPDF *pdf = mediaPDF();
    // The dialog is placed over the window of the document view, so nothing can be saved before
    // the document is shown.
    if (!pdf || !m_pdfView)
        return;
    auto *dialog = new QFileDialog(m_pdfView->window());
    dialog->setObjectName(QStringLiteral("saveAsFilePanel"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(L(table, "_SaveAsFilePDFFilter") + QStringLiteral(" (*.pdf)"));
    // A name typed without an ending gets one: report is saved as report.pdf.
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(FileNames::fromTitle(pdf->titleOrUnnamedString(), QStringLiteral("pdf")));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<EditPDFMediaSheetPane_PDFSubView> self(this);
    // open() returns at once, so the copy is written from this signal once a file is chosen;
    // cancelling writes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self && !path.isEmpty())
            self->writeCopyToPath(path);
    });
    dialog->open();
}

bool EditPDFMediaSheetPane_PDFSubView::writeCopyToPath(const QString &path)
{
    // Looked up again, because the medium may have changed or gone while the dialog was open.
    MediaPDF *pdf = mediaPDF();
    if (!pdf)
        return false;
    const QByteArray data = pdf->pdfData();
    // Empty data counts as unreadable and is reported before the target is touched.
    if (data.isEmpty()) {
        tellFailure(L(table, "_SaveAsFileUnreadableText"));
        return false;
    }
    // Written beside the target and moved over it, so a failure never leaves half a file.
    QSaveFile file(path);
    // The order matters: commit, which replaces the target, is reached only after all bytes were
    // accepted. A short write counts as a failure and leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        tellFailure(
            L(table, "_SaveAsFileFailedText").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void EditPDFMediaSheetPane_PDFSubView::openInPreview()
{
    MediaPDF *pdf = mediaPDF();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // The window's document is needed too, since it creates the temporary file.
    if (!pdf || !document)
        return;
    const QByteArray data = pdf->pdfData();
    const QString copy =
        data.isEmpty() ? QString() : document->createTemporaryFileForData(data, QStringLiteral("pdf"));
    // Covers both a medium without data and a temporary file that could not be created; the user
    // gets the same text for either.
    if (copy.isEmpty()) {
        tellFailure(L(table, "_OpenInPreviewFailedText"));
        return;
    }
    // openUrl reports only whether the desktop took the request, not whether the other program
    // could show the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(copy)))
        tellFailure(L(table, "_OpenInPreviewNoViewerText"));
}

void EditPDFMediaSheetPane_PDFSubView::tellFailure(const QString &text)
{
    // Without a content widget the box has no parent and stands as a window of its own.
    QWidget *parent = m_content ? m_content->window() : nullptr;
    auto *box =
        new QMessageBox(QMessageBox::Warning, L(table, "_PDFFailureTitle"), text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("pdfFailureAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void EditPDFMediaSheetPane_PDFSubView::teardown()
{
    // The observer is removed while the viewer is still whole, before the base class teardown. The
    // document view is only forgotten here, not deleted, as it is a child of the content widget.
    if (m_pageWatch)
        KeyValueCoding::removeObserver(m_pageWatch);
    m_pageWatch = 0;
    m_pdfView = nullptr;
    BaseFunctionPaneContainerSubViewController::teardown();
}
