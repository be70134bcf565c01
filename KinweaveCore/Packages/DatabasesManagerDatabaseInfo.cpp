#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString storePathOf(const QString &path)
{
    return path + QLatin1Char('/') + QLatin1String(CoreDataPackageController::storeFileName);
}

bool isPackage(const QString &path)
{
    return QFileInfo(path).suffix() == QLatin1String(CoreDataPackageController::packageExtension);
}
} // namespace

DatabasesManagerDatabaseInfo::DatabasesManagerDatabaseInfo(
    const QString &path, bool inDatabasesFolder, QObject *parent)
    : QObject(parent)
    , m_path(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
    , m_name(QFileInfo(path).completeBaseName())
    , m_inDatabasesFolder(inDatabasesFolder)
{
    refresh();
}

QDateTime DatabasesManagerDatabaseInfo::modificationDateOfDatabaseAtPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return info.lastModified();
    QDateTime newest;
    const QString store = storePathOf(path);
    for (const QString &file : {store, store + QStringLiteral("-journal"), store + QStringLiteral("-wal")}) {
        const QFileInfo fileInfo(file);
        if (fileInfo.exists() && (!newest.isValid() || fileInfo.lastModified() > newest))
            newest = fileInfo.lastModified();
    }
    return newest.isValid() ? newest : info.lastModified();
}

bool DatabasesManagerDatabaseInfo::refresh()
{
    const QFileInfo info(m_path);
    const QDateTime date = modificationDateOfDatabaseAtPath(m_path);
    bool readOnly = !info.isWritable();
    if (!readOnly && info.isDir()) {
        const QFileInfo store(storePathOf(m_path));
        readOnly = store.exists() && !store.isWritable();
    }

    QStringList changed;
    if (date != m_modificationDate) {
        m_modificationDate = date;
        changed << QStringLiteral("modificationDate");
    }
    if (readOnly != m_readOnly) {
        m_readOnly = readOnly;
        changed << QStringLiteral("isReadOnlyDatabase");
    }
    // The counts only change with the content, so the store is read again only then.
    if (!m_countsRead || !changed.isEmpty()) {
        m_countsRead = true;
        int persons = 0, families = 0;
        if (isPackage(m_path) && QFileInfo::exists(storePathOf(m_path))) {
            const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(m_path);
            persons =
                metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount))
                    .toInt();
            families =
                metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataFamilyCount))
                    .toInt();
        }
        if (persons != m_personCount) {
            m_personCount = persons;
            changed << QStringLiteral("personCount");
        }
        if (families != m_familyCount) {
            m_familyCount = families;
            changed << QStringLiteral("familyCount");
        }
    }
    for (const QString &key : std::as_const(changed))
        didChangeValueForKey(key);
    return !changed.isEmpty();
}
