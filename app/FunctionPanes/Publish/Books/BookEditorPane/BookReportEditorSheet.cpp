/*
 * Builds a sheet around a report editor, fills it with the elements generated for one book item,
 * and hands the edited elements back to the contents list controller. The content view and bottom
 * bar must exist before sheetWillAppear, which creates the editor inside the scroll area. From
 * then on the zoom button drives the editor's scale, and done() reads the editor's elements before
 * closing the sheet.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookReportEditorSheet.h"

#include "app/Controls/ZoomPopUpButton.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Reports/ReportEditorView.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/SheetControls.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

KW_REGISTER_CLASS(BookReportEditorSheet, BaseSheet, BookBaseItem *, BookContentsListSubViewController *)

BookReportEditorSheet::BookReportEditorSheet(
    BookBaseItem *item, BookContentsListSubViewController *controller)
    : m_bookItem(item)
    , m_controller(controller)
{
    init();
}

BookReportEditorSheet::~BookReportEditorSheet()
{
    m_bookItem = nullptr;
    m_controller = nullptr;
}

QString BookReportEditorSheet::titleForHeader() const
{
    return m_bookItem && m_bookItem->isAlive() ? m_bookItem->bookContentsListTitle() : QString();
}

QWidget *BookReportEditorSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("BookReportEditorSheet"));
    content->resize(820, 640);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(content);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setWidgetResizable(true);
    column->addWidget(m_scrollView, 1);

    QPushButton *doneButton = nullptr;
    QWidget *bar = SheetControls::cancelAndConfirmBar(
        this, L("CoreCommon", "_Common_Done"), QStringLiteral("doneButton"), 820, &doneButton);
    // Done needs no edit first; pressed at once, it saves the elements as they were generated.
    doneButton->setEnabled(true);
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    // The zoom at the bar's left end.
    m_zoomPopupButton = new ZoomPopUpButton(bar);
    // If the bar had another kind of layout, the zoom button would stay its child but get no place
    // in a row.
    if (auto *row = qobject_cast<QHBoxLayout *>(bar->layout()))
        row->insertWidget(0, m_zoomPopupButton);
    connect(m_zoomPopupButton, &ZoomPopUpButton::percentChosen, this, [this] { zoomChanged(); });
    setBottomBarContentView(bar);
    return content;
}

void BookReportEditorSheet::sheetWillAppear()
{
    // An editor that already exists is kept, so a second appearance doesn't replace edited
    // elements with freshly generated ones.
    if (m_reportEditorView || !m_scrollView)
        return;
    PathPaneContainerController *path = m_controller ? m_controller->pathPaneContainerController() : nullptr;
    WindowDocument *document = path ? path->document() : nullptr;
    std::optional<QPageLayout> printInfo;
    // Without a document, or with an invalid layout, the pages are A4 portrait with margins of 36
    // points, half an inch.
    if (document && document->printPageLayout().isValid())
        printInfo = document->printPageLayout();
    else
        printInfo = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36));
    m_reportEditorView = new ReportEditorView(printInfo);
    // The scroll area owns the editor from here on; the guarded pointer turns null when it is
    // deleted.
    m_scrollView->setWidget(m_reportEditorView);

    // The section alone: the headings are the book's, not the section's.
    Message error;
    ReportElementList elements;
    std::unique_ptr<BookReportContainer> container;
    if (m_bookItem && m_bookItem->isAlive())
        container = BookReportContainer::bookReportContainerForBookItem(
            m_bookItem, m_bookItem->containingBook(), BookReportContainer::previewAndEditingMode);
    if (container)
        elements = container->reportElements(&error, false);
    // The message is passed on only when there are no elements; otherwise an empty one is set.
    m_reportEditorView->setErrorToDisplay(elements.isEmpty() ? error : Message());
    m_reportEditorView->setReportElementsToDisplay(elements, container ? container->style() : nullptr);
    m_reportEditorView->setShowSeperatePagesAccordingToPrintInfo(true);
    if (container)
        m_reportEditorView->reportController()->setPageBackgroundRenderer(
            container->pageBackgroundRenderer());

    // Every opening starts at full size.
    m_zoomPopupButton->setPercent(100);
    // Set directly as well, so view and button agree even if setPercent doesn't announce a choice.
    m_reportEditorView->setZoomFactor(1.0f);
}

void BookReportEditorSheet::zoomChanged()
{
    // The button counts in percent and the editor in factors: 150 becomes 1.5.
    if (m_reportEditorView && m_zoomPopupButton)
        m_reportEditorView->setZoomFactor(float(m_zoomPopupButton->percent()) / 100.0f);
}

void BookReportEditorSheet::done()
{
    // An item deleted while the sheet was open is not saved, but the sheet still closes.
    if (m_controller && m_reportEditorView && m_bookItem && m_bookItem->isAlive())
        m_controller->saveEditedSection(m_bookItem, m_reportEditorView->reportElementList());
    close(this);
}
