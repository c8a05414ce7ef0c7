#pragma once

// VantoEngine.HideFlags: carried to the engine as its 32-bit value; the API gives it no meaning of its
// own.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::HideFlags)
