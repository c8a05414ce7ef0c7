#pragma once

// Where display texts come from: the text table's lookup of a key. Until a table is loaded the key
// itself stands for its text.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
using TextLookup = scriptrt::String* (*)(scriptrt::String* key);

inline scriptrt::String* KeyAsText(scriptrt::String* key)
{
    return key;
}
} // namespace Game
