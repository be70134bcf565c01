/*
 * Stores settings in an INI file through QSettings and keeps the values read in a cache guarded by
 * a mutex. A write goes to QSettings, drops the cached value, then raises the change count and
 * tells observers, signal receivers and the notification center. Changing the storage folder or
 * synchronizing empties the whole cache and raises the count, but announces no single key.
 */
#include "platform/UserDefaults.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString &storageFolder()
{
    static QString folder;
    return folder;
}
} // namespace

UserDefaults *UserDefaults::standardUserDefaults()
{
    static UserDefaults *shared = new UserDefaults;
    return shared;
}

UserDefaults::UserDefaults()
{
    open();
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::storageFilePath()
{
    QString folder = storageFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Kinweave");
    return folder + QStringLiteral("/Kinweave.ini");
}

void UserDefaults::open()
{
    // Pending writes reach the old file before its QSettings object is replaced.
    if (m_settings)
        m_settings->sync();
    const QString path = storageFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    forgetCachedValues();
}

void UserDefaults::forgetCachedValues()
{
    QMutexLocker lock(&m_cacheMutex);
    m_cache.clear();
    // Raised after the cache is emptied, so a reader who sees the new count cannot still get an
    // old cached value.
    m_changeCount.fetch_add(1, std::memory_order_acq_rel);
}

void UserDefaults::setStorageFolder(const QString &folder)
{
    // The folder must be set first, since open() builds its path from it.
    storageFolder() = folder;
    standardUserDefaults()->open();
}

// Settings are read far more often than written (a citation reads three while an import makes
// a hundred thousand), and each read of the settings file's map is costly: values read are kept
// until they change.
QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker lock(&m_cacheMutex);
    auto it = m_cache.constFind(key);
    // A missing key is cached as an invalid value, so asking for it again does not reach QSettings
    // either.
    if (it == m_cache.constEnd())
        it = m_cache.insert(key, m_settings->value(key));
    return *it;
}

void UserDefaults::setObjectForKey(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // The value is stored before the cache entry is dropped. In the other order, a reader on
    // another thread could put the old value back in between.
    m_settings->setValue(key, value);
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.remove(key);
    }
    // Called with the mutex released: observers may read the setting at once, and the mutex is not
    // recursive.
    announceChange(key);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    // Removing an absent key changes nothing, so nothing is announced.
    if (!m_settings->contains(key))
        return;
    m_settings->remove(key);
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.remove(key);
    }
    announceChange(key);
}

void UserDefaults::announceChange(const QString &key)
{
    // The count moves before anyone is told, so observers that compare it already see the change.
    m_changeCount.fetch_add(1, std::memory_order_acq_rel);
    didChangeValueForKey(key);
    emit valueChanged(key);
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(PlatformKeys::UserDefaultsDidChangeNotification), static_cast<QObject *>(this),
        {{QStringLiteral("key"), key}});
}

bool UserDefaults::hasKey(const QString &key) const
{
    return m_settings->contains(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    // Read back from the settings file a switch is the text "true": the one reading of switches.
    return kvcBoolValue(objectForKey(key));
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    return objectForKey(key).toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return objectForKey(key).toDouble();
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.isValid() ? v.toString() : QString();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    return objectForKey(key).toList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    return objectForKey(key).toMap();
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    // An INI file gives a list of one string back as a plain string, which toStringList turns into
    // a list again.
    return objectForKey(key).toStringList();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    return objectForKey(key).toByteArray();
}

QStringList UserDefaults::writeMissingValues(const QVariantMap &values)
{
    QStringList written;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A stored value counts even when it is empty or false, so the user's choices survive.
        // Each value written is announced on its own.
        if (!hasKey(it.key())) {
            setObjectForKey(it.value(), it.key());
            written.append(it.key());
        }
    }
    return written;
}

QStringList UserDefaults::allKeys() const
{
    return m_settings->allKeys();
}

void UserDefaults::synchronize()
{
    m_settings->sync();
    forgetCachedValues(); // another program may have changed the file
}
