#pragma once

// VantoEngine.SortingLayer: sorting-layer queries by a layer's unique identifier.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class SortingLayer final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SortingLayer)
public:
    // The layer's position value in the sorting order.
    static int32_t GetLayerValueFromID(int32_t id);
};
} // namespace VantoEngine
