#pragma once

#include "KinweaveCore/WebSite/WebSiteExportKWVServerControllerDelegateProtocol.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class Person;
class QNetworkAccessManager;
class QNetworkReply;
class WebSiteExportKWVTreeObject;

namespace WebSiteExportKWVKeys {
// Where the account's web space is: its WebDAV folder, the address the web server shows it at, and
// the service's own pages for making an account and changing its password (optional).
inline constexpr char ServerURL[] = "WebSiteHostingServerURL";
inline constexpr char PublicURL[] = "WebSiteHostingPublicURL";
inline constexpr char SignUpURL[] = "WebSiteHostingSignUpURL";
inline constexpr char AccountURL[] = "WebSiteHostingAccountURL";
inline constexpr char SecretService[] = "Kinweave Web Space";
inline constexpr char TreeFileName[] = "kinweave-tree.json";
inline constexpr char ProfileFileName[] = "kinweave-profile.json";
inline constexpr char ErrorDomain[] = "WebSiteExportKWVErrorDomain";
} // namespace WebSiteExportKWVKeys

// The client of the account's web space, spoken to in WebDAV: logging in (PROPFIND with the
// account's name and password), the list of trees (one sub-folder each, described by its
// kinweave-tree.json), registering, changing, deleting and uploading trees, and the account's
// profile. Requests answer later through the delegate on the main thread.
//
// The password lives in the secret store only: the controller reads it for each request and keeps
// no copy once logged in; getSettingsDictionary names the server, the user and the secret's
// account, never the password. A tree's own password is kept the same way, under the tree.
//
// An upload goes into a staging folder beside the tree and is moved onto it at the end, so a failed
// upload leaves the hosted site as it was.
class WebSiteExportKWVServerController : public QObject
{
    Q_OBJECT
public:
    explicit WebSiteExportKWVServerController(const QVariantMap &settings = {}, QObject *parent = nullptr);
    ~WebSiteExportKWVServerController() override;

    void setWebSiteExportKWVServerControllerDelegate(
        WebSiteExportKWVServerControllerDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }
    QVariantMap getSettingsDictionary() const;

    // The web space the next log-in or registration goes to (from the settings when not set).
    void setServerAddress(const QString &server, const QString &publicAddress = QString());
    QUrl serverURL() const { return m_server; }
    QUrl publicURL() const;

    bool loggedIn() const;
    QString user() const { return m_user; }
    void setUser(const QString &user);
    // From the secret store; empty when nobody is logged in.
    QString password() const;
    void setPassword(const QString &password);

    void loginUser(const QString &user, const QString &password);
    void registerNewUser(
        const QString &user, const QString &password, const QString &confirmPassword, const QString &email);
    void getTrees();
    void getUserProfile();
    void deleteTree(const QString &treeName);
    QUrl URLForTree(const QString &treeName) const;
    QString treeName() const { return m_treeName; }
    void setTreeName(const QString &treeName) { m_treeName = treeName; }
    void setStatus(int status) { m_status = status; }
    int status() const { return m_status; }
    void setUniqueDatabaseIdentifier(const QString &identifier) { m_databaseIdentifier = identifier; }
    // A null password registers an open tree.
    void registerNewTree(const QString &treeName, const QString &treePassword,
        const QString &confirmTreePassword, bool hideTree, const QString &uniqueDatabaseIdentifier);
    // newTree null keeps the name; two empty passwords remove the protection; the passwords shown
    // for a protected tree (its treePassword) keep it.
    void editTree(const QString &treeName, const QString &newTree, const QString &newTreePassword,
        const QString &confirmNewTreePassword, bool hideTree, const QString &uniqueDatabaseIdentifier);
    // Null or empty fields stay as they are; a new name or password is checked by a log-in first.
    void editUser(const QString &user, const QString &newUser, const QString &newUserPassword,
        const QString &confirmNewUserPassword, const QString &email);
    void uploadTree(const QString &treeName, const QString &folder, const QList<Person *> &persons);
    QString localizedErrorDescriptionForKWVError(const WebSiteExportKWVError &error) const;
    QString userEmailAddressFromAddressBook() const { return QString(); }
    static QString allowedSpecialCharactersForTreeName() { return QStringLiteral("-_"); }
    // Drops every request in flight: none of them reports.
    void stopAllKWVServerHandlers();

    // Whether the last editTree changed the tree's protection, so that its site must be uploaded
    // again (the hosted files were taken down).
    bool lastEditNeedsUpload() const { return m_lastEditNeedsUpload; }
    // The trees of the last list, owned by the controller until the next one.
    QList<WebSiteExportKWVTreeObject *> trees() const;

    struct Answer
    {
        int status = 0;
        QString reason;
        QByteArray body;
        int networkError = 0;
        QString networkErrorText;
        bool dropped = false;
    };

private:
    using Done = std::function<void(const Answer &)>;
    void send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
        const QMap<QByteArray, QByteArray> &headers, Done done, const QString &user = QString(),
        const QString &password = QString());
    QUrl urlFor(const QString &relative, bool folder = false) const;
    QString secretAccount() const;
    QString treeSecretAccount(const QString &treeIdentifier) const;
    // Reports what every request shares (network, server and protocol failures); true when it did.
    bool reportedCommonFailure(const Answer &answer);
    void later(std::function<void()> report);
    void listTrees(
        std::function<void(bool ok, const QList<std::shared_ptr<WebSiteExportKWVTreeObject>> &)> done,
        std::function<void(const Answer &)> failed);
    WebSiteExportKWVTreeObject *knownTree(const QString &name) const;
    QByteArray treeDescription(
        const WebSiteExportKWVTreeObject &tree, const QString &identifier, int status) const;
    void failUpload(const WebSiteExportKWVError &error);

    struct Upload;
    void uploadNext();
    void finishUploadMove();

    WebSiteExportKWVServerControllerDelegateProtocol *m_delegate = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QSet<QNetworkReply *> m_inFlight;
    quint64 m_generation = 0;
    QUrl m_server;
    QUrl m_public;
    QString m_user;
    bool m_loggedIn = false;
    QString m_treeName;
    int m_status = 0;
    QString m_databaseIdentifier;
    bool m_lastEditNeedsUpload = false;
    QList<std::shared_ptr<WebSiteExportKWVTreeObject>> m_trees;
    // Identifiers by tree name, from the last list (for the secret of a tree).
    QMap<QString, QString> m_treeIdentifiers;
    std::unique_ptr<Upload> m_upload;
    // The account's credentials while an upload runs; empty otherwise.
    QByteArray m_authorization;
};
