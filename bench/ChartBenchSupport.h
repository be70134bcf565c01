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
