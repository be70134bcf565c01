// Generates a tree of N persons (default 100,000) in realistic proportions, stores it as a package and
// prints one "name value unit" line per figure.
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/SortDescriptor.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Store/SQLiteStore.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

// Works in two processes: main generates and saves the package, then starts its own executable
// again with --measure, and measure opens that package by its path and times opening, saving,
// fetching and sorting. The save must be complete before the child starts, since the child reads
// everything from disk. Inside measure the order of steps is part of the result: memory is read
// before the first fetch, and a first fetch or sort is timed apart from its repeat. Measuring also
// renames two persons and saves them, so a kept package changes with each full run.
int measure(const QString &path);

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    // Must come before the count is parsed: atoi turns "--measure" into 0, which would be raised
    // to 10 and start a new generation instead of a measurement.
    if (argc == 3 && qstrcmp(argv[1], "--measure") == 0) {
        // Keeps the settings of the run apart from the user's own. The folder is deleted with this
        // object, so it has to live until measure returns.
        QTemporaryDir settings;
        UserDefaults::setStorageFolder(settings.path());
        return measure(QString::fromLocal8Bit(argv[2]));
    }
    // Small or unreadable counts become 10: "5" and "abc" both give 10, while "250000" is taken as
    // it is.
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    // KW_BENCH_PACKAGE keeps the generated package at that path (for profiling "--measure").
    const QString path = qEnvironmentVariableIsSet("KW_BENCH_PACKAGE")
        ? qEnvironmentVariable("KW_BENCH_PACKAGE")
        : dir.path() + QStringLiteral("/Bench.kwvpkg");
    QElapsedTimer timer;

    {
        CoreDataPackageController *controller =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        if (!controller->open())
            return 1;
        ManagedObjectContext *context = controller->managedObjectContext();
        // Without an undo manager the generated objects are not recorded for undo, which would
        // otherwise add to the time and memory measured.
        context->setUndoManager(nullptr);
        context->setAutomaticChangeDates(false);
        timer.start();
        context->beginBulkChanges();
        BenchTree::generate(context, personCount);
        // Ends the bulk change inside the timed span, so work put off until this call counts as
        // generating.
        context->endBulkChanges();
        figure("generate", timer.elapsed() / 1000.0, "s");
        int objects = 0;
        for (const EntityDescription *e : context->model().concreteEntities())
            objects += context->countForEntity(e->name());
        figure("objects", objects, "count");
        // Divides by the number of persons asked for, which is at least 10 and so never zero.
        // 450,000 objects for 100,000 persons would give 4.5.
        figure("objects_per_person", double(objects) / personCount, "ratio");
        timer.start();
        Message error;
        if (!controller->save(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
            return 1;
        }
        figure("save_all", timer.elapsed() / 1000.0, "s");
        // Has to come before the child process below opens the same path.
        CoreDataPackageController::removePackageController(controller);
    }
    // Counts the database file alone, not other files of the package.
    figure("package_size", QFileInfo(path + QStringLiteral("/Database.sqlite")).size() / 1048576.0, "MB");
    figure("generate_peak_memory", peakMegabytes(), "MB");
    // Opening and working are measured in a fresh process, as a user opening the database would.
    return QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), path});
}

// Returns 1 at the first open, check or save that fails, otherwise 0. The results of figureWithin
// are not used, so a missed limit does not change the exit status.
int measure(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    CoreDataPackageController *controller =
        CoreDataPackageController::getOrCreatePackageControllerForURL(path);
    Message error;
    if (!controller->open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        return 1;
    }
    figureWithin("open", timer.elapsed() / 1000.0, 0.4, "s");
    // Every thread's, the page check beside the load included.
    figure("open_processor", processorMilliseconds() / 1000.0, "s");
    if (qEnvironmentVariableIsSet("KW_BENCH_OPEN_ONLY"))
        return 0; // for profiling the open alone
    // What the opened database holds, before any fetch builds its columns.
    figureWithin("open_resident_memory", residentMegabytes(), 190, "MiB");
    figure("open_peak_memory", peakMegabytes(), "MiB");
    ManagedObjectContext *context = controller->managedObjectContext();
    // The check of every page and row that the open runs beside the load, on its own: what the
    // open would cost more if it ran after the load.
    timer.start();
    if (!SQLiteStore::checkStoreFile(controller->storePath(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
        return 1;
    }
    figure("whole_check_alone", timer.nsecsElapsed() / 1e6, "ms");

    Person *someone = context->anyPersonInContext();
    // The current time makes the name new on each run, so there is a real change to save even when
    // a kept package is measured again.
    someone->setFirstName(QStringLiteral("Changed %1").arg(QDateTime::currentMSecsSinceEpoch()));
    // Done before the timer starts, so that the figure covers the save and not the handling of the
    // edit.
    context->processPendingChanges();
    timer.start();
    const double saveProcessorStart = processorMilliseconds();
    if (!controller->save(&error))
        return 1;
    figure("save_one_change", timer.nsecsElapsed() / 1e6, "ms");
    // The processor time is a running total for the process, so the save's share is the difference
    // between two readings.
    figure("save_one_change_processor", processorMilliseconds() - saveProcessorStart, "ms");
    // The next save of another record, whose log entry the first save did not read.
    const QList<ManagedObject *> persons = context->objectsOfEntity(QStringLiteral("Person"));
    // Takes the middle of the list, index 50,000 of 100,000, to reach a record away from the one
    // just saved.
    auto *other = static_cast<Person *>(persons.value(persons.size() / 2));
    other->setFirstName(QStringLiteral("Changed %1").arg(QDateTime::currentMSecsSinceEpoch()));
    context->processPendingChanges();
    timer.start();
    if (!controller->save(&error))
        return 1;
    figure("save_next_change", timer.nsecsElapsed() / 1e6, "ms");

    // With [cd] the comparison ignores case and diacritics, so "mu" is meant to find "Müller" as
    // well as "Murray". The second fetch narrows this to "mül", as typing another letter would.
    const Predicate prefix =
        Predicate::predicateWithFormat(QStringLiteral("lastName BEGINSWITH[cd] %@"), {QStringLiteral("mu")});
    FetchRequest request(QStringLiteral("Person"));
    request.predicate = prefix;
    // The first fetch on a key also builds that key's column; later ones (typing on) reuse it.
    timer.start();
    QList<ManagedObject *> found = context->executeFetchRequest(request);
    figure("prefix_fetch_first", timer.nsecsElapsed() / 1e6, "ms");
    request.predicate =
        Predicate::predicateWithFormat(QStringLiteral("lastName BEGINSWITH[cd] %@"), {QStringLiteral("mül")});
    timer.start();
    found = context->executeFetchRequest(request);
    figure("prefix_fetch", timer.nsecsElapsed() / 1e6, "ms");
    // Counts the matches of the second, narrower fetch, which replaced those of the first.
    figure("prefix_fetch_results", found.size(), "count");

    // These reads and sorts run before the sorts further down, so compare the later figures only
    // between runs with the same setting.
    if (qEnvironmentVariableIsSet("KW_BENCH_DETAIL")) {
        // What each entity's objects hold: bodies, relationship slots and stored values.
        for (const EntityDescription *e : context->model().concreteEntities()) {
            const QList<ManagedObject *> objects = context->objectsOfEntity(e->name());
            // An entity without objects would make the values per object a division by zero.
            if (objects.isEmpty())
                continue;
            qint64 values = 0;
            for (ManagedObject *o : objects) {
                for (size_t a = 0; a < e->attributes().size(); ++a)
                    values += o->hasStoredValue(int(a));
            }
            const QByteArray name = e->name().toUtf8();
            figure(("detail_" + name + "_objects").constData(), objects.size(), "count");
            // Adds the object bodies to the slots of the values actually stored. If 100,000
            // objects took 200 bytes each and held 500,000 values in 16-byte slots, that would be
            // 28,000,000 bytes, or about 26.7 MiB.
            figure(("detail_" + name + "_bytes").constData(),
                double(objects.size()) * double(e->objectBytes()) / 1048576.0
                    + double(values) * double(sizeof(AttributeSlot)) / 1048576.0,
                "MiB");
            figure(("detail_" + name + "_values_per_object").constData(), double(values) / objects.size(),
                "ratio");
            figure(("detail_" + name + "_attributes").constData(), double(e->attributes().size()), "count");
            figure(("detail_" + name + "_body").constData(), double(e->objectSize()), "bytes");
            figure(("detail_" + name + "_relationship_slots").constData(), double(e->relationshipSlotCount()),
                "count");
        }
        const QList<ManagedObject *> persons = context->objectsOfEntity(QStringLiteral("Person"));
        timer.start();
        qsizetype total = 0;
        for (ManagedObject *o : persons)
            total += o->valueForKey(QStringLiteral("lastName")).toString().size();
        figure("detail_read_lastName", timer.nsecsElapsed() / 1e6, "ms");
        timer.start();
        QList<ManagedObject *> copy = persons;
        SortDescriptor::sortObjects(
            copy, {SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::Compare)});
        figure("detail_sort_plain_lastName", timer.nsecsElapsed() / 1e6, "ms");
        timer.start();
        // Goes back to the unsorted order, which the first sort left untouched in persons because
        // it worked on its own copy. Sorting the sorted list again would not be comparable.
        copy = persons;
        SortDescriptor::sortObjects(copy,
            {SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::LocalizedCompare)});
        figure("detail_sort_localized_lastName", timer.nsecsElapsed() / 1e6, "ms");
        Q_UNUSED(total);
    }
    FetchRequest sorted(QStringLiteral("Person"));
    // The first name decides only between persons whose last names compare equal.
    sorted.sortDescriptors = {
        SortDescriptor(QStringLiteral("lastName"), true, SortDescriptor::Comparison::LocalizedCompare),
        SortDescriptor(QStringLiteral("firstName"), true, SortDescriptor::Comparison::LocalizedCompare)};
    timer.start();
    QList<ManagedObject *> all = context->executeFetchRequest(sorted);
    figure("sort_persons_by_name_first", timer.nsecsElapsed() / 1e6, "ms");
    timer.start();
    // Repeats the identical request, so the gap to the figure before it shows what only the first
    // sort has to pay for.
    all = context->executeFetchRequest(sorted);
    figure("sort_persons_by_name", timer.nsecsElapsed() / 1e6, "ms");
    figure("sorted_persons", all.size(), "count");

    // Covers the whole of this process, including the detail block when it ran.
    figure("peak_memory", peakMegabytes(), "MB");
    CoreDataPackageController::removePackageController(controller);
    return 0;
}
