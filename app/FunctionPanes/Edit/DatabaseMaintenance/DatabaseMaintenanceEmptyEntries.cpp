/*
 * Searches the database for empty entries once the sheet is open, lists them and removes the
 * selected ones or all of them. Two lists carry the state: m_unusedEntries keeps what the search
 * found, while m_shown backs the table rows and shrinks as selected entries are removed.
 * nibDidLoad() must have run before the search, since it disables the removal buttons and starts
 * the busy bar that openAsSheetModalForWindow() later enables and stops. Removing all goes through
 * a question and closes the dialog; removing the selection does neither.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceEmptyEntries.h"

#include "app/Controls/AquaSelectionContextualTableView.h"

#include "KinweaveCore/Maintenance/MaintenanceTools.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(DatabaseMaintenanceEmptyEntries, BaseSheet, ManagedObjectContext *)

namespace {
// The text key is the entity name behind a fixed prefix, so an entity X is looked up as
// _ObjectType_X. The temporary Latin-1 bytes live until the full expression ends, which covers the
// call to L().
QString kindOf(const BaseObject *object)
{
    return L("CoreObjectDescriptions",
        (QStringLiteral("_ObjectType_") + object->entityName()).toLatin1().constData());
}
} // namespace

DatabaseMaintenanceEmptyEntries::DatabaseMaintenanceEmptyEntries(
    ManagedObjectContext *context, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
{
    init();
}

DatabaseMaintenanceEmptyEntries::~DatabaseMaintenanceEmptyEntries()
{
    // The destructor body runs before the members are destroyed, so the table is torn down while
    // the lists behind its rows still exist. If the table has already gone with the sheet window,
    // the QPointer is null and nothing is left to do.
    if (m_tableView)
        m_tableView->teardown();
}

QString DatabaseMaintenanceEmptyEntries::titleForHeader() const
{
    return text("_DatabaseMaintenanceEmptyEntries_HeaderTitle");
}

QWidget *DatabaseMaintenanceEmptyEntries::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);
    m_informative = new QLabel(view);
    m_informative->setObjectName(QStringLiteral("informativeText"));
    m_informative->setWordWrap(true);
    layout->addWidget(m_informative);
    m_indicator = makeProgressIndicator(view);
    layout->addWidget(m_indicator);
    // The column identifiers are what tableViewObjectValue() compares against, so a change here
    // needs the same change there.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("kind"), text("_DatabaseMaintenanceEmptyEntries_KindColumn")},
            {QStringLiteral("objectDescription"),
                text("_DatabaseMaintenanceEmptyEntries_DescriptionColumn")}},
        this);
    m_tableView = new AquaSelectionContextualTableView(view);
    m_tableView->setObjectName(QStringLiteral("unusedEntriesTableView"));
    m_tableView->setModel(m_model);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setColumnWidth(0, 160);
    layout->addWidget(m_tableView, 1);
    m_removeSelectedButton = addBottomBarButton(
        text("_DatabaseMaintenanceEmptyEntries_RemoveSelectedButton"), "removeSelectedButton", false);
    QPushButton *show =
        addBottomBarButton(text("_DatabaseMaintenanceEmptyEntries_ShowButton"), "showButton", false);
    QPushButton *close = addBottomBarButton(L("CoreCommon", "_Common_CloseButton"), "closeButton", true);
    m_removeButton =
        addBottomBarButton(text("_DatabaseMaintenanceEmptyEntries_RemoveAllButton"), "removeButton", true);
    connect(m_removeSelectedButton, &QPushButton::clicked, this,
        &DatabaseMaintenanceEmptyEntries::removeSelectedEntry);
    connect(show, &QPushButton::clicked, this, &DatabaseMaintenanceEmptyEntries::showObject);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    connect(
        m_removeButton, &QPushButton::clicked, this, &DatabaseMaintenanceEmptyEntries::removeEmptyEntries);
    // The clicked index is dropped; showObject() reads the table's selection instead.
    connect(
        m_tableView, &QAbstractItemView::doubleClicked, this, &DatabaseMaintenanceEmptyEntries::showObject);
    view->resize(600, 420);
    return view;
}

void DatabaseMaintenanceEmptyEntries::nibDidLoad()
{
    // There is nothing to remove until the search has run. Both buttons stay disabled if it finds
    // nothing.
    m_removeButton->setEnabled(false);
    m_removeSelectedButton->setEnabled(false);
    startIndicator(m_indicator);
    DatabaseMaintenanceBaseDialog::nibDidLoad();
}

void DatabaseMaintenanceEmptyEntries::openAsSheetModalForWindow(
    QWidget *window, std::function<void(int)> completionHandler)
{
    DatabaseMaintenanceBaseDialog::openAsSheetModalForWindow(window, std::move(completionHandler));
    // A lost context counts as nothing found. The sort compares entity names alone and is stable,
    // so entries of one kind keep the order in which the search returned them: B1, A1, B2 becomes
    // A1, B1, B2.
    m_unusedEntries = context() ? MaintenanceTools::emptyEntries(context()) : QList<BaseObject *>();
    // By kind, then by what the row shows.
    std::stable_sort(m_unusedEntries.begin(), m_unusedEntries.end(),
        [](BaseObject *a, BaseObject *b) { return a->entityName() < b->entityName(); });
    // From here on the two lists differ only through removeSelectedEntry(), which trims m_shown.
    // The model reads m_shown, so the reload has to follow this line.
    m_shown = m_unusedEntries;
    m_model->reloadData();
    if (!m_unusedEntries.isEmpty()) {
        m_removeButton->setEnabled(true);
        m_removeSelectedButton->setEnabled(true);
        m_informative->setText(textWith(
            "_DatabaseMaintenanceEmptyEntries_EmptyEntriesFoundInformative", {m_unusedEntries.size()}));
    } else {
        m_informative->setText(text("_DatabaseMaintenanceEmptyEntries_NoEmptyEntriesFoundInformative"));
    }
    stopIndicator(m_indicator);
}

QVariant DatabaseMaintenanceEmptyEntries::tableViewObjectValue(const QString &column, int row) const
{
    // A row outside the list gives null and an entry no longer alive is not asked for its texts;
    // both show as an empty cell.
    BaseObject *entry = m_shown.value(row);
    if (!entry || !entry->isAlive())
        return QString();
    return column == QLatin1String("kind") ? kindOf(entry) : entry->objectDescription();
}

QList<BaseObject *> DatabaseMaintenanceEmptyEntries::selectedEntries() const
{
    QList<BaseObject *> selected;
    if (!m_tableView || !m_tableView->selectionModel())
        return selected;
    QList<int> rows;
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows() promises no order, so the rows are sorted to return the entries as they stand
    // in the table. With rows 5 and 2 selected the result is the entry of row 2, then that of row
    // 5, and showObject() takes the last, row 5.
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        if (BaseObject *entry = m_shown.value(row); entry && entry->isAlive())
            selected.append(entry);
    }
    return selected;
}

void DatabaseMaintenanceEmptyEntries::removeSelectedEntry()
{
    // Acts at once, without a question. Entries that have died since they were listed are already
    // left out by selectedEntries().
    const QList<BaseObject *> selected = selectedEntries();
    if (selected.isEmpty() || !context())
        return;
    MaintenanceTools::removeEntries(
        context(), selected, text("_DatabaseMaintenanceEmptyEntries_UndoActionName"));
    // The rows go with their entries; what was found at opening stays the list that Remove All works on.
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [](BaseObject *e) { return !e->isAlive(); }),
        m_shown.end());
    m_model->reloadData();
}

void DatabaseMaintenanceEmptyEntries::removeEmptyEntries()
{
    // The question names the rows still shown, while removeAllNow() walks the full list from
    // opening. With 10 found and 3 removed singly, it speaks of 7.
    askBeforeRewriting(text("_DatabaseMaintenanceEmptyEntries_AskMessage"),
        textWith("_DatabaseMaintenanceEmptyEntries_AskInformative", {m_shown.size()}),
        text("_DatabaseMaintenanceEmptyEntries_RemoveAllButton"),
        DatabaseMaintenanceKeys::SuppressEmptyEntriesAlertKey, [this] { removeAllNow(); });
}

void DatabaseMaintenanceEmptyEntries::removeAllNow()
{
    if (!context())
        return;
    // Fetched before close(), because the closing message is attached to the window the sheet was
    // on and not to the sheet itself.
    QWidget *window = windowForSheet();
    // Entries removed one by one before are skipped, and the message counts what this removed.
    const int removed = MaintenanceTools::removeEntries(
        context(), m_unusedEntries, text("_DatabaseMaintenanceEmptyEntries_UndoActionName"));
    close();
    tell(window, text("_DatabaseMaintenanceEmptyEntries_RemovedAllMessage"),
        textWith("_DatabaseMaintenanceEmptyEntries_RemovedAllInformative", {removed}));
}

void DatabaseMaintenanceEmptyEntries::showObject()
{
    // Without a usable selection a null object is passed on, and the dialog closes all the same.
    const QList<BaseObject *> selected = selectedEntries();
    showObjectAndClose(selected.isEmpty() ? nullptr : selected.last());
}
