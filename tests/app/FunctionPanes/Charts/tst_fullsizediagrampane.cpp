/*
 * Opens a chart pane, fed by a small generator, in a real main window over a four-generation
 * pedigree. The test asks the window's controller for the pane by class name and runs the event
 * loop until the chart has been built. The generator fills the pane's objects container, and the
 * size and visible area of the view are then checked against the pane and the bounds of those
 * objects.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/PedigreeTestData.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/BaseFullsizeDiagramFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/UserDefaults.h"

namespace {
// A chart of the whole database: one box per person in a row.
class EveryoneGenerator : public BaseDiagramGenerator
{
    Q_OBJECT
public:
    static constexpr char diagramNameKey[] = "_Output_AncestorDiagram_Name";
    static constexpr char diagramMaskIconName[] = "TimelineDiagramMaskIcon";
    using BaseDiagramGenerator::BaseDiagramGenerator;
    QString diagramName() const override { return QStringLiteral("Everyone"); }
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override
    {
        // Without this, a rebuild into the same container would lay a second row of boxes over the
        // first.
        container->removeAllDiagramObjects();
        int column = 0;
        for (Person *person : managedObjectContext()->allPersonsInContext()) {
            DiagramPersonBoxObject *box = newPersonBox(person);
            // A step of 220 for a width of 200 leaves a gap of 20: the third person's box runs
            // from 440 to 640.
            box->setFrame(QRectF(column++ * 220, 0, 200, 60));
            container->addDiagramObject(box);
            // Called for each box in turn, so the last person's box is the one left set.
            setRootObject(box);
        }
        return Message();
    }
};

class EveryoneDiagramPane : public BaseFullsizeDiagramFunctionPaneController
{
    Q_OBJECT
public:
    using BaseFullsizeDiagramFunctionPaneController::BaseFullsizeDiagramFunctionPaneController;
    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override
    {
        return std::make_unique<DiagramGeneratorClassOf<EveryoneGenerator>>();
    }
};
} // namespace

KW_REGISTER_FUNCTION_PANE(EveryoneDiagramPane)

class TestFullsizeDiagramPane : public QObject
{
    Q_OBJECT
private slots:
    void theChartFillsThePaneAndIsBuiltWhenAdded()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        EditorPaneTestDatabase db(
            QStringLiteral("Everyone"), [](ManagedObjectContext *c) { fillFourGenerationPedigree(c); });
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        db.controller()->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("EveryoneDiagramPane"), db.context()));
        // The pane is added when the event loop is about to wait, after its loading screen.
        EveryoneDiagramPane *pane = nullptr;
        // Gives up after 200 rounds of about 10 ms. The pane stays null while a pane of another
        // class is the current one.
        for (int i = 0; i < 200 && !(pane && pane->rebuildCount() > 0); ++i) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            pane = db.pane<EveryoneDiagramPane>();
        }
        QVERIFY(pane);
        QCOMPARE(pane->rebuildCount(), 1);
        // One box per person: 1 + 2 + 4 + 8 over the four generations.
        QCOMPARE(pane->objectsContainer()->objects().size(), 15);
        DiagramView *view = pane->diagramView();
        QVERIFY(view);
        // The view fills the pane's content, less the room of its scrollers.
        QVERIFY(view->width() >= pane->contentView()->width() - 20
            && view->height() >= pane->contentView()->height() - 20);
        // The check above is relative and would also pass for a pane of almost no size.
        QVERIFY(view->width() > 500);
        // Fitted: the whole row shows.
        const QRectF chart = pane->objectsContainer()->boundsForAllObjects();
        // Fifteen boxes end at 14 * 220 + 200 = 3280, while the window is 1180 wide, so the view
        // has to scale down.
        QVERIFY(view->currentViewRectInObjectSpace().contains(chart));
        QVERIFY(pane->handoffUserInformation().isEmpty());
        QVERIFY(EveryoneDiagramPane::canUpdateWithHandoffUserInformation({}, db.document));
    }
};

KW_TEST_MAIN(TestFullsizeDiagramPane)
#include "tst_fullsizediagrampane.moc"
