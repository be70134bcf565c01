/*
 * Backs the buttons, menus and popovers that an edit pane offers for its current person or family.
 * Bar and menu code works from one table of further views: the bar button's menu is built from it,
 * each item is checked against it before the menu opens, and a chosen item is turned into a pane
 * description handed to the path controller. The popover openers follow a shared pattern of
 * checking their input, closing the topmost floating widget, creating the new one by class name
 * and attaching it to a view. The pane, person and family come from personAwarePane and the two
 * ForBottomBarButtons methods, asked for when needed.
 */
#include "app/FunctionPanes/Edit/BasePersonAwareEditPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/FunctionPanes/View/Maps/MapKitWidgetDelegate.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {
// Dynamic property under which a menu item keeps its action string. It is written when the menu is
// built and read back in validateFurtherViewsMenu to find the item's row in the table.
constexpr char actionProperty[] = "furtherViewAction";
} // namespace

BasePersonAwareEditPane::~BasePersonAwareEditPane() = default;

// Each row holds the action, the pane to open, the attribute the object is stored under, whether
// that object is a family instead of a person, the title key and the icon name. Row order is menu
// order. Keep the action strings unique, since openFurtherView takes the first row that matches.
const QList<BasePersonAwareEditPane::FurtherView> &BasePersonAwareEditPane::furtherViews()
{
    namespace K = MainWindowKeys;
    static const QList<FurtherView> views = {
        {"showInInteractiveTreePane", PersonAwareKeys::InteractiveTreePaneName,
            PersonAwareKeys::RootObjectAttributeKey, false,
            "_BasePersonAwareEditPane_ShowInInteractiveTreePaneMenu", "InteractiveTreeMaskIcon"},
        {"createTreeChart", "TreeDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateTreeChartMenu", "TreeDiagramMaskIcon"},
        {"createHourglassChart", "HourglassDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateHourglassChartMenu", "HourglassDiagramMaskIcon"},
        {"createAncestorChart", "AncestorDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateAncestorChartMenu", "AncestorDiagramMaskIcon"},
        {"createDescendantChart", "DescendantDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateDescendantChartMenu", "DescendantDiagramMaskIcon"},
        {"createFanChart", "FanDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateFanChartMenu", "FanDiagramMaskIcon"},
        {"createGenogramChart", "GenogramDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateGenogramChartMenu", "GenogramDiagramMaskIcon"},
        {"createVirtualTreeChart", "VirtualTreeDiagramPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreateVirtualTreeChartMenu", "VirtualTreeMaskIcon"},
        {"createPersonReport", "PersonReportPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_CreatePersonReportMenu", "PersonReportMaskIcon"},
        {"createFamilyGroupReport", "FamilyGroupReportPane", K::FamilyObjectAttributeKey, true,
            "_BasePersonAwareEditPane_CreateFamilyGroupReportMenu", "FamilyGroupReportMaskIcon"},
        {"openWebSearch", "WebSearchPane", K::PersonObjectAttributeKey, false,
            "_BasePersonAwareEditPane_OpenWebSearchMenu", "WebSearchMaskIcon"},
    };
    return views;
}

// A description without a person is valid, because the pane can then show its empty state. Once a
// value is present, it must resolve to a managed object that is still alive; a value of another
// kind makes the description invalid.
bool BasePersonAwareEditPane::isPaneValidForFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    const QVariant value =
        description.localFunctionPaneAttribute(QString::fromLatin1(MainWindowKeys::PersonObjectAttributeKey));
    if (!value.isValid() || value.isNull())
        return true;
    auto *person = kvcObjectAs<ManagedObject>(value);
    return person && person->isAlive();
}

// Fits an icon into 24 by 24 points without resampling. A square image 96 pixels wide whose fitted
// width is 24 gets a device pixel ratio of 96 / 24 = 4, so it is drawn at 24 points with full
// detail. A null image or a zero fitted width skips the division and returns the copy as it was.
QImage BasePersonAwareEditPane::resizeImageForFurtherViewsMenu(const QImage &image)
{
    QImage copy = image;
    const QSizeF size = BRDrawing_ImagesHelper::sizeOfPlattformImage(image);
    const QSizeF fitted = BRDrawing_GeometryHelper::proportionallyScaleSize(size, QSizeF(24, 24));
    // The pixels stay; only the size they are shown at changes.
    if (!copy.isNull() && fitted.width() > 0)
        copy.setDevicePixelRatio(qreal(copy.width()) / fitted.width());
    return copy;
}

// The kind-specific part of enabling an item; here it accepts every item. validateFurtherViewsMenu
// calls it only when the item's pane class can be created.
bool BasePersonAwareEditPane::validateFurtherViewsMenuItem(QAction *) const
{
    return true;
}

ButtonBarPopUpButton *BasePersonAwareEditPane::furtherViewsButton() const
{
    return m_furtherViewsButton;
}

// Null until addFurtherViewsButtonToBottomButtonBar has made the button, so callers have to check.
QMenu *BasePersonAwareEditPane::furtherViewsMenu() const
{
    return m_furtherViewsButton ? m_furtherViewsButton->menu() : nullptr;
}

// Builds the button and its menu on the first call only; later calls just add the same button to
// the bar they are given. Anything decided while building, such as which rows are left out,
// therefore stays fixed for the life of the button.
void BasePersonAwareEditPane::addFurtherViewsButtonToBottomButtonBar(ButtonBar *bar)
{
    if (!bar)
        return;
    if (!m_furtherViewsButton) {
        BaseFunctionPaneController *pane = personAwarePane();
        m_furtherViewsButton = new ButtonBarPopUpButton(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FurtherViewsButton")),
            ApplicationTexts::mainTableText(QStringLiteral("_BasePersonAwareEditPane_FurtherViewsButton")));
        m_furtherViewsButton->setObjectName(QStringLiteral("furtherViewsButton"));
        auto *menu = new QMenu(m_furtherViewsButton);
        // Inside the interactive tree pane the entry leading to that same pane is left out of the
        // menu.
        const bool inTree = pane
            && pane->functionPaneDescription().functionPaneName()
                == QLatin1String(PersonAwareKeys::InteractiveTreePaneName);
        for (const FurtherView &view : furtherViews()) {
            if (inTree
                && QLatin1String(view.paneName) == QLatin1String(PersonAwareKeys::InteractiveTreePaneName))
                continue;
            QAction *item =
                menu->addAction(ApplicationTexts::mainTableText(QString::fromLatin1(view.titleKey)));
            const QImage icon = resizeImageForFurtherViewsMenu(
                BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(view.iconName)));
            if (!icon.isNull())
                item->setIcon(QIcon(QPixmap::fromImage(icon)));
            item->setObjectName(QString::fromLatin1(view.action));
            item->setProperty(actionProperty, QString::fromLatin1(view.action));
            // The menu is the context object, so the connection ends when the menu is destroyed.
            // The lambda holds a bare this, so the menu must not outlive this object. The action
            // string is captured by value because the loop's row is only a reference.
            QObject::connect(item, &QAction::triggered, menu,
                [this, action = QString::fromLatin1(view.action)] { openFurtherView(action); });
        }
        // Checked at every opening, so the items reflect which pane classes can be created at that
        // moment.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { validateFurtherViewsMenu(); });
        m_furtherViewsButton->setMenu(menu);
    }
    bar->addView(m_furtherViewsButton, true, ButtonBar::PositionCenter);
}

void BasePersonAwareEditPane::validateFurtherViewsMenu() const
{
    QMenu *menu = furtherViewsMenu();
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        const QString action = item->property(actionProperty).toString();
        // An item whose action matches no row stays unknown and is disabled, as is one whose pane
        // class cannot be created.
        bool known = false;
        for (const FurtherView &view : furtherViews()) {
            if (action == QLatin1String(view.action))
                known = ClassRegistry::canCreate<FunctionPaneClass>(QString::fromLatin1(view.paneName));
        }
        item->setEnabled(known && validateFurtherViewsMenuItem(item));
    }
}

// Without a pane or a path controller nothing can be presented, and an unmatched action does
// nothing. For "createFamilyGroupReport" the row carries a family, so the family is stored under
// the family key of a FamilyGroupReportPane description, which the path then presents.
void BasePersonAwareEditPane::openFurtherView(const QString &action)
{
    BaseFunctionPaneController *pane = personAwarePane();
    PathPaneContainerController *path = pane ? pane->pathPaneContainerController() : nullptr;
    if (!path)
        return;
    for (const FurtherView &view : furtherViews()) {
        if (action != QLatin1String(view.action))
            continue;
        // The new description uses the current pane's context, the one its person or family is
        // taken from.
        FunctionPaneDescription description(
            QString::fromLatin1(view.paneName), pane->functionPaneDescription().managedObjectContext());
        // Both branches are cast to ManagedObject because the conditional operator needs one
        // common type.
        ManagedObject *object = view.carriesFamily
            ? static_cast<ManagedObject *>(familyToUseForBottomBarButtons())
            : static_cast<ManagedObject *>(personToUseForBottomBarButtons());
        // With no person or family the attribute is left unset and the pane is presented all the
        // same.
        if (object)
            description.setLocalFunctionPaneAttribute(
                QString::fromLatin1(view.attributeKey), kvcVariant(object));
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
        return;
    }
}

// The menu is a child of the button, so deleting the button also destroys the items and the
// connections whose lambdas refer to this object.
void BasePersonAwareEditPane::teardownPersonAwarePane()
{
    delete m_furtherViewsButton;
}

// The person comes first, followed by the families. A null person gives an empty list, which
// openPlausibilityWidgetForObjects takes as nothing to show.
QList<ManagedObject *> BasePersonAwareEditPane::objectsForPlausibilityWidgetForPerson(Person *person)
{
    QList<ManagedObject *> objects;
    if (!person)
        return objects;
    objects.append(person);
    for (Family *family : person->familiesWithPerson())
        objects.append(family);
    return objects;
}

// Either one of the three states or waiting ordinance results make the button glow. The controller
// may be null, in which case the state alone decides.
bool BasePersonAwareEditPane::familySearchButtonGlowsForState(
    const FamilySearchPersonStatusController *controller, int state)
{
    return state == FamilySearchPersonStatusController::PinnedAndUpdated
        || state == FamilySearchPersonStatusController::PinnedAndMerged
        || state == FamilySearchPersonStatusController::MatchQueryResultsAvailable
        || (controller && !controller->readyOrdinancesResults().isEmpty());
}

// The order matters. The caller's pointer is cleared first, so code that runs during stop()
// already finds no controller, and the observer is disconnected before stop() so that it hears
// nothing of the shutdown. Deletion waits for the event loop, which keeps this usable from within
// one of the controller's own signals. A second call finds a null pointer and returns.
void BasePersonAwareEditPane::stopFamilySearchPersonStatusController(
    QPointer<FamilySearchPersonStatusController> &controller, QObject *observer)
{
    if (!controller)
        return;
    FamilySearchPersonStatusController *stopping = controller;
    controller = nullptr;
    QObject::disconnect(stopping, nullptr, observer, nullptr);
    stopping->stop();
    stopping->deleteLater();
}

// Accepts a null widget, so the openers can pass on the result of a creation by name unchecked.
// Without a sender the popover is attached to the pane's content view.
void BasePersonAwareEditPane::showPopoverAttachedToView(BaseFloatingWidget *widget, QWidget *sender) const
{
    if (!widget)
        return;
    BaseFunctionPaneController *pane = personAwarePane();
    widget->showAttachedToView(
        sender ? sender : (pane ? pane->contentView() : nullptr), QSizeF(0, 0), BaseFloatingWidget::MinYEdge);
}

// A null or deleted person is turned away before the topmost widget is closed, so a refused
// request leaves an open popover alone. The other openers keep the same order.
BaseFloatingWidget *BasePersonAwareEditPane::openMiniTimelineWidgetForPerson(Person *person, QWidget *sender)
{
    if (!person || !person->isAlive())
        return nullptr;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, Person *, QList<Person *>, QObject *>(
            QLatin1String(PersonAwareKeys::MiniTimelineWidgetClassName), person,
            person->allDirectlyRelatedPersons(), personAwarePane());
    showPopoverAttachedToView(widget, sender);
    return widget;
}

BaseFloatingWidget *BasePersonAwareEditPane::openPlausibilityWidgetForPerson(
    Person *person, QWidget *sender, ButtonBarButton *plausibilityButton)
{
    if (!person || !person->isAlive())
        return nullptr;
    return openPlausibilityWidgetForObjects(
        objectsForPlausibilityWidgetForPerson(person), sender, plausibilityButton);
}

// Only emptiness is tested here; whether the objects are alive is left to the caller, as
// openPlausibilityWidgetForPerson does for its person. The button's glow goes off as soon as there
// is something to show.
BaseFloatingWidget *BasePersonAwareEditPane::openPlausibilityWidgetForObjects(
    const QList<ManagedObject *> &objects, QWidget *sender, ButtonBarButton *plausibilityButton)
{
    if (objects.isEmpty())
        return nullptr;
    if (plausibilityButton)
        plausibilityButton->setGlows(false);
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFunctionPaneController *pane = personAwarePane();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, QList<ManagedObject *>, ManagedObjectContext *, QObject *>(
            QLatin1String(PersonAwareKeys::PlausibilityWidgetClassName), objects,
            pane ? pane->managedObjectContext() : nullptr, pane);
    showPopoverAttachedToView(widget, sender);
    return widget;
}

BaseFloatingWidget *BasePersonAwareEditPane::openMapWidgetForPerson(
    Person *person, QWidget *sender, MapKitWidgetDelegate *delegate)
{
    return openMapWidgetForObject(person, sender, delegate);
}

// The map takes a list, so the single object is wrapped in one. The delegate is passed to the
// widget at creation and may differ from the pane.
BaseFloatingWidget *BasePersonAwareEditPane::openMapWidgetForObject(
    ManagedObject *object, QWidget *sender, MapKitWidgetDelegate *delegate)
{
    if (!object || !object->isAlive())
        return nullptr;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFunctionPaneController *pane = personAwarePane();
    BaseFloatingWidget *widget = ClassRegistry::create<BaseFloatingWidget, QList<ManagedObject *>,
        ManagedObjectContext *, MapKitWidgetDelegate *>(QLatin1String(MapKitWidgetKeys::ClassName),
        QList<ManagedObject *> {object}, pane ? pane->managedObjectContext() : nullptr, delegate);
    showPopoverAttachedToView(widget, sender);
    return widget;
}

BaseFloatingWidget *BasePersonAwareEditPane::openHistoryWidgetForObject(
    ManagedObject *object, const QDateTime &start, const QDateTime &end, QWidget *sender)
{
    if (!object || !object->isAlive())
        return nullptr;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget = ClassRegistry::create<BaseFloatingWidget, ManagedObject *, QDateTime,
        QDateTime, BaseFunctionPaneController *>(
        QLatin1String(PersonAwareKeys::HistoryWidgetClassName), object, start, end, personAwarePane());
    showPopoverAttachedToView(widget, sender);
    return widget;
}

BaseFloatingWidget *BasePersonAwareEditPane::openPersonContextWidgetForPerson(
    Person *person, FamilySearchCoordinator *coordinator, QWidget *sender)
{
    if (!person || !person->isAlive())
        return nullptr;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, Person *, FamilySearchCoordinator *>(
            QLatin1String(PersonAwareKeys::PersonContextWidgetClassName), person, coordinator);
    // Checked here, unlike in the other openers, because the delegate is set on the widget before
    // it is shown.
    if (!widget)
        return nullptr;
    // The setter is called by name, so this code needs no knowledge of the widget's class. The
    // method must be invokable and take a QObject pointer, since Qt matches the argument by the
    // type name given to Q_ARG; hence the cast.
    QMetaObject::invokeMethod(widget, "setPersonContextWidgetDelegate", Qt::DirectConnection,
        Q_ARG(QObject *, static_cast<QObject *>(personAwarePane())));
    showPopoverAttachedToView(widget, sender);
    return widget;
}

// Makes one button per relative, grouped by generation in ascending key order, as QMap iterates. A
// null person gives a scrubber without buttons, never a null pointer.
std::shared_ptr<TouchBarButtonScrubber> BasePersonAwareEditPane::jumpToRelativesScrubber(
    const QString &identifier, Person *person, QObject *target, const std::function<void(Person *)> &jump)
{
    auto scrubber = std::make_shared<TouchBarButtonScrubber>(identifier);
    if (!person)
        return scrubber;
    const QMap<int, QList<Person *>> generations = person->allDirectlyRelatedPersonsOrderedByGeneration();
    for (auto it = generations.cbegin(); it != generations.cend(); ++it) {
        // Each generation in its own shade, darkened for the strip.
        const QColor color = BRDrawing_ColorsHelper::blendedColorWithFraction(
            CommonColorsHelper::colorForHierarchicalLevel(it.key() + 2), 0.5, Qt::black);
        for (Person *relative : it.value()) {
            if (!relative || relative == person)
                continue;
            scrubber->addButtonWithTitle(
                relative->fullName(), relative->bestThumbnailImageWithSize(QSize(64, 64)), color, target,
                QStringLiteral("jumpToPersonFromTouchBar:"),
                [jump](const TouchBarButtonScrubber::Entry &entry) {
                    // The relative travels in the entry's context info and is checked again when
                    // the button is used, because the record may have been deleted since the strip
                    // was made. The jump function is captured by value, as the button outlives
                    // this call.
                    if (auto *chosen = kvcObjectAs<Person>(entry.contextInfo); chosen && chosen->isAlive())
                        jump(chosen);
                },
                kvcVariant(relative));
        }
    }
    return scrubber;
}
