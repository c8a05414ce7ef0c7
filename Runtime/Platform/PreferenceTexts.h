#pragma once

#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

// Texts and yes/no flags kept in the player preferences.

// "" when the key holds no string.
EngineString GetPrefsString(std::string_view key);
void SetPrefsString(std::string_view key, std::string_view value);

// Exactly "yes" is true and exactly "no" false; any other text, or none, gives the default.
bool GetPrefsBool(std::string_view key, bool defaultValue);
// Stores "yes" or "no".
void SetPrefsBool(std::string_view key, bool value);
