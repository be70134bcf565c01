/*
 * Prints one report for several persons, each held by a child entry. orderedPersons() turns the
 * children into persons, and both the warning and the generator setup build on it, so an entry
 * without a person is neither reported nor counted.
 */
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

KW_MANAGED_OBJECT_CLASS(BookPersonBasedReportGeneratorSection)

QStringList BookPersonBasedReportGeneratorSection::availableReportGeneratorClasses()
{
    return BookGeneratorClasses::personReportClasses();
}

// Follows the order of the children and drops nothing but entries without a person; the same
// person entered twice is returned twice.
QList<Person *> BookPersonBasedReportGeneratorSection::orderedPersons() const
{
    QList<Person *> persons;
    for (BookBaseItem *child : orderedChildren()) {
        if (auto *entry = dynamic_cast<BookReportGeneratorPerson *>(child)) {
            if (Person *person = entry->person())
                persons.append(person);
        }
    }
    return persons;
}

bool BookPersonBasedReportGeneratorSection::isValidDropTargetForItems(
    const QList<BookBaseItem *> &items, int childIndex) const
{
    // With two children the accepted indexes are -1 to 2; an empty drop is refused.
    if (items.isEmpty() || childIndex < -1 || childIndex > int(orderedChildren().size()))
        return false;
    for (const BookBaseItem *item : items) {
        if (!item || item->type() != QLatin1String(BookItemType::ReportGeneratorPerson))
            return false;
    }
    return true;
}

QList<BookItemWarning> BookPersonBasedReportGeneratorSection::warnings() const
{
    QList<BookItemWarning> found = BookBaseReportGeneratorSection::warnings();
    // Looks at the persons found, not at the number of children, so a section full of empty
    // entries still warns. This warning comes before those of the base class.
    if (orderedPersons().isEmpty())
        found.prepend(
            {QStringLiteral("_BookBaseItemWarning_No_Persons"), BookItemResolveAction::OpenConfiguration});
    return found;
}

void BookPersonBasedReportGeneratorSection::configureSubjects(BaseReportGenerator *generator) const
{
    const QList<Person *> persons = orderedPersons();
    // The first person also serves as the single subject, null when there is none. The iterator
    // pair builds a new list because lists of different pointer types do not convert.
    generator->setPerson(persons.value(0));
    generator->setBaseObjects(QList<BaseObject *>(persons.cbegin(), persons.cend()));
}

void BookPersonBasedReportGeneratorSection::registerDerivedKeys() { }
