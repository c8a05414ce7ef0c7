#pragma once

#include "Runtime/Core/Containers/EngineString.h"

// The application's standard folders, backup exclusion, the fonts text falls back to, and the
// shell's start-up switches.

// The main bundle's folder (the executable's, on Linux).
EngineString GetBundlePath();
// The documents, library and caches folders (Shims/OS/Folders.h), created when missing; empty
// text when the platform gives none, and asked again at the next call. The engine's cache root
// is the library folder joined with "VantoCache".
EngineString GetDocumentsPath();
EngineString GetLibraryPath();
EngineString GetCachesPath();

// Marks the file or folder as excluded from the device's backup (an extended attribute), or
// removes the mark. True when the system call succeeded; removing a mark that is not set fails.
[[nodiscard]] bool SetExcludedFromBackup(const char* path, bool exclude);

// The fonts text rendering falls back to, in order, then a null entry; the first four serve
// Chinese, Japanese and Korean text and are ordered on the first call for the system language.
// Every call answers the same array.
inline constexpr int kFallbackFontCount = 15;
const char* const* GetFallbackFontNames();
// The list as ordered for the given language code (null: no language) into `names`, with its
// null entry.
void OrderFallbackFontNames(const char* languageCode, const char* names[kFallbackFontCount + 1]);

// Shell options the program entry switches off before the application starts.
struct ShellFeatureFlags
{
    bool startMotionWithSensors = true; // gyroscope and device motion start with the sensors
    bool preciseStylusInput = true;     // touch processing's precise stylus input
};
ShellFeatureFlags& GetShellFeatureFlags();
// Called once by the program entry, after the command line is handed to the engine and before
// the application's main loop: switches both options off.
void InitShellFeatureFlags();
