#pragma once

class KeyValueCoding;
class QTableView;
class SectionedListBaseCellView;
class SectionedListSection;

// What the table connector asks the list view: the cells that draw its rows and their heights.
class SectionedListTableViewConnectorDelegateProtocol
{
public:
    virtual ~SectionedListTableViewConnectorDelegateProtocol() = default;
    // The cell configured for a section or an object (reused for every row of its kind).
    virtual SectionedListBaseCellView *tableViewSectionTableCellViewForSection(
        QTableView *, SectionedListSection *) = 0;
    virtual SectionedListBaseCellView *tableViewTableCellViewForObject(QTableView *, KeyValueCoding *) = 0;
    virtual int heightOfSectionRow() const = 0;
    virtual int heightOfRow() const = 0;
};
