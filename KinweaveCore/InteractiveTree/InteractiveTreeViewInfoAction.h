#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

// Something the user can do with an item of the interactive tree: a menu entry, a button of the
// inline editor or of the Touch Bar. The action runs with the action's user information, and only
// while its target lives. The title "---" makes a separator.
class InteractiveTreeViewInfoAction
{
public:
    using Action = std::function<void(const QVariant &userInfo)>;

    static constexpr char separatorTitle[] = "---";

    InteractiveTreeViewInfoAction() = default;
    InteractiveTreeViewInfoAction(const QString &identifier, const QString &title, QObject *target,
        Action action, const QVariant &userInfo = QVariant());
    static InteractiveTreeViewInfoAction separator();
    // An entry that only opens its sub-actions.
    static InteractiveTreeViewInfoAction group(const QString &identifier, const QString &title,
        const QList<InteractiveTreeViewInfoAction> &subActions);

    const QString &identifier() const { return m_identifier; }
    const QString &title() const { return m_title; }
    QObject *target() const { return m_target; }
    const Action &action() const { return m_action; }
    const QVariant &userInfo() const { return m_userInfo; }
    const QList<InteractiveTreeViewInfoAction> &subActions() const { return m_subActions; }
    void setSubActions(const QList<InteractiveTreeViewInfoAction> &actions) { m_subActions = actions; }
    // Left out of the Touch Bar (the overlay menus and the inline editor show it).
    bool hideInfoActionInOverlayMenu() const { return m_hideInfoActionInOverlayMenu; }
    void setHideInfoActionInOverlayMenu(bool hide) { m_hideInfoActionInOverlayMenu = hide; }
    // The name of the action's icon among the program's images; empty for none.
    const QString &iconName() const { return m_iconName; }
    void setIconName(const QString &name) { m_iconName = name; }
    QImage platformIcon() const;

    bool isSeparator() const { return m_title == QLatin1String(separatorTitle); }
    // Runs the action when it has one and its target is still there; answers whether it ran.
    bool perform() const;

    // Equal actions are the same entry: identifier, title, user information and sub-actions.
    bool operator==(const InteractiveTreeViewInfoAction &other) const;

private:
    QString m_identifier;
    QString m_title;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
    QVariant m_userInfo;
    QList<InteractiveTreeViewInfoAction> m_subActions;
    bool m_hideInfoActionInOverlayMenu = false;
    QString m_iconName;
};
