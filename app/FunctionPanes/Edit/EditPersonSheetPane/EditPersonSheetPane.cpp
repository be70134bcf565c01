/*
 * Runs the pane that edits one person: the sheet, a list of persons beside it and, when switched
 * on, a person context that shares the list's column. The base class asks for names, objects,
 * rectangles and splitters through the overrides, and those about the shown person start from
 * currentPerson(), which is null when there is none. The context's height lives in its splitter as
 * an offset: a drag stores it, and the layout reads it back. Changes of two settings and
 * FamilySearch logins and logouts rebuild the pane, and teardown() cuts these connections before
 * the buttons and the base go.
 */
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <memory>

KW_REGISTER_FUNCTION_PANE(EditPersonSheetPane)

namespace {
// The person context is 200 points high and may be dragged between 100 and 400.
constexpr qint64 contextStandardHeight = 200;
// These limit the offset from the standard height, not the height itself: 200 - 100 = 100 and 200
// + 200 = 400.
constexpr qint64 contextMinimumOffset = -100;
constexpr qint64 contextMaximumOffset = 200;

QString personKey()
{
    return QString::fromLatin1(MainWindowKeys::PersonObjectAttributeKey);
}

QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

QString sheetName()
{
    return QString::fromLatin1(EditPaneKeys::EditSheetSubViewControllerName);
}

QString contextName()
{
    return QString::fromLatin1(EditPersonKeys::PersonContextSubView);
}

// Gives the name Qt's meta object carries, which rectOfSubViewController() compares with the names
// the controllers are listed under. Without an object the name is empty.
QString classNameOf(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}
} // namespace

QString EditPersonSheetPaneNoPersonsPlaceholderView::placeholderText() const
{
    return text("_EditPersonSheet_NoPersonsPresentMessage");
}

EditPersonSheetPane::EditPersonSheetPane(const FunctionPaneDescription &description)
    : BaseObjectEditSheetPane(description)
{
    // Both settings change what the pane is made of, so the pane is made anew.
    m_defaultsConnection = connect(
        UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
            // The signal passes on the changed key, so other settings are filtered out here;
            // otherwise an unrelated change would rebuild the pane too.
            if (key == QLatin1String(EditPersonKeys::ShowPersonContextInEditSheetViewsKey)
                || key == QLatin1String(ApplicationKeys::EditSheetBorderBarViewsHeightKey))
                rebuildPaneUnlessAnimating();
        });
    // Tells teardown() that there is a connection to cut; it clears the flag, so a second run
    // skips that step.
    m_userDefaultsObserversAdded = true;
    // Each start leads to one update at most, and starting the timer while it runs begins the
    // delay again, so a burst of changes ends in a single update.
    m_touchBarUpdateTimer.setSingleShot(true);
    m_touchBarUpdateTimer.setInterval(touchBarUpdateDelay);
    connect(&m_touchBarUpdateTimer, &QTimer::timeout, this,
        [this] { BaseObjectEditSheetPane::updateTouchBar(); });
    NotificationCenter *center = NotificationCenter::defaultCenter();
    // Both observers are registered under this pane, the pointer teardown() hands to
    // removeObserver().
    for (const char *name : {FamilySearchKeys::FamilySearchDidLogInNotificationName,
             FamilySearchKeys::FamilySearchDidLogOutNotificationName})
        center->addObserver(
            this, QString::fromLatin1(name), [this](const Notification &) { familySearchLoginChanged(); });
}

// Inside a destructor the call resolves to this class's teardown(), so the cleanup also runs when
// nobody called it before.
EditPersonSheetPane::~EditPersonSheetPane()
{
    teardown();
}

// Both a current object of another kind and a person that is no longer alive come out as null.
// Callers can therefore use the result after a plain null check.
Person *EditPersonSheetPane::currentPerson() const
{
    auto *person = dynamic_cast<Person *>(currentObject());
    return person && person->isAlive() ? person : nullptr;
}

// The setting alone is not enough: the context's class must also be registered under its name.
// subViewControllerClassNames() and subViewControllerSplittersForBounds() both ask here, so the
// context and its splitter come and go together.
bool EditPersonSheetPane::isPersonContextShown()
{
    return UserDefaults::standardUserDefaults()->boolForKey(
               QString::fromLatin1(EditPersonKeys::ShowPersonContextInEditSheetViewsKey))
        && ClassRegistry::canCreate<BaseFunctionPaneContainerSubViewController, FunctionPaneContainerView *>(
            contextName());
}

// Looks the controller up in the container by name at each call, so no pointer is kept that a
// rebuild could leave dangling. Null when the content view is not a container or holds no context.
BaseFunctionPaneContainerSubViewController *EditPersonSheetPane::personContext() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? container->functionPaneSubViewControllerWithName(contextName()) : nullptr;
}

// Works from the description and needs no living pane. The space is added together with the full
// name, so a missing person or an empty name leaves the bare pane name.
QString EditPersonSheetPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    QString name = text("_EditPersonSheetPaneName");
    if (auto *person = dynamic_cast<Person *>(validObjectOfDescription(description, personKey()))) {
        const QString fullName = person->fullName();
        if (!fullName.isEmpty())
            name += QLatin1Char(' ') + fullName;
    }
    return name;
}

QImage EditPersonSheetPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditPersonMaskIcon"));
}

QString EditPersonSheetPane::handoffFunctionPaneIdentifier()
{
    return QString::fromLatin1(EditPersonKeys::HandoffIdentifier);
}

bool EditPersonSheetPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    // The document, its context and the person must all be there. The ID is read under the key
    // that handoffUserInformation() writes, so both have to change together.
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(EditPersonKeys::HandoffPersonIDKey)).toString(),
            QStringLiteral("Person"));
}

Person *EditPersonSheetPane::personToUseForBottomBarButtons() const
{
    return currentPerson();
}

Family *EditPersonSheetPane::familyToUseForBottomBarButtons() const
{
    Person *person = currentPerson();
    return person ? person->representativeFamily() : nullptr;
}

// The action is not looked at: all items of the menu are enabled or disabled together, by whether
// a person is shown.
bool EditPersonSheetPane::validateFurtherViewsMenuItem(QAction *) const
{
    return currentPerson() != nullptr;
}

void EditPersonSheetPane::selectPersonAndAnimateFromRect(Person *person, const QRectF &rect)
{
    selectObjectAndAnimateFromRect(person, rect);
}

// Follows the chain from path to document to coordinator, and a gap anywhere counts as logged out.
// The answer is worked out afresh at each call, so it is right after a rebuild that a login
// caused.
bool EditPersonSheetPane::showFamilySearchInformation() const
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    FamilySearchCoordinator *coordinator = document ? document->familySearchCoordinator() : nullptr;
    return coordinator && coordinator->isLoggedIn();
}

void EditPersonSheetPane::familySearchLoginChanged()
{
    rebuildPaneUnlessAnimating();
}

QString EditPersonSheetPane::objectParameterKey() const
{
    return personKey();
}

// Serves as a lookup name and is also compared with the controller's class name in
// rectOfSubViewController(), so it must equal that class name or the list loses its rectangle.
QString EditPersonSheetPane::listSubViewControllerName() const
{
    return QString::fromLatin1(EditPersonKeys::PersonListSubView);
}

QString EditPersonSheetPane::listSplitterIdentifier() const
{
    return QString::fromLatin1(EditPersonKeys::PersonListSplitter);
}

// canUpdateWithHandoffUserInformation() spells out the same entity name for its lookup, so the two
// must stay equal.
QString EditPersonSheetPane::entityName() const
{
    return QStringLiteral("Person");
}

QString EditPersonSheetPane::handoffObjectIDKey() const
{
    return QString::fromLatin1(EditPersonKeys::HandoffPersonIDKey);
}

// Without a context the count is 0, which placeholderViewForNoRootObject() treats like an empty
// tree.
int EditPersonSheetPane::objectCountInContext() const
{
    ManagedObjectContext *context = managedObjectContext();
    return context ? context->personCountInContext() : 0;
}

ManagedObject *EditPersonSheetPane::anyObjectInContext() const
{
    // The start person first: that is whom a tree opens on.
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    // A start person that is no longer alive is passed over, and the context picks one instead.
    if (Person *start = context->startPerson(); start && start->isAlive())
        return start;
    return context->anyPersonInContext();
}

// The person is created first and the start set afterwards, and only when the tree has none, so
// adding further persons leaves the chosen start alone. Without a context nothing is created.
ManagedObject *EditPersonSheetPane::createNewObject()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    Person *person = context->createNewPerson();
    // The first person of a tree is where it starts.
    if (!context->startPerson())
        context->setStartPerson(person);
    return person;
}

void EditPersonSheetPane::removeObject(ManagedObject *object)
{
    ManagedObjectContext *context = managedObjectContext();
    // An object of another kind, or null, is ignored; the removal itself is left to the context.
    if (auto *person = dynamic_cast<Person *>(object); person && context)
        context->removePerson(person);
}

QString EditPersonSheetPane::suppressDeleteAlertKey() const
{
    return QString::fromLatin1(ApplicationKeys::SuppressDeletePersonAlertKey);
}

QString EditPersonSheetPane::deleteAlertMessageForObject(ManagedObject *object) const
{
    auto *person = dynamic_cast<Person *>(object);
    return LF(EditPersonKeys::TextTable, "_DeletePersonAlertMessage",
        person ? person->fullNameWithBirthDateIfAvailable() : QString());
}

void EditPersonSheetPane::currentObjectDidChange()
{
    // The shown person was deleted while others remain: another takes the place (the start person
    // first).
    selectAnotherObjectSoonWhenNoneIsShown();
    // From here on the parts are brought in line with the person as it is now, which may be null
    // when the shown one was deleted. The calls below therefore get null as well and are not
    // skipped.
    updateBottomButtonStates();
    // The context is found by name and known as a general controller, so the cast reaches its
    // setPerson(). While the context is switched off the lookup gives null and nothing happens.
    if (auto *context = dynamic_cast<EditPersonSheetPanePersonContext *>(personContext()))
        context->setPerson(currentPerson());
    updateFamilySearchStateWithNewPerson(currentPerson());
    updateTouchBar();
}

QString EditPersonSheetPane::touchBarAddItemTitle() const
{
    return text("_TouchBar_AddPerson");
}

QStringList EditPersonSheetPane::subViewControllerClassNames() const
{
    QStringList names = BaseObjectEditSheetPane::subViewControllerClassNames();
    if (isPersonContextShown())
        names.append(contextName());
    return names;
}

// Turns the stored offset into the context's height: an offset of 50 gives 250. Without the
// splitter the result is -1, which cannot be a dragged height, as those start at 100;
// rectOfSubViewController() reads it as no context.
qint64 EditPersonSheetPane::contextSplitterPosition() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    FunctionPaneContainerViewSplitterView *splitter = container
        ? container->splitterForIdentifier(QString::fromLatin1(EditPersonKeys::ContextSplitter))
        : nullptr;
    return splitter ? splitterOffset(splitter) + contextStandardHeight : -1;
}

QRectF EditPersonSheetPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView)
{
    if (!controller)
        return QRectF();
    // The controller is recognised by its class name. What is neither list nor context, such as
    // the sheet, is placed by the base class.
    const QString name = classNameOf(controller);
    const bool isList = name == listSubViewControllerName();
    const bool isContext = name == contextName();
    if (!isList && !isContext)
        return BaseObjectEditSheetPane::rectOfSubViewController(
            controller, forBounds, inFunctionPaneContainerView);
    const qreal x = forBounds.x(), y = forBounds.y(), w = forBounds.width(), h = forBounds.height();
    const qint64 context = contextSplitterPosition();
    const bool listVisible = isListVisible();
    const qint64 p = listSplitterPosition(forBounds);
    // A hidden list and context wait beyond the right edge at their width, so they slide out.
    QWidget *view = controller->contentView();
    // One point is left for each splitter line. With bounds (0, 0, 1000, 700), the list splitter
    // at 700 and a context of 200, the context gets (701, 0, 299, 200) and the list (701, 201,
    // 299, 499); without a context the list gets (701, 0, 299, 700).
    const qreal left = listVisible ? qreal(p + 1) : x + w;
    const qreal width = listVisible ? w - p - 1 : (view ? view->width() : 0);
    if (isContext)
        return context < 0 ? QRectF() : QRectF(left, y, width, qreal(context));
    if (context < 0)
        return QRectF(left, y, width, h);
    return QRectF(left, y + context + 1, width, h - context - 1);
}

QList<FunctionPaneContainerViewSplitterView *> EditPersonSheetPane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    QList<FunctionPaneContainerViewSplitterView *> splitters;
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    if (isListVisible()) {
        auto *splitter = new FunctionPaneContainerViewSplitterView(
            listSplitterIdentifier(), FunctionPaneContainerViewSplitterView::Vertical, this);
        // The container or the sheet may not be there yet; the splitter is then returned without
        // an attached controller.
        if (BaseFunctionPaneContainerSubViewController *sheet =
                container ? container->functionPaneSubViewControllerWithName(sheetName()) : nullptr)
            splitter->setAttachedSubViewControllerForVisualization(sheet);
        splitter->setAttachedSubViewControllerRectEdgeForVisualization(
            FunctionPaneContainerViewSplitterView::MaxXEdge);
        splitters.append(splitter);
    }
    // This does not depend on the list being visible: contextSplitterPosition() reads the height
    // from this splitter, and the hidden list and context still need it for their rectangles
    // beyond the edge.
    if (isPersonContextShown()) {
        auto *splitter =
            new FunctionPaneContainerViewSplitterView(QString::fromLatin1(EditPersonKeys::ContextSplitter),
                FunctionPaneContainerViewSplitterView::Horizontal, this);
        if (SectionedListSubViewController *list = listSubViewController())
            splitter->setAttachedSubViewControllerForVisualization(list);
        splitter->setAttachedSubViewControllerRectEdgeForVisualization(
            FunctionPaneContainerViewSplitterView::MinYEdge);
        splitters.append(splitter);
    }
    return splitters;
}

qint64 EditPersonSheetPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter,
    qint64 *minimumRay, qint64 *maximumRay, const QRectF &inBounds,
    FunctionPaneContainerView *inFunctionPaneContainerView)
{
    if (splitter && splitter->identifier() == QLatin1String(EditPersonKeys::ContextSplitter)) {
        // The line starts at the list's left edge.
        if (minimumRay) {
            auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
            FunctionPaneContainerViewSplitterView *list =
                container ? container->splitterForIdentifier(listSplitterIdentifier()) : nullptr;
            *minimumRay = list ? list->position() : 0;
        }
        // Must stay the same sum as in contextSplitterPosition(), or the line would part from the
        // gap between context and list. maximumRay is left as the caller set it.
        return splitterOffset(splitter) + contextStandardHeight;
    }
    return BaseObjectEditSheetPane::positionOfSplitter(
        splitter, minimumRay, maximumRay, inBounds, inFunctionPaneContainerView);
}

void EditPersonSheetPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds)
{
    // The list's splitter, an unknown one and null go to the base class; the rest handles the
    // context's alone.
    if (!splitter || splitter->identifier() != QLatin1String(EditPersonKeys::ContextSplitter)) {
        BaseObjectEditSheetPane::splitterHasBeenDraggedByDelta(splitter, delta, inBounds);
        return;
    }
    // The limits are fixed and do not depend on the bounds. An offset of 150 dragged by 80 would
    // be 230 and is held at 200, a height of 400.
    const qint64 offset =
        std::clamp(splitterOffset(splitter) + delta, contextMinimumOffset, contextMaximumOffset);
    // The key is named after the list's splitter, but the entry is stored on this splitter, so the
    // two offsets do not mix.
    splitter->setUserInfo(QVariantMap {{QString::fromLatin1(EditPaneKeys::ListSplitterOffsetKey), offset}});
}

QList<ManagedObject *> EditPersonSheetPane::objectsToAddToToDo() const
{
    if (Person *person = currentPerson())
        return {person};
    return {};
}

ManagedObject *EditPersonSheetPane::objectForChangeLog() const
{
    return currentPerson();
}

QVariantMap EditPersonSheetPane::handoffUserInformation() const
{
    // The person on screen, also while the list's search hides it.
    Person *person = currentPerson();
    return person ? QVariantMap {{handoffObjectIDKey(), person->uniqueID()}} : QVariantMap();
}

// First come the connections that could call back into the pane: settings, notifications and the
// timer. Only then are the menu and buttons deleted, so no rebuild or update can start from those
// while they go. The base class's part comes last, after what this class added.
void EditPersonSheetPane::teardown()
{
    if (m_userDefaultsObserversAdded) {
        disconnect(m_defaultsConnection);
        m_userDefaultsObserversAdded = false;
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_touchBarUpdateTimer.stop();
    stopFamilySearch();
    delete m_furtherActionsMenu;
    delete m_furtherActionsButton;
    delete m_familySearchButton;
    // Deleting a QObject also takes it out of its parent, so a button that still sits in a bar is
    // not deleted again there. A button that was not made is null, and deleting null does nothing.
    for (ButtonBarButton *button : {m_showPersonContextWidgetButton.data(),
             m_showMiniTimelineWidgetButton.data(), m_showPlausibilityWidgetButton.data(),
             m_showMapWidgetButton.data(), m_showHistoryWidgetButton.data()})
        delete button;
    teardownPersonAwarePane();
    BaseObjectEditSheetPane::teardown();
}

// Sheet and object are not looked at, so each sheet gets the same blocks. They are named by
// strings, not types: a renamed class has to be renamed here too, and since unknown names are
// skipped, a misspelt one just goes missing.
QStringList EditPersonSheetPane::contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *)
{
    // Blocks of later releases are skipped by the sheet until their classes exist.
    return {QStringLiteral("EditPersonSheetPane_TitleContentView"),
        QStringLiteral("EditPersonSheetPane_NameContentView"),
        QStringLiteral("EditPersonSheetPane_AdditionalNamesContentView"),
        QStringLiteral("EditPersonSheetPane_PersonEventsContentView"),
        QStringLiteral("EditPersonSheetPane_FamilyEventsContentView"),
        QStringLiteral("EditPersonSheetPane_PersonFactsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
        QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
        QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
        QStringLiteral("SharedEditSheetContentSubView_Associates"),
        QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
        QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
}

BaseEditSheetBorderBarView *EditPersonSheetPane::borderBarView(EditSheetView *sheet, const char *className)
{
    // The person is taken from the sheet that asks, not from currentPerson(), so the bar fits its
    // own sheet even if the pane has another person selected.
    auto *person = sheet ? dynamic_cast<Person *>(sheet->currentRootObject()) : nullptr;
    if (!person)
        return nullptr;
    const QString name = QString::fromLatin1(className);
    // The bars come with their own classes; until then the sheet has none.
    if (!ClassRegistry::canCreate<BaseEditSheetBorderBarView, EditSheetView *, EditPersonSheetPane *,
            Person *>(name))
        return nullptr;
    // The argument types are part of the request and must match those checked above; a change in
    // one place needs the same change in the other.
    return ClassRegistry::create<BaseEditSheetBorderBarView, EditSheetView *, EditPersonSheetPane *,
        Person *>(name, sheet, this, person);
}

BaseEditSheetBorderBarView *EditPersonSheetPane::topBorderViewForEditSheetView(EditSheetView *sheet)
{
    return borderBarView(sheet, EditPersonKeys::ParentsBorderBarView);
}

BaseEditSheetBorderBarView *EditPersonSheetPane::bottomBorderViewForEditSheetView(EditSheetView *sheet)
{
    return borderBarView(sheet, EditPersonKeys::PartnersAndChildsBorderBarView);
}

QWidget *EditPersonSheetPane::placeholderViewForNoRootObject()
{
    // Null while the tree has persons: there is then someone to select, and no invitation to
    // create the first one is needed.
    if (objectCountInContext() > 0)
        return nullptr;
    // The new person's sheet flies in from the button.
    auto shown = std::make_shared<QPointer<EditPersonSheetPaneNoPersonsPlaceholderView>>();
    // The callback needs the view, which does not exist until the constructor returns, so both
    // share a pointer that is filled in afterwards. It is a QPointer, so it neither keeps the view
    // alive nor dangles once the view is gone.
    auto *view = new EditPersonSheetPaneNoPersonsPlaceholderView(
        [self = QPointer<EditPersonSheetPane>(this), shown] {
            // The pane may be gone by the time the button is clicked. If just the view is gone,
            // the person is still added, without a button to fly in from.
            if (self)
                self->addPerson(*shown ? (*shown)->createButton() : nullptr);
        },
        text("_EditPersonSheet_CreatePersonButton"));
    *shown = view;
    return view;
}

void EditPersonSheetPane::editSheetViewRequestsSelectionOfObjct(EditSheetView *, ManagedObject *object)
{
    // The sheet may ask for objects of other kinds or for a person deleted meanwhile; both are
    // ignored and the selection stays.
    if (auto *person = dynamic_cast<Person *>(object); person && person->isAlive())
        selectObject(person);
}

// Unlike a selection, this passes objects of any kind on, since the editor need not be this pane.
void EditPersonSheetPane::editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object)
{
    ObjectEditDescriptions::showEditorOfObject(pathPaneContainerController(), object, true);
}
