#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QPointer>

class DatabasesManagerDatabaseInfo;
class QPushButton;
class WelcomeWindowDatabasesDatabaseFileView;

// The popover of a family tree that is on the cloud account's server but not on this computer:
// download it or delete it. Both are the tile's actions; the popover closes at once and the tile's
// own confirmation or progress follows on the welcome window.
class WelcomeWindowDatabasesCloudKitAvailableFileWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindowDatabasesCloudKitAvailableFileWidget(
        WelcomeWindowDatabasesDatabaseFileView *fileView);

    WelcomeWindowDatabasesDatabaseFileView *fileView() const { return m_fileView; }
    DatabasesManagerDatabaseInfo *databaseInfo() const;
    QPushButton *downloadButton() const { return m_downloadButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

    void download(QObject *sender = nullptr);
    void deleteDatabase(QObject *sender = nullptr);

private:
    QPointer<WelcomeWindowDatabasesDatabaseFileView> m_fileView;
    QPointer<DatabasesManagerDatabaseInfo> m_databaseInfo;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
