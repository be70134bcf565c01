#pragma once

// Settings of the application that several of its parts read. The framework's own keys (name
// formats, date formats, colours, "maxPersonAge" and the like) are defined beside the framework's
// code.
inline constexpr const char *ShowHelpTextInEmptyListKey = "showHelpTextInEmptyList";
inline constexpr const char *AlwaysSizeToFitChartsKey = "alwaysSizeToFitCharts";
inline constexpr const char *AdjustDateDateFormatKey = "adjustDateDateFormat";
inline constexpr const char *AutoCompletitionEnabledKey = "AutoCompletitionEnabled";
inline constexpr const char *DateFormatForDatePickerKey = "dateFormatForDatePicker";
inline constexpr const char *ReopenStartupWindowOnLastDocumentCloseKey =
    "reopenStartupWindowOnLastDocumentClose";
inline constexpr const char *ImagesViewerReflectionEnabledKey = "imagesViewerReflectionEnabled";
inline constexpr const char *EditSheetViewShowCountsKey = "EditSheetView_ShowCounts";
inline constexpr const char *EditSheetViewAutomaticallySetFirstResponderKey =
    "EditSheetViewAutomaticallySetFirstResponder";
inline constexpr const char *AnimateGUIElementsKey = "AnimateGUIElements";
inline constexpr const char *EditSheetBaseFontSizeKey = "editSheetBaseFontSize";
inline constexpr const char *EditSheetHideAddButtonsKey = "editSheetHideAddButtons";
inline constexpr const char *EditSheetBorderBarViewsHeightKey = "editSheetBorderBarViewsHeight";
inline constexpr const char *FamilySearchStartBackgroundTaskMatchKey = "familySearchStartBackgroundTaskMatch";
inline constexpr const char *FamilySearchStartBackgroundTaskCheckUpdateKey =
    "familySearchStartBackgroundTaskCheckUpdate";
inline constexpr const char *FamilySearchStartBackgroundTaskCheckFurtherInfoKey =
    "familySearchStartBackgroundTaskCheckFurtherInfo";
inline constexpr const char *FamilySearchStartBackgroundTaskOrdinancesKey =
    "familySearchStartBackgroundTaskOrdinances";
inline constexpr const char *FamilySearchBackgroundTaskCheckFurtherInfoParentsKey =
    "familySearchBackgroundTaskCheckFurtherInfoParents";
// (sic: the key is spelt so in every stored setting)
inline constexpr const char *FamilySearchBackgroundTaskCheckFurtherInfoPartersKey =
    "familySearchBackgroundTaskCheckFurtherInfoParters";
inline constexpr const char *FamilySearchBackgroundTaskCheckFurtherInfoEventsKey =
    "familySearchBackgroundTaskCheckFurtherInfoEvents";
inline constexpr const char *FamilySearchOnlyShowPendingRecordMatchesCountKey =
    "familySearchOnlyShowPendingRecordMatchesCount";
inline constexpr const char *AutoSaveActiveKey = "AutoSaveActive";
// Minutes between two automatic saves.
inline constexpr const char *AutoSaveIntervalKey = "AutoSaveInterval";
inline constexpr const char *CreateAutomaticBackupsKey = "CreateAutomaticBackups";

// Not written at launch: absent reads as 0.
// What opens at launch when no database was opened: 0 the welcome window, 1 the most recent
// database (or the welcome window when there is none), anything else nothing.
inline constexpr const char *StartupActionKey = "startupAction";
inline constexpr const char *LaunchCountKey = "LaunchCountV8";

inline constexpr const char *ApplePersistenceIgnoreStateKey = "ApplePersistenceIgnoreState";
inline constexpr const char *SampleTreeHasBeenCopiedKey = "SampleTreeHasBeenCopied";
// The databases folder the user chose (a path); absent means the standard folder.
inline constexpr const char *DatabaseFolderBookmarkDataKey = "databaseFolderBookmarkData";
// The paths of the databases opened last, the most recent first.
inline constexpr const char *RecentDocumentURLsKey = "RecentDocumentURLs";
// Where the user guide is, when it is not the one installed with the program: a path or a URL.
inline constexpr const char *UserGuideLocationKey = "UserGuideLocation";
