#pragma once

#include "app/EditSheets/BaseEditSheetControlFlowContentSubView.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_FamilyEventsContentView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_EventsContentViews.h"

#include <QPointer>

class ChildRelation;
class InteractiveTreeView;
class InteractiveTreeViewBaseInfo;
class InteractiveTreeViewInfoAction;
class ObjectsChangeObserver;
class Person;

// The blocks of the tree's inline editor. The four compact lists are the editors' full lists with
// fewer columns: a compact column names the full list's column it shows, and every row, cell,
// menu, write and placeholder behaviour stays the full list's.
template<class FullList>
class InteractiveTreeCompactList : public FullList
{
public:
    using FullList::FullList;

    // The full list reloaded while it was built, with its own columns and first sort column: the
    // rows and headers are made again with the compact ones before the block shows.
    void buildContentViews() override
    {
        this->prepareForFirstBuild();
        this->reloadData();
        FullList::buildContentViews();
    }

    // The full list's column that a compact column shows.
    virtual qint64 fullColumnOf(qint64 column) const = 0;
    // The facts list offers the types as they are each time its pop-up opens; the event lists keep
    // the menu their row was configured with.
    virtual bool rebuildsTypeMenuOnOpening() const { return false; }

    qint64 initialSortingColumn() const override { return 0; }
    bool initialSortAscending() const override { return true; }
    // Every block of the narrow column spans its width.
    float percentageOfContentViewWidth(qint64) override { return 1.0f; }
    qint64 spaceForRowButtonsAtRight() override { return 28; }
    // The titles, widths and plain cells of the compact table (no header images).
    float columnWidthPercentageOfColumn(qint64 column, qint64 tableWidth) override
    {
        return BaseEditSheetListContentSubView::columnWidthPercentageOfColumn(column, tableWidth);
    }
    QString headerTitleForColumn(qint64 column) override
    {
        return BaseEditSheetListContentSubView::headerTitleForColumn(column);
    }
    QImage headerImageForColumn(qint64) override { return QImage(); }
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override
    {
        const QList<EditSheetListColumn> &columns = this->listColumns();
        if (column >= 0 && column < columns.size()
            && columns.at(column).cell != EditSheetListColumn::Cell::None)
            return BaseEditSheetListContentSubView::controlClassForRow(object, column);
        return FullList::controlClassForRow(object, fullColumnOf(column));
    }
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override
    {
        FullList::configureControl(control, object, fullColumnOf(column));
        if (fullColumnOf(column) == FullList::typeColumn && !rebuildsTypeMenuOnOpening())
            if (auto *popUp = qobject_cast<EditSheetListPopUpMenuControl *>(control))
                popUp->setUpdateMenuBeforeOpenAction({});
    }
    void reconfigureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override
    {
        FullList::reconfigureControl(control, object, fullColumnOf(column));
    }
    QVariant valueForRow(const QVariant &object, qint64 column) override
    {
        return FullList::valueForRow(object, fullColumnOf(column));
    }
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override
    {
        return FullList::sortingValueForRow(object, fullColumnOf(column));
    }
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override
    {
        FullList::setValueOfRow(value, object, fullColumnOf(column));
    }
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_PersonEventsContentView
    : public InteractiveTreeCompactList<EditPersonSheetPane_PersonEventsContentView>
{
    Q_OBJECT
public:
    using InteractiveTreeCompactList::InteractiveTreeCompactList;
    const QList<EditSheetListColumn> &listColumns() const override;
    qint64 fullColumnOf(qint64 column) const override;
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView
    : public InteractiveTreeCompactList<EditPersonSheetPane_FamilyEventsContentView>
{
    Q_OBJECT
public:
    using InteractiveTreeCompactList::InteractiveTreeCompactList;
    const QList<EditSheetListColumn> &listColumns() const override;
    qint64 fullColumnOf(qint64 column) const override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QString placeholderStringForEmptyList() override;
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyEventsContentView
    : public InteractiveTreeCompactList<EditFamilySheetPane_FamilyEventsContentView>
{
    Q_OBJECT
public:
    using InteractiveTreeCompactList::InteractiveTreeCompactList;
    const QList<EditSheetListColumn> &listColumns() const override;
    qint64 fullColumnOf(qint64 column) const override;
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFactsContentView
    : public InteractiveTreeCompactList<EditPersonSheetPane_PersonFactsContentView>
{
    Q_OBJECT
public:
    using InteractiveTreeCompactList::InteractiveTreeCompactList;
    const QList<EditSheetListColumn> &listColumns() const override;
    qint64 fullColumnOf(qint64 column) const override;
    bool rebuildsTypeMenuOnOpening() const override { return true; }
};

// The person's child relations, one row per family they are a child of, with the kind of each
// relation (biological, adopted, step, foster) to choose. Relations added or changed anywhere show
// at once.
class InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType
    : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    static constexpr qint64 familyColumn = 0;
    static constexpr qint64 typeColumn = 1;

    InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType() override;

    void updateChildRelationsArray();
    const QList<ChildRelation *> &childRelations() const { return m_childRelations; }

    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    const QList<EditSheetListColumn> &listColumns() const override;
    qint64 numberOfRows() override { return m_childRelations.size(); }
    QVariant representedObjectForRow(qint64 row) override;
    EditSheetListControlFactory controlClassForRow(const QVariant &object, qint64 column) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(BaseEditSheetListControl *, const QVariant &, qint64) override { }
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void teardown() override;

private:
    Person *m_person = nullptr;
    QList<ChildRelation *> m_childRelations;
    ObjectsChangeObserver *m_personPropertyWatch = nullptr;
    ObjectsChangeObserver *m_childRelationsPropertyWatch = nullptr;
};

// A row of icon buttons, one per action the tree offers for its single selected item; an action
// with sub-actions opens their menu. It follows the tree's root and the item's actions.
class InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView
    : public BaseEditSheetControlFlowContentSubView
{
    Q_OBJECT
public:
    InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView() override;

    InteractiveTreeView *interactiveTreeView() const { return m_interactiveTreeView; }
    QList<InteractiveTreeViewInfoAction> infoActionsFromInteractiveTreeViewInfo() const;

    QString title() const override;
    QList<QWidget *> generateControlViews() override;
    void teardown() override;

private:
    QPointer<InteractiveTreeView> m_interactiveTreeView;
    QPointer<InteractiveTreeViewBaseInfo> m_observedRootObject;
    int m_rootObservation = 0;
    QMetaObject::Connection m_actionsConnection;
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_PersonTopButtonsContentView
    : public InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView
{
    Q_OBJECT
public:
    using InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView::
        InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView;
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyTopButtonsContentView
    : public InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView
{
    Q_OBJECT
public:
    using InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView::
        InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView;
};

class InteractiveTreePane_SectionedPersonListView_EditContentView_FamilySearchPersonTopButtonsContentView
    : public InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView
{
    Q_OBJECT
public:
    using InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView::
        InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView;
};
