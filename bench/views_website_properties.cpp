// The theme properties popover built for each shipped theme, and a slider's value applied to the
// sample tree's preview (the value into the current values and the preview written again); each a
// median of several runs.
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertyView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());

    ManagedObjectContext context;
    GedcomImporter importer(&context);
    importer.importFileAtPath(QStringLiteral(KW_SOURCE_DIR "/resources/sample-tree/SampleTree.ged"));
    WebSiteExportController controller(&context);
    controller.setIsPreview(true);
    QTemporaryDir folder;
    const QString preview = folder.path() + QStringLiteral("/Kinweave");
    bool ok = controller.startExportTo(preview);

    QList<double> builds;
    QElapsedTimer timer;
    for (int run = 0; run < 9; ++run) {
        for (const QString &theme : WebSiteExportThemesManager::availableThemes()) {
            controller.setTheme(theme);
            timer.start();
            WebSiteExportPropertiesViewController properties(controller.themesManager(), nullptr);
            builds << timer.nsecsElapsed() / 1e6;
            ok = properties.view() && ok;
        }
    }
    ok = figureWithin("website_properties_popover_median", median(builds), 50, "ms") && ok;

    controller.setTheme(QStringLiteral("Water"));
    WebSiteExportPropertiesViewController properties(controller.themesManager(), nullptr);
    QList<double> releases;
    for (int run = 0; run < 7; ++run) {
        timer.start();
        // What a release does; the pane's refresh is the preview written again.
        properties.propertyChangedForKey(
            QStringLiteral("_WebSiteExport_Property_CardRadius"), QVariant(float(run)));
        ok = controller.startExportTo(preview) && ok;
        releases << timer.nsecsElapsed() / 1e6;
    }
    ok = figureWithin("website_properties_slider_preview_median", median(releases), 300, "ms") && ok;
    return ok ? 0 : 1;
}
