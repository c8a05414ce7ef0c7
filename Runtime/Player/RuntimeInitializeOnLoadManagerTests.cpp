#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace initializeonloadtests
{
constexpr const char* kAssembly = "InitializeOnLoadTests.dll";

// Static methods that record their calls.
class Boot : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Boot)
public:
    static std::vector<std::string> s_Calls;
    static void Engine() { s_Calls.push_back("Engine"); }
    static void GameA() { s_Calls.push_back("GameA"); }
    static void GameB() { s_Calls.push_back("GameB"); }
    static void Throws()
    {
        s_Calls.push_back("Throws");
        scriptrt::RaiseCoreException("InvalidOperationException", "boot failed");
    }
    static void Needs(int32_t value) { s_Calls.push_back("Needs " + std::to_string(value)); }
    // An instance method of a name the stored data lists: it has no receiver here.
    void Instance() { s_Calls.push_back("Instance"); }
};
std::vector<std::string> Boot::s_Calls;

SCRIPTRT_CLASS(Boot, kAssembly, "Game.Boot", "Boot", scriptrt::ManagedObject)
{
    c.AddMethod<&Boot::Engine>("Engine");
    c.AddMethod<&Boot::GameA>("GameA");
    c.AddMethod<&Boot::GameB>("GameB");
    c.AddMethod<&Boot::Throws>("Throws");
    c.AddMethod<&Boot::Needs>("Needs");
    c.AddMethod<&Boot::Instance>("Instance");
}
} // namespace initializeonloadtests

namespace
{
using Manager = RuntimeInitializeOnLoadManager;

void Fill(Manager& manager)
{
    manager.m_AssemblyNames = {EngineString("Assembly-CSharp"), EngineString("VantoEngine")};
    manager.m_NamespaceNames = {EngineString(""), EngineString("Game.Boot")};
    Manager::ClassInfo info;
    info.m_AssemblyNameIndex = 1;
    info.m_NamespaceIndex = 1;
    info.m_ClassName = "Loader";
    info.m_NumOfMethods = 2;
    info.m_MethodIndex = 0;
    info.m_IsVantoClass = true;
    manager.m_ClassInfos = {info};
    Manager::ClassMethodInfo first;
    first.m_MethodName = "Prepare";
    first.m_OrderNumber = -5;
    Manager::ClassMethodInfo second;
    second.m_MethodName = "Start";
    second.m_OrderNumber = 7;
    manager.m_ClassMethodInfos = {first, second};
    manager.m_BeforeVantoMethodExecutionOrders = {0};
    manager.m_AfterVantoMethodExecutionOrders = {1};
    manager.m_AfterMethodExecutionOrders = {1, 0};
}

void ExpectSameTable(const Manager& expected, const Manager& read)
{
    EXPECT_EQ(expected.m_AssemblyNames, read.m_AssemblyNames);
    EXPECT_EQ(expected.m_NamespaceNames, read.m_NamespaceNames);
    ASSERT_EQ(1u, read.m_ClassInfos.size());
    EXPECT_EQ("Loader", read.m_ClassInfos[0].m_ClassName);
    EXPECT_EQ(1, read.m_ClassInfos[0].m_NamespaceIndex);
    EXPECT_EQ(2, read.m_ClassInfos[0].m_NumOfMethods);
    EXPECT_TRUE(read.m_ClassInfos[0].m_IsVantoClass);
    ASSERT_EQ(2u, read.m_ClassMethodInfos.size());
    EXPECT_EQ("Start", read.m_ClassMethodInfos[1].m_MethodName);
    EXPECT_EQ(-5, read.m_ClassMethodInfos[0].m_OrderNumber);
    EXPECT_EQ(expected.m_BeforeVantoMethodExecutionOrders, read.m_BeforeVantoMethodExecutionOrders);
    EXPECT_EQ(expected.m_AfterVantoMethodExecutionOrders, read.m_AfterVantoMethodExecutionOrders);
    EXPECT_TRUE(read.m_BeforeMethodExecutionOrders.empty());
    EXPECT_EQ(expected.m_AfterMethodExecutionOrders, read.m_AfterMethodExecutionOrders);
}

TEST(RuntimeInitializeOnLoadManager, TableRoundTripsThroughTheStreamAndTheTypeTree)
{
    EnsureAllTypesInitialized();
    Manager written(kMemTest);
    Fill(written);

    Manager streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    ExpectSameTable(written, streamed);

    Manager checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(written, checked));
    ExpectSameTable(written, checked);
}

TEST(RuntimeInitializeOnLoadManager, StoredFormAlignsEveryStringAndTheFlag)
{
    Manager manager(kMemTest);
    manager.m_AssemblyNames = {EngineString("A")};
    Manager::ClassInfo info;
    info.m_ClassName = "B";
    info.m_IsVantoClass = true;
    manager.m_ClassInfos = {info};
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(manager);
    // 1 name (4 + 1 + 3 padding), 0 namespaces, 1 class info (4 + 4 + 8 for "B" + 4 + 4 + 4 for the
    // flag and its padding), 0 method infos, four empty order lists.
    const uint8_t expected[] = {1, 0, 0, 0, 1, 0, 0, 0, 'A', 0,   0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 1, 0, 0, 0,   'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(sizeof(expected), bytes.size());
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), bytes.size()));
}
} // namespace

namespace
{
using initializeonloadtests::Boot;

class InitializeOnLoadMethodsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(initializeonloadtests::kAssembly);
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        m_Previous = GetManagerByIndex(ManagerContext::kRuntimeInitializeOnLoadManager);
        SetManagerByIndex(ManagerContext::kRuntimeInitializeOnLoadManager, &m_Manager);
        Boot::s_Calls.clear();

        m_Manager.m_AssemblyNames = {EngineString("Missing.dll"), EngineString(initializeonloadtests::kAssembly)};
        m_Manager.m_NamespaceNames = {EngineString("Game.Boot")};
        Manager::ClassInfo boot;
        boot.m_AssemblyNameIndex = 1;
        Manager::ClassInfo missing;
        boot.m_ClassName = "Boot";
        missing.m_ClassName = "Boot";
        m_Manager.m_ClassInfos = {boot, missing};
        const char* names[] = {"Engine", "GameA", "GameB", "Throws", "Absent"};
        for (const char* name : names)
        {
            Manager::ClassMethodInfo method;
            method.m_MethodName = name;
            m_Manager.m_ClassMethodInfos.push_back(method);
        }
        Manager::ClassMethodInfo inMissingAssembly;
        inMissingAssembly.m_ClassIndex = 1;
        inMissingAssembly.m_MethodName = "Engine";
        m_Manager.m_ClassMethodInfos.push_back(inMissingAssembly);
    }
    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kRuntimeInitializeOnLoadManager, m_Previous);
        ClearLoadedScriptingAssemblies();
    }

    Manager m_Manager{kMemTest};
    Object* m_Previous = nullptr;
    AwakeFromLoadQueue m_Objects{kMemTest};
};

TEST_F(InitializeOnLoadMethodsTest, EngineMethodsRunBeforeTheGamesAtBothMoments)
{
    m_Manager.m_BeforeMethodExecutionOrders = {2, 1, 1};
    m_Manager.m_BeforeVantoMethodExecutionOrders = {0};
    m_Manager.m_AfterMethodExecutionOrders = {1};
    m_Manager.m_AfterVantoMethodExecutionOrders = {2};

    OnSceneLoadedBeforeAwake(1, m_Objects, 2);
    EXPECT_EQ((std::vector<std::string>{"Engine", "GameB", "GameA", "GameA"}), Boot::s_Calls);
    Boot::s_Calls.clear();
    OnSceneLoadedAfterAwake(1, m_Objects, 2);
    EXPECT_EQ((std::vector<std::string>{"GameB", "GameA"}), Boot::s_Calls);
}

TEST_F(InitializeOnLoadMethodsTest, OnlyTheFirstSceneLoadRunsThem)
{
    m_Manager.m_BeforeMethodExecutionOrders = {1};
    m_Manager.m_AfterMethodExecutionOrders = {1};
    for (const int mode : {0, 1, 3})
    {
        OnSceneLoadedBeforeAwake(1, m_Objects, mode);
        OnSceneLoadedAfterAwake(1, m_Objects, mode);
    }
    EXPECT_TRUE(Boot::s_Calls.empty());
    OnSceneLoadedAfterAwake(1, m_Objects, 4);
    EXPECT_EQ(std::vector<std::string>{"GameA"}, Boot::s_Calls);
}

// Missing classes and methods and indices outside the tables are skipped; an exception is logged and
// the run goes on.
TEST_F(InitializeOnLoadMethodsTest, FailuresAreSkippedAndTheRunGoesOn)
{
    Manager::ClassMethodInfo badClass;
    badClass.m_ClassIndex = 9;
    m_Manager.m_ClassMethodInfos.push_back(badClass);
    m_Manager.m_BeforeMethodExecutionOrders = {4, 5, 6, -1, 100, 3, 1};
    LogCapture log;
    ExecuteInitializeOnLoadMethods(true);
    EXPECT_EQ((std::vector<std::string>{"Throws", "GameA"}), Boot::s_Calls);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("System.InvalidOperationException: boot failed", log.Messages()[0].text);
}
// Stored data naming an instance method, or a static one with parameters, must not bring the process
// down: the first is skipped, the second raises through the invocation and is logged.
TEST_F(InitializeOnLoadMethodsTest, InstanceMethodsAreSkippedAndMissingArgumentsRaise)
{
    for (const char* name : {"Instance", "Needs"})
    {
        Manager::ClassMethodInfo method;
        method.m_MethodName = name;
        m_Manager.m_ClassMethodInfos.push_back(method);
    }
    const int32_t instance = static_cast<int32_t>(m_Manager.m_ClassMethodInfos.size()) - 2;
    m_Manager.m_BeforeMethodExecutionOrders = {instance, instance + 1, 1};
    LogCapture log;
    ExecuteInitializeOnLoadMethods(true);
    EXPECT_EQ(std::vector<std::string>{"GameA"}, Boot::s_Calls);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("System.ArgumentException")) << log.Messages()[0].text;
}

// A loaded object of the scene that notes its wake-up among the methods' calls.
class InitializeOnLoadAwakeProbe final : public EditorExtension
{
public:
    explicit InitializeOnLoadAwakeProbe(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Material; }
    void AwakeFromLoad(int32_t) override { Boot::s_Calls.push_back("scene awake"); }
};

// Registered as the class's initialisation does, the hooks run around the scene's wake-up: at the
// first scene load only.
TEST_F(InitializeOnLoadMethodsTest, TheFirstSceneLoadRunsBothMomentsAroundTheWakeUp)
{
    EnsureGameObjectClassesInitialized();
    const bool registered = GetSceneCallbacks().sceneAwake.Contains(&OnSceneLoadedBeforeAwake);
    RuntimeInitializeOnLoadManager::InitializeClass();
    RuntimeInitializeOnLoadManager::InitializeClass(); // once only
    m_Manager.m_BeforeVantoMethodExecutionOrders = {0};
    m_Manager.m_BeforeMethodExecutionOrders = {1};
    m_Manager.m_AfterVantoMethodExecutionOrders = {2};
    m_Manager.m_AfterMethodExecutionOrders = {1, 0};

    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    Object* previousLevelManagers[VantoScene::kLevelManagerCount];
    for (int i = 0; i < VantoScene::kLevelManagerCount; ++i)
        previousLevelManagers[i] = GetManagerByIndex(VantoScene::kFirstLevelManagerSlot + i);
    for (const LoadSceneMode mode : {kLoadSceneAdditive, kLoadSceneFirstScene, kLoadSceneSingle})
    {
        SCOPED_TRACE(mode);
        Boot::s_Calls.clear();
        VantoScene* scene = scenes.CreateScene("Assets/InitializeOnLoad.vanto");
        Object* probe = Object::AssignNewInstanceID(VANTO_NEW(InitializeOnLoadAwakeProbe, kMemTest)(kMemTest));
        AwakeFromLoadQueue queue(kMemTest);
        queue.Add(*probe);
        scenes.AwakeScene(*scene, queue, mode);
        if (mode == kLoadSceneFirstScene)
            EXPECT_EQ((std::vector<std::string>{"Engine", "GameA", "scene awake", "GameB", "GameA", "Engine"}),
                      Boot::s_Calls);
        else
            EXPECT_EQ(std::vector<std::string>{"scene awake"}, Boot::s_Calls);

        // The level managers the wake-up made go, and the table gets its own back.
        for (int i = 0; i < VantoScene::kLevelManagerCount; ++i)
        {
            const int slot = VantoScene::kFirstLevelManagerSlot + i;
            SetManagerByIndex(slot, previousLevelManagers[i]);
            if (Object* made = scene->GetLevelManager(slot))
                DestroyAndFreeObject(made);
        }
        DestroyAndFreeObject(probe);
        scenes.UnloadScene(scene);
    }
    if (!registered)
        RuntimeInitializeOnLoadManager::CleanupClass();
    EXPECT_EQ(registered, GetSceneCallbacks().sceneLoaded.Contains(&OnSceneLoadedAfterAwake));
}
} // namespace
