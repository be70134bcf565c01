/*
 * Shows the chart's page settings in the editor's sidebar and writes each change straight back to
 * the chart's DiagramObjectsContainer. The constructor builds and connects the controls, and
 * loadControlsFromContainer() fills them once the view has been added, with signals blocked so
 * that loading changes nothing. From then on each control's handler stores its own value.
 * pagesHaveBeenUpdated() compares the page counts the user entered with those the chart takes up
 * and shows or hides the warning. The container is fetched anew through the edit view each time,
 * and the code copes with either being absent.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewPageConfiguration.h"

#include "app/FunctionPanes/Charts/DiagramEditView.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "platform/ClassRegistry.h"
#include "platform/EditingRun.h"
#include "platform/Localization.h"
#include "platform/Widgets/ResponderChain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

KW_REGISTER_CLASS(DiagramEditViewPageConfiguration, DiagramEditViewSidebarBaseContentView, DiagramEditView *)

namespace {
constexpr char Table[] = "DiagramEditor";

QString text(const char *key)
{
    return L(Table, key);
}

constexpr int warningIconSize = 24;
} // namespace

// Builds the controls, arranges them and connects them last, so that nothing done during set-up
// reaches a handler. The chart's values are not read here; that waits for
// hasBeenAddedAsContentView().
DiagramEditViewPageConfiguration::DiagramEditViewPageConfiguration(DiagramEditView *editView)
    : m_editView(editView)
{
    setObjectName(QStringLiteral("DiagramEditViewPageConfiguration"));

    m_pagesCountXPopupButton = new QComboBox;
    m_pagesCountXPopupButton->setObjectName(QStringLiteral("pagesCountXPopupButton"));
    fillPageCountMenu(m_pagesCountXPopupButton);
    m_pagesCountYPopupButton = new QComboBox;
    m_pagesCountYPopupButton->setObjectName(QStringLiteral("pagesCountYPopupButton"));
    fillPageCountMenu(m_pagesCountYPopupButton);

    m_sizeToFitAndCenterOnPagesButton =
        new QPushButton(text("_DiagramEditViewPageConfiguration_SizeToFitAndCenterOnPages"));
    m_sizeToFitAndCenterOnPagesButton->setObjectName(QStringLiteral("sizeToFitAndCenterOnPagesButton"));
    m_pageSetupButton = new QPushButton(text("_DiagramEditViewPageConfiguration_PageSetup"));
    m_pageSetupButton->setObjectName(QStringLiteral("pageSetupButton"));

    m_omitEmptyPagesCheckBox = new QCheckBox(text("_DiagramEditViewPageConfiguration_OmitEmptyPages"));
    m_omitEmptyPagesCheckBox->setObjectName(QStringLiteral("omitEmptyPagesCheckBox"));
    m_printPageNumbersCheckBox = new QCheckBox(text("_DiagramEditViewPageConfiguration_PrintPageNumbers"));
    m_printPageNumbersCheckBox->setObjectName(QStringLiteral("printPageNumbersCheckBox"));
    m_printCutMarksCheckBox = new QCheckBox(text("_DiagramEditViewPageConfiguration_PrintCutMarks"));
    m_printCutMarksCheckBox->setObjectName(QStringLiteral("printCutMarksCheckBox"));

    m_printPageOverlapSlider = new QSlider(Qt::Horizontal);
    m_printPageOverlapSlider->setObjectName(QStringLiteral("printPageOverlapSlider"));
    m_printPageOverlapSlider->setRange(0, maximumPageOverlapPoints);
    m_printPageOverlapSlider->setPageStep(9);
    auto *overlapValue = m_printPageOverlapValueLabel = new QLabel;
    overlapValue->setObjectName(QStringLiteral("printPageOverlapValueLabel"));
    // Reserves room for three digits, so the slider beside the label keeps its length while the
    // number grows from 9 to 10 or 100.
    overlapValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000 pt")));
    overlapValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_warningIconView = new QLabel;
    m_warningIconView->setObjectName(QStringLiteral("warningIconView"));
    m_warningIconView->setFixedSize(warningIconSize, warningIconSize);
    m_warningIconView->setAlignment(Qt::AlignTop);
    // Icon and text start hidden and are shown together by pagesHaveBeenUpdated().
    m_warningIconView->hide();
    m_warningLabel = new QLabel;
    m_warningLabel->setObjectName(QStringLiteral("warningLabel"));
    m_warningLabel->setWordWrap(true);
    m_warningLabel->hide();

    auto *counts = new QFormLayout;
    counts->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    counts->addRow(text("_DiagramEditViewPageConfiguration_PagesAcross"), m_pagesCountXPopupButton);
    counts->addRow(text("_DiagramEditViewPageConfiguration_PagesDown"), m_pagesCountYPopupButton);

    auto *warning = new QHBoxLayout;
    warning->addWidget(m_warningIconView, 0, Qt::AlignTop);
    warning->addWidget(m_warningLabel, 1);

    auto *overlap = new QHBoxLayout;
    overlap->addWidget(m_printPageOverlapSlider, 1);
    overlap->addWidget(overlapValue);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // The controls were created without a parent. Adding them and the nested layouts to the layout
    // installed on this view makes them its children, so they are destroyed with it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);
    layout->addLayout(counts);
    layout->addLayout(warning);
    layout->addWidget(m_sizeToFitAndCenterOnPagesButton, 0, Qt::AlignLeft);
    layout->addWidget(m_pageSetupButton, 0, Qt::AlignLeft);
    layout->addSpacing(4);
    layout->addWidget(line);
    layout->addSpacing(4);
    layout->addWidget(m_omitEmptyPagesCheckBox);
    layout->addWidget(m_printPageNumbersCheckBox);
    layout->addWidget(m_printCutMarksCheckBox);
    layout->addSpacing(4);
    layout->addWidget(new QLabel(text("_DiagramEditViewPageConfiguration_PageOverlap")));
    layout->addLayout(overlap);
    layout->addStretch(1);

    // Fills the label by hand, since the slider still stands at 0 and its valueChanged is not
    // connected yet.
    showPageOverlap();

    // activated fires only when the user picks an entry, even the current one again, and not when
    // code sets the index.
    connect(m_pagesCountXPopupButton, &QComboBox::activated, this,
        &DiagramEditViewPageConfiguration::pagesCountDidChange);
    connect(m_pagesCountYPopupButton, &QComboBox::activated, this,
        &DiagramEditViewPageConfiguration::pagesCountDidChange);
    connect(m_sizeToFitAndCenterOnPagesButton, &QPushButton::clicked, this,
        &DiagramEditViewPageConfiguration::sizeToFitAndCenterOnPages);
    connect(m_pageSetupButton, &QPushButton::clicked, this, &DiagramEditViewPageConfiguration::pageSetup);
    // Unlike activated, toggled also fires when code changes the box, which is why
    // loadControlsFromContainer() blocks signals.
    connect(m_omitEmptyPagesCheckBox, &QCheckBox::toggled, this,
        &DiagramEditViewPageConfiguration::omitEmptyPagesCheckBoxDidChange);
    connect(m_printPageNumbersCheckBox, &QCheckBox::toggled, this,
        &DiagramEditViewPageConfiguration::printPageNumbersCheckBoxDidChange);
    connect(m_printCutMarksCheckBox, &QCheckBox::toggled, this,
        &DiagramEditViewPageConfiguration::printCutMarksCheckBoxDidChange);
    connect(m_printPageOverlapSlider, &QSlider::valueChanged, this,
        &DiagramEditViewPageConfiguration::printPageOverlapSliderDidChange);
    // Ending the run at the press as well as at the release gives each drag its own undo step,
    // apart from changes made with the keyboard or wheel just before or after it.
    connect(m_printPageOverlapSlider, &QSlider::sliderPressed, this,
        [this] { EditingRun::end(m_printPageOverlapSlider); });
    connect(m_printPageOverlapSlider, &QSlider::sliderReleased, this,
        [this] { EditingRun::end(m_printPageOverlapSlider); });
}

// Stores each count as the entry's data, because index and count differ by one: index 0 stands for
// 1 page. Readers go through findData() and currentData() instead of the index.
void DiagramEditViewPageConfiguration::fillPageCountMenu(QComboBox *menu)
{
    menu->clear();
    for (int count = 1; count <= maximumPagesCount; ++count)
        menu->addItem(QString::asprintf("%d", count), count);
    menu->setMaxVisibleItems(20);
}

QString DiagramEditViewPageConfiguration::displayName() const
{
    return text("_DiagramEditViewPageConfiguration_Title");
}

void DiagramEditViewPageConfiguration::hasBeenAddedAsContentView()
{
    DiagramEditViewSidebarBaseContentView::hasBeenAddedAsContentView();
    // From now on the controls write straight into the chart.
    loadControlsFromContainer();
}

void DiagramEditViewPageConfiguration::loadControlsFromContainer()
{
    DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr;
    if (!container)
        return;
    // Without the blockers, setChecked() would emit toggled and the handlers would write the
    // values just read back into the chart. They last until the method returns.
    const QSignalBlocker x(m_pagesCountXPopupButton);
    const QSignalBlocker y(m_pagesCountYPopupButton);
    const QSignalBlocker omit(m_omitEmptyPagesCheckBox);
    const QSignalBlocker numbers(m_printPageNumbersCheckBox);
    const QSignalBlocker marks(m_printCutMarksCheckBox);
    // findData() returns -1 for a count the menu does not offer, which leaves the pop-up without a
    // selection.
    m_pagesCountXPopupButton->setCurrentIndex(
        m_pagesCountXPopupButton->findData(container->userEnteredPagesCountX()));
    m_pagesCountYPopupButton->setCurrentIndex(
        m_pagesCountYPopupButton->findData(container->userEnteredPagesCountY()));
    m_omitEmptyPagesCheckBox->setChecked(container->omitEmptyPagesWhenPrintingOrExporting());
    m_printPageNumbersCheckBox->setChecked(container->printPageNumber());
    m_printCutMarksCheckBox->setChecked(container->printCutMarks());
    const QSignalBlocker overlap(m_printPageOverlapSlider);
    // The slider holds whole points, so 8.5 shows as 9. With its signals blocked, the rounded
    // value is not stored and the chart keeps its own.
    m_printPageOverlapSlider->setValue(int(std::lround(container->pageOverlapPoints())));
    // The blocked slider did not update the label, so it is done here.
    showPageOverlap();
    pagesHaveBeenUpdated();
}

// Can be called at any time and as often as needed: it derives the warning afresh from the
// container and touches the widgets only where something differs. Without a container the warning
// is hidden.
void DiagramEditViewPageConfiguration::pagesHaveBeenUpdated()
{
    DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr;
    // One direction falling short is enough: with 2 by 1 pages entered and 3 by 1 taken up, 2 < 3
    // brings up the warning. Entering more pages than needed does not.
    const bool morePagesRequired = container
        && (container->userEnteredPagesCountX() < container->pagesCountX()
            || container->userEnteredPagesCountY() < container->pagesCountY());
    if (!morePagesRequired) {
        // isHidden() asks for the widget's own state. isVisible() would also be false while only a
        // parent is hidden, and the warning would then stay set to appear with it.
        if (!m_warningLabel->isHidden())
            m_warningLabel->hide();
        if (!m_warningIconView->isHidden())
            m_warningIconView->hide();
        return;
    }
    const QString warning =
        LF(Table, "_DiagramEditViewPageConfiguration_MorePagesRequiredClickOnSizeToFitWarning",
            container->userEnteredPagesCountX(), container->userEnteredPagesCountY(),
            container->pagesCountX(), container->pagesCountY());
    if (m_warningLabel->text() != warning)
        m_warningLabel->setText(warning);
    // The icon is made when the first warning needs it and reused afterwards.
    if (m_warningIconView->pixmap().isNull()) {
        const QImage mark = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FlatWarningMark"));
        // Scaled in device pixels and then marked with the ratio: at ratio 2 the mark fits into 48
        // by 48 pixels and takes up 24 by 24 on screen, sharp instead of enlarged.
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(mark.scaled(
            QSize(warningIconSize, warningIconSize) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        m_warningIconView->setPixmap(pixmap);
    }
    m_warningLabel->show();
    m_warningIconView->show();
}

void DiagramEditViewPageConfiguration::pagesCountDidChange()
{
    DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr;
    if (container) {
        // Page size and scaling are passed back unchanged; only the counts are new. Both are read
        // from the menus, as this handler serves either one.
        container->setPageSize(container->pageSize(), container->pageScalingFactor(),
            m_pagesCountXPopupButton->currentData().toInt(), m_pagesCountYPopupButton->currentData().toInt());
        // Zooms after the counts are stored, so that the fit is worked out for the new pages.
        zoomToFit();
    }
    pagesHaveBeenUpdated();
}

void DiagramEditViewPageConfiguration::sizeToFitAndCenterOnPages()
{
    DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr;
    if (!container)
        return;
    container->scaleToFitAllObjectsAndPagesOnUserEnteredPagesCountAndIncreaseYPagesToFitChart(false);
    // Has to follow the scaling, which changes what there is to fit.
    zoomToFit();
}

void DiagramEditViewPageConfiguration::zoomToFit()
{
    if (!m_editView || !m_editView->delegate())
        return;
    // The zoom limits come from the delegate, so without one the zoom stays as it is. The maximum
    // is passed before the minimum.
    DiagramViewDelegateProtocol *delegate = m_editView->delegate();
    m_editView->setZoomFactorToFitWithMaxZoomFactor(
        delegate->maximumZoomFactor(), delegate->minimumZoomFactor(), DiagramView::FitWholeChart);
}

// Finds the document through a property on the top-level window. The result is null while the view
// sits in a window without that property, so callers must check it.
WindowDocument *DiagramEditViewPageConfiguration::document() const
{
    QWidget *top = window();
    return top ? qobject_cast<WindowDocument *>(
               top->property(ResponderChain::documentPropertyName).value<QObject *>())
               : nullptr;
}

void DiagramEditViewPageConfiguration::pageSetup()
{
    WindowDocument *owner = document();
    if (!owner)
        return;
    // A chart that is absent or has no valid print format yet does not stop the dialog; it then
    // opens with the document's current print settings.
    DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr;
    // The dialog starts from the format this chart was last printed with.
    if (container && container->lastUsedPrintInfo().isValid())
        owner->setPrintInfo(container->lastUsedPrintInfo());
    owner->runPageLayout();
}

// A tick is a complete change in itself, so this handler and the two after it store it directly,
// without the EditingRun that the slider needs.
void DiagramEditViewPageConfiguration::omitEmptyPagesCheckBoxDidChange()
{
    if (DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr)
        container->setOmitEmptyPagesWhenPrintingOrExporting(m_omitEmptyPagesCheckBox->isChecked());
}

void DiagramEditViewPageConfiguration::printPageNumbersCheckBoxDidChange()
{
    if (DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr)
        container->setPrintPageNumber(m_printPageNumbersCheckBox->isChecked());
}

void DiagramEditViewPageConfiguration::printCutMarksCheckBoxDidChange()
{
    if (DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr)
        container->setPrintCutMarks(m_printCutMarksCheckBox->isChecked());
}

// Takes the number from the slider, not the chart, so the slider must be set first.
void DiagramEditViewPageConfiguration::showPageOverlap()
{
    m_printPageOverlapValueLabel->setText(
        LF(Table, "_DiagramEditViewPageConfiguration_PageOverlapPoints", m_printPageOverlapSlider->value()));
}

void DiagramEditViewPageConfiguration::printPageOverlapSliderDidChange()
{
    // Updates the label even when there is no chart to write to.
    showPageOverlap();
    // One drag of the slider is one step to undo.
    const EditingRun::Scope run(
        m_printPageOverlapSlider, text("_DiagramEditViewPageConfiguration_PageOverlap"));
    // run lasts until the method returns, so the chart is changed inside it. It is keyed by the
    // slider, the same key the press and release handlers pass to EditingRun::end().
    if (DiagramObjectsContainer *container = m_editView ? m_editView->objectsContainer() : nullptr)
        container->setPageOverlapPoints(m_printPageOverlapSlider->value());
}
