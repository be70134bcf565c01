#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDelegate.h"

#include <QPointer>
#include <QWidget>

class MainWindowToolbarCloudControl;
class MainWindowToolbarCloudControlWidgetBaseContentView;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// The cloud popover of the toolbar's cloud control: what can be done with the database's copy on
// the server in its present state. It shows one content view, chosen by the sync handler's state,
// and swaps it (resizing the popover) whenever the state calls for another one while it is open.
class MainWindowToolbarCloudControlWidget : public BaseFloatingWidget,
                                            public CloudKitCoordinatorDatabaseHandlerDelegate
{
    Q_OBJECT
public:
    enum ContentKind : int {
        NoContent,
        CloudKit,
        ICloud,
        Enable,
        NeedToSaveFirst,
        GoneOnCloudKit,
        DifferentAccount
    };

    explicit MainWindowToolbarCloudControlWidget(MainWindowToolbarCloudControl *cloudControl);
    ~MainWindowToolbarCloudControlWidget() override;

    MainWindowToolbarCloudControl *cloudControl() const { return m_cloudControl; }
    CloudKitCoordinatorDatabaseHandler *cloudKitDatabaseHandler() const { return m_handler; }
    MainWindowToolbarCloudControlWidgetBaseContentView *currentContentView() const
    {
        return m_currentContentView;
    }

    // The kind the handler's state selects.
    ContentKind contentKindForCurrentState() const;
    void updateContentView();
    void switchToContentKind(ContentKind kind);

    void nibDidLoad() override;
    void widgetWillClose() override;
    void cloudKitCoordinatorDatabaseHandlerDidChangeState(CloudKitCoordinatorDatabaseHandler *) override;

private:
    QPointer<MainWindowToolbarCloudControl> m_cloudControl;
    QPointer<CloudKitCoordinatorDatabaseHandler> m_handler;
    QWidget *m_container = nullptr;
    QPointer<MainWindowToolbarCloudControlWidgetBaseContentView> m_currentContentView;
};

// The base of the popover's content views: a fixed-size view that knows its popover.
class MainWindowToolbarCloudControlWidgetBaseContentView : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetBaseContentView(MainWindowToolbarCloudControlWidget *widget);
    virtual MainWindowToolbarCloudControlWidget::ContentKind kind() const = 0;
    virtual void teardown() { m_widget = nullptr; }
    virtual void update() { }
    MainWindowToolbarCloudControlWidget *widget() const { return m_widget; }
    CloudKitCoordinatorDatabaseHandler *handler() const;
    // Fixes the view's size to what its content needs at the popover's width.
    void finish();

protected:
    // The logo, a title and a text over the buttons every kind lays out the same way.
    QLabel *addLogo(const char *imageName = "CloudKitLogoLarge");
    QLabel *addText(const QString &text, const char *objectName = nullptr, bool title = false);
    QPushButton *addButton(const QString &title, const char *objectName);

private:
    QPointer<MainWindowToolbarCloudControlWidget> m_widget;
};

// The database is synchronised: sync or cancel, delete the server's copy, repair (with Ctrl held),
// and the sharing buttons that this server's interface does not offer.
class MainWindowToolbarCloudControlWidgetCloudKitContentView
    : public MainWindowToolbarCloudControlWidgetBaseContentView,
      public CloudKitCoordinatorDatabaseHandlerDelegate
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetCloudKitContentView(
        MainWindowToolbarCloudControlWidget *widget);
    ~MainWindowToolbarCloudControlWidgetCloudKitContentView() override;
    MainWindowToolbarCloudControlWidget::ContentKind kind() const override
    {
        return MainWindowToolbarCloudControlWidget::CloudKit;
    }
    void teardown() override;
    void update() override;
    void cloudKitCoordinatorDatabaseHandlerDidChangeState(CloudKitCoordinatorDatabaseHandler *) override
    {
        update();
    }

    void sync();
    void cancel();
    void deleteOnCloudKit();
    // The share sheet, or the sharing limits, as a sheet on the control's window.
    void openSheetOnControlWindow(bool limits);
    void enterRepairMode(int mode);

    QPushButton *syncButton() const { return m_syncButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *displaySharingLimitsButton() const { return m_limitsButton; }
    QPushButton *deleteOnCloudKitButton() const { return m_deleteButton; }
    QToolButton *repairPopupButton() const { return m_repairButton; }
    QLabel *syncStateMessage() const { return m_syncStateMessage; }
    QLabel *shareSubtitleLabel() const { return m_shareSubtitle; }
    QProgressBar *syncProgressIndicator() const { return m_progress; }

private:
    QPointer<CloudKitCoordinatorDatabaseHandler> m_handler;
    QPushButton *m_syncButton = nullptr;
    QPushButton *m_shareButton = nullptr;
    QLabel *m_shareSubtitle = nullptr;
    QPushButton *m_limitsButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QToolButton *m_repairButton = nullptr;
    QLabel *m_syncStateMessage = nullptr;
    QProgressBar *m_progress = nullptr;
};

// Synchronisation is off: turn it on (or learn why it cannot be).
class MainWindowToolbarCloudControlWidgetEnableContentView
    : public MainWindowToolbarCloudControlWidgetBaseContentView,
      public CloudKitCoordinatorDelegate
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetEnableContentView(
        MainWindowToolbarCloudControlWidget *widget);
    ~MainWindowToolbarCloudControlWidgetEnableContentView() override;
    MainWindowToolbarCloudControlWidget::ContentKind kind() const override
    {
        return MainWindowToolbarCloudControlWidget::Enable;
    }
    void teardown() override;
    void update() override;
    void cloudKitAccountStatusHasChanged() override { update(); }
    void cloudKitZonesHaveChanged() override { update(); }
    void enableCloudKit();
    void moveToiCloudDrive();

    QPushButton *enableCloudKitButton() const { return m_enableButton; }
    QPushButton *moveToICloudDriveButton() const { return m_moveButton; }
    QLabel *cloudKitBelowLogoMessage() const { return m_message; }
    // Why the move button is off (or why the last move failed).
    QLabel *moveToICloudDriveMessage() const { return m_moveMessage; }

private:
    bool m_registered = false;
    QPushButton *m_enableButton = nullptr;
    QPushButton *m_moveButton = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_moveMessage = nullptr;
    QString m_moveError;
};

// The database lies in the cloud drive: how far its transfer is, moving it out, or syncing it
// record by record instead.
class MainWindowToolbarCloudControlWidgetiCloudContentView
    : public MainWindowToolbarCloudControlWidgetBaseContentView
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetiCloudContentView(
        MainWindowToolbarCloudControlWidget *widget);
    ~MainWindowToolbarCloudControlWidgetiCloudContentView() override;
    MainWindowToolbarCloudControlWidget::ContentKind kind() const override
    {
        return MainWindowToolbarCloudControlWidget::ICloud;
    }
    void teardown() override;
    void databaseManagerDatabasesChanged();
    void moveFromiCloud();
    void migrateToCloudKit();

    QLabel *iCloudDriveStatusLabel() const { return m_status; }
    QPushButton *moveFromiCloudButton() const { return m_moveFromButton; }
    QLabel *migrateToCloudKitLabel() const { return m_migrateLabel; }
    QPushButton *migrateToCloudKitButton() const { return m_migrateButton; }

private:
    QString packagePath() const;
    QLabel *m_status = nullptr;
    QPushButton *m_moveFromButton = nullptr;
    QLabel *m_migrateLabel = nullptr;
    QPushButton *m_migrateButton = nullptr;
    QLabel *m_error = nullptr;
};

// A database never saved cannot go to the server yet.
class MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView
    : public MainWindowToolbarCloudControlWidgetBaseContentView
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetNeedToSaveFirstContentView(
        MainWindowToolbarCloudControlWidget *widget);
    MainWindowToolbarCloudControlWidget::ContentKind kind() const override
    {
        return MainWindowToolbarCloudControlWidget::NeedToSaveFirst;
    }
};

// The server's copy is gone, or belongs to another account: the database can be detached from it.
class MainWindowToolbarCloudControlWidgetDetachContentView
    : public MainWindowToolbarCloudControlWidgetBaseContentView
{
    Q_OBJECT
public:
    MainWindowToolbarCloudControlWidgetDetachContentView(
        MainWindowToolbarCloudControlWidget *widget, const char *messageKey, const char *informativeKey);
    void detachOnCloudKit();
    QPushButton *detachButton() const { return m_detachButton; }

private:
    QPushButton *m_detachButton = nullptr;
};

class MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView
    : public MainWindowToolbarCloudControlWidgetDetachContentView
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetGoneOnCloudKitContentView(
        MainWindowToolbarCloudControlWidget *widget);
    MainWindowToolbarCloudControlWidget::ContentKind kind() const override
    {
        return MainWindowToolbarCloudControlWidget::GoneOnCloudKit;
    }
};

class MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView
    : public MainWindowToolbarCloudControlWidgetDetachContentView
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlWidgetDifferentAccountOnCloudKitContentView(
        MainWindowToolbarCloudControlWidget *widget);
    MainWindowToolbarCloudControlWidget::ContentKind kind() const override
    {
        return MainWindowToolbarCloudControlWidget::DifferentAccount;
    }
};
