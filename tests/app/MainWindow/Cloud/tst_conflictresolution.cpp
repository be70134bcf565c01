// The conflict view on its own (columns, rows, choices and the one decision it takes), the sheet
// the conflict resolution opens on a tree's window or as a window, and a sync conflict between two
// computers resolved in that sheet as a user would.

#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/support/CloudSignIn.h"
#include "tests/support/CouchTestServer.h"
#include "tests/support/TestSupport.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/ConflictResolutionControllerMacUserInterface.h"
#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"
#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace {
using Conflict = ConflictResolutionControllerConflict;
using Property = Conflict::Property;
using Table = ConflictResolutionControllerMacUserInterfacePropertiesTableView;
using ConflictView = ConflictResolutionControllerMacUserInterfaceConflictView;
using Row = ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView;
using Range = ConflictResolutionColumnRange;
using Handler = CloudKitCoordinatorDatabaseHandler;

// A conflict with one text property per resolution, keys p0, p1, …; counts its completions.
struct TestConflict
{
    // Resolutions are given as the bare numbers the tests compare: 1 is undecided, 2 is fixed, 3
    // takes the left side and 4 the right. With withTexts false the explanation and both side
    // names stay empty, which makes a view leave out their bands.
    explicit TestConflict(const QList<int> &resolutions, bool withTexts = true)
    {
        QList<Property> properties;
        for (qsizetype i = 0; i < resolutions.size(); ++i) {
            Property property;
            // The key comes from the position in the list, so a test can address the first
            // property as p0 without looking it up.
            property.key = QStringLiteral("p%1").arg(i);
            property.localizedPropertyDescription = QStringLiteral("Property %1").arg(i);
            property.valueToDisplayAtLeftSide = QStringLiteral("left %1").arg(i);
            property.valueToDisplayAtRightSide = QStringLiteral("right %1").arg(i);
            property.resolution = resolutions[i];
            properties.append(property);
        }
        conflict->recordIdentifier = QUuid::createUuid();
        conflict->setProperties(properties);
        if (withTexts) {
            conflict->explanationString = QStringLiteral("Ann Smith was changed on both computers.");
            conflict->leftSideUserIdentification = QStringLiteral("alice");
            conflict->rightSideUserIdentification = QStringLiteral("bob");
        }
        // The callback writes to the counters of this very object, so the fixture must stay alive
        // as long as the conflict can complete, and a copy of it would not be counted into.
        conflict->setCompletion([this](Conflict *, bool resolved) {
            ++completions;
            lastResolved = resolved;
        });
    }
    // Reads the values back from the conflict on each call, so a test sees what a click changed
    // and not what it passed in.
    QList<int> resolutions() const
    {
        QList<int> values;
        for (const Property &property : conflict->conflictPropertiesToPresent())
            values.append(property.resolution);
        return values;
    }
    // The QPointer turns null if the conflict is deleted elsewhere, and the delete in the
    // destructor then does nothing.
    QPointer<Conflict> conflict = new Conflict;
    int completions = 0;
    bool lastResolved = false;
    ~TestConflict() { delete conflict; }
};

// An index past the end gives null from value(), and a view of another type gives null from the
// cast, so callers can check one result for both.
Row *rowAt(ConflictView *view, int index)
{
    return qobject_cast<Row *>(view->propertiesTableView()->propertyViews().value(index));
}

// A click in the middle of a column of a row.
void clickColumn(QWidget *row, Range range)
{
    // The range is used as a position inside the row without conversion, which holds because a row
    // is as wide as its table. At width 600 the right column {391, 209} is clicked at x = 391 +
    // 104 = 495.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(range.location + range.length / 2, row->height() / 2));
}

// Keeps the order of the buttons, so comparing the names also checks the order that tests rely on
// when they pick a button by index.
QStringList namesOf(const QList<QAbstractButton *> &buttons)
{
    QStringList names;
    for (QAbstractButton *button : buttons)
        names.append(button->objectName());
    return names;
}

// Without KW_SCREENSHOT_DIR nothing is rendered or written. The folder has to exist already,
// because saving a pixmap does not create it, and a failed save does not fail the test.
void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Finds the sheet by its object name, whether it hangs on a window or stands alone. The long
// default leaves time for a sync to run into the conflict first; a test that expects no sheet
// passes a short timeout.
QDialog *conflictSheet(int timeout = 20000)
{
    return waitForVisible<QDialog>(QStringLiteral("ConflictResolutionControllerMacUserInterface"), timeout);
}

// Both simulated computers sign in with this one account, so a server that needs it must have the
// user created beforehand.
bool signIn(CloudKitCoordinator *coordinator, const QUrl &server)
{
    return signInAndWait(coordinator, server, QStringLiteral("alice"), QStringLiteral("alice-pw"));
}

// Counts the syncs a handler ended, so that a step waits for the sync it started.
struct SyncCounter : CloudKitCoordinatorDatabaseHandlerDelegate
{
    // A failed sync counts as well as a successful one, so a waiter is released either way and has
    // to check the handler's state afterwards.
    int ended = 0;
    void cloudKitCoordinatorDatabaseHandlerDidFinishSync(Handler *) override { ++ended; }
    void cloudKitCoordinatorDatabaseHandlerDidNotFinishSync(Handler *, const Message &) override { ++ended; }
};

// An idle handler is not enough, since the state must also be Synchronised. Waiting with qWaitFor
// keeps the event loop running, which the sync needs in order to progress.
bool settles(Handler *handler, int milliseconds = 20000)
{
    return QTest::qWaitFor(
        [&] { return !handler->isCurrentlySyncing() && handler->state() == Handler::Synchronised; },
        milliseconds);
}

// Runs step (a save, a sync) and waits for the sync it starts to end in step.
bool syncsAfter(Handler *handler, SyncCounter &counter, const std::function<bool()> &step)
{
    // Read before the step runs, so that a sync ending while the step is still at work is counted
    // too. With 2 syncs ended so far, the wait is over at 3.
    const int before = counter.ended;
    // A step that returns false ends this at once instead of waiting out the 20 seconds. The final
    // settles() turns a sync that ended in failure into a false result, unless the handler
    // recovers in time.
    return step() && QTest::qWaitFor([&] { return counter.ended > before; }, 20000) && settles(handler);
}

// Returns the first exact match, or null if there is none, so last names should be unique in the
// trees of these tests.
Person *personNamed(ManagedObjectContext *context, const QString &lastName)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->lastName() == lastName)
            return person;
    }
    return nullptr;
}
} // namespace

// QtTest calls init() and cleanup() around each test slot, and around each data row of a slot, so
// no test may depend on what an earlier one left behind.
class TestConflictResolution : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Several tests create a tree called Smith. Without the emptied settings and databases
        // folder, one of them could find the package of another.
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        clearFolder(databasesFolder());
    }
    void cleanup()
    {
        // This runs after a failed test too. The topmost floating widget and the shared
        // coordinator outlive a single test, so an early return would otherwise leave an open
        // widget or a signed-in account to the next one.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        CloudKitCoordinator::sharedCloudKitCoordinator()->signOut();
    }

    void theColumnsDivideTheWidth_data()
    {
        // The name column takes 150 points and the resolution column 32; the two value columns
        // share the rest equally. For 600 that is (600 - 150 - 32) / 2 = 209, so the resolution
        // starts at 150 + 209 = 359 and the right side at 359 + 32 = 391. For 601 the rest is 419,
        // which still halves to 209.
        QTest::addColumn<int>("width");
        QTest::addColumn<Range>("left");
        QTest::addColumn<Range>("resolution");
        QTest::addColumn<Range>("right");
        QTest::newRow("600") << 600 << Range {150, 209} << Range {359, 32} << Range {391, 209};
        QTest::newRow("601, the odd point is lost")
            << 601 << Range {150, 209} << Range {359, 32} << Range {391, 209};
        QTest::newRow("1000") << 1000 << Range {150, 409} << Range {559, 32} << Range {591, 409};
    }
    // The rows of a conflict view of that width put their controls in the table's columns.
    void theColumnsDivideTheWidth()
    {
        QFETCH(int, width);
        QFETCH(Range, left);
        QFETCH(Range, resolution);
        QFETCH(Range, right);
        QCOMPARE(Table::viewXRangeForPropertyLabelForWidth(width), (Range {0, 150}));
        QCOMPARE(Table::viewXRangeForPropertyLeftSideValueForWidth(width), left);
        QCOMPARE(Table::viewXRangeForPropertyResolutionForWidth(width), resolution);
        QCOMPARE(Table::viewXRangeForPropertyRightSideValueForWidth(width), right);

        // The static ranges are checked above; from here on the same numbers are expected from the
        // widgets of a real view, so the layout cannot drift away from the ranges that clicks are
        // matched against.
        TestConflict test({1, 2});
        ConflictView view(QRect(0, 0, width, 400), test.conflict, nullptr, false, true);
        view.show();
        QCOMPARE(view.propertiesTableView()->width(), width);
        Row *row = rowAt(&view, 0);
        QVERIFY(row);
        QCOMPARE(row->width(), width);
        // Only the horizontal place matters here; heights are compared separately below.
        const auto columnOf = [](QWidget *widget) {
            return Range {widget->x(), widget->width()};
        };
        QCOMPARE(columnOf(row->propertyDescriptionLabel()), (Range {0, 150}));
        QCOMPARE(columnOf(row->leftValueLabel()), left);
        QCOMPARE(columnOf(row->resolutionButton()), resolution);
        QCOMPARE(columnOf(row->rightValueLabel()), right);
        // Rows are stacked from the top, each as high as its content and padding.
        Row *second = rowAt(&view, 1);
        QCOMPARE(second->y(), row->height());
        // The required height covers the content alone. The 16 points are the padding, 8 above and
        // 8 below.
        QCOMPARE(row->height(), row->requiredHeightForWidth(width) + 16);
        // The table ends exactly with its last row, with no gap between the rows and no space
        // after them.
        QCOMPARE(view.propertiesTableView()->height(), row->height() + second->height());
    }

    // Pictures are fitted into their column, keeping their proportions; the row is as high as the
    // taller one needs.
    void aRowWithPictures()
    {
        // The two pictures have opposite proportions, 2:1 and 1:2, so fitting both to the same
        // column width gives very different heights.
        QImage wide(100, 50, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QImage tall(50, 100, QImage::Format_RGB32);
        tall.fill(Qt::red);
        TestConflict test({1}, false);
        // The list is changed as a local value and takes effect through setProperties(). This must
        // happen before the view is built, because the type of each value decides whether the row
        // gets a label or an image view.
        QList<Property> properties = test.conflict->conflictPropertiesToPresent();
        properties[0].valueToDisplayAtLeftSide = wide;
        properties[0].valueToDisplayAtRightSide = tall;
        test.conflict->setProperties(properties);
        ConflictView view(QRect(0, 0, 600, 800), test.conflict, nullptr, false, true);
        view.show();
        Row *row = rowAt(&view, 0);
        QVERIFY(row->leftValueImageView() && row->rightValueImageView());
        QVERIFY(!row->leftValueLabel() && !row->rightValueLabel());
        // The name's height is added to the picture's and does not compete with it for the larger
        // value. It is measured at a width of 142 and capped at 100.
        const int nameHeight = std::min(row->propertyDescriptionLabel()->heightForWidth(142), 100);
        // The tall picture in a 209-point column of height 1000 is 209 × 418.
        QCOMPARE(row->height(), nameHeight + 418 + 16 + 16);
        // Without the padding, this is the space in which each picture is centred vertically,
        // starting 8 points below the top of the row.
        const int cellHeight = row->height() - 16;
        QCOMPARE(row->rightValueImageView()->geometry(), QRect(391, 8 + (cellHeight - 418) / 2, 209, 418));
        const QRect left = row->leftValueImageView()->geometry();
        QCOMPARE(left.x(), 150);
        QCOMPARE(left.width(), 209);
        // The exact height is 209 × 50 / 100 = 104.5, so a point of tolerance accepts rounding in
        // either direction. The centre below needs the same, as QRect::center() works in whole
        // points.
        QVERIFY(qAbs(left.height() - 105) <= 1);
        QVERIFY(qAbs(left.center().y() - (8 + cellHeight / 2)) <= 1);
    }

    // Without a presenting sheet the view hands its buttons to the host; the table starts 12 points
    // down, or 20 below the explanation's band with the sides' names.
    void theButtonsAndBandsOfAnEmbeddedView()
    {
        TestConflict bare({1}, false);
        ConflictView plain(QRect(0, 0, 800, 400), bare.conflict, nullptr, false, true);
        // The order is part of the contract with the host: other tests take Resolve as the first
        // button and the left version as the third.
        QCOMPARE(namesOf(plain.conflictResolutionButtons()),
            (QStringList {QStringLiteral("resolveButton"), QStringLiteral("useRightVersionButton"),
                QStringLiteral("useLeftVersionButton")}));
        QVERIFY(!plain.bottomButtonsContainerView());
        QVERIFY(!plain.explanationLabel() && !plain.leftSideUserIdentificationLabel());
        // The bottom 52 points stay free even though the buttons were handed out, which leaves 400
        // - 52 - 12 = 336 for the table.
        QCOMPARE(plain.propertiesScrollView()->geometry(), QRect(0, 12, 800, 400 - 52 - 12));

        TestConflict named({1});
        ConflictView view(QRect(0, 0, 800, 400), named.conflict, nullptr, false, true);
        const QRect explanation = view.explanationLabel()->geometry();
        QCOMPARE(explanation.topLeft(), QPoint(16, 12));
        // This is where the band with the names starts: 12 points above the explanation, its own
        // height, and 12 below. An explanation 16 points high gives 40, so the names take 40 to 60
        // and the table gets 400 - 52 - 20 - 40 = 288 points from there.
        const int t = explanation.height() + 24;
        // The names line up with the value columns of the table: at width 800 each is (800 - 150 -
        // 32) / 2 = 309 wide, and the right one starts at 150 + 309 + 32 = 491.
        QCOMPARE(view.leftSideUserIdentificationLabel()->geometry(), QRect(150, t, 309, 20));
        QCOMPARE(view.rightSideUserIdentificationLabel()->x(), 491);
        QCOMPARE(view.propertiesScrollView()->geometry(), QRect(0, t + 20, 800, 400 - 52 - 20 - t));
    }

    // Use left version decides only the undecided properties, once: the view takes one decision.
    void useLeftDecidesTheUndecidedOnce()
    {
        TestConflict test({1, 1, 1, 2});
        ConflictView view(QRect(0, 0, 800, 400), test.conflict, nullptr, false, true);
        view.show();
        const QList<QAbstractButton *> buttons = view.conflictResolutionButtons();
        QAbstractButton *resolve = buttons[0];
        // One undecided property is enough to keep Resolve off, while the buttons that decide the
        // rest in one go stay available.
        QVERIFY(!resolve->isEnabled());
        QVERIFY(buttons[2]->isEnabled());
        // The test plays the host here, which is the one to place and show the buttons it was
        // handed.
        buttons[2]->show();
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QCOMPARE(test.resolutions(), (QList<int> {3, 3, 3, 2}));
        // The button fills in the choices and completes the conflict in the same click; Resolve is
        // not pressed.
        QCOMPARE(test.completions, 1);
        QVERIFY(test.lastResolved);
        for (QAbstractButton *button : buttons)
            QVERIFY(!button->isEnabled());
        // Calling the methods directly goes round the disabled buttons, so this checks the view's
        // own guard. Without it a second completion would be counted.
        view.useRightVersion();
        view.resolved();
        QCOMPARE(test.completions, 1);
        QCOMPARE(test.resolutions(), (QList<int> {3, 3, 3, 2}));
    }

    // Clicks on a row choose a side; Resolve follows whether everything is decided; after Resolve
    // nothing reacts any more.
    void clicksChooseAndResolveEndsTheConflict()
    {
        TestConflict test({1, 2});
        ManagedObjectContext context;
        // The person must be set before the view is built, so that the view has a button for
        // showing it. The context is declared before the view and therefore destroyed after it,
        // which keeps the person valid for the view's whole life.
        test.conflict->leftSidePersonToUseForUserContextPresentation = context.createNewPerson();
        ConflictView view(QRect(0, 0, 600, 400), test.conflict, nullptr, false, true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QAbstractButton *resolve = view.conflictResolutionButtons().first();
        Row *undecided = rowAt(&view, 0);
        Row *fixed = rowAt(&view, 1);
        QVERIFY(!resolve->isEnabled());

        // The resolution button cycles 1 → 3 → 4 → 3.
        QList<int> seen;
        // The first click leaves the undecided state, and further clicks only swap the sides, so
        // this button never leads back to undecided.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(undecided->resolutionButton(), Qt::LeftButton);
            seen.append(test.resolutions()[0]);
        }
        QCOMPARE(seen, (QList<int> {3, 4, 3}));
        QVERIFY(resolve->isEnabled());
        // Back to undecided (as the framework may): Resolve goes off again.
        test.conflict->setResolution(QStringLiteral("p0"), Property::Undecided);
        // The change came through the conflict and not from a click, so the view has to follow the
        // conflict itself to keep Resolve right.
        QVERIFY(!resolve->isEnabled());
        // The name column does nothing, the value columns choose their side.
        clickColumn(undecided, Table::viewXRangeForPropertyLabelForWidth(600));
        QCOMPARE(test.resolutions()[0], 1);
        clickColumn(undecided, Table::viewXRangeForPropertyRightSideValueForWidth(600));
        QCOMPARE(test.resolutions()[0], 4);
        // The chosen column is tinted green, the other not.
        const QImage shot = undecided->grab().toImage();
        // At y = 2 both samples lie in the 8 points of padding above the content, so no text is
        // hit. x = 500 is inside the right column (391 to 600) and x = 250 inside the left one
        // (150 to 359).
        const QColor chosen = shot.pixelColor(500, 2);
        const QColor other = shot.pixelColor(250, 2);
        // The colours are compared with each other and not with fixed values, so the exact
        // background does not matter, only a clear shift towards green.
        QVERIFY2(chosen.green() > chosen.red() + 20 && chosen.red() < other.red() - 20,
            qPrintable(chosen.name() + QLatin1Char('/') + other.name()));
        clickColumn(undecided, Table::viewXRangeForPropertyLeftSideValueForWidth(600));
        QCOMPARE(test.resolutions()[0], 3);
        // A fixed property is not the user's to change.
        clickColumn(fixed, Table::viewXRangeForPropertyRightSideValueForWidth(600));
        // The column and the button are two separate ways to change a resolution, and both must
        // leave a fixed property alone.
        QTest::mouseClick(fixed->resolutionButton(), Qt::LeftButton);
        QCOMPARE(test.resolutions()[1], 2);
        QVERIFY(resolve->isEnabled());

        resolve->show();
        QTest::mouseClick(resolve, Qt::LeftButton);
        QCOMPARE(test.completions, 1);
        QVERIFY(test.lastResolved);
        QVERIFY(!resolve->isEnabled());
        // The last choice was the left side, so a click that still worked would show up as 4 here.
        clickColumn(undecided, Table::viewXRangeForPropertyRightSideValueForWidth(600));
        QTest::mouseClick(undecided->resolutionButton(), Qt::LeftButton);
        QCOMPARE(test.resolutions()[0], 3);
        QVERIFY(view.leftSideDisplayContextButton());
        QTest::mouseClick(view.leftSideDisplayContextButton(), Qt::LeftButton);
        // Before the conflict ended this button could bring up a floating widget for the person;
        // afterwards there must be none.
        QVERIFY(!BaseFloatingWidget::currentTopmostWidget());
        QCOMPARE(test.completions, 1);
    }

    // The conflicts of an open tree come as a sheet on its window, one after the other, with the
    // buttons in the sheet's own footer; Cancel there ends the last one and the sheet closes.
    // Without a tree to belong to, the sheet is a window of its own; Escape cancels there.
    void theSheetOpensOnTheTreesWindow()
    {
        OpenDatabase db(QStringLiteral("Smith"));
        QVERIFY(db.window);
        db.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        // The package controller ties the conflicts to the open tree, and with it to the window
        // that becomes the sheet's parent. The controller further down is built without one and so
        // gets a window of its own.
        ConflictResolutionController controller(db.document->coreDataPackageController());
        TestConflict first({1});
        TestConflict second({1, 1});
        controller.addConflict(first.conflict);
        // Both conflicts are queued before anything is presented, so the second is already waiting
        // when the first one completes.
        controller.addConflict(second.conflict);
        controller.presentConflictsInUserInterface();
        // Held in a QPointer because the dialog may be deleted when it closes; the checks for
        // closing accept both a hidden dialog and a deleted one.
        QPointer<QDialog> dialog = conflictSheet();
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), db.window.data());
        auto *userInterface =
            dynamic_cast<ConflictResolutionControllerMacUserInterface *>(controller.userInterface());
        QVERIFY(userInterface && userInterface->openedAsSheet());
        QVERIFY(dialog->size().width() >= 800 && dialog->size().height() >= 450);
        ConflictView *view = userInterface->currentlyPresentedConflictView();
        QVERIFY(view && view->managesBottomButtons());
        QCOMPARE(view->conflict(), first.conflict.data());
        // In the sheet the view places its buttons itself, so the list meant for a host has to be
        // empty, or the buttons would have two owners of their layout.
        QVERIFY(view->conflictResolutionButtons().isEmpty());
        QCOMPARE(namesOf(view->rightBottomButtons()),
            (QStringList {QStringLiteral("resolveButton"), QStringLiteral("cancelButton")}));
        QAbstractButton *resolve = view->rightBottomButtons()[0];
        QAbstractButton *cancel = view->rightBottomButtons()[1];
        QVERIFY(resolve->isVisible() && cancel->isVisible());
        QCOMPARE(resolve->parentWidget(), view->bottomButtonsContainerView());
        // QRect::right() is the last point inside the rectangle, so 1 is added to get the edge.
        // Resolve ends 12 points before the view's edge, and Cancel 4 points before Resolve.
        QCOMPARE(resolve->geometry().right() + 1, view->width() - 12);
        QCOMPARE(cancel->geometry().right() + 1, resolve->x() - 4);

        // A single click takes the only property from undecided to the left side, which is all
        // Resolve needs to become enabled.
        QTest::mouseClick(rowAt(view, 0)->resolutionButton(), Qt::LeftButton);
        QTest::mouseClick(resolve, Qt::LeftButton);
        QCOMPARE(first.completions, 1);
        // The next conflict replaces it.
        QTRY_VERIFY(userInterface->currentlyPresentedConflictView()
            && userInterface->currentlyPresentedConflictView()->conflict() == second.conflict.data());
        // The view is fetched again, since the earlier pointer belongs to the first conflict and
        // must not be used after the change. Its second button is Cancel.
        view = userInterface->currentlyPresentedConflictView();
        QTest::mouseClick(view->rightBottomButtons()[1], Qt::LeftButton);
        QCOMPARE(second.completions, 1);
        QVERIFY(!second.lastResolved);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // The controller lets go of its user interface after the last conflict, so a pointer to it
        // must not be kept from one presentation to the next.
        QTRY_VERIFY(!controller.userInterface());

        ConflictResolutionController alone;
        TestConflict third({1});
        alone.addConflict(third.conflict);
        alone.presentConflictsInUserInterface();
        QPointer<QDialog> window = conflictSheet();
        QVERIFY(window);
        QVERIFY(dynamic_cast<ConflictResolutionControllerMacUserInterface *>(alone.userInterface())
                    ->openedAsWindow());
        // Escape is the conflict's Cancel.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(third.completions, 1);
        QVERIFY(!third.lastResolved);
        QTRY_VERIFY(!alone.userInterface());
    }

    // The sheet over the sample tree's window, for the guide: one person changed on two computers.
    void theSheetOnTheSampleTree()
    {
        // The package has to be in the databases folder before OpenDatabase looks it up by name.
        makePackageWith(
            databasesFolder() + QStringLiteral("/Sample.kwvpkg"), [](ManagedObjectContext *context) {
                GedcomImporter importer(context);
                importer.importFileAtPath(
                    testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")));
            });
        OpenDatabase db(QStringLiteral("Sample"));
        QVERIFY(db.window);
        db.window->resize(1100, 700);
        db.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        Person *person = nullptr;
        for (Person *each : db.document->managedObjectContext()->allPersonsInContext()) {
            // The first person serves as a fallback, and only the one with the ID I1 replaces it,
            // so the result does not depend on the order of the list as long as I1 exists.
            if (!person || (each->gedcomID() == QLatin1String("I1")))
                person = each;
        }
        QVERIFY(person);
        ConflictResolutionController controller(db.document->coreDataPackageController());
        auto *conflict = new Conflict;
        conflict->recordIdentifier = person->uniqueUuid();
        conflict->explanationString =
            QStringLiteral("%1 was changed on this computer and by bob on the server.")
                .arg(person->firstName() + QLatin1Char(' ') + person->lastName());
        conflict->leftSideUserIdentification = QStringLiteral("alice (this computer)");
        conflict->rightSideUserIdentification = QStringLiteral("bob");
        conflict->leftSidePersonToUseForUserContextPresentation = person;
        const auto property = [](const char *key, const char *name, const QVariant &left,
                                  const QVariant &right, int resolution) {
            Property p;
            p.key = QLatin1String(key);
            p.localizedPropertyDescription = QLatin1String(name);
            p.valueToDisplayAtLeftSide = left;
            p.valueToDisplayAtRightSide = right;
            p.resolution = resolution;
            return p;
        };
        // The four properties each have a different resolution, so one picture shows how every one
        // of these states looks in a row.
        conflict->setProperties({property("firstName", "First name", person->firstName(),
                                     person->firstName() + QStringLiteral(" Marie"), Property::Left),
            property("lastName", "Last name", person->lastName(),
                person->lastName() + QStringLiteral("-Berg"), Property::Undecided),
            property(
                "birthDate", "Birth date", person->birthDate(), QStringLiteral("ABT 1850"), Property::Right),
            property("gender", "Gender", person->gender(), person->gender(), Property::Fixed)});
        controller.addConflict(conflict);
        controller.presentConflictsInUserInterface();
        QPointer<QDialog> dialog = conflictSheet(5000);
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), db.window.data());
        // Gives the event loop time to lay out and paint the sheet before it is grabbed.
        QTest::qWait(50);
        // The window with its sheet, as the user sees them.
        QImage picture = db.window->grab().toImage();
        {
            QPainter painter(&picture);
            // A sheet hangs from the top of its window, centred.
            painter.drawPixmap(QPoint((picture.width() - dialog->width()) / 2, 50), dialog->grab());
        }
        if (const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            picture.save(folder + QStringLiteral("/ConflictSheetOnSampleTree.png"));
        saveScreenshot(dialog, QStringLiteral("ConflictSheetSample"));
        // Nobody decides this conflict, so taking it out of the controller is what closes the
        // sheet.
        controller.removeAllConflicts();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // Two computers change one name; the computer with the window is asked in a sheet on it, the
    // other's value is chosen, and the server and both computers end with it. Left undecided, a
    // conflict keeps both versions and the record waits.
    void aSyncConflictIsResolvedInTheSheet()
    {
        // If the server cannot run here, the test is skipped with the server's reason and does not
        // count as failed.
        CouchTestServer server;
        if (!server.isRunning())
            QSKIP(qPrintable(server.problem()));
        QVERIFY(server.createUser(
            QStringLiteral("alice"), QStringLiteral("alice-pw"), {QStringLiteral("_admin")}));
        CloudKitCoordinator *shared = CloudKitCoordinator::sharedCloudKitCoordinator();
        QVERIFY(signIn(shared, server.url()));

        makePackageWith(
            databasesFolder() + QStringLiteral("/Smith.kwvpkg"), [](ManagedObjectContext *context) {
                Person *ann = context->createNewPerson();
                ann->setFirstName(QStringLiteral("Ann"));
                ann->setLastName(QStringLiteral("Smith"));
            });
        OpenDatabase db(QStringLiteral("Smith"));
        QVERIFY(db.window);
        db.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        CoreDataPackageController *packageA = db.document->coreDataPackageController();
        Handler *handlerA = packageA->cloudKitCoordinatorDatabaseHandler();
        QVERIFY(handlerA);
        // The first sync puts the tree on the server. It must have settled before the second
        // computer can download a complete copy.
        handlerA->enableCloudKitSync();
        QVERIFY(settles(handlerA));
        const QString zone = handlerA->zoneGroup().zonePrefix;

        // The other computer downloads the tree.
        CloudKitCoordinator other(nullptr, false);
        // A second coordinator in the same process plays the other computer. It is separate from
        // the shared one, but signed in with the same account.
        QVERIFY(signIn(&other, server.url()));
        // The second copy has the same file name, so it needs a folder of its own to stay apart
        // from the first computer's package.
        QTemporaryDir folder;
        const QString pathB = folder.filePath(QStringLiteral("Smith.kwvpkg"));
        bool downloaded = false;
        // An error leaves downloaded false, so a failed download shows up as the timeout below.
        other.startInitialDownloadOfCloudKitDatabaseWithZonePrefix(
            zone, [&](const Message &error) { downloaded = error.isEmpty(); }, pathB);
        QTRY_VERIFY_WITH_TIMEOUT(downloaded, 20000);
        QTest::qWait(0);
        CoreDataPackageController *packageB =
            CoreDataPackageController::getOrCreatePackageControllerForURL(pathB);
        // The package controller may already exist and be open, in which case it is not opened a
        // second time.
        QVERIFY(packageB->isOpen() || packageB->open());
        // The second coordinator is told about the opened package explicitly, before the package
        // is asked for its handler.
        other.documentsHasBeenOpenedForCoreDataPackageController(packageB);
        Handler *handlerB = packageB->cloudKitCoordinatorDatabaseHandler();
        QVERIFY(settles(handlerB));
        SyncCounter counterB;
        // Added only after the handler has settled, so the syncs from opening the package are not
        // counted.
        handlerB->addDelegate(&counterB);
        // Returns only when the sync started by the save has ended, which guarantees that the
        // other computer's change is on the server before the first one saves.
        const auto saveB = [&] {
            return syncsAfter(handlerB, counterB, [&] { return packageB->save(); });
        };
        Person *annA = personNamed(packageA->managedObjectContext(), QStringLiteral("Smith"));
        Person *annB = personNamed(packageB->managedObjectContext(), QStringLiteral("Smith"));
        QVERIFY(annA && annB);
        // The record is read straight from the server: the database is named after the zone prefix
        // and the document after the person's UUID without braces.
        const QString documentPath = QStringLiteral("/kinweave-") + zone + QLatin1Char('/')
            + annA->uniqueUuid().toString(QUuid::WithoutBraces);

        // Both change the first name; the other computer's change reaches the server first.
        annA->setFirstName(QStringLiteral("Anne"));
        annB->setFirstName(QStringLiteral("Annie"));
        QVERIFY(saveB());
        // This save is not followed by a wait for a settled sync, because the sync is expected to
        // run into the conflict; the sheet is what to wait for.
        QVERIFY(packageA->save());
        QPointer<QDialog> dialog = conflictSheet();
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), db.window.data());
        auto *userInterface = dynamic_cast<ConflictResolutionControllerMacUserInterface *>(
            handlerA->conflictResolutionController()->userInterface());
        QVERIFY(userInterface);
        // The dialog can be visible before its conflict view is in place, so the view is waited
        // for separately.
        QTRY_VERIFY(userInterface->currentlyPresentedConflictView());
        ConflictView *view = userInterface->currentlyPresentedConflictView();
        // The right side is the server's version. It names alice because both computers use that
        // account.
        QCOMPARE(view->rightSideUserIdentificationLabel()->text(), QStringLiteral("alice"));
        Row *row = nullptr;
        // The row is looked up by its key, so other properties in the conflict or a different
        // order do not matter.
        for (auto *each : view->propertiesTableView()->propertyViews()) {
            if (each->propertyKey() == QLatin1String("firstName"))
                row = qobject_cast<Row *>(each);
        }
        QVERIFY(row);
        QCOMPARE(row->leftValueLabel()->text(), QStringLiteral("Anne"));
        QCOMPARE(row->rightValueLabel()->text(), QStringLiteral("Annie"));
        saveScreenshot(dialog, QStringLiteral("ConflictSheet"));

        // The other computer's value.
        QAbstractButton *resolve = view->rightBottomButtons().first();
        // The sheet's size is not set by the test, so the column is worked out from the row's
        // actual width.
        clickColumn(row, Table::viewXRangeForPropertyRightSideValueForWidth(row->width()));
        QVERIFY(resolve->isEnabled());
        QTest::mouseClick(resolve, Qt::LeftButton);
        // Checked without waiting: the chosen value must be in the model as soon as the click
        // returns. Only the upload that follows takes time.
        QCOMPARE(annA->firstName(), QStringLiteral("Annie"));
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(handlerA->waitingConflictCount(), 0, 10000);
        QVERIFY(settles(handlerA));
        // The quotes make the search match a whole JSON string, so a longer name that merely
        // contains this one would not pass.
        QTRY_VERIFY_WITH_TIMEOUT(
            server.call("GET", documentPath).second.toJson().contains("\"Annie\""), 10000);
        QVERIFY(!server.call("GET", documentPath).second.toJson().contains("\"Anne\""));
        // The other computer already holds the chosen value. This sync shows that taking in the
        // resolved record neither changes the name nor raises a conflict there.
        QVERIFY(syncsAfter(handlerB, counterB, [&] {
            handlerB->sync();
            return true;
        }));
        QCOMPARE(annB->firstName(), QStringLiteral("Annie"));
        QCOMPARE(handlerB->waitingConflictCount(), 0);

        // Again, and the user cancels: both versions stay, and the record waits unsent.
        annA->setFirstName(QStringLiteral("Anna"));
        // Both new names differ from the Annie that the two computers now share, so neither change
        // can be taken as the obvious newer one and a conflict arises again.
        annB->setFirstName(QStringLiteral("Hannah"));
        QVERIFY(saveB());
        QVERIFY(packageA->save());
        dialog = conflictSheet();
        QVERIFY(dialog);
        // Fetched again, because the user interface of the first conflict was released when that
        // conflict ended.
        userInterface = dynamic_cast<ConflictResolutionControllerMacUserInterface *>(
            handlerA->conflictResolutionController()->userInterface());
        QTRY_VERIFY(userInterface->currentlyPresentedConflictView());
        // Cancel is the last of the two buttons on the right, after Resolve.
        QTest::mouseClick(
            userInterface->currentlyPresentedConflictView()->rightBottomButtons().last(), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(handlerA->waitingConflictCount(), 1);
        QCOMPARE(annA->firstName(), QStringLiteral("Anna"));
        // A further sync must not send the waiting record: the count stays at 1 and the server
        // keeps Hannah, while this computer keeps Anna.
        handlerA->sync();
        QVERIFY(settles(handlerA));
        QCOMPARE(handlerA->waitingConflictCount(), 1);
        QVERIFY(server.call("GET", documentPath).second.toJson().contains("\"Hannah\""));
        // Leaves time for a sheet that the extra sync might have caused to appear; the short
        // search after it then expects none.
        QTest::qWait(300);
        QVERIFY(!conflictSheet(100));

        // The handler holds a plain pointer to the counter, so it is removed before the counter
        // goes out of scope. The package controller goes before the temporary folder that contains
        // its files.
        handlerB->removeDelegate(&counterB);
        other.signOut();
        CoreDataPackageController::removePackageController(packageB);
    }
};

// The test class with Q_OBJECT is defined in a source file and not in a header, so the generated
// moc file has to be included at the end for it to link.
KW_TEST_MAIN(TestConflictResolution)
#include "tst_conflictresolution.moc"
