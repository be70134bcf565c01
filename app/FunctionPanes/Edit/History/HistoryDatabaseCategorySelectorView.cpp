/*
 * Shows the categories of the shared history database in a check-box table and reports which of
 * them are switched on. The shared state is m_rows: rebuildCategories fills it, the table's model
 * reads and writes it through the tableView methods, and enabledHistoryCategories collects the
 * names from it. A click in a check box or on one of the two buttons changes the flags and ends in
 * enabledHistoryCategoriesChanged, which calls the action and emits the signal. When the database
 * announces a change, the rows are built anew and the flags carried over.
 */
#include "app/FunctionPanes/Edit/History/HistoryDatabaseCategorySelectorView.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(HistoryDatabaseCategorySelectorView, QWidget, QWidget *)

HistoryDatabaseCategorySelectorView::HistoryDatabaseCategorySelectorView(QWidget *parent)
    : QWidget(parent)
{
    resize(260, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *table = new AquaSelectionContextualTableView(this);
    table->setObjectName(QStringLiteral("tableView"));
    m_model = new TableViewDataSourceModel(this,
        {{.identifier = QStringLiteral("enabled"),
             .title = QString(),
             .kind = TableViewDataSourceModel::ColumnKind::Check},
            {.identifier = QStringLiteral("icon"),
                .title = QString(),
                .kind = TableViewDataSourceModel::ColumnKind::Icon},
            {.identifier = QStringLiteral("localizedName"),
                .title = ApplicationTexts::mainTableText(QStringLiteral("_HistoryColumn_Category"))}},
        this);
    table->setModel(m_model);
    // The name column comes last, so it takes the width that the check box and icon columns leave.
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->resizeSection(0, 24);
    table->horizontalHeader()->resizeSection(1, 22);
    table->verticalHeader()->hide();
    layout->addWidget(table);
    m_tableView = table;

    auto *buttons = new QHBoxLayout;
    auto *all = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_HistoryCategorySelector_ActivateAll")), this);
    all->setObjectName(QStringLiteral("activateAllButton"));
    connect(all, &QPushButton::clicked, this, [this] { activateAll(); });
    auto *none = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_HistoryCategorySelector_DeactivateAll")), this);
    none->setObjectName(QStringLiteral("deactivateAllButton"));
    connect(none, &QPushButton::clicked, this, [this] { deactivateAll(); });
    buttons->addStretch();
    buttons->addWidget(all);
    buttons->addWidget(none);
    layout->addLayout(buttons);

    // The database makes new category objects when it rebuilds; the choice is kept by name.
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(HistoryKeys::HistoryDatabaseDidChangeNotification), [this](const Notification &) {
            // The names have to be read before rebuildCategories, which clears m_rows and starts
            // each new row enabled.
            const QStringList enabled = enabledHistoryCategories();
            QSet<QString> known;
            for (const auto &row : std::as_const(m_rows))
                known.insert(row.name);
            rebuildCategories();
            // A category that was not listed before starts enabled, the others keep their state.
            // With A on and B off, a rebuild that brings A, B and C gives A on, B off and C on.
            for (auto &row : m_rows)
                row.enabled = !known.contains(row.name) || enabled.contains(row.name);
            // The reload inside rebuildCategories ran before the flags were restored, so the check
            // boxes need this second update.
            m_model->refreshRows();
        });
    // Uses m_model, so it has to come after the table's set-up.
    rebuildCategories();
}

HistoryDatabaseCategorySelectorView::~HistoryDatabaseCategorySelectorView()
{
    // The observer's lambda holds this, so the registration must not outlive the view.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// Without a shared database the table is left empty. The rows hold bare pointers to objects from
// the database's context, so they are replaced as a whole, not updated one by one.
void HistoryDatabaseCategorySelectorView::rebuildCategories()
{
    m_rows.clear();
    if (HistoryDatabase *database = HistoryDatabase::sharedHistoryDatabase()) {
        for (HistoryCategory *category : database->managedObjectContext()->objectsOfEntityAs<HistoryCategory>(
                 QStringLiteral("HistoryCategory"))) {
            m_rows.append({.historyCategory = category,
                .name = category->name(),
                .localizedName = category->localizedName(),
                .icon = category->icon()});
        }
    }
    // Sorting comes before the model's reload because a table row number is used directly as an
    // index into m_rows.
    std::sort(m_rows.begin(), m_rows.end(),
        [](const auto &a, const auto &b) { return a.localizedName.localeAwareCompare(b.localizedName) < 0; });
    m_model->reloadData();
}

QStringList HistoryDatabaseCategorySelectorView::enabledHistoryCategories() const
{
    QStringList names;
    for (const auto &row : m_rows)
        if (row.enabled)
            names.append(row.name);
    return names;
}

// Names without a row are dropped: with rows A, B and C, the list B, X leaves B alone enabled, and
// enabledHistoryCategories then returns just B.
void HistoryDatabaseCategorySelectorView::setEnabledHistoryCategories(const QStringList &names)
{
    for (auto &row : m_rows)
        row.enabled = names.contains(row.name);
    m_model->refreshRows();
    enabledHistoryCategoriesChanged();
}

// Tells nobody, so that activateAll and deactivateAll can report once for the whole table instead
// of once per row.
void HistoryDatabaseCategorySelectorView::setEnabledStateForAllEvents(bool enabled)
{
    for (auto &row : m_rows)
        row.enabled = enabled;
    m_model->refreshRows();
}

void HistoryDatabaseCategorySelectorView::activateAll()
{
    setEnabledStateForAllEvents(true);
    enabledHistoryCategoriesChanged();
}

void HistoryDatabaseCategorySelectorView::deactivateAll()
{
    setEnabledStateForAllEvents(false);
    enabledHistoryCategoriesChanged();
}

void HistoryDatabaseCategorySelectorView::enabledHistoryCategoriesChanged()
{
    // The action is optional, and calling an empty std::function would throw. It runs before the
    // signal, so the signal's listeners see what the action has already done.
    if (m_changesAction)
        m_changesAction(this);
    emit enabledHistoryCategoriesDidChange();
}

QVariant HistoryDatabaseCategorySelectorView::tableViewObjectValue(const QString &column, int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const auto &entry = m_rows.at(row);
    if (column == QLatin1String("enabled"))
        return entry.enabled;
    if (column == QLatin1String("icon"))
        return entry.icon;
    return entry.localizedName;
}

void HistoryDatabaseCategorySelectorView::tableViewSetObjectValue(
    const QVariant &value, const QString &column, int row)
{
    // The name and icon columns cannot be written, and a row number outside m_rows is ignored.
    if (column != QLatin1String("enabled") || row < 0 || row >= m_rows.size())
        return;
    m_rows[row].enabled = value.toBool();
    enabledHistoryCategoriesChanged();
}

bool HistoryDatabaseCategorySelectorView::tableViewIsCellEditable(const QString &column, int) const
{
    return column == QLatin1String("enabled");
}
