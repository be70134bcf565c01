/*
 * Shows the change log in a tree view and keeps it in step with filter, search text and database.
 * Every path that changes the filter ends in rebuildFilterPredicate, which hands the model a
 * predicate and fetches. Changes in the context instead start a short timer whose refresh fetches
 * while keeping open rows and scroll position. Open rows and scroll position are also stored in
 * the pane's description and restored by a second timer after loading; two flags keep the timers
 * from disturbing each other. Deleting and purging go through a question whose answer arrives in a
 * callback, so the pane is held there by a guarded pointer.
 */
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoOutlineView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogOutlineModel.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/ChangeLogEntry.h"
#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseChangesController.h"

#include "platform/Localization.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(ChangeLogPane)

namespace K = ChangeLogPaneKeys;

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// Turns the plain character keys of ChangeLogPaneKeys into the QString that the preference and
// attribute calls take and that keys are compared with.
QString latin(const char *key)
{
    return QLatin1String(key);
}

// Shared by the refresh and the restore timer, so which fires first depends on which was started
// first.
constexpr int delayMilliseconds = 100;

// Indexed by the stored includedEntryTypes value, so the order must match the items of that pop-up
// in buildOptionsView. Slot 0 stands for all types and is not read: rebuildFilterPredicate looks
// here for 1 to 3 alone.
const char *const entityOfType[] = {nullptr, "Person", "Family", "Source"};
} // namespace

// Both timers are single shot: each start leads to at most one call. The context connection is
// kept so that teardown can cut it before the rest of the pane is taken apart.
ChangeLogPane::ChangeLogPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(delayMilliseconds);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ChangeLogPane::delayedRefreshObjects);
    m_restoreTimer.setSingleShot(true);
    m_restoreTimer.setInterval(delayMilliseconds);
    connect(&m_restoreTimer, &QTimer::timeout, this, &ChangeLogPane::expandItemsAndRestoreScrollPosition);
    if (ManagedObjectContext *context = managedObjectContext())
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            &ChangeLogPane::managedObjectContextDidChange);
}

// Within a destructor the call resolves to this class's own teardown. It may have run before; the
// controls it deletes are held by QPointer, which reads null by then, and deleting null does
// nothing.
ChangeLogPane::~ChangeLogPane()
{
    teardown();
}

QString ChangeLogPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_ChangeLogPaneName");
}

QImage ChangeLogPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ChangeLogMaskIcon"));
}

// 0 means no condition for both filters in rebuildFilterPredicate, so a pane without stored
// choices lists every entry. Other keys, sorting among them, are left to the base class.
QVariant ChangeLogPane::classDefaultValueForKey(const QString &key) const
{
    if (key == latin(K::IncludedEntryTypes) || key == latin(K::IncludedEntryStates))
        return 0;
    return BaseFunctionPaneController::classDefaultValueForKey(key);
}

// Walks from context to package to controller and gives null as soon as one link is absent, so
// callers have to check the result.
DatabaseChangesController *ChangeLogPane::databaseChangesController() const
{
    ManagedObjectContext *context = managedObjectContext();
    CoreDataPackageController *package = context ? context->coreDataPackageController() : nullptr;
    return package ? package->databaseChangesController() : nullptr;
}

bool ChangeLogPane::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("ChangeLogPaneContentView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_outlineView = new AquaSelectionInfoOutlineView(view);
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Entries and their changes have different row heights in the model (22 and 18), so the view
    // must not measure one row and use it for all.
    m_outlineView->setUniformRowHeights(false);
    m_outlineView->setAllColumnsShowFocus(true);
    layout->addWidget(m_outlineView);
    setContentView(view);
    return true;
}

// The model has to exist before rebuildFilterPredicate, which returns early without one. That call
// also does the first fetch, so the view receives a model that is already filled.
void ChangeLogPane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    m_model = new ChangeLogOutlineModel(this);
    m_model->setContext(managedObjectContext());
    rebuildFilterPredicate();
    if (m_outlineView) {
        m_outlineView->setModel(m_model);
        m_outlineView->header()->setStretchLastSection(false);
        m_outlineView->header()->setSectionResizeMode(
            ChangeLogOutlineModel::NameColumn, QHeaderView::Stretch);
        m_outlineView->header()->resizeSection(ChangeLogOutlineModel::KindColumn, 160);
        m_outlineView->header()->resizeSection(ChangeLogOutlineModel::DateColumn, 150);
        m_outlineView->setEmptyListInformativeString(text("_ChangeLogPane_NoChangeLogEntriesPresentMessage"));
        // A double click takes the same way as the reveal button, including its check that exactly
        // one row is selected.
        m_outlineView->setDoubleAction(this, [this] { reveal(); });
        connect(m_outlineView, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { itemExpansionChanged(index, true); });
        connect(m_outlineView, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { itemExpansionChanged(index, false); });
        // Connected after setModel, because the view gets its selection model there; an earlier
        // connection would miss the one in use.
        connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChangeLogPane::selectionDidChange);
    }
    // Marks the stored expansion and scroll position as still to be applied. The flag stays set
    // until expandItemsAndRestoreScrollPosition really gets to run.
    m_restorePending = true;
    m_restoreTimer.start();
}

// Creates each control on the first call and adds the same one again on later calls, so the search
// text and the connections are kept. In read-only mode the purge and delete buttons are not
// created here, which is why other methods test them for null.
void ChangeLogPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    const auto image = [](const char *name) {
        return BRDrawing_ImagesHelper::imageNamed(QLatin1String(name));
    };
    if (!m_revealButton) {
        m_revealButton = new ButtonBarButton(image("EditObjectButton"),
            text("_ChangeLogRevealChangeLogObjectButton"), QString(), this, [this](QWidget *) { reveal(); });
        m_revealButton->setObjectName(QStringLiteral("revealButton"));
    }
    bar->addView(m_revealButton, true, ButtonBar::PositionCenter);
    if (!m_optionsButton) {
        m_optionsButton = new ButtonBarButton(image("PaneOptionsButton"),
            text("_BaseOptionsFunctionPaneController_OptionsButton"),
            text("_BaseOptionsFunctionPaneController_OptionsButtonToolTip"), this,
            [this](QWidget *sender) { openOptionsWidget(sender); });
        m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    }
    bar->addView(m_optionsButton, true, ButtonBar::PositionRight);
    if (!isInReadOnlyMode()) {
        if (!m_purgePopupButton) {
            m_purgePopupButton =
                new ButtonBarPopUpButton(image("TrashCanButton"), text("_ChangeLogPurgeButton"));
            m_purgePopupButton->setObjectName(QStringLiteral("purgePopupButton"));
            m_purgeMenu = new QMenu(m_purgePopupButton);
            m_purgeMenu->setObjectName(QStringLiteral("purgeMenu"));
            // The key serves twice, as the text to look up and as the object name of the action.
            const auto item = [this](const char *key, std::function<void()> action) {
                QAction *a = m_purgeMenu->addAction(text(key));
                a->setObjectName(QLatin1String(key));
                connect(a, &QAction::triggered, this, std::move(action));
            };
            item("_ChangeLogPurgeButton_PurgeAll", [this] { purgeAll(); });
            m_purgeMenu->addSeparator();
            item("_ChangeLogPurgeButton_PurgeAllChangeLogEntriesOfDeletedObjects",
                [this] { purgeAllDeleted(); });
            m_purgeMenu->addSeparator();
            // The intervals are plain seconds: 365 days of 86400 make 31536000, and the month
            // below counts as 30 days, 2592000. Calendar lengths and leap years play no part.
            item("_ChangeLogPurgeButton_PurgeOlderThanLastYear", [this] { purgeOlderThanSeconds(31536000); });
            item("_ChangeLogPurgeButton_PurgeOlderThanLastMonth", [this] { purgeOlderThanSeconds(2592000); });
            item("_ChangeLogPurgeButton_PurgeOlderThanLastWeek", [this] { purgeOlderThanSeconds(604800); });
            item("_ChangeLogPurgeButton_PurgeOlderThanLastDay", [this] { purgeOlderThanSeconds(86400); });
            item("_ChangeLogPurgeButton_PurgeOlderThanLastHour", [this] { purgeOlderThanSeconds(3600); });
            m_purgePopupButton->setMenu(m_purgeMenu);
        }
        bar->addView(m_purgePopupButton, true, ButtonBar::PositionCenter);
        if (!m_deleteButton) {
            m_deleteButton = new ButtonBarButton(image("LargeRemoveButton"), text("_ChangeLogDeleteButton"),
                QString(), this, [this](QWidget *) { deleteLogEntry(); });
            m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
        }
        bar->addView(m_deleteButton, true, ButtonBar::PositionCenter);
    }
    if (!m_searchField) {
        m_searchField = standardSearchFieldForBarWithWidth(200);
        m_searchField->setObjectName(QStringLiteral("searchField"));
        // Typing rebuilds the predicate and fetches at once on every change of the text, without
        // the delay used for database changes.
        connect(m_searchField, &QLineEdit::textChanged, this, [this] { rebuildFilterPredicate(); });
    }
    bar->addView(m_searchField, false, ButtonBar::PositionRight);
    // New buttons have not seen a selection signal yet, so their enabled state is set here.
    selectionDidChange();
}

void ChangeLogPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
    selectionDidChange();
}

// Stores the scroll offsets as the rectangle's origin and the viewport as its size; the restore
// reads back the vertical offset alone. Open rows need no saving here, since itemExpansionChanged
// records each change as it happens.
void ChangeLogPane::paneWillBeRemoved()
{
    if (m_outlineView) {
        const QRect visible(m_outlineView->horizontalScrollBar()->value(),
            m_outlineView->verticalScrollBar()->value(), m_outlineView->viewport()->width(),
            m_outlineView->viewport()->height());
        functionPaneDescription().setLocalFunctionPaneAttribute(
            latin(K::LastUsedScrollRect), QRectF(visible));
    }
    BaseFunctionPaneController::paneWillBeRemoved();
}

// Stops the timers and cuts the context connection first, so that no refresh or restore starts
// while the view loses its model and the controls are deleted. The base class comes last, after
// this class has let go of its own parts.
void ChangeLogPane::teardown()
{
    m_refreshTimer.stop();
    m_restoreTimer.stop();
    disconnect(m_contextConnection);
    if (m_optionsWidget && m_optionsWidget->isOpen())
        m_optionsWidget->close();
    delete m_optionsWidget;
    if (m_outlineView)
        m_outlineView->setModel(nullptr);
    delete m_revealButton;
    delete m_purgePopupButton;
    delete m_deleteButton;
    delete m_optionsButton;
    delete m_searchField;
    BaseFunctionPaneController::teardown();
}

// The three keys that shape the list lead to a new fetch. The option pop-ups merely store their
// value; nothing in them touches the model.
void ChangeLogPane::preferenceValueForKeyHasBeenChanged(const QString &key)
{
    BaseFunctionPaneController::preferenceValueForKeyHasBeenChanged(key);
    if (key == latin(K::IncludedEntryTypes) || key == latin(K::IncludedEntryStates)
        || key == latin(K::Sorting))
        rebuildFilterPredicate();
}

// Collects one condition per search word, plus one each for type and state if chosen, and joins
// them with AND. Searching "anna berg" with type 2 gives three conditions: the name contains anna,
// it contains berg, and the class is Family.
void ChangeLogPane::rebuildFilterPredicate()
{
    if (!m_model)
        return;
    QList<Predicate> conditions;
    // Each word is a value of the predicate, never part of its text: quotes and operators in it
    // are matched as they are typed.
    const QString search = m_searchField ? m_searchField->text() : QString();
    // Empty parts are skipped, so leading, trailing or doubled spaces add no condition for an
    // empty word.
    for (const QString &word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        conditions.append(
            Predicate::predicateWithFormat(QStringLiteral("objectName CONTAINS[cd] %@"), {word}));
    }
    // The range check protects the array access below: 0, or a stored value outside 1 to 3, adds
    // no condition.
    const int type = valueForKey(latin(K::IncludedEntryTypes)).toInt();
    if (type >= 1 && type <= 3)
        conditions.append(Predicate::predicateWithFormat(
            QStringLiteral("objectClassName == %@"), {QLatin1String(entityOfType[type])}));
    const int state = valueForKey(latin(K::IncludedEntryStates)).toInt();
    if (state == 1)
        conditions.append(Predicate::predicateWithFormat(QStringLiteral("isObjectStillPresent == 1")));
    else if (state == 2)
        conditions.append(Predicate::predicateWithFormat(QStringLiteral("isObjectStillPresent == 0")));
    // The second argument tells the model whether the predicate counts at all; with no conditions
    // it is false and every entry is listed.
    m_model->setFilterPredicate(Predicate::andPredicate(conditions), !conditions.isEmpty());
    // 0 is newest first. A missing or non-numeric value also converts to 0 and so gives the same
    // order.
    m_model->setNewestFirst(valueForKey(latin(K::Sorting)).toInt() == 0);
    m_model->fetch();
    // Called directly so that the buttons fit whatever selection is left after the fetch. During
    // nibDidLoad the view has no model yet, and the selection simply counts as empty.
    selectionDidChange();
}

// Starting a running timer begins its interval anew. Changes at 0, 60 and 120 milliseconds
// therefore lead to a single refresh at about 220.
void ChangeLogPane::managedObjectContextDidChange(const ObjectsChange &change)
{
    if (change.isEmpty())
        return;
    // Bursts of changes cost one fetch.
    m_refreshTimer.start();
}

// Remembers open entries by object ID, not by row, because the fetch can add, remove or reorder
// rows. Entries that are gone afterwards are just not found again.
void ChangeLogPane::delayedRefreshObjects()
{
    if (!m_model || !m_outlineView)
        return;
    // What is open and where the list stands survive the fetch.
    QSet<QString> expanded;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (m_outlineView->isExpanded(index))
            expanded.insert(m_model->recordAtIndex(index)->objectIDString());
    }
    const int scroll = m_outlineView->verticalScrollBar()->value();
    // Keeps itemExpansionChanged from treating the view's own collapsing and expanding during the
    // fetch as the user's, which would rewrite the stored list of open entries.
    m_restoring = true;
    m_model->fetch();
    for (int row = 0; row < m_model->rowCount() && !expanded.isEmpty(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (expanded.contains(m_model->recordAtIndex(index)->objectIDString()))
            m_outlineView->expand(index);
    }
    m_restoring = false;
    m_outlineView->verticalScrollBar()->setValue(scroll);
    selectionDidChange();
    // A change just after the pane loaded no longer costs the restore of expansion and position.
    if (m_restorePending && !m_restoreTimer.isActive())
        expandItemsAndRestoreScrollPosition();
}

// Applies what earlier use of the pane stored: first the open entries, then the scroll position,
// since open rows change the height of the list.
void ChangeLogPane::expandItemsAndRestoreScrollPosition()
{
    // Leaving here keeps m_restorePending set, and delayedRefreshObjects then calls again. With a
    // change 50 milliseconds after loading, the restore timer fires at 100, finds the refresh due
    // at 150 and leaves; the refresh fetches at 150 and restores afterwards.
    if (m_refreshTimer.isActive())
        return; // done after the refresh under way
    m_restorePending = false;
    if (!m_model || !m_outlineView)
        return;
    const QStringList ids =
        functionPaneDescription().localFunctionPaneAttribute(latin(K::ExpandedItemURIs)).toStringList();
    if (!ids.isEmpty()) {
        const QSet<QString> wanted(ids.cbegin(), ids.cend());
        // Expanding rows from the stored list must not write that list back, row by row, through
        // itemExpansionChanged.
        m_restoring = true;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            if (wanted.contains(m_model->recordAtIndex(index)->objectIDString()))
                m_outlineView->expand(index);
        }
        m_restoring = false;
    }
    const QVariant rect = functionPaneDescription().localFunctionPaneAttribute(latin(K::LastUsedScrollRect));
    if (rect.isValid()) {
        // Lays the rows out now instead of later, because the scroll bar clamps a value to its
        // present range, which would not yet cover the rows just opened.
        m_outlineView->doItemsLayout();
        m_outlineView->verticalScrollBar()->setValue(int(rect.toRectF().y()));
    }
}

// Keeps the stored list of open entries current with each click. With A stored, opening B gives A
// and B, and closing A then leaves B. Expansion done by the pane itself is ignored through
// m_restoring.
void ChangeLogPane::itemExpansionChanged(const QModelIndex &index, bool expanded)
{
    if (m_restoring || !m_model)
        return;
    ManagedObject *record = m_model->recordAtIndex(index);
    if (!record)
        return;
    // Closing an entry when no list was ever stored changes nothing, so no empty list is written.
    const QVariant stored = functionPaneDescription().localFunctionPaneAttribute(latin(K::ExpandedItemURIs));
    if (!expanded && !stored.isValid())
        return;
    QStringList ids = stored.toStringList();
    const QString id = record->objectIDString();
    if (expanded && !ids.contains(id))
        ids.append(id);
    else if (!expanded)
        ids.removeAll(id);
    functionPaneDescription().setLocalFunctionPaneAttribute(latin(K::ExpandedItemURIs), ids);
}

// Gives one record per selected row, entry or change alike, as selectedRows yields a single index
// for a row whatever its number of columns. Before the view has a model there is no selection
// model, and the list is empty.
QList<ManagedObject *> ChangeLogPane::selectedRecords() const
{
    QList<ManagedObject *> records;
    if (!m_outlineView || !m_model || !m_outlineView->selectionModel())
        return records;
    for (const QModelIndex &index : m_outlineView->selectionModel()->selectedRows()) {
        if (ManagedObject *record = m_model->recordAtIndex(index))
            records.append(record);
    }
    return records;
}

namespace {
// Entries and changes are separate classes that each know the object to open. Null, for other
// records or when there is no such object, means there is nothing to reveal.
ManagedObject *objectToPresent(ManagedObject *record)
{
    if (auto *entry = dynamic_cast<ChangeLogEntry *>(record))
        return entry->objectToPresentForEdit();
    if (auto *sub = dynamic_cast<ChangeLogSubEntry *>(record))
        return sub->objectToPresentForEdit();
    return nullptr;
}
} // namespace

// Deleting works on one or more rows, revealing on exactly one that leads to an object. With three
// rows selected, delete is enabled and reveal is not.
void ChangeLogPane::selectionDidChange()
{
    const QList<ManagedObject *> records = selectedRecords();
    if (m_deleteButton)
        m_deleteButton->setEnabled(!records.isEmpty());
    if (m_revealButton)
        m_revealButton->setEnabled(records.size() == 1 && objectToPresent(records.first()));
    updateTouchBar();
}

// Checks the selection itself instead of relying on the button's state, because the double click
// and the touch bar come here too.
void ChangeLogPane::reveal()
{
    const QList<ManagedObject *> records = selectedRecords();
    if (records.size() != 1)
        return;
    auto *object = dynamic_cast<BaseObject *>(objectToPresent(records.first()));
    if (!object)
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    PathPaneContainerController *path = pathPaneContainerController();
    if (!description.isNull() && path)
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

QWidget *ChangeLogPane::window() const
{
    return contentView() ? contentView()->window() : nullptr;
}

// The box is opened without waiting for an answer and deletes itself when closed, so nobody has to
// keep the pointer.
void ChangeLogPane::tellFailure(const Message &error)
{
    auto *alert = new QMessageBox(
        QMessageBox::Warning, text("_ChangeLogPane_FailedTitle"), error.text(), QMessageBox::Ok, window());
    alert->setObjectName(QStringLiteral("ChangeLogFailureAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// The chosen records are fixed when the question is asked, so selecting other rows while it is
// open does not change what is deleted. The answer arrives in the callback, where the pane may
// already be gone; hence the guarded pointer.
void ChangeLogPane::deleteLogEntry()
{
    if (isInReadOnlyMode())
        return;
    const QList<ManagedObject *> records = selectedRecords();
    if (records.isEmpty())
        return;
    QPointer<ChangeLogPane> self = this;
    // Asked first, as every removal that cannot be undone; the records may go in the meantime.
    const QList<ManagedObject *> chosen = records;
    QMessageBox *box = askBeforeDeleting(window(), text("_ChangeLogPane_DeleteQuestion").arg(records.size()),
        latin(K::SuppressDeleteAlert), [self, chosen] {
            if (!self)
                return;
            DatabaseChangesController *changes = self->databaseChangesController();
            QList<ManagedObject *> alive;
            for (ManagedObject *record : chosen) {
                if (!record->isDeleted())
                    alive.append(record);
            }
            Message error;
            if (changes && !changes->deleteChangeLogRecords(alive, &error))
                self->tellFailure(error);
        });
    // There may be no box to name, so the pointer is tested first.
    if (box)
        box->setObjectName(QStringLiteral("DeleteChangeLogEntryAlert"));
}

// The common way of all purges: read-only check, question, then the given function, whose false
// result is reported with the message it filled in. The work sits in the callback and so happens
// after the answer, not when this method returns.
void ChangeLogPane::runPurge(const std::function<bool(Message *)> &purge)
{
    if (isInReadOnlyMode())
        return;
    QPointer<ChangeLogPane> self = this;
    QMessageBox *box = askBeforeDeleting(
        window(), text("_ChangeLogPane_PurgeQuestion"), latin(K::SuppressPurgeAlert), [self, purge] {
            if (!self)
                return;
            Message error;
            if (!purge(&error))
                self->tellFailure(error);
        });
    if (box)
        box->setObjectName(QStringLiteral("PurgeChangeLogAlert"));
}

// Uses the date-based purge, passing an invalid QDateTime in place of a cut-off.
void ChangeLogPane::purgeAll()
{
    QPointer<ChangeLogPane> self = this;
    runPurge([self](Message *error) {
        DatabaseChangesController *changes = self ? self->databaseChangesController() : nullptr;
        return changes && changes->purgeAllChangesBeforeDate(QDateTime(), error);
    });
}

void ChangeLogPane::purgeAllDeleted()
{
    QPointer<ChangeLogPane> self = this;
    runPurge([self](Message *error) {
        DatabaseChangesController *changes = self ? self->databaseChangesController() : nullptr;
        return changes && changes->purgeAllChangeLogEntriesOfAlreadyDeletedObjects(error);
    });
}

// The interval is subtracted from the current UTC time: with 86400, agreeing on Tuesday at noon
// gives Monday at noon as the cut-off.
void ChangeLogPane::purgeOlderThanSeconds(qint64 seconds)
{
    QPointer<ChangeLogPane> self = this;
    runPurge([self, seconds](Message *error) {
        DatabaseChangesController *changes = self ? self->databaseChangesController() : nullptr;
        // The cut-off is taken when the user agreed, not when the menu opened.
        return changes
            && changes->purgeAllChangesBeforeDate(QDateTime::currentDateTimeUtc().addSecs(-seconds), error);
    });
}

// Each pop-up stores its index as the preference value, so the order of the items is part of the
// stored format. Moving or inserting one would change the meaning of saved choices and break the
// match with rebuildFilterPredicate.
QWidget *ChangeLogPane::buildOptionsView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("ChangeLogPaneOptionsView"));
    auto *form = new QFormLayout(view);
    form->setContentsMargins(14, 14, 14, 14);
    const auto popUp = [this, form, view](
                           const char *key, const char *title, const QList<const char *> &items) {
        auto *box = new QComboBox(view);
        box->setObjectName(QLatin1String(key));
        for (const char *item : items)
            box->addItem(text(item));
        // Set before the signal is connected, so that showing the stored value does not store it
        // again. A negative value is raised to 0, as a combo box would otherwise show no item.
        box->setCurrentIndex(std::max(0, valueForKey(QLatin1String(key)).toInt()));
        // The lambda outlives this call, so it captures its own copy of the key.
        const QString name = QLatin1String(key);
        connect(box, &QComboBox::currentIndexChanged, this,
            [this, name](int index) { setValueForKey(index, name); });
        form->addRow(text(title), box);
    };
    popUp(K::IncludedEntryTypes, "_ChangeLogPane_Options_EntryTypes",
        {"_ChangeLogPane_Options_AllTypes", "_ChangeLogPane_Options_Persons",
            "_ChangeLogPane_Options_Families", "_ChangeLogPane_Options_Sources"});
    popUp(K::IncludedEntryStates, "_ChangeLogPane_Options_EntryStates",
        {"_ChangeLogPane_Options_AllStates", "_ChangeLogPane_Options_Present",
            "_ChangeLogPane_Options_Deleted"});
    popUp(K::Sorting, "_ChangeLogPane_Options_Sorting",
        {"_ChangeLogPane_Options_NewestFirst", "_ChangeLogPane_Options_OldestFirst"});
    view->adjustSize();
    return view;
}

// The options are built on first use and then reused. As the widget is held by QPointer, they are
// built anew if it has been deleted.
void ChangeLogPane::openOptionsWidget(QWidget *sender)
{
    if (!m_optionsWidget) {
        m_optionsView = buildOptionsView();
        m_optionsWidget = new ExternalViewWidget(m_optionsView, this, this);
    }
    QWidget *anchor = m_optionsButton ? static_cast<QWidget *>(m_optionsButton) : sender;
    if (anchor)
        m_optionsWidget->showAttachedToView(anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
}

// Builds a new bar from the current selection on each call and remembers it as the latest. The
// const_casts are needed because the method is const while the bar's parent and the button actions
// need a changeable pane.
QObject *ChangeLogPane::touchBar() const
{
    auto *bar = new TouchBar(const_cast<ChangeLogPane *>(this));
    QPointer<ChangeLogPane> self = const_cast<ChangeLogPane *>(this);
    QStringList identifiers;
    const QList<ManagedObject *> records = selectedRecords();
    if (records.size() == 1) {
        // Uses the same BaseObject test as reveal(), so the button appears just when there is an
        // object that reveal() would try to open.
        if (dynamic_cast<BaseObject *>(objectToPresent(records.first()))) {
            identifiers.append(QStringLiteral("reveal"));
            bar->addItem(TouchBar::buttonItem(
                QStringLiteral("reveal"), text("_ChangeLogRevealChangeLogObjectButton"), QColor(), [self] {
                    if (self)
                        self->reveal();
                }));
        }
        if (!isInReadOnlyMode()) {
            identifiers.append(QStringLiteral("delete"));
            bar->addItem(
                TouchBar::buttonItem(QStringLiteral("delete"), L("CoreCommon", "_Common_DeleteButton"),
                    CommonColorsHelper::deleteTouchBarButtonBezelColor(), [self] {
                        if (self)
                            self->deleteLogEntry();
                    }));
        }
    }
    identifiers.append(QLatin1String(TouchBarKeys::OtherItemsProxyIdentifier));
    bar->setDefaultItemIdentifiers(identifiers);
    // The previous bar goes when control is back in the event loop, since this call may have been
    // set off by one of its own buttons.
    if (m_touchBar)
        m_touchBar->deleteLater();
    m_touchBar = bar;
    return bar;
}

// Announces the change without building anything; the new selection shows once touchBar() is asked
// for again.
void ChangeLogPane::updateTouchBar()
{
    emit touchBarDidChange();
}
