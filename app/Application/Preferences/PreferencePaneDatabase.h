#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QPointer>

#include <QFileDialog>
#include <QLineEdit>

// The databases preferences: the folder that holds the databases, shown, chosen (moving the
// databases there or leaving them where they are) or set back to the standard folder. Both changes
// are refused while a database is open. The chosen folder is kept as its path under
// "databaseFolderBookmarkData" and made the databases folder again at the next launch.
class PreferencePaneDatabase : public BRPreferencePane
{
    Q_OBJECT
    Q_PROPERTY(QLineEdit *currentDatabasePath READ currentDatabasePath WRITE setCurrentDatabasePath)
public:
    PreferencePaneDatabase();
    ~PreferencePaneDatabase() override;

    // Makes the databases folder the user chose at an earlier run the databases folder of this run,
    // before any database opens. A folder that is gone or cannot be used makes the user choose it
    // again; declining goes back to the standard folder.
    static void restoreCustomDatabasePath();

    void selectCustomDatabasePath(QObject *sender);
    void resetCustomDatabasePath(QObject *sender);
    // The end of the folder panel (QDialog::Accepted for a chosen folder).
    void selectCustomDatabasePathDidEnd(QFileDialog *panel, int returnCode);
    // Tells the user and answers true when a database is open.
    bool checkIfDatabasesAreOpenAndAlertIfOpen();
    void update() override;

    QLineEdit *currentDatabasePath() const { return m_currentDatabasePath; }
    void setCurrentDatabasePath(QLineEdit *field) { m_currentDatabasePath = field; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    static void storeChosenFolder(const QString &path);

    QPointer<QLineEdit> m_currentDatabasePath;
};
