#pragma once

// VantoEngine.QualitySettings: the parts of the active quality level game code reads or sets.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// VantoEngine.ColorSpace, passed as its integer.
enum class ColorSpace : int32_t
{
    Uninitialized = -1,
    Gamma = 0,
    Linear = 1,
};

class QualitySettings final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(QualitySettings)
public:
    static int32_t get_pixelLightCount();
    static void set_pixelLightCount(int32_t value);
    static int32_t get_vSyncCount();
    static ColorSpace get_activeColorSpace();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ColorSpace)
