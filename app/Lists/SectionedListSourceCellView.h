#pragma once

#include "app/Lists/SectionedListObjectCellView.h"

// A source: title, date and author, thumbnail or kind icon, label icon.
class SectionedListSourceCellView : public SectionedListObjectCellView
{
public:
    static SectionedListObjectAttributeInformations defaultObjectAttributeInformations();

    void setupSectionedListBaseCellView() override;
    void sectionedListViewConfigureCellViewWithObject(
        SectionedListView *listView, KeyValueCoding *object) override;
    void layoutSectionedListBaseCellView() override;
};
