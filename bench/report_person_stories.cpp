// In a generated database of 100,000 persons: how long the life story of a person with a family
// takes to regenerate (its elements made and laid out on A4 pages, as the pane does for a new
// person), its plain text for reading aloud, and a ten-generation descendancy report of the founder
// with the most descendants (the generated families marry across their lines, so it runs to
// hundreds of pages). Limits: the story under 50 ms; the descendancy report's elements under 15 ms for
// every 1,000 persons listed, and the whole report with the layout of all its pages under 500 ms.
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGeneratorLightStyle.h"
#include "KinweaveCore/Reports/DescendancyReportGenerator.h"
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ReportBenchSupport.h"
#include "bench/TreeGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Makes the report's elements and lays them out, as a pane's regeneration does.
double regenerateMilliseconds(BaseReportGenerator &generator, int *pages)
{
    static const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    QElapsedTimer timer;
    timer.start();
    Message error;
    ReportController controller;
    controller.setStyle(std::make_shared<BaseReportGeneratorLightStyle>());
    controller.setReportElements(generator.generateReportElementsWithError(&error));
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
    controller.layoutWithPageFormats(formats);
    *pages = controller.pageCount();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    ManagedObjectContext context;
    // Few founders, so that their lines run deep.
    const BenchFamilies::Generated tree = BenchFamilies::generate(&context, 100000, 2000);
    context.processPendingChanges();

    // The person of the story: one of the middle generation with a partner and children.
    Person *storyPerson = nullptr;
    const auto &middle = tree.generations.at(tree.generations.size() / 2);
    for (Person *person : middle) {
        if (!person->allChildren().isEmpty() && !person->allPartners().isEmpty()) {
            storyPerson = person;
            break;
        }
    }
    // The founder with the most descendants in ten generations.
    DescendancyReportGenerator descendancy(&context);
    descendancy.setGenerations(10);
    Person *founder = nullptr;
    int mostDescendants = 0;
    for (Person *person : tree.generations.first()) {
        descendancy.setPerson(person);
        int count = 0;
        for (const auto &generation : descendancy.descendantGenerations())
            count += int(generation.size());
        if (count > mostDescendants) {
            mostDescendants = count;
            founder = person;
        }
    }
    if (!storyPerson || !founder) {
        std::fprintf(stderr, "the generated database has no family to report on\n");
        return 1;
    }

    NarrativeReportGenerator narrative(&context);
    narrative.setPerson(storyPerson);
    QList<double> story;
    QList<double> text;
    int storyPages = 0;
    for (int run = 0; run < 15; ++run) {
        story << regenerateMilliseconds(narrative, &storyPages);
        QElapsedTimer timer;
        timer.start();
        const QString plain = narrative.generateNarrativeString();
        text << timer.nsecsElapsed() / 1e6;
        if (plain.isEmpty())
            return 1;
    }

    descendancy.setPerson(founder);
    QList<double> descendants;
    QList<double> descendantElements;
    int descendancyPages = 0;
    for (int run = 0; run < 9; ++run) {
        descendants << regenerateMilliseconds(descendancy, &descendancyPages);
        QElapsedTimer timer;
        timer.start();
        Message error;
        const ReportElementList elements = descendancy.generateReportElementsWithError(&error);
        descendantElements << timer.nsecsElapsed() / 1e6;
        if (elements.isEmpty())
            return 1;
    }

    figure("persons", context.countForEntity(QStringLiteral("Person")), "persons");
    figure("narrative_regenerate_median", ReportBench::median(story), "ms (limit 50)");
    figure("narrative_plain_text_median", ReportBench::median(text), "ms");
    figure("narrative_pages", storyPages, "pages");
    figure("descendancy_10_generations_entries", mostDescendants, "entries");
    figure("descendancy_10_generations_pages", descendancyPages, "pages");
    const double elements = ReportBench::median(descendantElements);
    figure("descendancy_10_generations_elements_median", elements, "ms");
    figure("descendancy_elements_per_1000_entries", elements * 1000 / std::max(1, mostDescendants),
        "ms (limit 15)");
    figure(
        "descendancy_10_generations_with_layout_median", ReportBench::median(descendants), "ms (limit 500)");
    return 0;
}
