/*
 * Declares the list cell for to-dos, which adds a priority image to the common object cell and
 * supplies its own setup, configuration and layout.
 */
#pragma once

#include "app/Lists/SectionedListObjectCellView.h"

// A to-do: title, due date, status and priority icons.
class SectionedListToDoCellView : public SectionedListObjectCellView
{
public:
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;

    ImageView priorityImageView;
};
