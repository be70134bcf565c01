#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

class Event;
class Place;

// The events that take place at the place, by date; a row opens its person or family.
class EditPlaceSheetPane_EventsContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    EditPlaceSheetPane_EventsContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~EditPlaceSheetPane_EventsContentView() override;

    const QList<Event *> &events() const { return m_events; }

    QString title() const override;
    QString countDisplayString() const override;
    qint64 numberOfRows() override { return m_events.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    qint64 initialSortingColumn() const override { return 4; }
    QVariant representedObjectForRow(qint64 row) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;
    void teardown() override;

    // The person of a person event, the family of a family event; null for any other row.
    static ManagedObject *objectToEditForEvent(Event *event);
    void editObjectOfEvent(Event *event);

protected:
    void updateRows() override;

private:
    Place *m_place = nullptr;
    QList<Event *> m_events;
};
