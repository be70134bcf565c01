#pragma once

#include "platform/KeyValueCoding.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <atomic>

#include <memory>

class QSettings;

// The user's stored settings: an INI file in the user's configuration folder.
// As a key-value object, valueForKey / setValueForKey read and write settings, so controls can be
// bound to a setting; each write announces the key to observers and posts the did-change notice.
class UserDefaults : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    static UserDefaults *standardUserDefaults();

    // Points the shared settings at a file inside folder (tests); an empty folder restores the
    // user's configuration folder. Drops what was read before.
    static void setStorageFolder(const QString &folder);
    static QString storageFilePath();

    QVariant objectForKey(const QString &key) const;
    void setObjectForKey(const QVariant &value, const QString &key); // an invalid value removes the key
    void removeObjectForKey(const QString &key);
    bool hasKey(const QString &key) const;

    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;

    void setBoolForKey(bool value, const QString &key) { setObjectForKey(value, key); }
    void setIntegerForKey(qint64 value, const QString &key) { setObjectForKey(value, key); }
    void setDoubleForKey(double value, const QString &key) { setObjectForKey(value, key); }

    // Writes each value whose key has no stored value; answers the keys written.
    QStringList writeMissingValues(const QVariantMap &values);

    QStringList allKeys() const;
    // Grows with every change of a setting (and when the storage folder changes), so a value read on
    // any thread can be kept until the count moves on.
    quint64 changeCount() const { return m_changeCount.load(std::memory_order_acquire); }
    void synchronize();

    QVariant valueForKey(const QString &key) const override { return objectForKey(key); }
    void setValueForKey(const QVariant &value, const QString &key) override { setObjectForKey(value, key); }
    QObject *asQObject() override { return this; }

signals:
    void valueChanged(const QString &key);

private:
    UserDefaults();
    ~UserDefaults() override;
    void open();
    void announceChange(const QString &key);
    void forgetCachedValues();

    std::unique_ptr<QSettings> m_settings;
    mutable QMutex m_cacheMutex;
    mutable QHash<QString, QVariant> m_cache;
    std::atomic<quint64> m_changeCount {0};
};

namespace PlatformKeys {
// Notification posted (object: the shared settings, user info "key") after a setting changed.
inline constexpr char UserDefaultsDidChangeNotification[] = "NSUserDefaultsDidChangeNotification";
} // namespace PlatformKeys
