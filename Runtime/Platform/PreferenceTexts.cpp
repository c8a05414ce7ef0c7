#include "Runtime/Platform/PreferenceTexts.h"

#include "Runtime/Platform/PlayerPrefs.h"

EngineString GetPrefsString(std::string_view key)
{
    return PlayerPrefs::GetString(key, "");
}

void SetPrefsString(std::string_view key, std::string_view value)
{
    PlayerPrefs::SetString(key, value);
}

bool GetPrefsBool(std::string_view key, bool defaultValue)
{
    const EngineString value = PlayerPrefs::GetString(key, "");
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetPrefsBool(std::string_view key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}
