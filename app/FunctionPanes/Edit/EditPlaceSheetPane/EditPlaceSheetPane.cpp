/*
 * Supplies the shared object editor with what is specific to places, and adds a map below the edit
 * sheet, coordinate lookup and the merging of duplicates. When the current place changes, the
 * Touch Bar observer, the bottom buttons and the map are brought into line with it. Map layout
 * hangs on one flag set in the constructor; sheet, map and splitter take their shared edge from
 * the same calculation, so they stay aligned. Optional sheets are created by class name through a
 * registry, and their buttons are disabled when the class can't be created. The base class's
 * teardown runs between cutting off the observer and deleting the buttons.
 */
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPaneContentViews.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <cmath>

KW_REGISTER_FUNCTION_PANE(EditPlaceSheetPane)

namespace {
inline constexpr char MediaContentView[] = "SharedEditSheetContentSubView_MediaContentView";
inline constexpr char LabelsContentView[] = "SharedEditSheetContentSubView_LabelsContentView";
// The map splitter keeps this far from the top and the bottom.
constexpr qint64 mapSplitterMargin = 200;

QString placeKey()
{
    return QString::fromLatin1(MainWindowKeys::PlaceObjectAttributeKey);
}

QString text(const char *key)
{
    return L(EditPlaceKeys::TextTable, key);
}

// One string serves as registry name, as sub-view name in the container and as class name in
// rectOfSubViewController(), so the three uses have to agree.
QString mapName()
{
    return QString::fromLatin1(EditPlaceKeys::MapSubView);
}

// The sheet is opened on the window and holds itself until it closes.
void openSheet(BaseSheet *sheet, QWidget *window)
{
    if (!sheet)
        return;
    // Opening comes before release(), as the sheet keeps itself only while it is open.
    sheet->openAsSheetModalForWindow(window);
    sheet->release();
}
} // namespace

QString EditPlaceSheetPaneNoPlacePlaceholderView::placeholderText() const
{
    return text("_EditPlaceSheet_NoPlacePresentMessage");
}

EditPlaceSheetPane::EditPlaceSheetPane(const FunctionPaneDescription &description)
    : BaseObjectEditSheetPane(description)
    // Until the map's own sub-view is there the pane is laid out as one without a map.
    , m_mapAvailable(MapReportGenerator::appleMapKitIsAvailable()
          && ClassRegistry::canCreate<BaseFunctionPaneContainerSubViewController,
              FunctionPaneContainerView *>(mapName()))
{
}

Place *EditPlaceSheetPane::currentPlace() const
{
    // Null when nothing is shown or the object is no Place. The map and the coordinate observer
    // follow this place, whereas merging and lookup act on firstSelectedPlace().
    return dynamic_cast<Place *>(currentObject());
}

Place *EditPlaceSheetPane::firstSelectedPlace() const
{
    return dynamic_cast<Place *>(firstSelectedObject());
}

BaseFunctionPaneContainerSubViewController *EditPlaceSheetPane::mapView() const
{
    // Null without a map, and also while the content view is not yet a container, so layout code
    // must cope with a missing map even when m_mapAvailable is true.
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container && m_mapAvailable ? container->functionPaneSubViewControllerWithName(mapName())
                                       : nullptr;
}

QString EditPlaceSheetPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    QString name = text("_EditPlaceSheetPane");
    // The place is taken from the description passed in, not from the pane's current place, so
    // descriptions other than the one on show are named correctly too. Without a valid place, or
    // with an empty location, the bare pane name is returned.
    if (auto *place = dynamic_cast<Place *>(validObjectOfDescription(description, placeKey()))) {
        const QString location = place->locationString();
        if (!location.isEmpty())
            name += QLatin1Char(' ') + location;
    }
    return name;
}

QImage EditPlaceSheetPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditPlaceMaskIcon"));
}

bool EditPlaceSheetPane::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // A description that names no place is valid and stands for the pane itself. One that does
    // name a place is valid only while that place can still be resolved.
    return !description.localFunctionPaneAttributes().contains(placeKey())
        || validObjectOfDescription(description, placeKey());
}

QString EditPlaceSheetPane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(EditPlaceKeys::HandoffIdentifier);
}

bool EditPlaceSheetPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    // Handoff is accepted when the document has a context and that context holds a Place with the
    // transmitted unique ID.
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(EditPlaceKeys::HandoffPlaceIDKey)).toString(),
            QStringLiteral("Place"));
}

QString EditPlaceSheetPane::objectParameterKey() const
{
    return placeKey();
}

QString EditPlaceSheetPane::listSubViewControllerName() const
{
    return QStringLiteral("SectionedPlaceListSubViewController");
}

QString EditPlaceSheetPane::listSplitterIdentifier() const
{
    return QString::fromLatin1(EditPlaceKeys::PlaceListSplitter);
}

QString EditPlaceSheetPane::entityName() const
{
    return QStringLiteral("Place");
}

QString EditPlaceSheetPane::handoffObjectIDKey() const
{
    return QString::fromLatin1(EditPlaceKeys::HandoffPlaceIDKey);
}

int EditPlaceSheetPane::objectCountInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    // Without a context the count is 0, which makes placeholderViewForNoRootObject() return the
    // placeholder.
    return context ? context->placeCountInContext() : 0;
}

ManagedObject *EditPlaceSheetPane::anyObjectInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->anyPlaceInContext() : nullptr;
}

ManagedObject *EditPlaceSheetPane::createNewObject()
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->createNewPlace() : nullptr;
}

void EditPlaceSheetPane::removeObject(ManagedObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    // An object of another type, null, or a pane without a context leaves everything as it is.
    if (auto *place = dynamic_cast<Place *>(object); place && context)
        context->removePlace(place);
}

QString EditPlaceSheetPane::suppressDeleteAlertKey() const
{
    return QString::fromLatin1(ApplicationKeys::SuppressDeletePlaceAlertKey);
}

QString EditPlaceSheetPane::deleteAlertMessageForObject(ManagedObject *object) const
{
    auto *place = dynamic_cast<Place *>(object);
    // A null or foreign object puts an empty location into the message instead of failing.
    return text("_DeletePlaceAlertMessage").arg(place ? place->locationString() : QString());
}

void EditPlaceSheetPane::currentObjectDidChange()
{
    // The Touch Bar offers the lookup only while the place has no coordinate.
    if (!m_coordinateObserver)
        m_coordinateObserver = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { updateTouchBar(); }, this);
    // The former place is dropped before the new one is observed; otherwise its coordinate changes
    // would go on rebuilding the Touch Bar. With no current place nothing is observed.
    m_coordinateObserver->flushObservedObjects();
    if (Place *place = currentPlace())
        m_coordinateObserver->setObjectsToObserve({place}, {QStringLiteral("coordinate")});
    updatePlaceButtons();
    // The map is told about a null place as well, so that it doesn't keep the former selection. A
    // map controller of another class is passed over.
    if (auto *map = dynamic_cast<EditPlaceSheetPaneMapView *>(mapView()))
        map->setSelectedPlace(currentPlace());
}

bool EditPlaceSheetPane::canMergePlaces()
{
    // The argument type in the template has to match the one mergePlaces() uses in create(), or
    // the button's state and its action would disagree.
    return ClassRegistry::canCreate<BaseSheet, Place *>(
        QString::fromLatin1(EditPlaceKeys::DuplicateSearchSheet));
}

bool EditPlaceSheetPane::canFindMissingCoordinatesForAllPlaces()
{
    return ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(
        QString::fromLatin1(PlaceCoordinatesKeys::FindMissingCoordinatesSheetClassName));
}

void EditPlaceSheetPane::updatePlaceButtons()
{
    // Lookup and merging need a shown object, while the search over all places does not. Each
    // button is tested for null because none exist until populateBottomButtonBar() has run in
    // writable mode.
    const bool shown = currentObject() != nullptr;
    if (m_findMissingCoordinatesButton)
        m_findMissingCoordinatesButton->setEnabled(shown && PlaceCoordinatesLookup::canLookUp());
    if (m_mergePlacesButton)
        m_mergePlacesButton->setEnabled(shown && canMergePlaces());
    if (m_findMissingCoordinatesForAllPlacesButton)
        m_findMissingCoordinatesForAllPlacesButton->setEnabled(canFindMissingCoordinatesForAllPlaces());
}

QString EditPlaceSheetPane::touchBarAddItemTitle() const
{
    return text("_AddButton");
}

QStringList EditPlaceSheetPane::additionalTouchBarItemIdentifiers(ManagedObject *describedObject) const
{
    auto *place = dynamic_cast<Place *>(describedObject);
    // The lookup item vanishes once the place has a coordinate. The observer set up in
    // currentObjectDidChange() calls updateTouchBar() when that attribute changes, which leads to
    // this question being asked again.
    if (isInReadOnlyMode() || !place || place->hasCoordinate())
        return {};
    return {QString::fromLatin1(EditPlaceKeys::TouchBarFindCoordinatesItem)};
}

bool EditPlaceSheetPane::makeAdditionalTouchBarItem(const QString &identifier, TouchBar::Item *item)
{
    // False tells the caller that the identifier is not handled here, and the item is then left
    // untouched.
    if (identifier != QLatin1String(EditPlaceKeys::TouchBarFindCoordinatesItem) || !item)
        return false;
    item->title = text("_TouchBar_FindCoordinates");
    // The item is shown but disabled when lookup is impossible, unlike the case of a place with a
    // coordinate, where it is left out altogether.
    item->enabled = PlaceCoordinatesLookup::canLookUp();
    QPointer<EditPlaceSheetPane> self(this);
    item->action = [self] {
        if (self)
            self->findCoordinatesFromTouchBar();
    };
    return true;
}

QString EditPlaceSheetPane::largeListWidgetClassName() const
{
    return QString::fromLatin1(EditPlaceKeys::LargePlaceListWidget);
}

QStringList EditPlaceSheetPane::subViewControllerClassNames() const
{
    QStringList names = BaseObjectEditSheetPane::subViewControllerClassNames();
    // The map is added to the base class's names, so the edit sheet and the list remain.
    if (m_mapAvailable)
        names.append(mapName());
    return names;
}

QString EditPlaceSheetPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    // The map lies at the bottom of the pane, so the button bar goes with it; without a map the
    // base class's choice stands.
    return m_mapAvailable ? mapName()
                          : BaseObjectEditSheetPane::subViewControllerNameToAttachBottomButtonBarTo();
}

qint64 EditPlaceSheetPane::mapSplitterPosition(
    FunctionPaneContainerViewSplitterView *splitter, qreal height) const
{
    // Half the height moved by the offset, never nearer than the margin to the top or the bottom.
    const qint64 position = qint64(0.5 * height + splitterOffset(splitter));
    if (position < mapSplitterMargin)
        return mapSplitterMargin;
    if (position > qint64(height - mapSplitterMargin))
        return qint64(height - mapSplitterMargin);
    return position;
}

QRectF EditPlaceSheetPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView)
{
    // Without a map the base class lays out everything, and with one it still places the other
    // controllers, such as the list.
    if (!controller || !m_mapAvailable)
        return BaseObjectEditSheetPane::rectOfSubViewController(
            controller, forBounds, inFunctionPaneContainerView);
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    const bool sheet = name == QLatin1String(EditPaneKeys::EditSheetSubViewControllerName);
    // The pointer comparison also catches a map whose class name differs from the name it is
    // registered under.
    const bool map = name == mapName() || controller == mapView();
    if (!sheet && !map)
        return BaseObjectEditSheetPane::rectOfSubViewController(
            controller, forBounds, inFunctionPaneContainerView);
    // With the list visible, sheet and map end at the list splitter; without it they take the full
    // width.
    const qreal width = isListVisible() ? qreal(listSplitterPosition(forBounds)) : forBounds.width();
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    const qint64 middle = mapSplitterPosition(container
            ? container->splitterForIdentifier(QString::fromLatin1(EditPlaceKeys::MapViewSplitter))
            : nullptr,
        forBounds.height());
    // The sheet stops one unit short of the middle, which leaves a line for the splitter. In
    // bounds of height 900 with no offset, the sheet gets 449 from the top and the map gets 450
    // starting at 450.
    if (sheet)
        return QRectF(forBounds.x(), forBounds.y(), width, middle - 1);
    return QRectF(forBounds.x(), forBounds.y() + middle, width, forBounds.height() - middle);
}

QList<FunctionPaneContainerViewSplitterView *> EditPlaceSheetPane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    QList<FunctionPaneContainerViewSplitterView *> splitters =
        BaseObjectEditSheetPane::subViewControllerSplittersForBounds(bounds);
    if (m_mapAvailable) {
        // A new splitter is made on each call, with the pane as its parent, and appended after
        // those of the base class.
        auto *splitter =
            new FunctionPaneContainerViewSplitterView(QString::fromLatin1(EditPlaceKeys::MapViewSplitter),
                FunctionPaneContainerViewSplitterView::Horizontal, this);
        // The map may not exist yet when the splitters are asked for, in which case just the edge
        // is set. That edge is MinY because the map's rectangle begins at the splitter's position.
        if (BaseFunctionPaneContainerSubViewController *map = mapView())
            splitter->setAttachedSubViewControllerForVisualization(map);
        splitter->setAttachedSubViewControllerRectEdgeForVisualization(
            FunctionPaneContainerViewSplitterView::MinYEdge);
        splitters.append(splitter);
    }
    return splitters;
}

qint64 EditPlaceSheetPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter,
    qint64 *minimumRay, qint64 *maximumRay, const QRectF &inBounds,
    FunctionPaneContainerView *inFunctionPaneContainerView)
{
    // The map splitter uses the same calculation as rectOfSubViewController(), so it sits where
    // the two areas meet. Its minimum and maximum ray are not written, so the caller's own values
    // stand.
    if (splitter && m_mapAvailable && splitter->identifier() == QLatin1String(EditPlaceKeys::MapViewSplitter))
        return mapSplitterPosition(splitter, inBounds.height());
    return BaseObjectEditSheetPane::positionOfSplitter(
        splitter, minimumRay, maximumRay, inBounds, inFunctionPaneContainerView);
}

void EditPlaceSheetPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds)
{
    if (!splitter || !m_mapAvailable
        || splitter->identifier() != QLatin1String(EditPlaceKeys::MapViewSplitter)) {
        BaseObjectEditSheetPane::splitterHasBeenDraggedByDelta(splitter, delta, inBounds);
        return;
    }
    const qreal height = inBounds.height();
    // What a drag overshoots is taken off the offset again. At height 900 an offset of 200 means
    // position 650; a drag by 100 asks for 750, which is 50 past the limit of 700, so 250 is
    // stored instead of 300. Towards the top, -200 dragged by -100 asks for 150 and stores -250.
    // Otherwise a drag back would first have to undo the invisible surplus.
    qint64 offset = splitterOffset(splitter) + delta;
    const qint64 position = mapSplitterPosition(splitter, height) + delta;
    if (position < mapSplitterMargin)
        offset += mapSplitterMargin - position;
    else if (position > height - mapSplitterMargin)
        offset -= qint64(position - (height - mapSplitterMargin));
    // The distance from the middle is stored, not the position, so the split follows a change of
    // height: an offset of 100 means 550 at height 900 and 450 at height 700.
    splitter->setUserInfo(QVariantMap {{QString::fromLatin1(EditPaneKeys::ListSplitterOffsetKey), offset}});
}

void EditPlaceSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    // The base class fills the bar first. The three place buttons follow in writable mode, then
    // the standard and large-list buttons, which are requested in read-only mode as well.
    BaseObjectEditSheetPane::populateBottomButtonBar(bar);
    const QString table = QString::fromLatin1(EditPlaceKeys::TextTable);
    if (bar && !isInReadOnlyMode()) {
        auto make = [this](QPointer<ButtonBarButton> &button, const char *image, const char *label,
                        const char *objectName, ButtonBarButton::Action action) {
            // A button is made the first time and reused when the bar is filled again; the newly
            // passed action is then dropped, and the existing button keeps its first one.
            if (!button) {
                button = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(image)),
                    text(label), QString(), this, std::move(action));
                button->setObjectName(QString::fromLatin1(objectName));
            }
            return button.data();
        };
        // This action passes its sender on, since the lookup popover is attached to the button;
        // the other two open sheets on the window and ignore it.
        bar->addView(make(m_findMissingCoordinatesButton, "LookingGlassButton",
                         "_FindMissingCoordinatesForCurrentPlace", "findMissingCoordinatesButton",
                         [this](QWidget *sender) { findMissingCoordinatesForCurrentPlace(sender); }),
            true, ButtonBar::PositionCenter);
        bar->addView(
            make(m_findMissingCoordinatesForAllPlacesButton, "FindMissingCoordinatesForAllPlacesButton",
                "_FindMissingCoordinatesForAllPlace", "findMissingCoordinatesForAllPlacesButton",
                [this](QWidget *) { findMissingCoordinatesForAllPlaces(); }),
            true, ButtonBar::PositionCenter);
        bar->addView(make(m_mergePlacesButton, "MergeButton", "_MergePlaces", "mergePlacesButton",
                         [this](QWidget *) { mergePlaces(); }),
            true, ButtonBar::PositionCenter);
        // The states are set after all three buttons exist, as updatePlaceButtons() skips those
        // that are still null.
        updatePlaceButtons();
    }
    addStandardButtonsToBottomButtonBar(
        bar, table, QStringLiteral("_AddButton"), QStringLiteral("_RemoveButton"));
    addLargeListButtonToBottomButtonBar(
        bar, table, QStringLiteral("_OpenLargePlaceListWidget"), QStringLiteral("OpenLargePlaceListWidget"));
}

void EditPlaceSheetPane::teardown()
{
    // The observer is cut off before the base class tears down, so that changes during that phase
    // don't ask for another Touch Bar.
    if (m_coordinateObserver) {
        m_coordinateObserver->setTarget(nullptr);
        m_coordinateObserver->flushObservedObjects();
    }
    BaseObjectEditSheetPane::teardown();
    // The buttons go last, after the base class has finished with the bar. They are held by
    // QPointer, so the members read null afterwards and a repeated teardown deletes nothing twice.
    delete m_findMissingCoordinatesButton;
    delete m_findMissingCoordinatesForAllPlacesButton;
    delete m_mergePlacesButton;
}

void EditPlaceSheetPane::mergePlaces()
{
    // The conditions are checked again here and don't rely on the button's state, which may be
    // older than the selection or the mode.
    Place *place = firstSelectedPlace();
    if (!place || isInReadOnlyMode() || !canMergePlaces())
        return;
    openSheet(ClassRegistry::create<BaseSheet, Place *>(
                  QString::fromLatin1(EditPlaceKeys::DuplicateSearchSheet), place),
        contentView() ? contentView()->window() : nullptr);
}

void EditPlaceSheetPane::findMissingCoordinatesForAllPlaces()
{
    // This works on the whole context, so no place has to be selected.
    ManagedObjectContext *context = managedObjectContext();
    if (!context || isInReadOnlyMode() || !canFindMissingCoordinatesForAllPlaces())
        return;
    openSheet(ClassRegistry::create<BaseSheet, ManagedObjectContext *>(
                  QString::fromLatin1(PlaceCoordinatesKeys::FindMissingCoordinatesSheetClassName), context),
        contentView() ? contentView()->window() : nullptr);
}

void EditPlaceSheetPane::findMissingCoordinatesForCurrentPlace(QWidget *sender)
{
    Place *place = firstSelectedPlace();
    if (!place || isInReadOnlyMode())
        return;
    QPointer<EditPlaceSheetPane> self(this);
    // Without a sender the popover is attached to the bottom bar's own button. The callback
    // compares the captured place as a bare pointer and uses it only after the match, so a place
    // that has gone is not touched.
    PlaceCoordinatesLookup::lookUp(place, sender ? sender : m_findMissingCoordinatesButton.data(), this,
        [self, place](BaseFloatingWidget *widget) {
            // The place may have gone, or another been chosen, while the popover was open.
            if (self && place == self->firstSelectedPlace())
                PlaceCoordinatesLookup::storeSelection(widget, place);
        });
}

void EditPlaceSheetPane::findCoordinatesFromTouchBar()
{
    // The Touch Bar goes through the sheet's coordinate block, not through the bottom bar's
    // button. If the sheet, its content or that block is missing, nothing happens.
    EditSheetView *sheet = editSheetView();
    EditSheetViewContentView *content = sheet ? sheet->currentContentView() : nullptr;
    auto *coordinates = content
        ? qobject_cast<EditPlaceSheetPane_CoordinateContentView *>(
            content->subViewWithClass(EditPlaceSheetPane_CoordinateContentView::staticMetaObject.className()))
        : nullptr;
    // The null argument stands for the absent sender, as a Touch Bar item is no widget that a
    // popover could be attached to.
    if (coordinates)
        coordinates->lookupCoordinate(nullptr);
}

QStringList EditPlaceSheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // Blocks of later releases are skipped by the sheet until their classes exist.
    return {QStringLiteral("EditPlaceSheetPane_TitleContentView"),
        QStringLiteral("EditPlaceSheetPane_NameContentView"),
        QStringLiteral("EditPlaceSheetPane_CoordinateContentView"), QString::fromLatin1(MediaContentView),
        QString::fromLatin1(LabelsContentView), QStringLiteral("EditPlaceSheetPane_EventsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ToDosContentView")};
}

QWidget *EditPlaceSheetPane::placeholderViewForNoRootObject()
{
    // The placeholder is for a context without any places. When places exist but none is shown,
    // null is returned.
    if (objectCountInContext() > 0)
        return nullptr;
    return new EditPlaceSheetPaneNoPlacePlaceholderView;
}

float EditPlaceSheetPane::overridePercentageWithOfContentSubViewClass(const QString &className, qint64)
{
    // Media and labels stand side by side.
    if (className == QLatin1String(MediaContentView) || className == QLatin1String(LabelsContentView))
        return 0.5f;
    return -1.0f;
}
