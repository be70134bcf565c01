#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QByteArray>
#include <QString>

// A web space sets no access rules of ours, so a tree kept private by a password is uploaded
// encrypted: every file of the written site is sealed with AES-256-GCM under a key drawn from the
// password (PBKDF2-SHA-256, a fresh salt per upload). Each page becomes a small unlock page that
// carries its sealed original and opens it in the visitor's browser (Web Crypto), together with the
// pictures and style sheets it uses; the key stays in the browser's session so the next page opens
// without asking. A link may carry the password after "#password=", which never reaches a server.
namespace WebSiteProtector {

inline constexpr int keyDerivationRounds = 600000;

// Seals every file below folder in place; false with error at the first file that fails.
bool protectFolder(const QString &folder, const QString &password, Message *error = nullptr);

// The building blocks, for whoever checks the sealing.
QByteArray deriveKey(const QString &password, const QByteArray &salt, int rounds = keyDerivationRounds);
// nonce (12 bytes), cipher text, tag (16 bytes).
QByteArray seal(const QByteArray &plain, const QByteArray &key);
// Empty when the key is wrong or the data was changed.
QByteArray open(const QByteArray &sealed, const QByteArray &key, bool *ok = nullptr);
// The salt and sealed page an unlock page carries (empty when the page is none).
bool readUnlockPage(const QByteArray &page, QByteArray *salt, QByteArray *sealed);

} // namespace WebSiteProtector
