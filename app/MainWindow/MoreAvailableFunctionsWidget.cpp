/*
 * Builds a one-column list of category functions as the content of a floating widget and turns a
 * row selection into a commit. The constructor copies the functions into m_functions and makes one
 * model row for each in the same order, so a row number indexes both. A selection change looks its
 * row up through selectedPaneCategoryFunction and commits only if that function still exists. When
 * shown with a zero size, the widget works out its height from the number of entries.
 */
#include "app/MainWindow/MoreAvailableFunctionsWidget.h"

#include "app/Controls/AquaSelectionTableView.h"

#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>

MoreAvailableFunctionsWidget::MoreAvailableFunctionsWidget(
    const QList<PaneCategoryFunction *> &functions, PaneCategoryFunction *functionToSelectInitially)
    : m_initial(functionToSelectInitially)
{
    // The entries are guarded pointers, so a function deleted later reads as null. Its entry stays
    // in the list, which keeps the rows after it at their indices.
    for (PaneCategoryFunction *function : functions)
        m_functions.append(function);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("MoreAvailableFunctionsWidget"));
    m_tableView = new AquaSelectionTableView(content);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_model = new QStandardItemModel(m_tableView);
    int initialRow = -1;
    for (int row = 0; row < m_functions.size(); ++row) {
        PaneCategoryFunction *function = m_functions.at(row);
        auto *item = new QStandardItem(QPixmap::fromImage(function->icon().scaled(
                                           16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)),
            function->title());
        item->setEditable(false);
        m_model->appendRow(item);
        // If the function is listed twice, the last row wins; if it is absent, initialRow stays -1
        // and nothing is preselected.
        if (function == functionToSelectInitially)
            initialRow = row;
    }
    m_tableView->setModel(m_model);
    m_tableView->horizontalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_tableView->setShowGrid(false);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int height = requiredHeightForRows(int(m_functions.size()), rowHeight, 0, 0);
    content->resize(contentWidth, height);
    m_tableView->setGeometry(0, 0, contentWidth, height);
    // The preselection is made before the widget listens, so it commits nothing.
    if (initialRow >= 0)
        m_tableView->selectRow(initialRow);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectedPaneCategoryFunction())
            commit(this);
    });
    setContentView(content);
}

MoreAvailableFunctionsWidget::~MoreAvailableFunctionsWidget() = default;

// Leaves out deleted functions, so an index into the result need not match a table row.
QList<PaneCategoryFunction *> MoreAvailableFunctionsWidget::paneCategoryFunctions() const
{
    QList<PaneCategoryFunction *> result;
    for (const auto &function : m_functions) {
        if (function)
            result.append(function);
    }
    return result;
}

PaneCategoryFunction *MoreAvailableFunctionsWidget::selectedPaneCategoryFunction() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const int row = rows.last().row();
    return row < m_functions.size() ? m_functions.at(row).data() : nullptr;
}

int MoreAvailableFunctionsWidget::requiredHeightForRows(
    int rows, int rowHeight, int intercellSpacing, int topMargin)
{
    // Five rows of 24 without spacing or margin give (24 + 0) * 5 + 0 + 0 + 1 = 121; no rows give
    // 1.
    return (rowHeight + intercellSpacing) * rows + topMargin + 2 * intercellSpacing + 1;
}

void MoreAvailableFunctionsWidget::showAttachedToView(
    QWidget *view, const QSizeF &withSize, int andPreferredEdge)
{
    // A zero size asks for the size of the list itself.
    const QSizeF size = withSize.isNull()
        ? QSizeF(contentWidth, requiredHeightForRows(int(m_functions.size()), rowHeight, 0, 0))
        : withSize;
    BaseFloatingWidget::showAttachedToView(view, size, andPreferredEdge);
}
