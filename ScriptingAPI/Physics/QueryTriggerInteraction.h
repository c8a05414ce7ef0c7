#pragma once

// VantoEngine.QueryTriggerInteraction: whether a physics query hits trigger colliders. The engine
// numbers the values; UseGlobal leaves it to the physics settings.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
enum class QueryTriggerInteraction : int32_t
{
    UseGlobal = 0,
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::QueryTriggerInteraction)
