/*
 * Lists possible duplicates of a linked person and lets the user reject them or open one for
 * comparison. The list given at the start is shown while a match job runs, and the job's answer
 * then replaces it. Whatever changes the list goes through one setter, which reloads the table and
 * sets the buttons. A rejection is stored on the person inside an undo group, then sent out as
 * separate jobs that do not depend on this view. Comparing closes the popover before the sheet
 * opens.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPossiblePersonMatchesView.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchMatchResultTable.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonChangeJobs.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The types after the base class follow the constructor's four arguments in order, and have to
// change together with them.
KW_REGISTER_CLASS(FamilySearchPossiblePersonMatchesViewWidget, BaseFloatingWidget, FamilySearchCoordinator *,
    Person *, QList<FamilySearchMatchResult>, QWidget *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchPossiblePersonMatchesView::FamilySearchPossiblePersonMatchesView(const QRect &frame,
    FamilySearchCoordinator *coordinator, Person *localPersonForPossibleMatches,
    const QList<FamilySearchMatchResult> &possibleMatchResults, QWidget *windowForSheet, QWidget *parent)
    : QWidget(parent)
    , m_coordinator(coordinator)
    , m_localPerson(localPersonForPossibleMatches)
    , m_context(
          localPersonForPossibleMatches ? localPersonForPossibleMatches->managedObjectContext() : nullptr)
    , m_windowForSheet(windowForSheet)
{
    setObjectName(QStringLiteral("FamilySearchPossiblePersonMatchesView"));
    setGeometry(frame);
    auto *layout = new QVBoxLayout(this);
    m_messageLabel = new QLabel(text("_FamilySearchPossiblePersonMatchesView_Message"), this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    layout->addWidget(m_messageLabel);
    m_tableView = new AquaSelectionTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The view is itself the data source: the model asks it for the row count and for each value,
    // so nothing is stored twice.
    m_model = new TableViewDataSourceModel(this, FamilySearchMatchResultTable::columns(false), this);
    FamilySearchMatchResultTable::setUp(m_tableView, m_model, false);
    // A Qt item view gets a new selection model when a model is set, so this connection has to
    // come after setUp(), which is given the model.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { updateButtons(); });
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, [this] { comparePerson(); });
    layout->addWidget(m_tableView, 1);
    auto *buttons = new QHBoxLayout;
    // The first argument becomes the object name, the second is a localization key and not the
    // visible title.
    const auto button = [this](const char *name, const char *title) {
        auto *b = new QPushButton(text(title), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_rejectAllResultsButton = button("rejectAllResultsButton", "_RejectAllMatchResultsButton");
    m_rejectResultButton = button("rejectResultButton", "_RejectMatchResultButton");
    m_compareButton = button("compareButton", "_CompareButton");
    buttons->addStretch(1);
    buttons->addWidget(m_rejectAllResultsButton);
    buttons->addWidget(m_rejectResultButton);
    buttons->addWidget(m_compareButton);
    layout->addLayout(buttons);
    connect(m_rejectAllResultsButton, &QPushButton::clicked, this, [this] { rejectAllResults(); });
    connect(m_rejectResultButton, &QPushButton::clicked, this, [this] { rejectResult(); });
    connect(m_compareButton, &QPushButton::clicked, this, [this] { comparePerson(); });
    // Comes after the buttons are made, because the setter ends in updateButtons(), which uses all
    // three. The search started next leaves these rows in place until it answers.
    setPossibleMatchResults(possibleMatchResults);
    update();
}

// Cancelling is enough here: the job is a child of the view, so Qt deletes it along with the view.
FamilySearchPossiblePersonMatchesView::~FamilySearchPossiblePersonMatchesView()
{
    if (FamilySearchPersonMatchJob *job = m_matchJob)
        job->cancel();
}

// The guarded context is tested before the plain person pointer is followed; once the context is
// gone, isAlive() is not called at all.
Person *FamilySearchPossiblePersonMatchesView::localPerson() const
{
    return m_context && m_localPerson && m_localPerson->isAlive() ? m_localPerson : nullptr;
}

FamilySearchPersonMatchJob *FamilySearchPossiblePersonMatchesView::matchJob() const
{
    return m_matchJob;
}

// Hides QWidget::update(): called on this class it starts a new match search and does not ask for
// a repaint.
void FamilySearchPossiblePersonMatchesView::update()
{
    if (FamilySearchPersonMatchJob *previous = m_matchJob) {
        previous->cancel();
        previous->deleteLater();
    }
    // Cleared before the checks below, so an early return does not leave a cancelled job behind as
    // the current one.
    m_matchJob = nullptr;
    Person *person = localPerson();
    // The search starts from the linked identifier, so an unlinked person gets none and the rows
    // on show stay as they are.
    if (!person || !m_coordinator || person->familySearchID().isEmpty())
        return;
    auto *job = new FamilySearchPersonMatchJob(this);
    job->setParent(this);
    // Read anew at each start, so identifiers rejected since the last search are passed along too.
    job->setIgnoreFamilySearchPersonIDsKnownAsBadMatches(person->knownBadFamilySearchMatchIDList());
    job->setFamilySearchID(person->familySearchID());
    job->setDidCompleteSelector([this](FamilySearchJob *done) { matchJobDidComplete(done); });
    job->setDidFailSelector(
        [this](FamilySearchJob *failed, const Message &error) { matchJobDidFail(failed, error); });
    // Set before queueing, because the callbacks compare against this member and would drop an
    // answer that came during the call.
    m_matchJob = job;
    m_coordinator->addJobToQueAndStartWhenReady(job);
}

void FamilySearchPossiblePersonMatchesView::matchJobDidComplete(FamilySearchJob *job)
{
    // Only the current job may fill the list; an answer from one that update() has replaced is
    // ignored.
    if (job != m_matchJob)
        return;
    // The results are taken over before the job is released. Deletion is put off, as this runs
    // within a callback given to that job.
    setPossibleMatchResults(m_matchJob->results());
    m_matchJob->deleteLater();
    m_matchJob = nullptr;
}

void FamilySearchPossiblePersonMatchesView::matchJobDidFail(FamilySearchJob *job, const Message &)
{
    if (job != m_matchJob)
        return;
    // A failed search clears the list, and with it the buttons that act on its rows.
    setPossibleMatchResults({});
    m_matchJob->deleteLater();
    m_matchJob = nullptr;
}

// The list is replaced first, since the model reads it back through this view on reload, and the
// buttons come last, since they depend on both the list and the selection.
void FamilySearchPossiblePersonMatchesView::setPossibleMatchResults(
    const QList<FamilySearchMatchResult> &results)
{
    m_possibleMatchResults = results;
    m_model->reloadData();
    updateButtons();
}

QVariant FamilySearchPossiblePersonMatchesView::tableViewObjectValue(const QString &column, int row) const
{
    // A row outside the list gives an invalid QVariant, so a request that comes after the list has
    // shrunk does no harm.
    if (row < 0 || row >= m_possibleMatchResults.size())
        return QVariant();
    return FamilySearchMatchResultTable::value(m_possibleMatchResults.at(row), column);
}

// Gives -1 when there is no usable selection. The row is also held against the list, which may
// have become shorter: row 4 with three results left gives -1.
int FamilySearchPossiblePersonMatchesView::selectedRow() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    return row < m_possibleMatchResults.size() ? row : -1;
}

void FamilySearchPossiblePersonMatchesView::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_rejectResultButton->setEnabled(selected);
    // Comparing also needs the sheet's class to be registered. The types listed here have to match
    // what comparePerson() passes after the window: person, identifier, coordinator and flag.
    m_compareButton->setEnabled(selected
        && ClassRegistry::canCreate<QObject, Person *, QString, FamilySearchCoordinator *, bool>(
            QLatin1String(FamilySearchViewNames::PersonCompareViewSheetClassName)));
    m_rejectAllResultsButton->setEnabled(!m_possibleMatchResults.isEmpty());
}

// Kept on the local person (one undo step) and told to the service, person by person, so that
// neither offers them again.
void FamilySearchPossiblePersonMatchesView::reject(const QStringList &ids)
{
    Person *person = localPerson();
    if (!person || ids.isEmpty())
        return;
    // The context is not null here, since localPerson() returns a person only while it exists. The
    // undo manager may be null, and the rejection is then stored without a group.
    UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    person->addFamilySearchIDsToKnownBadPersonMatches(ids);
    // Done while the group is still open, so that any undo registered by it falls into the same
    // step.
    m_context->processPendingChanges();
    if (undo) {
        undo->setActionName(text("_FamilySearchPossiblePersonMatchesView_RejectUndo"));
        undo->endUndoGrouping();
    }
    // Without a link there is no pair to report, so the rejection stays with the local person
    // alone.
    const QString linked = person->familySearchID();
    if (!m_coordinator || linked.isEmpty())
        return;
    for (const QString &id : ids) {
        // Neither a delegate nor a parent is given, and the callbacks capture nothing, so these
        // jobs can finish after the popover has closed. Rejecting three persons queues three jobs.
        auto *job = new FamilySearchNotAMatchJob(nullptr);
        job->setPersons(linked, id, text("_FamilySearchPossiblePersonMatchesView_NotAMatchReason"));
        // Nobody waits for the answer: the job goes when it is done.
        job->setDidCompleteSelector([](FamilySearchJob *done) { done->deleteLater(); });
        job->setDidFailSelector([](FamilySearchJob *failed, const Message &) { failed->deleteLater(); });
        m_coordinator->addJobToQueAndStartWhenReady(job);
    }
}

void FamilySearchPossiblePersonMatchesView::rejectAllResults()
{
    // One question at a time: the guarded pointer is set while the box exists and turns null once
    // closing has deleted it, after which the question can be asked again.
    if (m_possibleMatchResults.isEmpty() || m_question)
        return;
    auto *question = new QMessageBox(QMessageBox::Question,
        text("_FamilySearchPossiblePersonMatchesView_RejectAllTitle"),
        text("_FamilySearchPossiblePersonMatchesView_RejectAllQuestion"), QMessageBox::NoButton, window());
    question->setObjectName(QStringLiteral("FamilySearchRejectAllPossibleMatchesQuestion"));
    QPushButton *rejectAll =
        question->addButton(text("_RejectAllMatchResultsButton"), QMessageBox::DestructiveRole);
    question->addButton(QMessageBox::Cancel);
    question->setAttribute(Qt::WA_DeleteOnClose);
    m_question = question;
    // open() returns at once, so the work waits for this signal. The clicked button is compared
    // because the result code of a custom button has no fixed meaning. With this view as the
    // receiver, the connection ends if the view goes first.
    connect(question, &QMessageBox::finished, this, [this, question, rejectAll] {
        if (question->clickedButton() != rejectAll)
            return;
        // The identifiers are gathered at the time of the answer, from the list as it then stands.
        QStringList ids;
        for (const FamilySearchMatchResult &result : std::as_const(m_possibleMatchResults))
            ids.append(result.personEntry.familySearchID);
        reject(ids);
        setPossibleMatchResults({});
    });
    question->open();
}

void FamilySearchPossiblePersonMatchesView::rejectResult()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString id = m_possibleMatchResults.at(row).personEntry.familySearchID;
    reject({id});
    // The row is removed from a copy, which then goes through the setter so that table and buttons
    // follow. Rejecting row 1 of A, B, C leaves A, C.
    QList<FamilySearchMatchResult> rest = m_possibleMatchResults;
    rest.removeAt(row);
    setPossibleMatchResults(rest);
}

void FamilySearchPossiblePersonMatchesView::comparePerson()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The popover goes first and takes this view with it: what the sheet needs is taken before.
    const QString id = m_possibleMatchResults.at(row).personEntry.familySearchID;
    QWidget *window = m_windowForSheet;
    Person *person = localPerson();
    FamilySearchCoordinator *coordinator = m_coordinator;
    // From here on only the local copies may be used, as the members go with the view.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    FamilySearchViews::openSheetNamed(
        FamilySearchViewNames::PersonCompareViewSheetClassName, window, person, id, coordinator, true);
}

// The view gets its size of 700 by 300 here and starts its match search in its own constructor,
// before it becomes the popover's content.
FamilySearchPossiblePersonMatchesViewWidget::FamilySearchPossiblePersonMatchesViewWidget(
    FamilySearchCoordinator *coordinator, Person *localPersonForPossibleMatches,
    const QList<FamilySearchMatchResult> &possibleMatchResults, QWidget *windowForSheet)
    : BaseFloatingWidget(nullptr)
{
    setObjectName(QStringLiteral("FamilySearchPossiblePersonMatchesViewWidget"));
    m_view = new FamilySearchPossiblePersonMatchesView(QRect(0, 0, 700, 300), coordinator,
        localPersonForPossibleMatches, possibleMatchResults, windowForSheet);
    setContentView(m_view);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchPossiblePersonMatchesViewWidget"));
}

FamilySearchPossiblePersonMatchesViewWidget::~FamilySearchPossiblePersonMatchesViewWidget() = default;
