/*
 * Runs the editor pane for one family: it keeps a current family, builds the button bar and Touch
 * Bar around it, and tells the sheet which content blocks, border bars or placeholder to show.
 * Almost every entry point fetches the family afresh through familyIn, so a deleted one counts as
 * none and callers test a single null. When the shown object changes, currentObjectDidChange moves
 * the observer to the new family and refreshes the bottom buttons. Later changes of partners,
 * names or children come back through that observer to the path title and Touch Bar. Popovers and
 * Touch Bar items report to handlers that either select another family here or hand the object to
 * its own editor. The teardown undoes the connections, observer and buttons before the base
 * classes take down their part.
 */
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/PersonContext/PlausibilityWidget.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/TouchBar.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMetaMethod>

#include <memory>

KW_REGISTER_FUNCTION_PANE(EditFamilySheetPane)

namespace {
QString familyKey()
{
    return QString::fromLatin1(MainWindowKeys::FamilyObjectAttributeKey);
}

QString text(const char *key)
{
    return L(EditFamilyKeys::TextTable, key);
}

QString id(const char *identifier)
{
    return QString::fromLatin1(identifier);
}

bool isRegistered(const char *className)
{
    return ClassRegistry::isRegistered(QString::fromLatin1(className));
}

// The cast gives null for a null pointer and for an object of another kind, and the second test
// turns a deleted family into null as well. Callers can therefore pass in anything they got from a
// description or a relation.
Family *familyIn(ManagedObject *object)
{
    auto *family = dynamic_cast<Family *>(object);
    return family && family->isAlive() ? family : nullptr;
}

// The items of the further-actions menu by the name they carry.
constexpr char addFamilyAction[] = "addFamily";
constexpr char deleteFamilyAction[] = "deleteFamily";
} // namespace

QString EditFamilySheetPaneNoFamilyPlaceholderView::placeholderText() const
{
    return text("_EditFamilySheet_NoFamilyPresentMessage");
}

EditFamilySheetPane::EditFamilySheetPane(const FunctionPaneDescription &description)
    : BaseObjectEditSheetPane(description)
{
    // The bars' height changes what the sheet is made of, so the pane is made anew.
    m_defaultsConnection = connect(
        UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String(ApplicationKeys::EditSheetBorderBarViewsHeightKey))
                rebuildPaneUnlessAnimating();
        });
    // The teardown reads this flag, so it disconnects only a connection that was really made and
    // does so once.
    m_userDefaultsObserversAdded = true;
}

// The observer and the buttons are let go here, while the members of this class still exist; the
// base destructors run only after this body.
EditFamilySheetPane::~EditFamilySheetPane()
{
    teardown();
}

Family *EditFamilySheetPane::currentFamily() const
{
    return familyIn(currentObject());
}

void EditFamilySheetPane::selectFamilyAndAnimateFromRect(Family *family, const QRectF &rect)
{
    if (family)
        selectObjectAndAnimateFromRect(family, rect);
}

// The family comes first, followed by the persons in it. The popover and the glow of its button
// both take their objects from here, so the button lights up for exactly the objects the popover
// is opened with. A null family gives an empty list.
QList<ManagedObject *> EditFamilySheetPane::objectsForPlausibilityWidgetForFamily(Family *family)
{
    QList<ManagedObject *> objects;
    if (!family)
        return objects;
    objects.append(family);
    for (Person *person : family->allPersonsInFamily())
        objects.append(person);
    return objects;
}

// Works from the description alone, since there may be no pane yet. The family name is appended
// after a blank only when there is one: with the family name "Miller" the title ends in " Miller",
// and with an empty name or no living family it stays the plain pane name without a trailing
// blank.
QString EditFamilySheetPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    QString name = text("_EditFamilySheetPaneName");
    if (Family *family = familyIn(validObjectOfDescription(description, familyKey()))) {
        const QString familyName = family->familyName();
        if (!familyName.isEmpty())
            name += QLatin1Char(' ') + familyName;
    }
    return name;
}

QImage EditFamilySheetPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditFamilyMaskIcon"));
}

// A description that names no family is valid, because the pane can also stand without one and
// then offers a placeholder or picks a family. Only a description that does name an object is
// refused, namely when that object is gone or deleted.
bool EditFamilySheetPane::isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
{
    const QVariant value = description.localFunctionPaneAttribute(familyKey());
    if (!value.isValid() || value.isNull())
        return true;
    auto *family = kvcObjectAs<ManagedObject>(value);
    return family && family->isAlive();
}

QString EditFamilySheetPane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(EditFamilyKeys::HandoffIdentifier);
}

// The hand-over is accepted only if the transferred ID leads to a family in the context of the
// given document. Without a document or a context the answer is false. The key read here is the
// one handoffUserInformation writes, so the two must change together.
bool EditFamilySheetPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(EditFamilyKeys::HandoffFamilyIDKey)).toString(),
            QStringLiteral("Family"));
}

Person *EditFamilySheetPane::personToUseForBottomBarButtons() const
{
    // The charts and reports of a person start from the family's first partner, so every view the
    // menu offers has someone to show.
    Family *family = currentFamily();
    return family ? family->representativePerson() : nullptr;
}

Family *EditFamilySheetPane::familyToUseForBottomBarButtons() const
{
    return currentFamily();
}

// The item itself doesn't matter: every further view starts from the shown family, so all of them
// are enabled or disabled together.
bool EditFamilySheetPane::validateFurtherViewsMenuItem(QAction *) const
{
    return currentFamily() != nullptr;
}

// MARK: the kind's hooks

QString EditFamilySheetPane::objectParameterKey() const
{
    return familyKey();
}

QString EditFamilySheetPane::listSubViewControllerName() const
{
    return QString::fromLatin1(EditFamilyKeys::FamilyListSubView);
}

QString EditFamilySheetPane::listSplitterIdentifier() const
{
    return QString::fromLatin1(EditFamilyKeys::FamilyListSplitter);
}

QString EditFamilySheetPane::entityName() const
{
    return QStringLiteral("Family");
}

QString EditFamilySheetPane::handoffObjectIDKey() const
{
    return QString::fromLatin1(EditFamilyKeys::HandoffFamilyIDKey);
}

// A missing context counts as zero families, which placeholderViewForNoRootObject can't tell from
// an empty tree. makeTouchBar therefore tests the context separately before it offers the first
// family.
int EditFamilySheetPane::objectCountInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->familyCountInContext() : 0;
}

ManagedObject *EditFamilySheetPane::anyObjectInContext() const
{
    // The start person's family first: that is where a tree opens.
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    // A missing or deleted start person, or one without a living representative family, falls
    // through to any family of the context.
    if (Person *start = context->startPerson(); start && start->isAlive())
        if (Family *family = familyIn(start->representativeFamily()))
            return family;
    return context->anyFamilyInContext();
}

ManagedObject *EditFamilySheetPane::createNewObject()
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->createNewFamily() : nullptr;
}

// Does nothing unless the object is a family and there is a context to remove it from.
void EditFamilySheetPane::removeObject(ManagedObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    if (auto *family = dynamic_cast<Family *>(object); family && context)
        context->removeFamily(family);
}

QString EditFamilySheetPane::suppressDeleteAlertKey() const
{
    return QString::fromLatin1(ApplicationKeys::SuppressDeleteFamilyAlertKey);
}

// The family name is put into the message text; for an object that isn't a family the message is
// built with an empty name.
QString EditFamilySheetPane::deleteAlertMessageForObject(ManagedObject *object) const
{
    auto *family = dynamic_cast<Family *>(object);
    return LF(
        EditFamilyKeys::TextTable, "_DeleteFamilyAlertMessage", family ? family->familyName() : QString());
}

void EditFamilySheetPane::currentObjectDidChange()
{
    // The title of the path and the Touch Bar follow the partners and children of the shown family.
    if (!m_familyObserver) {
        // One observer is made on the first change and kept for the life of the pane; later calls
        // only exchange what it watches.
        m_familyObserver = new ObjectsChangeObserver(
            this,
            [this](ManagedObject *, const QString &keyPath) {
                // Matches both "man.fullName" and "woman.fullName". A change of "childRelations",
                // for example, skips the title and goes straight to the Touch Bar update below.
                if (keyPath.endsWith(QLatin1String("fullName")))
                    if (PathPaneContainerController *path = pathPaneContainerController())
                        path->manualUpdateForDisplayNameChange();
                updateTouchBar();
            },
            this);
        // The callback decides by the key path, so it needs each change. If only the latest of
        // several arrived, a changed name followed by a changed child would leave the title of the
        // path stale.
        m_familyObserver->setOnlyCallWithMostRecentChangeIfMultipleChanges(false);
    }
    // The former family is dropped before a new one is set, and also when no family is shown any
    // more, so the observer never keeps watching a family that has left the sheet.
    m_familyObserver->flushObservedObjects();
    // The shown family was deleted while others remain: another takes its place (the start
    // person's first).
    selectAnotherObjectSoonWhenNoneIsShown();
    // Reads the current family again after the call above instead of reusing an earlier pointer.
    // With no family the observer stays empty until the next change of the object.
    if (Family *family = currentFamily())
        m_familyObserver->setObjectsToObserve({family},
            {QStringLiteral("man"), QStringLiteral("woman"), QStringLiteral("man.fullName"),
                QStringLiteral("woman.fullName"), QStringLiteral("childRelations")});
    updateBottomButtonStates();
}

QString EditFamilySheetPane::touchBarAddItemTitle() const
{
    return text("_EditFamilySheet_CreateFamilyButton");
}

QString EditFamilySheetPane::largeListWidgetClassName() const
{
    return QString::fromLatin1(EditFamilyKeys::LargeFamilyListWidgetClassName);
}

// MARK: bottom bar

void EditFamilySheetPane::populateBottomButtonBar(ButtonBar *bar)
{
    if (!bar)
        return;
    // The base class fills the bar first; the views added below come after its own, so this order
    // decides how the buttons line up.
    BaseObjectEditSheetPane::populateBottomButtonBar(bar);
    // Makes a button on the first call and hands back the same one later, so filling the bar again
    // adds no duplicates. The button is passed as a reference to the member's QPointer: the new
    // button is stored there, and if it is deleted elsewhere the pointer turns null and the next
    // call makes a new one.
    const auto makeButton = [this](QPointer<ButtonBarButton> &button, const char *imageName,
                                const char *table, const char *labelKey,
                                void (EditFamilySheetPane::*action)(QWidget *), const char *objectName) {
        if (!button) {
            button = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName)),
                L(table, labelKey), QString(), this,
                [this, action](QWidget *sender) { (this->*action)(sender); });
            button->setObjectName(QLatin1String(objectName));
        }
        return button.data();
    };
    // Three of the buttons take their labels from the table of the person pane; the others use the
    // family table. A label key must exist in the table named beside it.
    const char *personTable = "EditPersonSheetPane";
    // The popovers appear once they are part of the program.
    if (isRegistered(PersonAwareKeys::PersonContextWidgetClassName))
        bar->addView(makeButton(m_showPersonContextWidgetButton, "OpenPersonContextWidget",
                         EditFamilyKeys::TextTable, "_OpenPersonContextViewWidget",
                         &EditFamilySheetPane::openPersonContextWidget, "showPersonContextWidgetButton"),
            true, ButtonBar::PositionLeft);
    if (isRegistered(PersonAwareKeys::MiniTimelineWidgetClassName))
        bar->addView(makeButton(m_showMiniTimelineWidgetButton, "OpenMiniTimelineButton", personTable,
                         "_OpenMiniTimelineWidget", &EditFamilySheetPane::openMiniTimelineWidget,
                         "showMiniTimelineWidgetButton"),
            true, ButtonBar::PositionLeft);
    if (isRegistered(PersonAwareKeys::PlausibilityWidgetClassName))
        bar->addView(makeButton(m_showPlausibilityWidgetButton, "OpenPlausibilityWidgetButton", personTable,
                         "_OpenPlausibilityWidget", &EditFamilySheetPane::openPlausibilityWidget,
                         "showPlausibilityWidgetButton"),
            true, ButtonBar::PositionLeft);
    // The map asks its own availability check instead of the class registry used for the other
    // popovers.
    if (MapKitWidgetKeys::isMapWidgetAvailable())
        bar->addView(makeButton(m_showMapWidgetButton, "OpenMapWidget", personTable, "_OpenMapWidget",
                         &EditFamilySheetPane::openMapWidget, "showMapWidgetButton"),
            true, ButtonBar::PositionLeft);
    if (isRegistered(PersonAwareKeys::HistoryWidgetClassName))
        bar->addView(
            makeButton(m_showHistoryWidgetButton, "OpenHistoryWidget", EditFamilyKeys::TextTable,
                "_OpenHistoryWidget", &EditFamilySheetPane::openHistoryWidget, "showHistoryWidgetButton"),
            true, ButtonBar::PositionLeft);
    addLargeListButtonToBottomButtonBar(bar, QString::fromLatin1(EditFamilyKeys::TextTable),
        QStringLiteral("_OpenLargeFamilyListWidget"), QStringLiteral("OpenLargeFamilyListWidget"));

    // Button and menu are made together and only once. The menu is a child of the button, so it is
    // deleted along with it.
    if (!m_furtherActionsButton) {
        m_furtherActionsButton = new ButtonBarPopUpButton(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FurtherActionsButton")),
            text("_FurtherActionsButton"));
        m_furtherActionsButton->setObjectName(QStringLiteral("furtherActionsButton"));
        auto *menu = new QMenu(m_furtherActionsButton);
        menu->setObjectName(QStringLiteral("furtherActionsMenu"));
        QPointer<EditFamilySheetPane> self(this);
        QAction *add = menu->addAction(text("_AddNewFamily"));
        // The object name is what validateMenuItem recognises the entry by; the visible text is
        // translated and can't serve for that.
        add->setObjectName(QLatin1String(addFamilyAction));
        connect(add, &QAction::triggered, this, [self] {
            if (self)
                self->addFamily();
        });
        menu->addSeparator();
        QAction *remove = menu->addAction(text("_DeleteFamily"));
        remove->setObjectName(QLatin1String(deleteFamilyAction));
        connect(remove, &QAction::triggered, this, [self] {
            if (self)
                self->deleteFamily();
        });
        // The entries are checked again each time the menu opens, because read-only mode or the
        // shown family may have changed since the bar was filled.
        connect(menu, &QMenu::aboutToShow, this, [this] { validateFurtherActionsMenu(); });
        m_furtherActionsButton->setMenu(menu);
        m_furtherActionsMenu = menu;
    }
    bar->addView(m_furtherActionsButton, true, ButtonBar::PositionCenter);
    // The further views close the pane's own buttons; the to-do and change-log buttons follow.
    addFurtherViewsButtonToBottomButtonBar(bar);
    validateFurtherActionsMenu();
    updateBottomButtonStates();
}

// Called after the bar is filled and after each change of the shown object. It must cope with a
// partly filled bar, since buttons whose popover isn't registered are never made.
void EditFamilySheetPane::updateBottomButtonStates()
{
    const bool shown = currentFamily() != nullptr;
    // The cast gives all entries of the braced list one pointer type, which the loop needs to
    // deduce its list. Entries may be null and are skipped below.
    for (ButtonBarButton *button :
        {m_showPersonContextWidgetButton.data(), m_showMiniTimelineWidgetButton.data(),
            m_showPlausibilityWidgetButton.data(), m_showMapWidgetButton.data(),
            m_showHistoryWidgetButton.data(), static_cast<ButtonBarButton *>(furtherViewsButton())}) {
        if (button)
            button->setEnabled(shown);
    }
    // The glow is worked out anew for the current family; with no family it goes out.
    if (m_showPlausibilityWidgetButton)
        m_showPlausibilityWidgetButton->setGlows(plausibilityButtonShouldGlowForFamily(currentFamily()));
    // The to-do button is touched only when the document can be written to.
    if (!isInReadOnlyMode())
        addToDoButtonBarButton()->setEnabled(shown);
    validateFurtherActionsMenu();
}

// The liveness test comes first, so the plausibility results are never looked up for a null or
// deleted family.
bool EditFamilySheetPane::plausibilityButtonShouldGlowForFamily(Family *family) const
{
    return family && family->isAlive()
        && PlausibilityWidget::hasAnyPlausibilityResultsForObjects(
            objectsForPlausibilityWidgetForFamily(family), managedObjectContext());
}

// Adding needs only a writable document, while deleting also needs a family. With a writable but
// empty tree, "addFamily" is enabled and "deleteFamily" is not; in read-only mode both are
// disabled. A null item is refused.
bool EditFamilySheetPane::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    const bool writable = !isInReadOnlyMode();
    if (item->objectName() == QLatin1String(addFamilyAction))
        return writable;
    if (item->objectName() == QLatin1String(deleteFamilyAction))
        return writable && currentFamily();
    // The further views, whose target this pane is too: while a family is shown.
    return validateFurtherViewsMenuItem(item);
}

void EditFamilySheetPane::validateFurtherActionsMenu() const
{
    if (!m_furtherActionsMenu)
        return;
    for (QAction *item : m_furtherActionsMenu->actions())
        if (!item->isSeparator())
            item->setEnabled(validateMenuItem(item));
}

QList<ManagedObject *> EditFamilySheetPane::objectsToAddToToDo() const
{
    if (Family *family = currentFamily())
        return {family};
    return {};
}

ManagedObject *EditFamilySheetPane::objectForChangeLog() const
{
    return currentFamily();
}

// Writes the ID under the key that canUpdateWithHandoffUserInformation reads on the receiving
// side. With no family the map is empty.
QVariantMap EditFamilySheetPane::handoffUserInformation() const
{
    // The family on screen, also while the list's search hides it.
    Family *family = currentFamily();
    return family ? QVariantMap {{handoffObjectIDKey(), family->uniqueID()}} : QVariantMap();
}

// Goes from the outside in: first the sources that could still call into the pane, then its own
// buttons, then the parts of the base classes. Calling the base first would leave those sources
// connected to a pane already half taken down.
void EditFamilySheetPane::teardown()
{
    if (m_userDefaultsObserversAdded) {
        disconnect(m_defaultsConnection);
        m_userDefaultsObserversAdded = false;
    }
    if (m_familyObserver) {
        // The target is taken away before the observed objects and the observer itself, so that
        // clearing the list finds no pane to report to.
        m_familyObserver->setTarget(nullptr);
        m_familyObserver->flushObservedObjects();
        delete m_familyObserver;
    }
    delete m_furtherActionsButton;
    // Buttons that were never made are null here, and deleting null has no effect. The QPointers
    // turn null on their own once their button is gone.
    for (ButtonBarButton *button : {m_showPersonContextWidgetButton.data(),
             m_showMiniTimelineWidgetButton.data(), m_showPlausibilityWidgetButton.data(),
             m_showMapWidgetButton.data(), m_showHistoryWidgetButton.data()})
        delete button;
    teardownPersonAwarePane();
    BaseObjectEditSheetPane::teardown();
}

// MARK: popovers

void EditFamilySheetPane::openPersonContextWidget(QWidget *sender)
{
    Family *family = currentFamily();
    PathPaneContainerController *path = pathPaneContainerController();
    // The search coordinator hangs on the document, which is reached through the path. If a link
    // of that chain is missing, null is passed on instead of being followed.
    WindowDocument *document = path ? path->document() : nullptr;
    openPersonContextWidgetForPerson(family ? family->representativePerson() : nullptr,
        document ? document->familySearchCoordinator() : nullptr, sender);
}

void EditFamilySheetPane::openMiniTimelineWidget(QWidget *sender)
{
    Family *family = familyToUseForBottomBarButtons();
    openMiniTimelineWidgetForPerson(family ? family->representativePerson() : nullptr, sender);
}

void EditFamilySheetPane::openPlausibilityWidget(QWidget *sender)
{
    openPlausibilityWidgetForObjects(objectsForPlausibilityWidgetForFamily(familyToUseForBottomBarButtons()),
        sender, m_showPlausibilityWidgetButton);
}

void EditFamilySheetPane::openMapWidget(QWidget *sender)
{
    openMapWidgetForObject(currentFamily(), sender, this);
}

void EditFamilySheetPane::openHistoryWidget(QWidget *sender)
{
    // The ages run across the partners' lives.
    if (Family *family = currentFamily())
        openHistoryWidgetForObject(
            family, family->eariestDateOfManAndWoman(), family->latestDateOfManAndWoman(), sender);
}

// Returns whether a family was found and selected. miniTimelineViewDidClickOnObject relies on a
// false answer to open the person's own editor; a null or deleted person also gives false.
bool EditFamilySheetPane::selectRepresentativeFamilyOfPerson(Person *person)
{
    Family *family = person && person->isAlive() ? familyIn(person->representativeFamily()) : nullptr;
    if (family)
        selectObject(family);
    return family != nullptr;
}

// The widget closes even if the person had no family to select and the sheet stayed as it was.
void EditFamilySheetPane::personContextWidgetDidSelectPerson(QObject *widget, Person *person)
{
    selectRepresentativeFamilyOfPerson(person);
    if (auto *floating = qobject_cast<BaseFloatingWidget *>(widget))
        floating->close();
}

// A clicked person with a living representative family makes the sheet switch to that family,
// while other living objects open in their own editor. Deleted or null objects open nothing, yet
// the topmost widget is closed in every case.
void EditFamilySheetPane::miniTimelineViewDidClickOnObject(QObject *, ManagedObject *object)
{
    if (auto *person = dynamic_cast<Person *>(object)) {
        // A person without a family of its own is shown in the person editor instead.
        if (!selectRepresentativeFamilyOfPerson(person) && person->isAlive())
            ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), person, true);
    } else if (object && object->isAlive()) {
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object);
    }
    BaseFloatingWidget::closeCurrentTopmostWidget();
}

void EditFamilySheetPane::mapKitWidgetDidSelectPlace(BaseFloatingWidget *, Place *place)
{
    if (place && place->isAlive())
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), place);
}

// MARK: adding and deleting

void EditFamilySheetPane::createFirstFamily(QWidget *sender)
{
    // Unlike the Touch Bar actions, which return silently in read-only mode, a press here is
    // answered with an alert.
    if (isInReadOnlyMode()) {
        WindowDocument::showDatabaseIsReadOnlyAlert();
        return;
    }
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    ManagedObject *family = createNewObject();
    // The pending changes are worked off before the selection, so that the context has taken in
    // the new family by the time the sheet is asked to show it.
    context->processPendingChanges();
    // The new family's sheet grows out of the pressed button.
    EditSheetView *sheet = editSheetView();
    QRectF rect;
    // The button and the sheet may have different parents, so the corner is converted by way of
    // screen coordinates. A button at (500, 400) on the screen and a sheet whose corner is at
    // (200, 100) give a rectangle starting at (300, 300) with the button's size. Without a visible
    // button the rectangle stays empty.
    if (sender && sheet && sender->isVisible())
        rect =
            QRectF(QPointF(sheet->mapFromGlobal(sender->mapToGlobal(QPoint(0, 0)))), QSizeF(sender->size()));
    selectObjectAndAnimateFromRect(family, rect);
}

void EditFamilySheetPane::deleteFamilyWithSafetyQuestion(Family *family)
{
    deleteObjectWithSafetyQuestion(family);
}

void EditFamilySheetPane::deleteFamilyWithSafetyQuestionNow(Family *family)
{
    deleteObjectWithSafetyQuestionNow(family);
}

// MARK: Touch Bar

TouchBar *EditFamilySheetPane::makeTouchBar()
{
    auto *bar = new TouchBar(this);
    const bool writable = !isInReadOnlyMode();
    // Takes the family from the pane's description, as the Touch Bar's other methods do, not from
    // currentFamily.
    Family *family = familyIn(validObjectOfDescription(functionPaneDescription(), objectParameterKey()));
    ManagedObjectContext *context = managedObjectContext();
    // The identifiers are collected first, in the order of the bar, and the items are then made
    // from that list. For a writable family with a man, no woman and two persons in all, the list
    // is add woman, add child, jump to relatives, delete, and the proxy for other items.
    QStringList identifiers;
    if (family) {
        if (writable && !family->man())
            identifiers.append(id(EditFamilyKeys::TouchBarAddMan));
        if (writable && !family->woman())
            identifiers.append(id(EditFamilyKeys::TouchBarAddWoman));
        if (writable)
            identifiers.append(id(EditFamilyKeys::TouchBarAddChild));
        // Below two persons the jump list is left out, as it would offer at most one person. It
        // needs no write access, so it also appears in read-only mode.
        if (family->allPersonsInFamily().size() >= 2)
            identifiers.append(id(EditFamilyKeys::TouchBarJumpToRelatives));
        if (writable)
            identifiers.append(id(EditFamilyKeys::TouchBarDelete));
    } else if (context && writable && context->familyCountInContext() == 0) {
        identifiers.append(id(EditFamilyKeys::TouchBarAddFirstFamilyButton));
        bar->setPrincipalItemIdentifier(identifiers.first());
    }
    // This identifier is always added last and has no branch in the loop below, so no item is made
    // for it here.
    identifiers.append(id(TouchBarKeys::OtherItemsProxyIdentifier));
    bar->setDefaultItemIdentifiers(identifiers);

    QPointer<EditFamilySheetPane> self(this);
    // The outer lambda captures by reference and is used only within this method. The stored
    // action outlives it and therefore copies what it needs; its QPointer makes a tap do nothing
    // once the pane is gone.
    const auto button = [&](const QString &identifier, const QString &title, const QColor &color,
                            void (EditFamilySheetPane::*action)()) {
        bar->addItem(TouchBar::buttonItem(identifier, title, color, [self, action] {
            if (self)
                (self.data()->*action)();
        }));
    };
    const QColor add = CommonColorsHelper::addTouchBarButtonBezelColor();
    // An identifier needs a branch here as well as its place in the list above; one without a
    // branch gets no item from this loop.
    for (const QString &identifier : std::as_const(identifiers)) {
        if (identifier == QLatin1String(EditFamilyKeys::TouchBarAddFirstFamilyButton))
            button(identifier, text("_EditFamilySheet_CreateFamilyButton"), add,
                &EditFamilySheetPane::addFamily);
        else if (identifier == QLatin1String(EditFamilyKeys::TouchBarDelete))
            button(identifier, L("CoreCommon", "_Common_DeleteButton"),
                CommonColorsHelper::deleteTouchBarButtonBezelColor(), &EditFamilySheetPane::deleteFamily);
        else if (identifier == QLatin1String(EditFamilyKeys::TouchBarAddMan))
            button(identifier, text("_AddNewManButton"), add, &EditFamilySheetPane::addManFromTouchBar);
        else if (identifier == QLatin1String(EditFamilyKeys::TouchBarAddWoman))
            button(identifier, text("_AddNewWomanButton"), add, &EditFamilySheetPane::addWomanFromTouchBar);
        else if (identifier == QLatin1String(EditFamilyKeys::TouchBarAddChild))
            button(identifier, text("_AddNewChildButton"), add, &EditFamilySheetPane::addChildFromTouchBar);
        else if (identifier == QLatin1String(EditFamilyKeys::TouchBarJumpToRelatives))
            bar->addItem(TouchBar::popoverItem(identifier, text("_EditFamilySheet_TouchBar_JumpToRelatives"),
                QColor(), jumpToRelativesTouchBar()));
    }
    return bar;
}

// Makes the inner bar that the popover item opens, with a single scrubber built around the
// family's representative person. Without a family the scrubber is built for a null person.
TouchBar *EditFamilySheetPane::jumpToRelativesTouchBar()
{
    auto *bar = new TouchBar(this);
    const QString identifier = id(EditFamilyKeys::TouchBarJumpToRelativesScrubber);
    bar->setDefaultItemIdentifiers({identifier});
    Family *family = familyIn(validObjectOfDescription(functionPaneDescription(), objectParameterKey()));
    QPointer<EditFamilySheetPane> self(this);
    bar->addItem(TouchBar::scrubberItem(identifier,
        jumpToRelativesScrubber(
            identifier, family ? family->representativePerson() : nullptr, this, [self](Person *person) {
                if (self)
                    self->jumpToPersonFromTouchBar(person);
            })));
    return bar;
}

void EditFamilySheetPane::jumpToPersonFromTouchBar(Person *person)
{
    // The scrubber may be older than the tap, so the person could have been deleted meanwhile. A
    // person of another context is refused too, because the editor opens in this pane's path.
    if (person && person->isAlive() && person->managedObjectContext() == managedObjectContext())
        ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), person, true);
}

// The family and the read-only state are checked again on the tap, since the bar may have been
// built before either changed. The false passed below asks for the man, the true in
// addWomanFromTouchBar for the woman. The final update lets makeTouchBar leave out the button for
// a place now filled.
void EditFamilySheetPane::addManFromTouchBar()
{
    Family *family = familyIn(validObjectOfDescription(functionPaneDescription(), objectParameterKey()));
    if (!family || isInReadOnlyMode())
        return;
    RelativeCreation::createPartnerInFamily(family, false);
    updateTouchBar();
}

void EditFamilySheetPane::addWomanFromTouchBar()
{
    Family *family = familyIn(validObjectOfDescription(functionPaneDescription(), objectParameterKey()));
    if (!family || isInReadOnlyMode())
        return;
    RelativeCreation::createPartnerInFamily(family, true);
    updateTouchBar();
}

void EditFamilySheetPane::addChildFromTouchBar()
{
    Family *family = familyIn(validObjectOfDescription(functionPaneDescription(), objectParameterKey()));
    if (!family || isInReadOnlyMode())
        return;
    Person *child = RelativeCreation::createChildInFamily(family);
    // The pending changes are worked off before the quick editor is opened for the child, so the
    // editor doesn't meet a context that hasn't taken in the new relation.
    if (ManagedObjectContext *context = family->managedObjectContext())
        context->processPendingChanges();
    // The children's bar opens the new child's quick editor, when it offers one.
    EditSheetView *sheet = editSheetView();
    if (BaseEditSheetBorderBarView *children = sheet ? sheet->bottomBorderView() : nullptr; children && child)
        if (children->metaObject()->indexOfMethod("openEditWidgetForChild(Person*)") >= 0)
            QMetaObject::invokeMethod(children, "openEditWidgetForChild", Q_ARG(Person *, child));
    updateTouchBar();
}

// MARK: the sheet

QStringList EditFamilySheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // Blocks not part of the program yet are skipped by the sheet.
    return {QStringLiteral("EditFamilySheetPane_TitleContentView"),
        QStringLiteral("EditFamilySheetPane_ManContentView"),
        QStringLiteral("EditFamilySheetPane_WomanContentView"),
        QStringLiteral("EditFamilySheetPane_FamilyEventsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
        QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_Associates"),
        QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
}

// The result is a share of the width: 0.5 for the media block. Other blocks get -1, which can't be
// a share and so marks that nothing is overridden here.
float EditFamilySheetPane::overridePercentageWithOfContentSubViewClass(const QString &className, qint64)
{
    // The media take half of the width at any width.
    return className == QLatin1String("SharedEditSheetContentSubView_MediaContentView") ? 0.5f : -1.0f;
}

BaseEditSheetBorderBarView *EditFamilySheetPane::borderBarView(EditSheetView *sheet, const char *className)
{
    // The family comes from the sheet, not from the pane, so a bar belongs to what that sheet
    // displays. A sheet without a living family as its root gets no bar.
    Family *family = sheet ? familyIn(sheet->currentRootObject()) : nullptr;
    if (!family)
        return nullptr;
    const QString name = QString::fromLatin1(className);
    // The bars come with their own classes; until then the sheet has none.
    if (!ClassRegistry::canCreate<BaseEditSheetBorderBarView, EditSheetView *, EditFamilySheetPane *,
            Family *>(name))
        return nullptr;
    return ClassRegistry::create<BaseEditSheetBorderBarView, EditSheetView *, EditFamilySheetPane *,
        Family *>(name, sheet, this, family);
}

BaseEditSheetBorderBarView *EditFamilySheetPane::topBorderViewForEditSheetView(EditSheetView *sheet)
{
    return borderBarView(sheet, EditFamilyKeys::ParentsBorderBarView);
}

BaseEditSheetBorderBarView *EditFamilySheetPane::bottomBorderViewForEditSheetView(EditSheetView *sheet)
{
    return borderBarView(sheet, EditFamilyKeys::ChildsBorderBarView);
}

QWidget *EditFamilySheetPane::placeholderViewForNoRootObject()
{
    // While the tree has families, an empty sheet gets no placeholder, since a family can still be
    // selected.
    if (objectCountInContext() > 0)
        return nullptr;
    // The action needs the view's button, but the view exists only after the action has been
    // passed to its constructor. Both share this holder, which is filled right after construction.
    // The QPointer inside turns null if the view is deleted, and createFirstFamily then works
    // without a starting rectangle.
    auto shown = std::make_shared<QPointer<EditFamilySheetPaneNoFamilyPlaceholderView>>();
    auto *view = new EditFamilySheetPaneNoFamilyPlaceholderView(
        [self = QPointer<EditFamilySheetPane>(this), shown] {
            if (self)
                self->createFirstFamily(*shown ? (*shown)->createButton() : nullptr);
        },
        text("_EditFamilySheet_CreateFamilyButton"));
    *shown = view;
    return view;
}

// Only a living family can be selected in this pane; requests for other objects are ignored here.
void EditFamilySheetPane::editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *object)
{
    if (Family *family = familyIn(object))
        selectObject(family);
}

void EditFamilySheetPane::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    // Another family shows here in place; a person's or an event's editor replaces or joins the path.
    ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object, true);
}
