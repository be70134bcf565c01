/*
 * Holds a strip of items that are built by static factories, added in order and then looked up by
 * identifier. Lookups that expect one kind return null for an item of another kind, as they do for
 * an unknown identifier. Presses and slider changes run the item's stored callback, which may
 * delete the strip, so nothing here touches members after such a call.
 */
#include "app/MainWindow/TouchBar.h"

#include <algorithm>

TouchBar::TouchBar(QObject *parent)
    : QObject(parent)
{
}

TouchBar::Item TouchBar::buttonItem(
    const QString &identifier, const QString &title, const QColor &bezelColor, std::function<void()> action)
{
    Item item;
    item.identifier = identifier;
    item.title = title;
    item.bezelColor = bezelColor;
    item.action = std::move(action);
    return item;
}

TouchBar::Item TouchBar::customViewItem(const QString &identifier, QWidget *view)
{
    Item item;
    item.identifier = identifier;
    item.kind = Kind::CustomView;
    item.view = view;
    return item;
}

QWidget *TouchBar::viewForIdentifier(const QString &identifier) const
{
    const Item *item = itemForIdentifier(identifier);
    return item && item->kind == Kind::CustomView ? item->view.data() : nullptr;
}

TouchBar::Item TouchBar::popoverItem(
    const QString &identifier, const QString &collapsedLabel, const QColor &bezelColor, TouchBar *popover)
{
    Item item;
    item.identifier = identifier;
    item.kind = Kind::Popover;
    item.title = collapsedLabel;
    item.bezelColor = bezelColor;
    item.popoverTouchBar = popover;
    return item;
}

TouchBar::Item TouchBar::sliderItem(const QString &identifier, const QString &label, double minimum,
    double maximum, double value, std::function<void(double)> valueChanged)
{
    Item item;
    item.identifier = identifier;
    item.kind = Kind::Slider;
    item.title = label;
    // Swapped bounds are put in order first, because std::clamp needs low <= high. With minimum
    // 10, maximum 0 and value 12, the range becomes 0 to 10 and the value 10.
    item.minimumValue = std::min(minimum, maximum);
    item.maximumValue = std::max(minimum, maximum);
    item.value = std::clamp(value, item.minimumValue, item.maximumValue);
    item.valueChanged = std::move(valueChanged);
    return item;
}

TouchBar::Item TouchBar::scrubberItem(
    const QString &identifier, std::shared_ptr<TouchBarButtonScrubber> scrubber)
{
    Item item;
    item.identifier = identifier;
    item.kind = Kind::Scrubber;
    item.scrubber = std::move(scrubber);
    return item;
}

void TouchBar::addItem(const Item &item)
{
    // The strip becomes the popover's parent and deletes it along with itself. Until the item is
    // added, the popover keeps the parent it had.
    if (item.popoverTouchBar)
        item.popoverTouchBar->setParent(this);
    m_items.append(item);
}

const TouchBar::Item *TouchBar::itemForIdentifier(const QString &identifier) const
{
    // The first match wins, so a later item with the same identifier can't be reached. The pointer
    // returned leads into m_items and should not be kept across addItem, which may move the items.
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
    // Runs from the local copy, as the stored function could be destroyed in the middle of its own
    // call.
    action();
    return true;
}

TouchBar *TouchBar::popoverTouchBarForIdentifier(const QString &identifier) const
{
    const Item *item = itemForIdentifier(identifier);
    return item && item->kind == Kind::Popover ? item->popoverTouchBar.data() : nullptr;
}

TouchBarButtonScrubber *TouchBar::scrubberForIdentifier(const QString &identifier) const
{
    const Item *item = itemForIdentifier(identifier);
    return item && item->kind == Kind::Scrubber ? item->scrubber.get() : nullptr;
}

bool TouchBar::setSliderValue(const QString &identifier, double value)
{
    for (Item &item : m_items) {
        if (item.identifier != identifier)
            continue;
        // The first item with the identifier settles the result, even if a slider with the same
        // identifier follows.
        if (item.kind != Kind::Slider || !item.enabled)
            return false;
        // The value is stored before the handler runs, so a handler that reads the item sees the
        // new one. In a range of 0 to 10, a value of 15 is stored and reported as 10.
        item.value = std::clamp(value, item.minimumValue, item.maximumValue);
        // A copy: the handler may rebuild the strip.
        const std::function<void(double)> changed = item.valueChanged;
        const double reported = item.value;
        // The handler is called even if the value did not change. A slider without a handler still
        // takes the value and returns true, whereas pressItem returns false without an action.
        if (changed)
            changed(reported);
        return true;
    }
    return false;
}
