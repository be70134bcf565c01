#pragma once

#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

// The large list of every place, to choose one; places are added and deleted in the place editor.
class LargeSectionedMultiColumnPlaceListWidget : public LargeSectionedMultiColumnBaseListWidget
{
    Q_OBJECT
public:
    LargeSectionedMultiColumnPlaceListWidget(ManagedObjectContext *context,
        ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences,
        QObject *parent = nullptr);

    KW_LARGE_LIST_COLUMN_FLAG(County)
    KW_LARGE_LIST_COLUMN_FLAG(State)
    KW_LARGE_LIST_COLUMN_FLAG(Country)
    KW_LARGE_LIST_COLUMN_FLAG(EventsAtThisPlace)
};
