/*
 * Edits one in-memory list, m_dateFormats, and keeps the table, the stored setting and the date
 * parser in step with it. awakeFromNib() fills the list from the settings, and the tableView...
 * methods answer the table's model from it. Adding, removing, resetting and dropping change the
 * list, then call reloadData() for the table and setArrayToPrefs() for the rest, while an edited
 * cell only needs the latter. Rows in the table are indexes into the list, so both have to change
 * together.
 */
#include "app/Application/Preferences/PreferencePaneDateFormats.h"

#include "app/Application/Preferences/PreferencePaneDateFormatsTableView.h"

#include "KinweaveCore/Dates/DateFormat.h"
#include "KinweaveCore/Dates/DateParser.h"

#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneDateFormats, BRPreferencePane)

namespace {
// What a new entry holds.
constexpr char kNewFormat[] = "yyyy";

QString formatsKey()
{
    return QLatin1String(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey);
}

// One entry of the list: a map holding the pattern under the key that the table methods read and
// replace.
QVariantMap entryWithFormat(const QString &format)
{
    return QVariantMap {{QLatin1String(DateKeys::DateParserFormatStringKey), format}};
}

// The row number a drag carries, or -1 for null data, another kind of data or text that is no
// number: "2" gives 2, "x" gives -1. The upper bound is left to the caller, who knows the size of
// the list.
int draggedIndex(const QMimeData *data)
{
    if (!data || !data->hasFormat(QLatin1String(DateFormatsPreferenceKeys::DateIndexPasteboardType)))
        return -1;
    bool ok = false;
    const int index =
        QString::fromLatin1(data->data(QLatin1String(DateFormatsPreferenceKeys::DateIndexPasteboardType)))
            .toInt(&ok);
    return ok ? index : -1;
}
} // namespace

PreferencePaneDateFormats::PreferencePaneDateFormats() = default;

PreferencePaneDateFormats::~PreferencePaneDateFormats()
{
    // The view (and the model in it) may outlive this object only until the base deletes it.
    if (m_dateTableView)
        m_dateTableView->setModel(nullptr);
}

QWidget *PreferencePaneDateFormats::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    // The cast is unchecked, so makePaneView() has to give the view a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *explanation = new QLabel(text("_PreferencePaneDateFormats_Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto *table = new PreferencePaneDateFormatsTableView(view);
    table->setObjectName(QStringLiteral("dateTableView"));
    m_dateTableView = table;
    // This object is the model's data source. The identifiers given here are the strings the
    // tableView... methods compare their column argument with, so a new column needs a branch
    // there too.
    m_model = new TableViewDataSourceModel(this,
        {{QLatin1String(rowIndexColumn), QString(), TableViewDataSourceModel::ColumnKind::Text},
            {QLatin1String(formatStringColumn), text("_PreferencePaneDateFormats_FormatColumn"),
                TableViewDataSourceModel::ColumnKind::Text},
            {QLatin1String(sampleColumn), text("_PreferencePaneDateFormats_SampleColumn"),
                TableViewDataSourceModel::ColumnKind::Text}},
        table);
    table->setModel(m_model);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::SelectedClicked);
    table->horizontalHeader()->setStretchLastSection(true);
    // The narrow column of row numbers keeps its width, and the last column, the sample, takes up
    // the space left over.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->setColumnWidth(0, 36);
    table->setColumnWidth(1, 200);
    table->setMinimumSize(460, 220);
    layout->addWidget(table, 1);

    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(text("_PreferencePaneDateFormats_AddButton"), view);
    add->setObjectName(QStringLiteral("addButton"));
    connect(add, &QPushButton::clicked, this, [this, add] { this->add(add); });
    auto *remove = new QPushButton(text("_PreferencePaneDateFormats_RemoveButton"), view);
    remove->setObjectName(QStringLiteral("removeButton"));
    m_removeButton = remove;
    connect(remove, &QPushButton::clicked, this, [this, remove] { this->remove(remove); });
    auto *standard = new QPushButton(text("_PreferencePaneDateFormats_StandardButton"), view);
    standard->setObjectName(QStringLiteral("setStandardButton"));
    connect(standard, &QPushButton::clicked, this, [this, standard] { setStandard(standard); });
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(standard);
    layout->addLayout(buttons);
    auto *help = new QLabel(text("_PreferencePaneDateFormats_NotationHelp"), view);
    help->setWordWrap(true);
    help->setEnabled(false);
    layout->addWidget(help);
    return view;
}

void PreferencePaneDateFormats::awakeFromNib()
{
    // readArrayFromPrefs() leaves the list alone when nothing is stored, so it is emptied first.
    m_dateFormats.clear();
    readArrayFromPrefs();
    if (m_dateTableView) {
        // setModel() gives a view a new selection model, so this connection can only be made once
        // the table has its model, and setting another model later would lose it.
        connect(m_dateTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
        TableViewDataSourceModel::enableRowDragging(m_dateTableView);
    }
    tableViewSelectionDidChange();
    reloadData();
}

// Without a stored value the list stays as it was; a stored value that is not a list makes it
// empty.
void PreferencePaneDateFormats::readArrayFromPrefs()
{
    const QVariant stored = UserDefaults::standardUserDefaults()->objectForKey(formatsKey());
    if (stored.isValid())
        m_dateFormats = stored.toList();
}

// The order matters: the list is stored first, then the parser drops its cache and rebuilds its
// formatters, and the notification comes last, so that observers who format dates in response meet
// the rebuilt parser.
void PreferencePaneDateFormats::setArrayToPrefs()
{
    UserDefaults::standardUserDefaults()->setObjectForKey(m_dateFormats, formatsKey());
    DateParser::resetDateCache();
    DateParser::rebuildDateFormatters();
    NotificationCenter::defaultCenter()->post(
        QLatin1String(DateFormatsPreferenceKeys::DateFormatsChangedNotification));
}

void PreferencePaneDateFormats::reloadData()
{
    if (m_model)
        m_model->reloadData();
    // Qt emits no selectionChanged when a model reset clears the selection, so the remove button
    // is brought up to date here.
    tableViewSelectionDidChange();
}

// The list index of the selected row, or -1 without a table or a selection. selectedRows() counts
// a row only when all its columns are selected.
int PreferencePaneDateFormats::selectedRow() const
{
    if (!m_dateTableView || !m_dateTableView->selectionModel())
        return -1;
    const QModelIndexList rows = m_dateTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// The new entry goes to the end, so with three formats it gets index 3 and is shown as "4.". Equal
// entries are allowed.
void PreferencePaneDateFormats::add(QObject *)
{
    m_dateFormats.append(entryWithFormat(QLatin1String(kNewFormat)));
    reloadData();
    setArrayToPrefs();
}

void PreferencePaneDateFormats::remove(QObject *)
{
    // The row is taken before the list changes, since reloading may clear the selection.
    const int row = selectedRow();
    if (row < 0 || row >= m_dateFormats.size())
        return;
    m_dateFormats.removeAt(row);
    reloadData();
    setArrayToPrefs();
}

// The standard list comes back by way of the settings: DateParser has to have stored it under
// formatsKey() before it is read here. setArrayToPrefs() then rebuilds the parser and tells the
// observers, as after any other change.
void PreferencePaneDateFormats::setStandard(QObject *)
{
    DateParser::setStandardDateFormats();
    readArrayFromPrefs();
    reloadData();
    setArrayToPrefs();
}

void PreferencePaneDateFormats::tableViewSelectionDidChange()
{
    if (m_removeButton)
        m_removeButton->setEnabled(selectedRow() >= 0);
}

int PreferencePaneDateFormats::numberOfRowsInTableView() const
{
    return int(m_dateFormats.size());
}

// A row outside the list or an unknown column gives an invalid QVariant. The sample is worked out
// at each call from the current date and the row's pattern, so it is never stored.
QVariant PreferencePaneDateFormats::tableViewObjectValue(const QString &column, int row) const
{
    if (row < 0 || row >= m_dateFormats.size())
        return QVariant();
    const QString format =
        m_dateFormats.at(row).toMap().value(QLatin1String(DateKeys::DateParserFormatStringKey)).toString();
    if (column == QLatin1String(rowIndexColumn))
        return QStringLiteral("%1.").arg(row + 1);
    if (column == QLatin1String(formatStringColumn))
        return format;
    if (column == QLatin1String(sampleColumn))
        return DateParser::stringFromDate(QDate::currentDate(), format);
    return QVariant();
}

bool PreferencePaneDateFormats::tableViewIsCellEditable(const QString &column, int row) const
{
    return column == QLatin1String(formatStringColumn) && row >= 0 && row < m_dateFormats.size();
}

void PreferencePaneDateFormats::tableViewSetObjectValue(const QVariant &value, const QString &column, int row)
{
    if (column != QLatin1String(formatStringColumn) || row < 0 || row >= m_dateFormats.size())
        return;
    // Blanks around the pattern are dropped before it is checked and stored: " yyyy " becomes
    // "yyyy".
    const QString format = value.toString().trimmed();
    // A pattern without a year cannot read a date back, and the parser would drop it at the next
    // launch: the old format stays.
    if (!DateFormat(format).isValid())
        return;
    // toMap() returns a copy, so the changed map has to be put back into the list. Other keys of
    // the entry are kept.
    QVariantMap entry = m_dateFormats.at(row).toMap();
    entry.insert(QLatin1String(DateKeys::DateParserFormatStringKey), format);
    m_dateFormats[row] = entry;
    setArrayToPrefs();
}

QStringList PreferencePaneDateFormats::tableViewPasteboardTypes() const
{
    return {QLatin1String(DateFormatsPreferenceKeys::DateIndexPasteboardType)};
}

// Returns null when there is no row to drag; otherwise the caller takes over the new object. The
// number written here is what draggedIndex() reads back at the drop.
QMimeData *PreferencePaneDateFormats::tableViewWriteRows(const QList<int> &rows) const
{
    if (rows.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QLatin1String(DateFormatsPreferenceKeys::DateIndexPasteboardType),
        QByteArray::number(rows.constFirst()));
    return data;
}

// Here row is a gap between entries, not an entry: with four formats it runs from 0, above the
// first, to 4, below the last. The dragged index has to be an existing entry, 0 to 3.
bool PreferencePaneDateFormats::tableViewValidateDrop(const QMimeData *data, int row, bool onRow) const
{
    const int from = draggedIndex(data);
    return !onRow && from >= 0 && from < m_dateFormats.size() && row >= 0 && row <= m_dateFormats.size();
}

bool PreferencePaneDateFormats::tableViewAcceptDrop(const QMimeData *data, int row, bool onRow)
{
    // Checking again here guarantees that both indexes are in range for the moves below.
    if (!tableViewValidateDrop(data, row, onRow))
        return false;
    const int from = draggedIndex(data);
    // A copy, as the entry's place in the list shifts during the move.
    const QVariant entry = m_dateFormats.at(from);
    // Either way the entry ends just before the one that was at row.
    if (from < row) {
        // Downwards, inserting first keeps row valid: in A B C D, moving 0 to gap 2 gives A B A C
        // D, then B A C D.
        m_dateFormats.insert(row, entry);
        m_dateFormats.removeAt(from);
    } else {
        // Upwards, removing first leaves row untouched: moving 3 to gap 1 gives A B C, then A D B
        // C. Dropping an entry into the gap just above or below itself leaves the order as it was.
        m_dateFormats.removeAt(from);
        m_dateFormats.insert(row, entry);
    }
    reloadData();
    setArrayToPrefs();
    return true;
}
