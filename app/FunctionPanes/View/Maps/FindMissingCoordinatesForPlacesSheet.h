#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"

#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVariantMap>

#include <memory>

class ManagedObjectContext;
class Place;

// One place without coordinate in the batch sheet, with the proposals its lookup found.
class FindMissingCoordinatesForPlacesSheet_Place
{
public:
    explicit FindMissingCoordinatesForPlacesSheet_Place(Place *place);

    Place *place() const { return m_place; }
    const QString &locationString() const { return m_locationString; }
    // Proposals: the found places as "place", "county", "state", "country", "latitude", "longitude"
    // (texts as a lookup may give them), "isFromLocalDatabase", "assignedImage", "isAssignedPlace".
    const QList<QVariantMap> &proposedPlaces() const { return m_proposedPlaces; }
    void setProposedPlaces(const QList<QVariantMap> &proposals);
    bool proposedPlacesQueried() const { return m_queried; }
    bool coordinateHasBeenAssigned() const { return m_assigned; }
    // "-" until looked up, empty when nothing was found, else the count.
    QString matchCount() const;
    int matchCountNumber() const { return m_queried ? int(m_proposedPlaces.size()) : 0; }
    // "CheckMark" once a proposal was assigned.
    QString assignedImage() const;

    // Writes the proposal at index into the place (a "," in its numbers read as "."), with its name
    // parts when asked; the check mark moves to it.
    bool assignProposedPlace(int index, bool alsoNames);

    static QVariantMap proposalFrom(const FoundCoordinate &found);
    static QString sourceImageOf(const QVariantMap &proposal);

private:
    Place *m_place;
    QString m_locationString;
    QList<QVariantMap> m_proposedPlaces;
    bool m_queried = false;
    bool m_assigned = false;
};

// Finds coordinates for every place without one: lists them by location string, looks them up one
// after the other (0.1 s apart), shows how many proposals each got and assigns the chosen one,
// with its name parts when asked. Nothing is written before the user assigns; closing the sheet ends
// the lookups.
class FindMissingCoordinatesForPlacesSheet : public BaseSheet
{
    Q_OBJECT
public:
    static constexpr char autoAssignPlaceNameKey[] =
        "FindMissingCoordinatesForPlacesSheet_AutoAssignPlaceName";
    static constexpr int stepDelayMs = 100;

    explicit FindMissingCoordinatesForPlacesSheet(ManagedObjectContext *context);
    ~FindMissingCoordinatesForPlacesSheet() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(650, 500); }
    void sheetWillClose() override;

    const std::vector<std::unique_ptr<FindMissingCoordinatesForPlacesSheet_Place>> &rows() const
    {
        return m_rows;
    }
    // The places still to look up, next first.
    int pendingCount() const { return int(m_placesToEvaluate.size()); }
    bool isEvaluating() const { return bool(m_wrapper); }
    void assignPlace();

    QTreeWidget *placesTableView() const { return m_placesList; }
    QTreeWidget *proposedPlacesTableView() const { return m_proposalsList; }
    QPushButton *assignThisCoordinateButton() const { return m_assignButton; }
    QCheckBox *assignPlaceNameCheckBox() const { return m_assignNames; }
    QProgressBar *progressIndicator() const { return m_progress; }
    QSplitter *splitView() const { return m_splitter; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void fillPlacesController();
    void startPlaceEvaluation();
    void evaluateNextEvent();
    void stopPlaceEvaluation();
    void foundCoordinates(const FoundCoordinates &answer);
    void refreshPlaceItem(int row);
    void showProposalsOfSelectedPlace();
    void updateAssignButton();
    int selectedRow() const;

    QPointer<ManagedObjectContext> m_context;
    std::vector<std::unique_ptr<FindMissingCoordinatesForPlacesSheet_Place>> m_rows;
    QList<int> m_placesToEvaluate;
    std::unique_ptr<FindCoordinatesWrapper> m_wrapper;
    QPointer<QSplitter> m_splitter;
    QPointer<QTreeWidget> m_placesList;
    QPointer<QTreeWidget> m_proposalsList;
    QPointer<QProgressBar> m_progress;
    QPointer<QCheckBox> m_assignNames;
    QPointer<QPushButton> m_assignButton;
};
