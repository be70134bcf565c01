#include "SampleTree.h"

#include "Model/ConclusionType.h"
#include "Model/Coordinate.h"
#include "Model/Family.h"
#include "Model/FamilyEvent.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Note.h"
#include "Model/Person.h"
#include "Model/PersonEvent.h"
#include "Model/PersonFact.h"
#include "Model/Place.h"
#include "Model/Source.h"
#include "Model/SourceRelation.h"

#include <QHash>

namespace {
class Builder
{
public:
    explicit Builder(ManagedObjectContext *context)
        : m_context(context)
    {
    }

    Place *place(const char *name, const char *county, const char *state, const char *country,
        double latitude, double longitude)
    {
        Place *place = m_context->createNewPlace();
        place->setPlace(QString::fromUtf8(name));
        place->setCounty(QString::fromUtf8(county));
        place->setState(QString::fromUtf8(state));
        place->setCountry(QString::fromUtf8(country));
        Coordinate *coordinate = place->createCoordinate();
        coordinate->setLatitude(latitude);
        coordinate->setLongitude(longitude);
        return place;
    }

    Person *person(const char *firstName, const char *lastName, int gender)
    {
        Person *person = m_context->createNewPerson();
        person->setFirstName(QString::fromUtf8(firstName));
        person->setLastName(QString::fromUtf8(lastName));
        person->setGender(gender);
        return person;
    }

    PersonEvent *event(Person *person, const char *type, const char *date, Place *place)
    {
        PersonEvent *event = person->createNewPersonEvent();
        event->setConclusionType(m_context->findConclusionTypeForIdentifier(QString::fromUtf8(type)));
        event->setDate(QString::fromUtf8(date));
        event->setAssignedPlace(place);
        return event;
    }

    PersonFact *fact(Person *person, const char *type, const char *value)
    {
        PersonFact *fact = person->createNewPersonFact();
        fact->setConclusionType(m_context->findConclusionTypeForIdentifier(QString::fromUtf8(type)));
        fact->setValue(QString::fromUtf8(value));
        return fact;
    }

    Family *family(Person *man, Person *woman, const char *marriageDate, Place *marriagePlace,
        std::initializer_list<Person *> children)
    {
        Family *family = m_context->createNewFamily();
        family->setMan(man);
        family->setWoman(woman);
        if (marriageDate) {
            FamilyEvent *marriage = family->createNewFamilyEvent();
            marriage->setConclusionType(
                m_context->findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Marriage")));
            marriage->setDate(QString::fromUtf8(marriageDate));
            marriage->setAssignedPlace(marriagePlace);
            m_lastMarriage = marriage;
        }
        for (Person *child : children)
            family->addChildToFamily(child);
        return family;
    }
    FamilyEvent *lastMarriage() const { return m_lastMarriage; }

    Source *source(const char *title, const char *author, const char *publication)
    {
        Source *source = m_context->createNewSource();
        source->setTitle(QString::fromUtf8(title));
        source->setAuthor(QString::fromUtf8(author));
        source->setPublication(QString::fromUtf8(publication));
        return source;
    }

    SourceRelation *cite(SourceContainer *container, Source *source, const char *page, int quality)
    {
        SourceRelation *relation = m_context->createNewSourceRelation();
        relation->setSource(source);
        relation->setSourceContainer(container);
        relation->setPage(QString::fromUtf8(page));
        relation->setQualitySource(quality);
        return relation;
    }

    void note(NoteContainer *container, const char *text)
    {
        container->createEmptyNoteWithoutPlaceholder()->setText(QString::fromUtf8(text));
    }

private:
    ManagedObjectContext *m_context;
    FamilyEvent *m_lastMarriage = nullptr;
};
} // namespace

void SampleTree::fill(ManagedObjectContext *context)
{
    Builder b(context);
    const int male = 0, female = 1;

    Place *bremen = b.place("Bremen", "", "Bremen", "Germany", 53.0793, 8.8017);
    Place *hamburg = b.place("Hamburg", "", "Hamburg", "Germany", 53.5511, 9.9937);
    Place *newYork = b.place("New York", "New York County", "New York", "United States", 40.7128, -74.0060);
    Place *milwaukee =
        b.place("Milwaukee", "Milwaukee County", "Wisconsin", "United States", 43.0389, -87.9065);
    Place *chicago = b.place("Chicago", "Cook County", "Illinois", "United States", 41.8781, -87.6298);
    Place *evanston = b.place("Evanston", "Cook County", "Illinois", "United States", 42.0451, -87.6877);
    Place *cork = b.place("Cork", "County Cork", "Munster", "Ireland", 51.8985, -8.4756);

    Source *parish = b.source("St. Ansgarii Parish Register, Bremen", "St. Ansgarii Parish",
        "Baptisms, marriages and burials 1820–1900");
    Source *passengers = b.source("Passenger List of the Bark Johanna, Bremen to New York, 1872",
        "Port of New York", "Customs passenger lists, June 1872");
    Source *county =
        b.source("Cook County Marriage Records", "Cook County Clerk", "Marriage licences 1871–1920");

    // First generation: the Webers of Bremen.
    Person *johann = b.person("Johann Heinrich", "Weber", male);
    b.cite(b.event(johann, "_PersonEvent_Birth", "14 MAR 1821", bremen), parish, "Baptisms 1821, p. 17", 3);
    b.event(johann, "_PersonEvent_Death", "2 NOV 1889", bremen);
    b.event(johann, "_PersonEvent_Burial", "6 NOV 1889", bremen);
    b.fact(johann, "_PersonFact_Occupation", "Cooper");
    b.note(johann,
        "Johann ran a small cooperage near the Weser harbour and made barrels for the "
        "merchants who shipped tobacco and coffee from Bremen.");
    Person *anna = b.person("Anna Maria", "Kruse", female);
    b.event(anna, "_PersonEvent_Birth", "ABT 1824", hamburg);
    b.event(anna, "_PersonEvent_Death", "17 JAN 1901", bremen);

    // Second generation.
    Person *friedrich = b.person("Friedrich Wilhelm", "Weber", male);
    b.cite(b.event(friedrich, "_PersonEvent_Birth", "3 FEB 1848", bremen), parish, "Baptisms 1848, p. 31", 3);
    b.cite(b.event(friedrich, "_PersonEvent_Emigration", "APR 1872", bremen), passengers, "Line 14", 2);
    b.cite(b.event(friedrich, "_PersonEvent_Immigration", "12 JUN 1872", newYork), passengers, "Line 14", 3);
    b.event(friedrich, "_PersonEvent_Death", "21 AUG 1920", milwaukee);
    b.fact(friedrich, "_PersonFact_Occupation", "Brewer");
    b.note(friedrich,
        "Friedrich sailed from Bremen in the spring of 1872 and went on from New York to "
        "Milwaukee, where a cousin had found him work in a brewery.");
    Person *katharina = b.person("Katharina", "Weber", female);
    b.cite(
        b.event(katharina, "_PersonEvent_Birth", "30 SEP 1851", bremen), parish, "Baptisms 1851, p. 52", 3);
    b.event(katharina, "_PersonEvent_Death", "4 DEC 1933", bremen);
    Family *webers = b.family(johann, anna, "9 MAY 1846", bremen, {friedrich, katharina});
    b.cite(b.lastMarriage(), parish, "Marriages 1846, p. 12", 3);

    Person *elizabeth = b.person("Elizabeth Ann", "Carter", female);
    b.event(elizabeth, "_PersonEvent_Birth", "11 JUL 1853", milwaukee);
    b.event(elizabeth, "_PersonEvent_Death", "8 MAR 1931", milwaukee);

    // The O'Neills of Cork.
    Person *michael = b.person("Michael", "O'Neill", male);
    b.event(michael, "_PersonEvent_Birth", "ABT 1850", cork);
    b.event(michael, "_PersonEvent_Death", "1915", chicago);
    b.fact(michael, "_PersonFact_Occupation", "Dock labourer");
    Person *bridget = b.person("Bridget", "Murphy", female);
    b.event(bridget, "_PersonEvent_Birth", "1854", cork);
    b.event(bridget, "_PersonEvent_Death", "BEF 1920", chicago);

    // Third generation.
    Person *henry = b.person("Henry Frederick", "Weber", male);
    b.event(henry, "_PersonEvent_Birth", "19 APR 1878", milwaukee);
    b.event(henry, "_PersonEvent_Death", "30 OCT 1950", chicago);
    b.fact(henry, "_PersonFact_Occupation", "Machinist");
    Person *clara = b.person("Clara Louise", "Weber", female);
    b.event(clara, "_PersonEvent_Birth", "2 DEC 1881", milwaukee);
    b.event(clara, "_PersonEvent_Death", "14 JUL 1968", milwaukee);
    b.family(friedrich, elizabeth, "25 SEP 1875", milwaukee, {henry, clara});

    Person *margaret = b.person("Margaret", "O'Neill", female);
    b.event(margaret, "_PersonEvent_Birth", "6 JAN 1880", cork);
    b.event(margaret, "_PersonEvent_Immigration", "1883", newYork);
    b.event(margaret, "_PersonEvent_Death", "22 FEB 1962", evanston);
    b.note(margaret,
        "Margaret came to America as a small child with her parents, who settled in "
        "Chicago's Bridgeport neighbourhood.");
    b.family(michael, bridget, "1877", cork, {margaret});

    // Fourth generation.
    Person *walter = b.person("Walter James", "Weber", male);
    b.event(walter, "_PersonEvent_Birth", "27 AUG 1905", chicago);
    b.event(walter, "_PersonEvent_Death", "3 MAR 1987", evanston);
    b.fact(walter, "_PersonFact_Occupation", "Schoolteacher");
    b.note(walter,
        "Walter kept the family papers that this tree is built from: letters from Bremen, "
        "the passenger list of 1872 and his grandmother's prayer book.");
    Person *ruth = b.person("Ruth Margaret", "Weber", female);
    b.event(ruth, "_PersonEvent_Birth", "15 MAY 1908", chicago);
    b.event(ruth, "_PersonEvent_Death", "9 SEP 1999", evanston);
    Family *henryAndMargaret = b.family(henry, margaret, "14 JUN 1903", chicago, {walter, ruth});
    b.cite(b.lastMarriage(), county, "Licence 1903-4471", 3);
    b.note(henryAndMargaret, "Henry and Margaret met at a church picnic on the South Side in 1901.");

    Q_UNUSED(webers);
    context->setStartPerson(walter);
}
