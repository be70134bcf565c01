#pragma once

#include "app/MainWindow/TouchBarButtonScrubber.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace TouchBarKeys {
// Stands for the items the window and the system add after the pane's own.
inline constexpr char OtherItemsProxyIdentifier[] = "otherItemsProxy";
} // namespace TouchBarKeys

// The content of a touch strip above the keyboard as a pane offers it: the identifiers in order, the
// principal one and an item per identifier. Nothing on Linux draws it; the pane's offer is kept so
// that what it would show, and what each item does, can be read and used.
//
// An item is a button, a popover (a collapsed button that opens a strip of its own), a slider, a
// scrubber (a scrollable row of buttons) or a custom view (a widget of the pane's, which draws it).
class TouchBar : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Button, Popover, Slider, Scrubber, CustomView };

    struct Item
    {
        QString identifier;
        Kind kind = Kind::Button;
        // A button's title, a popover's collapsed label, a slider's label.
        QString title;
        // A button's or a popover's image, shown before the title (none: the title alone).
        QImage image;
        QColor bezelColor; // invalid: the default bezel (a popover's collapsed button too)
        std::function<void()> action;
        bool enabled = true;
        // Items of lower priority give way first when the strip lacks room (-1000: the low priority).
        int visibilityPriority = 0;

        // Popover: the strip it opens, owned by the strip that holds the item.
        QPointer<TouchBar> popoverTouchBar;

        // Slider: its range, value and the images at either end; valueChanged runs for a new value.
        double minimumValue = 0;
        double maximumValue = 1;
        double value = 0;
        QImage minimumValueAccessory;
        QImage maximumValueAccessory;
        std::function<void(double)> valueChanged;

        // Scrubber: the row of buttons.
        std::shared_ptr<TouchBarButtonScrubber> scrubber;

        // Custom view: the pane's widget, which the pane owns (it may go before the strip does).
        QPointer<QWidget> view;
    };

    explicit TouchBar(QObject *parent = nullptr);

    // Items of each kind, ready to add.
    static Item buttonItem(const QString &identifier, const QString &title, const QColor &bezelColor,
        std::function<void()> action);
    // The strip becomes the holder's child when the item is added.
    static Item popoverItem(const QString &identifier, const QString &collapsedLabel,
        const QColor &bezelColor, TouchBar *popover);
    static Item sliderItem(const QString &identifier, const QString &label, double minimum, double maximum,
        double value, std::function<void(double)> valueChanged);
    static Item scrubberItem(const QString &identifier, std::shared_ptr<TouchBarButtonScrubber> scrubber);
    static Item customViewItem(const QString &identifier, QWidget *view);

    QStringList defaultItemIdentifiers() const { return m_defaultItemIdentifiers; }
    void setDefaultItemIdentifiers(const QStringList &identifiers) { m_defaultItemIdentifiers = identifiers; }
    QString principalItemIdentifier() const { return m_principalItemIdentifier; }
    void setPrincipalItemIdentifier(const QString &identifier) { m_principalItemIdentifier = identifier; }

    void addItem(const Item &item);
    const QList<Item> &items() const { return m_items; }
    // Null for an identifier without an item (the proxy, or one the pane made nothing for).
    const Item *itemForIdentifier(const QString &identifier) const;
    // Presses the item's button (a popover's collapsed one opens nothing here, but runs its action);
    // false when there is none or it is disabled.
    bool pressItem(const QString &identifier) const;
    // The strip a popover item opens; null for any other item.
    TouchBar *popoverTouchBarForIdentifier(const QString &identifier) const;
    // The row of a scrubber item; null for any other item.
    TouchBarButtonScrubber *scrubberForIdentifier(const QString &identifier) const;
    // The widget of a custom-view item; null for any other item, or once the widget is gone.
    QWidget *viewForIdentifier(const QString &identifier) const;
    // Moves a slider as the user would: the value is kept within the range and reported; false for
    // an identifier that is no enabled slider.
    bool setSliderValue(const QString &identifier, double value);

private:
    QStringList m_defaultItemIdentifiers;
    QString m_principalItemIdentifier;
    QList<Item> m_items;
};
