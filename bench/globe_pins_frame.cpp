// The globe in a 1280 × 800 view with 10,000 event pins of 2,500 persons over Europe, their meshes
// and connection lines: the frames while it turns (--save PREFIX also saves a frame of each scale).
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

#include <algorithm>
#include <cstdio>
#include <vector>

// Fills an in-memory database, lets buildLists turn it into person dicts, and hands those to the
// pin controller of a live globe view. The globe is then turned at scale 1 and at scale 3, and
// each scale reports the median frame time and the median drawing-thread time. The pins are set
// only after the view has proved to have a usable OpenGL context, since without one the run ends
// with exit code 1.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ManagedObjectContext context;
    // The fixed seed gives the same places, years and assignments on each run, so figures from two
    // runs compare. Adding, removing or reordering a random call below changes the data that
    // follows it.
    QRandomGenerator random(106);
    QList<Place *> places;
    for (int i = 0; i < 2000; ++i) {
        Place *place = context.createNewPlace();
        place->setPlace(QStringLiteral("Town %1").arg(i));
        Coordinate *c = place->createCoordinate();
        // bounded(25.0) excludes its upper end: latitudes run from 40 to just under 65, longitudes
        // from -5 to just under 30.
        c->setLatitude(40 + random.bounded(25.0));
        c->setLongitude(-5 + random.bounded(35.0));
        places << place;
    }
    for (int p = 0; p < 2500; ++p) {
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Person %1").arg(p));
        for (int e = 0; e < 4; ++e) {
            PersonEvent *event = person->createNewPersonEvent();
            // Years run from 1700 to 1999, inside the 1500 and 2027 passed to buildLists below.
            event->setDate(QString::number(1700 + random.bounded(300)));
            // The bound must equal the number of places made above. With 10,000 events on 2,000
            // places, about five events share a place on average.
            event->setAssignedPlace(places[random.bounded(2000)]);
        }
    }
    context.processPendingChanges();
    const VirtualGlobePane_PersonSelection::Lists lists =
        VirtualGlobePane_PersonSelection::buildLists(&context, QString(), false, 1500, 2027);

    BenchGlobe view;
    view.resize(1280, 800);
    view.show();
    // Grabbing a frame makes the widget set up its context and paint once, so the check below has
    // a real answer.
    view.grabFramebuffer();
    if (!view.hasUsableContext()) {
        std::fprintf(stderr, "No OpenGL: run under xvfb-run\n");
        return 1;
    }
    view.pinController()->setPersonDicts(
        std::make_shared<const QList<PersonEventsDictPtr>>(lists.allPersonDicts));
    figure("globe_pins_count", double(view.pinController()->pins().size()), "pins");
    for (const float scale : {1.0f, 3.0f}) {
        // Both scales start from the same rotation, so the zoomed run doesn't begin where the
        // first turn ended.
        view.restoreCamera({{QStringLiteral("rotationX"), -10.0}, {QStringLiteral("rotationY"), -50.0},
            {QStringLiteral("scale"), double(scale)}});
        view.wake();
        settleGlobe(view);
        std::vector<double> threadTimes;
        std::vector<double> times = timeGlobeTurn(view, 60, &threadTimes);
        // --save PREFIX saves the last frame of each scale, to compare the look after a change.
        if (argc > 2 && qstrcmp(argv[1], "--save") == 0)
            view.grabFramebuffer().save(QString::fromLocal8Bit(argv[2])
                + (scale > 1 ? QStringLiteral("-zoomed.png") : QStringLiteral("-whole.png")));
        // The two lists are sorted separately, so their medians may come from different frames.
        // With 60 values, size / 2 picks index 30, the upper of the two middle ones.
        std::sort(times.begin(), times.end());
        std::sort(threadTimes.begin(), threadTimes.end());
        figure(scale > 1 ? "globe_pins_frame_zoomed_in_median" : "globe_pins_frame_whole_median",
            times[times.size() / 2], "ms");
        figure(
            scale > 1 ? "globe_pins_frame_zoomed_in_drawing_thread" : "globe_pins_frame_whole_drawing_thread",
            threadTimes[threadTimes.size() / 2], "ms");
    }
    view.prepareForClose();
    return 0;
}
