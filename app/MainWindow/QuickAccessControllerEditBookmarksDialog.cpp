#include "app/MainWindow/QuickAccessControllerEditBookmarksDialog.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/PreferenceSavingArrayController.h"
#include "app/MainWindow/QuickAccessController.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>

namespace {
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
{
    for (PreferenceSavingArrayController *controller : {m_availableController, m_bookmarkedController}) {
        controller->setManagedObjectContext(context);
        controller->setEntityName(entityName);
        controller->setSortDescriptors(
            {{QStringLiteral("objectDescription"), true, QStringLiteral("localizedCompare")}});
    }
    m_availableController->setFetchPredicate(notBookmarked());
    m_bookmarkedController->setFetchPredicate(
        Predicate::predicateWithFormat(QStringLiteral("isBookmarked == 1")));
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
    m_availableTableView = new QListWidget(view);
    m_availableTableView->setObjectName(QStringLiteral("availableTableView"));
    m_bookmarkedTableView = new QListWidget(view);
    m_bookmarkedTableView->setObjectName(QStringLiteral("bookmarkedTableView"));
    for (QListWidget *list : {m_availableTableView.data(), m_bookmarkedTableView.data()}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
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
    grid->addWidget(m_bookmarkedTableView, 1, 2, 2, 1);

    connect(m_searchField, &QLineEdit::textChanged, this,
        &QuickAccessControllerEditBookmarksDialog::searchStringChanged);
    connect(addButton, &QPushButton::clicked, this, &QuickAccessControllerEditBookmarksDialog::add);
    connect(removeButton, &QPushButton::clicked, this, &QuickAccessControllerEditBookmarksDialog::remove);
    connect(m_availableTableView, &QListWidget::itemDoubleClicked, this,
        &QuickAccessControllerEditBookmarksDialog::add);
    connect(m_bookmarkedTableView, &QListWidget::itemDoubleClicked, this,
        &QuickAccessControllerEditBookmarksDialog::remove);
    for (auto [list, controller] : {std::pair {m_availableTableView.data(), m_availableController},
             std::pair {m_bookmarkedTableView.data(), m_bookmarkedController}}) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list = list, controller = controller] {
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
    PreferenceSavingArrayController *controller, QListWidget *list)
{
    if (!list)
        return;
    const QScopedValueRollback<bool> reloading(m_reloadingList, true);
    list->clear();
    keysOf(list).clear();
    if (!m_context)
        return;
    // The view's selection is the controller's, so the next fetch keeps what is still listed.
    controller->fetchWithRequest();
    const QList<ManagedObject *> &arranged = controller->arrangedObjects();
    QStringList descriptions;
    descriptions.reserve(arranged.size());
    for (ManagedObject *object : arranged)
        descriptions.append(QuickAccessController::descriptionOf(object));
    // One insertion of all rows: a row at a time is twenty times slower on a large tree. The rows'
    // objects are kept beside the list, not in its items: a value set in each item costs more
    // than the insertion.
    list->addItems(descriptions);
    std::vector<qint64> &keys = keysOf(list);
    keys.clear();
    keys.reserve(size_t(arranged.size()));
    for (ManagedObject *object : arranged)
        keys.push_back(object->primaryKey());
    showSelection(controller, list);
}

void QuickAccessControllerEditBookmarksDialog::showSelection(
    PreferenceSavingArrayController *controller, QListWidget *list)
{
    const QScopedValueRollback<bool> reloading(m_reloadingList, true);
    list->clearSelection();
    const QList<ManagedObject *> &arranged = controller->arrangedObjects();
    const QList<ManagedObject *> &selected = controller->selectedObjects();
    if (selected.isEmpty())
        return;
    const QSet<ManagedObject *> chosen(selected.begin(), selected.end());
    // Runs of chosen rows become one range each: a range a row makes choosing everyone slow.
    QItemSelection selection;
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
    if (first >= 0)
        list->scrollToItem(list->item(int(first)));
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::objectsOfList(
    QListWidget *list, bool selectedOnly) const
{
    QList<ManagedObject *> objects;
    if (!list || !m_context)
        return objects;
    const std::vector<qint64> &keys = keysOf(list);
    const auto add = [&](int row) {
        if (row < 0 || size_t(row) >= keys.size())
            return;
        ManagedObject *object = m_context->objectForPrimaryKey(keys[size_t(row)]);
        if (object && object->isAlive() && object->isKindOfEntity(m_entityName))
            objects.append(object);
    };
    if (selectedOnly) {
        QList<int> rows;
        for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        for (int row : std::as_const(rows))
            add(row);
    } else {
        for (int row = 0; row < list->count(); ++row)
            add(row);
    }
    return objects;
}

std::vector<qint64> &QuickAccessControllerEditBookmarksDialog::keysOf(QListWidget *list)
{
    return list == m_bookmarkedTableView ? m_bookmarkedKeys : m_availableKeys;
}

const std::vector<qint64> &QuickAccessControllerEditBookmarksDialog::keysOf(QListWidget *list) const
{
    return list == m_bookmarkedTableView ? m_bookmarkedKeys : m_availableKeys;
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::availableObjects() const
{
    return objectsOfList(m_availableTableView, false);
}

QList<ManagedObject *> QuickAccessControllerEditBookmarksDialog::bookmarkedObjects() const
{
    return objectsOfList(m_bookmarkedTableView, false);
}

void QuickAccessControllerEditBookmarksDialog::setBookmarkedOfSelection(QListWidget *list, bool bookmarked)
{
    const QList<ManagedObject *> selected = objectsOfList(list, true);
    if (selected.isEmpty())
        return;
    for (ManagedObject *object : selected)
        object->setValueForKey(bookmarked, QString::fromLatin1(QuickAccessKeys::IsBookmarkedKey));
    // The moved objects are chosen in their new list, so the user sees where they went.
    PreferenceSavingArrayController *target = bookmarked ? m_bookmarkedController : m_availableController;
    target->setSelectedObjects({});
    target->setObjectToSelectFirst(selected.first());
    target->scrollRowToVisibleInTableViewWhenSettingFirstSelection(
        bookmarked ? m_bookmarkedTableView : m_availableTableView);
    reload();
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
    reload();
}
