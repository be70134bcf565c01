/*
 * Shows the results of FamilySearch background tasks as a list that can be searched and sorted.
 * The list controller supplies the rows; each update, sorting change or typed search text leads to
 * updateTableViewAndDisableAnimation(), which fetches the filtered rows and lets diffRowViews()
 * fit the existing views to them. The resulting changes are then replayed on the table, so
 * m_currentRowViews and the table's layout must keep the same order. The pane owns the row views
 * and the table only places them. A logout, or a missing login shortly after opening, takes the
 * pane off the path.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksListPaneRowViews.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(FamilySearchBackgroundTasksListPane)

namespace K = FamilySearchPaneKeys;

namespace {

QString text(const char *key)
{
    return L(K::TextTable, key);
}

// The sorting is kept through valueForKey() and setValueForKey(), the search text as a local
// attribute of the pane description.
constexpr char sortingKey[] = "sorting";
constexpr char lastSearchFieldValueKey[] = "lastSearchFieldValue";

} // namespace

// MARK: Table

FamilySearchBackgroundTasksTableView::FamilySearchBackgroundTasksTableView(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("tableView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("rowsContainer"));
    m_container->setAutoFillBackground(true);
    QPalette palette = m_container->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_container->setPalette(palette);
    m_layout = new QVBoxLayout(m_container);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // This stretch stays the last item of the layout and pushes the rows to the top. Rows are
    // inserted before it.
    m_layout->addStretch(1);
    setWidget(m_container);
}

// The stretch is a layout item too, so it is taken off: with three rows count() is 4.
int FamilySearchBackgroundTasksTableView::numberOfRows() const
{
    return m_layout->count() - 1;
}

// Returns null outside the range 0 to numberOfRows() - 1, which also keeps the stretch out of
// reach.
FamilySearchBackgroundTasksListPaneBaseRowView *FamilySearchBackgroundTasksTableView::viewAtRow(int row) const
{
    QLayoutItem *item = row >= 0 && row < numberOfRows() ? m_layout->itemAt(row) : nullptr;
    return item ? qobject_cast<FamilySearchBackgroundTasksListPaneBaseRowView *>(item->widget()) : nullptr;
}

// The old widgets are hidden and unparented but not deleted, since they belong to the pane. A view
// that is also in the new list simply goes back in.
void FamilySearchBackgroundTasksTableView::reloadData(
    const QList<FamilySearchBackgroundTasksListPaneBaseRowView *> &views)
{
    // Takes the first item again and again until only the stretch is left.
    while (numberOfRows() > 0) {
        QLayoutItem *item = m_layout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
        }
        // Deletes the layout item alone; the widget it held lives on.
        delete item;
    }
    for (int row = 0; row < views.size(); ++row)
        insertRow(row, views.at(row), false);
}

void FamilySearchBackgroundTasksTableView::insertRow(
    int index, FamilySearchBackgroundTasksListPaneBaseRowView *view, bool animated)
{
    view->setFixedHeight(view->requiredHeight());
    m_layout->insertWidget(index, view);
    view->show();
    if (animated) {
        // Slides in from the left, as a new row of a list does.
        ++m_animatedChanges;
        // The view is the parent of its animation, so a row deleted in mid-slide takes the
        // animation with it.
        auto *slide = new QPropertyAnimation(view, "pos", view);
        slide->setDuration(200);
        slide->setStartValue(QPoint(-view->width(), view->y()));
        slide->setEndValue(QPoint(0, view->y()));
        // The slide moves the widget without the layout knowing, so the layout is marked invalid
        // at the end and works out the positions anew.
        connect(slide, &QPropertyAnimation::finished, m_container, [this] { m_layout->invalidate(); });
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// An index out of range is ignored. The view is only detached here and the pane tears it down
// afterwards. Animated removals are counted, but the row disappears at once.
void FamilySearchBackgroundTasksTableView::removeRow(int index, bool animated)
{
    QLayoutItem *item = index >= 0 && index < numberOfRows() ? m_layout->takeAt(index) : nullptr;
    if (!item)
        return;
    if (animated)
        ++m_animatedChanges;
    if (QWidget *widget = item->widget()) {
        widget->hide();
        widget->setParent(nullptr);
    }
    delete item;
}

// The target is counted after the row has been taken out: with rows A, B, C, moving from 0 to 2
// gives B, C, A.
void FamilySearchBackgroundTasksTableView::moveRow(int from, int to)
{
    QLayoutItem *item = from >= 0 && from < numberOfRows() ? m_layout->takeAt(from) : nullptr;
    if (!item)
        return;
    QWidget *widget = item->widget();
    delete item;
    m_layout->insertWidget(to, widget);
}

// MARK: Pane

FamilySearchBackgroundTasksListPane::FamilySearchBackgroundTasksListPane(
    const FunctionPaneDescription &description)
    : BaseFamilySearchPane(description)
{
}

// Named with its class because a virtual call in a destructor does not reach a derived class
// anyway. What an earlier teardown() freed is not freed again.
FamilySearchBackgroundTasksListPane::~FamilySearchBackgroundTasksListPane()
{
    FamilySearchBackgroundTasksListPane::teardown();
}

QString FamilySearchBackgroundTasksListPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_FamilySearchBackgroundTasksListPaneName");
}

// Without a stored choice the sorting is 0, which is the item for the last name in the sorting
// popup.
QVariant FamilySearchBackgroundTasksListPane::classDefaultValueForKey(const QString &key) const
{
    if (key == QLatin1String(sortingKey))
        return 0;
    return BaseFamilySearchPane::classDefaultValueForKey(key);
}

bool FamilySearchBackgroundTasksListPane::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("FamilySearchBackgroundTasksListPaneContentView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new FamilySearchBackgroundTasksTableView(view);
    layout->addWidget(m_tableView);
    setContentView(view);
    return true;
}

void FamilySearchBackgroundTasksListPane::nibDidLoad()
{
    BaseFamilySearchPane::nibDidLoad();
    // Sections and sorting are set here, before start() is called once the pane has been added to
    // the path.
    m_listController = new FamilySearchBackgroundTasksListController(coordinator(), this);
    m_listController->setParent(this);
    const FunctionPaneDescription &description = functionPaneDescription();
    // A missing attribute leaves the controller's own setting as it is, while a stored false
    // switches the section off.
    const auto include = [&description](const char *key, auto setter) {
        const QVariant value = description.localFunctionPaneAttribute(QLatin1String(key));
        if (value.isValid())
            setter(value.toBool());
    };
    include(K::IncludeUpdatedSectionKey, [this](bool on) { m_listController->setIncludeUpdatedSection(on); });
    include(K::IncludeMatchedSectionKey, [this](bool on) { m_listController->setIncludeMatchedSection(on); });
    include(K::IncludeFurtherInformationSectionKey,
        [this](bool on) { m_listController->setIncludeFurtherInformationSection(on); });
    m_listController->setSorting(valueForKey(QLatin1String(sortingKey)).toInt());
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(FamilySearchKeys::FamilySearchDidLogOutNotificationName),
        [this](const Notification &notification) {
            // Logouts of another coordinator are ignored. When this pane has no coordinator left,
            // any logout removes it.
            if (notification.objectAs<FamilySearchCoordinator>() == coordinator() || !coordinator())
                removeFromPath();
        });
}

// Can run twice, once from outside and again from the destructor: the controller pointer is null
// and the view list empty by then. The observer goes first, so that a logout no longer reaches a
// pane that is half taken down.
void FamilySearchBackgroundTasksListPane::teardown()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_listController) {
        m_listController->stop();
        delete m_listController;
        m_listController = nullptr;
    }
    m_currentRows.clear();
    // The list is emptied before the first view is torn down, so nothing called from there finds a
    // dying view in it.
    for (FamilySearchBackgroundTasksListPaneBaseRowView *view : std::exchange(m_currentRowViews, {})) {
        view->teardown();
        view->deleteLater();
    }
    m_identifierToRowViewMap.clear();
    BaseFamilySearchPane::teardown();
}

// The search field, label and popup are made on the first call and only added to the bar again on
// later ones, so they keep their text and selection.
void FamilySearchBackgroundTasksListPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFamilySearchPane::populateBottomButtonBar(bar);
    if (!bar)
        return;
    bar->addSpacerWithWidth(12, ButtonBar::PositionRight);
    if (!m_searchField) {
        m_searchField = standardSearchFieldForBarWithWidth(200);
        m_searchField->setObjectName(QStringLiteral("searchField"));
        const QVariant last =
            functionPaneDescription().localFunctionPaneAttribute(QLatin1String(lastSearchFieldValueKey));
        if (last.isValid())
            m_searchField->setText(last.toString());
        // textEdited is sent when the user types and not for setText(), so restoring the last
        // search above starts no update.
        connect(m_searchField, &QLineEdit::textEdited, this, [this](const QString &value) {
            updateTableViewAndDisableAnimation(true);
            functionPaneDescription().setLocalFunctionPaneAttribute(
                QLatin1String(lastSearchFieldValueKey), value);
        });
    }
    bar->addView(m_searchField, false, ButtonBar::PositionRight);
    if (!m_sortingLabel) {
        m_sortingLabel = new QLabel(text("_FamilySearchBackgroundTasksListPane_SortingLabel"));
        m_sortingLabel->setObjectName(QStringLiteral("sortingLabel"));
        m_sortingLabel->setFixedSize(120, 18);
        m_sortingLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = m_sortingLabel->font();
        font.setPixelSize(12);
        m_sortingLabel->setFont(font);
    }
    bar->addView(m_sortingLabel, false, ButtonBar::PositionCenter);
    if (!m_sortingPopupButton) {
        m_sortingPopupButton = new QComboBox;
        m_sortingPopupButton->setObjectName(QStringLiteral("sortingPopupButton"));
        m_sortingPopupButton->setFixedSize(130, 32);
        m_sortingPopupButton->addItem(L("CoreCommon", "_Common_Sorting_ByLastName"), 0);
        m_sortingPopupButton->addItem(L("CoreCommon", "_Common_Sorting_ByFirstName"), 1);
        m_sortingPopupButton->addItem(L("CoreCommon", "_Common_Sorting_ByDate"), 2);
        const int index = m_sortingPopupButton->findData(valueForKey(QLatin1String(sortingKey)).toInt());
        // findData() gives -1 for a stored value that has no item, and the first item is then
        // selected.
        m_sortingPopupButton->setCurrentIndex(std::max(0, index));
        // activated is sent only for a choice by the user, so selecting the stored sorting above
        // does not store it again.
        connect(m_sortingPopupButton, &QComboBox::activated, this, [this](int) { sortingChanged(); });
    }
    bar->addView(m_sortingPopupButton, false, ButtonBar::PositionCenter);
}

// Starts the controller only now that the pane is in place, and fills the table without animation.
// The login is looked at 100 ms later, which lets the adding finish before the pane may be taken
// away again.
void FamilySearchBackgroundTasksListPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFamilySearchPane::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
    if (m_listController) {
        m_listController->start();
        updateTableViewAndDisableAnimation(true);
    }
    QTimer::singleShot(100, this, &FamilySearchBackgroundTasksListPane::checkIfLoggedIn);
}

void FamilySearchBackgroundTasksListPane::checkIfLoggedIn()
{
    FamilySearchCoordinator *familySearch = coordinator();
    if (!familySearch || !familySearch->isLoggedIn())
        removeFromPath();
}

// The logout notification and the delayed login check can both end up here. m_removed lets only
// the first through, as a second removal would take another pane off the path.
void FamilySearchBackgroundTasksListPane::removeFromPath()
{
    PathPaneContainerController *controller = pathPaneContainerController();
    if (m_removed || !controller)
        return;
    m_removed = true;
    // Later, so that the notification that caused it finishes before the pane goes.
    QTimer::singleShot(0, controller, [controller] { controller->removeLastFunctionPane(); });
}

void FamilySearchBackgroundTasksListPane::sortingChanged()
{
    if (!m_listController || !m_sortingPopupButton)
        return;
    m_listController->setSorting(m_sortingPopupButton->currentData().toInt());
    // Stores the value the controller reports back, not the one read from the popup.
    setValueForKey(m_listController->sorting(), QLatin1String(sortingKey));
    updateTableViewAndDisableAnimation(false);
}

void FamilySearchBackgroundTasksListPane::familySearchBackgroundTasksListControllerDidUpdate(
    FamilySearchBackgroundTasksListController *)
{
    updateTableViewAndDisableAnimation(false);
}

// Fetches the rows anew each time, so the current sorting and search text both apply. Before the
// bar is filled there is no search field, and the filter is an empty string.
void FamilySearchBackgroundTasksListPane::updateTableViewAndDisableAnimation(bool disableAnimation)
{
    if (!m_listController)
        return;
    m_currentRows =
        m_listController->allOrderedRowsFilteredByString(m_searchField ? m_searchField->text() : QString());
    buildRowViewsAndDisableAnimation(disableAnimation);
}

// Picks the view class by the type of the row and returns null for other types, which
// diffRowViews() then skips. The identifier is set on the view because the diff uses it to take
// the view out of its map.
FamilySearchBackgroundTasksListPaneBaseRowView *FamilySearchBackgroundTasksListPane::createRowViewForRow(
    const FamilySearchBackgroundTasksListRow &row)
{
    FamilySearchBackgroundTasksListPaneBaseRowView *view = nullptr;
    if (dynamic_cast<FamilySearchBackgroundTasksListControllerSectionRow *>(row.get()))
        view = new FamilySearchBackgroundTasksListPaneSectionRowView(row, this);
    else if (dynamic_cast<FamilySearchBackgroundTasksListControllerMatchResultRow *>(row.get()))
        view = new FamilySearchBackgroundTasksListPaneMatchRowView(row, this);
    else if (dynamic_cast<FamilySearchBackgroundTasksListControllerFurtherInformationResultRow *>(row.get()))
        view = new FamilySearchBackgroundTasksListPaneFurtherInformationRowView(row, this);
    else if (dynamic_cast<FamilySearchBackgroundTasksListControllerUpdatedResultRow *>(row.get()))
        view = new FamilySearchBackgroundTasksListPaneUpdateRowViewView(row, this);
    if (view)
        view->setIdentifier(row->identifier());
    return view;
}

// Fits the views to the rows in three passes and records each for the table: removals by old
// index, insertions by row index, then moves. With views A, B, C and rows C, B, D, A is removed at
// 0, D is inserted at 2, giving B, C, D, and C moves from 1 to 0. Removed views are handed back
// through dropped and not deleted here.
FamilySearchBackgroundTasksListPane::TableChanges FamilySearchBackgroundTasksListPane::diffRowViews(
    const QList<FamilySearchBackgroundTasksListRow> &rows,
    QList<FamilySearchBackgroundTasksListPaneBaseRowView *> &views,
    QHash<QString, FamilySearchBackgroundTasksListPaneBaseRowView *> &viewsByIdentifier,
    const RowViewMaker &make, QList<FamilySearchBackgroundTasksListPaneBaseRowView *> *dropped)
{
    TableChanges changes;
    // Rows are compared by object, not by identifier, so a new row object gets a new view even if
    // its identifier was listed before.
    QSet<const FamilySearchBackgroundTasksListControllerBaseRow *> listed;
    listed.reserve(rows.size());
    for (const FamilySearchBackgroundTasksListRow &row : rows)
        listed.insert(row.get());
    // Views of rows still listed are brought up to date; the others go.
    for (int index = 0; index < views.size(); ++index) {
        FamilySearchBackgroundTasksListPaneBaseRowView *view = views.at(index);
        if (listed.contains(view->row().get())) {
            view->update();
        } else {
            changes.removed.append(index);
            // The entry is removed only if it still points to this view, as the identifier may
            // belong to another one.
            if (viewsByIdentifier.value(view->identifier()) == view)
                viewsByIdentifier.remove(view->identifier());
        }
    }
    // From the back, so that the remaining indexes stay right: with 1 and 3 to remove, taking 1
    // first would shift the view at 3 to 2.
    for (qsizetype at = changes.removed.size() - 1; at >= 0; --at) {
        FamilySearchBackgroundTasksListPaneBaseRowView *view = views.takeAt(changes.removed.at(at));
        if (dropped)
            dropped->append(view);
    }
    QSet<FamilySearchBackgroundTasksListPaneBaseRowView *> present(views.cbegin(), views.cend());
    for (int index = 0; index < rows.size(); ++index) {
        const FamilySearchBackgroundTasksListRow &row = rows.at(index);
        FamilySearchBackgroundTasksListPaneBaseRowView *view = viewsByIdentifier.value(row->identifier());
        if (view && view->row() != row) {
            // The same identifier with another row object: a view of its own for the new one.
            view = nullptr;
        }
        if (!view) {
            view = make(row);
            if (!view)
                continue;
            view->update();
        }
        // A kept view is already in the list and is not inserted again, even if it is in the wrong
        // place; the last pass moves it.
        if (!present.contains(view)) {
            views.insert(std::min<qsizetype>(index, views.size()), view);
            present.insert(view);
            viewsByIdentifier.insert(row->identifier(), view);
            changes.inserted.append(index);
            changes.insertedViews.append(view);
        }
    }
    // Then each view to its row's place; the places before it are already right.
    for (int index = 0; index < views.size(); ++index) {
        FamilySearchBackgroundTasksListPaneBaseRowView *wanted =
            index < rows.size() ? viewsByIdentifier.value(rows.at(index)->identifier()) : nullptr;
        const qsizetype from = wanted ? views.indexOf(wanted) : -1;
        if (from < 0 || from == index)
            continue;
        // Taking out a view from before the target shifts the target one to the left, hence index
        // - 1. The recorded pair holds the unshifted target, and the caller makes the same
        // correction for the table.
        views.removeAt(from);
        views.insert(from < index ? index - 1 : index, wanted);
        changes.moved.append({int(from), index});
    }
    return changes;
}

// Brings the views up to date with m_currentRows and repeats the same changes on the table. The
// first build is not animated and hands over the whole list, as the table has no earlier rows to
// change.
void FamilySearchBackgroundTasksListPane::buildRowViewsAndDisableAnimation(bool disableAnimation)
{
    const bool animated = !m_isFirstRebuild && !disableAnimation;
    QList<FamilySearchBackgroundTasksListPaneBaseRowView *> dropped;
    const TableChanges changes = diffRowViews(
        m_currentRows, m_currentRowViews, m_identifierToRowViewMap,
        [this](const FamilySearchBackgroundTasksListRow &row) { return createRowViewForRow(row); }, &dropped);
    // Moves alone do not count as an animated build; moveRow() takes no animation flag.
    m_lastBuildWasAnimated = animated && !(changes.removed.isEmpty() && changes.inserted.isEmpty());
    if (m_tableView) {
        if (m_isFirstRebuild) {
            m_tableView->reloadData(m_currentRowViews);
        } else {
            // Removals, insertions and moves follow the order in which diffRowViews() made them,
            // since each index is valid only after the steps before it. Removals again run from
            // the back.
            for (qsizetype at = changes.removed.size() - 1; at >= 0; --at)
                m_tableView->removeRow(changes.removed.at(at), animated);
            for (qsizetype at = 0; at < changes.inserted.size(); ++at)
                m_tableView->insertRow(changes.inserted.at(at), changes.insertedViews.at(at), animated);
            for (const auto &[from, to] : changes.moved)
                m_tableView->moveRow(from, from < to ? to - 1 : to);
            if (animated && m_tableView->verticalScrollBar())
                m_tableView->verticalScrollBar()->update();
        }
    }
    m_isFirstRebuild = false;
    // Only now, after the table has let go of them, are the dropped views torn down and deleted.
    for (FamilySearchBackgroundTasksListPaneBaseRowView *view : dropped) {
        view->teardown();
        view->deleteLater();
    }
}

void FamilySearchBackgroundTasksListPane::rowViewDoubleClicked(
    FamilySearchBackgroundTasksListPaneBaseRowView *view)
{
    // The position of the view is used to pick the row, so this relies on both lists being in
    // step. A view that is no longer listed gives -1 and is ignored.
    const qsizetype index = m_currentRowViews.indexOf(view);
    if (index < 0 || index >= m_currentRows.size())
        return;
    const auto *result = dynamic_cast<const FamilySearchBackgroundTasksListControllerResultRow *>(
        m_currentRows.at(index).get());
    // Section rows are not result rows and have no person, so a double click on them does nothing.
    Person *person = result ? result->person() : nullptr;
    PathPaneContainerController *controller = pathPaneContainerController();
    if (person && person->isAlive() && controller)
        controller->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
            ObjectEditDescriptions::objectEditFunctionPaneDescription(person));
}

// Appends the editor to the path after the present panes, whereas a double click asks the
// controller to modify the path to present it.
void FamilySearchBackgroundTasksListPane::showPersonEditor(Person *person)
{
    PathPaneContainerController *controller = pathPaneContainerController();
    if (person && controller)
        controller->appendFunctionPaneWithFunctionPaneDescription(
            ObjectEditDescriptions::objectEditFunctionPaneDescription(person));
}
