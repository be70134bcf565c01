/*
 * Lets the user pick objects from a table of available ones into an ordered table of chosen ones,
 * and hands the result to a subclass to save. Objects pass from m_allObjects, as fetched, to
 * m_sortedObjects, ordered and paired with their search text, to m_availableObjects, which leaves
 * out the chosen ones and those the search does not match. Once the sheet is filled, changes of
 * the choice go through setSelectedObjects, which refreshes both tables and the buttons. A
 * subclass first runs sheetWillAppear of this class, then resets the sort, fetches and updates the
 * available objects.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookObjectsChoiceSheet.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookSectionObjectsTableModel.h"
#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"

#include "platform/Localization.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>

#include <algorithm>

namespace {
// The texts common to the subclasses are stored under this one prefix.
constexpr char FirstTwinPrefix[] = "_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_";
// Used both to fold the search words and to match them; the two must agree or words would stop
// matching.
constexpr auto Folding = StringFolding::CaseInsensitive | StringFolding::DiacriticInsensitive;

// Persons are searched by their full name, although the name column sorts them by last name. Other
// kinds give an empty text.
QString searchTextOf(const BaseObject *object)
{
    if (const auto *person = dynamic_cast<const Person *>(object))
        return person->cached_fullName();
    if (const auto *family = dynamic_cast<const Family *>(object))
        return family->familyName();
    return QString();
}

// The rows the selection model holds, top to bottom.
QList<int> selectedRows(QAbstractItemView *view)
{
    QList<int> rows;
    if (!view || !view->selectionModel())
        return rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model reports rows in no promised order. Sorting them makes added objects
    // arrive in the order the table shows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void setUpTable(AquaSelectionTableView *table, BookSectionObjectsTableModel *model)
{
    // The model comes first: the header has no sections to size before it, and the view has no
    // selection model for the sheet to connect to.
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setDragEnabled(true);
    table->setAcceptDrops(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    // Drops land between rows, never on one.
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    table->setDefaultDropAction(Qt::MoveAction);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(BookSectionObjectsTableModel::IconColumn, QHeaderView::Fixed);
    header->resizeSection(BookSectionObjectsTableModel::IconColumn, 24);
    // The name column takes the width the others leave: in a view 400 wide, 24 for the icon and 96
    // for the info column leave 280.
    header->setSectionResizeMode(BookSectionObjectsTableModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(BookSectionObjectsTableModel::InfoColumn1, QHeaderView::Interactive);
    header->resizeSection(BookSectionObjectsTableModel::InfoColumn1, 96);
    header->setHighlightSections(false);
}
} // namespace

BookObjectsChoiceSheet::BookObjectsChoiceSheet(
    BookBaseReportGeneratorSection *section, BookController *controller)
    : m_section(section)
    , m_bookController(controller)
{
}

BookObjectsChoiceSheet::~BookObjectsChoiceSheet()
{
    // The scope sheet may outlive this one and would otherwise report its choice to a destroyed
    // delegate.
    if (m_scopeSheet)
        m_scopeSheet->setDelegate(nullptr);
    // The table also holds a plain pointer to this sheet, set in sheetWillAppear.
    if (m_selectedObjectsTableView)
        m_selectedObjectsTableView->setKeyboardDelegate(nullptr);
}

// Null once the section is deleted. Fetching then finds nothing and the scope sheet is not opened.
ManagedObjectContext *BookObjectsChoiceSheet::managedObjectContext() const
{
    return m_section && m_section->isAlive() ? m_section->managedObjectContext() : nullptr;
}

QString BookObjectsChoiceSheet::text(const QString &key)
{
    return L("CoreBooks", key);
}

QAction *BookObjectsChoiceSheet::addMenuAction(
    QMenu *menu, const QString &titleKey, const char *name, void (BookObjectsChoiceSheet::*action)())
{
    QAction *item = menu->addAction(text(titleKey));
    item->setObjectName(QString::fromLatin1(name));
    // With a null action the entry is added unconnected, and the caller can connect the one
    // returned.
    if (action)
        connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
    return item;
}

QWidget *BookObjectsChoiceSheet::manuallyCreateContentView()
{
    const auto firstTwin = [](const char *key) {
        return text(QLatin1String(FirstTwinPrefix) + QLatin1String(key));
    };
    auto *view = new QWidget;
    // Set before the content is built, because the width is read again below for the bottom bar.
    view->resize(minSheetSize());
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 12, 16, 8);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(firstTwin("TitleLabel"), view));
    m_sectionNameTextField = new QLineEdit(view);
    m_sectionNameTextField->setObjectName(QStringLiteral("sectionNameTextField"));
    titleRow->addWidget(m_sectionNameTextField, 1);
    layout->addLayout(titleRow);

    m_descriptionTextField = new QLabel(view);
    m_descriptionTextField->setObjectName(QStringLiteral("descriptionTextField"));
    m_descriptionTextField->setWordWrap(true);
    layout->addWidget(m_descriptionTextField);

    auto *grid = new QGridLayout;
    // Columns 0 and 2 hold the tables and share the spare width equally; column 1 holds the add
    // and remove buttons and gets only what they need.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);

    auto *availableHeader = new QHBoxLayout;
    m_availableObjectsLabel = new QLabel(view);
    m_availableObjectsLabel->setObjectName(QStringLiteral("availableObjectsLabel"));
    availableHeader->addWidget(m_availableObjectsLabel, 1);
    grid->addLayout(availableHeader, 0, 0);
    auto *selectedHeader = new QHBoxLayout;
    m_selectedObjectsLabel = new QLabel(view);
    m_selectedObjectsLabel->setObjectName(QStringLiteral("selectedObjectsLabel"));
    selectedHeader->addWidget(m_selectedObjectsLabel, 1);
    grid->addLayout(selectedHeader, 0, 2);

    m_availableObjectsSearchField = new QLineEdit(view);
    m_availableObjectsSearchField->setObjectName(QStringLiteral("availableObjectsSearchField"));
    m_availableObjectsSearchField->setPlaceholderText(firstTwin("SearchPlaceholder"));
    m_availableObjectsSearchField->setClearButtonEnabled(true);
    grid->addWidget(m_availableObjectsSearchField, 1, 0);
    connect(m_availableObjectsSearchField, &QLineEdit::textChanged, this,
        &BookObjectsChoiceSheet::availableObjectsSearchStringChanged);

    m_actionsPopupButton = new QPushButton(firstTwin("ActionsButton"), view);
    m_actionsPopupButton->setObjectName(QStringLiteral("actionsPopupButton"));
    m_actionsMenu = new QMenu(m_actionsPopupButton);
    m_actionsMenu->setObjectName(QStringLiteral("actionsMenu"));
    m_actionsPopupButton->setMenu(m_actionsMenu);
    auto *selectedTools = new QHBoxLayout;
    selectedTools->addWidget(m_actionsPopupButton);
    selectedTools->addStretch(1);
    grid->addLayout(selectedTools, 1, 2);
    // The second layout is the row of tools, not the row with the label. Models and tables do not
    // exist yet, so an override can only add controls here.
    addOwnControls(availableHeader, selectedTools);

    m_availableModel = new BookSectionObjectsTableModel(this);
    m_availableObjectsTableView = new AquaSelectionTableView(view);
    m_availableObjectsTableView->setObjectName(QStringLiteral("availableObjectsTableView"));
    setUpTable(m_availableObjectsTableView, m_availableModel);
    grid->addWidget(m_availableObjectsTableView, 2, 0);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    m_addButton = new QPushButton(firstTwin("AddButton") + QStringLiteral("  \u25B8"), view);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(QStringLiteral("\u25C2  ") + firstTwin("RemoveButton"), view);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    connect(m_addButton, &QPushButton::clicked, this, &BookObjectsChoiceSheet::addToSelectedObjects);
    connect(m_removeButton, &QPushButton::clicked, this, &BookObjectsChoiceSheet::removeFromSelectedObjects);

    m_selectedModel = new BookSectionObjectsTableModel(this);
    m_selectedObjectsTableView = new AquaSelectionContextualTableView(view);
    m_selectedObjectsTableView->setObjectName(QStringLiteral("selectedObjectsTableView"));
    setUpTable(m_selectedObjectsTableView, m_selectedModel);
    grid->addWidget(m_selectedObjectsTableView, 2, 2);

    // Connected after setUpTable, since setModel gives the view the selection model whose signal
    // is needed.
    connect(m_availableObjectsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &BookObjectsChoiceSheet::updateAddAndRemoveButtons);
    connect(m_selectedObjectsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &BookObjectsChoiceSheet::updateAddAndRemoveButtons);
    // The first press of a double click selects the row, so the method that adds the selection
    // finds it.
    connect(m_availableObjectsTableView, &QAbstractItemView::doubleClicked, this,
        &BookObjectsChoiceSheet::addToSelectedObjects);

    // The helper returns its confirm button through this pointer; it is kept so that
    // updateDoneButton can disable it.
    QPushButton *done = nullptr;
    setBottomBarContentView(SheetControls::cancelAndConfirmBar(
        this, L("CoreCommon", "_Common_Done"), QStringLiteral("doneButton"), view->width(), &done));
    m_doneButton = done;
    connect(m_doneButton, &QPushButton::clicked, this, &BookObjectsChoiceSheet::done);
    return view;
}

void BookObjectsChoiceSheet::sheetWillAppear()
{
    // The section's title: its own name, else the default one as a placeholder.
    if (m_section && m_section->isAlive()) {
        m_sectionNameTextField->setPlaceholderText(m_section->defaultTitle());
        if (!m_section->name().isEmpty())
            m_sectionNameTextField->setText(m_section->name());
    }
    // Assigned directly and not through setSelectedObjects, because the available objects have not
    // been fetched yet. Only the right table is refreshed below.
    m_selectedObjects = chosenObjectsOfSection();

    // The left table re-sorts only itself; the chosen list keeps the order the user gives it.
    m_availableModel->setDragType(dragFromAvailableType());
    m_availableModel->setAcceptedDropTypes({dragFromSelectedType()});
    m_availableModel->setDropHandler([](const QMimeData *, int, bool, bool) { return false; });
    // A click on a header of the left table arrives here, so the order is worked out by the sheet
    // and not by the model.
    m_availableModel->setSortHandler(
        [this](int column, Qt::SortOrder order) { sortAvailableObjects(column, order); });
    m_selectedModel->setDragType(dragFromSelectedType());
    // The right table takes its own rows, to reorder them, and rows of the left table, to add
    // them.
    m_selectedModel->setAcceptedDropTypes({dragFromAvailableType(), dragFromSelectedType()});
    m_selectedModel->setDropHandler([this](const QMimeData *data, int row, bool onRow, bool perform) {
        return dropOnSelectedObjects(data, row, onRow, perform);
    });
    // Lets the delete action of the table reach this sheet; the destructor takes it back.
    m_selectedObjectsTableView->setKeyboardDelegate(this);
    updateSelectedObjects();
    updateAddAndRemoveButtons();
}

void BookObjectsChoiceSheet::fetchAllObjectsOfCurrentEntity()
{
    // Cleared before the checks, so that without a context or an entity the list ends empty
    // instead of keeping old objects.
    m_allObjects.clear();
    ManagedObjectContext *context = managedObjectContext();
    const QString entity = currentEntityName();
    if (context && !entity.isEmpty()) {
        for (ManagedObject *object : context->objectsOfEntity(entity)) {
            if (auto *baseObject = dynamic_cast<BaseObject *>(object); baseObject && baseObject->isAlive())
                m_allObjects.append(baseObject);
        }
    }
    // Runs for an empty list too, so m_sortedObjects never holds objects of an earlier fetch. The
    // table is not refreshed here; the caller does that with updateAvailableObjects.
    sortAll();
}

void BookObjectsChoiceSheet::resetAvailableSortForCurrentEntity()
{
    m_sortColumn = BookSectionObjectsTableModel::NameColumn;
    m_sortOrder = Qt::AscendingOrder;
    if (!m_availableObjectsTableView)
        return;
    QHeaderView *header = m_availableObjectsTableView->horizontalHeader();
    // Without the blocker, moving the indicator would itself ask for a sort.
    const QSignalBlocker blocker(header);
    header->setSortIndicator(m_sortColumn, m_sortOrder);
    // Enabling sorting makes the view sort at once by the header's indicator, which is why the
    // indicator is set before. sortAvailableObjects drops a request for the order already held.
    m_availableObjectsTableView->setSortingEnabled(true);
}

bool BookObjectsChoiceSheet::isSortable(const QString &entityName, int column)
{
    if (column == BookSectionObjectsTableModel::NameColumn
        || column == BookSectionObjectsTableModel::InfoColumn1)
        return true;
    // The icon column sorts by gender, which only persons have; families would all get the same
    // key.
    return column == BookSectionObjectsTableModel::IconColumn && entityName == QLatin1String("Person");
}

void BookObjectsChoiceSheet::sortAvailableObjects(int column, Qt::SortOrder order)
{
    if (!isSortable(currentEntityName(), column)) {
        // The header shows the order that holds.
        if (m_availableObjectsTableView) {
            // The click has already moved the arrow to the refused column, so it is put back, with
            // signals blocked to keep this from starting another sort.
            QHeaderView *header = m_availableObjectsTableView->horizontalHeader();
            const QSignalBlocker blocker(header);
            header->setSortIndicator(m_sortColumn, m_sortOrder);
        }
        return;
    }
    // The sizes are compared so that a request for the current order still goes through while the
    // sorted list does not cover all objects.
    if (column == m_sortColumn && order == m_sortOrder && m_sortedObjects.size() == m_allObjects.size())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    sortAll();
    updateAvailableObjects();
}

void BookObjectsChoiceSheet::sortAll()
{
    // Sorted once per change of order, so a keystroke of the search only filters.
    const bool persons = currentEntityName() == QLatin1String("Person");
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Each key is computed once and sorted together with its index, rather than computed again in
    // each comparison. The index leads back to the object in m_allObjects.
    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(m_allObjects.size());
    for (qsizetype i = 0; i < m_allObjects.size(); ++i) {
        const BaseObject *object = m_allObjects.at(i);
        const auto *person = dynamic_cast<const Person *>(object);
        const auto *family = dynamic_cast<const Family *>(object);
        QString key;
        switch (m_sortColumn) {
        case BookSectionObjectsTableModel::IconColumn:
            key = QString::number(person ? person->gender() : 0);
            break;
        case BookSectionObjectsTableModel::InfoColumn1: {
            // Adding 2^60 keeps times before 1970 positive, so their digits sort correctly as
            // text. Time 0 gives "101152921504606846976" and one day earlier
            // "101152921504520446976", which is smaller. An undated object has the key "0" and
            // stands before both.
            const QDateTime date = person ? person->cached_birthDateAsDate()
                : family                  ? family->cached_marriageDateAsDate()
                                          : QDateTime();
            // Undated first, as an empty value sorts; then by time, as text of a fixed width.
            key = date.isValid() ? QStringLiteral("1%1").arg(
                      date.toMSecsSinceEpoch() + (qint64(1) << 60), 20, 10, QLatin1Char('0'))
                                 : QStringLiteral("0");
            break;
        }
        default:
            // Persons are ordered by last name alone; those who share it stay in the order they
            // were fetched.
            key = StringFolding::collationKey(persons ? (person ? person->lastName() : QString())
                                                      : (family ? family->familyName() : QString()));
            break;
        }
        keys.append({key, i});
    }
    // Descending order reverses the comparison, not the finished list, so equal keys keep their
    // fetched order in both directions.
    std::stable_sort(keys.begin(), keys.end(), [descending](const auto &a, const auto &b) {
        const int order = StringFolding::compareKeys(a.first, b.first);
        return descending ? order > 0 : order < 0;
    });
    m_sortedObjects.clear();
    m_sortedObjects.reserve(keys.size());
    // The search text is stored with each object, so typing in the search field does not build the
    // names again.
    for (const auto &[key, index] : std::as_const(keys)) {
        BaseObject *object = m_allObjects.at(index);
        m_sortedObjects.append({object, searchTextOf(object)});
    }
}

void BookObjectsChoiceSheet::updateAvailableObjects()
{
    // A set, because each sorted object is looked up in it.
    const QSet<BaseObject *> chosen(m_selectedObjects.cbegin(), m_selectedObjects.cend());
    // Every word must be in the name, in any case and with or without diacritics.
    QList<QString> words;
    const QString entity = currentEntityName();
    // For any other entity the word list stays empty and the search text has no effect.
    if (entity == QLatin1String("Person") || entity == QLatin1String("Family")) {
        // Two spaces in a row produce an empty part, which is dropped: "an  be" gives "an" and
        // "be". The words may occur in the name in any order.
        for (const QString &word : m_availableObjectsSearchString.split(QLatin1Char(' '))) {
            if (!word.isEmpty())
                words.append(StringFolding::fold(word, Folding));
        }
    }
    m_availableObjects.clear();
    for (const auto &[object, searchText] : std::as_const(m_sortedObjects)) {
        if (chosen.contains(object))
            continue;
        // With no words all_of is true, so an empty search shows everything not yet chosen. The
        // init-capture is needed because C++17 does not let a lambda capture a structured binding
        // by name.
        const bool matches =
            std::all_of(words.cbegin(), words.cend(), [&searchText = searchText](const QString &word) {
                return StringFolding::containsFolded(searchText, word, Folding);
            });
        if (matches)
            m_availableObjects.append(object);
    }
    if (m_availableModel)
        m_availableModel->setObjects(m_availableObjects);
    // The row numbers now stand for other objects, so an old selection would add the wrong ones.
    if (m_availableObjectsTableView)
        m_availableObjectsTableView->clearSelection();
    updateDoneButton();
    updateAddAndRemoveButtons();
}

void BookObjectsChoiceSheet::updateSelectedObjects()
{
    if (m_selectedModel)
        m_selectedModel->setObjects(m_selectedObjects);
    if (m_selectedObjectsTableView)
        m_selectedObjectsTableView->clearSelection();
    updateDoneButton();
    updateAddAndRemoveButtons();
}

void BookObjectsChoiceSheet::setSelectedObjects(const QList<BaseObject *> &objects)
{
    // Set before the updates, because the left table is filtered against it. Neither kind nor
    // duplicates are checked here; the callers see to both.
    m_selectedObjects = objects;
    updateSelectedObjects();
    updateAvailableObjects();
}

void BookObjectsChoiceSheet::updateDoneButton()
{
    // An empty choice cannot be confirmed. done() tests the same condition again.
    if (m_doneButton)
        m_doneButton->setEnabled(!m_selectedObjects.isEmpty());
}

void BookObjectsChoiceSheet::updateAddAndRemoveButtons()
{
    // A view that does not exist yet counts as having no selected rows, so its button is disabled.
    if (m_addButton)
        m_addButton->setEnabled(!selectedRows(m_availableObjectsTableView).isEmpty());
    if (m_removeButton)
        m_removeButton->setEnabled(!selectedRows(m_selectedObjectsTableView).isEmpty());
}

void BookObjectsChoiceSheet::availableObjectsSearchStringChanged(const QString &text)
{
    m_availableObjectsSearchString = text;
    // Only filters m_sortedObjects again; neither fetching nor sorting is repeated.
    updateAvailableObjects();
}

void BookObjectsChoiceSheet::addToSelectedObjects()
{
    // The left table never shows a chosen object, so appending its rows cannot create duplicates.
    QList<BaseObject *> objects = m_selectedObjects;
    for (int row : selectedRows(m_availableObjectsTableView)) {
        // value() returns null for a row outside the list, where at() would assert.
        if (BaseObject *object = m_availableObjects.value(row))
            objects.append(object);
    }
    // Objects are only appended, so an equal size means that nothing was added, and the selections
    // are left as they are.
    if (objects.size() != m_selectedObjects.size())
        setSelectedObjects(objects);
}

void BookObjectsChoiceSheet::removeFromSelectedObjects()
{
    const QList<int> rows = selectedRows(m_selectedObjectsTableView);
    if (rows.isEmpty())
        return;
    QList<BaseObject *> objects;
    // Rebuilt by row, so the remaining objects keep their order: removing rows 1 and 3 from A, B,
    // C, D leaves A, C. The removed ones return to the left table if they match the search.
    for (int row = 0; row < m_selectedObjects.size(); ++row) {
        if (!rows.contains(row))
            objects.append(m_selectedObjects.at(row));
    }
    setSelectedObjects(objects);
}

bool BookObjectsChoiceSheet::aquaSelectionContextualTableViewPerformDeleteAction()
{
    // Takes the same path as the Remove button, and returns true even when no row was selected.
    removeFromSelectedObjects();
    return true;
}

void BookObjectsChoiceSheet::addAllAction()
{
    // Adds only what the left table shows, so a search limits it. The objects follow the chosen
    // ones in the order shown.
    setSelectedObjects(m_selectedObjects + m_availableObjects);
}

void BookObjectsChoiceSheet::removeAllAction()
{
    setSelectedObjects({});
}

void BookObjectsChoiceSheet::replaceSelectedObjectsKeeping(const std::function<bool(BaseObject *)> &keep)
{
    // The whole list is replaced, in the order of the tree, whatever the search shows.
    QList<BaseObject *> objects;
    // Goes through the fetched objects, so the new list follows neither the left table's sort
    // order nor the earlier choice. If keep accepts none, the choice becomes empty.
    for (BaseObject *object : std::as_const(m_allObjects)) {
        if (keep(object))
            objects.append(object);
    }
    setSelectedObjects(objects);
}

void BookObjectsChoiceSheet::selectOnlyLivingPersons()
{
    replaceSelectedObjectsKeeping([](BaseObject *object) {
        auto *person = dynamic_cast<Person *>(object);
        // Objects that are no persons are left out here and in the opposite choice below.
        return person && person->isLiving();
    });
}

void BookObjectsChoiceSheet::selectOnlyDeadPersons()
{
    replaceSelectedObjectsKeeping([](BaseObject *object) {
        auto *person = dynamic_cast<Person *>(object);
        return person && !person->isLiving();
    });
}

void BookObjectsChoiceSheet::selectOnlyMarriedPersonsFamilies()
{
    replaceSelectedObjectsKeeping([](BaseObject *object) {
        auto *family = dynamic_cast<Family *>(object);
        return family && family->isMarried();
    });
}

void BookObjectsChoiceSheet::selectOnlyDivorcedPersonsFamilies()
{
    replaceSelectedObjectsKeeping([](BaseObject *object) {
        auto *family = dynamic_cast<Family *>(object);
        return family && family->isDivorced();
    });
}

void BookObjectsChoiceSheet::selectObjectsFromScope()
{
    ManagedObjectContext *context = managedObjectContext();
    // One at a time; a closed one may still wait to be deleted.
    if (!context || (m_scopeSheet && m_scopeSheet->isOpen()))
        return;
    // The earlier sheet is closed but may still exist; without its delegate it can no longer
    // change the choice.
    if (m_scopeSheet)
        m_scopeSheet->setDelegate(nullptr);
    auto *scopes = new ScopeSelectionSheet(currentEntityName(), context);
    scopes->setDelegate(this);
    m_scopeSheet = scopes;
    // Opened over this sheet's own window, so the choice of a scope stands in front of it.
    scopes->openAsSheetModalForWindow(sheet());
    // Gives up this method's hold on the new sheet, only after it has been opened.
    scopes->release();
}

void BookObjectsChoiceSheet::scopeSelectionSheetDidSelectScope(ScopeSelectionSheet *, Scope *scope)
{
    if (!scope || !scope->isAlive())
        return;
    QList<BaseObject *> objects;
    // A scope can hold several kinds of objects, so only living ones of the accepted kind are
    // taken, each once and in the scope's order. They replace the choice, and a scope without a
    // match empties it.
    for (ManagedObject *object : scope->objectsInScope()) {
        auto *baseObject = dynamic_cast<BaseObject *>(object);
        if (baseObject && baseObject->isAlive() && acceptsObject(baseObject) && !objects.contains(baseObject))
            objects.append(baseObject);
    }
    setSelectedObjects(objects);
}

bool BookObjectsChoiceSheet::dropOnSelectedObjects(const QMimeData *data, int row, bool onRow, bool perform)
{
    // Objects are dropped between rows, where the order has a place for them, and not onto another
    // object.
    if (onRow || !data)
        return false;
    const bool fromSelected = data->hasFormat(dragFromSelectedType());
    const bool fromAvailable = !fromSelected && data->hasFormat(dragFromAvailableType());
    if (!fromSelected && !fromAvailable)
        return false;
    // With perform false the question is only whether the drop would be taken, which the type
    // alone answers; the data is not read yet.
    if (!perform)
        return true;
    const QList<BaseObject *> dropped = BookSectionObjectsTableModel::objectsFromMimeData(
        data, fromSelected ? dragFromSelectedType() : dragFromAvailableType(), managedObjectContext());
    QList<BaseObject *> moving;
    for (BaseObject *object : dropped) {
        // From the right: only what it holds; from the left: only what it does not hold yet.
        if (acceptsObject(object) && m_selectedObjects.contains(object) == fromSelected)
            moving.append(object);
    }
    if (moving.isEmpty())
        return false;
    // A negative row or one past the end means that the drop goes to the end of the list.
    if (row < 0 || row > m_selectedObjects.size())
        row = int(m_selectedObjects.size());
    QList<BaseObject *> objects = m_selectedObjects;
    if (fromSelected) {
        // The rows dragged from above the drop point no longer count in front of it.
        int above = 0;
        // Counted before anything is removed, while the positions still match the drop row.
        // Dragging A and C of A, B, C, D, E to row 4 counts two above; removal leaves B, D, E, the
        // row becomes 2, and the result is B, D, A, C, E.
        for (BaseObject *object : std::as_const(moving)) {
            if (objects.indexOf(object) < row)
                ++above;
        }
        for (BaseObject *object : std::as_const(moving))
            objects.removeOne(object);
        row -= above;
    }
    // The growing offset keeps the dragged objects in their order; inserting all of them at one
    // row would reverse them.
    for (qsizetype i = 0; i < moving.size(); ++i)
        objects.insert(row + i, moving.at(i));
    setSelectedObjects(objects);
    return true;
}

void BookObjectsChoiceSheet::done()
{
    // With nothing chosen or the section deleted, the sheet stays open and writes nothing.
    if (m_selectedObjects.isEmpty() || !m_section || !m_section->isAlive())
        return;
    const QString name = m_sectionNameTextField ? m_sectionNameTextField->text() : QString();
    // A section without a name differs from every text, the empty one too.
    const QVariant stored = m_section->valueForKey(QStringLiteral("name"));
    // A stored name equal to the field is not written again. A section with no stored name is
    // renamed even when the field is empty, and then gets the empty text.
    const bool rename = !stored.isValid() || stored.isNull() || stored.toString() != name;
    saveChosenObjects(rename, name, m_selectedObjects);
    // Closed last, after the subclass has saved, so that nothing of the sheet is used once it is
    // closing.
    close(this);
}
