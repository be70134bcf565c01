/*
 * Most methods here are thin wrappers that pass an entity name or record class to the context's
 * generic calls for inserting, deleting, counting and listing, and cast the result to the record
 * class. More happens where new citations and user-made conclusion types get their first values,
 * where a person's removal takes emptied families along, and where the start person is moved.
 * Conclusion type lists come from allConclusionTypesWithEntityName and are then narrowed by
 * enabledOnly or turned into identifiers by placeholderIdentifiers. The lists handed out hold
 * pointers to the context's own objects, not copies.
 */
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "platform/UserDefaults.h"

#include <algorithm>

// The genealogical records of a context: creating, removing, counting and finding them. The engine
// (ManagedObjectContext.cpp) knows no entity; these operations are the context's vocabulary for the
// records the application works with.

// Records ----------------------------------------------------------------------------------------

Person *ManagedObjectContext::createNewPerson()
{
    return insertNew<Person>();
}

Family *ManagedObjectContext::createNewFamily()
{
    return insertNew<Family>();
}

Place *ManagedObjectContext::createNewPlace()
{
    return insertNew<Place>();
}

Source *ManagedObjectContext::createNewSource()
{
    return insertNew<Source>();
}

ToDo *ManagedObjectContext::createNewToDo()
{
    return insertNew<ToDo>();
}

SourceRepository *ManagedObjectContext::createNewSourceRepository()
{
    return insertNew<SourceRepository>();
}

SourceRelation *ManagedObjectContext::createNewSourceRelation()
{
    auto *relation = insertNew<SourceRelation>();
    if (!relation)
        return nullptr;
    // New citations start with the certainty the user chose as default.
    auto *defaults = UserDefaults::standardUserDefaults();
    // The defaults are read once, at creation, and stored in the record, so a later change of
    // preference leaves existing citations as they were.
    relation->setQualitySource(
        int(defaults->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationQualityKey))));
    relation->setQualityInformation(
        int(defaults->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationInformationKey))));
    relation->setQualityEvidence(
        int(defaults->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationEvidenceKey))));
    return relation;
}

namespace {
// Shared by the three addNew...Conclusion methods: entity picks the kind of type, prefix marks its
// identifier. The user-created flag has to be set here, since removeConclusionType refuses to
// delete a type without it.
ConclusionType *newUserType(ManagedObjectContext *context, const QString &entity, const QString &prefix)
{
    auto *type = context->insertNew<ConclusionType>(entity);
    if (!type)
        return nullptr;
    type->setIsUserCreated(true);
    // Id128 writes the UUID as 32 hex digits without braces or hyphens, so a person fact gets
    // "_PersonFact_User_" followed by 32 digits. A fresh UUID per call keeps identifiers apart,
    // which findConclusionTypeForIdentifier needs because it stops at the first match.
    type->setIdentifier(prefix + QUuid::createUuid().toString(QUuid::Id128));
    type->setNaturalSortingOrder(ConclusionType::userTypeNaturalSortingOrder);
    return type;
}
} // namespace

ConclusionType *ManagedObjectContext::addNewPersonEventConclusion()
{
    return newUserType(
        this, QStringLiteral("ConclusionPersonEventType"), QStringLiteral("_PersonEvent_User_"));
}

ConclusionType *ManagedObjectContext::addNewFamilyEventConclusion()
{
    return newUserType(
        this, QStringLiteral("ConclusionFamilyEventType"), QStringLiteral("_FamilyEvent_User_"));
}

ConclusionType *ManagedObjectContext::addNewPersonFactConclusion()
{
    return newUserType(this, QStringLiteral("ConclusionPersonFactType"), QStringLiteral("_PersonFact_User_"));
}

// With removeEmptyFamilies set, families left with no man, no woman and no child relation go too:
// a childless family with only this man is deleted, one that still has a woman stays. A null or
// already deleted person changes nothing.
void ManagedObjectContext::removePerson(Person *person, bool removeEmptyFamilies)
{
    if (!person || person->isDeleted())
        return;
    // Fetched before deleteObject, because the loop below still needs the families once the person
    // is gone.
    const QList<Family *> families = person->familiesWithPerson();
    deleteObject(person);
    if (!removeEmptyFamilies)
        return;
    for (Family *family : families) {
        // The test relies on deleteObject having taken the person out of man() and woman().
        // isDeleted() is asked first so that a family already gone is neither inspected nor
        // deleted again.
        if (!family->isDeleted() && !family->man() && !family->woman() && family->childRelations().isEmpty())
            deleteObject(family);
    }
}

// Unlike removePerson, no tidying of related records is done here; that is left to deleteObject.
void ManagedObjectContext::removeFamily(Family *family)
{
    deleteObject(family);
}

void ManagedObjectContext::removePlace(Place *place)
{
    deleteObject(place);
}

void ManagedObjectContext::removeSource(Source *source)
{
    deleteObject(source);
}

void ManagedObjectContext::removeToDo(ToDo *toDo)
{
    deleteObject(toDo);
}

void ManagedObjectContext::removeSourceRelation(SourceRelation *relation)
{
    deleteObject(relation);
}

void ManagedObjectContext::removeSourceRepository(SourceRepository *repository)
{
    deleteObject(repository);
}

// Types not created by the user are left in place without any report, as is a null argument.
void ManagedObjectContext::removeConclusionType(ConclusionType *type)
{
    if (type && type->isUserCreated())
        deleteObject(type);
}

void ManagedObjectContext::removeAllLabels()
{
    for (ManagedObject *label : objectsOfEntity(QStringLiteral("Label")))
        deleteObject(label);
}

// Existing labels are not looked for, so a second call adds all seven again. A failed insert ends
// the loop and keeps the labels made so far.
void ManagedObjectContext::addStandardLabels()
{
    // A small set of coloured labels a new database starts with.
    static const struct
    {
        const char *title;
        const char *color;
    } standard[] = {{"Red", "#E5484D"}, {"Orange", "#F76B15"}, {"Yellow", "#FFC53D"}, {"Green", "#46A758"},
        {"Blue", "#0090FF"}, {"Purple", "#8E4EC6"}, {"Gray", "#8B8D98"}};
    for (const auto &s : standard) {
        auto *label = insertNew<Label>();
        if (!label)
            return;
        label->setTitle(QString::fromUtf8(s.title));
        label->setColorString(QString::fromUtf8(s.color));
    }
}

int ManagedObjectContext::personCountInContext() const
{
    return countForEntity(QStringLiteral("Person"));
}

int ManagedObjectContext::familyCountInContext() const
{
    return countForEntity(QStringLiteral("Family"));
}

int ManagedObjectContext::placeCountInContext() const
{
    return countForEntity(QStringLiteral("Place"));
}

int ManagedObjectContext::sourceCountInContext() const
{
    return countForEntity(QStringLiteral("Source"));
}

int ManagedObjectContext::toDoCountInContext() const
{
    return countForEntity(QStringLiteral("ToDo"));
}

// Makes no promise about which person is returned; a null from anyObjectOfEntity stays null
// through the cast.
Person *ManagedObjectContext::anyPersonInContext() const
{
    return static_cast<Person *>(anyObjectOfEntity(QStringLiteral("Person")));
}

Family *ManagedObjectContext::anyFamilyInContext() const
{
    return static_cast<Family *>(anyObjectOfEntity(QStringLiteral("Family")));
}

Place *ManagedObjectContext::anyPlaceInContext() const
{
    return static_cast<Place *>(anyObjectOfEntity(QStringLiteral("Place")));
}

Source *ManagedObjectContext::anySourceInContext() const
{
    return static_cast<Source *>(anyObjectOfEntity(QStringLiteral("Source")));
}

ToDo *ManagedObjectContext::anyToDoInContext() const
{
    return static_cast<ToDo *>(anyObjectOfEntity(QStringLiteral("ToDo")));
}

QList<Person *> ManagedObjectContext::allPersonsInContext() const
{
    return objectsOfEntityAs<Person>(QStringLiteral("Person"));
}

QList<Family *> ManagedObjectContext::allFamiliesInContext() const
{
    return objectsOfEntityAs<Family>(QStringLiteral("Family"));
}

QList<ToDo *> ManagedObjectContext::allToDosInContext() const
{
    return objectsOfEntityAs<ToDo>(QStringLiteral("ToDo"));
}

QList<Label *> ManagedObjectContext::allLabelsInContext() const
{
    QList<Label *> labels = objectsOfEntityAs<Label>(QStringLiteral("Label"));
    // Orders titles by the rules of the user's locale rather than by code point. std::sort is not
    // stable, so labels with equal titles may come out in either order.
    std::sort(labels.begin(), labels.end(),
        [](Label *a, Label *b) { return QString::localeAwareCompare(a->title(), b->title()) < 0; });
    return labels;
}

QList<SourceRepository *> ManagedObjectContext::allSourceRepositoriesInContext() const
{
    QList<SourceRepository *> repositories =
        objectsOfEntityAs<SourceRepository>(QStringLiteral("SourceRepository"));
    std::sort(repositories.begin(), repositories.end(), [](SourceRepository *a, SourceRepository *b) {
        return QString::localeAwareCompare(a->name(), b->name()) < 0;
    });
    return repositories;
}

// Both roles must match exactly, and null stands for an empty role: (A, null) finds only families
// where A is the man and there is no woman. With both null, the result is the families that have
// neither.
QList<Family *> ManagedObjectContext::allFamiliesWithManAndWoman(Person *man, Person *woman) const
{
    QList<Family *> result;
    // Starts from the shortest list at hand and scans all families only when both arguments are
    // null. The loop must still check both roles, since a man's families can include other women.
    const QList<Family *> candidates =
        man ? man->familiesAsMan() : (woman ? woman->familiesAsWoman() : allFamiliesInContext());
    for (Family *f : candidates) {
        if (f->man() == man && f->woman() == woman)
            result.append(f);
    }
    return result;
}

Person *ManagedObjectContext::personForFamilySearchID(const QString &familySearchID) const
{
    // Without this check an empty ID would match the first person who has none.
    if (familySearchID.isEmpty())
        return nullptr;
    // The model must define the Person entity, as the lookup result is dereferenced directly. The
    // scan is linear and compares IDs exactly, including case.
    for (ManagedObject *o :
        m_objectsByEntity[size_t(m_model.entity(QStringLiteral("Person"))->concreteIndex())]) {
        auto *p = static_cast<Person *>(o);
        if (p->familySearchID() == familySearchID)
            return p;
    }
    return nullptr;
}

// A person counts as pinned when the stored FamilySearch ID is not empty.
QList<Person *> ManagedObjectContext::allPersonsPinnedOnFamilySearch() const
{
    QList<Person *> result;
    for (Person *p : allPersonsInContext()) {
        if (!p->familySearchID().isEmpty())
            result.append(p);
    }
    return result;
}

// Returns the first flagged person, or null if there is none; setStartPerson is what keeps the
// flag on one person at a time.
Person *ManagedObjectContext::startPerson() const
{
    for (ManagedObject *o :
        m_objectsByEntity[size_t(m_model.entity(QStringLiteral("Person"))->concreteIndex())]) {
        auto *p = static_cast<Person *>(o);
        if (p->isStartPerson())
            return p;
    }
    return nullptr;
}

// Clears the flag on everyone else before setting it, so at most one person carries it afterwards.
// Passing null just clears it.
void ManagedObjectContext::setStartPerson(Person *person)
{
    const QString key = QStringLiteral("isStartPerson");
    for (Person *p : allPersonsInContext()) {
        // Only persons that carry the flag are written to, so the others see no attribute change.
        // The new start person is skipped to avoid switching the flag off and on again.
        if (p != person && p->isStartPerson())
            p->setAttributeValue(key, false);
    }
    if (person)
        person->setAttributeValue(key, true);
}

// Compares exactly, including case, and answers the first match or null. An empty identifier is
// compared like any other here.
ConclusionType *ManagedObjectContext::findConclusionTypeForIdentifier(const QString &identifier) const
{
    for (ManagedObject *o : objectsOfEntity(QStringLiteral("ConclusionType"))) {
        auto *type = static_cast<ConclusionType *>(o);
        if (type->identifier() == identifier)
            return type;
    }
    return nullptr;
}

// entityName has to name an entity whose objects are conclusion types, because the elements are
// handed out as ConclusionType pointers.
QList<ConclusionType *> ManagedObjectContext::allConclusionTypesWithEntityName(
    const QString &entityName) const
{
    return objectsOfEntityAs<ConclusionType>(entityName);
}

// Returns a list because several types may share one tag. Case is ignored, so "birt" finds "BIRT";
// an empty tag finds the types that have none.
QList<ConclusionType *> ManagedObjectContext::allConclusionTypesForGEDCOMTag(const QString &tag) const
{
    QList<ConclusionType *> result;
    for (ConclusionType *type : objectsOfEntityAs<ConclusionType>(QStringLiteral("ConclusionType"))) {
        if (type->gedcomTag().compare(tag, Qt::CaseInsensitive) == 0)
            result.append(type);
    }
    return result;
}

// The entity name must stay the same as in addNewPersonEventConclusion, or newly added user types
// would not show up here. The family event and person fact pairs depend on each other likewise.
QList<ConclusionType *> ManagedObjectContext::allPersonEventConclusionTypes() const
{
    return allConclusionTypesWithEntityName(QStringLiteral("ConclusionPersonEventType"));
}

QList<ConclusionType *> ManagedObjectContext::allFamilyEventConclusionTypes() const
{
    return allConclusionTypesWithEntityName(QStringLiteral("ConclusionFamilyEventType"));
}

QList<ConclusionType *> ManagedObjectContext::allPersonFactConclusionTypes() const
{
    return allConclusionTypesWithEntityName(QStringLiteral("ConclusionPersonFactType"));
}

namespace {
// Builds a new list in the order of the given one; no sorting by natural order takes place.
QList<ConclusionType *> enabledOnly(const QList<ConclusionType *> &types)
{
    QList<ConclusionType *> result;
    for (ConclusionType *t : types) {
        if (t->isEnabled())
            result.append(t);
    }
    return result;
}
} // namespace

namespace {
// The identifiers of the flagged types, in their natural order (then by identifier), so that every
// list walks them alike.
QStringList placeholderIdentifiers(const QList<ConclusionType *> &types)
{
    QList<ConclusionType *> flagged;
    for (ConclusionType *type : types) {
        // A type without an identifier is left out, since the result could not refer to it.
        if (type->showAsPlaceholder() && !type->identifier().isEmpty())
            flagged.append(type);
    }
    // Types given as (20, "b"), (10, "z"), (20, "a") come out as "z", "a", "b": the lower order
    // wins first, and the identifier settles the tie at 20.
    std::sort(flagged.begin(), flagged.end(), [](const ConclusionType *a, const ConclusionType *b) {
        if (a->naturalSortingOrder() != b->naturalSortingOrder())
            return a->naturalSortingOrder() < b->naturalSortingOrder();
        return a->identifier() < b->identifier();
    });
    QStringList identifiers;
    for (const ConclusionType *type : std::as_const(flagged)) {
        // Where types share an identifier, only the first is kept, so it takes the place of the
        // lowest sorting order.
        if (!identifiers.contains(type->identifier()))
            identifiers.append(type->identifier());
    }
    return identifiers;
}
} // namespace

// Starts from all types, not the enabled ones, so a disabled type flagged as placeholder is still
// listed.
QStringList
ManagedObjectContext::allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers() const
{
    return placeholderIdentifiers(allPersonEventConclusionTypes());
}

QStringList
ManagedObjectContext::allFamilyEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers() const
{
    return placeholderIdentifiers(allFamilyEventConclusionTypes());
}

QStringList
ManagedObjectContext::allPersonFactConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers() const
{
    return placeholderIdentifiers(allPersonFactConclusionTypes());
}

QList<ConclusionType *> ManagedObjectContext::allEnabledPersonEventConclusionTypes() const
{
    return enabledOnly(allPersonEventConclusionTypes());
}

QList<ConclusionType *> ManagedObjectContext::allEnabledFamilyEventConclusionTypes() const
{
    return enabledOnly(allFamilyEventConclusionTypes());
}
