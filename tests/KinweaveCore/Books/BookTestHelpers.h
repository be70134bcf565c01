/*
 * Keeps a second picture of a book's tree, updated only when delegate calls come, so that tests
 * can compare it with the book itself. RecordingBookView reads the book once when it is made;
 * afterwards inserts, moves and removals are replayed on m_children, and a reload starts over.
 * Calls are also logged by name, and those that break the will/did pairing are collected in
 * misordered. knownTree() and bookTree() print both pictures in the same form through describe().
 */
#pragma once

#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The children of a book or an item.
inline QList<ManagedObject *> bookChildren(ManagedObject *parent)
{
    // Anything that is neither a book nor an item, null included, gives an empty list, which ends
    // the recursions below.
    QList<ManagedObject *> children;
    if (auto *book = dynamic_cast<Book *>(parent)) {
        for (BookBaseItem *item : book->orderedChildren())
            children.append(item);
    } else if (auto *item = dynamic_cast<BookBaseItem *>(parent)) {
        for (BookBaseItem *child : item->orderedChildren())
            children.append(child);
    }
    return children;
}

// A view that knows the book's tree only from the delegate calls, as an outline's item model does,
// and notes the calls as they come.
class RecordingBookView : public BookControllerViewDelegateProtocol
{
public:
    explicit RecordingBookView(Book *book)
        : m_book(book)
    {
        takeSubtree(book);
    }

    QStringList calls;
    // A change call outside a will/did pair, or pairs that do not match.
    QStringList misordered;
    QList<BookBaseItem *> added;
    int reloads = 0;

    // The tree as the view knows it, depth first: one "indent:type:name" line per item.
    QStringList knownTree() const
    {
        QStringList lines;
        describe(m_book, 0, lines, true);
        return lines;
    }
    // The same, read from the book itself.
    QStringList bookTree() const
    {
        QStringList lines;
        describe(m_book, 0, lines, false);
        return lines;
    }

    void bookContentsWillChange() override
    {
        calls << QStringLiteral("will");
        ++m_depth;
    }
    void bookContentsDidChange() override
    {
        calls << QStringLiteral("did");
        if (--m_depth < 0)
            misordered << QStringLiteral("did without will");
    }
    void reloadData() override
    {
        calls << QStringLiteral("reload");
        ++reloads;
        // The old entries must go first: a deleted book then leaves an empty tree, and no pointer
        // to a deleted item remains.
        m_children.clear();
        if (m_book->isAlive())
            takeSubtree(m_book);
    }
    void reloadBookItem(BookBaseItem *) override { calls << QStringLiteral("reloadItem"); }
    void rowHeightChangedForItem(BookBaseItem *) override { calls << QStringLiteral("height"); }
    void insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) override
    {
        note(QStringLiteral("insert"));
        // Read from the book, which must therefore hold the new items already. Indexes are
        // positions after the change and must ascend, or an earlier insert would shift a later
        // one.
        const QList<ManagedObject *> live = bookChildren(parent);
        for (int index : indexes) {
            ManagedObject *item = live.value(index);
            m_children[parent].insert(index, item);
            // As an outline asks for the children of a new row.
            takeSubtree(item);
        }
    }
    void moveItemAtIndex(
        int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent) override
    {
        note(QStringLiteral("move"));
        // toIndex counts without the moved item: in A B C, 0 to 2 takes A, leaves B C and gives B
        // C A. Children of the item stay filed under its own pointer.
        ManagedObject *item = m_children[oldParent].takeAt(fromIndex);
        m_children[newParent].insert(toIndex, item);
    }
    void removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) override
    {
        note(QStringLiteral("remove"));
        // From the back, so that the indexes not yet used stay right: {0, 2} of A B C removes C,
        // then A. They must come in ascending order.
        for (qsizetype i = indexes.size() - 1; i >= 0; --i)
            m_children[parent].removeAt(indexes[i]);
    }
    void redrawAllRowViews() override { calls << QStringLiteral("redraw"); }
    void addedNewBookItem(BookBaseItem *item, bool, bool) override
    {
        calls << QStringLiteral("added");
        added << item;
    }
    void expandItems(const QList<BookBaseItem *> &) override { calls << QStringLiteral("expand"); }
    void revealItem(BookBaseItem *, bool) override { calls << QStringLiteral("reveal"); }

private:
    void note(const QString &call)
    {
        calls << call;
        // Depth 0 is a change outside a pair, 2 or more a nested one; both are noted.
        if (m_depth != 1)
            misordered << call + QStringLiteral(" at depth ") + QString::number(m_depth);
    }
    void takeSubtree(ManagedObject *parent)
    {
        const QList<ManagedObject *> children = bookChildren(parent);
        m_children[parent] = children;
        for (ManagedObject *child : children)
            takeSubtree(child);
    }
    void describe(ManagedObject *parent, int depth, QStringList &lines, bool known) const
    {
        // The known tree is looked up by pointer alone, so asking works for a deleted book too.
        const QList<ManagedObject *> children = known ? m_children.value(parent) : bookChildren(parent);
        for (ManagedObject *child : children) {
            auto *item = dynamic_cast<BookBaseItem *>(child);
            lines << QStringLiteral("%1%2:%3").arg(QString(depth, QLatin1Char(' ')),
                item ? item->type() : QStringLiteral("?"), item ? item->bookContentsListTitle() : QString());
            describe(child, depth + 1, lines, known);
        }
    }

    Book *m_book;
    QHash<ManagedObject *, QList<ManagedObject *>> m_children;
    int m_depth = 0;
};
