/*
 * Holds the setting keys of the edit sheets as inline constexpr arrays, so that files including
 * them share one definition and no source file has to define them.
 */
#pragma once

namespace ApplicationKeys {
// Settings the edit sheets follow.
inline constexpr char EditSheetViewShowCountsKey[] = "EditSheetView_ShowCounts";
inline constexpr char EditSheetViewAutomaticallySetFirstResponderKey[] =
    "EditSheetViewAutomaticallySetFirstResponder";
inline constexpr char EditSheetBaseFontSizeKey[] = "editSheetBaseFontSize";
inline constexpr char EditSheetHideAddButtonsKey[] = "editSheetHideAddButtons";
inline constexpr char EditSheetBorderBarViewsHeightKey[] = "editSheetBorderBarViewsHeight";
} // namespace ApplicationKeys
