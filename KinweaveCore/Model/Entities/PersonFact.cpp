/*
 * Models a fact about a person as a free text value with a conclusion type, and derives a one-line
 * description and an emptiness test from them. Both results are also registered as derived keys,
 * whose dependency lists must follow what the two methods read.
 */
#include "KinweaveCore/Model/Entities/PersonFact.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"

KW_MANAGED_OBJECT_CLASS(PersonFact)

Person *PersonFact::person() const
{
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void PersonFact::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

ConclusionType *PersonFact::conclusionType() const
{
    return static_cast<ConclusionType *>(toOne(KW_RELATIONSHIP_INDEX("conclusionType")));
}

void PersonFact::setConclusionType(ConclusionType *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("conclusionType"), value);
}

QString PersonFact::objectDescription() const
{
    const ConclusionType *type = conclusionType();
    const QString name = type ? type->localizedTypeNameStringForDisplay() : QString();
    const QString text = value();
    // With one part missing the other stands alone, without the colon: type "Occupation" and no
    // value gives "Occupation", and a value without a type gives just the value. With both missing
    // the result is empty.
    if (name.isEmpty() || text.isEmpty())
        return name.isEmpty() ? text : name;
    return name + QStringLiteral(": ") + text;
}

bool PersonFact::isEmpty() const
{
    // Type and person don't count, so a fact that only has a type is still empty. The value isn't
    // trimmed, so a single space makes it non-empty.
    return value().isEmpty() && !hasNote() && !hasMedia() && !hasSources() && labelRelations().isEmpty()
        && toDoRelations().isEmpty();
}

void PersonFact::registerDerivedKeys()
{
    // Each key listed here stands for one of the tests in isEmpty(); a new test there needs its
    // key here too.
    ManagedObjectModel::registerDerivedKey(entityNameOfClass(), QStringLiteral("isEmpty"),
        [](const ManagedObject *o) { return QVariant(static_cast<const PersonFact *>(o)->isEmpty()); },
        {QStringLiteral("value"), QStringLiteral("notes"), QStringLiteral("sourceRelations"),
            QStringLiteral("mediaRelations"), QStringLiteral("labelRelations"),
            QStringLiteral("toDoRelations")});
    ManagedObjectModel::registerDerivedKey(entityNameOfClass(), QStringLiteral("objectDescription"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const PersonFact *>(o)->objectDescription());
        },
        {QStringLiteral("value"), QStringLiteral("conclusionType")});
}
