/*
 * Lets the user pick persons for the export from two tables, those available on the left and those
 * chosen on the right, each chosen entry with a mode that says which relatives go along. The
 * actions change the lists in the two models first and then call rearrange(), which sorts, filters
 * and redraws both sides. The available side is rebuilt from m_allPersons, a list read once in the
 * constructor, whenever the selection is replaced or emptied. Nothing is stored while the user
 * works; done() hands the entries to the pane.
 */
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane_PersonSelectionSheet.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringColumn.h"

#include "platform/Localization.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char *key)
{
    return L(ExportGEDCOMPaneKeys::TextTable, key);
}

QString genderText(const Person *person)
{
    switch (person->gender()) {
    case 0:
        return QStringLiteral("♂");
    case 1:
        return QStringLiteral("♀");
    default:
        return QStringLiteral("?");
    }
}

// Titles stand in the order assignedLabels() gives them; a person without labels gets an empty
// cell.
QString labelsText(const Person *person)
{
    QStringList titles;
    for (Label *label : person->assignedLabels())
        titles.append(label->title());
    return titles.join(QStringLiteral(", "));
}

// The place of a key in this table is the mode number kept in an entry, from 0 for the person
// alone to 4 for descendants. New modes belong at the end, or stored selections change their
// meaning. A number outside the table gives an empty text.
QString modeText(int mode)
{
    static const char *const keys[] = {"_ExportGEDCOMPane_PersonSelectionSheet_ModePersonOnly",
        "_ExportGEDCOMPane_PersonSelectionSheet_ModeFamilies",
        "_ExportGEDCOMPane_PersonSelectionSheet_ModeConnected",
        "_ExportGEDCOMPane_PersonSelectionSheet_ModeAncestors",
        "_ExportGEDCOMPane_PersonSelectionSheet_ModeDescendants"};
    return mode >= 0 && mode < int(std::size(keys)) ? text(keys[mode]) : QString();
}

// The headers of the columns "name", "gender" and "label".
QVariant headerFor(int section, int role)
{
    // Both models share these headers. Columns 1 and 2 show just an image, columns 0 and 3 just a
    // text; column 3 exists in the table of chosen persons alone.
    if (role == Qt::DecorationRole) {
        if (section == 1)
            return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderTableHeader"));
        if (section == 2)
            return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("LabelTableHeader"));
    }
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return text("_ExportGEDCOMPane_PersonSelectionSheet_NameColumn");
        if (section == 3)
            return text("_ExportGEDCOMPane_PersonSelectionSheet_ModeColumn");
    }
    return {};
}

// Persons of the same name are ordered by address, so two different persons never compare as
// equal. Without this, std::sort could swap namesakes from one refilter() to the next and rows
// would jump.
bool byName(const Person *a, const Person *b)
{
    const int order = a->fullNameForSorting().compare(b->fullNameForSorting(), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

namespace ExportGEDCOMPersonSelection {

// The persons not chosen, sorted by name; the search shows those whose name holds its text
// (letter case and accents aside).
class AvailablePersonsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPersons(QList<Person *> persons)
    {
        m_persons = std::move(persons);
        refilter();
    }
    const QList<Person *> &persons() const { return m_persons; }
    // Like remove(), this changes m_persons alone. The rows on show stay as they were until
    // refilter() runs, so callers finish with rearrange().
    void add(Person *person) { m_persons.append(person); }
    void remove(const QSet<Person *> &persons)
    {
        m_persons.erase(std::remove_if(m_persons.begin(), m_persons.end(),
                            [&](Person *p) { return persons.contains(p); }),
            m_persons.end());
    }
    void setSearch(const QString &search)
    {
        // Folded here once, with the function that refilter() applies to the names, so both sides
        // compare alike. A search of nothing but spaces becomes empty and shows everyone.
        m_search = StringColumn::foldedText(search.trimmed());
        refilter();
    }
    // Works out the shown rows again from all available persons. Sorting comes before filtering,
    // so m_shown takes over the order and needs no sort of its own. The model reset also drops the
    // table's selection, since the old row numbers no longer fit.
    void refilter()
    {
        beginResetModel();
        std::sort(m_persons.begin(), m_persons.end(), byName);
        m_shown.clear();
        for (Person *person : std::as_const(m_persons)) {
            // A person no longer alive in the context keeps its place in m_persons but gets no
            // row.
            if (!person->isAlive())
                continue;
            if (m_search.isEmpty() || StringColumn::foldedText(person->cached_fullName()).contains(m_search))
                m_shown.append(person);
        }
        endResetModel();
    }
    // Row n of the table is element n of this list, which is how addToSelectedPersons() gets from
    // rows to persons.
    const QList<Person *> &shown() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: rows have no children, so a valid parent has none to report.
        return parent.isValid() ? 0 : int(m_shown.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() >= m_shown.size())
            return {};
        const Person *person = m_shown.at(index.row());
        switch (index.column()) {
        case 0:
            return person->fullName();
        case 1:
            return genderText(person);
        default:
            return labelsText(person);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal ? headerFor(section, role) : QVariant();
    }

private:
    QList<Person *> m_persons;
    QList<Person *> m_shown;
    QString m_search;
};

// The chosen entries, sorted by name, with their modes.
class SelectedPersonsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    using Entry = ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson::Pointer;

    // Open to the sheet, which changes it directly. The view learns of added or removed entries
    // through rearrange(), which has to follow each such change.
    QList<Entry> entries;

    void rearrange()
    {
        beginResetModel();
        // Entries whose person is gone are dropped before sorting, because byName() reads the
        // names through the person pointers.
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry &e) { return !e->person(); }),
            entries.end());
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) { return byName(a->person(), b->person()); });
        endResetModel();
    }
    // Announces column 3 alone and does not reset the model, so the rows stay selected and the
    // user can try another mode on them at once.
    void modesChanged() { emit dataChanged(index(0, 3), index(rowCount() - 1, 3)); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(entries.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() >= entries.size())
            return {};
        const Entry &entry = entries.at(index.row());
        const Person *person = entry->person();
        // A person can go away between two calls of rearrange(); until the next one the row stays
        // blank.
        if (!person)
            return {};
        switch (index.column()) {
        case 0:
            return person->fullName();
        case 1:
            return genderText(person);
        case 2:
            return labelsText(person);
        default:
            return modeText(entry->exportMode());
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal ? headerFor(section, role) : QVariant();
    }
};

} // namespace ExportGEDCOMPersonSelection

using namespace ExportGEDCOMPersonSelection;

ExportGEDCOMPane_PersonSelectionSheet::ExportGEDCOMPane_PersonSelectionSheet(
    CoreDataPackageController *packageController, ManagedObjectContext *context, ExportGEDCOMPane *pane)
    : m_packageController(packageController)
    , m_context(context)
    , m_pane(pane)
{
    // Filled before init(), as manuallyCreateContentView() gives this list to the available table.
    // It is not read again, so persons created while the sheet is open do not appear.
    if (m_context)
        m_allPersons = m_context->objectsOfEntityAs<Person>(QStringLiteral("Person"));
    init();
}

// The scope sheet can outlive this one. Taking away its delegate keeps it from reporting a scope
// to an object that no longer exists.
ExportGEDCOMPane_PersonSelectionSheet::~ExportGEDCOMPane_PersonSelectionSheet()
{
    if (m_scopeSheet)
        m_scopeSheet->setDelegate(nullptr);
}

QString ExportGEDCOMPane_PersonSelectionSheet::titleForHeader() const
{
    return text("_ExportGEDCOMPane_PersonSelectionSheet_HeaderTitle");
}

// Builds the two tables with the buttons between them and the bar with the done button. The models
// are children of the sheet, while the widgets belong to the content. Models are set before the
// headers are adjusted and the selection is connected, since header sections and the selection
// model come with the model.
QWidget *ExportGEDCOMPane_PersonSelectionSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(16, 12, 16, 12);
    columns->setSpacing(12);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(text("_ExportGEDCOMPane_PersonSelectionSheet_AvailablePersons"), content));
    m_searchField = new QLineEdit(content);
    m_searchField->setObjectName(QStringLiteral("availablePersonsSearchField"));
    m_searchField->setPlaceholderText(text("_ExportGEDCOMPane_PersonSelectionSheet_SearchPlaceholder"));
    m_searchField->setClearButtonEnabled(true);
    left->addWidget(m_searchField);
    m_availableModel = new AvailablePersonsModel(this);
    m_availableTable = new AquaSelectionInfoTableView(content);
    m_availableTable->setObjectName(QStringLiteral("availablePersonsTableView"));
    m_availableTable->setModel(m_availableModel);
    left->addWidget(m_availableTable, 1);
    auto *scopeButton = new QPushButton(text("_ExportGEDCOMPane_PersonSelectionSheet_FromScope"), content);
    scopeButton->setObjectName(QStringLiteral("scopeButton"));
    left->addWidget(scopeButton, 0, Qt::AlignLeft);
    columns->addLayout(left, 1);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    auto *addButton = new QPushButton(text("_ExportGEDCOMPane_PersonSelectionSheet_Add"), content);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto *removeButton = new QPushButton(text("_ExportGEDCOMPane_PersonSelectionSheet_Remove"), content);
    removeButton->setObjectName(QStringLiteral("removeButton"));
    auto *removeAllButton =
        new QPushButton(text("_ExportGEDCOMPane_PersonSelectionSheet_RemoveAll"), content);
    removeAllButton->setObjectName(QStringLiteral("removeAllButton"));
    middle->addWidget(addButton);
    middle->addWidget(removeButton);
    middle->addWidget(removeAllButton);
    middle->addStretch();
    columns->addLayout(middle);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(text("_ExportGEDCOMPane_PersonSelectionSheet_SelectedPersons"), content));
    m_selectedModel = new SelectedPersonsModel(this);
    m_selectedTable = new AquaSelectionInfoTableView(content);
    m_selectedTable->setObjectName(QStringLiteral("selectedPersonsTableView"));
    m_selectedTable->setModel(m_selectedModel);
    m_selectedTable->setEmptyListInformativeString(
        text("_ExportGEDCOMPane_PersonSelectionSheet_SelectedPersonsTableViewEmptyInformationString"));
    right->addWidget(m_selectedTable, 1);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(text("_ExportGEDCOMPane_PersonSelectionSheet_ModeLabel"), content));
    m_modePopUp = new QComboBox(content);
    m_modePopUp->setObjectName(QStringLiteral("exportModePopUp"));
    // Modes are added in number order, so the index of an item equals its mode. updateModePopUp()
    // and the activated handler rely on this and pass one for the other. The limit has to grow
    // together with the table in modeText().
    for (int mode = 0; mode < 5; ++mode)
        m_modePopUp->addItem(modeText(mode), mode);
    modeRow->addWidget(m_modePopUp, 1);
    right->addLayout(modeRow);
    columns->addLayout(right, 1);

    for (AquaSelectionInfoTableView *table : {m_availableTable.data(), m_selectedTable.data()}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    }
    // Set apart from the loop because the available table has no column 3.
    m_selectedTable->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_availableTable->setDoubleAction(this, [this] { availablePersonsTableViewDoubleClicked(); });
    m_selectedTable->setDoubleAction(this, [this] { selectedPersonsTableViewDoubleClicked(); });

    connect(m_searchField, &QLineEdit::textChanged, this,
        &ExportGEDCOMPane_PersonSelectionSheet::searchStringChanged);
    connect(
        addButton, &QPushButton::clicked, this, &ExportGEDCOMPane_PersonSelectionSheet::addToSelectedPersons);
    connect(removeButton, &QPushButton::clicked, this,
        &ExportGEDCOMPane_PersonSelectionSheet::removeFromSelectedPersons);
    connect(removeAllButton, &QPushButton::clicked, this,
        &ExportGEDCOMPane_PersonSelectionSheet::removeAllSelectedPersons);
    connect(scopeButton, &QPushButton::clicked, this,
        &ExportGEDCOMPane_PersonSelectionSheet::selectPersonsFromScope);
    // activated comes from the user's choice alone, not from setCurrentIndex(). With
    // currentIndexChanged, updateModePopUp() would write the first row's mode into all the
    // selected entries.
    connect(m_modePopUp, &QComboBox::activated, this,
        [this](int index) { setExportModeOfSelectedEntries(index); });
    // Belongs to the present selection model. Setting another model on the table would replace it
    // and end this connection.
    connect(m_selectedTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ExportGEDCOMPane_PersonSelectionSheet::updateModePopUp);

    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch();
    m_doneButton = new QPushButton(L("CoreCommon", "_Common_Done"), bar);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setDefault(true);
    buttons->addWidget(m_doneButton);
    connect(m_doneButton, &QPushButton::clicked, this, &ExportGEDCOMPane_PersonSelectionSheet::done);
    setBottomBarContentView(bar);

    // Everyone is available at first; setSelectedPersons() later takes out those already chosen.
    m_availableModel->setPersons(m_allPersons);
    updateModePopUp();
    return content;
}

// Brings both tables in line with the lists after a change. The checks let it run before the
// content exists.
void ExportGEDCOMPane_PersonSelectionSheet::rearrange()
{
    if (m_availableModel)
        m_availableModel->refilter();
    if (m_selectedModel)
        m_selectedModel->rearrange();
    if (m_availableTable)
        m_availableTable->reloadData();
    if (m_selectedTable)
        m_selectedTable->reloadData();
    // Called by hand because a model reset clears the selection without sending selectionChanged,
    // and the pop-up would stay enabled with no row selected.
    updateModePopUp();
}

// Replaces the whole selection. Has no effect before the content is built.
void ExportGEDCOMPane_PersonSelectionSheet::setSelectedPersons(const SelectedPerson::List &selection)
{
    if (!m_selectedModel)
        return;
    m_selectedModel->entries = selection;
    // Every person stands on one side only.
    QSet<Person *> chosen;
    for (const SelectedPerson::Pointer &entry : selection) {
        if (entry && entry->person())
            chosen.insert(entry->person());
    }
    // Starts from the full list, not from what is available now, so persons of the earlier
    // selection come back. With 5 persons of whom 2 are chosen, 3 remain on the left.
    m_availableModel->setPersons(m_allPersons);
    m_availableModel->remove(chosen);
    rearrange();
}

ExportGEDCOMPane_PersonSelectionSheet::SelectedPerson::List
ExportGEDCOMPane_PersonSelectionSheet::selectedPersons() const
{
    return m_selectedModel ? m_selectedModel->entries : SelectedPerson::List();
}

QList<Person *> ExportGEDCOMPane_PersonSelectionSheet::shownAvailablePersons() const
{
    return m_availableModel ? m_availableModel->shown() : QList<Person *>();
}

// Sorted upwards because Qt gives the rows in no promised order. removeFromSelectedPersons() needs
// the order to go backwards, and updateModePopUp() takes the first as the topmost.
QList<int> ExportGEDCOMPane_PersonSelectionSheet::selectedRows(AquaSelectionInfoTableView *table) const
{
    QList<int> rows;
    if (!table || !table->selectionModel())
        return rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ExportGEDCOMPane_PersonSelectionSheet::addToSelectedPersons()
{
    QSet<Person *> moved;
    for (int row : selectedRows(m_availableTable)) {
        // value() gives null for a row outside the list, which the next check skips.
        Person *person = m_availableModel->shown().value(row);
        if (!person || moved.contains(person))
            continue;
        moved.insert(person);
        m_selectedModel->entries.append(SelectedPerson::make(person));
    }
    // Taken out after the loop, in one go: the rows count into the shown list, which must not
    // change while they are being read.
    m_availableModel->remove(moved);
    rearrange();
}

void ExportGEDCOMPane_PersonSelectionSheet::removeFromSelectedPersons()
{
    const QList<int> rows = selectedRows(m_selectedTable);
    // Goes from the last row up, so that a removal does not shift the rows still to come. With
    // rows 1 and 3, removing 1 first would move the entry at 3 to 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it >= m_selectedModel->entries.size())
            continue;
        // An entry whose person is gone is removed without anything going back to the left.
        if (Person *person = m_selectedModel->entries.at(*it)->person())
            m_availableModel->add(person);
        m_selectedModel->entries.removeAt(*it);
    }
    rearrange();
    searchStringChanged();
}

// The modes set on the entries are lost with them. A search in the field stays in force, as
// setPersons() filters with it.
void ExportGEDCOMPane_PersonSelectionSheet::removeAllSelectedPersons()
{
    m_selectedModel->entries.clear();
    m_availableModel->setPersons(m_allPersons);
    rearrange();
}

void ExportGEDCOMPane_PersonSelectionSheet::searchStringChanged()
{
    if (m_availableModel && m_searchField)
        m_availableModel->setSearch(m_searchField->text());
    if (m_availableTable)
        m_availableTable->reloadData();
}

// Just the latest scope sheet may answer: an earlier one still around loses its delegate first.
// The new sheet opens over this one, and the answer arrives in
// scopeSelectionSheetDidSelectScope().
void ExportGEDCOMPane_PersonSelectionSheet::selectPersonsFromScope()
{
    if (!m_context)
        return;
    if (m_scopeSheet)
        m_scopeSheet->setDelegate(nullptr);
    auto *scopes = new ScopeSelectionSheet(QStringLiteral("Person"), m_context);
    scopes->setDelegate(this);
    m_scopeSheet = scopes;
    scopes->openAsSheetModalForWindow(sheet());
    scopes->release();
}

void ExportGEDCOMPane_PersonSelectionSheet::scopeSelectionSheetDidSelectScope(
    ScopeSelectionSheet *, Scope *scope)
{
    if (!scope || !scope->isAlive())
        return;
    // The scope replaces the earlier choice instead of adding to it, so the left side also starts
    // again from everyone.
    m_selectedModel->entries.clear();
    m_availableModel->setPersons(m_allPersons);
    QSet<Person *> moved;
    for (ManagedObject *object : scope->objectsInScope()) {
        auto *person = dynamic_cast<Person *>(object);
        // Objects that are not persons come out of the cast as null. A person the scope lists
        // twice gets one entry.
        if (!person || !person->isAlive() || moved.contains(person))
            continue;
        moved.insert(person);
        m_selectedModel->entries.append(SelectedPerson::make(person));
    }
    m_availableModel->remove(moved);
    rearrange();
}

// Acts on exactly one selected row, so a double click does not move a larger selection by
// accident.
void ExportGEDCOMPane_PersonSelectionSheet::availablePersonsTableViewDoubleClicked()
{
    if (selectedRows(m_availableTable).size() == 1)
        addToSelectedPersons();
}

void ExportGEDCOMPane_PersonSelectionSheet::selectedPersonsTableViewDoubleClicked()
{
    if (selectedRows(m_selectedTable).size() == 1)
        removeFromSelectedPersons();
}

// The entries are changed in place. They are sorted by name, which a mode does not affect, so no
// rearrange() is needed and the selection survives.
void ExportGEDCOMPane_PersonSelectionSheet::setExportModeOfSelectedEntries(int mode)
{
    for (int row : selectedRows(m_selectedTable)) {
        if (row < m_selectedModel->entries.size())
            m_selectedModel->entries.at(row)->setExportMode(mode);
    }
    m_selectedModel->modesChanged();
}

// Shows the mode of the topmost selected row, even if the others differ; choosing one then sets it
// for all of them. Without a selection the pop-up is disabled and keeps showing its last mode.
void ExportGEDCOMPane_PersonSelectionSheet::updateModePopUp()
{
    if (!m_modePopUp)
        return;
    const QList<int> rows = selectedRows(m_selectedTable);
    m_modePopUp->setEnabled(!rows.isEmpty());
    if (!rows.isEmpty() && rows.first() < m_selectedModel->entries.size())
        m_modePopUp->setCurrentIndex(m_selectedModel->entries.at(rows.first())->exportMode());
}

void ExportGEDCOMPane_PersonSelectionSheet::done()
{
    // Comes before close(), because the pane reads the entries from this sheet during the call.
    // Without a pane the selection is dropped.
    if (m_pane)
        m_pane->personSelectionSheetWillClose(this);
    close();
}
