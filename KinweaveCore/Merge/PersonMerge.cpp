/*
 * Joins person 2 into person 1 inside one undo grouping. The constructor picks a default side for
 * each part, callers may change it, and merge() then writes the chosen values, keeps names that
 * lost something as additional names and hangs person 2's records onto person 1. joinFamilies()
 * does the same for places in families. Person 2 is removed last, because its values and relations
 * are read right up to that point.
 */
#include "KinweaveCore/Merge/PersonMerge.h"

#include "KinweaveCore/Merge/FamilyMerge.h"
#include "KinweaveCore/Merge/RecordContentsMove.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

namespace {
constexpr int unknownGender = 2;

// Gives each part as text, the gender as its decimal number, so that choosing, comparing and
// copying work the same way for all parts. setValue is its inverse.
QString nameValue(const Person *person, PersonMerge::Part part)
{
    using P = PersonMerge::Part;
    switch (part) {
    case P::NamePrefix:
        return person->namePrefix();
    case P::FirstName:
        return person->firstName();
    case P::NameMiddle:
        return person->nameMiddle();
    case P::LastName:
        return person->lastName();
    case P::NameSuffix:
        return person->nameSuffix();
    case P::MarriedName:
        return person->marriedName();
    case P::Gender:
        return QString::number(person->gender());
    }
    // Reached only by a value outside the enum; without a default label a compiler can warn when a
    // new part is not handled above.
    return QString();
}

void setValue(Person *person, PersonMerge::Part part, const QString &value)
{
    using P = PersonMerge::Part;
    switch (part) {
    case P::NamePrefix:
        person->setNamePrefix(value);
        break;
    case P::FirstName:
        person->setFirstName(value);
        break;
    case P::NameMiddle:
        person->setNameMiddle(value);
        break;
    case P::LastName:
        person->setLastName(value);
        break;
    case P::NameSuffix:
        person->setNameSuffix(value);
        break;
    case P::MarriedName:
        person->setMarriedName(value);
        break;
    case P::Gender:
        // Text that is not a number would become gender 0, so the value has to come from
        // nameValue.
        person->setGender(value.toInt());
        break;
    }
}

// A name of nothing but blanks counts as empty. A null text for the gender does not, since it
// converts to 0 and not to unknownGender; the constructor therefore checks both persons for null
// first.
bool isEmptyValue(PersonMerge::Part part, const QString &value)
{
    return part == PersonMerge::Part::Gender ? value.toInt() == unknownGender : value.trimmed().isEmpty();
}

// The other partner of person in family.
Person *partnerIn(const Family *family, const Person *person)
{
    // Null when the other place is vacant. The person has to be one of the two partners: for
    // anyone else this returns the man.
    return family->man() == person ? family->woman() : family->man();
}
} // namespace

// Either person may be null here: each choice is then Person1, and merge() refuses. Example:
// genders 2 and 1 give Side::Person2, while 1 and 0 give Side::Person1, as both are known.
PersonMerge::PersonMerge(Person *person1, Person *person2)
    : m_person1(person1)
    , m_person2(person2)
{
    for (Part part : parts()) {
        // What only person 2 knows stays: an unknown gender never wins over a known one.
        const bool takeSecond = person1 && person2 && isEmptyValue(part, valueOf(person1, part))
            && !isEmptyValue(part, valueOf(person2, part));
        m_choices[int(part)] = takeSecond ? Side::Person2 : Side::Person1;
    }
}

QList<PersonMerge::Part> PersonMerge::parts()
{
    // Each Part has to be listed: the constructor fills m_choices from this list, and a part left
    // out would keep an uninitialised choice. A new part also needs a larger m_choices.
    return {Part::NamePrefix, Part::FirstName, Part::NameMiddle, Part::LastName, Part::NameSuffix,
        Part::MarriedName, Part::Gender};
}

QString PersonMerge::keyOfPart(Part part)
{
    // Indexed by the enum's number, so the order must be that of Part.
    static const char *const keys[] = {
        "namePrefix", "firstName", "nameMiddle", "lastName", "nameSuffix", "marriedName", "gender"};
    return QLatin1String(keys[int(part)]);
}

QString PersonMerge::valueOf(const Person *person, Part part)
{
    return person ? nameValue(person, part) : QString();
}

// Needs both persons alive and person 2 not yet removed, which merge() ensures. Partner roles move
// first, so that the search for families of one couple sees those taken over as well.
void PersonMerge::joinFamilies()
{
    Person *kept = m_person1;
    Person *gone = m_person2;
    // Places as a partner: person 1 takes person 2's role.
    for (Family *family : gone->familiesWithPersonAsParent()) {
        const bool asMan = family->man() == gone;
        Person *partner = partnerIn(family, gone);
        if (partner == kept) {
            // The two were entered as each other's partner: the family keeps the one person.
            if (asMan)
                family->setMan(nullptr);
            else
                family->setWoman(nullptr);
            // Putting the kept person in here as well would make them their own partner.
            continue;
        }
        if (asMan)
            family->setMan(kept);
        else
            family->setWoman(kept);
    }
    // Two families of one couple are one family now.
    QList<Family *> families = kept->familiesWithPersonAsParent();
    // Compares each pair once. With three families of one couple, the second and then the third go
    // into the first.
    for (int i = 0; i < families.size(); ++i) {
        for (int j = i + 1; j < families.size(); ++j) {
            Family *a = families.at(i);
            Family *b = families.at(j);
            // The list was read before the loop, so it can still name a family that an earlier
            // round merged away.
            if (!a->isAlive() || !b->isAlive())
                continue;
            Person *partnerA = partnerIn(a, kept);
            // Two families without a known partner stay apart, since nothing shows they are the
            // same couple.
            if (partnerA && partnerA == partnerIn(b, kept))
                FamilyMerge::mergeFamilyIntoFamily(b, a);
        }
    }
    // Places as a child: a family that has both keeps person 1's relation.
    const QList<Family *> asChild = kept->familiesWithPersonAsChild();
    for (ChildRelation *relation : gone->childRelations()) {
        // Moving this relation too would list the kept person twice as a child of one family. A
        // relation without a family is simply moved.
        if (relation->family() && asChild.contains(relation->family()))
            relation->family()->managedObjectContext()->deleteObject(relation);
        else
            relation->setChild(kept);
    }
}

bool PersonMerge::merge()
{
    Person *kept = m_person1;
    Person *gone = m_person2;
    // All checks come before the undo grouping opens, so a refusal leaves nothing to close or roll
    // back.
    if (!kept || !gone || kept == gone || !kept->isAlive() || !gone->isAlive())
        return false;
    ManagedObjectContext *context = kept->managedObjectContext();
    if (!context || gone->managedObjectContext() != context)
        return false;
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();

    // The name that does not stay becomes an additional name of the person that stays.
    const auto nameOf = [](const Person *person) {
        return QStringList {person->namePrefix(), person->firstName(), person->nameMiddle(),
            person->lastName(), person->nameSuffix()};
    };
    // Both names are copied before any part is written, because setValue overwrites the kept
    // person's.
    const QStringList before1 = nameOf(kept);
    const QStringList before2 = nameOf(gone);
    for (Part part : parts()) {
        if (choice(part) == Side::Person2)
            setValue(kept, part, valueOf(gone, part));
    }
    const QStringList after = nameOf(kept);
    for (const QStringList *name : {&before1, &before2}) {
        // Only a name that lost a part it had: one that gained a part is not another name.
        bool lost = false;
        // Example: "Anna Berg" and "Anne Maria Berg" become "Anna Maria Berg" by default. The
        // first only gained a middle name and is not stored; the second lost "Anne" and is stored
        // whole.
        for (qsizetype i = 0; i < name->size(); ++i)
            lost = lost || (!name->at(i).trimmed().isEmpty() && name->at(i) != after.at(i));
        if (!lost)
            continue;
        AdditionalName *additional = kept->addAdditionName();
        additional->setNamePrefix(name->at(0));
        additional->setFirstName(name->at(1));
        additional->setNameMiddle(name->at(2));
        additional->setLastName(name->at(3));
        additional->setNameSuffix(name->at(4));
    }
    // The married name is not among the five parts compared above, so it is handled here, against
    // the value that person 1 has after the choices were applied.
    if (!gone->marriedName().isEmpty() && gone->marriedName() != kept->marriedName()) {
        AdditionalName *married = kept->addAdditionName();
        married->setLastName(gone->marriedName());
    }

    joinFamilies();
    for (PersonEvent *event : gone->events())
        event->setPerson(kept);
    for (PersonFact *fact : gone->facts())
        fact->setPerson(kept);
    for (AdditionalName *name : gone->additionalNames())
        name->setPerson(kept);
    // A person can stand at either end of an associate relation, so both directions are moved.
    for (AssociateRelation *associate : gone->associateRelations())
        associate->setAssociatedContainer(kept);
    for (AssociateRelation *associate : gone->targetAssociateRelations())
        associate->setAssociatedPerson(kept);
    for (BookPersonSection *section : gone->bookPersonSections())
        section->setPerson(kept);
    for (BookBaseObjectReportGenerator *entry : gone->bookReportGeneratorEntries())
        entry->setBaseObject(kept);
    RecordContentsMove::moveAll(gone, kept);
    // Either person's mark is enough: a record that was private does not become public by being
    // merged.
    if (gone->isBookmarked())
        kept->setIsBookmarked(true);
    if (gone->isPrivate())
        kept->setIsPrivate(true);
    // Identifiers only fill a gap; where both persons have one, person 1's stays.
    if (kept->referenceNumberID().isEmpty())
        kept->setReferenceNumberID(gone->referenceNumberID());
    if (kept->familySearchID().isEmpty())
        kept->setFamilySearchID(gone->familySearchID());

    context->removePerson(gone);
    // Runs while the grouping is still open, so that what it does falls into the same undo step.
    context->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    m_results = PersonDuplicateSearch::resultsAfterMerging(m_results, gone);
    return true;
}
