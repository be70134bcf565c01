#pragma once

#include "KinweaveCore/Lists/SectionedMultiColumnListInformation.h"

namespace ListsKeys {
// Chooses the partner titles of family lists: 0 (or unset) "man" and "woman", anything else the
// neutral partner titles.
inline constexpr char familyMemberLabelDisplayStyle[] = "familyMemberLabelDisplayStyle";
// The cell classes of the multi-column lists.
inline constexpr char SectionedMultiColumnListTextCellView[] = "SectionedMultiColumnListTextCellView";
inline constexpr char SectionedMultiColumnListImageCellView[] = "SectionedMultiColumnListImageCellView";
} // namespace ListsKeys

// The columns of the large object lists of persons, families, sources, to-dos and places: each
// answers a new column model, built with the texts and settings of the moment. autosaveName names
// the table's stored column layout (the widget class's name followed by "TableView").
namespace LargeListColumnTables {
SectionedMultiColumnListInformationPointer personList(const QString &autosaveName);
SectionedMultiColumnListInformationPointer familyList(const QString &autosaveName);
SectionedMultiColumnListInformationPointer sourceList(const QString &autosaveName);
SectionedMultiColumnListInformationPointer toDoList(const QString &autosaveName);
SectionedMultiColumnListInformationPointer placeList(const QString &autosaveName);
} // namespace LargeListColumnTables
