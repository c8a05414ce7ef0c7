#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application bundle: the folder holding the executable, with its property list in
// "Info.json" there (a JSON object; its string, boolean, integer and string-array entries are
// read). A missing or damaged property list reads as empty, so every key takes its default.
namespace osshim
{
std::string GetMainBundlePath();
// The text of a string entry of the property list, or nothing.
std::optional<std::string> GetMainBundleInfoString(std::string_view key);
// A boolean entry (a number counts as true when it is not 0), or nothing.
std::optional<bool> GetMainBundleInfoBool(std::string_view key);
// An integer entry, or nothing.
std::optional<int64_t> GetMainBundleInfoInteger(std::string_view key);
// The string elements of an array entry, in order (other elements skipped), or nothing.
std::optional<std::vector<std::string>> GetMainBundleInfoStringArray(std::string_view key);
// The path of the bundle's resource "<name>.<type>": a regular file in the bundle folder, or nothing.
std::optional<std::string> GetMainBundleResourcePath(std::string_view name, std::string_view type);
// Whether the bundle folder holds a file "<name>.<type>" (a resource of the bundle).
bool MainBundleHasResource(std::string_view name, std::string_view type);

// Points the main bundle at another folder (tests); empty text restores the executable's.
// The property list is read again at the next access.
void SetMainBundlePath(std::string_view path);
// Changes whenever SetMainBundlePath is called, so that values kept from the bundle know when to read
// it again.
uint64_t GetMainBundleGeneration();

// Property-list files larger than this are not read.
inline constexpr size_t kMaxInfoFileSize = 1u << 20;
} // namespace osshim
