#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/History/HistoryEventsFile.h"
#include "app/Application/ApplicationUserDefaultsKeys.h"
#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Application/Preferences/BRPreferencePane.h"
#include "app/Application/Preferences/BRPreferenceWindowController.h"
#include "app/Application/Preferences/PreferencePaneCategoryConfigurations.h"
#include "app/Application/Preferences/PreferencePaneDatabase.h"
#include "app/Application/Preferences/PreferencePaneDateFormats.h"
#include "app/Application/Preferences/PreferencePaneDefaultValues.h"
#include "app/Application/Preferences/PreferencePaneGeneral.h"
#include "app/Application/Preferences/PreferencePaneHistory.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentView.h"
#include "app/MainWindow/AvailableFunctionsBarViewCategoriesContentViewFunctionView.h"
#include "app/MainWindow/MainWindow.h"
#include "platform/NotificationCenter.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPDFRenderer.h"
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/NameFormatter.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "KinweaveCore/Reports/PDFExportSettings.h"
#include "KinweaveCore/Stats/BrelinStats.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

void keepScreenshot(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + name);
}

// A pane that tells what it is asked and shows a view of a fixed size.
class RecordingPane : public BRPreferencePane
{
public:
    static inline QStringList log;
    static inline QSize nextSize {600, 400};
    void update() override { log.append(nibName() + QStringLiteral(".update")); }
    void paneWillBeRemoved() override { log.append(nibName() + QStringLiteral(".removed")); }

protected:
    QWidget *manuallyCreateContentView() override
    {
        auto *view = new QWidget;
        view->setFixedSize(nextSize);
        return view;
    }
};

// Answers the modal window named objectName with answer once it shows: the code under test waits
// for it in a nested event loop.
void whenModalShows(const QString &objectName, std::function<void(QWidget *)> answer, bool *shown = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!*answered && widget->isVisible() && widget->isModal()
                && widget->objectName() == objectName) {
                *answered = true;
                if (shown)
                    *shown = true;
                timer->stop();
                timer->deleteLater();
                answer(widget);
                return;
            }
        }
    });
    timer->start();
    // Nothing waits for ever when the window never comes.
    QTimer::singleShot(5000, timer, [timer] { timer->deleteLater(); });
}

void clickButtonTitled(QWidget *box, const QString &title)
{
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->text() == title) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("No button ") + title));
}

QString text(const char *key)
{
    return L(PreferencePaneKeys::PreferencePanesTable, key);
}

// The program launched, with its preferences window opened from the menu command.
struct OpenPreferences
{
    OpenPreferences()
    {
        fixture.launch();
        ResponderChain::sendAction(QLatin1String(MainMenu::showPreferencesAction), nullptr);
        prefs = &fixture.preferences;
    }
    ~OpenPreferences()
    {
        if (prefs->window())
            prefs->window()->close();
    }
    QToolButton *toolbarButton(const QString &identifier) const
    {
        return qobject_cast<QToolButton *>(prefs->toolbar()->widgetForAction(prefs->toolbarItem(identifier)));
    }
    // Clicks the pane's toolbar item and answers the pane.
    template<class T = BRPreferencePane>
    T *choose(const QString &identifier) const
    {
        QToolButton *button = toolbarButton(identifier);
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return qobject_cast<T *>(prefs->currentPane());
    }
    template<class T>
    T *child(const char *name) const
    {
        return prefs->currentPane()->contentView()->findChild<T *>(QLatin1String(name));
    }

    ControllerFixture fixture;
    BRPreferenceWindowController *prefs = nullptr;
};

// Drags row from of table onto the gap before row toGap (toGap = row count: below the last row),
// with the drag's own data, as the view receives it. Answers whether the view took the drop.
bool dragRow(QTableView *table, int from, int toGap)
{
    const QRect fromRect = table->visualRect(table->model()->index(from, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, fromRect.center());
    std::unique_ptr<QMimeData> data(table->model()->mimeData(table->selectionModel()->selectedIndexes()));
    if (!data)
        return false;
    const int rows = table->model()->rowCount();
    const int x = table->columnViewportPosition(1) + 10;
    const QPoint at = toGap < rows
        ? QPoint(x, table->rowViewportPosition(toGap) + 1)
        : QPoint(x, table->rowViewportPosition(rows - 1) + table->rowHeight(rows - 1) + 4);
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(table->viewport(), &leave);
        return false;
    }
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &drop);
    return drop.isAccepted();
}

// Goes to the folder's parent and types the folder's name into the panel's name field.
void typeFolder(QFileDialog *panel, const QString &path)
{
    panel->setDirectory(QFileInfo(path).path());
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, QFileInfo(path).fileName());
}

QStringList storedDateFormats()
{
    QStringList formats;
    for (const QVariant &entry :
        defaults()
            ->objectForKey(QLatin1String(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey))
            .toList())
        formats.append(entry.toMap().value(QLatin1String(DateKeys::DateParserFormatStringKey)).toString());
    return formats;
}

void storeDateFormats(const QStringList &formats)
{
    QVariantList entries;
    for (const QString &format : formats)
        entries.append(QVariantMap {{QLatin1String(DateKeys::DateParserFormatStringKey), format}});
    defaults()->setObjectForKey(
        entries, QLatin1String(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey));
}

QStringList columnTexts(QTableView *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts.append(table->model()->index(row, column).data().toString());
    return texts;
}

QStringList identifiers(const QList<PaneCategoryFunction *> &functions)
{
    QStringList result;
    for (const PaneCategoryFunction *function : functions)
        result.append(function->functionIdentifier());
    return result;
}

const QStringList kFiveFormats = {QStringLiteral("d mmm yyyy"), QStringLiteral("dd.mm.yyyy"),
    QStringLiteral("yyyy-mm-dd"), QStringLiteral("mm/dd/yyyy"), QStringLiteral("mmmm d, yyyy")};

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ClassRegistry::registerClass<RecordingPane, BRPreferencePane>(QStringLiteral("RecordingPane"));
        defaults()->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void cleanup()
    {
        DatabasesManager::sharedDatabasesManager()->resetCustomLocalDatabaseURLToContainer();
        defaults()->removeObjectForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
        for (const auto &category :
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr))
            category->resetOrderAndEnabledFlags();
    }

    // Preferences ▸ History lists the user's events from their file; an added event is written
    // when the page is left and the history database reads it again; a write that fails is told
    // and the events already saved stay.
    void theHistoryPageKeepsTheUsersEvents()
    {
        const QString path = HistoryEventsFile::customEventsFilePath();
        QFile::remove(path);
        QVERIFY(HistoryEventsFile::write(
            path, {{.startDate = "1860", .title = "Great Flood", .category = "Old"}}));
        OpenPreferences open;
        auto *pane = open.choose<PreferencePaneHistory>(QStringLiteral("PreferencePaneHistory"));
        QVERIFY(pane);
        QCOMPARE(pane->tableView()->model()->rowCount(), 1);
        QCOMPARE(pane->tableView()->model()->index(0, 2).data().toString(), QStringLiteral("Great Flood"));
        QTest::mouseClick(open.child<QPushButton>("addButton"), Qt::LeftButton);
        QTRY_VERIFY(
            QApplication::focusWidget() && pane->tableView()->isAncestorOf(QApplication::focusWidget()));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Family Reunion"));
        QTest::keyClick(editor, Qt::Key_Return);
        keepScreenshot(
            open.prefs->window()->grab().toImage(), QStringLiteral("preferences-history-events.png"));

        int changes = 0;
        QObject owner;
        NotificationCenter::defaultCenter()->addObserver(&owner,
            QString::fromLatin1(HistoryKeys::HistoryDatabaseDidChangeNotification),
            [&changes](const Notification &) { ++changes; });
        QVERIFY(open.choose(QStringLiteral("PreferencePaneGeneral")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
            QByteArray("1860\t\tGreat Flood\t_HDB_Custom\t\n\t\tFamily Reunion\t_HDB_Custom\t\n"));
        file.close();
        QCOMPARE(changes, 1);

        // The folder of the file cannot be made: the user is told, and the file written before
        // is what the database still reads.
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("plain-file"));
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        HistoryDatabase::setCustomEventsPath(blocker + QStringLiteral("/events.hdbref"));
        QVERIFY(open.choose(QStringLiteral("PreferencePaneHistory")));
        QCOMPARE(pane->tableView()->model()->rowCount(), 0);
        QTest::mouseClick(open.child<QPushButton>("addButton"), Qt::LeftButton);
        bool told = false;
        whenModalShows(
            QStringLiteral("HistoryEventsWriteFailedAlert"),
            [](QWidget *box) { qobject_cast<QMessageBox *>(box)->accept(); }, &told);
        QTest::mouseClick(open.child<QPushButton>("saveButton"), Qt::LeftButton);
        QVERIFY(told);
        HistoryDatabase::setCustomEventsPath(QString());
        QCOMPARE(HistoryEventsFile::read(path).size(), qsizetype(2));
        QFile::remove(path);
    }

    // The menu command opens one window with an item per pane in the launch's order; each pane is
    // shown in turn with the window's top edge and middle kept.
    void menuCommandOpensEveryPane()
    {
        OpenPreferences open;
        QMainWindow *window = open.prefs->window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Preferences"));
        const QStringList expected {QStringLiteral("PreferencePaneGeneral"),
            QStringLiteral("PreferencePaneCategoryConfigurations"), QStringLiteral("PreferencePaneDatabase"),
            QStringLiteral("PreferencePaneColors"), QStringLiteral("PreferencePaneMaps"),
            QStringLiteral("PreferencePaneDateFormats"), QStringLiteral("PreferencePaneNameFormat"),
            QStringLiteral("PreferencePanePDF"), QStringLiteral("PreferencePaneFamilySearch"),
            QStringLiteral("PreferencePaneHistory"), QStringLiteral("PreferencePaneDefaultValues")};
        QStringList items;
        for (QAction *item : open.prefs->toolbar()->actions())
            items.append(item->objectName());
        QCOMPARE(items, expected);
        QCOMPARE(open.prefs->currentPane()->nibName(), expected.first());
        // An absent start-up setting reads as 0, the welcome window.
        QCOMPARE(open.child<QComboBox>("startupAction")->currentIndex(), 0);
        QVERIFY(open.prefs->toolbarItem(expected.first())->isChecked());

        for (const QString &identifier : expected) {
            const QRect before = window->geometry();
            BRPreferencePane *pane = open.choose(identifier);
            QVERIFY2(pane && pane->nibName() == identifier, qPrintable(identifier));
            QVERIFY(open.prefs->toolbarItem(identifier)->isChecked());
            QVERIFY(pane->contentView()->isVisible());
            QCOMPARE(pane->contentView()->window(), window);
            const QRect after = window->geometry();
            QCOMPARE(after.top(), before.top());
            QVERIFY2(qAbs(after.center().x() - before.center().x()) <= 1, qPrintable(identifier));
            QTRY_COMPARE(after.height(), pane->contentView()->height() + open.prefs->toolbar()->height());
            // Every page has contents of its own, not just its name.
            QVERIFY2(pane->contentView()->findChildren<QWidget *>().size() > 1, qPrintable(identifier));
            keepScreenshot(window->grab().toImage(), QStringLiteral("preferences-%1.png").arg(identifier));
        }

        // Opening again keeps the window and the pane.
        ResponderChain::sendAction(QLatin1String(MainMenu::showPreferencesAction), nullptr);
        QCOMPARE(open.prefs->window(), window);
        QCOMPARE(open.prefs->currentPane()->nibName(), expected.last());
    }

    void cloudPaneComesSecondWhereSupported()
    {
        ControllerFixture fixture;
        fixture.cloudKit.compatible = true;
        fixture.launch();
        fixture.preferences.open();
        QCOMPARE(fixture.preferences.toolbar()->actions().at(1)->objectName(),
            QStringLiteral("PreferencePaneCloudKit"));
        QCOMPARE(fixture.preferences.toolbar()->actions().at(2)->objectName(),
            QStringLiteral("PreferencePaneCategoryConfigurations"));
        fixture.preferences.window()->close();
    }

    void panesHearWhenShownAndRemoved()
    {
        BRPreferenceWindowController prefs;
        RecordingPane::log.clear();
        RecordingPane::nextSize = QSize(600, 400);
        prefs.addPreferencePaneFromNibFileNamed(
            QStringLiteral("A"), QStringLiteral("A"), {}, QStringLiteral("RecordingPane"));
        RecordingPane::nextSize = QSize(300, 200);
        prefs.addPreferencePaneFromNibFileNamed(
            QStringLiteral("B"), QStringLiteral("B"), {}, QStringLiteral("RecordingPane"));
        // A class that does not exist gives a plain pane.
        BRPreferencePane *plain = prefs.addPreferencePaneFromNibFileNamed(
            QStringLiteral("C"), QStringLiteral("C"), {}, QStringLiteral("NoSuchPane"));
        QCOMPARE(QString::fromLatin1(plain->metaObject()->className()), QStringLiteral("BRPreferencePane"));

        prefs.open();
        QMainWindow *window = prefs.window();
        QCOMPARE(RecordingPane::log, QStringList {QStringLiteral("A.update")});
        const int toolbarHeight = prefs.toolbar()->height();
        QCOMPARE(window->size(), QSize(600, 400 + toolbarHeight));

        window->move(window->x(), 120);
        const QRect before = window->geometry();
        RecordingPane::log.clear();
        QTest::mouseClick(
            prefs.toolbar()->widgetForAction(prefs.toolbarItem(QStringLiteral("A"))), Qt::LeftButton);
        QTest::mouseClick(
            prefs.toolbar()->widgetForAction(prefs.toolbarItem(QStringLiteral("B"))), Qt::LeftButton);
        QCOMPARE(RecordingPane::log,
            (QStringList {QStringLiteral("A.removed"), QStringLiteral("A.update"),
                QStringLiteral("A.removed"), QStringLiteral("B.update")}));
        const QRect after = window->geometry();
        QCOMPARE(after.size(), QSize(300, 200 + toolbarHeight));
        QCOMPARE(after.top(), before.top());
        QCOMPARE(after.center().x(), before.center().x());

        // Closing (also with the close shortcut) tells the pane; opening again shows the same pane
        // in the same place.
        RecordingPane::log.clear();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, QKeySequence::Close);
        QVERIFY(!window->isVisible());
        prefs.open();
        QCOMPARE(RecordingPane::log, (QStringList {QStringLiteral("B.removed"), QStringLiteral("B.update")}));
        QCOMPARE(prefs.currentPane()->nibName(), QStringLiteral("B"));
        QCOMPARE(window->geometry(), after);
        window->close();
    }

    void resetAllWarningsRemovesEverySuppression()
    {
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneGeneral"));
        for (const char *key : ApplicationKeys::WarningSuppressionKeys)
            defaults()->setBoolForKey(true, QLatin1String(key));
        defaults()->setBoolForKey(true, QStringLiteral("SomeOtherSetting"));
        auto *button = open.child<QPushButton>("resetAllWarningsButton");
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        for (const char *key : {"SuppressDeletePersonAlert", "SuppressDeleteFamilyAlert",
                 "SuppressDeleteSourceAlert", "SuppressDeleteToDoAlert", "SuppressDeletePicturesAlert",
                 "SuppressDeleteScopesAlert", "SuppressFamilySearchLogoutAlert",
                 "SuppressDeleteSavedReportAlert", "SuppressDeleteSavedViewAlert",
                 "SuppressDeleteBookItemAlert", "SuppressDeletePlaceAlert", "SuppressDeleteSavedViewsAlert"})
            QVERIFY2(!defaults()->hasKey(QLatin1String(key)), key);
        QVERIFY(defaults()->hasKey(QStringLiteral("SomeOtherSetting")));
        QVERIFY(!button->isEnabled());
        defaults()->removeObjectForKey(QStringLiteral("SomeOtherSetting"));
    }

    void statisticsBoxFollowsTheStatistics()
    {
        OpenPreferences open;
        BrelinStats::sharedStats()->setCollectingStatsAllowed(true);
        open.choose(QStringLiteral("PreferencePaneDatabase"));
        open.choose(QStringLiteral("PreferencePaneGeneral"));
        auto *box = open.child<QCheckBox>("brelinStatsCheckbox");
        QVERIFY(box->isChecked());
        // On the box itself: the check box is as wide as the pane.
        const QPoint onTheBox(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
        QVERIFY(!BrelinStats::sharedStats()->collectingStatsAllowed());
        QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
        QVERIFY(BrelinStats::sharedStats()->collectingStatsAllowed());
    }

    void chosenFolderIsRefusedWhileADatabaseIsOpen()
    {
        const QString standard = databasesFolder();
        QTemporaryDir other;
        CoreDataPackageController *open = CoreDataPackageController::getOrCreatePackageControllerForURL(
            standard + QStringLiteral("/Open.kwvpkg"));
        QVERIFY(open->open());
        {
            OpenPreferences prefs;
            prefs.choose(QStringLiteral("PreferencePaneDatabase"));
            for (const char *buttonName :
                {"selectCustomDatabasePathButton", "resetCustomDatabasePathButton"}) {
                bool alerted = false;
                whenModalShows(
                    QStringLiteral("DatabasesInUseAlert"),
                    [](QWidget *box) { clickButtonTitled(box, L("CoreCommon", "_Common_OKButton")); },
                    &alerted);
                QTest::mouseClick(prefs.child<QPushButton>(buttonName), Qt::LeftButton);
                QVERIFY2(alerted, buttonName);
                QCoreApplication::processEvents();
                QVERIFY(!waitForVisible<QFileDialog>(QStringLiteral("SelectDatabaseFolderPanel"), 0));
                QCOMPARE(databasesFolder(), standard);
                QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey)));
            }
        }
        CoreDataPackageController::removePackageController(open);
        QDir(standard + QStringLiteral("/Open.kwvpkg")).removeRecursively();
    }

    void choosingAFolder_data()
    {
        QTest::addColumn<bool>("migrate");
        QTest::newRow("do not move") << false;
        QTest::newRow("move") << true;
    }

    void choosingAFolder()
    {
        QFETCH(bool, migrate);
        const QString standard = databasesFolder();
        const QString kept = standard + QStringLiteral("/Kept.kwvpkg");
        makePackage(kept, 1);
        QTemporaryDir chosen;
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneDatabase"));
        auto *path = open.child<QLineEdit>("currentDatabasePath");
        QCOMPARE(QDir::fromNativeSeparators(path->text()), standard);

        QTest::mouseClick(open.child<QPushButton>("selectCustomDatabasePathButton"), Qt::LeftButton);
        auto *panel = waitForVisible<QFileDialog>(QStringLiteral("SelectDatabaseFolderPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->fileMode(), QFileDialog::Directory);
        bool asked = false;
        whenModalShows(
            QStringLiteral("MigrateToNewFolderAlert"),
            [migrate](QWidget *box) {
                clickButtonTitled(box,
                    text(migrate ? "_PreferencePaneDatabase_MigrateToNewFolderMigrateButton"
                                 : "_PreferencePaneDatabase_MigrateToNewFolderDoNotMigrateButton"));
            },
            &asked);
        typeFolder(panel, chosen.path());
        QMetaObject::invokeMethod(panel, "accept");
        QTRY_VERIFY(asked);

        const QString chosenPath = QDir::cleanPath(chosen.path());
        QTRY_COMPARE(databasesFolder(), chosenPath);
        QCOMPARE(defaults()->stringForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey)),
            chosenPath);
        QCOMPARE(QDir::fromNativeSeparators(path->text()), chosenPath);
        QCOMPARE(QFileInfo::exists(kept), !migrate);
        QCOMPARE(QFileInfo::exists(chosenPath + QStringLiteral("/Kept.kwvpkg")), migrate);

        // Back to the standard folder.
        QTest::mouseClick(open.child<QPushButton>("resetCustomDatabasePathButton"), Qt::LeftButton);
        QCOMPARE(databasesFolder(), standard);
        QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey)));
        QCOMPARE(QDir::fromNativeSeparators(path->text()), standard);
        QDir(kept).removeRecursively();
    }

    void cancellingThePanelChangesNothing()
    {
        const QString standard = databasesFolder();
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneDatabase"));
        QTest::mouseClick(open.child<QPushButton>("selectCustomDatabasePathButton"), Qt::LeftButton);
        auto *panel = waitForVisible<QFileDialog>(QStringLiteral("SelectDatabaseFolderPanel"));
        QVERIFY(panel);
        QPointer<QFileDialog> closing(panel);
        QMetaObject::invokeMethod(panel, "reject");
        QTRY_VERIFY(!closing || !closing->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(databasesFolder(), standard);
        QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey)));
    }

    void aLostFolderIsAskedForAtLaunch_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("cancel") << false;
        QTest::newRow("choose again") << true;
    }

    void aLostFolderIsAskedForAtLaunch()
    {
        QFETCH(bool, choose);
        const QString standard = databasesFolder();
        QTemporaryDir replacement;
        defaults()->setObjectForKey(TestEnvironment::current()->path() + QStringLiteral("/gone/Trees"),
            QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey));
        bool asked = false;
        QString startFolder;
        whenModalShows(
            QStringLiteral("ReselectDatabaseFolderPanel"),
            [&](QWidget *widget) {
                auto *panel = qobject_cast<QFileDialog *>(widget);
                startFolder = panel->directory().absolutePath();
                if (choose) {
                    typeFolder(panel, replacement.path());
                    QMetaObject::invokeMethod(panel, "accept");
                } else {
                    QMetaObject::invokeMethod(panel, "reject");
                }
            },
            &asked);
        PreferencePaneDatabase::restoreCustomDatabasePath();
        QVERIFY(asked);
        // It opened where the lost folder was, as near as there is anything.
        QCOMPARE(QFileInfo(startFolder).canonicalFilePath(),
            QFileInfo(TestEnvironment::current()->path()).canonicalFilePath());
        if (choose) {
            QCOMPARE(databasesFolder(), QDir::cleanPath(replacement.path()));
            QCOMPARE(defaults()->stringForKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey)),
                QDir::cleanPath(replacement.path()));
        } else {
            QCOMPARE(databasesFolder(), standard);
            QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::DatabaseFolderBookmarkDataKey)));
        }
    }

    void draggingADateFormat_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("0 before 3") << 0 << 3 << QList<int> {1, 2, 0, 3, 4};
        QTest::newRow("3 before 0") << 3 << 0 << QList<int> {3, 0, 1, 2, 4};
        QTest::newRow("1 after the last") << 1 << 5 << QList<int> {0, 2, 3, 4, 1};
    }

    void draggingADateFormat()
    {
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(QList<int>, order);
        storeDateFormats(kFiveFormats);
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneDateFormats"));
        auto *table = open.child<QTableView>("dateTableView");
        QVERIFY(table);
        QCOMPARE(columnTexts(table, 1), kFiveFormats);
        QCOMPARE(columnTexts(table, 0).first(), QStringLiteral("1."));
        QCOMPARE(columnTexts(table, 2).at(1),
            DateParser::stringFromDate(QDate::currentDate(), kFiveFormats.at(1)));
        int changes = 0;
        NotificationCenter::defaultCenter()->addObserver(this,
            QLatin1String(DateFormatsPreferenceKeys::DateFormatsChangedNotification),
            [&](const Notification &) { ++changes; });

        QVERIFY(dragRow(table, from, gap));
        QStringList expected;
        for (int index : order)
            expected.append(kFiveFormats.at(index));
        QCOMPARE(columnTexts(table, 1), expected);
        QCOMPARE(storedDateFormats(), expected);
        QCOMPARE(changes, 1);
        // The parser writes in the new first format.
        QCOMPARE(DateParser::defaultDateFormat(), expected.first());
        QCOMPARE(DateParser::stringFromDateInDefaultFormat(QDate(1850, 3, 14)),
            DateParser::stringFromDate(QDate(1850, 3, 14), expected.first()));
        NotificationCenter::defaultCenter()->removeObserver(this);
    }

    void editingTheDateFormats()
    {
        storeDateFormats(kFiveFormats.mid(0, 2));
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneDateFormats"));
        auto *table = open.child<QTableView>("dateTableView");
        auto *remove = open.child<QPushButton>("removeButton");
        QVERIFY(!remove->isEnabled());

        // Add three times: three year-only formats, each stored.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(open.child<QPushButton>("addButton"), Qt::LeftButton);
        QCOMPARE(storedDateFormats(),
            (QStringList {kFiveFormats.at(0), kFiveFormats.at(1), QStringLiteral("yyyy"),
                QStringLiteral("yyyy"), QStringLiteral("yyyy")}));

        // Type a new format into a cell.
        const QRect cell = table->visualRect(table->model()->index(2, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(remove->isEnabled());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        auto *editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("yyyy-mm-dd"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The edit is committed once the key has been handled.
        QTRY_COMPARE(storedDateFormats().at(2), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(table->model()->index(2, 2).data().toString(),
            DateParser::stringFromDate(QDate::currentDate(), QStringLiteral("yyyy-mm-dd")));

        // A format without a year is not taken.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("dd.mm"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!table->viewport()->findChild<QLineEdit *>()
            || !table->viewport()->findChild<QLineEdit *>()->isVisible());
        QCOMPARE(storedDateFormats().at(2), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(table->model()->index(2, 1).data().toString(), QStringLiteral("yyyy-mm-dd"));

        // Remove the selected row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(storedDateFormats(),
            (QStringList {
                kFiveFormats.at(0), kFiveFormats.at(1), QStringLiteral("yyyy"), QStringLiteral("yyyy")}));

        // The standard list replaces the user's own.
        QTest::mouseClick(open.child<QPushButton>("setStandardButton"), Qt::LeftButton);
        QCOMPARE(storedDateFormats(), DateParser::standardDateFormats());
        QCOMPARE(columnTexts(table, 1), DateParser::standardDateFormats());
    }

    void draggingAFunctionReordersTheBar()
    {
        ControllerFixture fixture;
        fixture.launch();
        const QString path = databasesFolder() + QStringLiteral("/Categories.kwvpkg");
        if (!QFileInfo::exists(path))
            makePackage(path, 1);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QPointer<MyDocument> document = fixture.controller->documentForURL(path);
        QVERIFY(document && document->mainWindow());
        auto strip = [&] {
            return qobject_cast<AvailableFunctionsBarViewCategoriesContentView *>(
                document->mainWindow()->availableFunctionsBarView()->currentContentView());
        };
        QTRY_VERIFY(strip());
        QCOMPARE(strip()->paneCategory()->identifier(), QStringLiteral("Edit"));

        // Edit › Preferences… of the database's window.
        QAction *command = nullptr;
        for (QAction *item : document->mainWindow()->findChildren<QAction *>()) {
            if (item->property(ResponderChain::actionPropertyName).toString()
                == QLatin1String(MainMenu::showPreferencesAction))
                command = item;
        }
        QVERIFY(command);
        command->trigger();
        QVERIFY(fixture.preferences.window() && fixture.preferences.window()->isVisible());
        QTest::mouseClick(fixture.preferences.toolbar()->widgetForAction(fixture.preferences.toolbarItem(
                              QStringLiteral("PreferencePaneCategoryConfigurations"))),
            Qt::LeftButton);
        auto *pane = qobject_cast<PreferencePaneCategoryConfigurations *>(fixture.preferences.currentPane());
        QVERIFY(pane);
        auto *table = pane->contentView()->findChild<QTableView *>(QStringLiteral("functionsTableView"));
        QCOMPARE(pane->selectedPaneCategory()->identifier(), QStringLiteral("Edit"));
        const QList<PaneCategoryFunction *> before = pane->selectedPaneCategory()->orderedFunctions();
        QCOMPARE(columnTexts(table, 1).at(1), before.at(1)->title());

        // The overview function stays first: no drop before it.
        QVERIFY(!dragRow(table, 2, 0));
        QCOMPARE(pane->selectedPaneCategory()->orderedFunctions(), before);

        QVERIFY(dragRow(table, 1, 4));
        const QList<PaneCategoryFunction *> after = pane->selectedPaneCategory()->orderedFunctions();
        QList<PaneCategoryFunction *> expected = before;
        expected.move(1, 3);
        QCOMPARE(after, expected);
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after.at(i)->order(), i);
        QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 3);
        QCOMPARE(columnTexts(table, 1).at(3), before.at(1)->title());

        // Dropped after the last row, the last function stays where it is.
        QVERIFY(dragRow(table, int(after.size()) - 1, int(after.size())));
        QCOMPARE(pane->selectedPaneCategory()->orderedFunctions(), after);

        // The open window's bar offers its functions in the new order.
        QTRY_COMPARE(identifiers(strip()->paneCategory()->orderedFunctions()), identifiers(after));
        auto shown = [&] {
            QStringList names;
            for (auto *view : strip()->functionViews())
                names.append(view->objectName());
            return names;
        };
        QTRY_COMPARE(shown(), identifiers(after));

        // Switching a function off with its box; the box of the overview cannot be clicked.
        QVERIFY(!(table->model()->flags(table->model()->index(0, 2)) & Qt::ItemIsEnabled));
        const QRect box = table->visualRect(table->model()->index(2, 2));
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        option.rect = box;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect indicator =
            table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, indicator.center());
        QVERIFY(!after.at(2)->enabled());
        QTRY_VERIFY(
            !strip()->paneCategory()->functionWithIdentifier(after.at(2)->functionIdentifier())->enabled());

        // Another category, then reset: every category is back to its standard order.
        auto *popup =
            pane->contentView()->findChild<QComboBox *>(QStringLiteral("categoriesSelectionPopupButton"));
        QCOMPARE(popup->count(), 6);
        popup->setFocus();
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(pane->selectedPaneCategory()->identifier(), QStringLiteral("Charts"));
        QVERIFY(dragRow(table, 1, 3));
        QTest::mouseClick(
            pane->contentView()->findChild<QPushButton *>(QStringLiteral("resetButton")), Qt::LeftButton);
        QVERIFY(table->selectionModel()->selectedRows().isEmpty());
        for (const auto &category : pane->paneCategories()) {
            QCOMPARE(category->orderedFunctions(), category->functions());
            for (PaneCategoryFunction *function : category->functions())
                QVERIFY(function->enabled());
        }
        QTRY_COMPARE(identifiers(strip()->paneCategory()->orderedFunctions()), identifiers(before));

        // Shown again, the pane keeps the category chosen.
        QTest::mouseClick(fixture.preferences.toolbar()->widgetForAction(
                              fixture.preferences.toolbarItem(QStringLiteral("PreferencePaneColors"))),
            Qt::LeftButton);
        QTest::mouseClick(fixture.preferences.toolbar()->widgetForAction(fixture.preferences.toolbarItem(
                              QStringLiteral("PreferencePaneCategoryConfigurations"))),
            Qt::LeftButton);
        QCOMPARE(pane->selectedPaneCategory()->identifier(), QStringLiteral("Charts"));
        fixture.preferences.window()->close();
        document->close();
    }

    void defaultValuesFollowTheSettings()
    {
        defaults()->setIntegerForKey(3, QLatin1String(ModelKeys::DefaultSourceRelationEvidenceKey));
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneDefaultValues"));
        auto *evidence = open.child<QComboBox>("defaultSourceRelationEvidencePopup");
        auto *quality = open.child<QComboBox>("defaultSourceRelationQualityPopup");
        QCOMPARE(evidence->count(), 4);
        QCOMPARE(quality->count(), 3);
        QCOMPARE(open.child<QComboBox>("defaultSourceRelationInformationPopup")->count(), 3);
        QCOMPARE(evidence->currentIndex(), 3);
        QCOMPARE(quality->itemText(2), SourceRelation::localizedStringForSourceRelationQuality(2));
        quality->setFocus();
        QTest::keyClick(quality, Qt::Key_Down);
        QCOMPARE(defaults()->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationQualityKey)),
            quality->currentIndex());
        defaults()->setIntegerForKey(1, QLatin1String(ModelKeys::DefaultSourceRelationEvidenceKey));
        QCOMPARE(evidence->currentIndex(), 1);
    }

    // Each control of the Names page writes the setting the program reads, and shows it again.
    // The Maps page takes the globe's tile server: an address the address rule refuses is shown
    // as refused and changes nothing; a good one is stored, and emptying the field removes it.
    void theMapsPageRefusesUnsafeTileServers()
    {
        const QString key = QStringLiteral("VirtualGlobeTileServerAddress");
        defaults()->removeObjectForKey(key);
        OpenPreferences open;
        QVERIFY(open.choose(QStringLiteral("PreferencePaneMaps")));
        auto *field = open.child<QLineEdit>("tileServerAddressField");
        auto *message = open.child<QLabel>("tileServerAddressMessage");
        QVERIFY(field && message);
        QVERIFY(field->text().isEmpty());
        QVERIFY(!message->isVisible());
        const auto enter = [field](const QString &text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        };

        enter(QStringLiteral("https://tiles.example.org/globe"));
        QCOMPARE(defaults()->stringForKey(key), QStringLiteral("https://tiles.example.org/globe"));
        QVERIFY(!message->isVisible());
        for (const char *refused :
            {"http://tiles.example.org", "ftp://tiles.example.org", "https://ann:secret@tiles.example.org",
                "https://tiles.example.org/?key=1", "not an address"}) {
            enter(QLatin1String(refused));
            QVERIFY2(message->isVisible(), refused);
            QVERIFY(message->text().contains(QLatin1String("https")));
            QCOMPARE(defaults()->stringForKey(key), QStringLiteral("https://tiles.example.org/globe"));
            QCOMPARE(field->text(), QStringLiteral("https://tiles.example.org/globe"));
        }
        keepScreenshot(
            open.prefs->window()->grab().toImage(), QStringLiteral("preferences-maps-refused.png"));
        // Plain http is for a server on this computer.
        enter(QStringLiteral("http://127.0.0.1:8080"));
        QVERIFY(!message->isVisible());
        QCOMPARE(defaults()->stringForKey(key), QStringLiteral("http://127.0.0.1:8080"));
        enter(QString());
        QVERIFY(!defaults()->objectForKey(key).isValid());

        // The coordinate lookup's geocoder: the same address rule, and the account name beside it.
        const QString geocoder = QStringLiteral("GeocoderServiceAddress");
        const QString account = QStringLiteral("GeocoderAccountName");
        auto *geocoderField = open.child<QLineEdit>("geocoderAddressField");
        auto *geocoderMessage = open.child<QLabel>("geocoderAddressMessage");
        auto *accountField = open.child<QLineEdit>("geocoderAccountField");
        QVERIFY(geocoderField && geocoderMessage && accountField);
        const auto type = [](QLineEdit *edit, const QString &text) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        };
        type(geocoderField, QStringLiteral("https://geo.example.org"));
        type(accountField, QStringLiteral("ann"));
        QCOMPARE(defaults()->stringForKey(geocoder), QStringLiteral("https://geo.example.org"));
        QCOMPARE(defaults()->stringForKey(account), QStringLiteral("ann"));
        type(geocoderField, QStringLiteral("http://geo.example.org"));
        QVERIFY(geocoderMessage->isVisible());
        QCOMPARE(defaults()->stringForKey(geocoder), QStringLiteral("https://geo.example.org"));
        type(geocoderField, QString());
        type(accountField, QString());
        QVERIFY(!defaults()->objectForKey(geocoder).isValid());
        QVERIFY(!defaults()->objectForKey(account).isValid());
    }

    void theNamesPageWritesEverySetting()
    {
        for (const char *key : {ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey,
                 "EditPersonSheetPane_TitleContentView_PersonNumberDisplayMode",
                 "familyMemberLabelDisplayStyle", "editSheetBorderBarViewsHeight",
                 "showPersonContextInEditSheetViews",
                 ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey})
            defaults()->removeObjectForKey(QLatin1String(key));
        OpenPreferences open;
        QVERIFY(open.choose(QStringLiteral("PreferencePaneNameFormat")));
        keepScreenshot(open.prefs->window()->grab().toImage(), QStringLiteral("preferences-names-page.png"));
        struct PopUp
        {
            const char *key;
            int shownWhileAbsent;
            int chosen;
        };
        for (const PopUp &row : {PopUp {ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey, 0,
                                     NameFormatter::LastCommaFirst},
                 PopUp {"EditPersonSheetPane_TitleContentView_PersonNumberDisplayMode", 0, 1},
                 PopUp {"familyMemberLabelDisplayStyle", 0, 2}}) {
            auto *popup = open.child<QComboBox>(row.key);
            QVERIFY2(popup, row.key);
            QCOMPARE(popup->currentData().toInt(), row.shownWhileAbsent);
            popup->setFocus();
            for (int step = 0; step < popup->findData(row.chosen); ++step)
                QTest::keyClick(popup, Qt::Key_Down);
            QCOMPARE(defaults()->integerForKey(QLatin1String(row.key)), row.chosen);
        }
        auto *tiles = open.child<QSpinBox>("editSheetBorderBarViewsHeight");
        QVERIFY(tiles);
        QCOMPARE(tiles->value(), 40);
        tiles->setFocus();
        tiles->selectAll();
        QTest::keyClicks(tiles, QStringLiteral("56"));
        QTest::keyClick(tiles, Qt::Key_Return);
        QCOMPARE(defaults()->integerForKey(QStringLiteral("editSheetBorderBarViewsHeight")), 56);
        for (const char *key : {"showPersonContextInEditSheetViews",
                 ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey}) {
            auto *box = open.child<QCheckBox>(key);
            QVERIFY2(box, key);
            const bool before = box->isChecked();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QCOMPARE(defaults()->boolForKey(QLatin1String(key)), !before);
        }
        // What the editors read follows: the GEDCOM number below the name, the tiles' height, the
        // numbered partners in the family list.
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        person->setGedcomID(QStringLiteral("I17"));
        QVERIFY(EditPersonSheetPane_TitleContentView::subTitleForPerson(person, nullptr)
                    .contains(QStringLiteral("I17")));
        QCOMPARE(BaseEditSheetBorderBarView::borderBarViewsHeight(), qint64(56));
        QCOMPARE(LargeListColumnTables::familyList(QStringLiteral("NamesPageFamilies"))
                     ->columnHeaderTitleForColumnWithIdentifier(QStringLiteral("ManName")),
            L("CoreCommon", "_Common_Partner1"));
        // A setting changed elsewhere shows on the page.
        defaults()->setIntegerForKey(
            3, QStringLiteral("EditPersonSheetPane_TitleContentView_PersonNumberDisplayMode"));
        QCOMPARE(open.child<QComboBox>("EditPersonSheetPane_TitleContentView_PersonNumberDisplayMode")
                     ->currentData()
                     .toInt(),
            3);
        for (const char *key : {ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey,
                 "EditPersonSheetPane_TitleContentView_PersonNumberDisplayMode",
                 "familyMemberLabelDisplayStyle", "editSheetBorderBarViewsHeight",
                 "showPersonContextInEditSheetViews"})
            defaults()->removeObjectForKey(QLatin1String(key));
        defaults()->setBoolForKey(
            true, QLatin1String(ModelKeys::AutomaticallyAddLastNamesToInsertedPartnersKey));
    }

    // The PDF page's author and archival choice reach the PDF files the program writes.
    void thePdfPageReachesThePdfFiles()
    {
        defaults()->removeObjectForKey(QLatin1String(PDFExportKeys::PDFAuthorKey));
        defaults()->removeObjectForKey(QLatin1String(PDFExportKeys::PDFArchivalKey));
        DiagramObjectsContainer chart;
        const QByteArray plain = DiagramPDFRenderer(&chart).generatePDFData();
        QVERIFY(plain.startsWith("%PDF-1.4"));
        QVERIFY(!plain.contains("pdfaid:part"));

        OpenPreferences open;
        QVERIFY(open.choose(QStringLiteral("PreferencePanePDF")));
        auto *author = open.child<QLineEdit>(PDFExportKeys::PDFAuthorKey);
        auto *archival = open.child<QCheckBox>(PDFExportKeys::PDFArchivalKey);
        QVERIFY(author && archival);
        keepScreenshot(open.prefs->window()->grab().toImage(), QStringLiteral("preferences-pdf-page.png"));
        author->setFocus();
        QTest::keyClicks(author, QStringLiteral("Anna Lindqvist & Sons"));
        QTest::mouseClick(archival, Qt::LeftButton, {}, QPoint(6, archival->height() / 2));
        QCOMPARE(PDFExportSettings::author(), QStringLiteral("Anna Lindqvist & Sons"));
        QVERIFY(PDFExportSettings::archival());

        const QByteArray archived = DiagramPDFRenderer(&chart).generatePDFData();
        QVERIFY(archived.contains("pdfaid:part>1<"));
        QVERIFY(archived.contains("GTS_PDFA1"));
        // The author is in the document's metadata, escaped as XML wants it.
        QVERIFY(archived.contains("Anna Lindqvist &amp; Sons"));
        defaults()->removeObjectForKey(QLatin1String(PDFExportKeys::PDFAuthorKey));
        defaults()->removeObjectForKey(QLatin1String(PDFExportKeys::PDFArchivalKey));
    }

    void resettingTheColours()
    {
        OpenPreferences open;
        open.choose(QStringLiteral("PreferencePaneColors"));
        defaults()->setObjectForKey(BRDrawing_ColorsHelper::stringFromPlattformColor(QColor(1, 2, 3)),
            QLatin1String(CommonColorsHelper::manColorKey));
        QCOMPARE(CommonColorsHelper::manColor(), QColor(1, 2, 3));
        const QString categoryColorKey = PaneCategory::colorUserDefaultsKey(QStringLiteral("Charts"));
        defaults()->setObjectForKey(QStringLiteral("#123456"), categoryColorKey);
        QTest::mouseClick(open.child<QPushButton>("resetColorsButton"), Qt::LeftButton);
        QCOMPARE(CommonColorsHelper::manColor(),
            CommonColorsHelper::standardColorForKey(QLatin1String(CommonColorsHelper::manColorKey)));
        QVERIFY(!defaults()->hasKey(categoryColorKey));

        // A colour chosen in the chooser is stored at once.
        QTest::mouseClick(open.child<QPushButton>("womanColor"), Qt::LeftButton);
        auto *chooser = waitForVisible<QColorDialog>(QStringLiteral("ColorChooser_womanColor"));
        QVERIFY(chooser);
        chooser->setCurrentColor(QColor(10, 20, 30));
        QMetaObject::invokeMethod(chooser, "accept");
        QTRY_COMPARE(CommonColorsHelper::womanColor(), QColor(10, 20, 30));
        CommonColorsHelper::setStandardColorsOverwritingExistingColors(true);
    }
};

KW_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
