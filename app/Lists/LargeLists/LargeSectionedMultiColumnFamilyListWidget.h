#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every family; the partner columns are headed as the family member titles
// setting says.
class LargeSectionedMultiColumnFamilyListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnFamilyListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    KW_LARGE_LIST_COLUMN_FLAG(Children)
    KW_LARGE_LIST_COLUMN_FLAG(PlaceOfMarriage)
    KW_LARGE_LIST_COLUMN_FLAG(DateOfMarriage)
};
