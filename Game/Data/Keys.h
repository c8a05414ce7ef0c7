#pragma once

// Texts the game's data leaves open, chosen once: format texts of displayed numbers and the
// fallbacks. Never spell one of them a second time elsewhere.

namespace Game::Keys
{
// Displayed numbers of modules and field infos ({0}: the sign text, {1}: the formatted number).
constexpr const char* kPositiveSign = "+";
constexpr const char* kSignedForm = "{0}{1}";
constexpr const char* kPercentForm = "{0}{1}%";
constexpr const char* kOnePartForm = "{0}";
// The number format: fixed point with the module's decimals ("F2").
constexpr char16_t kNumberFormatLetter = u'F';
// A value module's display text: percent mode and suffixed mode ({0}: the formatted number).
constexpr const char* kValuePercentText = "{0}%";
constexpr const char* kValueSuffixedText = "x{0}";
// The stat-line name of a module whose kind has no stat names.
constexpr const char* kDefaultStatName = "Value";
// The calendar date of the clock ({0}: day of the month, {1}: month, {2}: year).
constexpr const char* kDatePattern = "{0:D2}.{1:D2}.{2}";
// A scenario without an item catalogue, and the name of a scenario whose name key is empty.
constexpr const char* kScenarioWithoutCatalogue = "ScenarioDefinition: the scenario has no item catalogue";
constexpr const char* kScenarioUnnamed = "Scenario";
// Preference keys of the session: the selected autosave option, and the two session flags of the
// analytics that are cleared when the application quits.
constexpr const char* kAutosaveIndexKey = "game.autosaveIndex";
constexpr const char* kAnalyticsSessionFlagA = "analytics.sessionStarted";
constexpr const char* kAnalyticsSessionFlagB = "analytics.sessionResumed";
// The folder of the save files, handed to the save-game manager.
constexpr const char* kSaveFolderName = "Saves";
} // namespace Game::Keys
