#pragma once

#include "KinweaveCore/Support/Message.h"

#include "platform/KeyValueCoding.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace Parallel {
class BackgroundTask;
}

// One database of the databases list. The databases manager keeps one object per database and
// changes it in place when the database changes on disk, so a view may hold it and observe its keys.
//
// A package that takes part in cloud synchronisation names its zone on the server (type 2); a tree
// of the cloud account not on this computer yet is an info of its own (type 1, no path).
class DatabasesManagerDatabaseInfo : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString databaseInfoIdentifier READ databaseInfoIdentifier CONSTANT)
    Q_PROPERTY(QString databaseName READ databaseName)
    Q_PROPERTY(QString databaseURL READ databaseURL CONSTANT)
    Q_PROPERTY(int databaseType READ databaseType)
    Q_PROPERTY(QDateTime modificationDate READ modificationDate)
    Q_PROPERTY(bool isReadOnlyDatabase READ isReadOnlyDatabase)
    Q_PROPERTY(bool isInOldKinweaveContainer READ isInOldKinweaveContainer)
    Q_PROPERTY(bool isInValidContainer READ isInValidContainer)
    Q_PROPERTY(bool isDownloading READ isDownloading)
    Q_PROPERTY(bool isDownloaded READ isDownloaded)
    Q_PROPERTY(bool isUploading READ isUploading)
    Q_PROPERTY(bool isUploaded READ isUploaded)
    Q_PROPERTY(float percentageDownloaded READ percentageDownloaded)
    Q_PROPERTY(float percentageUploaded READ percentageUploaded)
    Q_PROPERTY(bool isSyncing READ isSyncing)
    Q_PROPERTY(bool isSharedDatabaseInSharedZone READ isSharedDatabaseInSharedZone)
    Q_PROPERTY(QString cloudKitZonePrefix READ cloudKitZonePrefix)
    Q_PROPERTY(bool zonePrefixNotFoundOnCloudKit READ zonePrefixNotFoundOnCloudKit)
    Q_PROPERTY(QString currentSyncingStateMessage READ currentSyncingStateMessage)
    Q_PROPERTY(int personCount READ personCount)
    Q_PROPERTY(int familyCount READ familyCount)
    Q_PROPERTY(bool isDamaged READ isDamaged)
public:
    enum DatabaseType : int {
        LocalDatabase = 0,
        CloudKitOnlyDatabase = 1,
        LocalDatabaseSyncedWithCloudKit = 2,
        ICloudDriveDatabase = 3,
    };

    // The database at path (a package or an older database file), read at once.
    explicit DatabasesManagerDatabaseInfo(
        const QString &path, bool inDatabasesFolder, QObject *parent = nullptr);
    ~DatabasesManagerDatabaseInfo() override;
    // A tree of the cloud account that is not on this computer.
    static DatabasesManagerDatabaseInfo *cloudOnlyInfo(
        const QString &zonePrefix, const QString &name, const QDateTime &modificationDate, QObject *parent);
    // While the cloud-only tree is being downloaded.
    void setDownloading(bool downloading);

    // The database's absolute path: the same for as long as the database stays where it is. A tree
    // on the cloud only is named by its zone.
    QString databaseInfoIdentifier() const
    {
        return m_cloudOnly ? QStringLiteral("cloud:") + m_zonePrefix : m_path;
    }
    QString databaseName() const { return m_name; }
    QString databaseURL() const { return m_path; }
    int databaseType() const;
    QDateTime modificationDate() const { return m_modificationDate; }
    bool isReadOnlyDatabase() const { return m_readOnly; }
    bool isInOldKinweaveContainer() const { return false; }
    bool isInValidContainer() const { return m_inDatabasesFolder; }
    // Transfers of a tree being downloaded, and of a package of the cloud drive.
    bool isDownloading() const;
    bool isDownloaded() const { return !m_cloudOnly; }
    bool isUploading() const;
    bool isUploaded() const { return !isUploading(); }
    float percentageDownloaded() const;
    float percentageUploaded() const;
    bool isSyncing() const { return isDownloading() || isUploading(); }
    bool isSharedDatabaseInSharedZone() const { return false; }
    QString cloudKitZonePrefix() const { return m_zonePrefix; }
    bool zonePrefixNotFoundOnCloudKit() const { return false; }
    QString currentSyncingStateMessage() const { return QString(); }
    // The counts the package recorded at its last save (0 when it recorded none).
    int personCount() const { return m_personCount; }
    int familyCount() const { return m_familyCount; }
    // Whether opening the database would fail on damage (or on a name it cannot be opened by), with
    // the message the open gives. A package is checked whole, as an open checks it, on a thread of
    // its own: the answer comes in a later pass of the event loop, announced by the key
    // "isDamaged" and the notification of changed databases.
    bool isDamaged() const { return !m_damage.isEmpty(); }
    Message damageMessage() const { return m_damage; }

    // Reads the database again and announces every key whose value changed; answers whether any did.
    bool refresh();

    // The time of the last change of the database's content: the newest of the store and its journal.
    static QDateTime modificationDateOfDatabaseAtPath(const QString &path);

    QObject *asQObject() override { return this; }

private:
    void startWholeCheck();
    void wholeCheckDidFinish();

    QString m_path;
    QString m_name;
    bool m_inDatabasesFolder = true;
    QDateTime m_modificationDate;
    bool m_readOnly = false;
    int m_personCount = 0;
    int m_familyCount = 0;
    bool m_countsRead = false;
    Message m_schemaDamage; // what reading the metadata found
    Message m_damage;
    std::unique_ptr<Parallel::BackgroundTask> m_check;
    QString m_checkedStamp; // the store as the last check found it, so it is checked once
    // Cloud synchronisation: the zone the package's metadata names (while it is on), or the zone of
    // a tree on the cloud only.
    QString m_zonePrefix;
    bool m_cloudOnly = false;
    bool m_downloading = false;
};
