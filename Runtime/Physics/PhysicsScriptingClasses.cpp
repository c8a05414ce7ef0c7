/*
 * Looks up the managed physics classes and methods in one pass on first use, keeps them in one
 * allocated block behind a static pointer, and hands that block to callers until a reload callback
 * frees it. A caller must ask again after a reload, because the pointer it got earlier then refers
 * to freed memory.
 */
#include "Runtime/Physics/PhysicsScriptingClasses.h"

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"

namespace
{
constexpr const char kAssembly[] = "VantoEngine.dll";

// With 8-byte pointers the four class entries take 32 bytes, which leaves 32 for the two method
// handles.
static_assert(sizeof(PhysicsScriptingClasses) == 64, "one 64-byte block");

PhysicsScriptingClasses* s_PhysicsClasses = nullptr;

void ReleasePhysicsScriptingClasses()
{
    VantoDelete(s_PhysicsClasses, kMemScriptManager);
    // The null pointer is what makes the next GetPhysicsScriptingClasses call build a new table.
    s_PhysicsClasses = nullptr;
}
} // namespace

const PhysicsScriptingClasses* GetPhysicsScriptingClasses()
{
    if (s_PhysicsClasses != nullptr)
        return s_PhysicsClasses;
    auto* table = VANTO_NEW(PhysicsScriptingClasses, kMemScriptManager)();
    table->collision = RequireScriptingClass(kAssembly, kEngineNamespace, "Collision");
    table->contactPoint = FindScriptingClass(kAssembly, kEngineNamespace, "ContactPoint");
    table->controllerColliderHit = RequireScriptingClass(kAssembly, kEngineNamespace, "ControllerColliderHit");
    table->physicsRaycast = RequireScriptingMethod(kAssembly, kEngineNamespace, "Physics", "Raycast");
    table->physicsRaycastAll = RequireScriptingMethod(kAssembly, kEngineNamespace, "Physics", "RaycastAll");
    table->raycastHit = FindScriptingClass(kAssembly, kEngineNamespace, "RaycastHit");
    s_PhysicsClasses = table;
    // Freed around every load too: a domain loaded with no unload before it leaves old handles behind.
    RegisterScriptingReloadCallbacks(&ReleasePhysicsScriptingClasses, &ReleasePhysicsScriptingClasses);
    return table;
}
