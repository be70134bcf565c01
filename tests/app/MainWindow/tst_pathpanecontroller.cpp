/*
 * Tests how a window shows a path of panes: opening, replacing, closing, going back, sliding and
 * following the document. A pane description carries a class name and attributes, and the test
 * pane reads its behaviour from those attributes, so each test sets up its panes as data. The
 * fixture joins window, controller, path and bar; a change to the path makes the controller swap
 * the visible pane. The panes report to a shared log, which is cleared before each test.
 * Animations are switched off at the same point, so a swap is immediate unless a test turns them
 * on.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/MainWindow/PathWindowFixture.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerControllerOuterPaneView.h"
#include "app/MainWindow/PathPaneContainerWindow.h"
#include "app/MainWindow/PathPaneDeferedWindowController.h"
#include "app/MainWindow/UnavailableFunctionPane.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// What the test panes went through, in order ("load <name>", "update <name>", "removed <name>").
QStringList &paneLog()
{
    // Kept outside the panes because they are deleted during a test while their entries are still
    // needed.
    static QStringList log;
    return log;
}

// A description without a name gives an empty string.
QString nameOf(const FunctionPaneDescription &description)
{
    return description.localFunctionPaneAttribute(QStringLiteral("name")).toString();
}

// A pane with a button in its content; its parameters tell it how to behave.
class TestPane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFunctionPaneController::BaseFunctionPaneController;

    // Null until the content is built, and owned by the content widget afterwards. A pane still
    // behind its loading screen has no button yet.
    QPushButton *button = nullptr;
    int clicks = 0;

    QString name() const { return nameOf(functionPaneDescription()); }
    bool manuallyCreateContentView() override
    {
        auto *content = new QWidget;
        button = new QPushButton(QStringLiteral("Press"), content);
        button->setGeometry(10, 10, 120, 30);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        setContentView(content);
        return true;
    }
    // The entry is written when the content has loaded, not when the pane is created, which lets a
    // test tell a waiting pane from a loaded one.
    void nibDidLoad() override { paneLog() << QStringLiteral("load %1").arg(name()); }
    // The question is put to the pane on screen, but the answer comes from the incoming
    // description. Without the attribute the answer is false and the pane is replaced.
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override
    {
        return description.localFunctionPaneAttribute(QStringLiteral("updatesInPlace")).toBool();
    }
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override
    {
        // The base class takes over the new description first, so the name logged below is the new
        // one, as in "update B".
        BaseFunctionPaneController::updateWithFunctionPaneDescription(description);
        paneLog() << QStringLiteral("update %1").arg(name());
    }
    void paneWillBeRemoved() override { paneLog() << QStringLiteral("removed %1").arg(name()); }
    int orderInAnimation() const override
    {
        // Gives the slide type this pane asks for. A missing attribute converts to 0, which means
        // no slide.
        return functionPaneDescription().localFunctionPaneAttribute(QStringLiteral("slide")).toInt();
    }
    bool shouldShowAddToDoButtonInBottomBar() const override
    {
        return functionPaneDescription().localFunctionPaneAttribute(QStringLiteral("toDo")).toBool();
    }
    // The object whose changes refresh the titles in the bar, together with the keys listed below.
    // A description without "personObject" names none.
    KeyValueCoding *objectToObserveForDisplayNameChange() const override
    {
        return kvcObject(
            functionPaneDescription().localFunctionPaneAttribute(QStringLiteral("personObject")));
    }
    QStringList keysForObjectToObserveForDisplayNameChange() const override
    {
        return {QStringLiteral("firstName")};
    }
    // Works from the description alone, so a title can be made without creating the pane: the name
    // "Anna" gives "Pane Anna".
    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return QStringLiteral("Pane %1").arg(nameOf(description));
    }
    // The attribute is phrased as a negative so that a plain description, which lacks it, is
    // valid.
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description)
    {
        return !description.localFunctionPaneAttribute(QStringLiteral("invalid")).toBool();
    }
};

// A pane built only once its loading screen is on screen.
class SlowTestPane : public TestPane
{
    Q_OBJECT
public:
    using TestPane::TestPane;
    // A static function cannot be virtual, so the answer depends on SlowTestPane itself being
    // registered as the pane class, as is done below.
    static bool displayLoadingScreenPriorToOpen() { return true; }
};

} // namespace

// The test panes stand in for the editors under the names the registry and the model use.
KW_REGISTER_FUNCTION_PANE(TestPane)
KW_REGISTER_FUNCTION_PANE(SlowTestPane)
KW_REGISTER_CLASS_NAMED("EditPersonSheetPane", FunctionPaneClassOf<TestPane>, FunctionPaneClass)
KW_REGISTER_CLASS_NAMED("EditPersonEventSheetPane", FunctionPaneClassOf<TestPane>, FunctionPaneClass)

namespace {

// Builds a description for the test pane unless another class is named. The attributes are set
// after the name, so a "name" among them would win.
FunctionPaneDescription pane(const QString &name, const QVariantMap &attributes = {},
    const QString &className = QStringLiteral("TestPane"))
{
    FunctionPaneDescription description(className, nullptr);
    description.setLocalFunctionPaneAttribute(QStringLiteral("name"), name);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        description.setLocalFunctionPaneAttribute(it.key(), it.value());
    return description;
}

struct PathWindow : PathWindowFixture
{
    using PathWindowFixture::PathWindowFixture;
    // Null when the current pane is of another class, such as the page for an unavailable
    // function. Tests that reach that page ask the controller directly.
    TestPane *current() const { return qobject_cast<TestPane *>(controller->currentPaneController()); }
};

// Changes a shared setting that stays in force after the test; init() is what sets it back.
void setAnimations(bool on)
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        on, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}

} // namespace

class TestPathPaneController : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no row sees the log or
    // the animation setting of the one before.
    void init()
    {
        paneLog().clear();
        setAnimations(false);
    }

    // Opening an object's editor: a registered function's pane replaces the path, any other appends.
    void presentingReplacesRegisteredPanesAndAppendsOthers()
    {
        ManagedObjectContext context;
        Person *first = context.createNewPerson();
        Person *second = context.createNewPerson();
        PersonEvent *event = second->createNewPersonEvent();
        // The categories say which functions are registered. This decides below whether an editor
        // replaces the path, as for a person, or is appended, as for an event.
        PathWindow w(MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(&context, nullptr));
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("list"));

        const auto present = [&](ManagedObject *object) {
            w.controller->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
                ObjectEditDescriptions::objectEditFunctionPaneDescription(object));
        };
        // Reads the object from the pane on screen. This works because the editor names are
        // registered with TestPane, so current() is not null.
        const auto shownObject = [&](const char *key) {
            return kvcObject(
                w.current()->functionPaneDescription().localFunctionPaneAttribute(QString::fromLatin1(key)));
        };
        // The first person replaces "list" and the second replaces the first, so one description
        // remains.
        present(first);
        present(second);
        QCOMPARE(w.path()->functionPaneDescriptions().size(), 1);
        QCOMPARE(shownObject(MainWindowKeys::PersonObjectAttributeKey), second);

        // The event editor goes on top of the person's editor, which gives two descriptions.
        present(event);
        QCOMPARE(w.path()->functionPaneDescriptions().size(), 2);
        QCOMPARE(shownObject(MainWindowKeys::PersonEventObjectAttributeKey), event);

        // Going back restores the path as it was before the event was opened, with the second
        // person's editor as the visible pane.
        w.window.goBackInHistory();
        QCOMPARE(w.path()->functionPaneDescriptions().size(), 1);
        QCOMPARE(shownObject(MainWindowKeys::PersonObjectAttributeKey), second);
        QCOMPARE(w.shownOuterViews().size(), 1);
    }

    // Invalid descriptions are taken off the end of a new path until a valid one or the last
    // remaining one is reached. Both this cleaning up and its effect on the history are checked.
    void rejectedDescriptionsLeaveTheEndOfThePathWithoutSnapshot()
    {
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("start"));
        // The replacement itself adds one entry to the history. Dropping B and C afterwards must
        // not add more, so one is the whole allowance.
        const qsizetype snapshots = w.path()->functionPaneDescriptionsHistory().size() + 1;
        // C and B are both rejected, which leaves A as the only description and the visible pane.
        w.path()->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {pane("A"), pane("B", {{"invalid", true}}), pane("C", {{"invalid", true}})}, true);
        QCOMPARE(w.current()->name(), QStringLiteral("A"));
        QCOMPARE(w.path()->functionPaneDescriptions().size(), 1);
        QCOMPARE(w.path()->functionPaneDescriptionsHistory().size(), snapshots);

        // The last description stays even when its class rejects it, and so does one of no class,
        // which shows the page saying the function is not available yet.
        w.path()->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {pane("D", {{"invalid", true}})}, true);
        QCOMPARE(w.current()->name(), QStringLiteral("D"));
        // Each call covers one warning, and an expected warning that does not come fails the test.
        // The class must therefore be looked up at least three times.
        for (int lookUp = 0; lookUp < 3; ++lookUp)
            QTest::ignoreMessage(QtWarningMsg, "No Function Pane for Pane Name NoSuchPane");
        w.path()->replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
            {FunctionPaneDescription(QStringLiteral("NoSuchPane"), nullptr)}, true);
        QVERIFY(w.controller->currentOuterPaneView());
        // The cast starts from the controller because current() gives null for a pane that is not
        // a TestPane.
        QVERIFY(qobject_cast<UnavailableFunctionPane *>(w.controller->currentPaneController()));
        QCOMPARE(w.shownOuterViews().size(), 1);
    }

    // A pane that shows a loading screen is built later from the event loop. If the path changes
    // in between, the waiting pane must never be built.
    void aSecondChangeBehindTheLoadingScreenLoadsOnlyTheSecondPane()
    {
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("first"));
        w.controller->appendFunctionPaneWithFunctionPaneDescription(pane("slow 1", {}, "SlowTestPane"));
        QVERIFY(w.controller->isDelayedAddPending());
        PathPaneContainerControllerOuterPaneView *waiting = w.controller->currentOuterPaneView();
        QVERIFY(waiting->loadingProgressIndicator());
        // The pane object already exists at this point; just its content is missing.
        QVERIFY(!w.current()->nibHasBeenLoaded());

        // Nothing has run the event loop since the first slow pane was added, so this change
        // arrives while that pane is still waiting.
        w.controller->replaceFunctionPaneWithFunctionPaneDescription(pane("slow 2", {}, "SlowTestPane"));
        // The delayed build needs a running event loop; until then the second pane would stay
        // behind its loading screen as well.
        spinEventLoop(50);
        QVERIFY(!w.controller->isDelayedAddPending());
        QCOMPARE(w.current()->name(), QStringLiteral("slow 2"));
        QVERIFY(w.current()->nibHasBeenLoaded());
        QVERIFY(!w.controller->currentOuterPaneView()->loadingProgressIndicator());
        QVERIFY(!paneLog().contains("load slow 1"));
        // The filter matches every entry containing "load slow", so one entry means that just one
        // of the two slow panes was built.
        QCOMPARE(paneLog().filter("load slow").size(), 1);
        QCOMPARE(w.shownOuterViews().size(), 1);
    }

    // Covers the two ways to show a new description: handing it to the pane already on screen, or
    // building a new pane.
    void aPaneThatCanUpdateStaysUntilItIsReloaded()
    {
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("A"));
        TestPane *before = w.current();
        // The incoming description allows updating, so pane A stays, takes over the description
        // and answers to the name B.
        w.controller->replaceFunctionPaneWithFunctionPaneDescription(pane("B", {{"updatesInPlace", true}}));
        QCOMPARE(w.current(), before);
        QCOMPARE(before->name(), QStringLiteral("B"));
        QVERIFY(paneLog().contains("update B"));

        // Reloading builds a new pane even though B's description allows an update in place.
        w.controller->reloadCurrentPane();
        QVERIFY(w.current() != before);
        QCOMPARE(w.current()->name(), QStringLiteral("B"));
        QCOMPARE(w.shownOuterViews().size(), 1);
    }

    // The read-only state of the document rebuilds the pane at once, with the to-do button left out.
    void aReadOnlyChangeRebuildsWithoutAnimation()
    {
        const QString packagePath = TestEnvironment::current()->path() + "/ReadOnly.kwvpkg";
        // The package is created and opened first so that the document below has something to read
        // at this path.
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
        QVERIFY(package->open());
        MyDocument document;
        QVERIFY(document.readFromURL(packagePath));
        CoreDataPackageController::removePackageController(package);

        // Animations are on and the pane asks for slide 13, so the type 0 found below comes from
        // the read-only change and not from the settings.
        setAnimations(true);
        PathWindow w;
        w.controller->setDocument(&document);
        // The spy is in place before the pane opens, so the single signal expected at the end
        // covers the opening and the read-only change together.
        QSignalSpy barUpdates(w.bar, &AvailableFunctionsBarView::disabledFunctionPaneDescriptionsUpdated);
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(
            pane("editor", {{"slide", 13}, {"toDo", true}}));
        TestPane *before = w.current();
        // Makes sure the to-do button is there while the document can be edited; otherwise the
        // hidden bar below would prove nothing.
        QVERIFY(w.controller->bottomButtonBarForCurrentPane()->centerViews().contains(
            static_cast<QWidget *>(before->addToDoButtonBarButton())));

        // The event loop is not run between this call and the checks, so the pane has to be
        // rebuilt before the call returns.
        document.coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(w.current() != before);
        QVERIFY(w.current()->isInReadOnlyMode());
        QCOMPARE(w.controller->lastAnimationType(), 0);
        QVERIFY(!w.controller->areAnyPaneAnimationsInProgress());
        QCOMPARE(w.shownOuterViews().size(), 1);
        QVERIFY(!w.controller->currentOuterPaneView()->isBottomButtonBarShown());
        QCOMPARE(barUpdates.size(), 1);
        w.controller->setDocument(nullptr);
    }

    // How the slide type is chosen: the bar's direction first, then the panes', unknown types none.
    void slideTypes_data()
    {
        QTest::addColumn<bool>("animate");
        QTest::addColumn<int>("barDirection");
        QTest::addColumn<int>("paneSlide");
        QTest::addColumn<int>("expected");
        // Direction 0 leaves the choice to the pane, so its own type 10 is used.
        QTest::newRow("pane's own") << true << 0 << 10 << 10;
        // Direction 1 gives type 12 although the pane asks for 10.
        QTest::newRow("backward") << true << 1 << 10 << 12;
        // Direction 2 gives type 13 although the pane asks for no slide.
        QTest::newRow("forward") << true << 2 << 0 << 13;
        // An unknown direction gives no slide at all; it does not fall back to the pane's valid
        // type 11.
        QTest::newRow("unknown direction") << true << 7 << 11 << 0;
        QTest::newRow("unknown type") << true << 0 << 42 << 0;
        // The setting comes before everything else: direction 2 and type 13 would both slide, yet
        // the result is 0.
        QTest::newRow("animations off") << false << 2 << 13 << 0;
    }

    void slideTypes()
    {
        QFETCH(bool, animate);
        QFETCH(int, barDirection);
        QFETCH(int, paneSlide);
        QFETCH(int, expected);
        PathWindow w;
        // This pane opens while init() still has animations off, so there is a settled pane to
        // slide away before the row's own setting applies.
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("A"));
        QCOMPARE(w.controller->lastAnimationType(), 0);
        setAnimations(animate);
        // The bar stops following the path, so the direction set here is the one the controller reads.
        w.bar->setPathPaneContainerController(nullptr);
        w.bar->setLastReplaceAnimation(barDirection);
        w.controller->appendFunctionPaneWithFunctionPaneDescription(pane("B", {{"slide", paneSlide}}));
        QCOMPARE(w.controller->lastAnimationType(), expected);
        // Without a slide the old pane is gone at once.
        QCOMPARE(w.shownOuterViews().size(), expected == 0 ? 1 : 2);
        // During a slide the old and the new view are both shown, so two views and a running
        // animation belong together.
        QCOMPARE(w.controller->areAnyPaneAnimationsInProgress(), expected != 0);
        // The waiting ends as soon as the slide is over; 2000 milliseconds is just the limit.
        // Afterwards the old view is gone and the new one rests at the origin.
        QTRY_VERIFY_WITH_TIMEOUT(!w.controller->areAnyPaneAnimationsInProgress(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(w.shownOuterViews().size(), 1, 2000);
        QCOMPARE(w.current()->name(), QStringLiteral("B"));
        QCOMPARE(w.controller->currentOuterPaneView()->pos(), QPoint(0, 0));
    }

    void slideGeometry_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("incomingStart");
        QTest::addColumn<QPoint>("outgoingEnd");
        // Type 10 moves upwards: the new view is 700 high and starts at y 700, while the old one
        // is 600 high and ends at y -600. Type 11 is the mirror image.
        QTest::newRow("10") << 10 << QPoint(0, 700) << QPoint(0, -600);
        QTest::newRow("11") << 11 << QPoint(0, -700) << QPoint(0, 600);
        // Type 12 moves to the right: the new view is 1000 wide and starts at x -1000, while the
        // old one is 900 wide and ends at x 900. Type 13 is the mirror image.
        QTest::newRow("12") << 12 << QPoint(-1000, 0) << QPoint(900, 0);
        QTest::newRow("13") << 13 << QPoint(1000, 0) << QPoint(-900, 0);
        QTest::newRow("none") << 0 << QPoint(0, 0) << QPoint(0, 0);
    }

    void slideGeometry()
    {
        QFETCH(int, type);
        QFETCH(QPoint, incomingStart);
        QFETCH(QPoint, outgoingEnd);
        // The two views have different sizes, so a distance taken from the wrong view would show
        // up in the numbers.
        QCOMPARE(PathPaneContainerController::incomingStartPosition(type, QPoint(0, 0), QSize(1000, 700)),
            incomingStart);
        QCOMPARE(PathPaneContainerController::outgoingEndPosition(type, QPoint(0, 0), QSize(900, 600)),
            outgoingEnd);
    }

    // While panes slide the window takes no input; afterwards the new pane's button works.
    void aSlideInProgressDropsInput()
    {
        setAnimations(true);
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("A"));
        w.controller->appendFunctionPaneWithFunctionPaneDescription(pane("B", {{"slide", 13}}));
        // Without a slide in progress the dropped input below would prove nothing.
        QVERIFY(w.controller->areAnyPaneAnimationsInProgress());
        TestPane *incoming = w.current();
        QTest::mouseClick(incoming->button, Qt::LeftButton);
        // Space presses a focused button just as a click does, so both kinds of input have to be
        // held back.
        QTest::keyClick(incoming->button, Qt::Key_Space);
        QCOMPARE(incoming->clicks, 0);

        QTRY_VERIFY_WITH_TIMEOUT(!w.controller->areAnyPaneAnimationsInProgress(), 2000);
        // The count of exactly 1 also shows that the earlier click and key were dropped and not
        // kept for later.
        QTest::mouseClick(incoming->button, Qt::LeftButton);
        QCOMPARE(incoming->clicks, 1);
    }

    // A button of the pane that replaces its own pane: the old pane goes once the click is over.
    void aPaneReplacedFromItsOwnButtonGoesAfterTheClick()
    {
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("A"));
        // The guarded pointer becomes null when the pane is deleted, which is how the end of its
        // life is observed.
        QPointer<TestPane> old = w.current();
        // The pane is replaced while its own button is still sending the clicked signal. Deleting
        // the pane right there would destroy the button in the middle of its click.
        connect(old->button, &QPushButton::clicked, w.controller,
            [&] { w.controller->appendFunctionPaneWithFunctionPaneDescription(pane("B")); });
        QTest::mouseClick(old->button, Qt::LeftButton);
        QCOMPARE(w.current()->name(), QStringLiteral("B"));
        // The pane has already been told of its removal, once, although the object itself may
        // still exist.
        QCOMPARE(paneLog().filter("removed").size(), 1);
        // The deletion waits for the event loop, which this check runs while it waits.
        QTRY_VERIFY(!old);
    }

    // Menu commands are enabled from the state of the path, its history and any sheet on the
    // window, so each step changes one of these and asks again.
    void windowCommandsFollowThePath()
    {
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("A"));
        // The only pane of a path cannot be closed, so the command stays off until a second one is
        // appended.
        QVERIFY(!w.window.validateMenuItem(MainWindowKeys::CloseCurrentPaneAction));
        w.controller->appendFunctionPaneWithFunctionPaneDescription(pane("B"));
        QVERIFY(w.window.validateMenuItem(MainWindowKeys::CloseCurrentPaneAction));
        QVERIFY(w.window.validateMenuItem(MainWindowKeys::GoBackInHistoryAction));

        // A sheet on the window holds back history and functions.
        QDialog sheet(&w.window);
        // Window modality is what makes the dialog a sheet of this window; hiding it lets the
        // commands through again.
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        QVERIFY(!w.window.validateMenuItem(MainWindowKeys::GoBackInHistoryAction));
        QVERIFY(!w.window.validateMenuItem(MainWindowKeys::SelectFunctionOrCategoryFromMenuItemAction));
        sheet.hide();

        w.window.closeCurrentPane();
        QCOMPARE(w.current()->name(), QStringLiteral("A"));
        QVERIFY(!w.window.validateMenuItem(MainWindowKeys::CloseCurrentPaneAction));
        // Closing B is a new change of the path and not a step back in the history, so there is
        // nothing to go forward to.
        QVERIFY(!w.window.validateMenuItem(MainWindowKeys::GoForwardInHistoryAction));
        // Going back undoes the closing, so B returns, and just now is there a later state to go
        // forward to.
        w.window.goBackInHistory();
        QCOMPARE(w.current()->name(), QStringLiteral("B"));
        QVERIFY(w.window.validateMenuItem(MainWindowKeys::GoForwardInHistoryAction));
    }

    void focusInThePathWindowIsAnnounced()
    {
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(pane("A"));
        w.window.activateWindow();
        // A widget receives the keyboard focus only in an active window, so the test waits for
        // that before it starts to observe.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QList<QVariant> objects;
        NotificationCenter::defaultCenter()->addObserver(this,
            QString::fromLatin1(MainWindowKeys::pathPaneContainerWindowControlDidBecomeFirstResponder),
            [&](const Notification &notification) { objects.append(notification.object); });
        QVERIFY(w.window.makeFirstResponder(w.current()->button));
        // The observer writes to a local list by reference, so it is removed before that list goes
        // out of scope.
        NotificationCenter::defaultCenter()->removeObserver(this);
        QVERIFY(!objects.isEmpty());
        // Several focus changes may be announced on the way, so the last one is compared, and by
        // identity of the object.
        QCOMPARE(notificationObjectIdentity(objects.last()),
            notificationObjectIdentity(notificationObject(w.current()->button)));
    }

    // The bar's titles follow the object the pane names; the window's tint reaches the pane's frame.
    void titlesAndTintFollowThePane()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        PathWindow w;
        w.controller->replaceAllFunctionPanesWithFunctionPaneDescription(
            pane("editor", {{"personObject", kvcVariant(person)}}));
        // The spy starts after the pane has opened, so only the changed first name is counted.
        QSignalSpy titles(w.bar, &AvailableFunctionsBarView::functionPaneDescriptionsUpdated);
        person->setValueForKey(QStringLiteral("Anna"), "firstName");
        QCOMPARE(titles.size(), 1);
        w.controller->appendFunctionPaneWithFunctionPaneDescription(pane("other"));
        // The pane now on screen names no person and the earlier one is no longer followed, so
        // this change leaves the count at 1.
        person->setValueForKey(QStringLiteral("Berta"), "firstName");
        QCOMPARE(titles.size(), 1);

        // Setting the property alone does not reach the pane's frame; the notification below, sent
        // for this window, does.
        w.window.setProperty("tintColor", QColor(Qt::red));
        NotificationCenter::defaultCenter()->post(
            QString::fromLatin1(MainWindowKeys::MainWindowManuallyDidChangeCategoryColorNotificatinName),
            static_cast<const QObject *>(&w.window));
        QCOMPARE(w.controller->currentOuterPaneView()->customTintColor(), QColor(Qt::red));
        // Another window's change is not this window's.
        QWidget other;
        // The window really turns green, but the notification names another widget. The frame
        // keeps red because it reads the tint only when its own window is announced.
        w.window.setProperty("tintColor", QColor(Qt::green));
        NotificationCenter::defaultCenter()->post(
            QString::fromLatin1(MainWindowKeys::MainWindowManuallyDidChangeCategoryColorNotificatinName),
            static_cast<const QObject *>(&other));
        QCOMPARE(w.controller->currentOuterPaneView()->customTintColor(), QColor(Qt::red));
    }

    // A pane in a window of its own is titled with the pane's display name, a dash and the
    // document's name: "Anna" and "Family" give "Pane Anna - Family".
    void aPaneWindowIsTitledWithPaneAndDocument()
    {
        PathPaneDeferedWindowController controller(pane("Anna"), nullptr);
        QCOMPARE(
            controller.windowTitleForDocumentDisplayName("Family"), QStringLiteral("Pane Anna - Family"));
        QCOMPARE(qobject_cast<TestPane *>(controller.pathPaneContainerController()->currentPaneController())
                     ->name(),
            QStringLiteral("Anna"));
        // The window and its controller have to share one container controller, or commands given
        // to the window would act on another path.
        QCOMPARE(
            controller.window()->pathPaneContainerController(), controller.pathPaneContainerController());
    }
};

KW_TEST_MAIN(TestPathPaneController)
#include "tst_pathpanecontroller.moc"
