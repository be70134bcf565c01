/*
 * Opens a real database in its main window and follows the management commands from menu item or
 * toolbar button to the sheet they show. Each test builds its own open database and finds menu
 * items and sheets by object name below that window. Besides opening, the tests cover when a
 * command is offered and what becomes of a sheet when it or its document is closed.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// One database open in its main window.
struct OpenDatabase
{
    // The folder is emptied first so that a package left by an earlier test cannot be in the way
    // of the new one. If opening gives no document, window stays null, so a test should check it
    // before using the helpers below.
    OpenDatabase()
    {
        clearFolder(databasesFolder());
        path = databasesFolder() + QStringLiteral("/Commands.kwvpkg");
        makePackage(path, 2);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
    }
    // Follows window and the menu bar without checking either, so call it only once window is
    // known to be set. A null result means that no action has this object name.
    QAction *menuItem(const char *action) const
    {
        return window->findChild<QMenuBar *>(QStringLiteral("MainMenu"))
            ->findChild<QAction *>(QString::fromLatin1(action));
    }
    // The argument is matched against object names, not C++ types. Hidden dialogs are passed over,
    // so a closed sheet that has not been deleted yet already counts as gone.
    QDialog *openSheet(const char *className) const
    {
        for (QDialog *dialog : window->findChildren<QDialog *>(QString::fromLatin1(className))) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Declared first and therefore destroyed last, after the pointers to the objects opened
    // through its controller. Those are guarded and turn null when a test closes the document.
    ControllerFixture fixture;
    QString path;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};
} // namespace

class TestManagementSheetCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function and data row, so sheets open and close without GUI
        // animations.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void theEditMenuOpensTheSheetsOnTheDocumentWindow_data()
    {
        // Three rows share one sheet name, so only the window title tells whether the right
        // variant opened.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("title");
        QTest::newRow("labels") << MainMenu::openEditLabelsSheetAction << "EditLabelsSheet"
                                << "Labels";
        QTest::newRow("repositories")
            << MainMenu::openEditSourceRepositoriesSheetAction << "EditSourceRepositoriesSheet"
            << "Source Repositories";
        QTest::newRow("person event types")
            << MainMenu::editPersonEventTypesAction << "EditConclusionTypesSheet"
            << "Person Event Types";
        QTest::newRow("family event types")
            << MainMenu::editFamilyEventTypesAction << "EditConclusionTypesSheet"
            << "Family Event Types";
        QTest::newRow("fact types") << MainMenu::editPersonFactTypesAction << "EditConclusionTypesSheet"
                                    << "Fact Types";
    }

    void theEditMenuOpensTheSheetsOnTheDocumentWindow()
    {
        QFETCH(QString, action);
        QFETCH(QString, sheet);
        QFETCH(QString, title);
        OpenDatabase database;
        QVERIFY(database.window);
        // The temporary byte array lives until the end of the statement, so the pointer is good
        // for this call but must not be stored.
        QAction *item = database.menuItem(action.toLatin1().constData());
        QVERIFY(item);
        QVERIFY(ResponderChain::validateAction(action, database.window));
        item->trigger();
        QDialog *dialog = database.openSheet(sheet.toLatin1().constData());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        dialog->close();
        QTRY_VERIFY(!database.openSheet(sheet.toLatin1().constData()));

        // A read-only database offers none of them.
        database.document->coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(!ResponderChain::validateAction(action, database.window));
    }

    void theToolbarLabelsMenuOpensTheLabelsSheet()
    {
        OpenDatabase database;
        auto *button = database.window->toolbar()->findChild<QToolButton *>(
            QString::fromLatin1(MainWindowKeys::LabelsItemIdentifier));
        QVERIFY(button && button->menu());
        // The menu is never popped up here, so the signal is sent by hand to let entries that
        // depend on it be filled in before the last one is read.
        emit button->menu()->aboutToShow();
        QAction *edit = button->menu()->actions().last();
        QCOMPARE(edit->text(), QStringLiteral("Edit Labels…"));
        edit->trigger();
        QDialog *sheet = database.openSheet("EditLabelsSheet");
        QVERIFY(sheet);
        // Closing the database window with the sheet open takes the sheet along.
        QPointer<QDialog> guard(sheet);
        database.document->close();
        QTRY_VERIFY(!guard);
    }
};

KW_TEST_MAIN(TestManagementSheetCommands)
#include "tst_managementsheetcommands.moc"
