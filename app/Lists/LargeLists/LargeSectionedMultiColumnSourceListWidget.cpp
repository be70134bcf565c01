#include "app/Lists/LargeLists/LargeSectionedMultiColumnSourceListWidget.h"

#include "KinweaveCore/Lists/LargeListColumnTables.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/ClassRegistry.h"

LargeSectionedMultiColumnSourceListWidget::LargeSectionedMultiColumnSourceListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

SectionedMultiColumnListInformationPointer
LargeSectionedMultiColumnSourceListWidget::multiColumnListInformation() const
{
    return LargeListColumnTables::sourceList(
        QStringLiteral("LargeSectionedMultiColumnSourceListWidgetTableView"));
}

QList<std::pair<QString, QString>> LargeSectionedMultiColumnSourceListWidget::optionalColumns() const
{
    return {{QStringLiteral("showColumnForPlace"), QStringLiteral("Place")},
        {QStringLiteral("showColumnForAbbreviation"), QStringLiteral("Abbreviation")},
        {QStringLiteral("showColumnForEntriesAssignedToThisSource"),
            QStringLiteral("EntriesAssignedToThisSource")}};
}

void LargeSectionedMultiColumnSourceListWidget::addObject(QObject *)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || runInReadOnlyMode())
        return;
    Source *object = context->createNewSource();
    context->processPendingChanges();
    reportAndClose(object);
}

void LargeSectionedMultiColumnSourceListWidget::removeObject(QObject *)
{
    QPointer<ManagedObjectContext> context = managedObjectContext();
    removeSelectedObjects([context](ManagedObject *object) {
        if (context)
            context->removeSource(static_cast<Source *>(object));
    });
}

KW_REGISTER_CLASS(LargeSectionedMultiColumnSourceListWidget, BaseFloatingWidget, ManagedObjectContext *,
    ManagedObject *, KeyValueCoding *)
