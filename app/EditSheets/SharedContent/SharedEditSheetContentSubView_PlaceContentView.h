#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"

#include "KinweaveCore/Controllers/EditEventPlaceController.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

class LightBorderedAutoCompletitionComboBox;
class ManagedObject;
class ObjectsChangeObserver;

// The place of the sheet's event: its four names in completing fields, the coordinate of its place,
// and buttons to pick an existing place and to open the place's editor. Every change is committed at
// once through an EditEventPlaceController, whose questions show as sheets on the editor's window.
// The coordinate is shown, not edited, until the coordinate control is part of the program.
class SharedEditSheetContentSubView_PlaceContentView : public BaseEditSheetControlMatrixContentSubView,
                                                       public EditEventPlaceControllerAssignDelegate,
                                                       public EditEventPlaceControllerUIDelegate
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_PlaceContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_PlaceContentView() override;

    QString title() const override;
    qint64 numberOfControlRows() override { return 4; }
    qint64 numberOfControlColumns() override { return 5; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    float percentageWidthOfColumn(qint64 column, qint64 width) override;
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    ManagedObjectContext *managedObjectContext() const override;
    void finishedAddingControlsToControlMatrix() override;
    void layoutContentViews() override;
    void buildButtons() override;
    void teardown() override;

    EditEventPlaceController *editEventPlaceController() const { return m_controller; }
    LightBorderedAutoCompletitionComboBox *comboBoxForRow(qint64 row) const;
    QPushButton *editPlaceButton() const { return m_editPlaceButton; }
    QPushButton *selectExistingPlaceButton() const { return m_selectExistingPlaceButton; }
    QPushButton *lookupCoordinateButton() const { return m_lookupCoordinateButton; }
    // Opens the coordinate lookup for the names shown (null without it); the choice is stored in the
    // event's place on commit.
    BaseFloatingWidget *lookupCoordinate();
    // The lookup opened last, while it is there.
    BaseFloatingWidget *coordinatesLookup() const { return m_coordinatesLookup; }
    // The coordinate texts while a place is shown.
    QString latitudeText() const;
    QString longitudeText() const;
    bool coordinatesShown() const;
    QMessageBox *openQuestion() const { return m_question; }

    void placeComponentComboBoxDidChange();
    void selectExistingPlace();
    void placeWidgetDidCommit(BaseFloatingWidget *widget);
    void editPlace();

    void editEventPlaceControllerWantsToAssignPlace(
        EditEventPlaceController *controller, Place *place) override;
    void editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(
        EditEventPlaceController *controller) override;
    void editEventPlaceControllerWantsToAskQuestionWithTitle(const QString &title, const QString &informative,
        const QStringList &choices, std::function<void(int)> completion) override;

private:
    Event *event() const;
    QWidget *controlAt(qint64 row, qint64 column) const;
    void applyPlaceState();
    void showCoordinates();
    void placeChanged();
    void showCoordinateRows();
    void showNames();

    ManagedObject *m_objectForPlace = nullptr;
    QPointer<EditEventPlaceController> m_controller;
    QPointer<QPushButton> m_editPlaceButton;
    QPointer<QPushButton> m_selectExistingPlaceButton;
    QPointer<QPushButton> m_lookupCoordinateButton;
    QPointer<BaseFloatingWidget> m_coordinatesLookup;
    QPointer<ObjectsChangeObserver> m_placeObserver;
    QPointer<QMessageBox> m_question;
    QList<int> m_observations;
    bool m_showingNames = false;
};
