#pragma once

// VantoEngine.LayerMask: the 32-bit mask of layers that physics queries and cameras take, one bit per
// layer number; converts to and from a plain integer unchanged.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct LayerMask
{
    SCRIPTRT_MANAGED_CLASS(LayerMask)
    int32_t m_Mask = 0;

    static constexpr int32_t op_Implicit(LayerMask mask) { return mask.m_Mask; }
    static constexpr LayerMask op_Implicit(int32_t value) { return LayerMask{value}; }
    int32_t get_value() const { return m_Mask; }
    void set_value(int32_t value) { m_Mask = value; }

    // The layer number of that name in the engine's layer settings.
    static int32_t NameToLayer(scriptrt::String* layerName);
};
static_assert(sizeof(LayerMask) == 4);
} // namespace VantoEngine
