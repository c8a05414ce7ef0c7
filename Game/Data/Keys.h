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

// Definition records: the name of a record whose name key has no text, and the placeholder in a
// civilisation's or culture's name that becomes the record's key.
constexpr const char* kMissingNameText = "(unnamed)";
constexpr const char* kNamePlaceholder = "{key}";
constexpr const char* kEmptyRecordKeyText = "a definition record has an empty key";
// Province definitions (each follows `province "<key>": `).
constexpr const char* kUnknownCultureText = "its culture key names no culture; the first culture stands in";
constexpr const char* kUnknownMajorityGroupText =
    "its majority share names no population group; the first group stands in";
constexpr const char* kProvinceWithoutSharesText = "has no population shares";
constexpr const char* kUnknownRegionText = "its region key names no region; the first region stands in";

// The world index: an empty definition list (each follows `world index: `).
constexpr const char* kEmptyProvinceListText = "the province list is empty";
constexpr const char* kEmptyAttributeAListText = "the region list (attributes A) is empty";
constexpr const char* kEmptyAttributeCListText = "the attribute C list is empty";
constexpr const char* kEmptyAttributeBListText = "the population group list (attributes B) is empty";
constexpr const char* kEmptyNamedListText = "the culture list (named definitions) is empty";
constexpr const char* kEmptyCivilisationListText = "the civilisation list is empty";
// A second event or goal entry under a key already taken: prefix, the record's title, suffix.
constexpr const char* kDuplicateEventPrefix = "world index: a second event \"";
constexpr const char* kDuplicateEventSuffix = "\" has a key already taken and is skipped";
constexpr const char* kDuplicateGoalPrefix = "world index: a second goal entry \"";
constexpr const char* kDuplicateGoalSuffix = "\" has a key already taken and is skipped";
// A province definition without a view: prefix, the key, suffix.
constexpr const char* kProvinceWithoutViewPrefix = "world index: province \"";
constexpr const char* kProvinceWithoutViewSuffix = "\" has no province view; it is not shown on the map";

// The map: a registered view whose key names no province definition (prefix, key, suffix), and the
// economy mode without a reference nation.
constexpr const char* kViewWithoutProvincePrefix = "map: province view \"";
constexpr const char* kViewWithoutProvinceSuffix = "\" names no province definition";
constexpr const char* kEconomyModeWithoutNationText =
    "map: the economy mode has no reference nation; nothing is painted";

// A province's displayed stability (stability x 100) and second value (x 0.01): fixed point with one
// decimal; the stability is followed by the percent suffix.
constexpr int kProvinceNumberDecimals = 1;
constexpr const char* kStabilitySuffix = "%";
} // namespace Game::Keys
