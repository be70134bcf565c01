/*
 * Declares the pane that joins a person list to a 3-D tree scene, and the names by which its parts
 * are found. The pane owns the VirtualTreeController and is also its delegate, so calls run both
 * ways: options and chosen persons go to it, selection and scale changes come back. Controls,
 * popover and Touch Bar are held by guarded pointers, which turn null if the objects are destroyed
 * elsewhere. After construction, pathPaneContainerControllerDidFinishAddingPane connects and
 * builds the scene; teardown ends it.
 */
#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Lists/ListSubjectSelection.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Geo/VirtualTreeController.h"

#include <QMenu>
#include <QPointer>

#include <optional>

class BaseFloatingWidget;
class FunctionPaneContainerView;
class FunctionPaneContainerViewSplitterView;
class Person;
class SectionedListSubViewController;
class VirtualTreeDiagramPane_MainViewController;
class WindowDocument;

namespace VirtualTreePaneKeys {
// The text table in which the pane's titles and the texts of its option view are looked up.
inline constexpr char TextTable[] = "VirtualTreeDiagramPane";
// This name and the next two must equal the class names of the sub view controllers:
// rectOfSubViewController compares them with metaObject()->className() and gives an unmatched one
// an empty rect.
inline constexpr char MainViewControllerName[] = "VirtualTreeDiagramPane_MainViewController";
inline constexpr char PersonListName[] = "SectionedPersonListSubViewController";
inline constexpr char NavigationName[] = "VirtualTreeDiagramPane_Navigation";
// The two splitter identifiers are how positionOfSplitter and splitterHasBeenDraggedByDelta tell
// the splitters apart.
inline constexpr char PersonSelectionSplitter[] = "personSelectionSplitter";
inline constexpr char NavigationSplitter[] = "navigationSplitter";
// Must match the collectMode row of the option table; under another name a stored mode would find
// no setter.
inline constexpr char CollectModeKey[] = "collectMode";
inline constexpr char TouchBarZoomSlider[] = "zoomSlider";
inline constexpr char TouchBarPersonScope[] = "personScopeButton";
// Names the scrubber inside the popover's own bar, whereas the two identifiers before it belong to
// the main bar.
inline constexpr char TouchBarPersonScopeScrubber[] = "personScopeScrubber";
} // namespace VirtualTreePaneKeys

// The 3-D tree function: the scene of a VirtualTreeController on the left, the navigation controls and
// the list of persons on the right. The list and the scene follow each other's selection; the person
// shown is kept under "personObject" in the description, so Back and Forward, Handoff and the title
// follow it. The thirteen options go to the controller as they change.
class VirtualTreeDiagramPane : public BaseOptionsFunctionPaneController,
                               public SegmentedInspectorViewSelectionDelegateProtocol,
                               public VirtualTreeControllerDelegateProtocol
{
    Q_OBJECT
public:
    // The navigation's height and the person list's standard width; the list's offset range.
    static constexpr qint64 navigationHeight = 160;
    static constexpr qint64 listStandardWidth = 300;
    // The offset is added to the splitter's position, so a negative one widens the list: -200
    // makes it 500 wide and 50 makes it 250, each less the gap of 1.
    static constexpr qint64 listMinimumOffset = -200;
    static constexpr qint64 listMaximumOffset = 50;
    // The time between a choice in the Touch Bar and the dropping of the bar with the former
    // person's relatives.
    static constexpr int touchBarDelayMs = 100;
    // The options, in the order they reach the controller.
    static const QStringList &optionKeys();

    explicit VirtualTreeDiagramPane(const FunctionPaneDescription &description);
    // Runs teardown, so a pane deleted without an earlier teardown still lets go of its controller
    // and controls.
    ~VirtualTreeDiagramPane() override;

    // Class operations.
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return true; }
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier() { return QStringLiteral("VirtualTreeDiagramPane"); }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);
    // Shared by the static checks and by m_selection, so both go by the same entity, keys and
    // list.
    static const ListSubjectSelection::Kind &subjectKind();

    // The pane stays the owner; the result is null after teardown.
    VirtualTreeController *virtualTreeController() const { return m_virtualTreeController.get(); }
    SectionedListSubViewController *sectionedPersonList() const;
    VirtualTreeDiagramPane_MainViewController *mainViewController() const;
    // Null until populateBottomButtonBar has run with a bar, and again once the button is
    // destroyed. The same goes for the person scope button.
    ButtonBarPopUpButton *collectModePopUpButton() const { return m_collectModePopUpButton; }
    ButtonBarButton *personScopeButton() const { return m_personScopeButton; }
    bool isCurrentlyUpdatingFunctionPaneDescription() const
    {
        return m_selection.isCurrentlyUpdatingFunctionPaneDescription();
    }

    // Pane hooks.
    QString nameForSavingPreferences() const override { return QStringLiteral("VirtualTreeDiagramPaneV2"); }
    QString optionsNibName() const override { return QStringLiteral("VirtualTreeDiagramOptionsPresenter"); }
    bool manuallyCreateContentView() override;
    void prepareOptionPresenterForPresentation(OptionsPresenter *presenter) override;
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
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
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void paneWillBeRemoved() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    QVariantMap handoffUserInformation() const override;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;
    void teardown() override;

    // The bottom bar.
    void collectModeChanged(QAction *item);
    // Sets the ticks only; it neither stores the mode nor tells the controller.
    void updateCollectModeWithSelectedCollectMode(int mode);
    void openPersonScopeWidget(QWidget *sender);
    void personScopeWidgetDidCommit(BaseFloatingWidget *widget);
    QMenu *collectModeMenu() const { return m_collectModeMenu; }

    // The Touch Bar.
    QObject *touchBar() const override;
    // Returns a new bar without a parent on each call; touchBar passes it to the popover item.
    TouchBar *touchBarWithScrubberForPersonScope() const;
    // Drops the present bar and announces the change; the new one is made when touchBar is next
    // called.
    void updateTouchBar();
    void delayedUpdateTouchBar();
    void teardownTouchBar();
    void selectPersonFromTouchBar(const TouchBarButtonScrubber::Entry &entry);
    void zoomSliderForTouchBarChanged(double value);

    // SegmentedInspectorViewSelectionDelegateProtocol.
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return false; }
    // The list is told to keep a person selected, yet segmentedInspectorViewDidSelectObjects still
    // copes with an empty choice.
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override
    {
        return isInReadOnlyMode();
    }
    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *inspector, const QVariantList &objects) override;
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

    // VirtualTreeControllerDelegateProtocol.
    void mainOpenGLViewDidChangeSelection() override;
    void virtualTreeControllerDidChangeScaleTo(VirtualTreeController *controller, double scale) override;

private:
    // This and scenePerson are the two sides to be kept in step. They can differ for a while after
    // a change, and comparing them decides whether anything has to be passed on.
    Person *selectedListPerson() const;
    Person *scenePerson() const;
    FunctionPaneContainerView *containerView() const;
    qint64 personSelectionSplitterPosition(const QRectF &bounds) const;
    // Needs a live controller; a key outside the option table is ignored.
    void applyOption(const QString &key);

    // The sole owner. Declared ahead of m_selection, it is created before it and destroyed after
    // it; teardown normally empties it sooner.
    std::unique_ptr<VirtualTreeController> m_virtualTreeController;
    ListSubjectSelection m_selection;
    QPointer<ButtonBarPopUpButton> m_collectModePopUpButton;
    QPointer<QMenu> m_collectModeMenu;
    QPointer<ButtonBarButton> m_personScopeButton;
    // The relatives popover while it is open or closing: it shows persons of this pane's database.
    QPointer<BaseFloatingWidget> m_personScopeWidget;
    // Mutable because touchBar is const and yet creates the bar on demand.
    mutable QPointer<TouchBar> m_touchBar;
    // The scene is built once the pane is in place and has its options.
    bool m_didFinishAdding = false;
};
