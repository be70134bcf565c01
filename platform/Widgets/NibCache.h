#pragma once

#include "platform/Widgets/Nib.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <memory>

// The program's interface files, each read from disk once per process.
//
// A file is named as the program names it ("ChangeLogPane", or with a ".ui" or ".nib" suffix) and is looked
// for first in the search folders added at run time (tests), then at ":/interfaces/<Name>.ui" and
// then anywhere below ":/interfaces". A file found is kept for the rest of the process; a missing one
// is logged, answers null and is looked for again at the next request.
class NibCache
{
public:
    // Whether a missing file is logged here; a caller with a message of its own asks quietly.
    enum MissingFile { LogMissingFile, QuietlyMissingFile };

    static NibCache *sharedCache();
    static std::shared_ptr<const Nib> nibNamed(const QString &name, MissingFile missing = LogMissingFile)
    {
        return sharedCache()->nib(name, missing);
    }
    // A new instantiation of the file named name (see Nib::instantiate), or null.
    static QWidget *instantiate(const QString &name, QObject *owner, QWidget *parent = nullptr);

    std::shared_ptr<const Nib> nib(const QString &name, MissingFile missing = LogMissingFile);
    bool isLoaded(const QString &name) const;

    void addSearchFolder(const QString &folder);
    void removeSearchFolder(const QString &folder);
    QStringList searchFolders() const;

private:
    NibCache() = default;
    QString findFile(const QString &fileName);

    mutable QMutex m_mutex;
    QHash<QString, std::shared_ptr<const Nib>> m_nibs;
    QStringList m_searchFolders;
    QHash<QString, QString> m_resourceIndex; // file name → resource path below ":/interfaces"
};
