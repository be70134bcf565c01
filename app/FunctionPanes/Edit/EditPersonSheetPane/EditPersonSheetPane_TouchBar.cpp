// The person editor's Touch Bar (the first person, adding relatives, jumping to them, deleting) and
// the FamilySearch status of the edited person behind the bar's FamilySearch button.

#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_ParentsBorderBarView.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/TouchBar.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMap>

namespace {
// Shorthand for this editor's own text table. Titles from another table, such as the delete
// button's, go through L() directly.
QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

QString id(const char *identifier)
{
    return QString::fromLatin1(identifier);
}

} // namespace

// MARK: Touch Bar

TouchBar *EditPersonSheetPane::makeTouchBar()
{
    // The strip is made in two passes: the identifiers are chosen and set in display order, then
    // the loop builds an item for those it has a branch for. A person with relatives gets add,
    // jump and delete when writable, but just jump in read-only mode. Without a person, a writable
    // context that holds nobody gets the first-person button.
    auto *bar = new TouchBar(this);
    const bool writable = !isInReadOnlyMode();
    // The person comes from the pane's description, not from currentPerson(). A result that is no
    // Person becomes null here and leads to the branch for an empty tree.
    auto *person =
        dynamic_cast<Person *>(validObjectOfDescription(functionPaneDescription(), objectParameterKey()));
    ManagedObjectContext *context = managedObjectContext();
    QStringList identifiers;
    if (person) {
        if (writable)
            identifiers.append(id(EditPersonKeys::TouchBarAddRelatives));
        if (!person->allDirectlyRelatedPersons().isEmpty())
            identifiers.append(id(EditPersonKeys::TouchBarJumpToRelatives));
        if (writable)
            identifiers.append(id(EditPersonKeys::TouchBarDelete));
    } else if (context && writable && context->personCountInContext() == 0) {
        identifiers.append(id(EditPersonKeys::TouchBarAddFirstPersonButton));
        // The list holds just this one entry so far, so first() is the button. Appending the proxy
        // before this point would still work, but inserting anything in front would make that the
        // principal item.
        bar->setPrincipalItemIdentifier(identifiers.first());
    }
    // The loop below has no branch for the proxy identifier, so this pane builds no item for it.
    identifiers.append(id(TouchBarKeys::OtherItemsProxyIdentifier));
    bar->setDefaultItemIdentifiers(identifiers);

    // The actions run later, when a button is chosen, and the pane may be gone by then; the
    // QPointer reads null in that case and the action does nothing.
    QPointer<EditPersonSheetPane> self(this);
    for (const QString &identifier : std::as_const(identifiers)) {
        if (identifier == QLatin1String(EditPersonKeys::TouchBarAddFirstPersonButton)) {
            bar->addItem(TouchBar::buttonItem(identifier, text("_EditPersonSheet_CreatePersonButton"),
                CommonColorsHelper::addTouchBarButtonBezelColor(), [self] {
                    if (self)
                        self->addPerson();
                }));
        } else if (identifier == QLatin1String(EditPersonKeys::TouchBarDelete)) {
            bar->addItem(TouchBar::buttonItem(identifier, L("CoreCommon", "_Common_DeleteButton"),
                CommonColorsHelper::deleteTouchBarButtonBezelColor(), [self] {
                    if (self)
                        self->deletePerson();
                }));
        } else if (identifier == QLatin1String(EditPersonKeys::TouchBarAddRelatives)) {
            bar->addItem(TouchBar::popoverItem(identifier, text("_EditPersonSheet_TouchBar_AddRelatives"),
                CommonColorsHelper::addTouchBarButtonBezelColor(), addRelativesTouchBar()));
        } else if (identifier == QLatin1String(EditPersonKeys::TouchBarJumpToRelatives)) {
            bar->addItem(TouchBar::popoverItem(identifier, text("_EditPersonSheet_TouchBar_JumpToRelatives"),
                QColor(), jumpToRelativesTouchBar()));
        }
    }
    return bar;
}

void EditPersonSheetPane::updateTouchBar()
{
    // Several changes in a row give one new strip.
    m_touchBarUpdateTimer.start();
}

TouchBar *EditPersonSheetPane::addRelativesTouchBar()
{
    // The strip holds a single scrubber whose buttons depend on which relatives are missing.
    // Without a current person the scrubber is still added, but stays empty.
    auto *bar = new TouchBar(this);
    const QString identifier = id(EditPersonKeys::TouchBarAddRelativesScrubber);
    bar->setDefaultItemIdentifiers({identifier});
    auto scrubber = std::make_shared<TouchBarButtonScrubber>(identifier);
    Person *person = currentPerson();
    if (person) {
        // A second father or a second mother sets severalParentFamilies. Two families that each
        // have a man give hasFather on the first pass and severalParentFamilies on the second, so
        // "add mother" is withheld too, although hasMother is false. One family with just a man
        // and another with just a woman set both has-flags and leave severalParentFamilies false.
        bool hasFather = false, hasMother = false, severalParentFamilies = false;
        for (Family *family : person->familiesWithPersonAsChild()) {
            if (family->man()) {
                severalParentFamilies = severalParentFamilies || hasFather;
                hasFather = true;
            }
            if (family->woman()) {
                severalParentFamilies = severalParentFamilies || hasMother;
                hasMother = true;
            }
        }
        bool hasPartner = false, severalPartners = false;
        // A family counts here when it has someone besides the person. One in which the person is
        // alone with children leaves hasPartner false, so a partner can still be added.
        for (Family *family : person->familiesWithPersonAsParent()) {
            if (family->partnerForPerson(person)) {
                severalPartners = severalPartners || hasPartner;
                hasPartner = true;
            }
        }
        QPointer<EditPersonSheetPane> self(this);
        // The parents' bar adds the parent; it is looked up when the button is chosen, as the sheet
        // may have made its bars anew since the strip was made.
        const auto addParent = [&scrubber, self, this](
                                   const char *titleKey, const char *action, bool mother) {
            // The outer lambda's reference to scrubber is used while this method runs. The stored
            // callback captures just self and mother, so the scrubber doesn't hold a shared
            // pointer to itself.
            scrubber->addButtonWithTitle(text(titleKey), QImage(), QColor(), this,
                QString::fromLatin1(action), [self, mother](const TouchBarButtonScrubber::Entry &) {
                    EditSheetView *sheet = self ? self->editSheetView() : nullptr;
                    // The cast gives null when the sheet is gone or its top bar is of another
                    // kind, and the button then does nothing.
                    auto *bar = qobject_cast<EditPersonSheetPane_ParentsBorderBarView *>(
                        sheet ? sheet->topBorderView() : nullptr);
                    if (bar && mother)
                        bar->addNewMother();
                    else if (bar)
                        bar->addNewFather();
                });
        };
        // Both conditions are needed: hasFather rules out a second father, while
        // severalParentFamilies is true here when two mothers were found and the father's family
        // would be ambiguous.
        if (!hasFather && !severalParentFamilies)
            addParent("_EditPersonSheetPane_ParentsBorderBarView_AddFather", "addNewFather:", false);
        if (!hasMother && !severalParentFamilies)
            addParent("_EditPersonSheetPane_ParentsBorderBarView_AddMother", "addNewMother:", true);
        if (!hasPartner)
            scrubber->addButtonWithTitle(
                text("_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddPartner"), QImage(), QColor(),
                this, QStringLiteral("addNewPartnerFromTouchBar:"),
                [self](const TouchBarButtonScrubber::Entry &) {
                    if (self)
                        self->addNewPartnerFromTouchBar();
                });
        // The button's action names no family, so it is left out once a second partner has been
        // found. With one partner or none it is offered.
        if (!severalPartners)
            scrubber->addButtonWithTitle(text("_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddChild"),
                QImage(), QColor(), this, QStringLiteral("addNewChildFromTouchBar:"),
                [self](const TouchBarButtonScrubber::Entry &) {
                    if (self)
                        self->addNewChildFromTouchBar();
                });
    }
    bar->addItem(TouchBar::scrubberItem(identifier, scrubber));
    return bar;
}

TouchBar *EditPersonSheetPane::jumpToRelativesTouchBar()
{
    auto *bar = new TouchBar(this);
    const QString identifier = id(EditPersonKeys::TouchBarJumpToRelativesScrubber);
    bar->setDefaultItemIdentifiers({identifier});
    QPointer<EditPersonSheetPane> self(this);
    // The chosen person is wrapped in an Entry so that the jump goes through
    // jumpToPersonFromTouchBar() and its checks.
    bar->addItem(TouchBar::scrubberItem(
        identifier, jumpToRelativesScrubber(identifier, currentPerson(), this, [self](Person *relative) {
            TouchBarButtonScrubber::Entry entry;
            entry.contextInfo = kvcVariant(relative);
            if (self)
                self->jumpToPersonFromTouchBar(entry);
        })));
    return bar;
}

void EditPersonSheetPane::jumpToPersonFromTouchBar(const TouchBarButtonScrubber::Entry &entry)
{
    auto *person = kvcObjectAs<Person>(entry.contextInfo);
    // The strip can be older than the data: a relative may have been deleted, or the pane may show
    // another context, since it was built. Such an entry is ignored.
    if (person && person->isAlive() && person->managedObjectContext() == managedObjectContext())
        selectObject(person);
}

QRectF EditPersonSheetPane::rectOfNewRelativeInPartnersBar() const
{
    EditSheetView *sheet = editSheetView();
    BaseEditSheetBorderBarView *bar = sheet ? sheet->bottomBorderView() : nullptr;
    if (!bar)
        return QRectF();
    // Half of the 48 by 48 square is taken off the bar's centre to get its top left corner. A bar
    // of 600 by 100 gives (276, 26), which mapTo() then turns into sheet coordinates; for that the
    // sheet must be an ancestor of the bar.
    const QPoint centre(bar->width() / 2 - 24, bar->height() / 2 - 24);
    return QRectF(QPointF(bar->mapTo(sheet, centre)), QSizeF(48, 48));
}

void EditPersonSheetPane::selectNewRelative(Person *person)
{
    if (!person)
        return;
    // Pending changes are processed before the rectangle is worked out, so the animation starts
    // from the bar as it stands once the new relative has been taken in.
    if (ManagedObjectContext *context = person->managedObjectContext())
        context->processPendingChanges();
    selectPersonAndAnimateFromRect(person, rectOfNewRelativeInPartnersBar());
}

void EditPersonSheetPane::addNewPartnerFromTouchBar()
{
    // The read-only state is checked again when the button is chosen, as the strip may date from
    // before a change of mode. If no person comes back from the creation, selectNewRelative() does
    // nothing.
    Person *person = currentPerson();
    if (!person || isInReadOnlyMode())
        return;
    selectNewRelative(RelativeCreation::createRelative(person, RelativeCreation::Relative::Partner).person);
}

void EditPersonSheetPane::addNewChildFromTouchBar()
{
    Person *person = currentPerson();
    if (!person || isInReadOnlyMode())
        return;
    selectNewRelative(RelativeCreation::createRelative(person, RelativeCreation::Relative::Child).person);
}

// MARK: FamilySearch

FamilySearchCoordinator *EditPersonSheetPane::familySearchCoordinator() const
{
    // Null when the pane has no path container or no document, so callers test the result before
    // asking for the login state.
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    return document ? document->familySearchCoordinator() : nullptr;
}

FamilySearchPersonStatusController *EditPersonSheetPane::makeFamilySearchPersonStatusController(
    Person *person, FamilySearchCoordinator *coordinator)
{
    return new FamilySearchPersonStatusController(person, coordinator);
}

FamilySearchPersonStatusController *EditPersonSheetPane::familySearchPersonStatusController() const
{
    return m_familySearchPersonStatusController;
}

ButtonBarButton *EditPersonSheetPane::familySearchButton()
{
    // Null while nobody is logged in, even if the button was made earlier. The button is made on
    // the first request and then reused, so its glow and loading indicator carry over between
    // calls.
    FamilySearchCoordinator *coordinator = familySearchCoordinator();
    if (!coordinator || !coordinator->isLoggedIn())
        return nullptr;
    if (!m_familySearchButton) {
        m_familySearchButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchButton")),
                text("_FamilySearchButton"), QString(), this,
                [this](QWidget *sender) { familySearchButtonClicked(sender); });
        m_familySearchButton->setObjectName(QStringLiteral("familySearchButton"));
    }
    return m_familySearchButton;
}

void EditPersonSheetPane::familySearchButtonClicked(QWidget *sender)
{
    // An open floating widget is closed first, even when there is no controller and therefore no
    // popover to show in its place.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (!m_familySearchPersonStatusController)
        return;
    // The popover's class is created by name through the registry, with the types listed in the
    // template arguments, so a class registered under that name must take the same arguments.
    showPopoverAttachedToView(
        ClassRegistry::create<BaseFloatingWidget, FamilySearchPersonStatusController *, QWidget *>(
            QLatin1String(PersonAwareKeys::FamilySearchPersonStatusViewWidgetClassName),
            m_familySearchPersonStatusController.data(), contentView() ? contentView()->window() : nullptr),
        sender);
}

void EditPersonSheetPane::updateFamilySearchStateWithNewPerson(Person *person)
{
    // A controller that already follows this person is left running, so selecting the same person
    // again doesn't restart its query. Null without a controller also counts as unchanged.
    Person *current =
        m_familySearchPersonStatusController ? m_familySearchPersonStatusController->person() : nullptr;
    if (person == current)
        return;
    // The glow belongs to the former person and is switched off before any of the early returns
    // below, so it doesn't linger on the new one.
    if (m_familySearchButton)
        m_familySearchButton->setGlows(false);
    FamilySearchCoordinator *coordinator = familySearchCoordinator();
    if (!coordinator || !coordinator->isLoggedIn())
        return;
    // The former controller is stopped before the null check, so going from a person to none ends
    // its work as well.
    stopFamilySearch();
    if (!person)
        return;
    FamilySearchPersonStatusController *controller =
        makeFamilySearchPersonStatusController(person, coordinator);
    if (!controller)
        return;
    controller->setParent(this);
    // The member is set and the signal connected before start(): showFamilySearchState() reads the
    // member, and a state change sent during start() would otherwise be missed.
    m_familySearchPersonStatusController = controller;
    connect(controller, &FamilySearchPersonStatusController::stateChanged, this,
        [this] { showFamilySearchState(); });
    controller->start();
}

void EditPersonSheetPane::showFamilySearchState()
{
    // Without a button there is nothing to draw on. The glow is decided by
    // familySearchButtonGlowsForState() from the controller and its state, while the loading
    // indicator depends on Processing alone.
    FamilySearchPersonStatusController *controller = m_familySearchPersonStatusController;
    if (!m_familySearchButton || !controller)
        return;
    const int state = controller->state();
    m_familySearchButton->setGlows(familySearchButtonGlowsForState(controller, state));
    m_familySearchButton->setDisplayLoadingIndicator(state == FamilySearchPersonStatusController::Processing);
}

void EditPersonSheetPane::stopFamilySearch()
{
    stopFamilySearchPersonStatusController(m_familySearchPersonStatusController, this);
}
