/*
 * Imports GEDCOM text and files through the importer and checks what arrives in the model, which
 * issues are listed and which error is returned. A typical test builds a record body, wraps it
 * with gedcomFile, hands it to a GedcomImporter bound to a fresh ManagedObjectContext, and then
 * reads both the context and the importer. Larger comparisons flatten a context into sorted text
 * lines, so that two imports can be matched without regard to object identity or order. The tests
 * about copying media work on a package on disk instead, because the copies land in the package's
 * media folder. Parallelism settings, user defaults and the last chosen encoding outlive a single
 * importer, so the tests that touch the first two put them back afterwards.
 */
#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include "bench/GedcomGenerator.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Gedcom/GedcomImporterIssuesAnalyzer.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/ProgressWindowProtocol.h"

#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// The bytes serve twice: they are written out as picture files for the media tests, and the copy
// found in the package is compared with them byte for byte.
QByteArray onePixelPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
}

// Everything an import wrote, in an order that does not depend on the file's record order, with
// dates as the dates they stand for (GEDCOM 5 and 7 write the same date differently).
QStringList contentOf(ManagedObjectContext *context)
{
    // Each person, family and source becomes one line starting with P, F or S. Inner lists are
    // sorted before they are joined and the lines are sorted at the end, so equal content gives
    // equal lists however the records were ordered.
    QStringList lines;
    const auto date = [](const Event *e) {
        const QDateTime d = e->dateAsDate();
        // A text that is no date (GEDCOM 7 keeps it as a phrase) counts as no date.
        return d.isValid() ? d.date().toString(Qt::ISODate) : QString();
    };
    // Whitespace is collapsed by simplified(), so a note wrapped differently in the two formats
    // still gives the same text. Sorting before the join removes the order of the notes from the
    // comparison.
    const auto notes = [](const NoteContainer *c) {
        QStringList texts;
        for (Note *n : c->notes())
            texts.append(n->text().simplified());
        texts.sort();
        return texts.join(QLatin1Char('|'));
    };
    // A source is known by its title, or (a GEDCOM 5 source written in place, which GEDCOM 7 keeps
    // as a note of an untitled source) by its note.
    const auto sourceLabel = [](const Source *s) {
        // A citation without a source gets an empty label, so its line reads "@" plus the page
        // instead of dereferencing null.
        if (!s)
            return QString();
        if (!s->title().isEmpty() || s->notes().isEmpty())
            return s->title();
        return s->notes().first()->text().simplified();
    };
    // A citation is written as label@page, for example "Register@p. 12". The same lambda serves
    // persons and their events, as both are passed as a SourceContainer.
    const auto citations = [sourceLabel](const SourceContainer *c) {
        QStringList texts;
        for (SourceRelation *r : c->sourceRelations())
            texts.append(sourceLabel(r->source()) + QLatin1Char('@') + r->page());
        texts.sort();
        return texts.join(QLatin1Char('|'));
    };
    for (Person *p : context->allPersonsInContext()) {
        QStringList parts = {QStringLiteral("P"), p->namePrefix(), p->firstName(), p->lastName(),
            p->nameSuffix(), QString::number(p->gender()), notes(p), citations(p)};
        QStringList events;
        // An event of a user-defined type is compared by its display name alone; its date, place
        // and citations do not enter the line. Other events give identifier, date, place and
        // citations, separated by spaces.
        for (PersonEvent *e : p->events())
            events.append(e->typeIdentifier().startsWith(QLatin1String("_PersonEvent_User_"))
                    ? e->conclusionType()->localizedTypeNameStringForDisplay()
                    : e->typeIdentifier() + QLatin1Char(' ') + date(e) + QLatin1Char(' ')
                        + e->locationString() + QLatin1Char(' ') + citations(e));
        for (PersonFact *f : p->facts())
            events.append(QStringLiteral("fact ") + f->value());
        // The two names go through one arg call, which replaces both placeholders in a single
        // pass. A name that itself contains "%3" is therefore left as it is.
        for (AdditionalName *n : p->additionalNames())
            events.append(QStringLiteral("name %1 %2 %3").arg(n->type()).arg(n->firstName(), n->lastName()));
        events.sort();
        lines.append(parts.join(QLatin1Char(';')) + QLatin1Char(';') + events.join(QLatin1Char(',')));
    }
    // A family has no name of its own here, so it is described by the full names of its partners
    // and children. A missing partner leaves an empty field, which keeps the number of fields
    // constant. The child's relation type follows its name after a slash.
    for (Family *f : context->allFamiliesInContext()) {
        QStringList children;
        for (ChildRelation *r : f->childRelations())
            children.append(r->child()->fullName() + QLatin1Char('/') + QString::number(r->type()));
        children.sort();
        QStringList events;
        for (FamilyEvent *e : f->events())
            events.append(e->typeIdentifier() + QLatin1Char(' ') + date(e));
        events.sort();
        lines.append(QStringLiteral("F;%1;%2;%3;%4")
                         .arg(f->man() ? f->man()->fullName() : QString(),
                             f->woman() ? f->woman()->fullName() : QString(), children.join(QLatin1Char(',')),
                             events.join(QLatin1Char(','))));
    }
    for (Source *s : context->objectsOfEntityAs<Source>(QStringLiteral("Source")))
        lines.append(QStringLiteral("S;%1;%2").arg(sourceLabel(s), s->author()));
    // The prefixes make family lines sort before person lines, and those before source lines. Code
    // that takes the first line of the result gets a person only when the tree has no family.
    lines.sort();
    return lines;
}

// Returns the first person with exactly this first name, or null when there is none. Test data
// that uses it needs distinct first names, since the context decides which of two namesakes comes
// first.
Person *personNamed(const ManagedObjectContext &context, const QString &firstName)
{
    for (Person *p : context.allPersonsInContext()) {
        if (p->firstName() == firstName)
            return p;
    }
    return nullptr;
}

// A progress window without a window: it keeps the cancel action the importer hands over and can
// fire it by itself after a set number of progress calls. That lets a test cancel in the middle of
// a synchronous import.
class RecordingProgress : public ProgressWindowProtocol
{
public:
    void open() override { }
    void close() override { }
    void setProgress(double percent) override
    {
        m_progress = percent;
        ++calls;
        // The count is raised before the test, so cancelAfter = 50 fires first on call 51. It
        // fires again on later calls for as long as the action is set.
        if (cancelAfter >= 0 && calls > cancelAfter && m_cancel)
            m_cancel();
    }
    double progress() const override { return m_progress; }
    void setHeadlineTextString(const QString &) override { }
    void setInformativeTextString(const QString &) override { }
    void setProgressTextUnderIndicator(const QString &) override { }
    void setIcon(const QImage &) override { }
    void setCancelAction(std::function<void()> action) override { m_cancel = std::move(action); }
    // False once the stored function is empty, which is how a test sees that the importer has
    // taken its action back.
    bool hasCancelAction() const { return bool(m_cancel); }

    int calls = 0;
    // Negative means the import is never cancelled from here; 0 would cancel on the first call.
    int cancelAfter = -1;

private:
    double m_progress = 0;
    std::function<void()> m_cancel;
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to fill its table of rows. The tests share no members; each makes its own contexts and
// importers.
class TestGedcomImporter : public QObject
{
    Q_OBJECT

private slots:
    void importsTheExternalTrees_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("families");
        // A negative number means the count of sources is not compared for that file.
        QTest::addColumn<int>("sources");
        QTest::newRow("torture test")
            << "TGC55C.ged" << 15 << 7 << -1; // its inline sources become sources too
        QTest::newRow("royal92") << "royal92.ged" << 3010 << 1422 << 0;
        QTest::newRow("pres2020") << "pres2020.ged" << 2322 << 1115 << 91;
    }
    void importsTheExternalTrees()
    {
        QFETCH(QString, file);
        QFETCH(int, persons);
        QFETCH(int, families);
        QFETCH(int, sources);
        // An empty path tells that the shared data is not installed; the test then skips instead
        // of failing.
        const QString path = sharedTestDataPath(QStringLiteral("gedcom/") + file);
        if (path.isEmpty())
            QSKIP("External test data is absent");
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importFileAtPath(path, &error), qPrintable(error.text()));
        QVERIFY(importer.anyDataImported());
        QCOMPARE(context.personCountInContext(), persons);
        QCOMPARE(context.familyCountInContext(), families);
        if (sources >= 0)
            QCOMPARE(context.sourceCountInContext(), sources);
        // Every person has a name or an event; the caches follow.
        int named = 0;
        // Reads the cached name rather than building it, so the test notices if the import leaves
        // the caches unfilled.
        for (Person *p : context.allPersonsInContext())
            named += p->cached_fullName().isEmpty() ? 0 : 1;
        // Integer arithmetic rounds the bound down: for 15 persons it is 135 / 10 = 13, for 3010
        // it is 2709. A few persons without a name are thus accepted.
        QVERIFY(named >= persons * 9 / 10);
        qInfo().noquote() << file << importer.seconds() << "s," << importer.gedcomIssues().size() << "issues,"
                          << importer.numberOfEventsWithDateIssues() << "events with date issues";
    }

    void gedcom5And7GiveTheSameContent_data()
    {
        QTest::addColumn<QString>("name");
        const QString five = sharedTestDataPath(QStringLiteral("gedcom/gedcom7code/5"));
        const QString seven = sharedTestDataPath(QStringLiteral("gedcom/gedcom7code/7"));
        // When either folder is absent, a single row with an empty name carries that to the test
        // function, which skips on it.
        if (five.isEmpty() || seven.isEmpty()) {
            QTest::newRow("absent") << QString();
            return;
        }
        // Only names present in both folders become rows, as a file without its counterpart has
        // nothing to be compared with. QDir::Name keeps the order of the rows stable.
        for (const QString &name : QDir(five).entryList({QStringLiteral("*.ged")}, QDir::Files, QDir::Name)) {
            if (QFileInfo::exists(seven + QLatin1Char('/') + name))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void gedcom5And7GiveTheSameContent()
    {
        QFETCH(QString, name);
        if (name.isEmpty())
            QSKIP("External test data is absent");
        QStringList content[2];
        int i = 0;
        // Index 0 receives the GEDCOM 5 content and index 1 the GEDCOM 7 content. The context ends
        // with each pass, so only plain strings are carried over to the comparison.
        for (const char *version : {"5", "7"}) {
            ManagedObjectContext context;
            GedcomImporter importer(&context);
            const QString path = sharedTestDataPath(
                QStringLiteral("gedcom/gedcom7code/%1/%2").arg(QLatin1String(version), name));
            importer.importFileAtPath(path);
            content[i++] = contentOf(&context);
        }
        // Prints what differs before any verdict. Only the first differing line is taken apart,
        // since one extra line shifts all the lines after it and would make them look different
        // too.
        if (content[1] != content[0]) {
            QStringList a = content[0], b = content[1];
            for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
                if (a[i] != b[i]) {
                    // Events and children are joined with commas in contentOf, so splitting there
                    // narrows the report to single entries.
                    const QStringList ea = a[i].split(QLatin1Char(',')), eb = b[i].split(QLatin1Char(','));
                    // Comparing the counts also finds an entry that both sides have but one side
                    // has more often. The second loop then adds the entries that the GEDCOM 5 side
                    // lacks altogether.
                    for (const QString &e : ea)
                        if (ea.count(e) != eb.count(e))
                            qInfo().noquote() << e << ea.count(e) << eb.count(e);
                    for (const QString &e : eb)
                        if (!ea.contains(e))
                            qInfo().noquote() << "only in 7:" << e;
                    break;
                }
            }
        }
        if (name == QLatin1String("age-valid.ged")) {
            // The GEDCOM 7 file adds a death event that the 5.5.1 file only implies.
            QCOMPARE(content[1].size(), content[0].size());
            // Looks at the first sorted line, which has to be a person's line for the death event
            // to show up in it.
            QVERIFY(content[1].first().contains(QStringLiteral("_PersonEvent_Death")));
            return;
        }
        // The skip comes after the printed differences, so the log still shows how the two imports
        // diverge for this file.
        if (name == QLatin1String("date-dual-invalid.ged"))
            QSKIP("The converter read the invalid dual years of this file differently (1701/99 as 1699)");
        QCOMPARE(content[1], content[0]);
    }

    // Read from disk or from among a program's resources (no file descriptor to read again).
    void mapsEveryPartOfARecord_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("file") << testDataPath(QStringLiteral("gedcom/sample.ged"));
        QTest::newRow("resource") << QStringLiteral(":/testdata/gedcom/sample.ged");
    }
    void mapsEveryPartOfARecord()
    {
        QFETCH(QString, path);
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importFileAtPath(path, &error), qPrintable(error.text()));
        Person *bach = nullptr;
        // The person is looked up by the record's identifier, which the model stores without the
        // at signs: "@I1@" in the file is "I1" here.
        for (Person *p : context.allPersonsInContext()) {
            if (p->gedcomID() == QLatin1String("I1"))
                bach = p;
        }
        QVERIFY(bach);
        QCOMPARE(bach->firstName(), QStringLiteral("Johann Sebastian"));
        QCOMPARE(bach->lastName(), QStringLiteral("von Bach"));
        QCOMPARE(bach->namePrefix(), QStringLiteral("Dr."));
        QCOMPARE(bach->nameSuffix(), QStringLiteral("Jr."));
        QCOMPARE(bach->gender(), 0);
        // A lower bound is enough at this point, as the checks above already fix the main name in
        // all its parts.
        QVERIFY(bach->additionalNames().size() >= 2);
        QCOMPARE(bach->birthDate(), QStringLiteral("21 MAR 1685"));
        PersonEvent *birth = bach->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Birth"));
        // Both pointers are tested before the place is read below; a failed check ends the test
        // there instead of dereferencing null.
        QVERIFY(birth && birth->assignedPlace());
        QCOMPARE(birth->assignedPlace()->place(), QStringLiteral("Eisenach"));
        QCOMPARE(birth->assignedPlace()->country(), QStringLiteral("Deutschland"));
        QVERIFY(birth->assignedPlace()->coordinate());
        // QCOMPARE treats doubles as equal within a small relative tolerance, so the coordinate
        // need not match to the last bit.
        QCOMPARE(birth->assignedPlace()->coordinate()->latitude(), 50.9807);
        QCOMPARE(birth->sourceRelations().size(), 1);
        SourceRelation *citation = birth->sourceRelations().first();
        QCOMPARE(citation->page(), QStringLiteral("p. 12"));
        QCOMPARE(citation->qualitySource(), 2); // QUAY 3: direct and primary
        QVERIFY(citation->source());
    }

    void detailsWithoutAFieldAreKeptAsNotes()
    {
        // The body puts a NOTE under a name, an association and a child link, and a date and a
        // place under an occupation that becomes a fact. Anna's adoption is stated twice, by PEDI
        // on the family link and by an ADOP event with the adopting parent.
        const QByteArray file = gedcomFile(
            "0 @I1@ INDI\n1 NAME Anna /Lind/\n1 NAME Anna /Berg/\n2 TYPE married\n2 NOTE after her wedding\n"
            "1 OCCU Physician\n2 DATE FROM 1888 TO 1932\n2 PLAC Grand Rapids, Kent, Michigan, USA\n"
            "1 ASSO @I2@\n2 RELA Godfather\n2 NOTE stood by her\n"
            "1 FAMC @F1@\n2 PEDI adopted\n2 NOTE taken in after the fire\n"
            "1 ADOP\n2 FAMC @F1@\n3 ADOP HUSB\n"
            "0 @I2@ INDI\n1 NAME Olof /Lind/\n1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n");
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        QVERIFY(importer.importData(file, QStringLiteral("details.ged")));
        Person *anna = personNamed(context, QStringLiteral("Anna"));
        QVERIFY(anna);
        // The notes of the name, the association and the child link are all expected on the
        // person. They are joined so that the checks depend neither on their order nor on whether
        // each has a note of its own.
        QStringList texts;
        for (Note *n : anna->notes())
            texts.append(n->text());
        const QString all = texts.join(QLatin1Char('|'));
        QVERIFY2(all.contains(QStringLiteral("after her wedding")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("stood by her")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("taken in after the fire")), qPrintable(all));
        QCOMPARE(anna->associateRelations().size(), 1);
        QCOMPARE(anna->associateRelations().first()->type(), 1); // godparent
        // The occupation arrives as a fact and not as an event; its value holds only the trade,
        // while the period and the place go to the fact's note.
        QCOMPARE(anna->facts().size(), 1);
        QCOMPARE(anna->facts().first()->value(), QStringLiteral("Physician"));
        QVERIFY(anna->facts().first()->notes().first()->text().contains(QStringLiteral("Grand Rapids")));
        // ADOP HUSB below the event's FAMC is turned into words in the event's description. The
        // relation type checked next is a separate value, kept on the link between child and
        // family.
        PersonEvent *adoption = anna->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Adoption"));
        QVERIFY(adoption);
        QVERIFY(adoption->userDescription().contains(QStringLiteral("husband")));
        QCOMPARE(anna->childRelations().first()->type(), int(ChildRelationType::Adopted));
        // The notes read in words, each detail under its label.
        QCOMPARE(anna->facts().first()->notes().first()->text(),
            QStringLiteral("Date: FROM 1888 TO 1932\nPlace: Grand Rapids, Kent, Michigan, USA"));
        QCOMPARE(adoption->userDescription(), QStringLiteral("Adopted by: husband"));
    }

    // Lines the import did not take can be kept as notes of their records when the user says so.
    void linesNotTakenCanBeKeptAsNotes()
    {
        // Both persons carry _XYZ, and Olof also carries _QRS. One tag is switched to being kept
        // and the other is left alone, which shows that the choice applies per tag and across
        // records.
        const QByteArray file = gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n1 _XYZ Navy\n2 DATE 1890\n"
                                           "0 @I2@ INDI\n1 NAME Olof /Lind/\n1 _XYZ Army\n1 _QRS row 4\n");
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        // The action runs inside importData, so the choices have to be made and resolve() called
        // before it returns. The notes can then be read as soon as the import is over.
        importer.setAnalyzerAction([&](GedcomImporter *which) {
            GedcomImporterIssuesAnalyzer analyzer(which);
            // Inside a lambda a failed QVERIFY returns from the lambda only: the test is marked as
            // failed, but the import goes on.
            QVERIFY(analyzer.analyze());
            for (GedcomUnparsableTag *tag : analyzer.unparsableTags()) {
                // Entry 1 is the action that keeps the lines as a note. _QRS is not touched and
                // stays on the action it started with.
                if (tag->tag() == QLatin1String("_XYZ"))
                    tag->setSelectedResolveActionDictionary(&tag->possibleResolveActionDictionaries().at(1));
            }
            analyzer.resolve();
        });
        QVERIFY(importer.importData(file, QStringLiteral("kept.ged")));
        // Dereferences the found person directly, so it may only be asked for names that the file
        // above contains.
        const auto notesOf = [&](const QString &name) {
            QStringList texts;
            for (Note *n : personNamed(context, name)->notes())
                texts.append(n->text());
            return texts;
        };
        // The line and its subordinate line form one note with levels and tags intact, so "2 DATE
        // 1890" stays readable as a detail of "1 _XYZ Navy".
        QCOMPARE(notesOf(QStringLiteral("Anna")), QStringList({"1 _XYZ Navy\n2 DATE 1890"}));
        // The tag left on "ignore" stays out.
        QCOMPARE(notesOf(QStringLiteral("Olof")), QStringList({"1 _XYZ Army"}));
    }

    // An associate named on an event (GEDCOM 7) is the person's.
    void associatesOfAnEventGoToItsPerson()
    {
        // ASSO stands at level 2 below BIRT, and its ROLE at level 3. The importer has to carry
        // the link from the event up to the person who owns the event.
        const QByteArray file = gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n1 BIRT\n2 DATE 1850\n"
                                           "2 ASSO @I2@\n3 ROLE GODP\n0 @I2@ INDI\n1 NAME Olof /Lind/\n",
            "", "7.0");
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        QVERIFY(importer.importData(file, QStringLiteral("associates.ged")));
        Person *anna = personNamed(context, QStringLiteral("Anna"));
        QVERIFY(anna);
        // The birth must still be there: moving the associate to the person must not use up the
        // event that named it.
        QVERIFY(anna->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Birth")));
        QCOMPARE(anna->associateRelations().size(), 1);
        QCOMPARE(anna->associateRelations().first()->type(), 1); // godparent
    }

    void oneWayLinksAreRepairedBothWays()
    {
        // Three kinds of link are mixed. Anna and the family name each other, Erik is named by the
        // family but has no FAMC line of his own, and @I9@ points to a record that the file does
        // not contain.
        const QByteArray file = gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n1 FAMS @F1@\n"
                                           "0 @I2@ INDI\n1 NAME Erik /Lind/\n"
                                           "0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I2@\n1 HUSB @I9@\n");
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        QVERIFY(importer.importData(file, QStringLiteral("links.ged")));
        Family *family = context.anyFamilyInContext();
        QCOMPARE(family->allChildsInFamily().size(), 1);
        Person *erik = family->allChildsInFamily().first();
        QCOMPARE(erik->firstName(), QStringLiteral("Erik"));
        // This is the repaired direction: Erik's record never mentions the family, yet the family
        // must be found from him.
        QCOMPARE(erik->familiesWithPersonAsChild(), QList<Family *> {family});
        QVERIFY(!family->man()); // the husband does not exist: reported, not invented
        bool reported = false;
        // The broken pointer has to be somewhere among the issues; its position and the presence
        // of other issues do not matter here.
        for (const GedcomIssue &issue : importer.gedcomIssues())
            reported = reported || issue.key == QLatin1String(GedcomIssueKey::BrokenPointer);
        QVERIFY(reported);
    }

    // Read record by record, in one chunk or in many, the persons are counted as the whole file
    // counts them: their events, facts, citations, notes and media links, and the link a _PHOTO
    // adds where the person does not list the medium itself.
    void streamedCountsAgreeWithTheWholeFile()
    {
        // The remainders vary the persons: seven have an occupation, P3, P6, P9 and P12 list the
        // medium, and P4, P8 and P12 have a _PHOTO. P12 has both, so it covers the case where
        // _PHOTO adds no link; P4 and P8 cover the case where it does.
        QByteArray body = "0 @S1@ SOUR\n1 TITL Register\n0 @M1@ OBJE\n1 FILE a.jpg\n2 FORM jpg\n";
        for (int i = 1; i <= 14; ++i) {
            const QByteArray n = QByteArray::number(i);
            body += "0 @I" + n + "@ INDI\n1 NAME P" + n + " /Lind/\n1 BIRT\n2 DATE " + n
                + " MAR 1850\n2 PLAC Visby\n2 SOUR @S1@\n3 NOTE cited\n";
            if (i % 2)
                body += "1 OCCU Smith\n2 NOTE about the trade\n";
            if (i % 3 == 0)
                body += "1 OBJE @M1@\n";
            if (i % 4 == 0)
                body += "1 _PHOTO @M1@\n"; // a link of its own where the person has none
            body += "1 NOTE of P" + n + "\n1 FAMS @F1@\n";
        }
        body += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 SOUR @S1@\n";
        const QByteArray file = gedcomFile(body);
        // The reference comes from interpreting the whole text in one go. The check that follows
        // makes sure media links occur at all, since 0 compared with 0 would prove nothing.
        const GedcomCounts whole = interpretGedcom(file).counts();
        QVERIFY(whole.mediaLinks > 0);
        // The first value lies far above the number of records in the file, so the work stays in
        // one piece; the second is low enough to have it divided.
        for (const int minimumRecords : {20000, 2}) {
            GedcomInterpreter::setParallelism(minimumRecords, 2);
            ManagedObjectContext context;
            GedcomImporter importer(&context);
            QVERIFY(importer.importData(file, QStringLiteral("counts.ged")));
            const GedcomCounts &streamed = importer.counts();
            // Turns the counts into a list so that one comparison covers them all. A field missing
            // here is not compared, so a new count in GedcomCounts has to be added by hand.
            const auto fields = [](const GedcomCounts &c) {
                return QList<int> {c.persons, c.families, c.events, c.facts, c.places, c.sources, c.citations,
                    c.repositories, c.notes, c.noteRecords, c.media, c.mediaLinks, c.submitters};
            };
            QCOMPARE(fields(streamed), fields(whole));
        }
        // The setting is static and would carry over into the tests that run later; the call
        // without arguments goes back to the defaults.
        GedcomInterpreter::setParallelism();
    }

    // Dates are kept as written; the ones no calendar reads are counted, on one thread or many.
    void unreadableDatesAreCounted()
    {
        QByteArray body;
        // Each record takes six lines. P4, P8 and P12 get the unreadable phrase, which gives the
        // three issues expected below, while "ABT 1850" is a date that can be read. The DEAT
        // without a DATE must not be counted.
        for (int i = 1; i <= 12; ++i) {
            body += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME P" + QByteArray::number(i)
                + " /Lind/\n1 BIRT\n2 DATE " + (i % 4 == 0 ? "sometime in spring" : "ABT 1850")
                + "\n1 DEAT\n2 PLAC Visby\n";
        }
        for (const int minimumRecords : {20000, 2}) {
            GedcomInterpreter::setParallelism(minimumRecords, 2);
            ManagedObjectContext context;
            GedcomImporter importer(&context);
            QVERIFY(importer.importData(gedcomFile(body), QStringLiteral("dates.ged")));
            // Each with its line, the date as written and whose event it is.
            const GedcomDateIssueList dates = importer.eventsWithDateIssues();
            QCOMPARE(dates.size(), 3);
            QCOMPARE(dates.first().line, 25);
            QCOMPARE(dates.first().date, QStringLiteral("sometime in spring"));
            QCOMPARE(dates.first().eventName, QStringLiteral("Birth"));
            QCOMPARE(dates.first().ownerName, QStringLiteral("P4 Lind"));
            // Holds for whichever person is returned, because an unreadable date is kept as text
            // too and is not dropped.
            QCOMPARE(context.anyPersonInContext()->birthDate().isEmpty(), false);
        }
        GedcomInterpreter::setParallelism();
    }

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("key");
        QByteArray binary;
        // As 37 is odd, the products run through all 256 byte values before repeating, 16 times
        // over in 4096 bytes. The data thus contains zero bytes and control characters as well as
        // text.
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 37) % 256));
        QTest::newRow("binary file") << binary << false
                                     << QString::fromLatin1(GedcomIssueKey::ErrorNotGedcom);
        QTest::newRow("empty file") << QByteArray() << false
                                    << QString::fromLatin1(GedcomIssueKey::ErrorEmptyFile);
        // A well-formed header without any record is told apart from an empty file: it has its own
        // key.
        QTest::newRow("header only") << gedcomFile("") << false
                                     << QString::fromLatin1(GedcomIssueKey::ErrorNoRecords);
        QTest::newRow("text that is not GEDCOM") << QByteArray("Dear diary,\nno genealogy here.\n") << false
                                                 << QString::fromLatin1(GedcomIssueKey::ErrorNotGedcom);
        // The file of this row is valid, so only the state of the database can make the import
        // fail.
        QTest::newRow("read-only database") << gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n") << true
                                            << QString::fromLatin1(GedcomIssueKey::ErrorReadOnly);
    }
    void badInputChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readOnly);
        QFETCH(QString, key);
        ManagedObjectContext context;
        // Must be set before the import starts, as the refusal is expected from importData itself.
        context.setReadOnly(readOnly);
        GedcomImporter importer(&context);
        Message error;
        QVERIFY(!importer.importData(bytes, QStringLiteral("bad.ged"), &error));
        QCOMPARE(error.key(), key);
        // The text comes from the table, not the key.
        QVERIFY(!error.text().isEmpty());
        QVERIFY(error.text() != key);
        // Only this row's wording is fixed. For the others it is enough that a text exists and
        // differs from its key.
        if (readOnly)
            QCOMPARE(error.text(), QStringLiteral("The database is read-only."));
        QVERIFY(!importer.anyDataImported());
        QCOMPARE(context.countForEntity(QStringLiteral("BaseObject")), 0);
    }

    // Shapes a hostile or broken file may take: a line nested a million deep (each line may go
    // one level deeper), and single lines of ten megabytes.
    void hostileShapesImportWithoutCrashing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<int>("notTakenLines"); // in one issue; 0 for none
        // Appends levels 1 to depth - 1 after the given lines, so a depth of 1000000 adds 999999
        // lines, each one level below the line before. The first of them hangs below the last
        // level 0 record.
        const auto nested = [](const QByteArray &first, int depth) {
            QByteArray lines = first;
            lines.reserve(depth * 14);
            for (int level = 1; level < depth; ++level)
                lines += QByteArray::number(level) + " _DEEP x\n";
            return lines;
        };
        QTest::newRow("a million nested lines in a person")
            << nested("0 @I1@ INDI\n1 NAME Anna /Lind/\n", 1000000) << QByteArray("UTF-8") << 999999;
        // One more line than in the row before: the level 0 line of the unknown record is not
        // taken either, so it counts along with its 999999 descendants.
        QTest::newRow("a million nested lines in a record of an unknown kind")
            << nested("0 @I1@ INDI\n1 NAME Anna /Lind/\n0 @X1@ _DEEP\n", 1000000) << QByteArray("UTF-8")
            << 1000000;
        // ANSEL is decoded once the tree is built, line by line.
        QTest::newRow("a million nested lines in ANSEL") << nested(
            "0 @I1@ INDI\n1 NAME Anna /Lind/\n1 NOTE Caf\xe2"
            "e\n",
            1000000) << QByteArray("ANSEL") << 999999;
        // 10 << 20 is 10485760 bytes. The text is all lower-case "a", which lets the test function
        // recognise these rows by their content.
        const QByteArray huge(10 << 20, 'a');
        QTest::newRow("a name of ten megabytes") << "0 @I1@ INDI\n1 NAME " + huge + " /Lind/\n"
                                                 << QByteArray("UTF-8") << 0;
        QTest::newRow("a note of ten megabytes") << "0 @I1@ INDI\n1 NAME Anna /Lind/\n1 NOTE " + huge + "\n"
                                                 << QByteArray("UTF-8") << 0;
    }
    void hostileShapesImportWithoutCrashing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, charset);
        QFETCH(int, notTakenLines);
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        Message error;
        QVERIFY2(importer.importData(gedcomFile(body, charset), QStringLiteral("hostile.ged"), &error),
            qPrintable(error.text()));
        // The unknown record in one of the rows must not become a person, so the count is 1
        // throughout.
        QCOMPARE(context.personCountInContext(), 1);
        Person *anna = context.anyPersonInContext();
        QCOMPARE(anna->lastName(), QStringLiteral("Lind"));
        // The match is case-sensitive: " NAME a" is found only in the row with the long name, as
        // "Anna" starts with a capital. The size check shows that nothing was cut off.
        if (body.contains(" NAME a"))
            QCOMPARE(anna->firstName().size(), 10 << 20);
        if (body.contains(" NOTE a")) {
            QCOMPARE(anna->notes().size(), 1);
            QCOMPARE(anna->notes().first()->text().size(), 10 << 20);
        }
        // Unicode puts a combining accent after its letter, and the decoder may leave it as a
        // character of its own. Normalising to form C makes both spellings equal to the literal.
        if (charset == "ANSEL")
            QCOMPARE(anna->notes().first()->text().normalized(QString::NormalizationForm_C),
                QStringLiteral("Café"));
        // All nested lines are expected in a single issue that carries their number, so the
        // maximum is compared and not the sum. It stays 0 when no issue covers any lines.
        int largest = 0;
        for (const GedcomIssue &issue : importer.gedcomIssues())
            largest = std::max(largest, issue.lineCount);
        QCOMPARE(largest, notTakenLines);
    }

    void aRecordLineWithoutIdentifierSaysSo()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        // The two spaces before _PUBLISH leave the place of the identifier empty, while SUBN
        // simply has none. Both forms have to lead to the same wording.
        QVERIFY(importer.importData(
            gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n0  _PUBLISH\n1 _WEB yes\n0 SUBN\n"),
            QStringLiteral("publish.ged")));
        QStringList texts;
        for (const GedcomIssue &issue : importer.gedcomIssues()) {
            if (issue.line >= 7)
                texts.append(issue.localizedDescription());
        }
        QCOMPARE(texts.size(), 2);
        for (const QString &text : std::as_const(texts)) {
            // Two at signs in a row would mean that an empty identifier had been put between its
            // delimiters in the message.
            QVERIFY2(!text.contains(QStringLiteral("@@")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("no identifier")), qPrintable(text));
        }
        QVERIFY(texts.first().contains(QStringLiteral("_PUBLISH")));
    }

    void aNoteRecordNothingLinksToIsReported()
    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        // N1 is linked from Anna and N2 from nowhere. N2 also has a CONT line, so the issue has to
        // carry the whole text and not just the first line.
        QVERIFY(importer.importData(gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n1 NOTE @N1@\n"
                                               "0 @N1@ NOTE Linked from Anna\n"
                                               "0 @N2@ NOTE Nobody links here\n1 CONT second line\n"),
            QStringLiteral("notes.ged")));
        QCOMPARE(context.anyPersonInContext()->notes().first()->text(), QStringLiteral("Linked from Anna"));
        QStringList reported;
        for (const GedcomIssue &issue : importer.gedcomIssues()) {
            if (issue.key == QLatin1String(GedcomIssueKey::NoteRecordNotReferenced)) {
                // The issue stores the identifier bare, while its description writes it with at
                // signs, as it stands in the file.
                reported.append(issue.recordXref);
                QCOMPARE(issue.lines, QStringLiteral("Nobody links here\nsecond line"));
                QVERIFY(issue.localizedDescription().contains(QStringLiteral("@N2@")));
            }
        }
        // Comparing the whole list also proves that the linked note N1 was not reported.
        QCOMPARE(reported, QStringList {QStringLiteral("N2")});
    }

    // The benchmark's generator writes _UID lines in both forms files use; an import keeps them,
    // and each finds the object it came with.
    void identifiersOfTheFileAreKept()
    {
        GedcomGeneratorOptions options;
        options.persons = 40;
        // Identifiers are off unless asked for, so the default output must not contain the tag at
        // all.
        QVERIFY(!generateGedcom(options).contains("_UID"));
        options.identifiers = true;
        const QByteArray file = generateGedcom(options);
        // Reads the same bytes a second time, apart from the import. The document is what the
        // imported objects are checked against further down, so it has to live until the end of
        // the test.
        const GedcomDocument document = readGedcom(file);
        QVERIFY(document.isOk());
        QSet<QString> uids;
        int plain = 0, dashed = 0, carriers = 0;
        const QRegularExpression plainForm(QStringLiteral("^[0-9A-F]{32}$"));
        const QRegularExpression dashedForm(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        // Demands a _UID on the given node and sorts it into one of the two forms. A match is a
        // bool added to an int, so each value raises at most one of the two counters.
        const auto check = [&](const GedcomNode &node) {
            const QString uid = node.childValue(u"_UID"_tag).toString();
            QVERIFY2(!uid.isEmpty(), qPrintable(node.tagString() + QString::number(node.line)));
            plain += plainForm.match(uid).hasMatch();
            dashed += dashedForm.match(uid).hasMatch();
            uids.insert(uid);
            ++carriers;
        };
        for (const GedcomNode &record : document.records) {
            // The header and the trailer describe the file and no object, so they carry no
            // identifier.
            if (record.tagKey == GedcomTags::HEAD || record.tagKey == GedcomTags::TRLR)
                continue;
            check(record);
            for (const GedcomNode &child : record.children) {
                if (child.tagKey == GedcomTags::BIRT || child.tagKey == GedcomTags::DEAT
                    || child.tagKey == GedcomTags::RESI || child.tagKey == GedcomTags::MARR)
                    check(child);
            }
        }
        // The sum shows that each value has exactly one of the two forms. The next checks ask that
        // both forms occur and that no value is used twice, as a repeated one would be reported on
        // import.
        QCOMPARE(plain + dashed, carriers);
        QVERIFY(plain > 0 && dashed > 0);
        QCOMPARE(uids.size(), carriers);

        ManagedObjectContext context;
        GedcomImporter importer(&context);
        QVERIFY(importer.importData(file, QStringLiteral("identifiers.ged")));
        // Expects no issue of any kind, so neither the generated records nor their _UID lines may
        // be rejected or left over.
        QVERIFY(issueKeys(importer.gedcomIssues()).isEmpty());
        // The context names identifiers in the dashed form only.
        const auto uuidOf = [](const GedcomNode &node) {
            // Without its dashes either form is 32 hex digits, that is 16 bytes, which fromRfc4122
            // reads in the order in which they are written. Both forms therefore lead to the same
            // QUuid.
            return QUuid::fromRfc4122(QByteArray::fromHex(
                node.childValue(u"_UID"_tag).toString().remove(QLatin1Char('-')).toLatin1()));
        };
        // Persons, families and sources are followed into the database. Records of other kinds had
        // their _UID line checked above but are not looked up here.
        for (const GedcomNode &record : document.records) {
            const QUuid uid = uuidOf(record);
            if (record.tagKey == GedcomTags::INDI) {
                auto *person =
                    dynamic_cast<Person *>(context.objectForUniqueID(uid, QStringLiteral("Person")));
                QVERIFY2(person, qPrintable(uid.toString()));
                QCOMPARE(person->gedcomID(), record.xref);
                // The event's own identifier must lead to the very object that the person holds as
                // the birth; pointers are compared here, not contents.
                const GedcomNode *birth = record.firstChild(GedcomTags::BIRT);
                QCOMPARE(context.objectForUniqueID(uuidOf(*birth), QStringLiteral("PersonEvent")),
                    person->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Birth")));
            } else if (record.tagKey == GedcomTags::FAM) {
                auto *family =
                    dynamic_cast<Family *>(context.objectForUniqueID(uid, QStringLiteral("Family")));
                QVERIFY2(family, qPrintable(uid.toString()));
                QCOMPARE(family->man()->gedcomID(), record.firstChild(GedcomTags::HUSB)->pointer);
            } else if (record.tagKey == GedcomTags::SOUR) {
                auto *source =
                    dynamic_cast<Source *>(context.objectForUniqueID(uid, QStringLiteral("Source")));
                QVERIFY2(source, qPrintable(uid.toString()));
                QCOMPARE(source->title(), record.childValue(GedcomTags::TITL));
            }
        }
    }

    // An identifier stays with the first object that brings it; a later one gets a new one.
    void aTakenIdentifierIsKeptByTheFirstOnly_data()
    {
        QTest::addColumn<bool>("alreadyInDatabase");
        QTest::newRow("twice in the file") << false;
        QTest::newRow("already in the database") << true;
    }
    void aTakenIdentifierIsKeptByTheFirstOnly()
    {
        QFETCH(bool, alreadyInDatabase);
        const QString uid = QStringLiteral("6f1c2e4a-9b3d-4c5e-8f7a-0123456789ab");
        ManagedObjectContext context;
        Person *mine = nullptr;
        if (alreadyInDatabase) {
            // This person gets the identifier before the import and has no name, which tells it
            // apart from the imported ones below.
            mine = context.createNewPerson();
            mine->setValueForKey(uid, QStringLiteral("uniqueID"));
        }
        // The same identifier written in both forms, the plain one with its checksum.
        QByteArray body = "0 @I1@ INDI\n1 NAME Anna /Lind/\n1 _UID 6F1C2E4A9B3D4C5E8F7A0123456789ABC0DE\n";
        if (!alreadyInDatabase)
            body += "0 @I2@ INDI\n1 NAME Olof /Lind/\n1 _UID " + uid.toUpper().toLatin1() + "\n";
        GedcomImporter importer(&context);
        QVERIFY(importer.importData(gedcomFile(body), QStringLiteral("twice.ged")));
        // Exactly one issue in either row: the first holder of the identifier is not reported,
        // only the one that comes too late.
        QCOMPARE(issueKeys(importer.gedcomIssues()), QStringList {GedcomIssueKey::DuplicateUniqueId});
        const GedcomIssue issue = importer.gedcomIssues().first();
        // The line is that of the record whose identifier was taken. After four header lines,
        // Anna's record starts at 5; it is three lines long, so Olof's starts at 8.
        QCOMPARE(issue.line, alreadyInDatabase ? 5 : 8);
        auto *owner = dynamic_cast<Person *>(context.objectForUniqueID(uid, QStringLiteral("Person")));
        QVERIFY(owner);
        // When the database held the identifier first, the owner is the nameless person made
        // above; otherwise it is Anna, who comes first in the file.
        QCOMPARE(owner->firstName(), alreadyInDatabase ? QString() : QStringLiteral("Anna"));
        QCOMPARE(owner == mine, alreadyInDatabase);
        QSet<QString> all;
        for (Person *p : context.allPersonsInContext())
            all.insert(p->uniqueID());
        // As many different identifiers as persons means that the one who lost out was given a new
        // identifier and not left with an empty or a repeated one.
        QCOMPARE(all.size(), context.personCountInContext());
    }

    void damagedFilesNeverCrashTheImport()
    {
        QFile original(testDataPath(QStringLiteral("gedcom/sample.ged")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        // The fixed seed gives the same damage on each run, so a failing round can be repeated.
        QRandomGenerator random(7);
        // Sixty rounds over four kinds of damage give fifteen of each. The last kind uses no
        // random numbers and produces the same file each time.
        for (int round = 0; round < 60; ++round) {
            QByteArray damaged = bytes;
            switch (round % 4) {
            case 0: // truncated anywhere
                // The bound is exclusive, so the length runs from 0 to one less than the full
                // size; an empty file is among the possible results.
                damaged.truncate(random.bounded(int(damaged.size())));
                break;
            case 1: // bytes flipped
                for (int i = 0; i < 20; ++i)
                    damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
                break;
            case 2: { // lines swapped
                QList<QByteArray> lines = damaged.split('\n');
                // The two positions may coincide, in which case that swap changes nothing.
                for (int i = 0; i < 10; ++i)
                    lines.swapItemsAt(random.bounded(int(lines.size())), random.bounded(int(lines.size())));
                damaged = lines.join('\n');
                break;
            }
            case 3: // levels broken
                // A line of level 4 right after one of level 1 skips two levels, which a
                // well-formed file never does.
                damaged.replace("\n2 ", "\n4 ");
                break;
            }
            ManagedObjectContext context;
            GedcomImporter importer(&context);
            Message error;
            const bool ok = importer.importData(damaged, QStringLiteral("damaged.ged"), &error);
            // Either outcome is accepted, but the importer has to be consistent: a failure comes
            // with a text and leaves no objects, and anyDataImported() agrees with the returned
            // value.
            QVERIFY(ok || !error.text().isEmpty());
            QCOMPARE(ok, importer.anyDataImported());
            if (!ok)
                QCOMPARE(context.countForEntity(QStringLiteral("BaseObject")), 0);
        }
    }

    void anUnknownCharacterSetAsksAndCanBeCancelled()
    {
        // The escape ends by itself here, because "l" is no hex digit. The byte stands for "ü" in
        // Windows-1252, which is the answer given to the second importer.
        const QByteArray file = gedcomFile("0 @I1@ INDI\n1 NAME M\xfcller /Lind/\n", "SOMETHING-ELSE");
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        int asked = 0;
        // The second argument of the callback is the answer given before. Returning None cancels,
        // and the import then fails without having written anything.
        importer.setAskForCustomGEDCOMEncoding([&](GedcomEncoding, GedcomEncoding) {
            ++asked;
            return GedcomEncoding::None;
        });
        Message error;
        QVERIFY(!importer.importData(file, QStringLiteral("odd.ged"), &error));
        QCOMPARE(asked, 1);
        QCOMPARE(context.personCountInContext(), 0);

        // The question of the next file offers the answer given last; a cancel is no answer.
        GedcomEncoding previous = GedcomEncoding::Ascii;
        GedcomImporter second(&context);
        second.setAskForCustomGEDCOMEncoding([&](GedcomEncoding, GedcomEncoding before) {
            previous = before;
            return GedcomEncoding::Windows1252;
        });
        QVERIFY(second.importData(file, QStringLiteral("odd.ged"), &error));
        QCOMPARE(previous, GedcomEncoding::None);
        QCOMPARE(context.anyPersonInContext()->firstName(), QStringLiteral("Müller"));
        // A new importer again, so the remembered answer is not kept in the importer that received
        // it. This one cancels as well, yet it was offered the Windows-1252 chosen before.
        GedcomImporter third(&context);
        third.setAskForCustomGEDCOMEncoding([&](GedcomEncoding, GedcomEncoding before) {
            previous = before;
            return GedcomEncoding::None;
        });
        QVERIFY(!third.importData(file, QStringLiteral("odd.ged"), &error));
        QCOMPARE(previous, GedcomEncoding::Windows1252);
    }

    void aCancelledImportLeavesNothing()
    {
        QByteArray body;
        // With 300 records, enough progress calls are expected for the cancel at 50 to fall in the
        // middle of the work.
        for (int i = 1; i <= 300; ++i)
            body += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME P" + QByteArray::number(i) + " /Test/\n";
        ManagedObjectContext context;
        Person *mine = context.createNewPerson(); // an unsaved edit of the user's stays
        RecordingProgress progress;
        progress.cancelAfter = 50;
        GedcomImporter importer(&context);
        importer.setProgressWindow(&progress);
        Message error;
        QVERIFY(!importer.importData(gedcomFile(body), QStringLiteral("big.ged"), &error));
        QCOMPARE(error.key(), QString::fromLatin1(GedcomIssueKey::ErrorCancelled));
        QVERIFY(progress.calls > 50);
        QVERIFY2(!progress.hasCancelAction(), "the cancel action must not outlive the import");
        // The one person left is the user's own: cancelling has to take back what the import
        // created, not all unsaved changes of the context.
        QCOMPARE(context.personCountInContext(), 1);
        QVERIFY(!mine->isDeleted());
    }

    // A GEDCOM file from someone else may name any file of the computer: only real media of the
    // kind claimed, within the size limit and from the file's folder or the chosen one are copied;
    // the rest is listed with its path.
    void mediaLinesCopyOnlyMediaFromTheAgreedFolders_data()
    {
        QTest::addColumn<QString>("fileLine"); // %1 the GEDCOM's folder, %2 elsewhere, %3 the chosen folder
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("issue");
        QTest::newRow("a picture beside the file") << "portrait.png"
                                                   << "png" << true << "";
        QTest::newRow("a picture in the chosen folder") << "%3/chosen.png"
                                                        << "png" << true << "";
        // The name and FORM agree with each other here, so only a look at the contents can tell
        // that this is no picture.
        QTest::newRow("a text file named as a picture")
            << "letter.jpg"
            << "jpg" << false << GedcomIssueKey::MediaFileNotOfKind;
        // The reverse case: a real picture whose FORM claims another kind is refused too.
        QTest::newRow("a picture claimed as a PDF") << "portrait.png"
                                                    << "pdf" << false << GedcomIssueKey::MediaFileNotOfKind;
        QTest::newRow("a picture elsewhere, absolute")
            << "%2/secret.png"
            << "png" << false << GedcomIssueKey::MediaFileOutsideFolders;
        QTest::newRow("a picture elsewhere, through ../")
            << "../elsewhere/secret.png"
            << "png" << false << GedcomIssueKey::MediaFileOutsideFolders;
        // The path lies inside the agreed folder and only the target of the link lies outside, so
        // the importer has to judge the resolved location.
        QTest::newRow("a link beside the file to elsewhere")
            << "link.png"
            << "png" << false << GedcomIssueKey::MediaFileOutsideFolders;
        QTest::newRow("a picture over the size limit") << "large.png"
                                                       << "png" << false << GedcomIssueKey::MediaFileTooLarge;
        // Declining is the user's choice, so no issue is expected and the last column stays empty.
        QTest::newRow("copying declined") << "portrait.png"
                                          << "png" << false << "";
    }
    void mediaLinesCopyOnlyMediaFromTheAgreedFolders()
    {
        QFETCH(QString, fileLine);
        QFETCH(QString, form);
        QFETCH(bool, copied);
        QFETCH(QString, issue);
        // Everything lives under this directory, the package included. It is declared first and is
        // therefore removed last, after the package has been released.
        QTemporaryDir root;
        const QString here = root.filePath(QStringLiteral("gedcom"));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        const QString chosen = root.filePath(QStringLiteral("chosen"));
        for (const QString &folder : {here, elsewhere, chosen})
            QVERIFY(QDir().mkpath(folder));
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(here + QStringLiteral("/portrait.png"), onePixelPng());
        write(here + QStringLiteral("/letter.jpg"), "root:x:0:0:root:/root:/bin/bash\n");
        // The file starts as a real picture, so the check of its kind passes. The 1536 * 1024 zero
        // bytes after it take it over the limit set below.
        write(here + QStringLiteral("/large.png"), onePixelPng() + QByteArray(1536 * 1024, '\0'));
        write(elsewhere + QStringLiteral("/secret.png"), onePixelPng());
        write(chosen + QStringLiteral("/chosen.png"), onePixelPng());
        // QFile::link takes the target first and the name of the new link second.
        QVERIFY(QFile::link(elsewhere + QStringLiteral("/secret.png"), here + QStringLiteral("/link.png")));
        // The limit is stored in the shared user defaults, not in the importer, and is removed
        // again once the import is done.
        UserDefaults::standardUserDefaults()->setIntegerForKey(
            1, QLatin1String(GedcomImporter::mediaSizeLimitKey));
        // Rows with a relative path contain no placeholder and pass through unchanged; the
        // importer has to resolve them itself.
        const QString path = QString(fileLine)
                                 .replace(QStringLiteral("%1"), here)
                                 .replace(QStringLiteral("%2"), elsewhere)
                                 .replace(QStringLiteral("%3"), chosen);
        const QByteArray body = "0 @I1@ INDI\n1 NAME Anna /Lind/\n1 OBJE\n2 FILE " + path.toUtf8()
            + "\n3 FORM " + form.toUtf8() + "\n";
        const QString gedcomPath = here + QStringLiteral("/tree.ged");
        write(gedcomPath, gedcomFile(body));

        const QString packagePath = root.filePath(QStringLiteral("Agreed.kwvpkg"));
        CoreDataPackageController *opened =
            CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
        // Releases the package at the end of the scope, also when a failed check returns early.
        const std::unique_ptr<CoreDataPackageController, void (*)(CoreDataPackageController *)> release(
            opened, CoreDataPackageController::removePackageController);
        CoreDataPackageController &package = *opened;
        QVERIFY(package.open());
        GedcomImporter importer(package.managedObjectContext());
        importer.setShouldImportMedia(true);
        importer.setPathToImportMedia(chosen);
        int asked = 0;
        const bool declined = QByteArray(QTest::currentDataTag()) == "copying declined";
        // Answers for the user and counts the questions. The count is expected to be 1 in all
        // rows, including those where the file is refused afterwards.
        importer.setAskToCopyMedia([&asked, declined] {
            ++asked;
            return !declined;
        });
        Message error;
        QVERIFY2(importer.importFileAtPath(gedcomPath, &error), qPrintable(error.text()));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QLatin1String(GedcomImporter::mediaSizeLimitKey));
        QCOMPARE(asked, 1);
        const QStringList files = QDir(package.mediaFolderPath()).entryList(QDir::Files);
        // A refused file must leave no trace in the media folder, though the import as a whole
        // succeeds.
        QCOMPARE(files.size(), copied ? 1 : 0);
        if (copied) {
            QFile taken(package.mediaFolderPath() + QLatin1Char('/') + files.first());
            QVERIFY(taken.open(QIODevice::ReadOnly));
            QCOMPARE(taken.readAll(), onePixelPng());
        }
        // Held here: said points into the list.
        const GedcomIssueList issues = importer.gedcomIssues();
        const GedcomIssue *said = nullptr;
        for (const GedcomIssue &each : issues) {
            if (each.key == issue)
                said = &each;
        }
        // Rows that expect no issue are finished here, because there is none to look at.
        if (issue.isEmpty())
            return;
        QVERIFY2(said, qPrintable(issueKeys(importer.gedcomIssues()).join(QLatin1Char(' '))));
        // The issue must name the path as the GEDCOM wrote it, relative parts such as "../"
        // included, so that the user can find the line again.
        QVERIFY(said->arguments.contains(path));
    }

    void mediaFilesAreCopiedOrReported()
    {
        QTemporaryDir folder;
        QFile picture(folder.filePath(QStringLiteral("portrait.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(onePixelPng());
        // Closing writes out what is still buffered; the importer opens the files by name and must
        // find them complete.
        picture.close();
        // Three media records cover a file beside the GEDCOM, a file that does not exist and a web
        // address. No folder is chosen, so "portrait.png" has to be found through the location of
        // tree.ged.
        const QByteArray file =
            gedcomFile("0 @I1@ INDI\n1 NAME Anna /Lind/\n1 OBJE @M1@\n1 OBJE @M2@\n1 OBJE @M3@\n"
                       "0 @M1@ OBJE\n1 FILE portrait.png\n2 FORM png\n2 TITL Portrait\n"
                       "0 @M2@ OBJE\n1 FILE missing.jpg\n2 FORM jpg\n"
                       "0 @M3@ OBJE\n1 FILE https://example.org/anna\n2 FORM url\n");
        QFile gedcom(folder.filePath(QStringLiteral("tree.ged")));
        QVERIFY(gedcom.open(QIODevice::WriteOnly));
        gedcom.write(file);
        gedcom.close();

        const QString packagePath = TestEnvironment::current()->path() + QStringLiteral("/Media.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
        QVERIFY(package->open());
        GedcomImporter importer(package->managedObjectContext());
        importer.setShouldImportMedia(true);
        // The import saves its own work, which is why the context has no pending changes
        // afterwards.
        importer.setSaveWhileImporting(true);
        Message error;
        QVERIFY2(importer.importFileAtPath(gedcom.fileName(), &error), qPrintable(error.text()));
        QVERIFY(!package->managedObjectContext()->hasChanges()); // saved
        const QStringList copied = QDir(package->mediaFolderPath()).entryList(QDir::Files);
        QCOMPARE(copied.size(), 1);
        QVERIFY(copied.first().endsWith(QLatin1String(".png")));
        Person *anna = package->managedObjectContext()->anyPersonInContext();
        // All three stay linked to Anna although only one file was copied: a missing file costs
        // the copy, not the entry.
        QCOMPARE(anna->allMedia().size(), 3);
        bool missingReported = false;
        for (const GedcomIssue &issue : importer.gedcomIssues())
            missingReported = missingReported || issue.arguments.contains(QStringLiteral("missing.jpg"));
        QVERIFY(missingReported);
        int links = 0;
        // A web address becomes a MediaURL holding the address and is not looked for on disk, so
        // it must be found exactly once.
        for (ManagedObject *o : package->managedObjectContext()->objectsOfEntity(QStringLiteral("MediaURL")))
            links += static_cast<MediaURL *>(o)->url() == QLatin1String("https://example.org/anna") ? 1 : 0;
        QCOMPARE(links, 1);
        // Releases the package by hand; neither the pointer nor anything read from its context may
        // be used after this.
        CoreDataPackageController::removePackageController(package);
    }
};

// Q_OBJECT is used in a .cpp file here, so the output of moc has to be included at the end, after
// the class is complete.
KW_TEST_MAIN(TestGedcomImporter)
#include "tst_gedcomimporter.moc"
