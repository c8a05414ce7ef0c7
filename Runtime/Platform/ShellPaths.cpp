/*
 * Answers where the application's folders are, marks files as excluded from backup, orders the
 * fallback fonts and holds the shell's start-up switches. Folder paths are asked from the platform
 * on every call and not kept, so a failure can be followed by a success. The font list is the
 * opposite: it is built once under a mutex and then stays fixed, which lets callers keep the
 * returned pointer without a lock.
 */
#include "Runtime/Platform/ShellPaths.h"

#include <cstring>
#include <sys/xattr.h>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Shims/OS/Folders.h"

namespace
{
// Linux keeps user attributes in the "user." namespace.
constexpr const char* kBackupExclusionAttribute = "user.com.apple.MobileBackup";

// OrderFallbackFontNames rearranges the first four and leaves the rest in place. The number of
// names must equal kFallbackFontCount: with fewer, the remaining entries would be null and end the
// list early.
constexpr const char* kDefaultFallbackFonts[kFallbackFontCount] = {
    "Hiragino Kaku Gothic ProN",
    "Heiti TC",
    "Heiti SC",
    "Apple SD Gothic Neo",
    ".Sukhumvit Set UI",
    "AppleGothic",
    "Noto Sans Yi",
    "Helvetica",
    "Helvetica Neue",
    "Arial Hebrew",
    "Kohinoor Devanagari",
    "Kohinoor Bangla",
    "Kohinoor Telugu",
    "Lao Sangam MN",
    ".LastResort",
};

Mutex s_FontMutex;
// One entry longer than the font count, for the null that ends the list. The entries point to
// string literals, so nothing has to be freed.
const char* s_FallbackFonts[kFallbackFontCount + 1] = {};
bool s_FallbackFontsOrdered = false;

ShellFeatureFlags s_ShellFeatureFlags;

EngineString CreatedFolder(osshim::UserFolder folder)
{
    const std::string path = osshim::GetCreatedUserFolderPath(folder);
    return EngineString(path.data(), path.size());
}
} // namespace

EngineString GetBundlePath()
{
    return GetApplicationContentsPath();
}

EngineString GetDocumentsPath()
{
    return CreatedFolder(osshim::UserFolder::kDocuments);
}

EngineString GetLibraryPath()
{
    return CreatedFolder(osshim::UserFolder::kLibrary);
}

EngineString GetCachesPath()
{
    return CreatedFolder(osshim::UserFolder::kCaches);
}

// With flags 0, setxattr creates or replaces the attribute, so marking a file twice succeeds both
// times. removexattr fails when the attribute is absent.
bool SetExcludedFromBackup(const char* path, bool exclude)
{
    if (exclude)
    {
        const char one = 1;
        return ::setxattr(path, kBackupExclusionAttribute, &one, 1, 0) == 0;
    }
    return ::removexattr(path, kBackupExclusionAttribute) == 0;
}

void OrderFallbackFontNames(const char* languageCode, const char* names[kFallbackFontCount + 1])
{
    for (int i = 0; i < kFallbackFontCount; ++i)
        names[i] = kDefaultFallbackFonts[i];
    names[kFallbackFontCount] = nullptr;
    if (languageCode == nullptr)
        return;
    // Only the first two characters count, so "ko-KR" and "zh-Hant" match. A shorter code such as
    // "z" differs at its terminator and keeps the default order.
    if (std::strncmp(languageCode, "ko", 2) == 0)
    {
        // Each branch writes the same four names in another order; leaving one out would lose a
        // font and repeat another.
        names[0] = "Apple SD Gothic Neo";
        names[1] = "Hiragino Kaku Gothic ProN";
        names[2] = "Heiti TC";
        names[3] = "Heiti SC";
    }
    else if (std::strncmp(languageCode, "zh", 2) == 0)
    {
        names[0] = "Heiti TC";
        names[1] = "Heiti SC";
        names[2] = "Hiragino Kaku Gothic ProN";
        names[3] = "Apple SD Gothic Neo";
    }
}

// The system language is read on the first call only, so a later change of language doesn't
// reorder the list.
const char* const* GetFallbackFontNames()
{
    Mutex::AutoLock lock(s_FontMutex);
    if (!s_FallbackFontsOrdered)
    {
        OrderFallbackFontNames(GetSystemLanguageCode(), s_FallbackFonts);
        s_FallbackFontsOrdered = true;
    }
    return s_FallbackFonts;
}

ShellFeatureFlags& GetShellFeatureFlags()
{
    return s_ShellFeatureFlags;
}

// Both options default to on, so they stay on until this runs.
void InitShellFeatureFlags()
{
    s_ShellFeatureFlags.startMotionWithSensors = false;
    s_ShellFeatureFlags.preciseStylusInput = false;
}
