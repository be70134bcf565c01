/*
 * Describes the place list for the shared base widget: the entity name, the column table, the
 * default size and the columns that can be switched. The constructor builds this description first
 * and forwards it with its own arguments, so all behaviour comes from the base class.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnPlaceListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

namespace {
LargeSectionedMultiColumnListDescription description()
{
    // Only data is filled in here; the create and remove callbacks keep the values the description
    // starts with.
    LargeSectionedMultiColumnListDescription description;
    description.entityName = QStringLiteral("Place");
    description.columns = &LargeListColumnTables::placeList;
    description.defaultWidgetSize = QSizeF(1000, 720);
    // The flag name comes first and the column identifier second; the order matters because both
    // are plain strings.
    description.optionalColumns = {{QStringLiteral("showColumnForCounty"), QStringLiteral("County")},
        {QStringLiteral("showColumnForState"), QStringLiteral("State")},
        {QStringLiteral("showColumnForCountry"), QStringLiteral("Country")},
        {QStringLiteral("showColumnForEventsAtThisPlace"), QStringLiteral("EventsAtThisPlace")}};
    return description;
}
} // namespace

LargeSectionedMultiColumnPlaceListWidget::LargeSectionedMultiColumnPlaceListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        description(), context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnPlaceListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
