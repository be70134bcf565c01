// The person editor's bottom bar, its further-actions menu, the popovers it opens and the actions
// that add, delete, mark, bookmark, check and number persons.

#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"
#include "app/FunctionPanes/Edit/Merge/PersonDuplicateSearchSheetOpening.h"
#include "app/FunctionPanes/Edit/PersonContext/PlausibilityWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QWindow>

namespace {
// Looks up the pane's own text table; strings kept in another table, such as the bookmark item's,
// call L directly with that table's name.
QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

QString nameOf(const char *className)
{
    return QString::fromLatin1(className);
}

// Asks by name at run time, so the bottom bar can leave out the button of a popover whose class is
// not registered.
bool isRegistered(const char *className)
{
    return ClassRegistry::isRegistered(nameOf(className));
}

// Every action of the further-actions menu by the name its item carries.
constexpr char addPersonAction[] = "addPerson";
// Apart from addPerson, which validateMenuItem compares with, these names serve in this file only
// as the object names of the menu items.
constexpr char deletePersonAction[] = "deletePerson";
constexpr char markAsStartPersonAction[] = "markAsStartPerson";
constexpr char toggleBookmarkAction[] = "toggleBookmark";
constexpr char searchForDuplicatePersonsAction[] = "searchForDuplicatePersons";
constexpr char showReferenceNumbersAction[] = "showReferenceNumbers";
constexpr char setKekuleNumberAction[] = "setKekuleNumber";
constexpr char resetKekuleNumberAction[] = "resetKekuleNumber";
} // namespace

// MARK: bottom bar

void EditPersonSheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    if (!bar)
        return;
    BaseObjectEditSheetPane::populateBottomButtonBar(bar);
    // Makes a button on the first call and returns the same one on later calls. The button
    // parameter is a reference to the member, so the new button is remembered there; as a QPointer
    // it turns null if the button is destroyed, and the next call then makes a fresh one.
    const auto makeButton = [this](QPointer<ButtonBarButton> &button, const char *imageName,
                                const char *labelKey, void (EditPersonSheetPane::*action)(QWidget *),
                                const char *objectName) {
        if (!button) {
            // The click comes long after makeButton has returned, so the member pointer is
            // captured by value.
            button = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName)),
                text(labelKey), QString(), this,
                [this, action](QWidget *sender) { (this->*action)(sender); });
            button->setObjectName(QLatin1String(objectName));
        }
        return button.data();
    };
    // The popovers of neighbours appear once they are part of the program.
    if (!isPersonContextShown() && isRegistered(PersonAwareKeys::PersonContextWidgetClassName))
        bar->addView(makeButton(m_showPersonContextWidgetButton, "OpenPersonContextWidget",
                         "_OpenPersonContextViewWidget", &EditPersonSheetPane::openPersonContextWidget,
                         "showPersonContextWidgetButton"),
            true, ButtonBar::PositionLeft);
    if (isRegistered(PersonAwareKeys::MiniTimelineWidgetClassName))
        bar->addView(
            makeButton(m_showMiniTimelineWidgetButton, "OpenMiniTimelineButton", "_OpenMiniTimelineWidget",
                &EditPersonSheetPane::openMiniTimelineWidget, "showMiniTimelineWidgetButton"),
            true, ButtonBar::PositionLeft);
    if (isRegistered(PersonAwareKeys::PlausibilityWidgetClassName))
        bar->addView(makeButton(m_showPlausibilityWidgetButton, "OpenPlausibilityWidgetButton",
                         "_OpenPlausibilityWidget", &EditPersonSheetPane::openPlausibilityWidget,
                         "showPlausibilityWidgetButton"),
            true, ButtonBar::PositionLeft);
    // The map answers through its own availability check instead of the class registry that the
    // other popovers here are looked up in.
    if (MapKitWidgetKeys::isMapWidgetAvailable())
        bar->addView(makeButton(m_showMapWidgetButton, "OpenMapWidget", "_OpenMapWidget",
                         &EditPersonSheetPane::openMapWidget, "showMapWidgetButton"),
            true, ButtonBar::PositionLeft);
    if (isRegistered(PersonAwareKeys::HistoryWidgetClassName))
        bar->addView(makeButton(m_showHistoryWidgetButton, "OpenHistoryWidget", "_OpenHistoryWidget",
                         &EditPersonSheetPane::openHistoryWidget, "showHistoryWidgetButton"),
            true, ButtonBar::PositionLeft);
    addLargeListButtonToBottomButtonBar(bar, QString::fromLatin1(EditPersonKeys::TextTable),
        QStringLiteral("_OpenLargePersonListWidget"), QStringLiteral("OpenLargePersonListWidget"));

    // Without a FamilySearch button the centre group simply starts with the further actions.
    if (ButtonBarButton *familySearch = familySearchButton())
        bar->addView(familySearch, true, ButtonBar::PositionCenter);
    // Made once and kept. The pane is its delegate, so the button carries no fixed menu:
    // menuForButtonBarPopUpButton supplies one at each opening.
    if (!m_furtherActionsButton) {
        m_furtherActionsButton = new ButtonBarPopUpButton(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FurtherActionsButton")),
            text("_FurtherActionsButton"));
        m_furtherActionsButton->setObjectName(QStringLiteral("furtherActionsButton"));
        m_furtherActionsButton->setDelegate(this);
    }
    bar->addView(m_furtherActionsButton, true, ButtonBar::PositionCenter);
    // The further views close the pane's own buttons; the to-do and change-log buttons follow.
    addFurtherViewsButtonToBottomButtonBar(bar);
    // Has to come after all buttons are made, because it reads the member pointers set above; a
    // button made later would keep its initial state until the next update.
    updateBottomButtonStates();
}

// Matches the buttons to the current person. The further-actions button is deliberately absent
// from the list: its menu must stay reachable without a person, since adding one is still possible
// then.
void EditPersonSheetPane::updateBottomButtonStates()
{
    Person *person = currentPerson();
    const bool shown = person != nullptr;
    // An entry is null when its button was not made, for instance because its widget class is not
    // registered, so each is tested. The cast gives the list a single element type.
    for (ButtonBarButton *button :
        {m_showPersonContextWidgetButton.data(), m_showMiniTimelineWidgetButton.data(),
            m_showPlausibilityWidgetButton.data(), m_showMapWidgetButton.data(),
            m_showHistoryWidgetButton.data(), static_cast<ButtonBarButton *>(furtherViewsButton())}) {
        if (button)
            button->setEnabled(shown);
    }
    if (m_familySearchButton)
        m_familySearchButton->setEnabled(shown);
    // Runs without a person too: plausibilityButtonShouldGlowForPerson then returns false, which
    // puts out a glow left by the person shown before.
    if (m_showPlausibilityWidgetButton)
        m_showPlausibilityWidgetButton->setGlows(plausibilityButtonShouldGlowForPerson(person));
    if (!isInReadOnlyMode())
        addToDoButtonBarButton()->setEnabled(shown);
}

// The order of the conditions matters: a null or deleted person ends the test before its objects
// are gathered for the plausibility lookup.
bool EditPersonSheetPane::plausibilityButtonShouldGlowForPerson(Person *person) const
{
    return person && person->isAlive()
        && PlausibilityWidget::hasAnyPlausibilityResultsForObjects(
            objectsForPlausibilityWidgetForPerson(person), managedObjectContext());
}

// MARK: further-actions menu

QMenu *EditPersonSheetPane::menuForButtonBarPopUpButton(ButtonBarPopUpButton *button)
{
    // The null test is needed besides the comparison: before the button exists
    // m_furtherActionsButton is null as well, and a null argument would count as a match.
    if (!button || button != m_furtherActionsButton)
        return nullptr;
    // Made anew at every opening, so the texts and states are those of this moment.
    if (m_furtherActionsMenu)
        m_furtherActionsMenu->deleteLater();
    // The content view is the parent and deletes the menu with itself. m_furtherActionsMenu only
    // remembers the latest one, so that the next opening can dispose of it; deleteLater lets a
    // menu that is still handling an event finish first.
    auto *menu = new QMenu(contentView());
    menu->setObjectName(QStringLiteral("furtherActionsMenu"));
    m_furtherActionsMenu = menu;
    const bool writable = !isInReadOnlyMode();
    Person *person = currentPerson();
    ManagedObjectContext *context = managedObjectContext();
    QPointer<EditPersonSheetPane> self(this);
    // Adds one item and ties it to a member function without arguments. The enabled flag carries
    // the conditions special to the item, while validateMenuItem adds the common one that a person
    // is chosen.
    const auto add = [this, menu, self](const QString &title, const char *action, bool enabled,
                         void (EditPersonSheetPane::*slot)()) {
        QAction *item = menu->addAction(title);
        // Must be set before validateMenuItem is called, which recognises the add item by this
        // name; otherwise adding would be off whenever no person is chosen.
        item->setObjectName(QLatin1String(action));
        // An item that needs a person is off without one, whatever the database allows.
        item->setEnabled(enabled && validateMenuItem(item));
        // The pane is the context object, so the connection ends with it even if the menu still
        // exists.
        connect(item, &QAction::triggered, this, [self, slot] {
            if (self)
                (self.data()->*slot)();
        });
    };
    add(text("_AddNewPerson"), addPersonAction, writable, &EditPersonSheetPane::addPersonFromMenu);
    menu->addSeparator();
    add(text("_DeletePerson"), deletePersonAction, writable, &EditPersonSheetPane::deletePerson);
    menu->addSeparator();
    // Off when the current person already is the start person. With a person chosen and no start
    // person set, the pointers differ and the item is on.
    add(text("_MarkAsStartPerson"), markAsStartPersonAction,
        writable && context && context->startPerson() != person, &EditPersonSheetPane::markAsStartPerson);
    // The title tells what a click will do. Without a person it reads as adding a bookmark, but
    // validateMenuItem turns the item off in that case.
    add(L("SharedEditSheetContentSubViews",
            person && person->isBookmarked() ? "_RemoveBookmarkMenuItem" : "_AddBookmarkMenuItem"),
        toggleBookmarkAction, writable, &EditPersonSheetPane::toggleBookmark);
    menu->addSeparator();
    add(text("_SearchForDuplicatePersons"), searchForDuplicatePersonsAction,
        writable && PersonDuplicateSearchSheetOpening::canOpen(),
        &EditPersonSheetPane::searchForDuplicatePersons);
    menu->addSeparator();
    add(text("_ShowReferenceNumbers"), showReferenceNumbersAction, writable,
        &EditPersonSheetPane::showReferenceNumbers);
    menu->addSeparator();
    add(text("_AssignKekuleNumbers"), setKekuleNumberAction, writable,
        &EditPersonSheetPane::assignKekuleNumbers);
    add(text("_ResetKekuleNumbers"), resetKekuleNumberAction, writable,
        &EditPersonSheetPane::resetKekuleNumber);
    return menu;
}

// With a current person every item passes. Without one only the item named addPerson does, so
// deletePerson, for example, is refused and a null item too.
bool EditPersonSheetPane::validateMenuItem(QAction *item) const
{
    if (currentPerson())
        return true;
    return item && item->objectName() == QLatin1String(addPersonAction);
}

// MARK: popovers

QSizeF EditPersonSheetPane::largeListWidgetSize() const
{
    // A widget has no window handle until its native window is created, so the screen can be
    // unknown while the window is known. Whatever is unknown is passed on as an invalid size.
    QWidget *window = contentView() ? contentView()->window() : nullptr;
    QScreen *screen = window && window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    return LargeListWidgetOpening::preferredSize(largeListWidgetClassName(),
        screen ? QSizeF(screen->geometry().size()) : QSizeF(), window ? QSizeF(window->size()) : QSizeF());
}

QString EditPersonSheetPane::largeListWidgetClassName() const
{
    return QString::fromLatin1(EditPersonKeys::LargePersonListWidgetClassName);
}

void EditPersonSheetPane::openLargePersonListWidget(QWidget *sender)
{
    openLargeListWidget(sender);
}

void EditPersonSheetPane::openPersonContextWidget(QWidget *sender)
{
    openPersonContextWidgetForPerson(currentPerson(), familySearchCoordinator(), sender);
}

void EditPersonSheetPane::openMiniTimelineWidget(QWidget *sender)
{
    openMiniTimelineWidgetForPerson(currentPerson(), sender);
}

void EditPersonSheetPane::openPlausibilityWidget(QWidget *sender)
{
    openPlausibilityWidgetForPerson(currentPerson(), sender, m_showPlausibilityWidgetButton);
}

void EditPersonSheetPane::openMapWidget(QWidget *sender)
{
    openMapWidgetForObject(currentPerson(), sender, this);
}

void EditPersonSheetPane::openHistoryWidget(QWidget *sender)
{
    Person *person = currentPerson();
    if (!person)
        return;
    // The ages run to the death date, or to where the life would have ended.
    const QDate projected = person->projectedDeathDateAsDate(false);
    // A valid date becomes midnight at the start of that day, so 12 March 1950 gives 1950-03-12
    // 00:00; without a projected date an invalid date-time is passed as the end.
    const QDateTime end = projected.isValid() ? QDateTime(projected, QTime(0, 0)) : QDateTime();
    openHistoryWidgetForObject(person, person->cached_birthDateAsDate(), end, sender);
}

// The popover closes even if the person is null or has been deleted; only the selection is skipped
// then. A sender that is not a floating widget is left alone.
void EditPersonSheetPane::personContextWidgetDidSelectPerson(QObject *widget, Person *person)
{
    if (person && person->isAlive())
        selectObject(person);
    if (auto *floating = qobject_cast<BaseFloatingWidget *>(widget))
        floating->close();
}

// Counterpart for the context view embedded in the sheet: it selects in the same way, but there is
// no popover to close.
void EditPersonSheetPane::sharedSubViewPersonContextViewDidSelectPerson(Person *person)
{
    if (person && person->isAlive())
        selectObject(person);
}

// Persons are chosen in this pane, while other objects open in their own editor. A deleted person
// still takes the first branch and so is never passed on to an editor. The topmost popover closes
// in every case, also when the object is null.
void EditPersonSheetPane::miniTimelineViewDidClickOnObject(QObject *, ManagedObject *object)
{
    if (auto *person = dynamic_cast<Person *>(object)) {
        if (person->isAlive())
            selectObject(person);
    } else if (object && object->isAlive()) {
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object);
    }
    BaseFloatingWidget::closeCurrentTopmostWidget();
}

// Null and deleted places are ignored. Unlike the timeline handler, this one does not close the
// popover.
void EditPersonSheetPane::mapKitWidgetDidSelectPlace(BaseFloatingWidget *, Place *place)
{
    if (place && place->isAlive())
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), place);
}

// MARK: actions

void EditPersonSheetPane::addPerson(QWidget *sender)
{
    ManagedObjectContext *context = managedObjectContext();
    // Tested before the context, so the user gets the alert in read-only mode even when there is
    // no context.
    if (isInReadOnlyMode()) {
        WindowDocument::showDatabaseIsReadOnlyAlert();
        return;
    }
    if (!context)
        return;
    ManagedObject *person = createNewObject();
    // The list holds the new person before it is chosen.
    context->processPendingChanges();
    EditSheetView *sheet = editSheetView();
    // The animation needs a visible sender to start from and a sheet to measure in; a call from
    // the menu brings no sender and selects plainly.
    if (sender && sheet && sender->isVisible()) {
        // Goes through global coordinates, since the sender need not lie inside the sheet. A
        // sender corner at global (500, 700) and a sheet corner at (200, 100) give the origin
        // (300, 600).
        const QPoint origin = sheet->mapFromGlobal(sender->mapToGlobal(QPoint(0, 0)));
        selectObjectAndAnimateFromRect(person, QRectF(QPointF(origin), QSizeF(sender->size())));
    } else {
        selectObject(person);
    }
}

// Gives addPerson the argument-free form that the menu helper expects; the null sender leads to
// the selection without animation.
void EditPersonSheetPane::addPersonFromMenu()
{
    addPerson(nullptr);
}

// Works on the first selected object instead of currentPerson; the cast turns an object that is
// not a person into null.
void EditPersonSheetPane::deletePerson()
{
    deletePersonWithSafetyQuestion(dynamic_cast<Person *>(firstSelectedObject()));
}

void EditPersonSheetPane::deletePersonWithSafetyQuestion(Person *person)
{
    deleteObjectWithSafetyQuestion(person);
}

void EditPersonSheetPane::deletePersonWithSafetyQuestionNow(Person *person)
{
    deleteObjectWithSafetyQuestionNow(person);
}

void EditPersonSheetPane::markAsStartPerson()
{
    Person *person = currentPerson();
    ManagedObjectContext *context = managedObjectContext();
    // The menu's states date from its opening, so person, context and mode are tested again when
    // the click arrives.
    if (person && context && !isInReadOnlyMode())
        context->setStartPerson(person);
}

void EditPersonSheetPane::toggleBookmark()
{
    // Reads the bookmark at the moment of the click, so it flips the present state even if that
    // changed after the menu's title was chosen.
    if (Person *person = currentPerson(); person && !isInReadOnlyMode())
        person->setIsBookmarked(!person->isBookmarked());
}

void EditPersonSheetPane::searchForDuplicatePersons()
{
    Person *person = currentPerson();
    ManagedObjectContext *context = managedObjectContext();
    if (!person || !context)
        return;
    // Shared ownership lets the opened sheet hold on to the search after this function has
    // returned.
    auto search = std::make_shared<PersonDuplicateSearch>(context);
    search->setPersonsToMatch({person});
    PersonDuplicateSearchSheetOpening::open(search, contentView() ? contentView()->window() : nullptr);
}

void EditPersonSheetPane::showReferenceNumbers()
{
    // Comes first so that the new widget is not the topmost one that gets closed; it also closes
    // an open popover when there is no person to show.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    Person *person = currentPerson();
    if (!person)
        return;
    auto *widget = new ReferenceNumbersWidget(person);
    // Attached to the further-actions button, or to the content view if the button has not been
    // made. The cast gives both branches the same pointer type.
    widget->showAttachedToView(
        m_furtherActionsButton ? static_cast<QWidget *>(m_furtherActionsButton.data()) : contentView(),
        QSizeF(0, 0), BaseFloatingWidget::MinYEdge);
}

// The argument is unnamed and has no effect: 1 and 5 both start the same assignment, whose numbers
// come from the generator and the current person.
void EditPersonSheetPane::setKekuleNumber(qint64)
{
    assignKekuleNumbers();
}

// The mode is tested here as well as in the menu, because setKekuleNumber gets here without
// passing through a menu item.
void EditPersonSheetPane::assignKekuleNumbers()
{
    if (isInReadOnlyMode())
        return;
    KekuleNumberGenerator(managedObjectContext()).generateKekuleNumberForPerson(currentPerson());
}

// Names no person: the generator is given only the context, although the menu offers the item only
// while a person is chosen.
void EditPersonSheetPane::resetKekuleNumber()
{
    if (isInReadOnlyMode())
        return;
    KekuleNumberGenerator(managedObjectContext()).resetKekuleNumbers();
}
