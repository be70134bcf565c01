#include "app/Lists/LargeLists/LargeSectionedMultiColumnPlaceListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

LargeSectionedMultiColumnPlaceListWidget::LargeSectionedMultiColumnPlaceListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

SectionedMultiColumnListInformationPointer
LargeSectionedMultiColumnPlaceListWidget::multiColumnListInformation() const
{
    return LargeListColumnTables::placeList(
        QStringLiteral("LargeSectionedMultiColumnPlaceListWidgetTableView"));
}

QList<std::pair<QString, QString>> LargeSectionedMultiColumnPlaceListWidget::optionalColumns() const
{
    return {{QStringLiteral("showColumnForCounty"), QStringLiteral("County")},
        {QStringLiteral("showColumnForState"), QStringLiteral("State")},
        {QStringLiteral("showColumnForCountry"), QStringLiteral("Country")},
        {QStringLiteral("showColumnForEventsAtThisPlace"), QStringLiteral("EventsAtThisPlace")}};
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnPlaceListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
