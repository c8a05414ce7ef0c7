#pragma once

// VantoEngine.DrivenPropertyTracker: a field of layout components through which they declare which
// properties of a rectangle transform they drive. At run time it records nothing.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Object;

// The rectangle-transform properties a driver sets, as a 32-bit bit set.
enum class DrivenProperties : int32_t
{
    None = 0,
    All = -1,
    AnchoredPositionX = 1 << 1,
    AnchoredPositionY = 1 << 2,
    AnchoredPositionZ = 1 << 3,
    Rotation = 1 << 4,
    ScaleX = 1 << 5,
    ScaleY = 1 << 6,
    ScaleZ = 1 << 7,
    AnchorMinX = 1 << 8,
    AnchorMinY = 1 << 9,
    AnchorMaxX = 1 << 10,
    AnchorMaxY = 1 << 11,
    SizeDeltaX = 1 << 12,
    SizeDeltaY = 1 << 13,
    PivotX = 1 << 14,
    PivotY = 1 << 15,
};

struct DrivenPropertyTracker
{
    SCRIPTRT_MANAGED_CLASS(DrivenPropertyTracker)
    // Both return at once without reading their arguments (a null transform included).
    void Add(Object* driver, Object* rectTransform, DrivenProperties drivenProperties);
    void Clear();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::DrivenProperties)
