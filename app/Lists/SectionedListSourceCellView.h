#pragma once

#include "app/Lists/SectionedListBaseCellView.h"

#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

// A source: title, date and author, thumbnail or kind icon, label icon.
class SectionedListSourceCellView : public SectionedListBaseCellView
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

protected:
    void backgroundStyleChanged() override;
};
