#pragma once

#include "app/EditSheets/EditSheetView.h"

#include "KinweaveCore/Support/RunLoopObserver.h"

#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <string>
#include <vector>

// Runs the event loop until the sheet's pending rebuild has run; answers the milliseconds it took.
inline double timeOfRebuildPass(EditSheetView *sheet, ManagedObject *root)
{
    QEventLoop loop;
    sheet->rebuildWithRootObject(root);
    // Callbacks run in the order they were asked for: this one comes right after the rebuild.
    QElapsedTimer clock;
    RunLoopObserver::addObserver(&loop, [&] { loop.quit(); });
    clock.start();
    loop.exec();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The median and the 90th percentile of a series of times.
inline void report(const char *name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    figure((std::string(name) + "_median").c_str(), times[times.size() / 2], "ms");
    figure((std::string(name) + "_p90").c_str(), times[times.size() * 9 / 10], "ms");
}
