#pragma once

namespace ApplicationKeys {
// Settings the controls follow, and the suppression boxes of the questions before deleting, which
// every floor above asks.
inline constexpr char ShowHelpTextInEmptyListKey[] = "showHelpTextInEmptyList";
inline constexpr char AutoCompletitionEnabledKey[] = "AutoCompletitionEnabled";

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
// Removing events of a person in its quick editor.
inline constexpr char SuppressDeletePersonEventAlertKey[] = "SuppressDeletePersonEventAlert";
// Every one of them; a new confirmation adds its key here, so that the reset brings it back too.
inline constexpr const char *WarningSuppressionKeys[] = {SuppressDeletePersonAlertKey,
    SuppressDeleteFamilyAlertKey, SuppressDeleteSourceAlertKey, SuppressDeleteToDoAlertKey,
    SuppressDeletePicturesAlertKey, SuppressDeleteScopesAlertKey, SuppressFamilySearchLogoutAlertKey,
    SuppressDeleteSavedReportAlertKey, SuppressDeleteSavedViewAlertKey, SuppressDeleteBookItemAlertKey,
    SuppressDeletePlaceAlertKey, SuppressDeleteSavedViewsAlertKey, SuppressDeletePersonEventAlertKey};
} // namespace ApplicationKeys
