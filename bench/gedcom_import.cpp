// Imports a GEDCOM file into a fresh database package and prints one "name value unit" line per
// figure. "--generate N file.ged" writes a tree of N persons in realistic proportions first;
// "--identifiers" before it gives every record, event and family a _UID line. The saved package is
// then opened in a fresh process, as a user opening the database would ("--measure package").
// KW_BENCH_PACKAGE keeps the package at that path; KW_BENCH_IMPORT_ONLY=1 stops after the import.
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "KinweaveCore/Support/Parallel.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/GedcomGenerator.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

bool generate(const GedcomGeneratorOptions &options, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray out = generateGedcom(options);
    return file.write(out) == out.size();
}

// Opens the package and reports what opening it costs.
int measure(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    if (!package->open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        return 1;
    }
    figure("reopen_seconds", timer.nsecsElapsed() / 1e9, "s");
    figure("reopen_processor_seconds", processorMilliseconds() / 1e3, "s");
    figure("reopen_persons", package->managedObjectContext()->personCountInContext(), "count");
    figure("reopen_resident_memory", residentMegabytes(), "MiB");
    figure("reopen_peak_memory", peakMegabytes(), "MiB");
    CoreDataPackageController::removePackageController(package);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    // KW_BENCH_WORKERS=n caps the helper threads of every parallel step, the
    // reopen's too, to weigh wall time against processor time.
    if (qEnvironmentVariableIsSet("KW_BENCH_WORKERS"))
        Parallel::setWorkerLimit(qEnvironmentVariableIntValue("KW_BENCH_WORKERS"));
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--measure"))
        return measure(args[1]);
    GedcomGeneratorOptions options;
    if (!args.isEmpty() && args[0] == QLatin1String("--identifiers")) {
        options.identifiers = true;
        args.removeFirst();
    }
    if (args.size() >= 3 && args[0] == QLatin1String("--generate")) {
        QElapsedTimer timer;
        timer.start();
        options.persons = args[1].toInt();
        if (!generate(options, args[2])) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
        figure("generate", timer.elapsed() / 1000.0, "s");
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: gedcom_import [[--identifiers] --generate N] file.ged\n");
        return 2;
    }
    const QString packagePath = qEnvironmentVariableIsSet("KW_BENCH_PACKAGE")
        ? qEnvironmentVariable("KW_BENCH_PACKAGE")
        : dir.path() + QStringLiteral("/Import.kwvpkg");
    CoreDataPackageController *package =
        CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
    if (!package->open())
        return 1;
    ManagedObjectContext *context = package->managedObjectContext();
    context->setUndoManager(nullptr);
    GedcomImporter importer(context);
    QString error;
    QElapsedTimer timer;
    const double processorAtStart = processorMilliseconds();
    const double joiningAtStart = threadProcessorMilliseconds();
    timer.start();
    Message importError;
    if (!importer.importFileAtPath(args.first(), &importError)) {
        std::fprintf(stderr, "%s\n", qPrintable(importError.logLine()));
        return 1;
    }
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const GedcomCounts &counts = importer.counts();
    figure("persons", context->personCountInContext(), "count");
    figure("families", context->familyCountInContext(), "count");
    figure("events", context->countForEntity(QStringLiteral("Event")), "count");
    figure("facts", context->countForEntity(QStringLiteral("PersonFact")), "count");
    figure("places", context->placeCountInContext(), "count");
    figure("sources", context->sourceCountInContext(), "count");
    figure("citations", context->countForEntity(QStringLiteral("SourceRelation")), "count");
    figure("notes", context->countForEntity(QStringLiteral("Note")), "count");
    figure("media", context->countForEntity(QStringLiteral("BaseMedia")), "count");
    figure("issues", importer.gedcomIssues().size(), "count");
    figure("date_issues", importer.numberOfEventsWithDateIssues(), "count");
    Q_UNUSED(counts);
    figure("seconds", importSeconds, "s");
    const double processorAfterImport = processorMilliseconds();
    figure("import_processor_seconds", (processorAfterImport - processorAtStart) / 1e3, "s");
    // The thread that joins the workers' records and writes them: the path the wall time follows,
    // and a figure a busy machine inflates far less than the clock.
    figure("import_joining_thread_processor_seconds", (threadProcessorMilliseconds() - joiningAtStart) / 1e3,
        "s");
    // Large trees have limits that grow with the persons: 300 MiB at the peak and 2 s for the import
    // and the save for every 100,000.
    const int persons = context->personCountInContext();
    const double per100k = persons / 100000.0;
    const bool limited = persons >= 100000;
    if (limited)
        figureWithin("import_peak_memory", peakMegabytes(), 300 * per100k, "MiB");
    else
        figure("import_peak_memory", peakMegabytes(), "MiB");
    // For profiling the import alone: no teardown of the objects, but no package left behind.
    if (qEnvironmentVariableIsSet("KW_BENCH_IMPORT_ONLY")) {
        dir.remove();
        std::_Exit(0);
    }
    timer.start();
    Message saveError;
    if (!package->save(&saveError)) {
        std::fprintf(stderr, "%s\n", qPrintable(saveError.logLine()));
        return 1;
    }
    const double saveSeconds = timer.nsecsElapsed() / 1e9;
    figure("save_seconds", saveSeconds, "s");
    figure("save_processor_seconds", (processorMilliseconds() - processorAfterImport) / 1e3, "s");
    if (limited)
        figureWithin("import_and_save_seconds", importSeconds + saveSeconds, 2.0 * per100k, "s");
    else
        figure("import_and_save_seconds", importSeconds + saveSeconds, "s");
    figure("peak_memory", peakMegabytes(), "MiB");
    // Closing the imported tree: what a user waits for when the window goes.
    timer.start();
    const double processorBeforeClose = processorMilliseconds();
    CoreDataPackageController::removePackageController(package);
    figure("close_seconds", timer.nsecsElapsed() / 1e9, "s");
    figure("close_processor_seconds", (processorMilliseconds() - processorBeforeClose) / 1e3, "s");
    const int reopened = QProcess::execute(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), packagePath});
    // The whole run's processor time: this process (reading the file, import, save, closing) and
    // the reopen's process, on every thread. Under load it grows with the waiting on shared locks.
    rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    figureWithin("run_processor_seconds",
        processorMilliseconds() / 1e3 + seconds(children.ru_utime) + seconds(children.ru_stime),
        3.0 * per100k, "s");
    return reopened;
}
