/*
 * Shows BaseObject records as list rows, where the description moves from the middle to the upper
 * half once a date fills the second line.
 */
#pragma once

#include "app/Lists/SectionedListObjectCellView.h"

// Any record: its description, date and kind icon.
class SectionedListBaseObjectCellView : public SectionedListObjectCellView
{
public:
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;
};
