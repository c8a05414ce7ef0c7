#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The application's folders on Linux. By default they follow the user's XDG base directories,
// one subfolder named after the application in each:
//   documents   $XDG_DATA_HOME/<name>    (~/.local/share)
//   library     $XDG_STATE_HOME/<name>   (~/.local/state)
//   caches      $XDG_CACHE_HOME/<name>   (~/.cache)
//   preferences $XDG_CONFIG_HOME/<name>  (~/.config)
// Unset, empty and relative base directories are ignored in favour of the home fallback.
// With a folder root (tests, portable runs) they are <root>/Documents, <root>/Library,
// <root>/Library/Caches and <root>/Library/Preferences instead.
namespace osshim
{
enum class UserFolder
{
    kDocuments,
    kLibrary,
    kCaches,
    kPreferences,
};

// The folder's path, not created; empty text when there is no home to put it in.
std::string GetUserFolderPath(UserFolder folder);
// As GetUserFolderPath, created with every missing parent when absent; empty text when the
// folder cannot be made.
std::string GetCreatedUserFolderPath(UserFolder folder);

// Makes the folder and its missing parents (mode 0700); true when it exists as a folder after.
[[nodiscard]] bool CreateFolderWithParents(const std::string& path);

// One root for every folder; empty text restores the XDG folders. A relative root is taken
// from the current folder.
void SetFolderRoot(std::string_view root);
std::string GetFolderRoot();

// Applies the stand-in's own program arguments: "-folderRoot <path>" sets the folder root.
// Other arguments are left to the engine.
void ApplyCommandLine(int argc, const char* const* argv);

// The application's subfolder name under the base directories; by default the executable's
// file name. One path component, shorter than kMaxApplicationFolderName; empty text restores
// the default.
inline constexpr size_t kMaxApplicationFolderName = 256;
void SetApplicationFolderName(const char* name);
std::string GetApplicationFolderName();

// The running executable's full path, or empty text.
std::string GetExecutablePath();
} // namespace osshim
