/*
 * Builds the list of ways to hand files to other programs, and prepares private files for that
 * purpose. The list comes from a replacement provider if one is set, otherwise from what the
 * desktop's tools report. Each service then performs its action on a list of file URLs. For data
 * that is not yet a file, writeSharedFile cleans the title, places the file in a temporary folder
 * kept for the whole run, and returns the path to share.
 */
#include "platform/ShareService.h"

#include "platform/Localization.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}

ShareService::Provider &provider()
{
    // Starts as an empty function, which tests false and so selects the desktop's own services.
    static ShareService::Provider instance;
    return instance;
}

// Whether the desktop names an application for a type; asked once per type and run.
bool desktopHasHandlerFor(const QString &mimeType)
{
    static QHash<QString, bool> answers;
    if (const auto found = answers.constFind(mimeType); found != answers.constEnd())
        return *found;
    // Stays false when xdg-mime is missing, fails or takes too long, so a service is offered only
    // on a positive answer.
    bool has = false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        // Blocks the caller for up to 2000 ms the first time a type is asked about.
        if (query.waitForFinished(2000) && query.exitStatus() == QProcess::NormalExit
            && query.exitCode() == 0)
            has = !query.readAllStandardOutput().trimmed().isEmpty();
        else
            query.kill();
    }
    // A negative answer is kept too, so an application installed later is noticed only in the next
    // run.
    answers.insert(mimeType, has);
    return has;
}

class MailShareService : public ShareService
{
public:
    explicit MailShareService(QString program)
        : m_program(std::move(program))
    {
    }
    QString identifier() const override { return QStringLiteral("mail"); }
    QString title() const override { return text("_ShareService_MailTitle"); }
    bool performWithItems(const QList<QUrl> &items) override
    {
        // Each file gets its own option: two files a.pdf and b.pdf give --attach, a.pdf, --attach,
        // b.pdf as four separate arguments, so blanks in a path need no quoting.
        QStringList arguments;
        for (const QUrl &item : items)
            arguments << QStringLiteral("--attach") << item.toLocalFile();
        // True means that the helper started, not that a message was sent.
        return QProcess::startDetached(m_program, arguments);
    }

private:
    QString m_program;
};

class OpenShareService : public ShareService
{
public:
    QString identifier() const override { return QStringLiteral("open"); }
    QString title() const override { return text("_ShareService_OpenTitle"); }
    bool performWithItems(const QList<QUrl> &items) override
    {
        bool opened = !items.isEmpty();
        // openUrl stands to the left of && so that a failure does not stop the rest. If the second
        // of three files fails, the third is still opened and the answer is false.
        for (const QUrl &item : items)
            opened = QDesktopServices::openUrl(item) && opened;
        return opened;
    }
};

class ShowInFolderShareService : public ShareService
{
public:
    QString identifier() const override { return QStringLiteral("showInFileManager"); }
    QString title() const override { return text("_ShareService_ShowInFileManagerTitle"); }
    bool performWithItems(const QList<QUrl> &items) override
    {
        if (items.isEmpty())
            return false;
        // Only the first item decides the folder: /a/b.pdf opens /a.
        return QDesktopServices::openUrl(
            QUrl::fromLocalFile(QFileInfo(items.first().toLocalFile()).absolutePath()));
    }
};

ShareService::List desktopServices(const QString &mimeType)
{
    ShareService::List services;
    const QString mail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!mail.isEmpty())
        services << std::make_shared<MailShareService>(mail);
    if (desktopHasHandlerFor(mimeType))
        services << std::make_shared<OpenShareService>();
    if (desktopHasHandlerFor(QStringLiteral("inode/directory")))
        services << std::make_shared<ShowInFolderShareService>();
    return services;
}
} // namespace

ShareService::List ShareService::sharingServicesForMimeType(const QString &mimeType)
{
    // A provider replaces the whole list; nothing from the desktop is added to it.
    if (provider())
        return provider()(mimeType);
    return desktopServices(mimeType);
}

void ShareService::setServiceProvider(Provider replacement)
{
    provider() = std::move(replacement);
}

QString ShareService::sharedFilesFolder()
{
    // QTemporaryDir makes its folder with a random name and mode 0700.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kinweave-share-XXXXXX"));
    // The folder is created by the first call, and later calls answer the same path. If creation
    // failed, the answer stays empty for the rest of the run.
    return folder.isValid() ? folder.path() : QString();
}

QString ShareService::safeFileName(const QString &title)
{
    // For example, "../a:b" becomes ".. a b" after the replacement, and stripping the leading dots
    // and blanks leaves "a b". A title such as "..." ends up empty, so callers need a name to fall
    // back on.
    static const QString pathCharacters = QStringLiteral("/\\:*?\"<>|");
    QString name = title;
    for (QChar &c : name) {
        if (pathCharacters.contains(c) || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    // Trims the ends and joins runs of blanks, so the next loop sees the first real character.
    name = name.simplified();
    // No hidden file, no "." or "..", no option-like name for a helper.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-')))
        name = name.mid(1).trimmed();
    // Well within the file system's limit of 255 bytes, with room for the extension.
    while (name.toUtf8().size() > 200)
        name.chop(1);
    // Cutting a long name can leave a blank at its end.
    return name.trimmed();
}

QString ShareService::writeSharedFile(
    const QByteArray &data, const QString &title, const QString &extension, QString *error)
{
    const QString folder = sharedFilesFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = text("_ShareService_NoFolder");
        return QString();
    }
    QString name = safeFileName(title);
    if (name.isEmpty())
        name = text("_ShareService_UnnamedFile");
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + extension);
    // Only this program writes here; still, a link is removed rather than written through.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    // Written beside and renamed over: whatever stands at the path is replaced, never written through.
    QSaveFile file(path);
    // The order matters: commit() runs only after a complete write and is what puts the file in
    // place. On any failure an earlier file of that name remains as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return path;
}
