/*
 * Builds the script object that one party of a collision receives from the record of that
 * collision. The script classes and fields are looked up once into a table behind a static
 * pointer, which a scripting reload frees and clears so that the next report builds it again. With
 * a complete table, the fields are written straight into the new object's memory by offset, and
 * the contacts are written as plain structs into a script array. The record's side decides which
 * party is named and which vectors change sign.
 */
#include "Runtime/Physics/CollisionScriptingObject.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace
{
// VantoEngine.ContactPoint's 36 bytes.
struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    // The contact's colliders are stored as integers, unlike the collision's own collider field,
    // which holds a wrapper object.
    int32_t thisCollider;
    int32_t otherCollider;
    float separation;
};
// 12 + 12 + 4 + 4 + 4 = 36 with no padding. Contacts are written over the script array's elements
// in this layout, so the order and size of the members must match the script struct.
static_assert(sizeof(ScriptingContactPoint) == 36);

// The classes and their fields, looked up at the first report after each load of the scripting domain.
struct CollisionScriptingClasses
{
    ScriptingClass* collision = nullptr;
    ScriptingField* impulse = nullptr;
    ScriptingField* relativeVelocity = nullptr;
    ScriptingField* rigidbody = nullptr;
    ScriptingField* collider = nullptr;
    ScriptingField* contacts = nullptr;
    ScriptingClass* contactPoint = nullptr;

    // The element size is checked at run time as well: if the script struct had another size,
    // indexing the array as this struct would write to the wrong places.
    bool IsComplete() const
    {
        return collision != nullptr && impulse != nullptr && relativeVelocity != nullptr && rigidbody != nullptr &&
               collider != nullptr && contacts != nullptr && contactPoint != nullptr &&
               ScriptingClassArrayElementSize(contactPoint) == sizeof(ScriptingContactPoint);
    }
};

CollisionScriptingClasses* s_CollisionClasses = nullptr;

void BuildCollisionClasses()
{
    if (s_CollisionClasses != nullptr)
        return;
    auto* table = VANTO_NEW(CollisionScriptingClasses, kMemScriptManager)();
    const PhysicsScriptingClasses* classes = GetPhysicsScriptingClasses();
    table->collision = classes->collision;
    table->contactPoint = classes->contactPoint;
    if (table->collision != nullptr)
    {
        table->impulse = ScriptingClassGetFieldByName(table->collision, "m_Impulse");
        table->relativeVelocity = ScriptingClassGetFieldByName(table->collision, "m_RelativeVelocity");
        table->rigidbody = ScriptingClassGetFieldByName(table->collision, "m_Rigidbody");
        table->collider = ScriptingClassGetFieldByName(table->collision, "m_Collider");
        table->contacts = ScriptingClassGetFieldByName(table->collision, "m_Contacts");
    }
    // The table is kept even when a class or field was not found. Its null members make IsComplete
    // fail, and the lookups are not repeated for each report.
    s_CollisionClasses = table;
}

void ReleaseCollisionClasses()
{
    VantoDelete(s_CollisionClasses, kMemScriptManager);
    // The null pointer is what makes GetCollisionClasses look everything up again instead of using
    // pointers from before the reload.
    s_CollisionClasses = nullptr;
}

const CollisionScriptingClasses& GetCollisionClasses()
{
    if (s_CollisionClasses == nullptr)
    {
        BuildCollisionClasses();
        RegisterScriptingReloadCallbacks(&ReleaseCollisionClasses, &ReleaseCollisionClasses);
    }
    return *s_CollisionClasses;
}

// Copies the raw bytes of T with no check of the field's type, so T must be exactly what the field
// holds: a Vector3f for a vector, a pointer for a reference. Call it only after IsComplete, which
// ensures that the field was found.
template <class T> void StoreField(ScriptingObject* object, const ScriptingField* field, const T& value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(object) + ScriptingFieldGetOffset(field), &value, sizeof(T));
}
} // namespace

ScriptingObject* CreateCollisionScriptingObject(const CollisionRecord& record)
{
    const CollisionScriptingClasses& classes = GetCollisionClasses();
    if (!classes.IsComplete())
        return nullptr;
    ScriptingObject* collision = CreateScriptingObject(classes.collision);
    if (collision == nullptr)
        return nullptr;
    // The receiver is `self`; the collision names the other party.
    const int self = record.side == 0 ? 0 : 1;
    const int other = 1 - self;
    StoreField(collision, classes.impulse, record.impulse);
    // The record holds the velocity as side 1 sees it: a stored (0, -3, 0) reaches side 1
    // unchanged and side 0 as (0, 3, 0). The normals below work the other way round, with side 1
    // getting the negated one.
    StoreField(collision, classes.relativeVelocity, self == 0 ? -record.relativeVelocity : record.relativeVelocity);
    // Both are looked up now, because the other party may have been destroyed since the contact
    // was recorded.
    StoreField(collision, classes.rigidbody, GetOrCreateScriptingWrapper(FindLiveRigidbody(record.bodies[other])));
    StoreField(collision, classes.collider, GetOrCreateScriptingWrapper(FindLiveCollider(record.colliders[other])));

    ScriptingArray* contacts =
        CreateScriptingArray(classes.contactPoint, sizeof(ScriptingContactPoint), record.contactCount);
    if (contacts != nullptr)
    {
        auto* points = GetScriptingArrayStart<ScriptingContactPoint>(contacts);
        for (uint32_t i = 0; i < record.contactCount; ++i)
        {
            const CollisionContact& contact = record.contacts[i];
            points[i] = ScriptingContactPoint{contact.point, self == 0 ? contact.normal : -contact.normal,
                                              contact.colliders[self], contact.colliders[other], contact.separation};
        }
    }
    // If the array could not be made, the field is set to null and the collision is still
    // returned.
    StoreField(collision, classes.contacts, static_cast<ScriptingObject*>(contacts));
    return collision;
}
