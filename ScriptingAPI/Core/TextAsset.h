#pragma once

// VantoEngine.TextAsset: an asset holding text, such as a table file of the game's data.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class TextAsset : public Object
{
    SCRIPTRT_MANAGED_CLASS(TextAsset)
public:
    // The text up to its first zero byte, decoded from UTF-8.
    scriptrt::String* get_text();
    // Every stored byte, zero bytes included.
    scriptrt::TypedArray<uint8_t>* get_bytes();
    // The text, as get_text gives it.
    scriptrt::String* ToString();
};
} // namespace VantoEngine
