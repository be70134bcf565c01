#include "app/Application/Menus/MainMenu.h"

#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/Menus/NavigationMenuController.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Registry/PaneCategory.h"

#include "platform/Widgets/ResponderChain.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString action(const char *name)
{
    return QString::fromLatin1(name);
}

QMenu *addMenu(QMenuBar *bar, const char *titleKey, const char *objectName)
{
    QMenu *menu = bar->addMenu(text(titleKey));
    menu->setObjectName(QString::fromLatin1(objectName));
    ResponderChain::validateWhenShown(menu);
    return menu;
}

// Keeps a registry copy for the navigation menu of a window made without a document controller.
class MainMenu_Registry : public QObject
{
public:
    MainMenu_Registry(const PaneCategoryList &categories, QObject *parent)
        : QObject(parent)
        , categories(categories)
    {
    }
    PaneCategoryList categories;
};

void fillNavigationMenu(QMenu *menu, QWidget *window)
{
    MyDocumentController *documents = MyDocumentController::sharedDocumentController();
    const NavigationMenuController *navigation = documents ? documents->navigationMenuController() : nullptr;
    if (navigation && !navigation->paneCategoriesForKeyboardNavigation().isEmpty()) {
        NavigationMenuController::rebuildNavigationMenu(
            menu, navigation->paneCategoriesForKeyboardNavigation());
    } else {
        auto *registry = new MainMenu_Registry(
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr), menu);
        NavigationMenuController::rebuildNavigationMenu(menu, registry->categories);
    }
    NavigationMenuController::updateShortcutsOfMenuForWindow(menu, window);
}
} // namespace

QMenuBar *MainMenu::installInWindow(QWidget *window)
{
    if (!window)
        return nullptr;
    if (QMenuBar *existing =
            window->findChild<QMenuBar *>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly))
        return existing;
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = addMenu(bar, "_MainMenu_FileMenu", "FileMenu");
    ResponderChain::addAction(
        file, text("_MainMenu_NewDatabase"), action(newDocumentAction), QKeySequence::New);
    ResponderChain::addAction(
        file, text("_MainMenu_OpenDatabase"), action(openDocumentAction), QKeySequence::Open);
    ResponderChain::addAction(file, text("_MainMenu_ImportGedcom"), action(importGedcomFileAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    ResponderChain::addAction(file, text("_MainMenu_AddGedcom"), action(addGedcomFileAction));
    ResponderChain::addAction(file, text("_MainMenu_MergeGedcom"), action(mergeGedcomFileAction));
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_Close"), action(performCloseAction), QKeySequence::Close);
    ResponderChain::addAction(file, text("_MainMenu_Save"), action(saveDocumentAction), QKeySequence::Save);
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_ExportGedcom"), action(exportGedcomFileAction));
    ResponderChain::addAction(file, text("_MainMenu_ExportCopy"), action(exportKWVAction));
    ResponderChain::addAction(file, text("_MainMenu_CreateBackup"), action(createBackupAction));
    ResponderChain::addAction(file, text("_MainMenu_ResetCloudKit"), action(hardResetCloudTreeAction));
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_PageSetup"), action(runPageLayoutAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    ResponderChain::addAction(
        file, text("_MainMenu_Print"), action(printDocumentAction), QKeySequence::Print);
    file->addSeparator();
    ResponderChain::addAction(file, text("_MainMenu_Quit"), action(terminateAction), QKeySequence::Quit);

    QMenu *edit = addMenu(bar, "_MainMenu_EditMenu", "EditMenu");
    ResponderChain::addAction(edit, text("_MainMenu_Undo"), action(undoAction), QKeySequence::Undo);
    ResponderChain::addAction(edit, text("_MainMenu_Redo"), action(redoAction), QKeySequence::Redo);
    edit->addSeparator();
    ResponderChain::addAction(edit, text("_MainMenu_Cut"), action(cutAction), QKeySequence::Cut);
    ResponderChain::addAction(edit, text("_MainMenu_Copy"), action(copyAction), QKeySequence::Copy);
    ResponderChain::addAction(edit, text("_MainMenu_Paste"), action(pasteAction), QKeySequence::Paste);
    ResponderChain::addAction(edit, text("_MainMenu_Delete"), action(deleteAction));
    ResponderChain::addAction(
        edit, text("_MainMenu_SelectAll"), action(selectAllAction), QKeySequence::SelectAll);
    edit->addSeparator();
    ResponderChain::addAction(
        edit, text("_MainMenu_Search"), action(performSearchAction), QKeySequence::Find);
    ResponderChain::addAction(
        edit, text("_MainMenu_SearchAndReplace"), action(openSearchAndReplaceSheetAction));
    ResponderChain::addAction(edit, text("_MainMenu_EditLabels"), action(openEditLabelsSheetAction));
    ResponderChain::addAction(
        edit, text("_MainMenu_EditSourceRepositories"), action(openEditSourceRepositoriesSheetAction));
    QMenu *types = edit->addMenu(text("_MainMenu_EditConclusionTypes"));
    types->setObjectName(QStringLiteral("EditConclusionTypesMenu"));
    ResponderChain::validateWhenShown(types);
    ResponderChain::addAction(
        types, text("_MainMenu_EditPersonEventTypes"), action(editPersonEventTypesAction));
    ResponderChain::addAction(
        types, text("_MainMenu_EditFamilyEventTypes"), action(editFamilyEventTypesAction));
    ResponderChain::addAction(
        types, text("_MainMenu_EditPersonFactTypes"), action(editPersonFactTypesAction));
    ResponderChain::addAction(edit, text("_MainMenu_FindMissingCoordinates"),
        action(openFindMissingCoordinatesForPlacesSheetAction));
    ResponderChain::addAction(edit, text("_MainMenu_MergeDatabases"), action(openMergeSheetAction));
    ResponderChain::addAction(edit, text("_MainMenu_MergePersons"), action(openMergePersonsSheetAction));
    ResponderChain::addAction(edit, text("_MainMenu_AddressBookImport"), action(openAdressBookImportAction));
    ResponderChain::addAction(
        edit, text("_MainMenu_SlideshowConfiguration"), action(showSlideshowConfigurationSheetAction));
    ResponderChain::addAction(edit, text("_MainMenu_ResetKekuleNumbers"), action(resetKekuleNumbersAction));
    edit->addSeparator();
    ResponderChain::addAction(
        edit, text("_MainMenu_Preferences"), action(showPreferencesAction), QKeySequence::Preferences);

    QMenu *view = addMenu(bar, "_MainMenu_ViewMenu", "ViewMenu");
    ResponderChain::addAction(view, text("_MainMenu_Back"),
        QString::fromLatin1(MainWindowKeys::GoBackInHistoryAction), QKeySequence::Back);
    ResponderChain::addAction(view, text("_MainMenu_Forward"),
        QString::fromLatin1(MainWindowKeys::GoForwardInHistoryAction), QKeySequence::Forward);
    ResponderChain::addAction(view, text("_MainMenu_ClosePane"),
        QString::fromLatin1(MainWindowKeys::CloseCurrentPaneAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));

    QMenu *navigation = addMenu(bar, "_MainMenu_NavigationMenu", "NavigationMenu");
    fillNavigationMenu(navigation, window);

    QMenu *windows = addMenu(bar, "_MainMenu_WindowMenu", "WindowMenu");
    ResponderChain::addAction(windows, text("_MainMenu_Minimize"), action(performMiniaturizeAction),
        QKeySequence(Qt::CTRL | Qt::Key_M));
    windows->addSeparator();
    ResponderChain::addAction(windows, text("_MainMenu_ShowWelcomeWindow"), action(showStartupWindowAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    ResponderChain::addAction(windows, text("_MainMenu_ShowObjectLists"), action(showObjectListsAction),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));

    QMenu *help = addMenu(bar, "_MainMenu_HelpMenu", "HelpMenu");
    ResponderChain::addAction(
        help, text("_MainMenu_QuickstartGuide"), action(showHelpAction), QKeySequence::HelpContents);
    ResponderChain::addAction(help, text("_MainMenu_VideoTutorials"), action(openVideoTutorialsAction));
    ResponderChain::addAction(help, text("_MainMenu_FAQs"), action(openFAQsAction));
    ResponderChain::addAction(help, text("_MainMenu_SendFeedback"), action(sendFeedbackAction));
    help->addSeparator();
    ResponderChain::addAction(help, text("_MainMenu_BackupManager"), action(showBackupManagerAction));

    if (auto *main = qobject_cast<QMainWindow *>(window))
        main->setMenuBar(bar);
    else if (window->layout())
        window->layout()->setMenuBar(bar);
    return bar;
}
