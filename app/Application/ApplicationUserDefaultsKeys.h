#pragma once

namespace ApplicationKeys {
// Settings of the application itself: start-up, saving, backups, FamilySearch tasks. The settings
// of the controls, the edit sheets and the charts live on their own floors
// (ControlsUserDefaultsKeys.h, EditSheetUserDefaultsKeys.h, ChartsUserDefaultsKeys.h). The framework's own
// keys (name formats, date formats, colours, "maxPersonAge" and the like) are defined beside the framework's
// code.
inline constexpr char AdjustDateDateFormatKey[] = "adjustDateDateFormat";
inline constexpr char DateFormatForDatePickerKey[] = "dateFormatForDatePicker";
inline constexpr char ReopenStartupWindowOnLastDocumentCloseKey[] = "reopenStartupWindowOnLastDocumentClose";
inline constexpr char ImagesViewerReflectionEnabledKey[] = "imagesViewerReflectionEnabled";
inline constexpr char AnimateGUIElementsKey[] = "AnimateGUIElements";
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
} // namespace ApplicationKeys
