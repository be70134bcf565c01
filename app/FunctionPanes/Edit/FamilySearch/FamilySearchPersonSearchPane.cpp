/*
 * Searches FamilySearch for persons by names, dates, places and parents and lists the matches by
 * score. The pane arranges two sub view controllers, the form above the results, and removes
 * itself when the login ends. The form owns the search job: it fills it from the fields, receives
 * its reports as delegate and passes cached or final results to the list, which it looks up by
 * name. The list sorts the results, stores them in the pane's description to restore them later,
 * and opens a comparison on double-click or a details widget on a click in the last column.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonSearchPane.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchSearchPersonsJob.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The constants parametersName and resultsName below repeat the names of the two sub view
// controllers, so renaming a class means changing its constant too.
KW_REGISTER_FUNCTION_PANE(FamilySearchPersonSearchPane)
KW_REGISTER_SUBVIEW_CONTROLLER(FamilySearchPersonSearchPane_SearchParameters)
KW_REGISTER_SUBVIEW_CONTROLLER(FamilySearchPersonSearchPane_ResultsList)

namespace K = FamilySearchPaneKeys;

namespace {

QString text(const char *key)
{
    return L(K::TextTable, key);
}

constexpr char parametersName[] = "FamilySearchPersonSearchPane_SearchParameters";
constexpr char resultsName[] = "FamilySearchPersonSearchPane_ResultsList";
constexpr char splitterName[] = "parametersSplitter";

// The form's fields: object name and label key, in the order the job takes them.
struct FieldDescription
{
    const char *name;
    const char *label;
};
// The position matters as well as the name: searchNow reads the fields by index and the form
// starts its second column at index 6, with fatherFirstName. A field added or moved here changes
// both.
constexpr FieldDescription fieldDescriptions[] = {
    {"firstName", "_FamilySearchPersonSearchPane_FirstName"},
    {"lastName", "_FamilySearchPersonSearchPane_LastName"},
    {"birthDate", "_FamilySearchPersonSearchPane_BirthDate"},
    {"birthPlace", "_FamilySearchPersonSearchPane_BirthPlace"},
    {"deathDate", "_FamilySearchPersonSearchPane_DeathDate"},
    {"deathPlace", "_FamilySearchPersonSearchPane_DeathPlace"},
    {"fatherFirstName", "_FamilySearchPersonSearchPane_FatherFirstName"},
    {"fatherLastName", "_FamilySearchPersonSearchPane_FatherLastName"},
    {"motherFirstName", "_FamilySearchPersonSearchPane_MotherFirstName"},
    {"motherLastName", "_FamilySearchPersonSearchPane_MotherLastName"},
};

// Null when the part belongs to no pane or to one of another class; callers then go without a
// coordinator.
FamilySearchPersonSearchPane *searchPaneOf(const BaseFunctionPaneContainerSubViewController *part)
{
    return qobject_cast<FamilySearchPersonSearchPane *>(part->functionPane());
}

} // namespace

// MARK: Pane

FamilySearchPersonSearchPane::FamilySearchPersonSearchPane(const FunctionPaneDescription &description)
    : BaseFamilySearchPane(description)
{
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(FamilySearchKeys::FamilySearchDidLogOutNotificationName),
        [this](const Notification &notification) {
            // Another coordinator's logout is ignored, but a pane without a coordinator reacts to
            // any logout.
            if (notification.objectAs<FamilySearchCoordinator>() == coordinator() || !coordinator())
                didLogOut();
        });
}

FamilySearchPersonSearchPane::~FamilySearchPersonSearchPane()
{
    // Also done in teardown; repeated here for a pane destroyed without it, since the observer's
    // lambda captures this.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

QString FamilySearchPersonSearchPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_FamilySearchPersonSearchPaneName");
}

QImage FamilySearchPersonSearchPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon"));
}

bool FamilySearchPersonSearchPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(800, 600);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

void FamilySearchPersonSearchPane::teardown()
{
    // Before the base class tears down, so that a logout during it no longer reaches this pane.
    NotificationCenter::defaultCenter()->removeObserver(this);
    BaseFamilySearchPane::teardown();
}

void FamilySearchPersonSearchPane::didLogOut()
{
    PathPaneContainerController *controller = pathPaneContainerController();
    // removeLastFunctionPane takes whichever pane is last, so a second call could remove a
    // neighbour; m_removed prevents that. Without a controller the flag stays unset, so that a
    // later call can still remove the pane.
    if (m_removed || !controller)
        return;
    // The controller is the timer's context and not the pane: the removal is dropped if the
    // controller is deleted first, and the lambda does not touch the pane.
    m_removed = true;
    // Later, so that the notification that caused it finishes before the pane goes.
    QTimer::singleShot(0, controller, [controller] { controller->removeLastFunctionPane(); });
}

QStringList FamilySearchPersonSearchPane::subViewControllerClassNames() const
{
    return {QLatin1String(parametersName), QLatin1String(resultsName)};
}

QRectF FamilySearchPersonSearchPane::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &bounds, FunctionPaneContainerView *)
{
    // The form keeps a fixed height and the list gets the rest, less 1 for the splitter. If
    // formHeight were 200 in bounds 600 high, the list would start at 201 and be 399 high. In
    // bounds lower than the form its height is 0, not negative.
    if (qobject_cast<FamilySearchPersonSearchPane_SearchParameters *>(controller))
        return QRectF(bounds.x(), bounds.y(), bounds.width(), formHeight);
    if (qobject_cast<FamilySearchPersonSearchPane_ResultsList *>(controller))
        return QRectF(bounds.x(), bounds.y() + formHeight + 1, bounds.width(),
            std::max<qreal>(0, bounds.height() - formHeight - 1));
    // An empty rectangle for any other controller.
    return QRectF();
}

QList<FunctionPaneContainerViewSplitterView *>
FamilySearchPersonSearchPane::subViewControllerSplittersForBounds(const QRectF &)
{
    auto *splitter = new FunctionPaneContainerViewSplitterView(
        QLatin1String(splitterName), FunctionPaneContainerViewSplitterView::Horizontal, this);
    // The lookup needs the content view to be the container; otherwise the splitter is returned
    // with no form attached.
    if (auto *container = qobject_cast<FunctionPaneContainerView *>(contentView()))
        splitter->setAttachedSubViewControllerForVisualization(
            container->functionPaneSubViewControllerWithName(QLatin1String(parametersName)));
    splitter->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MaxYEdge);
    return {splitter};
}

qint64 FamilySearchPersonSearchPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter,
    qint64 *, qint64 *, const QRectF &, FunctionPaneContainerView *)
{
    // The position is the constant that rectOfSubViewController uses, so the splitter lies exactly
    // between form and list. Any other splitter, or null, gives -1.
    return splitter && splitter->identifier() == QLatin1String(splitterName) ? formHeight : -1;
}

void FamilySearchPersonSearchPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFamilySearchPane::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
    FamilySearchCoordinator *familySearch = coordinator();
    // A logout from before the pane was added sent it no usable notification, so the login is
    // checked once here. By now the pane can be removed through its path controller.
    if (!familySearch || !familySearch->isLoggedIn())
        didLogOut();
}

// MARK: Form

FamilySearchPersonSearchPane_SearchParameters::FamilySearchPersonSearchPane_SearchParameters(
    FunctionPaneContainerView *container)
    : BaseFunctionPaneContainerSubViewController(container)
{
}

FamilySearchPersonSearchPane_SearchParameters::~FamilySearchPersonSearchPane_SearchParameters()
{
    // cancelJob also runs on removal and on teardown. Repeating it does nothing, because the first
    // call clears m_searchJob.
    cancelJob();
}

QString FamilySearchPersonSearchPane_SearchParameters::subViewDisplayName() const
{
    return text("_FamilySearchPersonSearchPane_SearchParametersName");
}

QString FamilySearchPersonSearchPane_SearchParameters::nameForSavingPreferences() const
{
    return QStringLiteral("FamilySearchPersonSearchPane_SearchParametersV3");
}

bool FamilySearchPersonSearchPane_SearchParameters::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("FamilySearchPersonSearchPane_SearchParametersContentView"));
    auto *layout = new QVBoxLayout(view);
    auto *columns = new QHBoxLayout;
    // The person on the left, the parents on the right.
    auto *person = new QFormLayout;
    auto *parents = new QFormLayout;
    // Indices 0 to 5 go into the person's column and 6 to 9 into the parents'. m_fields is filled
    // in the same order, which searchNow relies on.
    for (int i = 0; i < int(std::size(fieldDescriptions)); ++i) {
        auto *edit = new QLineEdit(view);
        edit->setObjectName(QLatin1String(fieldDescriptions[i].name));
        connect(edit, &QLineEdit::returnPressed, this, [this] { searchNow(); });
        (i < 6 ? person : parents)->addRow(text(fieldDescriptions[i].label), edit);
        m_fields.append(edit);
    }
    columns->addLayout(person, 1);
    columns->addSpacing(24);
    columns->addLayout(parents, 1);
    layout->addLayout(columns);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    m_progressIndicator = new QProgressBar(view);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range makes the bar a busy indicator, as the search reports no progress value here.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedWidth(96);
    m_progressIndicator->hide();
    m_resetButton = new QPushButton(text("_FamilySearchPersonSearchPane_ResetButton"), view);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_moreResultsButton = new QPushButton(text("_FamilySearchPersonSearchPane_MoreResultsButton"), view);
    m_moreResultsButton->setObjectName(QStringLiteral("moreResultsButton"));
    // Stays hidden until a completed search reports that more results may follow.
    m_moreResultsButton->hide();
    m_searchButton = new QPushButton(text("_FamilySearchPersonSearchPane_SearchButton"), view);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setDefault(true);
    buttons->addWidget(m_progressIndicator);
    buttons->addStretch(1);
    buttons->addWidget(m_resetButton);
    buttons->addWidget(m_moreResultsButton);
    buttons->addWidget(m_searchButton);
    layout->addLayout(buttons);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { searchNow(); });
    connect(m_moreResultsButton, &QPushButton::clicked, this, [this] { queryMoreResults(); });
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetSearchProperties(); });
    setContentView(view);
    return true;
}

QList<QLineEdit *> FamilySearchPersonSearchPane_SearchParameters::fields() const
{
    return m_fields;
}

// Compares with the object names from fieldDescriptions and returns null for an unknown name.
QLineEdit *FamilySearchPersonSearchPane_SearchParameters::field(const char *name) const
{
    for (QLineEdit *edit : m_fields) {
        if (edit->objectName() == QLatin1String(name))
            return edit;
    }
    return nullptr;
}

FamilySearchSearchPersonsJob *FamilySearchPersonSearchPane_SearchParameters::searchJob() const
{
    return m_searchJob;
}

FamilySearchCoordinator *FamilySearchPersonSearchPane_SearchParameters::coordinator() const
{
    FamilySearchPersonSearchPane *pane = searchPaneOf(this);
    return pane ? pane->coordinator() : nullptr;
}

FamilySearchPersonSearchPane_ResultsList *FamilySearchPersonSearchPane_SearchParameters::resultsList() const
{
    // Looked up on each call and not stored, so no pointer to the list can go stale. The result is
    // null without a container or when no such list is found in it.
    FunctionPaneContainerView *container = functionPaneContainerView();
    return container ? qobject_cast<FamilySearchPersonSearchPane_ResultsList *>(
               container->functionPaneSubViewControllerWithName(QLatin1String(resultsName)))
                     : nullptr;
}

void FamilySearchPersonSearchPane_SearchParameters::cancelJob()
{
    // The job is deleted later, so this may run while the job is still on the call stack. With
    // m_searchJob null, its late reports are ignored.
    if (FamilySearchSearchPersonsJob *job = m_searchJob) {
        job->cancel();
        job->deleteLater();
    }
    m_searchJob = nullptr;
}

void FamilySearchPersonSearchPane_SearchParameters::setSearching(bool searching)
{
    // Only the Search button is disabled; Reset stays usable during a search. The null checks
    // cover a call made before the content exists.
    if (m_searchButton)
        m_searchButton->setEnabled(!searching);
    if (m_progressIndicator)
        m_progressIndicator->setVisible(searching);
}

void FamilySearchPersonSearchPane_SearchParameters::searchNow()
{
    FamilySearchCoordinator *familySearch = coordinator();
    if (!familySearch)
        return;
    // Return in a field gets here even while the Search button is disabled, so a search still
    // running is cancelled and replaced.
    cancelJob();
    setSearching(true);
    if (m_moreResultsButton)
        m_moreResultsButton->hide();
    auto *job = new FamilySearchSearchPersonsJob(this);
    job->setParent(this);
    // value() gives null for an index outside the list, so a form whose content was not created
    // searches with empty strings.
    const auto value = [this](int i) {
        return m_fields.value(i) ? m_fields.value(i)->text() : QString();
    };
    // The indices follow the order of fieldDescriptions: 0 to 5 for the person, 6 and 7 for the
    // father, 8 and 9 for the mother.
    job->setFirstNameToSearch(value(0));
    job->setLastNameToSearch(value(1));
    job->setBirthDateToSearch(value(2));
    job->setBirthPlaceToSearch(value(3));
    job->setDeathDateToSearch(value(4));
    job->setDeathPlaceToSearch(value(5));
    job->setFatherFirstNameToSearch(value(6));
    job->setFatherLastNameToSearch(value(7));
    job->setMotherFirstNameToSearch(value(8));
    job->setMotherLastNameToSearch(value(9));
    // Set before queueing, since a report from a job that is not in m_searchJob is dropped.
    m_searchJob = job;
    familySearch->addJobToQueAndStartWhenReady(job);
}

void FamilySearchPersonSearchPane_SearchParameters::queryMoreResults()
{
    // Continues with the job of the last search, which is why that job is kept after it completes.
    // Edits made to the fields since then have no effect until a new search.
    if (!m_searchJob || !m_searchJob->hasMorePotentialResults())
        return;
    // Hidden while the query runs, so it cannot be clicked twice; familySearchJobCompleted shows
    // it again if there is still more.
    if (m_moreResultsButton)
        m_moreResultsButton->hide();
    setSearching(true);
    m_searchJob->queryMoreResults(coordinator());
}

void FamilySearchPersonSearchPane_SearchParameters::resetSearchProperties()
{
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->clear();
    if (m_moreResultsButton)
        m_moreResultsButton->hide();
    // The empty list also replaces the stored results, so the old ones do not return when the pane
    // is created again.
    if (FamilySearchPersonSearchPane_ResultsList *list = resultsList())
        list->setSearchResults({});
}

void FamilySearchPersonSearchPane_SearchParameters::familySearchJobDidFoundCacheResponse(FamilySearchJob *job)
{
    if (job != m_searchJob)
        return;
    // A preview while the search goes on: the busy indicator stays and the Search button remains
    // disabled until the job completes or fails.
    if (FamilySearchPersonSearchPane_ResultsList *list = resultsList())
        list->setSearchResults(m_searchJob->cachedResults());
}

void FamilySearchPersonSearchPane_SearchParameters::familySearchJobCompleted(FamilySearchJob *job)
{
    // Reports from a search that has since been replaced must not overwrite the newer one's
    // results.
    if (job != m_searchJob)
        return;
    setSearching(false);
    if (m_moreResultsButton)
        m_moreResultsButton->setVisible(m_searchJob->hasMorePotentialResults());
    // The results replace the list's content, including any cached ones shown before.
    if (FamilySearchPersonSearchPane_ResultsList *list = resultsList())
        list->setSearchResults(m_searchJob->results());
}

void FamilySearchPersonSearchPane_SearchParameters::familySearchJobFailed(
    FamilySearchJob *job, const Message &error)
{
    if (job != m_searchJob)
        return;
    setSearching(false);
    if (m_moreResultsButton)
        m_moreResultsButton->hide();
    // The sheet is attached to the form's window, or gets null when there is no content view.
    if (FamilySearchCoordinator *familySearch = coordinator())
        familySearch->presentErrorSheetForError(
            error, job, contentView() ? contentView()->window() : nullptr);
    // Clears the list, so that cached results or those of an earlier search are not taken for the
    // answer to this one.
    if (FamilySearchPersonSearchPane_ResultsList *list = resultsList())
        list->setSearchResults({});
}

void FamilySearchPersonSearchPane_SearchParameters::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    // A removed form has no use for an answer, so the search ends now and does not wait for
    // teardown.
    cancelJob();
}

void FamilySearchPersonSearchPane_SearchParameters::teardown()
{
    // Ends the job before the base class tears down, so that no report arrives in a half torn down
    // form.
    cancelJob();
    BaseFunctionPaneContainerSubViewController::teardown();
}

// MARK: Results

FamilySearchPersonSearchPane_ResultsList::FamilySearchPersonSearchPane_ResultsList(
    FunctionPaneContainerView *container)
    : BaseFunctionPaneContainerSubViewController(container)
{
}

FamilySearchPersonSearchPane_ResultsList::~FamilySearchPersonSearchPane_ResultsList() = default;

QString FamilySearchPersonSearchPane_ResultsList::subViewDisplayName() const
{
    return text("_FamilySearchPersonSearchPane_ResultsListName");
}

bool FamilySearchPersonSearchPane_ResultsList::manuallyCreateContentView()
{
    m_tableView = new AquaSelectionContextualTableView;
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The widths below address these columns by position, while values and clicks go by
    // identifier. A new or moved column therefore needs the numbers below adjusted.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("score"), text("_ScoreTableColumnName")},
            {QStringLiteral("name"), text("_NameTableColumnName")},
            {QStringLiteral("birthDate"), text("_BirthDateTableColumnName")},
            {QStringLiteral("birthPlace"), text("_BirthPlaceTableColumnName")},
            {QStringLiteral("deathDate"), text("_DeathDateTableColumnName")},
            {QStringLiteral("familySearchID"), text("_FamilySearchIDTableColumnName")},
            {QStringLiteral("detailsButton"), QString()}},
        this);
    m_tableView->setModel(m_model);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEmptyListInformativeString(text("_FamilySearchPersonSearchPane_NoResults"));
    // Column 1 is the name; it takes the width that the fixed columns leave.
    m_tableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tableView->setColumnWidth(0, 60);
    m_tableView->setColumnWidth(2, 110);
    m_tableView->setColumnWidth(3, 180);
    m_tableView->setColumnWidth(4, 110);
    m_tableView->setColumnWidth(5, 90);
    m_tableView->setColumnWidth(6, 70);
    connect(m_tableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { tableViewDoubleClicked(index); });
    // The details column works as a button: one click opens the popover.
    connect(m_tableView, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Tested by identifier, so the button keeps working if the columns change places.
        if (m_model->identifierOfColumn(index.column()) == QLatin1String("detailsButton"))
            openDetailsView(index.row());
    });
    setContentView(m_tableView);
    // Restores the last results of this pane. They are assigned directly and not through
    // setSearchResults, because they were stored already sorted; without a stored value the list
    // is empty.
    const QVariant stored =
        functionPaneDescription().localFunctionPaneAttribute(QLatin1String(K::LastSearchResultsKey));
    m_results = stored.value<QList<FamilySearchMatchResult>>();
    m_model->reloadData();
    return true;
}

void FamilySearchPersonSearchPane_ResultsList::setSearchResults(const QList<FamilySearchMatchResult> &results)
{
    m_results = results;
    // Highest score first, with equal scores in the order the job gave them: A 2.0, B 4.5, C 2.0
    // becomes B, A, C.
    std::stable_sort(m_results.begin(), m_results.end(),
        [](const FamilySearchMatchResult &a, const FamilySearchMatchResult &b) { return a.score > b.score; });
    // Stored after sorting, so that a restored list has the same row order.
    functionPaneDescription().setLocalFunctionPaneAttribute(
        QLatin1String(K::LastSearchResultsKey), QVariant::fromValue(m_results));
    // Results may arrive before the content view is made. They are kept in m_results and the model
    // loads them when it is created.
    if (m_model)
        m_model->reloadData();
}

QVariant FamilySearchPersonSearchPane_ResultsList::tableViewObjectValue(const QString &column, int row) const
{
    // Covers a row the model asks for that m_results no longer has.
    if (row < 0 || row >= m_results.size())
        return QVariant();
    const FamilySearchMatchResult &result = m_results.at(row);
    const PersonFamilySearchEntry &entry = result.personEntry;
    // One decimal place: 3.14 shows as 3.1. Sorting uses the full score, so rows that show the
    // same number can still differ.
    if (column == QLatin1String("score"))
        return QString::number(result.score, 'f', 1);
    if (column == QLatin1String("name"))
        return entry.displayFullName();
    if (column == QLatin1String("birthDate"))
        return entry.displayBirthDate();
    if (column == QLatin1String("birthPlace"))
        return entry.displayBirthPlace();
    if (column == QLatin1String("deathDate"))
        return entry.displayDeathDate();
    if (column == QLatin1String("familySearchID"))
        return entry.familySearchID;
    if (column == QLatin1String("detailsButton"))
        return text("_DetailsButton");
    return QVariant();
}

FamilySearchCoordinator *FamilySearchPersonSearchPane_ResultsList::coordinator() const
{
    FamilySearchPersonSearchPane *pane = searchPaneOf(this);
    return pane ? pane->coordinator() : nullptr;
}

void FamilySearchPersonSearchPane_ResultsList::tableViewDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || !m_model)
        return;
    // A double-click starts with a click, which has already opened the details, so button columns
    // do not open the comparison too. The test is on the ending, so any further column named that
    // way is left out as well.
    if (m_model->identifierOfColumn(index.column()).endsWith(QLatin1String("Button")))
        return;
    openCompareView(index.row());
}

void FamilySearchPersonSearchPane_ResultsList::openCompareView(int row)
{
    if (row < 0 || row >= m_results.size())
        return;
    // No person of the local tree takes part, so a null is passed; the cast gives it the type
    // Person *, which a bare nullptr would not have.
    FamilySearchViews::openSheetNamed(FamilySearchViewNames::PersonCompareViewSheetClassName,
        m_tableView ? m_tableView->window() : nullptr, static_cast<Person *>(nullptr),
        m_results.at(row).personEntry.familySearchID, coordinator(), true);
}

void FamilySearchPersonSearchPane_ResultsList::openDetailsView(int row)
{
    // Comes before the row check, so a widget still open from an earlier click closes even if this
    // row cannot be shown.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    if (row < 0 || row >= m_results.size() || !m_tableView)
        return;
    // Created by class name, which keeps this pane independent of the widget's header. The
    // template arguments have to match the types the widget was registered with, and a null result
    // simply shows nothing.
    if (BaseFloatingWidget *widget =
            ClassRegistry::create<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                QLatin1String(FamilySearchViewNames::PersonDetailsWidgetClassName),
                m_results.at(row).personEntry.familySearchID, coordinator()))
        widget->showAtCursorPositionInView(m_tableView->viewport());
}
