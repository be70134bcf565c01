#pragma once

#include "app/EditSheets/EditSheetView.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SectionedListViewDelegateProtocol.h"

#include "platform/KeyValueCoding.h"

#include "KinweaveCore/Support/RunLoopObserver.h"

#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>

#include <algorithm>
#include <ctime>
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

// As an editor does: the list's choice becomes the sheet's root.
class ListToSheet : public SectionedListViewDelegateProtocol
{
public:
    explicit ListToSheet(EditSheetView *sheet)
        : m_sheet(sheet)
    {
    }
    void sectionedListViewDidSelectObjects(SectionedListView *, const QVariantList &objects) override
    {
        m_sheet->rebuildWithRootObject(
            objects.isEmpty() ? nullptr : kvcObjectAs<ManagedObject>(objects.first()));
    }

private:
    EditSheetView *m_sheet;
};

// The processor time this thread has used, in milliseconds: unlike the clock on the wall, it does
// not grow while other programs have the machine.
inline double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct ChoiceTimes
{
    std::vector<double> wall;
    std::vector<double> mainThread;
};

// Chooses records in the list one after the other (every 7919th, round the list) and answers, for
// each, the milliseconds from the list's new selection to the painted window, on the wall clock and
// in the main thread's processor time; shown counts the choices the sheet then showed.
template<class T>
ChoiceTimes timeChoices(SectionedListView *list, EditSheetView *sheet, QWidget *window,
    const QList<T *> &records, int choices, int *shown)
{
    ChoiceTimes times;
    *shown = 0;
    for (int i = 0; i < choices; ++i) {
        T *record = records.at((qsizetype(i) * 7919) % records.size());
        QElapsedTimer clock;
        clock.start();
        const double start = threadMilliseconds();
        list->setSelectedObjects({kvcVariant(record)});
        QEventLoop loop;
        RunLoopObserver::addObserver(&loop, [&] { loop.quit(); });
        loop.exec();
        window->repaint();
        times.mainThread.push_back(threadMilliseconds() - start);
        times.wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        *shown += sheet->currentRootObject() == record ? 1 : 0;
    }
    return times;
}
