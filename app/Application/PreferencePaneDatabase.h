#pragma once

// The databases preferences: the folder that holds the databases. So far only the restoring of a
// folder the user chose at an earlier run; the pane itself arrives with the preference panes.
class PreferencePaneDatabase
{
public:
    PreferencePaneDatabase() = delete;

    // Makes the databases folder the user chose (stored under "databaseFolderBookmarkData") the
    // databases folder of this run. A folder that is gone leaves the standard folder for this run and
    // keeps the setting, so the user can choose again.
    static void restoreCustomDatabasePath();
};
