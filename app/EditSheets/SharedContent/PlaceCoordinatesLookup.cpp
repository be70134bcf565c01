/*
 * Opens a coordinate picker for a place's names and carries the user's choice back, either
 * straight into a Place or through an edit controller. The picker and the coordinate control are
 * made by class name through ClassRegistry and reached only through the interfaces they implement,
 * so callers must expect null or false when a class is not registered. A look-up returns at once;
 * the choice is read later, when the commit callback hands over the widget.
 */
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/Controllers/EditEventPlaceController.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"

#include <QPointer>
#include <QWidget>

namespace PlaceCoordinatesLookup {

namespace {
QString widgetClassName()
{
    return QString::fromLatin1(PlaceCoordinatesKeys::SelectionWidgetClassName);
}
} // namespace

bool canLookUp()
{
    // These template types must stay the same as those of the create call in lookUpNames, or the
    // check would ask about a different constructor signature.
    return ClassRegistry::canCreate<BaseFloatingWidget, QString, QString, QString, QString,
        ManagedObjectContext *>(widgetClassName());
}

BaseFloatingWidget *lookUp(Place *place, QWidget *anchor, QObject *target,
    const std::function<void(BaseFloatingWidget *)> &committed)
{
    if (!place || !place->isAlive())
        return nullptr;
    return lookUpNames(place->place(), place->county(), place->state(), place->country(),
        place->managedObjectContext(), anchor, target, committed);
}

std::optional<CoordinatesSelectionProposal> selectionOf(BaseFloatingWidget *widget, bool *alsoNames)
{
    // A cross-cast from widget to result interface; a null widget or one without the interface
    // gives no selection and leaves alsoNames unwritten, so callers initialise it.
    auto *result = dynamic_cast<CoordinatesSelectionResult *>(widget);
    if (!result)
        return std::nullopt;
    if (alsoNames)
        *alsoNames = result->shouldAlsoSetPlaceNameComponents();
    return result->selectedProposal();
}

bool passSelectionTo(
    BaseFloatingWidget *widget, EditEventPlaceController *controller, const QStringList &namesOtherwise)
{
    bool alsoNames = false;
    const std::optional<CoordinatesSelectionProposal> chosen = selectionOf(widget, &alsoNames);
    if (!controller || !chosen)
        return false;
    // The picker's own names win; otherwise the caller's list is used, in the order place, county,
    // state, country. A list of any other length leaves the names alone and only the coordinates
    // are passed on.
    if (alsoNames)
        controller->setCurrentPlaceNameComponentsWithPlaceName(
            chosen->place, chosen->county, chosen->state, chosen->country);
    else if (namesOtherwise.size() == 4)
        controller->setCurrentPlaceNameComponentsWithPlaceName(
            namesOtherwise[0], namesOtherwise[1], namesOtherwise[2], namesOtherwise[3]);
    controller->setLatitutdeCoordinate(chosen->latitude, chosen->longitude);
    return true;
}

BaseFloatingWidget *lookUpNames(const QString &placeName, const QString &county, const QString &state,
    const QString &country, ManagedObjectContext *context, QWidget *anchor, QObject *target,
    const std::function<void(BaseFloatingWidget *)> &committed, bool keepOpenPopovers)
{
    // Checked before closing anything, so an open popover stays when there is no picker to replace
    // it.
    if (!canLookUp())
        return nullptr;
    if (!keepOpenPopovers)
        BaseFloatingWidget::closeCurrentTopmostWidget();
    // After the place name the picker takes country, state, county, the reverse of this function's
    // parameters. All four are strings, so the compiler would not notice a swap.
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, QString, QString, QString, QString, ManagedObjectContext *>(
            widgetClassName(), placeName, country, state, county, context);
    if (!widget)
        return nullptr;
    // Captured by copy, because the commit comes after this function has returned and the
    // reference may be gone.
    widget->setCommitTargetAndAction(target, [committed](BaseFloatingWidget *sender) {
        if (committed)
            committed(sender);
    });
    widget->showAttachedToView(anchor, QSizeF(), 1);
    return widget;
}

bool storeSelection(BaseFloatingWidget *widget, Place *place)
{
    auto *result = dynamic_cast<CoordinatesSelectionResult *>(widget);
    if (!result || !place || !place->isAlive())
        return false;
    const std::optional<CoordinatesSelectionProposal> proposal = result->selectedProposal();
    if (!proposal)
        return false;
    // Reached only with a proposal in hand, so a commit without a choice leaves the place
    // unchanged.
    Coordinate *coordinate = place->createCoordinate();
    if (!coordinate)
        return false;
    coordinate->setLatitude(proposal->latitude);
    coordinate->setLongitude(proposal->longitude);
    if (result->shouldAlsoSetPlaceNameComponents()) {
        place->setPlace(proposal->place);
        place->setState(proposal->state);
        place->setCounty(proposal->county);
        place->setCountry(proposal->country);
    }
    return true;
}

QWidget *makeCoordinateControl(int mode, Place *place, bool editable)
{
    const QString name = QString::fromLatin1(PlaceCoordinatesKeys::CoordinateControlClassName);
    if (!ClassRegistry::canCreate<QWidget, int>(name))
        return nullptr;
    QWidget *control = ClassRegistry::create<QWidget, int>(name, mode);
    auto *coordinateControl = dynamic_cast<CoordinateControl *>(control);
    // A registered widget that lacks the interface is deleted here, since nobody else holds it
    // yet.
    if (!coordinateControl) {
        delete control;
        return nullptr;
    }
    control->resize(100, 24);
    coordinateControl->setPlace(place);
    coordinateControl->setEditable(editable);
    return control;
}

} // namespace PlaceCoordinatesLookup
