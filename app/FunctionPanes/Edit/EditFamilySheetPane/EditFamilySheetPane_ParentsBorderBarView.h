#pragma once

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include <QPointer>

class EditFamilySheetPane;
class PlaceholderPersonConnectionBorderBarViewSubView;

// The bar above the family editor: the man's parents in a left column, the woman's in a right one,
// a father and a mother tile for every family the partner is a child of (placeholders where one is
// missing, named after the partner) and, for a partner without parents, one placeholder that adds
// them. A line runs down each column to the sheet; both end at the bottom of the longer column.
//
// A click on a parent moves the editor to that parents' family, a right click opens the parent's
// editor. Moving the editor is a request to edit the family, so the hosting editor shows it (and
// Back returns). Deleting a parent or taking one out of the family happens at once.
class EditFamilySheetPane_ParentsBorderBarView : public PersonConnectionBorderBarView
{
    Q_OBJECT
public:
    // One entry of a column: a parents' family with its father and mother tiles (or placeholders),
    // or the placeholder adding parents to a partner who has none.
    struct ParentsEntry
    {
        Family *family = nullptr;
        QPointer<BasePersonConnectionBorderBarViewSubView> man;
        QPointer<BasePersonConnectionBorderBarViewSubView> woman;
        QPointer<BasePersonConnectionBorderBarViewSubView> placeholder;
        QList<BasePersonConnectionBorderBarViewSubView *> tiles() const;
    };

    // Made by the family editor with itself; the bar reaches it only through the sheet's delegate, by
    // asking to edit a family or person.
    EditFamilySheetPane_ParentsBorderBarView(EditSheetView *sheet, EditFamilySheetPane *pane, Family *family);
    ~EditFamilySheetPane_ParentsBorderBarView() override;

    Family *family() const { return m_family; }
    const QList<ParentsEntry> &manParents() const { return m_manParents; }
    const QList<ParentsEntry> &womanParents() const { return m_womanParents; }
    ConnectionPersonConnectionBorderBarViewSubView *manParentsConnection() const
    {
        return m_manParentsConnection;
    }
    ConnectionPersonConnectionBorderBarViewSubView *womanParentsConnection() const
    {
        return m_womanParentsConnection;
    }

    ManagedObjectContext *managedObjectContext() const override;
    void buildContentViews() override;
    void layoutSubviewsForWidth(qint64 width) override;
    void teardown() override;
    void updatePlaceholderLabels();

    // The bottom of the column laid out from x at width subviewWidth (8 for an empty one).
    qint64 layoutSubviewsInArray(const QList<ParentsEntry> &column, qint64 x, qint64 subviewWidth);
    static void buildConnection(ConnectionPersonConnectionBorderBarViewSubView *connection,
        const QList<ParentsEntry> &column, qint64 maximumHeight);

    QMenu *actionsMenuForPlaceholder(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);
    QMenu *actionsMenuForPerson(
        Person *parent, Family *parentsFamily, BasePersonConnectionBorderBarViewSubView *tile);

    // Actions.
    void jumpToParent(BasePersonConnectionBorderBarViewSubView *tile);
    void openEditPersonSheetPane(BasePersonConnectionBorderBarViewSubView *tile);
    // A placeholder of a parents' family moves the editor there; the add-parents placeholder first
    // makes that family, with the partner as its only child.
    void addParents(QObject *sender);
    void actionsMenuAddExistingParent(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);
    void actionsMenuDeletePerson(QAction *item);
    void actionsMenuRemovePersonFromFamily(QAction *item);

private:
    void buildParentFamiliesForPerson(Person *partner, QList<ParentsEntry> &column);
    BasePersonConnectionBorderBarViewSubView *parentTile(Family *parentsFamily, bool mother);
    void updatePlaceholderLabelsInArray(QList<ParentsEntry> &column, bool asMan);
    void stopObservingFamilyAndRelease();

    Family *m_family = nullptr;
    QList<int> m_familyObservations;
    QList<ParentsEntry> m_manParents;
    QList<ParentsEntry> m_womanParents;
    QPointer<ConnectionPersonConnectionBorderBarViewSubView> m_manParentsConnection;
    QPointer<ConnectionPersonConnectionBorderBarViewSubView> m_womanParentsConnection;
};
