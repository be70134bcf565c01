#pragma once

#include "KinweaveCore/CloudKit/CouchClient.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/Localization.h"

// The texts and messages the cloud classes show, all from one table, and the one way a refused
// server request is told to the user.
namespace CloudKitMessages {

inline QString text(const char *key)
{
    return L("CoreCloudKit", key);
}

inline Message message(const char *key, const QString &argument = QString())
{
    return argument.isNull() ? Message::make("CoreCloudKit", key)
                             : Message::make("CoreCloudKit", key, argument);
}

inline Message replyError(const CouchClient::Reply &reply)
{
    if (reply.networkFailed)
        return message("_CloudKit_ServerUnreachable", reply.reason);
    return message(
        "_CloudKit_ServerAnswered", reply.reason.isEmpty() ? QString::number(reply.status) : reply.reason);
}

} // namespace CloudKitMessages
