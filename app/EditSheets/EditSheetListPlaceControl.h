#pragma once

#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"

#include "KinweaveCore/Controllers/EditEventPlaceController.h"

class Event;
class Place;

// The place of an event in a list row: its location text, edited in the event-place popover, which
// opens on a click or when the keyboard tabs into the cell (never in a read-only database, nor while
// another popover is open). The value is the place (a Place pointer), or nothing for none; a place
// chosen in the popover is handed on to the row.
class EditSheetListPlaceControl : public BaseEditSheetListControl,
                                  public EditEventPlaceControllerAssignDelegate
{
    Q_OBJECT
public:
    explicit EditSheetListPlaceControl(BaseEditSheetListContentSubViewRowView *row);
    ~EditSheetListPlaceControl() override;

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    Place *assignedPlace() const;
    void setAssociatedEvent(Event *event) { m_associatedEvent = event; }
    Event *associatedEvent() const { return m_associatedEvent; }
    bool hasKeyView() const override { return true; }
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;
    void paint(QPainter &painter) const override;
    bool mousePress(QMouseEvent *event) override;
    bool mouseRelease(QMouseEvent *event) override;

    // Opens the popover for the event's place.
    void openWidget();
    bool widgetIsAboutToBeOpened() const { return m_widgetIsAboutToBeOpened; }

    void editEventPlaceControllerWantsToAssignPlace(
        EditEventPlaceController *controller, Place *place) override;
    bool editEventPlaceControllerWantsToEditPlace(
        EditEventPlaceController *controller, Place *place) override;

protected:
    QWidget *createEditor(QWidget *host) override;
    QRect editorRect() const override { return rect(); }

private:
    friend class EditSheetListPlaceControl_KeyView;
    void keyViewGotFocus(Qt::FocusReason reason);
    void setAssignedPlace(Place *place);
    QString locationString() const;

    Place *m_assignedPlace = nullptr;
    Event *m_associatedEvent = nullptr;
    QList<int> m_observations;
    bool m_widgetIsAboutToBeOpened = false;
    mutable EditSheetListTextMeasure m_measure;
};
