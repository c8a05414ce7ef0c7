/*
 * Compares and hashes engine handles by their native pointer instead of by managed identity.
 * Equals reduces its argument to a tracked reference or null and leaves the decision to
 * op_Equality.
 */
#include "ScriptingAPI/Core/TrackedReference.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    // Only one side is null from here on, so the other is equal exactly when its native pointer is
    // zero.
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(scriptrt::ManagedObject* other)
{
    TrackedReference* tracked =
        other != nullptr && scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(other), StaticClass(), false)
            ? static_cast<TrackedReference*>(other)
            : nullptr;
    return op_Equality(this, tracked);
}

int32_t TrackedReference::GetHashCode()
{
    // Equal references hash alike, and a zero pointer hashes to 0. Pointers that differ only above
    // bit 31 collide: 0x100000010 and 0x10 both give 16.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_Ptr)));
}

SCRIPTRT_CLASS(TrackedReference, "VantoEngine.dll", "VantoEngine", "TrackedReference", scriptrt::ManagedObject)
{
    using Self = TrackedReference;
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::op_Equality>("op_Equality");
    c.AddMethod<&Self::op_Inequality>("op_Inequality");
    c.AddMethod<&Self::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine
