/*
 * Builds the sheet with two tabs: reserved ordinances with a three-way filter, and persons of the
 * tree who have ordinances ready to reserve. A controller, started when the sheet is about to
 * appear, reports its state through a signal that switches between the progress bar and the lists;
 * the ready list instead follows notifications from the controller's background task. Both lists
 * use a one-column model whose rows hold no data and only carry cell widgets, which are rebuilt on
 * each reload. The cells' buttons lead back into the sheet, which opens the entry sheet for one
 * person. On closing, observers go first and the controller after them.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageOrdinancesSheet.h"

#include "app/Controls/AquaSelectionInfoTableView.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

KW_REGISTER_CLASS(FamilySearchManageOrdinancesSheet, QObject, FamilySearchCoordinator *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

// Reads the "CoreFamilySearch" table, which here supplies the counts and the empty-list
// placeholders, while text() reads "FamilySearch". A key has to go through the helper of its own
// table.
QString coreText(const char *key)
{
    return L("CoreFamilySearch", key);
}

// The marks of the six ordinance types, in their order.
const char *const typeMarks[] = {"B", "C", "I", "E", "SP", "SS"};

// The name becomes the widget's object name, so it serves for lookup and is not shown. The parent
// owns the label.
QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// Sets up a list that looks like a plain column: both headers are hidden, yet they still do the
// layout. The stretched last section makes the single column fill the width, and the vertical
// header's default section size gives the rows their height of 52. Selection is off because the
// rows are operated through the buttons in their cells.
AquaSelectionInfoTableView *listView(QStandardItemModel *model, const char *name, QWidget *parent)
{
    auto *table = new AquaSelectionInfoTableView(parent);
    table->setObjectName(QLatin1String(name));
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(52);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    return table;
}

} // namespace

// MARK: Cells

FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell::
    FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell(FamilySearchManageOrdinancesSheet *sheet,
        const FamilySearchManageOrdinancesControllerReservedResult &result, QWidget *parent)
    : QWidget(parent)
    , m_manageOrdinancesSheet(sheet)
    , m_result(result)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    auto *texts = new QVBoxLayout;
    m_nameTextField = label(result.personEntry.displayFullName(), "nameTextField", this);
    QFont bold = m_nameTextField->font();
    bold.setBold(true);
    m_nameTextField->setFont(bold);
    m_birthDateTextField = label(result.personEntry.displayBirthDate(), "birthDateTextField", this);
    texts->addWidget(m_nameTextField);
    texts->addWidget(m_birthDateTextField);
    layout->addLayout(texts, 2);
    // The loop index is both the ordinance type and the position in typeMarks, so the two orders
    // must agree. Six marks are made for any person, which keeps them aligned from row to row; one
    // without a reservation is only disabled and drawn with the duller border. With types 0 and 4
    // reserved, "B" and "SP" are enabled and the other four are not.
    for (int type = 0; type < int(std::size(typeMarks)); ++type) {
        QLabel *mark = label(QLatin1String(typeMarks[type]), "ordinanceIconView", this);
        const bool reserved = result.ordinanceOfType(type) != nullptr;
        mark->setEnabled(reserved);
        mark->setAlignment(Qt::AlignCenter);
        mark->setFixedSize(28, 28);
        mark->setStyleSheet(reserved
                ? QStringLiteral("border: 1px solid palette(highlight); border-radius: 14px;")
                : QStringLiteral("border: 1px solid palette(mid); border-radius: 14px;"));
        mark->setToolTip(result.tooltipForType(type));
        m_iconViews.append(mark);
        layout->addWidget(mark);
    }
    // The date is in milliseconds since the epoch. Zero or a negative value counts as no date and
    // leaves the QDateTime invalid, so the row does not claim a reservation in 1970.
    const QDateTime reservedAt = result.earliestReservationDate > 0
        ? QDateTime::fromMSecsSinceEpoch(result.earliestReservationDate)
        : QDateTime();
    // The label is added even when its text is empty, so its share of the row's width stays taken.
    m_reservedDateTextField =
        label(reservedAt.isValid() ? text("_FamilySearchManageOrdinancesSheet_ReservedOn")
                                         .arg(QLocale().toString(reservedAt.date(), QLocale::ShortFormat))
                                   : QString(),
            "reservedDateTextField", this);
    layout->addWidget(m_reservedDateTextField, 1);
    m_furtherPersonsView = new FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView(this);
    m_furtherPersonsView->setObjectName(QStringLiteral("furtherPersonsView"));
    // Only a single sealing names its relatives: with more ordinances the row is about the person.
    FamilySearchManageOrdinancesController *controller =
        sheet ? sheet->manageOrdinancesController() : nullptr;
    // In any other case the view keeps its initial type Nothing and names nobody. The entries come
    // back by value, so the cell holds no pointers into the controller, which may be gone before
    // the cell is.
    if (result.ordinances.size() == 1 && controller) {
        const auto [type, entries] =
            FamilySearchManageOrdinancesSheetFurtherPersonsForOrdinanceView::furtherPersonsForOrdinance(
                result.ordinances.first(), [controller](const QString &id) {
                    return controller->personFamilySearchEntryForFamilySearchID(id);
                });
        m_furtherPersonsView->setType(type);
        m_furtherPersonsView->setPersonFamilySearchEntries(entries);
    }
    layout->addWidget(m_furtherPersonsView, 2);
    auto *edit = new QPushButton(text("_FamilySearchManageEntryOrdinancesSheet_Title"), this);
    edit->setObjectName(QStringLiteral("editButton"));
    // Push buttons inside a QDialog are auto-default unless told otherwise; turning that off keeps
    // the Enter key from pressing a row's button.
    edit->setAutoDefault(false);
    layout->addWidget(edit);
    connect(edit, &QPushButton::clicked, this, [this] { editOrdinancesForPersonFromReservationList(); });
}

void FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell::
    editOrdinancesForPersonFromReservationList()
{
    // Passing the cell lets openEntryOrdinancesSheet() attach the new sheet to the window this
    // cell is in.
    if (m_manageOrdinancesSheet)
        m_manageOrdinancesSheet->openEntryOrdinancesSheet(m_result.personEntry.familySearchID, this);
}

// The person may be null, since the background task knows identifiers and the lookup in the tree
// can come back empty. The row then shows only its count, and its button does nothing.
FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell::
    FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell(
        FamilySearchManageOrdinancesSheet *sheet, Person *person, int readyCount, QWidget *parent)
    : QWidget(parent)
    , m_manageOrdinancesSheet(sheet)
    , m_person(person)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    auto *texts = new QVBoxLayout;
    m_nameTextField = label(person ? person->fullName() : QString(), "nameTextField", this);
    QFont bold = m_nameTextField->font();
    bold.setBold(true);
    m_nameTextField->setFont(bold);
    m_birthDateTextField = label(person ? person->cached_birthDate() : QString(), "birthDateTextField", this);
    texts->addWidget(m_nameTextField);
    texts->addWidget(m_birthDateTextField);
    layout->addLayout(texts, 3);
    m_readyOrdinancesCountTextField =
        label(readyCountText(readyCount), "readyOrdinancesCountTextField", this);
    layout->addWidget(m_readyOrdinancesCountTextField, 2);
    m_editButton = new QPushButton(text("_FamilySearchManageEntryOrdinancesSheet_Title"), this);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_editButton->setAutoDefault(false);
    layout->addWidget(m_editButton);
    connect(m_editButton, &QPushButton::clicked, this, [this] { editOrdinancesForPersonFromReadyList(); });
}

// Gives an empty text for zero or less, the singular string without a number for 1, and for 3 the
// plural string with 3 put in its placeholder.
QString FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell::readyCountText(int count)
{
    if (count <= 0)
        return QString();
    return count == 1 ? coreText("_OrdinancesCountReadyForReserve_OneSingular")
                      : coreText("_OrdinancesCountReadyForReserve_Plural").arg(count);
}

void FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell::
    editOrdinancesForPersonFromReadyList()
{
    // The person is checked at the time of the click, not when the row was built, because the
    // model can change while the list is on screen.
    if (m_manageOrdinancesSheet && m_person && m_person->isAlive())
        m_manageOrdinancesSheet->openEntryOrdinancesSheet(m_person->familySearchID(), this);
}

// MARK: Sheet

FamilySearchManageOrdinancesSheet::FamilySearchManageOrdinancesSheet(FamilySearchCoordinator *coordinator)
    : m_coordinator(coordinator)
{
    setObjectName(QStringLiteral("FamilySearchManageOrdinancesSheet"));
    init();
    // The signal is connected here, while the controller is started only in sheetWillAppear(), so
    // the sheet sees the state changes that start() causes.
    m_controller = new FamilySearchManageOrdinancesController(coordinator, this);
    connect(m_controller, &FamilySearchManageOrdinancesController::stateChanged, this,
        &FamilySearchManageOrdinancesSheet::controllerStateDidChange);
}

// Repeats the teardown of sheetWillClose() for a sheet destroyed without closing. The observers
// capture this and must not outlive it; after a normal close the second stopController() finds no
// controller and returns.
FamilySearchManageOrdinancesSheet::~FamilySearchManageOrdinancesSheet()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    stopController();
}

void FamilySearchManageOrdinancesSheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

QString FamilySearchManageOrdinancesSheet::titleForHeader() const
{
    return text("_FamilySearchManageOrdinancesSheet_Title");
}

QWidget *FamilySearchManageOrdinancesSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchManageOrdinancesSheetContent"));
    content->resize(950, 420);
    auto *layout = new QVBoxLayout(content);
    m_progressIndictor = new QProgressBar(content);
    m_progressIndictor->setObjectName(QStringLiteral("progressIndictor"));
    // A range from 0 to 0 makes the bar a busy indicator with no percentage.
    m_progressIndictor->setRange(0, 0);
    layout->addWidget(m_progressIndictor);
    m_outerContentView = new QWidget(content);
    m_outerContentView->setObjectName(QStringLiteral("outerContentView"));
    // While hidden (loading) the lists keep their room, so the buttons stay at the bottom.
    QSizePolicy keepRoom = m_outerContentView->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_outerContentView->setSizePolicy(keepRoom);
    auto *outer = new QVBoxLayout(m_outerContentView);
    outer->setContentsMargins(0, 0, 0, 0);
    m_tabView = new QTabWidget(m_outerContentView);
    m_tabView->setObjectName(QStringLiteral("tabView"));

    auto *reservedPage = new QWidget(m_tabView);
    auto *reservedLayout = new QVBoxLayout(reservedPage);
    m_filter = new QTabBar(reservedPage);
    m_filter->setObjectName(QStringLiteral("reservedOrdinancesFilterSegmentedControl"));
    m_filter->setShape(QTabBar::RoundedNorth);
    m_filter->setDrawBase(false);
    // The position of a tab is handed to the controller as the filter type, so 0, 1 and 2 must
    // keep meaning all, reserved by me and shared. Adding or moving a tab means adapting the
    // controller's filter numbers too.
    m_filter->addTab(text("_FamilySearchManageOrdinancesSheet_FilterAll"));
    m_filter->addTab(text("_FamilySearchManageOrdinancesSheet_FilterReservedByMe"));
    m_filter->addTab(text("_FamilySearchManageOrdinancesSheet_FilterShared"));
    reservedLayout->addWidget(m_filter, 0, Qt::AlignHCenter);
    // The model supplies only the row count and the indexes on which the cell widgets are placed;
    // its items stay empty.
    m_reservedModel = new QStandardItemModel(0, 1, this);
    m_reservedTable = listView(m_reservedModel, "reservedOrdinancesTableView", reservedPage);
    reservedLayout->addWidget(m_reservedTable, 1);
    m_tabView->addTab(reservedPage, text("_FamilySearchManageOrdinancesSheet_ReservedTab"));

    auto *readyPage = new QWidget(m_tabView);
    auto *readyLayout = new QVBoxLayout(readyPage);
    m_readyModel = new QStandardItemModel(0, 1, this);
    m_readyTable = listView(m_readyModel, "personsWithReadyOrdinancesTableView", readyPage);
    readyLayout->addWidget(m_readyTable, 1);
    auto *taskRow = new QHBoxLayout;
    m_taskIndicator = new QProgressBar(readyPage);
    m_taskIndicator->setObjectName(QStringLiteral("ordinancesBackgroundTaskIsRunningProgressIndicator"));
    m_taskIndicator->setRange(0, 0);
    m_taskIndicator->setMaximumWidth(80);
    m_taskMessage = label(text("_FamilySearchManageOrdinancesSheet_SearchRunning"),
        "ordinancesBackgroundTaskIsRunningMessage", readyPage);
    m_taskNumbers = label(QString(), "ordinancesBackgroundTaskProgressNumbersMessage", readyPage);
    taskRow->addWidget(m_taskIndicator);
    taskRow->addWidget(m_taskMessage, 1);
    taskRow->addWidget(m_taskNumbers);
    readyLayout->addLayout(taskRow);
    m_tabView->addTab(readyPage, text("_FamilySearchManageOrdinancesSheet_ReadyTab"));
    outer->addWidget(m_tabView);
    layout->addWidget(m_outerContentView, 1);
    // Stays hidden until the controller reports Loaded.
    m_outerContentView->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(this); });
    // Connected after the tabs are in place, because a QTabBar already emits currentChanged when
    // its first tab is added. The filter is set before the reload, which asks the controller for
    // its results again.
    connect(m_filter, &QTabBar::currentChanged, this, [this](int segment) {
        if (m_controller)
            m_controller->setReservedResultsFilterType(segment);
        reloadReservedTable();
    });
    return content;
}

void FamilySearchManageOrdinancesSheet::sheetWillAppear()
{
    if (m_controller)
        m_controller->start();
}

void FamilySearchManageOrdinancesSheet::sheetDidAppear()
{
    NotificationCenter *center = NotificationCenter::defaultCenter();
    namespace K = FamilySearchKeys;
    for (const char *name : {K::BackgroundTaskDidUpdateResultsNotificationName,
             K::BackgroundTaskDidUpdateCompletedTasksNotificationName,
             K::BackgroundTaskDidStartNotificationName, K::BackgroundTaskDidStopNotificationName}) {
        // The object of the notification is used only as an address to compare with the
        // controller's task, so it is not dereferenced. Updates from another task are ignored.
        center->addObserver(this, QLatin1String(name), [this](const Notification &notification) {
            const QObject *task =
                static_cast<const QObject *>(notificationObjectIdentity(notification.object));
            // A notification without a task also refreshes (as the first look does).
            if (!task || (m_controller && task == m_controller->ordinancesBackgroundTask()))
                backgroundTaskDidUpdate(nullptr);
        });
    }
    // The task may have started, progressed or stopped before the observers were added, so its
    // present state is fetched once by hand.
    backgroundTaskDidUpdate(nullptr);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchManageOrdinancesSheet"));
}

void FamilySearchManageOrdinancesSheet::sheetWillClose()
{
    // The observers are removed first, so that a notification posted while the controller stops no
    // longer reloads the closing sheet.
    NotificationCenter::defaultCenter()->removeObserver(this);
    stopController();
}

// Can be called repeatedly: the pointer is cleared at the end and a null one returns at once.
// Disconnecting before stop() keeps a last state change from reaching controllerStateDidChange().
// The deletion is deferred because the call may come from within one of the controller's own
// signals.
void FamilySearchManageOrdinancesSheet::stopController()
{
    if (!m_controller)
        return;
    m_controller->disconnect(this);
    m_controller->stop();
    m_controller->deleteLater();
    m_controller = nullptr;
}

// Loading shows only the progress bar, Loaded only the lists. Failed presents the error and closes
// the sheet, and any remaining state leaves both hidden. The background task's progress does not
// pass through here.
void FamilySearchManageOrdinancesSheet::controllerStateDidChange(int state)
{
    using C = FamilySearchManageOrdinancesController;
    if (state == C::Loading) {
        m_progressIndictor->show();
        m_outerContentView->hide();
        return;
    }
    m_progressIndictor->hide();
    if (state == C::Loaded) {
        m_outerContentView->show();
        reloadReservedTable();
    } else if (state == C::Failed) {
        if (m_coordinator)
            m_coordinator->presentErrorSheetForError(m_controller->encounteredError(), nullptr, nullptr);
        // The overview closes a moment later, once the error sheet has taken the window's place.
        QPointer<FamilySearchManageOrdinancesSheet> self = this;
        // With this as its context, the timer drops the call if the sheet is destroyed within the
        // 100 milliseconds.
        QTimer::singleShot(100, this, [self] {
            if (self)
                self->close(self);
        });
    } else {
        m_outerContentView->hide();
    }
}

void FamilySearchManageOrdinancesSheet::reloadReservedTable()
{
    if (!m_controller || !m_reservedTable)
        return;
    // One copy of the results serves the row count, the placeholder and the cells, so they agree
    // with each other.
    const QList<FamilySearchManageOrdinancesControllerReservedResult> results =
        m_controller->reservedResults();
    // Going through zero rows removes the old rows together with their cell widgets, so no cell
    // from the previous filter stays behind on a row that is reused.
    m_reservedModel->setRowCount(0);
    m_reservedModel->setRowCount(int(results.size()));
    m_reservedTable->setEmptyListInformativeString(
        results.isEmpty() ? coreText("_NoReservedOrdinancesFoundPlaceholder") : QString());
    m_reservedTable->reloadData();
    // The cells come after reloadData(), since resetting a Qt item view discards its index
    // widgets. The view takes ownership of the cells, which is why they are created without a
    // parent.
    for (int row = 0; row < int(results.size()); ++row)
        m_reservedTable->setIndexWidget(m_reservedModel->index(row, 0),
            new FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell(this, results.at(row)));
}

void FamilySearchManageOrdinancesSheet::reloadReadyTable()
{
    if (!m_controller || !m_readyTable)
        return;
    FamilySearchFindPersonsForOrdinancesBackgroundTask *task = m_controller->ordinancesBackgroundTask();
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    // Without a task the list is empty. The loop below therefore runs only when there is a task,
    // and it can use the pointer without checking it again.
    const QStringList ids = task ? task->allPersonIDsWithReadyOrdinances() : QStringList();
    m_readyModel->setRowCount(0);
    m_readyModel->setRowCount(int(ids.size()));
    m_readyTable->reloadData();
    for (int row = 0; row < int(ids.size()); ++row) {
        int ready = 0;
        // Counts the ordinances whose service status maps to Ready. A person with three
        // ordinances, two of them Ready, gets a count of 2.
        for (const QVariant &ordinance : task->ordinanceResultForPersonWithFamilySearchID(ids.at(row))) {
            if (FamilySearchOrdinance::statusForServiceName(
                    ordinance.toMap().value(QStringLiteral("status")).toString())
                == FamilySearchOrdinance::Ready)
                ++ready;
        }
        Person *person = context ? context->personForFamilySearchID(ids.at(row)) : nullptr;
        m_readyTable->setIndexWidget(m_readyModel->index(row, 0),
            new FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell(this, person, ready));
    }
}

// Gives null for a row out of range: the model returns an invalid index, the view has no widget
// for it, and qobject_cast passes the null on.
FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell *
FamilySearchManageOrdinancesSheet::reservedCell(int row) const
{
    return m_reservedTable ? qobject_cast<FamilySearchManageOrdinancesSheetReservedOrdinanceTableViewCell *>(
               m_reservedTable->indexWidget(m_reservedModel->index(row, 0)))
                           : nullptr;
}

FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell *
FamilySearchManageOrdinancesSheet::readyCell(int row) const
{
    return m_readyTable ? qobject_cast<FamilySearchManageOrdinancesSheetPersonWithReadyOrdinancesTableCell *>(
               m_readyTable->indexWidget(m_readyModel->index(row, 0)))
                        : nullptr;
}

// Brings the second tab in line with the task. The argument is not used, as the task is always
// asked for through the controller.
void FamilySearchManageOrdinancesSheet::backgroundTaskDidUpdate(QObject *)
{
    reloadReadyTable();
    FamilySearchFindPersonsForOrdinancesBackgroundTask *task =
        m_controller ? m_controller->ordinancesBackgroundTask() : nullptr;
    // The placeholder saying that nothing was found appears only once the task has stopped. Until
    // then an empty list may just mean that the search has not got far enough, so the text is
    // cleared and the progress row shown.
    if (task && task->isStopped()) {
        m_readyTable->setEmptyListInformativeString(coreText("_NoReservableOrdinancesFoundPlaceholder"));
        m_taskIndicator->hide();
        m_taskMessage->hide();
        m_taskNumbers->hide();
        return;
    }
    m_readyTable->setEmptyListInformativeString(QString());
    m_taskIndicator->show();
    m_taskMessage->show();
    m_taskNumbers->show();
    // Reads "3 / 12" after 3 of 12 tasks. While there is no task it reads "0 / 0", and the row
    // looks like a search about to begin.
    m_taskNumbers->setText(QStringLiteral("%1 / %2")
                               .arg(task ? task->completedNumberOfTasks() : 0)
                               .arg(task ? task->totalNumberOfTasks() : 0));
}

// Does nothing for a person without an identifier, or once stopController() has run, because the
// coordinator is taken from the controller. The last argument allows the compare sheet to be
// opened from the entry sheet. Without a starting widget, this sheet's own window is the parent.
void FamilySearchManageOrdinancesSheet::openEntryOrdinancesSheet(const QString &familySearchID, QWidget *from)
{
    if (familySearchID.isEmpty() || !m_controller)
        return;
    auto *entry =
        new FamilySearchManageEntryOrdinancesSheet(m_controller->coordinator(), familySearchID, true);
    entry->openAsSheetModalForWindow(from ? from->window() : sheet());
}
