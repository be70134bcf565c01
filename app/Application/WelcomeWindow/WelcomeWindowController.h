#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QScrollArea;
class QWidget;
class WelcomeWindowBottomBarView;
class WelcomeWindowDatabasesSpinner;
class WelcomeWindowDatabasesView;
class WelcomeWindowTitleContainerView;

// The welcome window: the application's window for the time when no database is open, with the
// banner, the list of databases and a bottom bar. There is one controller for the whole run; the
// window is built each time it opens and thrown away when it closes, while the list of databases
// lives with the controller and moves into each new window.
class WelcomeWindowController : public QObject
{
    Q_OBJECT
public:
    // The user default that says the user subscribed to the newsletter.
    static constexpr char hasAlreadySubscribedToNewsletterKey[] = "hasAlreadySubscribedToNewsletter";

    static WelcomeWindowController *sharedWelcomeWindowController();
    // Puts controller in the place of the shared one (tests; the caller keeps it). None restores
    // the standard controller.
    static void setSharedWelcomeWindowController(WelcomeWindowController *controller);

    WelcomeWindowController();
    ~WelcomeWindowController() override;

    // Builds the window when it is not built, shows it and makes it active.
    virtual void open();
    // Closes the window at once.
    virtual void close();
    // The window, or none while it is closed.
    virtual QWidget *window() const;
    bool isOpen() const;
    // Opens the window when it is not open, then the backup manager on it.
    virtual void manageBackups(QObject *sender);

    void importGEDCOMFile();
    void quit();
    void openUserGuide();
    void showNewsletterSubscriptionSheet();
    static bool hasAlreadySubscribedToNewsletter();

    // Sheets on the welcome window come out below the banner.
    QRect windowWillPositionSheetUsingRect(const QRect &rect) const;

    WelcomeWindowDatabasesView *databasesView() const { return m_databasesView; }
    WelcomeWindowTitleContainerView *titleContainerView() const;
    WelcomeWindowBottomBarView *bottomBarView() const;
    QScrollArea *databasesViewScrollView() const;
    QWidget *newsletterSubscriptionButton() const { return m_newsletterSubscriptionButton; }
    QRect lastUsedWindowFrame() const { return m_lastUsedWindowFrame; }
    bool didShowNewsletterSheet() const { return m_didShowNewsletterSheet; }

    void databasesChangedNotification();
    void windowWillClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();

    QPointer<QWidget> m_window;
    WelcomeWindowDatabasesView *m_databasesView;
    QPointer<WelcomeWindowTitleContainerView> m_titleContainerView;
    QPointer<WelcomeWindowBottomBarView> m_bottomBarView;
    QPointer<QScrollArea> m_databasesViewScrollView;
    QPointer<QWidget> m_newsletterSubscriptionButton;
    QPointer<WelcomeWindowDatabasesSpinner> m_cloudKitProgressIndicator;
    QRect m_lastUsedWindowFrame;
    bool m_didShowNewsletterSheet = false;
};
