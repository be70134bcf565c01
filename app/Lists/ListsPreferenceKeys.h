#pragma once

// The keys under which the bars above object lists keep their choices in the host's preferences.
namespace ListsKeys {
inline constexpr char sectioningName[] = "sectioningName";
inline constexpr char sectionedListControllerUseReversedSorting[] =
    "sectionedListControllerUseReversedSorting";
// The visible tab of a segmented inspector.
inline constexpr char SegmentedInspectorView_SelectedContentViewIdentifier[] =
    "SegmentedInspectorView_SelectedContentViewIdentifier";
// The chosen scope's "uniqueID", or the marker for no scope.
inline constexpr char scopesScopeUniqueIDSelectionKeyForPreferences[] =
    "ScopesScopeUniqueIDSelectionKeyForPreferences";
inline constexpr char scopesNoScopeSelectedValueForPreferences[] = "ScopesNoScopeSelectedValueForPreferences";
} // namespace ListsKeys
