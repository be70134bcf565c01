#pragma once

#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "platform/MapCanvas.h"
#include "platform/Widgets/MapView.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>

#include <memory>

class MapsTileSource;
class ObjectsChangeObserver;

namespace EditPlaceMapKeys {
// The map type of the place editor's map (0 standard, 1 satellite, 2 hybrid; absent is standard),
// followed whenever it changes.
inline constexpr char MapTypeKey[] = "EditPlaceSheetMapType";
} // namespace EditPlaceMapKeys

// A pin of the place editor's map: one place with a coordinate, kept by the place's identifier so
// that it lives through rebuilds.
struct EditPlaceSheetPane_MapSubViewAnnotation
{
    QString title;
    double latitude = 0;
    double longitude = 0;
    Place *place = nullptr;
};

// The map under the place editor's sheet: every place of the database that has a coordinate, the
// edited place's pin green and the others red, centred on the edited place. For a place without a
// coordinate the map is dimmed and frozen and offers the coordinate lookup (unless the database is
// read-only). A pin's callout button selects its place in the editor's list.
class EditPlaceSheetPane_MapSubView : public BaseFunctionPaneContainerSubViewController,
                                      public EditPlaceSheetPaneMapView
{
    Q_OBJECT
public:
    static constexpr double selectedPlaceAltitude = 200000;
    static constexpr qreal dimmedMapOpacity = 0.15;
    static constexpr int cameraAnimationMs = 400;

    explicit EditPlaceSheetPane_MapSubView(FunctionPaneContainerView *functionPaneContainerView);
    ~EditPlaceSheetPane_MapSubView() override;

    bool manuallyCreateContentView() override;
    int backgroundMode() const override { return 10; }
    bool showHeaderTab() const override { return false; }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void subViewWillBeRemoved() override;
    void teardown() override;

    void setSelectedPlace(Place *place) override { setSelectedPlace(place, true); }
    void setSelectedPlace(Place *place, bool rebuild);
    Place *selectedPlace() const { return m_selectedPlace; }

    void rebuildWithPreviouslySelectedPlace(Place *previous);
    void lookupCoordinates(QWidget *sender);
    // The callout button of the selected pin: its place becomes the selection of the editor's list.
    void calloutButtonClicked();

    MapView *mapView() const { return m_mapView; }
    MapCanvas *canvas() const { return m_canvas; }
    MapsTileSource *tileSource() const { return m_tileSource; }
    QLabel *noCoordinateAvailableLabel() const { return m_noCoordinateAvailableLabel; }
    QPushButton *lookupCoordinatesButton() const { return m_lookupCoordinatesButton; }
    // The annotations on the map, in drawing order (the last on top).
    const QList<EditPlaceSheetPane_MapSubViewAnnotation *> &annotationsOnMap() const { return m_onMap; }
    const EditPlaceSheetPane_MapSubViewAnnotation *annotationForPlace(const Place *place) const;
    bool isInitialRebuild() const { return m_isInitialRebuild; }
    bool isCameraAnimating() const;

private:
    EditPlaceSheetPane *placePane() const;
    void layoutViews();
    void applyMapType();
    void moveCamera(const MapCanvas::Camera &camera, bool animated);
    void updatePins();

    QPointer<QWidget> m_content;
    QPointer<MapView> m_mapView;
    QPointer<QWidget> m_hintPanel;
    QPointer<QLabel> m_noCoordinateAvailableLabel;
    QPointer<QPushButton> m_lookupCoordinatesButton;
    MapCanvas *m_canvas = nullptr;
    MapsTileSource *m_tileSource = nullptr;
    QPointer<ObjectsChangeObserver> m_placeObserver;
    QPointer<QVariantAnimation> m_cameraAnimation;
    Place *m_selectedPlace = nullptr;
    QHash<QString, std::shared_ptr<EditPlaceSheetPane_MapSubViewAnnotation>> m_placeObjectIDToAnnotationMap;
    QList<EditPlaceSheetPane_MapSubViewAnnotation *> m_onMap;
    QMetaObject::Connection m_mapTypeConnection;
    bool m_isInitialRebuild = true;
    bool m_tornDown = false;
};
