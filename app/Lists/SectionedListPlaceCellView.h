#pragma once

#include "app/Lists/SectionedListObjectCellView.h"

// A place: name, the rest of its location, coordinate, media and label icons.
class SectionedListPlaceCellView : public SectionedListObjectCellView
{
public:
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;

    ImageView hasMediaImageView;
};
