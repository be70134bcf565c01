/*
 * Declares the place editor as a set of overrides on BaseObjectEditSheetPane, plus the two small
 * view types that go with it. The base class asks the pane for its list, its content blocks, its
 * splitters and its buttons, mostly by string, so the keys in EditPlaceKeys tie these parts
 * together. The content blocks work directly on the place that is the sheet's root object. The map
 * is reached through the abstract EditPlaceSheetPaneMapView, so this header depends on no concrete
 * map class.
 */
#pragma once

#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"

#include <QPushButton>

// Only pointers to these types appear here, so a source file that calls into them must include
// their headers itself.
class WindowDocument;
class ObjectsChangeObserver;
class Place;

namespace EditPlaceKeys {
// Table given to L() for the strings of the content blocks, such as "_UnnamedPlace". The duplicate
// search sheet looks its own strings up in "Localizable", so a text for that sheet does not belong
// here.
inline constexpr char TextTable[] = "EditPlaceSheetPane";
inline constexpr char HandoffIdentifier[] = "EditPlacePane";
inline constexpr char HandoffPlaceIDKey[] = "placeID";
inline constexpr char PlaceListSplitter[] = "placeListSplitter";
inline constexpr char MapViewSplitter[] = "mapViewSplitter";
// A class name kept as plain text: the compiler will not notice if the class is renamed and this
// string is not.
inline constexpr char LargePlaceListWidget[] = "LargeSectionedMultiColumnPlaceListWidget";
// The map under the sheet: a sub-view controller made by name that implements EditPlaceSheetPaneMapView.
inline constexpr char MapSubView[] = "EditPlaceSheetPane_MapSubView";
// Searches and merges the duplicates of a place: create<BaseSheet, Place *>.
inline constexpr char DuplicateSearchSheet[] = "EditPlaceSheetPane_DuplicateSearchSheet";
inline constexpr char TouchBarFindCoordinatesItem[] = "findCoords";
} // namespace EditPlaceKeys

// What the place editor tells its map.
class EditPlaceSheetPaneMapView
{
public:
    // Virtual so that deleting a map through this interface runs the destructor of the
    // implementing class.
    virtual ~EditPlaceSheetPaneMapView() = default;
    virtual void setSelectedPlace(Place *place) = 0;
};

// Shown in the sheet while the database holds no place at all.
class EditPlaceSheetPaneNoPlacePlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    // The only thing this subclass changes; the constructors are inherited from the base
    // placeholder as they are.
    QString placeholderText() const override;
};

// Edit ▸ Places: the sheet of one place beside the list of all places, with the map under the sheet
// when there is one.
class EditPlaceSheetPane : public BaseObjectEditSheetPane
{
    Q_OBJECT
public:
    // The same kind of description answers the static questions below (name, icon, validity), so
    // those can be asked before a pane is built.
    explicit EditPlaceSheetPane(const FunctionPaneDescription &description);

    Place *currentPlace() const;
    Place *firstSelectedPlace() const;
    bool isMapAvailable() const { return m_mapAvailable; }
    // The return type is the general controller, which is not the map interface, so calling
    // setSelectedPlace on the result takes a cast to EditPlaceSheetPaneMapView.
    BaseFunctionPaneContainerSubViewController *mapView() const;
    SectionedListSubViewController *sectionedPlaceListSubViewController() const
    {
        return listSubViewController();
    }
    // This getter and the two button getters below return null before the button has been created
    // and again after Qt has destroyed it.
    ButtonBarButton *findMissingCoordinatesButton() const { return m_findMissingCoordinatesButton; }
    ButtonBarButton *findMissingCoordinatesForAllPlacesButton() const
    {
        return m_findMissingCoordinatesForAllPlacesButton;
    }
    ButtonBarButton *mergePlacesButton() const { return m_mergePlacesButton; }

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    QString objectParameterKey() const override;
    QString listSubViewControllerName() const override;
    QString listSplitterIdentifier() const override;
    QString entityName() const override;
    QString handoffObjectIDKey() const override;
    int objectCountInContext() const override;
    ManagedObject *anyObjectInContext() const override;
    ManagedObject *createNewObject() override;
    void removeObject(ManagedObject *object) override;
    QString suppressDeleteAlertKey() const override;
    QString deleteAlertMessageForObject(ManagedObject *object) const override;
    void currentObjectDidChange() override;

    QString touchBarAddItemTitle() const override;
    QStringList additionalTouchBarItemIdentifiers(ManagedObject *describedObject) const override;
    bool makeAdditionalTouchBarItem(const QString &identifier, TouchBar::Item *item) override;
    QString largeListWidgetClassName() const override;

    QStringList subViewControllerClassNames() const override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void teardown() override;

    // Returns class names, not widgets. The title, name and coordinate blocks register themselves
    // under their class names in EditPlaceSheetPaneContentViews.cpp, and a name given here has to
    // match such a registration.
    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    QWidget *placeholderViewForNoRootObject() override;
    float overridePercentageWithOfContentSubViewClass(const QString &className, qint64 width) override;

    // Actions.
    void mergePlaces();
    void findMissingCoordinatesForAllPlaces();
    void findMissingCoordinatesForCurrentPlace(QWidget *sender);
    void findCoordinatesFromTouchBar();

    static bool canMergePlaces();
    static bool canFindMissingCoordinatesForAllPlaces();

private:
    qint64 mapSplitterPosition(FunctionPaneContainerViewSplitterView *splitter, qreal height) const;
    void updatePlaceButtons();

    // The pane does not own the buttons through these pointers. A QPointer turns null when its
    // object is destroyed, so test it before each use.
    QPointer<ButtonBarButton> m_findMissingCoordinatesButton;
    QPointer<ButtonBarButton> m_findMissingCoordinatesForAllPlacesButton;
    QPointer<ButtonBarButton> m_mergePlacesButton;
    QPointer<ObjectsChangeObserver> m_coordinateObserver;
    // Starts false, so isMapAvailable() denies a map until the pane has set this.
    bool m_mapAvailable = false;
};
