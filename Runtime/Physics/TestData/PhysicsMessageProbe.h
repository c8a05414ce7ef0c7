/*
 * Turns delivered messages into lines of text that a test can compare. RegisterCallbacks binds one
 * static function to each message for the borrowed type; when a message arrives, that function
 * casts the receiver back to a probe, keeps the payload where a test may want it, and appends a
 * line to the log. The log is the caller's and may be shared by several probes, so their lines
 * stand in order of delivery.
 */
#pragma once

// A component that writes down the physics messages its game object hears ("Name:Message:Other"), with
// a chosen supported-message mask. It poses as a class the physics tests otherwise never create, so the
// message callbacks can be registered for it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsReports.h"

namespace physicstests
{
class PhysicsMessageProbe : public Vanto::Component
{
public:
    PhysicsMessageProbe(MemLabelIdentifier label, std::string name, int32_t supported, std::vector<std::string>& log)
        : Component(label), m_Name(std::move(name)), m_Supported(supported), m_Log(log)
    {
    }
    // This must be the type RegisterCallbacks registers for. The callbacks cast their receiver
    // without a check, so a real component of this type must not receive these messages in the
    // same test.
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }
    // Contact reports are requested according to masks like this one: with the enter/exit bit but
    // not the stay bit, ContactReportRequest leaves the persists report out.
    int32_t GetSupportedMessages() override { return m_Supported; }

    // Run by "OnDidVelocityChange" and "OnControllerColliderHit" after they are written down.
    std::function<void()> onVelocityChange;
    std::function<void()> onControllerHit;

    // The log must outlive the probe, which keeps a reference to it. The identifier is assigned
    // before attaching, so the game object never holds a probe without one.
    static PhysicsMessageProbe& Attach(GameObject& gameObject, const char* name, int32_t supported,
                                       std::vector<std::string>& log)
    {
        auto* probe = VANTO_NEW(PhysicsMessageProbe, kMemBaseObject)(kMemBaseObject, name, supported, log);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        return *probe;
    }

    // Before the handler resolves its callbacks.
    static void RegisterCallbacks(MessageHandler& handler)
    {
        const TypeRecord* self = &TypeOf::FlareLayer;
        // The template number picks the message's name from the callback's table: 0 enter, 1 stay,
        // 2 exit. The type given last goes with the way the callback reads its data, so the two
        // must change together.
        handler.RegisterMessageCallback(self, kOnTriggerEnter, &OnTrigger<0>, &TypeOf::Collider);
        handler.RegisterMessageCallback(self, kOnTriggerStay, &OnTrigger<1>, &TypeOf::Collider);
        handler.RegisterMessageCallback(self, kOnTriggerExit, &OnTrigger<2>, &TypeOf::Collider);
        handler.RegisterMessageCallback(self, kOnCollisionEnter, &OnCollision<0>, &TypeOf::Collision);
        handler.RegisterMessageCallback(self, kOnCollisionStay, &OnCollision<1>, &TypeOf::Collision);
        handler.RegisterMessageCallback(self, kOnCollisionExit, &OnCollision<2>, &TypeOf::Collision);
        handler.RegisterMessageCallback(self, kOnJointBreak, &OnJointBreak, &TypeOf::Float);
        handler.RegisterMessageCallback(self, kOnDidVelocityChange, &OnVelocity, &TypeOf::Vector3f);
        handler.RegisterMessageCallback(self, kOnControllerColliderHit, &OnControllerHit, &TypeOf::NovaObject);
    }

    // The name of the game object of the collider with that identifier; "gone" without one.
    static std::string NameOfCollider(int32_t instanceID)
    {
        // The lookup goes by identifier, so a collider that is no longer live gives a name to
        // write down and is not dereferenced.
        const Collider* collider = FindLiveCollider(instanceID);
        return collider != nullptr ? collider->GetGameObject().GetName() : "gone";
    }

    // The scripting objects "OnControllerColliderHit" carried, in order.
    std::vector<void*> controllerHits;
    // Only the latest value is kept; the log shows how many messages came.
    float lastBreakForce = 0.0f;
    Vector3f lastVelocity = Vector3f::zero;

private:
    // A probe "Box" that meets "Ball" writes "Box:OnTriggerEnter:Ball". Messages with no other
    // party still end in the colon, as in "Box:OnJointBreak:".
    void Write(const char* message, const std::string& other) { m_Log.push_back(m_Name + ":" + message + ":" + other); }

    template <int Kind> static void OnTrigger(Object* receiver, int, const MessageData& data)
    {
        static const char* const kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        // "null" means that the message carried no object, while "gone" means that its identifier
        // finds no live collider.
        const auto* other = data.GetData<Object*>();
        static_cast<PhysicsMessageProbe*>(receiver)->Write(
            kNames[Kind], other != nullptr ? NameOfCollider(other->GetInstanceID()) : "null");
    }

    template <int Kind> static void OnCollision(Object* receiver, int, const MessageData& data)
    {
        static const char* const kNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
        const auto* record = static_cast<const CollisionRecord*>(data.GetData<const void*>());
        // The side is the receiver's own index, 0 or 1, so 1 - side picks the other collider: side
        // 0 reads colliders[1].
        static_cast<PhysicsMessageProbe*>(receiver)->Write(kNames[Kind],
                                                           NameOfCollider(record->colliders[1 - record->side]));
    }

    static void OnJointBreak(Object* receiver, int, const MessageData& data)
    {
        auto& probe = *static_cast<PhysicsMessageProbe*>(receiver);
        probe.lastBreakForce = data.GetData<float>();
        probe.Write("OnJointBreak", "");
    }

    static void OnVelocity(Object* receiver, int, const MessageData& data)
    {
        auto& probe = *static_cast<PhysicsMessageProbe*>(receiver);
        // The message carries a pointer, so the vector is copied to stay readable after delivery.
        probe.lastVelocity = *data.GetData<const Vector3f*>();
        probe.Write("OnDidVelocityChange", "");
        // The hook runs last so that it sees the new value and log line. An unset hook must be
        // skipped, as calling an empty std::function throws.
        if (probe.onVelocityChange)
            probe.onVelocityChange();
    }

    // Without a scripting domain the hit object is null: the delivery itself is what is written down.
    static void OnControllerHit(Object* receiver, int, const MessageData& data)
    {
        auto& probe = *static_cast<PhysicsMessageProbe*>(receiver);
        // The pointers are kept just as they came; holding them here does not keep the objects
        // alive.
        probe.controllerHits.push_back(data.scriptingObject);
        probe.Write("OnControllerColliderHit", "");
        if (probe.onControllerHit)
            probe.onControllerHit();
    }

    std::string m_Name;
    int32_t m_Supported;
    std::vector<std::string>& m_Log;
};
} // namespace physicstests
