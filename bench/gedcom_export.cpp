// Exports a generated tree (100,000 persons unless a number is given) as GEDCOM 5.5.1 and 7.0 and
// prints one "name value unit" line per figure: each export must stay under 2 s for every 100,000
// persons. The tree is imported first, into a context of its own, so the figures are the export's.
#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/GedcomGenerator.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    const QStringList args = app.arguments().mid(1);
    GedcomGeneratorOptions options;
    // Text that is not a number gives 0 persons.
    options.persons = args.isEmpty() ? 100000 : args.first().toInt();
    options.identifiers = true;
    const QString source = dir.filePath(QStringLiteral("generated.ged"));
    {
        // The inner block closes the file and frees the generated bytes before the import starts.
        // Comparing the count written with the size catches a short write.
        QFile file(source);
        const QByteArray bytes = generateGedcom(options);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
            return 1;
        }
    }
    ManagedObjectContext context;
    // Nothing is undone in this run, so the import works without an undo manager and its cost.
    context.setUndoManager(nullptr);
    GedcomImporter importer(&context);
    Message error;
    if (!importer.importFileAtPath(source, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        return 1;
    }
    const int persons = context.personCountInContext();
    figure("persons", persons, "count");
    figure("families", context.familyCountInContext(), "count");
    // The persons counted in the context set the limit, not the number asked for: 250,000 get 5 s,
    // while 100,000 or fewer get 2 s.
    const double limit = 2.0 * std::max(1.0, persons / 100000.0);
    bool within = true;
    // One row for each timed export. The name serves both as the file's name and as the start of
    // its figures' names, so it has to be unique or a later run would write to the same path.
    const struct
    {
        const char *name;
        GedcomExporter::Version version;
        int encoding;
    } runs[] = {
        {"export_551_utf8", GedcomExporter::Version::Gedcom551, 4},
        {"export_551_ansi", GedcomExporter::Version::Gedcom551, 12},
        {"export_70", GedcomExporter::Version::Gedcom70, 4},
    };
    for (const auto &run : runs) {
        const QString path = dir.filePath(QString::fromLatin1(run.name) + QStringLiteral(".ged"));
        GedcomExporter exporter(path, &context);
        exporter.useAllSources();
        exporter.setGedcomVersion(run.version);
        exporter.setEncoding(run.encoding);
        QElapsedTimer timer;
        // Started once the exporter is set up, so the time is that of exportFile() alone.
        timer.start();
        Message message;
        if (!exporter.exportFile(&message)) {
            std::fprintf(stderr, "%s\n", qPrintable(message.logLine()));
            return 1;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        // figureWithin() stands to the left of && so that it runs for every export. The other way
        // round, one missed limit would skip the figures of the runs after it.
        within = figureWithin((QByteArray(run.name) + "_seconds").constData(), seconds, limit, "s") && within;
        figure((QByteArray(run.name) + "_megabytes").constData(), QFileInfo(path).size() / 1048576.0, "MiB");
    }
    figure("peak_memory", peakMegabytes(), "MiB");
    // A missed limit ends with status 1, as a failed import or export does, but only after all
    // figures are printed.
    return within ? 0 : 1;
}
