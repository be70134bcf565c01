#pragma once

#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"

class MyDocument;
class Place;

namespace EditPlaceKeys {
inline constexpr char TextTable[] = "EditPlaceSheetPane";
inline constexpr char HandoffIdentifier[] = "EditPlacePane";
inline constexpr char HandoffPlaceIDKey[] = "placeID";
inline constexpr char PlaceListSplitter[] = "placeListSplitter";
inline constexpr char LargePlaceListWidget[] = "LargeSectionedMultiColumnPlaceListWidget";
} // namespace EditPlaceKeys

// Shown in the sheet while the database holds no place at all.
class EditPlaceSheetPaneNoPlacePlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    QString placeholderText() const override;
};

// Edit ▸ Places: the sheet of one place beside the list of all places.
class EditPlaceSheetPane : public BaseObjectEditSheetPane
{
    Q_OBJECT
public:
    explicit EditPlaceSheetPane(const FunctionPaneDescription &description);

    Place *currentPlace() const;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, MyDocument *inDocument);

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

    QString touchBarAddItemTitle() const override;
    QString largeListWidgetClassName() const override;

    void populateBottomButtonBar(ButtonBar *bar) override;

    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    QWidget *placeholderViewForNoRootObject() override;
    float overridePercentageWithOfContentSubViewClass(const QString &className, qint64 width) override;
};
