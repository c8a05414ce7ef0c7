/*
 * Finds which particles are inside a set of colliders and applies the four rules to them. Update
 * turns the shape references into live colliders, packs the particles' last movement into queries
 * of four lanes, lets the 3D and 2D physics interfaces test them, then goes through the particles
 * again to act on the results. The store's auxiliary bits carry the inside state from one update
 * to the next, which tells entering and leaving from staying.
 */
#include "Runtime/Particles/Modules/TriggerModule.h"

#include <algorithm>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Dies at the system's next aging step.
constexpr float kTriggerKilledAge = 100.0f;
} // namespace

void TriggerModule::Reset()
{
    enabled = false;
    inside = kParticleTriggerKill;
    outside = kParticleTriggerIgnore;
    enter = kParticleTriggerIgnore;
    exit = kParticleTriggerIgnore;
    radiusScale = 1.0f;
}

void TriggerModule::CheckConsistency()
{
    if (!(radiusScale >= 0.01f))
        radiusScale = 0.01f;
}

template <class TransferFunction> void TriggerModule::Transfer(TransferFunction& transfer)
{
    // One name per shape: raising kMaxShapes without adding names would leave null names at the
    // end.
    static const char* const kShapeNames[kMaxShapes] = {"collisionShape0", "collisionShape1", "collisionShape2",
                                                        "collisionShape3", "collisionShape4", "collisionShape5"};
    TransferEnabled(transfer);
    for (int i = 0; i < kMaxShapes; ++i)
        transfer.Transfer(shapes[i], kShapeNames[i]);
    transfer.Transfer(inside, "inside");
    transfer.Transfer(outside, "outside");
    transfer.Transfer(enter, "enter");
    transfer.Transfer(exit, "exit");
    transfer.Transfer(radiusScale, "radiusScale");
}
VANTO_PARTICLE_TRANSFER_KINDS(TriggerModule);

void TriggerModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                           ParticleStore& store, size_t first, const float laneSteps[4]) const
{
    // Emptied before the early returns, so an update that tests nothing leaves no indices from the
    // last one. The enter and exit lists are only appended to in this method.
    store.triggerInside.clear();
    store.triggerOutside.clear();
    const size_t count = store.GetCount();
    if (first >= count)
        return;
    if (inside == kParticleTriggerIgnore && outside == kParticleTriggerIgnore && enter == kParticleTriggerIgnore &&
        exit == kParticleTriggerIgnore)
        return;
    // Listing an entry or acting on an exit needs the previous state. An enter rule that kills
    // does not, as the kill test at the end takes any particle that is inside.
    const bool history = enter == kParticleTriggerCallback || exit != kParticleTriggerIgnore;
    store.SetAuxiliaryBits(history);

    // Shapes in memory only: a reference to an unloaded object is not loaded here.
    dynamic_array<Vanto::Component*> colliders3D(kMemTempAlloc);
    Vanto::Component* colliders2D[kMaxShapes];
    int32_t colliders2DCount = 0;
    int32_t ids[kMaxShapes];
    for (int k = 0; k < kMaxShapes; ++k)
    {
        ids[k] = shapes[k].GetInstanceID();
        Object* object = ids[k] != 0 ? FindObjectInRegistry(ids[k]) : nullptr;
        if (object == nullptr || !object->GetType()->IsDerivedFrom(&TypeOf::Component))
            continue;
        if (GameObject* gameObject = static_cast<Vanto::Component*>(object)->GetGameObjectPtr())
            if (Vanto::Component* collider = gameObject->QueryComponentByType(&TypeOf::Collider))
                colliders3D.push_back(collider);
    }
    IRaycast* raycast = GetIRaycast();
    IPhysics2D* physics2D = GetIPhysics2D();
    // Keeps the batch test below from being called through a null interface; on the 2D side the
    // count stays 0 to the same effect.
    if (raycast == nullptr)
        colliders3D.clear();
    if (physics2D != nullptr)
        colliders2DCount = physics2D->GetCollidersByInstanceID(ids, colliders2D, kMaxShapes);

    if (colliders3D.empty() && colliders2DCount == 0)
    {
        // Nothing to be inside of: whoever was inside has left.
        if (history)
        {
            for (size_t i = 0; i < count; ++i)
                if (store.auxiliaryBits.Get(i))
                {
                    if (exit == kParticleTriggerCallback)
                        store.triggerExit.push_back(static_cast<int32_t>(i));
                    else if (exit == kParticleTriggerKill)
                        store.age[i] = kTriggerKilledAge;
                }
            // Without this the same particles would leave again in the next update.
            store.auxiliaryBits.Clear();
        }
        return;
    }

    const size_t groups = (count - first + 3) / 4;
    dynamic_array<ParticleTriggerQuery> queries(kMemTempAlloc);
    // The memory is not initialised, so the loop has to fill each lane, the spare ones of the last
    // group too. With first 4 and count 10 there are (6 + 3) / 4 = 2 groups, the second with two
    // spare lanes.
    queries.resize_uninitialized(groups);
    const bool local = settings.moveWithTransform != kParticleWorldSpace;
    const float halfScale = radiusScale * 0.5f;
    for (size_t g = 0; g < groups; ++g)
    {
        ParticleTriggerQuery& query = queries[g];
        const size_t base = first + g * 4;
        for (size_t lane = 0; lane < 4; ++lane)
        {
            // A spare lane repeats the position and step of the group's first particle and carries
            // count as its index, which no particle has.
            const bool real = base + lane < count;
            const size_t i = real ? base + lane : base;
            const float t = laneSteps[real ? lane : 0];
            Vector3f current(store.positionX[i], store.positionY[i], store.positionZ[i]);
            const Vector3f velocity(store.velocityX[i] + store.animatedVelocityX[i],
                                    store.velocityY[i] + store.animatedVelocityY[i],
                                    store.velocityZ[i] + store.animatedVelocityZ[i]);
            // Steps back along the full velocity to where the particle came from: at 10 with
            // velocity 4 and a step of 0.5 it was at 8.
            Vector3f previous = current - velocity * t;
            // Both ends go through the present matrix, so the system's own movement is not part of
            // the path.
            if (local)
            {
                previous = state.localToWorld.MultiplyPoint3(previous);
                current = state.localToWorld.MultiplyPoint3(current);
            }
            float size = store.sizeX[i];
            if (store.hasSize3D)
                size = std::max({size, store.sizeY[i], store.sizeZ[i]});
            query.index[lane] = static_cast<int32_t>(real ? i : count);
            query.previousX[lane] = previous.x;
            query.previousY[lane] = previous.y;
            query.previousZ[lane] = previous.z;
            query.currentX[lane] = current.x;
            query.currentY[lane] = current.y;
            query.currentZ[lane] = current.z;
            // The size is taken as a diameter: 2 with a radiusScale of 0.5 gives a radius of 0.5.
            query.radius[lane] = size * halfScale;
            query.result[lane] = 0;
        }
    }
    if (!colliders3D.empty())
        raycast->BatchTriggerTest(queries.data(), groups, colliders3D.data(), colliders3D.size());
    if (colliders2DCount > 0)
        physics2D->TestParticlesInside(queries, colliders2D, colliders2DCount);

    for (size_t i = first; i < count; ++i)
    {
        const size_t k = i - first;
        // Particle first + 5 is lane 1 of query 1, and bit 0 of its result says inside.
        const bool in = (queries[k / 4].result[k % 4] & 1u) != 0;
        const bool wasIn = history && store.auxiliaryBits.Get(i);
        const int32_t index = static_cast<int32_t>(i);
        if (in && inside == kParticleTriggerCallback)
            store.triggerInside.push_back(index);
        if (!in && outside == kParticleTriggerCallback)
            store.triggerOutside.push_back(index);
        if (in && !wasIn && enter == kParticleTriggerCallback)
            store.triggerEnter.push_back(index);
        if (!in && wasIn && exit == kParticleTriggerCallback)
            store.triggerExit.push_back(index);
        const bool killed = (!in && wasIn && exit == kParticleTriggerKill) ||
                            (in && (inside == kParticleTriggerKill || enter == kParticleTriggerKill)) ||
                            (!in && outside == kParticleTriggerKill);
        // Has to follow the reading of wasIn, or no particle would be seen to enter or leave.
        if (history)
            store.auxiliaryBits.Set(i, in);
        // The particle is only aged here, not removed, so the indices listed above still name the
        // same particles when the loop ends.
        if (killed)
            store.age[i] = kTriggerKilledAge;
    }
}
