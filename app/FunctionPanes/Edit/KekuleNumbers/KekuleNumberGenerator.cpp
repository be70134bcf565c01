#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"

#include "KinweaveCore/Kinship/AncestorNumbering.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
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

QList<Person *> KekuleNumberGenerator::numberedPersons() const
{
    QList<Person *> persons;
    if (!m_context)
        return persons;
    // Only the numbered persons, not every person of the database; asking each person directly is
    // much quicker than evaluating a predicate on every one of them.
    for (Person *person : m_context->allPersonsInContext())
        if (person->isAlive() && person->hasKekule())
            persons.append(person);
    return persons;
}

int KekuleNumberGenerator::resetKekuleNumbers()
{
    if (!m_context || m_context->isReadOnly())
        return 0;
    UndoStep step(m_context);
    const QList<Person *> numbered = numberedPersons();
    for (Person *person : numbered)
        person->clearKekule();
    return int(numbered.size());
}

void KekuleNumberGenerator::runRequest(bool clearFirst, const std::function<void()> &numbering)
{
    if (!m_context || m_context->isReadOnly())
        return;
    if (m_inRequest) {
        numbering();
        return;
    }
    UndoStep step(m_context);
    // The numbers are worked out first and written after: a person who keeps the number it had is
    // not touched, so numbering again changes nothing and the step of undo holds only real changes.
    m_inRequest = true;
    m_numbers.clear();
    const QList<Person *> numbered = numberedPersons();
    if (!clearFirst)
        for (Person *person : numbered)
            m_numbers.insert(person, person->kekule());
    numbering();
    m_inRequest = false;
    if (clearFirst)
        for (Person *person : numbered)
            if (!m_numbers.contains(person))
                person->clearKekule();
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        if (!it.key()->hasKekule() || it.key()->kekule() != it.value())
            it.key()->setKekule(it.value());
    m_numbers.clear();
}

void KekuleNumberGenerator::generateKekuleNumberForPerson(Person *person)
{
    runRequest(true, [this, person] {
        if (!person || !person->isAlive() || person->managedObjectContext() != m_context)
            return;
        m_numbers.insert(person, 1);
        AncestorNumbering::addAncestorsOfPerson(person, 1, m_numbers);
    });
}

void KekuleNumberGenerator::generateKekuleNumberForFamily(Family *family, qint64 startKekuleNumber)
{
    if (!family || startKekuleNumber <= 0 || startKekuleNumber > largestNumberWithParents)
        return;
    runRequest(false, [this, family, startKekuleNumber] {
        AncestorNumbering::addParentsOfFamily(family, startKekuleNumber, m_numbers);
    });
}

void KekuleNumberGenerator::traverseFamiliesForPerson(Person *person, qint64 startNumber)
{
    if (!person)
        return;
    runRequest(false, [this, person, startNumber] {
        AncestorNumbering::addAncestorsOfPerson(person, startNumber, m_numbers);
    });
}
