/*
 * Fills a ManagedObjectContext with persons, their events and families, one generation at a time.
 * A row of founders comes first; each later row consists of the children of couples paired from
 * the row before, and is shuffled before it is paired in turn. The rows are also returned, so that
 * a caller can pick persons by their depth in the tree. The standard conclusion types have to be
 * in the context before the first person is made, because the birth and death events refer to
 * them.
 */
#pragma once

// Generates a database of connected families for the tree benchmarks: founders marry, have one to
// five children each, the children marry within their generation, and so on until the database
// holds the asked number of persons. Everybody has a birth event, most a death event.
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QRandomGenerator>
#include <QVector>

namespace BenchFamilies {

// Row 0 holds the founders, row 1 their children, and so on. These are plain pointers to persons
// created by the context; the struct deletes nothing.
struct Generated
{
    QVector<QVector<Person *>> generations;
};

// The founders are made in full before personCount is first compared, so it limits only the
// descendants: asking for 100 with the default founders gives 2000 persons in a single row.
inline Generated generate(ManagedObjectContext *context, int personCount, int founders = 2000)
{
    // A fixed seed, so that repeated runs build the same tree.
    QRandomGenerator random(1871);
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    ConclusionType *birth = context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"));
    ConclusionType *death = context->findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Death"));
    static const char *const names[] = {
        "Anna", "Johann", "Maria", "Karl", "Elisabeth", "Erik", "Ingrid", "Lars"};
    static const char *const lastNames[] = {"Müller", "Andersson", "Smith", "García", "Rossi", "Novák"};
    int made = 0;
    const auto newPerson = [&](int gender, int generation) {
        Person *p = context->createNewPerson();
        // The bounds here and in the next line must equal the lengths of the two name arrays; a
        // larger bound would read past their end.
        p->setFirstName(QString::fromUtf8(names[random.bounded(8)]));
        p->setLastName(QString::fromUtf8(lastNames[random.bounded(6)]));
        p->setGender(gender);
        // Generation 3 is born from 1684 to 1695. With 28 years between rows and a spread of 12, a
        // parent is 17 to 39 years older than a child.
        const int year = 1600 + generation * 28 + random.bounded(12);
        PersonEvent *b = p->createNewPersonEvent();
        b->setConclusionType(birth);
        b->setDate(QString::number(year));
        // Values 0 to 69 out of 100 pass, so about 70 percent get a death event, 30 to 79 years
        // after birth.
        if (random.bounded(100) < 70) {
            PersonEvent *d = p->createNewPersonEvent();
            d->setConclusionType(death);
            d->setDate(QString::number(year + 30 + random.bounded(50)));
        }
        ++made;
        return p;
    };
    Generated result;
    context->beginBulkChanges();
    QVector<Person *> current;
    // Genders alternate between 0 and 1, so 2000 founders make exactly 1000 couples.
    for (int i = 0; i < founders; ++i)
        current.append(newPerson(i % 2, 0));
    result.generations.append(current);
    // Also ends when a row is empty, which happens if the row before had persons of only one
    // gender and so no couple.
    for (int generation = 1; made < personCount && !current.isEmpty(); ++generation) {
        QVector<Person *> men, women, next;
        for (Person *p : std::as_const(current))
            (p->gender() == 0 ? men : women).append(p);
        // Pairs by position; the surplus of the larger group stays unmarried. Both this loop and
        // the one over the children check the count, so the last family may get fewer children
        // than drawn.
        for (int i = 0; i < men.size() && i < women.size() && made < personCount; ++i) {
            Family *f = context->createNewFamily();
            f->setMan(men[i]);
            f->setWoman(women[i]);
            for (int c = 1 + random.bounded(5); c > 0 && made < personCount; --c) {
                Person *child = newPerson(random.bounded(2), generation);
                f->addChildToFamily(child);
                next.append(child);
            }
        }
        // Shuffle, so cousins marry now and then rather than never.
        for (int i = int(next.size()) - 1; i > 0; --i)
            std::swap(next[i], next[random.bounded(i + 1)]);
        // May append an empty row as the last one, when no couple could be formed.
        result.generations.append(next);
        current = next;
    }
    context->endBulkChanges();
    return result;
}

} // namespace BenchFamilies
