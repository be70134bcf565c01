/*
 * Moves objects of one entity between an available and a bookmarked list by setting their bookmark
 * flag. For each list, reloadList takes the matching entries of a shared index, gives the objects
 * to the list's array controller and the entries to its row model, then shows the controller's
 * selection in the view. In the other direction, a selection made in a view is passed to its
 * controller. The flag m_reloadingList keeps the two directions apart, so that selection changes
 * made by the code do not come back as the user's. Both buttons end in setBookmarkedOfSelection,
 * which writes the flags, reloads both lists and selects what was moved.
 */
#include "app/MainWindow/QuickAccessControllerEditBookmarksDialog.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/PreferenceSavingArrayController.h"
#include "app/MainWindow/QuickAccessController.h"

#include "KinweaveCore/Lists/ObjectDescriptionIndex.h"
#include "KinweaveCore/Lists/ObjectDescriptionListModel.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>

namespace {
// Parsed once, at the first call, and shared by the constructor and each change of the search
// text.
const Predicate &notBookmarked()
{
    static const Predicate predicate = Predicate::predicateWithFormat(QStringLiteral("isBookmarked != 1"));
    return predicate;
}
} // namespace

QuickAccessControllerEditBookmarksDialog::QuickAccessControllerEditBookmarksDialog(
    ManagedObjectContext *context, const QString &entityName, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
    , m_entityName(entityName)
    , m_availableController(new PreferenceSavingArrayController(this))
    , m_bookmarkedController(new PreferenceSavingArrayController(this))
    , m_availableRows(new ObjectDescriptionListModel(this))
    , m_bookmarkedRows(new ObjectDescriptionListModel(this))
{
    for (PreferenceSavingArrayController *controller : {m_availableController, m_bookmarkedController}) {
        controller->setManagedObjectContext(context);
        controller->setEntityName(entityName);
        controller->setSortDescriptors(
            {{QStringLiteral("objectDescription"), true, QStringLiteral("localizedCompare")}});
    }
    // The two controllers differ only in this predicate, and the two predicates ask for opposite
    // states of the flag, so an object belongs to one list at a time.
    m_availableController->setFetchPredicate(notBookmarked());
    m_bookmarkedController->setFetchPredicate(
        Predicate::predicateWithFormat(QStringLiteral("isBookmarked == 1")));
    // Both lists read their rows from one index of the descriptions, made once: moving objects
    // between the lists changes only the flag, and a search narrows the rows already described.
    m_index = new ObjectDescriptionIndex(context, entityName, &QuickAccessController::descriptionOf,
        {QString::fromLatin1(QuickAccessKeys::IsBookmarkedKey)}, this);
    // The controllers, row models and index exist by now; manuallyCreateContentView and the reload
    // at its end use them without checking.
    init();
}

QString QuickAccessControllerEditBookmarksDialog::titleForHeader() const
{
    return ApplicationTexts::mainTableText(
        QStringLiteral("_QuickAccessControllerEditBookmarksDialog_HeaderTitle"));
}

QWidget *QuickAccessControllerEditBookmarksDialog::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *grid = new QGridLayout(view);
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("availablePersonsSearchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(
        ApplicationTexts::mainTableText(QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Search")));
    m_availableTableView = new QListView(view);
    m_availableTableView->setObjectName(QStringLiteral("availableTableView"));
    m_availableTableView->setModel(m_availableRows);
    m_bookmarkedTableView = new QListView(view);
    m_bookmarkedTableView->setObjectName(QStringLiteral("bookmarkedTableView"));
    m_bookmarkedTableView->setModel(m_bookmarkedRows);
    for (QListView *list : {m_availableTableView.data(), m_bookmarkedTableView.data()}) {
        // Several rows can be chosen at once, and add and remove act on all of them.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Every row is one line: the list need not lay out each of a large tree's rows to scroll.
        list->setUniformItemSizes(true);
    }
    auto *addButton = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Add")),
        view);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto *removeButton = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Remove")),
        view);
    removeButton->setObjectName(QStringLiteral("removeButton"));

    grid->addWidget(new QLabel(ApplicationTexts::mainTableText(
                                   QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Available")),
                        view),
        0, 0);
    grid->addWidget(new QLabel(ApplicationTexts::mainTableText(
                                   QStringLiteral("_QuickAccessControllerEditBookmarksDialog_Bookmarked")),
                        view),
        0, 2);
    grid->addWidget(m_searchField, 1, 0);
    grid->addWidget(m_availableTableView, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 1);
    // With no search field above it, this list starts one row higher than the available one and
    // spans two rows, so both end at the same height.
    grid->addWidget(m_bookmarkedTableView, 1, 2, 2, 1);

    connect(m_searchField, &QLineEdit::textChanged, this,
        &QuickAccessControllerEditBookmarksDialog::searchStringChanged);
    connect(addButton, &QPushButton::clicked, this, &QuickAccessControllerEditBookmarksDialog::add);
    connect(removeButton, &QPushButton::clicked, this, &QuickAccessControllerEditBookmarksDialog::remove);
    // The index sent with a double click is dropped: the whole selection moves, just as with the
    // button.
    connect(m_availableTableView, &QListView::doubleClicked, this,
        &QuickAccessControllerEditBookmarksDialog::add);
    connect(m_bookmarkedTableView, &QListView::doubleClicked, this,
        &QuickAccessControllerEditBookmarksDialog::remove);
    for (auto [list, controller] : {std::pair {m_availableTableView.data(), m_availableController},
             std::pair {m_bookmarkedTableView.data(), m_bookmarkedController}}) {
        // Connected after setModel, because setting a model gives the view a new selection model
        // and a connection to the earlier one would stay silent.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list = list, controller = controller] {
                // During a reload the view's selection is cleared and rebuilt by code. Passing
                // that on would empty the controller's selection, the very thing showSelection is
                // about to restore.
                if (!m_reloadingList)
                    controller->setSelectedObjects(objectsOfList(list, true));
            });
    }
    reload();
    return view;
}

void QuickAccessControllerEditBookmarksDialog::reload()
{
    reloadList(m_availableController, m_availableTableView);
    reloadList(m_bookmarkedController, m_bookmarkedTableView);
}

void QuickAccessControllerEditBookmarksDialog::reloadList(
    PreferenceSavingArrayController *controller, QListView *list)
{
    // The views are held weakly and are null until the content view has been made.
    if (!list)
        return;
    // The rollback restores the previous value, not false, so the nested one in showSelection
    // leaves the flag set until this method ends.
    const QScopedValueRollback<bool> reloading(m_reloadingList, true);
    ObjectDescriptionListModel *rows = modelOf(list);
    // Without a context only the rows are emptied; the controller keeps what it had.
    if (!m_context) {
        rows->setEntries({});
        return;
    }
    // The rows are what the controller's predicate would fetch, in the order of its sort: the
    // flag the list shows, and for the available list the search.
    const bool bookmarkedList = list == m_bookmarkedTableView;
    const QString search = !bookmarkedList && m_searchField ? m_searchField->text() : QString();
    // The index holds objects of one entity and its subentities: whether they can be bookmarked is
    // asked of the first alone, not of each of a hundred thousand.
    const std::vector<ObjectDescriptionIndex::Entry> &all = m_index->entries();
    // This check is what permits the static_cast in the filter below. An empty index answers
    // false, which is harmless because there is nothing to filter.
    const bool bookmarkable = !all.empty() && dynamic_cast<const BaseObject *>(all.front().object);
    const std::vector<const ObjectDescriptionIndex::Entry *> entries =
        m_index->entriesMatching(search, [bookmarkedList, bookmarkable](const ManagedObject *object) {
            // One comparison serves both lists: an object is kept when its flag equals the list's.
            // An object without a bookmark gives false == false for the available list and false
            // == true for the other.
            return bookmarkable && static_cast<const BaseObject *>(object)->isBookmarked() == bookmarkedList;
        });
    // Objects and entries are passed on in the same order, because showSelection uses a position
    // in the arranged objects as a row number of the model.
    QList<ManagedObject *> arranged;
    arranged.reserve(qsizetype(entries.size()));
    for (const ObjectDescriptionIndex::Entry *entry : entries)
        arranged.append(entry->object);
    // The view's selection is the controller's, so arranging keeps what is still listed.
    controller->arrangeObjects(arranged);
    rows->setEntries(entries);
    // Comes last, as it needs both the new arrangement and the new rows.
    showSelection(controller, list);
}

void QuickAccessControllerEditBookmarksDialog::showSelection(
    PreferenceSavingArrayController *controller, QListView *list)
{
    const QScopedValueRollback<bool> reloading(m_reloadingList, true);
    list->clearSelection();
    // These are references into the controller, so its selection must not change while the view is
    // being updated; the flag set above keeps the selection handler from doing so.
    const QList<ManagedObject *> &arranged = controller->arrangedObjects();
    const QList<ManagedObject *> &selected = controller->selectedObjects();
    if (selected.isEmpty())
        return;
    // Runs of chosen rows become one range each: a range a row makes choosing everyone slow. The
    // controller selects only arranged objects, once each, so as many chosen as rows is every row.
    QItemSelection selection;
    if (selected.size() == arranged.size()) {
        selection.select(list->model()->index(0, 0), list->model()->index(int(arranged.size()) - 1, 0));
        // The selection is not empty here, so equal sizes mean at least one row and the last index
        // is valid.
        list->selectionModel()->select(selection, QItemSelectionModel::Select);
        list->scrollTo(list->model()->index(int(arranged.indexOf(selected.first())), 0));
        return;
    }
    const QSet<ManagedObject *> chosen(selected.begin(), selected.end());
    // With rows A B C D E and B, C and E chosen, this makes the ranges 1 to 2 and 4 to 4. Setting
    // row to the end of a run makes the loop go on behind it. The set keeps each lookup cheap
    // however many are chosen.
    for (int row = 0; row < int(arranged.size()); ++row) {
        if (!chosen.contains(arranged[row]))
            continue;
        int last = row;
        while (last + 1 < int(arranged.size()) && chosen.contains(arranged[last + 1]))
            ++last;
        selection.select(list->model()->index(row, 0), list->model()->index(last, 0));
        row = last;
    }
    list->selectionModel()->select(selection, QItemSelectionModel::Select);
    const qsizetype first = arranged.indexOf(selected.first());
    // A first object that is not arranged has position -1, and the view then stays where it is.
    if (first >= 0)
        list->scrollTo(list->model()->index(int(first), 0));
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::objectsOfList(
    QListView *list, bool selectedOnly) const
{
    // The result follows the order of the rows. It stays empty without a view or a context.
    QList<ManagedObject *> objects;
    if (!list || !m_context)
        return objects;
    const ObjectDescriptionListModel *rows = modelOf(list);
    const auto add = [&](int row) {
        // Rows hold primary keys, which are looked up anew here, so an object deleted since the
        // last reload, or one of another entity, is dropped and not returned.
        ManagedObject *object = m_context->objectForPrimaryKey(rows->primaryKeyAtRow(row));
        if (object && object->isAlive() && object->isKindOfEntity(m_entityName))
            objects.append(object);
    };
    if (selectedOnly) {
        // By range, not by index: choosing everyone in a large tree is one range, not a list of rows.
        QList<std::pair<int, int>> ranges;
        for (const QItemSelectionRange &range : list->selectionModel()->selection())
            ranges.append({range.top(), range.bottom()});
        // A selection may hold its ranges in any order and they may overlap. Sorting by first row
        // and remembering the next row not yet taken adds each row once: for 2 to 5 and 4 to 8,
        // the first range adds 2 to 5 and sets next to 6, so the second adds only 6 to 8.
        std::sort(ranges.begin(), ranges.end());
        int next = 0;
        for (const auto &[top, bottom] : std::as_const(ranges)) {
            for (int row = std::max(top, next); row <= bottom; ++row)
                add(row);
            next = std::max(next, bottom + 1);
        }
    } else {
        for (int row = 0; row < rows->rowCount(); ++row)
            add(row);
    }
    return objects;
}

ObjectDescriptionListModel *QuickAccessControllerEditBookmarksDialog::modelOf(QListView *list) const
{
    // Whatever is not the bookmarked list gets the available rows, so callers rule out a null list
    // first.
    return list == m_bookmarkedTableView ? m_bookmarkedRows : m_availableRows;
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::availableObjects() const
{
    return objectsOfList(m_availableTableView, false);
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::bookmarkedObjects() const
{
    return objectsOfList(m_bookmarkedTableView, false);
}

void QuickAccessControllerEditBookmarksDialog::setBookmarkedOfSelection(QListView *list, bool bookmarked)
{
    // Taken as objects before any flag changes, because the reload below replaces the rows that
    // the selection refers to.
    const QList<ManagedObject *> selected = objectsOfList(list, true);
    if (selected.isEmpty())
        return;
    for (ManagedObject *object : selected) {
        if (auto *base = dynamic_cast<BaseObject *>(object))
            base->setIsBookmarked(bookmarked);
    }
    // The moved objects are chosen in their new list, so the user sees where they went.
    PreferenceSavingArrayController *target = bookmarked ? m_bookmarkedController : m_availableController;
    // The target does not list the moved objects until reload() has run. Its old selection is
    // therefore dropped and the first moved object named beforehand, for the reload to pick up.
    target->setSelectedObjects({});
    target->setObjectToSelectFirst(selected.first());
    target->scrollRowToVisibleInTableViewWhenSettingFirstSelection(
        bookmarked ? m_bookmarkedTableView : m_availableTableView);
    reload();
    // The remaining objects can be selected only once the reload has arranged them, and the view
    // has to be told separately, since setting the controller's selection does not go through
    // reloadList. An object moved back while a search is active is left unselected if the search
    // does not list it.
    if (selected.size() > 1) {
        target->setSelectedObjects(selected);
        showSelection(target, bookmarked ? m_bookmarkedTableView : m_availableTableView);
    }
}

void QuickAccessControllerEditBookmarksDialog::add()
{
    setBookmarkedOfSelection(m_availableTableView, true);
}

void QuickAccessControllerEditBookmarksDialog::remove()
{
    setBookmarkedOfSelection(m_bookmarkedTableView, false);
}

void QuickAccessControllerEditBookmarksDialog::searchStringChanged()
{
    const QString search = m_searchField ? m_searchField->text() : QString();
    // The text is a value of the predicate, never part of its format. The bookmarked list is never
    // filtered, so a bookmark does not hide while searching.
    m_availableController->setFetchPredicate(search.isEmpty()
            ? notBookmarked()
            : Predicate::andPredicate({notBookmarked(),
                Predicate::predicateWithFormat(
                    QStringLiteral("objectDescription CONTAINS[cd] %@"), {search})}));
    // The rows come from the index and the text that reloadList reads from the field itself; the
    // predicate above keeps the controller's own condition in step with them. The bookmarked list
    // does not depend on the text, so it keeps its rows and selection.
    reloadList(m_availableController, m_availableTableView);
}
