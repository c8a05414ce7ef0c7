#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

// The player's preferences: a thin layer over the application's user-defaults store
// (Shims/OS/UserDefaults.h), which holds the values in memory and keeps them in a file. Every
// call goes straight to the store; nothing is kept here. Safe to call from any thread.
//
// Reads are strict about the kind of the stored value: an integer entry read as a float, a
// float entry read as an integer, and a number read as a string all give the caller's default.
class PlayerPrefs
{
public:
    // True when stored. False (and a logged error) only when the preferences file would grow
    // past its size limit; the entry is then left as it was.
    static bool SetInt(std::string_view key, int32_t value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    // The stored number when it was stored as an integer type, else the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    // The stored number when it was stored as float or double, else the default.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // The value stored under the key when it is a string, else a copy of the default.
    static EngineString GetString(std::string_view key, std::string_view defaultValue = {});

    // True when any value is stored under the key, whatever its kind.
    static bool HasKey(std::string_view key);
    // Deleting a missing key does nothing.
    static void DeleteKey(std::string_view key);

    // Writes the values to the file when they changed since the last write. The file is
    // replaced whole: a failed or interrupted write leaves the previous file as it was.
    // Reports and returns false when the file cannot be written.
    [[nodiscard]] static bool Sync();

    // The store's key for an engine key: every "@" becomes "_", so keys that differ only there
    // name the same entry.
    static EngineString ToStoreKey(std::string_view key);

    // The file; by default "prefs" in the preferences folder (Shims/OS/Folders.h): the
    // application's folder under $XDG_CONFIG_HOME (or ~/.config). Choosing a file drops the
    // values held in memory, written or not; the next access reads the chosen file. Empty text
    // restores the default.
    static void SetFilePath(std::string_view path);
    static EngineString GetFilePath();
};
