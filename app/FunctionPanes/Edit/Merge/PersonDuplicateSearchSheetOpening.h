#pragma once

#include <memory>

class PersonDuplicateSearch;
class QWidget;

// The duplicate search sheet, made by name once it is registered, as
// ClassRegistry::create<BaseSheet, std::shared_ptr<PersonDuplicateSearch>>(ClassName, a configured
// search); it runs the search and shows its results as a sheet on the window.
namespace PersonDuplicateSearchSheetOpening {
inline constexpr char ClassName[] = "PersonDuplicateSearchSheet";
bool canOpen();
// Opens the sheet on window for the search; false when the sheet is not there or nothing to open on.
bool open(const std::shared_ptr<PersonDuplicateSearch> &search, QWidget *window);
} // namespace PersonDuplicateSearchSheetOpening
