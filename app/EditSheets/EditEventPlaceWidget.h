#pragma once

#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "app/Controls/AutoCompletitionComboBox.h"

#include "KinweaveCore/Controllers/EditEventPlaceController.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

// The popover that edits the place of an event: the four names (completed from the names places
// already have), the coordinate, and the list of existing places to pick from. It drives an
// EditEventPlaceController, which it owns, and saves on every way of closing but Cancel: Save, a
// double click on a place, Remove, and a click outside the popover. While the controller asks a
// question the popover stays open and no second save starts.
class EditEventPlaceWidget : public BaseObjectSelectionWidget, public EditEventPlaceControllerUIDelegate
{
    Q_OBJECT
    Q_PROPERTY(AutoCompletitionComboBox *placeNameComboBox MEMBER m_placeNameComboBox)
    Q_PROPERTY(AutoCompletitionComboBox *countyNameComboBox MEMBER m_countyNameComboBox)
    Q_PROPERTY(AutoCompletitionComboBox *stateNameComboBox MEMBER m_stateNameComboBox)
    Q_PROPERTY(AutoCompletitionComboBox *countryNameComboBox MEMBER m_countryNameComboBox)
    Q_PROPERTY(QPushButton *saveButton MEMBER m_saveButton)
    Q_PROPERTY(QPushButton *cancelButton MEMBER m_cancelButton)
    Q_PROPERTY(QPushButton *removeButton MEMBER m_removeButton)
    Q_PROPERTY(QPushButton *editButton MEMBER m_editButton)
    Q_PROPERTY(QPushButton *lookupCoordinatesButton MEMBER m_lookupCoordinatesButton)
    Q_PROPERTY(QLabel *latitudeCoordinateLabel MEMBER m_latitudeCoordinateLabel)
    Q_PROPERTY(QLabel *longitudeCoordinateLabel MEMBER m_longitudeCoordinateLabel)
public:
    // Takes the controller over; it goes with the widget.
    explicit EditEventPlaceWidget(EditEventPlaceController *controller, QObject *parent = nullptr);
    ~EditEventPlaceWidget() override;

    QString nibName() const override { return QStringLiteral("EditEventPlaceWidget"); }
    void nibDidLoad() override;
    void widgetWillClose() override;
    bool widgetShouldClose() override;

    EditEventPlaceController *editEventPlaceController() const { return m_controller; }
    bool shouldSaveEditing() const { return m_shouldSaveEditing; }
    AutoCompletitionComboBox *placeNameComboBox() const { return m_placeNameComboBox; }
    AutoCompletitionComboBox *countyNameComboBox() const { return m_countyNameComboBox; }
    AutoCompletitionComboBox *stateNameComboBox() const { return m_stateNameComboBox; }
    AutoCompletitionComboBox *countryNameComboBox() const { return m_countryNameComboBox; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButtonOfWidget() const { return m_cancelButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *lookupCoordinatesButton() const { return m_lookupCoordinatesButton; }
    // Opens the coordinate lookup for the names typed (null without it).
    BaseFloatingWidget *lookupCoordinates();
    // The lookup opened last, while it is there.
    BaseFloatingWidget *coordinatesLookup() const { return m_coordinatesLookup; }
    QLabel *latitudeCoordinateLabel() const { return m_latitudeCoordinateLabel; }
    QLabel *longitudeCoordinateLabel() const { return m_longitudeCoordinateLabel; }
    // The controller's question while it is open.
    QMessageBox *openQuestion() const { return m_question; }

    Q_INVOKABLE void cancel(QObject *sender = nullptr) override;
    void removePlaceFromEvent();
    void editPlace();
    void placeNamesChanged();

    // The controller's reports.
    void editEventPlaceControllerDidChangePlaceNameComponentsAndCoordinatesToDisplay(
        EditEventPlaceController *controller) override;
    void editEventPlaceControllerWantsToAskQuestionWithTitle(const QString &title, const QString &informative,
        const QStringList &choices, std::function<void(int)> completion) override;

    // The list of places.
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return false; }
    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *, const QVariantList &objects) override;
    void segmentedInspectorViewDidDoubleClickObject(
        SegmentedInspectorView *, KeyValueCoding *object) override;
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

protected:
    // Save keeps its button enabled whatever the list selects.
    QPushButton *commitButton() const override { return nullptr; }
    QList<SegmentedInspectorSectionedBaseListContentView *> makeTabs(const QRect &frame) override;
    // What is typed goes into the place's name fields, not into the list's search.
    bool searchFieldTakesKeyboardOnOpen() const override { return false; }
    void widgetDidOpen() override;

private:
    // A whole place typed into the first field ("Köln, Nordrhein-Westfalen, Germany") goes into the
    // four fields while the others are empty.
    void splitPlaceTypedOnOneLine();
    void save();
    void updatePlaceButtons();
    QList<AutoCompletitionComboBox *> comboBoxes() const;

    QPointer<EditEventPlaceController> m_controller;
    bool m_shouldSaveEditing = true;
    bool m_saved = false;
    bool m_inSave = false;
    bool m_showingValues = false;
    QPointer<AutoCompletitionComboBox> m_placeNameComboBox;
    QPointer<AutoCompletitionComboBox> m_countyNameComboBox;
    QPointer<AutoCompletitionComboBox> m_stateNameComboBox;
    QPointer<AutoCompletitionComboBox> m_countryNameComboBox;
    QPointer<QPushButton> m_saveButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_removeButton;
    QPointer<QPushButton> m_editButton;
    QPointer<QPushButton> m_lookupCoordinatesButton;
    QPointer<BaseFloatingWidget> m_coordinatesLookup;
    QPointer<QLabel> m_latitudeCoordinateLabel;
    QPointer<QLabel> m_longitudeCoordinateLabel;
    QPointer<QMessageBox> m_question;
};
