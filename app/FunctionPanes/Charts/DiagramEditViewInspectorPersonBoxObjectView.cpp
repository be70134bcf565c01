/*
 * Shows a person box's notes, events and facts in three tables whose ticks switch the lines on and
 * off. The tables share one model class, which holds a copy of the rows fetched through the view's
 * rowsOf. A tick travels from setData to setRowEnabled, which writes the changed list back to the
 * box and lets the box grow. A change of the selection's frame makes reloadTables fetch the rows
 * again.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorPersonBoxObjectView.h"

#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/ObjectController.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

KW_REGISTER_CLASS(DiagramEditViewInspectorPersonBoxObjectView, BaseDiagramEditViewInspectorView)

namespace {
// Columns are told apart by these identifiers rather than by number, because column 1 means text
// for notes and type for events and facts.
constexpr char EnabledColumn[] = "enabled";
constexpr char TextColumn[] = "text";
constexpr char TypeColumn[] = "type";
} // namespace

DiagramEditViewInspectorPersonBoxObjectView_RowsModel::DiagramEditViewInspectorPersonBoxObjectView_RowsModel(
    DiagramEditViewInspectorPersonBoxObjectView *view, Rows rows, QObject *parent)
    : QAbstractTableModel(parent)
    , m_view(view)
    , m_rows(rows)
{
}

QString DiagramEditViewInspectorPersonBoxObjectView_RowsModel::identifierOfColumn(int column) const
{
    if (column == 0)
        return QString::fromLatin1(EnabledColumn);
    if (column == 1)
        return QString::fromLatin1(m_rows == NoteRows ? TextColumn : TypeColumn);
    return QString();
}

void DiagramEditViewInspectorPersonBoxObjectView_RowsModel::reload()
{
    beginResetModel();
    // The copy is replaced between the begin and end of the reset, since the number of rows may
    // change and the table must drop its old indexes.
    m_shown = m_view->rowsOf(m_rows);
    endResetModel();
}

int DiagramEditViewInspectorPersonBoxObjectView_RowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int DiagramEditViewInspectorPersonBoxObjectView_RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DiagramEditViewInspectorPersonBoxObjectView_RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return QVariant();
    const DiagramPersonBoxObject::InfoRow &row = m_shown.at(index.row());
    const QString identifier = identifierOfColumn(index.column());
    // The tick column answers the check state alone; for other roles it stays empty, so no text
    // appears beside the tick.
    if (identifier == QLatin1String(EnabledColumn))
        return role == Qt::CheckStateRole ? QVariant(row.enabled ? Qt::Checked : Qt::Unchecked) : QVariant();
    // The full text is available as a tooltip, which matters where the cell shows only the type.
    if (role == Qt::ToolTipRole)
        return row.text;
    if (role != Qt::DisplayRole)
        return QVariant();
    if (identifier == QLatin1String(TextColumn))
        return row.text;
    // An event or fact without a localized type falls back to its text, so that its row is not
    // blank.
    if (identifier == QLatin1String(TypeColumn))
        return row.localizedType.isEmpty() ? row.text : row.localizedType;
    return QVariant();
}

QVariant DiagramEditViewInspectorPersonBoxObjectView_RowsModel::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    const QString identifier = identifierOfColumn(section);
    if (identifier == QLatin1String(EnabledColumn))
        return L(BaseDiagramEditViewInspectorView::TextTable, "_DiagramEditViewInspector_EnabledColumn");
    if (identifier == QLatin1String(TextColumn))
        return L(BaseDiagramEditViewInspectorView::TextTable, "_DiagramEditViewInspector_TextColumn");
    if (identifier == QLatin1String(TypeColumn))
        return L(BaseDiagramEditViewInspectorView::TextTable, "_DiagramEditViewInspector_TypeColumn");
    return QVariant();
}

Qt::ItemFlags DiagramEditViewInspectorPersonBoxObjectView_RowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (identifierOfColumn(index.column()) == QLatin1String(EnabledColumn))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool DiagramEditViewInspectorPersonBoxObjectView_RowsModel::setData(
    const QModelIndex &index, const QVariant &value, int role)
{
    // Only the tick can be edited.
    if (!index.isValid() || role != Qt::CheckStateRole
        || identifierOfColumn(index.column()) != QLatin1String(EnabledColumn))
        return false;
    // Goes to the box and leaves m_shown as it is; the copy changes when reload() runs. Anything
    // but Qt::Checked, a partial tick included, counts as off.
    m_view->setRowEnabled(m_rows, index.row(), value.toInt() == Qt::Checked);
    return true;
}

DiagramEditViewInspectorPersonBoxObjectView::DiagramEditViewInspectorPersonBoxObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}

void DiagramEditViewInspectorPersonBoxObjectView::nibDidLoad()
{
    m_stylePopUpButton = outlet<QComboBox>("stylePopUpButton");
    m_shadowPopUpButton = outlet<QComboBox>("shadowPopUpButton");
    fillPopUp(m_stylePopUpButton, DiagramPersonBoxObject::allStyleEnumsAsNumbers(),
        &DiagramPersonBoxObject::localizedTitleOfStyle);
    fillPopUp(outlet<QComboBox>("coloringPopUpButton"), DiagramPersonBoxObject::allColoringEnumsAsNumbers(),
        &DiagramPersonBoxObject::localizedTitleOfColoring);
    fillPopUp(m_shadowPopUpButton, DiagramPersonBoxObject::allShadowEnumsAsNumbers(),
        &DiagramPersonBoxObject::localizedTitleOfShadow);
    m_notesTableView = setUpTable("notesTableView", RowsModel::NoteRows);
    m_eventsTableView = setUpTable("eventsTableView", RowsModel::EventRows);
    m_factsTableView = setUpTable("factsTableView", RowsModel::FactRows);
    connectFontRow();
    // Another box, an undo or a change elsewhere: the tables show the box as it is.
    proxyObjectController()->addObserver(QStringLiteral("selection.frame"), this, [this] { reloadTables(); });
    // The base class runs last, when the pop-ups are filled and the tables have their models.
    BaseDiagramEditViewInspectorView::nibDidLoad();
}

// Gives the named table a model for one kind of row. Without such an outlet it returns null and
// adds no model, so reloadTables has nothing to refresh for it.
QTableView *DiagramEditViewInspectorPersonBoxObjectView::setUpTable(const char *name, RowsModel::Rows rows)
{
    auto *table = outlet<QTableView>(name);
    if (!table)
        return nullptr;
    // The table is the model's parent and deletes it; m_models only refers to it.
    auto *model = new RowsModel(this, rows, table);
    m_models.append(model);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // This keeps text editors from opening. Clicks on a tick still reach setData through the item
    // delegate.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    // Row height follows the font: a font height of 15 gives rows of 21.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

QVariant DiagramEditViewInspectorPersonBoxObjectView::initialFont() const
{
    return selectionValue(QStringLiteral("baseFont"));
}

bool DiagramEditViewInspectorPersonBoxObjectView::fontDidChange()
{
    return takePanelFont(QStringLiteral("baseFont"));
}

QList<DiagramPersonBoxObject::InfoRow> DiagramEditViewInspectorPersonBoxObjectView::rowsOf(
    RowsModel::Rows rows) const
{
    DiagramEditViewInspectorProxy *proxy = this->proxy();
    // Rows belong to one particular box, so with several boxes selected the tables are empty.
    // setRowEnabled relies on this too: its list is then empty and it changes nothing.
    if (!proxy || proxy->otherObjectsRepresentedCount() > 0)
        return {};
    auto *box = qobject_cast<DiagramPersonBoxObject *>(proxy->object());
    if (!box)
        return {};
    switch (rows) {
    case RowsModel::NoteRows:
        return box->noteInfoDictionaries();
    case RowsModel::EventRows:
        return box->eventInfoDictionaries();
    case RowsModel::FactRows:
        return box->factInfoDictionaries();
    }
    return {};
}

void DiagramEditViewInspectorPersonBoxObjectView::setRowEnabled(RowsModel::Rows rows, int row, bool enabled)
{
    DiagramEditViewInspectorProxy *proxy = this->proxy();
    auto *box = proxy ? qobject_cast<DiagramPersonBoxObject *>(proxy->object()) : nullptr;
    // The rows are read afresh from the box, which may have changed since the model took its copy.
    // The row number is therefore checked against this list, and a tick that changes nothing
    // returns before the chart is touched.
    QList<DiagramPersonBoxObject::InfoRow> list = rowsOf(rows);
    if (!box || row < 0 || row >= list.size() || list.at(row).enabled == enabled)
        return;
    // The box takes whole lists, so one entry is changed in the copy and all of it is written
    // back: ticking row 1 of three passes three rows, with only the second altered.
    list[row].enabled = enabled;
    DiagramObjectsContainer *chart = box->objectsContainer();
    // Brackets the new list and the growth of the box as one change of the chart. Nothing between
    // here and endChanges may return early, or the bracket stays open.
    if (chart)
        chart->beginChanges();
    switch (rows) {
    case RowsModel::NoteRows:
        box->setNoteInfoDictionaries(list);
        break;
    case RowsModel::EventRows:
        box->setEventInfoDictionaries(list);
        break;
    case RowsModel::FactRows:
        box->setFactInfoDictionaries(list);
        break;
    }
    // A line switched on must have room in the box.
    box->growToFitEnabledRows();
    // Called after the box has grown, so that whoever is told finds both the new rows and the
    // final size.
    proxy->callPropertiesDidChangeToAllObjects();
    if (chart)
        chart->endChanges();
}

void DiagramEditViewInspectorPersonBoxObjectView::reloadTables()
{
    for (RowsModel *model : std::as_const(m_models))
        model->reload();
}
