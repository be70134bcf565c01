#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What the user is doing, published so that it can be continued elsewhere: a type, a title and
// user information. Nothing carries activities between machines here; the current one can be
// written as JSON and continued from such a file.
class UserActivity
{
public:
    UserActivity() = default;
    explicit UserActivity(const QString &activityType)
        : m_activityType(activityType)
    {
    }

    QString activityType() const { return m_activityType; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QVariantMap userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariantMap &userInfo) { m_userInfo = userInfo; }
    bool isValid() const { return !m_activityType.isEmpty() && !m_invalidated; }

    // At most one activity is current at a time.
    void becomeCurrent();
    void resignCurrent();
    bool isCurrent() const;
    void invalidate();
    static const UserActivity *currentActivity();

    QByteArray toJson() const;
    // An invalid activity when data is no activity.
    static UserActivity fromJson(const QByteArray &data);

private:
    QString m_activityType;
    QString m_title;
    QVariantMap m_userInfo;
    bool m_invalidated = false;
};
