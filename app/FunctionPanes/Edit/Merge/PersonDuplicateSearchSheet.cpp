/*
 * Runs the duplicate search before the sheet opens, then shows its sorted results in two tables:
 * persons on the left, the selected person's candidates on the right. Neither data source keeps
 * rows of its own; both read m_results, and the right one also the left table's selection, so a
 * change of either needs a reload of the candidates. That is the job of resultSelectionChanged(),
 * which also picks the first candidate and ends in updateButtons(). A merge works on a copy of the
 * results in a PersonMergeSheet and brings them back through mergeSheetChangedResults().
 */
#include "app/FunctionPanes/Edit/Merge/PersonDuplicateSearchSheet.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/Merge/PersonMergeSheet.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/SheetBottomBar.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// PersonDuplicateSearchSheetOpening names the same class, base and argument type in its
// ClassRegistry calls, so a change of the constructor has to be made in both places.
KW_REGISTER_CLASS(PersonDuplicateSearchSheet, BaseSheet, std::shared_ptr<PersonDuplicateSearch>)

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}

// The score is a fraction of 1, rounded to whole percent: 0.874 becomes "87 %", 0.876 becomes "88
// %".
QString scoreText(double score)
{
    return QStringLiteral("%1 %").arg(qRound(score * 100));
}

// Gives -1 when the table is gone, has no selection model or has no selected row. selectedRows()
// counts a row only if all its columns are selected, which the row selection set up in
// manuallyCreateContentView() ensures.
int lastSelectedRow(const AquaSelectionContextualTableView *table)
{
    if (!table || !table->selectionModel())
        return -1;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    return rows.last().row();
}

// A row outside the model clears the selection, so -1 is the way to select nothing. Selecting the
// row that is already selected emits no selectionChanged, which is why callers do their follow-up
// work themselves.
void selectRow(AquaSelectionContextualTableView *table, int row)
{
    if (!table || !table->selectionModel())
        return;
    if (row < 0 || row >= table->model()->rowCount()) {
        table->selectionModel()->clearSelection();
        return;
    }
    table->selectionModel()->select(
        table->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(table->model()->index(row, 0));
}
} // namespace

// Answers from the sheet's m_results at the time of the call. The sheet owns this object, so the
// plain back pointer stays valid; row must be below numberOfRowsInTableView().
class PersonDuplicateSearchSheet::ResultsSource : public TableViewDataSource
{
public:
    explicit ResultsSource(const PersonDuplicateSearchSheet *sheet)
        : m_sheet(sheet)
    {
    }
    int numberOfRowsInTableView() const override { return int(m_sheet->m_results.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override
    {
        const PersonDuplicateSearchResult &result = m_sheet->m_results.at(row);
        const Person *person = result.matchedPerson;
        // Checked before any value is read, so such a person gives an empty cell. isAlive() is not
        // about a living person: CandidatesSource reads deathDate() only after the same check.
        if (!person || !person->isAlive())
            return QVariant();
        if (column == QLatin1String("name"))
            return person->fullName();
        if (column == QLatin1String("birthDate"))
            return person->birthDate();
        // Reached for the remaining column, "candidates". A new column needs its own branch above,
        // or it would show this count.
        return QString::number(result.candidates.size());
    }

private:
    const PersonDuplicateSearchSheet *m_sheet;
};

// Lists the candidates of whatever result is selected on the left, and has no rows while none is.
class PersonDuplicateSearchSheet::CandidatesSource : public TableViewDataSource
{
public:
    explicit CandidatesSource(const PersonDuplicateSearchSheet *sheet)
        : m_sheet(sheet)
    {
    }
    int numberOfRowsInTableView() const override
    {
        const PersonDuplicateSearchResult *result = m_sheet->selectedResult();
        return result ? int(result->candidates.size()) : 0;
    }
    QVariant tableViewObjectValue(const QString &column, int row) const override
    {
        const PersonDuplicateSearchResult *result = m_sheet->selectedResult();
        // The left selection can move before the model reloads. Going from a result with 5
        // candidates to one with 2, a late request for row 4 ends here instead of reading past the
        // list.
        if (!result || row >= result->candidates.size())
            return QVariant();
        const PersonDuplicateSearchCandidate &candidate = result->candidates.at(row);
        const Person *person = candidate.matchedPerson;
        if (!person || !person->isAlive())
            return QVariant();
        if (column == QLatin1String("name"))
            return person->fullName();
        if (column == QLatin1String("birthDate"))
            return person->birthDate();
        if (column == QLatin1String("deathDate"))
            return person->deathDate();
        return scoreText(candidate.score);
    }

private:
    const PersonDuplicateSearchSheet *m_sheet;
};

// The sources only store the pointer to this sheet, so they can be made while it is still being
// constructed. They come before init() because the models built for the content view take plain
// pointers to them.
PersonDuplicateSearchSheet::PersonDuplicateSearchSheet(
    std::shared_ptr<PersonDuplicateSearch> search, QObject *parent)
    : BaseSheet(parent)
    , m_search(std::move(search))
    , m_resultsSource(std::make_unique<ResultsSource>(this))
    , m_candidatesSource(std::make_unique<CandidatesSource>(this))
{
    init();
}

PersonDuplicateSearchSheet::~PersonDuplicateSearchSheet()
{
    // The models are children of this object and are deleted after its members, so they outlive
    // the sources they point to. The tables are therefore torn down here, while the sources still
    // exist.
    if (m_resultsTable)
        m_resultsTable->teardown();
    if (m_candidatesTable)
        m_candidatesTable->teardown();
    // The search is shared and may live on after the sheet, so it must not keep a pointer to it.
    if (m_search)
        m_search->setDelegate(nullptr);
}

QString PersonDuplicateSearchSheet::titleForHeader() const
{
    return text("_PersonDuplicateSearchSheet_Title");
}

// Builds both halves, the bottom bar and all connections. The widgets belong to the view, while
// the models belong to this object, which is why only the widgets are held in QPointers.
QWidget *PersonDuplicateSearchSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);

    const auto column = [&](AquaSelectionContextualTableView *table, QPushButton *context) {
        auto *box = new QVBoxLayout;
        box->addWidget(table, 1);
        auto *row = new QHBoxLayout;
        row->addWidget(context);
        row->addStretch();
        box->addLayout(row);
        return box;
    };

    // The first string of each pair is the key the model's data source compares in
    // tableViewObjectValue(); the second is the visible header. A key renamed here has to be
    // renamed there too.
    m_resultsModel = new TableViewDataSourceModel(m_resultsSource.get(),
        {{QStringLiteral("name"), text("_PersonDuplicateSearchSheet_PersonColumn")},
            {QStringLiteral("birthDate"), text("_PersonDuplicateSearchSheet_BirthColumn")},
            {QStringLiteral("candidates"), text("_PersonDuplicateSearchSheet_CandidatesColumn")}},
        this);
    m_resultsTable = new AquaSelectionContextualTableView(view);
    m_resultsTable->setObjectName(QStringLiteral("resultsTableView"));
    m_resultsTable->setModel(m_resultsModel);
    m_resultsTable->setColumnWidth(0, 170);
    m_resultsTable->setColumnWidth(1, 90);
    m_resultContextButton = new QPushButton(text("_PersonDuplicateSearchSheet_ShowPersonButton"), view);
    m_resultContextButton->setObjectName(QStringLiteral("resultContextButton"));

    m_candidatesModel = new TableViewDataSourceModel(m_candidatesSource.get(),
        {{QStringLiteral("name"), text("_PersonDuplicateSearchSheet_PersonColumn")},
            {QStringLiteral("birthDate"), text("_PersonDuplicateSearchSheet_BirthColumn")},
            {QStringLiteral("deathDate"), text("_PersonDuplicateSearchSheet_DeathColumn")},
            {QStringLiteral("score"), text("_PersonDuplicateSearchSheet_ScoreColumn")}},
        this);
    m_candidatesTable = new AquaSelectionContextualTableView(view);
    m_candidatesTable->setObjectName(QStringLiteral("subResultsTableView"));
    m_candidatesTable->setModel(m_candidatesModel);
    m_candidatesTable->setColumnWidth(0, 110);
    m_candidatesTable->setColumnWidth(1, 98);
    m_candidatesTable->setColumnWidth(2, 75);
    m_candidateContextButton = new QPushButton(text("_PersonDuplicateSearchSheet_ShowPersonButton"), view);
    m_candidateContextButton->setObjectName(QStringLiteral("subResultContextButton"));

    // Whole rows and one at a time: lastSelectedRow() and the merge both count on at most one
    // selected row per table.
    for (AquaSelectionContextualTableView *table : {m_resultsTable.data(), m_candidatesTable.data()}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->horizontalHeader()->setStretchLastSection(true);
        // The columns fit the half of the sheet each list has; the last one takes what is left.
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    layout->addLayout(column(m_resultsTable, m_resultContextButton), 1);
    layout->addLayout(column(m_candidatesTable, m_candidateContextButton), 1);

    auto *bar = new SheetBottomBar;
    setBottomBarContentView(bar);
    m_otherPersonButton = bar->addButton(
        text("_PersonDuplicateSearchSheet_MergeWithOtherPersonButton"), "mergeWithOtherPersonButton", false);
    QPushButton *close = bar->addButton(L("CoreCommon", "_Common_CloseButton"), "closeButton", true);
    m_mergeButton = bar->addButton(text("_PersonDuplicateSearchSheet_MergeButton"), "mergeButton", true);
    m_mergeButton->setDefault(true);

    // Has to come after setModel(), because Qt gives the view a new selection model there and a
    // connection to an earlier one would not see the selection.
    connect(m_resultsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &PersonDuplicateSearchSheet::resultSelectionChanged);
    connect(m_candidatesTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &PersonDuplicateSearchSheet::updateButtons);
    // mergePersons() ignores the clicked index and reads the selection, which the first press of
    // the double click has already set.
    connect(m_candidatesTable, &QAbstractItemView::doubleClicked, this,
        &PersonDuplicateSearchSheet::mergePersons);
    connect(m_mergeButton, &QPushButton::clicked, this, &PersonDuplicateSearchSheet::mergePersons);
    connect(
        m_otherPersonButton, &QPushButton::clicked, this, &PersonDuplicateSearchSheet::mergeWithOtherPerson);
    connect(
        m_resultContextButton, &QPushButton::clicked, this, &PersonDuplicateSearchSheet::showResultContext);
    connect(m_candidateContextButton, &QPushButton::clicked, this,
        &PersonDuplicateSearchSheet::showSubResultContext);
    // The local button named close hides the method, hence the explicit this->.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    view->resize(760, 440);
    return view;
}

// Uses the candidates table unchecked, so it must run after the content view is built. Nothing is
// selected yet, so updateButtons() starts with the buttons disabled.
void PersonDuplicateSearchSheet::nibDidLoad()
{
    m_candidatesTable->setEmptyListInformativeString(text("_PersonDuplicateSearchSheet_NoResultsFound"));
    updateButtons();
}

// The search runs inside this call, and the sheet appears only when it is done. The progress
// window is made just for searches expected to take long, and is gone again before the sheet
// opens.
void PersonDuplicateSearchSheet::openAsSheetModalForWindow(
    QWidget *window, std::function<void(int)> completionHandler)
{
    if (m_search && m_search->takesLongerThanFewSeconds()) {
        m_progress = ProgressWindow::make(window);
        m_progress->setIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DuplicateSearchIcon")));
        m_progress->setHeadlineTextString(text("_PersonDuplicateSearchSheet_Headline"));
        m_progress->setInformativeTextString(text("_PersonDuplicateSearchSheet_Informative"));
        m_progress->open();
    }
    PersonDuplicateSearchResults results;
    if (m_search) {
        // The sheet is the delegate only while generateResults() runs, so progress reports arrive
        // only while m_progress is in its valid span.
        m_search->setDelegate(this);
        results = m_search->generateResults();
        m_search->setDelegate(nullptr);
    }
    if (m_progress) {
        m_progress->close();
        m_progress.reset();
    }
    // The lists are filled after the base call because selectRow() does nothing without a table.
    // With no results, row 0 is out of range and the selection is simply cleared.
    BaseSheet::openAsSheetModalForWindow(window, std::move(completionHandler));
    setResults(results);
    selectResultRow(0);
}

void PersonDuplicateSearchSheet::personDuplicateSearchCheckedNumberOfPersons(
    PersonDuplicateSearch *, int checked, int total)
{
    // Short searches have no progress window, and a total of 0 would divide by zero.
    if (!m_progress || total <= 0)
        return;
    // The division is done in float, since whole numbers would give 0 until the very end: 50 of
    // 200 gives 25.
    m_progress->setProgress(double(float(checked) / float(total) * 100.0f));
    m_progress->setProgressTextUnderIndicator(
        LF("Localizable", "_PersonDuplicateSearchSheet_PersonsProgress", checked, total));
}

// Takes a copy and sorts it by full name in the order of the user's locale. The sort is stable, so
// persons of the same name keep the order they came in. The comparison reads matchedPerson
// unchecked, so each result must have one.
void PersonDuplicateSearchSheet::setResults(const PersonDuplicateSearchResults &results)
{
    m_results = results;
    QCollator collator;
    std::stable_sort(m_results.begin(), m_results.end(),
        [&collator](const PersonDuplicateSearchResult &a, const PersonDuplicateSearchResult &b) {
            return collator.compare(a.matchedPerson->fullName(), b.matchedPerson->fullName()) < 0;
        });
    if (m_resultsModel)
        m_resultsModel->reloadData();
    // Called directly because Qt emits no selectionChanged when a model reset drops the selection;
    // the right list would otherwise keep showing the old candidates.
    resultSelectionChanged();
}

// The pointer leads into m_results and is valid only until the next setResults(). The upper bound
// matters while the table still has its old selection: with row 2 selected and the list cut from 3
// results to 2, this gives null.
const PersonDuplicateSearchResult *PersonDuplicateSearchSheet::selectedResult() const
{
    const int row = selectedResultRow();
    return row >= 0 && row < m_results.size() ? &m_results.at(row) : nullptr;
}

int PersonDuplicateSearchSheet::selectedResultRow() const
{
    return lastSelectedRow(m_resultsTable);
}

int PersonDuplicateSearchSheet::selectedCandidateRow() const
{
    return lastSelectedRow(m_candidatesTable);
}

// Refreshes the candidates itself, since selecting row 0 when row 0 is already selected sends no
// signal. When the row does change, the refresh runs twice with the same outcome.
void PersonDuplicateSearchSheet::selectResultRow(int row)
{
    selectRow(m_resultsTable, row);
    resultSelectionChanged();
}

void PersonDuplicateSearchSheet::selectCandidateRow(int row)
{
    selectRow(m_candidatesTable, row);
    updateButtons();
}

// The reload comes first: rowCount() then speaks of the newly selected result, and row 0 is its
// first candidate. If nothing is selected on the left, the right list is empty and stays without a
// selection.
void PersonDuplicateSearchSheet::resultSelectionChanged()
{
    if (m_candidatesModel)
        m_candidatesModel->reloadData();
    // The best candidate is the one to look at first.
    if (m_candidatesTable && m_candidatesModel && m_candidatesModel->rowCount() > 0)
        selectRow(m_candidatesTable, 0);
    updateButtons();
}

// A result without candidates enables only the merge with another person and the left context
// button; the other two also need a selected candidate. The null checks let this run before the
// widgets are built and after their window is gone.
void PersonDuplicateSearchSheet::updateButtons()
{
    const bool result = selectedResult() != nullptr;
    if (m_mergeButton)
        m_mergeButton->setEnabled(result && selectedCandidateRow() >= 0);
    if (m_otherPersonButton)
        m_otherPersonButton->setEnabled(result);
    if (m_resultContextButton)
        m_resultContextButton->setEnabled(result);
    if (m_candidateContextButton)
        m_candidateContextButton->setEnabled(result && selectedCandidateRow() >= 0);
}

void PersonDuplicateSearchSheet::openMergeSheet(Person *person1, Person *person2)
{
    // Equal persons can arrive here when the user picks the listed person itself as the other one.
    // Without an open sheet there is no window to attach the merge to.
    if (!person1 || !person2 || person1 == person2 || !sheet())
        return;
    auto *merge = new PersonMergeSheet(person1, person2);
    merge->setTargetForPersonDuplicateSearchResultsChanged(this);
    merge->setActionForPersonDuplicateSearchResultsChanged(
        [this](PersonMergeSheet *changed) { mergeSheetChangedResults(changed); });
    // Handed over before opening, as the merge sheet updates this copy when it merges. m_results
    // changes only through the callback, so cancelling leaves the lists as they are.
    merge->setPersonDuplicateSearchResultsToUpdate(m_results);
    merge->openAsSheetModalForWindow(sheet());
    // Gives up this method's hold, and only after opening, when the sheet holds itself.
    merge->release();
}

void PersonDuplicateSearchSheet::mergePersons()
{
    const PersonDuplicateSearchResult *result = selectedResult();
    const int candidate = selectedCandidateRow();
    if (!result || candidate < 0 || candidate >= result->candidates.size())
        return;
    // The order matters: the listed person goes first and remains, and the candidate is joined
    // into it.
    openMergeSheet(result->matchedPerson, result->candidates.at(candidate).matchedPerson);
}

// Only opens the picker; the merge starts later, in mergeWithOtherPersonWidgetDidCommit(), once a
// person has been chosen.
void PersonDuplicateSearchSheet::mergeWithOtherPerson()
{
    if (!selectedResult() || !m_search || !m_search->context())
        return;
    auto *widget = new PersonSelectionWidget(m_search->context());
    widget->setCommitTargetAndAction(this, &PersonDuplicateSearchSheet::mergeWithOtherPersonWidgetDidCommit);
    widget->showAttachedToView(m_otherPersonButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void PersonDuplicateSearchSheet::mergeWithOtherPersonWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *selection = qobject_cast<PersonSelectionWidget *>(widget);
    // Looked up again rather than remembered from the opening of the picker, because a pointer
    // into m_results may no longer be valid by now.
    const PersonDuplicateSearchResult *result = selectedResult();
    if (!selection || !result)
        return;
    openMergeSheet(result->matchedPerson, selection->selectedPerson());
}

void PersonDuplicateSearchSheet::showResultContext()
{
    if (const PersonDuplicateSearchResult *result = selectedResult())
        showContextForPerson(result->matchedPerson, m_resultContextButton);
}

void PersonDuplicateSearchSheet::showSubResultContext()
{
    const PersonDuplicateSearchResult *result = selectedResult();
    const int candidate = selectedCandidateRow();
    if (result && candidate >= 0 && candidate < result->candidates.size())
        showContextForPerson(result->candidates.at(candidate).matchedPerson, m_candidateContextButton);
}

void PersonDuplicateSearchSheet::showContextForPerson(Person *person, QWidget *view)
{
    // Done before the checks, so the topmost floating widget closes even if the new person cannot
    // be shown.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (!person || !person->isAlive() || !view)
        return;
    auto *widget = new PersonContextWidget(person);
    widget->showAttachedToView(view, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void PersonDuplicateSearchSheet::mergeSheetChangedResults(PersonMergeSheet *merge)
{
    // Read before setResults(), whose reload can drop the selection. With rows A, B, C, D and B
    // merged away, position 1 now selects C; had it been D, position 3 is past the end and nothing
    // is selected.
    const int position = selectedResultRow();
    setResults(merge->personDuplicateSearchResultsToUpdate());
    // The user goes on with the result that moved into the merged one's place.
    selectResultRow(position >= 0 && position < m_results.size() ? position : -1);
}
