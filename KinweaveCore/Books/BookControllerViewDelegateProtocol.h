#pragma once

#include <QList>

class BookBaseItem;
class ManagedObject;

// What a book controller tells the view of the book's contents. Every change of the book's tree
// reaches the view through these calls, so a view that keeps its own picture of the tree (an item
// model's rows) stays equal to the book by replaying them:
//
// - a change comes as bookContentsWillChange, then one or more of insertItemsAtIndexes,
//   moveItemAtIndex and removeItemsAtIndexes, then bookContentsDidChange;
// - each of the three is sent right after the book changed in the way it says, so the tree as the
//   view knew it before, changed as the call says, is the book's tree at that moment;
// - a parent is the Book for the top level, else the BookBaseItem;
// - indexes are positions among the parent's ordered children, in ascending order: for an insertion
//   the positions the new items now have, for a removal the positions the items had;
// - a move names the item's position in its old parent before the move and its position in the new
//   parent after it.
//
// The configuration sheets of the items announce their own changes with bookContentsWillChange and
// bookContentsDidChange. Every operation is required.
class BookControllerViewDelegateProtocol
{
public:
    virtual ~BookControllerViewDelegateProtocol() = default;

    virtual void bookContentsWillChange() = 0;
    // The whole tree may have changed; also sent when the book itself was deleted.
    virtual void reloadData() = 0;
    // One item's own look changed (none: the whole tree).
    virtual void reloadBookItem(BookBaseItem *item) = 0;
    virtual void rowHeightChangedForItem(BookBaseItem *item) = 0;
    virtual void insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) = 0;
    virtual void moveItemAtIndex(
        int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent) = 0;
    virtual void removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) = 0;
    virtual void redrawAllRowViews() = 0;
    // Sent after the insertion of an item the user added: select it, and open its configuration
    // when it needs one.
    virtual void addedNewBookItem(BookBaseItem *item, bool shouldBeSelected, bool needsConfiguration) = 0;
    virtual void expandItems(const QList<BookBaseItem *> &items) = 0;
    virtual void revealItem(BookBaseItem *item, bool select) = 0;
    virtual void bookContentsDidChange() = 0;
};
