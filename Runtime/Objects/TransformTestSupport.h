#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

// Compares two vectors component by component within the tolerance of float transform math.
inline void ExpectNearVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// prefix followed by the number (built by appending: prepending trips a false warning of g++ 12).
inline std::string Numbered(const std::string& prefix, int number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// A component that logs the transform messages its game object receives, as "name:message:value".
// It poses as a class no test otherwise creates, so message callbacks can be registered for it.
class TransformMessageListener : public Vanto::Component
{
public:
    explicit TransformMessageListener(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::NavMeshAgent; }

    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }

    static TransformMessageListener& Attach(GameObject& gameObject)
    {
        TransformMessageListener* listener = VANTO_NEW(TransformMessageListener, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(listener);
        gameObject.AttachComponent(*listener);
        return *listener;
    }

    // While it lives the listener's class cannot be produced (the class it poses as has a module that can), so
    // clones and added components of it fail as those of an unproducible class do.
    class UnproducibleScope
    {
    public:
        UnproducibleScope() : m_Saved(TypeOf::NavMeshAgent.factory) { TypeOf::NavMeshAgent.factory = nullptr; }
        ~UnproducibleScope() { TypeOf::NavMeshAgent.factory = m_Saved; }
        UnproducibleScope(const UnproducibleScope&) = delete;
        UnproducibleScope& operator=(const UnproducibleScope&) = delete;

    private:
        ObjectFactoryFunction m_Saved;
    };

    static void RegisterCallbacks(MessageHandler& handler)
    {
        handler.RegisterMessageCallback(&TypeOf::NavMeshAgent, kOnTransformChanged, &OnChanged, &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::NavMeshAgent, kOnTransformParentChanged, &OnParentChanged, nullptr);
        handler.RegisterMessageCallback(&TypeOf::NavMeshAgent, kOnBeforeTransformParentChanged, &OnBeforeParentChanged,
                                        nullptr);
        handler.RegisterMessageCallback(&TypeOf::NavMeshAgent, kOnTransformChildrenChanged, &OnChildrenChanged,
                                        nullptr);
    }

private:
    static void Record(Object* receiver, const std::string& what)
    {
        Log().push_back(std::string(static_cast<Component*>(receiver)->GetName()) + ":" + what);
    }
    static void OnChanged(Object* receiver, int, const MessageData& data)
    {
        Record(receiver, Numbered("changed:", data.GetData<int>()));
    }
    static void OnParentChanged(Object* receiver, int, const MessageData&) { Record(receiver, "parent"); }
    static void OnBeforeParentChanged(Object* receiver, int, const MessageData&) { Record(receiver, "before"); }
    static void OnChildrenChanged(Object* receiver, int, const MessageData&) { Record(receiver, "children"); }
};

// Game objects with transforms, destroyed after each test; the message handler knows the listener.
class TransformTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        TransformMessageListener::RegisterCallbacks(handler);
        handler.ResolveCallbacks();
        TransformMessageListener::Log().clear();
    }

    void TearDown() override
    {
        for (size_t i = m_Created.size(); i-- > 0;)
        {
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        }
        GetMessageHandler().Cleanup();
    }

    GameObject& MakeObject(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        Transform& transform = *MakeObject(name).QueryTransform();
        if (parent != nullptr)
        {
            EXPECT_TRUE(transform.SetParent(parent, kLocalPositionStays));
        }
        return transform;
    }

    // A game object that hears the transform messages.
    Transform& MakeListening(const char* name, Transform* parent = nullptr)
    {
        Transform& transform = Make(name, parent);
        TransformMessageListener::Attach(transform.GetGameObject());
        return transform;
    }

    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(TransformMessageListener::Log());
        return log;
    }

    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
};
