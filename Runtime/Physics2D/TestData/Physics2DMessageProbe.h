#pragma once

// A component that writes down the 2D collision and trigger messages its game object hears
// ("Name:Message:Other", the other being the collider the message names), keeping the last collision
// record it was handed. It poses as a class the 2D tests otherwise never create, so the message
// callbacks can be registered for it.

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
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"

namespace physics2dtests
{
class Physics2DMessageProbe : public Vanto::Component
{
public:
    Physics2DMessageProbe(MemLabelIdentifier label, std::string name, std::vector<std::string>& log)
        : Component(label), m_Name(std::move(name)), m_Log(log)
    {
    }
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }

    static Physics2DMessageProbe& Attach(GameObject& gameObject, const char* name, std::vector<std::string>& log)
    {
        auto* probe = VANTO_NEW(Physics2DMessageProbe, kMemBaseObject)(kMemBaseObject, name, log);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        return *probe;
    }

    // Before the handler resolves its callbacks.
    static void RegisterCallbacks(MessageHandler& handler)
    {
        const TypeRecord* self = &TypeOf::FlareLayer;
        handler.RegisterMessageCallback(self, kOnTriggerEnter2D, &OnTrigger<0>, &TypeOf::Collider2D);
        handler.RegisterMessageCallback(self, kOnTriggerStay2D, &OnTrigger<1>, &TypeOf::Collider2D);
        handler.RegisterMessageCallback(self, kOnTriggerExit2D, &OnTrigger<2>, &TypeOf::Collider2D);
        handler.RegisterMessageCallback(self, kOnCollisionEnter2D, &OnCollision<0>, &TypeOf::Collision2D);
        handler.RegisterMessageCallback(self, kOnCollisionStay2D, &OnCollision<1>, &TypeOf::Collision2D);
        handler.RegisterMessageCallback(self, kOnCollisionExit2D, &OnCollision<2>, &TypeOf::Collision2D);
    }

    // Run after each message is written down.
    std::function<void()> onMessage;
    Collision2DRecord lastRecord;

private:
    void Write(const char* message, const Collider2D* other)
    {
        m_Log.push_back(m_Name + ":" + message + ":" + (other != nullptr ? other->GetGameObject().GetName() : "null"));
        if (onMessage)
            onMessage();
    }

    template <int Kind> static void OnTrigger(Object* receiver, int, const MessageData& data)
    {
        static const char* const kNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
        static_cast<Physics2DMessageProbe*>(receiver)->Write(kNames[Kind],
                                                             static_cast<const Collider2D*>(data.GetData<Object*>()));
    }

    template <int Kind> static void OnCollision(Object* receiver, int, const MessageData& data)
    {
        static const char* const kNames[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
        const auto& record = *static_cast<const Collision2DRecord*>(data.GetData<const void*>());
        auto& probe = *static_cast<Physics2DMessageProbe*>(receiver);
        probe.lastRecord = record;
        // The side A receiver hears of B and the other way round.
        probe.Write(kNames[Kind], record.flipped ? record.colliderB : record.colliderA);
    }

    std::string m_Name;
    std::vector<std::string>& m_Log;
};
} // namespace physics2dtests
