#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/ClassRegistry.h"
#include "platform/Widgets/NibCache.h"
#include "platform/Widgets/ResponderChain.h"

#include <QDirIterator>
#include <QMenuBar>
#include <QRegularExpression>
#include <QUiLoader>

namespace {

// Classes of parts still to come. Whatever asks for one of them asks canCreate first and offers
// nothing until it is registered; once one is, it leaves this list.
const QStringList notBuiltYet = {};

// Looked for by name so that another build can put its own in place; the program's own serves.
const QStringList optionalReplacements = {
    QStringLiteral("HandoffController"),
    QStringLiteral("NavigationMenuController"),
};

// The names the program's sources give to classes they make by name: the constants named after
// a class name, the names written into the calls, and the tables of sheet commands.
QStringList namesInTheSources()
{
    const QString top = QDir::cleanPath(QStringLiteral(KW_TEST_DATA_DIR) + QStringLiteral("/../.."));
    const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"re([A-Za-z]*[Cc]lassName\w*\[\]\s*=\s*"(\w+)")re")),
        QRegularExpression(QStringLiteral(
            R"re(ClassRegistry::(?:create|canCreate)<[^;]*?\(\s*QStringLiteral\("(\w+)"\))re")),
        QRegularExpression(QStringLiteral(R"re(\{MainMenu::\w+Action,\s*"(\w+)",\s*(?:true|false)\})re")),
    };
    QStringList names;
    QDirIterator it(top + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpression &pattern : patterns) {
            for (const QRegularExpressionMatch &match : pattern.globalMatch(source))
                names.append(match.captured(1));
        }
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

class TestClassesByName : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        clearFolder(databasesFolder());
    }

    // Every class the program makes by name is registered under that name, with the base and the
    // constructor it is made with: names from the sources, and the names asked for while every
    // function of a tree's window is shown, every menu is checked and every interface file built.
    void everyClassMadeByNameIsThere()
    {
        const QString path = databasesFolder() + QStringLiteral("/Walk.kwvpkg");
        makePackageWith(path, [](ManagedObjectContext *context) {
            Person *ann = context->createNewPerson();
            ann->setFirstName(QStringLiteral("Ann"));
            // A family, so that the family editor builds its sheet and bars.
            context->createNewFamily()->setWoman(ann);
            context->createNewPlace()->setPlace(QStringLiteral("Visby"));
            context->createNewSource()->setTitle(QStringLiteral("Register"));
            context->createNewToDo()->setTitle(QStringLiteral("Ask"));
        });
        OpenDatabase db(QStringLiteral("Walk"));
        QVERIFY(db.window);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        PathPaneContainerController *path_ = db.window->pathPaneContainerController();
        for (const std::shared_ptr<PaneCategory> &category : db.window->allAvailablePaneCategories()) {
            for (PaneCategoryFunction *function : category->functions()) {
                db.window->selectFunctionWithIdentifier(function->functionIdentifier());
                QTRY_VERIFY(!path_->areAnyPaneAnimationsInProgress());
                for (QMenu *menu : db.window->menuBar()->findChildren<QMenu *>())
                    ResponderChain::validateMenu(menu, db.window);
            }
        }
        QDirIterator interfaces(QStringLiteral(":/interfaces"), {QStringLiteral("*.ui")}, QDir::Files);
        while (interfaces.hasNext()) {
            QObject owner;
            delete NibCache::instantiate(QFileInfo(interfaces.next()).completeBaseName(), &owner);
        }

        // The functions of the registry's table whose parts are still to come show the page saying
        // they are not available yet; the interface files name Qt's own widgets too.
        QStringList functionPanes;
        for (const std::shared_ptr<PaneCategory> &category : db.window->allAvailablePaneCategories()) {
            for (PaneCategoryFunction *function : category->functions())
                functionPanes.append(function->functionPaneDescription().functionPaneName());
        }
        const QStringList qtWidgets = QUiLoader().availableWidgets();
        QStringList missing;
        QStringList asked;
        int panesToCome = 0;
        for (const ClassRegistry::Request &request : ClassRegistry::requests()) {
            asked.append(request.name);
            if (request.answered || notBuiltYet.contains(request.name)
                || optionalReplacements.contains(request.name) || qtWidgets.contains(request.name))
                continue;
            if (functionPanes.contains(request.name)) {
                ++panesToCome;
                continue;
            }
            missing.append(request.name + QStringLiteral(" (as ") + request.base + u')');
        }
        qInfo() << panesToCome << "functions of parts to come";
        for (const QString &name : namesInTheSources()) {
            asked.append(name);
            if (!ClassRegistry::isRegistered(name) && !notBuiltYet.contains(name)
                && !functionPanes.contains(name))
                missing.append(name);
        }
        missing.removeDuplicates();
        for (const QString &name : std::as_const(missing))
            qWarning().noquote() << "Made by name, not registered:" << name;
        QVERIFY2(missing.isEmpty(),
            qPrintable(QStringLiteral("Made by name, not registered: ") + missing.join(", ")));
        // The walk reached what it is meant to (the to-do popover among the names of the sources).
        QVERIFY(asked.contains(QStringLiteral("AddToDoWidget")));
        QVERIFY(asked.contains(QStringLiteral("EditPlaceSheetPane")));
        QVERIFY(ClassRegistry::isRegistered(QStringLiteral("EditPlaceSheetPane")));
        QVERIFY(asked.contains(QStringLiteral("EditFamilySheetPane")));
        QVERIFY(ClassRegistry::isRegistered(QStringLiteral("EditFamilySheetPane")));
        QVERIFY(asked.contains(QStringLiteral("BackupManagerSheet")));
        // The list of parts to come stays true.
        for (const QString &name : notBuiltYet)
            QVERIFY2(!ClassRegistry::isRegistered(name), qPrintable(name + QStringLiteral(" is built now")));
    }
};

KW_TEST_MAIN(TestClassesByName)
#include "tst_classesbyname.moc"
