#pragma once

#include "app/EditSheets/BorderBarViewPopUpButton.h"
#include "app/FunctionPanes/Edit/History/YoungestDescendantsWidgetDelegateProtocol.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarTextSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include <QPointer>

class EditPersonSheetPane;
class PersonConnectionBorderBarViewSubView;
class PlaceholderPersonConnectionBorderBarViewSubView;

// The bar below the person editor: one row for every family in which the person is a partner, by
// marriage date, with the partner on the left and the family's children by birth date to the
// right, wrapping onto further lines; placeholders add a missing partner and a further child, and a
// person without any such family gets one row of placeholders. A caption sits over the first
// partner, lines join the partners and each partner to the row's children. With children, a button
// opens the youngest descendants (when the program has that popover); with a family, a pop-up adds
// a further partner.
//
// A click on a relative moves the editor there. The tiles' menus open families, set a child's
// relation type, delete a person or take one out of the family (at once), and add new or existing
// partners and children.
class EditPersonSheetPane_PartnersAndChildsBorderBarView : public PersonConnectionBorderBarView,
                                                           public YoungestDescendantsWidgetDelegateProtocol
{
    Q_OBJECT
public:
    // One row: the partner family (none in the row of a person without one), the partner's tile or
    // placeholder (none in a read-only row without a partner), the children's tiles and placeholder.
    struct PartnerRow
    {
        Family *family = nullptr;
        QPointer<BasePersonConnectionBorderBarViewSubView> partner;
        QList<QPointer<BasePersonConnectionBorderBarViewSubView>> childs;
        QPointer<ConnectionPersonConnectionBorderBarViewSubView> connection;
    };

    // The measures of the children's lines at a width.
    struct ChildColumns
    {
        qint64 w = 0; // the bar's width less its margins
        qint64 room = 0; // the room right of the partners
        qint64 count = 0;
        qint64 childWidth = 0;
        qint64 rightLimit = 0;
    };
    static ChildColumns childColumnsForWidth(qint64 width);

    EditPersonSheetPane_PartnersAndChildsBorderBarView(
        EditSheetView *sheet, EditPersonSheetPane *pane, Person *person);
    ~EditPersonSheetPane_PartnersAndChildsBorderBarView() override;

    Person *person() const { return m_person; }
    const QList<PartnerRow> &partnerInfoDictionaries() const { return m_rows; }
    PersonConnectionBorderBarTextSubView *partnersText() const { return m_partnersText; }
    ConnectionPersonConnectionBorderBarViewSubView *partnerConnection() const { return m_partnerConnection; }
    BorderBarViewButton *youngestDescendantsButton() const { return m_youngestDescendantsButton; }
    BorderBarViewPopUpButton *addFurtherPartnerButton() const { return m_addFurtherPartnerButton; }

    ManagedObjectContext *managedObjectContext() const override;
    void buildContentViews() override;
    void layoutSubviewsForWidth(qint64 width) override;
    void mouseEntered() override;
    void mouseExited() override;
    void observedPersonFamilyDidChange() override;
    void teardown() override;

    QMenu *actionsMenuForPlaceholder(
        PlaceholderPersonConnectionBorderBarViewSubView *placeholder, bool isChild);
    QMenu *actionsMenuForPerson(Person *relative, Family *family, bool isChild);

    // A new partner or child of the row the sender stands for (a tile of a row, a menu item naming
    // its placeholder), else of a new family; with select the editor moves to the new relative.
    void addNewPartner(QObject *sender, bool selectPartnerAfterCreation);
    void addNewChild(QObject *sender, bool selectChildAfterCreation);
    void addExistingPersonAsPartner(QObject *sender);
    void addExistingPersonAsChild(PlaceholderPersonConnectionBorderBarViewSubView *placeholder);
    void jumpToPerson(BasePersonConnectionBorderBarViewSubView *tile);
    void actionsMenuAssignChildRelationType(QAction *item);
    void actionsMenuEditFamily(QAction *item);
    void actionsMenuDeletePerson(QAction *item);
    void actionsMenuRemovePersonFromFamily(QAction *item);
    void showYoungestDescendants();

    void youngestDescendantsWidgetDidSelectPerson(BaseFloatingWidget *widget, Person *person) override;

private:
    Family *familyOfSender(QObject *sender) const;
    void selectPerson(Person *person, const QRectF &barRect);
    QRectF rectOfSender(QObject *sender) const;
    PlaceholderPersonConnectionBorderBarViewSubView *partnerPlaceholder(const QVariant &userInfo);
    PlaceholderPersonConnectionBorderBarViewSubView *childPlaceholder(const QVariant &userInfo);
    void setPlaceholderMenu(PlaceholderPersonConnectionBorderBarViewSubView *placeholder, bool isChild);
    void setPersonMenu(
        PersonConnectionBorderBarViewSubView *tile, Person *relative, Family *family, bool isChild);

    QPointer<EditPersonSheetPane> m_editPersonSheetPane;
    Person *m_person = nullptr;
    QList<PartnerRow> m_rows;
    QPointer<PersonConnectionBorderBarTextSubView> m_partnersText;
    QPointer<ConnectionPersonConnectionBorderBarViewSubView> m_partnerConnection;
    QPointer<BorderBarViewButton> m_youngestDescendantsButton;
    QPointer<BorderBarViewPopUpButton> m_addFurtherPartnerButton;
};
