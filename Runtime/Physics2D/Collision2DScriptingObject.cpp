/*
 * Turns a Collision2DRecord into a managed Collision2D object as one side of the pair sees it. The
 * entry point fetches a cached table of class and field handles, gives up with null if the table
 * is incomplete, then creates the object and copies values into it by field offset. The record's
 * flipped flag picks which collider and body are described and the sign of the normal and
 * velocity. The table is shared static state, built on first use and handed to the scripting
 * reload callbacks for release and rebuilding.
 */
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace
{
// VantoEngine.ContactPoint2D's 32 bytes.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    ScriptingObject* collider;
    ScriptingObject* otherCollider;
};
static_assert(sizeof(ScriptingContactPoint2D) == 32);

struct Collision2DScriptingClasses
{
    ScriptingClass* collision = nullptr;
    ScriptingField* rigidbody = nullptr;
    ScriptingField* collider = nullptr;
    ScriptingField* contacts = nullptr;
    ScriptingField* relativeVelocity = nullptr;
    ScriptingField* enabled = nullptr;
    ScriptingClass* contactPoint = nullptr;

    // Contact points are written as raw 32-byte structs, so a managed struct of another size must
    // count as incomplete: with 24-byte elements the second write would start 8 bytes too far in.
    bool IsComplete() const
    {
        return collision != nullptr && rigidbody != nullptr && collider != nullptr && contacts != nullptr &&
               relativeVelocity != nullptr && enabled != nullptr && contactPoint != nullptr &&
               ScriptingClassArrayElementSize(contactPoint) == sizeof(ScriptingContactPoint2D);
    }
};

Collision2DScriptingClasses* s_Collision2DClasses = nullptr;

void BuildCollision2DClasses()
{
    // Keeps a repeated call from leaking the table already built.
    if (s_Collision2DClasses != nullptr)
        return;
    auto* table = VANTO_NEW(Collision2DScriptingClasses, kMemScriptManager)();
    table->collision = FindScriptingClass("VantoEngine.dll", kEngineNamespace, "Collision2D");
    table->contactPoint = FindScriptingClass("VantoEngine.dll", kEngineNamespace, "ContactPoint2D");
    if (table->collision != nullptr)
    {
        table->rigidbody = ScriptingClassGetFieldByName(table->collision, "m_Rigidbody");
        table->collider = ScriptingClassGetFieldByName(table->collision, "m_Collider");
        table->contacts = ScriptingClassGetFieldByName(table->collision, "m_Contacts");
        table->relativeVelocity = ScriptingClassGetFieldByName(table->collision, "m_RelativeVelocity");
        table->enabled = ScriptingClassGetFieldByName(table->collision, "m_Enabled");
    }
    // A table with missing handles is stored too, so later calls reuse it instead of searching
    // again, and readers must ask IsComplete first.
    s_Collision2DClasses = table;
}

void ReleaseCollision2DClasses()
{
    VantoDelete(s_Collision2DClasses, kMemScriptManager);
    s_Collision2DClasses = nullptr;
}

const Collision2DScriptingClasses& GetCollision2DClasses()
{
    if (s_Collision2DClasses == nullptr)
    {
        BuildCollision2DClasses();
        RegisterScriptingReloadCallbacks(&BuildCollision2DClasses, &ReleaseCollision2DClasses);
    }
    return *s_Collision2DClasses;
}

template <class T> void StoreField(ScriptingObject* object, const ScriptingField* field, const T& value)
{
    // Copies sizeof(T) raw bytes, so T must match the managed field in size; a wider type would
    // overwrite the field's neighbour. Hence the enabled flag goes in as uint8_t and the array as
    // a plain object pointer.
    std::memcpy(reinterpret_cast<uint8_t*>(object) + ScriptingFieldGetOffset(field), &value, sizeof(T));
}

ScriptingObject* WrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}
} // namespace

scriptrt::ManagedObject* CreateCollision2DScriptingObject(const Collision2DRecord& record)
{
    const Collision2DScriptingClasses& classes = GetCollision2DClasses();
    if (!classes.IsComplete())
        return nullptr;
    ScriptingObject* collision = CreateScriptingObject(classes.collision);
    if (collision == nullptr)
        return nullptr;
    // Side A hears about B and the other way round; A's view turns the normal and velocity round.
    const bool flipped = record.flipped;
    // The record holds B's velocity minus A's, so negating it gives A's minus B's: (0, -5) becomes
    // (0, 5) when flipped.
    const float sign = flipped ? -1.0f : 1.0f;
    Collider2D* const described = flipped ? record.colliderB : record.colliderA;
    Collider2D* const otherSide = flipped ? record.colliderA : record.colliderB;
    StoreField(collision, classes.rigidbody, WrapperOf(flipped ? record.rigidbodyB : record.rigidbodyA));
    StoreField(collision, classes.collider, WrapperOf(described));
    const Vector2f normal(sign * record.manifold.normal.x, sign * record.manifold.normal.y);
    ScriptingArray* contacts =
        CreateScriptingArray(classes.contactPoint, sizeof(ScriptingContactPoint2D), size_t(record.pointCount));
    // Without an array the object is still returned, with null contacts. A pair that has had no
    // pre-solve has zero points, so the loop does not run.
    if (contacts != nullptr)
    {
        auto* points = GetScriptingArrayStart<ScriptingContactPoint2D>(contacts);
        for (int32_t i = 0; i < record.pointCount; ++i)
            points[i] = ScriptingContactPoint2D{Vector2f(record.manifold.points[i].x, record.manifold.points[i].y),
                                                normal, WrapperOf(described), WrapperOf(otherSide)};
    }
    StoreField(collision, classes.contacts, static_cast<ScriptingObject*>(contacts));
    StoreField(collision, classes.relativeVelocity,
               Vector2f(sign * record.relativeVelocity.x, sign * record.relativeVelocity.y));
    StoreField(collision, classes.enabled, uint8_t(record.enabled ? 1 : 0));
    return collision;
}
