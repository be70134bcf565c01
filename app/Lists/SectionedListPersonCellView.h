#pragma once

#include "app/Lists/SectionedListObjectCellView.h"

// A person: name, birth date, thumbnail or gender icon, FamilySearch and label icons.
class SectionedListPersonCellView : public SectionedListObjectCellView
{
public:
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;

    ImageView familySearchImageView;
    bool hasThumbnailImage = false;
};
