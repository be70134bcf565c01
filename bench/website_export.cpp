// The family web site of a generated 10,000-person database (or N persons) written into a folder,
// and the preview of the sample tree written again as after a change of a setting; each a median
// of several runs.
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Exports into the same folder runs times, so later runs write over the files of the first. The
// first failed export ends it with -1 and leaves *files as it was; otherwise *files holds the
// count after the last run. runs must be at least 1, or there is no time to pick.
double medianMilliseconds(WebSiteExportController &controller, const QString &folder, int runs, int *files)
{
    QList<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        if (!controller.startExportTo(folder))
            return -1;
        times << timer.nsecsElapsed() / 1e6;
    }
    *files = int(controller.writtenFiles().size());
    std::sort(times.begin(), times.end());
    // The middle of the sorted times: index 1 of 3 runs, index 3 of 7. An even number of runs
    // would give the upper of the two middle ones.
    return times.at(times.size() / 2);
}
} // namespace

// Measures the generated site and then the sample preview, each in a block of its own so that the
// first context, controller and folder are gone before the second begins. A missed limit or a
// failed export in either half makes the exit code 1.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;

    bool ok = true;
    {
        ManagedObjectContext context;
        BenchTree::generate(&context, personCount);
        context.processPendingChanges();
        WebSiteExportController controller(&context);
        QTemporaryDir folder;
        int files = 0;
        const double site =
            medianMilliseconds(controller, folder.path() + QStringLiteral("/site"), 3, &files);
        figure("website_persons", context.personCountInContext(), "persons");
        figure("website_files", files, "files");
        // A failed export arrives as -1, which is below the limit as a number, hence the separate
        // test for site >= 0.
        ok = figureWithin("website_export_median", site, 5000, "ms") && site >= 0 && ok;
    }
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        importer.importFileAtPath(QStringLiteral(KW_SOURCE_DIR "/resources/sample-tree/SampleTree.ged"));
        WebSiteExportController controller(&context);
        controller.setIsPreview(true);
        QTemporaryDir folder;
        int files = 0;
        const double preview =
            medianMilliseconds(controller, folder.path() + QStringLiteral("/Kinweave"), 7, &files);
        figure("website_sample_persons", context.personCountInContext(), "persons");
        // figureWithin stands first and ok last, so this figure is still reported when the first
        // half has failed, and that failure is kept.
        ok = figureWithin("website_sample_preview_median", preview, 300, "ms") && preview >= 0 && ok;
    }
    return ok ? 0 : 1;
}
