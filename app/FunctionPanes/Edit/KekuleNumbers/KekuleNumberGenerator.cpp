#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

KekuleNumberGenerator::KekuleNumberGenerator(ManagedObjectContext *context)
    : m_context(context)
{
}

int KekuleNumberGenerator::resetKekuleNumbers()
{
    if (!m_context)
        return 0;
    int cleared = 0;
    for (Person *person : m_context->allPersonsInContext()) {
        if (!person->hasKekule())
            continue;
        person->clearKekule();
        ++cleared;
    }
    return cleared;
}
