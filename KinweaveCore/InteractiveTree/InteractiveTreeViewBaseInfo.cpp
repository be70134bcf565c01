#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"

InteractiveTreeViewBaseInfo::~InteractiveTreeViewBaseInfo() = default;

void InteractiveTreeViewBaseInfo::setAvailableActions(const QList<InteractiveTreeViewInfoAction> &actions)
{
    if (actions == m_availableActions) {
        // Same entries: keep the new callables (their targets may be new) without announcing.
        m_availableActions = actions;
        return;
    }
    m_availableActions = actions;
    didChangeValueForKey(QStringLiteral("availableActions"));
    emit availableActionsChanged();
}
