#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;

// The double action of the selection tables and outlines: run by a double click and by Return,
// while its target exists.
class AquaSelectionDoubleAction
{
public:
    using Action = std::function<void()>;
    void setDoubleAction(QObject *target, Action action)
    {
        m_doubleTarget = target;
        m_doubleAction = std::move(action);
    }
    bool hasDoubleAction() const { return m_doubleTarget && m_doubleAction; }

protected:
    void runDoubleAction()
    {
        if (hasDoubleAction())
            m_doubleAction();
    }
    // Return with a double action runs it and is consumed.
    bool runDoubleActionForKey(QKeyEvent *event);

private:
    QPointer<QObject> m_doubleTarget;
    Action m_doubleAction;
};
