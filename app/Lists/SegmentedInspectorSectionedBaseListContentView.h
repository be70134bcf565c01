#pragma once

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SectionedListViewDelegateProtocol.h"
#include "app/Lists/SegmentedInspectorContentView.h"

#include "KinweaveCore/Model/Predicates/Predicate.h"

#include <QPointer>

#include <functional>

class KeyValueCoding;
class ManagedObjectContext;
class QMenu;
class SectionedListController;
class SectionedListSortAndSectioningView;
class SectionedListView;

// A tab of a segmented inspector that lists the objects of one entity, with a search field, the
// sort and sectioning bar and, when asked for, the scope bar above the list. The inspector's delegate
// decides selection, read-only state and deletion; every bar keeps its choices on the inspector's
// preferences owner, so the tabs of one inspector share them.
//
// The scope bar is made by name: the class registered in ClassRegistry as
// "SectionedListScopeSelectionView" with base QWidget and the constructor arguments
// (KeyValueCoding *preferences, SectionedListController *controller); it is given the Qt property
// "showEditScopesMenuEntry". Without such a class the tab shows no scope bar.
class SegmentedInspectorSectionedBaseListContentView : public SegmentedInspectorContentView,
                                                       public SectionedListViewDelegateProtocol
{
    Q_OBJECT
public:
    SegmentedInspectorSectionedBaseListContentView(const QRect &frame, SegmentedInspectorView *inspector,
        bool withScopeSelection, bool showEditScopesMenuEntry, bool showFamilySearchInformation,
        ManagedObjectContext *context);
    ~SegmentedInspectorSectionedBaseListContentView() override;

    static constexpr char scopeSelectionViewClassName[] = "SectionedListScopeSelectionView";
    using ScopeSelectionViewFactory = std::function<QWidget *(KeyValueCoding *, SectionedListController *)>;
    // Replaces the registry lookup (none restores it).
    static void setScopeSelectionViewFactory(ScopeSelectionViewFactory factory);

    virtual QString entityName() const = 0;
    QString identifier() const override;
    void selectObjects(const QVariantList &objects) override;
    QVariantList selectedObjects() const override;
    QVariantList objectsSelectedInTableView() const;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    SectionedListView *sectionedListView() const { return m_listView; }
    SectionedListSortAndSectioningView *sortAndGroupView() const { return m_sortAndGroupView; }
    QWidget *scopeSelectionView() const { return m_scopeSelectionView; }
    bool withScopeSelection() const { return m_withScopeSelection; }
    bool showFamilySearchInformation() const { return m_showFamilySearchInformation; }
    bool showEditScopesMenuEntry() const { return m_showEditScopesMenuEntry; }
    void setShowEditScopesMenuEntry(bool show) { m_showEditScopesMenuEntry = show; }
    void setShowFamilySearchInformation(bool show) { m_showFamilySearchInformation = show; }
    bool showContextMenu() const { return m_showContextMenu; }
    void setShowContextMenu(bool show) { m_showContextMenu = show; }
    bool shouldMakeSearchFieldFirstResponder() const { return m_shouldMakeSearchFieldFirstResponder; }
    void setShouldMakeSearchFieldFirstResponder(bool make) { m_shouldMakeSearchFieldFirstResponder = make; }
    QList<Predicate> additionalFetchPredicates() const { return m_fetchPredicates; }
    void setAdditionalFetchPredicates(const QList<Predicate> &predicates);
    QList<Predicate> additionalFilterPredicates() const { return m_filterPredicates; }
    void setAdditionalFilterPredicates(const QList<Predicate> &predicates);

    void deleteSelectedObjects(const QVariantList &objects);
    void editLabels();

    void addSubviews() override;
    void layoutSubViewsInRect(const QRect &rect) override;
    void teardown() override;

    // List view delegate.
    void sectionedListViewDidSelectObjects(SectionedListView *, const QVariantList &objects) override;
    void sectionedListViewDidDoubleClickObject(SectionedListView *, KeyValueCoding *object) override;
    bool sectionedListViewIsAllowedToDeleteObject(SectionedListView *, ManagedObject *) override
    {
        return true;
    }
    void sectionedListViewDeleteObjects(SectionedListView *, const QVariantList &objects) override;
    QMenu *sectionedListViewMenuForSelectedObjects(SectionedListView *, const QVariantList &objects) override;

    // The menu of a selection (none by default); built fresh each time, owned by the tab until the
    // next one.
    virtual QMenu *menuForSelectedObjects(const QVariantList &objects);

protected:
    // Shared menu pieces: an item flipping a flag of every object, the label submenu, the delete item.
    void addToggleItem(
        QMenu *menu, const QVariantList &objects, const QString &flag, const char *offKey, const char *onKey);
    void addLabelsItem(QMenu *menu, const QVariantList &objects);
    void addDeleteItem(QMenu *menu, const QVariantList &objects, const char *key);
    bool isReadOnly() const;

private:
    void makeScopeSelectionView();

    QPointer<ManagedObjectContext> m_context;
    QPointer<SectionedListView> m_listView;
    QPointer<SectionedListSortAndSectioningView> m_sortAndGroupView;
    QPointer<QWidget> m_scopeSelectionView;
    std::unique_ptr<QMenu> m_menu;
    QList<Predicate> m_fetchPredicates;
    QList<Predicate> m_filterPredicates;
    bool m_withScopeSelection = false;
    bool m_showFamilySearchInformation = false;
    bool m_showEditScopesMenuEntry = false;
    bool m_showContextMenu = true;
    bool m_shouldMakeSearchFieldFirstResponder = false;
    bool m_listTornDown = false;
};

// Flips flag ("isBookmarked", "isPrivate") of every object to the opposite of its own value.
void toggleBooleanOfObjects(const QVariantList &objects, const QString &flag);
