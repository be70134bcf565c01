#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

// Where the display offers no OpenGL (this test runs offscreen), the globe pane says so where the
// globe would be; the rest of the window goes on working.
class VirtualGlobeWithoutOpenGLTest : public QObject
{
    Q_OBJECT

private slots:
    void thePaneShowsAMessageInPlaceOfTheGlobe()
    {
        if (GLEngineView::openGLIsAvailable())
            QSKIP("This display offers OpenGL");
        EditorPaneTestDatabase db(QStringLiteral("GlobeWithoutOpenGL"), [](ManagedObjectContext *context) {
            Person *person = context->createNewPerson();
            person->setFirstName(QStringLiteral("Maja"));
            context->setStartPerson(person);
        });
        QVERIFY(db.chooseFunction(QStringLiteral("NewVirtualGlobe")));
        QVERIFY(db.waitUntil([&] {
            auto *pane = db.pane<VirtualGlobePane>();
            return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->mainView();
        }));
        VirtualGlobePane *pane = db.pane<VirtualGlobePane>();
        VirtualGlobePane_MainView *main = pane->mainView();
        QVERIFY(!main->openGLView());
        QVERIFY(main->noOpenGLMessage() && main->noOpenGLMessage()->isVisible());
        QCOMPARE(main->noOpenGLMessage()->text(), L("VirtualGlobePane", "_VirtualGlobePane_NoOpenGLMessage"));
        // The zoom buttons have no globe to zoom; pressing them changes nothing and breaks nothing.
        QVERIFY(pane->zoomInButton());
        QTest::mouseClick(pane->zoomInButton(), Qt::LeftButton);
        db.grab(QStringLiteral("virtualglobe-without-opengl"));
        // Leaving the pane stores no camera there is none of.
        QVERIFY(db.openFunction(QStringLiteral("EditPersonSheet")));
        QVERIFY(db.waitUntil([&] { return !db.pane<VirtualGlobePane>(); }));
    }
};

KW_TEST_MAIN(VirtualGlobeWithoutOpenGLTest)
#include "tst_virtualglobewithoutopengl.moc"
