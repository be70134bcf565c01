/*
 * Turns the selected book item into a report shown in a report view, and covers that view with a
 * spinner while the report is being made. A new selection goes from setBookItem through a delayed
 * rebuildElements to delayedRemoveGenerateProgressIndicator, which brings the report back and
 * refreshes the overlay buttons; startRebuild joins the same path without the spinner. The steps
 * are joined by named deferred calls that capture this object, so teardown has to cancel them. The
 * item is held as a plain pointer, and its context, held as a guarded pointer, tells whether it
 * may still be used.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewContentView.h"
#include "app/FunctionPanes/Reports/ReportElementObjectEditorOpener.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Reports/ReportController.h"

#include "platform/Deferred.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QEvent>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(BookPreviewViewSubViewController)

namespace K = BookPreviewKeys;

namespace {
// Names under which the deferred calls wait. The two rebuilds have separate names, so a plain
// rebuild requested just after a change of item does not displace the one that scrolls to the top.
const QString changedItemRebuild = QStringLiteral("rebuildForChangedItem");
const QString plainRebuild = QStringLiteral("rebuild");
const QString indicatorRemoval = QStringLiteral("delayedRemoveGenerateProgressIndicator");
} // namespace

BookPreviewViewSubViewController::BookPreviewViewSubViewController(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
    // The notification's content is ignored: printInfoChanged reads the layout from this pane's
    // own document. One that arrives before the content view is made has no effect, since
    // reportView() is still null.
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(WindowDocumentKeys::PrintInfoChanged),
        [this](const Notification &) { printInfoChanged(); });
}

BookPreviewViewSubViewController::~BookPreviewViewSubViewController()
{
    teardown();
}

void BookPreviewViewSubViewController::teardown()
{
    // Teardown may be called explicitly and comes again from the destructor. The flag lets this
    // class's part run once, while the base class is called each time.
    if (!m_didTearDown) {
        m_didTearDown = true;
        m_bookItem = nullptr;
        // The waiting lambdas and the notification handler capture this object, so both must be
        // gone before it is destroyed.
        Deferred::cancelAll(this);
        NotificationCenter::defaultCenter()->removeObserver(this);
        // The report controller holds this object as its delegate through a plain pointer, which
        // has to be cleared while the view can still be reached.
        if (ReportView *view = reportView()) {
            view->reportController()->setReportControllerDelegate(nullptr);
            view->setReportViewDelegate(nullptr);
        }
    }
    BaseFunctionPaneContainerSubViewController::teardown();
}

bool BookPreviewViewSubViewController::manuallyCreateContentView()
{
    auto *content = new BookPreviewContentView(QRect(0, 0, 100, 100), bookEditorPane());
    m_reportViewContainerView = new ReportViewContainerView(content);
    m_reportViewContainerView->setObjectName(QStringLiteral("reportViewContainerView"));
    // The report fills the preview; the overlay buttons float above it.
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_reportViewContainerView);
    m_contentView = content;
    setContentView(content);
    return true;
}

void BookPreviewViewSubViewController::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    printInfoChanged();
}

void BookPreviewViewSubViewController::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    // The document is known for certain once the pane is on its path.
    printInfoChanged();
}

BookEditorPane *BookPreviewViewSubViewController::bookEditorPane() const
{
    return qobject_cast<BookEditorPane *>(functionPane());
}

ReportViewContainerView *BookPreviewViewSubViewController::reportViewContainerView() const
{
    return m_reportViewContainerView;
}

BookPreviewContentView *BookPreviewViewSubViewController::previewContentView() const
{
    return m_contentView;
}

ProgressSpinner *BookPreviewViewSubViewController::progressIndicator() const
{
    return m_progressIndicator;
}

ReportView *BookPreviewViewSubViewController::reportView() const
{
    // Null until manuallyCreateContentView has run and again once the container is destroyed, so
    // callers check the result.
    return m_reportViewContainerView ? m_reportViewContainerView->reportView() : nullptr;
}

void BookPreviewViewSubViewController::printInfoChanged()
{
    // Does nothing until both the view and the document exist. That is why it is called at several
    // stages of setup: whichever call first finds both applies the layout.
    ReportView *view = reportView();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    if (view && document)
        view->setPrintInfo(document->printPageLayout());
}

void BookPreviewViewSubViewController::setBookItem(BookBaseItem *item)
{
    // Only a repeated non-null item is skipped; passing null always goes on, clears the selection
    // and leads to the message for an empty preview.
    if (item && item == m_bookItem)
        return;
    m_bookItem = item;
    // Remembered now because the item can't be asked for its context once the database has taken
    // it away.
    m_bookItemContext = item ? item->managedObjectContext() : nullptr;
    showGenerateProgressIndicator();
    Deferred::call(this, changedItemRebuild, rebuildDelayMs, [this] { rebuildElements(true, true); });
}

void BookPreviewViewSubViewController::setZoomFactor(double factor)
{
    // The factor is not stored here, so one that arrives before the view exists is dropped.
    if (ReportView *view = reportView())
        view->setZoomFactor(float(factor));
}

void BookPreviewViewSubViewController::startRebuild()
{
    Deferred::call(this, plainRebuild, rebuildDelayMs, [this] { rebuildElements(true, false); });
}

BookBaseItem *BookPreviewViewSubViewController::liveBookItem() const
{
    // The context is tested before the item is touched: its guarded pointer turns null when the
    // context is destroyed, and calling isDeleted() on an item that went with it would read freed
    // memory.
    if (!m_bookItem || !m_bookItemContext || m_bookItem->isDeleted())
        return nullptr;
    return m_bookItem;
}

BookBaseItem *BookPreviewViewSubViewController::currentlyVisibleBookItem() const
{
    BookBaseItem *item = liveBookItem();
    return item ? item->firstBookItemWithValidReportGenerator() : nullptr;
}

void BookPreviewViewSubViewController::rebuildElements(bool rebuild, bool scrollToTop)
{
    ReportView *view = reportView();
    if (!view)
        return;
    BookBaseItem *visible = currentlyVisibleBookItem();
    // Passing false for rebuild empties the preview even when the item has a report to show.
    if (!rebuild || !visible) {
        // A live item without a usable report gets the "nothing to display" text, no live item the
        // "nothing selected" text. Both carry the detail "Kinweave_ReportGenerator 1001".
        const bool selected = liveBookItem() != nullptr;
        const Message nothing =
            Message::make(K::TextTable, selected ? K::NothingToDisplayKey : K::NothingSelectedKey)
                .withDetail(QStringLiteral("%1 %2")
                                .arg(QLatin1String(K::ErrorDomain))
                                .arg(K::NothingToShowErrorCode));
        view->setErrorToDisplay(nothing);
        view->setReportElementsToDisplay({}, nullptr);
    } else {
        std::unique_ptr<BookReportContainer> container = BookReportContainer::bookReportContainerForBookItem(
            visible, visible->containingBook(), BookReportContainer::previewAndEditingMode);
        Message error;
        ReportElementList elements;
        if (container) {
            ++m_generationCount;
            elements = container->reportElements(&error);
        }
        // Set on each rebuild, even when empty, so that a message from an earlier rebuild does not
        // stay.
        view->setErrorToDisplay(error);
        view->setReportElementsToDisplay(elements, container ? container->style() : nullptr);
        view->setShowSeperatePagesAccordingToPrintInfo(true);
        ReportController *controller = view->reportController();
        controller->setPageBackgroundRenderer(container ? container->pageBackgroundRenderer() : nullptr);
        controller->setStartPageNumber(1);
        controller->setReportControllerDelegate(this);
        if (scrollToTop)
            view->scrollToTop();
    }
    // The delay starts again with each rebuild: with rebuilds at 0 and 60 ms, the spinner goes at
    // about 160 ms, not at 100.
    Deferred::cancel(this, indicatorRemoval);
    Deferred::call(this, indicatorRemoval, indicatorRemovalDelayMs,
        [this] { delayedRemoveGenerateProgressIndicator(); });
}

void BookPreviewViewSubViewController::showGenerateProgressIndicator()
{
    if (!m_contentView)
        return;
    // A spinner still showing is reused, so quick changes of selection don't stack several of
    // them.
    if (!m_progressIndicator) {
        // A child of the content view but not in its layout, hence the placing by hand and the
        // raise above the report.
        auto *indicator = new ProgressSpinner(m_contentView);
        indicator->setObjectName(QStringLiteral("generateProgressIndicator"));
        m_progressIndicator = indicator;
        centerProgressIndicator();
        indicator->startAnimation();
        indicator->show();
        indicator->raise();
        // It stays centred while the preview resizes.
        m_contentView->installEventFilter(this);
    }
    if (m_reportViewContainerView)
        m_reportViewContainerView->hide();
    m_contentView->removeOverlayButtons();
    // Drawn before the report is made, which holds the event loop.
    m_contentView->repaint();
}

void BookPreviewViewSubViewController::centerProgressIndicator()
{
    if (!m_progressIndicator || !m_contentView)
        return;
    // In a 500 by 300 view the corner is at 250 - 16 = 234 and 150 - 16 = 134, for a square of 32.
    m_progressIndicator->setGeometry(qRound(m_contentView->width() / 2.0) - progressIndicatorSize / 2,
        qRound(m_contentView->height() / 2.0) - progressIndicatorSize / 2, progressIndicatorSize,
        progressIndicatorSize);
}

bool BookPreviewViewSubViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the content view also sends events while it is being destroyed, when it is no
    // longer a content view to compare with.
    if (event->type() == QEvent::Resize && watched == m_contentView)
        centerProgressIndicator();
    return BaseFunctionPaneContainerSubViewController::eventFilter(watched, event);
}

void BookPreviewViewSubViewController::delayedRemoveGenerateProgressIndicator()
{
    // After a plain rebuild there may be no spinner; the rest still runs, and this is how the
    // buttons follow a rebuild.
    if (m_progressIndicator) {
        m_progressIndicator->stopAnimation();
        // Deleting it clears the guarded pointer, so the next showGenerateProgressIndicator makes
        // a new one.
        delete m_progressIndicator.data();
    }
    if (m_reportViewContainerView)
        m_reportViewContainerView->show();
    updateOverlayButtons();
    if (m_contentView)
        m_contentView->repaint();
}

void BookPreviewViewSubViewController::updateOverlayButtons()
{
    if (!m_contentView)
        return;
    BookBaseItem *selected = liveBookItem();
    BookBaseItem *withOptions = nullptr;
    BookBaseItem *withStyleOptions = nullptr;
    QList<BookBaseItem *> withConfiguration;
    // An item edited by hand offers none of these buttons. Options and style options come from the
    // selected item alone.
    if (selected && !selected->isEdited()) {
        if (selected->showOptions())
            withOptions = selected;
        auto *chart = qobject_cast<DiagramReportGenerator *>(selected->ownReportGenerator());
        if (chart
            && DiagramStyleOptionsPresenter::diagramStyleOptionsPresenterNecessaryForGenerator(
                chart->diagramGenerator()))
            withStyleOptions = selected;
        if (selected->showConfiguration())
            withConfiguration << selected;
    }
    if (selected) {
        BookBaseItem *visible = currentlyVisibleBookItem();
        // The item whose report is shown can differ from the selected one, and then adds its own
        // configuration after it. If a selected item and the item shown for it both have a
        // configuration, the list holds two; if they are the same item, it is not listed twice.
        if (visible && visible != selected && visible->showConfiguration() && !visible->isEdited())
            withConfiguration << visible;
    }
    m_contentView->updateOverlayButtonsForBookItemWithOptions(
        withOptions, withStyleOptions, withConfiguration);
}

void BookPreviewViewSubViewController::reportControllerDidClickOnElementWithAttribute(
    ReportController *, const QString &attribute, const QVariant &value)
{
    // Clicks arrive here because rebuildElements sets this object as the controller's delegate
    // with each report it shows.
    ReportElementObjectEditorOpener::openEditorForClickedAttribute(
        attribute, value, managedObjectContext(), contentView(), pathPaneContainerController());
}
