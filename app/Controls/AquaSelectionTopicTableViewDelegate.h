#pragma once

class AquaSelectionTopicTableView_BaseRow;

// Decides which rows of a topic table can be selected and hears the selection. By default no row
// can be selected.
class AquaSelectionTopicTableViewDelegate
{
public:
    virtual ~AquaSelectionTopicTableViewDelegate() = default;

    virtual bool shouldSelectRow(AquaSelectionTopicTableView_BaseRow *) { return false; }
    // The item of the selected row, or none.
    virtual void selectedRow(AquaSelectionTopicTableView_BaseRow *) { }
};
