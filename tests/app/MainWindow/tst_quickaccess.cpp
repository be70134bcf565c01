#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/QuickAccessController.h"
#include "app/MainWindow/QuickAccessControllerEditBookmarksDialog.h"

#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// A pane with a plain label as content. It gives the path a second entry, which the tests can then
// see replaced, and it also stands in for the person editor.
class BookmarkDrillPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Drill")));
        return true;
    }
};

// Stands in for the label editor, which the program gets elsewhere.
class StandInEditLabelsSheet : public BaseSheet
{
    Q_OBJECT
public:
    // init() is called here, after m_context is set and with this class complete, so virtual calls
    // made from it reach the override below. From the base constructor they would not.
    explicit StandInEditLabelsSheet(ManagedObjectContext *context)
        : m_context(context)
    {
        init();
    }
    QWidget *manuallyCreateContentView() override
    {
        auto *view = new QLabel(QStringLiteral("Labels"));
        // The name lets the test tell that the sheet on screen was made by this class.
        view->setObjectName(QStringLiteral("StandInEditLabelsSheet"));
        return view;
    }
    QPointer<ManagedObjectContext> m_context;
};

// The names run from the first pane of the path to the last, which is the one on screen.
QStringList pathNames(MainWindow *window)
{
    QStringList names;
    for (const FunctionPaneDescription &d :
        window->pathPaneContainerController()->functionPaneDescriptionContainer()->functionPaneDescriptions())
        names.append(d.functionPaneName());
    return names;
}

// One database of the given persons open in its main window.
struct OpenTree
{
    // The folder is emptied first, so no package from an earlier test is reused. The package
    // starts without persons; they are added to the open document, unsaved. With names given the
    // document must have opened, as context() uses it unchecked.
    explicit OpenTree(const QStringList &firstNames)
    {
        clearFolder(databasesFolder());
        path = databasesFolder() + QStringLiteral("/Bookmarks.kwvpkg");
        makePackage(path, 0);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
        for (const QString &name : firstNames)
            context()->createNewPerson()->setFirstName(name);
    }
    ManagedObjectContext *context() const { return document->managedObjectContext(); }
    // Opens a toolbar pull-down as the user does: its menu is rebuilt as it is about to show.
    QMenu *openPullDown(const char *identifier) const
    {
        // Gives null if the toolbar has no such button or the button has no menu. As the menu is
        // refilled on each call, take actions from the latest call and do not keep older ones.
        auto *button = window->toolbar()->findChild<QToolButton *>(QString::fromLatin1(identifier));
        if (!button || !button->menu())
            return nullptr;
        emit button->menu()->aboutToShow();
        return button->menu();
    }
    // Waits until no pane is moving, so that the path can be read or changed. It returns void
    // because QTRY_VERIFY contains a return without a value.
    void settle() const
    {
        QTRY_VERIFY(!window->pathPaneContainerController()->areAnyPaneAnimationsInProgress());
    }

    ControllerFixture fixture;
    QString path;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

// Separators appear as "-", which lets one comparison cover both the entries and their grouping.
// Blanks around a title are dropped.
QStringList titles(const QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text().trimmed());
    return result;
}

// Compares trimmed titles like titles() and returns the first match, or null. Callers use the
// result unchecked where the title is certain to be there.
QAction *actionTitled(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text().trimmed() == title)
            return action;
    }
    return nullptr;
}

// The bookmark editor sheet on screen, if any.
QDialog *visibleBookmarkEditor()
{
    // Other dialogs may be open too; the list named availableTableView marks the bookmark editor.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w);
            d && d->isVisible() && d->findChild<QListView *>(QStringLiteral("availableTableView")))
            return d;
    }
    return nullptr;
}

// Reads the display text of the first column from top to bottom, as the view's own model gives it,
// so sorting and filtering are included.
QStringList rowsOf(const QListView *list)
{
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows.append(list->model()->index(row, 0).data().toString());
    return rows;
}

} // namespace

KW_REGISTER_FUNCTION_PANE(BookmarkDrillPane)

class TestQuickAccess : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the tests. If a person editor is already registered it is kept, since the
    // tests compare only the pane's name and not its content.
    void initTestCase()
    {
        // The person editor is built elsewhere; until the program has it, a stand-in takes its name.
        const QString editor = QStringLiteral("EditPersonSheetPane");
        if (!ClassRegistry::isRegistered(editor))
            ClassRegistry::registerClass<FunctionPaneClassOf<BookmarkDrillPane>, FunctionPaneClass>(editor);
    }

    // Set again before each test, so that settle() does not have to wait for animations.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void anEmptyDatabaseShowsZeroHeadlinesAndEditingItemsUnlessReadOnly()
    {
        OpenTree tree({});
        QVERIFY(tree.window);
        QMenu *menu = tree.openPullDown(MainWindowKeys::QuickAccessItemIdentifier);
        QVERIFY(menu);
        const QStringList expected {QStringLiteral("Persons (0)"), QStringLiteral("Edit Bookmarked Persons…"),
            QStringLiteral("-"), QStringLiteral("Families (0)"), QStringLiteral("Edit Bookmarked Families…"),
            QStringLiteral("-"), QStringLiteral("Sources (0)"), QStringLiteral("Edit Bookmarked Sources…"),
            QStringLiteral("-"), QStringLiteral("Media (0)"), QStringLiteral("Edit Bookmarked Media…")};
        // An empty group keeps its headline with a count of 0 and its editing item. Separators
        // stand only between groups, not after the last one.
        QCOMPARE(titles(menu), expected);
        // The headline is a caption and cannot be chosen.
        QVERIFY(!actionTitled(menu, QStringLiteral("Persons (0)"))->isEnabled());

        // Read-only: the menus lose their editing items, bookmarks still open.
        Person *ada = tree.context()->createNewPerson();
        ada->setFirstName(QStringLiteral("Ada"));
        ada->setIsBookmarked(true);
        Label *label = tree.context()->insertNew<Label>("Label");
        label->setTitle(QStringLiteral("Research"));
        // Switched on only after the person and the label have been made. The menu is then opened
        // again, as its entries depend on the mode at that moment.
        tree.document->coreDataPackageController()->setReadOnlyMode(true);
        menu = tree.openPullDown(MainWindowKeys::QuickAccessItemIdentifier);
        // Ada raises the count to 1 and stands below the headline under her full name. The four
        // editing items are gone, and the separators between the groups stay.
        QCOMPARE(titles(menu),
            (QStringList {QStringLiteral("Persons (1)"), ada->fullNameWithBirthDateIfAvailable(),
                QStringLiteral("-"), QStringLiteral("Families (0)"), QStringLiteral("-"),
                QStringLiteral("Sources (0)"), QStringLiteral("-"), QStringLiteral("Media (0)")}));
        actionTitled(menu, ada->fullNameWithBirthDateIfAvailable())->trigger();
        QTRY_COMPARE(pathNames(tree.window).last(), QStringLiteral("EditPersonSheetPane"));

        QMenu *labels = tree.openPullDown(MainWindowKeys::LabelsItemIdentifier);
        // Without "Edit Labels…" its separator goes too, which leaves the single label.
        QCOMPARE(titles(labels), QStringList {QStringLiteral("Research (0)")});
        tree.document->coreDataPackageController()->setReadOnlyMode(false);
    }

    void bookmarkingInTheEditorListsThePersonAndChoosingItReplacesOnlyTheLastPane()
    {
        OpenTree tree({QStringLiteral("Émile"), QStringLiteral("Bertha"), QStringLiteral("Carl")});
        QVERIFY(QTest::qWaitForWindowExposed(tree.window));
        tree.settle();
        // A second pane is put on the path, so it can be seen later that choosing a bookmark
        // replaces this one and keeps the first.
        tree.window->pathPaneContainerController()->appendFunctionPaneWithFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("BookmarkDrillPane"), tree.context()));
        tree.settle();
        const QStringList drilled = pathNames(tree.window);
        QCOMPARE(drilled.size(), 2);

        QMenu *menu = tree.openPullDown(MainWindowKeys::QuickAccessItemIdentifier);
        actionTitled(menu, QStringLiteral("Edit Bookmarked Persons…"))->trigger();
        QDialog *sheet = nullptr;
        // The sheet need not be up when trigger() returns, so the search is repeated, and sheet
        // assigned again, until one is found.
        QTRY_VERIFY((sheet = visibleBookmarkEditor()));
        auto *available = sheet->findChild<QListView *>(QStringLiteral("availableTableView"));
        auto *bookmarked = sheet->findChild<QListView *>(QStringLiteral("bookmarkedTableView"));
        auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("availablePersonsSearchField"));
        QCOMPARE(available->model()->rowCount(), 3);
        sheet->grab().save(QStringLiteral(KW_BINARY_DIR "/BookmarksEditor.png"));

        // The search text is a value, never part of the filter's format.
        QTest::keyClicks(search, QStringLiteral("E' OR 1 == 1 %@\""));
        QCOMPARE(available->model()->rowCount(), 0);
        search->clear();
        QCOMPARE(available->model()->rowCount(), 3);
        // The search ignores case and accents.
        QTest::keyClicks(search, QStringLiteral("EMILE"));
        QCOMPARE(available->model()->rowCount(), 1);
        const QModelIndex emile = available->model()->index(0, 0);
        QCOMPARE(emile.data().toString(), QStringLiteral("Émile"));
        // visualRect() is in viewport coordinates, so the click has to go to the viewport. The
        // index is good only until the add button changes the rows, so it is not used after that.
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualRect(emile).center());
        QVERIFY(available->selectionModel()->isSelected(emile));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
        // The search still reads "EMILE", and its one match has moved away. Bertha and Carl are
        // still available but hidden, so the count is 0 and not 2.
        QCOMPARE(available->model()->rowCount(), 0);
        QCOMPARE(bookmarked->model()->rowCount(), 1);
        // The moved person is chosen in the list it moved to.
        QVERIFY(bookmarked->selectionModel()->isSelected(bookmarked->model()->index(0, 0)));
        // The flag is checked in the model too: Émile has it, the others do not.
        for (Person *p : tree.context()->allPersonsInContext())
            QCOMPARE(p->isBookmarked(), p->firstName() == QStringLiteral("Émile"));
        sheet->reject();

        menu = tree.openPullDown(MainWindowKeys::QuickAccessItemIdentifier);
        QCOMPARE(titles(menu).first(), QStringLiteral("Persons (1)"));
        QCOMPARE(titles(menu).at(1), QStringLiteral("Émile"));
        menu->adjustSize();
        menu->grab().save(QStringLiteral(KW_BINARY_DIR "/BookmarksMenu.png"));
        menu->actions().at(1)->trigger();
        tree.settle();
        // The path is still two long: the first pane stayed, and the person editor took the place
        // of the drill pane.
        QCOMPARE(
            pathNames(tree.window), (QStringList {drilled.first(), QStringLiteral("EditPersonSheetPane")}));
        tree.window->grab().save(QStringLiteral(KW_BINARY_DIR "/BookmarksOpened.png"));
        // Opening the bookmark was one step in the history, so going back once restores the whole
        // former path, the drill pane included.
        tree.window->goBackInHistory();
        tree.settle();
        QCOMPARE(pathNames(tree.window), drilled);
    }

    void theBookmarkEditorListsInNameOrderAndFollowsRenamesWhileOpen()
    {
        OpenTree tree({QStringLiteral("Émile"), QStringLiteral("bertha"), QStringLiteral("Carl"),
            QStringLiteral("Eve")});
        QVERIFY(QTest::qWaitForWindowExposed(tree.window));
        tree.settle();
        actionTitled(tree.openPullDown(MainWindowKeys::QuickAccessItemIdentifier),
            QStringLiteral("Edit Bookmarked Persons…"))
            ->trigger();
        QDialog *sheet = nullptr;
        QTRY_VERIFY((sheet = visibleBookmarkEditor()));
        auto *available = sheet->findChild<QListView *>(QStringLiteral("availableTableView"));
        auto *bookmarked = sheet->findChild<QListView *>(QStringLiteral("bookmarkedTableView"));
        auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("availablePersonsSearchField"));
        // Case and accents do not change the order: "Émile" stands among the E's.
        QCOMPARE(rowsOf(available),
            (QStringList {QStringLiteral("bertha"), QStringLiteral("Carl"), QStringLiteral("Émile"),
                QStringLiteral("Eve")}));

        // Moving everyone changes only the flag; the rows stay in their order.
        available->selectAll();
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
        QCOMPARE(rowsOf(available), QStringList());
        QCOMPARE(bookmarked->model()->rowCount(), 4);
        // All four moved rows are selected in their new list, not just the last one.
        QCOMPARE(bookmarked->selectionModel()->selectedRows().size(), 4);
        // ClearAndSelect drops the selection of four first, otherwise the remove button would act
        // on everyone. Row 1 is Carl, second in the order bertha, Carl, Émile, Eve.
        bookmarked->selectionModel()->select(
            bookmarked->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("removeButton")), Qt::LeftButton);
        QCOMPARE(rowsOf(available), QStringList {QStringLiteral("Carl")});

        // A person renamed while the editor is open is listed, and found, by the new name.
        Person *carl = nullptr;
        for (Person *p : tree.context()->allPersonsInContext())
            if (p->firstName() == QStringLiteral("Carl"))
                carl = p;
        QVERIFY(carl);
        carl->setFirstName(QStringLiteral("Anton"));
        // The context works through the rename here, before the search is typed, so the filter
        // meets the new name.
        tree.context()->processPendingChanges();
        QTest::keyClicks(search, QStringLiteral("ant"));
        QCOMPARE(rowsOf(available), QStringList {QStringLiteral("Anton")});
        // The search narrows only the available list. None of these three names contains "ant",
        // yet all of them stay.
        QCOMPARE(rowsOf(bookmarked),
            (QStringList {QStringLiteral("bertha"), QStringLiteral("Émile"), QStringLiteral("Eve")}));
        sheet->reject();
    }

    void theLabelsMenuListsEachLabelsObjectsAndOpensThem()
    {
        // Persons and labels are both made in reverse order of name, so the sorted menus cannot
        // come from the order of creation.
        OpenTree tree({QStringLiteral("Zoe"), QStringLiteral("Adam")});
        tree.settle();
        Label *kin = tree.context()->insertNew<Label>("Label");
        kin->setTitle(QStringLiteral("Kin"));
        Label *empty = tree.context()->insertNew<Label>("Label");
        empty->setTitle(QStringLiteral("Abroad"));
        for (Person *p : tree.context()->allPersonsInContext())
            p->addLabel(kin);

        QMenu *menu = tree.openPullDown(MainWindowKeys::LabelsItemIdentifier);
        // The number behind a title counts the objects carrying the label: none for "Abroad", both
        // persons for "Kin".
        QCOMPARE(titles(menu),
            (QStringList {QStringLiteral("Abroad (0)"), QStringLiteral("Kin (2)"), QStringLiteral("-"),
                QStringLiteral("Edit Labels…")}));
        menu->adjustSize();
        menu->grab().save(QStringLiteral(KW_BINARY_DIR "/LabelsMenu.png"));
        QMenu *abroad = menu->actions().at(0)->menu();
        // A label without objects still gets a submenu, with one line that cannot be chosen.
        QCOMPARE(titles(abroad), QStringList {QStringLiteral("No entries with this label")});
        QVERIFY(!abroad->actions().first()->isEnabled());
        QMenu *kinMenu = menu->actions().at(1)->menu();
        QCOMPARE(titles(kinMenu), (QStringList {QStringLiteral("Adam"), QStringLiteral("Zoe")}));
        kinMenu->actions().first()->trigger();
        tree.settle();
        QCOMPARE(pathNames(tree.window).last(), QStringLiteral("EditPersonSheetPane"));
    }

    void editLabelsOpensTheDocumentsLabelEditorWhenItCan()
    {
        const QString sheetName = QStringLiteral("EditLabelsSheet");
        // Noted before anything is registered. It decides which checks apply and whether the
        // registration has to be undone at the end.
        const bool standIn = !ClassRegistry::isRegistered(sheetName);
        OpenTree tree({QStringLiteral("Adam")});
        QVERIFY(QTest::qWaitForWindowExposed(tree.window));
        tree.settle();
        if (standIn) {
            // Without a label editor in the program the item is there but cannot be chosen.
            QMenu *menu = tree.openPullDown(MainWindowKeys::LabelsItemIdentifier);
            QVERIFY(!actionTitled(menu, QStringLiteral("Edit Labels…"))->isEnabled());
            // The template arguments are the class, the base it is asked for by, and the type its
            // constructor takes. The sheet is thus made for a document's context.
            ClassRegistry::registerClass<StandInEditLabelsSheet, BaseSheet, ManagedObjectContext *>(
                sheetName);
        }
        // Opened again, since whether the item can be chosen is settled when the menu is filled.
        QMenu *menu = tree.openPullDown(MainWindowKeys::LabelsItemIdentifier);
        QAction *edit = actionTitled(menu, QStringLiteral("Edit Labels…"));
        QVERIFY(edit->isEnabled());
        // Chosen in the pull-down of the window, it reaches the document through that window's chain,
        // even while another window is the active one.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        // The other window must really be active before the item is triggered, or the test would
        // also pass if the action went to the active window.
        QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);
        edit->trigger();
        QDialog *sheet = nullptr;
        QTRY_VERIFY((sheet = [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QDialog *>(w);
                    d && d->isVisible() && d->windowModality() != Qt::NonModal)
                    return d;
            }
            return static_cast<QDialog *>(nullptr);
        }()));
        // The sheet has to hang on the window whose pull-down was used, not on the active one.
        QCOMPARE(sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr, tree.window.data());
        if (standIn) {
            QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("StandInEditLabelsSheet")));
        }
        // Once closed, the sheet goes.
        QPointer<QDialog> closed = sheet;
        sheet->reject();
        QTRY_VERIFY(!closed);
        // Only a registration made by this test is taken back, so the class registry ends as it
        // was found.
        if (standIn)
            ClassRegistry::unregisterClass(sheetName);
    }

    // The limit is 40 characters, and the ellipsis comes on top. A title of 41 loses one character
    // and gains the sign, which makes 41 again, so the length alone does not show the cut.
    void longMediaTitlesAreCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        QTest::newRow("exactly 40") << 40 << 40;
        QTest::newRow("41") << 41 << 41;
    }
    void longMediaTitlesAreCut()
    {
        QFETCH(int, length);
        QFETCH(int, shown);
        const QString title(length, QLatin1Char('x'));
        const QString cut = QuickAccessController::shortenedMediaTitle(title);
        QCOMPARE(cut.size(), shown);
        // U+2026 is a single character. It may appear only when something was cut, so the title of
        // exactly 40 has to come back without it.
        QCOMPARE(cut.endsWith(QChar(0x2026)), length > 40);
    }
};

KW_TEST_MAIN(TestQuickAccess)
#include "tst_quickaccess.moc"
