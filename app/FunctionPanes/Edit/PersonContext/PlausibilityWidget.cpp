/*
 * Runs the plausibility checks over a fixed list of records and shows each warning as one row of a
 * single-column table. update() is the centre: it fills m_results and then the model in the same
 * order, so row n of the table is result n, and both the row heights and the ignore action rely on
 * that. Ignoring a warning writes to the records it concerns and calls update() again. The table
 * stays empty until nibDidLoad() has made the model, because update() shows nothing without it.
 */
#include "app/FunctionPanes/Edit/PersonContext/PlausibilityWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QPushButton>
#include <QStandardItemModel>

// The listed types are the constructor's first three arguments; its parent is left at the default
// of null.
KW_REGISTER_CLASS(
    PlausibilityWidget, BaseFloatingWidget, QList<ManagedObject *>, ManagedObjectContext *, QObject *)

PlausibilityWidget::PlausibilityWidget(const QList<ManagedObject *> &objectsToAnalyze,
    ManagedObjectContext *context, QObject *plausibilityWidgetDelegate, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_objectsToAnalyze(objectsToAnalyze)
    , m_context(context)
    , m_plausibilityWidgetDelegate(plausibilityWidgetDelegate)
{
}

QList<PlausibilityResult> PlausibilityWidget::plausibilityResultsForObjects(
    const QList<ManagedObject *> &objects, ManagedObjectContext *context)
{
    // Each call makes its own analyzer, so no result of an earlier run is carried over.
    PlausibilityAnalyzer analyzer(context);
    analyzer.setObjectsToAnalyze(objects);
    return analyzer.analyze();
}

bool PlausibilityWidget::hasAnyPlausibilityResultsForObjects(
    const QList<ManagedObject *> &objects, ManagedObjectContext *context)
{
    // Runs the full analysis before testing for emptiness, so it costs as much as asking for the
    // list.
    return !plausibilityResultsForObjects(objects, context).isEmpty();
}

AquaSelectionInfoTableView *PlausibilityWidget::resultsTableView() const
{
    // The outlet is held as a plain QWidget. The cast gives null when it is unset, destroyed or of
    // another class, so callers test the result.
    return qobject_cast<AquaSelectionInfoTableView *>(m_resultsTableView.data());
}

QPushButton *PlausibilityWidget::ignoreResultButton() const
{
    return qobject_cast<QPushButton *>(m_ignoreResultButton.data());
}

bool PlausibilityWidget::isReadOnly() const
{
    // Without a context there is nowhere to store an ignored check, so that counts as read-only. A
    // context without a package is judged by its own flag alone.
    if (!m_context)
        return true;
    CoreDataPackageController *package = m_context->coreDataPackageController();
    return m_context->isReadOnly() || (package && package->isInReadOnlyMode());
}

QString PlausibilityWidget::nibName() const
{
    return QStringLiteral("PlausibilityWidget");
}

void PlausibilityWidget::nibDidLoad()
{
    AquaSelectionInfoTableView *table = resultsTableView();
    if (table) {
        // Has to exist before update() is called below, which returns early without a model.
        m_model = new QStandardItemModel(this);
        table->setModel(m_model);
        table->horizontalHeader()->setStretchLastSection(true);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setWordWrap(true);
        table->setShowGrid(false);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // The rows are measured at the table's laid-out width.
    if (contentView() && contentView()->layout())
        contentView()->layout()->activate();
    update();
    if (table) {
        // The placeholder names the first record only. With no records, or a first one that is not
        // a BaseObject, it is filled with an empty string; the dynamic_cast in the condition is
        // what permits the static_cast.
        const QString first =
            m_objectsToAnalyze.isEmpty() || !dynamic_cast<BaseObject *>(m_objectsToAnalyze.first())
            ? QString()
            : static_cast<BaseObject *>(m_objectsToAnalyze.first())->objectDescription();
        table->setEmptyListInformativeString(
            LF(ApplicationTexts::mainTable, "_PlausibilityWidget_NoPlausibilityWarningsPlaceholder", first));
    }
    if (QPushButton *button = ignoreResultButton()) {
        button->setText(L(ApplicationTexts::mainTable, "_PlausibilityWidget_IgnoreWarning"));
        // Hidden, not just disabled: updateIgnoreButton() changes the enabled state alone and so
        // cannot bring the button back.
        button->setHidden(isReadOnly());
    }
    updateIgnoreButton();
}

void PlausibilityWidget::update()
{
    m_results = plausibilityResultsForObjects(m_objectsToAnalyze, m_context);
    AquaSelectionInfoTableView *table = resultsTableView();
    // m_results is already new here, so results() is right even while there is no table to show
    // it.
    if (!m_model || !table)
        return;
    // clear() drops the columns along with the rows, so the column count is set again.
    m_model->clear();
    m_model->setColumnCount(1);
    for (const PlausibilityResult &result : std::as_const(m_results)) {
        auto *item = new QStandardItem(result.localizedDescription());
        item->setEditable(false);
        const BaseSubPlausibilityAnalyzer *check =
            PlausibilityAnalyzer::analyzerClassNamed(result.responsibleSubPlausibilityAnalyzerClassName());
        // A check that is not found by its class name leaves the row without a tooltip.
        if (check)
            item->setToolTip(check->displayName());
        m_model->appendRow(item);
    }
    for (int row = 0; row < m_model->rowCount(); ++row)
        table->setRowHeight(row, heightOfRow(row));
    table->reloadData();
    if (table->selectionModel()) {
        // update() runs again after each ignored warning and meets the same selection model; the
        // unique connection keeps the slot from being called twice.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PlausibilityWidget::updateIgnoreButton, Qt::UniqueConnection);
        if (m_model->rowCount() > 0)
            table->selectRow(0);
    }
    // Clearing the model resets the selection without a signal, so an empty list would otherwise
    // leave the button enabled.
    updateIgnoreButton();
}

int PlausibilityWidget::heightOfRow(int row) const
{
    AquaSelectionInfoTableView *table = resultsTableView();
    if (!table || row < 0 || row >= m_results.size())
        return 0;
    // A table 300 wide wraps the text at 300 - 48 - 4 = 248; one narrower than 72 is measured at
    // 20.
    const int width = std::max(20, table->width() - 48 - 4);
    const QRect measured = table->fontMetrics().boundingRect(
        QRect(0, 0, width, 300), Qt::TextWordWrap, m_results.at(row).localizedDescription());
    // Text 34 high gives a row of 44. Text higher than 300 is cut off there, so no row exceeds
    // 310.
    return std::min(measured.height(), 300) + 10;
}

void PlausibilityWidget::updateIgnoreButton()
{
    QPushButton *button = ignoreResultButton();
    AquaSelectionInfoTableView *table = resultsTableView();
    if (button && table && table->selectionModel())
        button->setEnabled(table->selectionModel()->hasSelection());
}

void PlausibilityWidget::ignoreSelectedResult(QObject *)
{
    AquaSelectionInfoTableView *table = resultsTableView();
    // The read-only test is repeated here because the method can be invoked without the button.
    if (!table || !table->selectionModel() || isReadOnly())
        return;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_results.size())
        return;
    // A copy, so the loop does not depend on m_results while the records are being changed.
    const PlausibilityResult result = m_results.at(rows.first().row());
    for (ManagedObject *object : result.affectedObjects())
        if (auto *record = dynamic_cast<BaseObject *>(object); record && record->isAlive())
            record->addPlausibilityAnalyzerClassNameToExclude(
                result.responsibleSubPlausibilityAnalyzerClassName());
    update();
}

void PlausibilityWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
