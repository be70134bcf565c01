/*
 * Builds the entries of an item's action menu and runs them. An entry is a plain action with a
 * callable, a separator known by its title, or a group that holds further entries.
 */
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoAction.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

// Whether a target was given is kept apart from the target, so perform() can tell an action made
// without one from an action whose target is now null.
InteractiveTreeViewInfoAction::InteractiveTreeViewInfoAction(
    const QString &identifier, const QString &title, QObject *target, Action action, const QVariant &userInfo)
    : m_identifier(identifier)
    , m_title(title)
    , m_target(target)
    , m_hasTarget(target != nullptr)
    , m_action(std::move(action))
    , m_userInfo(userInfo)
{
}

InteractiveTreeViewInfoAction InteractiveTreeViewInfoAction::separator()
{
    InteractiveTreeViewInfoAction action;
    action.m_title = QString::fromLatin1(separatorTitle);
    return action;
}

InteractiveTreeViewInfoAction InteractiveTreeViewInfoAction::group(
    const QString &identifier, const QString &title, const QList<InteractiveTreeViewInfoAction> &subActions)
{
    InteractiveTreeViewInfoAction action;
    action.m_identifier = identifier;
    action.m_title = title;
    action.m_subActions = subActions;
    return action;
}

QImage InteractiveTreeViewInfoAction::platformIcon() const
{
    return m_iconName.isEmpty() ? QImage() : BRDrawing_ImagesHelper::imageNamed(m_iconName);
}

bool InteractiveTreeViewInfoAction::perform() const
{
    if (!m_action || (m_hasTarget && !m_target))
        return false;
    m_action(m_userInfo);
    return true;
}

// Callables and targets are not compared, so setAvailableActions stores new ones without
// announcing a change.
bool InteractiveTreeViewInfoAction::operator==(const InteractiveTreeViewInfoAction &other) const
{
    return m_identifier == other.m_identifier && m_title == other.m_title && m_userInfo == other.m_userInfo
        && m_subActions == other.m_subActions
        && m_hideInfoActionInOverlayMenu == other.m_hideInfoActionInOverlayMenu;
}
