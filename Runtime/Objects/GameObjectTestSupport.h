#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"

// Numbers the classes and creates the active lists and the behaviour managers, as the start without
// graphics does.
inline void EnsureGameObjectClassesInitialized()
{
    EnsureAllTypesInitialized();
    if (GetActiveGameObjectLists() == nullptr)
        GameObject::InitializeClass();
    if (GetBehaviourManagerPtr() == nullptr)
        Behaviour::InitializeClass();
}

// A fresh message handler without the callbacks a test's classes registered: other tests expect none.
inline void ResetMessageHandlerForTests()
{
    MessageHandler& handler = GetMessageHandler();
    handler.Cleanup();
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    handler.ResolveCallbacks();
}

// A component that records its awakenings and deactivations in a shared log, as "name:event".
class ProbeComponent : public Vanto::Component
{
public:
    ProbeComponent(MemLabelIdentifier label, std::string name, std::vector<std::string>& log)
        : Component(label), m_Name(std::move(name)), m_Log(log)
    {
    }

    void AwakeFromLoad(int32_t mode) override { m_Log.push_back(m_Name + ":awake" + std::to_string(mode)); }
    void Deactivate(DeactivateOperation operation) override
    {
        m_Log.push_back(m_Name + ":deactivate" + std::to_string(operation));
    }

    static ProbeComponent& Attach(GameObject& gameObject, const char* name, std::vector<std::string>& log)
    {
        ProbeComponent* probe = VANTO_NEW(ProbeComponent, kMemBaseObject)(kMemBaseObject, name, log);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        return *probe;
    }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};
