#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(GedcomExporter::Version)

// Our exports as other programs read them: a genealogy desktop program (5.5.1 only; it refuses 7.0)
// and a JavaScript GEDCOM library (both versions). Both are installed by scripts/setup.
namespace {

QStringList sharedFiles()
{
    QStringList files = {QStringLiteral("gedcom/TGC55C.ged"), QStringLiteral("gedcom/royal92.ged"),
        QStringLiteral("gedcom/pres2020.ged")};
    const QString root = sharedTestDataPath(QStringLiteral("gedcom/gedcom7code"));
    for (const QString &folder : {QStringLiteral("5"), QStringLiteral("7")}) {
        for (const QString &name : QDir(root + u'/' + folder).entryList({QStringLiteral("*.ged")}))
            files.append(QStringLiteral("gedcom/gedcom7code/") + folder + u'/' + name);
    }
    return files;
}

struct Exported
{
    QString path;
    int persons = 0;
    int males = 0;
    int females = 0;
    int families = 0;
    int sources = 0;
};

// Imports a shared file and exports it again; false when the file holds no persons.
bool importAndExport(
    const QString &file, GedcomExporter::Version version, const QString &target, Exported &out)
{
    ManagedObjectContext context;
    GedcomImporter importer(&context);
    if (!importer.importFileAtPath(sharedTestDataPath(file)) || context.personCountInContext() == 0)
        return false;
    GedcomExporter exporter(target, &context);
    exporter.useAllSources();
    exporter.setGedcomVersion(version);
    if (!exporter.exportFile())
        return false;
    out.path = target;
    out.persons = exporter.exportedPersonCount();
    out.families = exporter.exportedFamilyCount();
    out.sources = exporter.exportedSourceCount();
    for (Person *person : context.allPersonsInContext()) {
        out.males += person->gender() == 0 ? 1 : 0;
        out.females += person->gender() == 1 ? 1 : 0;
    }
    return true;
}

// Imports a file into a new tree of the desktop program and gives its import report, one entry
// "message | tag" each (media files that do not exist left out), and its summary of the tree.
QStringList grampsImport(
    const QString &gramps, const QString &path, const QString &work, QString *summary = nullptr)
{
    QDir().mkpath(work);
    const QString report = work + QStringLiteral("/summary.txt");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), work + QStringLiteral("/home"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(gramps,
        {QStringLiteral("-y"), QStringLiteral("-q"), QStringLiteral("-C"), QStringLiteral("T"),
            QStringLiteral("-i"), path, QStringLiteral("-a"), QStringLiteral("report"), QStringLiteral("-p"),
            QStringLiteral("name=summary,off=txt,of=") + report});
    if (!process.waitForFinished(300000))
        return {QStringLiteral("did not finish")};
    const QString output =
        QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    QFile summaryFile(report);
    if (summary && summaryFile.open(QIODevice::ReadOnly))
        *summary = QString::fromUtf8(summaryFile.readAll());
    static const QRegularExpression entry(QStringLiteral(
        "^(?:GEDCOM import report: \\d+ errors detected )?(\\S.*?)\\s+Line\\s+\\d+: \\d+ (.*)$"));
    QStringList complaints;
    for (const QString &line : output.split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        const QString message = match.captured(1).trimmed();
        if (message.startsWith(QLatin1String("Could not import "))) {
            const QString medium = message.mid(17);
            if (!QFileInfo::exists(medium)
                && !QFileInfo::exists(QFileInfo(path).absolutePath() + u'/' + medium))
                continue;
        }
        complaints.append(message + QStringLiteral(" | ") + match.captured(2).section(u' ', 0, 0));
    }
    return complaints;
}

int reportNumber(const QString &report, const char *label)
{
    const QRegularExpression pattern(QLatin1String(label) + QStringLiteral(":\\s*(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestGedcomOtherReaders : public QObject
{
    Q_OBJECT

private slots:
    void desktopProgram_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &file : sharedFiles())
            QTest::newRow(qPrintable(file.mid(7))) << file;
    }

    // Every 5.5.1 export is imported with our counts of persons, males, females and families, and the
    // program's import report says nothing of it that it does not say of the original.
    void desktopProgram()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom");
        QFETCH(QString, file);
        const QString gramps = QStandardPaths::findExecutable(QStringLiteral("gramps"));
        QVERIFY2(!gramps.isEmpty(), "gramps is missing: scripts/setup installs it");
        QTemporaryDir folder;
        Exported exported;
        if (!importAndExport(file, GedcomExporter::Version::Gedcom551,
                folder.filePath(QStringLiteral("out.ged")), exported))
            QSKIP("the file holds no persons");
        QString summary;
        const QStringList complaints =
            grampsImport(gramps, exported.path, folder.filePath(QStringLiteral("export")), &summary);
        QCOMPARE(reportNumber(summary, "Number of individuals"), exported.persons);
        QCOMPARE(reportNumber(summary, "Males"), exported.males);
        QCOMPARE(reportNumber(summary, "Females"), exported.females);
        QCOMPARE(reportNumber(summary, "Number of families"), exported.families);

        // What it says of the original (structures it does not take, media that are missing) it may
        // say of the export; our own extension tags (each documented, see GedcomExporter) it may pass
        // over, as it takes identifiers only on persons and families.
        const QStringList known =
            grampsImport(gramps, sharedTestDataPath(file), folder.filePath(QStringLiteral("original")));
        QStringList ours;
        for (const QString &complaint : complaints) {
            if (!known.contains(complaint) && !complaint.contains(QLatin1String("| _")))
                ours.append(complaint);
        }
        QVERIFY2(ours.isEmpty(), qPrintable(ours.mid(0, 12).join(u'\n')));
    }

    void javaScriptLibrary_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<GedcomExporter::Version>("version");
        for (const QString &file : sharedFiles()) {
            QTest::newRow(qPrintable(file.mid(7) + QStringLiteral(" 5.5.1")))
                << file << GedcomExporter::Version::Gedcom551;
            QTest::newRow(qPrintable(file.mid(7) + QStringLiteral(" 7.0")))
                << file << GedcomExporter::Version::Gedcom70;
        }
    }

    // Every export of either version is read with its version and our counts of persons, families
    // and sources.
    void javaScriptLibrary()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom");
        QFETCH(QString, file);
        QFETCH(GedcomExporter::Version, version);
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        const QString script = QStringLiteral(KW_TEST_DATA_DIR "/../tools/read-gedcom-counts.js");
        QVERIFY2(!node.isEmpty(), "node is missing: scripts/setup installs it");
        QVERIFY2(QFileInfo::exists(
                     QStringLiteral(KW_TEST_DATA_DIR "/../tools/node_modules/read-gedcom/package.json")),
            "read-gedcom is missing: scripts/setup installs it");
        QTemporaryDir folder;
        Exported exported;
        if (!importAndExport(file, version, folder.filePath(QStringLiteral("out.ged")), exported))
            QSKIP("the file holds no persons");
        QProcess process;
        process.start(node, {script, exported.path});
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QJsonObject counts = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        QCOMPARE(counts.value(QStringLiteral("version")).toString(),
            version == GedcomExporter::Version::Gedcom70 ? QStringLiteral("7.0") : QStringLiteral("5.5.1"));
        QCOMPARE(counts.value(QStringLiteral("persons")).toInt(), exported.persons);
        QCOMPARE(counts.value(QStringLiteral("families")).toInt(), exported.families);
        QCOMPARE(counts.value(QStringLiteral("sources")).toInt(), exported.sources);
    }
};

KW_TEST_MAIN(TestGedcomOtherReaders)
#include "tst_gedcomotherreaders.moc"
