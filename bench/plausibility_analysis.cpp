// The plausibility checks of one person as the editors and the tree ask for them: the person, its
// families and the relatives shown beside it, in a generated database of N connected persons
// (default 100,000), for persons of the middle generations. Also the mini timeline's layout of the
// same person. Then the plausibility report of the whole database: its findings, the report's
// elements and their layout on A4 pages. Usage: plausibility_analysis [persons]. Lines starting with
// "#" explain.
#include "KinweaveCore/InteractiveTree/MiniTimelineLayout.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"
#include "KinweaveCore/Reports/PlausibilityReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/TreeGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

template<class Work>
std::pair<double, double> medianAndMaximum(const QVector<Person *> &persons, Work work)
{
    // Each person's best of three runs: a busy machine's preemptions do not count as work.
    std::vector<double> times;
    for (Person *p : persons) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            work(p);
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        times.push_back(best);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    const BenchFamilies::Generated generated = BenchFamilies::generate(&context, personCount, 300);
    std::printf("# %d persons in %lld generations\n", context.personCountInContext(),
        static_cast<long long>(generated.generations.size()));
    const QVector<Person *> &middle = generated.generations[generated.generations.size() / 2];
    QVector<Person *> persons;
    for (int i = 0; i < 200 && i < middle.size(); ++i)
        persons.append(middle[(i * 7919) % middle.size()]);

    double objects = 0, findings = 0;
    const auto analyse = [&](Person *p) {
        QList<ManagedObject *> analysed {p};
        for (Family *f : p->familiesWithPerson())
            analysed.append(f);
        for (Person *relative : p->allDirectlyRelatedPersons())
            analysed.append(relative);
        PlausibilityAnalyzer analyzer(&context);
        analyzer.setObjectsToAnalyze(analysed);
        findings += double(analyzer.analyze().size());
        objects += double(analysed.size());
    };
    // The first analysis of a run also loads the warning texts and sets up the date parser.
    QElapsedTimer cold;
    cold.start();
    analyse(middle.first());
    figure("plausibility_first_analysis_with_setup", cold.nsecsElapsed() / 1e6, "ms");
    objects = findings = 0;
    const auto [median, maximum] = medianAndMaximum(persons, analyse);
    std::printf("# %.1f records analysed per person, %.2f findings on average\n",
        objects / (3 * persons.size()), findings / (3 * persons.size()));
    figure("plausibility_person_and_relatives_median", median, "ms");
    figureWithin("plausibility_person_and_relatives_max", maximum, 5.0, "ms");

    const auto layOut = [](Person *p) {
        MiniTimelineLayout layout(p, p->allDirectlyRelatedPersons());
        layout.layOutForWidth(480);
    };
    layOut(middle.first());
    const auto [layoutMedian, layoutMaximum] = medianAndMaximum(persons, layOut);
    figure("mini_timeline_layout_median", layoutMedian, "ms");
    figureWithin("mini_timeline_layout_max", layoutMaximum, 5.0, "ms");

    // The report of the whole database, as Lists ▸ Plausibility makes it.
    context.processPendingChanges();
    PlausibilityReportGenerator report(&context);
    const double processorBefore = processorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    qsizetype findingCount = 0;
    for (const auto &group : report.findingsByCheck())
        findingCount += group.second.size();
    const double analysed = timer.nsecsElapsed() / 1e6;
    figure("plausibility_report_findings", double(findingCount), "findings");
    figure("plausibility_report_analysis", analysed, "ms");
    timer.start();
    ReportController controller;
    controller.setReportElements(report.generateReportElementsWithError(nullptr));
    const double built = timer.nsecsElapsed() / 1e6;
    figure("plausibility_report_generate", built, "ms");
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
    timer.start();
    controller.layoutWithPageFormats(formats);
    const double laidOut = timer.nsecsElapsed() / 1e6;
    figure("plausibility_report_pages", controller.pageCount(), "pages");
    figure("plausibility_report_layout", laidOut, "ms");
    figure("plausibility_report_processor_time", processorMilliseconds() - processorBefore, "ms");
    figureWithin("plausibility_report_generate_and_layout", built + laidOut, 2000, "ms");
    return 0;
}
