#pragma once

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseIconTitleFileView.h"
#include "app/MainWindow/CustomSaveSheetController.h"

#include <QPointer>

class BaseFloatingWidget;
class DatabasesManagerDatabaseInfo;
class QMessageBox;
class QProgressBar;

// The tile of one database: its icon, name and date of the last change, a bar while it transfers,
// and the actions on the database (open, rename, delete, the cloud moves). One click shows the
// database's popover half a second later, unless a double click opens the database first.
class WelcomeWindowDatabasesDatabaseFileView : public WelcomeWindowDatabasesBaseIconTitleFileView,
                                               public CustomSaveSheetControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int popoverDelayMilliseconds = 500;

    WelcomeWindowDatabasesDatabaseFileView(const QRect &frame, DatabasesManagerDatabaseInfo *databaseInfo,
        WelcomeWindowDatabasesView *databasesView);
    ~WelcomeWindowDatabasesDatabaseFileView() override;

    // The info the tile was made with; none once the databases manager has let the database go.
    DatabasesManagerDatabaseInfo *databaseInfo() const;
    QProgressBar *progressIndicator() const { return m_progressIndicator; }

    QString identifier() const override { return m_identifier; }
    QDateTime dateForSorting() const override;
    qreal iconScaling() const override;
    void update() override;
    void didClickView() override;
    void didDoubleClickView() override;
    void delayedOpenWidget();
    // The popover shown last, while it is open.
    BaseFloatingWidget *currentWidget() const;
    // The alert or sheet the last action is waiting on, while it is open.
    QWidget *currentAlert() const;

    // Actions; the sender is the control that asked (unused but kept for the callers' sake).
    void open(QObject *sender = nullptr);
    void rename(QObject *sender = nullptr);
    void saveChanges(CustomSaveSheetController *sheet) override;
    void deleteDatabase(QObject *sender = nullptr);
    void enableCloudKit(QObject *sender = nullptr);
    void detachFromCloudKit(QObject *sender = nullptr);
    void downloadFromCloudKit(QObject *sender = nullptr);
    void deleteOnCloudKitButKeepLocalCopy(QObject *sender = nullptr);
    void moveFromiCloud(QObject *sender = nullptr);
    void moveToiCloud(QObject *sender = nullptr);

    // The date line of a modification date: relative for today and yesterday, else short.
    static QString dateLineForDate(const QDateTime &date);

    void layoutTile() override;

private:
    QMessageBox *showAlert(const char *objectName, const QImage &icon, const QString &message,
        const QString &informative, const QStringList &buttons, std::function<void(int)> completion);
    void cloudNotAvailable();
    // Deletes the tree's copy on the server (with a progress sheet), then detaches the local copy
    // when asked and calls then; a refusal is shown and changes nothing here.
    void removeOnServer(
        bool detachLocalCopy, std::function<void(WelcomeWindowDatabasesDatabaseFileView *tile)> then = {});
    void pauseList();
    QImage tileIcon() const;

    QPointer<DatabasesManagerDatabaseInfo> m_databaseInfo;
    QString m_identifier;
    QString m_url;
    QProgressBar *m_progressIndicator;
    QPointer<BaseFloatingWidget> m_widget;
    QPointer<QWidget> m_alert;
    QPointer<CustomSaveSheetController> m_renameSheet;
    QDateTime m_lastDatabaseChangeDateForUpdate;
    bool m_lastDatabaseWasInICloud = false;
    bool m_lastDatabaseWasInCloudKit = false;
    bool m_lastDatabaseIsReadOnly = false;
};
