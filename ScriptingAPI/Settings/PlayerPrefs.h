#pragma once

// VantoEngine.PlayerPrefs: the player's persistent preferences, kept by the engine. A store that
// refuses a value surfaces as PlayerPrefsException from the setters; nothing is retried.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class PlayerPrefsException final : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(PlayerPrefsException)
public:
    static PlayerPrefsException* New(scriptrt::String* message);
    void Construct(scriptrt::String* error) { message = error; }
};

// The one message of the three setters.
constexpr const char* kPlayerPrefsRefusedMessage = "Could not store preference value";

class PlayerPrefs final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PlayerPrefs)
public:
    static void SetInt(scriptrt::String* key, int32_t value);
    static void SetFloat(scriptrt::String* key, float value);
    static void SetString(scriptrt::String* key, scriptrt::String* value);
    static int32_t GetInt(scriptrt::String* key);
    static int32_t GetInt(scriptrt::String* key, int32_t defaultValue);
    static float GetFloat(scriptrt::String* key);
    static float GetFloat(scriptrt::String* key, float defaultValue);
    // Never null for a missing key: the empty text.
    static scriptrt::String* GetString(scriptrt::String* key);
    static scriptrt::String* GetString(scriptrt::String* key, scriptrt::String* defaultValue);
    static bool HasKey(scriptrt::String* key);
    static void DeleteKey(scriptrt::String* key);
    static void Save();
};
} // namespace VantoEngine
