#pragma once

#include <QObject>
#include <QPointer>

class QListWidget;
class QWidget;

// The welcome window: the application's window for the time when no database is open. There is one
// controller for the whole run; the window is built each time it opens and thrown away when it
// closes.
//
// This first form lists the databases of the databases folder and offers Quit; the tiles, banner,
// bottom bar and their actions replace it when they arrive. The document controller reaches the
// window only through open, close, window and manageBackups.
class WelcomeWindowController : public QObject
{
    Q_OBJECT
public:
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
    // Opens the window when it is not open; the backup manager on it follows with the backups.
    virtual void manageBackups(QObject *sender);

private:
    void buildWindow();
    void reloadDatabases();

    QPointer<QWidget> m_window;
    QPointer<QListWidget> m_databasesList;
};
