/*
 * Checks the life story that the narrative generator writes about a person, in English and German,
 * both as plain text and as report elements. The data comes either from the imported sample tree
 * or from a small database with one invented person, to which tests add events, a partner or
 * children. A generator is given a context, a person and usually a language, and its text is
 * compared with expected sentences. Event types are found by identifier, so the standard
 * conclusion types have to be registered before an event is made. Two tests go further: one
 * compares the divorce rule with the family group report, the other writes the story to PDF.
 */
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/FamilyGroupReportGenerator.h"
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include <QPageLayout>
#include <QPageSize>

namespace {
// Goes through the fetched people one by one and returns the first whose full name matches
// exactly, or null when there is none. With two people of the same name the fetch order decides.
// The cast is unchecked and relies on the request for "Person" yielding only Person objects.
Person *personNamed(ManagedObjectContext &context, const QString &name)
{
    for (ManagedObject *object : context.executeFetchRequest(FetchRequest(QStringLiteral("Person")))) {
        auto *person = static_cast<Person *>(object);
        if (person->fullName() == name)
            return person;
    }
    return nullptr;
}

bool importSampleTree(ManagedObjectContext &context)
{
    GedcomImporter importer(&context);
    // The message is collected but not passed on; callers learn only from the returned bool
    // whether the import worked.
    Message error;
    const bool imported = importer.importFileAtPath(
        testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
    // Runs whether or not the import succeeded, so the result is kept in a variable first and
    // returned afterwards.
    context.processPendingChanges();
    return imported;
}

// One person with a birth of the given date and a gender, alone in a database.
struct LonePerson
{
    // Declared before the person because the person is created from it. The database lives exactly
    // as long as this struct, so the person pointer must not be used after the struct is gone.
    ManagedObjectContext context;
    Person *person = nullptr;

    // A null date means no birth event at all, and then the place is ignored too. An empty but
    // non-null date still creates the birth, just without a date. An empty place leaves the birth
    // without one; leaving the argument out gives Millbrook.
    LonePerson(const QString &birthDate, Gender gender, const QString &place = QStringLiteral("Millbrook"))
    {
        // Has to come before the first addEvent, which looks up its type among these standard
        // types.
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Alex"));
        person->setLastName(QStringLiteral("Morrow"));
        person->setGender(int(gender));
        if (!birthDate.isNull()) {
            PersonEvent *birth = addEvent(ModelKeys::PersonEventBirthIdentifier, birthDate);
            if (!place.isEmpty()) {
                Place *town = context.createNewPlace();
                town->setPlace(place);
                birth->setAssignedPlace(town);
            }
        }
        context.processPendingChanges();
    }
    // Works only after the constructor has registered the types. It returns the event so that the
    // caller can add more to it, as the constructor does with the place.
    PersonEvent *addEvent(const char *identifier, const QString &date)
    {
        PersonEvent *event = person->createNewPersonEvent();
        event->setConclusionType(context.findConclusionTypeForIdentifier(QLatin1String(identifier)));
        event->setDate(date);
        return event;
    }
    // Builds a new generator on each call, so the language of one call cannot carry over to the
    // next, and events added in between are picked up.
    QString story(const QString &language)
    {
        NarrativeReportGenerator generator(&context);
        generator.setLocalizationIdentifier(language);
        generator.setPerson(person);
        return generator.generateNarrativeString();
    }
};
} // namespace

// QTest pairs a slot ending in _data with the slot of the same name and runs the latter once per
// row. The tests share no fields: each one builds its own context, so they can run in any order.
class TestNarrativeReport : public QObject
{
    Q_OBJECT

private slots:
    // The sample tree's John Abernethy: born, emigrated, married with five children, died and buried.
    void tellsALifeOverTheSampleTree_data()
    {
        QTest::addColumn<QString>("language");
        // The sentences are looked up as substrings, so their order in the story is not checked.
        // The first and last entries matter more than the others, because the test also looks for
        // them in the report elements; keep that in mind when reordering or extending a row.
        QTest::addColumn<QStringList>("sentences");
        // The marriage is split at the bracket after the partner's name, so what stands inside the
        // brackets is left unchecked. The age follows from the two exact days: from 16 March 1825
        // to 30 December 1903 is 78 years, as the birthday in 1903 had already passed.
        QTest::newRow("English")
            << QStringLiteral("en")
            << QStringList {
                   "John Abernethy was born on 16 March 1825 in Kirkcudbright, "
                   "Kirkcudbrightshire, Scotland, United Kingdom.",
                   "He worked as Cabinetmaker.",
                   "He emigrated on 12 May 1832 in Greenock, Renfrewshire, Scotland, United Kingdom.",
                   "He lived in Grand Rapids, Kent County, Michigan, United States from 1858 to 1903.",
                   "He married Johanna van der Veen (",
                   ") on 14 September 1861 in Holland, Ottawa County, Michigan, United States.",
                   "They had five children: ",
                   "He died on 30 December 1903 in Grand Rapids, Kent County, Michigan, United "
                   "States at the age of 78.",
                   "He was buried on 2 January 1904 in Grand Rapids, Kent County, Michigan, "
                   "United States.",
                   "John went to Grand Rapids in 1858",
               };
        // German puts the participle last, so date and place stand between "wurde" and "geboren",
        // and the years of residence come before the place. Only the generator's own words and the
        // month names are translated; places and the occupation stay as recorded in the tree.
        QTest::newRow("German")
            << QStringLiteral("de")
            << QStringList {
                   "John Abernethy wurde am 16. März 1825 in Kirkcudbright, Kirkcudbrightshire, "
                   "Scotland, United Kingdom geboren.",
                   "Er arbeitete als Cabinetmaker.",
                   "Er lebte von 1858 bis 1903 in Grand Rapids, Kent County, Michigan, United States.",
                   "Er heiratete am 14. September 1861 in Holland, Ottawa County, Michigan, United "
                   "States Johanna van der Veen (",
                   "Sie hatten fünf Kinder: ",
                   "Er starb am 30. Dezember 1903 in Grand Rapids, Kent County, Michigan, United "
                   "States im Alter von 78 Jahren.",
                   "Er wurde am 2. Januar 1904 in Grand Rapids, Kent County, Michigan, United "
                   "States begraben.",
               };
    }
    void tellsALifeOverTheSampleTree()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, sentences);
        ManagedObjectContext context;
        QVERIFY(importSampleTree(context));
        Person *john = personNamed(context, QStringLiteral("John Abernethy"));
        // QVERIFY leaves the test function when it fails, so the pointer is not used below when
        // the name was not found.
        QVERIFY(john);
        NarrativeReportGenerator generator(&context);
        generator.setLocalizationIdentifier(language);
        generator.setPerson(john);
        const QString story = generator.generateNarrativeString();
        for (const QString &sentence : sentences)
            QVERIFY2(story.contains(sentence), qPrintable(sentence + QStringLiteral("\n---\n") + story));
        // The parents are named, the children in the order of their births, each with the year.
        const QList<Person *> parents = john->familiesWithPersonAsChild().first()->allParentsInFamily();
        // Guards the call to first() on the next line.
        QVERIFY(!parents.isEmpty());
        QVERIFY(story.contains(parents.first()->fullName()));
        // The full name includes the title, so the lookup must spell out "Dr." as well.
        Person *william = personNamed(context, QStringLiteral("Dr. William Cornelius Abernethy"));
        QVERIFY(william);
        QVERIFY(story.contains(william->fullName()
            + (language == QLatin1String("de") ? QStringLiteral(" (geb. 1862)")
                                               : QStringLiteral(" (born 1862)"))));
        // The partner and the children open their records; the report shows the same story.
        bool partnerLinked = false;
        // Reads the story as paragraphs made of segments. A segment that carries an object is a
        // link, and its text has to be exactly the partner's name, without the bracket that
        // follows it in the sentence.
        for (const NarrativeReportGenerator::Paragraph &paragraph : generator.narrativeParagraphs()) {
            for (const NarrativeReportGenerator::Segment &segment : paragraph)
                partnerLinked = partnerLinked
                    || (segment.object && segment.text == QStringLiteral("Johanna van der Veen"));
        }
        QVERIFY(partnerLinked);
        Message error;
        // Takes the second way out of the same generator, with person and language unchanged, so
        // the report text must contain the same sentences as the plain string.
        const ReportElementList elements = generator.generateReportElementsWithError(&error);
        const QString shown = reportElementsText(elements);
        QVERIFY2(shown.contains(sentences.first()), qPrintable(shown));
        QVERIFY(shown.contains(sentences.last()));
    }

    void phrasesDatesNaturally_data()
    {
        // The expected texts are only the ends of the sentence; the test puts the name and verb in
        // front. That is why they begin with a space and why the German ones carry the closing
        // "geboren".
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("day") << "4 JUL 1862"
                             << " on 4 July 1862 in Millbrook."
                             << " am 4. Juli 1862 in Millbrook geboren.";
        QTest::newRow("month") << "MAR 1850"
                               << " in March 1850 in Millbrook."
                               << " im März 1850 in Millbrook geboren.";
        // A bare year takes "in" in English but no preposition in German.
        QTest::newRow("year") << "1850"
                              << " in 1850 in Millbrook."
                              << " 1850 in Millbrook geboren.";
        QTest::newRow("about") << "ABT 1850"
                               << " about 1850 in Millbrook."
                               << " um 1850 in Millbrook geboren.";
        QTest::newRow("before") << "BEF 1850"
                                << " before 1850 in Millbrook."
                                << " vor 1850 in Millbrook geboren.";
        QTest::newRow("between") << "BET 1850 AND 1855"
                                 << " between 1850 and 1855 in Millbrook."
                                 << " zwischen 1850 und 1855 in Millbrook geboren.";
        // Text that cannot be read as a date is kept word for word in brackets, untranslated in
        // German too.
        QTest::newRow("not a date") << "in the spring"
                                    << " (in the spring) in Millbrook."
                                    << " (in the spring) in Millbrook geboren.";
        QTest::newRow("no date") << ""
                                 << " in Millbrook."
                                 << " in Millbrook geboren.";
    }
    void phrasesDatesNaturally()
    {
        QFETCH(QString, date);
        QFETCH(QString, english);
        QFETCH(QString, german);
        LonePerson lone(date, Gender::Female);
        // Compares the whole story, not a part of it, so any additional sentence or paragraph
        // would fail the test.
        QCOMPARE(lone.story(QStringLiteral("en")), QStringLiteral("Alex Morrow was born") + english);
        QCOMPARE(lone.story(QStringLiteral("de")), QStringLiteral("Alex Morrow wurde") + german);
    }

    // He, she, they; German has no pronoun for an unknown gender and names the person again.
    void refersToThePersonByGender_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("male") << int(Gender::Male) << "He was buried in 1901."
                              << "Er wurde 1901 begraben.";
        QTest::newRow("female") << int(Gender::Female) << "She was buried in 1901."
                                << "Sie wurde 1901 begraben.";
        // The English "They" also needs the plural verb "were". German repeats only the first
        // name, not the full name used in the opening sentence.
        QTest::newRow("unknown") << int(Gender::Unknown) << "They were buried in 1901."
                                 << "Alex wurde 1901 begraben.";
    }
    void refersToThePersonByGender()
    {
        QFETCH(int, gender);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The birth is there because the first sentence uses the full name; only the second one,
        // about the burial, shows the pronoun. The empty place keeps the birth sentence short.
        LonePerson lone(QStringLiteral("1850"), Gender(gender), QString());
        lone.addEvent(ModelKeys::PersonEventBurialIdentifier, QStringLiteral("1901"));
        QCOMPARE(
            lone.story(QStringLiteral("en")), QStringLiteral("Alex Morrow was born in 1850.\n\n") + english);
        QCOMPARE(
            lone.story(QStringLiteral("de")), QStringLiteral("Alex Morrow wurde 1850 geboren.\n\n") + german);
    }

    void fallsBackToEnglishAndNeverTellsNothing()
    {
        // A language without sentences of its own tells the story in English, dates included.
        LonePerson born(QStringLiteral("4 JUL 1862"), Gender::Male, QString());
        QCOMPARE(born.story(QStringLiteral("pt")), QStringLiteral("Alex Morrow was born on 4 July 1862."));
        // A person of whom nothing is known still gets a sentence, not an empty report.
        LonePerson unknown(QString(), Gender::Male);
        // The null date leaves the person with just a name and a gender, and a gender alone does
        // not count as something to tell.
        QCOMPARE(unknown.story(QStringLiteral("en")),
            QStringLiteral("Little is recorded about the life of Alex Morrow."));
        // An age only from two exact days.
        LonePerson approximate(QStringLiteral("ABT 1850"), Gender::Male, QString());
        // Subtracting the years would give 70, but the birth year is only approximate, so the
        // death sentence must end without an age.
        approximate.addEvent(ModelKeys::PersonEventDeathIdentifier, QStringLiteral("3 MAY 1920"));
        QCOMPARE(approximate.story(QStringLiteral("en")),
            QStringLiteral("Alex Morrow was born about 1850.\n\nHe died on 3 May 1920."));
        // Without a person there is no story and no report.
        NarrativeReportGenerator nobody(&unknown.context);
        // This generator never gets a person. The text and the element list both come back empty,
        // and the element call also has to fill in the error message.
        QVERIFY(nobody.generateNarrativeString().isEmpty());
        Message error;
        QVERIFY(nobody.generateReportElementsWithError(&error).isEmpty());
        QVERIFY(!error.text().isEmpty());
    }

    void familyWithoutPartnerAndOptions()
    {
        LonePerson parent(QStringLiteral("1850"), Gender::Female, QString());
        Family *family = parent.context.createNewFamily();
        // Only the woman is set, so the sentence says "She had" where a couple gets "They had".
        family->setWoman(parent.person);
        // The children have no birth event, so no year in brackets follows their names, unlike in
        // the sample tree. They are expected in the order in which they are added.
        for (const char *name : {"Ben", "Cora"}) {
            Person *child = parent.context.createNewPerson();
            child->setFirstName(QString::fromLatin1(name));
            child->setLastName(QStringLiteral("Morrow"));
            family->addChildToFamily(child);
        }
        parent.context.processPendingChanges();
        QCOMPARE(parent.story(QStringLiteral("en")),
            QStringLiteral(
                "Alex Morrow was born in 1850.\n\nShe had two children: Ben Morrow and Cora Morrow."));
        // Uses a generator of its own instead of story(), because the option is set on the
        // generator between two runs. The second run must follow the new setting rather than
        // repeat the earlier text.
        NarrativeReportGenerator generator(&parent.context);
        generator.setPerson(parent.person);
        generator.setLocalizationIdentifier(QStringLiteral("de"));
        QCOMPARE(generator.generateNarrativeString(),
            QStringLiteral(
                "Alex Morrow wurde 1850 geboren.\n\nSie hatte zwei Kinder: Ben Morrow und Cora Morrow."));
        // Without families the whole paragraph about the children goes, together with the blank
        // line before it.
        generator.setShowFamilies(false);
        QCOMPARE(generator.generateNarrativeString(), QStringLiteral("Alex Morrow wurde 1850 geboren."));
    }

    // A divorce that only says "N" (a file's "1 DIV N" as it was read before) is no divorce; one
    // with anything more is told.
    void aDivorceThatSaysNIsNone_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("told");
        // Both rows share the description "N"; the date alone makes the difference between no
        // divorce and a divorce in 1890.
        QTest::newRow("N alone") << QString() << false;
        QTest::newRow("N with a date") << QStringLiteral("1890") << true;
    }

    void aDivorceThatSaysNIsNone()
    {
        QFETCH(QString, date);
        QFETCH(bool, told);
        LonePerson alex(QStringLiteral("1850"), Gender::Male, QString());
        Person *wife = alex.context.createNewPerson();
        wife->setFirstName(QStringLiteral("Ida"));
        wife->setLastName(QStringLiteral("Morrow"));
        wife->setGender(int(Gender::Female));
        Family *family = alex.context.createNewFamily();
        family->setMan(alex.person);
        family->setWoman(wife);
        // The type lookup below succeeds because the LonePerson constructor has already registered
        // the standard types in this context.
        FamilyEvent *divorce = family->createNewFamilyEvent();
        divorce->setConclusionType(alex.context.findConclusionTypeForIdentifier(
            QLatin1String(ModelKeys::FamilyEventDivorceIdentifier)));
        divorce->setUserDescription(QStringLiteral("N"));
        divorce->setDate(date);
        alex.context.processPendingChanges();
        // Comparing with the flag tests both directions: the word must be missing in the first row
        // and present in the second.
        QCOMPARE(alex.story(QStringLiteral("en")).contains(QStringLiteral("divorced")), told);

        // The family group report is built from the same family and has to reach the same decision
        // as the story, so a change to the rule must reach both generators.
        FamilyGroupReportGenerator report(&alex.context);
        report.setFamily(family);
        QCOMPARE(reportElementsText(report.generateReportElementsWithError(nullptr))
                     .contains(QStringLiteral("Divorce")),
            told);
    }

    // The report as PDF pages, for the eye (KW_SCREENSHOT_DIR keeps the picture).
    void writesAsPdfPages()
    {
        ManagedObjectContext context;
        QVERIFY(importSampleTree(context));
        // The helper gets only the raw pointer; this local variable keeps the generator alive
        // while the pages are written.
        auto generator = std::make_shared<NarrativeReportGenerator>(&context);
        generator->setPerson(personNamed(context, QStringLiteral("John Abernethy")));
        bool written = false;
        const QImage page =
            firstPageOfReportAsPDF(generator.get(), QStringLiteral("NarrativeReportPDF"), &written);
        // Checked before the picture, so that a failed write counts as a failure and is not passed
        // over as a skip. A null page after a successful write only means that the PDF could not
        // be turned into an image here.
        QVERIFY(written);
        if (page.isNull())
            QSKIP("The poppler tools are not installed.");
        // A rough check that a page of real size was drawn; its content is left to the eye.
        QVERIFY(page.width() > 300);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header; without it the class's meta-object code would be missing at link time.
KW_TEST_MAIN(TestNarrativeReport)
#include "tst_narrativereport.moc"
