/*
 * Drives the interactive family tree view with simulated mouse, wheel and key input and checks
 * what the view tells its delegate, its model context and its observers. Each test builds its own
 * context, creates the view with a recording delegate, shows it, waits until the window is exposed
 * and only then sets a root or sends input. The view answers through delegate calls, which the
 * recorder turns into strings, so one list comparison covers kind, target, click count and order.
 * The last test imports a sample file and compares rendered images instead.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include <QPushButton>

namespace {

// Writes each delegate call it overrides into one list in order of arrival, so a missing, extra or
// swapped call fails the comparison. It only takes notes and never changes the selection or root,
// so what the tree shows after a click is the tree's own doing.
class ClickRecorder : public InteractiveTreeViewDelegate
{
public:
    QStringList events;
    bool showOverlay = false;

    // Gives "family" for whatever does not resolve to a Person, a null info included, so that word
    // in the list does not prove a family card was hit.
    static QString name(InteractiveTreeViewBaseInfo *info)
    {
        auto *person = kvcObjectAs<Person>(info ? info->objectForSelection() : QVariant());
        return person ? person->firstName() : QStringLiteral("family");
    }
    void interactiveTreeViewDidClickOnInfo(
        InteractiveTreeView *, InteractiveTreeViewBaseInfo *info, int count, const QPointF &) override
    {
        events.append(QStringLiteral("click %1 %2").arg(name(info)).arg(count));
    }
    void interactiveTreeViewDidRightClickOnInfo(
        InteractiveTreeView *, InteractiveTreeViewBaseInfo *info, int) override
    {
        events.append(QStringLiteral("right %1").arg(name(info)));
    }
    void interactiveTreeViewDidPressReturnOnInfo(
        InteractiveTreeView *, InteractiveTreeViewBaseInfo *info) override
    {
        events.append(QStringLiteral("return %1").arg(name(info)));
    }
    void interactiveTreeViewDidClickOnFocusOnPersonInfo(
        InteractiveTreeView *, InteractiveTreeViewBaseInfo *info) override
    {
        events.append(QStringLiteral("focus %1").arg(name(info)));
    }
    void interactiveTreeViewDidClickIntoEmptySpace(InteractiveTreeView *, int count, const QPointF &) override
    {
        events.append(QStringLiteral("empty %1").arg(count));
    }
    bool shouldShowCreateFirstPersonOverlayViewInInteractiveTreeView(InteractiveTreeView *) override
    {
        return showOverlay;
    }
};

// The context creates the person, so the tests never delete one. QLatin1String limits the names to
// Latin-1 text.
Person *person(ManagedObjectContext &context, const char *name, int gender)
{
    Person *p = context.createNewPerson();
    p->setFirstName(QLatin1String(name));
    p->setLastName(QStringLiteral("Lindqvist"));
    p->setGender(gender);
    return p;
}

// Without KW_SCREENSHOT_DIR in the environment this does nothing, so a normal run writes no
// pictures. The result of save is ignored: a missing folder loses the picture but does not fail
// the test.
void saveScreenshot(QWidget *widget, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestInteractiveTree : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. With animations off, positions and visibility
    // can be checked right after the call that changes them, instead of somewhere along a
    // transition.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // Clicks, double clicks, right clicks, Return and the focus button reach the owner as the user
    // made them; a drag moves the camera and clicks nothing.
    void clicksReachTheOwner()
    {
        ManagedObjectContext context;
        Person *ann = person(context, "Ann", 1), *bert = person(context, "Bert", 0),
               *carl = person(context, "Carl", 0);
        Family *family = context.createNewFamily();
        family->setMan(bert);
        family->setWoman(ann);
        family->addChildToFamily(carl);
        // Declared before the tree, and so destroyed after it: the tree holds a pointer to the
        // recorder and may still call it until it is gone itself. The same holds for the context.
        ClickRecorder recorder;
        InteractiveTreeView tree(QRect(0, 0, 900, 600), &context, nullptr, QString(), QString(), &recorder);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.setRootObject(kvcVariant(carl));
        InteractiveTreeView3DViewer *viewer = tree.viewer();
        // The card positions depend on the root and the camera, so they are measured after
        // setRootObject. The clicks below reuse both points, which works only as long as none of
        // them moves the camera.
        const QPoint annPoint =
            viewer->rectOfInfo(tree.infoContainer()->infoForPerson(ann)).center().toPoint();
        const QPoint carlPoint = viewer->rectOfInfo(tree.rootObjectInfo()).center().toPoint();
        QVERIFY(viewer->rect().contains(annPoint) && viewer->rect().contains(carlPoint));
        // The mother's card is above the son's: the ancestors are up the screen.
        QVERIFY(annPoint.y() < carlPoint.y());
        QCOMPARE(viewer->infoAtPoint(annPoint), tree.infoContainer()->infoForPerson(ann));

        // Places apart from each other, so no two clicks make a double click.
        const QPoint empty(20, viewer->height() - 20);
        QTest::mouseClick(viewer, Qt::LeftButton, {}, annPoint);
        QTest::mouseClick(viewer, Qt::LeftButton, {}, empty);
        QTest::mouseClick(viewer, Qt::RightButton, {}, carlPoint);
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, annPoint);
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, empty);
        // A double click is expected as one entry with count 2, without a count 1 entry before it.
        // The right click carries no count in the list.
        QCOMPARE(recorder.events,
            (QStringList {"click Ann 1", "empty 1", "right Carl", "click Ann 2", "empty 2"}));

        // With Ann selected, Return and her focus button ask for her; the arrows walk the tree.
        recorder.events.clear();
        tree.setSelectedObjects({kvcVariant(ann)});
        QTest::keyClick(viewer, Qt::Key_Return);
        // The arrow key is expected to arrive as an ordinary click on Carl with count 1. The
        // recorder does not act on it, and the focus button measured afterwards still reports Ann.
        QTest::keyClick(viewer, Qt::Key_Down);
        const QRectF focus = viewer->focusButtonRect();
        // The centre of an empty rectangle would still be a point, and the click would land
        // somewhere unrelated, so this is checked first.
        QVERIFY(!focus.isEmpty());
        QTest::mouseClick(viewer, Qt::LeftButton, {}, focus.center().toPoint());
        QCOMPARE(recorder.events, (QStringList {"return Ann", "click Carl 1", "focus Ann"}));

        // A drag pans without a click; the wheel zooms and tells the observers of "viewer.zoom".
        recorder.events.clear();
        const QVector3D before = viewer->cameraFocusPositionInSceneRelativeToRootObject();
        QTest::mousePress(viewer, Qt::LeftButton, {}, QPoint(300, 300));
        // A move during a drag has no button that changed, hence NoButton, but reports the left
        // one as held down. sendEvent delivers it before returning, so the release that follows
        // ends a real drag of 80 to the right and 40 down.
        QMouseEvent move(QEvent::MouseMove, QPointF(380, 340), viewer->mapToGlobal(QPointF(380, 340)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewer, &move);
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, QPoint(380, 340));
        QVERIFY(recorder.events.isEmpty());
        // The content follows the pointer: dragging to the right brings what lay further left to
        // the centre, so the x of the camera focus becomes smaller.
        QVERIFY(viewer->cameraFocusPositionInSceneRelativeToRootObject().x() < before.x());
        int zoomChanges = 0;
        // Registered only after the drag, so the counter sees the wheel alone.
        tree.addObserver(QStringLiteral("viewer.zoom"), &tree, [&] { ++zoomChanges; });
        // An angle delta of 240 is two usual wheel steps of 120 each. They come in one event, and
        // one notification is expected for it, not two.
        QWheelEvent wheel(QPointF(450, 300), viewer->mapToGlobal(QPointF(450, 300)), QPoint(), QPoint(0, 240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer, &wheel);
        QVERIFY(viewer->zoom() > InteractiveTreeView3DViewer::defaultZoom());
        QCOMPARE(zoomChanges, 1);
        // The key path goes from the tree through its viewer and must give the same number as the
        // direct getter.
        QCOMPARE(tree.valueForKeyPath(QStringLiteral("viewer.zoom")).toDouble(), double(viewer->zoom()));
    }

    // An empty database: the panel asks for the first person, who becomes root and selection; in a
    // read-only database the panel says why nothing can be added.
    void createFirstPersonPanel()
    {
        ManagedObjectContext context;
        ClickRecorder recorder;
        // Set before the tree exists, so the delegate says yes from the first time it is asked.
        recorder.showOverlay = true;
        InteractiveTreeView tree(QRect(0, 0, 800, 500), &context, nullptr, QString(), QString(), &recorder);
        // In read-only mode the panel stays visible and only its button is disabled. Leaving the
        // mode must enable the button on the existing panel, as the tree is not rebuilt in
        // between.
        tree.setIsInReadOnlyMode(true);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(tree.createFirstPersonOverlayView()->isVisible());
        QVERIFY(!tree.createFirstPersonButton()->isEnabled());
        tree.setIsInReadOnlyMode(false);
        QVERIFY(tree.createFirstPersonButton()->isEnabled());
        saveScreenshot(&tree, QStringLiteral("InteractiveTreeEmpty"));
        QTest::mouseClick(tree.createFirstPersonButton(), Qt::LeftButton);
        QCOMPARE(context.personCountInContext(), 1);
        Person *first = context.anyPersonInContext();
        QCOMPARE(context.startPerson(), first);
        QCOMPARE(kvcObjectAs<Person>(tree.rootObject()), first);
        QCOMPARE(tree.selectedObjects(), QVariantList {kvcVariant(first)});
        // The delegate's answer changes first, then the context processes its changes, and only
        // then is the panel expected to be hidden.
        recorder.showOverlay = false;
        context.processPendingChanges();
        QVERIFY(!tree.createFirstPersonOverlayView()->isVisible());
    }

    // The sample tree as the user sees it, in the standard settings and with everything shown.
    void sampleTreeLooksFinished()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importFileAtPath(
                     testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error),
            qPrintable(error.text()));
        context.processPendingChanges();
        // A file need not yield a start person, so any person will do. A null here means the
        // import produced nobody.
        Person *start = context.startPerson() ? context.startPerson() : context.anyPersonInContext();
        QVERIFY(start);
        ClickRecorder recorder;
        InteractiveTreeView tree(QRect(0, 0, 1180, 720), &context, nullptr, QString(), QString(), &recorder);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.setRootObject(kvcVariant(start));
        tree.setSelectedObjects({kvcVariant(start)});
        QVERIFY(tree.engine()->scene().cards.size() > 5);
        QVERIFY(tree.viewer()->lastFrameCardCount() >= 0);
        // Taken before any setting changes, as the reference for the comparison at the end.
        const QImage standard = tree.grab().toImage();
        saveScreenshot(&tree, QStringLiteral("InteractiveTreeSampleTree"));
        tree.viewer()->setDisplayDeathDate(1);
        tree.viewer()->setDisplayKinships(1);
        tree.viewer()->setDisplayLabels(true);
        tree.viewer()->setDisplayNotesIcon(true);
        tree.builder()->setHighlightLivingPersons(true);
        tree.viewer()->setCameraMode(0);
        // Runs the event loop until the engine has caught up with the new settings; a picture
        // taken earlier could still show the old scene.
        QTRY_VERIFY(!tree.engine()->needsRebuild());
        saveScreenshot(&tree, QStringLiteral("InteractiveTreeSampleTreeAllShown"));
        tree.viewer()->setLightingMode(1);
        tree.viewer()->setCameraMode(2);
        saveScreenshot(&tree, QStringLiteral("InteractiveTreeSampleTreeNight"));
        // Asks only that the pictures differ somewhere, so it does not tell which of the settings
        // had an effect.
        QVERIFY(tree.grab().toImage() != standard);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
KW_TEST_MAIN(TestInteractiveTree)
#include "tst_interactivetree.moc"
