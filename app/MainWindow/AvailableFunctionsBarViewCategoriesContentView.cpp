/*
 * Shows the functions of one category as a row of buttons and turns clicks into changes of the
 * path. rebuild() makes one button per function, layoutViews() describes them as cells to the
 * static layoutCells() and applies the answer, and updateSelectionStatesOfViews() then marks the
 * button whose name equals m_selectedPaneName. That name comes from the last entry of the path, so
 * a click does not select anything itself: it replaces the path, and the selection follows when
 * the view is updated with the container. Functions that end up in m_hidden are offered in a
 * popover behind the more button.
 */
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"

#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewFunctionView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewMoreView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MoreAvailableFunctionsWidget.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <cmath>

AvailableFunctionsBarViewCategoriesContentView::AvailableFunctionsBarViewCategoriesContentView(
    const QRect &frame, AvailableFunctionsBarView *bar, PaneCategory *category)
    : AvailableFunctionsBarViewBaseContentView(frame, bar)
    , m_category(category)
{
    if (category)
        connect(category, &PaneCategory::functionsChanged, this,
            &AvailableFunctionsBarViewCategoriesContentView::rebuild);
    rebuild();
}

AvailableFunctionsBarViewCategoriesContentView::~AvailableFunctionsBarViewCategoriesContentView()
{
    // The popover is created without this view as parent and its commit action targets this view,
    // so it has to be torn down before the view goes.
    if (m_moreWidget)
        m_moreWidget->teardown();
}

AvailableFunctionsBarViewCategoriesContentViewMoreView *
AvailableFunctionsBarViewCategoriesContentView::moreFunctionView() const
{
    return m_moreView;
}

MoreAvailableFunctionsWidget *
AvailableFunctionsBarViewCategoriesContentView::moreAvailableFunctionsWidget() const
{
    return m_moreWidget;
}

QColor AvailableFunctionsBarViewCategoriesContentView::customTintColor() const
{
    return m_category ? m_category->color() : QColor();
}

// Falls back on the base's tint without a category, where customTintColor() answers an invalid
// colour.
QColor AvailableFunctionsBarViewCategoriesContentView::backgroundTint() const
{
    return m_category ? m_category->color() : AvailableFunctionsBarViewBaseContentView::backgroundTint();
}

// A missing bar, controller or package counts as writable, so functions that need write access are
// then laid out like the others.
bool AvailableFunctionsBarViewCategoriesContentView::isReadOnly() const
{
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    PathPaneContainerController *controller = bar ? bar->pathPaneContainerController() : nullptr;
    CoreDataPackageController *package = controller ? controller->coreDataPackageController() : nullptr;
    return package && package->isInReadOnlyMode();
}

// The lists hold plain pointers, so they are cleared together with the deleted buttons. The more
// button survives, and the selection comes back because layoutViews() ends by comparing the new
// buttons with the remembered pane name.
void AvailableFunctionsBarViewCategoriesContentView::rebuild()
{
    qDeleteAll(m_functionViews);
    m_functionViews.clear();
    m_visible.clear();
    m_hidden.clear();
    if (m_category) {
        for (PaneCategoryFunction *function : m_category->orderedFunctions()) {
            auto *view =
                new AvailableFunctionsBarViewCategoriesContentViewFunctionView(QRect(), function, this);
            view->show();
            m_functionViews.append(view);
        }
    }
    layoutViews();
}

// Pure geometry without widgets; the indexes in the result are those of cells. Disabled cells go
// to the hidden list, which alone is enough to bring up the more button. A cell that needs write
// access is put in neither list in read-only mode, so it is not offered in the popover either.
AvailableFunctionsBarViewCategoriesContentView::Layout
AvailableFunctionsBarViewCategoriesContentView::layoutCells(
    const QList<Cell> &cells, int moreRequiredWidth, bool readOnly, const QSize &size)
{
    const int w = size.width();
    const int h = size.height() - 1; // the bar's hairline stays clear
    Layout layout;
    layout.frames.resize(cells.size());

    int x = 2;
    bool anyAuxiliary = false;
    int available = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells.at(i);
        if (cell.auxiliary) {
            layout.frames[i] = QRect(x, 0, cell.requiredWidth, h);
            x += cell.requiredWidth;
            anyAuxiliary = true;
        } else if (cell.enabled && !(cell.readWriteOnly && readOnly)) {
            ++available;
        }
    }
    const int left = anyAuxiliary ? x : 0;
    const int room = w - left;

    // Auxiliary cells and hidden enabled cells count as used slots too, so the row keeps room.
    int c = 0;
    int n = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells.at(i);
        if (cell.auxiliary) {
            ++n;
            continue;
        }
        if (cell.readWriteOnly && readOnly) {
            if (cell.enabled)
                ++n;
            continue;
        }
        // The width all shown cells would share if this one joined them. It becomes c only when
        // the cell is accepted, so a wide cell that ends up hidden does not widen the row.
        const int k = cell.enabled ? std::max(c, cell.requiredWidth) : c;
        const bool last = i == cells.size() - 1;
        // Unless the cell is the last, one more slot must stay free for the more button. Three
        // enabled cells of 100 fit a room of 300, since the last needs no spare slot; in 299 the
        // second fails on 3 * 100, the third fails too, and both move behind the more button.
        if (cell.enabled && (n + 1) * k <= room && (last || (n + 2) * k <= room)) {
            layout.visible.append(i);
            c = k;
        } else {
            layout.hidden.append(i);
            layout.moreVisible = true;
        }
        if (cell.enabled)
            ++n;
    }
    if (layout.moreVisible) {
        c = std::max(c, moreRequiredWidth);
        // A more button wider than the cells widens them all; give up cells until the row fits
        // again rather than run them under the auxiliary buttons or off the strip.
        while (!layout.visible.isEmpty() && (int(layout.visible.size()) + 1) * c > room) {
            // With a room of 250, three shown cells of 60, a disabled fourth and a more button of
            // 90, four slots need 360 and three need 270, so cells 2 and 1 are given up and two
            // slots of 90 remain. The sorted insert keeps the hidden indexes, and so the popover,
            // in strip order.
            const int last = layout.visible.takeLast();
            layout.hidden.insert(std::lower_bound(layout.hidden.begin(), layout.hidden.end(), last), last);
        }
    }

    const int shown = int(layout.visible.size()) + (layout.moreVisible ? 1 : 0);
    int x0;
    // The row is centred on the whole strip only if it then clears the auxiliary buttons, and
    // otherwise in the room to their right. With w 620, left 202 and three cells of 100, centring
    // on the strip would start at 160, under the auxiliary buttons; 620 - 404 is less than 300, so
    // the row starts at 261.
    if (shown * c == available * c && w - 2 * left >= available * c)
        x0 = w / 2 - (available * c) / 2;
    else
        x0 = int(left + (w - left) / 2.0 - (shown * c) / 2);
    for (int i : std::as_const(layout.visible)) {
        layout.frames[i] = QRect(x0, 0, c, h);
        x0 += c;
    }
    if (layout.moreVisible)
        layout.moreFrame = QRect(x0, 0, c, h);
    layout.cellWidth = c;
    return layout;
}

void AvailableFunctionsBarViewCategoriesContentView::layoutViews()
{
    QList<Cell> cells;
    for (auto *view : std::as_const(m_functionViews)) {
        PaneCategoryFunction *function = view->paneCategoryFunction();
        Cell cell;
        cell.requiredWidth = view->requiredWidth();
        cell.auxiliary = function && function->isAuxiliaryFunction();
        cell.enabled = !function || function->enabled();
        cell.readWriteOnly = function && function->onlyAvailableInReadWriteDatabaseMode();
        cells.append(cell);
    }
    if (m_moreView)
        m_moreView->hide();
    // The more button is created only once it is needed; until then a temporary one without a
    // strip supplies the width.
    const int moreWidth = m_moreView
        ? m_moreView->requiredWidth()
        : AvailableFunctionsBarViewCategoriesContentViewMoreView(QRect(), nullptr).requiredWidth();
    const Layout layout = layoutCells(cells, moreWidth, isReadOnly(), size());

    m_visible.clear();
    m_hidden.clear();
    for (int i = 0; i < m_functionViews.size(); ++i) {
        auto *view = m_functionViews.at(i);
        // Auxiliary buttons are shown whatever the room or their enabled state, but are left out
        // of m_visible. A button in neither index list is just hidden.
        const bool shown = cells.at(i).auxiliary || layout.visible.contains(i);
        if (layout.hidden.contains(i))
            m_hidden.append(view);
        if (shown) {
            view->setGeometry(layout.frames.at(i));
            if (!cells.at(i).auxiliary)
                m_visible.append(view);
        }
        view->setVisible(shown);
    }
    if (layout.moreVisible) {
        if (!m_moreView)
            m_moreView = new AvailableFunctionsBarViewCategoriesContentViewMoreView(QRect(), this);
        m_moreView->setGeometry(layout.moreFrame);
        m_moreView->show();
        m_visible.append(m_moreView);
    }
    // Must come after m_hidden is filled, because the more button is drawn selected when the
    // selected function is in that list.
    updateSelectionStatesOfViews();
}

// An empty pane name selects nothing. The result covers the function buttons; the more button is
// updated without counting.
bool AvailableFunctionsBarViewCategoriesContentView::updateSelectionStatesOfViews()
{
    bool changed = false;
    AvailableFunctionsBarViewCategoriesContentViewFunctionView *lastSelected = nullptr;
    for (auto *view : std::as_const(m_functionViews)) {
        PaneCategoryFunction *function = view->paneCategoryFunction();
        const bool selected = function && !m_selectedPaneName.isEmpty()
            && function->functionPaneDescription().functionPaneName() == m_selectedPaneName;
        if (view->isSelected() != selected) {
            view->setIsSelected(selected);
            changed = true;
        }
        if (selected)
            lastSelected = view;
    }
    // The function on screen sits in the popover.
    if (m_moreView)
        m_moreView->setIsSelected(lastSelected && m_hidden.contains(lastSelected));
    return changed;
}

// Hidden buttons carry the selection too, so the popover can be given the current function even
// when that function is listed in it.
PaneCategoryFunction *
AvailableFunctionsBarViewCategoriesContentView::currentlySelectedFunctionPaneCategory() const
{
    for (auto *view : m_functionViews) {
        if (view->isSelected())
            return view->paneCategoryFunction();
    }
    return nullptr;
}

void AvailableFunctionsBarViewCategoriesContentView::functionViewHasBeenClicked(
    BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView *view)
{
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    FunctionPaneDescriptionsContainer *path = bar ? bar->currentFunctionPaneDescriptionsContainer() : nullptr;
    if (!path || !view)
        return;
    if (view == m_moreView) {
        QList<PaneCategoryFunction *> functions;
        for (auto *hidden : std::as_const(m_hidden)) {
            if (hidden->paneCategoryFunction())
                functions.append(hidden->paneCategoryFunction());
        }
        // An earlier popover is torn down first, so that just one is attached to the strip.
        if (m_moreWidget)
            m_moreWidget->teardown();
        m_moreWidget = new MoreAvailableFunctionsWidget(functions, currentlySelectedFunctionPaneCategory());
        m_moreWidget->setCommitTargetAndAction(
            this, &AvailableFunctionsBarViewCategoriesContentView::moreAvailableFunctionsWidgetDidCommit);
        m_moreWidget->showAttachedToView(m_moreView, QSizeF(0, 0), BaseFloatingWidget::MaxYEdge);
        return;
    }
    auto *functionView = qobject_cast<AvailableFunctionsBarViewCategoriesContentViewFunctionView *>(view);
    PaneCategoryFunction *function = functionView ? functionView->paneCategoryFunction() : nullptr;
    if (!function)
        return;
    const FunctionPaneDescription description = function->functionPaneDescription();
    const FunctionPaneDescriptionList &current = path->functionPaneDescriptions();
    // Nothing to do if the path already consists of this function alone. With a path of A then B,
    // a click on A still goes through and shortens the path to A.
    if (current.size() <= 1 && !current.isEmpty()
        && current.first().functionPaneName() == description.functionPaneName())
        return;
    path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions({description}, true);
}

// Closing the popover without a selected function leaves the path as it is.
void AvailableFunctionsBarViewCategoriesContentView::moreAvailableFunctionsWidgetDidCommit(
    BaseFloatingWidget *widget)
{
    auto *more = qobject_cast<MoreAvailableFunctionsWidget *>(widget);
    PaneCategoryFunction *function = more ? more->selectedPaneCategoryFunction() : nullptr;
    AvailableFunctionsBarView *bar = availableFunctionsBarView();
    FunctionPaneDescriptionsContainer *path = bar ? bar->currentFunctionPaneDescriptionsContainer() : nullptr;
    if (function && path)
        path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {function->functionPaneDescription()}, true);
}

bool AvailableFunctionsBarViewCategoriesContentView::updateWithFunctionPaneDescriptionsContainer(
    FunctionPaneDescriptionsContainer *container, PaneCategory *category, bool *changed)
{
    // Categories are compared by identifier, not by pointer. On a mismatch the remembered pane
    // name and *changed stay untouched.
    if (!category || !m_category || category->identifier() != m_category->identifier())
        return false;
    m_selectedPaneName = container && !container->functionPaneDescriptions().isEmpty()
        ? container->functionPaneDescriptions().last().functionPaneName()
        : QString();
    const bool selectionChanged = updateSelectionStatesOfViews();
    if (changed)
        *changed = selectionChanged;
    return true;
}

void AvailableFunctionsBarViewCategoriesContentView::willOrderOut()
{
    for (auto *view : std::as_const(m_functionViews))
        view->categoriesContentViewWillOrderOut();
    if (m_moreView)
        m_moreView->categoriesContentViewWillOrderOut();
}

void AvailableFunctionsBarViewCategoriesContentView::updateForChangedDisabledFunctionPaneDescriptions()
{
    // layoutViews() reads the enabled state of each function afresh, so the existing buttons can
    // be kept.
    layoutViews();
}
