/*
 * Shows the history of changes to one FamilySearch person in a table, lets the user restore a
 * change, and shows the contact details of a contributor in another popover. update() drives the
 * history: it queues a read while no result is held, then rebuilds the rows from what is there.
 * Job reports arrive in familySearchJobCompleted() or familySearchJobFailed(), which release the
 * job, set or drop the result and call update() again. A restore discards the result, so the list
 * is read anew once it has ended. The contributor view runs one read and fills its labels from it.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchChangeHistoryView.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// The types after the base class are those of the constructor's parameters, in their order. Code
// that creates one of these classes by name has to ask with the same types, as the cell below does
// for the contributor popover, so a changed constructor means changing its line here and its
// callers.
KW_REGISTER_CLASS(FamilySearchChangeHistoryView, QWidget, QWidget *, QString, FamilySearchCoordinator *,
    QStringList, QStringList)
KW_REGISTER_CLASS(FamilySearchChangeHistoryViewWidget, BaseFloatingWidget, FamilySearchCoordinator *, QString,
    QWidget *, QObject *)
KW_REGISTER_CLASS(FamilySearchDisplayAgentViewWidget, BaseFloatingWidget, QString, FamilySearchCoordinator *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

// Height of the text when wrapped to the given width, with 1000 passed as the limit. Fractions of
// the width are cut off; row heights and block positions both go through here and so round alike.
int measured(const QString &string, const QFont &font, qreal width)
{
    return FamilySearchSourceCellView::measuredHeight(string, font, int(width), 1000);
}

} // namespace

// MARK: The cell

FamilySearchChangeHistoryViewTableViewCell::FamilySearchChangeHistoryViewTableViewCell(
    const FamilySearchPersonChangesReadJobResult &change, FamilySearchChangeHistoryView *view,
    const QRect &frame)
    : m_change(change)
    , m_view(view)
{
    setObjectName(QStringLiteral("FamilySearchChangeHistoryViewTableViewCell"));
    setGeometry(frame);
    // Both must hold: the change itself can be restored, and the view's delegate permits
    // restoring. Without a view there is no restore button.
    const bool restorable = change.restorable && view && view->canRestoreChanges();
    if (restorable) {
        m_restoreButton = addButton(
            text("_FamilySearchChangeHistoryView_RestoreChangeButton"), "restoreButton", 116, 116 + 12, 8);
        connect(m_restoreButton, &QPushButton::clicked, this,
            &FamilySearchChangeHistoryViewTableViewCell::restore);
    }
    if (!change.agentID.isEmpty()) {
        // The contributor button sits at 36, below the restore button, or moves up to 8 when there
        // is none.
        m_agentButton = addButton(text("_FamilySearchChangeHistoryView_ContributorButton"), "agentButton",
            116, 116 + 12, restorable ? 36 : 8);
        // Asks the registry with the same argument types showAgent() passes, so the button is
        // enabled only if a click can create the popover.
        m_agentButton->setEnabled(
            ClassRegistry::canCreate<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                QLatin1String(FamilySearchPaneKeys::DisplayAgentViewWidgetClassName)));
        connect(m_agentButton, &QPushButton::clicked, this,
            &FamilySearchChangeHistoryViewTableViewCell::showAgent);
    }
}

FamilySearchChangeHistoryViewTableViewCell::~FamilySearchChangeHistoryViewTableViewCell()
{
    teardown();
}

void FamilySearchChangeHistoryViewTableViewCell::teardown()
{
    // Cuts the link to the history. The cell may outlive its place in the list for a while, and a
    // click arriving then finds no view in restore() or showAgent() and does nothing.
    m_view = nullptr;
}

QFont FamilySearchChangeHistoryViewTableViewCell::largeBoldFont()
{
    return systemFont(14, true);
}

QFont FamilySearchChangeHistoryViewTableViewCell::largeFont()
{
    return systemFont(14);
}

QFont FamilySearchChangeHistoryViewTableViewCell::normalFont()
{
    return systemFont(12);
}

// Decides whether a row gives up buttonAreaWidth on the right. requiredHeightForWidth() and
// blocks() both ask here and must get the same answer, or the text would be measured for one width
// and drawn in another.
bool FamilySearchChangeHistoryViewTableViewCell::rowHasButtons(
    const FamilySearchPersonChangesReadJobResult &change, FamilySearchChangeHistoryView *view)
{
    return (view && view->canRestoreChanges()) || !change.agentID.isEmpty();
}

// The height blocks() needs, worked out without a cell. Any change to the spacing in one has to be
// made in the other. With heights of 20 for the title, 16 each for date and contributor, 40 for
// the content and 16 for the reason, the left column is 58 and wins over 40; the reason adds 22
// and the margins 12, which gives 92.
int FamilySearchChangeHistoryViewTableViewCell::requiredHeightForWidth(
    int width, const FamilySearchPersonChangesReadJobResult &change, FamilySearchChangeHistoryView *view)
{
    const int area = rowHasButtons(change, view) ? buttonAreaWidth : 0;
    // Two equal columns with a margin of 10 on each side: a width of 600 without buttons gives
    // columns of 280, the left from 10 to 290 and the right from 310 to 590.
    const qreal column = qreal(width - area) / 2 - 20;
    int left = measured(change.title, largeBoldFont(), column) + 6;
    left = left + measured(change.displayDate, normalFont(), column);
    left = left + measured(change.contributorNames, normalFont(), column);
    const int right = measured(change.aggregatedContent, normalFont(), column);
    int height = std::max(left, right);
    // The reason runs below both columns and so has their full width. An empty one takes no space,
    // not even the gap of 6.
    if (!change.reason.isEmpty())
        height = height + measured(change.reason, normalFont(), width - area - 20) + 6;
    return height + 12;
}

// Places the texts: title, date and contributor stacked on the left, the content on the right, the
// reason below whichever column is longer. The rectangles are mostly taller than their text; what
// keeps blocks apart is their top edge, computed from the measured heights above it.
QList<FamilySearchSourceCellView::Block> FamilySearchChangeHistoryViewTableViewCell::blocks() const
{
    const qreal boundsWidth = width();
    const qreal inner = rowHasButtons(m_change, m_view) ? boundsWidth - buttonAreaWidth : boundsWidth;
    const qreal column = inner / 2 - 20;
    const qreal height = this->height();
    const int hT = measured(m_change.title, largeBoldFont(), column);
    const int hD = measured(m_change.displayDate, normalFont(), column);
    const int hC = measured(m_change.contributorNames, normalFont(), column);
    const int hA = measured(m_change.aggregatedContent, normalFont(), column);
    // Continues the example at requiredHeightForWidth(): the left column ends at 6 + 58 = 64 and
    // the right at 46, so the reason starts at 70 and ends at 86, leaving the lower margin of 6 in
    // a row of 92.
    const qreal reasonTop = std::max(6 + hT + 6 + hD + hC, 6 + hA) + 6;
    return {
        {m_change.title, largeBoldFont(), false, QRectF(10, 6, column, height - 12)},
        {m_change.displayDate, normalFont(), true, QRectF(10, 6 + hT + 6, column, height - 12)},
        {m_change.contributorNames, normalFont(), true, QRectF(10, 6 + hT + 6 + hD, column, height - 12)},
        {m_change.aggregatedContent, normalFont(), false, QRectF(inner / 2 + 10, 6, column, height - 12)},
        {m_change.reason, normalFont(), false, QRectF(10, reasonTop, inner - 20, height)},
    };
}

void FamilySearchChangeHistoryViewTableViewCell::restore()
{
    // No view means the cell has been torn down. While a restore is running, further clicks are
    // dropped before they can ask for confirmation.
    if (!m_view || !m_restoreButton || m_view->isRestoring())
        return;
    // A restore changes the person for everyone: the first click asks, in the button itself (a
    // window above the popover would close it), the second restores.
    if (!m_confirming) {
        m_confirming = true;
        m_restoreButton->setText(text("_FamilySearchChangeHistoryView_ConfirmRestoreButton"));
        m_restoreButton->setToolTip(
            text("_FamilySearchChangeHistoryView_RestoreChangeText").arg(m_change.title));
        return;
    }
    // After this click has returned: the restore empties the list and with it this button.
    QPointer<FamilySearchChangeHistoryView> view = m_view;
    // Copied, because this cell and its m_change may be gone when the timer fires.
    const FamilySearchPersonChangesReadJobResult change = m_change;
    QTimer::singleShot(0, view, [view, change] {
        if (view)
            view->restoreChange(change);
    });
}

void FamilySearchChangeHistoryViewTableViewCell::showAgent()
{
    // The button is passed along as the widget the popover belongs to, followed by the two
    // constructor arguments in the order in which the class is registered.
    if (m_view && !m_change.agentID.isEmpty())
        FamilySearchViews::showWidgetNamed(FamilySearchPaneKeys::DisplayAgentViewWidgetClassName,
            m_agentButton.data(), m_change.agentID, m_view->familySearchCoordinator());
}

// MARK: The history

FamilySearchChangeHistoryView::FamilySearchChangeHistoryView(QWidget *superview,
    const QString &personFamilySearchID, FamilySearchCoordinator *coordinator,
    const QStringList &filterObjectTypes, const QStringList &filterObjectIDs)
    : QWidget(superview)
    , m_coordinator(coordinator)
    , m_personFamilySearchID(personFamilySearchID)
    , m_filterObjectTypes(filterObjectTypes)
    , m_filterObjectIDs(filterObjectIDs)
{
    // build() must come first, as update() uses the table, the cells and the progress bar. With no
    // result held yet, update() then queues the first read, provided there is an ID and a
    // coordinator.
    build();
    update();
}

FamilySearchChangeHistoryView::FamilySearchChangeHistoryView(QWidget *superview,
    const QString &personFamilySearchID,
    const QList<FamilySearchPersonChangesReadJobResult> &changesReadJobResults,
    FamilySearchCoordinator *coordinator, const QStringList &filterObjectTypes,
    const QStringList &filterObjectIDs)
    : QWidget(superview)
    , m_coordinator(coordinator)
    , m_changeResults(FamilySearchPersonChangesReadJob::filterChangesReadJobResults(
          changesReadJobResults, filterObjectTypes, filterObjectIDs))
    , m_personFamilySearchID(personFamilySearchID)
    , m_filterObjectTypes(filterObjectTypes)
    , m_filterObjectIDs(filterObjectIDs)
{
    build();
    update();
}

FamilySearchChangeHistoryView::~FamilySearchChangeHistoryView()
{
    // Cells are cut off from the view before it goes, and both jobs are cancelled, since they
    // would report to an object that no longer exists.
    teardownTableView();
    releaseJob(m_changesReadJob);
    releaseJob(m_restoreChangeJob);
}

void FamilySearchChangeHistoryView::build()
{
    setObjectName(QStringLiteral("FamilySearchChangeHistoryView"));
    m_model.setColumnCount(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = FamilySearchSourceTables::makeTable(&m_model, "tableView", this);
    m_cells = new FamilySearchSourceTables::LazyCells(m_tableView, &m_model);
    layout->addWidget(m_tableView, 1);
    auto *row = new QHBoxLayout;
    m_helpButton = new InlineHelpWidgetButton(this);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setHelpStringToDisplayInWidget(
        L("InlineHelp", "_FamilySearchChangeHistoryView_HelpString"));
    row->addWidget(m_helpButton);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage, as the length of a
    // read isn't known.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(160);
    row->addWidget(m_progressIndicator);
    row->addStretch(1);
    layout->addLayout(row);
}

void FamilySearchChangeHistoryView::setDelegate(
    FamilySearchChangeHistoryViewDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
    // The constructor has already built the rows without a delegate, hence without restore
    // buttons. Building them again lets canRestoreChanges() take effect. A read already queued
    // isn't repeated, because update() sees m_changesReadJob.
    update();
}

bool FamilySearchChangeHistoryView::canRestoreChanges()
{
    FamilySearchChangeHistoryViewDelegate *told = delegate();
    return told && told->canRestoreChangesInFamilySearchChangeHistoryView(this);
}

FamilySearchChangeHistoryViewTableViewCell *FamilySearchChangeHistoryView::cell(int row) const
{
    return qobject_cast<FamilySearchChangeHistoryViewTableViewCell *>(m_cells->cellMakingIt(row));
}

// Hides QWidget::update(): called on this class it rebuilds the rows and may start a read, rather
// than just asking for a repaint. It can be called at any time, because a read starts only if no
// result is held and neither job is running.
void FamilySearchChangeHistoryView::update()
{
    // A missing result means "still to be read", while an empty list means "read, nothing to
    // show". Confusing the two would either repeat reads or never start one. A running restore
    // also holds the read back, as its outcome changes the history.
    if (!m_personFamilySearchID.isEmpty() && !m_changeResults && !m_restoreChangeJob && !m_changesReadJob
        && m_coordinator) {
        auto *job = new FamilySearchPersonChangesReadJob(this);
        job->setParent(this);
        job->setFamilySearchID(m_personFamilySearchID);
        // Stored before the job is queued, because the handlers recognise a job only by comparing
        // it with this pointer.
        m_changesReadJob = job;
        m_readError.clear();
        m_coordinator->addJobToQueAndStartWhenReady(job);
    }
    // The old cells must let go of the view before reload() replaces them.
    teardownTableView();
    // The row functions below keep their own copy of this list, so row numbers stay valid for them
    // even after m_changeResults has been reset.
    const QList<FamilySearchPersonChangesReadJobResult> changes =
        m_changeResults.value_or(QList<FamilySearchPersonChangesReadJobResult>());
    m_cells->reload(
        int(changes.size()),
        [this, changes](int row) {
            return FamilySearchChangeHistoryViewTableViewCell::requiredHeightForWidth(
                m_tableView->viewport()->width(), changes.at(row), this);
        },
        [this, changes](int row) -> QWidget * {
            return new FamilySearchChangeHistoryViewTableViewCell(
                changes.at(row), this, QRect(0, 0, m_tableView->viewport()->width(), 100));
        });
    // Evaluated after the block above, so a read queued by this very call already shows the
    // progress bar and keeps the table from saying that there are no changes.
    const bool busy = m_changesReadJob || m_restoreChangeJob;
    m_progressIndicator->setVisible(busy);
    // A refused read says why instead of claiming there were no changes.
    m_tableView->setEmptyListInformativeString(busy ? QString()
            : m_readError.isEmpty()                 ? text("_FamilySearchChangeHistoryView_NoChangesFound")
                                                    : m_readError);
    m_tableView->reloadData();
}

void FamilySearchChangeHistoryView::teardownTableView()
{
    for (int row = 0; row < m_cells->rowCount(); ++row) {
        // A row without a cell gives null here and is skipped.
        if (auto *made = qobject_cast<FamilySearchChangeHistoryViewTableViewCell *>(m_cells->cell(row)))
            made->teardown();
    }
}

// Cancels a job and forgets it; a null job is fine. The handlers call this while the job's own
// report is being handled, so it is deleted later and not at once. It takes the member by
// reference in order to clear it, after which a late report from that job matches neither pointer
// and is ignored.
void FamilySearchChangeHistoryView::releaseJob(QPointer<FamilySearchJob> &job)
{
    if (FamilySearchJob *running = job) {
        running->cancel();
        running->deleteLater();
    }
    job = nullptr;
}

void FamilySearchChangeHistoryView::restoreChange(const FamilySearchPersonChangesReadJobResult &change)
{
    // One restore at a time: a second would overwrite m_currentRestoringChange, which the
    // completion handler passes to the delegate.
    if (m_restoreChangeJob || !m_coordinator)
        return;
    m_currentRestoringChange = change;
    auto *job = new FamilySearchChangeRestoreJob(this);
    job->setParent(this);
    job->setChangeFamilySearchID(change.familySearchID);
    // Has to be set before update() runs below. The result is dropped there, and without a restore
    // job in place update() would at once read the history as it was before the restore.
    m_restoreChangeJob = job;
    m_coordinator->addJobToQueAndStartWhenReady(job);
    m_changeResults.reset();
    update();
}

void FamilySearchChangeHistoryView::familySearchJobCompleted(FamilySearchJob *job)
{
    if (job == m_changesReadJob) {
        // The changes are taken from the job before it is released, and filtered the same way as a
        // list handed to the constructor.
        m_changeResults = FamilySearchPersonChangesReadJob::filterChangesReadJobResults(
            static_cast<FamilySearchPersonChangesReadJob *>(job)->changes(), m_filterObjectTypes,
            m_filterObjectIDs);
        releaseJob(m_changesReadJob);
        update();
    } else if (job == m_restoreChangeJob) {
        // Copied before the member is cleared, so the delegate still gets the restored change
        // while the view is already free for another restore.
        const std::optional<FamilySearchPersonChangesReadJobResult> restored = m_currentRestoringChange;
        m_currentRestoringChange.reset();
        releaseJob(m_restoreChangeJob);
        // With the result gone and the restore job released, the update() below queues a new read,
        // which picks up the change the restore itself has made.
        m_changeResults.reset();
        if (FamilySearchChangeHistoryViewDelegate *told = delegate(); told && restored)
            told->familySearchChangeHistoryView(this, *restored);
        update();
    }
}

void FamilySearchChangeHistoryView::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job == m_changesReadJob) {
        releaseJob(m_changesReadJob);
        m_readError = error.text();
        // The list stays empty until the user opens the history again.
        m_changeResults = QList<FamilySearchPersonChangesReadJobResult>();
        // The result is now an empty list and not a missing one. Were it missing, this call would
        // queue the same read again, and a lasting refusal would turn into an endless loop.
        update();
    } else if (job == m_restoreChangeJob) {
        // The error is shown first, since the sheet is given the job, which releaseJob() then
        // cancels and marks for deletion.
        if (m_coordinator)
            m_coordinator->presentErrorSheetForError(error, job, nullptr);
        m_currentRestoringChange.reset();
        // After a failed restore too the list is read again, because restoreChange() had discarded
        // it.
        m_changeResults.reset();
        releaseJob(m_restoreChangeJob);
        update();
    }
}

// MARK: The history popover

FamilySearchChangeHistoryViewWidget::FamilySearchChangeHistoryViewWidget(FamilySearchCoordinator *coordinator,
    const QString &personFamilySearchID, QWidget *, QObject *historyViewDelegate)
{
    setObjectName(QStringLiteral("FamilySearchChangeHistoryViewWidget"));
    QWidget *content = makeContent();
    showHistoryView(content,
        new FamilySearchChangeHistoryView(content, personFamilySearchID, coordinator, {}, {}),
        historyViewDelegate);
}

// As above, but with changes the caller already holds, so the popover opens with its rows and
// without a read.
FamilySearchChangeHistoryViewWidget::FamilySearchChangeHistoryViewWidget(FamilySearchCoordinator *coordinator,
    const QString &personFamilySearchID,
    const QList<FamilySearchPersonChangesReadJobResult> &changeJobResults, QWidget *,
    QObject *historyViewDelegate)
{
    setObjectName(QStringLiteral("FamilySearchChangeHistoryViewWidget"));
    QWidget *content = makeContent();
    showHistoryView(content,
        new FamilySearchChangeHistoryView(
            content, personFamilySearchID, changeJobResults, coordinator, {}, {}),
        historyViewDelegate);
}

// Shared end of both constructors. The content must come from makeContent(), as its layout is used
// here without a check.
void FamilySearchChangeHistoryViewWidget::showHistoryView(
    QWidget *content, FamilySearchChangeHistoryView *view, QObject *historyViewDelegate)
{
    m_changeHistoryView = view;
    content->layout()->addWidget(view);
    // The delegate arrives as a plain QObject, because that is the type the class is registered
    // with. The cast gives null if the object doesn't implement the interface, and the history
    // then offers no restore. The object itself goes along as the guard.
    view->setDelegate(
        dynamic_cast<FamilySearchChangeHistoryViewDelegate *>(historyViewDelegate), historyViewDelegate);
    setContentView(content);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchChangeHistoryViewWidget"));
}

QWidget *FamilySearchChangeHistoryViewWidget::makeContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchChangeHistoryViewWidgetContentView"));
    content->resize(659, 330);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    return content;
}

// MARK: The contributor

FamilySearchDisplayAgentView::FamilySearchDisplayAgentView(
    QWidget *superview, const QString &agentID, FamilySearchCoordinator *coordinator)
    : QWidget(superview)
    , m_coordinator(coordinator)
    , m_agentID(agentID)
{
    setObjectName(QStringLiteral("FamilySearchDisplayAgentView"));
    auto *layout = new QVBoxLayout(this);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    layout->addWidget(m_progressIndicator);
    m_containerView = new QWidget(this);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    auto *form = new QFormLayout(m_containerView);
    // Adds one labelled row. The values come from the service, and a QLabel left to itself would
    // treat text that looks like markup as rich text; as plain text it appears literally. It can
    // be selected for copying.
    const auto field = [this, form](const char *name, const char *label) {
        auto *made = new QLabel(m_containerView);
        made->setObjectName(QLatin1String(name));
        made->setTextInteractionFlags(Qt::TextSelectableByMouse);
        made->setTextFormat(Qt::PlainText);
        made->setWordWrap(true);
        form->addRow(text(label), made);
        return made;
    };
    m_nameTextField = field("nameTextField", "_FamilySearchDisplayAgentView_Name");
    m_idTextField = field("idTextField", "_FamilySearchDisplayAgentView_ID");
    m_accountTextField = field("accountTextField", "_FamilySearchDisplayAgentView_Account");
    m_emailTextField = field("emailTextField", "_FamilySearchDisplayAgentView_Email");
    m_mailingAddressTextField = field("mailingAddressTextField", "_FamilySearchDisplayAgentView_Address");
    m_phoneNumberTextField = field("phoneNumberTextField", "_FamilySearchDisplayAgentView_Phone");
    m_failureTextField = new QLabel(m_containerView);
    m_failureTextField->setObjectName(QStringLiteral("failureTextField"));
    m_failureTextField->setWordWrap(true);
    m_failureTextField->setTextFormat(Qt::PlainText);
    m_failureTextField->hide();
    // Added without a label, so the message spans both columns of the form.
    form->addRow(m_failureTextField);
    m_sendEmailButton = FamilySearchSourceTables::button(
        "_FamilySearchDisplayAgentView_SendEmailButton", "sendEmailButton", m_containerView);
    m_sendEmailButton->setEnabled(false);
    connect(m_sendEmailButton, &QPushButton::clicked, this, &FamilySearchDisplayAgentView::sendEmail);
    form->addRow(QString(), m_sendEmailButton);
    layout->addWidget(m_containerView, 1);

    // Fields and failure message stay hidden until the read ends either way; meanwhile only the
    // progress bar is visible.
    m_containerView->hide();
    if (m_coordinator) {
        auto *job = new FamilySearchAgentReadJob(this);
        job->setParent(this);
        job->setFamilySearchAgentID(agentID);
        m_agentReadJob = job;
        m_coordinator->addJobToQueAndStartWhenReady(job);
    }
}

FamilySearchDisplayAgentView::~FamilySearchDisplayAgentView()
{
    releaseJob();
}

// Cancels the read and clears the pointer, which also makes the handlers ignore a late report.
// Deletion is deferred because both handlers call this during the job's own report.
void FamilySearchDisplayAgentView::releaseJob()
{
    if (FamilySearchAgentReadJob *job = m_agentReadJob) {
        job->cancel();
        job->deleteLater();
    }
    m_agentReadJob = nullptr;
}

QUrl FamilySearchDisplayAgentView::mailAddressURL(const QString &emailAddress)
{
    // Blanks at the ends are dropped first, so only those inside the address lead to refusal. An
    // empty text has no "@" and is refused by the next test.
    const QString address = emailAddress.trimmed();
    // An address the service hands over may hold anything: only a plain one becomes a message to it,
    // never one that adds recipients, headers or a text ("?bcc=", "&body=", line breaks).
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('@'))
        || address.endsWith(QLatin1Char('@')))
        return QUrl();
    for (const QChar character : address) {
        if (character.isSpace() || character == QLatin1Char('?') || character == QLatin1Char('&')
            || character == QLatin1Char('#') || character == QLatin1Char('%')
            || character.category() == QChar::Other_Control)
            return QUrl();
    }
    // Everything but letters, digits, "-", ".", "_", "~" and "@" is escaped, so a "+" becomes
    // "%2B" and can't act as part of the link's syntax. Strict mode makes Qt reject a malformed
    // result and not repair it.
    QUrl url(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")),
        QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

void FamilySearchDisplayAgentView::sendEmail()
{
    // There is nothing to write to until the read has delivered an entry.
    if (!m_agentEntry)
        return;
    const QUrl url = mailAddressURL(m_agentEntry->displayEmailAddress);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void FamilySearchDisplayAgentView::familySearchJobCompleted(FamilySearchJob *job)
{
    if (job != m_agentReadJob)
        return;
    // Fetched before releaseJob() clears the pointer it is read through; sendEmail() uses the
    // entry long after the job has gone.
    m_agentEntry = m_agentReadJob->agentEntry();
    const auto fill = [](QLabel *label, const QString &value) {
        if (!value.isEmpty())
            label->setText(value);
    };
    fill(m_nameTextField, m_agentEntry->displayName);
    fill(m_emailTextField, m_agentEntry->displayEmailAddress);
    fill(m_idTextField, m_agentEntry->familySearchID);
    fill(m_accountTextField, m_agentEntry->displayAccount);
    fill(m_mailingAddressTextField, m_agentEntry->displayAddress);
    fill(m_phoneNumberTextField, m_agentEntry->displayPhoneNumber);
    // The same check as in sendEmail(), so the button is enabled only for an address that a click
    // will really open.
    m_sendEmailButton->setEnabled(mailAddressURL(m_agentEntry->displayEmailAddress).isValid());
    releaseJob();
    m_containerView->show();
    m_progressIndicator->hide();
}

void FamilySearchDisplayAgentView::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    // Reports from any other job, including one already released, are ignored.
    if (job != m_agentReadJob)
        return;
    releaseJob();
    // A refused read says so: empty fields alone would look like a contributor without data.
    m_failureTextField->setText(text("_FamilySearchDisplayAgentView_ReadFailed").arg(error.text()));
    m_failureTextField->show();
    // The container has to be shown as well, since the failure label lies inside it. The send
    // button keeps its disabled state from the constructor.
    m_containerView->show();
    m_progressIndicator->hide();
}

// Wraps the contributor view in a popover. The parameters must stay as registered at the top,
// because the cell's button creates this class by name.
FamilySearchDisplayAgentViewWidget::FamilySearchDisplayAgentViewWidget(
    const QString &agentID, FamilySearchCoordinator *coordinator)
{
    setObjectName(QStringLiteral("FamilySearchDisplayAgentViewWidget"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchDisplayAgentViewWidgetContentView"));
    content->resize(493, 222);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    m_agentView = new FamilySearchDisplayAgentView(content, agentID, coordinator);
    layout->addWidget(m_agentView);
    setContentView(content);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchDisplayAgentViewWidget"));
}
