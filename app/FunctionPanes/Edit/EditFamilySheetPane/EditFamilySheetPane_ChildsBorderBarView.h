#pragma once

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include <QPointer>

class EditFamilySheetPane;
class PersonConnectionBorderBarViewSubView;
class PlaceholderPersonConnectionBorderBarViewSubView;

// The bar below the family editor: the family's children, youngest first, in centred lines, and a
// placeholder adding a child. A click on a child opens its quick editor, a right click its person
// editor; read-only, the tiles take no click. The tiles' menus set the relation to the parents
// (the check mark moves at once), open or start a family of the child, open its editor, delete the
// person or take the child out of the family, at once.
class EditFamilySheetPane_ChildsBorderBarView : public PersonConnectionBorderBarView
{
    Q_OBJECT
public:
    // Made by the family editor with itself; the bar reaches it only through the sheet's delegate, by
    // asking to edit a family or person.
    EditFamilySheetPane_ChildsBorderBarView(EditSheetView *sheet, EditFamilySheetPane *pane, Family *family);
    ~EditFamilySheetPane_ChildsBorderBarView() override;

    // The measures of the lines at a width for that many children (the add-child tile not counted):
    // 200-point columns, 140 with more than ten children, at least one column at any width.
    struct ChildColumns
    {
        qint64 unit = 200;
        qint64 count = 1;
        qint64 tileWidth = 0;
        qint64 step = 0;
        qint64 centre = 0;
    };
    static ChildColumns childColumnsForWidth(qint64 width, qint64 childCount);

    Family *family() const { return m_family; }
    // The child tiles in display order, then the add-child placeholder.
    const QList<QPointer<BasePersonConnectionBorderBarViewSubView>> &childSubViews() const
    {
        return m_childSubViews;
    }
    qint64 childCount() const;

    ManagedObjectContext *managedObjectContext() const override;
    void buildContentViews() override;
    void layoutSubviewsForWidth(qint64 width) override;
    void teardown() override;

    QMenu *actionsMenuForPlaceholder(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);
    QMenu *actionsMenuForPerson(Person *child, BasePersonConnectionBorderBarViewSubView *tile);

    // Actions.
    void editChild(BasePersonConnectionBorderBarViewSubView *tile);
    // The family editor opens a new child's quick editor through this.
    Q_INVOKABLE void openEditWidgetForChild(Person *child);
    void openEditPersonSheetPane(BasePersonConnectionBorderBarViewSubView *tile);
    void addNewChild();
    void actionsMenuAddExistingPerson(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);
    void actionsMenuNewFamily(QAction *item);
    void actionsMenuDeletePerson(QAction *item);
    void actionsMenuRemovePersonFromFamily(QAction *item);
    void actionsMenuAssignChildRelationType(QAction *item, BasePersonConnectionBorderBarViewSubView *tile);

private:
    void setPersonMenu(BasePersonConnectionBorderBarViewSubView *tile, Person *child);

    Family *m_family = nullptr;
    int m_childRelationsObservation = 0;
    QList<QPointer<BasePersonConnectionBorderBarViewSubView>> m_childSubViews;
};
