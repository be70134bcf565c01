/*
 * Drives an open database through its menu bar, by direct calls and by handoff files, and checks
 * what the user would then see: enabled items, shortcuts, alerts, printed pages, changed persons
 * and new windows. A typical test opens a database under a name of its own, sends a menu's
 * aboutToShow so that its items are current, triggers one and waits for the dialog or alert by
 * object name. The panes and sheets defined here are created by class name through registries that
 * outlast a single test, so sheet registrations replaced by a test are saved first and restored at
 * its end.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Application/Menus/NavigationMenuController.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerWindow.h"
#include "app/MainWindow/PathPaneDeferedWindowController.h"

#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/BackupManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "app/Application/HandoffController.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserActivity.h"
#include "platform/Widgets/CommandTable.h"
#include "platform/Widgets/ResponderChain.h"

#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// The functions of category's submenu that carry a shortcut, as "identifier=shortcut".
QStringList shortcutsIn(QMenu *navigation, const QString &category)
{
    QStringList result;
    QMenu *submenu = navigation->findChild<QMenu *>(QStringLiteral("functions_") + category);
    // A submenu that is missing gives an empty list, the same as a submenu without shortcuts.
    for (QAction *item : submenu ? submenu->actions() : QList<QAction *>()) {
        // Dropping the first nine characters of the object name leaves the function's identifier,
        // so an entry reads like "identifier=Ctrl+1" and can be split again at the equals sign.
        if (!item->shortcut().isEmpty())
            result << item->objectName().mid(9) + QLatin1Char('=') + item->shortcut().toString();
    }
    return result;
}

// Builds a category with count functions. Category "C0" with two gets the identifiers "C00" and
// "C01"; their panes are called Pane0 and Pane1 in every category. With alternateAuxiliary set,
// the functions at odd positions are auxiliary and those at even positions are main ones.
std::shared_ptr<PaneCategory> categoryWithFunctions(
    const QString &identifier, int count, bool alternateAuxiliary)
{
    auto category = std::make_shared<PaneCategory>(identifier, Qt::red);
    category->setTitle(identifier);
    for (int i = 0; i < count; ++i) {
        auto *function = new PaneCategoryFunction(category.get());
        function->setFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("Pane%1").arg(i), nullptr));
        function->setFunctionIdentifier(identifier + QString::number(i));
        function->setIsAuxiliaryFunction(alternateAuxiliary && i % 2 == 1);
        category->addFunction(function);
    }
    return category;
}

// A pane that shows a tall text, so that what it prints spans more than the screen shows.
class PrintedTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    bool manuallyCreateContentView() override
    {
        m_view = new QLabel(QStringLiteral("Printed family page"));
        m_view->resize(400, 300);
        setContentView(m_view);
        return true;
    }
    // The label itself is what gets printed; before the content view has been made this is null.
    QObject *objectForPrinting() override { return m_view; }
    unsigned verticalPagination() const override { return m_vertical; }
    // The test sets this before printing: 1 fits the height to one page, 0 lets the label run over
    // as many pages as it needs.
    unsigned m_vertical = 1;
    QPointer<QLabel> m_view;
};

// The search function's pane, published with what it searches for.
class SearchPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Search")));
        return true;
    }
    // This and the next two are static, so they can be asked of the class before a pane exists.
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier() { return QStringLiteral("search"); }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *)
    {
        // Only the query "gone" is refused, standing for something that can no longer be shown;
        // any other value, or none, is accepted.
        return userInfo.value(QStringLiteral("query")) != QLatin1String("gone");
    }
    // What is published here is what updateWithHandoffUserInformation reads back, under the same
    // key, so a query survives the way through a file.
    QVariantMap handoffUserInformation() const override { return {{QStringLiteral("query"), query}}; }
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override
    {
        query = userInfo.value(QStringLiteral("query")).toString();
    }
    QString query;
};

// Leaves a package on disk whose metadata say that it is synced, making it with two persons if it
// is not there yet. A check that fails in here returns from this helper only, and the calling test
// goes on.
void makeSynced(const QString &path)
{
    if (!QFileInfo::exists(path))
        makePackage(path, 2);
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    QVERIFY(package->open());
    package->setMetadataValue(
        true, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled));
    QVERIFY(package->writeMetadataToPackage());
    // Gives the controller up again, so that the test which opens the package next begins with
    // what was written to disk.
    CoreDataPackageController::removePackageController(package);
}

// Writes an activity of the program's own type as JSON and returns its path. The same name writes
// over the earlier file, and the file is closed before the caller gets the path, so its content
// can be read at once.
QString writeActivity(const QVariantMap &userInfo, const QString &name)
{
    UserActivity activity(HandoffController::activityType());
    activity.setUserInfo(userInfo);
    const QString path =
        TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(activity.toJson());
    return path;
}

// A small GEDCOM file of two persons.
QString writeGedcom(const QString &name)
{
    const QString path =
        TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".ged");
    // If the file cannot be written the path is returned all the same, and the import that follows
    // then fails on it. Tests that use this count on exactly two persons being added.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ada /Lovelace/\n1 SEX F\n"
                   "0 @I2@ INDI\n1 NAME Charles /Babbage/\n1 SEX M\n0 TRLR\n");
    return path;
}

// Picks file in the open panel of that name, as the user would.
bool chooseInPanel(const QString &panelName, const QString &file)
{
    auto *panel = waitForVisible<QFileDialog>(panelName);
    if (!panel)
        return false;
    panel->selectFile(file);
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(panel, "accept");
    return true;
}

// The sheet of duplicate persons, standing in for the one of the merge step: it keeps the search
// it was opened with.
class StandInPersonDuplicateSearchSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit StandInPersonDuplicateSearchSheet(std::shared_ptr<PersonDuplicateSearch> search)
    {
        // The sheet is made by name inside the program and the test never holds it, so the search
        // is left in a static member. It stays alive there until a test resets it.
        lastSearch = std::move(search);
        ++opened;
    }
    static inline std::shared_ptr<PersonDuplicateSearch> lastSearch;
    static inline int opened = 0;
};

// A pane that takes an ancestor number.
class NumberedTestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Numbered")));
        return true;
    }
    // Q_INVOKABLE enters the method in the meta-object, so a caller can find and call it by name
    // without knowing this class.
    Q_INVOKABLE void setKekuleNumber(qint64 value) { number = value; }
    qint64 number = 0;
};

QAction *menuItem(QWidget *window, const QString &menu, const char *action)
{
    QMenu *found = menuOf(window, menu);
    if (!found)
        return nullptr;
    // Sent on each call, so the returned item shows the present state. Tests therefore fetch an
    // item again after they change the read-only mode or the class registry.
    emit found->aboutToShow();
    return found->findChild<QAction *>(QLatin1String(action));
}

// A sheet standing in for one the program does not build in yet.
class StandInSheet : public BaseSheet
{
    Q_OBJECT
public:
    // The parameter is there only to match the type with which sheets are created by name; the
    // sheet does nothing with the context.
    explicit StandInSheet(ManagedObjectContext *) { }
};

// The items of the window's menu bar that send a command, as their menus show them; the navigation
// menu's functions come from the pane registry and are left out.
QList<QAction *> commandItemsOf(QWidget *window)
{
    QList<QAction *> items;
    QMenuBar *bar = window->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    // The search goes down through all levels, so the items of submenus are found as well.
    for (QMenu *menu : bar->findChildren<QMenu *>()) {
        if (menu->objectName() == QLatin1String("NavigationMenu")
            || menu->objectName().startsWith(QLatin1String("functions_")))
            continue;
        // The actions are read only after this signal, because titles, enabled states and the
        // items themselves may change in answer to it.
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            // Entries without an action name, such as separators, send no command and drop out.
            if (!item->property(ResponderChain::actionPropertyName).toString().isEmpty())
                items << item;
        }
    }
    return items;
}

} // namespace

// Descriptions in the tests name NumberedTestPane and PrintedTestPane as strings, and choosing the
// function Search has to lead to SearchPane, so these class names cannot be changed on their own.
KW_REGISTER_FUNCTION_PANE(NumberedTestPane)
KW_REGISTER_FUNCTION_PANE(PrintedTestPane)
KW_REGISTER_FUNCTION_PANE(SearchPane)

class TestDocumentCommands : public QObject
{
    Q_OBJECT
private slots:

    void navigationMenuEntriesAndShortcuts()
    {
        NavigationMenuController navigation;
        PaneCategoryList categories;
        // Five categories of two functions and a sixth of eleven: enough to see the numbering of
        // the categories and, in the last, more functions than there are digit keys.
        for (int i = 0; i < 5; ++i)
            categories << categoryWithFunctions(QStringLiteral("C%1").arg(i), 2, false);
        categories << categoryWithFunctions(QStringLiteral("Long"), 11, true);
        navigation.setPaneCategoriesForKeyboardNavigation(categories);

        QMainWindow window;
        MainMenu::installInWindow(&window);
        QMenu *menu = menuOf(&window, QStringLiteral("NavigationMenu"));
        // An item the controller did not add. It goes in before the rebuilds, so that its survival
        // shows that a rebuild removes only the controller's own entries.
        QAction *fixed = menu->addAction(QStringLiteral("Fixed item"));
        navigation.updateNavigationMenu();
        navigation.updateNavigationMenu();

        QStringList entries;
        QStringList keys;
        for (QAction *item : menu->actions()) {
            if (item->objectName().startsWith(QLatin1String("category_"))) {
                entries << item->objectName();
                keys << item->shortcut().toString();
            }
        }
        QCOMPARE(entries.size(), 6); // once each after two rebuilds
        // The digit follows the position of the category in the list, counted from 1, and not its
        // identifier.
        QCOMPARE(keys,
            QStringList(
                {"Ctrl+Alt+1", "Ctrl+Alt+2", "Ctrl+Alt+3", "Ctrl+Alt+4", "Ctrl+Alt+5", "Ctrl+Alt+6"}));
        QVERIFY(menu->actions().contains(fixed));

        // Auxiliary and main functions alternate: a separator at each change, none before the first.
        QMenu *longMenu = menu->findChild<QMenu *>(QStringLiteral("functions_Long"));
        QString shape;
        for (QAction *item : longMenu->actions())
            shape += item->isSeparator() ? QLatin1Char('|') : QLatin1Char('f');
        // Eleven functions that change kind at each step have ten changes between them, hence ten
        // separators and none at either end.
        QCOMPARE(shape, QStringLiteral("f|f|f|f|f|f|f|f|f|f|f"));

        // A plain window shows no category: no function has a shortcut.
        QVERIFY(shortcutsIn(menu, QStringLiteral("Long")).isEmpty());
    }

    void functionShortcutsFollowEachWindowsCategory()
    {
        OpenDatabase first(QStringLiteral("First"));
        // A pointer, because the second database may only open after the first window has changed
        // its category.
        OpenDatabase *second = nullptr;
        QVERIFY(first.window);
        QMenu *navigation = menuOf(first.window, QStringLiteral("NavigationMenu"));
        QVERIFY(navigation);
        const QStringList edit = shortcutsIn(navigation, QStringLiteral("Edit"));
        QVERIFY(edit.size() >= 2);
        // Counting starts at 0, so Ctrl+0 belongs to the first function and Ctrl+1 to the second.
        QVERIFY(edit.first().endsWith(QLatin1String("=Ctrl+0")));
        QVERIFY(shortcutsIn(navigation, QStringLiteral("Charts")).isEmpty());

        // Choosing another category through the menu moves the shortcuts with it.
        navigation->findChild<QAction *>(QStringLiteral("category_Charts"))->trigger();
        // The menu entry has to act on the window it belongs to, so the bar of that window is
        // asked and not the menu.
        QCOMPARE(first.window->availableFunctionsBarView()->currentPaneCategory()->identifier(),
            QStringLiteral("Charts"));
        QVERIFY(shortcutsIn(navigation, QStringLiteral("Edit")).isEmpty());
        const QStringList charts = shortcutsIn(navigation, QStringLiteral("Charts"));
        QVERIFY(!charts.isEmpty());
        // There are only ten digit keys, so a category with more functions leaves the rest without
        // a shortcut.
        QVERIFY(charts.size() <= 10);
        QVERIFY(charts.first().endsWith(QLatin1String("=Ctrl+0")));

        // A second window keeps its own category's shortcuts; the first keeps its own.
        second = new OpenDatabase(QStringLiteral("Second"));
        QMenu *secondNavigation = menuOf(second->window, QStringLiteral("NavigationMenu"));
        QVERIFY(secondNavigation);
        // The new window starts in the category the first one started in and gets the same
        // shortcuts there, untouched by the first window's change to Charts.
        QCOMPARE(shortcutsIn(secondNavigation, QStringLiteral("Edit")), edit);
        QVERIFY(shortcutsIn(secondNavigation, QStringLiteral("Charts")).isEmpty());
        QCOMPARE(shortcutsIn(navigation, QStringLiteral("Charts")), charts);

        // Ctrl+1 in the first window chooses the second function of its category there.
        first.window->activateWindow();
        // Shortcuts go to the active window. Both windows have a Ctrl+1, so the first must be the
        // active one before the key is sent.
        QApplication::setActiveWindow(first.window);
        QTest::keyClick(first.window, Qt::Key_1, Qt::ControlModifier);
        // Cuts "identifier=Ctrl+1" back to the identifier. With fewer than two functions value(1)
        // is empty, and the check on function below reports it.
        const QString chosen = charts.value(1).section(QLatin1Char('='), 0, 0);
        PaneCategoryFunction *function =
            first.window->availableFunctionsBarView()->currentPaneCategory()->functionWithIdentifier(chosen);
        QVERIFY(function);
        // The path knows panes and not functions, so the chosen function is recognised by the pane
        // name of the last entry.
        QTRY_COMPARE(first.window->pathPaneContainerController()
                         ->functionPaneDescriptionContainer()
                         ->functionPaneDescriptions()
                         .last()
                         .functionPaneName(),
            function->functionPaneDescription().functionPaneName());
        delete second;
    }

    void exportedCopyIsDetachedAndOpens()
    {
        OpenDatabase db(QStringLiteral("Shared"));
        QVERIFY(db.document);
        CoreDataPackageController *source = db.document->coreDataPackageController();
        // The source is marked as synced and the mark is written to disk, so that the copy starts
        // from a package that really carries it.
        source->setMetadataValue(
            true, QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled));
        QVERIFY(source->writeMetadataToPackage());

        QMenu *file = menuOf(db.window, QStringLiteral("FileMenu"));
        emit file->aboutToShow();
        QAction *exportCopy = file->findChild<QAction *>(QStringLiteral("exportKWV:"));
        QVERIFY(exportCopy->isEnabled());
        exportCopy->trigger();
        auto *panel = waitForVisible<QFileDialog>(QStringLiteral("ExportKWVSavePanel"));
        QVERIFY(panel);
        const QString target = TestEnvironment::current()->path() + QStringLiteral("/Copy of Shared.kwvpkg");
        panel->selectFile(target);
        QMetaObject::invokeMethod(panel, "accept");

        // A package is a folder, so the target has to appear as a directory and not as a file.
        QTRY_VERIFY(QFileInfo(target).isDir());
        QVERIFY(CoreDataPackageController::isValidCoreDataPackageAtURL(target));
        // The copy has lost the sync mark while the source, checked next, still has it. Otherwise
        // two packages would claim the same place in the cloud.
        QVERIFY(!CoreDataPackageController::metadataForPackageAtURL(target)
                     .value(QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled))
                     .toBool());
        QVERIFY(CoreDataPackageController::metadataForPackageAtURL(db.path)
                    .value(QLatin1String(PackageKeys::coreDataPackageController_MetadataCloudKitEnabled))
                    .toBool());
        QCOMPARE(personCountOf(target), 2);
        // The user is told where the copy went.
        QMessageBox *told = waitForVisible<QMessageBox>(QStringLiteral("ExportKWVFinishedAlert"));
        QVERIFY(told);
        QVERIFY(told->text().contains(QStringLiteral("Copy of Shared.kwvpkg")));
        QVERIFY(told->informativeText().contains(TestEnvironment::current()->path()));
        told->accept();

        // A place that cannot be written to is told, and nothing is left there.
        const QString blocked =
            TestEnvironment::current()->path() + QStringLiteral("/no such folder/x.kwvpkg");
        Message error;
        // Called without the menu and panel, because the point is the error alone: the folder
        // meant to hold the copy does not exist.
        QVERIFY(!MyDocumentController::exportKWVFileAtURL(db.path, blocked, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(blocked));
    }

    void exportingAnUntitledDatabaseAsksToSaveFirst()
    {
        ControllerFixture fixture(true);
        fixture.controller->newDocument();
        QCOMPARE(fixture.controller->documents().size(), 1);
        MyDocument *document = fixture.controller->documents().first();
        QVERIFY(document->isUntitled());
        document->performAction(QLatin1String(MainMenu::exportKWVAction), nullptr);
        QVERIFY(waitForVisible<QMessageBox>(QStringLiteral("ExportKWVSaveFirstAlert")));
        QCoreApplication::processEvents();
        // A timeout of 0 looks only at what is there now. The events handled just before give a
        // panel opened by mistake the chance to show itself.
        QVERIFY(!waitForVisible<QFileDialog>(QStringLiteral("ExportKWVSavePanel"), 0));
        const QMessageBox *alert = waitForVisible<QMessageBox>(QStringLiteral("ExportKWVSaveFirstAlert"));
        const_cast<QMessageBox *>(alert)->accept();
        // A database that was never saved has no package of its own to back up either.
        QCOMPARE(document->validateAction(QLatin1String(MainMenu::createBackupAction)), false);
    }

    void manualBackupAppearsInTheBackupList()
    {
        OpenDatabase db(QStringLiteral("Backed"));
        QVERIFY(db.document);
        const QString tree = BackupManager::treeNameForURL(db.path);
        // The list is compared with its earlier length and not with 1, so backups that already
        // exist for this tree do no harm.
        const int before = int(BackupManager::sharedBackupManager()->backupURLsForTreeName(tree).size());
        QMenu *file = menuOf(db.window, QStringLiteral("FileMenu"));
        emit file->aboutToShow();
        QAction *backup = file->findChild<QAction *>(QStringLiteral("createBackup:"));
        QVERIFY(backup->isEnabled());
        backup->trigger();
        const QStringList backups = BackupManager::sharedBackupManager()->backupURLsForTreeName(tree);
        QCOMPARE(int(backups.size()), before + 1);
        // The new backup is expected at the front of the list, and it has to be told apart from
        // those the program makes by itself.
        QVERIFY(!BackupManager::sharedBackupManager()->isAutomaticBackup(backups.first()));
        QCOMPARE(personCountOf(backups.first()), 2);
        // Said, with where backups are kept.
        QMessageBox *told = waitForVisible<QMessageBox>(QStringLiteral("BackupCreatedAlert"));
        QVERIFY(told);
        QVERIFY(told->informativeText().contains(QFileInfo(backups.first()).absolutePath()));
        told->accept();
    }

    void printingThePaneOnScreenMakesPages_data()
    {
        QTest::addColumn<unsigned>("vertical");
        QTest::addColumn<int>("minimumPages");
        // The number is what the pane answers for verticalPagination. Fitted means exactly one
        // page, which the test checks apart; split means two or more.
        QTest::newRow("fitted to one page") << 1u << 1;
        QTest::newRow("split down the pages") << 0u << 2;
    }

    void printingThePaneOnScreenMakesPages()
    {
        QFETCH(unsigned, vertical);
        QFETCH(int, minimumPages);
        OpenDatabase db(QStringLiteral("Printed"));
        QVERIFY(db.window);
        QMenu *file = menuOf(db.window, QStringLiteral("FileMenu"));
        QAction *print = file->findChild<QAction *>(QStringLiteral("printDocument:"));
        QAction *pageSetup = file->findChild<QAction *>(QStringLiteral("runPageLayout:"));
        emit file->aboutToShow();
        // Both items are fetched once and looked at again after each aboutToShow, which changes
        // their state in place.
        QVERIFY(!print->isEnabled()); // the placeholder pane prints nothing
        QVERIFY(!pageSetup->isEnabled());

        FunctionPaneDescriptionsContainer *path =
            db.window->pathPaneContainerController()->functionPaneDescriptionContainer();
        path->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {FunctionPaneDescription(QStringLiteral("PrintedTestPane"), db.document->managedObjectContext())},
            false);
        QTRY_VERIFY(qobject_cast<PrintedTestPane *>(
            db.window->pathPaneContainerController()->currentPaneController()));
        auto *pane = qobject_cast<PrintedTestPane *>(
            db.window->pathPaneContainerController()->currentPaneController());
        pane->m_vertical = vertical;
        // Taller than a page at its size on paper when not fitted.
        pane->m_view->setMinimumHeight(2400);
        pane->m_view->resize(400, 2400);
        emit file->aboutToShow();
        QVERIFY(print->isEnabled());
        QVERIFY(pageSetup->isEnabled());

        // The page setup the user chose stays as chosen after a print.
        const QMarginsF margins(20, 30, 20, 30);
        QPageLayout layout = db.document->printInfo()->pageLayout();
        // The unit comes first because setMargins reads its numbers in the current unit; with
        // millimetres still set, 20 and 30 would mean far wider margins.
        layout.setUnits(QPageLayout::Point);
        layout.setMargins(margins);
        int changes = 0;
        // Counts the notifications sent while the page setup is changed; exactly one is expected,
        // and it has arrived by the time setPrintInfo returns.
        NotificationCenter::defaultCenter()->addObserver(this,
            QString::fromLatin1(WindowDocumentKeys::PrintInfoChanged),
            [&changes](const Notification &) { ++changes; });
        db.document->setPrintInfo(layout);
        QCOMPARE(changes, 1);
        // The observer holds a reference to the local counter, so it must go before this function
        // ends.
        NotificationCenter::defaultCenter()->removeObserver(this);

        const QString pdf = TestEnvironment::current()->path() + QStringLiteral("/printed.pdf");
        // Set after the page setup, on the print info the command uses, so that the pages go to a
        // file.
        db.document->printInfo()->setOutputFormat(QPrinter::PdfFormat);
        db.document->printInfo()->setOutputFileName(pdf);
        print->trigger();
        auto *dialog = waitForVisible<QPrintDialog>(QStringLiteral("PrintDialog"));
        QVERIFY(dialog);
        dialog->accept();

        QTRY_VERIFY(QFileInfo(pdf).size() > 0);
        QFile file_(pdf);
        QVERIFY(file_.open(QIODevice::ReadOnly));
        const QByteArray data = file_.readAll();
        QVERIFY(data.startsWith("%PDF"));
        // Each page object in the file carries "/Type /Page". The character after it is part of
        // the search, so that "/Type /Pages", the node that gathers the pages, is not counted as a
        // page.
        QVERIFY(data.count("/Type /Page\n") + data.count("/Type /Page ") + data.count("/Type /Page>")
            >= minimumPages);
        if (vertical == 1)
            QCOMPARE(
                data.count("/Type /Page\n") + data.count("/Type /Page ") + data.count("/Type /Page>"), 1);
        // Fitting the pane to the paper must not write its own margins back into the document's
        // page setup.
        QCOMPARE(db.document->printInfo()->pageLayout().margins(QPageLayout::Point), margins);
    }

    void publishingThenContinuingShowsTheSameFunction()
    {
        const QString path = databasesFolder() + QStringLiteral("/Synced.kwvpkg");
        // The package has to be marked as synced before it is opened, since handoff takes only
        // synced databases.
        makeSynced(path);
        // Declared outside the block, because the file has to outlast the first controller and be
        // read by the second.
        QString activityFile;
        {
            OpenDatabase db(QStringLiteral("Synced"));
            QVERIFY(db.window);
            HandoffController *handoff = db.fixture.controller->handoffController();
            // The placeholder pane takes no part: nothing is published.
            handoff->delayedUpdateHandoffState();
            // The update is run at once here, without its delay, so a missing activity means a
            // refusal and not that the test looked too early.
            QVERIFY(!handoff->currentHandoffActivity());

            db.window->selectFunctionWithIdentifier(QStringLiteral("Search"));
            auto *pane =
                qobject_cast<SearchPane *>(db.window->pathPaneContainerController()->currentPaneController());
            QVERIFY(pane);
            pane->query = QStringLiteral("Ada");
            db.fixture.controller->updateHandoffState();
            // Two requests in a row still have to end in one current activity. It comes after a
            // delay, hence the wait.
            db.fixture.controller->updateHandoffState();
            QTRY_VERIFY(handoff->currentHandoffActivity());
            const UserActivity *activity = handoff->currentHandoffActivity();
            QVERIFY(activity->isCurrent());
            QCOMPARE(activity->activityType(), QStringLiteral("org.kinweave.Kinweave.openPaneInTree"));
            // The whole map is compared: the pane's own query is joined with the pane identifier
            // and the bare file name, and no folder is given away.
            QCOMPARE(activity->userInfo(),
                QVariantMap(
                    {{"functionPaneIdentifier", "search"}, {"fileName", "Synced.kwvpkg"}, {"query", "Ada"}}));
            activityFile = writeActivity(activity->userInfo(), QStringLiteral("published"));
            db.document->close();
        }
        // The second controller has to open the package afresh, so the test waits until the first
        // has let go of it.
        QTRY_VERIFY(!CoreDataPackageController::getPackageControllerForURL(path));

        ControllerFixture fixture(true);
        // The answer is false even here, where the database opens as wanted. Success is therefore
        // read from the open document and its pane, and failure from an alert.
        QVERIFY(!fixture.controller->continueUserActivityFromFile(activityFile));
        MyDocument *document = fixture.controller->documentForURL(path);
        QVERIFY(document);
        auto *pane = qobject_cast<SearchPane *>(
            document->mainWindow()->pathPaneContainerController()->currentPaneController());
        QVERIFY(pane);
        QCOMPARE(pane->query, QStringLiteral("Ada"));

        // The pane cannot show it any more: the database opens and the user is told.
        QVERIFY(!fixture.controller->continueUserActivityFromFile(writeActivity(
            {{"functionPaneIdentifier", "search"}, {"fileName", "Synced.kwvpkg"}, {"query", "gone"}},
            "gone")));
        // The database is found as before; SearchPane refuses the query "gone", so the alert
        // speaks of the object and not of the database.
        auto *alert = waitForVisible<QMessageBox>(QStringLiteral("HandoffObjectNotFoundAlert"));
        QVERIFY(alert);
        alert->accept();
    }

    void continuingOpensOnlySyncedDatabasesInTheFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        // This package exists and is synced, so only its place outside the databases folder can be
        // the reason for refusing it.
        QTest::newRow("outside the folder") << QStringLiteral("../Outside.kwvpkg");
        QTest::newRow("parent") << QStringLiteral("../x");
        // A full path must not get round the folder either.
        QTest::newRow("absolute") << TestEnvironment::current()->path() + QStringLiteral("/Outside.kwvpkg");
        // This one lies in the right folder and can be opened, but it lacks the sync mark.
        QTest::newRow("not synced") << QStringLiteral("Local.kwvpkg");
        QTest::newRow("missing") << QStringLiteral("Nowhere.kwvpkg");
    }

    void continuingOpensOnlySyncedDatabasesInTheFolder()
    {
        QFETCH(QString, fileName);
        // cleanPath resolves the "..", so the synced package is made next to the databases folder
        // and not in it.
        makeSynced(QDir::cleanPath(databasesFolder() + QStringLiteral("/../Outside.kwvpkg")));
        if (!QFileInfo::exists(databasesFolder() + QStringLiteral("/Local.kwvpkg")))
            makePackage(databasesFolder() + QStringLiteral("/Local.kwvpkg"), 1);
        ControllerFixture fixture(true);
        const QString file =
            writeActivity({{"functionPaneIdentifier", "search"}, {"fileName", fileName}}, "bad");
        QVERIFY(!fixture.controller->continueUserActivityFromFile(file));
        auto *alert = waitForVisible<QMessageBox>(QStringLiteral("HandoffDatabaseNotFoundAlert"));
        QVERIFY(alert);
        // The alert repeats the name just as it was handed over, path parts included.
        QVERIFY(alert->text().contains(fileName));
        alert->accept();
        QVERIFY(fixture.controller->documents().isEmpty());
    }

    void addingAGedcomFileLeavesNothingToUndo()
    {
        OpenDatabase db(QStringLiteral("Added"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        // Puts a step on the undo stack, so that the empty stack after the import shows that
        // adding a file clears it.
        context->createNewPerson()->setFirstName(QStringLiteral("Typed"));
        QVERIFY(context->undoManager()->canUndo());
        const int before = int(context->allPersonsInContext().size());

        QAction *add = menuItem(db.window, QStringLiteral("FileMenu"), MainMenu::addGedcomFileAction);
        QVERIFY(add && add->isEnabled());
        add->trigger();
        QVERIFY(
            chooseInPanel(QStringLiteral("AddGedcomFileOpenPanel"), writeGedcom(QStringLiteral("added"))));
        // The person typed above is already in before, so only the two from the file may be added.
        QTRY_COMPARE(int(context->allPersonsInContext().size()), before + 2);
        QVERIFY(!context->undoManager()->canUndo());
        // Nothing can be undone any more, yet the document still counts as changed and so can be
        // saved.
        QVERIFY(db.document->isDocumentEdited());

        // A file that cannot be read is told and changes nothing.
        QVERIFY(!db.document->importGedcomFileIntoDatabase(
            TestEnvironment::current()->path() + QStringLiteral("/missing.ged"), false, true, QString()));
        QMessageBox *failed = waitForVisible<QMessageBox>(QStringLiteral("GedcomImportFailedAlert"));
        QVERIFY(failed);
        failed->accept();
        // The number is the same as after the first import, so the failed one left no half-read
        // persons behind.
        QCOMPARE(int(context->allPersonsInContext().size()), before + 2);

        // A read-only database takes nothing in.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // The items are looked up anew, because the change of mode shows only after the menu has
        // been refreshed.
        QVERIFY(!menuItem(db.window, QStringLiteral("FileMenu"), MainMenu::addGedcomFileAction)->isEnabled());
        QVERIFY(!menuItem(db.window, QStringLiteral("EditMenu"), MainMenu::resetKekuleNumbersAction)
                     ->isEnabled());
        db.document->coreDataPackageController()->setReadOnlyMode(false);
    }

    void mergingAGedcomFileOffersPairsOfExistingAndImportedPersons_data()
    {
        QTest::addColumn<int>("existing");
        QTest::newRow("into a database with persons") << 2;
        QTest::newRow("into an empty database") << 0;
    }

    void mergingAGedcomFileOffersPairsOfExistingAndImportedPersons()
    {
        QFETCH(int, existing);
        const QString name = QStringLiteral("Merged%1").arg(existing);
        const QString path = databasesFolder() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        // The package is made with the wanted number of persons before the database opens, and
        // each row has a file of its own, Merged2 or Merged0.
        if (!QFileInfo::exists(path))
            makePackage(path, existing);
        OpenDatabase db(name);
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();

        // Without the sheet of duplicate persons, merging cannot be offered.
        const ClassRegistry::SavedRegistration builtIn =
            ClassRegistry::savedRegistration(QStringLiteral("PersonDuplicateSearchSheet"));
        // Taking the class out of the registry is enough to disable the command, since its result
        // could not be shown.
        ClassRegistry::unregisterClass(QStringLiteral("PersonDuplicateSearchSheet"));
        QVERIFY(
            !menuItem(db.window, QStringLiteral("FileMenu"), MainMenu::mergeGedcomFileAction)->isEnabled());
        ClassRegistry::registerClass<StandInPersonDuplicateSearchSheet, BaseSheet,
            std::shared_ptr<PersonDuplicateSearch>>(QStringLiteral("PersonDuplicateSearchSheet"));
        QAction *merge = menuItem(db.window, QStringLiteral("FileMenu"), MainMenu::mergeGedcomFileAction);
        QVERIFY(merge->isEnabled());

        const QList<Person *> before = context->allPersonsInContext();
        context->createNewPerson()->setFirstName(QStringLiteral("Typed"));
        // Taken after the person was typed in, so it is never empty: three persons in the first
        // row and one in the row that starts from an empty database.
        const QList<Person *> kept = context->allPersonsInContext();
        // The static member may still hold the search of the row before, which would end the wait
        // below at once.
        StandInPersonDuplicateSearchSheet::lastSearch.reset();
        merge->trigger();
        QVERIFY(chooseInPanel(QStringLiteral("AddGedcomFileOpenPanel"), writeGedcom(name)));
        QTRY_VERIFY(StandInPersonDuplicateSearchSheet::lastSearch);
        const std::shared_ptr<PersonDuplicateSearch> search = StandInPersonDuplicateSearchSheet::lastSearch;
        QCOMPARE(int(context->allPersonsInContext().size()), int(kept.size()) + 2);
        QVERIFY(!search->matchesAllPersons());
        // Compared as sets, because the order in which the search holds the persons does not
        // matter.
        QCOMPARE(QSet<Person *>(search->personsToMatch().cbegin(), search->personsToMatch().cend()),
            QSet<Person *>(kept.cbegin(), kept.cend()));
        // The persons that are looked up are also barred from being the match. What remains for
        // the other side of a pair are the two from the file, so two existing persons are never
        // paired.
        QCOMPARE(search->personsToExcludeFromMatches(), QSet<Person *>(kept.cbegin(), kept.cend()));
        QVERIFY(!search->includeEmptyMatches());
        // The merge keeps what could be undone before it.
        QVERIFY(context->undoManager()->canUndo());
        Q_UNUSED(before);
        ClassRegistry::restoreRegistration(builtIn);
        // The search holds plain pointers to persons of this database, so the static member must
        // not keep it once the database closes.
        StandInPersonDuplicateSearchSheet::lastSearch.reset();
    }

    void ancestorNumbersAreResetAndGivenToThePaneThatTakesThem()
    {
        OpenDatabase db(QStringLiteral("Numbered"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QList<Person *> persons = context->allPersonsInContext();
        QVERIFY(persons.size() >= 2);
        // Two different persons get a number, which the count of at least two makes sure of, so
        // the reset has to reach more than one.
        persons.first()->setKekule(1);
        persons.last()->setKekule(3);

        QAction *reset = menuItem(db.window, QStringLiteral("EditMenu"), MainMenu::resetKekuleNumbersAction);
        QVERIFY(reset && reset->isEnabled());
        reset->trigger();
        for (Person *person : persons)
            QVERIFY(!person->hasKekule());

        // The placeholder pane takes no number; a pane that answers it gets the number given.
        QVERIFY(!db.document->validateAction(QLatin1String(MainMenu::setKekuleNumberAction)));
        db.window->pathPaneContainerController()
            ->functionPaneDescriptionContainer()
            ->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
                {FunctionPaneDescription(QStringLiteral("NumberedTestPane"), context)}, false);
        QTRY_VERIFY(qobject_cast<NumberedTestPane *>(
            db.window->pathPaneContainerController()->currentPaneController()));
        QVERIFY(db.document->validateAction(QLatin1String(MainMenu::setKekuleNumberAction)));
        QAction item;
        // The number travels in the data of the action that sends the command, and it has to
        // arrive in the pane unchanged.
        item.setData(qint64(12));
        db.document->performAction(QLatin1String(MainMenu::setKekuleNumberAction), &item);
        QCOMPARE(qobject_cast<NumberedTestPane *>(
                     db.window->pathPaneContainerController()->currentPaneController())
                     ->number,
            qint64(12));
    }

    void everyMenuItemIsOneRowOfTheCommandTables()
    {
        OpenDatabase db(QStringLiteral("Rows"));
        QVERIFY(db.window);
        const QList<CommandItem> rows = MainMenu::commandItems();
        QStringList wrong;
        const QList<QAction *> items = commandItemsOf(db.window);
        // Without this a menu bar that yields no items would pass the loop below unnoticed.
        QVERIFY(items.size() > 40);
        for (QAction *item : items) {
            const QString action = item->property(ResponderChain::actionPropertyName).toString();
            QList<CommandItem> found;
            for (const CommandItem &row : rows) {
                if (row.action == action)
                    found << row;
            }
            // No row means that the item stands outside the tables; several rows would leave its
            // title and shortcut open. Faults are gathered and not reported one by one, so that a
            // single run lists them all.
            if (found.size() != 1) {
                wrong << QStringLiteral("%1 in %2 rows").arg(action).arg(found.size());
                continue;
            }
            const CommandItem &row = found.first();
            // Asked apart from the title comparison, whose two sides go through the same key and
            // could agree even without a text.
            if (!Localization::hasText(
                    QLatin1String(ApplicationTexts::mainTable), QLatin1String(row.titleKey)))
                wrong << action + QStringLiteral(" has no text for ") + QLatin1String(row.titleKey);
            // This holds for Undo and Redo as well only because nothing has been changed in this
            // database; after a step they would carry its name behind the title.
            if (item->text() != ApplicationTexts::mainTableText(QLatin1String(row.titleKey))
                || item->shortcut() != row.shortcut.sequence())
                wrong << action + QStringLiteral(" shows another title or shortcut than its row");
        }
        QCOMPARE(wrong, QStringList());
        // The items with a shortcut keep the ones the program always had.
        const auto shortcutOf = [&items](const char *action) {
            for (QAction *item : items) {
                if (item->objectName() == QLatin1String(action))
                    return item->shortcut();
            }
            // An action without an item gives the empty sequence, just as an item without a
            // shortcut does.
            return QKeySequence();
        };
        QCOMPARE(shortcutOf(MainMenu::saveDocumentAction), QKeySequence(QKeySequence::Save));
        QCOMPARE(
            shortcutOf(MainMenu::importGedcomFileAction), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
        QCOMPARE(shortcutOf(MainMenu::showObjectListsAction), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
        QCOMPARE(shortcutOf(MainMenu::exportKWVAction), QKeySequence());
    }

    void menuCommandsOfAWritableAndAReadOnlyDatabase()
    {
        // Each item of the menu bar: enabled in a writable database, enabled in a read-only one.
        struct Expected
        {
            const char *action;
            bool writable;
            bool readOnly;
        };
        // The order of the rows does not matter, as items are looked up by action. A new command
        // in the menu bar needs a row here, or the count at the end of the loop no longer agrees.
        static const Expected expected[] = {
            {"newDocument:", true, true},
            {"openDocument:", true, true},
            {"openSharedTree:", true, true},
            {"importGedcomFile:", true, true},
            {"addGedcomFile:", true, false},
            {"mergeGedcomFile:", true, false},
            {"performClose:", true, true},
            {"saveDocument:", true, false},
            {"exportGedcomFile:", true, true},
            {"exportKWV:", true, true},
            {"createBackup:", true, true},
            {"hardResetCloudTree:", false, false},
            {"runPageLayout:", true, true},
            {"printDocument:", true, true},
            {"terminate:", true, true},
            {"undo:", true, false},
            {"redo:", false, false},
            {"cut:", false, false},
            {"copy:", false, false},
            {"paste:", false, false},
            {"delete:", false, false},
            {"selectAll:", false, false},
            {"performSearch:", true, true},
            {"openSearchAndReplaceSheet:", true, false},
            {"openEditLabelsSheet:", true, false},
            {"openEditSourceRepositoriesSheet:", true, false},
            {"editPersonEventTypes:", true, false},
            {"editFamilyEventTypes:", true, false},
            {"editPersonFactTypes:", true, false},
            {"openFindMissingCoordinatesForPlacesSheet:", true, false},
            {"openMergeSheet:", true, false},
            {"openMergePersonsSheet:", true, false},
            {"openAdressBookImport:", true, false},
            {"showSlideshowConfigurationSheet:", true, true},
            {"resetKekuleNumbers:", true, false},
            {"showPreferences:", true, true},
            {"goBackInHistory:", false, false},
            {"goForwardInHistory:", false, false},
            {"closeCurrentPane:", false, false},
            {"performMiniaturize:", true, true},
            {"showStartupWindow:", true, true},
            {"showObjectLists:", true, true},
            {"showHelp:", true, true},
            {"openVideoTutorials:", true, true},
            {"openFAQs:", true, true},
            {"sendFeedback:", true, true},
            {"showBackupManager:", true, true},
        };

        // Every sheet built in, so that only the database's mode decides.
        QList<ClassRegistry::SavedRegistration> saved;
        for (const char *name : {"AdressBookImportDialog", "FindMissingCoordinatesForPlacesSheet",
                 "MergeSheet", "DatabaseMaintenanceSearchAndReplace", "SlideshowConfigurationSheet"}) {
            saved << ClassRegistry::savedRegistration(QLatin1String(name));
            if (!ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(QLatin1String(name)))
                ClassRegistry::registerClass<StandInSheet, BaseSheet, ManagedObjectContext *>(
                    QLatin1String(name));
        }
        saved << ClassRegistry::savedRegistration(QStringLiteral("PersonDuplicateSearchSheet"));
        // Its constructor takes a search and not a context, so it cannot go through the loop
        // above.
        ClassRegistry::registerClass<StandInPersonDuplicateSearchSheet, BaseSheet,
            std::shared_ptr<PersonDuplicateSearch>>(QStringLiteral("PersonDuplicateSearchSheet"));

        OpenDatabase db(QStringLiteral("Guarded"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        // Gives Undo something to take back, which is why the table expects it enabled in the
        // writable database; Redo stays disabled.
        context->createNewPerson()->setFirstName(QStringLiteral("Typed"));
        // The print and page setup rows are expected to be enabled, which takes a pane that has
        // something to print.
        db.window->pathPaneContainerController()
            ->functionPaneDescriptionContainer()
            ->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
                {FunctionPaneDescription(QStringLiteral("PrintedTestPane"), context)}, false);
        QTRY_VERIFY(qobject_cast<PrintedTestPane *>(
            db.window->pathPaneContainerController()->currentPaneController()));

        auto states = [&db] {
            QMap<QString, bool> found;
            for (QAction *item : commandItemsOf(db.window))
                found.insert(
                    item->property(ResponderChain::actionPropertyName).toString(), item->isEnabled());
            return found;
        };
        for (bool readOnly : {false, true}) {
            db.document->coreDataPackageController()->setReadOnlyMode(readOnly);
            const QMap<QString, bool> found = states();
            QStringList wrong;
            for (const Expected &item : expected) {
                const QString action = QLatin1String(item.action);
                // An item missing from the menu bar counts as wrong too, whatever state its row
                // expects.
                if (!found.contains(action)
                    || found.value(action) != (readOnly ? item.readOnly : item.writable))
                    wrong << action;
            }
            QCOMPARE(wrong, QStringList());
            // Each row has been found above, so an equal count means that the menu bar holds no
            // command without a row.
            QCOMPARE(int(found.size()), int(std::size(expected)));
        }
        // Back to writable before the database closes, so that the typed person is not left in a
        // document that takes no changes.
        db.document->coreDataPackageController()->setReadOnlyMode(false);
        for (const ClassRegistry::SavedRegistration &registration : saved)
            ClassRegistry::restoreRegistration(registration);
    }

    // Edit ▸ Undo and Redo name the step they take back or do again.
    void undoAndRedoNameTheirStep()
    {
        OpenDatabase db(QStringLiteral("NamedUndo"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        QMenu *edit = db.window->findChild<QMenu *>(QStringLiteral("EditMenu"));
        QVERIFY(edit);
        const auto shown = [edit](const char *action) {
            emit edit->aboutToShow();
            for (QAction *item : edit->actions())
                if (item->property(ResponderChain::actionPropertyName).toString() == QLatin1String(action))
                    return item->text();
            return QString();
        };
        // Changes still pending would otherwise reach the undo stack after it was cleared, and
        // Undo would not start out with its plain title.
        context->processPendingChanges();
        context->undoManager()->removeAllActions();
        QCOMPARE(shown("undo:"), QStringLiteral("&Undo"));
        context->createNewPerson()->setFirstName(QStringLiteral("Typed"));
        // The name is set after the change and before the pending changes are handled, so that it
        // goes with the step of the new person.
        context->undoManager()->setActionName(QStringLiteral("Description"));
        context->processPendingChanges();
        QCOMPARE(shown("undo:"), QStringLiteral("&Undo Description"));
        QCOMPARE(shown("redo:"), QStringLiteral("&Redo"));
        context->undoManager()->undo();
        // Undoing moves the step over to the redo side and its name goes along, so Undo falls back
        // to the plain title.
        QCOMPARE(shown("undo:"), QStringLiteral("&Undo"));
        QCOMPARE(shown("redo:"), QStringLiteral("&Redo Description"));
    }

    void paneWindowTintIsTheColourOfTheCategoryOfItsPane_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("one category") << QStringLiteral("ChartPane") << QColor(Qt::green);
        QTest::newRow("several: the last wins") << QStringLiteral("SharedPane") << QColor(Qt::blue);
        // A pane that is in no category gives an invalid colour, which stands for no tint.
        QTest::newRow("none") << QStringLiteral("UnknownPane") << QColor();
    }

    void paneWindowTintIsTheColourOfTheCategoryOfItsPane()
    {
        QFETCH(QString, pane);
        QFETCH(QColor, tint);
        auto category = [](const QString &identifier, const QColor &color, const QStringList &panes) {
            auto result = std::make_shared<PaneCategory>(identifier, color);
            for (const QString &name : panes) {
                auto *function = new PaneCategoryFunction(result.get());
                function->setFunctionPaneDescription(FunctionPaneDescription(name, nullptr));
                function->setFunctionIdentifier(identifier + name);
                result->addFunction(function);
            }
            return result;
        };
        // SharedPane is in the first category, which is red, and in the last, which is blue; blue
        // is expected, so the search may not stop at the first hit.
        const PaneCategoryList categories = {category(QStringLiteral("TintEdit"), Qt::red, {"SharedPane"}),
            category(QStringLiteral("TintCharts"), Qt::green, {"ChartPane"}),
            category(QStringLiteral("TintViews"), Qt::blue, {"SharedPane", "ViewPane"})};
        QCOMPARE(MyDocument::tintColorForPaneName(categories, pane), tint);
    }

    void paneWindowOpensBesideTheMainWindowWithItsCategorysTint()
    {
        OpenDatabase db(QStringLiteral("Windowed"));
        QVERIFY(db.window);
        std::shared_ptr<PaneCategory> charts;
        for (const std::shared_ptr<PaneCategory> &category : db.window->allAvailablePaneCategories()) {
            if (category->identifier() == QLatin1String("Charts"))
                charts = category;
        }
        QVERIFY(charts && !charts->functions().isEmpty());
        // Only the pane's name is taken from the category; the description is made anew with this
        // document's database, which the window's pane has to show.
        const FunctionPaneDescription description(
            charts->functions().first()->functionPaneDescription().functionPaneName(),
            db.document->managedObjectContext());
        QPointer<PathPaneDeferedWindowController> controller =
            db.document->newPathPaneDeferedWindowForFunctionPaneDescription(description);
        QVERIFY(controller);
        QPointer<PathPaneContainerWindow> window = controller->window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->tintColor(), charts->color());
        // The window has the main window's size and is moved 32 pixels right and down: a main
        // window at 100, 80 gives 132, 112.
        QCOMPARE(window->geometry(), db.window->geometry().translated(32, 32));
        QCOMPARE(db.document->windowControllers(), QList<QObject *>({controller.data()}));
        // The pane fills the window it was made in before the window had its size.
        PathPaneContainerController *path = controller->pathPaneContainerController();
        // The pane and its view come some time after the window, so both are awaited before their
        // sizes are read.
        QTRY_VERIFY(path->currentPaneController() && path->currentPaneController()->contentView());
        QTRY_COMPARE(path->currentPaneController()->contentView()->width(), window->centralWidget()->width());
        // The width has to match exactly; for the height it is enough to pass half, since the view
        // need not take all of it.
        QVERIFY(
            path->currentPaneController()->contentView()->height() > window->centralWidget()->height() / 2);
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR")) {
            QTRY_VERIFY(!path->areAnyPaneAnimationsInProgress()); // the pane fades in
            window->grab().save(QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath("PaneWindow.png"));
        }

        // It closes with the document.
        db.document->close();
        QVERIFY(!controller);
        QVERIFY(!window);
    }

    void anActivityThatCannotBeReadIsToldAndBeeps()
    {
        ControllerFixture fixture(true);
        // Any type is welcome at this point; what cannot be used is turned down only when the
        // activity itself is read.
        QVERIFY(fixture.controller->willContinueUserActivityWithType(QStringLiteral("any.other.type")));
        const QString path = TestEnvironment::current()->path() + QStringLiteral("/garbage.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not an activity");
        file.close();
        // Queued before the call below, so that it runs from the event loop while the alert is
        // open and closes it; otherwise the call would wait for a user. A check that fails in here
        // ends only this function, not the test.
        QTimer::singleShot(0, [] {
            QMessageBox *alert =
                waitForVisible<QMessageBox>(QStringLiteral("ContinueActivityUnreadableAlert"));
            QVERIFY(alert);
            alert->accept();
        });
        QVERIFY(!fixture.controller->continueUserActivityFromFile(path));
        QVERIFY(fixture.log.calls.contains(QStringLiteral("beep")));
        QVERIFY(fixture.controller->documents().isEmpty());
    }

    void migrationIsProposedAgainOnlyAfterFifteenDays_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("due");
        // A negative number stands for no date at all, which the test turns into an empty
        // QVariant.
        QTest::newRow("never proposed") << -1 << true;
        QTest::newRow("10 days ago") << 10 << false;
        // The limit itself is not yet due: more than fifteen days have to pass.
        QTest::newRow("exactly 15 days ago") << 15 << false;
        QTest::newRow("16 days ago") << 16 << true;
    }

    void migrationIsProposedAgainOnlyAfterFifteenDays()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, due);
        // One reading of the clock serves both dates. With a second reading, a few milliseconds
        // would push the row of exactly fifteen days over the limit.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QVariant last = daysAgo < 0 ? QVariant() : QVariant(now.addDays(-daysAgo));
        QCOMPARE(MyDocument::isMigrationToCloudKitProposalDue(last, now), due);
    }
};

KW_TEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
