/*
 * Builds a message's screen text and log line from its key, arguments and detail, and lets a
 * failing operation report one and answer false in a single call.
 */
#include "KinweaveCore/Support/Message.h"

QString Message::text() const
{
    if (m_key.isEmpty())
        return QString();
    return Localization::format(Localization::text(m_table, m_key), m_arguments);
}

QString Message::logLine() const
{
    const QString line = text();
    return m_detail.isEmpty() ? line : line + QStringLiteral(" (") + m_detail + QLatin1Char(')');
}

bool failWith(Message *target, const Message &message)
{
    if (target)
        *target = message;
    return false;
}

bool failWith(Message *target, const Message &message, const QLoggingCategory &category)
{
    // Logged even when target is null.
    qCWarning(category).noquote() << message.logLine();
    return failWith(target, message);
}
