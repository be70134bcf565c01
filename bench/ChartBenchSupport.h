#pragma once

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QList>

// Makes the families of a full pedigree in ancestor numbering: pedigree[n]'s father is
// pedigree[2n], the mother pedigree[2n + 1] (index 0 unused). Answers the root, pedigree[1].
inline Person *joinIntoPedigree(ManagedObjectContext *context, const QList<Person *> &pedigree)
{
    const int count = int(pedigree.size()) - 1;
    for (int n = 1; 2 * n + 1 <= count; ++n) {
        Family *family = context->createNewFamily();
        family->setMan(pedigree[2 * n]);
        family->setWoman(pedigree[2 * n + 1]);
        family->addChildToFamily(pedigree[n]);
    }
    context->processPendingChanges();
    return pedigree.value(1);
}

// Joins persons without parents into a full pedigree of that many generations; answers its root.
inline Person *addFullPedigree(ManagedObjectContext *context, int generations)
{
    QList<Person *> men;
    QList<Person *> women;
    for (Person *person : context->allPersonsInContext()) {
        if (!person->familiesWithPersonAsChild().isEmpty())
            continue;
        (person->gender() == 0 ? men : women).append(person);
    }
    const int count = (1 << generations) - 1;
    // In ancestor numbering: n's father is 2n, the mother 2n + 1.
    QList<Person *> pedigree(count + 1, nullptr);
    for (int n = 1; n <= count; ++n)
        pedigree[n] = (n % 2 == 0 || n == 1) ? men.takeLast() : women.takeLast();
    return joinIntoPedigree(context, pedigree);
}
