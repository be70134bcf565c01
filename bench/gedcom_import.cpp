// Imports a GEDCOM file into a fresh database package and prints one "name value unit" line per
// figure. "--generate N file.ged" writes a tree of N persons in realistic proportions first.
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool generate(int persons, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator random(1850);
    static const char *const given[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Erik", "Ingrid",
        "Lars", "Sofia", "José", "Zoë", "Søren", "Mary", "John", "William", "Margaret"};
    static const char *const surnames[] = {"Müller", "Schmidt", "Andersson", "Nilsson", "Öberg", "Smith",
        "Brown", "García", "Dubois", "Rossi", "Novák", "Nowak", "Jensen", "van Dijk"};
    static const char *const months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int places = std::max(10, persons / 20);
    const int sources = std::max(5, persons / 100);
    const auto date = [&](int year) {
        return QByteArray::number(1 + random.bounded(28)) + ' ' + months[random.bounded(12)] + ' '
            + QByteArray::number(year);
    };
    const auto place = [&]() {
        const int p = random.bounded(places);
        return "Town " + QByteArray::number(p) + ", County " + QByteArray::number(p % 97) + ", State "
            + QByteArray::number(p % 13) + ", " + (p % 3 ? "Germany" : "Sweden");
    };
    QByteArray out =
        "0 HEAD\n1 SOUR KinweaveBench\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    for (int s = 1; s <= sources; ++s)
        out += "0 @S" + QByteArray::number(s) + "@ SOUR\n1 TITL Parish register " + QByteArray::number(s)
            + "\n1 AUTH Church office\n";
    const int families = persons / 5;
    for (int i = 0; i < persons; ++i) {
        const int year = 1600 + random.bounded(400);
        out += "0 @I" + QByteArray::number(i + 1) + "@ INDI\n1 NAME " + given[random.bounded(16)] + " /"
            + surnames[random.bounded(14)] + "/\n1 SEX " + (i % 2 ? "F" : "M") + "\n";
        out += "1 BIRT\n2 DATE " + date(year) + "\n2 PLAC " + place() + "\n2 SOUR @S"
            + QByteArray::number(1 + random.bounded(sources)) + "@\n3 PAGE p. "
            + QByteArray::number(random.bounded(400)) + "\n";
        if (random.bounded(100) < 60)
            out += "1 DEAT\n2 DATE " + date(year + 20 + random.bounded(70)) + "\n2 PLAC " + place() + "\n";
        if (random.bounded(100) < 40)
            out += "1 RESI\n2 DATE ABT " + QByteArray::number(year + 30) + "\n2 PLAC " + place() + "\n";
        if (random.bounded(100) < 50)
            out += "1 OCCU Farmer\n";
        if (random.bounded(100) < 80)
            out +=
                "1 NOTE Mentioned in the records of town " + QByteArray::number(random.bounded(1000)) + ".\n";
        const int family = i / 5;
        if (family < families) {
            if (i % 5 < 2)
                out += "1 FAMS @F" + QByteArray::number(family + 1) + "@\n";
            else
                out += "1 FAMC @F" + QByteArray::number(family + 1) + "@\n";
        }
    }
    for (int f = 0; f < families; ++f) {
        const int first = f * 5 + 1;
        out += "0 @F" + QByteArray::number(f + 1) + "@ FAM\n1 HUSB @I" + QByteArray::number(first)
            + "@\n1 WIFE @I" + QByteArray::number(first + 1) + "@\n";
        for (int c = 2; c < 5; ++c)
            out += "1 CHIL @I" + QByteArray::number(first + c) + "@\n";
        out += "1 MARR\n2 DATE " + date(1620 + random.bounded(380)) + "\n2 PLAC " + place() + "\n";
    }
    out += "0 TRLR\n";
    return file.write(out) == out.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir dir;
    UserDefaults::setStorageFolder(dir.path() + QStringLiteral("/settings"));
    QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("--generate")) {
        QElapsedTimer timer;
        timer.start();
        if (!generate(args[1].toInt(), args[2])) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
        figure("generate", timer.elapsed() / 1000.0, "s");
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: gedcom_import [--generate N] file.ged\n");
        return 2;
    }
    CoreDataPackageController *package = CoreDataPackageController::getOrCreatePackageControllerForURL(
        dir.path() + QStringLiteral("/Import.kwvpkg"));
    if (!package->open())
        return 1;
    ManagedObjectContext *context = package->managedObjectContext();
    context->setUndoManager(nullptr);
    GedcomImporter importer(context);
    QString error;
    QElapsedTimer timer;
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
    figure("date_issues", importer.eventsWithDateIssues(), "count");
    Q_UNUSED(counts);
    figure("seconds", importSeconds, "s");
    timer.start();
    Message saveError;
    if (!package->save(&saveError)) {
        std::fprintf(stderr, "%s\n", qPrintable(saveError.logLine()));
        return 1;
    }
    figure("save_seconds", timer.nsecsElapsed() / 1e9, "s");
    figure("peak_memory", peakMegabytes(), "MB");
    CoreDataPackageController::removePackageController(package);
    return 0;
}
