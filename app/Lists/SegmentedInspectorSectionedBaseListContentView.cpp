/*
 * Fills a tab with the list of the entity named by entityName(), together with a search field, a
 * sort bar and an optional scope bar that act on the list's controller. The list is built in
 * addSubviews(), when the tab is first shown, and takes its switches from the inspector's
 * selection delegate. Predicates set before that are kept and handed over then. Selection, double
 * click and deletion are passed up through the inspector, and the menu helpers add ready-wired
 * items to a contextual menu.
 */
#include "app/Lists/SegmentedInspectorSectionedBaseListContentView.h"

#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/ManagementSheets/EditLabelsSheet.h"
#include "app/ManagementSheets/LabelMenus.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>

namespace {

// One factory shared by all tabs. As a function-local static it is constructed on first use, so it
// can be set even during static initialization.
SegmentedInspectorSectionedBaseListContentView::ScopeSelectionViewFactory &scopeFactory()
{
    static SegmentedInspectorSectionedBaseListContentView::ScopeSelectionViewFactory factory;
    return factory;
}

// Keeps the order but leaves out values that are not BaseObjects, so the result can be shorter
// than the selection.
QList<BaseObject *> baseObjects(const QVariantList &objects)
{
    QList<BaseObject *> result;
    for (const QVariant &value : objects) {
        if (auto *object = kvcObjectAs<BaseObject>(value))
            result.append(object);
    }
    return result;
}

} // namespace

// Each object is flipped from its own value, so a mixed selection stays mixed: true, false becomes
// false, true. Values without an object are skipped.
void toggleBooleanOfObjects(const QVariantList &objects, const QString &flag)
{
    for (const QVariant &value : objects) {
        if (KeyValueCoding *object = kvcObject(value))
            object->setValueForKey(!object->valueForKey(flag).toBool(), flag);
    }
}

// Stores the switches and gives the tab no parent widget; the list and its bars wait for
// addSubviews().
SegmentedInspectorSectionedBaseListContentView::SegmentedInspectorSectionedBaseListContentView(
    const QRect &frame, SegmentedInspectorView *inspector, bool withScopeSelection,
    bool showEditScopesMenuEntry, bool showFamilySearchInformation, ManagedObjectContext *context)
    : SegmentedInspectorContentView(frame, inspector)
    , m_context(context)
    , m_withScopeSelection(withScopeSelection)
    , m_showFamilySearchInformation(showFamilySearchInformation)
    , m_showEditScopesMenuEntry(showEditScopesMenuEntry)
{
}

SegmentedInspectorSectionedBaseListContentView::~SegmentedInspectorSectionedBaseListContentView()
{
    // Has to run here, while this class's members still exist; the base destructor only tears down
    // the base part.
    SegmentedInspectorSectionedBaseListContentView::teardown();
}

void SegmentedInspectorSectionedBaseListContentView::setScopeSelectionViewFactory(
    ScopeSelectionViewFactory factory)
{
    scopeFactory() = std::move(factory);
}

// The suffix keeps apart two tabs of the same class, one with and one without a scope bar.
QString SegmentedInspectorSectionedBaseListContentView::identifier() const
{
    const QString name = SegmentedInspectorContentView::identifier();
    return m_withScopeSelection ? name + QStringLiteral("_WithScopeSelection") : name;
}

// Unlike the predicates, a selection made before the list exists is not remembered.
void SegmentedInspectorSectionedBaseListContentView::selectObjects(const QVariantList &objects)
{
    if (m_listView)
        m_listView->setSelectedObjects(objects);
}

QVariantList SegmentedInspectorSectionedBaseListContentView::selectedObjects() const
{
    return m_listView ? m_listView->selectedObjects() : QVariantList();
}

QVariantList SegmentedInspectorSectionedBaseListContentView::objectsSelectedInTableView() const
{
    return m_listView ? m_listView->objectsSelectedInTableView() : QVariantList();
}

void SegmentedInspectorSectionedBaseListContentView::setAdditionalFetchPredicates(
    const QList<Predicate> &predicates)
{
    // Kept as well as forwarded, because before the first show there is no controller to receive
    // them; addSubviews() hands them over.
    m_fetchPredicates = predicates;
    if (m_listView)
        m_listView->sectionedListController()->setAdditionalFetchPredicates(predicates);
}

void SegmentedInspectorSectionedBaseListContentView::setAdditionalFilterPredicates(
    const QList<Predicate> &predicates)
{
    m_filterPredicates = predicates;
    if (m_listView)
        m_listView->sectionedListController()->setAdditionalFilterPredicates(predicates);
}

// Asks the delegate afresh on each call. Without an inspector or a delegate the tab counts as
// writable.
bool SegmentedInspectorSectionedBaseListContentView::isReadOnly() const
{
    SegmentedInspectorView *inspector = segmentedInspectorView();
    SegmentedInspectorViewSelectionDelegateProtocol *delegate =
        inspector ? inspector->inspectorViewSelectionDelegate() : nullptr;
    return delegate && delegate->segmentedInspectorViewShouldRunInReadOnlyMode(inspector);
}

void SegmentedInspectorSectionedBaseListContentView::addSubviews()
{
    SegmentedInspectorContentView::addSubviews();
    m_listView = SectionedListView::create({}, entityName(), m_context, this);
    // An entity without a cell class gives no list. The tab then stays without bars and is not
    // built again on the next show, since the base call has already set its flag.
    if (!m_listView)
        return;
    m_listView->setSectionedListViewDelegate(this);
    SegmentedInspectorView *inspector = segmentedInspectorView();
    SegmentedInspectorViewSelectionDelegateProtocol *delegate =
        inspector ? inspector->inspectorViewSelectionDelegate() : nullptr;
    KeyValueCoding *preferences = inspector ? inspector->objectForHandlingPreferences() : nullptr;
    // Without a delegate the list keeps its own defaults, which allow neither deletion nor an
    // empty selection.
    if (delegate) {
        m_listView->setAllowsMultipleSelection(
            delegate->segmentedInspectorViewShouldAllowMultiSelection(inspector));
        m_listView->setAllowsDeletion(delegate->segmentedInspectorViewShouldAllowDeletion(inspector));
        m_listView->setRunInReadOnlyMode(delegate->segmentedInspectorViewShouldRunInReadOnlyMode(inspector));
        m_listView->setAllowsEmptySelection(
            delegate->segmentedInspectorViewShouldAllowEmptySelection(inspector));
    }
    m_listView->setShowFamilySearchInformation(m_showFamilySearchInformation);
    SectionedListController *controller = m_listView->sectionedListController();
    if (!m_fetchPredicates.isEmpty())
        controller->setAdditionalFetchPredicates(m_fetchPredicates);
    if (!m_filterPredicates.isEmpty())
        controller->setAdditionalFilterPredicates(m_filterPredicates);

    // Top views stack in the order they are added, so the scope bar must be made before the search
    // field to sit above it.
    if (m_withScopeSelection)
        makeScopeSelectionView();

    auto *search = new SectionedListSearchView(preferences, controller->searchOptions(), m_context, this);
    search->setObjectName(QStringLiteral("searchView"));
    // Only the height matters here: the layout replaces the width and keeps the 28, and likewise
    // the 24 of the sort bar.
    search->resize(100, 28);
    setSearchView(search);
    addTopView(search);
    search->setShouldMakeSearchFieldFirstResponder(m_shouldMakeSearchFieldFirstResponder);

    // The sort bar is not a top view. It is placed together with the list in
    // layoutSubViewsInRect().
    m_sortAndGroupView = new SectionedListSortAndSectioningView(preferences, controller, this);
    m_sortAndGroupView->resize(100, 24);
    m_sortAndGroupView->show();
    m_listView->show();
    // The list overlaps the sort bar by one point; behind its siblings, it cannot cover the bar's
    // lower border.
    m_listView->lower();
}

// A factory that is set takes precedence, and if it answers null the registry is not tried.
// Otherwise the bar is created by class name, provided that class can be created. With no bar from
// either, the tab simply goes without one. Needs m_listView to exist.
void SegmentedInspectorSectionedBaseListContentView::makeScopeSelectionView()
{
    SegmentedInspectorView *inspector = segmentedInspectorView();
    KeyValueCoding *preferences = inspector ? inspector->objectForHandlingPreferences() : nullptr;
    SectionedListController *controller = m_listView->sectionedListController();
    QWidget *bar = nullptr;
    if (scopeFactory())
        bar = scopeFactory()(preferences, controller);
    else if (ClassRegistry::canCreate<QWidget, KeyValueCoding *, SectionedListController *>(
                 QString::fromLatin1(scopeSelectionViewClassName)))
        bar = ClassRegistry::create<QWidget, KeyValueCoding *, SectionedListController *>(
            QString::fromLatin1(scopeSelectionViewClassName), preferences, controller);
    if (!bar)
        return;
    bar->setObjectName(QStringLiteral("scopeSelectionView"));
    bar->resize(100, 28);
    // The bar is known here only as a QWidget, so the switch travels as a property by name.
    // Read-only mode overrides the tab's own wish to show the entry.
    bar->setProperty("showEditScopesMenuEntry", isReadOnly() ? false : m_showEditScopesMenuEntry);
    m_scopeSelectionView = bar;
    addTopView(bar);
}

// For a rectangle at y = 71 with height 500 and a bar of 24, the list starts at 94 and is 477
// high, so it still ends at 571. Until both views exist, as during addSubviews(), there is nothing
// to place.
void SegmentedInspectorSectionedBaseListContentView::layoutSubViewsInRect(const QRect &rect)
{
    if (!m_sortAndGroupView || !m_listView)
        return;
    const int barHeight = m_sortAndGroupView->height();
    m_sortAndGroupView->setGeometry(rect.x(), rect.y(), rect.width(), barHeight);
    // The list reaches one point up under the bar, so their borders meet.
    m_listView->setGeometry(
        rect.x(), rect.y() + barHeight - 1, rect.width(), std::max(0, rect.height() - barHeight + 1));
}

// Needs its own flag because the base call has already set the base's. The delegate is detached
// before the list is torn down, so that the list can no longer report to this tab while it goes. A
// scope bar's teardown() is found only if it is a slot or Q_INVOKABLE, since the lookup goes
// through the meta-object.
void SegmentedInspectorSectionedBaseListContentView::teardown()
{
    SegmentedInspectorContentView::teardown();
    if (m_listTornDown)
        return;
    m_listTornDown = true;
    m_menu.reset();
    if (m_listView) {
        m_listView->setSectionedListViewDelegate(nullptr);
        m_listView->teardown();
    }
    if (m_sortAndGroupView)
        m_sortAndGroupView->teardown();
    // The scope bar is known by name only: it is torn down when it offers a teardown.
    if (m_scopeSelectionView && m_scopeSelectionView->metaObject()->indexOfMethod("teardown()") >= 0)
        QMetaObject::invokeMethod(m_scopeSelectionView, "teardown", Qt::DirectConnection);
}

// Deletes nothing itself: the list's delete request and the menu item both end here and are passed
// to the inspector's delegate. Without one the request is dropped.
void SegmentedInspectorSectionedBaseListContentView::deleteSelectedObjects(const QVariantList &objects)
{
    SegmentedInspectorView *inspector = segmentedInspectorView();
    if (inspector && inspector->inspectorViewSelectionDelegate())
        inspector->inspectorViewSelectionDelegate()->segmentedInspectorViewDeleteSelectedObjects(
            inspector, objects);
}

void SegmentedInspectorSectionedBaseListContentView::editLabels()
{
    if (!m_context)
        return;
    auto *sheet = new EditLabelsSheet(m_context);
    sheet->openAsSheetModalForWindow(window());
}

// Passes itself along, so the inspector knows which tab the selection belongs to.
void SegmentedInspectorSectionedBaseListContentView::sectionedListViewDidSelectObjects(
    SectionedListView *, const QVariantList &objects)
{
    if (SegmentedInspectorView *inspector = segmentedInspectorView())
        inspector->segmentedInspectorContentViewDidSelectObjects(this, objects);
}

void SegmentedInspectorSectionedBaseListContentView::sectionedListViewDidDoubleClickObject(
    SectionedListView *, KeyValueCoding *object)
{
    if (SegmentedInspectorView *inspector = segmentedInspectorView())
        inspector->segmentedInspectorContentViewDidDoubleClickObject(this, object);
}

void SegmentedInspectorSectionedBaseListContentView::sectionedListViewDeleteObjects(
    SectionedListView *, const QVariantList &objects)
{
    deleteSelectedObjects(objects);
}

QMenu *SegmentedInspectorSectionedBaseListContentView::sectionedListViewMenuForSelectedObjects(
    SectionedListView *, const QVariantList &objects)
{
    if (objects.isEmpty() || !m_showContextMenu)
        return nullptr;
    QMenu *menu = menuForSelectedObjects(objects);
    // The tab keeps the menu until the next request replaces it, so the caller must not delete it.
    // The previous menu is destroyed here, which means menuForSelectedObjects() has to build a new
    // one each time.
    m_menu.reset(menu);
    return menu;
}

QMenu *SegmentedInspectorSectionedBaseListContentView::menuForSelectedObjects(const QVariantList &)
{
    return nullptr;
}

// The title follows the first object alone, while the click flips every object by its own value.
// With the first on and the second off, the item carries the onKey text, and afterwards the first
// is off and the second on. The action's object name is the flag, so the item can be found by it.
void SegmentedInspectorSectionedBaseListContentView::addToggleItem(
    QMenu *menu, const QVariantList &objects, const QString &flag, const char *offKey, const char *onKey)
{
    KeyValueCoding *first = objects.isEmpty() ? nullptr : kvcObject(objects.first());
    const bool on = first && first->valueForKey(flag).toBool();
    QAction *item = menu->addAction(L("CoreSectionedList", on ? onKey : offKey));
    item->setObjectName(flag);
    // The selection is captured by copy, so the item acts on the objects the menu was built for
    // even if the list's selection changes meanwhile.
    connect(item, &QAction::triggered, this, [objects, flag] { toggleBooleanOfObjects(objects, flag); });
}

// Only the BaseObjects of the selection reach the label menu; its callback opens the label editor
// through editLabels().
void SegmentedInspectorSectionedBaseListContentView::addLabelsItem(QMenu *menu, const QVariantList &objects)
{
    QMenu *labels = LabelMenus::labelMenuWithManagedObjectContext(
        m_context, baseObjects(objects), [this] { editLabels(); }, menu);
    labels->setTitle(L("CoreCommon", "_Common_ContextualMenu_ChangeLabel"));
    menu->addMenu(labels)->setObjectName(QStringLiteral("labels"));
}

// The item is left out when there is no list or the list does not allow deletion, a switch that
// addSubviews() took from the inspector's delegate. Its click takes the same path as the list's
// own delete request.
void SegmentedInspectorSectionedBaseListContentView::addDeleteItem(
    QMenu *menu, const QVariantList &objects, const char *key)
{
    if (!m_listView || !m_listView->allowsDeletion())
        return;
    QAction *item = menu->addAction(L("CoreSectionedList", key));
    item->setObjectName(QStringLiteral("delete"));
    connect(item, &QAction::triggered, this, [this, objects] { deleteSelectedObjects(objects); });
}
