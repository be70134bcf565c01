#pragma once

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

// Small trees for report tests: a person with life data given as GEDCOM-style date texts and place
// names, each left out when empty.
inline ConclusionType *conclusionTypeNamed(ManagedObjectContext &context, const char *identifier)
{
    return context.findConclusionTypeForIdentifier(QString::fromLatin1(identifier));
}

inline Person *makePerson(ManagedObjectContext &context, const char *first, const char *last, Gender gender,
    const char *born, const char *bornIn, const char *died, const char *diedIn = "")
{
    Person *made = context.createNewPerson();
    made->setFirstName(QString::fromUtf8(first));
    made->setLastName(QString::fromUtf8(last));
    made->setGender(int(gender));
    if (*born)
        made->setBirthDate(QString::fromLatin1(born));
    if (*bornIn)
        made->setBirthPlace(QString::fromLatin1(bornIn));
    if (*died)
        made->setDeathDate(QString::fromLatin1(died));
    if (*diedIn)
        made->setDeathPlace(QString::fromLatin1(diedIn));
    return made;
}
