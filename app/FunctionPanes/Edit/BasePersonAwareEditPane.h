#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include "app/MainWindow/TouchBarButtonScrubber.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BaseFloatingWidget;
class BaseFunctionPaneController;
class ButtonBar;
class ButtonBarButton;
class ButtonBarPopUpButton;
class Family;
class FamilySearchCoordinator;
class FamilySearchPersonStatusController;
class ManagedObject;
class ManagedObjectContext;
class MapKitWidgetDelegate;
class Person;
class QAction;
class QMenu;
class QObject;
class QWidget;

namespace PersonAwareKeys {
inline constexpr char InteractiveTreePaneName[] = "InteractiveTreePane";
inline constexpr char RootObjectAttributeKey[] = "rootObject";
// The popovers around a person, made by name once they are registered:
//   "MiniTimelineWidget": create<BaseFloatingWidget, Person *, QList<Person *>, QObject *>(root
//       person, the persons beside it, the pane as delegate);
//   "PlausibilityWidget": create<BaseFloatingWidget, QList<ManagedObject *>, ManagedObjectContext *,
//       QObject *>(objects to analyse, context, the pane as delegate).
inline constexpr char MiniTimelineWidgetClassName[] = "MiniTimelineWidget";
inline constexpr char PlausibilityWidgetClassName[] = "PlausibilityWidget";
//   "FamilySearchPersonStatusViewWidget": create<BaseFloatingWidget, FamilySearchPersonStatusController *,
//       QWidget *>(a running status controller, the window for its error sheets).
inline constexpr char FamilySearchPersonStatusViewWidgetClassName[] = "FamilySearchPersonStatusViewWidget";
//   "PersonContextWidget": create<BaseFloatingWidget, Person *, FamilySearchCoordinator *>(the person,
//       the document's coordinator), told its delegate by an invokable
//       setPersonContextWidgetDelegate(QObject *);
//   "HistoryWidget": create<BaseFloatingWidget, ManagedObject *, QDateTime, QDateTime,
//       BaseFunctionPaneController *>(the person or family, the start and end dates of the ages, the pane).
inline constexpr char PersonContextWidgetClassName[] = "PersonContextWidget";
inline constexpr char HistoryWidgetClassName[] = "HistoryWidget";
} // namespace PersonAwareKeys

// What the panes centred on one person or family share (the person editor, the family editor and
// the interactive tree): the further-views button of the bottom bar, whose menu leaves for a chart,
// a report, the 3-D tree, the web search or the interactive tree of the pane's person or family, and
// the test whether a description's "personObject" may still be shown.
//
// A pane inherits this beside its pane base, answers the two hooks and personAwarePane, and adds the
// button to its bar with addFurtherViewsButtonToBottomButtonBar (the editors after their own centre
// buttons, the tree before them). The menu is made once with the button; its items read the person
// or family when chosen, and ask validateFurtherViewsMenuItem each time the menu opens. An item whose
// pane is not part of this program stays off.
class BasePersonAwareEditPane
{
public:
    // One item of the further-views menu.
    struct FurtherView
    {
        const char *action;
        const char *paneName;
        const char *attributeKey;
        bool carriesFamily;
        const char *titleKey;
        const char *iconName;
    };

    virtual ~BasePersonAwareEditPane();

    // Hooks: the person and the family the menu's items open; none by default.
    virtual Person *personToUseForBottomBarButtons() const { return nullptr; }
    virtual Family *familyToUseForBottomBarButtons() const { return nullptr; }
    // Whether the item can be chosen now; every item by default.
    virtual bool validateFurtherViewsMenuItem(QAction *item) const;

    // Valid while the description holds no "personObject", or one that is alive.
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    // A copy of the image shown proportionally within 24 × 24 points; the image itself is kept.
    static QImage resizeImageForFurtherViewsMenu(const QImage &image);
    // The eleven items in menu order (the interactive tree's first).
    static const QList<FurtherView> &furtherViews();

    ButtonBarPopUpButton *furtherViewsButton() const;
    QMenu *furtherViewsMenu() const;
    // Appends the button (made once, with its menu) to the centre group of the bar.
    void addFurtherViewsButtonToBottomButtonBar(ButtonBar *bar);
    // Enables every item of the menu as the pane and this program allow; runs as the menu opens.
    void validateFurtherViewsMenu() const;
    // Opens the item's pane for the pane's person or family (by its action name).
    void openFurtherView(const QString &action);

    void showInInteractiveTreePane() { openFurtherView(QStringLiteral("showInInteractiveTreePane")); }
    void createTreeChart() { openFurtherView(QStringLiteral("createTreeChart")); }
    void createHourglassChart() { openFurtherView(QStringLiteral("createHourglassChart")); }
    void createAncestorChart() { openFurtherView(QStringLiteral("createAncestorChart")); }
    void createDescendantChart() { openFurtherView(QStringLiteral("createDescendantChart")); }
    void createFanChart() { openFurtherView(QStringLiteral("createFanChart")); }
    void createGenogramChart() { openFurtherView(QStringLiteral("createGenogramChart")); }
    void createVirtualTreeChart() { openFurtherView(QStringLiteral("createVirtualTreeChart")); }
    void createPersonReport() { openFurtherView(QStringLiteral("createPersonReport")); }
    void createFamilyGroupReport() { openFurtherView(QStringLiteral("createFamilyGroupReport")); }
    void openWebSearch() { openFurtherView(QStringLiteral("openWebSearch")); }

    // What the plausibility popover looks at for a person: the person and every family of it; none
    // without a person.
    static QList<ManagedObject *> objectsForPlausibilityWidgetForPerson(Person *person);
    // The jump row of the Touch Bar: a button per relative of the person by generation
    // (Person::allDirectlyRelatedPersonsOrderedByGeneration), shaded by generation, which runs jump
    // with the relative.
    static std::shared_ptr<TouchBarButtonScrubber> jumpToRelativesScrubber(const QString &identifier,
        Person *person, QObject *target, const std::function<void(Person *)> &jump);
    // Whether the FamilySearch button glows for the controller's state: always for a pinned person
    // that is current or was updated and for possible matches, else while ordinances are ready.
    static bool familySearchButtonGlowsForState(
        const FamilySearchPersonStatusController *controller, int state);
    // Lets a status controller go: no more reports to observer, stopped, deleted soon; clears it.
    static void stopFamilySearchPersonStatusController(
        QPointer<FamilySearchPersonStatusController> &controller, QObject *observer);

protected:
    // The popovers of the person-centred panes. Each closes the popover on top first and opens
    // attached to sender (the pane's view without one), below it; none opens without a person or
    // while its class is not part of this program. They answer the popover shown.
    BaseFloatingWidget *openMiniTimelineWidgetForPerson(Person *person, QWidget *sender);
    // Stops the glow of the pane's plausibility button: the user looks at the warnings now.
    BaseFloatingWidget *openPlausibilityWidgetForPerson(
        Person *person, QWidget *sender, ButtonBarButton *plausibilityButton);
    BaseFloatingWidget *openPlausibilityWidgetForObjects(
        const QList<ManagedObject *> &objects, QWidget *sender, ButtonBarButton *plausibilityButton);
    BaseFloatingWidget *openMapWidgetForPerson(
        Person *person, QWidget *sender, MapKitWidgetDelegate *delegate);
    // The map of the places of the object (a person or a family).
    BaseFloatingWidget *openMapWidgetForObject(
        ManagedObject *object, QWidget *sender, MapKitWidgetDelegate *delegate);
    // The world's history beside the object's life (a person's, a family's), ages from start to end.
    BaseFloatingWidget *openHistoryWidgetForObject(
        ManagedObject *object, const QDateTime &start, const QDateTime &end, QWidget *sender);
    // The person's context; the pane hears the choice through setPersonContextWidgetDelegate.
    BaseFloatingWidget *openPersonContextWidgetForPerson(
        Person *person, FamilySearchCoordinator *coordinator, QWidget *sender);
    void showPopoverAttachedToView(BaseFloatingWidget *widget, QWidget *sender) const;

    // The pane this part belongs to.
    virtual BaseFunctionPaneController *personAwarePane() const = 0;
    // Lets the button go; the pane's teardown calls it.
    void teardownPersonAwarePane();

private:
    QPointer<ButtonBarPopUpButton> m_furtherViewsButton;
};
