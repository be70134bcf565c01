/*
 * Declares the row type for section headings: a fixed height, overrides of the base cell's setup,
 * configure and layout steps, and two flags that carry what configuring found over to the layout.
 */
#pragma once

#include "app/Lists/SectionedListBaseCellView.h"

// A section row: the section's image and name, centred together.
class SectionedListSectionCellView : public SectionedListBaseCellView
{
public:
    static constexpr int kCellHeight = 24;
    static int cellHeight() { return kCellHeight; }
    int height() const override { return kCellHeight; }

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;

    int cellAlignment = 1; // centred
    bool hasImage = false;
    bool hasName = false;
};
