#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace TouchBarKeys {
// Stands for the items the window and the system add after the pane's own.
inline constexpr char OtherItemsProxyIdentifier[] = "otherItemsProxy";
} // namespace TouchBarKeys

// The content of a touch strip above the keyboard as a pane offers it: the identifiers in order, the
// principal one and a button per identifier. Nothing on Linux draws it; the pane's offer is kept so
// that what it would show, and what each button does, can be read.
class TouchBar : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        QString identifier;
        QString title;
        QColor bezelColor; // invalid: the default bezel
        std::function<void()> action;
        bool enabled = true;
    };

    explicit TouchBar(QObject *parent = nullptr);

    QStringList defaultItemIdentifiers() const { return m_defaultItemIdentifiers; }
    void setDefaultItemIdentifiers(const QStringList &identifiers) { m_defaultItemIdentifiers = identifiers; }
    QString principalItemIdentifier() const { return m_principalItemIdentifier; }
    void setPrincipalItemIdentifier(const QString &identifier) { m_principalItemIdentifier = identifier; }

    void addItem(const Item &item);
    const QList<Item> &items() const { return m_items; }
    // Null for an identifier without a button (the proxy, or one the pane made nothing for).
    const Item *itemForIdentifier(const QString &identifier) const;
    // Presses the item's button; false when there is none or it is disabled.
    bool pressItem(const QString &identifier) const;

private:
    QStringList m_defaultItemIdentifiers;
    QString m_principalItemIdentifier;
    QList<Item> m_items;
};
