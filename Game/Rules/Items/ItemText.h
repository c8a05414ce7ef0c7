#pragma once

// The item system's text look-up: the loaded text table's text of the key, the key itself while no
// table is loaded.

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
inline scriptrt::String* LookUpItemText(scriptrt::String* key)
{
    TextTable* table = TextTable::GetInstance();
    return table != nullptr ? table->Get(key) : key;
}

// The same as UTF-8 for filling formats; empty for no key.
inline std::string LookUpItemTextUtf8(scriptrt::String* key)
{
    scriptrt::String* text = key != nullptr ? LookUpItemText(key) : nullptr;
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

inline std::string LookUpItemTextUtf8(const char* key)
{
    return LookUpItemTextUtf8(scriptrt::StringNew(key));
}
} // namespace Game
