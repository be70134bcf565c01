/*
 * Builds a tree of two persons, opens the 3-D tree pane on a display without OpenGL and checks
 * which parts still work. The order matters: first the display is asked for OpenGL, then the
 * database is filled, then the pane is opened and waited for. The later checks read from the one
 * pane fetched after that wait: the message in place of the scene, the persons in the scene
 * controller and the Handoff data.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainViewController.h"
#include "app/Lists/SectionedListSubViewController.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/KeyValueCoding.h"

// Where the display offers no OpenGL (this test runs offscreen), the 3-D tree says so where the
// scene would be, and the rest of the pane works: the list, the scene's content, Handoff.
class VirtualTreeWithoutOpenGLTest : public QObject
{
    Q_OBJECT

private slots:
    void thePaneShowsAMessageInPlaceOfTheScene()
    {
        // This comes before any set-up because the message stands in only for a missing OpenGL
        // view; with OpenGL the test is skipped, not failed.
        if (GLEngineView::openGLIsAvailable())
            QSKIP("This display offers OpenGL");
        EditorPaneTestDatabase db(QStringLiteral("TreeWithoutOpenGL"), [](ManagedObjectContext *context) {
            Person *mother = context->createNewPerson();
            mother->setFirstName(QStringLiteral("Maja"));
            mother->setGender(1);
            Person *son = context->createNewPerson();
            son->setFirstName(QStringLiteral("Nils"));
            Family *family = context->createNewFamily();
            family->setWoman(mother);
            family->addChildToFamily(son);
            // Nils is created second, so finding him as the root below shows that the pane
            // followed the start person and not the order of creation.
            context->setStartPerson(son);
        });
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualTree")));
        // The pane may not exist yet when the wait begins, so the pointer is tested before its
        // list is asked for.
        QVERIFY(db.waitUntil([&] {
            auto *pane = db.pane<VirtualTreeDiagramPane>();
            return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->sectionedPersonList();
        }));
        VirtualTreeDiagramPane *pane = db.pane<VirtualTreeDiagramPane>();
        VirtualTreeDiagramPane_MainViewController *main = pane->mainViewController();
        QVERIFY(main && !main->mainOpenGLView());
        QVERIFY(main->noOpenGLMessage() && main->noOpenGLMessage()->isVisible());
        QCOMPARE(main->noOpenGLMessage()->text(), L("VirtualTreeDiagramPane", "_NoOpenGLMessage"));
        VirtualTreeController *scene = pane->virtualTreeController();
        // The macro retries until the root is there, and the null test keeps the early attempts
        // from reading a name too soon. The two person objects are then Nils and his mother Maja.
        QTRY_VERIFY(scene->rootPerson() && scene->rootPerson()->firstName() == QStringLiteral("Nils"));
        QCOMPARE(scene->personObjects().size(), size_t(2));
        QCOMPARE(pane->handoffUserInformation().value(QStringLiteral("personID")),
            scene->rootPerson()->uniqueID());
        db.grab(QStringLiteral("virtualtree-without-opengl"));
    }
};

KW_TEST_MAIN(VirtualTreeWithoutOpenGLTest)
#include "tst_virtualtreewithoutopengl.moc"
