#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Packages/PackageFileVersions.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Before a package of the cloud drive with conflicting versions opens: its current version and
// the versions other computers saved from a revision already replaced. Keep Selected makes the
// chosen version the package and clears the others (result 1: the database opens); Keep All saves
// each conflicting version as a database of its own in the databases folder, named after the
// computer that saved it, and clears the conflict (result 0: nothing opens).
//
// A copy that fails stops the action before any version is resolved or removed, and the sheet
// shows why: no version is lost.
class iCloudConflictsSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit iCloudConflictsSheet(const QString &conflictedURL, QObject *parent = nullptr);

    QString conflictedURL() const { return m_conflictedURL; }
    const QList<PackageFileVersion> &allConflicts() const { return m_allConflicts; }
    PackageFileVersion currentVersion() const { return m_currentVersion; }
    QTableWidget *conflictsTableView() const { return m_table; }
    QPushButton *resolveButton() const { return m_resolveButton; }
    QPushButton *keepAllButton() const { return m_keepAllButton; }
    QLabel *errorLabel() const { return m_errorLabel; }

    // The name the copy of a version saved on computer takes in folder: "<name> <computer>", then
    // "<name> <computer> 1", " 2"… (the computer's name made safe as a file name).
    static QString pathForCopyOfVersion(
        const QString &folder, const QString &packageName, const QString &computer);

    void resolveConflict(QObject *sender = nullptr);
    void keepAllVersions(QObject *sender = nullptr);

    QString titleForHeader() const override;
    void sheetWillAppear() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    PackageFileVersion selectedVersion() const;
    void showError(const Message &error);
    // Resolves every unresolved version and removes the others but keep; answers the first failure.
    Message clearConflict(const PackageFileVersion &keep);

    QString m_conflictedURL;
    QList<PackageFileVersion> m_allConflicts;
    PackageFileVersion m_currentVersion;
    QPointer<QTableWidget> m_table;
    QPointer<QPushButton> m_resolveButton;
    QPointer<QPushButton> m_keepAllButton;
    QPointer<QLabel> m_errorLabel;
};
