/*
 * Copies the sample tree through the application controller into the databases folder, then checks
 * the package that arrives there. The tests on its contents open the copy through one helper,
 * which keeps the package controller in a member; the entities they read belong to that open
 * package and are good only until it is removed after the test. The tests on the copying itself
 * look at the folder and at the settings flag that records a finished copy. Both are shared by all
 * tests, so each test starts by clearing them.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/ApplicationBundle.h"
#include "app/Application/ApplicationUserDefaultsKeys.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include <QDir>
#include <QSet>

namespace {
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The file name has to match the one the controller gives its copy: the tests look for the tree
// nowhere else. The folder is asked for at each call and not kept.
QString sampleTreePath()
{
    return DatabasesManager::sharedDatabasesManager()->localDatabasesURL()
        + QStringLiteral("/Sample Tree.kwvpkg");
}

// Generations from the person up to the earliest known ancestor, the person counted.
int generationsAbove(const Person *person)
{
    // A person without known parents gives 1, one whose longest line goes through a parent to a
    // grandparent gives 3. Of several lines the longest counts. The recursion ends only at people
    // without parents, so it relies on nobody being their own ancestor.
    int deepest = 0;
    for (const Person *parent : person->allParents())
        deepest = std::max(deepest, generationsAbove(parent));
    return deepest + 1;
}

// Takes the container type, so that one helper serves people, events and citations. Callers that
// look for a phrase join the texts first, which makes it unimportant which of several notes holds
// it.
QStringList noteTexts(const NoteContainer *container)
{
    QStringList texts;
    for (const Note *note : container->notes())
        texts.append(note->text());
    return texts;
}

// Compares the whole identifier and keeps the order of the person's events. Without a match the
// list is empty, so a caller that takes first() depends on the tree having such an event.
QList<PersonEvent *> eventsOfType(const Person *person, const char *identifier)
{
    QList<PersonEvent *> events;
    for (PersonEvent *event : person->events()) {
        if (event->typeIdentifier() == QLatin1String(identifier))
            events.append(event);
    }
    return events;
}
} // namespace

// The sample tree as a new user gets it: copied into the databases folder at the first launch and
// opened like any database.
class TestSampleTree : public QObject
{
    Q_OBJECT

    CoreDataPackageController *m_package = nullptr;

    // Answers null when the copy did not arrive or does not open. A QVERIFY in here could not end
    // the calling test, so each caller checks the result itself before using it. The controller
    // fixture lives only for the copying; the context stays usable because m_package holds the
    // package open until cleanup().
    ManagedObjectContext *openCopiedSampleTree()
    {
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        // A package is a folder, so a plain file of that name counts as no copy.
        if (!QFileInfo(sampleTreePath()).isDir())
            return nullptr;
        // Kept in the member before open() is tried, so that cleanup() also removes a controller
        // whose package failed to open.
        m_package = CoreDataPackageController::getOrCreatePackageControllerForURL(sampleTreePath());
        Message error;
        if (!m_package->open(&error)) {
            // The caller sees only a null context; the reason is written to the test's log here.
            qWarning("%s", qPrintable(error.logLine()));
            return nullptr;
        }
        return m_package->managedObjectContext();
    }

    // Null stands for nobody of that name and also for two people sharing it, so the caller's one
    // check covers both. The full name includes prefix and suffix: "John Abernethy" does not find
    // "John Abernethy Jr.", and the minister is found only with his "Rev.".
    static Person *personNamed(ManagedObjectContext *context, const QString &fullName)
    {
        Person *found = nullptr;
        for (Person *person : context->allPersonsInContext()) {
            if (person->fullName() == fullName) {
                if (found)
                    return nullptr; // the tests name only people whose names are unique
                found = person;
            }
        }
        return found;
    }

private slots:
    void init()
    {
        // Removes the flag of an earlier copy as well; with it still set, the controller would
        // copy nothing and the tests would find no tree.
        removeAllSettings();
        // One test points the search paths at an empty folder. If it fails before setting them
        // back, the tests after it would otherwise miss the resource too.
        ApplicationBundle::resetResourceSearchPaths();
        // A package left by the test before would be taken for a database of the user and kept, so
        // its changes would show up in the next test.
        QDir(DatabasesManager::sharedDatabasesManager()->localDatabasesURL()).removeRecursively();
    }

    // Runs after a failed check too, which leaves the test function early. The pointer is cleared
    // so that the next test does not remove a controller that is already gone.
    void cleanup()
    {
        if (m_package)
            CoreDataPackageController::removePackageController(m_package);
        m_package = nullptr;
    }

    void theSampleTreeIsAFamilyOfFiveGenerations()
    {
        ManagedObjectContext *context = openCopiedSampleTree();
        QVERIFY(context);
        // The copy is the user's: it can be changed.
        QVERIFY(!m_package->isInReadOnlyMode());
        // Looks at the file on disk besides the controller's mode: a copy that took over read-only
        // permissions from the installed resource would fail here.
        QVERIFY(QFileInfo(sampleTreePath() + QStringLiteral("/Database.sqlite")).permissions()
            & QFileDevice::WriteOwner);

        // Every record of the GEDCOM file arrived.
        QCOMPARE(context->personCountInContext(), 40);
        QCOMPARE(context->familyCountInContext(), 13);
        QCOMPARE(context->placeCountInContext(), 18);
        QCOMPARE(context->sourceCountInContext(), 4);
        QCOMPARE(context->countForEntity(QStringLiteral("SourceRelation")), 28);
        QCOMPARE(context->countForEntity(QStringLiteral("SourceRepository")), 1);
        QCOMPARE(context->countForEntity(QStringLiteral("ChildRelation")), 26);
        QCOMPARE(context->countForEntity(QStringLiteral("AdditionalName")), 12);
        QCOMPARE(context->countForEntity(QStringLiteral("AssociateRelation")), 3);
        QCOMPARE(context->countForEntity(QStringLiteral("PersonEvent")), 118);
        QCOMPARE(context->countForEntity(QStringLiteral("FamilyEvent")), 13);
        QCOMPARE(context->countForEntity(QStringLiteral("PersonFact")), 24);
        // Only a lower limit, unlike the exact counts above.
        QVERIFY(context->countForEntity(QStringLiteral("Note")) >= 22);
        // The file's event types are the database's standard ones: the import made none of its own.
        QSet<QString> identifiers;
        for (const auto *type :
            context->objectsOfEntityAs<ConclusionType>(QStringLiteral("ConclusionType"))) {
            QVERIFY2(!type->isUserCreated() && type->typeName().isEmpty(), qPrintable(type->identifier()));
            // A standard type stored twice would pass the check above; the set of identifiers
            // finds it.
            QVERIFY2(!identifiers.contains(type->identifier()), qPrintable(type->identifier()));
            identifiers.insert(type->identifier());
        }

        // The tree opens with the youngest generation and reaches back five.
        Person *start = context->startPerson();
        QVERIFY(start);
        QCOMPARE(start->fullName(), QStringLiteral("Dr. William Cornelius Abernethy"));
        QCOMPARE(generationsAbove(start), 5);
        // The start person having five generations does not show that nobody has more. The loop
        // takes the maximum over all people and checks their dates on the way.
        int deepest = 0;
        for (Person *person : context->allPersonsInContext()) {
            deepest = std::max(deepest, generationsAbove(person));
            QVERIFY2(!person->birthDate().isEmpty(), qPrintable(person->fullName()));
            // A date text can be present and still not be understood, so the text and the date
            // read from it are checked separately.
            QVERIFY2(person->birthDateAsDate().isValid(), qPrintable(person->fullName()));
            QVERIFY2(person->gender() == 0 || person->gender() == 1, qPrintable(person->fullName()));
        }
        QCOMPARE(deepest, 5);
        for (const Family *family : context->objectsOfEntityAs<Family>(QStringLiteral("Family"))) {
            QVERIFY(family->man() && family->woman());
            QVERIFY2(family->marriageDateAsDate().isValid(), qPrintable(family->familyName()));
            QVERIFY(!family->marriagePlace().isEmpty());
        }
        // The context and the people and families read from it must not be used from here on.
        // Clearing the member keeps cleanup() from removing the same controller again.
        CoreDataPackageController::removePackageController(m_package);
        m_package = nullptr;

        // The package counts its records like any saved database.
        const auto *info =
            DatabasesManager::sharedDatabasesManager()->databaseInfoForDatabaseURL(sampleTreePath());
        QVERIFY(info);
        QCOMPARE(info->personCount(), 40);
    }

    void theNamesHaveAllTheirParts()
    {
        ManagedObjectContext *context = openCopiedSampleTree();
        QVERIFY(context);

        Person *doctor = context->startPerson();
        QVERIFY(doctor);
        QCOMPARE(doctor->namePrefix(), QStringLiteral("Dr."));
        // Both given names stay together in the first name, and the title is held apart from them.
        QCOMPARE(doctor->firstName(), QStringLiteral("William Cornelius"));

        Person *minister = personNamed(context, QStringLiteral("Rev. Cornelius van der Veen"));
        QVERIFY(minister);
        QCOMPARE(minister->namePrefix(), QStringLiteral("Rev."));
        // The particles belong to the last name; an import that split at the last space would give
        // "Veen".
        QCOMPARE(minister->lastName(), QStringLiteral("van der Veen"));

        Person *junior = personNamed(context, QStringLiteral("John Abernethy Jr."));
        QVERIFY(junior);
        QCOMPARE(junior->nameSuffix(), QStringLiteral("Jr."));
        QCOMPARE(junior->lastName(), QStringLiteral("Abernethy"));

        // Johanna was called Anna and took her husband's name.
        Person *anna = personNamed(context, QStringLiteral("Johanna van der Veen"));
        QVERIFY(anna);
        QStringList names;
        // Each name becomes one line of type, first and last name. Anna's nickname has no last
        // name, so "7 Anna " needs the trimming to become "7 Anna".
        for (const AdditionalName *name : anna->additionalNames())
            names.append(QStringLiteral("%1 %2 %3")
                             .arg(name->type())
                             .arg(name->firstName(), name->lastName())
                             .trimmed());
        // Sorted so that the order in which the names are stored does not matter.
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("3 Johanna Abernethy"), QStringLiteral("7 Anna")}));

        int nicknames = 0, marriedNames = 0;
        for (const auto *name :
            context->objectsOfEntityAs<AdditionalName>(QStringLiteral("AdditionalName"))) {
            // Each comparison adds 0 or 1. The totals, 5 and 7, make up the 12 additional names
            // counted in the first test, so there is no name of a third type.
            nicknames += name->type() == 7;
            marriedNames += name->type() == 3;
        }
        QCOMPARE(nicknames, 5);
        QCOMPARE(marriedNames, 7);
    }

    void theFamiliesHoldAnAdoptionASecondMarriageAndAssociates()
    {
        ManagedObjectContext *context = openCopiedSampleTree();
        QVERIFY(context);

        // Emma was adopted; who her birth parents were is not known.
        Person *emma = personNamed(context, QStringLiteral("Emma Grace Abernethy"));
        QVERIFY(emma);
        // One relation only: the adoptive family is recorded, and no second family stands in for
        // the unknown birth parents.
        QCOMPARE(emma->childRelations().size(), 1);
        // Type 1 marks the adoption, 0 a child by birth. Of the 26 child relations in the tree,
        // the count below allows just this one to differ from 0.
        QCOMPARE(emma->childRelations().first()->type(), 1);
        Family *adoptive = emma->childRelations().first()->family();
        QCOMPARE(adoptive->man()->fullName(), QStringLiteral("John Abernethy"));
        QCOMPARE(adoptive->woman()->fullName(), QStringLiteral("Johanna van der Veen"));
        QCOMPARE(eventsOfType(emma, "_PersonEvent_Adoption").size(), 1);
        QVERIFY(emma->birthPlace().isEmpty());
        QVERIFY(noteTexts(emma).join(QString()).contains(QStringLiteral("birth parents")));
        // Every other child is a child by birth.
        int adopted = 0;
        for (const auto *relation :
            context->objectsOfEntityAs<ChildRelation>(QStringLiteral("ChildRelation")))
            adopted += relation->type() != 0;
        QCOMPARE(adopted, 1);

        // William married again two years after Helen died.
        Person *william = personNamed(context, QStringLiteral("William Abernethy"));
        QVERIFY(william);
        const QList<Family *> marriages = william->familiesWithPersonAsParent();
        QCOMPARE(marriages.size(), 2);
        // The order of the list is not relied on: the earlier wedding decides which family is the
        // first, and the other one is then the second.
        Family *first = marriages.at(0)->marriageDateAsDate() < marriages.at(1)->marriageDateAsDate()
            ? marriages.at(0)
            : marriages.at(1);
        Family *second = first == marriages.at(0) ? marriages.at(1) : marriages.at(0);
        QCOMPARE(first->woman()->fullName(), QStringLiteral("Helen Dalziel"));
        QCOMPARE(second->woman()->fullName(), QStringLiteral("Sarah Pickering"));
        QVERIFY(first->woman()->deathDateAsDate() < second->marriageDateAsDate());
        QCOMPARE(first->allChildsInFamily().size(), 2);
        QCOMPARE(second->allChildsInFamily().size(), 2);
        // Sarah's parents are not known.
        QVERIFY(second->woman()->allParents().isEmpty());

        // Anna's godfather was the uncle who stayed in Zeeland.
        Person *anna = personNamed(context, QStringLiteral("Johanna van der Veen"));
        QVERIFY(anna);
        QCOMPARE(anna->associateRelations().size(), 1);
        const AssociateRelation *godfather = anna->associateRelations().first();
        QCOMPARE(godfather->type(), 1);
        QCOMPARE(godfather->associatedPerson()->fullName(), QStringLiteral("Pieter van der Veen"));
        // Pieter himself, a parent and a grandparent: he is tied into the tree by his own
        // ancestors and not only by this relation.
        QCOMPARE(generationsAbove(godfather->associatedPerson()), 3);
    }

    void theEventsHaveDatesOfEveryKindAndNotes()
    {
        ManagedObjectContext *context = openCopiedSampleTree();
        QVERIFY(context);

        QSet<QString> kinds;
        int withoutPlace = 0;
        for (const Event *event : context->objectsOfEntityAs<Event>(QStringLiteral("Event"))) {
            const QString date = event->date();
            QVERIFY2(!date.isEmpty(), qPrintable(event->objectDescription()));
            QVERIFY2(event->dateAsDate().isValid(), qPrintable(date));
            withoutPlace += !event->assignedPlace();
            // The order of the cases matters. "14 FEB 1741/42" also has two spaces and would pass
            // for an exact date, so the slash is looked for first. Next, a leading word gives the
            // kind, as "ABT" does in "ABT 1790". A date such as "FEB 1742" adds "FEB", which does
            // no harm, since only the listed kinds are looked up. What remains is exact with two
            // spaces, or a year with none.
            if (date.contains(QLatin1Char('/')))
                kinds.insert(QStringLiteral("dual year"));
            else if (date.contains(QLatin1Char(' ')) && date.front().isLetter())
                kinds.insert(date.section(QLatin1Char(' '), 0, 0));
            else if (date.count(QLatin1Char(' ')) == 2)
                kinds.insert(QStringLiteral("exact"));
            else if (date.count(QLatin1Char(' ')) == 0)
                kinds.insert(QStringLiteral("year"));
        }
        for (const char *kind :
            {"dual year", "exact", "year", "ABT", "BEF", "AFT", "BET", "EST", "CAL", "FROM"})
            QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
        // Only Emma's birth has no known place.
        QCOMPARE(withoutPlace, 1);

        // The Abernethys crossed to Canada in 1832, the van der Veens to Michigan in 1846.
        int emigrants = 0, immigrants = 0;
        for (Person *person : context->allPersonsInContext()) {
            // Counts events, not people: someone with two emigrations would count twice.
            emigrants += eventsOfType(person, "_PersonEvent_Emigration").size();
            immigrants += eventsOfType(person, "_PersonEvent_Immigration").size();
        }
        QCOMPARE(emigrants, 9);
        QCOMPARE(immigrants, 3);

        Person *william = personNamed(context, QStringLiteral("William Abernethy"));
        QVERIFY(william);
        // Asks for at least one event of each type. This also covers the first() on William's
        // emigrations further down.
        for (const char *type : {"_PersonEvent_Birth", "_PersonEvent_Christening", "_PersonEvent_Emigration",
                 "_PersonEvent_Immigration", "_PersonEvent_Residence", "_PersonEvent_Death",
                 "_PersonEvent_Burial"})
            QVERIFY2(!eventsOfType(william, type).isEmpty(), type);
        QCOMPARE(william->facts().size(), 1);
        QCOMPARE(william->facts().first()->conclusionType()->identifier(),
            QStringLiteral("_PersonFact_Occupation"));
        QCOMPARE(william->facts().first()->value(), QStringLiteral("Schoolmaster"));
        // Notes on the person and on the crossing.
        QVERIFY(noteTexts(william).join(QString()).contains(QStringLiteral("log house")));
        QVERIFY(noteTexts(eventsOfType(william, "_PersonEvent_Emigration").first())
                    .join(QString())
                    .contains(QStringLiteral("Margaret Grant")));

        // One note tells the van der Veens' crossing on both parents' emigrations.
        Person *jan = personNamed(context, QStringLiteral("Jan van der Veen"));
        QVERIFY(jan);
        const QStringList janNotes = noteTexts(eventsOfType(jan, "_PersonEvent_Emigration").first());
        QCOMPARE(janNotes.size(), 1);
        // The line break inside the text has to survive the import, and the check of the ending
        // shows that the later lines were not cut off.
        QVERIFY(janNotes.first().contains(QStringLiteral("\nThey wintered in New York")));
        QVERIFY(janNotes.first().endsWith(QStringLiteral("the first church.")));
        Person *maria = personNamed(context, QStringLiteral("Maria Bakker"));
        QVERIFY(maria);
        // Compares the complete lists, so Maria has exactly one note on her emigration, with the
        // same words as Jan's.
        QCOMPARE(noteTexts(eventsOfType(maria, "_PersonEvent_Emigration").first()), janNotes);

        // Will's degree, the event the fact of his education has no date or place for.
        const QList<PersonEvent *> graduations =
            eventsOfType(context->startPerson(), "_PersonEvent_Graduation");
        QCOMPARE(graduations.size(), 1);
        QCOMPARE(graduations.first()->userDescription(), QStringLiteral("Doctor of Medicine"));
        QCOMPARE(graduations.first()->assignedPlace()->place(), QStringLiteral("Ann Arbor"));

        // A line continued inside a word reads as one text.
        QVERIFY(noteTexts(context->startPerson()).join(QString()).contains(QStringLiteral("sampler and")));
    }

    void thePlacesLieOnTwoContinentsWithCoordinates()
    {
        ManagedObjectContext *context = openCopiedSampleTree();
        QVERIFY(context);

        QSet<QString> europe, northAmerica;
        for (const Place *place : context->objectsOfEntityAs<Place>(QStringLiteral("Place"))) {
            QVERIFY2(!place->place().isEmpty() && !place->county().isEmpty() && !place->state().isEmpty()
                    && !place->country().isEmpty(),
                qPrintable(place->place()));
            // Checked before the coordinate is used, because a place without one would give a null
            // pointer below.
            QVERIFY2(place->coordinate(), qPrintable(place->place()));
            const double latitude = place->coordinate()->latitude();
            const double longitude = place->coordinate()->longitude();
            QVERIFY(latitude > 40 && latitude < 57);
            // West is negative. Grand Rapids at -85.6681 falls between -90 and -70 and so counts
            // as North America; a longitude outside both bands fails with the name of the place.
            if (longitude > -10 && longitude < 10)
                europe.insert(place->country());
            else if (longitude > -90 && longitude < -70)
                northAmerica.insert(place->country());
            else
                QFAIL(qPrintable(place->place()));
            // No place stands in the tree without an event that uses it.
            QVERIFY2(!place->events().isEmpty(), qPrintable(place->place()));
        }
        // Comparing whole sets shows a missing country, an extra one, and also one whose
        // coordinates put it on the wrong continent.
        QCOMPARE(europe,
            QSet<QString>({QStringLiteral("United Kingdom"), QStringLiteral("Netherlands"),
                QStringLiteral("Germany")}));
        QCOMPARE(northAmerica, QSet<QString>({QStringLiteral("Canada"), QStringLiteral("United States")}));

        const Place *birthPlace =
            eventsOfType(context->startPerson(), "_PersonEvent_Birth").first()->assignedPlace();
        QCOMPARE(birthPlace->place(), QStringLiteral("Grand Rapids"));
        QCOMPARE(birthPlace->county(), QStringLiteral("Kent County"));
        QCOMPARE(birthPlace->state(), QStringLiteral("Michigan"));
        QVERIFY(qAbs(birthPlace->coordinate()->latitude() - 42.9634) < 1e-6);
        // The longitude is stored as a negative number, so adding 85.6681 brings it close to zero.
        // The small tolerance allows for rounding in the stored decimals.
        QVERIFY(qAbs(birthPlace->coordinate()->longitude() + 85.6681) < 1e-6);
    }

    void theSourcesAreCitedWithPagesAndQualities()
    {
        ManagedObjectContext *context = openCopiedSampleTree();
        QVERIFY(context);

        for (const Source *source : context->objectsOfEntityAs<Source>(QStringLiteral("Source"))) {
            QVERIFY(!source->title().isEmpty());
            QVERIFY(!source->author().isEmpty());
            QVERIFY2(source->sourceRelations().size() >= 3, qPrintable(source->title()));
            for (const SourceRelation *citation : source->sourceRelations()) {
                QVERIFY(!citation->page().isEmpty());
                QVERIFY(citation->qualitySource() >= 0);
            }
        }

        // James's christening in the parish register, the earliest record of the tree, with a dual year.
        Person *james = personNamed(context, QStringLiteral("James Abernethy"));
        QVERIFY(james);
        const QList<PersonEvent *> christenings = eventsOfType(james, "_PersonEvent_Christening");
        QCOMPARE(christenings.size(), 1);
        // The date keeps the wording of the record. February 1741 in a year that began in March is
        // 1742 by the January reckoning, which fits the page cited below, "Baptisms 1742".
        QCOMPARE(christenings.first()->date(), QStringLiteral("14 FEB 1741/42"));
        QCOMPARE(christenings.first()->sourceRelations().size(), 1);
        const SourceRelation *citation = christenings.first()->sourceRelations().first();
        QVERIFY(citation->source()->title().startsWith(
            QStringLiteral("Kirkcudbright and Twynholm Parish Registers")));
        QVERIFY(citation->source()->sourceRepository());
        QCOMPARE(citation->page(), QStringLiteral("Baptisms 1742, fol. 12"));
        // Direct and primary evidence.
        QCOMPARE(citation->qualitySource(), 2);
        QCOMPARE(citation->qualityInformation(), 1);
        QCOMPARE(citation->qualityEvidence(), 1);

        // A citation with the words of the source.
        const QList<SourceRelation *> birthCitations =
            eventsOfType(context->startPerson(), "_PersonEvent_Birth").first()->sourceRelations();
        QCOMPARE(birthCitations.size(), 1);
        QCOMPARE(birthCitations.first()->source()->title(), QStringLiteral("Abernethy Family Bible"));
        QVERIFY(noteTexts(birthCitations.first()).join(QString()).contains(QStringLiteral("Fourth of July")));
    }

    void theSampleTreeIsCopiedOnce()
    {
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(defaults()->boolForKey(QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey)));
        // Stands for a user who deletes the sample tree. With the folder gone, only the flag can
        // keep the second call from copying it again.
        QVERIFY(QDir(sampleTreePath()).removeRecursively());
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(!QFileInfo::exists(sampleTreePath()));
    }

    void aMissingResourceLeavesTheFlagUnset()
    {
        QTemporaryDir empty;
        // The empty folder becomes the only search path, so the sample tree cannot be found.
        ApplicationBundle::setResourceSearchPaths({empty.path()});
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        // Asks whether the key exists at all: reading it as a bool would not tell a missing flag
        // from one stored as false.
        QVERIFY(!defaults()->hasKey(QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey)));
        QVERIFY(!QFileInfo::exists(sampleTreePath()));

        // Once the program has it, the next launch copies it.
        ApplicationBundle::resetResourceSearchPaths();
        // The same controller is asked again, so the failed attempt must not have left anything
        // behind that stops a later one.
        fixture.controller->copySampleTreeIfNecessary();
        QVERIFY(QFileInfo(sampleTreePath()).isDir());
    }

    void aDatabaseOfTheUserWithThatNameStays()
    {
        // One person against the 40 of the sample tree: the person count read below tells which of
        // the two packages is in the folder.
        makePackage(sampleTreePath(), 1);
        ControllerFixture fixture;
        fixture.controller->copySampleTreeIfNecessary();
        // The flag is set although nothing was copied, so the sample tree does not turn up later
        // when the user removes or renames this database.
        QVERIFY(defaults()->boolForKey(QLatin1String(ApplicationKeys::SampleTreeHasBeenCopiedKey)));
        // Reads the count from the package's metadata, without opening the database.
        const QVariantMap metadata = CoreDataPackageController::metadataForPackageAtURL(sampleTreePath());
        QCOMPARE(
            metadata.value(QLatin1String(PackageKeys::coreDataPackageController_MetadataPersonCount)).toInt(),
            1);
        // No half-made copy is left behind either.
        const QStringList entries = QDir(DatabasesManager::sharedDatabasesManager()->localDatabasesURL())
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Hidden entries are listed too, so a temporary copy under a dotted name would also show
        // up here.
        QCOMPARE(entries, QStringList({QStringLiteral("Sample Tree.kwvpkg")}));
    }
};

KW_TEST_MAIN(TestSampleTree)
#include "tst_sampletree.moc"
