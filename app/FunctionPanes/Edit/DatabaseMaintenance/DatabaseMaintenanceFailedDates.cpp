/*
 * Lists the dates that MaintenanceFailedDates reports as failed, and leads from a row to the
 * record it belongs to. The search runs in openAsSheetModalForWindow(), after the base class has
 * opened the sheet, and its result in m_failedDates backs the table until the dialog goes. The
 * busy bar is started in nibDidLoad() and stopped after the search, so loading has to come before
 * opening. Nothing is changed in the database here; the way on is showObject(), which hands the
 * record to the main window and closes the dialog.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceFailedDates.h"

#include "app/Controls/AquaSelectionContextualTableView.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(DatabaseMaintenanceFailedDates, BaseSheet, ManagedObjectContext *)

DatabaseMaintenanceFailedDates::DatabaseMaintenanceFailedDates(ManagedObjectContext *context, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
{
    init();
}

DatabaseMaintenanceFailedDates::~DatabaseMaintenanceFailedDates()
{
    // Done in the destructor body, while m_failedDates, which the rows are read from, still
    // exists. The pointer is null if the table was destroyed earlier.
    if (m_tableView)
        m_tableView->teardown();
}

QString DatabaseMaintenanceFailedDates::titleForHeader() const
{
    return text("_DatabaseMaintenanceFailedDates_HeaderTitle");
}

QWidget *DatabaseMaintenanceFailedDates::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 8);
    m_indicator = makeProgressIndicator(view);
    layout->addWidget(m_indicator);
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("kind"), text("_DatabaseMaintenanceFailedDates_KindColumn")},
            {QStringLiteral("objectDescription"), text("_DatabaseMaintenanceFailedDates_ObjectColumn")},
            {QStringLiteral("date"), text("_DatabaseMaintenanceFailedDates_DateColumn")}},
        this);
    m_tableView = new AquaSelectionContextualTableView(view);
    m_tableView->setObjectName(QStringLiteral("failedDatesTableView"));
    m_tableView->setModel(m_model);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, as showObject() can open a single record.
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setColumnWidth(0, 120);
    m_tableView->setColumnWidth(1, 240);
    layout->addWidget(m_tableView, 1);
    QPushButton *show =
        addBottomBarButton(text("_DatabaseMaintenanceFailedDates_ShowButton"), "showButton", false);
    QPushButton *close = addBottomBarButton(L("CoreCommon", "_Common_CloseButton"), "closeButton", true);
    // Return closes the dialog; showing a record takes the button or a double click.
    close->setDefault(true);
    connect(show, &QPushButton::clicked, this, &DatabaseMaintenanceFailedDates::showObject);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    connect(
        m_tableView, &QAbstractItemView::doubleClicked, this, &DatabaseMaintenanceFailedDates::showObject);
    view->resize(600, 420);
    return view;
}

QVariant DatabaseMaintenanceFailedDates::tableViewObjectValue(const QString &column, int row) const
{
    // A row outside the list yields a default-made value. The texts were stored by the search, so
    // a row keeps its wording even when its record is deleted afterwards.
    const MaintenanceFailedDate found = m_failedDates.value(row);
    if (column == QLatin1String("kind"))
        return found.kind;
    if (column == QLatin1String("objectDescription"))
        return found.objectDescription;
    // Reached for the date column, the one identifier not tested above.
    return found.date;
}

void DatabaseMaintenanceFailedDates::nibDidLoad()
{
    // Set before the search fills the table; the table must already exist, as it is used here
    // without a check.
    m_tableView->setEmptyListInformativeString(text("_DatabaseMaintenanceFailedDates_AllDatesInterpretable"));
    startIndicator(m_indicator);
    DatabaseMaintenanceBaseDialog::nibDidLoad();
}

void DatabaseMaintenanceFailedDates::openAsSheetModalForWindow(
    QWidget *window, std::function<void(int)> completionHandler)
{
    DatabaseMaintenanceBaseDialog::openAsSheetModalForWindow(window, std::move(completionHandler));
    // With the context gone the list is simply empty. It must be assigned before the reload, which
    // makes the table read the rows anew.
    m_failedDates =
        context() ? MaintenanceFailedDates(context()).findFailedDates() : QList<MaintenanceFailedDate>();
    m_model->reloadData();
    stopIndicator(m_indicator);
}

void DatabaseMaintenanceFailedDates::showObject()
{
    ManagedObject *object = nullptr;
    if (m_tableView && m_tableView->selectionModel()) {
        const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            object = m_failedDates.value(rows.last().row()).object;
            // The stored texts outlive the record, so a row can still be selected after its record
            // is gone. Such a record is replaced by null, and the dialog then closes as it does
            // with no selection.
            if (object && !object->isAlive())
                object = nullptr;
        }
    }
    showObjectAndClose(object);
}
