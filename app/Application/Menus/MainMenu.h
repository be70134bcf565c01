#pragma once

#include <QList>

class QMenuBar;
struct CommandItem;
class QWidget;

// The menu bar every window of the program carries: File, Edit, View, the navigation menu, Window and
// Help. Each item sends its action through the responder chain of its window and is enabled as the
// chain answers when its menu opens, so a pane answers a command by implementing it. An item's title
// and shortcut are those of its command's row in the table of the document, of the document
// controller, or of the commands each window answers itself.
class MainMenu
{
public:
    MainMenu() = delete;

    // Action names of the items.
    static constexpr char newDocumentAction[] = "newDocument:";
    static constexpr char openDocumentAction[] = "openDocument:";
    static constexpr char importGedcomFileAction[] = "importGedcomFile:";
    static constexpr char performCloseAction[] = "performClose:";
    static constexpr char saveDocumentAction[] = "saveDocument:";
    static constexpr char exportKWVAction[] = "exportKWV:";
    static constexpr char createBackupAction[] = "createBackup:";
    static constexpr char exportGedcomFileAction[] = "exportGedcomFile:";
    static constexpr char addGedcomFileAction[] = "addGedcomFile:";
    static constexpr char mergeGedcomFileAction[] = "mergeGedcomFile:";
    static constexpr char resetKekuleNumbersAction[] = "resetKekuleNumbers:";
    static constexpr char setKekuleNumberAction[] = "setKekuleNumber:";
    static constexpr char hardResetCloudTreeAction[] = "hardResetCloudTree:";
    static constexpr char openSharedTreeAction[] = "openSharedTree:";
    static constexpr char performSearchAction[] = "performSearch:";
    static constexpr char openEditLabelsSheetAction[] = "openEditLabelsSheet:";
    static constexpr char openEditSourceRepositoriesSheetAction[] = "openEditSourceRepositoriesSheet:";
    // The event and fact types of one kind.
    static constexpr char editPersonEventTypesAction[] = "editPersonEventTypes:";
    static constexpr char editFamilyEventTypesAction[] = "editFamilyEventTypes:";
    static constexpr char editPersonFactTypesAction[] = "editPersonFactTypes:";
    static constexpr char openFindMissingCoordinatesForPlacesSheetAction[] =
        "openFindMissingCoordinatesForPlacesSheet:";
    static constexpr char openAdressBookImportAction[] = "openAdressBookImport:";
    static constexpr char openMergeSheetAction[] = "openMergeSheet:";
    static constexpr char openSearchAndReplaceSheetAction[] = "openSearchAndReplaceSheet:";
    static constexpr char showSlideshowConfigurationSheetAction[] = "showSlideshowConfigurationSheet:";
    static constexpr char openMergePersonsSheetAction[] = "openMergePersonsSheet:";
    static constexpr char runPageLayoutAction[] = "runPageLayout:";
    static constexpr char printDocumentAction[] = "printDocument:";
    static constexpr char terminateAction[] = "terminate:";
    static constexpr char undoAction[] = "undo:";
    static constexpr char redoAction[] = "redo:";
    static constexpr char cutAction[] = "cut:";
    static constexpr char copyAction[] = "copy:";
    static constexpr char pasteAction[] = "paste:";
    static constexpr char deleteAction[] = "delete:";
    static constexpr char selectAllAction[] = "selectAll:";
    static constexpr char showPreferencesAction[] = "showPreferences:";
    static constexpr char performMiniaturizeAction[] = "performMiniaturize:";
    static constexpr char showStartupWindowAction[] = "showStartupWindow:";
    static constexpr char showObjectListsAction[] = "showObjectLists:";
    static constexpr char showHelpAction[] = "showHelp:";
    static constexpr char openVideoTutorialsAction[] = "openVideoTutorials:";
    static constexpr char openFAQsAction[] = "openFAQs:";
    static constexpr char sendFeedbackAction[] = "sendFeedback:";
    static constexpr char showBackupManagerAction[] = "showBackupManager:";

    // Every row the menus read, from all the tables.
    static QList<CommandItem> commandItems();

    // Gives window its menu bar (once): a main window's own, or the top of a plain window's layout.
    static QMenuBar *installInWindow(QWidget *window);
};
