#include "app/Lists/LargeLists/LargeSectionedMultiColumnToDoListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

LargeSectionedMultiColumnToDoListWidget::LargeSectionedMultiColumnToDoListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

SectionedMultiColumnListInformationPointer
LargeSectionedMultiColumnToDoListWidget::multiColumnListInformation() const
{
    return LargeListColumnTables::toDoList(
        QStringLiteral("LargeSectionedMultiColumnToDoListWidgetTableView"));
}

QList<std::pair<QString, QString>> LargeSectionedMultiColumnToDoListWidget::optionalColumns() const
{
    return {{QStringLiteral("showColumnForDate"), QStringLiteral("Date")},
        {QStringLiteral("showColumnForType"), QStringLiteral("Type")},
        {QStringLiteral("showColumnForEntriesAssignedToThisToDo"),
            QStringLiteral("EntriesAssignedToThisToDo")}};
}

void LargeSectionedMultiColumnToDoListWidget::addObject(QObject *)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || runInReadOnlyMode())
        return;
    ToDo *object = context->createNewToDo();
    context->processPendingChanges();
    reportAndClose(object);
}

void LargeSectionedMultiColumnToDoListWidget::removeObject(QObject *)
{
    QPointer<ManagedObjectContext> context = managedObjectContext();
    removeSelectedObjects([context](ManagedObject *object) {
        if (context)
            context->removeToDo(static_cast<ToDo *>(object));
    });
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnToDoListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
