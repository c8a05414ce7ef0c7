#pragma once

// Texts the game's data leaves open, chosen once: format texts of displayed numbers, preference keys,
// log texts and the fallbacks. Never spell one of them a second time elsewhere.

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

// Text tables. The player's language choice (a language index) in player preferences.
constexpr const char* kLanguagePreference = "Game.Language";
// What TextTable::Get answers for a null key.
constexpr const char* kTextTableNullKeyText = "<no text key>";
// Logged (as information) with the key when no table of the loaded language holds it.
constexpr const char* kTextTableMissingKeyLog = "TextTable: no text for the key ";
// Parser warnings; each is followed by the table's name in quotes.
constexpr const char* kTextTableValueColumnWarning = "TextTableParser: value column below 1, nothing read from ";
constexpr const char* kTextTableFirstRowWarning = "TextTableParser: negative first row, reading from line 0 of ";
constexpr const char* kTextTableCarriageReturnWarning =
    "TextTableParser: carriage returns before line feeds dropped in ";
// A language entry's table without a text asset: "<warning>"entry" table <i>; skipped".
constexpr const char* kTextTableMissingAssetWarning = "TextTable: no text asset in language entry ";

// Notifications. A dated report's date line ({0}: day, {1}: month, {2}: year); it follows the title's
// text in a format that the payloads fill, so it holds no braces of its own.
constexpr const char* kDatedNotificationDateLine = " ({0}.{1}.{2})";
// A notification template's text: every marker becomes a line break.
constexpr const char* kTemplateTextLineMarker = "|";
constexpr const char* kTemplateTextLineBreak = "\n";
} // namespace Game::Keys
