#include "app/MainWindow/TouchBar.h"

TouchBar::TouchBar(QObject *parent)
    : QObject(parent)
{
}

void TouchBar::addItem(const Item &item)
{
    m_items.append(item);
}

const TouchBar::Item *TouchBar::itemForIdentifier(const QString &identifier) const
{
    for (const Item &item : m_items)
        if (item.identifier == identifier)
            return &item;
    return nullptr;
}

bool TouchBar::pressItem(const QString &identifier) const
{
    const Item *item = itemForIdentifier(identifier);
    if (!item || !item->enabled || !item->action)
        return false;
    // The action may rebuild the pane's strip, which deletes this one.
    const std::function<void()> action = item->action;
    action();
    return true;
}
