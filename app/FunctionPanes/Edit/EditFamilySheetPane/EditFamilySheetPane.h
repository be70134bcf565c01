#pragma once

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/MiniTimelineViewDelegate.h"
#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"
#include "app/FunctionPanes/Edit/BasePersonAwareEditPane.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidgetDelegate.h"
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"

#include <QMenu>

class Family;
class ObjectsChangeObserver;
class Person;
class Place;
class WindowDocument;

namespace EditFamilyKeys {
inline constexpr char TextTable[] = "EditFamilySheetPane";
inline constexpr char HandoffIdentifier[] = "EditFamilyPane";
inline constexpr char HandoffFamilyIDKey[] = "familyID";
inline constexpr char FamilyListSplitter[] = "familyListSplitter";
inline constexpr char FamilyListSubView[] = "SectionedFamilyListSubViewController";
inline constexpr char LargeFamilyListWidgetClassName[] = "LargeSectionedMultiColumnFamilyListWidget";
// The bars of relatives above and below the sheet, made by name with the sheet, the pane and the
// family: create<BaseEditSheetBorderBarView, EditSheetView *, EditFamilySheetPane *, Family *>. The
// children's bar opens the quick editor of a new child through its invokable
// openEditWidgetForChild(Person *).
inline constexpr char ParentsBorderBarView[] = "EditFamilySheetPane_ParentsBorderBarView";
inline constexpr char ChildsBorderBarView[] = "EditFamilySheetPane_ChildsBorderBarView";
// Touch Bar items.
inline constexpr char TouchBarAddFirstFamilyButton[] = "addFirstFamilyButton";
inline constexpr char TouchBarAddMan[] = "addMan";
inline constexpr char TouchBarAddWoman[] = "addWoman";
inline constexpr char TouchBarAddChild[] = "addChild";
inline constexpr char TouchBarJumpToRelatives[] = "jumpToRelatives";
inline constexpr char TouchBarJumpToRelativesScrubber[] = "jumpToRelativesScrubber";
inline constexpr char TouchBarDelete[] = "delete";
} // namespace EditFamilyKeys

// Shown in the sheet while the database holds no family, with a button that makes the first.
class EditFamilySheetPaneNoFamilyPlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    QString placeholderText() const override;
};

// Edit ▸ Families: the sheet of one family (title, both partners, the family's events, media,
// labels, notes, citations, associates, to-dos, dates) between the bar of the partners' parents and
// the bar of the children, beside the list of all families.
class EditFamilySheetPane : public BaseObjectEditSheetPane,
                            public BasePersonAwareEditPane,
                            public MapKitWidgetDelegate,
                            public PersonContextWidgetDelegate,
                            public MiniTimelineViewDelegate
{
    Q_OBJECT
public:
    explicit EditFamilySheetPane(const FunctionPaneDescription &description);
    ~EditFamilySheetPane() override;

    Family *currentFamily() const;
    SectionedListSubViewController *sectionedFamilyListSubViewController() const
    {
        return listSubViewController();
    }
    // The bars move the editor to another family; the new sheet flies in from rect (in the sheet's
    // coordinates), the tile the user pressed.
    void selectFamilyAndAnimateFromRect(Family *family, const QRectF &rect);
    // The family and all its persons; none without a family.
    static QList<ManagedObject *> objectsForPlausibilityWidgetForFamily(Family *family);

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    // Valid while the description holds no "familyObject", or one that is alive.
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    // BasePersonAwareEditPane: the family shown, and for the person's views its representative.
    Person *personToUseForBottomBarButtons() const override;
    Family *familyToUseForBottomBarButtons() const override;
    bool validateFurtherViewsMenuItem(QAction *item) const override;

    // Bottom bar: the popovers on the left, the further actions in the centre, the large family list
    // on the right.
    ButtonBarButton *showPersonContextWidgetButton() const { return m_showPersonContextWidgetButton; }
    ButtonBarButton *showMiniTimelineWidgetButton() const { return m_showMiniTimelineWidgetButton; }
    ButtonBarButton *showPlausibilityWidgetButton() const { return m_showPlausibilityWidgetButton; }
    ButtonBarButton *showMapWidgetButton() const { return m_showMapWidgetButton; }
    ButtonBarButton *showHistoryWidgetButton() const { return m_showHistoryWidgetButton; }
    ButtonBarButton *showLargeFamilyListWidgetButton() const { return largeListButton(); }
    ButtonBarPopUpButton *furtherActionsButton() const { return m_furtherActionsButton; }
    QMenu *furtherActionsMenu() const { return m_furtherActionsMenu; }
    // Adding while the database is writable, deleting while a family is shown there too.
    bool validateMenuItem(QAction *item) const;
    // Sets every item of the further-actions menu as validateMenuItem says; runs as it opens.
    void validateFurtherActionsMenu() const;

    // Popovers, attached to sender.
    void openPersonContextWidget(QWidget *sender);
    void openMiniTimelineWidget(QWidget *sender);
    void openPlausibilityWidget(QWidget *sender);
    void openMapWidget(QWidget *sender);
    void openHistoryWidget(QWidget *sender);
    void openLargeFamilyListWidget(QWidget *sender) { openLargeListWidget(sender); }
    // The popovers' answers: a person chosen there brings its family.
    void personContextWidgetDidSelectPerson(QObject *widget, Person *person) override;
    void miniTimelineViewDidClickOnObject(QObject *view, ManagedObject *object) override;
    // Whether the plausibility button glows: the family or one of its persons has warnings.
    bool plausibilityButtonShouldGlowForFamily(Family *family) const;
    // MapKitWidgetDelegate.
    void mapKitWidgetDidSelectPlace(BaseFloatingWidget *widget, Place *place) override;

    // Actions of the further-actions menu, the placeholder and the Touch Bar.
    void addFamily() { addObject(); }
    void deleteFamily() { deleteSelectedObject(); }
    void createFirstFamily(QWidget *sender);
    void deleteFamilyWithSafetyQuestion(Family *family);
    void deleteFamilyWithSafetyQuestionNow(Family *family);
    void addManFromTouchBar();
    void addWomanFromTouchBar();
    void addChildFromTouchBar();
    void jumpToPersonFromTouchBar(Person *person);

    // Touch Bar: the first family's button in an empty database; else adding the missing partners
    // and a child, jumping to the relatives and deleting the family.
    TouchBar *makeTouchBar() override;
    TouchBar *jumpToRelativesTouchBar();

    // BaseObjectEditSheetPane.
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
    QString largeListWidgetClassName() const override;
    bool largeListAllowsMultiselect() const override { return true; }

    // BaseFunctionPaneController.
    int pathPaneBackgroundMode() const override { return 600; }
    void populateBottomButtonBar(ButtonBar *bar) override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }
    ManagedObject *objectForChangeLog() const override;
    bool shouldShowChangeLogButtonInBottomBar() const override { return true; }
    QVariantMap handoffUserInformation() const override;
    void teardown() override;

    // EditSheetViewDelegate.
    QStringList contentSubViewClassNamesForEditSheetView(
        EditSheetView *sheet, ManagedObject *rootObject) override;
    float overridePercentageWithOfContentSubViewClass(const QString &className, qint64 width) override;
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *sheet) override;
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *sheet) override;
    QWidget *placeholderViewForNoRootObject() override;
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *sheet, ManagedObject *object) override;
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;

protected:
    BaseFunctionPaneController *personAwarePane() const override
    {
        return const_cast<EditFamilySheetPane *>(this);
    }

private:
    void updateBottomButtonStates();
    BaseEditSheetBorderBarView *borderBarView(EditSheetView *sheet, const char *className);
    // A person's family becomes the shown one; answers whether it had one.
    bool selectRepresentativeFamilyOfPerson(Person *person);

    QMetaObject::Connection m_defaultsConnection;
    bool m_userDefaultsObserversAdded = false;
    QPointer<ObjectsChangeObserver> m_familyObserver;
    QPointer<ButtonBarButton> m_showPersonContextWidgetButton;
    QPointer<ButtonBarButton> m_showMiniTimelineWidgetButton;
    QPointer<ButtonBarButton> m_showPlausibilityWidgetButton;
    QPointer<ButtonBarButton> m_showMapWidgetButton;
    QPointer<ButtonBarButton> m_showHistoryWidgetButton;
    QPointer<ButtonBarPopUpButton> m_furtherActionsButton;
    QPointer<QMenu> m_furtherActionsMenu;
};
