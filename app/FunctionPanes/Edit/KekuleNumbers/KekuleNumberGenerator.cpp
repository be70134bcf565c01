#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/FetchRequest.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

namespace {
// The request's changes are one step of undo, also when the caller makes them in one go.
class UndoStep
{
public:
    explicit UndoStep(ManagedObjectContext *context)
        : m_undo(context ? context->undoManager() : nullptr)
    {
        if (m_undo)
            m_undo->beginUndoGrouping();
    }
    ~UndoStep()
    {
        if (m_undo)
            m_undo->endUndoGrouping();
    }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    UndoManager *m_undo;
};
} // namespace

KekuleNumberGenerator::KekuleNumberGenerator(ManagedObjectContext *context)
    : m_context(context)
{
}

int KekuleNumberGenerator::clearNumbers()
{
    if (!m_context)
        return 0;
    // Only the numbered persons, not every person of the database.
    FetchRequest request(QStringLiteral("Person"));
    request.predicate = Predicate::predicateWithFormat(QStringLiteral("kekule != NULL"));
    QString error;
    const QList<ManagedObject *> numbered = m_context->executeFetchRequest(request, &error);
    int cleared = 0;
    for (ManagedObject *object : numbered) {
        auto *person = dynamic_cast<Person *>(object);
        if (!person || !person->hasKekule())
            continue;
        person->clearKekule();
        ++cleared;
    }
    return cleared;
}

int KekuleNumberGenerator::resetKekuleNumbers()
{
    if (!m_context || m_context->isReadOnly())
        return 0;
    UndoStep step(m_context);
    return clearNumbers();
}

void KekuleNumberGenerator::generateKekuleNumberForPerson(Person *person)
{
    if (!m_context || m_context->isReadOnly())
        return;
    UndoStep step(m_context);
    clearNumbers();
    if (!person || !person->isAlive() || person->managedObjectContext() != m_context)
        return;
    person->setKekule(1);
    traverseFamiliesForPerson(person, 1);
}

void KekuleNumberGenerator::generateKekuleNumberForFamily(Family *family, qint64 startKekuleNumber)
{
    if (!family || startKekuleNumber <= 0 || startKekuleNumber > largestNumberWithParents)
        return;
    const qint64 fatherNumber = startKekuleNumber * 2;
    // The father's whole line comes first; only then is the mother looked at, so a woman reached
    // through his line keeps that number.
    if (Person *father = family->man(); father && !father->hasKekule()) {
        father->setKekule(fatherNumber);
        traverseFamiliesForPerson(father, fatherNumber);
    }
    if (Person *mother = family->woman(); mother && !mother->hasKekule()) {
        mother->setKekule(fatherNumber + 1);
        traverseFamiliesForPerson(mother, fatherNumber + 1);
    }
}

void KekuleNumberGenerator::traverseFamiliesForPerson(Person *person, qint64 startNumber)
{
    if (!person)
        return;
    for (Family *family : person->familiesWithPersonAsChild())
        generateKekuleNumberForFamily(family, startNumber);
}
