// The 3-D tree of 2,000 connected persons: building the scene (collecting, laying out, colouring),
// the first frame (display lists and the first of the cards' texture atlases), the frames that
// paint and upload the other atlases, and turning it frame by frame in a
// 1280 × 800 view. Needs an OpenGL display (run under xvfb-run, where Mesa's llvmpipe draws).

#include "bench/BenchSupport.h"
#include "bench/TreeGenerator.h"

#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainOpenGLView.h"

#include "KinweaveCore/Geo/VirtualTreeController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ManagedObjectContext context;
    const BenchFamilies::Generated generated = BenchFamilies::generate(&context, 2000, 60);
    Person *root = generated.generations.last().first();
    VirtualTreeController controller(&context);

    // Building, the median of several.
    std::vector<double> builds;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer timer;
        timer.start();
        controller.rebuildForPerson(root);
        builds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(builds.begin(), builds.end());
    figure("virtualtree_persons_in_scene", double(controller.personObjects().size()), "persons");
    figureWithin("virtualtree_build_2000", builds[builds.size() / 2], 100, "ms");

    {
        // The program has drawn text long before its first 3-D tree: the fonts are loaded here.
        QImage warm(64, 64, QImage::Format_RGB32);
        QPainter painter(&warm);
        QFont font;
        font.setPixelSize(17);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(warm.rect(), QStringLiteral("Anna 1871"));
    }
    VirtualTreeDiagramPane_MainOpenGLView view;
    view.resize(1280, 800);
    view.show();
    view.stopRendering();
    view.grabFramebuffer();
    if (!view.hasUsableContext()) {
        std::fprintf(stderr, "No OpenGL: run under xvfb-run\n");
        return 1;
    }
    controller.setVirtualTreeControllerViewDelegate(&view);
    view.setVirtualTreeController(&controller);
    controller.setMouseScale(0.4);
    view.makeCurrent();
    QOpenGLFunctions_2_1 *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(view.context());
    view.context()->functions()->glBindFramebuffer(
        0x8D40 /* GL_FRAMEBUFFER */, view.defaultFramebufferObject());
    QElapsedTimer timer;
    timer.start();
    controller.draw();
    gl->glFinish();
    figure("virtualtree_first_frame_2000", double(timer.nsecsElapsed()) / 1e6, "ms");
    // The frames that follow while the cards' faces fill in, one atlas each.
    double slowest = 0;
    for (int i = 0; i < 10; ++i) {
        timer.restart();
        controller.draw();
        gl->glFinish();
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    }
    figureWithin("virtualtree_filling_frame_2000_slowest", slowest, 100, "ms");

    const int frames = 120;
    timer.restart();
    for (int i = 0; i < frames; ++i) {
        controller.setXRot(controller.xRot() + 3);
        controller.draw();
    }
    gl->glFinish();
    const double perFrame = double(timer.nsecsElapsed()) / 1e6 / frames;
    // An option that changes the colours: the scene is coloured again and its first frame made anew
    // (the renderer's first frame above also pays for compiling the drawing states once).
    timer.restart();
    controller.setPersonColorRepresentation(1);
    controller.draw();
    gl->glFinish();
    figureWithin("virtualtree_recolour_and_frame_2000", double(timer.nsecsElapsed()) / 1e6, 100, "ms");
    view.doneCurrent();
    figure("virtualtree_turn_frame_2000", perFrame, "ms");
    figure("virtualtree_turn_fps_2000", 1000.0 / perFrame, "fps");
    controller.prepareForClose();
    return 0;
}
