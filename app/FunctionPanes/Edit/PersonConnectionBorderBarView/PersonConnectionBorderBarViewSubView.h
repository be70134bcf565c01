#pragma once

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/BasePersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonEditWidget/BaseTabbedEditWidget.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>

class Person;
class PersonEditWidget;
class PersonEvent;
class QAbstractButton;
class QMenu;

// The tile of one relative: a box in the colour of the person's gender (a child of the edited
// person tinted towards the child colour), the person's picture and label icon, the name and the
// dates of birth, christening (only on tiles more than 40 points high) and death, centred. While the
// pointer is over it, a quick-edit button and the actions pop-up fade in at its top right; the
// quick-edit button, as a right click does, opens the quick editor of the person. A tile made
// read-only has neither.
//
// The tile follows the person's name, dates, gender, labels and media and redraws; relations that
// change replace the whole bar.
class PersonConnectionBorderBarViewSubView : public BasePersonConnectionBorderBarViewSubView,
                                             public BaseTabbedEditWidgetDelegateProtocol
{
    Q_OBJECT
public:
    // Roles: 0 and 1 draw alike; 2, a child of the edited person, is tinted.
    PersonConnectionBorderBarViewSubView(
        Person *person, qint64 role, PersonConnectionBorderBarView *bar, bool isReadOnly);
    ~PersonConnectionBorderBarViewSubView() override;

    Person *person() const { return m_person; }
    qint64 role() const { return m_role; }
    QAbstractButton *quickEditButton() const;
    PersonEditWidget *currentPersonEditWidget() const;
    // "editSheetBorderBarViewsHeight".
    qint64 defaultHeight() const override;

    static QFont eventFont();
    // The box an event takes in a line of at most maximumWidth: icon, date and 4 points of room.
    static QSizeF sizeOfEvent(const PersonEvent *event, qint64 maximumWidth);
    static void drawEvent(QPainter *painter, const PersonEvent *event, const QRectF &rect);
    // The events a tile of that height shows: birth, christening above 40 points, death, each when
    // it has a date.
    static QList<PersonEvent *> eventsToDisplay(const Person *person, qint64 tileHeight);
    // The box colour by gender, tinted for role 2; invalid for an unknown gender or role.
    static QColor colorForPerson(const Person *person, qint64 role);

    void openPersonEditWidget();

    // BaseTabbedEditWidgetDelegateProtocol.
    bool baseTabbedEditWidgetRequestsEditForObject(
        BaseTabbedEditWidget *widget, ManagedObject *object) override;
    void baseTabbedEditWidgetDidDeleteObject(BaseTabbedEditWidget *widget, ManagedObject *object) override;
    QWidget *baseTabbedEditWidgetRequestsWindowForSheet(BaseTabbedEditWidget *widget) override;

protected:
    void mouseEntered() override;
    void mouseExited() override;
    bool hasActionsPopUpButton() const override { return true; }
    void placeActionsPopUpButton() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void personDidChange();
    void placeButtons();
    QImage thumbnail();

    Person *m_person = nullptr;
    qint64 m_role = 0;
    QList<int> m_observations;
    QPointer<QAbstractButton> m_quickEditButton;
    QPointer<PersonEditWidget> m_currentPersonEditWidget;
    QImage m_thumbnail;
    qint64 m_thumbnailHeight = -1;
};
