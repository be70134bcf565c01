#pragma once

#include "app/Lists/SectionedListBaseCellView.h"

#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

// A person: name, birth date, thumbnail or gender icon, FamilySearch and label icons.
class SectionedListPersonCellView : public SectionedListBaseCellView
{
public:
    static constexpr int kCellHeight = 40;
    static int cellHeight() { return kCellHeight; }
    int height() const override { return kCellHeight; }
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;

    TextField additionalInfoTextField;
    ImageView labelImageView;
    ImageView familySearchImageView;
    bool hasThumbnailImage = false;

protected:
    void backgroundStyleChanged() override;
};
