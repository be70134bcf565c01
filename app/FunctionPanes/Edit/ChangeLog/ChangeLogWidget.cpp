/*
 * Builds a small popover holding a two-column table and fills it with the change-log entries that
 * DatabaseChangesController returns for one object. Construction does the whole job: the content
 * view is assembled first, then nibDidLoad() fetches the entries into m_changes and attaches a
 * model with this widget as its data source. Row counts and cell values are answered from
 * m_changes, so the database is not asked again while the popover is open. Without a controller or
 * an object the list stays empty.
 */
#include "app/FunctionPanes/Edit/ChangeLog/ChangeLogWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Model/Entities/ChangeLogSubEntry.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/DatabaseChangesController.h"

#include "platform/ClassRegistry.h"

#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

KW_REGISTER_CLASS(ChangeLogWidget, BaseFloatingWidget, ManagedObject *, CoreDataPackageController *)

ChangeLogWidget::ChangeLogWidget(
    ManagedObject *objectForChanges, DatabaseChangesController *changes, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_objectForChanges(objectForChanges)
    , m_databaseChangesController(changes)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ChangeLogWidgetContent"));
    content->resize(420, 260);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    m_changesTableView = new AquaSelectionInfoTableView(content);
    m_changesTableView->setObjectName(QStringLiteral("changesTableView"));
    m_changesTableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_changesTableView->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_changesTableView);
    setContentView(content);
    // Built in code: no interface file is loaded, so the list is read here, once per opening.
    nibDidLoad();
}

// A null package is tolerated: it turns into a null controller, and nibDidLoad() then skips the
// fetch.
ChangeLogWidget::ChangeLogWidget(ManagedObject *objectForChanges, CoreDataPackageController *package)
    : ChangeLogWidget(objectForChanges, package ? package->databaseChangesController() : nullptr)
{
}

ChangeLogWidget::~ChangeLogWidget() = default;

void ChangeLogWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    // The model doubles as the mark that loading is done, so a second call neither fetches again
    // nor puts another model on the table.
    if (m_model)
        return;
    if (m_databaseChangesController && m_objectForChanges)
        m_changes = m_databaseChangesController->fetchAllChangeLogSubEntriesForObject(m_objectForChanges);
    if (!m_changesTableView)
        return;
    // Created after the fetch, so the row count already matches m_changes when the model first
    // asks for it.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("main"),
             ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogWidget_ChangeColumn"))},
            {QStringLiteral("date"),
                ApplicationTexts::mainTableText(QStringLiteral("_ChangeLogPane_DateColumn"))}},
        this);
    m_changesTableView->setModel(m_model);
    m_changesTableView->setEmptyListInformativeString(ApplicationTexts::mainTableText(
        QStringLiteral("_ChangeLogWidget_NoChangesLogEntriesPresentMessage")));
    m_changesTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_changesTableView->horizontalHeader()->resizeSection(1, 130);
    m_changesTableView->reloadData();
}

void ChangeLogWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}

int ChangeLogWidget::numberOfRowsInTableView() const
{
    return int(m_changes.size());
}

QVariant ChangeLogWidget::tableViewObjectValue(const QString &column, int row) const
{
    // value() yields null for a row outside the list. An entry deleted since the fetch gives blank
    // cells, but its row stays because m_changes is not trimmed.
    ChangeLogSubEntry *change = m_changes.value(row);
    if (!change || change->isDeleted())
        return {};
    if (column == QLatin1String("main"))
        return change->changeDescription();
    // Whatever is not the main column ends here, which with the two columns set up in nibDidLoad()
    // means the date.
    return QLocale().toString(change->changeDateForSorting().toLocalTime(), QLocale::ShortFormat);
}
