#pragma once

// VantoEngine.TrackedReference: the base of engine handles compared by the native object they point at. A
// reference whose native object is gone (a zero pointer) equals null.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class TrackedReference : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TrackedReference)
public:
    static bool op_Equality(TrackedReference* x, TrackedReference* y);
    static bool op_Inequality(TrackedReference* x, TrackedReference* y) { return !op_Equality(x, y); }
    // Anything that is not a tracked reference compares as null.
    bool Equals(scriptrt::ManagedObject* other);
    // The low 32 bits of the native pointer.
    int32_t GetHashCode();

    void* m_Ptr = nullptr;
};
} // namespace VantoEngine
