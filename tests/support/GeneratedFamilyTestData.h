/*
 * Builds a family tree in a managed object context for tests and returns the parts a test asks
 * for. One random generator makes the choices, so a seed gives the same tree only while the order
 * and number of draws stay as they are. The tree grows in rounds: the current list is paired into
 * couples, and their children become the list of the next round. In the last round but one, two
 * related children are taken out of that list and given the start person as their child.
 */
#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include <QList>
#include <QRandomGenerator>

// A generated family of six generations, the same for a seed: founders marry, couples have up to
// four children, children marry within their generation or someone from outside, some twice; two
// cousins marry, so their children meet ancestors twice. The start person is a child of the cousins,
// in the youngest generation. Everybody is born, the older generations have died.
struct GeneratedFamily
{
    // Index 0 holds the four founders. Partners from outside, second wives and the cousins' child
    // are linked through their families but not listed here.
    QList<QList<Person *>> generations;
    Person *start = nullptr;
    // The cousins' couple.
    Family *cousins = nullptr;
};

// A shared grandparent is first possible in generation 2, so the cousins need at least four
// generations. With fewer, cousins stays null and start is the first person listed in the last
// generation.
inline GeneratedFamily fillGeneratedFamily(
    ManagedObjectContext *context, quint32 seed = 7, int generations = 6)
{
    QRandomGenerator random(seed);
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    ConclusionType *birth =
        context->findConclusionTypeForIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
    ConclusionType *death =
        context->findConclusionTypeForIdentifier(QLatin1String(ModelKeys::PersonEventDeathIdentifier));
    ConclusionType *marriage =
        context->findConclusionTypeForIdentifier(QLatin1String(ModelKeys::FamilyEventMarriageIdentifier));
    static const char *const men[] = {"Anton", "Bruno", "Carl", "David", "Emil", "Felix", "Gustav", "Hugo"};
    static const char *const women[] = {"Alma", "Berta", "Cora", "Dora", "Edith", "Frida", "Greta", "Hanna"};
    static const char *const lastNames[] = {"Adler", "Berg", "Claus", "Dorn", "Eck", "Falk", "Graf", "Horn"};
    GeneratedFamily family;
    QList<Place *> towns;
    for (const char *name : {"Aldwick", "Brookfield", "Carnwood"}) {
        Place *town = context->createNewPlace();
        town->setPlace(QString::fromLatin1(name));
        towns << town;
    }
    // An empty last name asks for a random one. That is one more draw, so passing a name where
    // none was passed before shifts the later choices.
    auto newPerson = [&](int gender, int generation, const QString &lastName) {
        Person *person = context->createNewPerson();
        person->setGender(gender);
        person->setFirstName(
            QString::fromLatin1(gender == 0 ? men[random.bounded(8)] : women[random.bounded(8)]));
        person->setLastName(
            lastName.isEmpty() ? QString::fromLatin1(lastNames[random.bounded(8)]) : lastName);
        // Generations lie 27 years apart with a spread of eight years: generation 2 is born from
        // 1820 + 54 = 1874 to 1881.
        const int year = 1820 + generation * 27 + int(random.bounded(8));
        PersonEvent *born = person->createNewPersonEvent();
        born->setConclusionType(birth);
        born->setAssignedPlace(towns.at(random.bounded(3)));
        born->setDate(
            QStringLiteral("%1 %2 %3").arg(1 + random.bounded(28)).arg(QStringLiteral("MAY")).arg(year));
        // With six generations this holds for 0 to 3, so the two youngest get no death. The age at
        // death is 50 to 79.
        if (generation < generations - 2) {
            PersonEvent *died = person->createNewPersonEvent();
            died->setConclusionType(death);
            died->setDate(QString::number(year + 50 + int(random.bounded(30))));
        }
        return person;
    };
    QList<Person *> current;
    for (int i = 0; i < 4; ++i)
        current << newPerson(i % 2, 0, QString());
    family.generations << current;
    for (int generation = 1; generation < generations; ++generation) {
        QList<Person *> children;
        QList<Person *> singles = current;
        while (singles.size() >= 1) {
            Person *first = singles.takeFirst();
            Person *partner = nullptr;
            for (qsizetype i = 0; i < singles.size(); ++i) {
                if (singles[i]->gender() != first->gender()) {
                    partner = singles.takeAt(i);
                    break;
                }
            }
            // The outsider belongs to the parents' generation, one less than the index of the
            // children being made.
            if (!partner)
                partner = newPerson(1 - first->gender(), generation - 1, QString());
            Person *man = first->gender() == 0 ? first : partner;
            Person *woman = first->gender() == 0 ? partner : first;
            const int marriages = random.bounded(5) == 0 ? 2 : 1;
            for (int m = 0; m < marriages; ++m) {
                Family *couple = context->createNewFamily();
                couple->setMan(man);
                couple->setWoman(m == 0 ? woman : newPerson(1, generation - 1, QString()));
                FamilyEvent *married = couple->createNewFamilyEvent();
                married->setConclusionType(marriage);
                // In round 2 the first marriage falls in 1845 + 27 = 1872, a second one in 1878.
                // Listed men of that round are born from 1847 to 1854, so they first marry at 18
                // to 25.
                married->setDate(QStringLiteral("JUN %1").arg(1845 + (generation - 1) * 27 + m * 6));
                // Gives two to four children in rounds 1 and 2, one to three later. The limit of
                // 24 below counts the whole generation, so couples formed once it is reached stay
                // childless.
                const int count = 1 + int(random.bounded(3)) + (generation < 3 ? 1 : 0);
                for (int c = 0; c < count && children.size() < 24; ++c) {
                    Person *child = newPerson(int(random.bounded(2)), generation, man->lastName());
                    couple->addChildToFamily(child);
                    children << child;
                }
            }
        }
        if (generation == generations - 2 && children.size() >= 2) {
            // Cousins: two grandchildren of one couple through different children.
            auto grandparents = [](Person *person) {
                QList<Person *> all;
                for (Person *parent : person->allParents())
                    all << parent->allParents();
                return all;
            };
            Person *a = nullptr;
            Person *b = nullptr;
            for (Person *man : std::as_const(children)) {
                if (man->gender() != 0)
                    continue;
                for (Person *woman : std::as_const(children)) {
                    // Women with the same parent list as the man are passed over; after that one
                    // shared grandparent is enough.
                    if (woman->gender() != 1 || woman->allParents() == man->allParents())
                        continue;
                    bool shared = false;
                    for (Person *up : grandparents(woman))
                        shared = shared || grandparents(man).contains(up);
                    if (shared) {
                        a = man;
                        b = woman;
                        break;
                    }
                }
                if (a)
                    break;
            }
            if (a && b) {
                family.cousins = context->createNewFamily();
                family.cousins->setMan(a);
                family.cousins->setWoman(b);
                // Both leave the list that supplies the next round's singles, otherwise they would
                // be married off again.
                children.removeAll(a);
                children.removeAll(b);
                current = children;
                Person *start = newPerson(1, generation + 1, a->lastName());
                family.cousins->addChildToFamily(start);
                family.start = start;
                // The pair is put back for the record of its generation. The continue then skips
                // the append below, which would list that generation twice.
                family.generations << (QList<Person *>(children) << a << b);
                continue;
            }
        }
        family.generations << children;
        current = children;
    }
    if (!family.start)
        family.start = family.generations.last().value(0);
    context->setStartPerson(family.start);
    context->processPendingChanges();
    return family;
}
