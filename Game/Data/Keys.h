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
} // namespace Game::Keys
