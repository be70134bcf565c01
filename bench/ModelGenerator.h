/*
 * Fills a context with linked objects, the pools first: types, labels, places and sources, then
 * the persons that draw on them, then families made from the persons by index. That order matters,
 * because each step reads lists the earlier ones filled. addPedigree() is a separate step for a
 * context that already holds persons: it joins those without parents into one deep tree. Neither
 * function saves, and both use fixed seeds.
 */
#pragma once

// Generates a tree of N persons in realistic proportions into a context: names with diacritics,
// events with dates and places, citations, notes, labels and families.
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

#include <QRandomGenerator>

namespace BenchTree {

// Stored as UTF-8 bytes and chosen by position, so adding or reordering names changes which ones
// the fixed seed yields.
inline const char *const kLastNames[] = {"Müller", "Schmidt", "Andersson", "Nilsson", "Öberg", "Åström",
    "Smith", "Johnson", "Brown", "García", "Martínez", "Dubois", "Lefèvre", "Rossi", "Bianchi", "Novák",
    "Kowalski", "Nowak", "Jensen", "Hansen", "O'Brien", "MacLeod", "van Dijk", "de Vries", "Horváth",
    "Papadopoulos", "Ivanov", "Yılmaz", "Kim", "Nguyen"};
inline const char *const kFirstNames[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Erik", "Ingrid",
    "Lars", "Sofia", "José", "Zoë", "Chloé", "Łukasz", "Søren", "Björn", "Mary", "John", "William",
    "Margaret", "Thomas", "Catherine", "Henri", "Giulia", "Marco", "Eva", "Peter"};

// The pointer carries no length, so size must be the true number of entries and above zero.
// Decoding as UTF-8 keeps the diacritics whole.
inline QString pick(QRandomGenerator &random, const char *const *list, int size)
{
    return QString::fromUtf8(list[random.bounded(size)]);
}

// Both end years can occur, hence the + 1. Equal years leave bounded(1), which is 0, and so fix
// the year; toYear must not lie before fromYear.
inline QString randomDate(QRandomGenerator &random, int fromYear, int toYear)
{
    static const char *const months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int year = fromYear + random.bounded(toYear - fromYear + 1);
    // One date in six is a bare year and one in six an approximate one; the other four name a day.
    // 1850 may come out as "1850", "ABT 1850" or "14 MAR 1850".
    switch (random.bounded(6)) {
    case 0:
        return QString::number(year);
    case 1:
        return QStringLiteral("ABT %1").arg(year);
    default:
        return QStringLiteral("%1 %2 %3")
            .arg(1 + random.bounded(28))
            .arg(QLatin1String(months[random.bounded(12)]))
            .arg(year);
    }
}

// A count of zero still makes the smallest pools, ten places and five sources, but no persons or
// families.
inline void generate(ManagedObjectContext *context, int personCount)
{
    QRandomGenerator random(20261221);
    // Has to come before the lookups below, which find the types by identifier.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    const auto type = [&](const char *identifier) {
        return context->findConclusionTypeForIdentifier(QLatin1String(identifier));
    };
    ConclusionType *birth = type("_PersonEvent_Birth"), *death = type("_PersonEvent_Death"),
                   *christening = type("_PersonEvent_Christening"), *burial = type("_PersonEvent_Burial"),
                   *residence = type("_PersonEvent_Residence"), *marriage = type("_FamilyEvent_Marriage"),
                   *occupation = type("_PersonFact_Occupation");
    context->addStandardLabels();
    // Persons draw from this list by index, so it must hold at least one label by then.
    const QList<Label *> labels = context->allLabelsInContext();

    QList<Place *> places;
    for (int i = 0; i < std::max(10, personCount / 20); ++i) {
        Place *p = context->createNewPlace();
        p->setPlace(QStringLiteral("Town %1").arg(i));
        p->setCounty(QStringLiteral("County %1").arg(i % 97));
        p->setState(QStringLiteral("State %1").arg(i % 13));
        p->setCountry(i % 3 ? QStringLiteral("Germany") : QStringLiteral("Sweden"));
        // Every second town gets a coordinate, so places with and without one both occur.
        // Latitudes run from 45 to below 65, longitudes from 0 to below 30.
        if (i % 2 == 0) {
            Coordinate *c = p->createCoordinate();
            c->setLatitude(45 + random.bounded(20.0));
            c->setLongitude(random.bounded(30.0));
        }
        places.append(p);
    }
    QList<Source *> sources;
    for (int i = 0; i < std::max(5, personCount / 100); ++i) {
        Source *s = context->createNewSource();
        s->setTitle(QStringLiteral("Parish register %1").arg(i));
        s->setAuthor(QStringLiteral("Church office %1").arg(i % 50));
        sources.append(s);
    }
    // Picks from sources, so that list must be filled before the first call. Pages run from 1 to
    // 400.
    const auto cite = [&](SourceContainer *container) {
        SourceRelation *r = context->createNewSourceRelation();
        r->setSource(sources[random.bounded(int(sources.size()))]);
        r->setSourceContainer(container);
        r->setPage(QStringLiteral("p. %1").arg(1 + random.bounded(400)));
    };
    // Returns the event so that the caller can cite it: births and deaths are cited below, the
    // other personal events are not.
    const auto addEvent = [&](Person *p, ConclusionType *t, int from, int to) {
        PersonEvent *e = p->createNewPersonEvent();
        e->setConclusionType(t);
        e->setDate(randomDate(random, from, to));
        e->setAssignedPlace(places[random.bounded(int(places.size()))]);
        return e;
    };

    QList<Person *> persons;
    persons.reserve(personCount);
    for (int i = 0; i < personCount; ++i) {
        Person *p = context->createNewPerson();
        p->setFirstName(pick(random, kFirstNames, int(std::size(kFirstNames))));
        p->setLastName(pick(random, kLastNames, int(std::size(kLastNames))));
        p->setGender(i % 2);
        const int born = 1600 + random.bounded(400);
        // Passing the same year twice pins the birth to it, while the form of the date still
        // varies.
        PersonEvent *b = addEvent(p, birth, born, born);
        cite(b);
        // The burial is drawn inside this branch, so none is made without a death: of 100 persons
        // about 60 get a death and 30 a burial. Its date is drawn separately from that of the
        // death.
        if (random.bounded(100) < 60) {
            cite(addEvent(p, death, born + 20, born + 90));
            if (random.bounded(100) < 50)
                addEvent(p, burial, born + 20, born + 90);
        }
        if (random.bounded(100) < 40)
            addEvent(p, christening, born, born);
        if (random.bounded(100) < 40)
            addEvent(p, residence, born + 20, born + 60);
        if (random.bounded(100) < 50) {
            PersonFact *f = p->createNewPersonFact();
            f->setConclusionType(occupation);
            f->setValue(QStringLiteral("Farmer"));
        }
        if (random.bounded(100) < 80)
            p->createNote()->setText(
                QStringLiteral("Mentioned in the records of town %1.").arg(random.bounded(1000)));
        if (random.bounded(100) < 10) {
            AdditionalName *n = p->addAdditionName();
            n->setLastName(pick(random, kLastNames, int(std::size(kLastNames))));
        }
        if (random.bounded(100) < 50)
            p->addLabel(labels[random.bounded(int(labels.size()))]);
        persons.append(p);
    }
    // Families: couples from neighbouring persons, children from later ones.
    for (int i = 0; i + 1 < personCount; i += 5) {
        // Each step takes up to five persons: 0 and 1 are the first couple, 2 to 4 their children,
        // and 5 starts the next family. An incomplete last group still counts if it has a couple:
        // with 7 persons, 5 and 6 marry without children; with 6, the last stays alone.
        Family *f = context->createNewFamily();
        f->setMan(persons[i]);
        f->setWoman(persons[i + 1]);
        FamilyEvent *m = f->createNewFamilyEvent();
        m->setConclusionType(marriage);
        m->setDate(randomDate(random, 1620, 2000));
        cite(m);
        for (int c = 2; c < 5 && i + c < personCount; ++c)
            f->addChildToFamily(persons[i + c]);
    }
}

// Persons without parents become the pedigree: generation 0 is the root; each person of a
// generation is a child of a couple of the next, chosen at random among that generation's couples.
inline Person *addPedigree(
    ManagedObjectContext *context, int *persons, int generations = 20, int widest = 8192)
{
    QList<Person *> free;
    // At least one person without parents must exist, because the root is taken from this list
    // unchecked. People are used from its end.
    for (Person *person : context->allPersonsInContext())
        if (person->familiesWithPersonAsChild().isEmpty())
            free.append(person);
    QRandomGenerator random(20);
    QList<Person *> generation {free.takeLast()};
    Person *root = generation.first();
    *persons = 1;
    // Ends after the asked number of generations or once no couple is left, so *persons, the root
    // included, tells how large the tree really became.
    for (int g = 1; g <= generations && free.size() >= 2; ++g) {
        // The width doubles until it reaches widest: one person needs 1 couple, two need 2, 4096
        // need 4096. From 8192 persons on, the default limit keeps it at 4096 couples, so some
        // children share parents. The outer max() still gives one couple when widest is below 2.
        const int couples = std::max(1, std::min(widest, int(generation.size() * 2)) / 2);
        QList<Family *> families;
        QList<Person *> next;
        // Persons may run out in mid-generation, leaving fewer families than couples. The outer
        // loop's check ensures at least one, which the random choice below relies on.
        for (int c = 0; c < couples && free.size() >= 2; ++c) {
            Family *family = context->createNewFamily();
            Person *man = free.takeLast(), *woman = free.takeLast();
            // Persons come off the list whatever their gender, so it is set to match the role.
            man->setGender(0);
            woman->setGender(1);
            family->setMan(man);
            family->setWoman(woman);
            families.append(family);
            next << man << woman;
        }
        // There are never more families than persons here, so each couple gets a child from this
        // generation and everyone added is an ancestor of the root. With 8192 persons and 4096
        // couples, the first 4096 get a couple each and the others join one at random.
        for (int i = 0; i < generation.size(); ++i) {
            // The first children spread over every couple, the rest at random.
            Family *family =
                i < families.size() ? families.at(i) : families.at(random.bounded(int(families.size())));
            family->addChildToFamily(generation.at(i));
        }
        *persons += int(next.size());
        // The parents just added become the children of the next round.
        generation = next;
    }
    return root;
}

} // namespace BenchTree
