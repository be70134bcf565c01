#pragma once

namespace ApplicationKeys {
// Settings of the application that several of its parts read. The framework's own keys (name
// formats, date formats, colours, "maxPersonAge" and the like) are defined beside the framework's
// code.
inline constexpr char ShowHelpTextInEmptyListKey[] = "showHelpTextInEmptyList";
inline constexpr char AlwaysSizeToFitChartsKey[] = "alwaysSizeToFitCharts";
inline constexpr char AdjustDateDateFormatKey[] = "adjustDateDateFormat";
inline constexpr char AutoCompletitionEnabledKey[] = "AutoCompletitionEnabled";
inline constexpr char DateFormatForDatePickerKey[] = "dateFormatForDatePicker";
inline constexpr char ReopenStartupWindowOnLastDocumentCloseKey[] = "reopenStartupWindowOnLastDocumentClose";
inline constexpr char ImagesViewerReflectionEnabledKey[] = "imagesViewerReflectionEnabled";
inline constexpr char EditSheetViewShowCountsKey[] = "EditSheetView_ShowCounts";
inline constexpr char EditSheetViewAutomaticallySetFirstResponderKey[] =
    "EditSheetViewAutomaticallySetFirstResponder";
inline constexpr char AnimateGUIElementsKey[] = "AnimateGUIElements";
inline constexpr char EditSheetBaseFontSizeKey[] = "editSheetBaseFontSize";
inline constexpr char EditSheetHideAddButtonsKey[] = "editSheetHideAddButtons";
inline constexpr char EditSheetBorderBarViewsHeightKey[] = "editSheetBorderBarViewsHeight";
inline constexpr char FamilySearchStartBackgroundTaskMatchKey[] = "familySearchStartBackgroundTaskMatch";
inline constexpr char FamilySearchStartBackgroundTaskCheckUpdateKey[] =
    "familySearchStartBackgroundTaskCheckUpdate";
inline constexpr char FamilySearchStartBackgroundTaskCheckFurtherInfoKey[] =
    "familySearchStartBackgroundTaskCheckFurtherInfo";
inline constexpr char FamilySearchStartBackgroundTaskOrdinancesKey[] =
    "familySearchStartBackgroundTaskOrdinances";
inline constexpr char FamilySearchBackgroundTaskCheckFurtherInfoParentsKey[] =
    "familySearchBackgroundTaskCheckFurtherInfoParents";
// (sic: the key is spelt so in every stored setting)
inline constexpr char FamilySearchBackgroundTaskCheckFurtherInfoPartersKey[] =
    "familySearchBackgroundTaskCheckFurtherInfoParters";
inline constexpr char FamilySearchBackgroundTaskCheckFurtherInfoEventsKey[] =
    "familySearchBackgroundTaskCheckFurtherInfoEvents";
inline constexpr char FamilySearchOnlyShowPendingRecordMatchesCountKey[] =
    "familySearchOnlyShowPendingRecordMatchesCount";
inline constexpr char AutoSaveActiveKey[] = "AutoSaveActive";
// Minutes between two automatic saves.
inline constexpr char AutoSaveIntervalKey[] = "AutoSaveInterval";
inline constexpr char CreateAutomaticBackupsKey[] = "CreateAutomaticBackups";

// Not written at launch: absent reads as 0.
// What opens at launch when no database was opened: 0 the welcome window, 1 the most recent
// database (or the welcome window when there is none), anything else nothing.
inline constexpr char StartupActionKey[] = "startupAction";
inline constexpr char LaunchCountKey[] = "LaunchCountV8";

inline constexpr char ApplePersistenceIgnoreStateKey[] = "ApplePersistenceIgnoreState";
inline constexpr char SampleTreeHasBeenCopiedKey[] = "SampleTreeHasBeenCopied";
// The databases folder the user chose (a path); absent means the standard folder.
inline constexpr char DatabaseFolderBookmarkDataKey[] = "databaseFolderBookmarkData";
// The paths of the databases opened last, the most recent first.
inline constexpr char RecentDocumentURLsKey[] = "RecentDocumentURLs";
// Where the user guide is, when it is not the one installed with the program: a path or a URL.
inline constexpr char UserGuideLocationKey[] = "UserGuideLocation";

// The confirmations of destructive actions remember their suppression boxes under these keys (YES:
// do not ask). The general preferences remove them all to bring every question back.
inline constexpr char SuppressDeletePersonAlertKey[] = "SuppressDeletePersonAlert";
inline constexpr char SuppressDeleteFamilyAlertKey[] = "SuppressDeleteFamilyAlert";
inline constexpr char SuppressDeleteSourceAlertKey[] = "SuppressDeleteSourceAlert";
inline constexpr char SuppressDeleteToDoAlertKey[] = "SuppressDeleteToDoAlert";
inline constexpr char SuppressDeletePicturesAlertKey[] = "SuppressDeletePicturesAlert";
inline constexpr char SuppressDeleteScopesAlertKey[] = "SuppressDeleteScopesAlert";
inline constexpr char SuppressFamilySearchLogoutAlertKey[] = "SuppressFamilySearchLogoutAlert";
inline constexpr char SuppressDeleteSavedReportAlertKey[] = "SuppressDeleteSavedReportAlert";
inline constexpr char SuppressDeleteSavedViewAlertKey[] = "SuppressDeleteSavedViewAlert";
inline constexpr char SuppressDeleteBookItemAlertKey[] = "SuppressDeleteBookItemAlert";
inline constexpr char SuppressDeletePlaceAlertKey[] = "SuppressDeletePlaceAlert";
inline constexpr char SuppressDeleteSavedViewsAlertKey[] = "SuppressDeleteSavedViewsAlert";
// Every one of them; a new confirmation adds its key here, so that the reset brings it back too.
inline constexpr const char *WarningSuppressionKeys[] = {SuppressDeletePersonAlertKey,
    SuppressDeleteFamilyAlertKey, SuppressDeleteSourceAlertKey, SuppressDeleteToDoAlertKey,
    SuppressDeletePicturesAlertKey, SuppressDeleteScopesAlertKey, SuppressFamilySearchLogoutAlertKey,
    SuppressDeleteSavedReportAlertKey, SuppressDeleteSavedViewAlertKey, SuppressDeleteBookItemAlertKey,
    SuppressDeletePlaceAlertKey, SuppressDeleteSavedViewsAlertKey};
} // namespace ApplicationKeys
