#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QPointer>

class DatabasesManagerDatabaseInfo;
class QLabel;
class QPushButton;
class WelcomeWindowDatabasesDatabaseFileView;
class WelcomeWindowDatabasesSpinner;

// The popover of a database tile: how many persons and families the database holds and how large
// it is, buttons to open, rename and delete it, and the panel of where it lives (on this computer,
// synchronised with the cloud, its cloud copy gone, or in the cloud drive). It only shows and
// forwards: every action is the tile's.
class WelcomeWindowDatabasesDatabaseFileWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindowDatabasesDatabaseFileWidget(WelcomeWindowDatabasesDatabaseFileView *fileView);
    ~WelcomeWindowDatabasesDatabaseFileWidget() override;

    void nibDidLoad() override;

    void open();
    void rename();
    void deleteDatabase();
    void enableCloudKit();
    void moveToiCloud();
    void deleteOnCloudKitButKeepLocalCopy();
    void detachFromCloudKit();
    void moveFromiCloud();
    void revealInFinder();

    QLabel *personsCount() const { return m_personsCount; }
    QLabel *familiesCount() const { return m_familiesCount; }
    QLabel *size() const { return m_size; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *openButton() const { return m_openButton; }
    QPushButton *renameButton() const { return m_renameButton; }
    QPushButton *enableCloudKitButton() const { return m_enableCloudKitButton; }
    QLabel *cloudKitNotAvailableReasonLabel() const { return m_reasonLabel; }
    QPushButton *moveToiCloudButton() const { return m_moveToiCloudButton; }
    QLabel *iCloudStatus() const { return m_iCloudStatus; }
    QWidget *currentTopView() const { return m_currentTopView; }
    QWidget *localTreeView() const { return m_localTreeView; }

    // The size of a package as the popover shows it.
    static QString formattedByteSize(qint64 bytes);

private:
    QWidget *buildContent();
    void chooseTopView();
    void updateICloudStatus();
    void updateSyncPanel();
    void showTopViewSpinner();

    QPointer<WelcomeWindowDatabasesDatabaseFileView> m_fileView;
    QPointer<DatabasesManagerDatabaseInfo> m_databaseInfo;
    QList<int> m_observations;
    QPointer<QWidget> m_currentTopView;
    QWidget *m_topViewContainerView = nullptr;
    WelcomeWindowDatabasesSpinner *m_topViewProgressIndicator = nullptr;
    QLabel *m_personsCount = nullptr;
    QLabel *m_familiesCount = nullptr;
    QLabel *m_size = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QWidget *m_localTreeView = nullptr;
    QPushButton *m_enableCloudKitButton = nullptr;
    QLabel *m_reasonLabel = nullptr;
    QPushButton *m_moveToiCloudButton = nullptr;
    QLabel *m_moveToiCloudDescription = nullptr;
    QWidget *m_onCloudKitTreeView = nullptr;
    QLabel *m_syncMessage = nullptr;
    QPushButton *m_disableCloudKitButton = nullptr;
    QWidget *m_goneOnCloudKitTreeView = nullptr;
    QWidget *m_oniCloudView = nullptr;
    QLabel *m_iCloudStatus = nullptr;
};
