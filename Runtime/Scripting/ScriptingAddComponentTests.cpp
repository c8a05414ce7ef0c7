#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingAddComponent.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace addcomponent
{
using scriptrt::ManagedObject;

class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};

#define ADD_COMPONENT_CLASS(Type, BaseType)                                                                            \
    class Type : public BaseType                                                                                       \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    }

ADD_COMPONENT_CLASS(EngineComponent, EngineObject);
ADD_COMPONENT_CLASS(EngineCamera, EngineComponent);
ADD_COMPONENT_CLASS(EngineGameObject, EngineObject);
ADD_COMPONENT_CLASS(EngineNovaBehaviour, EngineComponent);
ADD_COMPONENT_CLASS(Unknown, EngineComponent);

namespace
{
constexpr const char* kAssembly = "ScriptingAddComponentTests.dll";
}

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineComponent, kAssembly, "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(EngineCamera, kAssembly, "VantoEngine", "Camera", EngineComponent) {}
SCRIPTRT_CLASS(EngineGameObject, kAssembly, "VantoEngine", "GameObject", EngineObject) {}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineComponent) {}
SCRIPTRT_CLASS(Unknown, kAssembly, "Game", "Unknown", EngineComponent) {}

namespace
{
class CameraStandIn : public Vanto::Component
{
public:
    explicit CameraStandIn(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Camera; }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(CameraStandIn, label)(label);
    }
};

ScriptingObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

class ScriptingAddComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, EngineObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Component, EngineComponent::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Camera, EngineCamera::StaticClass());
        SetScriptingClassForNativeType(TypeOf::NovaBehaviour, EngineNovaBehaviour::StaticClass());
        m_PreviousFactory = TypeOf::Camera.factory;
        TypeOf::Camera.factory = &CameraStandIn::Produce;
        m_GameObject = &CreateGameObject("Target", {"Transform"});
        m_GameObjectID = m_GameObject->GetInstanceID();
    }

    void TearDown() override
    {
        if (FindObjectInRegistry(m_GameObjectID) == m_GameObject)
            DestroyGameObjectHierarchy(*m_GameObject);
        TypeOf::Camera.factory = m_PreviousFactory;
        ClearLoadedScriptingAssemblies();
    }

    GameObject* m_GameObject = nullptr;
    int32_t m_GameObjectID = 0;
    ObjectFactoryFunction m_PreviousFactory = nullptr;
};

TEST_F(ScriptingAddComponentTest, EngineClassIsAddedAndWrapped)
{
    LogCapture capture;
    ScriptingObject* camera = AddComponentFromScript(*m_GameObject, SystemTypeOf(EngineCamera::StaticClass()));
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(EngineCamera::StaticClass(), scriptrt::ObjectGetClass(camera));
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(1), ScriptingObjectToNativePtr(camera));
    EXPECT_EQ(0u, capture.Count());
}

TEST_F(ScriptingAddComponentTest, Refusals)
{
    const struct
    {
        scriptrt::Class* klass; // null: no type
        const char* expected;
        int mode;
        bool withInstanceID;
    } cases[] = {
        {nullptr, "AddComponent asking for invalid type", kLogModeWarning, true},
        {EngineNovaBehaviour::StaticClass(),
         "AddComponent with NovaBehaviour is not allowed. Create a class that derives from NovaBehaviour and add it "
         "instead.",
         kLogModeError, false},
        {Unknown::StaticClass(), "AddComponent asking for \"Unknown\" which is not a Vanto engine type.",
         kLogModeWarning, true},
        // The rules' refusal text arrives as a plain log line.
        {EngineGameObject::StaticClass(), "Can't add component because 'GameObject' is not derived from Component.",
         kLogModeLog, true},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, AddComponentFromScript(*m_GameObject, c.klass != nullptr ? SystemTypeOf(c.klass) : nullptr));
        const auto messages = capture.Messages();
        ASSERT_EQ(1u, messages.size()) << c.expected;
        EXPECT_EQ(c.expected, messages[0].text);
        EXPECT_EQ(c.mode, messages[0].mode & 0xFFFF) << c.expected;
        EXPECT_EQ(c.withInstanceID ? m_GameObjectID : 0, messages[0].instanceID) << c.expected;
    }
    EXPECT_EQ(1u, m_GameObject->GetComponentCount());

    // The rules still hold: a second camera is refused.
    ASSERT_NE(nullptr, AddComponentFromScript(*m_GameObject, SystemTypeOf(EngineCamera::StaticClass())));
    LogCapture capture;
    EXPECT_EQ(nullptr, AddComponentFromScript(*m_GameObject, SystemTypeOf(EngineCamera::StaticClass())));
    EXPECT_EQ(1u, capture.CountOf("Can't add component 'Camera' to Target because such a component is already added "
                                  "to the game object!"));
}
} // namespace
} // namespace addcomponent
