// The sheet of a GEDCOM import's issues on a generated file with about 17,000 of them (lines of
// program tags not taken, broken links, records of unknown kinds, dates that cannot be read): the
// time from the end of the import to the sheet on screen (analysis, building, the first paint),
// and a search typed into it. Usage: sheets_gedcom_issues [issues]. Lines starting with "#"
// explain.
#include "app/FunctionPanes/Edit/GedcomImport/GedcomImporterIssuesAnalyzerSheet.h"

#include "app/Controls/AquaSelectionInfoOutlineView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Gedcom/GedcomImporterIssuesAnalyzer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A file whose every person brings about four issues of several kinds; with distinctTags every
// line not taken has a tag of its own, so each makes a group.
QByteArray fileWithIssues(int issues, bool distinctTags)
{
    static const char *const tags[] = {
        "_MILT", "_GRAVE", "_PHOTO", "_FSFTID", "_MSTAT", "_STATUS", "_PRIM", "_CUT", "_UPD", "_WT"};
    const int persons = std::max(1, issues * 10 / 38);
    QByteArray file = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    for (int i = 1; i <= persons; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray first = distinctTags ? "_A" + n : QByteArray(tags[i % 10]);
        const QByteArray second = distinctTags ? "_B" + n : QByteArray(tags[(i + 3) % 10]);
        file += "0 @I" + n + "@ INDI\n1 NAME Person" + n + " /Family" + QByteArray::number(i % 300) + "/\n";
        file += "1 " + first + " value " + n + "\n2 _SUB more " + n + "\n";
        file += "1 " + second + " other " + n + "\n";
        file += "1 FAMC @F" + QByteArray::number(900000 + i) + "@\n";
        file += "1 BIRT\n2 DATE in the spring of year " + n + "\n";
        file += "0 @X" + n + "@ _LOC\n1 NAME somewhere\n";
    }
    return file + "0 TRLR\n";
}

struct Figures
{
    int issues = 0;
    int dateIssues = 0;
    int groups = 0;
    double openMilliseconds = 0;
    double searchMilliseconds = 0;
};

// Imports the file and opens the sheet as the import does once it ended.
Figures measure(const QByteArray &file)
{
    Figures figures;
    ManagedObjectContext context;
    GedcomImporter importer(&context);
    importer.setAnalyzerAction([&](GedcomImporter *which) {
        figures.issues = int(which->gedcomIssues().size());
        figures.dateIssues = which->numberOfEventsWithDateIssues();
        QElapsedTimer timer;
        timer.start();
        GedcomImporterIssuesAnalyzer analyzer(which);
        analyzer.analyze();
        auto *sheet = new GedcomImporterIssuesAnalyzerSheet(&analyzer);
        // Opened modally, as the import opens it; measured once its window has been painted.
        QTimer::singleShot(0, sheet, [&, sheet] {
            sheet->sheet()->grab();
            figures.openMilliseconds = timer.nsecsElapsed() / 1e6;
            figures.groups = sheet->unparsableGedcomTagsArrayController()->rowCount();
            QElapsedTimer search;
            search.start();
            const QString typed = QStringLiteral("_grave");
            for (qsizetype i = 1; i <= typed.size(); ++i) {
                sheet->searchField()->setText(typed.left(i));
                sheet->sheet()->grab();
            }
            figures.searchMilliseconds = search.nsecsElapsed() / 1e6 / double(typed.size());
            sheet->closeSheet();
        });
        sheet->openAsModal();
        delete sheet;
    });
    importer.importData(file, QStringLiteral("issues.ged"));
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    QApplication application(argc, argv);
    kwInitResources();
    const int wanted = argc > 1 ? QByteArray(argv[1]).toInt() : 17500;

    const Figures grouped = measure(fileWithIssues(wanted, false));
    std::printf("# %d issues (%d dates that cannot be read) in %d groups\n", grouped.issues,
        grouped.dateIssues, grouped.groups);
    figure("issues", grouped.issues, "count");
    figure("issues_sheet_open", grouped.openMilliseconds, "ms");
    figure("issues_sheet_search_keystroke", grouped.searchMilliseconds, "ms");
    const Figures distinct = measure(fileWithIssues(wanted, true));
    std::printf(
        "# %d issues in %d groups, most lines with a tag of their own\n", distinct.issues, distinct.groups);
    figure("issues_sheet_open_distinct_tags", distinct.openMilliseconds, "ms");
    figure("issues_sheet_search_keystroke_distinct_tags", distinct.searchMilliseconds, "ms");
    return 0;
}
