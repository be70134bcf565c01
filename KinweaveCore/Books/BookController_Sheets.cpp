/*
 * Runs a configuration sheet's change to one item and sees to it that the view learns of it. While
 * the change runs, a forwarding delegate stands in for the real one and notes whether a tree
 * change was announced. A comparison of the tree before and after then decides between reloading
 * the outline and reloading the item.
 */
#include "KinweaveCore/Books/BookController.h"

#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include <utility>

namespace {
// Passes everything on to the view and notes whether the view was told how the tree changed.
class TellingViewDelegate final : public BookControllerViewDelegateProtocol
{
public:
    explicit TellingViewDelegate(BookControllerViewDelegateProtocol *view)
        : m_view(view)
    {
    }
    // Set by the three tree calls and by reloadData; the other calls say nothing about rows and
    // leave it alone.
    bool toldTreeChange = false;

    void bookContentsWillChange() override { m_view->bookContentsWillChange(); }
    void reloadData() override
    {
        toldTreeChange = true;
        m_view->reloadData();
    }
    void reloadBookItem(BookBaseItem *item) override { m_view->reloadBookItem(item); }
    void rowHeightChangedForItem(BookBaseItem *item) override { m_view->rowHeightChangedForItem(item); }
    void insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) override
    {
        toldTreeChange = true;
        m_view->insertItemsAtIndexes(indexes, parent);
    }
    void moveItemAtIndex(
        int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent) override
    {
        toldTreeChange = true;
        m_view->moveItemAtIndex(fromIndex, oldParent, toIndex, newParent);
    }
    void removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) override
    {
        toldTreeChange = true;
        m_view->removeItemsAtIndexes(indexes, parent);
    }
    void redrawAllRowViews() override { m_view->redrawAllRowViews(); }
    void addedNewBookItem(BookBaseItem *item, bool shouldBeSelected, bool needsConfiguration) override
    {
        m_view->addedNewBookItem(item, shouldBeSelected, needsConfiguration);
    }
    void expandItems(const QList<BookBaseItem *> &items) override { m_view->expandItems(items); }
    void revealItem(BookBaseItem *item, bool select) override { m_view->revealItem(item, select); }
    void bookContentsDidChange() override { m_view->bookContentsDidChange(); }

private:
    BookControllerViewDelegateProtocol *m_view;
};
} // namespace

void BookController::updateItemFromConfigurationSheet(BookBaseItem *item, const std::function<void()> &change)
{
    // The item must belong to this controller's book, since the tree compared below is that
    // book's.
    if (!change || !item || !item->isAlive() || !editableBook() || item->containingBook() != m_book)
        return;
    willChange();
    // Taken before the change runs, as the only record of what the view still shows.
    const auto before = currentTree();
    BookControllerViewDelegateProtocol *view = m_delegate;
    TellingViewDelegate telling(view);
    if (view)
        m_delegate = &telling;
    change();
    // The forwarding delegate lives on this stack frame, so the real view must be back in place
    // before the function returns. Without a view nothing was swapped and this restores null.
    m_delegate = view;
    if (view) {
        // Operations of the controller the sheet called told the view themselves; a change of the
        // item's children made without them is told as a reload.
        if (!telling.toldTreeChange && currentTree() != before)
            view->reloadData();
        else if (item->isAlive())
            view->reloadBookItem(item);
    }
    // Closes the change opened by willChange, after the reloads, so the view receives them inside
    // the same change.
    didChange();
}
