/*
 * Tracks which activity is current through one process-wide pointer, and converts activities to
 * and from JSON. The pointer does not own its object, so a current activity must resign or be
 * invalidated before it is destroyed.
 */
#include "platform/UserActivity.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const UserActivity *g_current = nullptr;
}

void UserActivity::becomeCurrent()
{
    // An invalid activity leaves the present one current.
    if (isValid())
        g_current = this;
}

void UserActivity::resignCurrent()
{
    // Resigning an activity that is not current must not displace the one that is.
    if (g_current == this)
        g_current = nullptr;
}

bool UserActivity::isCurrent() const
{
    return g_current == this;
}

void UserActivity::invalidate()
{
    resignCurrent();
    m_invalidated = true;
}

const UserActivity *UserActivity::currentActivity()
{
    return g_current;
}

QByteArray UserActivity::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("activityType"), m_activityType);
    object.insert(QStringLiteral("title"), m_title);
    object.insert(QStringLiteral("userInfo"), QJsonObject::fromVariantMap(m_userInfo));
    return QJsonDocument(object).toJson();
}

UserActivity UserActivity::fromJson(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return UserActivity();
    const QJsonObject object = document.object();
    const QJsonValue type = object.value(QStringLiteral("activityType"));
    // Only the type is required; a missing title or userInfo is read as empty.
    if (!type.isString())
        return UserActivity();
    UserActivity activity(type.toString());
    activity.setTitle(object.value(QStringLiteral("title")).toString());
    activity.setUserInfo(object.value(QStringLiteral("userInfo")).toObject().toVariantMap());
    return activity;
}
