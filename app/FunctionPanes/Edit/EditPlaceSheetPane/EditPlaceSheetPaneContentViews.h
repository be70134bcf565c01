#pragma once

#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/EditSheets/BaseLargeTitleContentSubView.h"

#include <QPointer>
#include <QPushButton>

class ObjectsChangeObserver;
class Place;

// The place's location as the sheet's large title, redrawn whenever a name part changes.
class EditPlaceSheetPane_TitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    EditPlaceSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    void teardown() override;

private:
    Place *m_place = nullptr;
    QPointer<ObjectsChangeObserver> m_observer;
};

// The two half-width forms of the place: labels on the left, as wide as the widest, fields beside.
class EditPlaceSheetPane_LabelledGridContentView : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    EditPlaceSheetPane_LabelledGridContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 numberOfControlColumns() override { return 2; }
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    float percentageWidthOfColumn(qint64 column, qint64 width) override;

protected:
    Place *m_place = nullptr;
};

// The name parts of the place, bound to it; county, state and country propose the values other
// places use.
class EditPlaceSheetPane_NameContentView : public EditPlaceSheetPane_LabelledGridContentView
{
    Q_OBJECT
public:
    EditPlaceSheetPane_NameContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    qint64 numberOfControlRows() override { return 4; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;
};

// The place's coordinate, with Lookup and Remove. Until the coordinate control is there the
// coordinate is shown read-only as text.
class EditPlaceSheetPane_CoordinateContentView : public EditPlaceSheetPane_LabelledGridContentView
{
    Q_OBJECT
public:
    EditPlaceSheetPane_CoordinateContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    qint64 numberOfControlRows() override { return 2; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void buildButtons() override;
    void updateButtons() override;
    void teardown() override;
    void deleteCoordinate();
    // Opens the lookup for the place's names, attached to sender (or this block without one).
    void lookupCoordinate(QWidget *sender);
    QPushButton *lookupCoordinateButton() const { return m_lookupCoordinateButton; }

private:
    void refreshValues();

    QPointer<QPushButton> m_lookupCoordinateButton;
    QPointer<QPushButton> m_deleteCoordinateButton;
    QPointer<ObjectsChangeObserver> m_observer;
};
