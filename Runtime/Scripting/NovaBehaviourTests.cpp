#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace behaviourtests
{
constexpr const char* kAssembly = "NovaBehaviourTests.dll";
using scriptrt::ManagedObject;

class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
    NovaBehaviour* Native() { return static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)); }
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};

std::vector<std::string> s_Calls;

// Records every well-known call.
class Recorder : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Recorder)
public:
    void Awake() { s_Calls.push_back("Awake"); }
    void OnEnable() { s_Calls.push_back("OnEnable"); }
    void Main() { s_Calls.push_back("Main"); }
    void Start() { s_Calls.push_back("Start"); }
    void Update() { s_Calls.push_back("Update"); }
    void OnDisable() { s_Calls.push_back("OnDisable"); }
    void OnDestroy() { s_Calls.push_back("OnDestroy"); }
    void Reset() { s_Calls.push_back("Reset"); }
};
class SelfDisabler : public Recorder
{
    SCRIPTRT_MANAGED_CLASS(SelfDisabler)
public:
    void Awake()
    {
        s_Calls.push_back("Awake");
        Native()->SetEnabled(false);
    }
};
class ThrowingAwake : public Recorder
{
    SCRIPTRT_MANAGED_CLASS(ThrowingAwake)
public:
    void Awake()
    {
        s_Calls.push_back("Awake");
        scriptrt::RaiseCoreException("InvalidOperationException", "awake failed");
    }
};
class NotAScript : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotAScript)
};

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(Recorder, kAssembly, "Game", "Recorder", EngineNovaBehaviour)
{
    c.AddMethod<&Recorder::Awake>("Awake");
    c.AddMethod<&Recorder::OnEnable>("OnEnable");
    c.AddMethod<&Recorder::Main>("Main");
    c.AddMethod<&Recorder::Start>("Start");
    c.AddMethod<&Recorder::Update>("Update");
    c.AddMethod<&Recorder::OnDisable>("OnDisable");
    c.AddMethod<&Recorder::OnDestroy>("OnDestroy");
    c.AddMethod<&Recorder::Reset>("Reset");
}
SCRIPTRT_CLASS(SelfDisabler, kAssembly, "Game", "SelfDisabler", Recorder)
{
    c.AddMethod<&SelfDisabler::Awake>("Awake");
}
SCRIPTRT_CLASS(ThrowingAwake, kAssembly, "Game", "ThrowingAwake", Recorder)
{
    c.AddMethod<&ThrowingAwake::Awake>("Awake");
}
SCRIPTRT_CLASS(NotAScript, kAssembly, "", "NotAScript", ManagedObject) {}

class NovaBehaviourTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        GetMessageHandler().ResolveCallbacks();
        s_Calls.clear();
    }
    void TearDown() override
    {
        for (int32_t id : m_GameObjects)
        {
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
        }
        GetMessageHandler().Cleanup();
        ClearLoadedScriptingAssemblies();
    }

    // A behaviour of `klass` on an inactive game object.
    NovaBehaviour& Make(ScriptingClass* klass)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags("Holder", false, 0, {"Transform"});
        m_GameObjects.push_back(gameObject.GetInstanceID());
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        behaviour->SetScriptClass(klass);
        return *behaviour;
    }

    std::vector<int32_t> m_GameObjects;
};

TEST_F(NovaBehaviourTest, AwakeThenOnEnableThenMainAndStartBeforeTheFirstUpdate)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    ASSERT_NE(nullptr, behaviour.GetInstance());
    EXPECT_TRUE(s_Calls.empty()); // inactive: nothing runs yet
    behaviour.GetGameObject().Activate();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable"}), s_Calls);
    behaviour.Update();
    behaviour.Update();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable", "Main", "Start", "Update", "Update"}), s_Calls);

    s_Calls.clear();
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"OnDisable", "OnEnable"}), s_Calls);
}

TEST_F(NovaBehaviourTest, DisablingItselfInAwakeSkipsOnEnable)
{
    NovaBehaviour& behaviour = Make(SelfDisabler::StaticClass());
    behaviour.GetGameObject().Activate();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnDisable"}), s_Calls);
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
}

TEST_F(NovaBehaviourTest, ThrowingAwakeIsLoggedAndDisablesTheBehaviour)
{
    NovaBehaviour& behaviour = Make(ThrowingAwake::StaticClass());
    LogCapture log;
    behaviour.GetGameObject().Activate();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnDisable"}), s_Calls);
    EXPECT_FALSE(behaviour.GetEnabled());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("System.InvalidOperationException: awake failed", log.Messages()[0].text);
    EXPECT_EQ(behaviour.GetInstanceID(), log.Messages()[0].instanceID);
}

TEST_F(NovaBehaviourTest, NeverAwokenBehaviourGetsNoOnDisableOrOnDestroy)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    DestroyObjectWithChecks(&behaviour);
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(NovaBehaviourTest, DestroyingAnAwokenBehaviourCallsOnDisableAndOnDestroy)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    behaviour.GetGameObject().Activate();
    s_Calls.clear();
    DestroyObjectWithChecks(&behaviour);
    EXPECT_EQ((std::vector<std::string>{"OnDisable", "OnDestroy"}), s_Calls);
}

TEST_F(NovaBehaviourTest, ClassThatIsNotAScriptGetsNoInstance)
{
    NovaBehaviour& behaviour = Make(NotAScript::StaticClass());
    EXPECT_EQ(nullptr, behaviour.GetInstance());
    EXPECT_EQ(-2, behaviour.GetScriptType());
    behaviour.GetGameObject().Activate();
    behaviour.Update();
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_EQ("NotAScript", behaviour.GetScriptFullClassName());
    EXPECT_EQ("Game.Recorder", Make(Recorder::StaticClass()).GetScriptFullClassName());
}

TEST_F(NovaBehaviourTest, MethodsCalledByName)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    EXPECT_TRUE(behaviour.CallMethodByName("Reset"));
    EXPECT_FALSE(behaviour.CallMethodByName("Missing"));
    EXPECT_EQ(std::vector<std::string>{"Reset"}, s_Calls);
}
} // namespace behaviourtests
