/*
 * Runs the window in which a report is edited by hand. The constructor stores the starting
 * elements, style and background and makes a window holding an empty scroll area; windowDidLoad
 * later creates the editing view and fills it from what was stored. Printing and PDF output read
 * the view's current contents, not the stored ones. Closing starts at askBeforeClosing, and the
 * user's answer arrives later in saveChanges or discardChanges. The saved report, the document and
 * the view can each be absent, so the methods check for them before use.
 */
#include "app/FunctionPanes/Reports/ReportEditorWindowController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/FileSavePanel.h"
#include "app/FunctionPanes/Reports/ReportEditorElementWidgetBaseEditor.h"
#include "app/FunctionPanes/Reports/ReportEditorView.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/MainWindow/ControlledEditorWindow.h"
#include "app/MainWindow/EditsInReadOnlyDatabase.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedReport.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/Widgets/ResponderChain.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>

// The types after the base class repeat the constructor's parameters in order, so a change to one
// has to be made in the other.
KW_REGISTER_CLASS(ReportEditorWindowController, WindowController, QList<ReportBaseElement *>,
    BaseReportGeneratorBaseStyle *, ReportPageBackgroundRenderer *, SavedReport *)

namespace {
constexpr char UndoAction[] = "undo:";
constexpr char RedoAction[] = "redo:";
constexpr char CloseAction[] = "performClose:";
constexpr char PrintIdentifier[] = "Print";
constexpr char SaveAsPDFIdentifier[] = "SaveAsPDF";

QString mainText(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

// Callers without a document pass a default-made layout, which is invalid and so becomes A4
// portrait with margins of 36 points.
QPageLayout usablePageLayout(QPageLayout layout)
{
    if (!layout.isValid())
        layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36));
    return layout;
}
} // namespace

// MARK: controller

ReportEditorWindowController::ReportEditorWindowController(const QList<ReportBaseElement *> &reportElements,
    BaseReportGeneratorBaseStyle *style, ReportPageBackgroundRenderer *pageBackgroundRenderer,
    SavedReport *savedReport)
    : m_savedReport(savedReport)
    , m_context(savedReport ? savedReport->managedObjectContext() : nullptr)
{
    // What the editor starts from is kept as it was handed in; the view edits copies of it.
    for (ReportBaseElement *element : reportElements) {
        // An element already held by a shared pointer is kept by sharing that ownership. One
        // without such an owner gives a null lock and is deep-copied, so that the list owns what
        // it holds; null entries are skipped.
        if (std::shared_ptr<ReportBaseElement> kept = element ? element->weak_from_this().lock() : nullptr)
            m_originalReportElements << kept;
        else if (element)
            m_originalReportElements << element->deepCopyElementAndSetOriginalElement(false);
    }
    // A given style is copied, and a null one becomes a new light style, so windowDidLoad has a
    // style to pass on either way.
    m_originalReportStyle = style ? style->copy()
                                  : BaseReportGeneratorBaseStyle::newStyleWithIdentifier(
                                      QLatin1String(BaseReportGeneratorLightStyle::styleIdentifier));
    m_originalPageBackgroundRenderer = pageBackgroundRenderer
        ? std::make_shared<ReportPageBackgroundRenderer>(*pageBackgroundRenderer)
        : std::make_shared<ReportPageBackgroundRenderer>();
    // The handler captures a bare this, which is why the destructor has to remove the observer.
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(WindowDocumentKeys::PrintInfoChanged),
        [this](const Notification &) { printInfoChanged(); });

    // The window keeps these callbacks and may call them when the controller is gone. The guarded
    // pointer then lets the window close and turns loading into a no-op.
    QPointer<ReportEditorWindowController> self = this;
    m_window = new ControlledEditorWindow([self] { return !self || self->windowShouldClose(); },
        [self] {
            if (self)
                self->windowDidLoad();
        });
    m_window->setObjectName(QStringLiteral("ReportEditorWindow"));
    m_window->resize(760, 820);
    m_window->setProperty(ResponderChain::windowControllerPropertyName, QVariant::fromValue<QObject *>(this));
    m_scrollView = new QScrollArea;
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    // The report view keeps its own size and is scrolled, instead of being stretched to the
    // window.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollView->setBackgroundRole(QPalette::Dark);
    m_window->setCentralWidget(m_scrollView);
    m_window->setWindowTitle(windowTitle());
}

ReportEditorWindowController::~ReportEditorWindowController()
{
    // Notifications stop first, because their handler uses this object. The window is then told to
    // forget its controller before it is deleted.
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_window)
        m_window->forgetController();
    // The guarded pointer is null if the window was destroyed earlier, and deleting null does
    // nothing.
    delete m_window.data();
}

QWidget *ReportEditorWindowController::window() const
{
    return m_window;
}

// The document is looked up on the window at each call and never stored, so the answer is null
// until that property is set; callers have to allow for this.
WindowDocument *ReportEditorWindowController::document() const
{
    return m_window ? qobject_cast<WindowDocument *>(
               m_window->property(ResponderChain::documentPropertyName).value<QObject *>())
                    : nullptr;
}

bool ReportEditorWindowController::savedReportIsAlive() const
{
    // The order matters: m_savedReport is a plain pointer that may dangle once its context is
    // destroyed. The guarded context pointer turns null then and stops the test before the report
    // is touched.
    return m_context && m_savedReport && m_savedReport->isAlive();
}

QString ReportEditorWindowController::windowTitle() const
{
    const QString title = savedReportIsAlive() ? m_savedReport->title() : QString();
    return title.isEmpty() ? commonText("_Common_UnnamedTitle") : title;
}

void ReportEditorWindowController::windowDidLoad()
{
    // Set-up runs once. A second run would put a new view into the scroll area, which deletes the
    // widget it replaces, and the edits would go with it.
    if (m_didLoad || !m_window)
        return;
    m_didLoad = true;
    WindowDocument *owner = document();
    const QPageLayout layout = usablePageLayout(owner ? owner->printPageLayout() : QPageLayout());
    m_reportView = new ReportEditorView(layout);
    m_scrollView->setWidget(m_reportView);
    // The editor always shows pages, whatever the pane showed.
    m_reportView->setShowSeperatePagesAccordingToPrintInfo(true);
    m_reportView->reportController()->setPageBackgroundRenderer(m_originalPageBackgroundRenderer);
    m_reportView->setReportElementsToDisplay(m_originalReportElements, m_originalReportStyle);
    buildToolbar();
    m_window->setWindowTitle(windowTitle());
    m_reportView->setFocus();
}

// MARK: toolbar

void ReportEditorWindowController::buildToolbar()
{
    createToolbar(m_window, QStringLiteral("ReportEditorWindowToolbar"));
    // The action is captured by value because the click comes long after this helper has returned.
    auto button = [this](const char *identifier, const char *labelKey, const char *imageName,
                      void (ReportEditorWindowController::*action)()) {
        addToolbarItem(ToolbarItemCustomViewValidationToolbarItem::toolbarButtonItem(
                           QString::fromLatin1(identifier),
                           BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(imageName)), QString(),
                           [this, action] { (this->*action)(); }, this),
            mainText(labelKey));
    };
    addToolbarFlexibleSpace();
    button(SaveAsPDFIdentifier, "_ReportEditorToolbar_SaveAsPDF", "ToolbarSaveAsPDF",
        &ReportEditorWindowController::saveAsPDF);
    addToolbarFlexibleSpace();
    button(
        PrintIdentifier, "_ReportEditorToolbar_Print", "ToolbarPrint", &ReportEditorWindowController::print);
}

// MARK: page setup, printing and PDF

void ReportEditorWindowController::printInfoChanged()
{
    // Before the view exists there is nothing to update, since windowDidLoad reads the page layout
    // itself.
    WindowDocument *owner = document();
    if (owner && m_reportView)
        m_reportView->setPrintInfo(usablePageLayout(owner->printPageLayout()));
}

void ReportEditorWindowController::print()
{
    if (WindowDocument *owner = document())
        owner->printDocument();
}

// Builds a separate view from the editor's current contents, so the one on screen is not touched
// by the print. It has no parent and no pointer to it is kept here, so it is left to the caller.
// The answer is null before the window has loaded.
QObject *ReportEditorWindowController::objectForPrinting()
{
    if (!m_reportView)
        return nullptr;
    WindowDocument *owner = document();
    auto *view = new ReportView(usablePageLayout(owner ? owner->printPageLayout() : QPageLayout()));
    ViewForPrintingProtocol::markAsMadeForPrinting(view);
    // The view is handed over as soon as it is filled, so updates must not be put off; the switch
    // therefore comes before the elements.
    view->setUseDelayedUpdate(false);
    view->reportController()->setPageBackgroundRenderer(
        m_reportView->reportController()->pageBackgroundRenderer());
    view->setReportElementsToDisplay(m_reportView->reportElementList(), m_reportView->reportStyle());
    return view;
}

// An untitled report passes an empty title here, not the placeholder that windowTitle shows, and
// so does a report that is gone.
QString ReportEditorWindowController::proposedPDFFileName() const
{
    return ReportPDFWriter::pdfFileName(savedReportIsAlive() ? m_savedReport->title() : QString());
}

QByteArray ReportEditorWindowController::pdfData() const
{
    if (!m_reportView || m_reportView->reportElementList().isEmpty())
        return QByteArray();
    WindowDocument *owner = document();
    // Margins are left out of the page size: the fallback A4 sheet of 595 by 842 points, less 36
    // on each side, gives pages of 523 by 770.
    const QPageLayout layout = usablePageLayout(owner ? owner->printPageLayout() : QPageLayout());
    // The part of the paper the printer reaches.
    const QList<ReportPageFormat> formats = {ReportPageFormat(layout.paintRectPoints().size())};
    ReportController *controller = m_reportView->reportController();
    auto container = std::make_shared<ReportContainer>(
        m_reportView->reportElementList(), controller->pageBackgroundRenderer(), controller->style());
    ReportPDFWriter writer({container}, formats);
    writer.setPdfInfo_Title(savedReportIsAlive() ? m_savedReport->title() : QString());
    return writer.generatePDFData();
}

void ReportEditorWindowController::saveAsPDF()
{
    // An empty report also gives empty data, so it is sorted out first; the failure message below
    // is then shown only for a report that has contents.
    if (!m_reportView || m_reportView->reportElementList().isEmpty())
        return;
    const QByteArray data = pdfData();
    if (data.isEmpty()) {
        // No file is offered for what could not be made.
        askChoiceQuestion(m_window, mainText("_ReportEditor_PDFFailedMessageText"),
            mainText("_ReportEditor_PDFFailedInformativeText"), {commonText("_Common_OKButton")}, nullptr);
        return;
    }
    // The panel answers later, when the window may be gone, hence the guarded pointer. The bytes
    // are captured now, so edits made after this point are not in the file.
    QPointer<QWidget> window = m_window.data();
    QFileDialog *panel = FileSavePanel::savePanel(m_window, proposedPDFFileName(), QStringLiteral("pdf"),
        [window, data](
            const QString &path, QFileDialog *) { FileSavePanel::writeOrTell(window, path, data); });
    panel->open();
}

// MARK: responder

bool ReportEditorWindowController::respondsToAction(const QString &action) const
{
    // Undo and Redo are claimed although performAction does nothing for them; together with
    // validateAction this keeps them disabled here instead of leaving them to another responder.
    return action == QLatin1String(UndoAction) || action == QLatin1String(RedoAction)
        || action == QLatin1String(CloseAction);
}

void ReportEditorWindowController::performAction(const QString &action, QObject *)
{
    // This is the window's own close, not the close() below, which is for use once the question
    // has been answered.
    if (action == QLatin1String(CloseAction) && m_window)
        m_window->close();
}

bool ReportEditorWindowController::validateAction(const QString &action) const
{
    // The window keeps no undo of its own, and the database's is not reached from here.
    return action != QLatin1String(UndoAction) && action != QLatin1String(RedoAction);
}

// MARK: closing

bool ReportEditorWindowController::askBeforeClosing()
{
    // A saved report gone with its database, or deleted meanwhile: nothing to keep it in.
    if (!savedReportIsAlive())
        return true;
    // The edit count is consulted only in this branch; a report that can be written is asked about
    // even if it was not edited.
    if (EditsInReadOnlyDatabase::objectIsInReadOnlyDatabase(m_savedReport)) {
        // Nothing can be kept here: a report left as it was closes at once; edits are not dropped
        // without a word.
        if (!m_reportView || m_reportView->editCount() == 0)
            return true;
        askToDiscardInReadOnlyDatabase(
            mainText("_ReportEditor_ReadOnlyMessageText"), mainText("_ReportEditor_ReadOnlyInformativeText"));
        // False holds the window open while the sheet is up. The later answer does the closing.
        return false;
    }
    auto *sheet = new CustomSaveSheetController(m_savedReport->title());
    sheet->setMessageText(mainText("_ReportEditor_SaveMessageText"));
    sheet->setInformativeText(mainText("_ReportEditor_SaveInformativeText"));
    sheet->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SavedReportsMaskIcon")));
    openSaveSheet(sheet);
    ReportEditorSharedPanels::closePanels(m_window);
    return false;
}

bool ReportEditorWindowController::keepReportInSavedReport(const QString &title)
{
    if (!savedReportIsAlive() || !m_reportView)
        return false;
    // The data is made before anything is written, so a failure leaves both title and contents of
    // the saved report as they were.
    const QByteArray data = m_reportView->reportController()->dataFromReportController();
    if (data.isEmpty())
        return false;
    // An empty title means that the present one stays, as when saveChanges is called without a
    // sheet.
    if (!title.isEmpty())
        m_savedReport->setTitle(title);
    m_savedReport->setReportControllerData(data);
    return true;
}

void ReportEditorWindowController::tellReportCouldNotBeKept()
{
    askChoiceQuestion(m_window, mainText("_ReportEditor_SaveFailedMessageText"),
        mainText("_ReportEditor_SaveFailedInformativeText"), {commonText("_Common_OKButton")}, nullptr);
}

void ReportEditorWindowController::saveChanges(CustomSaveSheetController *sheet)
{
    if (!keepReportInSavedReport(sheet ? sheet->saveName() : QString())) {
        // The window stays open with the edits, so nothing is lost without a word.
        tellReportCouldNotBeKept();
        answerCloseReview(false);
        return;
    }
    // close() only marks the controller and queues the window's closing, so the review is answered
    // while the window still exists.
    close();
    answerCloseReview(true);
}

void ReportEditorWindowController::saveChanges()
{
    saveChanges(nullptr);
}

// The edits live in the view, so dropping them needs no write to the saved report. The record
// itself is deleted only if it was flagged for that, is still alive and its database can be
// written.
void ReportEditorWindowController::discardChanges()
{
    if (m_deletesSavedReportIfDiscarded && savedReportIsAlive()
        && !EditsInReadOnlyDatabase::objectIsInReadOnlyDatabase(m_savedReport))
        m_context->deleteObject(m_savedReport);
    close();
    answerCloseReview(true);
}

void ReportEditorWindowController::keepUnsavedChangesWithoutAsking()
{
    // After a discard the window lingers until its queued close runs; the closing test keeps the
    // discarded edits from being written back in that gap.
    if (isClosing() || !savedReportIsAlive()
        || EditsInReadOnlyDatabase::objectIsInReadOnlyDatabase(m_savedReport))
        return;
    dismissSaveSheet();
    // The empty title leaves the report's name alone, whatever was typed in the dismissed sheet.
    keepReportInSavedReport(QString());
}

void ReportEditorWindowController::close()
{
    setClosing();
    if (m_window) {
        ReportEditorSharedPanels::closePanels(m_window);
        // The close waits for the event loop, so the sheet's handler that led here can return
        // first. With the window as context, the timer is dropped if the window is destroyed
        // before then.
        QTimer::singleShot(0, m_window, &QWidget::close);
    }
}
