// The globe in a 1280 × 800 view with 10,000 event pins of 2,500 persons over Europe, their meshes
// and connection lines: the frames while it turns, whole and zoomed in on Europe (--save PREFIX also
// saves a frame of each). Two trees: a family's, where most persons live their lives in and around
// one town and a few move away, and a scattered one, every event at a town picked anywhere in
// Europe, whose thousands of lines across the continent are the rasteriser's worst case.
// Needs an OpenGL display (run under xvfb-run, where Mesa's llvmpipe draws).

#include "bench/BenchSupport.h"
#include "bench/GlobeBenchSupport.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_PersonSelection.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QApplication>
#include <QRandomGenerator>

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Four events for each of 2,500 persons at 2,000 towns.
void makeTree(ManagedObjectContext &context, bool scattered)
{
    QRandomGenerator random(106);
    QList<Place *> places;
    QList<QPointF> at;
    for (int i = 0; i < 2000; ++i) {
        Place *place = context.createNewPlace();
        place->setPlace(QStringLiteral("Town %1").arg(i));
        Coordinate *c = place->createCoordinate();
        const QPointF point(-5 + random.bounded(35.0), 40 + random.bounded(25.0));
        c->setLatitude(point.y());
        c->setLongitude(point.x());
        places << place;
        at << point;
    }
    // The towns within a degree and a half of each, for a family's moves nearby.
    QList<QList<int>> near(places.size());
    for (int i = 0; i < places.size(); ++i)
        for (int j = 0; j < places.size(); ++j)
            if (i != j && std::hypot(at[i].x() - at[j].x(), at[i].y() - at[j].y()) < 1.5)
                near[i] << j;
    for (int p = 0; p < 2500; ++p) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Person %1").arg(p));
        int home = random.bounded(2000);
        const int born = 1700 + random.bounded(230);
        for (int e = 0; e < 4; ++e) {
            int town = random.bounded(2000);
            if (!scattered) {
                // Born and baptised at home; later events mostly there or nearby; one in ten away.
                const double roll = random.bounded(1.0);
                if (e < 2 || roll < 0.5 || near[home].isEmpty())
                    town = home;
                else if (roll < 0.9)
                    town = near[home][random.bounded(int(near[home].size()))];
                home = town;
            }
            PersonEvent *event = person->createNewPersonEvent();
            event->setDate(QString::number(scattered ? 1700 + random.bounded(300) : born + e * 20));
            event->setAssignedPlace(places[town]);
        }
    }
    context.processPendingChanges();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchGlobe view;
    view.resize(1280, 800);
    view.show();
    view.grabFramebuffer();
    if (!view.hasUsableContext()) {
        std::fprintf(stderr, "No OpenGL: run under xvfb-run\n");
        return 1;
    }
    // KW_GLOBE_MESH_HEADS=1 draws the pins' heads as meshes, to compare.
    view.pinController()->setHeadsAsBalls(qEnvironmentVariableIntValue("KW_GLOBE_MESH_HEADS") == 0);
    const bool save = argc > 2 && qstrcmp(argv[1], "--save") == 0;
    // KW_GLOBE_ONLY=family_zoomed_in (say) times that frame alone, for a profiler.
    const QByteArray only = qgetenv("KW_GLOBE_ONLY");
    for (const bool scattered : {false, true}) {
        ManagedObjectContext context;
        makeTree(context, scattered);
        const VirtualGlobePane_PersonSelection::Lists lists =
            VirtualGlobePane_PersonSelection::buildLists(&context, QString(), false, 1500, 2027);
        view.pinController()->setPersonDicts(
            std::make_shared<const QList<PersonEventsDictPtr>>(lists.allPersonDicts));
        const QByteArray tree = scattered ? "scattered" : "family";
        figure(("globe_pins_" + tree + "_count").constData(), double(view.pinController()->pins().size()),
            "pins");
        for (const float scale : {1.0f, 3.0f}) {
            const QByteArray name = "globe_pins_frame_" + tree + (scale > 1 ? "_zoomed_in" : "_whole");
            if (!only.isEmpty() && !name.endsWith(only))
                continue;
            view.restoreCamera({{QStringLiteral("rotationX"), -10.0}, {QStringLiteral("rotationY"), -50.0},
                {QStringLiteral("scale"), double(scale)}});
            view.wake();
            settleGlobe(view);
            std::vector<double> threadTimes, processTimes;
            std::vector<double> times = timeGlobeTurn(view, 60, &threadTimes, &processTimes);
            // --save PREFIX saves the last camera of each, to compare the look after a change.
            if (save) {
                // The pins anew: their pulses and the lines' wave start again at 0, so that two runs
                // save the same picture whatever time the camera took to land.
                view.pinController()->setPersonDicts(
                    std::make_shared<const QList<PersonEventsDictPtr>>(lists.allPersonDicts));
                view.grabFramebuffer().save(QString::fromLocal8Bit(argv[2]) + QLatin1Char('-')
                    + QString::fromLatin1(name) + QStringLiteral(".png"));
            }
            std::sort(times.begin(), times.end());
            std::sort(threadTimes.begin(), threadTimes.end());
            std::sort(processTimes.begin(), processTimes.end());
            // Sixty frames a second is the goal on an otherwise idle machine.
            figureWithin((name + "_median").constData(), times[times.size() / 2], 1000.0 / 60, "ms");
            figure((name + "_drawing_thread").constData(), threadTimes[threadTimes.size() / 2], "ms");
            figure((name + "_all_threads").constData(), processTimes[processTimes.size() / 2], "ms");
            // The same turn as the window paints it, with the overlay's panels over the globe.
            std::vector<double> painted = timeGlobeTurn(view, 60, nullptr, nullptr, true);
            std::sort(painted.begin(), painted.end());
            figure((name + "_painted_median").constData(), painted[painted.size() / 2], "ms");
        }
        view.pinController()->setPersonDicts({});
    }
    view.prepareForClose();
    return 0;
}
