/*
 * Describes the source list for the shared base widget and hands the description over in the
 * constructor. Besides the entity name, columns and size it carries two callbacks, through which
 * sources are created and removed by way of the object context.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnSourceListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

namespace {
LargeSectionedMultiColumnListDescription description()
{
    LargeSectionedMultiColumnListDescription description;
    description.entityName = QStringLiteral("Source");
    description.columns = &LargeListColumnTables::sourceList;
    description.defaultWidgetSize = QSizeF(1000, 720);
    // Flag name first, column identifier second; swapping them would still compile, as both are
    // strings.
    description.optionalColumns = {{QStringLiteral("showColumnForPlace"), QStringLiteral("Place")},
        {QStringLiteral("showColumnForAbbreviation"), QStringLiteral("Abbreviation")},
        {QStringLiteral("showColumnForEntriesAssignedToThisSource"),
            QStringLiteral("EntriesAssignedToThisSource")}};
    description.create = [](ManagedObjectContext *context) -> ManagedObject * {
        // Whatever the context returns is passed on unchecked, null included.
        return context->createNewSource();
    };
    // The cast is unchecked, so this callback may be given nothing but a Source.
    description.remove = [](ManagedObjectContext *context, ManagedObject *object) {
        context->removeSource(static_cast<Source *>(object));
    };
    return description;
}
} // namespace

LargeSectionedMultiColumnSourceListWidget::LargeSectionedMultiColumnSourceListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        description(), context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnSourceListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
