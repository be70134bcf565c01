/*
 * Describes the to-do list for the shared base widget and hands the description over in the
 * constructor. Besides the entity name, columns and size it carries two callbacks, through which
 * to-dos are created and removed by way of the object context.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnToDoListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

namespace {
LargeSectionedMultiColumnListDescription description()
{
    LargeSectionedMultiColumnListDescription description;
    description.entityName = QStringLiteral("ToDo");
    description.columns = &LargeListColumnTables::toDoList;
    description.defaultWidgetSize = QSizeF(800, 720);
    // Flag name first, column identifier second; swapping them would still compile, as both are
    // strings.
    description.optionalColumns = {{QStringLiteral("showColumnForDate"), QStringLiteral("Date")},
        {QStringLiteral("showColumnForType"), QStringLiteral("Type")},
        {QStringLiteral("showColumnForEntriesAssignedToThisToDo"),
            QStringLiteral("EntriesAssignedToThisToDo")}};
    // Whatever the context returns is passed on unchecked, null included.
    description.create = [](ManagedObjectContext *context) -> ManagedObject * {
        return context->createNewToDo();
    };
    description.remove = [](ManagedObjectContext *context, ManagedObject *object) {
        context->removeToDo(static_cast<ToDo *>(object));
    };
    return description;
}
} // namespace

LargeSectionedMultiColumnToDoListWidget::LargeSectionedMultiColumnToDoListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        description(), context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnToDoListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
