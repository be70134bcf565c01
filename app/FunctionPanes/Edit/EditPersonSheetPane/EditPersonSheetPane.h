#pragma once

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"
#include "app/Controls/MiniTimelineViewDelegate.h"
#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"
#include "app/FunctionPanes/Edit/BaseObjectEditSheetPane.h"
#include "app/FunctionPanes/Edit/BasePersonAwareEditPane.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidgetDelegate.h"
#include "app/FunctionPanes/Edit/PersonContext/SharedSubView_PersonContextProtocol.h"
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"
#include "app/MainWindow/TouchBarButtonScrubber.h"

#include <QMenu>
#include <QTimer>

class BaseFloatingWidget;
class Family;
class FamilySearchCoordinator;
class FamilySearchPersonStatusController;
class ManagedObjectContext;
class Place;
class WindowDocument;
class Person;

namespace EditPersonKeys {
inline constexpr char TextTable[] = "EditPersonSheetPane";
inline constexpr char HandoffIdentifier[] = "EditPersonPane";
inline constexpr char HandoffPersonIDKey[] = "personID";
inline constexpr char PersonListSplitter[] = "personListSplitter";
inline constexpr char ContextSplitter[] = "contextSplitter";
inline constexpr char PersonListSubView[] = "SectionedPersonListSubViewController";
// The small interactive tree around the person above the list, while the setting asks for it.
inline constexpr char PersonContextSubView[] = "SharedSubView_PersonContext";
inline constexpr char ShowPersonContextInEditSheetViewsKey[] = "showPersonContextInEditSheetViews";
// The bars of relatives above and below the sheet, made by name with the sheet, the pane and the
// person.
inline constexpr char ParentsBorderBarView[] = "EditPersonSheetPane_ParentsBorderBarView";
inline constexpr char PartnersAndChildsBorderBarView[] = "EditPersonSheetPane_PartnersAndChildsBorderBarView";
inline constexpr char LargePersonListWidgetClassName[] = "LargeSectionedMultiColumnPersonListWidget";
// Touch Bar items.
inline constexpr char TouchBarAddFirstPersonButton[] = "addFirstPersonButton";
inline constexpr char TouchBarAddRelatives[] = "addRelatives";
inline constexpr char TouchBarJumpToRelatives[] = "jumpToRelatives";
inline constexpr char TouchBarDelete[] = "delete";
inline constexpr char TouchBarAddRelativesScrubber[] = "addRelativesScrubber";
inline constexpr char TouchBarJumpToRelativesScrubber[] = "jumpToRelativesScrubber";
} // namespace EditPersonKeys

// What the person editor tells the person context above its list.
class EditPersonSheetPanePersonContext
{
public:
    virtual ~EditPersonSheetPanePersonContext() = default;
    virtual void setPerson(Person *person) = 0;
};

// Shown in the sheet while the database holds no person, with a button that makes the first.
class EditPersonSheetPaneNoPersonsPlaceholderView : public BaseEditSheetViewPlaceholderView
{
    Q_OBJECT
public:
    using BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView;
    QString placeholderText() const override;
};

// Edit ▸ Persons: the sheet of one person (title, names, additional names, events, facts, labels,
// media, notes, citations, associates, to-dos, dates) between the bars of the person's relatives,
// beside the list of all persons and, when the setting asks, the person's context above the list.
class EditPersonSheetPane : public BaseObjectEditSheetPane,
                            public BasePersonAwareEditPane,
                            public ButtonBarPopUpButtonDelegateProtocol,
                            public MapKitWidgetDelegate,
                            public SharedSubView_PersonContextProtocol,
                            public PersonContextWidgetDelegate,
                            public MiniTimelineViewDelegate
{
    Q_OBJECT
public:
    explicit EditPersonSheetPane(const FunctionPaneDescription &description);
    ~EditPersonSheetPane() override;

    Person *currentPerson() const;
    SectionedListSubViewController *sectionedPersonListSubViewController() const
    {
        return listSubViewController();
    }
    BaseFunctionPaneContainerSubViewController *personContext() const;
    // The setting asks for the context and the program has it.
    static bool isPersonContextShown();

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    using BasePersonAwareEditPane::isPaneValidForFunctionPaneDescription;
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    // BasePersonAwareEditPane.
    Person *personToUseForBottomBarButtons() const override;
    Family *familyToUseForBottomBarButtons() const override;
    bool validateFurtherViewsMenuItem(QAction *item) const override;

    // The bars of relatives and the Touch Bar move to a person they made or chose; the new sheet
    // flies in from rect (in the sheet's coordinates).
    void selectPersonAndAnimateFromRect(Person *person, const QRectF &rect);
    // Asked by the person list.
    Q_INVOKABLE bool showFamilySearchInformation() const;
    // A sign-in or sign-out changes the bar's buttons: the pane is built anew.
    void familySearchLoginChanged();

    // Bottom bar: the popovers on the left, FamilySearch and the further actions in the centre, the
    // large person list on the right.
    ButtonBarButton *showPersonContextWidgetButton() const { return m_showPersonContextWidgetButton; }
    ButtonBarButton *showMiniTimelineWidgetButton() const { return m_showMiniTimelineWidgetButton; }
    ButtonBarButton *showPlausibilityWidgetButton() const { return m_showPlausibilityWidgetButton; }
    ButtonBarButton *showMapWidgetButton() const { return m_showMapWidgetButton; }
    ButtonBarButton *showHistoryWidgetButton() const { return m_showHistoryWidgetButton; }
    ButtonBarButton *showLargePersonListWidgetButton() const { return largeListButton(); }
    ButtonBarPopUpButton *furtherActionsButton() const { return m_furtherActionsButton; }
    // ButtonBarPopUpButtonDelegateProtocol: the further-actions menu, made anew at each opening.
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *button) override;
    // Whether a menu item can be chosen: with a person shown all, without one only adding.
    bool validateMenuItem(QAction *item) const;

    // Popovers, attached to sender.
    void openLargePersonListWidget(QWidget *sender);
    void openPersonContextWidget(QWidget *sender);
    void openMiniTimelineWidget(QWidget *sender);
    void openPlausibilityWidget(QWidget *sender);
    void openMapWidget(QWidget *sender);
    void openHistoryWidget(QWidget *sender);
    // Whether the plausibility button glows for the person: it has warnings to look at.
    bool plausibilityButtonShouldGlowForPerson(Person *person) const;
    // The popovers' answers: a person chosen there becomes the edited one.
    void personContextWidgetDidSelectPerson(QObject *widget, Person *person) override;
    void sharedSubViewPersonContextViewDidSelectPerson(Person *person) override;
    void miniTimelineViewDidClickOnObject(QObject *view, ManagedObject *object) override;
    // MapKitWidgetDelegate.
    void mapKitWidgetDidSelectPlace(BaseFloatingWidget *widget, Place *place) override;

    // Actions of the bar, the further-actions menu and the Touch Bar. A view as sender (the
    // placeholder's or a bar's button) lets the new person's sheet fly in from it.
    void addPerson(QWidget *sender = nullptr);
    void deletePerson();
    void deletePersonWithSafetyQuestion(Person *person);
    void deletePersonWithSafetyQuestionNow(Person *person);
    void markAsStartPerson();
    void toggleBookmark();
    void searchForDuplicatePersons();
    void showReferenceNumbers();
    // Numbers the ancestors of the person on screen; the document's command passes a number, which
    // does not matter: the numbering starts at the person shown.
    Q_INVOKABLE void setKekuleNumber(qint64 number);
    void assignKekuleNumbers();
    void resetKekuleNumber();

    // Touch Bar: the first person's button in an empty database; else adding relatives, jumping to
    // them and deleting the person.
    TouchBar *makeTouchBar() override;
    // Rebuilds of the strip are gathered for a tenth of a second.
    void updateTouchBar() override;
    static constexpr int touchBarUpdateDelay = 100;
    TouchBar *addRelativesTouchBar();
    TouchBar *jumpToRelativesTouchBar();
    void jumpToPersonFromTouchBar(const TouchBarButtonScrubber::Entry &entry);
    void addNewPartnerFromTouchBar();
    void addNewChildFromTouchBar();

    // FamilySearch: the status of the edited person while the document is signed in.
    ButtonBarButton *familySearchButton();
    void familySearchButtonClicked(QWidget *sender);
    void updateFamilySearchStateWithNewPerson(Person *person);
    void stopFamilySearch();
    FamilySearchPersonStatusController *familySearchPersonStatusController() const;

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

    // BaseFunctionPaneController.
    QStringList subViewControllerClassNames() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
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
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *sheet) override;
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *sheet) override;
    QWidget *placeholderViewForNoRootObject() override;
    void editSheetViewRequestsSelectionOfObjct(EditSheetView *sheet, ManagedObject *object) override;
    // Another record's editor replaces the path when it is a function of its own (another person's
    // editor shows here, a step Back returns to), and is appended otherwise (an event's).
    void editSheetViewRequestsEditForObject(EditSheetView *sheet, ManagedObject *object) override;

    // BaseObjectEditSheetPane.
    QString largeListWidgetClassName() const override;
    bool largeListAllowsMultiselect() const override { return true; }
    // As tall as the window allows.
    QSizeF largeListWidgetSize() const override;

protected:
    BaseFunctionPaneController *personAwarePane() const override
    {
        return const_cast<EditPersonSheetPane *>(this);
    }
    virtual FamilySearchCoordinator *familySearchCoordinator() const;
    // A new, not yet started status controller for the person.
    virtual FamilySearchPersonStatusController *makeFamilySearchPersonStatusController(
        Person *person, FamilySearchCoordinator *coordinator);

private:
    void addPersonFromMenu();
    void updateBottomButtonStates();
    void showFamilySearchState();
    // The rectangle a new relative's sheet flies in from: the middle of the partners' bar.
    QRectF rectOfNewRelativeInPartnersBar() const;
    void selectNewRelative(Person *person);

    BaseEditSheetBorderBarView *borderBarView(EditSheetView *sheet, const char *className);
    qint64 contextSplitterPosition() const;

    QMetaObject::Connection m_defaultsConnection;
    bool m_userDefaultsObserversAdded = false;
    QPointer<ButtonBarButton> m_showPersonContextWidgetButton;
    QPointer<ButtonBarButton> m_showMiniTimelineWidgetButton;
    QPointer<ButtonBarButton> m_showPlausibilityWidgetButton;
    QPointer<ButtonBarButton> m_showMapWidgetButton;
    QPointer<ButtonBarButton> m_showHistoryWidgetButton;
    QPointer<ButtonBarButton> m_familySearchButton;
    QPointer<ButtonBarPopUpButton> m_furtherActionsButton;
    QPointer<QMenu> m_furtherActionsMenu;
    QPointer<FamilySearchPersonStatusController> m_familySearchPersonStatusController;
    QTimer m_touchBarUpdateTimer;
};
