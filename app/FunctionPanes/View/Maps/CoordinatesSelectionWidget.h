#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"

#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"

#include "platform/Widgets/MapView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>

#include <memory>

class MapCanvas;
class MapsTileSource;
class ManagedObjectContext;

// The popover that looks up a place's coordinate by its name parts: every change of the four search
// fields starts a new search (the last is cancelled), the results show with their source, population
// and other names, the selected one on a small map. Committing hands the choice to the opener
// (CoordinatesSelectionResult); nothing is written here.
class CoordinatesSelectionWidget : public BaseFloatingWidget, public CoordinatesSelectionResult
{
    Q_OBJECT
public:
    static constexpr char assignNamesKey[] = "CoordinatesSelectionWidget_ShouldAlsoAssignPlaceNameComponents";

    CoordinatesSelectionWidget(const QString &placeName, const QString &countryName, const QString &stateName,
        const QString &countyName, ManagedObjectContext *context);
    ~CoordinatesSelectionWidget() override;

    // CoordinatesSelectionResult
    std::optional<CoordinatesSelectionProposal> selectedProposal() const override;
    bool shouldAlsoSetPlaceNameComponents() const override;

    QString searchedPlaceName() const;
    QString searchedCountyName() const;
    QString searchedStateName() const;
    QString searchedCountryName() const;
    void setPlaceName(const QString &name);
    void setCountryName(const QString &name);
    // The text before the first ",".
    void setPlaceNameIgnoringCommaSeparator(const QString &name);
    void setCountryNameIgnoringCommaSeparator(const QString &name);

    void searchFieldChanged();
    bool isSearching() const { return m_wrapper && m_wrapper->isSearching(); }
    const QList<FoundCoordinate> &results() const { return m_results; }

    QLineEdit *placeField() const { return m_placeField; }
    QLineEdit *countyField() const { return m_countyField; }
    QLineEdit *stateField() const { return m_stateField; }
    QLineEdit *countryField() const { return m_countryField; }
    QTreeWidget *resultList() const { return m_list; }
    QLabel *emptyListLabel() const { return m_emptyLabel; }
    QLabel *messageLabel() const { return m_message; }
    QCheckBox *assignNamesCheckBox() const { return m_assignNames; }
    QProgressBar *indicator() const { return m_indicator; }
    MapView *mapView() const { return m_mapView; }
    MapCanvas *mapCanvas() const { return m_canvas; }

    // The first showing fills the fields and starts (the content is built in code, so no
    // interface file's load calls it).
    void showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge) override;
    void widgetDidOpen() override;

private:
    void prepareForFirstShow();
    bool m_prepared = false;
    void buildContent();
    void addButtons();
    void found(const FoundCoordinates &answer);
    void selectionChanged();
    const FoundCoordinate *selectedResult() const;

    QPointer<ManagedObjectContext> m_context;
    QString m_placeName;
    QString m_countryName;
    QString m_stateName;
    QString m_countyName;
    std::unique_ptr<FindCoordinatesWrapper> m_wrapper;
    QList<FoundCoordinate> m_results;
    QPointer<QLineEdit> m_placeField;
    QPointer<QLineEdit> m_countyField;
    QPointer<QLineEdit> m_stateField;
    QPointer<QLineEdit> m_countryField;
    QPointer<QTreeWidget> m_list;
    QPointer<QLabel> m_emptyLabel;
    QPointer<QLabel> m_message;
    QPointer<QCheckBox> m_assignNames;
    QPointer<QProgressBar> m_indicator;
    QPointer<MapView> m_mapView;
    MapCanvas *m_canvas = nullptr;
    MapsTileSource *m_tileSource = nullptr;
};
