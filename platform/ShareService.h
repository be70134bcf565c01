#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// A way of handing files to another program of the desktop: mail them, open them in the viewer for
// their type, show them in the file manager. Each service is offered only where the desktop has
// what it needs. Helpers are started with argument lists, never through a shell.
//
// Files made only to be shared go to a folder of this process that only the user can enter
// (sharedFilesFolder), never under a predictable name in the shared temporary folder.
class ShareService
{
public:
    virtual ~ShareService() = default;

    virtual QString identifier() const = 0;
    virtual QString title() const = 0;
    // Answers whether the files were handed over (the helper started).
    virtual bool performWithItems(const QList<QUrl> &items) = 0;

    using List = QList<std::shared_ptr<ShareService>>;
    // The services the desktop offers for files of that type ("application/pdf"), in a fixed order.
    static List sharingServicesForMimeType(const QString &mimeType);
    // Replaces the desktop's services (tests); an empty provider gives them back.
    using Provider = std::function<List(const QString &mimeType)>;
    static void setServiceProvider(Provider provider);

    // The private folder of shared files (mode 0700, removed when the program ends); empty when it
    // cannot be made.
    static QString sharedFilesFolder();
    // The title as a file name: every character that means something in a path or to a shell-less
    // helper (separators, control characters, a leading dot, …) becomes a blank.
    static QString safeFileName(const QString &title);
    // Writes data as title.extension in the private folder, replacing an earlier file of that name
    // (a link there is replaced, not followed). Answers the path, or nothing with the reason.
    static QString writeSharedFile(
        const QByteArray &data, const QString &title, const QString &extension, QString *error = nullptr);
};
