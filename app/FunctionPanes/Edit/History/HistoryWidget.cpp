/*
 * Lists history events from a reference period together with a person's own dated events, sorted
 * by date. The constructor builds the table and the category chooser, takes over the choice stored
 * in the function pane and calls refresh, which builds m_rows anew from the database and the
 * person. A changed choice goes through categoriesChanged, which stores it in the pane and
 * refreshes; a change of the database refreshes too. The table reads m_rows by row number, and the
 * chooser appears in a second popover that openOptionsWidget creates on first use.
 */
#include "app/FunctionPanes/Edit/History/HistoryWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/FunctionPanes/Edit/History/HistoryDatabaseCategorySelectorView.h"
#include "app/FunctionPanes/Edit/History/HistoryTableSupport.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(
    HistoryWidget, BaseFloatingWidget, ManagedObject *, QDateTime, QDateTime, BaseFunctionPaneController *)

namespace {
// Has to equal the identifier that eventColumns gives the age column, since the column is looked
// up by it.
const QString ageColumn = QStringLiteral("age");
} // namespace

HistoryWidget::HistoryWidget(ManagedObject *objectForHistory, const QDateTime &referenceStartDateForAge,
    const QDateTime &referenceEndDateForAge, BaseFunctionPaneController *functionPane, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_object(objectForHistory)
    , m_referenceStartDateForAge(referenceStartDateForAge)
    , m_referenceEndDateForAge(referenceEndDateForAge)
    , m_functionPane(functionPane)
{
    auto *content = new QWidget;
    content->resize(560, 380);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *table = new AquaSelectionInfoTableView(content);
    table->setObjectName(QStringLiteral("tableView"));
    m_model = new TableViewDataSourceModel(this, HistoryTableSupport::eventColumns(true), this);
    HistoryTableSupport::setUpEventTable(table, m_model);
    table->setEmptyListInformativeString(
        ApplicationTexts::mainTableText(QStringLiteral("_HistoryWidget_EmptyListInfo")));
    table->setDoubleAction(this, [this] { openInBrowser(); });
    layout->addWidget(table, 1);
    m_tableView = table;

    auto *buttons = new QHBoxLayout;
    auto *options =
        new QPushButton(ApplicationTexts::mainTableText(QStringLiteral("_HistoryWidget_Options")), content);
    options->setObjectName(QStringLiteral("optionsButton"));
    connect(options, &QPushButton::clicked, this, [this, options] { openOptionsWidget(options); });
    buttons->addStretch();
    buttons->addWidget(options);
    layout->addLayout(buttons);
    m_optionsButton = options;
    setContentView(content);

    // The chooser starts with every category on; a choice the pane kept from before applies at once.
    m_selector = new HistoryDatabaseCategorySelectorView;
    m_selector->resize(260, 320);
    if (m_functionPane) {
        const QVariant stored = m_functionPane->valueForKey(QString::fromLatin1(enabledHistoryCategoriesKey));
        // With nothing stored, the chooser keeps its categories on. A stored empty list is a valid
        // choice and switches them off.
        if (stored.isValid() && stored.canConvert<QStringList>())
            m_selector->setEnabledHistoryCategories(stored.toStringList());
    }
    // Set after the stored choice is applied; otherwise applying it would call categoriesChanged,
    // writing the choice back to the pane and refreshing in the middle of the construction.
    m_selector->setChangesAction([this](HistoryDatabaseCategorySelectorView *) { categoriesChanged(); });

    // The rows point into the family tree: when its context goes (the document closed while the
    // popover still fades out), they go with it.
    if (ManagedObjectContext *context = m_object ? m_object->managedObjectContext() : nullptr) {
        connect(context, &QObject::destroyed, this, [this] {
            // With the object null, refresh returns at once, so a later change of the database
            // cannot reach into the closed tree.
            m_object = nullptr;
            m_rows.clear();
            m_model->reloadData();
        });
    }
    // Runs refresh directly inside the notification.
    const auto refreshLater = [this](const Notification &) {
        refresh();
    };
    NotificationCenter::defaultCenter()->addObserver(
        this, QString::fromLatin1(HistoryKeys::HistoryDatabaseDidChangeNotification), refreshLater);
    // The first fill needs the table, the model and the chooser's restored choice, so it comes
    // last.
    refresh();
}

HistoryWidget::~HistoryWidget()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The options popover shows the chooser, so it is torn down and deleted first. Left to the
    // clean-up of child objects, it would still exist when the chooser is deleted below.
    if (m_chartOptionWidget)
        m_chartOptionWidget->teardown();
    delete m_chartOptionWidget;
    delete m_selector;
}

// Reads the state from the table itself, so no separate flag has to be kept in step.
bool HistoryWidget::isAgeColumnShown() const
{
    return m_tableView && !m_tableView->isColumnHidden(m_model->columnForIdentifier(ageColumn));
}

void HistoryWidget::refresh()
{
    // Leaves the present rows as they are when the object is gone or the table no longer exists.
    // The test comes before the cast, which would otherwise touch a dead object.
    if (!m_object || !m_object->isAlive() || !m_tableView)
        return;
    auto *person = dynamic_cast<Person *>(m_object);
    // An age needs a person and a valid start date; for a family the column is hidden.
    const bool showAge = m_referenceStartDateForAge.isValid() && person;
    if (showAge != isAgeColumnShown()) {
        m_tableView->setColumnHidden(m_model->columnForIdentifier(ageColumn), !showAge);
        // Showing or hiding the column changes the width left for the title, so the columns are
        // sized again, but not on refreshes that change nothing here.
        HistoryTableSupport::sizeColumnsToFit(m_tableView);
    }
    std::vector<std::unique_ptr<BaseHistoryWidgetEventWrapper>> rows;
    HistoryDatabase *database = HistoryDatabase::sharedHistoryDatabase();
    // History events need both ends of the period. A person's own events below are listed even
    // when one is missing.
    if (database && m_referenceStartDateForAge.isValid() && m_referenceEndDateForAge.isValid()) {
        const QStringList categories = m_selector ? m_selector->enabledHistoryCategories() : QStringList();
        for (HistoryEvent *event :
            database->eventsBetweenDate(m_referenceStartDateForAge, m_referenceEndDateForAge, categories)) {
            rows.push_back(std::make_unique<HistoryEventHistoryWidgetEventWrapper>(
                event, m_referenceStartDateForAge, m_referenceEndDateForAge));
        }
    }
    // A family's own events are not listed; a person's dated ones are.
    if (person) {
        for (PersonEvent *event : person->events()) {
            // Undated events are left out, as they would have no place in the order by date. The
            // dates are not compared with the reference period here.
            if (event->dateAsDate().isValid())
                rows.push_back(std::make_unique<PersonEventHistoryWidgetEventWrapper>(
                    event, m_referenceStartDateForAge, m_referenceEndDateForAge));
        }
    }
    // The stable sort keeps the order of appending for equal dates, so a history event stands
    // before a personal event of the same date.
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto &a, const auto &b) { return a->dateForSorting() < b->dateForSorting(); });
    // The old rows are kept until the new list is complete and sorted; the move then destroys
    // them, and the model and table have to reload at once.
    m_rows = std::move(rows);
    m_model->reloadData();
    m_tableView->reloadData();
}

// The choice is stored under the key that the constructor reads, so the next popover for the same
// pane starts with it. Without a pane it lasts as long as this popover.
void HistoryWidget::categoriesChanged()
{
    if (m_functionPane && m_selector)
        m_functionPane->setValueForKey(
            m_selector->enabledHistoryCategories(), QString::fromLatin1(enabledHistoryCategoriesKey));
    refresh();
}

void HistoryWidget::openOptionsWidget(QWidget *sender)
{
    if (!m_selector)
        return;
    // Created at the first click and used again afterwards, so the chooser stays in one popover.
    if (!m_chartOptionWidget) {
        m_chartOptionWidget = new ExternalViewWidget(m_selector, m_functionPane, this);
        // The chooser is the history popover's and lives as long as it.
        m_chartOptionWidget->setObjectName(QStringLiteral("historyCategoriesWidget"));
    }
    m_chartOptionWidget->showAttachedToView(sender, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
}

void HistoryWidget::openInBrowser()
{
    if (!m_tableView || !m_tableView->selectionModel())
        return;
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The row number is valid for m_rows because the table shows them in the same order. Events
    // without an address do nothing on a double click.
    const int row = selected.first().row();
    if (row < 0 || row >= int(m_rows.size()) || !m_rows.at(row)->hasURL())
        return;
    HistoryTableSupport::openWikiLink(m_rows.at(row)->url(), m_tableView);
}

QVariant HistoryWidget::tableViewObjectValue(const QString &column, int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return QVariant();
    // The pointer is never null, since refresh fills the rows with make_unique alone.
    const BaseHistoryWidgetEventWrapper &entry = *m_rows.at(row);
    if (column == QLatin1String("icon"))
        return entry.icon();
    if (column == QLatin1String("title"))
        return entry.title();
    if (column == QLatin1String("categoryTitle"))
        return entry.categoryTitle();
    if (column == QLatin1String("dateString"))
        return entry.dateString();
    if (column == ageColumn)
        return entry.ageSinceReferenceDateAsString();
    // An invalid value leaves the cell empty, so the icon marks the rows that a double click can
    // open.
    if (column == QLatin1String("link"))
        return entry.hasURL() ? HistoryTableSupport::linkIcon() : QVariant();
    return QVariant();
}

void HistoryWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
