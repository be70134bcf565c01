#pragma once

#include "app/EditSheets/BorderBarViewButton.h"
#include "app/EditSheets/BorderBarViewConfigurationPopUpButton.h"
#include "app/FunctionPanes/Edit/History/OldestAncestorsWidgetDelegateProtocol.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include <QMenu>
#include <QPointer>

class EditPersonSheetPane;
class PlaceholderPersonConnectionBorderBarViewSubView;

// The bar above the person editor: for every family in which the person is a child, the father in
// the left column and the mother in the right one, one row per family, a placeholder where a parent
// is missing (labelled with the person's name), short lines under the tiles and a line joining the
// two parents of a row. With a parent known, a button opens the person's oldest ancestors (when the
// program has that popover) and a pop-up adds further parents and lists, opens and adds siblings.
//
// A click on a parent moves the editor to that parent. The tiles' menus open the parents' family,
// delete a parent or take one out of the family (at once, without a question) and add a new or an
// existing person as a parent; after an existing person became a parent, a family that now
// duplicates another of the same couple is offered for merging.
class EditPersonSheetPane_ParentsBorderBarView : public PersonConnectionBorderBarView,
                                                 public OldestAncestorsWidgetDelegateProtocol
{
    Q_OBJECT
public:
    EditPersonSheetPane_ParentsBorderBarView(EditSheetView *sheet, EditPersonSheetPane *pane, Person *person);
    ~EditPersonSheetPane_ParentsBorderBarView() override;

    Person *person() const { return m_person; }
    const QList<Family *> &families() const { return m_families; }
    const QList<QPointer<BasePersonConnectionBorderBarViewSubView>> &fatherSubViews() const
    {
        return m_fatherSubViews;
    }
    const QList<QPointer<BasePersonConnectionBorderBarViewSubView>> &motherSubViews() const
    {
        return m_motherSubViews;
    }
    ConnectionPersonConnectionBorderBarViewSubView *bottomToTopConnection() const
    {
        return m_bottomToTopConnection;
    }
    ConnectionPersonConnectionBorderBarViewSubView *fatherToMotherConnection() const
    {
        return m_fatherToMotherConnection;
    }
    BorderBarViewButton *oldestAncestorsButton() const { return m_oldestAncestorsButton; }
    BorderBarViewConfigurationPopUpButton *parentsOptionsPopUpButton() const
    {
        return m_parentsOptionsPopUpButton;
    }
    QMenu *optionsMenu() const { return m_optionsMenu; }

    ManagedObjectContext *managedObjectContext() const override;
    void buildContentViews() override;
    void layoutSubviewsForWidth(qint64 width) override;
    void mouseEntered() override;
    void mouseExited() override;
    void observedPersonFamilyDidChange() override;
    void teardown() override;
    void updatePlaceholderLabels();

    QMenu *actionsMenuForPlaceholder(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);
    QMenu *actionsMenuForPerson(Person *parent, Family *family);

    // A new father or mother: into the family the sender stands for (a placeholder of a family, an
    // item naming one), else the first family of the person missing one, else a new family with the
    // person as its child. The editor moves to the new parent, out of the sender's frame.
    void addNewFather(QObject *sender = nullptr);
    void addNewMother(QObject *sender = nullptr);
    void addBrotherFromMenu(QAction *item);
    void addSisterFromMenu(QAction *item);
    void showSiblingFromMenu(QAction *item);
    void jumpToParent(BasePersonConnectionBorderBarViewSubView *tile);
    void showOldestAncestors();
    void actionsMenuEditFamily(QAction *item);
    void actionsMenuDeletePerson(QAction *item);
    void actionsMenuRemovePersonFromFamily(QAction *item);
    void actionsMenuAddExistingPerson(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);

    // After an existing person joined family as a parent: when the couple now has exactly one other
    // family, asks on window whether to merge this one into it (one undo step).
    static void checkForDuplicateFamiliesWithEditedFamily(Family *family, QWidget *window);

    void oldestAncestorsWidgetDidSelectPerson(BaseFloatingWidget *widget, Person *person) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addNewParent(bool mother, QObject *sender);
    void addSibling(bool sister, QAction *item);
    void selectPerson(Person *person, const QRectF &barRect);
    QRectF optionsRect() const;
    QMenu *makeOptionsMenu();
    void layoutButtons();
    BasePersonConnectionBorderBarViewSubView *parentTile(Family *family, bool mother);
    void setPlaceholderMenu(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);

    QPointer<EditPersonSheetPane> m_editPersonSheetPane;
    Person *m_person = nullptr;
    int m_nameWatch = 0;
    QList<Family *> m_families;
    QList<QPointer<BasePersonConnectionBorderBarViewSubView>> m_fatherSubViews;
    QList<QPointer<BasePersonConnectionBorderBarViewSubView>> m_motherSubViews;
    QPointer<ConnectionPersonConnectionBorderBarViewSubView> m_bottomToTopConnection;
    QPointer<ConnectionPersonConnectionBorderBarViewSubView> m_fatherToMotherConnection;
    QPointer<BorderBarViewButton> m_oldestAncestorsButton;
    QPointer<BorderBarViewConfigurationPopUpButton> m_parentsOptionsPopUpButton;
    QPointer<QMenu> m_optionsMenu;
    qint64 m_lastLayoutWidth = -1;
};
