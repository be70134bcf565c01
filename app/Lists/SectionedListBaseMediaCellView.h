/*
 * Shows BaseMedia records as list rows, using one cell that is set up once and then filled and
 * laid out for item after item.
 */
#pragma once

#include "app/Lists/SectionedListObjectCellView.h"

// A medium: title, kind icon and label icon.
class SectionedListBaseMediaCellView : public SectionedListObjectCellView
{
public:
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;
};
