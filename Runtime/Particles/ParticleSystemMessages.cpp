// The script messages particles raise: one pair of "OnParticleCollision" per collider hit in the frame and
// "OnParticleTrigger" while the trigger module is on.
#include <algorithm>
#include <cstring>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// The float just above 100: an age clamped to it is dead.
const float kDeadAgeClamp = std::nextafter(100.0f, 200.0f);

// Objects destroyed by a handler are freed once the messages are over, so that none of them vanishes under the loop;
// the previous setting comes back however the scope is left.
class ImmediateDestructionHold
{
public:
    ImmediateDestructionHold()
        : m_Previous(SetDisableImmediateDestruction(GetDisableImmediateDestruction() |
                                                    kDisableImmediateDestructionInCallbacks))
    {
    }
    ~ImmediateDestructionHold() { SetDisableImmediateDestruction(m_Previous); }
    ImmediateDestructionHold(const ImmediateDestructionHold&) = delete;
    ImmediateDestructionHold& operator=(const ImmediateDestructionHold&) = delete;

private:
    int32_t m_Previous;
};

// The game object of a live component's instance identifier; none for anything else.
GameObject* GameObjectOfComponent(int32_t instanceID)
{
    Object* object = FindObjectInRegistry(instanceID);
    if (object == nullptr || !object->GetType()->IsDerivedFrom(&TypeOf::Component))
        return nullptr;
    return static_cast<Vanto::Component*>(object)->GetGameObjectPtr();
}

ParticleCollisionEvent EventAt(const ParticleStore& store, size_t k)
{
    ParticleCollisionEvent event;
    std::memcpy(&event, store.collisionEvents.data() + k * sizeof event, sizeof event);
    return event;
}
} // namespace

void SortCollisionEvents(ParticleCollisionEvent* events, size_t count)
{
    std::sort(events, events + count,
              [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b)
              { return a.otherInstanceID < b.otherInstanceID; });
}

void ParticleSystem::DispatchCallbacks()
{
    ImmediateDestructionHold hold;
    const int32_t selfID = GetInstanceID();
    const auto stillHere = [selfID, this] { return FindObjectInRegistry(selfID) == this; };
    ParticleStore& store = GetStore();
    if (m_CollisionModule.enabled && m_CollisionModule.collisionMessages && !store.collisionEvents.empty())
    {
        // Events of one hit object are neighbours, whatever order they were recorded in.
        const size_t count = store.collisionEvents.size() / sizeof(ParticleCollisionEvent);
        auto* events = reinterpret_cast<ParticleCollisionEvent*>(store.collisionEvents.data());
        SortCollisionEvents(events, count);
        bool sent = false;
        int32_t lastCollider = 0;
        // A handler may change the particles and their events: the list is read afresh at every step.
        for (size_t k = 0; k < store.collisionEvents.size() / sizeof(ParticleCollisionEvent); ++k)
        {
            const int32_t collider = EventAt(store, k).otherInstanceID;
            if (sent && collider == lastCollider)
                continue;
            sent = true;
            lastCollider = collider;
            GameObject* own = GetGameObjectPtr();
            GameObject* other = GameObjectOfComponent(collider);
            if (own == nullptr || other == nullptr)
                continue;
            own->SendMessageAny(kOnParticleCollision, MessageData(other, &TypeOf::GameObject));
            if (!stillHere())
                return;
            // The first handler may have taken the collider or the system's game object away.
            own = GetGameObjectPtr();
            other = GameObjectOfComponent(collider);
            if (own == nullptr || other == nullptr)
                continue;
            other->SendMessageAny(kOnParticleCollision, MessageData(own, &TypeOf::GameObject));
            if (!stillHere())
                return;
        }
    }
    if (m_TriggerModule.enabled)
    {
        SendMessageAny(kOnParticleTrigger, MessageData());
        if (!stillHere())
            return;
        // Scripts may have changed the particles: none is left older than dead.
        ParticleStore& changed = GetStore();
        float* age = changed.age.data();
        for (size_t i = 0; i < changed.GetCount(); ++i)
            age[i] = std::min(age[i], kDeadAgeClamp);
    }
    for (auto* list : {&store.triggerInside, &store.triggerOutside, &store.triggerEnter, &store.triggerExit})
        list->clear();
}
