/*
 * A list cell 48 high that adds four text fields and three image views to the base cell and
 * overrides its hooks for setup, configuring, layout and background changes.
 */
#pragma once

#include "app/Lists/SectionedListBaseCellView.h"

#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

// A family: both partners side by side, the first marriage date and the children.
class SectionedListFamilyCellView : public SectionedListBaseCellView
{
public:
    // Both the static cellHeight() and the virtual height() return this constant, so the height
    // asked for without a cell and that of a living one can't differ.
    static constexpr int kCellHeight = 48;
    static int cellHeight() { return kCellHeight; }
    int height() const override { return kCellHeight; }
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;

    TextField partner1TextField;
    TextField partner2TextField;
    TextField additionalInfoTextField;
    TextField childrenTextField;
    ImageView labelImageView;
    ImageView partner1ImageView;
    ImageView partner2ImageView;

protected:
    void backgroundStyleChanged() override;
};
