/*
 * Drives the pane that shows a person's tree in 3-D: it lays out the scene, the navigation and the
 * person list, and keeps list, scene and stored options in step. Options come from one table and
 * reach the VirtualTreeController through applyOption, at the start and after each change. A
 * person chosen in the list goes to the scene through segmentedInspectorViewDidSelectObjects, and
 * a choice in the scene comes back through mainOpenGLViewDidChangeSelection; both compare first,
 * which ends the round trip. The scene is built after the view is connected and the options are
 * set. teardown drops the controller, so much of the code tests it for null.
 */
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualMenuDelegate.h"
#include "app/Controls/AquaSelectionTopicTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainViewController.h"
#include "app/Lists/PersonScopeWidget.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ListBesideContentLayout.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>

#include <algorithm>

KW_REGISTER_FUNCTION_PANE(VirtualTreeDiagramPane)

namespace K = VirtualTreePaneKeys;

namespace {
// Names the pending Touch Bar update: delayedUpdateTouchBar files the call under it and
// teardownTouchBar cancels by it, so both must use the same string.
const QString touchBarCall = QStringLiteral("delayedUpdateTouchBar");

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

QString text(const char *k)
{
    return L(K::TextTable, k);
}

// One row of the option table. A row fills in exactly one of the two setters: applyOption tests
// setInt and otherwise calls setBool without a further test, so a row must not leave both null.
struct Option
{
    const char *key;
    QVariant defaultValue;
    void (VirtualTreeController::*setInt)(int);
    void (VirtualTreeController::*setBool)(bool);
};

// The single list of the pane's options. optionKeys, defaultValueForKey and applyOption all walk
// it, so a row added here is known to all three. The order of the rows is the order in which the
// options are applied at the start.
const std::vector<Option> &options()
{
    using C = VirtualTreeController;
    static const std::vector<Option> table = {
        {"personObjectRepresentation", 0, &C::setPersonObjectRepresentation, nullptr},
        {"personColorRepresentation", 4, &C::setPersonColorRepresentation, nullptr},
        {"enlargeBookmarkedPersons", false, nullptr, &C::setEnlargeBookmarkedPersons},
        {"showDeadPersonsDarker", false, nullptr, &C::setShowDeadPersonsDarker},
        {"viewPersonPictures", false, nullptr, &C::setViewPersonPictures},
        {"familyObjectRepresentation", 1, &C::setFamilyObjectRepresentation, nullptr},
        {"familyColorRepresentation", 1, &C::setFamilyColorRepresentation, nullptr},
        {"enlargeBookmarkedFamilies", false, nullptr, &C::setEnlargeBookmarkedFamilies},
        {"connectionColorRepresentation", 2, &C::setConnectionColorRepresentation, nullptr},
        {"connectionThickness", 0, &C::setConnectionThickness, nullptr},
        {"lightingMode", 1, &C::setLightingMode, nullptr},
        {"backgroundColorMode", 2, &C::setBackgroundColorMode, nullptr},
        {"collectMode", 0, &C::setCollectMode, nullptr},
    };
    return table;
}

// The collect modes in menu order.
const std::pair<const char *, int> collectModes[] = {{"_CollectMode_TwoGenerations", 1},
    {"_CollectMode_ThreeGenerations", 2}, {"_CollectMode_AllGenerations", 0}};
} // namespace

// Built from the table on the first call and kept, so the reference stays valid and the order is
// that of the rows.
const QStringList &VirtualTreeDiagramPane::optionKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const Option &option : options())
            list << key(option.key);
        return list;
    }();
    return keys;
}

// Tells ListSubjectSelection what this pane is about. The fields are positional, and the last one
// names the same list class that subViewControllerClassNames returns.
const ListSubjectSelection::Kind &VirtualTreeDiagramPane::subjectKind()
{
    static const ListSubjectSelection::Kind kind {QStringLiteral("Person"), QStringLiteral("personObject"),
        QStringLiteral("personID"), key(K::PersonListName)};
    return kind;
}

// The controller is made here without a scene; rebuildForPerson waits until the pane is in place.
// The two functions give m_selection ways to find a person in the context: the start person first,
// any person second.
VirtualTreeDiagramPane::VirtualTreeDiagramPane(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
    , m_virtualTreeController(std::make_unique<VirtualTreeController>(managedObjectContext()))
    , m_selection(this, subjectKind(),
          {[](ManagedObjectContext *context) -> ManagedObject * { return context->startPerson(); },
              [](ManagedObjectContext *context) -> ManagedObject * {
                  return context->anyPersonInContext();
              }})
{
}

// Inside a destructor the virtual call reaches this class's teardown and no override further down.
// If teardown ran before, the controller and the guarded pointers are null already, so its reset
// and deletes do nothing the second time.
VirtualTreeDiagramPane::~VirtualTreeDiagramPane()
{
    teardown();
}

QString VirtualTreeDiagramPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_VirtualTreeDiagramPaneName");
}

QImage VirtualTreeDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("VirtualTreeMaskIcon"));
}

bool VirtualTreeDiagramPane::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
{
    return ListSubjectSelection::isPaneValidForFunctionPaneDescription(description, subjectKind());
}

bool VirtualTreeDiagramPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    return ListSubjectSelection::canUpdateWithHandoffUserInformation(userInfo, inDocument, subjectKind());
}

// A key in the table gets its row's default, such as 4 for personColorRepresentation or 0 for
// collectMode; other keys are left to the base class.
QVariant VirtualTreeDiagramPane::defaultValueForKey(const QString &k) const
{
    for (const Option &option : options())
        if (k == key(option.key))
            return option.defaultValue;
    return BaseOptionsFunctionPaneController::defaultValueForKey(k);
}

// Reads the stored value of one option and calls the setter of its row through a member pointer. A
// key outside the table runs through the loop and changes nothing, so
// preferenceValueForKeyHasBeenChanged may pass on whatever key it gets. The caller must make sure
// that the controller exists.
void VirtualTreeDiagramPane::applyOption(const QString &k)
{
    for (const Option &option : options()) {
        if (k != key(option.key))
            continue;
        const QVariant value = valueForKey(k);
        if (option.setInt)
            (m_virtualTreeController.get()->*option.setInt)(value.toInt());
        else
            (m_virtualTreeController.get()->*option.setBool)(kvcBoolValue(value));
        return;
    }
}

// The way by which a changed option reaches the scene, a collect mode chosen in the bottom bar
// included. The null test covers a change that arrives after teardown; the base class is told in
// either case.
void VirtualTreeDiagramPane::preferenceValueForKeyHasBeenChanged(const QString &k)
{
    if (m_virtualTreeController)
        applyOption(k);
    BaseOptionsFunctionPaneController::preferenceValueForKeyHasBeenChanged(k);
}

void VirtualTreeDiagramPane::prepareOptionPresenterForPresentation(OptionsPresenter *presenter)
{
    // A missing presenter and a presenter without a view both end in a null view, and nothing is
    // localized then.
    if (QWidget *view = presenter ? presenter->optionsView() : nullptr)
        ApplicationTexts::localizeInterfaceTexts(view, key(K::TextTable));
}

// MARK: layout

bool VirtualTreeDiagramPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(600, 400);
    // The container gets its controller before setContentView installs it, so it is not in use
    // without one.
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

// Null when there is no content view or when it is of another type, which is why the callers test
// the result.
FunctionPaneContainerView *VirtualTreeDiagramPane::containerView() const
{
    return qobject_cast<FunctionPaneContainerView *>(contentView());
}

// The names do double duty: rectOfSubViewController matches them against the class name in a
// controller's meta object, and the container is asked for its sub views by them.
QStringList VirtualTreeDiagramPane::subViewControllerClassNames() const
{
    return {key(K::MainViewControllerName), key(K::PersonListName), key(K::NavigationName)};
}

QString VirtualTreeDiagramPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return key(K::MainViewControllerName);
}

// Gives the x of the line between scene and list: the width less the list's standard 300, plus the
// dragged offset. A width of 1000 with an offset of -50 gives 650 and leaves the list 349 after
// the gap of 1. positionOfSplitter computes the same sum; the two must stay alike, or the splitter
// would sit apart from the gap between the views.
qint64 VirtualTreeDiagramPane::personSelectionSplitterPosition(const QRectF &bounds) const
{
    FunctionPaneContainerView *container = containerView();
    const FunctionPaneContainerViewSplitterView *splitter =
        container ? container->splitterForIdentifier(key(K::PersonSelectionSplitter)) : nullptr;
    return qint64(bounds.width() - listStandardWidth + ListBesideContentLayout::splitterOffset(splitter));
}

// Places a sub view by its class name; a null controller or an unknown name gets an empty rect.
// With the list shown, bounds of 1000 by 600 at the origin and an offset of 0, p is 700: the scene
// takes 700 by 600, the navigation sits at 701, 0 with 299 by 160, and the list at 701, 161 with
// 299 by 439. The gaps of 1 are where the splitters run.
QRectF VirtualTreeDiagramPane::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &bounds, FunctionPaneContainerView *)
{
    if (!controller)
        return {};
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    FunctionPaneContainerView *container = containerView();
    const bool listShown = container && !container->isSubViewControllerHidden(key(K::PersonListName));
    const qreal x = bounds.x(), y = bounds.y(), W = bounds.width(), H = bounds.height();
    const qreal n = qreal(navigationHeight);
    // Hidden views start at W, just outside the bounds, and keep the width they have now, so they
    // move out without being squeezed, while the scene fills the bounds. A controller without a
    // view counts as 0 wide.
    if (!listShown) {
        // The list and the navigation leave together over the right edge.
        const qreal width = controller->contentView() ? controller->contentView()->width() : 0;
        if (name == key(K::MainViewControllerName))
            return bounds;
        if (name == key(K::NavigationName))
            return QRectF(W, y, width, n);
        if (name == key(K::PersonListName))
            return QRectF(W, y + n + 1, width, H - n - 1);
        return {};
    }
    const qreal p = qreal(personSelectionSplitterPosition(bounds));
    if (name == key(K::MainViewControllerName))
        return QRectF(x, y, p, H);
    if (name == key(K::NavigationName))
        return QRectF(p + 1, y, W - p - 1, n);
    if (name == key(K::PersonListName))
        return QRectF(p + 1, y + n + 1, W - p - 1, H - n - 1);
    return {};
}

// Makes two new splitters on each call. The first divides scene and list and is tied to the
// scene's right edge; the second divides navigation and list and is tied to the list's top edge.
// When the container or a sub view is missing, the edge is still set but no view is attached.
QList<FunctionPaneContainerViewSplitterView *> VirtualTreeDiagramPane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    FunctionPaneContainerView *container = containerView();
    auto *selection = new FunctionPaneContainerViewSplitterView(
        key(K::PersonSelectionSplitter), FunctionPaneContainerViewSplitterView::Vertical, this);
    auto *navigation = new FunctionPaneContainerViewSplitterView(
        key(K::NavigationSplitter), FunctionPaneContainerViewSplitterView::Horizontal, this);
    if (container) {
        if (auto *main = container->functionPaneSubViewControllerWithName(key(K::MainViewControllerName)))
            selection->setAttachedSubViewControllerForVisualization(main);
        if (auto *list = container->functionPaneSubViewControllerWithName(key(K::PersonListName)))
            navigation->setAttachedSubViewControllerForVisualization(list);
    }
    selection->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MaxXEdge);
    navigation->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinYEdge);
    return {selection, navigation};
}

// Answers -1 for null or for a splitter it does not know. The navigation splitter stays at 160,
// and the other follows the bounds' width. The two pointers for the range are not written; the
// list's range is kept by the clamp in splitterHasBeenDraggedByDelta.
qint64 VirtualTreeDiagramPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    if (!splitter)
        return -1;
    if (splitter->identifier() == key(K::PersonSelectionSplitter))
        return qint64(
            inBounds.width() - listStandardWidth + ListBesideContentLayout::splitterOffset(splitter));
    if (splitter->identifier() == key(K::NavigationSplitter))
        return navigationHeight;
    return -1;
}

// Keeps the drag as an offset from the standard width and not as a position, so the list holds its
// width when the bounds grow or shrink. Drags of the navigation splitter are ignored, which leaves
// its height fixed.
void VirtualTreeDiagramPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    if (!splitter || splitter->identifier() != key(K::PersonSelectionSplitter))
        return;
    // Clamped after the addition: an offset of 40 dragged by 30 gives 70 and is stored as 50. A
    // drag to the left has a negative delta and widens the list.
    const qint64 offset = std::clamp(
        ListBesideContentLayout::splitterOffset(splitter) + delta, listMinimumOffset, listMaximumOffset);
    splitter->setUserInfo(QVariantMap {{QString::fromLatin1(ListBesideContentLayout::offsetKey), offset}});
}

SectionedListSubViewController *VirtualTreeDiagramPane::sectionedPersonList() const
{
    return m_selection.listSubViewController();
}

// Null before the container or its main view exists, and also when the sub view of that name is of
// another class.
VirtualTreeDiagramPane_MainViewController *VirtualTreeDiagramPane::mainViewController() const
{
    FunctionPaneContainerView *container = containerView();
    return container ? qobject_cast<VirtualTreeDiagramPane_MainViewController *>(
               container->functionPaneSubViewControllerWithName(key(K::MainViewControllerName)))
                     : nullptr;
}

// MARK: start and end

void VirtualTreeDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    VirtualTreeController *controller = m_virtualTreeController.get();
    // The view is connected and the delegate set before the options and the first build, so what
    // these report finds its receiver.
    if (VirtualTreeDiagramPane_MainViewController *main = mainViewController())
        main->connectController(controller);
    controller->setVirtualTreeControllerDelegate(this);
    // All options go in before rebuildForPerson, so the first scene is built with the stored
    // collect mode and looks instead of being built and then changed.
    for (const QString &k : optionKeys())
        applyOption(k);
    controller->rebuildForPerson(selectedListPerson());
    // Opens the rebuild branch in segmentedInspectorViewDidSelectObjects. Until here a selection
    // reported by the list builds nothing, because the call above does it with all options in
    // place. That call may pass null, and then a later choice in the list can build the scene.
    m_didFinishAdding = true;
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QString::fromLatin1(metaObject()->className()));
}

// The controller is only readied for closing and lives on until teardown, which calls
// prepareForClose again before the reset. That call therefore has to bear being made twice.
void VirtualTreeDiagramPane::paneWillBeRemoved()
{
    BaseOptionsFunctionPaneController::paneWillBeRemoved();
    if (m_virtualTreeController)
        m_virtualTreeController->prepareForClose();
}

// The controller goes first, so that touchBar and the Touch Bar handlers find null and start
// nothing new while the controls are deleted. The base class has its turn last.
void VirtualTreeDiagramPane::teardown()
{
    if (m_virtualTreeController) {
        m_virtualTreeController->prepareForClose();
        // The view keeps a guarded pointer only.
        m_virtualTreeController.reset();
    }
    // These pointers are guarded: a control already destroyed elsewhere has left null, and its
    // delete does nothing. The menu needs a delete of its own because it was created without a
    // parent.
    delete m_collectModePopUpButton;
    delete m_collectModeMenu;
    delete m_personScopeButton;
    // A popover still fading out would paint persons of a database that may be closing.
    delete m_personScopeWidget;
    teardownTouchBar();
    m_selection.forgetLastSubject();
    BaseOptionsFunctionPaneController::teardown();
}

// MARK: list and scene

Person *VirtualTreeDiagramPane::selectedListPerson() const
{
    // m_selection deals in general managed objects; no subject, or one that is not a Person, comes
    // out as null.
    return dynamic_cast<Person *>(m_selection.selectedSubject());
}

// Null without a selection, but also while a family is selected; the callers then treat the scene
// as showing nobody. The static cast rests on the isPersonObject test before it.
Person *VirtualTreeDiagramPane::scenePerson() const
{
    VirtualTreeObject *selected =
        m_virtualTreeController ? m_virtualTreeController->selectedObject() : nullptr;
    return selected && selected->isPersonObject()
        ? static_cast<VirtualTreePersonObject *>(selected)->representedPerson()
        : nullptr;
}

// Takes a choice in the list to the scene. Say the scene shows A: if the list reports B, differs
// is true and the callback selects B in the standing scene; if it reports A, nothing is left to
// do. With nobody shown, as when a family is selected, the scene is rebuilt for the chosen person
// once the pane has finished adding. An empty selection leaves the scene as it is.
void VirtualTreeDiagramPane::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    if (!m_virtualTreeController)
        return;
    // Just the first object counts, since the list is told not to allow multiple selection.
    // liveSubject and the cast turn it into a Person or null.
    Person *chosen = objects.isEmpty() ? nullptr
                                       : dynamic_cast<Person *>(ListSubjectSelection::liveSubject(
                                           objects.first(), subjectKind().entityName));
    Person *shown = scenePerson();
    // A step of the history only when the scene shows someone else: a choice the scene made itself
    // (reported back by the list) is none.
    const bool differs = shown && shown != chosen;
    // The callback asks scenePerson again instead of reusing shown, so its second branch goes by
    // what the scene shows when it runs; chosen and differs are kept by copy.
    m_selection.didSelectObjects(objects, differs, nullptr, [this, chosen, differs] {
        if (differs && chosen)
            m_virtualTreeController->selectProperPersonObjectForPerson(chosen);
        else if (!scenePerson() && chosen && m_didFinishAdding)
            m_virtualTreeController->rebuildForPerson(chosen);
    });
}

std::optional<QVariantList> VirtualTreeDiagramPane::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    return m_selection.objectsToSelectInitially();
}

// Takes a choice in the scene back to the list. If the list already has this person nothing is
// set, which keeps the two from answering each other without end. A selected family leaves the
// list on its person.
void VirtualTreeDiagramPane::mainOpenGLViewDidChangeSelection()
{
    Person *shown = scenePerson();
    if (!shown || shown == selectedListPerson())
        return;
    m_selection.setSelectedSubject(shown);
}

// Moves the slider when the scene's scale changes. It looks at m_touchBar and not at touchBar(),
// so a zoom does not create a bar. An equal value is skipped, and zoomSliderForTouchBarChanged
// makes the same test on its side, so slider and scene do not echo each other.
void VirtualTreeDiagramPane::virtualTreeControllerDidChangeScaleTo(VirtualTreeController *, double scale)
{
    const QString slider = key(K::TouchBarZoomSlider);
    const TouchBar::Item *item = m_touchBar ? m_touchBar->itemForIdentifier(slider) : nullptr;
    if (item && item->value != scale)
        m_touchBar->setSliderValue(slider, scale);
}

bool VirtualTreeDiagramPane::canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    return m_selection.canUpdateWithFunctionPaneDescription(description);
}

void VirtualTreeDiagramPane::updateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // The base class's update is handed over as a step for m_selection to run. The lambda holds
    // description by reference, so it has to run before this method returns and must not be
    // stored.
    m_selection.updateWithFunctionPaneDescription(description, [this, &description] {
        BaseOptionsFunctionPaneController::updateWithFunctionPaneDescription(description);
    });
}

QVariantMap VirtualTreeDiagramPane::handoffUserInformation() const
{
    return m_selection.handoffUserInformation();
}

void VirtualTreeDiagramPane::updateWithHandoffUserInformation(const QVariantMap &userInfo)
{
    m_selection.updateWithHandoffUserInformation(userInfo);
}

// MARK: bottom bar

void VirtualTreeDiagramPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // Built on the first call and added again by later ones. If a button has been destroyed in
    // between, its guarded pointer is null and a new one is made.
    if (!m_collectModePopUpButton) {
        m_collectModePopUpButton = new ButtonBarPopUpButton(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("VirtualTreeDiagramPaneCollectModeButton")),
            text("_CollectModeButton"));
        m_collectModePopUpButton->setObjectName(QStringLiteral("collectModePopUpButton"));
        m_collectModeMenu = new QMenu;
        m_collectModeMenu->setObjectName(QStringLiteral("collectModeMenu"));
        // The title serves as text key and as object name. The mode travels in the item's data,
        // where collectModeChanged and the ticks read it.
        for (const auto &[title, mode] : collectModes) {
            QAction *item = m_collectModeMenu->addAction(text(title));
            item->setObjectName(QString::fromLatin1(title));
            item->setCheckable(true);
            item->setData(mode);
            connect(item, &QAction::triggered, this, [this, item] { collectModeChanged(item); });
        }
        m_collectModePopUpButton->setMenu(m_collectModeMenu);
        // Ticks the stored mode right away; the default 0 ticks the third item,
        // _CollectMode_AllGenerations.
        updateCollectModeWithSelectedCollectMode(valueForKey(key(K::CollectModeKey)).toInt());
    }
    if (!m_personScopeButton) {
        m_personScopeButton = new ButtonBarButton(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("VirtualTreeDiagramPanePersonScopeButton")),
            text("_PersonScopeButton"), QString(), this,
            [this](QWidget *sender) { openPersonScopeWidget(sender); });
        m_personScopeButton->setObjectName(QStringLiteral("personScopeButton"));
    }
    bar->addView(m_collectModePopUpButton, true, ButtonBar::PositionCenter);
    bar->addView(m_personScopeButton, true, ButtonBar::PositionCenter);
}

void VirtualTreeDiagramPane::collectModeChanged(QAction *item)
{
    if (!item || !m_virtualTreeController)
        return;
    // Storing the mode hands it to the controller through the change hook: once, not twice.
    const int mode = item->data().toInt();
    // Triggering a checkable item flips its tick, so choosing the mode already in use would untick
    // it. Setting all ticks from the mode restores it and clears the former item.
    updateCollectModeWithSelectedCollectMode(mode);
    setValueForKey(mode, key(K::CollectModeKey));
    // Set again from the controller, so the menu shows the mode in use even if it differs from the
    // one asked for.
    updateCollectModeWithSelectedCollectMode(m_virtualTreeController->collectMode());
}

// Ticks the item that carries the mode and unticks the others; a mode that no item carries leaves
// no tick. setChecked does not emit triggered, so this cannot call collectModeChanged again.
void VirtualTreeDiagramPane::updateCollectModeWithSelectedCollectMode(int mode)
{
    if (!m_collectModeMenu)
        return;
    for (QAction *item : m_collectModeMenu->actions())
        item->setChecked(item->data().toInt() == mode);
}

// Opens for the person selected in the list, not the one in the scene, and does nothing without
// one. An earlier popover is deleted first, so the pane has one at most.
void VirtualTreeDiagramPane::openPersonScopeWidget(QWidget *sender)
{
    Person *person = selectedListPerson();
    if (!person)
        return;
    delete m_personScopeWidget;
    auto *widget = new PersonScopeWidget(person);
    m_personScopeWidget = widget;
    widget->setObjectName(QStringLiteral("PersonScopeWidget"));
    widget->setCommitTargetAndAction(this, &VirtualTreeDiagramPane::personScopeWidgetDidCommit);
    widget->showAttachedToView(sender, QSizeF(), 1);
}

// A widget of another type or a commit without a person changes nothing. The choice goes to
// m_selection alone; the scene is not addressed here.
void VirtualTreeDiagramPane::personScopeWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *scope = qobject_cast<PersonScopeWidget *>(widget);
    if (Person *person = scope ? scope->selectedPerson() : nullptr)
        m_selection.setSelectedSubject(person);
}

// MARK: Touch Bar

QObject *VirtualTreeDiagramPane::touchBar() const
{
    // The bar is made on the first request and then returned again. After teardown there is no
    // controller to take the scale from, so none is made.
    if (m_touchBar || !m_virtualTreeController)
        return m_touchBar;
    auto *bar = new TouchBar(const_cast<VirtualTreeDiagramPane *>(this));
    bar->setDefaultItemIdentifiers({key(K::TouchBarZoomSlider), key(K::TouchBarPersonScope)});
    QPointer<VirtualTreeDiagramPane> guard(const_cast<VirtualTreeDiagramPane *>(this));
    VirtualTreeController *controller = m_virtualTreeController.get();
    // Range and start value are those of the controller at this moment; later zooms reach the
    // slider through virtualTreeControllerDidChangeScaleTo. The handler's guarded pointer lets a
    // late movement of the slider pass without effect once the pane is gone.
    TouchBar::Item slider = TouchBar::sliderItem(key(K::TouchBarZoomSlider), QString(),
        controller->minScale(), controller->maxScale(), controller->mouseScale(), [guard](double value) {
            if (guard)
                guard->zoomSliderForTouchBarChanged(value);
        });
    slider.minimumValueAccessory = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomSmallerIcon")), true);
    slider.maximumValueAccessory = TouchBarButtonScrubber::makeIconSuiteableForTouchBarButtonFromImage(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomLargerIcon")), true);
    bar->addItem(slider);
    // The relatives are collected now, for the person selected in the scene at this moment.
    // Another person needs a new bar, which updateTouchBar makes way for.
    bar->addItem(TouchBar::popoverItem(key(K::TouchBarPersonScope), text("_PersonScopeButton"), QColor(),
        touchBarWithScrubberForPersonScope()));
    m_touchBar = bar;
    return bar;
}

// Fills a bar of its own with one button for each parent, partner and child of the person selected
// in the scene. Without a person the scrubber is still added, just without buttons.
TouchBar *VirtualTreeDiagramPane::touchBarWithScrubberForPersonScope() const
{
    auto *bar = new TouchBar;
    const QString identifier = key(K::TouchBarPersonScopeScrubber);
    bar->setDefaultItemIdentifiers({identifier});
    auto scrubber = std::make_shared<TouchBarButtonScrubber>(identifier);
    VirtualTreeObject *selected =
        m_virtualTreeController ? m_virtualTreeController->selectedObject() : nullptr;
    auto *object =
        selected && selected->isPersonObject() ? static_cast<VirtualTreePersonObject *>(selected) : nullptr;
    if (Person *person = object ? object->representedPerson() : nullptr) {
        const VirtualTreeDisjunctTree *tree = object->disjunctTree();
        // The level picks the buttons' colour. If the tree's relative generations run from -2 to
        // 3, a person of absolute generation 1 gets 3 - (-2) - 1 = 4: parents take the colour of
        // level 5, partners that of 4 and children that of 3. Without a tree the span counts as 0.
        const int level = (tree ? tree->maxRelativeGeneration - tree->minRelativeGeneration : 0)
            - object->absoluteGeneration();
        QPointer<VirtualTreeDiagramPane> guard(const_cast<VirtualTreeDiagramPane *>(this));
        const auto add = [&](const QList<Person *> &relatives, int relativeLevel) {
            const QColor base = CommonColorsHelper::colorForHierarchicalLevel(relativeLevel);
            // Halves each channel by integer division, 201 to 100, for a darker shade of the
            // level's colour.
            const QColor color(base.red() / 2, base.green() / 2, base.blue() / 2);
            for (Person *relative : relatives)
                scrubber->addButtonWithTitle(
                    relative->fullName(), QImage(), color, const_cast<VirtualTreeDiagramPane *>(this),
                    QStringLiteral("selectPersonFromTouchBar:"),
                    [guard](const TouchBarButtonScrubber::Entry &entry) {
                        if (guard)
                            guard->selectPersonFromTouchBar(entry);
                    },
                    kvcVariant(relative));
        };
        add(person->allParents(), level + 1);
        add(person->allPartners(), level);
        add(person->allChildren(), level - 1);
    }
    bar->addItem(TouchBar::scrubberItem(identifier, scrubber));
    return bar;
}

void VirtualTreeDiagramPane::selectPersonFromTouchBar(const TouchBarButtonScrubber::Entry &entry)
{
    // The context info is the relative stored with the button; what is not a Person becomes null
    // and selects nothing. The bar is renewed in either case.
    auto *person = dynamic_cast<Person *>(kvcObjectAs<ManagedObject>(entry.contextInfo));
    if (person && m_virtualTreeController)
        m_virtualTreeController->selectProperPersonObjectForPerson(person);
    delayedUpdateTouchBar();
}

void VirtualTreeDiagramPane::zoomSliderForTouchBarChanged(double value)
{
    if (m_virtualTreeController && value != m_virtualTreeController->mouseScale())
        m_virtualTreeController->setMouseScale(value);
}

// The wait matters because selectPersonFromTouchBar runs inside a handler of the very scrubber
// that the update throws away. The guarded pointer covers a pane that is destroyed meanwhile.
void VirtualTreeDiagramPane::delayedUpdateTouchBar()
{
    QPointer<VirtualTreeDiagramPane> self(this);
    Deferred::call(this, touchBarCall, touchBarDelayMs, [self] {
        if (self)
            self->updateTouchBar();
    });
}

void VirtualTreeDiagramPane::updateTouchBar()
{
    if (m_touchBar)
        m_touchBar->deleteLater();
    // deleteLater leaves the old bar alive until the event loop gets to it, so the guarded pointer
    // would still hold it and touchBar would return it. Clearing the pointer before the signal
    // lets the next request build a new bar.
    m_touchBar = nullptr;
    emit touchBarDidChange();
}

void VirtualTreeDiagramPane::teardownTouchBar()
{
    // Cancelled before the delete, so that no pending update announces a changed bar for a pane
    // being torn down.
    Deferred::cancel(this, touchBarCall);
    delete m_touchBar;
}
