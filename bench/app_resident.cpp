// Starts the real program (offscreen) on a generated tree of N persons (default 100,000) and reads
// what it holds once it has gone quiet: resident memory, its peak, the libraries it maps, and the
// processor time the start took. Then starts it twice with the tree only lying in the databases
// folder: the first start checks the database, the second should find nothing to check again.
//
// app_resident [persons]; KW_BENCH_PACKAGE reuses (or keeps) a generated package at that path,
// KW_BENCH_PROGRAM starts another build of the program.
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

QByteArray readProc(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double statusField(qint64 pid, const char *field)
{
    for (const QByteArray &line : readProc(pid, "status").split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// User and system time of every thread so far, in ms.
double processorMs(qint64 pid)
{
    const QByteArray stat = readProc(pid, "stat");
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Mapped
{
    double size = 0; // MiB of shared libraries mapped
    double resident = 0; // MiB of them in memory
    bool webEngine = false, pdf = false, multimedia = false, speech = false;
};

Mapped mappedLibraries(qint64 pid)
{
    Mapped mapped;
    bool library = false;
    bool afterLibraryFile = false;
    for (const QByteArray &line : readProc(pid, "smaps").split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 5 && parts.at(0).contains('-') && !parts.at(0).endsWith(':')) {
            // A mapping without a path counts with the library file right before it (its zeroed
            // data), not when it follows another such mapping (the objects' reserved range).
            const QByteArray path = parts.value(5);
            library = path.isEmpty() ? afterLibraryFile : path.contains(".so");
            afterLibraryFile = !path.isEmpty() && library;
            mapped.webEngine = mapped.webEngine || path.contains("libQt6WebEngine");
            mapped.pdf = mapped.pdf || path.contains("libQt6Pdf");
            mapped.multimedia = mapped.multimedia || path.contains("libQt6Multimedia");
            mapped.speech = mapped.speech || path.contains("libQt6TextToSpeech");
        } else if (library && parts.size() >= 2 && parts.at(0) == "Size:") {
            mapped.size += parts.at(1).toDouble() / 1024.0;
        } else if (library && parts.size() >= 2 && parts.at(0) == "Rss:") {
            mapped.resident += parts.at(1).toDouble() / 1024.0;
        }
    }
    return mapped;
}

struct Run
{
    double resident = 0, peak = 0, processor = 0;
    Mapped mapped;
    bool ok = false;
};

// Starts the program with the arguments and waits until it used (almost) no processor time for two
// seconds in a row, at most two minutes.
Run runProgram(const QString &home, const QStringList &arguments)
{
    Run run;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    const QString executable = qEnvironmentVariableIsSet("KW_BENCH_PROGRAM")
        ? qEnvironmentVariable("KW_BENCH_PROGRAM")
        : QCoreApplication::applicationDirPath() + QStringLiteral("/kinweave");
    program.start(executable, arguments);
    if (!program.waitForStarted())
        return run;
    const qint64 pid = program.processId();
    QElapsedTimer timer;
    timer.start();
    double last = 0;
    int quietTicks = 0;
    while (timer.elapsed() < 120000 && program.state() == QProcess::Running) {
        QThread::msleep(250);
        const double now = processorMs(pid);
        quietTicks = now - last < 10 ? quietTicks + 1 : 0;
        last = now;
        if (quietTicks >= 8 && timer.elapsed() > 3000)
            break;
    }
    if (program.state() == QProcess::Running) {
        run.resident = statusField(pid, "VmRSS:");
        run.peak = statusField(pid, "VmHWM:");
        run.processor = processorMs(pid);
        run.mapped = mappedLibraries(pid);
        run.ok = true;
        ::kill(pid_t(pid), SIGKILL);
    }
    program.waitForFinished();
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const QString folder = home + QStringLiteral("/data/Kinweave/Databases");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Bench.kwvpkg");
    const QString kept = qEnvironmentVariable("KW_BENCH_PACKAGE");
    if (!kept.isEmpty() && QFileInfo::exists(kept)) {
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), kept, path});
    } else {
        UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
        CoreDataPackageController *controller =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        if (!controller->open())
            return 1;
        ManagedObjectContext *context = controller->managedObjectContext();
        context->setUndoManager(nullptr);
        context->setAutomaticChangeDates(false);
        context->beginBulkChanges();
        BenchTree::generate(context, personCount);
        context->endBulkChanges();
        Message error;
        if (!controller->save(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
            return 1;
        }
        CoreDataPackageController::removePackageController(controller);
        if (!kept.isEmpty())
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), path, kept});
    }
    figure("persons", personCount, "count");

    const Run open = runProgram(home, {path});
    if (!open.ok) {
        std::fprintf(stderr, "the program did not keep running\n");
        return 1;
    }
    figureWithin("window_resident_quiet", open.resident, 190, "MiB");
    figureWithin("window_peak", open.peak, 250, "MiB");
    figure("window_start_processor", open.processor, "ms");
    figure("window_libraries_mapped", open.mapped.size, "MiB");
    figure("window_libraries_resident", open.mapped.resident, "MiB");
    figureWithin("window_maps_web_engine", open.mapped.webEngine, 1, "bool");
    figureWithin("window_maps_pdf", open.mapped.pdf, 1, "bool");
    figureWithin("window_maps_multimedia", open.mapped.multimedia, 1, "bool");
    figureWithin("window_maps_speech", open.mapped.speech, 1, "bool");

    // The tree lies in the databases folder only; what the program remembers of its checks goes
    // with the cache, which the first start here has not got.
    QDir(home + QStringLiteral("/cache")).removeRecursively();
    QDir(home + QStringLiteral("/config")).removeRecursively();
    const Run first = runProgram(home, {});
    const Run again = runProgram(home, {});
    if (!first.ok || !again.ok)
        return 1;
    figure("start_beside_first_processor", first.processor, "ms");
    figure("start_beside_first_peak", first.peak, "MiB");
    figure("start_beside_again_processor", again.processor, "ms");
    figure("start_beside_again_peak", again.peak, "MiB");
    figure("start_beside_again_resident", again.resident, "MiB");
    return 0;
}
