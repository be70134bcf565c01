/*
 * Fills in what sets the person list apart from the other large lists and leaves the rest to the
 * base class. A local function builds the description by value: entity name, column table, default
 * size, optional columns and two callbacks that create and remove persons through the context. The
 * constructor passes that description and its own arguments on to the base and adds nothing of its
 * own.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnPersonListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

namespace {
LargeSectionedMultiColumnListDescription description()
{
    LargeSectionedMultiColumnListDescription description;
    description.entityName = QStringLiteral("Person");
    description.columns = &LargeListColumnTables::personList;
    description.defaultWidgetSize = QSizeF(1280, 720);
    // Each pair joins a flag name to a column identifier. The two can differ in wording, as in
    // showColumnForDateOfBirth and BirthDate, so neither can be derived from the other.
    description.optionalColumns = {{QStringLiteral("showColumnForDateOfBirth"), QStringLiteral("BirthDate")},
        {QStringLiteral("showColumnForPlaceOfBirth"), QStringLiteral("BirthPlace")},
        {QStringLiteral("showColumnForDateOfChristening"), QStringLiteral("ChristeningDate")},
        {QStringLiteral("showColumnForDateOfDeath"), QStringLiteral("DeathDate")},
        {QStringLiteral("showColumnForPlaceOfDeath"), QStringLiteral("DeathPlace")},
        {QStringLiteral("showColumnForKekuleNumber"), QStringLiteral("KekuleNumber")},
        {QStringLiteral("showColumnForFamilyCount"), QStringLiteral("FamilyCount")},
        {QStringLiteral("showColumnForAge"), QStringLiteral("Age")}};
    description.create = [](ManagedObjectContext *context) -> ManagedObject * {
        // A null result is handed on to the caller as it is, and a start person that is already
        // set stays.
        Person *person = context->createNewPerson();
        // A tree's first person is where its charts start.
        if (person && !context->startPerson())
            context->setStartPerson(person);
        return person;
    };
    // The cast is unchecked, so the object passed in has to be a Person.
    description.remove = [](ManagedObjectContext *context, ManagedObject *object) {
        context->removePerson(static_cast<Person *>(object));
    };
    return description;
}
} // namespace

LargeSectionedMultiColumnPersonListWidget::LargeSectionedMultiColumnPersonListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        description(), context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnPersonListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
