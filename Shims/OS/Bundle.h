#pragma once

#include <optional>
#include <string>
#include <string_view>

// The application bundle: the folder holding the executable, with its property list in
// "Info.json" there (a JSON object; string entries only are read). A missing or damaged
// property list reads as empty, so every key takes its default.
namespace osshim
{
std::string GetMainBundlePath();
// The text of a string entry of the property list, or nothing.
std::optional<std::string> GetMainBundleInfoString(std::string_view key);

// Points the main bundle at another folder (tests); empty text restores the executable's.
// The property list is read again at the next access.
void SetMainBundlePath(std::string_view path);

// Property-list files larger than this are not read.
inline constexpr size_t kMaxInfoFileSize = 1u << 20;
} // namespace osshim
