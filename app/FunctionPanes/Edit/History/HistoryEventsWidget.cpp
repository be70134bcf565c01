/*
 * Lists the history events between two years in a table under a bold label naming the middle year.
 * The constructor builds the label and table, then reloadEvents fetches the events from the shared
 * database into m_events, which the table reads by row number through tableViewObjectValue. A
 * change notification from the database runs the same reload. A double click leads through
 * openInBrowser to the helper in HistoryTableSupport that opens the article.
 */
#include "app/FunctionPanes/Edit/History/HistoryEventsWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/FunctionPanes/Edit/History/HistoryTableSupport.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

// The timeline names the years as ints.
KW_REGISTER_CLASS(HistoryEventsWidget, BaseFloatingWidget, int, int)

HistoryEventsWidget::HistoryEventsWidget(qint64 startYear, qint64 endYear, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_startYear(startYear)
    , m_endYear(endYear)
{
    auto *content = new QWidget;
    content->resize(520, 320);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *label = new QLabel(content);
    label->setObjectName(QStringLiteral("topLabel"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // For 1899 and 1902 the sum is 3801, so the label names 1900.
    label->setText(LF(ApplicationTexts::mainTable, "_HistoryEventsWidget_TopLabel",
        QString::number(middleYear(m_startYear, m_endYear))));
    layout->addWidget(label);
    m_topLabel = label;

    auto *table = new AquaSelectionInfoTableView(content);
    table->setObjectName(QStringLiteral("eventsTableView"));
    // The columns come without the age, as there is no person here to reckon it from.
    m_model = new TableViewDataSourceModel(this, HistoryTableSupport::eventColumns(false), this);
    HistoryTableSupport::setUpEventTable(table, m_model);
    table->setEmptyListInformativeString(
        ApplicationTexts::mainTableText(QStringLiteral("_HistoryWidget_EmptyListInfo")));
    table->setDoubleAction(this, [this] { openInBrowser(); });
    layout->addWidget(table, 1);
    m_eventsTableView = table;
    setContentView(content);

    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(HistoryKeys::HistoryDatabaseDidChangeNotification),
        [this](const Notification &) { reloadEvents(); });
    // Comes last because the reload uses both the model and the table.
    reloadEvents();
}

HistoryEventsWidget::~HistoryEventsWidget()
{
    // The observer's lambda calls reloadEvents on this, so it has to be gone before the widget is.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// The events are bare pointers into the database, so the list is fetched again after a change
// instead of being kept. Without a database it stays empty.
void HistoryEventsWidget::reloadEvents()
{
    m_events.clear();
    HistoryDatabase *database = HistoryDatabase::sharedHistoryDatabase();
    // The span covers whole years in UTC: 1914 and 1916 give 1 January 1914, 00:00:00, to 31
    // December 1916, 23:59:59.
    const QDateTime from(QDate(int(m_startYear), 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(int(m_endYear), 12, 31), QTime(23, 59, 59), QTimeZone::utc());
    if (database)
        m_events = database->eventsBetweenDate(from, to);
    m_model->reloadData();
    m_eventsTableView->reloadData();
}

void HistoryEventsWidget::openInBrowser()
{
    if (!m_eventsTableView || !m_eventsTableView->selectionModel())
        return;
    const QModelIndexList selected = m_eventsTableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The table row is the index into m_events. An event whose link is blank or just spaces opens
    // nothing, matching the rows that show no link icon.
    const int row = selected.first().row();
    if (row < 0 || row >= m_events.size() || m_events.at(row)->link().trimmed().isEmpty())
        return;
    HistoryTableSupport::openWikiLink(m_events.at(row)->wikiLink(), contentView());
}

QVariant HistoryEventsWidget::tableViewObjectValue(const QString &column, int row) const
{
    if (row < 0 || row >= m_events.size())
        return QVariant();
    const HistoryEvent *event = m_events.at(row);
    // An event may have no category; its icon and category cells are then empty.
    if (column == QLatin1String("icon"))
        return event->historyCategory() ? event->historyCategory()->icon() : QImage();
    if (column == QLatin1String("title"))
        return event->localizedTitle();
    if (column == QLatin1String("categoryTitle"))
        return event->historyCategory() ? event->historyCategory()->localizedName() : QString();
    if (column == QLatin1String("dateString"))
        return event->dateString();
    if (column == QLatin1String("link"))
        return event->link().trimmed().isEmpty() ? QVariant() : QVariant(HistoryTableSupport::linkIcon());
    return QVariant();
}

void HistoryEventsWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
