/*
 * Runs the window in which one chart is edited and written back to its saved chart. The
 * constructor takes over the object container and builds the window, edit view and sidebar;
 * windowDidLoad then lays out pages, fills the toolbar and panes and installs the undo manager.
 * Toolbar buttons, menu actions and keys end in methods that change the container or the view, and
 * delegate calls and signals come back to refresh toolbar, slider and panes. Closing is asked in
 * askBeforeClosing; saveChanges or discardChanges gives the answer later and closes the window.
 */
#include "app/FunctionPanes/Charts/DiagramEditWindowController.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/FunctionPanes/Charts/DiagramEditViewPageConfiguration.h"
#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"
#include "app/FunctionPanes/Charts/DiagramExportPanels.h"
#include "app/MainWindow/EditsInReadOnlyDatabase.h"
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramBoxObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/DiagramTextObject.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/Widgets/ResponderChain.h"

#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

// The argument types have to match the constructor's in number and order, since the registry
// passes them on to it; change both together.
KW_REGISTER_CLASS(DiagramEditWindowController, WindowController, DiagramObjectsContainer *,
    ManagedObjectContext *, SavedChart *, QString, BaseDiagramGenerator *)

namespace {
constexpr char Table[] = "DiagramEditor";
// The undo, redo and close names are matched whole, colon included, in respondsToAction and
// performAction.
constexpr char UndoAction[] = "undo:";
constexpr char RedoAction[] = "redo:";
constexpr char CloseAction[] = "performClose:";
constexpr char PrintAction[] = "printDocument:";

QString editorText(const char *key)
{
    return L(Table, key);
}

QImage image(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name));
}
} // namespace

// MARK: window

DiagramEditWindow::DiagramEditWindow(DiagramEditWindowController *controller)
    : ControlledEditorWindow([guarded = QPointer<DiagramEditWindowController>(
                                  controller)] { return !guarded || guarded->windowShouldClose(); },
        [guarded = QPointer<DiagramEditWindowController>(controller)] {
            // Both callbacks hold the controller through a QPointer: once it has gone, loading
            // does nothing and the question whether to close is answered with yes.
            if (guarded)
                guarded->windowDidLoad();
        })
{
    setObjectName(QStringLiteral("DiagramEditWindow"));
    resize(900, 640);
}

// MARK: controller

DiagramEditWindowController::DiagramEditWindowController(DiagramObjectsContainer *container,
    ManagedObjectContext *context, SavedChart *savedChart, const QString &proposedName,
    BaseDiagramGenerator *generator)
    : m_container(container)
    , m_context(context)
    , m_savedChart(savedChart)
    , m_proposedName(proposedName)
    // The generator belongs to its pane, which may go while the editor stays: only its answer is kept.
    , m_generatorFillsPagesAcross(
          generator && generator->updatePaginationToFitXAndIncreaseYPagesWhenFirstStartEditing())
{
    // The editor owns the chart it edits.
    if (m_container)
        m_container->setParent(this);
    // The given context only fills a gap; a container that already has a context keeps its own.
    if (m_container && context && !m_container->managedObjectContext())
        m_container->setManagedObjectContext(context);
    // From here on the container can report changes, well before windowDidLoad, so the handlers
    // check for the pane and the slider, which do not exist yet.
    if (m_container)
        m_container->addDelegate(this);
    // The registration names no sender; printInfoChanged reads the layout from this window's own
    // document. The destructor ends the observation.
    m_printInfoObserver = NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(WindowDocumentKeys::PrintInfoChanged),
        [this](const Notification &) { printInfoChanged(); });

    m_window = new DiagramEditWindow(this);
    // Lets the responder chain get from the window to this controller.
    m_window->setProperty(ResponderChain::windowControllerPropertyName, QVariant::fromValue<QObject *>(this));
    m_editView = new DiagramEditView;
    m_editView->setObjectName(QStringLiteral("editView"));
    m_editView->setDelegate(this);
    m_editView->setEditDelegate(this);
    // The chart takes what the window gains; the sidebar keeps its width.
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("editorSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_editView);
    m_sidebarView = new DiagramEditViewSidebar;
    splitter->addWidget(m_sidebarView);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({640, 260});
    m_window->setCentralWidget(splitter);
    m_window->setWindowTitle(windowTitle());
    connect(m_editView, &DiagramEditView::selectedObjectsChanged, this,
        &DiagramEditWindowController::selectionChanged);
}

DiagramEditWindowController::~DiagramEditWindowController()
{
    // What could call back is cut first: the observer, both delegate roles and the container's
    // delegate entry. The view lets go of the container before either is deleted, and the window
    // with its view goes before the container. The container is a child of this object, but
    // deleting it here fixes that order instead of leaving it to QObject.
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_editView)
        m_editView->setDelegate(nullptr);
    if (m_editView)
        m_editView->setEditDelegate(nullptr);
    if (m_container) {
        m_container->removeDelegate(this);
        if (m_editView)
            m_editView->setObjectsContainer(nullptr);
    }
    delete m_window.data();
    delete m_container.data();
}

WindowDocument *DiagramEditWindowController::document() const
{
    // Read from the window's property on each call and not kept, so the answer is null until the
    // window belongs to a document and follows it afterwards.
    return m_window ? qobject_cast<WindowDocument *>(
               m_window->property(ResponderChain::documentPropertyName).value<QObject *>())
                    : nullptr;
}

QString DiagramEditWindowController::windowTitle() const
{
    // The database's name, as the document shows it; before the window belongs to one, the chart's.
    WindowDocument *owner = document();
    // completeBaseName drops only the last suffix, so a file called Family.v2.db gives
    // "Family.v2".
    QString name =
        owner && !owner->fileURL().isEmpty() ? QFileInfo(owner->fileURL()).completeBaseName() : QString();
    // The saved chart's title comes before the proposed name, and the common text for unnamed
    // things is the last resort.
    if (name.isEmpty())
        name = m_savedChart && !m_savedChart->title().isEmpty() ? m_savedChart->title() : m_proposedName;
    if (name.isEmpty())
        name = L("CoreCommon", "_Common_UnnamedTitle");
    return LF(Table, "_DiagramEditorWindowTitle", name);
}

void DiagramEditWindowController::windowDidLoad()
{
    // The setup runs once, however often the window reports that it has loaded. Without a
    // container the flag stays unset, so nothing counts as loaded.
    if (m_didLoad || !m_container)
        return;
    m_didLoad = true;
    // Set again because the document, and with it the database's name, may be known by now.
    m_window->setWindowTitle(windowTitle());
    m_container->setPaginationEnabled(true);
    // A container with valid page information keeps its pages and scale; only one without it is
    // laid out here.
    if (!m_container->paginationInformationIsValid()) {
        WindowDocument *owner = document();
        // A default QPageLayout is invalid, so a missing document and a document without a usable
        // layout both end in the A4 fallback. Its margins are in points, the unit QPageLayout
        // takes by default: 36 of 72 to the inch is half an inch.
        QPageLayout layout = owner ? owner->printPageLayout() : QPageLayout();
        if (!layout.isValid())
            layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36));
        // The page size has to be set before the chart can be fitted to the pages, so this comes
        // before the scaling.
        m_container->configurePageSettingsFromPrintInfo(layout);
        m_container->scaleToFitAllObjectsAndPagesOnUserEnteredPagesCountAndIncreaseYPagesToFitChart(
            m_generatorFillsPagesAcross);
    }
    // The zoom slider is made in here and zoomFactorChanged sets it below, so the toolbar has to
    // come before the first fit.
    buildToolbar();
    m_editView->setObjectsContainer(m_container);
    m_editView->setZoomFactorToFitWithMaxZoomFactor(
        maximumEditZoomFactor, minimumEditZoomFactor, DiagramView::FitWholeChart);
    zoomFactorChanged();
    // The inspector first, the page settings second and in front.
    m_inspectorView = ClassRegistry::create<DiagramEditViewSidebarBaseContentView, DiagramEditView *>(
        QStringLiteral("DiagramEditViewInspector"), m_editView.data());
    if (m_inspectorView)
        m_sidebarView->addContentView(m_inspectorView);
    // The registry creates the pane by its class name and returns the base type. The cast gives
    // access to pagesHaveBeenUpdated and loadControlsFromContainer, which the base lacks; if it
    // yields null, the editor runs without this pane.
    m_pageConfiguration = qobject_cast<DiagramEditViewPageConfiguration *>(
        ClassRegistry::create<DiagramEditViewSidebarBaseContentView, DiagramEditView *>(
            QStringLiteral("DiagramEditViewPageConfiguration"), m_editView.data()));
    if (m_pageConfiguration) {
        m_sidebarView->addContentView(m_pageConfiguration);
        m_sidebarView->setFrontContentView(m_pageConfiguration);
    }
    selectionChanged();
    // The editor's own undo: Undo is off until the first edit.
    auto *undo = new UndoManager;
    connect(undo, &UndoManager::didCloseUndoGroup, this, &DiagramEditWindowController::validateToolbarItems);
    connect(undo, &UndoManager::didUndo, this, &DiagramEditWindowController::validateToolbarItems);
    connect(undo, &UndoManager::didRedo, this, &DiagramEditWindowController::validateToolbarItems);
    // Installed only after the page layout and the first fit, so these leave no step in this
    // manager. hasUnsavedEdits takes canUndo as its sign of an edit, and a step recorded during
    // setup would make an untouched chart count as changed.
    m_container->setUndoManager(undo);
    validateToolbarItems();
    m_editView->setFocus();
    // The view has its size once the window is laid out: fit again then.
    QTimer::singleShot(0, this, [this] {
        // Passing this as context drops the call if the controller is destroyed first; the view is
        // checked on its own because it can go earlier with the window.
        if (m_editView)
            sizeToFit();
    });
}

// MARK: toolbar

void DiagramEditWindowController::addValidatedToolbarItem(
    ToolbarItemCustomViewValidationToolbarItem *item, const QString &label)
{
    // Each call of the item's validate comes back to validateToolbarItem, which holds the rules
    // for all buttons in one place.
    item->setValidator(
        [this](ToolbarItemCustomViewValidationToolbarItem *it) { return validateToolbarItem(it); });
    addToolbarItem(item, label);
}

ToolbarItemCustomViewValidationToolbarItem *DiagramEditWindowController::addToolbarButton(
    const char *identifier, const char *labelKey, const char *imageName,
    void (DiagramEditWindowController::*action)())
{
    // The identifier is more than a name: validateToolbarItem picks the rule by it and
    // validateToolbarItems finds the label by it. A button renamed here without them would stay
    // enabled at all times.
    auto *item = ToolbarItemCustomViewValidationToolbarItem::toolbarButtonItem(
        QString::fromLatin1(identifier), image(imageName), QString(), [this, action] { (this->*action)(); },
        this);
    addValidatedToolbarItem(item, editorText(labelKey));
    return item;
}

void DiagramEditWindowController::buildToolbar()
{
    createToolbar(m_window, QStringLiteral("DiagramEditWindowToolbar"));

    auto *add = ToolbarItemCustomViewValidationToolbarItem::toolbarPopupItem(
        QStringLiteral("Add"), image("ToolbarAddDiagramObject"), QString(),
        [this] {
            // Each call builds a new menu. It is returned without a parent, so its release lies
            // with the caller. The connections have this controller as receiver and end with it.
            auto *menu = new QMenu;
            QAction *text = menu->addAction(editorText("_DiagramEditorToolbar_AddText"));
            text->setObjectName(QStringLiteral("addTextObject"));
            connect(text, &QAction::triggered, this, &DiagramEditWindowController::addTextObject);
            menu->addSeparator();
            QAction *line = menu->addAction(editorText("_DiagramEditorToolbar_AddLine"));
            line->setObjectName(QStringLiteral("addLineObject"));
            connect(line, &QAction::triggered, this, &DiagramEditWindowController::addLineObject);
            QAction *arrow = menu->addAction(editorText("_DiagramEditorToolbar_AddArrowLine"));
            arrow->setObjectName(QStringLiteral("addLineArrowObject"));
            connect(arrow, &QAction::triggered, this, &DiagramEditWindowController::addLineArrowObject);
            menu->addSeparator();
            QAction *box = menu->addAction(editorText("_DiagramEditorToolbar_AddBox"));
            box->setObjectName(QStringLiteral("addBoxObject"));
            connect(box, &QAction::triggered, this, &DiagramEditWindowController::addBoxObject);
            return menu;
        },
        this);
    addValidatedToolbarItem(add, editorText("_DiagramEditorToolbar_Add"));
    addToolbarButton("Delete", "_DiagramEditorToolbar_DeleteObjects", "ToolbarDelete",
        &DiagramEditWindowController::deleteSelectedObjects);
    addToolbarFlexibleSpace();
    addToolbarButton("Undo", "_DiagramEditorToolbar_Undo", "ToolbarUndo", &DiagramEditWindowController::undo);
    addToolbarFlexibleSpace();
    addToolbarButton("BringToFront", "_DiagramEditorToolbar_BringToFront", "ToolbarSendToFront",
        &DiagramEditWindowController::bringToFront);
    addToolbarButton("SendToBack", "_DiagramEditorToolbar_SendToBack", "ToolbarSendToBack",
        &DiagramEditWindowController::sendToBack);
    addToolbarFlexibleSpace();

    // The zoom is made once.
    m_zoomSlider = new QSlider(Qt::Horizontal);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setFixedSize(150, 20);
    // QSlider holds whole numbers only, so zoom factors are multiplied by zoomSliderSteps and
    // rounded. With 100 steps, for instance, a zoom of 0.25 is stored as 25, and zoomSliderChanged
    // divides it back to 0.25.
    m_zoomSlider->setRange(int(std::lround(minimumEditZoomFactor * zoomSliderSteps)),
        int(std::lround(maximumEditZoomFactor * zoomSliderSteps)));
    m_zoomSlider->setTracking(true);
    m_zoomSlider->setToolTip(
        L("BaseReportAndDiagramPanes", "_BaseDiagramFunctionPaneController_ZoomSliderToolTip"));
    // Connected after setRange, which can move the value from 0 up to the minimum; that move must
    // not reach the view as a zoom chosen by the user.
    connect(m_zoomSlider, &QSlider::valueChanged, this, &DiagramEditWindowController::zoomSliderChanged);
    auto *zoom = new ToolbarItemCustomViewValidationToolbarItem(QStringLiteral("Zoom"), m_zoomSlider, this);
    // The zoom does not validate itself: it is added without a validator.
    registerToolbarItem(zoom);
    {
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("ZoomCell"));
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(4, 5, 4, 2);
        layout->setSpacing(3);
        layout->addWidget(m_zoomSlider, 0, Qt::AlignHCenter);
        // This label gets no object name, so validateToolbarItems finds no "ZoomLabel" in the cell
        // and leaves the text as it is.
        auto *text = new QLabel(editorText("_DiagramEditorToolbar_Zoom"));
        QFont font = text->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        text->setFont(font);
        layout->addWidget(text, 0, Qt::AlignHCenter);
        toolbar()->addWidget(cell);
    }
    addToolbarButton("SizeToFit", "_DiagramEditorToolbar_SizeToFit", "ToolbarSizeToFit",
        &DiagramEditWindowController::sizeToFit);
    addToolbarFlexibleSpace();
    addToolbarButton("SaveAsPNG", "_DiagramEditorToolbar_SaveAsPNG", "ToolbarSaveAsPNG",
        &DiagramEditWindowController::saveAsPNG);
    addToolbarButton("SaveAsPDF", "_DiagramEditorToolbar_SaveAsPDF", "ToolbarSaveAsPDF",
        &DiagramEditWindowController::saveAsPDF);
    addToolbarFlexibleSpace();
    addToolbarButton(
        "Print", "_DiagramEditorToolbar_Print", "ToolbarPrint", &DiagramEditWindowController::print);
}

bool DiagramEditWindowController::validateToolbarItem(ToolbarItemCustomViewValidationToolbarItem *item) const
{
    // A null item gives an empty identifier and ends in true, as does an item without a rule
    // below.
    const QString identifier = item ? item->itemIdentifier() : QString();
    if (identifier == QLatin1String("Delete") || identifier == QLatin1String("BringToFront")
        || identifier == QLatin1String("SendToBack"))
        return m_editView && !m_editView->selectedObjects().isEmpty();
    if (identifier == QLatin1String("Undo")) {
        UndoManager *undo = m_container ? m_container->undoManager() : nullptr;
        return undo && undo->canUndo();
    }
    return true;
}

void DiagramEditWindowController::validateToolbarItems()
{
    for (ToolbarItemCustomViewValidationToolbarItem *item : toolbarItems()) {
        // Validation comes first because the label copies the item's enabled state. The label is
        // looked up by name in the cell around the item's view: "Undo" looks for "UndoLabel".
        item->validate();
        // The label greys with its item.
        if (QWidget *cell = item->view() ? item->view()->parentWidget() : nullptr) {
            if (auto *label = cell->findChild<QLabel *>(item->itemIdentifier() + QStringLiteral("Label")))
                label->setEnabled(item->isEnabled());
        }
    }
}

// MARK: reports

void DiagramEditWindowController::selectionChanged()
{
    // Something selected: the inspector shows it. An empty selection leaves the pane in front.
    if (m_sidebarView && m_inspectorView && m_editView && !m_editView->selectedObjects().isEmpty())
        m_sidebarView->setFrontContentView(m_inspectorView);
    // Delete, BringToFront and SendToBack depend on the selection, so they are checked again also
    // when it has become empty.
    validateToolbarItems();
}

void DiagramEditWindowController::objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &)
{
    // An edit can change whether there is something to undo; which objects changed does not matter
    // here.
    validateToolbarItems();
}

void DiagramEditWindowController::pagesDidChange()
{
    // The pane is null until windowDidLoad has created it, and page changes can be reported before
    // that.
    if (m_pageConfiguration)
        m_pageConfiguration->pagesHaveBeenUpdated();
}

void DiagramEditWindowController::zoomFactorChanged()
{
    if (!m_zoomSlider || !m_editView)
        return;
    // Without the blocker, setValue would emit valueChanged and zoomSliderChanged would set the
    // view to the rounded step. With 100 steps a fitted zoom of 0.437 shows as 44 and would be
    // pushed back as 0.44, so the chart would no longer fit exactly.
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(std::lround(m_editView->zoomFactor() * zoomSliderSteps)));
}

void DiagramEditWindowController::printInfoChanged()
{
    // Only the page settings are taken over; the chart is not scaled to the pages again as it is
    // in windowDidLoad.
    WindowDocument *owner = document();
    if (owner && m_container)
        m_container->configurePageSettingsFromPrintInfo(owner->printPageLayout());
}

// MARK: actions

void DiagramEditWindowController::addNewObject(BaseDiagramObject *object)
{
    // The callers have checked container and view. The object must be in the container before the
    // view can move it to the front and select it. Emptying the selection first leaves the new
    // object as the only one selected, and selectionChanged then brings the inspector forward with
    // it.
    m_container->addDiagramObject(object);
    m_editView->bringObjectsToFront({object});
    m_editView->flushSelectedObjects();
    m_editView->addToSelectedObjects(object);
}

void DiagramEditWindowController::addTextObject()
{
    if (!m_container || !m_editView)
        return;
    const QPointF center = m_editView->centerOfCurrentViewRectInObjectSpace();
    auto *text = new DiagramTextObject;
    text->setText(editorText("_DiagramEditorToolbar_NewTextObjectText"));
    // Half the size is taken off the centre so that the object sits in the middle of what is
    // visible: centre (300, 200) and size 100 give a frame from (250, 150) to (350, 250).
    text->setFrame(
        QRectF(center.x() - newObjectSize / 2, center.y() - newObjectSize / 2, newObjectSize, newObjectSize));
    text->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(newTextFontSize));
    addNewObject(text);
}

void DiagramEditWindowController::addBoxObject()
{
    if (!m_container || !m_editView)
        return;
    const QPointF center = m_editView->centerOfCurrentViewRectInObjectSpace();
    auto *box = new DiagramBoxObject;
    // Centred in the visible part in the same way as a new text.
    box->setFrame(
        QRectF(center.x() - newObjectSize / 2, center.y() - newObjectSize / 2, newObjectSize, newObjectSize));
    box->setBackgroundColor(QColor::fromRgbF(0.5f, 0.75f, 1, 1));
    box->setBorderColor(QColor::fromRgbF(0, 0, 0, 0.5f));
    box->setBorderWidth(1);
    addNewObject(box);
}

void DiagramEditWindowController::addLineAndSetArrow(bool arrow)
{
    if (!m_container || !m_editView)
        return;
    const QPointF center = m_editView->centerOfCurrentViewRectInObjectSpace();
    const QRectF visible = m_editView->currentViewRectInObjectSpace();
    const double w = visible.width();
    const double h = visible.height();
    auto *line = new DiagramShapeLineObject;
    // The ends lie an eighth of the visible width and height either side of the centre, so the
    // line spans a quarter of each at any zoom. A visible area of 800 by 400 around (400, 200)
    // gives (300, 150) to (500, 250).
    DiagramShapeLineObjectPoint from = DiagramShapeLineObjectPoint::pointWithIdentifier(
        QStringLiteral("from"), QPointF(center.x() - w / 8, center.y() - h / 8), QRectF(), false);
    from.setBezierPathTrajectoryHint(QPointF(1, 0));
    line->addFromPoint(from);
    // The arrow choice goes to this end only, and its hint points the opposite way to the one at
    // the start.
    DiagramShapeLineObjectPoint to = DiagramShapeLineObjectPoint::pointWithIdentifier(
        QStringLiteral("to"), QPointF(center.x() + w / 8, center.y() + h / 8), QRectF(), arrow);
    to.setBezierPathTrajectoryHint(QPointF(-1, 0));
    line->addToPoint(to);
    line->setStyle(DiagramShapeLineObject::StraightStyle);
    addNewObject(line);
}

void DiagramEditWindowController::deleteSelectedObjects()
{
    // The button is off without a selection, but the Delete key also leads here, so the selection
    // can be empty.
    if (m_editView)
        m_editView->deleteDiagramObjects(m_editView->selectedObjects());
}

void DiagramEditWindowController::bringToFront()
{
    if (m_editView)
        m_editView->bringObjectsToFront(m_editView->selectedObjects());
}

void DiagramEditWindowController::sendToBack()
{
    if (m_editView)
        m_editView->sendObjectsToBack(m_editView->selectedObjects());
}

void DiagramEditWindowController::undo()
{
    // A step that reached many objects (the inspector's) is reported to the views once.
    if (UndoManager *undo = m_container ? m_container->undoManager() : nullptr; undo && undo->canUndo()) {
        m_container->beginChanges();
        undo->undo();
        m_container->endChanges();
    }
    // A step may have changed page settings, and the pane's controls do not follow by themselves,
    // so they are loaded again.
    if (m_pageConfiguration)
        m_pageConfiguration->loadControlsFromContainer();
    validateToolbarItems();
}

void DiagramEditWindowController::redo()
{
    // This toolbar has no Redo button; the action arrives through performAction. As in undo, the
    // whole step lies between beginChanges and endChanges.
    if (UndoManager *undo = m_container ? m_container->undoManager() : nullptr; undo && undo->canRedo()) {
        m_container->beginChanges();
        undo->redo();
        m_container->endChanges();
    }
    if (m_pageConfiguration)
        m_pageConfiguration->loadControlsFromContainer();
    validateToolbarItems();
}

void DiagramEditWindowController::zoomSliderChanged()
{
    // The cast makes this a floating-point division; whole numbers would cut a zoom below 1 down
    // to 0.
    if (m_editView && m_zoomSlider)
        m_editView->setZoomFactor(float(m_zoomSlider->value()) / zoomSliderSteps, false);
}

void DiagramEditWindowController::sizeToFit()
{
    if (!m_editView)
        return;
    m_editView->setZoomFactorToFitWithMaxZoomFactor(
        maximumEditZoomFactor, minimumEditZoomFactor, DiagramView::FitWholeChart);
    // The view chose the zoom itself, so the slider has to be brought into line.
    zoomFactorChanged();
}

void DiagramEditWindowController::saveAsPNG()
{
    DiagramExportPanels::saveAsPNG(m_window, m_container, m_savedChart ? m_savedChart->title() : QString());
}

void DiagramEditWindowController::saveAsPDF()
{
    // The PDF name falls back to the common text for unnamed things, while saveAsPNG passes an
    // empty title on as it is.
    QString name = m_savedChart ? m_savedChart->title() : QString();
    if (name.isEmpty())
        name = L("CoreCommon", "_Common_UnnamedTitle");
    DiagramExportPanels::saveAsPDF(m_window, m_container, name);
}

void DiagramEditWindowController::print()
{
    // The document does the printing; a window that belongs to none prints nothing.
    if (WindowDocument *owner = document())
        owner->printDocument();
}

void DiagramEditWindowController::pageSetup()
{
    ResponderChain::sendAction(QStringLiteral("runPageLayout:"), this, m_window);
}

QObject *DiagramEditWindowController::objectForPrinting()
{
    // Null until windowDidLoad has handed the container to the view.
    return m_editView ? m_editView->objectsContainer() : nullptr;
}

bool DiagramEditWindowController::respondsToAction(const QString &action) const
{
    // Keep this list in step with performAction: an action named here but not handled there would
    // be claimed and then do nothing.
    return action == QLatin1String(UndoAction) || action == QLatin1String(RedoAction)
        || action == QLatin1String(CloseAction);
}

void DiagramEditWindowController::performAction(const QString &action, QObject *)
{
    if (action == QLatin1String(UndoAction))
        undo();
    else if (action == QLatin1String(RedoAction))
        redo();
    else if (action == QLatin1String(CloseAction) && m_window)
        m_window->close();
}

bool DiagramEditWindowController::validateAction(const QString &action) const
{
    UndoManager *undo = m_container ? m_container->undoManager() : nullptr;
    // Undo and redo depend on the chart's own undo manager and are off while there is none;
    // closing falls through to true.
    if (action == QLatin1String(UndoAction))
        return undo && undo->canUndo();
    if (action == QLatin1String(RedoAction))
        return undo && undo->canRedo();
    return true;
}

bool DiagramEditWindowController::handleKeyDownEvent(QKeyEvent *event)
{
    // Backspace counts too, since the main delete key of some keyboards, such as Apple's, sends
    // it. True marks the key as handled, even if nothing was selected.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        deleteSelectedObjects();
        return true;
    }
    return false;
}

// MARK: closing

bool DiagramEditWindowController::savedChartIsInReadOnlyDatabase() const
{
    return EditsInReadOnlyDatabase::objectIsInReadOnlyDatabase(m_savedChart);
}

bool DiagramEditWindowController::askBeforeClosing()
{
    // True lets the window close at once. False keeps it open while a sheet waits for an answer,
    // which arrives later through saveChanges or discardChanges. Outside a read-only database the
    // sheet comes up whether or not anything was edited.
    if (savedChartIsInReadOnlyDatabase()) {
        // Nothing can be kept here: a chart left as it was closes at once; edits are not dropped
        // without a word.
        if (!hasUnsavedEdits())
            return true;
        askToDiscardInReadOnlyDatabase(editorText("_DiagramEditor_ReadOnlyMessageText"),
            editorText("_DiagramEditor_ReadOnlyInformativeText"));
        return false;
    }
    const QString title = m_savedChart ? m_savedChart->title() : QString();
    // The sheet offers the title the chart already has, and the proposed name for one without a
    // title.
    const QString name = !title.isEmpty() ? title : m_proposedName;
    auto *sheet = new CustomSaveSheetController(name);
    sheet->setMessageText(editorText("_DiagramEditor_SaveMessageText"));
    sheet->setInformativeText(editorText("_DiagramEditor_SaveInformativeText"));
    sheet->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SavedDiagramsMaskIcon")));
    openSaveSheet(sheet);
    return false;
}

void DiagramEditWindowController::saveChanges(CustomSaveSheetController *sheet)
{
    // The name is stored in a member because the overload without arguments also serves
    // keepUnsavedChangesWithoutAsking, which has no sheet.
    m_saveName = sheet ? sheet->saveName() : m_proposedName;
    saveChanges();
}

void DiagramEditWindowController::saveChanges()
{
    // With no chart to archive or no context to write to, the window closes as if the changes had
    // been discarded, so the close question still gets its answer.
    if (!m_container || !m_context) {
        discardChanges();
        return;
    }
    // A saved chart deleted while the editor was open is not written to; the edits go into a new
    // one instead.
    if (!m_savedChart || !m_savedChart->isAlive()) {
        m_savedChart = m_context->insertNew<SavedChart>();
        // The date is set only if the new object came without one, and an existing chart keeps its
        // date.
        if (m_savedChart && !m_savedChart->creationDate().isValid())
            m_savedChart->setCreationDate(QDateTime::currentDateTime());
    }
    if (!m_savedChart) {
        discardChanges();
        return;
    }
    // An empty name from the sheet falls back to the proposed one. Title and chart data go into
    // the managed object; this method does not save the context itself.
    m_savedChart->setTitle(!m_saveName.isEmpty() ? m_saveName : m_proposedName);
    SavedChartArchiveAndThumbnail::setDataWithDiagramObjectsContainer(m_savedChart, m_container);
    // The chart is archived before this point because close cuts the tie to the container. The
    // answer true then lets a waiting close go on.
    close();
    answerCloseReview(true);
}

void DiagramEditWindowController::discardChanges()
{
    close();
    // True means that the window may go, not that something was saved, so discarding gives the
    // same answer as saving.
    answerCloseReview(true);
}

bool DiagramEditWindowController::hasUnsavedEdits() const
{
    UndoManager *undo = m_container ? m_container->undoManager() : nullptr;
    // An edit counts as unsaved while it can be undone, so undoing every step makes the chart
    // count as untouched again. The undo steps are still there after close, when the user's
    // decision has been made; isClosing keeps them from counting once more.
    return !isClosing() && undo && undo->canUndo();
}

void DiagramEditWindowController::keepUnsavedChangesWithoutAsking()
{
    CoreDataPackageController *package = m_context ? m_context->coreDataPackageController() : nullptr;
    // Nothing is written without edits or into a read-only database. The package is asked as well,
    // which also covers a chart that has no saved object yet.
    if (!hasUnsavedEdits() || savedChartIsInReadOnlyDatabase() || (package && package->isInReadOnlyMode()))
        return;
    // The title is read only from a saved chart that still exists; saveChanges replaces a deleted
    // one.
    const QString title = m_savedChart && m_savedChart->isAlive() ? m_savedChart->title() : QString();
    m_saveName = !title.isEmpty() ? title : m_proposedName;
    // No sheet asks for a name on this path, so an empty one is replaced here.
    if (m_saveName.isEmpty())
        m_saveName = L("CoreCommon", "_Common_UnnamedTitle");
    // A sheet still open would ask about changes that are being saved now, so it goes first.
    dismissSaveSheet();
    saveChanges();
}

void DiagramEditWindowController::close()
{
    // From here on the container's changes are no longer reported to this controller.
    if (m_container)
        m_container->removeDelegate(this);
    // Set before the window closes, so that hasUnsavedEdits already answers no by then.
    setClosing();
    // Closing waits for the event loop, so the caller can still finish, answerCloseReview
    // included, before the window goes. With the window as context, the call is dropped if the
    // window is deleted first.
    if (m_window)
        QTimer::singleShot(0, m_window, &QWidget::close);
}
