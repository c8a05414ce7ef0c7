#pragma once

// VantoEngine.SendMessageOptions, passed to the engine as its 32-bit value.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,     // a message that finds no receiving method is reported by the engine
    DontRequireReceiver = 1, // a message may find no receiver without a report
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SendMessageOptions)
