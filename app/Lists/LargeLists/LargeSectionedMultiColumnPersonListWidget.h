#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every person. A person added here becomes the start person of a database that
// has none.
class LargeSectionedMultiColumnPersonListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnPersonListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    KW_LARGE_LIST_COLUMN_FLAG(DateOfBirth)
    KW_LARGE_LIST_COLUMN_FLAG(PlaceOfBirth)
    KW_LARGE_LIST_COLUMN_FLAG(DateOfChristening)
    KW_LARGE_LIST_COLUMN_FLAG(DateOfDeath)
    KW_LARGE_LIST_COLUMN_FLAG(PlaceOfDeath)
    KW_LARGE_LIST_COLUMN_FLAG(KekuleNumber)
    KW_LARGE_LIST_COLUMN_FLAG(FamilyCount)
    KW_LARGE_LIST_COLUMN_FLAG(Age)
};
