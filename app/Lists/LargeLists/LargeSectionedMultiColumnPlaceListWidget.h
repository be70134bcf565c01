#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every place, to choose one; it neither adds nor deletes places.
class LargeSectionedMultiColumnPlaceListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnPlaceListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    QString entityName() const override { return QStringLiteral("Place"); }
    SectionedMultiColumnListInformationPointer multiColumnListInformation() const override;
    QString searchOptionsNibName() const override
    {
        return QStringLiteral("SectionedListPlaceSearchOptions");
    }
    QSizeF defaultWidgetSize() const override { return {1000, 720}; }
    QList<std::pair<QString, QString>> optionalColumns() const override;
    // Places are added and deleted in the place editor, not here.
    bool offersAddingAndRemoving() const override { return false; }

    KW_LARGE_LIST_COLUMN_FLAG(County)
    KW_LARGE_LIST_COLUMN_FLAG(State)
    KW_LARGE_LIST_COLUMN_FLAG(Country)
    KW_LARGE_LIST_COLUMN_FLAG(EventsAtThisPlace)
};
