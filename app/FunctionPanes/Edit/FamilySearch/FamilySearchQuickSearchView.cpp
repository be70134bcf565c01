/*
 * Searches FamilySearch by name and dates and lists the persons found. The fields are filled from
 * a local person, and the constructor, the button and the Return key all start a search the same
 * way: clear the list, drop the running job, then queue a new one if a name is given. Answers
 * count only when they come from the current job. The text for an empty list tells the states
 * apart: nothing to search for, no results, or a failure. A double click closes the popover and
 * opens the comparison sheet.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchQuickSearchView.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchMatchResultTable.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchSearchPersonsJob.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// These are the three constructor arguments after the base class, in the constructor's order.
KW_REGISTER_CLASS(
    FamilySearchQuickSearchViewWidget, BaseFloatingWidget, FamilySearchCoordinator *, Person *, QWidget *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

// The local person may be null: the fields then stay empty and the closing search call only shows
// the prompt to enter values.
FamilySearchQuickSearchView::FamilySearchQuickSearchView(QWidget *superview, QWidget *windowForSheets,
    FamilySearchCoordinator *coordinator, Person *localPersonToPin)
    : QWidget(superview)
    , m_coordinator(coordinator)
    , m_localPerson(localPersonToPin)
    , m_context(localPersonToPin ? localPersonToPin->managedObjectContext() : nullptr)
    , m_windowForSheets(windowForSheets)
{
    setObjectName(QStringLiteral("FamilySearchQuickSearchView"));
    if (superview)
        setGeometry(QRect(QPoint(), superview->size()));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_firstNameTextField = lineEdit("firstNameTextField", this);
    m_lastNameTextField = lineEdit("lastNameTextField", this);
    m_birthDateTextField = lineEdit("birthDateTextField", this);
    m_deathDateTextField = lineEdit("deathDateTextField", this);
    const std::pair<const char *, QLineEdit *> fields[] = {
        {"_FamilySearchQuickSearchView_FirstName", m_firstNameTextField},
        {"_FamilySearchQuickSearchView_LastName", m_lastNameTextField},
        {"_FamilySearchQuickSearchView_BirthDate", m_birthDateTextField},
        {"_FamilySearchQuickSearchView_DeathDate", m_deathDateTextField}};
    int column = 0;
    // Each pair takes one column, with its label in row 0 and its field in row 1. After four pairs
    // the column is 4, which is where the search button goes.
    for (const auto &[label, edit] : fields) {
        grid->addWidget(new QLabel(text(label), this), 0, column);
        grid->addWidget(edit, 1, column++);
        connect(edit, &QLineEdit::returnPressed, this, [this] { searchButtonChanged(); });
    }
    m_searchButton = new QPushButton(text("_SearchButton"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    grid->addWidget(m_searchButton, 1, column);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { searchButtonChanged(); });
    layout->addLayout(grid);
    m_tableView = new AquaSelectionInfoTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The same flag goes to columns() and setUp(), so both work on the same set of columns.
    m_model = new TableViewDataSourceModel(this, FamilySearchMatchResultTable::columns(true), this);
    FamilySearchMatchResultTable::setUp(m_tableView, m_model, true);
    // The clicked index gives the row, so the current selection plays no part here.
    connect(m_tableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { openCompareSheet(index.row()); });
    layout->addWidget(m_tableView, 1);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedWidth(96);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);

    // Setting the text does not emit returnPressed, so filling the four fields starts no search by
    // itself.
    if (Person *person = localPerson()) {
        m_firstNameTextField->setText(person->firstName());
        m_lastNameTextField->setText(person->lastName());
        m_birthDateTextField->setText(person->cached_birthDate());
        m_deathDateTextField->setText(person->cached_deathDate());
    }
    // A person with a name is searched for at once.
    searchButtonChanged();
}

FamilySearchQuickSearchView::~FamilySearchQuickSearchView()
{
    cancelJob();
}

// The plain person pointer is followed only after the guarded context is known to exist, so the
// order of these tests must stay.
Person *FamilySearchQuickSearchView::localPerson() const
{
    return m_context && m_localPerson && m_localPerson->isAlive() ? m_localPerson : nullptr;
}

FamilySearchSearchPersonsJob *FamilySearchQuickSearchView::currentSearchJob() const
{
    return m_currentSearchJob;
}

QString FamilySearchQuickSearchView::emptyListText() const
{
    return m_tableView->emptyListInformativeString();
}

// Serves a new search, both callbacks and the destructor, and does nothing when there is no job.
// Deletion is put off because a callback of the job may be running. Once the member is null, a
// late answer no longer matches the current job.
void FamilySearchQuickSearchView::cancelJob()
{
    if (FamilySearchSearchPersonsJob *job = m_currentSearchJob) {
        job->cancel();
        job->deleteLater();
    }
    m_currentSearchJob = nullptr;
}

void FamilySearchQuickSearchView::setResults(const QList<FamilySearchMatchResult> &results)
{
    // The list has to be in place before the reload, which reads it back through this view.
    m_results = results;
    m_model->reloadData();
}

// The old rows and the old job go before the input is looked at, so results of an earlier search
// never stand beside new search values.
void FamilySearchQuickSearchView::searchButtonChanged()
{
    setResults({});
    cancelJob();
    const QString first = m_firstNameTextField->text().trimmed();
    const QString last = m_lastNameTextField->text().trimmed();
    // One name is enough, but dates alone are not: a birth date of 1850 with both names blank
    // brings up the prompt. The progress bar is hidden here because the job just cancelled may
    // have left it showing.
    if ((first.isEmpty() && last.isEmpty()) || !m_coordinator) {
        m_progressIndicator->hide();
        m_tableView->setEmptyListInformativeString(
            text("_FamilySearchQuickSearchView_EnterSearchValuesMessage"));
        return;
    }
    auto *job = new FamilySearchSearchPersonsJob(this);
    job->setParent(this);
    job->setFirstNameToSearch(first);
    job->setLastNameToSearch(last);
    job->setBirthDateToSearch(m_birthDateTextField->text());
    job->setDeathDateToSearch(m_deathDateTextField->text());
    job->setDidCompleteSelector([this](FamilySearchJob *done) { searchJobDidComplete(done); });
    job->setDidFailSelector(
        [this](FamilySearchJob *failed, const Message &error) { searchJobDidFail(failed, error); });
    // Stored before queueing, since both callbacks ignore a job that is not the current one.
    m_currentSearchJob = job;
    m_progressIndicator->show();
    // Takes away the message of the previous search, so the list does not report an outcome while
    // this one is still running.
    m_tableView->setEmptyListInformativeString(QString());
    m_coordinator->addJobToQueAndStartWhenReady(job);
}

void FamilySearchQuickSearchView::searchJobDidComplete(FamilySearchJob *job)
{
    // A search replaced by a newer one may still answer; its results must not overwrite the newer
    // state.
    if (job != m_currentSearchJob)
        return;
    // The results are copied out first, because cancelJob() clears the member they are read
    // through.
    setResults(m_currentSearchJob->results());
    cancelJob();
    m_progressIndicator->hide();
    // Set whatever the number of results, as the text is meant for an empty list only.
    m_tableView->setEmptyListInformativeString(text("_FamilySearchQuickSearchView_NoResultsMessage"));
}

void FamilySearchQuickSearchView::searchJobDidFail(FamilySearchJob *job, const Message &error)
{
    if (job != m_currentSearchJob)
        return;
    setResults({});
    // The error is still read below. Should the job hold it, it remains valid, because cancelJob()
    // only schedules the deletion.
    cancelJob();
    m_progressIndicator->hide();
    // A failure is no empty result: the list says what went wrong.
    m_tableView->setEmptyListInformativeString(
        Localization::format(text("_FamilySearchQuickSearchView_SearchFailedMessage"), {error.text()}));
}

QVariant FamilySearchQuickSearchView::tableViewObjectValue(const QString &column, int row) const
{
    // Rows outside the current list get an invalid QVariant, so a shortened list is never read
    // past its end.
    if (row < 0 || row >= m_results.size())
        return QVariant();
    return FamilySearchMatchResultTable::value(m_results.at(row), column);
}

void FamilySearchQuickSearchView::openCompareSheet(int row)
{
    // An invalid index has row -1 and is turned away here along with rows past the end.
    if (row < 0 || row >= m_results.size())
        return;
    // The popover goes first and takes this view with it: what the sheet needs is taken before.
    const QString id = m_results.at(row).personEntry.familySearchID;
    QWidget *window = m_windowForSheets;
    Person *person = localPerson();
    FamilySearchCoordinator *coordinator = m_coordinator;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The arguments after the window have the types under which the sheet is looked up: person,
    // identifier, coordinator and flag.
    FamilySearchViews::openSheetNamed(
        FamilySearchViewNames::PersonCompareViewSheetClassName, window, person, id, coordinator, true);
}

FamilySearchQuickSearchViewWidget::FamilySearchQuickSearchViewWidget(
    FamilySearchCoordinator *coordinator, Person *localPerson, QWidget *windowForSheets)
    : BaseFloatingWidget(nullptr)
{
    setObjectName(QStringLiteral("FamilySearchQuickSearchViewWidget"));
    auto *content = new QWidget;
    // The size is set before the search view is made, because that view takes its first geometry
    // from its parent. The layout added afterwards keeps it filling the content when the size
    // changes.
    content->resize(859, 330);
    setContentView(content);
    // This constructor already starts the search when the person has a name, so a job may be
    // queued before the popover is fully built.
    m_searchView = new FamilySearchQuickSearchView(content, windowForSheets, coordinator, localPerson);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_searchView);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchQuickSearchViewWidget"));
}

FamilySearchQuickSearchViewWidget::~FamilySearchQuickSearchViewWidget() = default;
