#include "app/Lists/LargeLists/LargeSectionedMultiColumnFamilyListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

LargeSectionedMultiColumnFamilyListWidget::LargeSectionedMultiColumnFamilyListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

SectionedMultiColumnListInformationPointer
LargeSectionedMultiColumnFamilyListWidget::multiColumnListInformation() const
{
    return LargeListColumnTables::familyList(
        QStringLiteral("LargeSectionedMultiColumnFamilyListWidgetTableView"));
}

QList<std::pair<QString, QString>> LargeSectionedMultiColumnFamilyListWidget::optionalColumns() const
{
    return {{QStringLiteral("showColumnForChildren"), QStringLiteral("Children")},
        {QStringLiteral("showColumnForPlaceOfMarriage"), QStringLiteral("MarriagePlace")},
        {QStringLiteral("showColumnForDateOfMarriage"), QStringLiteral("MarriageDate")}};
}

void LargeSectionedMultiColumnFamilyListWidget::addObject(QObject *)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || runInReadOnlyMode())
        return;
    Family *object = context->createNewFamily();
    context->processPendingChanges();
    reportAndClose(object);
}

void LargeSectionedMultiColumnFamilyListWidget::removeObject(QObject *)
{
    QPointer<ManagedObjectContext> context = managedObjectContext();
    removeSelectedObjects([context](ManagedObject *object) {
        if (context)
            context->removeFamily(static_cast<Family *>(object));
    });
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnFamilyListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
