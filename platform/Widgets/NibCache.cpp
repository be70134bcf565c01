/*
 * Looks interface files up by name, reads them through one process-wide cache and hands out
 * shared, constant Nib objects. nib() strips the suffix, asks the cache, and only on a miss checks
 * the name, searches with findFile(), reads the bytes and tests that they are a ui document before
 * storing them. m_mutex guards the cache, the folder list and the resource index; it is not held
 * while a file is read, so two threads may load the same file at once.
 */
#include "platform/Widgets/NibCache.h"

#include "platform/Logging.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

QString fileNameFor(const QString &name)
{
    return name + QStringLiteral(".ui");
}

// Interface names are the program's, but a name must never reach outside the folders searched.
bool isSafeName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.startsWith(QLatin1Char('.')) && !name.contains(QChar(0));
}

// "Name", "Name.ui" and "Name.nib" are one file.
QString bareName(const QString &fileOrName)
{
    // Strips one suffix at most: "ChangeLogPane.nib" loses 4 characters and becomes
    // "ChangeLogPane", while a bare ".ui" becomes empty, which nib() answers with null.
    for (const QLatin1String suffix : {QLatin1String(".ui"), QLatin1String(".nib")}) {
        if (fileOrName.endsWith(suffix))
            return fileOrName.chopped(suffix.size());
    }
    return fileOrName;
}

bool looksLikeInterfaceFile(const QByteArray &data)
{
    // Reads only as far as the root element, so later damage in the file goes unnoticed here; data
    // that is empty or breaks before any element ends the loop and answers false.
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("ui");
    }
    return false;
}

} // namespace

NibCache *NibCache::sharedCache()
{
    // A local static is set up once even when threads race; the object is not deleted, so it
    // outlasts whatever runs at exit.
    static NibCache *cache = new NibCache;
    return cache;
}

QWidget *NibCache::instantiate(const QString &name, QObject *owner, QWidget *parent)
{
    const std::shared_ptr<const Nib> nib = nibNamed(name);
    return nib ? nib->instantiate(owner, parent) : nullptr;
}

std::shared_ptr<const Nib> NibCache::nib(const QString &fileOrName, MissingFile missing)
{
    const QString name = bareName(fileOrName);
    if (name.isEmpty())
        return nullptr;
    {
        // The lock ends with this block: findFile() takes the same non-recursive mutex and would
        // otherwise deadlock.
        QMutexLocker lock(&m_mutex);
        if (const auto found = m_nibs.constFind(name); found != m_nibs.cend())
            return found.value();
    }
    if (!isSafeName(name)) {
        qCWarning(lcPlatform).noquote() << "NibCache: not an interface file name:" << name;
        return nullptr;
    }
    const QString path = findFile(fileNameFor(name));
    if (path.isEmpty()) {
        if (missing == LogMissingFile)
            qCWarning(lcPlatform).noquote() << "NibCache: no interface file named" << name;
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform).noquote()
            << "NibCache: interface file" << path << "cannot be read:" << file.errorString();
        return nullptr;
    }
    const QByteArray data = file.readAll();
    if (!looksLikeInterfaceFile(data)) {
        qCWarning(lcPlatform).noquote() << "NibCache:" << path << "is not an interface file";
        return nullptr;
    }
    auto nib = std::make_shared<const Nib>(name, path, data);
    QMutexLocker lock(&m_mutex);
    // Another thread may have read it meanwhile; the first one stored is the one everybody gets.
    const auto stored = m_nibs.constFind(name);
    if (stored != m_nibs.cend())
        return stored.value();
    m_nibs.insert(name, nib);
    return nib;
}

bool NibCache::isLoaded(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return m_nibs.contains(bareName(name));
}

// The order is precedence: the first search folder that holds the file wins over later ones and
// over the built-in resources.
QString NibCache::findFile(const QString &fileName)
{
    QStringList folders;
    {
        // Copied so that the disk is asked without holding the lock.
        QMutexLocker lock(&m_mutex);
        folders = m_searchFolders;
    }
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    const QString direct = QStringLiteral(":/interfaces/") + fileName;
    if (QFileInfo(direct).isFile())
        return direct;
    // Files in sub-folders of the interfaces are found by file name alone. The index is rebuilt on a
    // miss, which is rare and must not stay a miss once the file exists.
    QMutexLocker lock(&m_mutex);
    QString indexed = m_resourceIndex.value(fileName);
    if (indexed.isEmpty()) {
        m_resourceIndex.clear();
        QDirIterator it(QStringLiteral(":/interfaces"), {QStringLiteral("*.ui")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Files of the same name in different sub-folders share one key; the one visited last
            // stays.
            m_resourceIndex.insert(QFileInfo(path).fileName(), path);
        }
        indexed = m_resourceIndex.value(fileName);
    }
    return indexed;
}

void NibCache::addSearchFolder(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    if (!m_searchFolders.contains(folder))
        m_searchFolders.append(folder);
}

void NibCache::removeSearchFolder(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_searchFolders.removeAll(folder);
}

QStringList NibCache::searchFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_searchFolders;
}
