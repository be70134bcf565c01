#pragma once

#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"

#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

// A database made for one test (fill writes it once), open in its main window as a user has it.
struct EditorPaneTestDatabase
{
    EditorPaneTestDatabase(const QString &name, const std::function<void(ManagedObjectContext *)> &fill)
    {
        path = QDir::cleanPath(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
            + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        if (!QFileInfo::exists(path)) {
            CoreDataPackageController *package =
                CoreDataPackageController::getOrCreatePackageControllerForURL(path);
            Message error;
            package->open(&error);
            fill(package->managedObjectContext());
            package->managedObjectContext()->processPendingChanges();
            package->save(&error);
            CoreDataPackageController::removePackageController(package);
        }
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
        if (window)
            window->resize(1180, 800);
    }
    ManagedObjectContext *context() const { return document->managedObjectContext(); }
    PathPaneContainerController *controller() const { return window->pathPaneContainerController(); }
    FunctionPaneDescriptionsContainer *navigation() const
    {
        return controller()->functionPaneDescriptionContainer();
    }
    template<class Pane>
    Pane *pane() const
    {
        return qobject_cast<Pane *>(controller()->currentPaneController());
    }
    // Opens the function with that identifier as a user does: a click on its category in the toolbar
    // when another category is shown, then a click on the function in the category's page; answers
    // whether the page offered it.
    // Navigation ▸ the function, as the user chooses it from the window's menu bar.
    bool chooseFunction(const QString &identifier) const
    {
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        auto *menu = window->menuBar()->findChild<QMenu *>(QStringLiteral("NavigationMenu"));
        if (!menu)
            return false;
        emit menu->aboutToShow();
        QAction *action = menu->findChild<QAction *>(QStringLiteral("function_") + identifier);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    bool openFunction(const QString &identifier) const
    {
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        const PaneCategoryList &categories = window->allAvailablePaneCategories();
        AvailableFunctionsBarView *bar = window->availableFunctionsBarView();
        for (int index = 0; index < categories.size(); ++index) {
            if (!categories.at(index)->functionWithIdentifier(identifier))
                continue;
            if (bar && bar->currentPaneCategory() != categories.at(index).get()) {
                auto *segments = window->paneCategorySegmentedControl();
                QTest::mouseClick(segments, Qt::LeftButton, {}, segments->rectOfSegment(index).center());
            }
            break;
        }
        // A slide still running after two seconds is no reason to stop: the page is looked for anyway.
        (void)QTest::qWaitFor([this] { return !controller()->areAnyPaneAnimationsInProgress(); }, 2000);
        QWidget *function = nullptr;
        // Whether the page came is told by function below.
        (void)QTest::qWaitFor(
            [this, &identifier, &function] {
                auto *page = qobject_cast<PlaceholderPaneContentView *>(controller()->currentPaneController()
                        ? controller()->currentPaneController()->contentView()
                        : nullptr);
                if (!page)
                    page = window->findChild<PlaceholderPaneContentView *>();
                function = page ? page->findChild<QWidget *>(identifier) : nullptr;
                return function != nullptr;
            },
            2000);
        if (!function)
            return false;
        QTest::mouseClick(function, Qt::LeftButton);
        return true;
    }
    // The sheet rebuilds when the event loop is about to wait, as in the program.
    template<class T>
    T *sheetBlock(EditSheetView *sheet) const
    {
        for (int i = 0; i < 50 && sheet && sheet->isRebuildPending(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return sheet && !sheet->isRebuildPending() ? sheet->findChild<T *>() : nullptr;
    }
    // Lets the event loop wait, as the pane's deferred adding needs, until the condition holds.
    static bool waitUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 250 && !condition(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return condition();
    }
    // Lets the event loop wait, as the sheet's deferred work needs, until the child is there.
    template<class T>
    static T *waitForChild(QWidget *parent)
    {
        for (int i = 0; i < 100 && parent && !parent->findChild<T *>(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return parent ? parent->findChild<T *>() : nullptr;
    }
    void grab(const QString &name) const { saveScreenshot(window, name); }
    // For a look at a window: KW_SCREENSHOT_DIR=/some/folder.
    static void saveScreenshot(QWidget *widget, const QString &name)
    {
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && widget)
            widget->grab().save(
                QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    ControllerFixture fixture;
    QString path;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};

// Runs check on the next modal message box that opens (the read-only alert, say) and closes it.
inline void closeNextMessageBox(const std::function<void(QMessageBox *)> &check)
{
    // The application holds it: a deleteLater made inside the box's own loop may never be run.
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            check(box);
            box->done(0);
        }
    });
    timer->start();
}

// Stands in for a large list popover under its class name while it lives: it records how the editor
// set it up and reports what the test chooses, as the popover reports a double-click.
class StandInLargeList : public BaseFloatingWidget, public LargeSectionedMultiColumnListWidgetSettings
{
public:
    StandInLargeList(ManagedObjectContext *context, ManagedObject *first, KeyValueCoding *owner)
        : context(context)
        , first(first)
        , owner(owner)
    {
        auto *content = new QWidget;
        content->resize(300, 200);
        setContentView(content);
        last = this;
    }
    ~StandInLargeList() override
    {
        if (last == this)
            last = nullptr;
    }
    void setAllowsMultiselect(bool allows) override { multiselect = allows; }
    void setRunInReadOnlyMode(bool value) override { readOnly = value; }
    void setLargeSectionedMultiColumnBaseListWidgetDelegate(
        LargeSectionedMultiColumnBaseListWidgetDelegate *value) override
    {
        delegate = value;
    }
    void choose(KeyValueCoding *object)
    {
        delegate->largeSectionedMultiColumnBaseListWidgetDidSelectObject(this, object);
        close();
    }

    ManagedObjectContext *context = nullptr;
    ManagedObject *first = nullptr;
    KeyValueCoding *owner = nullptr;
    bool multiselect = false;
    bool readOnly = true;
    LargeSectionedMultiColumnBaseListWidgetDelegate *delegate = nullptr;
    static inline StandInLargeList *last = nullptr;

    // Registered for one test only.
    struct Registration
    {
        explicit Registration(const QString &className)
            : saved(ClassRegistry::savedRegistration(className))
        {
            ClassRegistry::registerClass<StandInLargeList, BaseFloatingWidget, ManagedObjectContext *,
                ManagedObject *, KeyValueCoding *>(className);
        }
        // The real popover comes back for the tests that follow.
        ~Registration() { ClassRegistry::restoreRegistration(saved); }
        ClassRegistry::SavedRegistration saved;
    };
};
