#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BaseFloatingWidget;
class EditEventPlaceController;
class ManagedObjectContext;
class QObject;
class Place;
class QWidget;

namespace PlaceCoordinatesKeys {
// The coordinate lookup popover, made with the name parts (place, country, state, county, each may
// be empty) and the context: create<BaseFloatingWidget, QString, QString, QString, QString,
// ManagedObjectContext *>.
inline constexpr char SelectionWidgetClassName[] = "CoordinatesSelectionWidget";
// The sheet that looks up every place without a coordinate: create<BaseSheet, ManagedObjectContext *>.
inline constexpr char FindMissingCoordinatesSheetClassName[] = "FindMissingCoordinatesForPlacesSheet";
// The text control of one coordinate of a place: create<QWidget, int> with 0 latitude, 1 longitude;
// it implements CoordinateControl.
inline constexpr char CoordinateControlClassName[] = "CoordinateControlView";
} // namespace PlaceCoordinatesKeys

// One proposal of a coordinate lookup.
struct CoordinatesSelectionProposal
{
    double latitude = 0.0;
    double longitude = 0.0;
    QString place;
    QString state;
    QString county;
    QString country;
};

// What the coordinate lookup popover answers after its commit.
class CoordinatesSelectionResult
{
public:
    virtual ~CoordinatesSelectionResult() = default;
    // The first chosen proposal; none when nothing was chosen. A latitude or longitude of exactly 0
    // (the equator, the prime meridian) is a coordinate like any other.
    virtual std::optional<CoordinatesSelectionProposal> selectedProposal() const = 0;
    // The popover's box for also taking over the name parts.
    virtual bool shouldAlsoSetPlaceNameComponents() const = 0;
};

// The coordinate control made by class name: it observes and writes the place's coordinate itself.
class CoordinateControl
{
public:
    virtual ~CoordinateControl() = default;
    virtual void setPlace(Place *place) = 0;
    virtual void setEditable(bool editable) = 0;
    // The readable text shown (empty without a coordinate).
    virtual QString displayedText() const = 0;
};

namespace PlaceCoordinatesLookup {
bool canLookUp();
// Opens the lookup for the place's name parts attached to anchor (minimum-y edge, the popover's own
// size); committed runs with the popover when the user commits, while target lives. Null when the
// popover's class is not there.
BaseFloatingWidget *lookUp(Place *place, QWidget *anchor, QObject *target,
    const std::function<void(BaseFloatingWidget *)> &committed);
// The same for names typed but not yet a place's (an event's place popover): place, county, state,
// country. keepOpenPopovers leaves the popover the anchor is in open beneath it.
BaseFloatingWidget *lookUpNames(const QString &place, const QString &county, const QString &state,
    const QString &country, ManagedObjectContext *context, QWidget *anchor, QObject *target,
    const std::function<void(BaseFloatingWidget *)> &committed, bool keepOpenPopovers = false);
// Hands the popover's choice to an event's place controller: the coordinate, and the chosen names
// when the popover says so (else namesOtherwise, place, county, state, country, when given). False
// when nothing was chosen.
bool passSelectionTo(
    BaseFloatingWidget *widget, EditEventPlaceController *controller, const QStringList &namesOtherwise = {});
// The popover's choice, none when nothing was chosen.
std::optional<CoordinatesSelectionProposal> selectionOf(
    BaseFloatingWidget *widget, bool *alsoNames = nullptr);
// Stores the popover's choice in the place: the coordinate, and the name parts when the popover says
// so. False, leaving the place as it was, when nothing was chosen.
bool storeSelection(BaseFloatingWidget *widget, Place *place);
// The control of one coordinate (0 latitude, 1 longitude), or null while its class is not there.
QWidget *makeCoordinateControl(int mode, Place *place, bool editable);
} // namespace PlaceCoordinatesLookup
