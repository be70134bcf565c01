/*
 * Declares the source list, which adds to its base only a constructor and one flag for each
 * optional column.
 */
#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every source.
class LargeSectionedMultiColumnSourceListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnSourceListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    // These names are the endings of the showColumnFor keys in the class's description.
    KW_LARGE_LIST_COLUMN_FLAG(Place)
    KW_LARGE_LIST_COLUMN_FLAG(Abbreviation)
    KW_LARGE_LIST_COLUMN_FLAG(EntriesAssignedToThisSource)
};
