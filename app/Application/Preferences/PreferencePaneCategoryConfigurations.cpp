/*
 * Shows the functions of one category as a table in which they can be switched on or off and
 * dragged into another order. The pane is the data source of its own table: the model asks it for
 * rows, cell values and drop decisions, and it answers from the selected category's ordered
 * functions. update() loads the categories once and fills the popup, and a choice there leads
 * through setSelectedPaneCategory() to a reload of the table. Clicks and drops write straight to
 * the function objects, and a functionsChanged signal from the selected category refreshes the
 * rows.
 */
#include "app/Application/Preferences/PreferencePaneCategoryConfigurations.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/ClassRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneCategoryConfigurations, BRPreferencePane)

namespace {
// An empty result stands for missing data and for a drag of another kind alike, so callers need a
// single isEmpty() test.
QString identifierOnPasteboard(const QMimeData *data)
{
    const QString type = QLatin1String(CategoryPreferenceKeys::FunctionIdentifierPasteboardType);
    return data && data->hasFormat(type) ? QString::fromUtf8(data->data(type)) : QString();
}
} // namespace

PreferencePaneCategoryConfigurations::PreferencePaneCategoryConfigurations() = default;

// The model asks this object for its contents, so a table that is still alive must let go of the
// model before the data source is gone. The category's connection goes too, as its handler uses
// this pane's members.
PreferencePaneCategoryConfigurations::~PreferencePaneCategoryConfigurations()
{
    disconnect(m_categoryChangeConnection);
    if (m_functionsTableView)
        m_functionsTableView->setModel(nullptr);
}

QWidget *PreferencePaneCategoryConfigurations::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    // The cast is unchecked: it relies on makePaneView() returning a widget whose layout is a
    // QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *explanation = new QLabel(text("_PreferencePaneCategoryConfigurations_Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto *form = new QFormLayout;
    auto *popup = new QComboBox(view);
    popup->setObjectName(QStringLiteral("categoriesSelectionPopupButton"));
    m_categoriesSelectionPopupButton = popup;
    // activated is sent for a choice by the user but not for setCurrentIndex(), so
    // setSelectedPaneCategory() can move the popup without coming back here.
    connect(popup, &QComboBox::activated, this, [this, popup] { categoriesSelectionPopupDidChange(popup); });
    form->addRow(text("_PreferencePaneCategoryConfigurations_CategoryLabel"), popup);
    layout->addLayout(form);

    auto *table = new AquaSelectionInfoTableView(view);
    table->setObjectName(QStringLiteral("functionsTableView"));
    m_functionsTableView = table;
    // The order of this list fixes the section numbers 0, 1 and 2 used for the header below. The
    // identifiers are what the tableView methods compare their column argument with.
    m_model = new TableViewDataSourceModel(this,
        {{QLatin1String(iconColumn), QString(), TableViewDataSourceModel::ColumnKind::Icon},
            {QLatin1String(nameColumn), text("_PreferencePaneCategoryConfigurations_NameColumn"),
                TableViewDataSourceModel::ColumnKind::Text},
            {QLatin1String(enabledColumn), text("_PreferencePaneCategoryConfigurations_EnabledColumn"),
                TableViewDataSourceModel::ColumnKind::Check}},
        table);
    table->setModel(m_model);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setIconSize(QSize(20, 20));
    table->verticalHeader()->setDefaultSectionSize(24);
    // Resize modes for single sections need the sections to exist, so the model has to be set
    // before these calls.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->setColumnWidth(0, 30);
    table->setMinimumSize(460, 320);
    TableViewDataSourceModel::enableRowDragging(table);
    layout->addWidget(table, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *reset = new QPushButton(text("_PreferencePaneCategoryConfigurations_ResetButton"), view);
    reset->setObjectName(QStringLiteral("resetButton"));
    connect(reset, &QPushButton::clicked, this, [this, reset] { this->reset(reset); });
    buttons->addWidget(reset);
    layout->addLayout(buttons);
    return view;
}

// A filled m_paneCategories marks the pane as loaded. Later calls return before the popup or the
// selection is touched, while an empty list is asked for again the next time.
void PreferencePaneCategoryConfigurations::update()
{
    BRPreferencePane::update();
    if (!m_paneCategories.isEmpty())
        return;
    // A copy of its own without database or counts: it reads and writes the same settings as the
    // windows' copies.
    m_paneCategories = MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
    if (m_categoriesSelectionPopupButton) {
        m_categoriesSelectionPopupButton->clear();
        for (const std::shared_ptr<PaneCategory> &category : std::as_const(m_paneCategories))
            m_categoriesSelectionPopupButton->addItem(category->title(), category->identifier());
    }
    // The popup must be filled by now, because setSelectedPaneCategory() looks up the category's
    // identifier among its entries.
    setSelectedPaneCategory(m_paneCategories.isEmpty() ? nullptr : m_paneCategories.constFirst());
}

// The category is found by the identifier stored with the popup entry, not by its index. If none
// matches, the current selection stays.
void PreferencePaneCategoryConfigurations::categoriesSelectionPopupDidChange(QComboBox *sender)
{
    if (!sender)
        return;
    const QString identifier = sender->currentData().toString();
    for (const std::shared_ptr<PaneCategory> &category : std::as_const(m_paneCategories)) {
        if (category->identifier() == identifier) {
            setSelectedPaneCategory(category);
            return;
        }
    }
}

// Central place for changing the category, used by the popup and by the first load. Passing the
// category already shown does nothing, which also avoids a second connection to it; a null
// category empties the table.
void PreferencePaneCategoryConfigurations::setSelectedPaneCategory(
    const std::shared_ptr<PaneCategory> &category)
{
    if (category == m_selectedPaneCategory)
        return;
    // Without this, the category shown before would go on refreshing the table. On the first call
    // the connection is still empty and disconnecting it has no effect.
    disconnect(m_categoryChangeConnection);
    m_selectedPaneCategory = category;
    // Another copy of the registry (a window's menu, a reset elsewhere) may change the same settings.
    if (category)
        m_categoryChangeConnection = connect(category.get(), &PaneCategory::functionsChanged, this, [this] {
            if (m_model)
                m_model->refreshRows();
        });
    if (category && m_categoriesSelectionPopupButton) {
        const int index = m_categoriesSelectionPopupButton->findData(category->identifier());
        // findData() gives -1 for an identifier the popup does not hold; the popup then keeps its
        // entry, since setting -1 would blank it.
        if (index >= 0)
            m_categoriesSelectionPopupButton->setCurrentIndex(index);
    }
    reloadData();
}

void PreferencePaneCategoryConfigurations::reloadData()
{
    if (m_model)
        m_model->reloadData();
}

void PreferencePaneCategoryConfigurations::reset(QObject *)
{
    // This covers all loaded categories, not just the one on show.
    for (const std::shared_ptr<PaneCategory> &category : std::as_const(m_paneCategories))
        category->resetOrderAndEnabledFlags();
    reloadData();
    // The rows may stand in another order now, so a kept selection could mark a different function
    // than before.
    if (m_functionsTableView)
        m_functionsTableView->clearSelection();
}

// Row numbers are positions in orderedFunctions(), fetched afresh at each call so that a changed
// order counts at once. No category, a negative row or one past the end gives null, and the
// callers below build on that.
PaneCategoryFunction *PreferencePaneCategoryConfigurations::functionAtRow(int row) const
{
    if (!m_selectedPaneCategory)
        return nullptr;
    const QList<PaneCategoryFunction *> functions = m_selectedPaneCategory->orderedFunctions();
    return row >= 0 && row < functions.size() ? functions.at(row) : nullptr;
}

// Counts functions() because the number does not depend on the order. It has to match the length
// of orderedFunctions(), from which functionAtRow() takes the rows.
int PreferencePaneCategoryConfigurations::numberOfRowsInTableView() const
{
    return m_selectedPaneCategory ? int(m_selectedPaneCategory->functions().size()) : 0;
}

QVariant PreferencePaneCategoryConfigurations::tableViewObjectValue(const QString &column, int row) const
{
    PaneCategoryFunction *function = functionAtRow(row);
    if (!function)
        return QVariant();
    // A function was found, so m_selectedPaneCategory cannot be null when its colour is read.
    if (column == QLatin1String(iconColumn))
        // The icons are masks, drawn in the category's colour as the function bar draws them.
        return BRDrawing_ImagesHelper::createColorFilledImage(
            function->icon(), m_selectedPaneCategory->color());
    if (column == QLatin1String(nameColumn))
        return function->title();
    if (column == QLatin1String(enabledColumn))
        return function->enabled();
    return QVariant();
}

// Only the check column can be written. Whether the function may be switched off is tested in
// tableViewIsCellEditable(), not here, so a caller has to ask that first.
void PreferencePaneCategoryConfigurations::tableViewSetObjectValue(
    const QVariant &value, const QString &column, int row)
{
    if (column != QLatin1String(enabledColumn))
        return;
    if (PaneCategoryFunction *function = functionAtRow(row))
        function->setEnabled(value.toBool());
}

bool PreferencePaneCategoryConfigurations::tableViewIsCellEditable(const QString &column, int row) const
{
    const PaneCategoryFunction *function = functionAtRow(row);
    return function && column == QLatin1String(enabledColumn) && function->canBeDisabled();
}

bool PreferencePaneCategoryConfigurations::tableViewShouldSelectRow(int row) const
{
    const PaneCategoryFunction *function = functionAtRow(row);
    return function && function->canBeReordered();
}

// The column is ignored: a row's text is active exactly when the row can be selected, which comes
// down to canBeReordered().
bool PreferencePaneCategoryConfigurations::tableViewIsCellTextActive(const QString &, int row) const
{
    return tableViewShouldSelectRow(row);
}

QStringList PreferencePaneCategoryConfigurations::tableViewPasteboardTypes() const
{
    return {QLatin1String(CategoryPreferenceKeys::FunctionIdentifierPasteboardType)};
}

// Only the first row travels, which fits the table's single selection. Null means that no drag
// starts. The data object is created without an owner and passes to the caller.
QMimeData *PreferencePaneCategoryConfigurations::tableViewWriteRows(const QList<int> &rows) const
{
    PaneCategoryFunction *function = rows.isEmpty() ? nullptr : functionAtRow(rows.constFirst());
    if (!function || !function->canBeReordered())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QLatin1String(CategoryPreferenceKeys::FunctionIdentifierPasteboardType),
        function->functionIdentifier().toUtf8());
    return data;
}

// row names a gap, from 0 before the first row to count after the last. With five functions, 5 is
// the end and is accepted, while 0 is refused if the first function cannot be moved. The test for
// count comes first because functionAtRow(count) is null and must not be dereferenced.
bool PreferencePaneCategoryConfigurations::tableViewValidateDrop(
    const QMimeData *data, int row, bool onRow) const
{
    if (onRow || !m_selectedPaneCategory || identifierOnPasteboard(data).isEmpty())
        return false;
    const int count = numberOfRowsInTableView();
    if (row < 0 || row > count)
        return false;
    // The gap must lie before a function that can be moved, or after the last row.
    return row == count || functionAtRow(row)->canBeReordered();
}

bool PreferencePaneCategoryConfigurations::tableViewAcceptDrop(const QMimeData *data, int row, bool onRow)
{
    if (!tableViewValidateDrop(data, row, onRow))
        return false;
    const QString identifier = identifierOnPasteboard(data);
    // This list is a local copy; nothing changes in the category until setOrder() is called below.
    QList<PaneCategoryFunction *> functions = m_selectedPaneCategory->orderedFunctions();
    qsizetype from = -1;
    for (qsizetype i = 0; i < functions.size(); ++i) {
        if (functions.at(i)->functionIdentifier() == identifier) {
            from = i;
            break;
        }
    }
    // Only this table's own rows are dragged here; anything else is not a move of this category.
    if (from < 0 || !functions.at(from)->canBeReordered())
        return false;
    PaneCategoryFunction *dragged = functions.takeAt(from);
    // Taking the function out shifts the later rows up by one, so a move downwards needs a
    // correction. In A B C D E, dragging B (from 1) to gap 4 leaves A C D E and inserts at 3,
    // giving A C D B E. Dragging D (from 3) to gap 1 needs none and gives A D B C E.
    functions.insert(from < row ? row - 1 : row, dragged);
    // The whole list is numbered from 0, not just the moved function, so the positions have no
    // gaps or duplicates.
    for (qsizetype i = 0; i < functions.size(); ++i)
        functions.at(i)->setOrder(int(i));
    reloadData();
    // The row is looked up in the category's new order, so the selection follows the function that
    // was moved.
    if (m_functionsTableView)
        m_functionsTableView->selectRow(int(m_selectedPaneCategory->orderedFunctions().indexOf(dragged)));
    return true;
}
