/*
 * Presents a book as a one-column Qt tree, backed by a mirror of Nodes that is filled level by
 * level as views ask for it. Model indexes carry Node pointers, m_nodes leads from an item to its
 * Node, and a hidden root stands for the book. The book changes first; the reported insertions,
 * removals and moves are then replayed on the Nodes between Qt's begin and end calls. A Node's row
 * must match its place among its siblings, because indexes are built from it. Drops are handed to
 * the controller, whose reports move the rows.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include "platform/SoftCheck.h"

#include <QMimeData>
#include <QSize>

#include <algorithm>

// The root exists from the start, so an invalid index always leads to a Node, even before a book
// is set.
BookContentsListOutlineModel::BookContentsListOutlineModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
}

BookContentsListOutlineModel::~BookContentsListOutlineModel() = default;

void BookContentsListOutlineModel::setBook(Book *book, BookController *controller)
{
    beginResetModel();
    m_book = book;
    m_bookController = controller;
    // The map holds plain pointers to Nodes owned by the tree, so it is emptied together with it.
    // The new tree stays empty until a view asks for rows.
    m_nodes.clear();
    m_root = std::make_unique<Node>();
    endResetModel();
}

// MARK: the picture

QList<BookBaseItem *> BookContentsListOutlineModel::actualChildren(const Node *node) const
{
    if (!node)
        return {};
    // The root has no item of its own and reads from the book. A book or item that is no longer
    // alive counts as having no children and is not asked for them.
    if (node == m_root.get())
        return m_book && m_book->isAlive() ? m_book->orderedChildren() : QList<BookBaseItem *>();
    return node->item && node->item->isAlive() ? node->item->orderedChildren() : QList<BookBaseItem *>();
}

// Also enters the Node in m_nodes, replacing an earlier entry for the same item. The row is not
// set here, so the caller must number the Node before an index is made for it.
std::unique_ptr<BookContentsListOutlineModel::Node> BookContentsListOutlineModel::makeNode(
    BookBaseItem *item, Node *parent) const
{
    auto node = std::make_unique<Node>();
    node->item = item;
    node->parent = parent;
    m_nodes.insert(item, node.get());
    return node;
}

void BookContentsListOutlineModel::loadChildren(Node *node) const
{
    if (!node || node->childrenLoaded)
        return;
    // Set even when the list turns out empty. From here on the Nodes no longer follow the book by
    // themselves, and later changes have to be reported. No insert signals are sent, as the rows
    // are found while answering the view's own question.
    node->childrenLoaded = true;
    const QList<BookBaseItem *> children = actualChildren(node);
    node->children.reserve(size_t(children.size()));
    for (BookBaseItem *child : children) {
        node->children.push_back(makeNode(child, node));
        node->children.back()->row = int(node->children.size()) - 1;
    }
}

// Restores the rule that row equals position, from the given place to the end. After an insertion
// at 2 into five children, rows 2 to 5 are written and 0 and 1 are left as they were.
void BookContentsListOutlineModel::renumber(Node *node, int from)
{
    for (size_t i = size_t(std::max(0, from)); i < node->children.size(); ++i)
        node->children[i]->row = int(i);
}

// Takes a Node and everything loaded below it out of the map, without destroying it. Must be
// called before the Nodes are erased, or the map would keep dangling pointers.
void BookContentsListOutlineModel::forget(Node *node)
{
    for (const std::unique_ptr<Node> &child : node->children)
        forget(child.get());
    // The item may have been entered again under a newer Node in the meantime. That entry has to
    // survive the removal of the old one.
    if (node->item && m_nodes.value(node->item) == node)
        m_nodes.remove(node->item);
}

BookContentsListOutlineModel::Node *BookContentsListOutlineModel::nodeForIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

BookContentsListOutlineModel::Node *BookContentsListOutlineModel::nodeForParent(ManagedObject *parent) const
{
    if (!parent || parent == m_book)
        return m_root.get();
    // Gives null for an item whose row was never loaded and for an object that is no book item.
    // The methods that play reported changes take this as nothing to update.
    return m_nodes.value(dynamic_cast<BookBaseItem *>(parent));
}

QModelIndex BookContentsListOutlineModel::indexForNode(const Node *node) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

BookBaseItem *BookContentsListOutlineModel::itemForIndex(const QModelIndex &index) const
{
    return index.isValid() ? nodeForIndex(index)->item : nullptr;
}

// Does not load anything: an item below a level no view has asked for gives an invalid index,
// though it is in the book.
QModelIndex BookContentsListOutlineModel::indexForItem(BookBaseItem *item) const
{
    return indexForNode(m_nodes.value(item));
}

QModelIndex BookContentsListOutlineModel::indexForParent(ManagedObject *parent, bool *known) const
{
    Node *node = nodeForParent(parent);
    // An invalid index is the right answer for the book itself and also what an unknown parent
    // yields, so the flag is needed to tell the two apart.
    if (known)
        *known = node != nullptr;
    return indexForNode(node);
}

ManagedObject *BookContentsListOutlineModel::parentObject(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_book;
    return itemForIndex(parent);
}

// Returns the rows as the model has them, loading them if needed. While changes are still being
// reported this can differ from the book's own list.
QList<BookBaseItem *> BookContentsListOutlineModel::childrenInPicture(ManagedObject *parent) const
{
    QList<BookBaseItem *> items;
    Node *node = nodeForParent(parent);
    if (!node)
        return items;
    loadChildren(node);
    for (const std::unique_ptr<Node> &child : node->children)
        items << child->item;
    return items;
}

// MARK: what the controller reports

void BookContentsListOutlineModel::insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent)
{
    Node *node = nodeForParent(parent);
    // Children nobody asked for yet are read from the book when they are asked for.
    if (!node || !node->childrenLoaded)
        return;
    // Read from the book, which already contains the new items, so the reported positions are
    // final ones. Going upwards makes each fit: for {3, 1}, row 1 is inserted first and row 3 then
    // lands in its final place.
    const QList<BookBaseItem *> children = actualChildren(node);
    QList<int> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    const QModelIndex parentIndex = indexForNode(node);
    for (int index : std::as_const(sorted)) {
        KW_CHECK(index >= 0 && index < children.size() && index <= int(node->children.size()), continue);
        beginInsertRows(parentIndex, index, index);
        node->children.insert(node->children.begin() + index, makeNode(children.at(index), node));
        // Has to happen before endInsertRows(), because views ask for indexes of the shifted rows
        // as soon as it is called.
        renumber(node, index);
        endInsertRows();
    }
}

void BookContentsListOutlineModel::removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent)
{
    Node *node = nodeForParent(parent);
    if (!node || !node->childrenLoaded)
        return;
    QList<int> sorted = indexes;
    // From the last, so that the earlier positions stay as reported.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    const QModelIndex parentIndex = indexForNode(node);
    for (int index : std::as_const(sorted)) {
        KW_CHECK(index >= 0 && index < int(node->children.size()), continue);
        beginRemoveRows(parentIndex, index, index);
        // Erasing the Node below destroys its whole subtree, so the map entries go first.
        forget(node->children[size_t(index)].get());
        node->children.erase(node->children.begin() + index);
        renumber(node, index);
        endRemoveRows();
    }
}

// Plays a real move when both parents have their rows loaded. If only one has, the move is seen
// there as a removal or an insertion, and if neither has, there is nothing to do.
void BookContentsListOutlineModel::moveItemAtIndex(
    int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent)
{
    Node *from = nodeForParent(oldParent);
    Node *to = nodeForParent(newParent);
    const bool fromKnown = from && from->childrenLoaded;
    const bool toKnown = to && to->childrenLoaded;
    if (fromKnown && toKnown) {
        KW_CHECK(fromIndex >= 0 && fromIndex < int(from->children.size()), return );
        // Within one parent the target is counted without the moving row: with five rows, toIndex
        // may be 0 to 4. Under another parent it may equal the number of rows there, which
        // appends.
        const int toCount = int(to->children.size()) - (from == to ? 1 : 0);
        KW_CHECK(toIndex >= 0 && toIndex <= toCount, return );
        if (from == to && fromIndex == toIndex)
            return;
        // Qt names the destination before the row leaves; the controller names it after.
        const int destination = (from == to && toIndex > fromIndex) ? toIndex + 1 : toIndex;
        // Moving row 1 to 3 in A B C D E gives Qt the destination 4. Erasing B and inserting it at
        // 3 then gives A C D B E. Qt refuses a move into the row's own subtree, and nothing may be
        // changed in that case.
        if (!beginMoveRows(indexForNode(from), fromIndex, fromIndex, indexForNode(to), destination))
            return;
        // The Node itself is moved and not made anew, so its loaded children, its measured height,
        // its map entry and the pointers held in indexes stay valid.
        std::unique_ptr<Node> moving = std::move(from->children[size_t(fromIndex)]);
        from->children.erase(from->children.begin() + fromIndex);
        moving->parent = to;
        to->children.insert(to->children.begin() + toIndex, std::move(moving));
        renumber(from);
        if (to != from)
            renumber(to);
        endMoveRows();
        return;
    }
    // The other side will read the item from the book when its rows are first asked for.
    if (fromKnown)
        removeItemsAtIndexes({fromIndex}, oldParent);
    if (toKnown)
        insertItemsAtIndexes({toIndex}, newParent);
}

// Throws the mirror away after changes that were not reported one by one. The levels are read from
// the book again on demand.
void BookContentsListOutlineModel::reloadData()
{
    beginResetModel();
    m_nodes.clear();
    m_root = std::make_unique<Node>();
    endResetModel();
}

void BookContentsListOutlineModel::reloadBookItem(BookBaseItem *item)
{
    Node *node = m_nodes.value(item);
    if (!node)
        return;
    const QModelIndex index = indexForNode(node);
    // A new title or subtitle may change the height.
    node->height = -1;
    if (node->childrenLoaded) {
        const QList<BookBaseItem *> children = actualChildren(node);
        // Compares items by identity and order, so the rows below are rebuilt only when the list
        // really differs. An unneeded rebuild would discard their Nodes and measured heights.
        bool same = int(node->children.size()) == children.size();
        for (size_t i = 0; same && i < node->children.size(); ++i)
            same = node->children[i]->item == children.at(int(i));
        if (!same) {
            // The covered persons or families were chosen anew: the rows below follow.
            if (!node->children.empty()) {
                // Qt wants the last row included, which would be -1 for an empty list, hence the
                // separate guards around removal and insertion.
                beginRemoveRows(index, 0, int(node->children.size()) - 1);
                for (const std::unique_ptr<Node> &child : node->children)
                    forget(child.get());
                node->children.clear();
                endRemoveRows();
            }
            if (!children.isEmpty()) {
                beginInsertRows(index, 0, int(children.size()) - 1);
                for (BookBaseItem *child : children) {
                    node->children.push_back(makeNode(child, node));
                    node->children.back()->row = int(node->children.size()) - 1;
                }
                endInsertRows();
            }
        }
    }
    // Sent even when the rows below are unchanged, as the item's own title or height may have
    // changed.
    emit dataChanged(index, index);
}

void BookContentsListOutlineModel::rowHeightChangedForItem(BookBaseItem *item)
{
    if (Node *node = m_nodes.value(item))
        node->height = -1;
    // Only the size is announced. The cleared height is measured again when the view next asks for
    // the size hint.
    const QModelIndex index = indexForItem(item);
    if (index.isValid())
        emit dataChanged(index, index, {Qt::SizeHintRole});
}

// MARK: the item model

QModelIndex BookContentsListOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    Node *node = nodeForIndex(parent);
    loadChildren(node);
    if (row >= int(node->children.size()))
        return QModelIndex();
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex BookContentsListOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    // For a top-level row the parent is the root, which indexForNode() turns into the invalid
    // index that Qt expects there.
    return indexForNode(nodeForIndex(child)->parent);
}

int BookContentsListOutlineModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.column() > 0)
        return 0;
    Node *node = nodeForIndex(parent);
    loadChildren(node);
    return int(node->children.size());
}

int BookContentsListOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool BookContentsListOutlineModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    Node *node = nodeForIndex(parent);
    if (node->childrenLoaded)
        return !node->children.empty();
    // Answers from the item without creating Nodes, so drawing the expand arrows does not load the
    // next level.
    return node->item && !node->item->isLeafNode() && !node->item->orderedChildren().isEmpty();
}

QVariant BookContentsListOutlineModel::data(const QModelIndex &index, int role) const
{
    BookBaseItem *item = itemForIndex(index);
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item->bookContentsListTitle();
    case Qt::SizeHintRole: {
        // Measured once per row: the outline asks for every row's height at each layout.
        Node *node = nodeForIndex(index);
        // A negative height means not measured yet. The result is rounded up so that a row is
        // never too low: 41.2 becomes 42.
        if (node->height < 0)
            node->height = int(std::ceil(BookContentsListBaseItemView::neededHeightForItem(item)));
        return QSize(100, node->height);
    }
    case BookItemRole:
        // Passed as a void pointer to BookBaseItem, so receivers must cast back to exactly that
        // type before going on to a derived one.
        return QVariant::fromValue(static_cast<void *>(item));
    default:
        return QVariant();
    }
}

Qt::ItemFlags BookContentsListOutlineModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the book, so this permits drops between chapters and on the
    // free area.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// MARK: drag and drop

QStringList BookContentsListOutlineModel::mimeTypes() const
{
    return BookItemType::allTypes();
}

QMimeData *BookContentsListOutlineModel::mimeData(const QModelIndexList &indexes) const
{
    QList<BookBaseItem *> items;
    for (const QModelIndex &index : indexes) {
        // Keeps an item from being archived twice when several indexes refer to it.
        if (BookBaseItem *item = itemForIndex(index); item && !items.contains(item))
            items << item;
    }
    const QString type = BookController::commonTypeForItems(items);
    // Returning null keeps Qt's views from starting a drag. This happens for a selection without a
    // common type or with an item that may not be moved.
    if (type.isEmpty() || !BookController::itemsCanBeDragged(items))
        return nullptr;
    auto *data = new QMimeData;
    data->setData(type, BookController::archivedDataFromItems(items));
    return data;
}

QList<BookBaseItem *> BookContentsListOutlineModel::itemsFromMimeData(const QMimeData *data) const
{
    if (!data || !m_bookController)
        return {};
    const QStringList types = BookItemType::allTypes();
    const QStringList formats = data->formats();
    // The drag's own type: the last one it carries.
    for (auto format = formats.crbegin(); format != formats.crend(); ++format) {
        if (types.contains(*format))
            return m_bookController->itemsFromArchivedData(data->data(*format));
    }
    return {};
}

bool BookContentsListOutlineModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    if (action != Qt::MoveAction)
        return false;
    const QList<BookBaseItem *> items = itemsFromMimeData(data);
    if (items.isEmpty())
        return false;
    ManagedObject *target = parentObject(parent);
    // Qt passes row -1 for a drop onto the parent itself, which is taken as appending: with three
    // children the index is 3. dropMimeData() has to use the same rule, or it would act on a place
    // that was not checked.
    const int index = row < 0 ? rowCount(parent) : row;
    if (auto *book = dynamic_cast<Book *>(target))
        return book->isValidDropTargetForItems(items, index);
    if (auto *item = dynamic_cast<BookBaseItem *>(target))
        return item->isValidDropTargetForItems(items, index);
    return false;
}

bool BookContentsListOutlineModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    // Checked again here, so the drop does not depend on the view having asked beforehand.
    if (!canDropMimeData(data, action, row, column, parent) || !m_bookController)
        return false;
    const int index = row < 0 ? rowCount(parent) : row;
    // The controller moves the items and reports the moves, which change the rows.
    m_bookController->addItems(itemsFromMimeData(data), parentObject(parent), index, false);
    // Nothing for the view to remove afterwards: the moves have been played already.
    return false;
}
