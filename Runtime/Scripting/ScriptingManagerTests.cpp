/*
 * Runs a real NovaManager against small managed classes registered under two assembly names, one
 * for the engine and one for the game. The fixture produces the manager, and Load gives it
 * assembly names and wakes it as if it had come from disk. The tests then check the opened images,
 * the class mapping in both directions, the stack-trace hook, the stored form and the attribute
 * queries. Registration counts, the raise switch and the loaded assemblies are shared state, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Log/StackTraceProvider.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace managertests
{
// Tests that load both assemblies name the engine first, because the manager takes its engine
// classes from the first one.
constexpr const char* kEngine = "ManagerEngine.dll";
constexpr const char* kGame = "ManagerGame.dll";
using scriptrt::ManagedObject;

// Registered as VantoEngine.Object, the root that RebuildClassTables requires of an engine class.
class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
// Declares a managed class with no members of its own; what matters to the mapping is its base and
// the name it is registered under.
#define MANAGER_TEST_CLASS(Type, Base)                                                                                 \
    class Type : public Base                                                                                           \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    };
MANAGER_TEST_CLASS(EngineComponent, EngineObject)
MANAGER_TEST_CLASS(EngineRenderer, EngineComponent)
MANAGER_TEST_CLASS(EngineLight, EngineComponent)
MANAGER_TEST_CLASS(EngineCollision, ManagedObject)
MANAGER_TEST_CLASS(UnrelatedTransform, ManagedObject) // bears an engine class's name, not an engine class
MANAGER_TEST_CLASS(GameThing, ManagedObject)
#undef MANAGER_TEST_CLASS

class UnhandledExceptionHandler : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnhandledExceptionHandler)
public:
    // Counts the calls made by AwakeFromLoad. It is static, so SetUp puts it back to 0.
    static int s_Registrations;
    static void RegisterUECatcher() { ++s_Registrations; }
};
int UnhandledExceptionHandler::s_Registrations = 0;

// Offers two of the three queries. GetDefaultExecutionOrderFor is left out, so that query takes
// the path of a missing helper method.
class AttributeHelperEngine : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AttributeHelperEngine)
public:
    // When true, both helper methods raise a managed exception instead of answering.
    static bool s_Raise;
    static ManagedObject* GetParentTypeDisallowingMultipleInclusion(ManagedObject* type)
    {
        if (s_Raise)
            scriptrt::RaiseCoreException("InvalidOperationException", "no");
        // Returning the argument lets the test follow a class through System.Type and back.
        return type;
    }
    static scriptrt::Array* GetRequiredComponents(ManagedObject*)
    {
        if (s_Raise)
            scriptrt::RaiseCoreException("InvalidOperationException", "no");
        // The length 2 is what the test recognises; the elements are not filled in.
        return scriptrt::NewArray<ManagedObject*>(2);
    }
};
bool AttributeHelperEngine::s_Raise = false;

SCRIPTRT_CLASS(EngineObject, kEngine, "VantoEngine", "Object", ManagedObject) {}
SCRIPTRT_CLASS(EngineComponent, kEngine, "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(EngineRenderer, kEngine, "VantoEngine", "Renderer", EngineComponent) {}
// Found in a later namespace of the search.
SCRIPTRT_CLASS(EngineLight, kEngine, "VantoEngine.AI", "Light", EngineComponent) {}
// Not derived from the managed Object, so it can reach the tables only as message data.
SCRIPTRT_CLASS(EngineCollision, kEngine, "VantoEngine", "Collision", ManagedObject) {}
// Shares its name with the native Transform but lies outside the Object hierarchy, which is the
// case the parent check has to turn down.
SCRIPTRT_CLASS(UnrelatedTransform, kEngine, "VantoEngine", "Transform", ManagedObject) {}
SCRIPTRT_CLASS(GameThing, kGame, "Game", "Thing", ManagedObject) {}
SCRIPTRT_CLASS(UnhandledExceptionHandler, kEngine, "VantoEngine", "UnhandledExceptionHandler", ManagedObject)
{
    // The registered string must equal the one AwakeFromLoad looks up, or the catcher is silently
    // passed over.
    c.AddMethod<&UnhandledExceptionHandler::RegisterUECatcher>("RegisterUECatcher");
}
SCRIPTRT_CLASS(AttributeHelperEngine, kEngine, "VantoEngine", "AttributeHelperEngine", ManagedObject)
{
    c.AddMethod<&AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion>(
        "GetParentTypeDisallowingMultipleInclusion");
    c.AddMethod<&AttributeHelperEngine::GetRequiredComponents>("GetRequiredComponents");
}

class ScriptingManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The native types must be registered before Produce can create a manager from its type
        // record.
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        UnhandledExceptionHandler::s_Registrations = 0;
        AttributeHelperEngine::s_Raise = false;
        // Construction also puts the manager into its slot of the manager table, where
        // GetNovaManagerPtr finds it.
        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Manager);
    }
    void TearDown() override
    {
        // A test that destroys the manager itself sets the pointer to null, so that it is not
        // destroyed twice.
        if (m_Manager != nullptr)
            DestroyAndFreeObject(m_Manager);
        // The list of loaded assemblies lives outside the manager and would otherwise carry over
        // into the next test.
        ClearLoadedScriptingAssemblies();
    }
    void Load(std::initializer_list<const char*> names)
    {
        m_Manager->GetAssemblyNames().assign(names.begin(), names.end());
        m_Manager->AwakeFromLoad(kDidLoadFromDisk);
    }

    NovaManager* m_Manager = nullptr;
};

TEST_F(ScriptingManagerTest, OpensTheAssembliesItNames)
{
    // An empty name and one that cannot be opened sit in the middle, to show that later assemblies
    // keep their positions: the game stays at index 3.
    Load({kEngine, "", "Missing.dll", kGame});
    EXPECT_EQ(m_Manager, GetNovaManagerPtr());
    ASSERT_EQ(4u, m_Manager->GetAssemblyCount());
    EXPECT_EQ(scriptrt::OpenAssembly(kEngine), m_Manager->GetAssemblyImage(0));
    EXPECT_EQ(nullptr, m_Manager->GetAssemblyImage(1));
    EXPECT_EQ(nullptr, m_Manager->GetAssemblyImage(2));
    EXPECT_EQ(scriptrt::OpenAssembly(kGame), m_Manager->GetAssemblyImage(3));
    // Index 4 is one past the end of the four slots.
    EXPECT_EQ(nullptr, m_Manager->GetAssemblyImage(4));
    EXPECT_EQ(3u, m_Manager->GetAssemblyIndex(scriptrt::OpenAssembly(kGame)));
    // The core library is an image the runtime knows but the manager was not told to open, so it
    // has no index.
    EXPECT_EQ(0xFFFFFFFFu, m_Manager->GetAssemblyIndex(scriptrt::GetCoreLibraryImage()));

    // Lookups see the opened assemblies; the missing one finds nothing.
    EXPECT_EQ(GameThing::StaticClass(), FindClassInAssembly(kGame, "Game", "Thing"));
    LogCapture log;
    EXPECT_EQ(nullptr, RequireScriptingClass("Missing.dll", "Game", "Thing"));
    EXPECT_EQ(1u, log.CountOf("Unable to find type [Missing.dll]Game.Thing"));
    // One load registers the catcher once.
    EXPECT_EQ(1, UnhandledExceptionHandler::s_Registrations);
}

TEST_F(ScriptingManagerTest, EachNativeClassGetsItsOwnManagedClassOrItsNearestBases)
{
    Load({kEngine, kGame});
    const struct
    {
        const TypeRecord* type;
        ScriptingClass* managed;
        // True when the managed class was found under the type's own name, so that the way back
        // leads to the same type.
        bool ownPair;
    } cases[] = {
        {&TypeOf::Component, EngineComponent::StaticClass(), true},
        {&TypeOf::Renderer, EngineRenderer::StaticClass(), true},
        {&TypeOf::MeshRenderer, EngineRenderer::StaticClass(), false},
        {&TypeOf::Light, EngineLight::StaticClass(), true},
        {&TypeOf::Transform, EngineComponent::StaticClass(), false}, // the same-named class is not an engine class
        {&TypeOf::Texture2D, nullptr, false},                        // the walk stops before the root class
        {&TypeOf::Object, EngineObject::StaticClass(), true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.managed, m_Manager->GetManagedClassForNativeType(*c.type)) << c.type->className;
        // Only a class of the native class's own name pairs back to it.
        if (c.managed != nullptr)
        {
            // For MeshRenderer the managed class is the borrowed Renderer, which maps back to the
            // native Renderer, so the comparison gives false as expected.
            EXPECT_EQ(c.ownPair, m_Manager->GetNativeTypeForManagedClass(c.managed) == c.type) << c.type->className;
        }
    }
    // The class turned down for Transform must not have left a pair behind either.
    EXPECT_EQ(nullptr, m_Manager->GetNativeTypeForManagedClass(UnrelatedTransform::StaticClass()));
}

TEST_F(ScriptingManagerTest, MessageDataClassesMapToTheirPseudoTypes)
{
    Load({kEngine});
    const struct
    {
        ScriptingClass* klass;
        const TypeRecord* type;
    } cases[] = {
        {EngineCollision::StaticClass(), &TypeOf::Collision},
        {scriptrt::ClassFor<int32_t>(), &TypeOf::Int},
        {scriptrt::ClassFor<bool>(), &TypeOf::Bool},
        {scriptrt::ClassFor<float>(), &TypeOf::Float},
        {scriptrt::ClassFor<double>(), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, m_Manager->GetNativeTypeForManagedClass(c.klass)) << c.klass->name;
}

TEST_F(ScriptingManagerTest, StackTraceHookLivesWithTheManager)
{
    Load({kEngine});
    // The provider can be read only by replacing it, so null is put in for a moment and the hook
    // is restored before the manager goes.
    const StackTraceProvider installed = SetStackTraceProvider(nullptr);
    EXPECT_EQ(&ExtractScriptingStackTrace, installed);
    SetStackTraceProvider(installed);
    DestroyAndFreeObject(m_Manager);
    // Keeps TearDown from destroying the manager again.
    m_Manager = nullptr;
    EXPECT_EQ(nullptr, SetStackTraceProvider(nullptr));
    EXPECT_EQ(nullptr, GetNovaManagerPtr());
}

TEST_F(ScriptingManagerTest, StoredFormKeepsScriptsAndAssemblyNames)
{
    m_Manager->GetAssemblyNames() = {"VantoEngine.dll", "Assembly - Game.dll"};
    // Already sorted and free of duplicates, as reading leaves the list; any other order would
    // make the comparison below fail.
    m_Manager->GetScripts() = {-40, -12, 8};
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(*m_Manager);

    // This second manager takes over the table slot when it is constructed.
    NovaManager* read =
        static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
    ReadObjectBytes(*read, bytes);
    EXPECT_EQ(m_Manager->GetAssemblyNames(), read->GetAssemblyNames());
    EXPECT_EQ(m_Manager->GetScripts(), read->GetScripts());
    DestroyAndFreeObject(read);
    // Gives the slot back to the fixture's manager, since the second one had taken it.
    SetManagerByIndex(ManagerContext::kNovaManager, m_Manager);

    TypeTree tree(kMemTest);
    GenerateTypeTree(*m_Manager, tree, 0);
    // The expected version is the one Transfer sets through kNovaManagerVersion.
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    EXPECT_STREQ("set", tree.Root().FindByPath("m_Scripts").GetType());
    // The elements are declared as PPtr<NovaScriptReference> in the code but must carry the name
    // PPtr<NovaScript> in the stored form.
    EXPECT_STREQ("PPtr<NovaScript>", tree.Root().FindByPath("m_Scripts.Array.data").GetType());
    EXPECT_STREQ("vector", tree.Root().FindByPath("m_AssemblyNames").GetType());
}

TEST_F(ScriptingManagerTest, AttributeQueriesGoThroughTheEngineHelper)
{
    Load({kEngine, kGame});
    // GameThing comes back only if the class survives the conversion to System.Type and back.
    EXPECT_EQ(GameThing::StaticClass(),
              ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(GameThing::StaticClass()));
    ScriptingArray* required = ManagedAttributeManager::GetRequiredComponents(GameThing::StaticClass());
    ASSERT_NE(nullptr, required);
    EXPECT_EQ(2u, required->Length());

    AttributeHelperEngine::s_Raise = true;
    LogCapture log;
    EXPECT_EQ(nullptr, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(GameThing::StaticClass()));
    EXPECT_EQ(nullptr, ManagedAttributeManager::GetRequiredComponents(GameThing::StaticClass()));
    // This 0 comes from the helper method not being registered, not from the raised exception.
    EXPECT_EQ(0, ManagedAttributeManager::GetDefaultExecutionOrderFor(GameThing::StaticClass()));
    // Neither the exceptions nor the missing method may leave a message in the log.
    EXPECT_EQ(0u, log.Count());
}
} // namespace managertests
