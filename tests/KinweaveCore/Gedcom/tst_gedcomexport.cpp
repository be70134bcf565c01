/*
 * Exports family trees with GedcomExporter and checks the files by reading them back. The main
 * path is a filled context, exportTo(), validationProblems() on the file, importInto() a second,
 * empty context, and a comparison of modelContent() for both; other tests look at the raw bytes,
 * the messages or the media files instead. validationProblems() and difference() return text
 * rather than a bool, so a failed check can print what went wrong. Each test writes its exports
 * into a QTemporaryDir of its own. The media tests also need a package, which is opened before its
 * context is used and removed afterwards.
 */
#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Gedcom/GedcomModelContent.h"
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Gedcom/GedcomValidator.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

// Lets addColumn and QFETCH carry a Version. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(GedcomExporter::Version)

namespace {

// A missing or unreadable file gives empty bytes, not an error. A check that some text is absent
// would pass on that, so it needs another beside it that some text is present.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool importInto(ManagedObjectContext &context, const QString &path, QString *why = nullptr)
{
    // why is written on failure only; after a success it keeps what an earlier call left there.
    GedcomImporter importer(&context);
    Message error;
    const bool ok = importer.importFileAtPath(path, &error);
    if (!ok && why)
        *why = error.text();
    return ok;
}

bool exportTo(ManagedObjectContext &context, const QString &path, GedcomExporter::Version version,
    Message *message = nullptr, int encoding = 4)
{
    // Tests that need other options build their own exporter. The default encoding 4 is UTF-8, as
    // the rows of encodings_data() show, and message may stay null when the caller does not want
    // the text.
    GedcomExporter exporter(path, &context);
    exporter.useAllSources();
    exporter.setGedcomVersion(version);
    exporter.setEncoding(encoding);
    return exporter.exportFile(message);
}

QString versionName(GedcomExporter::Version version)
{
    return version == GedcomExporter::Version::Gedcom70 ? QStringLiteral("7.0") : QStringLiteral("5.5.1");
}

// The lines that differ, for a readable failure.
QString difference(const QStringList &a, const QStringList &b)
{
    // Compares by membership and lists at most four lines for each side, cut at 600 characters.
    // shown counts only lines the other side lacks, because && stops before the increment
    // otherwise. Lists that differ only in order or in how often a line occurs give an empty text:
    // {x, x, y} and {x, y} are unequal, yet nothing is printed.
    QStringList out;
    int shown = 0;
    for (const QString &line : a) {
        if (!b.contains(line) && shown++ < 4)
            out.append(QStringLiteral("- ") + line.left(600));
    }
    shown = 0;
    for (const QString &line : b) {
        if (!a.contains(line) && shown++ < 4)
            out.append(QStringLiteral("+ ") + line.left(600));
    }
    return out.join(u'\n');
}

// What the validator finds in an export: nothing, not even an extension tag HEAD.SCHMA leaves out.
QString validationProblems(const QString &path, GedcomExporter::Version version)
{
    static const GedcomValidator validator;
    const QByteArray bytes = readAll(path);
    const QList<GedcomValidator::Problem> problems = version == GedcomExporter::Version::Gedcom70
        ? validator.validateGedcom7(bytes)
        : validator.validateGedcom551(bytes);
    // At most eight problems are listed, each with its line number. No problem gives an empty
    // string, which is what the callers test for.
    QStringList lines;
    for (const GedcomValidator::Problem &problem : problems.mid(0, 8))
        lines.append(QString::number(problem.line) + QStringLiteral(": ") + problem.text);
    return lines.join(u'\n');
}

} // namespace

class TestGedcomExport : public QObject
{
    Q_OBJECT

private slots:
    // Every file read, written and read again holds what the first reading gave; and written once
    // more it gives the same GEDCOM content.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<GedcomExporter::Version>("version");
        QStringList files = {QStringLiteral("gedcom/TGC55C.ged"), QStringLiteral("gedcom/royal92.ged"),
            QStringLiteral("gedcom/pres2020.ged")};
        // The files of this folder are optional: if the path comes back empty, only the three
        // named above become rows.
        const QString root = sharedTestDataPath(QStringLiteral("gedcom/gedcom7code"));
        if (!root.isEmpty()) {
            for (const QString &folder : {QStringLiteral("5"), QStringLiteral("7")}) {
                for (const QString &name : QDir(root + u'/' + folder).entryList({QStringLiteral("*.ged")}))
                    files.append(QStringLiteral("gedcom/gedcom7code/") + folder + u'/' + name);
            }
        }
        // Each file gets a row for both versions, so it is also written in one it did not come in.
        // mid(7) drops "gedcom/" from the row name: "gedcom/TGC55C.ged" becomes "TGC55C.ged
        // 5.5.1".
        for (const QString &file : std::as_const(files)) {
            for (GedcomExporter::Version version :
                {GedcomExporter::Version::Gedcom551, GedcomExporter::Version::Gedcom70})
                QTest::newRow(qPrintable(file.mid(7) + u' ' + versionName(version))) << file << version;
        }
    }

    void roundTrip()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom");
        QFETCH(QString, file);
        QFETCH(GedcomExporter::Version, version);
        ManagedObjectContext first;
        QString why;
        // Some inputs hold nothing that can be imported, so a failed first import skips the row.
        // The same failure on the exported file, further down, fails it.
        if (!importInto(first, sharedTestDataPath(file), &why))
            QSKIP(qPrintable(QStringLiteral("the file holds nothing to import: ") + why));
        const QStringList expected = modelContent(first);
        if (expected.isEmpty())
            QSKIP("the file holds only what the database does not keep");
        QTemporaryDir folder;
        const QString exported = folder.filePath(QStringLiteral("first.ged"));
        Message message;
        QVERIFY2(exportTo(first, exported, version, &message), qPrintable(message.text()));
        // Validated before it is read back, so a malformed file is reported with its line numbers
        // and not as a puzzling difference in content.
        const QString problems = validationProblems(exported, version);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        ManagedObjectContext second;
        QVERIFY2(importInto(second, exported, &why), qPrintable(why));
        const QStringList actual = modelContent(second);
        QVERIFY2(expected == actual, qPrintable(difference(expected, actual)));

        const QString again = folder.filePath(QStringLiteral("second.ged"));
        // This export starts from the imported copy, not from the first context. Anything that
        // grows or shifts with each pass shows up between the two files, even in data that
        // modelContent() does not list.
        QVERIFY(exportTo(second, again, version));
        const QStringList once = canonicalContent(interpretGedcom(readAll(exported)));
        const QStringList twice = canonicalContent(interpretGedcom(readAll(again)));
        QVERIFY2(once == twice, qPrintable(difference(once, twice)));
        // Nothing of ours is left unread.
        GedcomImporter importer(&second);
        const GedcomData data = interpretGedcom(readAll(exported));
        // An issue whose tag starts with _MI means the export wrote a tag of its own that the
        // reader did not take in. Issues with other tags do not fail the row.
        for (const GedcomIssue &issue : data.issues)
            QVERIFY2(!issue.tag.startsWith(QLatin1String("_MI")), qPrintable(issue.path));
    }

    // What GEDCOM has no tag for goes out as our own tags and comes back: labels, to-dos,
    // bookmarks, middle and married names, privacy.
    void ownDataComesBack_data()
    {
        QTest::addColumn<GedcomExporter::Version>("version");
        QTest::newRow("5.5.1") << GedcomExporter::Version::Gedcom551;
        QTest::newRow("7.0") << GedcomExporter::Version::Gedcom70;
    }

    void ownDataComesBack()
    {
        QFETCH(GedcomExporter::Version, version);
        ManagedObjectContext first;
        QVERIFY(importInto(
            first, QStringLiteral(KW_TEST_DATA_DIR "/../../resources/sample-tree/SampleTree.ged")));
        QList<Person *> persons = first.allPersonsInContext();
        // persons.at(3) is used below, so at least four are needed.
        QVERIFY(persons.size() > 3);
        auto *label = first.insertNew<Label>();
        label->setTitle(QStringLiteral("Researched"));
        label->setColorString(QStringLiteral("#46A758"));
        // The same label goes on two persons, so the import has to bring it back on both.
        persons.at(0)->addLabel(label);
        persons.at(1)->addLabel(label);
        persons.at(0)->setIsBookmarked(true);
        persons.at(2)->setNameMiddle(QStringLiteral("Maria"));
        persons.at(2)->setMarriedName(QStringLiteral("Lindqvist"));
        persons.at(3)->setIsPrivate(true);
        ToDo *toDo = first.createNewToDo();
        toDo->setTitle(QStringLiteral("Find the baptism"));
        // Free text, not a date in GEDCOM's form; it has to come back as it stands. The same holds
        // for the census date below.
        toDo->setDueDate(QStringLiteral("next spring"));
        toDo->setNote(QStringLiteral("Parish books,\nvolume 3"));
        toDo->setStatus(1);
        toDo->setPriority(2);
        toDo->addObjectsToToDo({persons.at(0), first.allFamiliesInContext().first()});
        PersonEvent *event = persons.at(1)->createNewPersonEvent();
        event->setConclusionType(
            first.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Census")));
        event->setDate(QStringLiteral("about Christmas 1900"));
        event->setIsPrivate(true);
        // This note holds what the line rules make difficult: an "@" within a line, one at the
        // start of a line, line breaks, and a run of 600 letters that 5.5.1 must cut because it
        // exceeds 255 characters. The space before "end" has to survive as well.
        persons.at(1)->createEmptyNoteWithoutPlaceholder()->setText(
            QStringLiteral("Mail: anna@example.org\n@home\n") + QString(600, u'x') + QStringLiteral(" end"));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("own.ged"));
        QVERIFY(exportTo(first, path, version));
        const QString problems = validationProblems(path, version);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        ManagedObjectContext second;
        QString why;
        QVERIFY2(importInto(second, path, &why), qPrintable(why));
        const QStringList expected = modelContent(first);
        const QStringList actual = modelContent(second);
        QVERIFY2(expected == actual, qPrintable(difference(expected, actual)));
    }

    // The lines: 5.5.1 breaks long texts with CONC at 255 characters and doubles every "@"; 7.0
    // writes CONT only and doubles a leading "@"; the chosen line end throughout.
    void lineRules_data()
    {
        QTest::addColumn<GedcomExporter::Version>("version");
        // The exporter's own number for the line end: 0 gives LF, 1 gives CR LF and 2 gives CR.
        QTest::addColumn<int>("lineFeed");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("5.5.1 LF") << GedcomExporter::Version::Gedcom551 << 0 << QByteArray("\n");
        QTest::newRow("5.5.1 CR LF") << GedcomExporter::Version::Gedcom551 << 1 << QByteArray("\r\n");
        QTest::newRow("5.5.1 CR") << GedcomExporter::Version::Gedcom551 << 2 << QByteArray("\r");
        QTest::newRow("7.0 LF") << GedcomExporter::Version::Gedcom70 << 0 << QByteArray("\n");
    }

    void lineRules()
    {
        QFETCH(GedcomExporter::Version, version);
        QFETCH(int, lineFeed);
        QFETCH(QByteArray, lineEnd);
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Anna"));
        // The second line has 716 characters: 14 before the run, 700 y and 2 behind it. At 255
        // characters a line, 5.5.1 needs at least three lines for it, while 7.0 writes it as one.
        const QString text =
            QStringLiteral("@first\nsecond @ line ") + QString(700, u'y') + QStringLiteral(" z");
        person->createEmptyNoteWithoutPlaceholder()->setText(text);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.ged"));
        GedcomExporter exporter(path, &context);
        exporter.setGedcomVersion(version);
        exporter.setLineFeedCharater(lineFeed);
        QVERIFY(exporter.exportFile());
        const QByteArray bytes = readAll(path);
        // With each expected line end removed, no CR or LF may be left. A lone LF in a CR LF file,
        // for instance, is not matched by the replacement and stays behind.
        QByteArray other = bytes;
        other.replace(lineEnd, "");
        QVERIFY2(!other.contains('\n') && !other.contains('\r'), "one kind of line end");
        // Splits at the last byte of the line end. For CR LF that is LF, so a piece still ends in
        // CR, which is chopped below before the length is measured. The loop takes each line by
        // value because chop() changes it.
        const QList<QByteArray> lines = bytes.split(lineEnd.back());
        const bool seven = version == GedcomExporter::Version::Gedcom70;
        bool conc = false;
        for (QByteArray line : lines) {
            if (lineEnd.size() == 2)
                line.chop(line.endsWith('\r') ? 1 : 0);
            // The limit covers the whole line with level and tag, not the text alone. The long
            // line of 7.0 exceeds it and is not checked.
            if (!seven)
                QVERIFY2(line.size() <= 255, line.constData());
            conc = conc || line.contains(" CONC ");
        }
        QCOMPARE(conc, !seven);
        QVERIFY(bytes.contains(seven ? "1 NOTE @@first" : "1 NOTE @@first"));
        // The leading "@" is doubled in both versions, the one within a line only in 5.5.1, so
        // this is the line where they differ.
        QVERIFY(bytes.contains(seven ? "2 CONT second @ line" : "2 CONT second @@ line"));
        ManagedObjectContext read;
        QVERIFY(importInto(read, path));
        QCOMPARE(read.anyPersonInContext()->notes().first()->text(), text);
    }

    // Each character set reads back equal, or says which letters it could not hold.
    void encodings_data()
    {
        // encoding is the exporter's number for the set, charset the name expected in the header,
        // and lost the letters of the test name that the set lacks. Mac OS Roman and Windows-1252
        // both have ü, Æ, ø and ó, but neither has Ł or ź.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("lost");
        QTest::newRow("UTF-8") << 4 << QByteArray("UTF-8") << QString();
        QTest::newRow("UTF-16") << 10 << QByteArray("UNICODE") << QString();
        QTest::newRow("ASCII") << 1 << QByteArray("ASCII") << QStringLiteral("üÆøŁóź");
        QTest::newRow("Mac OS Roman") << 30 << QByteArray("MACINTOSH") << QStringLiteral("Łź");
        QTest::newRow("Windows-1252") << 12 << QByteArray("ANSI") << QStringLiteral("Łź");
    }

    void encodings()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, charset);
        QFETCH(QString, lost);
        const QString name = QStringLiteral("Müller, Ærø, Łódź");
        ManagedObjectContext context;
        context.createNewPerson()->setLastName(name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("charset.ged"));
        Message message;
        QVERIFY(exportTo(context, path, GedcomExporter::Version::Gedcom551, &message, encoding));
        GedcomReader reader;
        const GedcomDocument document = reader.readFile(path);
        QVERIFY(document.isOk());
        QVERIFY(!findIssue(document.issues, GedcomIssueKey::CharsetMismatch));
        // In UTF-16 an ASCII letter takes two bytes, so the header line does not occur as plain
        // bytes and that row has no line to look for.
        QVERIFY(readAll(path).contains(encoding == 10 ? QByteArray() : "1 CHAR " + charset));
        ManagedObjectContext read;
        QVERIFY(importInto(read, path));
        const QString back = read.anyPersonInContext()->lastName();
        if (lost.isEmpty()) {
            QCOMPARE(back, name);
            QCOMPARE(message.key(), QLatin1String(GedcomExportKey::Written));
        } else {
            QCOMPARE(back.size(), name.size());
            for (QChar c : lost)
                QVERIFY2(message.text().contains(c), qPrintable(message.text()));
            QCOMPARE(message.key(), QLatin1String(GedcomExportKey::WrittenWithLostCharacters));
            for (qsizetype i = 0; i < name.size(); ++i)
                QCOMPARE(back.at(i), lost.contains(name.at(i)) ? QChar(u'?') : name.at(i));
        }
    }

    // Hidden private data and living persons: by name only.
    void privateAndLivingPersons()
    {
        // Three cases: Liv has a birth in 1990 and no death, counts as living and keeps only the
        // name; Old has one private event, and just that is dropped; Secret is private as a whole
        // and is left out, name included. That leaves two exported persons.
        ManagedObjectContext context;
        Person *living = context.createNewPerson();
        living->setFirstName(QStringLiteral("Liv"));
        living->setBirthDate(QStringLiteral("3 MAR 1990"));
        living->createEmptyNoteWithoutPlaceholder()->setText(QStringLiteral("lives in town"));
        Person *old = context.createNewPerson();
        old->setFirstName(QStringLiteral("Old"));
        old->setBirthDate(QStringLiteral("1 JAN 1800"));
        old->setDeathDate(QStringLiteral("1 JAN 1870"));
        // Fetched after the death date is set, so that there is a death event to mark.
        old->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Death"))->setIsPrivate(true);
        Person *secret = context.createNewPerson();
        secret->setFirstName(QStringLiteral("Secret"));
        secret->setIsPrivate(true);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("hidden.ged"));
        GedcomExporter exporter(path, &context);
        exporter.setHideInfoMarkedAsPrivate(true);
        exporter.setHideLivingPersonDetails(true);
        QVERIFY(exporter.exportFile());
        const QByteArray bytes = readAll(path);
        // Shows that the file was written and the person is in it; the checks for absent text
        // would also pass on an empty file. The two slashes enclose an empty surname.
        QVERIFY(bytes.contains("1 NAME Liv //"));
        QVERIFY(!bytes.contains("1990"));
        QVERIFY(!bytes.contains("lives in town"));
        QVERIFY(bytes.contains("1800"));
        QVERIFY(!bytes.contains("1870"));
        QVERIFY(!bytes.contains("Secret"));
        QCOMPARE(exporter.exportedPersonCount(), 2);
    }

    // A target that cannot be written: a message, no file, and what was there stays.
    void unwritableTarget()
    {
        ManagedObjectContext context;
        context.createNewPerson()->setFirstName(QStringLiteral("Anna"));
        QTemporaryDir folder;
        // The parent folder does not exist and the exporter does not make it, so the export fails
        // and names the path.
        const QString missingFolder = folder.filePath(QStringLiteral("nowhere/tree.ged"));
        Message message;
        QVERIFY(!exportTo(context, missingFolder, GedcomExporter::Version::Gedcom551, &message));
        QCOMPARE(message.key(), QLatin1String(GedcomExportKey::ErrorCannotWrite));
        QVERIFY(message.text().contains(missingFolder));
        QVERIFY(!QFileInfo::exists(missingFolder));

        // A folder that may not be written keeps its old file whole.
        const QString locked = folder.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        const QString old = locked + QStringLiteral("/tree.ged");
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content");
        file.close();
        // Without write permission the folder can be entered and listed, but no file can be
        // created, renamed or deleted in it. tree.ged itself stays writable, so an exporter that
        // opened its target directly would succeed and destroy the old content.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Rights such as root's override the permission bits, and then the export could not fail
        // here.
        if (QFileInfo(locked).isWritable())
            QSKIP("running with rights that write anywhere");
        QVERIFY(!exportTo(context, old, GedcomExporter::Version::Gedcom551, &message));
        QCOMPARE(readAll(old), QByteArray("old content"));
        QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList {QStringLiteral("tree.ged")});
        // QTemporaryDir deletes its content when the function ends and needs write permission on
        // this folder to do so.
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Media copied beside the file are found again by a new import.
    void mediaCopiedBeside()
    {
        const QString packagePath = TestEnvironment::current()->path() + QStringLiteral("/Export.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
        QVERIFY(package->open());
        ManagedObjectContext *context = package->managedObjectContext();
        Person *person = context->createNewPerson();
        person->setFirstName(QStringLiteral("Anna"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QTemporaryDir folder;
        const QString picturePath = folder.filePath(QStringLiteral("anna.png"));
        QVERIFY(image.save(picturePath));
        QVERIFY(person->createNewMediaPictureWithPath(picturePath));
        const QString path = folder.filePath(QStringLiteral("out/Anna tree.ged"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("out"))));
        GedcomExporter exporter(path, package);
        exporter.setMediaPictureExportMode(GedcomExporter::MediaCopiedBeside);
        QVERIFY(exporter.exportFile());
        // The copies go into a folder named after the exported file without its suffix, plus
        // "_media". The space in "Anna tree" has to appear unchanged both in the folder name and
        // in the FILE line.
        const QStringList copied =
            QDir(folder.filePath(QStringLiteral("out/Anna tree_media"))).entryList(QDir::Files);
        QCOMPARE(copied.size(), 1);
        // The path is relative to the exported file and uses a forward slash, so file and folder
        // can be moved together.
        QVERIFY(readAll(path).contains("1 FILE Anna tree_media/" + copied.first().toUtf8()));
        CoreDataPackageController::removePackageController(package);

        const QString secondPath = TestEnvironment::current()->path() + QStringLiteral("/Again.kwvpkg");
        CoreDataPackageController *second =
            CoreDataPackageController::getOrCreatePackageControllerForURL(secondPath);
        QVERIFY(second->open());
        GedcomImporter importer(second->managedObjectContext());
        importer.setShouldImportMedia(true);
        QVERIFY(importer.importFileAtPath(path));
        QCOMPARE(QDir(second->mediaFolderPath()).entryList(QDir::Files).size(), 1);
        CoreDataPackageController::removePackageController(second);
    }

    // GEDCOM 7 with its media packed: one GEDZIP archive holding gedcom.ged and each file under the
    // path its FILE line gives; nothing else is left beside it.
    void mediaInArchive()
    {
        const QString packagePath = TestEnvironment::current()->path() + QStringLiteral("/Archive.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
        QVERIFY(package->open());
        ManagedObjectContext *context = package->managedObjectContext();
        QTemporaryDir folder;
        QImage image(4, 4, QImage::Format_RGB32);
        // Both pictures are called photo.png but come from different folders and differ in colour.
        // Inside the archive they would collide if the file name alone were used.
        for (const char *name : {"a", "b"}) {
            Person *person = context->createNewPerson();
            person->setFirstName(QString::fromLatin1(name));
            image.fill(name[0] == 'a' ? Qt::red : Qt::blue);
            QVERIFY(QDir().mkpath(folder.filePath(QString::fromLatin1(name))));
            const QString picturePath =
                folder.filePath(QString::fromLatin1(name) + QStringLiteral("/photo.png"));
            QVERIFY(image.save(picturePath));
            QVERIFY(person->createNewMediaPictureWithPath(picturePath));
        }
        const QString path = folder.filePath(QStringLiteral("tree.gdz"));
        GedcomExporter exporter(path, package);
        exporter.setGedcomVersion(GedcomExporter::Version::Gedcom70);
        exporter.setMediaPictureExportMode(GedcomExporter::MediaInArchive);
        Message message;
        QVERIFY2(exporter.exportFile(&message), qPrintable(message.text()));
        CoreDataPackageController::removePackageController(package);
        // Only files are listed, so the folders a and b do not count; hidden files are included to
        // catch a working file with a leading dot. This has to come before gedcom.ged is unpacked
        // into the same folder below.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList {QStringLiteral("tree.gdz")});

        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        QVERIFY(zip);
        QHash<QString, QByteArray> entries;
        // Reads every entry into memory. stat.size is the uncompressed size, so the buffer holds
        // the whole entry, and a short or failed read shows as a different count.
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t stat;
            QVERIFY(zip_stat_index(zip, zip_uint64_t(i), 0, &stat) == 0);
            QByteArray bytes(qsizetype(stat.size), '\0');
            zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
            QVERIFY(file);
            QCOMPARE(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size));
            zip_fclose(file);
            // fromUtf8() copies the name, which belongs to the archive and must not be used after
            // zip_close().
            entries.insert(QString::fromUtf8(stat.name), bytes);
        }
        zip_close(zip);
        // A QHash has no fixed order, so the names are sorted: "gedcom.ged" comes before "media/",
        // and mid(1) then holds the two pictures. Two entries of the same name would fall together
        // in the hash and bring the count down to 2.
        QStringList names = entries.keys();
        names.sort();
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.first(), QStringLiteral("gedcom.ged"));
        const QByteArray gedcom = entries.value(QStringLiteral("gedcom.ged"));
        for (const QString &name : names.mid(1)) {
            QVERIFY2(name.startsWith(QLatin1String("media/")), qPrintable(name));
            QVERIFY2(gedcom.contains("FILE " + name.toUtf8()), qPrintable(name));
        }
        // Each picture must be there with its own content, not one of them under both names.
        QVERIFY(entries.value(names.at(1)) != entries.value(names.at(2)));
        // validationProblems() reads from a path, so the extracted text goes to disk first. out is
        // closed before the check, so that buffered bytes are in the file by then.
        const QString gedcomPath = folder.filePath(QStringLiteral("gedcom.ged"));
        QFile out(gedcomPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(gedcom);
        out.close();
        const QString problems = validationProblems(gedcomPath, GedcomExporter::Version::Gedcom70);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

KW_TEST_MAIN(TestGedcomExport)
#include "tst_gedcomexport.moc"
