#pragma once

#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

// The player's preferences: values under keys, both any bytes, held in memory and kept in a
// file in the user's configuration folder. The file is read on first use and written by
// Sync. Safe to call from any thread.
class PlayerPrefs
{
public:
    // The value stored under the key when it is a string, else a copy of the default.
    static EngineString GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    // Writes the values to the file when they changed since the last write. The file is
    // replaced whole: a failed or interrupted write leaves the previous file as it was.
    // Reports and returns false when the file cannot be written.
    [[nodiscard]] static bool Sync();

    // The file; by default "prefs" in the application's folder under $XDG_CONFIG_HOME (or
    // ~/.config). Choosing a file drops the values held in memory, written or not; the next
    // access reads the chosen file. Empty text restores the default.
    static void SetFilePath(std::string_view path);
    static EngineString GetFilePath();
};
