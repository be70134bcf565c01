#include "KinweaveCore/Books/BookController.h"

#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

void BookController::updateItemFromConfigurationSheet(BookBaseItem *item, const std::function<void()> &change)
{
    if (!change || !item || !item->isAlive() || !editableBook() || item->containingBook() != m_book)
        return;
    willChange();
    const auto before = m_knownTree;
    change();
    if (m_delegate) {
        // The sheet changed the item's children without telling the view how: it starts again.
        if (currentTree() != before)
            m_delegate->reloadData();
        else if (item->isAlive())
            m_delegate->reloadBookItem(item);
    }
    didChange();
}
