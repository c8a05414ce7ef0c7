#pragma once

// VantoEngine.SkeletonBone: one bone of an avatar description. Crossing to native code, the two texts
// become native text pointers and the ten floats follow them unchanged, in field order.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct SkeletonBone
{
    SCRIPTRT_MANAGED_CLASS(SkeletonBone)
    scriptrt::String* name = nullptr;
    scriptrt::String* parentName = nullptr;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    // Obsolete: always 0, writes ignored.
    int32_t get_transformModified() const { return 0; }
    void set_transformModified(int32_t) {}
};
static_assert(offsetof(SkeletonBone, position) == 16 && offsetof(SkeletonBone, rotation) == 28 &&
              offsetof(SkeletonBone, scale) == 44 && sizeof(SkeletonBone) == 56);
} // namespace VantoEngine
