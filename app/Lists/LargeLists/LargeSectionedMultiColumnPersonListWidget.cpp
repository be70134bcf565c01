#include "app/Lists/LargeLists/LargeSectionedMultiColumnPersonListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

LargeSectionedMultiColumnPersonListWidget::LargeSectionedMultiColumnPersonListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

SectionedMultiColumnListInformationPointer
LargeSectionedMultiColumnPersonListWidget::multiColumnListInformation() const
{
    return LargeListColumnTables::personList(
        QStringLiteral("LargeSectionedMultiColumnPersonListWidgetTableView"));
}

QList<std::pair<QString, QString>> LargeSectionedMultiColumnPersonListWidget::optionalColumns() const
{
    return {{QStringLiteral("showColumnForDateOfBirth"), QStringLiteral("BirthDate")},
        {QStringLiteral("showColumnForPlaceOfBirth"), QStringLiteral("BirthPlace")},
        {QStringLiteral("showColumnForDateOfChristening"), QStringLiteral("ChristeningDate")},
        {QStringLiteral("showColumnForDateOfDeath"), QStringLiteral("DeathDate")},
        {QStringLiteral("showColumnForPlaceOfDeath"), QStringLiteral("DeathPlace")},
        {QStringLiteral("showColumnForKekuleNumber"), QStringLiteral("KekuleNumber")},
        {QStringLiteral("showColumnForFamilyCount"), QStringLiteral("FamilyCount")},
        {QStringLiteral("showColumnForAge"), QStringLiteral("Age")}};
}

void LargeSectionedMultiColumnPersonListWidget::addObject(QObject *)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || runInReadOnlyMode())
        return;
    Person *person = context->createNewPerson();
    // A tree's first person is where its charts start.
    if (person && !context->startPerson())
        context->setStartPerson(person);
    context->processPendingChanges();
    reportAndClose(person);
}

void LargeSectionedMultiColumnPersonListWidget::removeObject(QObject *)
{
    QPointer<ManagedObjectContext> context = managedObjectContext();
    removeSelectedObjects([context](ManagedObject *object) {
        if (context)
            context->removePerson(static_cast<Person *>(object));
    });
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnPersonListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
