/*
 * Shows where a person stands with FamilySearch and offers the actions that fit that state. A host
 * widget listens to a status controller: a change of state picks one sub-view class and swaps it
 * in, while a change of information only makes the sub-view on show read its numbers again.
 * Sub-views store no controller but ask the host for it, so one that outlives a change of
 * controller talks to the new one. Their constructors build widgets and connections, and
 * updateView, run by the host right after a sub-view is shown, fills in what can change. Clicks
 * either call the controller or open a sheet or popover by class name, and many buttons are
 * enabled only if ClassRegistry can create that class with those argument types.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

// The text behind the key has to hold a %1, which arg replaces with the number: a text of "%1
// sources" and n = 3 would give "3 sources". Without the placeholder Qt leaves the text as it is
// and the number is lost.
QString count(const char *key, qsizetype n)
{
    return text(key).arg(n);
}

// The stretch in front takes the free width, so the buttons sit together at the end of the row in
// the order of the list. The layout is made without a parent: the caller has to add it to another
// layout, which then owns it.
QHBoxLayout *buttonRow(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

// QWidget::font() cannot be changed in place, so the font is copied, made bold and set again. The
// object name is the same in each sub-view that has a headline, so a lookup by name has to start
// at the sub-view.
QLabel *headline(QWidget *parent, const char *key)
{
    auto *label = new QLabel(text(key), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setObjectName(QStringLiteral("headline"));
    return label;
}

} // namespace

// MARK: The status view

FamilySearchPersonStatusView::FamilySearchPersonStatusView(
    QWidget *windowForSheets, const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_windowForSheets(windowForSheets)
{
    setObjectName(QStringLiteral("FamilySearchPersonStatusView"));
    setGeometry(frame);
}

// Passing null cuts the connections before the members go, so no signal of a controller that lives
// longer reaches a half-destroyed view. The call also runs updateForState, which finds no state to
// show and returns before it would call the delegate.
FamilySearchPersonStatusView::~FamilySearchPersonStatusView()
{
    setFamilySearchPersonStatusController(nullptr);
}

// Accepts null, which empties the view. The previous controller is only disconnected, not deleted
// here, so its lifetime is the caller's matter.
void FamilySearchPersonStatusView::setFamilySearchPersonStatusController(
    FamilySearchPersonStatusController *controller)
{
    // exchange empties the member list while the old connections are walked, so the list holds
    // only connections to the current controller afterwards and a second call does not meet old
    // handles.
    for (const QMetaObject::Connection &connection : std::exchange(m_connections, {}))
        disconnect(connection);
    m_controller = controller;
    if (controller) {
        m_connections.append(connect(controller, &FamilySearchPersonStatusController::stateChanged, this,
            &FamilySearchPersonStatusView::updateForState));
        // Counts come after the state: the sub-view on show reads them again.
        m_connections.append(
            connect(controller, &FamilySearchPersonStatusController::informationChanged, this, [this] {
                if (m_currentView)
                    m_currentView->updateView();
            }));
    }
    // The controller may have reached its state before it was set here, and no signal would come
    // for that. This call shows that state at once, or removes the sub-view if the controller is
    // null.
    updateForState();
}

// Works in two steps: the state gives the class of the sub-view, then the class is compared with
// the sub-view on show. Only a different class leads to a new widget, so a repeated signal for the
// same kind of state costs one updateView.
void FamilySearchPersonStatusView::updateForState()
{
    const int state = m_controller ? m_controller->state() : FamilySearchPersonStatusController::None;
    using S = FamilySearchPersonStatusController;
    // Stays null for None and for a state without a case below, which leaves the host with no
    // sub-view at all.
    const QMetaObject *kind = nullptr;
    switch (state) {
    case S::Processing:
        kind = &ProcessingFamilySearchStatusSubView::staticMetaObject;
        break;
    case S::NotFound:
        kind = &NotFoundFamilySearchStatusSubView::staticMetaObject;
        break;
    // Both states use the same class, which has a line of its own for the ID the person was merged
    // into. Going from Pinned to PinnedAndMerged therefore keeps the widget and only refreshes it.
    case S::Pinned:
    case S::PinnedAndMerged:
        kind = &PinnedFamilySearchStatusSubView::staticMetaObject;
        break;
    case S::PinnedAndUpdated:
        kind = &PinnedAndUpdatedFamilySearchStatusSubView::staticMetaObject;
        break;
    case S::MatchQueryResultsAvailable:
        kind = &MatchQueryResultsFamilySearchStatusSubView::staticMetaObject;
        break;
    default:
        break;
    }
    // metaObject() gives the class of the actual object, so one pointer comparison is enough. It
    // is never null, so a null kind cannot match here and goes on to the removal below.
    if (m_currentView && m_currentView->metaObject() == kind) {
        m_currentView->updateView();
        return;
    }
    // deleteLater keeps the old sub-view alive until control is back in the event loop, so a click
    // handler of one of its buttons that led here can still finish. Hiding it first takes it off
    // the screen in the meantime.
    if (m_currentView) {
        m_currentView->hide();
        m_currentView->deleteLater();
        m_currentView = nullptr;
    }
    // With nothing to show, the host keeps its last size and the delegate is not told.
    if (!kind)
        return;
    // This chain has to name the same classes as the switch above. The last branch takes whatever
    // is left, so a class added only to the switch would come out as the list of matches.
    BaseFamilySearchPersonStatusSubView *view = nullptr;
    if (kind == &ProcessingFamilySearchStatusSubView::staticMetaObject)
        view = new ProcessingFamilySearchStatusSubView(this);
    else if (kind == &NotFoundFamilySearchStatusSubView::staticMetaObject)
        view = new NotFoundFamilySearchStatusSubView(this);
    else if (kind == &PinnedFamilySearchStatusSubView::staticMetaObject)
        view = new PinnedFamilySearchStatusSubView(this);
    else if (kind == &PinnedAndUpdatedFamilySearchStatusSubView::staticMetaObject)
        view = new PinnedAndUpdatedFamilySearchStatusSubView(this);
    else
        view = new MatchQueryResultsFamilySearchStatusSubView(this);
    m_currentView = view;
    // The order matters: the constructors set a fixed size, so view->size() is right before any
    // layout has run, and the host takes that size before the delegate is told. Going from
    // Processing to the matches, the delegate hears 600 by 320 instead of 320 by 90. A child added
    // to a parent already on screen stays hidden until show() is called.
    view->move(0, 0);
    resize(view->size());
    view->show();
    if (m_delegate)
        m_delegate->familySearchPersonStatusViewDidChangeSizeTo(this, size());
    view->updateView();
}

// MARK: Sub-views

BaseFamilySearchPersonStatusSubView::BaseFamilySearchPersonStatusSubView(
    FamilySearchPersonStatusView *statusView)
    : QWidget(statusView)
    , m_statusView(statusView)
{
}

// Looked up again at each call and null once the status view has no controller. A new controller
// in the same kind of state keeps the sub-view, so a pointer stored at construction would go
// stale.
FamilySearchPersonStatusController *BaseFamilySearchPersonStatusSubView::controller() const
{
    return m_statusView ? m_statusView->familySearchPersonStatusController() : nullptr;
}

Person *BaseFamilySearchPersonStatusSubView::statusPerson() const
{
    return controller() ? controller()->person() : nullptr;
}

FamilySearchCoordinator *BaseFamilySearchPersonStatusSubView::coordinator() const
{
    return controller() ? controller()->coordinator() : nullptr;
}

// The arguments after the window have the types the compare buttons check with canCreate: Person
// *, QString, FamilySearchCoordinator *, bool. The call and those checks have to change together,
// or a button could be enabled for a sheet that cannot be made from these arguments.
void BaseFamilySearchPersonStatusSubView::openCompareSheetWithPersonAndFamilySearchID(
    Person *person, const QString &familySearchID)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
        m_statusView ? m_statusView->windowForSheets() : nullptr, person, familySearchID, coordinator(),
        true);
}

// Parents the button to the sub-view but does not place it; the caller has to put it into a
// layout. Switching autoDefault off keeps the Return key from pressing the button when the view
// sits in a dialog, where Qt turns it on by default.
QPushButton *BaseFamilySearchPersonStatusSubView::addButton(const QString &name, const QString &title)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel *BaseFamilySearchPersonStatusSubView::addLabel(const QString &name, const QString &content)
{
    auto *label = new QLabel(content, this);
    label->setObjectName(name);
    return label;
}

// Makes a new button at each call, for the sub-views without a linked ID. Whether it is enabled is
// settled here once, as it depends only on the registry, so updateView has no need to touch it.
// The popover gets the clicked button as its sender.
QPushButton *BaseFamilySearchPersonStatusSubView::pinToFamilySearchIDButton()
{
    QPushButton *button =
        addButton(QStringLiteral("pinToFamilySearchIDButton"), text("_PinToFamilySearchIDButton"));
    button->setEnabled(ClassRegistry::canCreate<BaseFloatingWidget, FamilySearchCoordinator *, Person *>(
        QLatin1String(FamilySearchViewNames::PinToSpecificFamilySearchIDViewWidgetClassName)));
    connect(button, &QPushButton::clicked, this, [this, button] { pinToFamilySearchID(button); });
    return button;
}

void BaseFamilySearchPersonStatusSubView::pinToFamilySearchID(QWidget *sender)
{
    if (!controller())
        return;
    FamilySearchViews::showWidgetNamed(FamilySearchViewNames::PinToSpecificFamilySearchIDViewWidgetClassName,
        sender, coordinator(), statusPerson());
}

ProcessingFamilySearchStatusSubView::ProcessingFamilySearchStatusSubView(
    FamilySearchPersonStatusView *statusView)
    : BaseFamilySearchPersonStatusSubView(statusView)
{
    setObjectName(QStringLiteral("ProcessingFamilySearchStatusSubView"));
    setFixedSize(320, 90);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(addLabel(QStringLiteral("messageTextField"), text("_FamilySearchStatus_Processing")));
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // No range: the indicator runs until the answer comes.
    m_progressIndicator->setRange(0, 0);
    // Without a range there is no percentage to show.
    m_progressIndicator->setTextVisible(false);
    layout->addWidget(m_progressIndicator);
}

// The pin and search buttons depend only on registered classes and are settled here; the upload
// button and the one for rejected matches depend on the person and the account, so updateView sets
// them.
NotFoundFamilySearchStatusSubView::NotFoundFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView)
    : BaseFamilySearchPersonStatusSubView(statusView)
{
    setObjectName(QStringLiteral("NotFoundFamilySearchStatusSubView"));
    setFixedSize(460, 150);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headline(this, "_FamilySearchStatus_NotFound_Headline"));
    QLabel *message = addLabel(QStringLiteral("messageTextField"), text("_FamilySearchStatus_NotFound_Text"));
    message->setWordWrap(true);
    layout->addWidget(message, 1);
    m_pinButton = pinToFamilySearchIDButton();
    m_uploadPersonButton = addButton(QStringLiteral("uploadPersonButton"), text("_UploadPersonButton"));
    // The handlers check the controller at the click, not at construction: after the host's
    // controller is set to null, this sub-view still exists until its deferred deletion.
    connect(m_uploadPersonButton, &QPushButton::clicked, this, [this] {
        if (controller())
            controller()->uploadPersonToFamilySearch();
    });
    m_searchButton = addButton(QStringLiteral("searchButton"), text("_SearchButton"));
    m_searchButton->setEnabled(
        ClassRegistry::canCreate<BaseFloatingWidget, FamilySearchCoordinator *, Person *, QWidget *>(
            QLatin1String(FamilySearchViewNames::QuickSearchViewWidgetClassName)));
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        if (controller())
            FamilySearchViews::showWidgetNamed(FamilySearchViewNames::QuickSearchViewWidgetClassName,
                m_searchButton, coordinator(), statusPerson(), this->statusView()->windowForSheets());
    });
    m_removeRejectedMatchResultsButton =
        addButton(QStringLiteral("removeRejectedMatchResultsButton"), text("_RemoveRejectedResultsButton"));
    connect(m_removeRejectedMatchResultsButton, &QPushButton::clicked, this, [this] {
        if (controller())
            controller()->resetAllMatchResults();
    });
    layout->addLayout(
        buttonRow({m_removeRejectedMatchResultsButton, m_searchButton, m_pinButton, m_uploadPersonButton}));
}

// A null person disables the first button and a null coordinator the second, so this needs no
// early return when there is no controller.
void NotFoundFamilySearchStatusSubView::updateView()
{
    // Read at every update: rejecting every match turns a view of matches into this one, and the
    // rejected matches are only there afterwards.
    Person *person = statusPerson();
    m_removeRejectedMatchResultsButton->setEnabled(
        person && person->hasFamilySearchIDsMarkedAsBadPersonPatches());
    m_uploadPersonButton->setEnabled(coordinator() && coordinator()->supportsUploadingOfInformation());
}

// Lays out the ID line, the line for a merge, a grid with one row per kind of information, and the
// row of actions. The count fields start empty and the merge line blank; updateView fills them and
// decides which buttons can be used.
PinnedFamilySearchStatusSubView::PinnedFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView)
    : BaseFamilySearchPersonStatusSubView(statusView)
{
    setObjectName(QStringLiteral("PinnedFamilySearchStatusSubView"));
    setFixedSize(480, 270);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(headline(this, "_FamilySearchStatus_Pinned_Headline"));
    m_familySearchIDTextField = addLabel(QStringLiteral("familySearchIDTextField"));
    m_familySearchIDTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_familySearchIDTextField, 1);
    layout->addLayout(top);
    m_mergedTextField = addLabel(QStringLiteral("mergedTextField"));
    m_mergedTextField->setWordWrap(true);
    layout->addWidget(m_mergedTextField);

    auto *grid = new QGridLayout;
    int row = 0;
    // Fills one row of the grid and then steps to the next: button in column 0, count in column 1,
    // extra text in column 2. A null field leaves its cell empty but the row still counts: the
    // change history takes row 4 without a count, and the ordinances follow in row 5.
    const auto line = [&](QPushButton *button, QLabel *countField, QLabel *extra = nullptr) {
        button->setMinimumWidth(170);
        grid->addWidget(button, row, 0);
        if (countField)
            grid->addWidget(countField, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    using namespace FamilySearchViewNames;
    m_recordHintsButton = addButton(QStringLiteral("recordHintsButton"), text("_RecordHintsButton"));
    m_recordHintsCountTextField = addLabel(QStringLiteral("recordHintsCountTextField"));
    line(m_recordHintsButton, m_recordHintsCountTextField);
    m_discussionsButton = addButton(QStringLiteral("discussionsButton"), text("_DiscussionsButton"));
    m_discussionsCountTextField = addLabel(QStringLiteral("discussionsCountTextField"));
    m_discussionsHelpTextField = addLabel(QStringLiteral("discussionsHelpTextField"));
    m_discussionsHelpTextField->setWordWrap(true);
    line(m_discussionsButton, m_discussionsCountTextField, m_discussionsHelpTextField);
    m_possibleDuplicatesButton =
        addButton(QStringLiteral("possibleDuplicatesButton"), text("_PossibleDuplicatesButton"));
    m_possibleDuplicatesCountTextField = addLabel(QStringLiteral("possibleDuplicatesCountTextField"));
    line(m_possibleDuplicatesButton, m_possibleDuplicatesCountTextField);
    m_sourcesButton = addButton(QStringLiteral("sourcesButton"), text("_SourcesButton"));
    m_sourcesCountTextField = addLabel(QStringLiteral("sourcesCountTextField"));
    line(m_sourcesButton, m_sourcesCountTextField);
    m_changeHistoryButton = addButton(QStringLiteral("changeHistoryButton"), text("_ChangeHistoryButton"));
    line(m_changeHistoryButton, nullptr);
    m_ordinancesButton = addButton(QStringLiteral("ordinancesButton"), text("_OrdinancesButton"));
    m_readyOrdinancesTextField = addLabel(QStringLiteral("readyOrdinancesTextField"));
    line(m_ordinancesButton, m_readyOrdinancesTextField);
    // Column 2 takes the spare width, so the counts stay close to their buttons. Only the
    // discussions have a widget there, a help text that wraps.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    m_unpinButton = addButton(QStringLiteral("unpinButton"), text("_UnpinButton"));
    m_compareButton = addButton(QStringLiteral("compareButton"), text("_CompareButton"));
    m_webPageButton = addButton(QStringLiteral("webPageButton"), text("_OpenOnFamilySearchButton"));
    m_downloadButton = addButton(QStringLiteral("downloadButton"), text("_DownloadRelativesButton"));
    layout->addLayout(buttonRow({m_downloadButton, m_webPageButton, m_unpinButton, m_compareButton}));

    // Read once and captured by the handlers below, whereas controller, coordinator and person are
    // fetched at the moment of the click.
    QWidget *window = statusView->windowForSheets();
    connect(m_recordHintsButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::openSheetNamed(
            ShowRecordsSheetClassName, window, coordinator(), familySearchID(), statusPerson());
    });
    connect(m_discussionsButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::openSheetNamed(
            DiscussionsViewSheetClassName, window, familySearchID(), coordinator());
    });
    // The popover gets the duplicates known at the click, or an empty list if the controller is
    // gone.
    connect(m_possibleDuplicatesButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::showWidgetNamed(PossiblePersonMatchesViewWidgetClassName,
            m_possibleDuplicatesButton, coordinator(), statusPerson(),
            controller() ? controller()->matchJobResults() : QList<FamilySearchMatchResult>(), window);
    });
    // The literal zeros have the type int, which fits the argument list updateView checks for this
    // sheet: FamilySearchCoordinator *, int, QString, int, Person *.
    connect(m_sourcesButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::openSheetNamed(ManageSourceReferencesViewSheetClassName, window, coordinator(), 0,
            familySearchID(), 0, statusPerson());
    });
    // The cast gives the last argument the type QObject *, as in the check in updateView. A bare
    // nullptr would have the type std::nullptr_t instead.
    connect(m_changeHistoryButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::showWidgetNamed(ChangeHistoryViewWidgetClassName, m_changeHistoryButton,
            coordinator(), familySearchID(), window, static_cast<QObject *>(nullptr));
    });
    connect(m_ordinancesButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::openSheetNamed(
            ManageEntryOrdinancesSheetClassName, window, coordinator(), familySearchID(), true);
    });
    connect(m_downloadButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::openSheetNamed(
            AutoDownloadPersonsSheetClassName, window, statusPerson(), familySearchID(), coordinator());
    });
    connect(m_unpinButton, &QPushButton::clicked, this, [this] { unpinPerson(m_unpinButton); });
    connect(m_compareButton, &QPushButton::clicked, this, [this] {
        if (controller())
            openCompareSheetWithPersonAndFamilySearchID(statusPerson(), familySearchID());
    });
    connect(m_webPageButton, &QPushButton::clicked, this, [this] { openOnFamilySearchOrg(); });
}

// Empty when there is no person, so callers can pass it on without a check of their own.
QString PinnedFamilySearchStatusSubView::familySearchID() const
{
    Person *person = statusPerson();
    return person ? person->familySearchID() : QString();
}

// Refreshes every count and button from the controller. With no controller or no coordinator it
// returns at once and leaves the fields as they were. Where a button needs both data and a
// registered class, the data is tested first.
void PinnedFamilySearchStatusSubView::updateView()
{
    FamilySearchPersonStatusController *status = controller();
    FamilySearchCoordinator *account = coordinator();
    if (!status || !account)
        return;
    using namespace FamilySearchViewNames;
    m_familySearchIDTextField->setText(familySearchID());
    m_mergedTextField->setText(status->mergedIntoFamilySearchID().isEmpty()
            ? QString()
            : text("_FamilySearchStatus_MergedInto").arg(status->mergedIntoFamilySearchID()));
    // A hidden label takes no room in the layout, so a person who was not merged gets no gap above
    // the grid.
    m_mergedTextField->setVisible(!status->mergedIntoFamilySearchID().isEmpty());

    const bool hasHints = !status->recordMatchQueryResults().isEmpty();
    m_recordHintsButton->setEnabled(hasHints
        && ClassRegistry::canCreate<QObject, FamilySearchCoordinator *, QString, Person *>(
            QLatin1String(ShowRecordsSheetClassName)));
    // Three cases: no hints clears the field, the preference counts only the hints with status 1,
    // and otherwise all are counted. With five hints, two of them with status 1, the field tells 2
    // with the preference on and 5 with it off. The button follows the full list, so it stays
    // usable even if the field tells 0.
    if (!hasHints)
        m_recordHintsCountTextField->clear();
    else if (UserDefaults::standardUserDefaults()->boolForKey(
                 QLatin1String(FamilySearchStatusKeys::OnlyShowPendingRecordMatchesCountKey)))
        m_recordHintsCountTextField->setText(
            count("_PendingRecordHintsCount", status->recordMatchQueryResultsWithStatus(1).size()));
    else
        m_recordHintsCountTextField->setText(
            count("_RecordHintsCount", status->recordMatchQueryResults().size()));

    const bool discussions = status->discussionsAllowed();
    m_discussionsButton->setEnabled(discussions
        && ClassRegistry::canCreate<QObject, QString, FamilySearchCoordinator *>(
            QLatin1String(DiscussionsViewSheetClassName)));
    if (discussions) {
        m_discussionsCountTextField->setText(
            count("_DiscussionsCount", status->discussionReferenceIDs().size()));
    } else {
        m_discussionsHelpTextField->setText(text("_DiscussionsNotAllowedHelpText"));
        m_discussionsCountTextField->clear();
    }
    // Unlike the hints, duplicates and sources show their count even when it is zero.
    m_possibleDuplicatesCountTextField->setText(count("_DuplicatesCount", status->matchJobResults().size()));
    m_sourcesCountTextField->setText(count("_SourcesCount", status->sourceReferenceReadJobResults().size()));
    m_possibleDuplicatesButton->setEnabled(!status->matchJobResults().isEmpty()
        && ClassRegistry::canCreate<BaseFloatingWidget, FamilySearchCoordinator *, Person *,
            QList<FamilySearchMatchResult>, QWidget *>(
            QLatin1String(PossiblePersonMatchesViewWidgetClassName)));
    m_changeHistoryButton->setEnabled(status->changeHistoryAvailable()
        && ClassRegistry::canCreate<BaseFloatingWidget, FamilySearchCoordinator *, QString, QWidget *,
            QObject *>(QLatin1String(ChangeHistoryViewWidgetClassName)));
    // Depends on whether sources are allowed, not on how many there are, so the sheet can be
    // opened for a person with none.
    m_sourcesButton->setEnabled(status->sourcesAllowed()
        && ClassRegistry::canCreate<QObject, FamilySearchCoordinator *, int, QString, int, Person *>(
            QLatin1String(ManageSourceReferencesViewSheetClassName)));
    // The account decides whether ordinances can be opened at all. The number of ready ones is
    // only shown: at zero the button stays enabled.
    if (account->ordinancesEnabled()) {
        m_ordinancesButton->setEnabled(
            ClassRegistry::canCreate<QObject, FamilySearchCoordinator *, QString, bool>(
                QLatin1String(ManageEntryOrdinancesSheetClassName)));
        m_readyOrdinancesTextField->setText(
            count("_ReadyOrdinancesCount", status->readyOrdinancesResults().size()));
    } else {
        m_ordinancesButton->setEnabled(false);
        m_readyOrdinancesTextField->clear();
    }
    m_downloadButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *>(
            QLatin1String(AutoDownloadPersonsSheetClassName)));
    // An empty URL means there is no page to open; openOnFamilySearchOrg builds the same URL again
    // at the click.
    m_webPageButton->setEnabled(
        !account->urlLinkForFamilySearchPersonOnFamilySearchUserWebSite(familySearchID()).isEmpty());
    m_compareButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(PersonCompareViewSheetClassName)));
}

// Shared by the two sub-views for a linked person. Nothing is unlinked here: the call only sets up
// the question, and the answer arrives later in the commit action.
void BaseFamilySearchPersonStatusSubView::unpinPerson(QWidget *sender)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *alert = new AlertBoxWidget(300);
    alert->setObjectName(QStringLiteral("UnpinPersonAlert"));
    alert->setAlertTextHeadline(text("_UnpinPersonAlertHeadline"));
    alert->setAlertTextString(text("_UnpinPersonAlertText"));
    alert->addButtonWithTitle(text("_UnpinButton"), 0);
    alert->addButtonWithTitle(L("CoreCommon", "_Common_CancelButton"), 1);
    // Holds on to the controller that was current when the question was asked, so the answer
    // cannot reach another one set in the meantime. If that controller is deleted while the alert
    // is open, the pointer turns null and the answer does nothing.
    QPointer<FamilySearchPersonStatusController> status = controller();
    // The tags given to the buttons above tell the answers apart: 0 unlinks, 1 is Cancel and
    // changes nothing.
    alert->setCommitTargetAndAction(this, [status](BaseFloatingWidget *widget) {
        if (status && static_cast<AlertBoxWidget *>(widget)->lastButtonClickedTag() == 0)
            status->unpinPerson();
    });
    alert->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}

// The ID may have changed since the button was enabled, so the URL is tested again before it goes
// to the browser.
void PinnedFamilySearchStatusSubView::openOnFamilySearchOrg()
{
    if (!coordinator())
        return;
    const QUrl url = coordinator()->urlLinkForFamilySearchPersonOnFamilySearchUserWebSite(familySearchID());
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

PinnedAndUpdatedFamilySearchStatusSubView::PinnedAndUpdatedFamilySearchStatusSubView(
    FamilySearchPersonStatusView *statusView)
    : BaseFamilySearchPersonStatusSubView(statusView)
{
    setObjectName(QStringLiteral("PinnedAndUpdatedFamilySearchStatusSubView"));
    setFixedSize(480, 160);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(headline(this, "_FamilySearchStatus_PinnedAndUpdated_Headline"));
    m_familySearchIDTextField = addLabel(QStringLiteral("familySearchIDTextField"));
    m_familySearchIDTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_familySearchIDTextField, 1);
    layout->addLayout(top);
    QLabel *message =
        addLabel(QStringLiteral("messageTextField"), text("_FamilySearchStatus_PinnedAndUpdated_Text"));
    message->setWordWrap(true);
    layout->addWidget(message, 1);
    m_unpinButton = addButton(QStringLiteral("unpinButton"), text("_UnpinButton"));
    m_compareButton = addButton(QStringLiteral("compareButton"), text("_CompareButton"));
    m_downloadButton = addButton(QStringLiteral("downloadButton"), text("_DownloadRelativesButton"));
    m_setVersionToCurrentButton =
        addButton(QStringLiteral("setVersionToCurrentButton"), text("_MarkAsCurrentButton"));
    layout->addLayout(
        buttonRow({m_downloadButton, m_unpinButton, m_compareButton, m_setVersionToCurrentButton}));
    QWidget *window = statusView->windowForSheets();
    // Unlinking asks first, as from the linked view: the link is the user's work.
    connect(m_unpinButton, &QPushButton::clicked, this, [this] { unpinPerson(m_unpinButton); });
    // The person comes from the controller, so a non-null person already proves that there is one.
    connect(m_compareButton, &QPushButton::clicked, this, [this] {
        if (Person *person = statusPerson())
            openCompareSheetWithPersonAndFamilySearchID(person, person->familySearchID());
    });
    connect(m_downloadButton, &QPushButton::clicked, this, [this, window] {
        FamilySearchViews::openSheetNamed(FamilySearchViewNames::AutoDownloadPersonsSheetClassName, window,
            statusPerson(), statusPerson() ? statusPerson()->familySearchID() : QString(), coordinator());
    });
    connect(m_setVersionToCurrentButton, &QPushButton::clicked, this, [this] {
        if (controller())
            controller()->setVersionToCurrent();
    });
}

// Only the ID and the two buttons that open sheets are set here. Unlinking and marking as current
// need no registered class and stay enabled.
void PinnedAndUpdatedFamilySearchStatusSubView::updateView()
{
    Person *person = statusPerson();
    m_familySearchIDTextField->setText(person ? person->familySearchID() : QString());
    m_downloadButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *>(
            QLatin1String(FamilySearchViewNames::AutoDownloadPersonsSheetClassName)));
    m_compareButton->setEnabled(
        ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(FamilySearchViewNames::PersonCompareViewSheetClassName)));
}

// Shows the candidates in a table whose model reads its rows back from this object through the
// data source methods. The buttons that act on one candidate follow the selection; rejecting all
// works on the whole list.
MatchQueryResultsFamilySearchStatusSubView::MatchQueryResultsFamilySearchStatusSubView(
    FamilySearchPersonStatusView *statusView)
    : BaseFamilySearchPersonStatusSubView(statusView)
{
    setObjectName(QStringLiteral("MatchQueryResultsFamilySearchStatusSubView"));
    setFixedSize(600, 320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headline(this, "_FamilySearchStatus_Matches_Headline"));
    m_tableView = new AquaSelectionTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The identifiers on the left are the ones tableViewObjectValue compares with; one it does not
    // know gives an empty cell. The order here also fixes the column numbers used for the widths
    // below.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("score"), text("_MatchColumn_Score")},
            {QStringLiteral("name"), text("_MatchColumn_Name")},
            {QStringLiteral("birthDate"), text("_MatchColumn_BirthDate")},
            {QStringLiteral("deathDate"), text("_MatchColumn_DeathDate")}},
        this);
    // The model has to be set before the header and the selection are touched: resize modes apply
    // to sections that exist, and setModel gives the table a new selection model, so an earlier
    // connection to selectionChanged would be lost.
    m_tableView->setModel(m_model);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name takes what the fixed columns leave: score, birth and death use 60 + 120 + 120 = 300
    // of the table's width.
    m_tableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tableView->setColumnWidth(0, 60);
    m_tableView->setColumnWidth(2, 120);
    m_tableView->setColumnWidth(3, 120);
    layout->addWidget(m_tableView, 1);
    QPushButton *pin = pinToFamilySearchIDButton();
    m_rejectAllButton = addButton(QStringLiteral("rejectAllButton"), text("_RejectAllButton"));
    m_detailsButton = addButton(QStringLiteral("detailsButton"), text("_DetailsButton"));
    m_compareButton = addButton(QStringLiteral("compareButton"), text("_CompareButton"));
    m_matchButton = addButton(QStringLiteral("matchButton"), text("_PinButton"));
    layout->addLayout(buttonRow({m_rejectAllButton, pin, m_detailsButton, m_compareButton, m_matchButton}));
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { updateSelectionButtons(); });
    connect(m_rejectAllButton, &QPushButton::clicked, this, [this] {
        if (controller())
            controller()->rejectAllMatchResultsAsBadMatches();
    });
    connect(m_matchButton, &QPushButton::clicked, this, [this] {
        if (const FamilySearchMatchResult *result = selectedResult(); result && controller())
            controller()->pinPersonToMatchedPersonEntry(result->personEntry);
    });
    connect(m_compareButton, &QPushButton::clicked, this, [this] {
        if (const FamilySearchMatchResult *result = selectedResult(); result && controller())
            openCompareSheetWithPersonAndFamilySearchID(statusPerson(), result->personEntry.familySearchID);
    });
    connect(m_detailsButton, &QPushButton::clicked, this, [this] {
        const FamilySearchMatchResult *result = selectedResult();
        if (!result)
            return;
        // The details go at the cursor over the window: this popover closes first, and a popover
        // hanging from its table would close with it.
        const QString id = result->personEntry.familySearchID;
        FamilySearchCoordinator *familySearch = coordinator();
        QWidget *anchor = this->statusView() ? this->statusView()->windowForSheets() : nullptr;
        BaseFloatingWidget::closeCurrentTopmostWidget();
        if (BaseFloatingWidget *widget =
                ClassRegistry::create<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                    QLatin1String(FamilySearchViewNames::PersonDetailsWidgetClassName), id, familySearch))
            widget->showAtCursorPositionInView(anchor ? anchor : m_tableView);
    });
    // Comes last because it uses all four buttons and the table. The list is still empty here, so
    // they start disabled.
    updateSelectionButtons();
}

// The list is replaced before the reload, since the model reads the rows from it. Qt's selection
// model sends no selectionChanged when a model is reset, so the buttons are updated by hand. A
// pointer from selectedResult taken before this call must not be used after it.
void MatchQueryResultsFamilySearchStatusSubView::setMatchQueryResults(
    const QList<FamilySearchMatchResult> &results)
{
    m_matchQueryResults = results;
    m_model->reloadData();
    updateSelectionButtons();
}

// Without a controller the rows on show stay as they are.
void MatchQueryResultsFamilySearchStatusSubView::updateView()
{
    if (controller())
        setMatchQueryResults(controller()->matchQueryResults());
}

int MatchQueryResultsFamilySearchStatusSubView::numberOfRowsInTableView() const
{
    return int(m_matchQueryResults.size());
}

QVariant MatchQueryResultsFamilySearchStatusSubView::tableViewObjectValue(
    const QString &column, int row) const
{
    // A row outside the list gives an empty value instead of reading past its end.
    if (row < 0 || row >= m_matchQueryResults.size())
        return QVariant();
    const FamilySearchMatchResult &result = m_matchQueryResults.at(row);
    // Two decimals as text: a score of 3.14159 shows as "3.14".
    if (column == QLatin1String("score"))
        return QString::number(result.score, 'f', 2);
    if (column == QLatin1String("name"))
        return result.personEntry.displayFullName();
    if (column == QLatin1String("birthDate"))
        return result.personEntry.displayBirthDate();
    if (column == QLatin1String("deathDate"))
        return result.personEntry.displayDeathDate();
    return QVariant();
}

// Returns a pointer into m_matchQueryResults, or null without a selection; it is valid only until
// the list is replaced. selectedRows lists only rows selected in all their columns, and single
// selection allows one at most. The range check covers a selected row that a shorter list no
// longer has.
const FamilySearchMatchResult *MatchQueryResultsFamilySearchStatusSubView::selectedResult() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    return row >= 0 && row < m_matchQueryResults.size() ? &m_matchQueryResults.at(row) : nullptr;
}

// Runs at construction, at each change of selection and after a new list. Matching needs only a
// selected row, comparing and details need a registered class as well, and rejecting all needs no
// selection, just a list that is not empty.
void MatchQueryResultsFamilySearchStatusSubView::updateSelectionButtons()
{
    const bool selected = selectedResult() != nullptr;
    m_matchButton->setEnabled(selected);
    m_compareButton->setEnabled(selected
        && ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(FamilySearchViewNames::PersonCompareViewSheetClassName)));
    m_detailsButton->setEnabled(selected
        && ClassRegistry::canCreate<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
            QLatin1String(FamilySearchViewNames::PersonDetailsWidgetClassName)));
    m_rejectAllButton->setEnabled(!m_matchQueryResults.isEmpty());
}
