#pragma once

class PreferenceSavingPaneController;
class QCheckBox;
class QComboBox;

// The language popover of the chart and report panes: a pop-up of every language charts and
// reports can be written in, and a box that writes the dates in that language too, both showing
// and changing the pane's settings.
namespace PaneLanguageControls {
inline constexpr char LocalizationIdentifierKey[] = "localizationIdentifier";
inline constexpr char LanguageShouldReformatDatesKey[] = "languageShouldReformatDates";

// Fills the controls from the pane's settings and writes each choice back; either may be missing.
// Filled again, a control shows the languages once and tells each change once.
void bind(PreferenceSavingPaneController *pane, QComboBox *languages, QCheckBox *reformatDates);
} // namespace PaneLanguageControls
