/*
 * Builds and runs the sheet around the compare view. The constructor stores its arguments and
 * calls init(); manuallyCreateContentView() makes the buttons and an empty container, and
 * nibDidLoad() then creates the controller, fills the container and starts the first update. That
 * order matters, because nibDidLoad() uses the widgets made before it. Click handlers read the
 * person and the identifier from the controller when pressed, so they follow a switch to another
 * pair. Two observers on the controller keep the enabled states in step. The sheet closes by its
 * button, at the controller's wish or when an editor is requested.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareViewSheet.h"

#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The types after QObject are the constructor's arguments in order, and code that makes the sheet
// by name has to use the same list. A change to the constructor must be carried over here and to
// those callers.
KW_REGISTER_CLASS(
    FamilySearchPersonCompareViewSheet, QObject, Person *, QString, FamilySearchCoordinator *, bool)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

using namespace FamilySearchViewNames;

FamilySearchPersonCompareViewSheet::FamilySearchPersonCompareViewSheet(Person *localPerson,
    const QString &familySearchID, FamilySearchCoordinator *coordinator, bool allowsManagingOrdinancesSheet)
    : m_coordinator(coordinator)
    , m_initialPerson(localPerson)
    , m_initialFamilySearchID(familySearchID)
    , m_allowsManagingOrdinancesSheet(allowsManagingOrdinancesSheet)
{
    setObjectName(QStringLiteral("FamilySearchPersonCompareViewSheet"));
    // Comes after the members are set, because nibDidLoad() reads them. It is called here and not
    // in a base constructor, where virtual calls would not yet reach this class's overrides.
    init();
    // Any editor opened (by this sheet or by the compare view) takes the user away from comparing.
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName),
        [this](const Notification &) { close(this); });
}

FamilySearchPersonCompareViewSheet::~FamilySearchPersonCompareViewSheet()
{
    // The observer's lambda holds a plain pointer to this sheet. If it stayed registered, the next
    // edit request would call close() on a destroyed object.
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Takes away the two observers that nibDidLoad() put on the compare controller with this sheet
    // as their owner.
    KeyValueCoding::removeObserversOwnedBy(this);
}

void FamilySearchPersonCompareViewSheet::openAsSheetModalForWindow(QWidget *window)
{
    // The sheet is opened first and released second, so the creator's hold is given up only when
    // the sheet is already on screen. After this call the caller should not count on the pointer
    // outliving the sheet.
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

// Makes just the widgets and their connections. No controller exists at this point, so the lambdas
// reach it through the member at click time and nothing here may call it directly.
QWidget *FamilySearchPersonCompareViewSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchPersonCompareViewSheetContent"));
    content->resize(820, 520);
    auto *layout = new QVBoxLayout(content);
    m_compareContainer = new QWidget(content);
    m_compareContainer->setObjectName(QStringLiteral("compareContainerView"));
    // The stretch of 1 gives all spare height to the compare container, so the button row keeps
    // its own height when the sheet grows.
    layout->addWidget(m_compareContainer, 1);
    auto *row = new QHBoxLayout;
    const auto button = [content, row](const char *name, const char *key) {
        auto *made = new QPushButton(text(key), content);
        made->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press whichever has the focus or comes first.
        made->setAutoDefault(false);
        // Uses the size of the translated title as the lower limit, so a long title is not cut off
        // when the sheet is made narrow.
        made->setMinimumWidth(made->sizeHint().width());
        row->addWidget(made);
        return made;
    };
    m_changeHistoryButton = button("changeHistoryButton", "_ChangeHistoryButton");
    m_discussionsButton = button("discussionsButton", "_DiscussionsButton");
    m_sourcesButton = button("sourcesButton", "_SourcesButton");
    m_manageOrdinancesButton = button("manageOrdinancesButton", "_OrdinancesButton");
    // Splits the row: the four buttons about the FamilySearch person stay on the left, the rest
    // move to the right edge.
    row->addStretch(1);
    m_selectOtherPersonButton = button("selectOtherPersonButton", "_SelectOtherPersonButton");
    m_showPersonContextButton = button("showPersonContextButton", "_ShowPersonContextButton");
    m_editLocalPersonButton = button("editLocalPersonButton", "_EditLocalPersonButton");
    m_helpButton = new InlineHelpWidgetButton(content);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    row->addWidget(m_helpButton);
    m_closeButton = button("closeButton", "_CloseButton");
    layout->addLayout(row);

    // The content is captured and window() is asked at click time. Here the content has no parent
    // yet, so window() would return the content itself and not the window that later holds it.
    QWidget *sheetWindow = content;
    connect(m_changeHistoryButton, &QPushButton::clicked, this, [this] {
        // The arguments are spelled out as plain pointers because their types pick the class to
        // create. They match the list that personEntryDidChange() passes to canCreate():
        // coordinator, QString, QWidget pointer, QObject pointer. Passing a QPointer or this
        // sheet's own type would no longer match.
        FamilySearchViews::showWidgetNamed(ChangeHistoryViewWidgetClassName, m_changeHistoryButton.data(),
            m_coordinator.data(), m_compareController->familySearchID(),
            sheet() ? static_cast<QWidget *>(sheet()) : nullptr, static_cast<QObject *>(this));
    });
    connect(m_discussionsButton, &QPushButton::clicked, this, [this, sheetWindow] {
        FamilySearchViews::openSheetNamed(DiscussionsViewSheetClassName, sheetWindow->window(),
            m_compareController->familySearchID(), m_coordinator.data());
    });
    connect(m_sourcesButton, &QPushButton::clicked, this, [this, sheetWindow] {
        // The two zeros are plain ints, matching the int places in the canCreate() check for this
        // sheet. Another number type would change the list and the lookup.
        FamilySearchViews::openSheetNamed(ManageSourceReferencesViewSheetClassName, sheetWindow->window(),
            m_coordinator.data(), 0, m_compareController->familySearchID(), 0,
            m_compareController->localPerson());
    });
    connect(m_manageOrdinancesButton, &QPushButton::clicked, this, [this, sheetWindow] {
        // The ordinances sheet opened from here offers no compare sheet of its own.
        FamilySearchViews::openSheetNamed(ManageEntryOrdinancesSheetClassName, sheetWindow->window(),
            m_coordinator.data(), m_compareController->familySearchID(), false);
    });
    connect(m_selectOtherPersonButton, &QPushButton::clicked, this,
        [this] { selectOtherPerson(m_selectOtherPersonButton); });
    connect(m_editLocalPersonButton, &QPushButton::clicked, this, [this] { editLocalPerson(); });
    connect(m_showPersonContextButton, &QPushButton::clicked, this,
        [this] { showPersonContext(m_showPersonContextButton); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(this); });
    return content;
}

// Connects the parts in a fixed order: controller, compare view, observers, first button states,
// and the update last, so that the view and the observers are in place before results arrive.
void FamilySearchPersonCompareViewSheet::nibDidLoad()
{
    m_compareController = new FamilySearchPersonCompareController(
        m_initialPerson, m_initialFamilySearchID, m_coordinator, this, this);
    m_compareView = ClassRegistry::create<QWidget, QWidget *, FamilySearchPersonCompareController *>(
        QLatin1String(PersonCompareViewClassName), m_compareContainer.data(), m_compareController.data());
    // The compare view is made by name and may be missing. The sheet then still opens, with an
    // empty container and working buttons.
    if (m_compareView) {
        auto *layout = new QVBoxLayout(m_compareContainer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_compareView);
        // The controller's wish to close closes the sheet.
        if (auto *view = qobject_cast<FamilySearchPersonCompareView *>(m_compareView)) {
            // The view keeps this function, so it holds a guarded pointer: if the sheet is gone
            // when the controller wants to close, the call does nothing.
            QPointer<FamilySearchPersonCompareViewSheet> self(this);
            view->setFailedTarget([self](FamilySearchPersonCompareView *) {
                if (self)
                    self->close(self);
            });
        }
    }
    m_compareController->addObserver(
        QStringLiteral("familySearchPersonEntry"), this, [this] { personEntryDidChange(); });
    m_compareController->addObserver(QStringLiteral("localPerson"), this, [this] { localPersonDidChange(); });
    // Observers report later changes only, so both handlers are run once by hand. Without this the
    // buttons would start in Qt's default enabled state.
    personEntryDidChange();
    localPersonDidChange();
    // Visibility is decided once, by the identifier the sheet was opened with;
    // personEntryDidChange() sets the enabled state and leaves visibility alone.
    if (m_initialFamilySearchID.isEmpty())
        m_changeHistoryButton->hide();
    m_helpButton->setHelpStringToDisplayInWidget(
        L("InlineHelp", "_FamilySearchPersonCompareViewSheet_HelpString"));
    m_compareController->update();
}

void FamilySearchPersonCompareViewSheet::sheetDidAppear()
{
    // Gives the controller this sheet as the window for its error sheets, so that an error shows
    // on top of the comparison it belongs to.
    if (m_compareController)
        m_compareController->setWindowForFamilySearchErrorSheets(sheet());
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchPersonCompareViewSheet"));
}

// Works out again which buttons about the FamilySearch person can be used. The entry can be null,
// for example before it has been read; discussions, sources and change history are then disabled.
void FamilySearchPersonCompareViewSheet::personEntryDidChange()
{
    const PersonFamilySearchEntry *entry = m_compareController->familySearchPersonEntry();
    // What the service keeps of a living person stays private to its contributor.
    const bool shareable =
        entry && !entry->isLiving() && m_coordinator && m_coordinator->supportsUploadingOfInformation();
    // canCreate() keeps the button disabled while no class of that name is registered with these
    // argument types. The list has to stay equal to the arguments of the matching open call in
    // manuallyCreateContentView().
    m_discussionsButton->setEnabled(shareable
        && ClassRegistry::canCreate<QObject, QString, FamilySearchCoordinator *>(
            QLatin1String(DiscussionsViewSheetClassName)));
    m_sourcesButton->setEnabled(shareable
        && ClassRegistry::canCreate<QObject, FamilySearchCoordinator *, int, QString, int, Person *>(
            QLatin1String(ManageSourceReferencesViewSheetClassName)));
    m_changeHistoryButton->setEnabled(shareable
        && ClassRegistry::canCreate<BaseFloatingWidget, FamilySearchCoordinator *, QString, QWidget *,
            QObject *>(QLatin1String(ChangeHistoryViewWidgetClassName)));
    // Asks for an identifier and not for a shareable entry, so this button can be enabled while
    // the other three are not, as with a living person. The flag given to the constructor can rule
    // it out altogether.
    m_manageOrdinancesButton->setEnabled(m_coordinator && m_coordinator->ordinancesEnabled()
        && !m_compareController->familySearchID().isEmpty() && m_allowsManagingOrdinancesSheet
        && ClassRegistry::canCreate<QObject, FamilySearchCoordinator *, QString, bool>(
            QLatin1String(ManageEntryOrdinancesSheetClassName)));
    // Called from both change handlers, because the button depends on both sides and either one
    // can change alone.
    updatePersonContextButton();
}

void FamilySearchPersonCompareViewSheet::localPersonDidChange()
{
    m_editLocalPersonButton->setEnabled(m_compareController->localPerson() != nullptr);
    updatePersonContextButton();
}

void FamilySearchPersonCompareViewSheet::updatePersonContextButton()
{
    // One side is enough: a local person without an identifier enables the button, and so does an
    // identifier without a local person. It is disabled only when both are absent.
    m_showPersonContextButton->setEnabled(
        !m_compareController->familySearchID().isEmpty() || m_compareController->localPerson());
}

void FamilySearchPersonCompareViewSheet::selectOtherPerson(QWidget *sender)
{
    // Closes the floating widget on top before a new one opens, so that repeated clicks do not
    // pile them up.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    if (!context)
        return;
    // No widget for an empty list: nobody is linked yet.
    PersonSelectionWidget *widget =
        PersonSelectionWidget::createWithPersonsToDisplay(context->allPersonsPinnedOnFamilySearch());
    if (!widget)
        return;
    widget->setObjectName(QStringLiteral("selectOtherPersonWidget"));
    // The choice is made later, when the controller may be gone. The guarded copy lets the action
    // notice that.
    QPointer<FamilySearchPersonCompareController> controller = m_compareController;
    widget->setCommitTargetAndAction(this, [controller](BaseFloatingWidget *committed) {
        // The action receives the base type. The cast holds because this action is set on a
        // PersonSelectionWidget and on nothing else.
        Person *person = static_cast<PersonSelectionWidget *>(committed)->selectedPerson();
        if (!person || !controller)
            return;
        // Both sides are set before the update. An update between the two calls would compare the
        // new identifier with the previous local person.
        controller->setFamilySearchID(person->familySearchID());
        controller->setLocalPerson(person);
        // Drops the cached entry so that the update that follows reads the newly chosen person
        // afresh.
        controller->flushPersonEntryCache();
        controller->update();
    });
    widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void FamilySearchPersonCompareViewSheet::editLocalPerson()
{
    Person *person = m_compareController ? m_compareController->localPerson() : nullptr;
    if (!person)
        return;
    QPointer<FamilySearchPersonCompareController> controller = m_compareController;
    // Closing may destroy the sheet, so the person and the controller were copied to locals first,
    // and no member is used from here on.
    close(this);
    QVariantMap request;
    request.insert(QLatin1String(MainWindowKeys::ShowEditForObjectObjectKey), kvcVariant(person));
    request.insert(
        QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject *>(controller.data())));
    // This sheet observes the same notification. If it still exists at this moment, its observer
    // calls close() once more.
    NotificationCenter::defaultCenter()->post(
        QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName), request);
}

// Chooses what the context starts from in three steps. A local person with an identifier comes
// first. If the local person has none but the controller does, the FamilySearch person is shown,
// since that side can be looked up. A local person alone comes last. With neither, no widget
// appears.
void FamilySearchPersonCompareViewSheet::showPersonContext(QWidget *sender)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    Person *person = m_compareController->localPerson();
    const QString id = m_compareController->familySearchID();
    PersonContextWidget *widget = nullptr;
    if (person && !person->familySearchID().isEmpty())
        widget = new PersonContextWidget(person, m_coordinator);
    else if (!id.isEmpty())
        widget = PersonContextWidget::withFamilySearchID(id, m_coordinator);
    else if (person)
        widget = new PersonContextWidget(person, m_coordinator);
    if (widget)
        widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}

bool FamilySearchPersonCompareViewSheet::canRestoreChangesInFamilySearchChangeHistoryView(
    FamilySearchChangeHistoryView *)
{
    // The same upload condition that personEntryDidChange() uses for its buttons; the view passed
    // in plays no part in the answer.
    return m_coordinator && m_coordinator->supportsUploadingOfInformation();
}

void FamilySearchPersonCompareViewSheet::familySearchChangeHistoryView(
    FamilySearchChangeHistoryView *, const FamilySearchPersonChangesReadJobResult &)
{
    if (!m_compareController)
        return;
    // The entry cached before the restore is out of date. Without the flush, the update could show
    // the old values again. The result passed in is not needed, because the person is read anew.
    m_compareController->flushPersonEntryCache();
    m_compareController->update();
}
