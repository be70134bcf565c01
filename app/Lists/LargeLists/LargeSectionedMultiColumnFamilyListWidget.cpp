/*
 * Sets up the large list for families by filling in a description that the base class works from.
 * The constructor only passes that description on. The registration lets LargeListWidgetOpening
 * create the widget by its class name.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnFamilyListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

namespace {
LargeSectionedMultiColumnListDescription description()
{
    LargeSectionedMultiColumnListDescription description;
    description.entityName = QStringLiteral("Family");
    description.columns = &LargeListColumnTables::familyList;
    description.defaultWidgetSize = QSizeF(1200, 720);
    // Each flag must equal the string KW_LARGE_LIST_COLUMN_FLAG builds in the header, as Children
    // gives showColumnForChildren.
    description.optionalColumns = {{QStringLiteral("showColumnForChildren"), QStringLiteral("Children")},
        {QStringLiteral("showColumnForPlaceOfMarriage"), QStringLiteral("MarriagePlace")},
        {QStringLiteral("showColumnForDateOfMarriage"), QStringLiteral("MarriageDate")}};
    // Setting create is also what makes offersAddingAndRemoving() true, which covers deleting as
    // well as adding.
    description.create = [](ManagedObjectContext *context) -> ManagedObject * {
        return context->createNewFamily();
    };
    // The cast is unchecked, so only Family objects may be passed in.
    description.remove = [](ManagedObjectContext *context, ManagedObject *object) {
        context->removeFamily(static_cast<Family *>(object));
    };
    return description;
}
} // namespace

LargeSectionedMultiColumnFamilyListWidget::LargeSectionedMultiColumnFamilyListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        description(), context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnFamilyListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
