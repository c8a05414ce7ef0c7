#pragma once

// VantoEngine.FontStyle: the style bits a font renders with (1 bold, 2 italic), passed through as the
// integer the engine reads.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::FontStyle)
