#pragma once

#include <QString>

class QObject;

// An object that answers menu commands by action name ("saveDocument:", "copy:"). The responder
// chain hands a command to the first responder that implements it.
class Responder
{
public:
    virtual ~Responder();
    virtual bool respondsToAction(const QString &action) const = 0;
    virtual void performAction(const QString &action, QObject *sender) = 0;
    // Whether the command is available now.
    virtual bool validateAction(const QString &action) const
    {
        Q_UNUSED(action);
        return true;
    }
};
