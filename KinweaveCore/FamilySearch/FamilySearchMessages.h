#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QString>

// The texts the FamilySearch client shows when something fails, from the table "CoreFamilySearch".
namespace FamilySearchMessages {
inline constexpr char Table[] = "CoreFamilySearch";

Message disabled();
Message noApplicationKey();
Message addressRefused(const QString &loggableAddress);
Message loginRefused(const QString &reason);
Message requestRefused(const QString &reason);
Message writeRefused(const QString &reason);
Message unreachable(const QString &reason);
Message sessionEnded(const QString &reason);
Message unreadableAnswer(const QString &reason);
Message notLoggedIn();
Message tooManyRequests();
} // namespace FamilySearchMessages
