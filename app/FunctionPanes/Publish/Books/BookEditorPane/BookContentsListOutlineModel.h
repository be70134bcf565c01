#pragma once

#include "KinweaveCore/Books/BookController.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class Book;
class BookBaseItem;
class ManagedObject;

// The rows of the book's outline. The model keeps its own picture of the book's tree and changes it
// only when the book's controller says how the book changed (insert, move, remove, reload), so the
// view's rows always follow the book and the controller's calls in the same order. A parent's
// children are read from the book the first time they are asked for.
//
// Drags carry the items under their common type; a drop moves them where the parent accepts them.
class BookContentsListOutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The item of a row, as a pointer value.
    static constexpr int BookItemRole = Qt::UserRole + 1;

    explicit BookContentsListOutlineModel(QObject *parent = nullptr);
    ~BookContentsListOutlineModel() override;

    Book *book() const { return m_book; }
    BookController *bookController() const { return m_bookController; }
    // Starts the picture anew from the book.
    void setBook(Book *book, BookController *controller);

    BookBaseItem *itemForIndex(const QModelIndex &index) const;
    // The item's row; an invalid index when the item has none (not in the book, or inside a parent
    // whose children were never asked for).
    QModelIndex indexForItem(BookBaseItem *item) const;
    // The index of a parent as the controller names it: the book is the top level.
    QModelIndex indexForParent(ManagedObject *parent, bool *known = nullptr) const;

    // What the controller reports.
    void insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent);
    void removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent);
    void moveItemAtIndex(int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent);
    void reloadData();
    // Reads the item's children again when they changed, and repaints its row.
    void reloadBookItem(BookBaseItem *item);
    void rowHeightChangedForItem(BookBaseItem *item);

    // The picture as items, depth first, for checks against the book.
    QList<BookBaseItem *> childrenInPicture(ManagedObject *parent) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;
    // The items of the drag data: none when they are of another book, or no book items.
    QList<BookBaseItem *> itemsFromMimeData(const QMimeData *data) const;

private:
    struct Node
    {
        BookBaseItem *item = nullptr;
        Node *parent = nullptr;
        int row = 0;
        bool childrenLoaded = false;
        // The row's height, measured once (-1: not yet).
        int height = -1;
        std::vector<std::unique_ptr<Node>> children;
    };

    Node *nodeForIndex(const QModelIndex &index) const;
    Node *nodeForParent(ManagedObject *parent) const;
    QModelIndex indexForNode(const Node *node) const;
    void loadChildren(Node *node) const;
    QList<BookBaseItem *> actualChildren(const Node *node) const;
    std::unique_ptr<Node> makeNode(BookBaseItem *item, Node *parent) const;
    void forget(Node *node);
    static void renumber(Node *node, int from = 0);
    ManagedObject *parentObject(const QModelIndex &parent) const;

    Book *m_book = nullptr;
    QPointer<BookController> m_bookController;
    std::unique_ptr<Node> m_root;
    mutable QHash<BookBaseItem *, Node *> m_nodes;
};
