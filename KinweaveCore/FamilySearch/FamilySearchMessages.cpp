/*
 * Builds the client's error messages, each from its own key in one shared Table. A reason or
 * address is handed on to Message::make as the argument of the text, so callers choose a function
 * by the kind of failure and never handle keys.
 */
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"

namespace FamilySearchMessages {

Message disabled()
{
    return Message::make(Table, "_FamilySearch_Error_Disabled");
}

Message noApplicationKey()
{
    return Message::make(Table, "_FamilySearch_Error_NoApplicationKey");
}

// Nothing is cut from the address here, so the caller must pass a form that may appear in a log.
Message addressRefused(const QString &loggableAddress)
{
    return Message::make(Table, "_FamilySearch_Error_AddressRefused", loggableAddress);
}

Message loginRefused(const QString &reason)
{
    return Message::make(Table, "_FamilySearch_Error_LoginRefused", reason);
}

Message requestRefused(const QString &reason)
{
    return Message::make(Table, "_FamilySearch_Error_RequestRefused", reason);
}

// Has a key apart from requestRefused, so a refused change can be worded differently.
Message writeRefused(const QString &reason)
{
    return Message::make(Table, "_FamilySearch_Error_WriteRefused", reason);
}

Message unreachable(const QString &reason)
{
    return Message::make(Table, "_FamilySearch_Error_Unreachable", reason);
}

Message sessionEnded(const QString &reason)
{
    return Message::make(Table, "_FamilySearch_Error_SessionEnded", reason);
}

Message unreadableAnswer(const QString &reason)
{
    return Message::make(Table, "_FamilySearch_Error_UnreadableAnswer", reason);
}

Message notLoggedIn()
{
    return Message::make(Table, "_FamilySearch_Error_NotLoggedIn");
}

Message tooManyRequests()
{
    return Message::make(Table, "_FamilySearch_Error_TooManyRequests");
}

} // namespace FamilySearchMessages
