#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// One tree hosted on the account's web space, as the list of trees reads it from the tree's own
// description file. The folder is where the tree lies on the server (its name, or random letters
// for a hidden tree); the name is what the user sees and what every request names it by.
class WebSiteExportKWVTreeObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString treeName READ treeName CONSTANT)
    Q_PROPERTY(int status READ status CONSTANT)
    Q_PROPERTY(bool isPublic READ isPublic CONSTANT)
public:
    explicit WebSiteExportKWVTreeObject(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QString treeName() const { return m_treeName; }
    void setTreeName(const QString &name) { m_treeName = name; }
    // 1 once a site has been uploaded whole, 0 while the tree waits for its first (or next) upload.
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    bool isFromSameDatabase() const { return m_fromSameDatabase; }
    void setFromSameDatabase(bool same) { m_fromSameDatabase = same; }
    // The hosted files are encrypted. The password itself is never held here: treePassword only
    // tells whether one is set (a placeholder, or null without one).
    bool isProtected() const { return m_protected; }
    void setProtected(bool on) { m_protected = on; }
    QString treePassword() const { return m_protected ? QStringLiteral("********") : QString(); }
    bool isPublic() const { return m_public; }
    void setPublic(bool on) { m_public = on; }
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString &folder) { m_folderName = folder; }
    // Drawn once when the tree is registered: the tree's password is kept under it.
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString databaseIdentifier() const { return m_databaseIdentifier; }
    void setDatabaseIdentifier(const QString &identifier) { m_databaseIdentifier = identifier; }

    // The tree as the web-site pane carries it while the site is designed (plain values, so the
    // description keeps it whatever becomes of the list it came from).
    QVariantMap toMap() const
    {
        return {{QStringLiteral("treeName"), m_treeName}, {QStringLiteral("status"), m_status},
            {QStringLiteral("folderName"), m_folderName}, {QStringLiteral("identifier"), m_identifier},
            {QStringLiteral("isPublic"), m_public}, {QStringLiteral("isProtected"), m_protected},
            {QStringLiteral("isFromSameDatabase"), m_fromSameDatabase},
            {QStringLiteral("databaseIdentifier"), m_databaseIdentifier}};
    }
    void setFromMap(const QVariantMap &map)
    {
        m_treeName = map.value(QStringLiteral("treeName")).toString();
        m_status = map.value(QStringLiteral("status")).toInt();
        m_folderName = map.value(QStringLiteral("folderName")).toString();
        m_identifier = map.value(QStringLiteral("identifier")).toString();
        m_public = map.value(QStringLiteral("isPublic"), true).toBool();
        m_protected = map.value(QStringLiteral("isProtected")).toBool();
        m_fromSameDatabase = map.value(QStringLiteral("isFromSameDatabase")).toBool();
        m_databaseIdentifier = map.value(QStringLiteral("databaseIdentifier")).toString();
    }

private:
    QString m_treeName;
    QString m_folderName;
    QString m_databaseIdentifier;
    QString m_identifier;
    int m_status = 0;
    bool m_fromSameDatabase = false;
    bool m_protected = false;
    bool m_public = true;
};
