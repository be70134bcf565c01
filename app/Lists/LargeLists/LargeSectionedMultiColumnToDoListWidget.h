/*
 * Declares the to-do list, which adds to its base only a constructor and one flag for each
 * optional column.
 */
#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every to-do.
class LargeSectionedMultiColumnToDoListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnToDoListWidget(ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
        KeyValueCoding *objectForHandlingPreferences, QObject *parent = nullptr);

    // These names are the endings of the showColumnFor keys in the class's description.
    KW_LARGE_LIST_COLUMN_FLAG(Date)
    KW_LARGE_LIST_COLUMN_FLAG(Type)
    KW_LARGE_LIST_COLUMN_FLAG(EntriesAssignedToThisToDo)
};
