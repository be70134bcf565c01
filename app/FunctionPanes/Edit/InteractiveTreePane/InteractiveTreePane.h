#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/MiniTimelineViewDelegate.h"
#include "app/Controls/NumericSlider.h"
#include "app/FunctionPanes/Edit/BasePersonAwareEditPane.h"
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoAction.h"

#include <QMessageBox>
#include <QPointer>

class BaseFloatingWidget;
class Family;
class FamilySearchCoordinator;
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
class InteractiveTreeView;
class WindowDocument;
class QMenu;
class SegmentedInspectorView;
class TouchBar;

namespace InteractiveTreePaneKeys {
inline constexpr char PaneName[] = "InteractiveTreePane";
inline constexpr char TextTable[] = "InteractiveTreePane";
inline constexpr char TreeSubViewControllerName[] = "InteractiveTreePane_InteractiveTreeView";
// The side list with the inline editor; while it is not registered the tree fills the pane.
inline constexpr char ListSubViewControllerName[] = "InteractiveTreePane_SectionedPersonListView";
inline constexpr char ListSplitterIdentifier[] = "personListSplitter";
// Description attributes.
inline constexpr char RootObjectKey[] = "rootObject";
inline constexpr char SelectedObjectsKey[] = "selectedObjects";
inline constexpr char LastUsedZoomFactorKey[] = "lastUsedZoomFactor";
inline constexpr char LastUsedCameraKey[] = "lastUsedCamera";
inline constexpr char HandoffPersonIDKey[] = "personID";
// The one setting the pane reads itself.
inline constexpr char AutomaticallySelectInsertedObjectsKey[] = "automaticallySelectInsertedObjects";
// Popovers and sheets of neighbours, made by name once they are registered (the mini timeline and
// plausibility popovers and the FamilySearch status as PersonAwareKeys says):
//   "FamilySearchPersonCompareViewSheet": create<QObject, Person *, QString, FamilySearchCoordinator *,
//       bool>(local person or none, identifier, coordinator, ordinances sheet allowed), opened with an
//       invokable openAsSheetModalForWindow(QWidget *).
using PersonAwareKeys::FamilySearchPersonStatusViewWidgetClassName;
using PersonAwareKeys::MiniTimelineWidgetClassName;
using PersonAwareKeys::PlausibilityWidgetClassName;
inline constexpr char FamilySearchPersonCompareViewSheetClassName[] = "FamilySearchPersonCompareViewSheet";
} // namespace InteractiveTreePaneKeys

// The interactive family tree as the Edit category's first function: the tree around one root person,
// beside the side list when it is there. The pane configures the tree from its settings, answers the
// tree's questions (editing, deleting, picking a person, asking the user), re-roots it with a step of
// history for each move of the user, keeps zoom and camera in its description so Back returns to
// them, and keeps the bottom bar in step with the selected person.
class InteractiveTreePane : public BaseFunctionPaneController,
                            public BasePersonAwareEditPane,
                            public InteractiveTreeViewDelegate,
                            public SegmentedInspectorViewSelectionDelegateProtocol,
                            public MapKitWidgetDelegate,
                            public MiniTimelineViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QWidget *optionsView MEMBER m_optionsView)
    Q_PROPERTY(QWidget *cameraOptionsView MEMBER m_cameraOptionsView)
    Q_PROPERTY(QWidget *generationsOptionsView MEMBER m_generationsOptionsView)
public:
    explicit InteractiveTreePane(const FunctionPaneDescription &description);
    ~InteractiveTreePane() override;

    // Class operations.
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier();
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);
    // A menu of the actions, separators for "---", sub-actions as submenus; none for no actions.
    static QMenu *menuFromInfoActions(
        const QList<InteractiveTreeViewInfoAction> &actions, QWidget *parent = nullptr);

    InteractiveTreeView *interactiveTreeView() const;
    BaseFunctionPaneContainerSubViewController *sectionedPersonListView() const;
    SegmentedInspectorView *segmentedInspectorView() const;
    FamilySearchCoordinator *familySearchCoordinator() const;
    // YES while the document is signed in to FamilySearch (the person lists ask it by name).
    Q_INVOKABLE bool showFamilySearchInformation() const;

    // Re-rooting: a step of history unless the pane updates itself in place.
    void updateForChangedRootObjectOfInteractiveTree(const QVariant &object);
    void bringEditToFrontAndMakeFirstResponder();
    void updateBottomButtonStates();
    using BasePersonAwareEditPane::objectsForPlausibilityWidgetForPerson;
    void deletePersonWithSafetyQuestion(Person *person);
    void deletePersonWithSafetyQuestionNow(Person *person);
    QMessageBox *currentQuestion() const { return m_question; }

    // Bottom bar.
    NSBeginEndSlider *zoomSlider() const { return m_zoomSlider; }
    ButtonBarButton *showMiniTimelineWidgetButton() const { return m_showMiniTimelineWidgetButton; }
    ButtonBarButton *showPlausibilityWidgetButton() const { return m_showPlausibilityWidgetButton; }
    ButtonBarButton *showMapWidgetButton() const { return m_showMapWidgetButton; }
    ButtonBarButton *optionsButton() const { return m_optionsButton; }
    ButtonBarButton *cameraOptionsButton() const { return m_cameraOptionsButton; }
    ButtonBarButton *generationsOptionsButton() const { return m_generationsOptionsButton; }
    void zoomSliderChanged(NSBeginEndSlider *sender);
    void openOptionsWidget(QWidget *sender);
    void openCameraOptionsWidget(QWidget *sender);
    void openGenerationsOptionsWidget(QWidget *sender);
    void openMiniTimelineWidget(QWidget *sender);
    void openPlausibilityWidget(QWidget *sender);
    void openMapWidget(QWidget *sender);
    ExternalViewWidget *optionsWidget() const { return m_optionsWidget; }

    // FamilySearch: the status of the person in focus while the document is signed in.
    ButtonBarButton *familySearchButton();
    void familySearchButtonClicked(QWidget *sender);
    void updateFamilySearchStateWithNewObject(const QVariant &object);
    void stopFamilySearch();
    FamilySearchPersonStatusController *familySearchPersonStatusController() const
    {
        return m_familySearchPersonStatusController;
    }
    // Takes a started status controller as the one of the person in focus.
    void adoptFamilySearchPersonStatusController(FamilySearchPersonStatusController *controller);

    // Touch Bar: the actions of the selected item, the zoom slider, or the first person's button;
    // rebuilt 0.1 s after the last change of the selection.
    static constexpr int touchBarUpdateDelay = 100;
    QObject *touchBar() const override;
    TouchBar *rootTouchBarForActions(const QList<InteractiveTreeViewInfoAction> &actions);
    TouchBar *touchBarWithScrubberForSubActions(const InteractiveTreeViewInfoAction &action);
    // Every action followed by its sub-actions, depth first.
    static QList<InteractiveTreeViewInfoAction> collectActionsAndSubActionsFromActions(
        const QList<InteractiveTreeViewInfoAction> &actions);
    // Adds the item of the identifier to the bar; false when it makes none.
    bool touchBarMakeItemForIdentifier(TouchBar *bar, const QString &identifier);
    void updateTouchBarForChangedSelection();
    void updateTouchBar();
    void delayedUpdateTouchBar();
    void zoomSliderForTouchBarChanged(double value);
    void createFirstPersonFromTouchBar();
    void teardownTouchBar();
    InteractiveTreeViewBaseInfo *currentInfoForTouchBar() const { return m_currentInfoForTouchBar; }

    // The person picker's answer.
    void addExistingPersonWidgetDidCommit(BaseFloatingWidget *widget);

    // BaseFunctionPaneController.
    bool manuallyCreateContentView() override;
    QString nibName() const override;
    void nibDidLoad() override;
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
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void didEndOrderInPaneAnimation() override;
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }
    ManagedObject *objectForChangeLog() const override;
    bool shouldShowChangeLogButtonInBottomBar() const override { return true; }
    QVariantMap handoffUserInformation() const override;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;
    // BasePersonAwareEditPane: the further views of the first selected person.
    Person *personToUseForBottomBarButtons() const override;
    Family *familyToUseForBottomBarButtons() const override;
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    void paneWillBeRemoved() override;
    void teardown() override;

    // SegmentedInspectorViewSelectionDelegateProtocol.
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override
    {
        return isInReadOnlyMode();
    }
    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *, const QVariantList &objects) override;
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;
    bool segmentedInspectorViewShouldAllowDeletion(SegmentedInspectorView *) override { return true; }
    void segmentedInspectorViewDeleteSelectedObjects(
        SegmentedInspectorView *, const QVariantList &objects) override;

    // InteractiveTreeViewDelegate.
    void interactiveTreeViewDidClickOnInfo(InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info,
        int clickCount, const QPointF &pointInView) override;
    void interactiveTreeViewDidRightClickOnInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, int clickCount) override;
    void interactiveTreeViewDidPressReturnOnInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info) override;
    void interactiveTreeViewDidClickOnFocusOnPersonInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info) override;
    void interactiveTreeViewDidForceTouchOnInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info, const QPointF &pointInView) override;
    void interactiveTreeViewDidClickIntoEmptySpace(
        InteractiveTreeView *view, int clickCount, const QPointF &screenPoint) override;
    void interactiveTreeViewDidRebuild(InteractiveTreeView *view, bool rootObjectHasChanged) override;
    void interactiveTreeViewDidShowNewlyUserCreatedInfo(
        InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info) override;
    void interactiveTreeViewDidNotShowNewlyUserCreatedObject(
        InteractiveTreeView *view, ManagedObject *object) override;
    bool shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView(InteractiveTreeView *view) override;
    void interactiveTreeViewDidSelectObjects(InteractiveTreeView *view, const QVariantList &objects) override;
    void interactiveTreeViewRequestsExistingPersonForAdd(InteractiveTreeView *view, QObject *returnTarget,
        const ExistingPersonReturn &returnAction, const QVariant &user) override;
    void interactiveTreeViewRequestsEditModeForObject(
        InteractiveTreeView *view, ManagedObject *object) override;
    bool interactiveTreeViewWantsToDeleteObject(InteractiveTreeView *view, ManagedObject *object) override;
    void interactiveTreeViewWantsToAskQuestionWithTitle(InteractiveTreeView *view, const QString &title,
        const QString &informative, const QStringList &options, QObject *callbackObject,
        const std::function<void(int)> &callback) override;
    QVariant interactiveTreeViewRootObjectHasBeenDeletedAndRequestsReplacementObject(
        InteractiveTreeView *view, ManagedObject *previousRootObject) override;
    void interactiveTreeViewWantsToOpenCompareViewForFamilySearchID(
        InteractiveTreeView *view, const QString &familySearchID, Person *localPerson) override;
    void interactiveTreeViewWantsToShowMatchesForLocalPerson(
        InteractiveTreeView *view, Person *person) override;
    bool interactiveTreeViewWantsToUploadLocalPersonAndShouldProceed(
        InteractiveTreeView *view, Person *person, QObject *sender) override;

    // MapKitWidgetDelegate.
    void mapKitWidgetDidSelectPlace(BaseFloatingWidget *widget, Place *place) override;
    // The mini timeline's delegate answer: a person re-roots, other records open their editors.
    void miniTimelineViewDidClickOnObject(QObject *view, ManagedObject *object) override;

    // A setting of the tree: its default, how its value is read and where it goes.
    struct Setting;

protected:
    BaseFunctionPaneController *personAwarePane() const override
    {
        return const_cast<InteractiveTreePane *>(this);
    }

private:
    static const Setting *settingForKey(const QString &key);
    void observeTree();
    void zoomOfViewerDidChange();
    void openOptionViewWidget(QWidget *view, QWidget *sender, bool keep);
    void openCompareSheet(Person *localPerson, const QString &familySearchID);
    bool isListVisible() const;
    qint64 listSplitterPosition(const QRectF &bounds) const;

    QPointer<NSBeginEndSlider> m_zoomSlider;
    QPointer<ButtonBarButton> m_optionsButton;
    QPointer<ButtonBarButton> m_cameraOptionsButton;
    QPointer<ButtonBarButton> m_generationsOptionsButton;
    QPointer<ButtonBarButton> m_familySearchButton;
    QPointer<ButtonBarButton> m_showMiniTimelineWidgetButton;
    QPointer<ButtonBarButton> m_showPlausibilityWidgetButton;
    QPointer<ButtonBarButton> m_showMapWidgetButton;
    QList<QPointer<QWidget>> m_barImageViews;
    bool m_isCurrentlyUpdatingFunctionPaneDescription = false;
    QPointer<ExternalViewWidget> m_optionsWidget;
    QPointer<QWidget> m_optionViews;
    QPointer<QWidget> m_optionsView;
    QPointer<QWidget> m_cameraOptionsView;
    QPointer<QWidget> m_generationsOptionsView;
    QPointer<FamilySearchPersonStatusController> m_familySearchPersonStatusController;
    QPointer<QMessageBox> m_question;
    QList<int> m_observations;
    bool m_syncingZoom = false;
    QPointer<InteractiveTreeViewBaseInfo> m_currentInfoForTouchBar;
    mutable QPointer<TouchBar> m_touchBar;
};
