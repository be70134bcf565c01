// Panning the interactive tree: a pedigree of ten generations with the brothers and sisters of the
// nearer rows, zoomed out so that more than 1,000 persons are on screen (cards with their texts on a
// 3840 × 2160 screen, plates on a 1920 × 1080 one), drawn frame after frame while the camera moves as
// a drag moves it. Reports the time of a frame (the first, which draws the cards' pictures, apart)
// and the frames per second. Usage: interactivetree_pan.
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Person *pedigree(ManagedObjectContext &context, int generations)
{
    const auto make = [&](const QString &name, int gender) {
        Person *p = context.createNewPerson();
        p->setFirstName(name);
        p->setLastName(QStringLiteral("Abernethy"));
        p->setGender(gender);
        return p;
    };
    Person *root = make(QStringLiteral("Root"), 0);
    QVector<Person *> level {root};
    for (int g = 1; g <= generations; ++g) {
        QVector<Person *> next;
        for (Person *child : std::as_const(level)) {
            Family *f = context.createNewFamily();
            f->setMan(make(QStringLiteral("Father %1").arg(g), 0));
            f->setWoman(make(QStringLiteral("Mother %1").arg(g), 1));
            f->addChildToFamily(child);
            for (int s = 0; s < 2; ++s)
                f->addChildToFamily(make(QStringLiteral("Sibling %1").arg(g), s));
            next << f->man() << f->woman();
        }
        level = next;
    }
    return root;
}

void run(ManagedObjectContext &context, Person *root, const QSize &screen, float zoom, const char *label)
{
    InteractiveTreeView tree(QRect(QPoint(), screen), &context, nullptr, QString(), QString(), nullptr);
    tree.builder()->setMaximumAncestorsLevel(10);
    tree.builder()->setAdjustAncestorsPositionsForBetterSpaceUsage(true);
    tree.show();
    tree.setRootObject(kvcVariant(root));
    InteractiveTreeView3DViewer *viewer = tree.viewer();
    viewer->setZoom(zoom);
    viewer->setCameraFocusPositionInSceneRelativeToRootObject(QVector3D(0, 0, -500));
    QImage frame(viewer->size(), QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        QPainter painter(&frame);
        viewer->renderFrame(&painter);
    };
    QElapsedTimer timer;
    timer.start();
    draw();
    const double first = timer.nsecsElapsed() / 1e6;
    std::printf("# %s: %lld persons in the tree, %d on the %d × %d screen at zoom %.2f\n", label,
        static_cast<long long>(tree.engine()->scene().cards.size()), viewer->lastFrameCardCount(),
        screen.width(), screen.height(), double(zoom));
    figure((std::string("tree_first_frame_") + label).c_str(), first, "ms");
    // A drag across the screen and back: 240 frames.
    std::vector<double> times;
    int fewest = std::numeric_limits<int>::max();
    for (int i = 0; i < 240; ++i) {
        const QVector3D focus = viewer->cameraFocusPositionInSceneRelativeToRootObject();
        viewer->setCameraFocusPositionInSceneRelativeToRootObject(
            focus + QVector3D(i < 120 ? 12 : -12, 0, 0));
        timer.restart();
        draw();
        times.push_back(timer.nsecsElapsed() / 1e6);
        fewest = std::min(fewest, viewer->lastFrameCardCount());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("# %s: at least %d persons on screen in every frame\n", label, fewest);
    figure((std::string("tree_pan_frame_median_") + label).c_str(), median, "ms");
    figure((std::string("tree_pan_frame_p95_") + label).c_str(), times[times.size() * 95 / 100], "ms");
    figure((std::string("tree_pan_fps_") + label).c_str(), 1000.0 / median, "fps");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));

    ManagedObjectContext context;
    Person *root = pedigree(context, 10);
    // Cards with their texts on a large screen, and the whole pedigree as plates on a common one.
    run(context, root, QSize(3840, 2160), 0.2f, "4k_zoom_0.2");
    run(context, root, QSize(1920, 1080), InteractiveTreeView3DViewer::minimumZoom(), "1080p_zoomed_out");
    return 0;
}
