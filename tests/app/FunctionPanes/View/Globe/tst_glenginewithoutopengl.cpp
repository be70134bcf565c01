#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/View/Globe/GlobeTestView.h"

// Runs on the offscreen platform, which offers no OpenGL. A window holding an OpenGL view cannot
// be drawn there, so the panes ask first; a view made anyway stays inert.
class TestGLEngineWithoutOpenGL : public QObject
{
    Q_OBJECT

private slots:
    void withoutOpenGLTheViewIsNotOfferedAndStaysInert()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("Only the offscreen platform is known to have no OpenGL");
        QTest::ignoreMessage(QtWarningMsg, "This display offers no OpenGL with the fixed-function calls");
        QVERIFY(!GLEngineView::openGLIsAvailable());
        QVERIFY(!GLEngineView::openGLIsAvailable()); // answered once

        QWidget holder;
        auto *view = new GlobeTestView([](int, int, int) { return QColor(Qt::red); }, &holder);
        QVERIFY(!view->hasUsableContext());
        // Ticks still advance the world; no texture is made and none is cached.
        view->timerFired();
        QCOMPARE(view->steps().size(), size_t(1));
        QTest::ignoreMessage(QtWarningMsg, "Could not load Texture AlertIcon.svg");
        QVERIFY(!view->textureForFileName(QStringLiteral("AlertIcon.svg")));
        QVERIFY(view->textures().empty());
        QVERIFY(!view->root()->textureLoaded());
    }
};

KW_TEST_MAIN(TestGLEngineWithoutOpenGL)
#include "tst_glenginewithoutopengl.moc"
