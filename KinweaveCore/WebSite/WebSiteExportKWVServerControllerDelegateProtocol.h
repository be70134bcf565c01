#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class WebSiteExportKWVTreeObject;

// A refusal or failure of the web space, as the pane shows it: the description is the text for the
// user (with the server's own reason where it gave one), the code the HTTP status or the network
// error, the domain where it came from.
struct WebSiteExportKWVError
{
    QString domain;
    int code = 0;
    QString localizedDescription;
    QVariantMap userInfo;
};

// What the web-space client reports, always on the main thread and never for a request dropped by
// stopAllKWVServerHandlers.
class WebSiteExportKWVServerControllerDelegateProtocol
{
public:
    virtual ~WebSiteExportKWVServerControllerDelegateProtocol() = default;
    virtual void loginFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void loggedInUser(const QString &user, const QString &password) = 0;
    virtual void getTreesFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void downloadedTrees(const QList<WebSiteExportKWVTreeObject *> &trees) = 0;
    virtual void registerNewUserFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void registeredNewUser(const QString &user, const QString &password, const QString &email) = 0;
    virtual void getUserProfileFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void downloadedUserProfile(const QVariantMap &profile) = 0;
    virtual void editUserFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void editedUser(const QString &user, const QString &password, const QString &email) = 0;
    virtual void deleteTreeFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void deletedTree(const QString &treeName) = 0;
    virtual void registerNewTreeFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void registeredNewTree(const QString &treeName, const QString &password, bool treePublic) = 0;
    virtual void editTreeFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void editedTree(const QString &treeName) = 0;
    virtual void uploadFailedWithError(const WebSiteExportKWVError &error) = 0;
    virtual void uploadDidReachLevel(float level) = 0;
    virtual void uploadDidBeginLongTask() = 0;
    virtual void uploadDidEndLongTask() = 0;
    virtual void uploadDidReachProgressInformativeText(const QString &text) = 0;
    virtual void uploadDidReachProgressTextUnderIndicator(const QString &text) = 0;
    virtual void uploadedTree(const QString &treeName) = 0;
    virtual void receivedServerError(const WebSiteExportKWVError &error) = 0;
    virtual void receivedClientError(const WebSiteExportKWVError &error) = 0;
    virtual void receivedUnknownError(const WebSiteExportKWVError &error) = 0;
    virtual void receivedConnectionError(const WebSiteExportKWVError &error) = 0;
    virtual QString packageDatabaseIdentifier() const = 0;
};
