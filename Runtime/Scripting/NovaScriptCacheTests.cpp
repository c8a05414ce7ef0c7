/*
 * Checks how script caches are built, shared and freed, and how script assets find their classes,
 * using small managed classes declared and registered right here. The classes are C++ types first
 * and are then described to the script runtime under an engine and a game assembly. The fixture
 * creates a scripting manager that names both assemblies; its helpers Build and MakeScript put
 * what they make in two lists that TearDown works through before the manager goes. Many tests
 * build the cache of one class and compare its method slots, and often the build's log messages,
 * with what is expected. A test that releases a cache or destroys a script itself must keep it out
 * of those lists, or it would be let go twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace cachetests
{
// Both names serve twice: the class registrations use them as the owning assembly, and SetUp gives
// them to the manager. The two uses have to agree for a script to find its class.
constexpr const char* kEngine = "ScriptCacheEngine.dll";
constexpr const char* kGame = "ScriptCacheGame.dll";
using scriptrt::ManagedObject;

// The engine classes the cache consults, as the engine assembly would hold them.
class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
// Declares a managed class without members of its own. It covers only the C++ side: the class
// still needs a SCRIPTRT_CLASS entry further down, which gives it its assembly, namespace and
// managed name.
#define CACHE_TEST_CLASS(Type, Base)                                                                                   \
    class Type : public Base                                                                                           \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    };
// The inheritance matters to the signature tests: a render texture and a 2D texture are siblings
// under EngineTexture, and a collider is a component, so a parameter can be the expected class, a
// base of it or an unrelated one.
CACHE_TEST_CLASS(EngineComponent, EngineObject)
CACHE_TEST_CLASS(EngineBehaviour, EngineComponent)
CACHE_TEST_CLASS(EngineNovaBehaviour, EngineBehaviour)
CACHE_TEST_CLASS(EngineScriptableObject, EngineObject)
CACHE_TEST_CLASS(EngineStateMachineBehaviour, EngineScriptableObject)
CACHE_TEST_CLASS(EngineCollider, EngineComponent)
CACHE_TEST_CLASS(EngineTexture, EngineObject)
CACHE_TEST_CLASS(EngineRenderTexture, EngineTexture)
CACHE_TEST_CLASS(EngineTexture2D, EngineTexture)
CACHE_TEST_CLASS(EngineCollision, ManagedObject)
CACHE_TEST_CLASS(EngineRPC, ManagedObject)
CACHE_TEST_CLASS(EngineSharedAttribute, ManagedObject)

class AttributeHelperEngine : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AttributeHelperEngine)
public:
    // Stands in for the engine's lookup of a default execution order. It decides by the bare class
    // name: 15 for Ordered, an exception for Throwing, 0 for other classes and for a type object
    // without a class.
    static int32_t GetDefaultExecutionOrderFor(ManagedObject* type)
    {
        const scriptrt::Class* klass = scriptrt::ClassFromSystemType(type);
        if (klass != nullptr && klass->name == "Throwing")
            scriptrt::RaiseCoreException("InvalidOperationException", "no order");
        // 15 differs from the 0 of an unset order, so a cache that shows it must have asked here.
        return klass != nullptr && klass->name == "Ordered" ? 15 : 0;
    }
};

// Game classes, one per case.
class Plain : public EngineNovaBehaviour
{
    // The ordinary case: three callbacks with the right form. The bodies are empty because the
    // tests look only at which method lands in which slot.
    SCRIPTRT_MANAGED_CLASS(Plain)
public:
    void Update() {}
    void Start() {}
    void OnDestroy() {}
};
// Declares Update again but neither Start nor OnDestroy, so its cache has to mix its own method
// with inherited ones.
class Derived : public Plain
{
    SCRIPTRT_MANAGED_CLASS(Derived)
public:
    void Update() {}
};
class StaticUpdate : public EngineNovaBehaviour
{
    // Update has the right name and no parameters, but it is static, and a callback slot takes
    // instance methods.
    SCRIPTRT_MANAGED_CLASS(StaticUpdate)
public:
    static void Update() {}
};
class CoroutineStart : public EngineNovaBehaviour
{
    // Start may be a coroutine and OnEnable may not, so one class shows both outcomes. The C++
    // return type is only ManagedObject*; the enumerator type is put on at registration.
    SCRIPTRT_MANAGED_CLASS(CoroutineStart)
public:
    ManagedObject* Start() { return nullptr; }
    ManagedObject* OnEnable() { return nullptr; }
};
class BadUpdate : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BadUpdate)
public:
    // The single parameter is the whole point: Update must take none.
    void Update(int32_t) {}
};
class RenderImageOne : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RenderImageOne)
public:
    // One parameter where two are required, so the count is refused before the types matter.
    void OnRenderImage(EngineRenderTexture*) {}
};
class RenderImageBase : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RenderImageBase)
public:
    // The first parameter is a base of the render texture class, which can receive a render
    // texture, so this signature is accepted.
    void OnRenderImage(EngineTexture*, EngineRenderTexture*) {}
};
class RenderImageWrong : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RenderImageWrong)
public:
    // The count is right, but the second parameter is a sibling of the render texture class and
    // cannot receive one.
    void OnRenderImage(EngineRenderTexture*, EngineTexture2D*) {}
};
class Messenger : public EngineNovaBehaviour
{
    // Each method tries a different parameter list against the data its message carries; the table
    // in MessageParameterRules holds the expected outcome for each, and the two have to be changed
    // together.
    SCRIPTRT_MANAGED_CLASS(Messenger)
public:
    void OnTriggerEnter(EngineCollider*) {}
    void OnTriggerExit(EngineComponent*) {}
    void OnTriggerStay(EngineTexture*) {}
    void OnCollisionEnter(EngineCollision*) {}
    void OnCollisionExit(ManagedObject*) {}
    void OnCollisionStay(ManagedObject*, ManagedObject*) {}
    void OnTransformParentChanged(int32_t) {}
    void OnJointBreak(scriptrt::String*) {}
    void OnTransformChildrenChanged() {}
};
// Nothing in these declarations sets the special cases apart. AbstractScript becomes abstract at
// its registration, and Ordered and Throwing get their behaviour from their names in
// GetDefaultExecutionOrderFor.
CACHE_TEST_CLASS(ScriptableThing, EngineScriptableObject)
CACHE_TEST_CLASS(NotScript, ManagedObject)
CACHE_TEST_CLASS(AbstractScript, EngineNovaBehaviour)
CACHE_TEST_CLASS(Ordered, EngineNovaBehaviour)
CACHE_TEST_CLASS(Throwing, EngineNovaBehaviour)
class WithRPC : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WithRPC)
public:
    void Ping() {}
    void Pong() {}
};
CACHE_TEST_CLASS(Animated, EngineStateMachineBehaviour)
CACHE_TEST_CLASS(Outer, ManagedObject)
CACHE_TEST_CLASS(Inner, EngineNovaBehaviour)
#undef CACHE_TEST_CLASS

void ReturnsEnumerator(scriptrt::Method& method)
{
    // Replaces the return type that the method was registered with by the enumerator interface,
    // which is the type IsCoroutineMethod looks for.
    method.returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
}

// The managed name is not the C++ name: EngineObject is "Object" in "VantoEngine". Log texts show
// managed names, which is why the expected messages below say RenderTexture and Collider.
SCRIPTRT_CLASS(EngineObject, kEngine, "VantoEngine", "Object", ManagedObject) {}
SCRIPTRT_CLASS(EngineComponent, kEngine, "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(EngineBehaviour, kEngine, "VantoEngine", "Behaviour", EngineComponent) {}
SCRIPTRT_CLASS(EngineNovaBehaviour, kEngine, "VantoEngine", "NovaBehaviour", EngineBehaviour) {}
SCRIPTRT_CLASS(EngineScriptableObject, kEngine, "VantoEngine", "ScriptableObject", EngineObject) {}
SCRIPTRT_CLASS(EngineStateMachineBehaviour, kEngine, "VantoEngine", "StateMachineBehaviour", EngineScriptableObject) {}
SCRIPTRT_CLASS(EngineCollider, kEngine, "VantoEngine", "Collider", EngineComponent) {}
SCRIPTRT_CLASS(EngineTexture, kEngine, "VantoEngine", "Texture", EngineObject) {}
SCRIPTRT_CLASS(EngineRenderTexture, kEngine, "VantoEngine", "RenderTexture", EngineTexture) {}
SCRIPTRT_CLASS(EngineTexture2D, kEngine, "VantoEngine", "Texture2D", EngineTexture) {}
SCRIPTRT_CLASS(EngineCollision, kEngine, "VantoEngine", "Collision", ManagedObject) {}
SCRIPTRT_CLASS(EngineRPC, kEngine, "VantoEngine", "RPC", ManagedObject) {}
SCRIPTRT_CLASS(EngineSharedAttribute, kEngine, "VantoEngine", "SharedBetweenAnimatorsAttribute", ManagedObject) {}
SCRIPTRT_CLASS(AttributeHelperEngine, kEngine, "VantoEngine", "AttributeHelperEngine", ManagedObject)
{
    // Managed methods are listed by hand: a C++ method without an AddMethod line is not part of
    // the managed class.
    c.AddMethod<&AttributeHelperEngine::GetDefaultExecutionOrderFor>("GetDefaultExecutionOrderFor");
}

SCRIPTRT_CLASS(Plain, kGame, "Game", "Plain", EngineNovaBehaviour)
{
    c.AddMethod<&Plain::Update>("Update");
    c.AddMethod<&Plain::Start>("Start");
    c.AddMethod<&Plain::OnDestroy>("OnDestroy");
}
SCRIPTRT_CLASS(Derived, kGame, "Game", "Derived", Plain)
{
    // Update alone is registered here, so Start can reach the cache of Derived only through its
    // base class Plain.
    c.AddMethod<&Derived::Update>("Update");
}
SCRIPTRT_CLASS(StaticUpdate, kGame, "Game", "StaticUpdate", EngineNovaBehaviour)
{
    c.AddMethod<&StaticUpdate::Update>("Update");
}
SCRIPTRT_CLASS(CoroutineStart, kGame, "Game", "CoroutineStart", EngineNovaBehaviour)
{
    ReturnsEnumerator(c.AddMethod<&CoroutineStart::Start>("Start"));
    ReturnsEnumerator(c.AddMethod<&CoroutineStart::OnEnable>("OnEnable"));
}
SCRIPTRT_CLASS(BadUpdate, kGame, "Game", "BadUpdate", EngineNovaBehaviour)
{
    c.AddMethod<&BadUpdate::Update>("Update");
}
SCRIPTRT_CLASS(RenderImageOne, kGame, "Game", "RenderImageOne", EngineNovaBehaviour)
{
    c.AddMethod<&RenderImageOne::OnRenderImage>("OnRenderImage");
}
SCRIPTRT_CLASS(RenderImageBase, kGame, "Game", "RenderImageBase", EngineNovaBehaviour)
{
    c.AddMethod<&RenderImageBase::OnRenderImage>("OnRenderImage");
}
SCRIPTRT_CLASS(RenderImageWrong, kGame, "Game", "RenderImageWrong", EngineNovaBehaviour)
{
    c.AddMethod<&RenderImageWrong::OnRenderImage>("OnRenderImage");
}
SCRIPTRT_CLASS(Messenger, kGame, "Game", "Messenger", EngineNovaBehaviour)
{
    c.AddMethod<&Messenger::OnTriggerEnter>("OnTriggerEnter");
    c.AddMethod<&Messenger::OnTriggerExit>("OnTriggerExit");
    c.AddMethod<&Messenger::OnTriggerStay>("OnTriggerStay");
    c.AddMethod<&Messenger::OnCollisionEnter>("OnCollisionEnter");
    c.AddMethod<&Messenger::OnCollisionExit>("OnCollisionExit");
    c.AddMethod<&Messenger::OnCollisionStay>("OnCollisionStay");
    c.AddMethod<&Messenger::OnTransformParentChanged>("OnTransformParentChanged");
    c.AddMethod<&Messenger::OnJointBreak>("OnJointBreak");
    c.AddMethod<&Messenger::OnTransformChildrenChanged>("OnTransformChildrenChanged");
}
SCRIPTRT_CLASS(ScriptableThing, kGame, "Game", "ScriptableThing", EngineScriptableObject) {}
SCRIPTRT_CLASS(NotScript, kGame, "Game", "NotScript", ManagedObject) {}
SCRIPTRT_CLASS(AbstractScript, kGame, "Game", "AbstractScript", EngineNovaBehaviour)
{
    // Marks the class as abstract for the script runtime; the C++ class itself is not abstract.
    c.Abstract();
}
SCRIPTRT_CLASS(Ordered, kGame, "Game", "Ordered", EngineNovaBehaviour) {}
SCRIPTRT_CLASS(Throwing, kGame, "Game", "Throwing", EngineNovaBehaviour) {}
SCRIPTRT_CLASS(WithRPC, kGame, "Game", "WithRPC", EngineNovaBehaviour)
{
    // The attribute goes on Ping and not on Pong, so a hook that received both names would show
    // that the attribute was ignored.
    c.AddMethod<&WithRPC::Ping>("Ping").attributes.push_back(EngineRPC::StaticClass());
    c.AddMethod<&WithRPC::Pong>("Pong");
}
SCRIPTRT_CLASS(Animated, kGame, "Game", "Animated", EngineStateMachineBehaviour)
{
    // Source of the sharedBetweenAnimators flag, while isStateMachineBehaviour follows from the
    // base class.
    c.Attribute(EngineSharedAttribute::StaticClass());
}
SCRIPTRT_CLASS(Outer, kGame, "Game", "Outer", ManagedObject)
{
    // Makes Inner reachable through Outer. The entry for Inner below names Outer in place of a
    // namespace, and scripts refer to the class as "Outer/Inner".
    c.Nested(Inner::StaticClass());
}
SCRIPTRT_NESTED_CLASS(Inner, kGame, Outer, "Inner", EngineNovaBehaviour) {}

// The hook is a plain function pointer with no argument for state, so the names are gathered in a
// variable outside the fixture. SetUp clears it for each test.
std::vector<std::string> s_RPCNames;
void CollectRPCName(const char* name)
{
    s_RPCNames.push_back(name);
}

// Gives each test a new manager and message handler set-up. The lists own one reference per cache
// entry and the whole object per script entry.
class NovaScriptCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        // The message handler comes before any cache is built, because message slots are numbered
        // from its message ids and the expected parameter types come from its messages.
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        GetMessageHandler().ResolveCallbacks();
        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Manager);
        // Creating the manager must also have made it the current one, since the cache functions
        // take no manager argument and find it for themselves.
        ASSERT_EQ(m_Manager, GetNovaManagerPtr());
        // Filled in before AwakeFromLoad, in the order of a load from disk, where the data is
        // there before the object awakens.
        m_Manager->GetAssemblyNames() = {kEngine, kGame};
        m_Manager->AwakeFromLoad(kDidLoadFromDisk);
        s_RPCNames.clear();
    }
    void TearDown() override
    {
        // Caches go first, while the manager still exists, so that the last release can also take
        // the class out of its map. Scripts follow, as they hold caches too.
        for (NovaScriptCache* cache : m_Caches)
            NovaScriptCache::Release(cache);
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        // The hook is global and would otherwise go on collecting names in later tests.
        SetRPCMethodHook(nullptr);
        // Null when a test has already destroyed the manager, or when SetUp failed to create it,
        // since TearDown runs in that case too.
        if (m_Manager != nullptr)
            DestroyAndFreeObject(m_Manager);
        ClearLoadedScriptingAssemblies();
        GetMessageHandler().Cleanup();
    }

    // A cache held as a script asset would hold it, released at tear-down.
    NovaScriptCache* Build(ScriptingClass* klass, int32_t executionOrder = 0)
    {
        // The result may be new or shared, and in neither case does the caller own a reference
        // yet; Retain takes it. Building a class twice adds the same pointer to the list twice,
        // which matches its two references.
        NovaScriptCache* cache = GetOrCreateNovaScriptCache(klass, nullptr, executionOrder);
        NovaScriptCache::Retain(cache);
        m_Caches.push_back(cache);
        return cache;
    }
    static ScriptingMethod Declared(ScriptingClass* klass, const char* name)
    {
        // Looks at the class alone and not at its bases, so a test can say exactly which class a
        // slot's method must come from: Start is found on Plain but not on Derived.
        return ScriptingClassFindMethod(klass, name, kScriptingMethodThisClassOnly);
    }
    // Turns a message name into its slot: id 0 gives slot 29, id 3 gives slot 32. An unknown name
    // fails the test but still returns a number, because the fatal ASSERT macros cannot be used in
    // a function that returns a value.
    static int MessageSlot(const char* name)
    {
        const int id = GetMessageHandler().FindMessageID(name);
        EXPECT_GE(id, 0) << name;
        return kScriptSlotFirstMessage + id;
    }
    // Makes a script asset the way a load would: names first, then the class lookup, then the
    // awakening. The fixture owns the result.
    NovaScript* MakeScript(const char* className, const char* nameSpace, const char* assembly)
    {
        auto* script =
            static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
        // Listed before anything else is done with it, so TearDown destroys it whatever happens
        // next.
        m_Objects.push_back(script);
        script->Init(EngineString(), className, nameSpace, assembly, false);
        // As a load does it: the class is looked up right after the data is read, not at awakening.
        script->AfterDataRead();
        script->AwakeFromLoad(kDidLoadFromDisk);
        return script;
    }

    NovaManager* m_Manager = nullptr;
    std::vector<NovaScriptCache*> m_Caches;
    std::vector<Object*> m_Objects;
};

TEST_F(NovaScriptCacheTest, HoldersKeepTheirCacheAfterTheManagerIsGone)
{
    // Counts through the test: the map and this holder make 2, Retain makes 3, the manager's end
    // leaves 2 and the first Release leaves 1. That last 1 belongs to a holder, whereas with a
    // live map a remaining 1 would be the map's own and the cache would be freed.
    // mapReferenceReleased tells the two cases apart.
    NovaScriptCache* cache = AcquireNovaScriptCache(Plain::StaticClass(), nullptr, 0);
    NovaScriptCache::Retain(cache);
    DestroyAndFreeObject(m_Manager);
    // Keeps TearDown from destroying the manager a second time.
    m_Manager = nullptr;
    NovaScriptCache::Release(cache);
    ASSERT_EQ(1, cache->GetRefCount()) << "freed while a holder still had it";
    EXPECT_EQ(Plain::StaticClass(), cache->klass);
    NovaScriptCache::Release(cache);
}

TEST_F(NovaScriptCacheTest, ScriptTypesOfClasses)
{
    const struct
    {
        ScriptingClass* klass;
        int32_t type;
    } cases[] = {
        {nullptr, kScriptTypeClassIsMissing},
        {AbstractScript::StaticClass(), kScriptTypeClassIsAbstract},
        {scriptrt::GenericListDefinition(), kScriptTypeClassIsGeneric},
        {NotScript::StaticClass(), kScriptTypeNotInherited},
        {Plain::StaticClass(), kScriptTypeNovaBehaviourDerived},
        {ScriptableThing::StaticClass(), kScriptTypeScriptableObjectDerived},
    };
    // The null class is a real case: it gets a cache of its own whose type says that the class is
    // missing. This is why the failure text below tests klass before reading its name.
    for (const auto& c : cases)
    {
        NovaScriptCache* cache = Build(c.klass);
        EXPECT_EQ(c.type, cache->scriptType) << (c.klass != nullptr ? c.klass->name : "null");
        // Classes that are not scripts get no method table at all.
        EXPECT_EQ(IsValidScriptType(c.type), !cache->methods.empty());
    }
}

TEST_F(NovaScriptCacheTest, StartAsCoroutineLeavesTheCallbackSlotEmptyWithoutAMessage)
{
    // Capturing starts before the first build, because signatures are checked and reported during
    // the build and not when a slot is read.
    LogCapture log;
    NovaScriptCache* coroutine = Build(CoroutineStart::StaticClass());
    EXPECT_TRUE(coroutine->GetMethod(kScriptSlotStart).IsNull());
    EXPECT_EQ(Declared(CoroutineStart::StaticClass(), "Start").method,
              coroutine->GetMethod(kScriptSlotCoroutineStart).method);

    NovaScriptCache* plain = Build(Plain::StaticClass());
    EXPECT_FALSE(plain->GetMethod(kScriptSlotStart).IsNull());
    // An ordinary Start fills both slots with the same method. Only a coroutine leaves the first
    // one empty.
    EXPECT_EQ(plain->GetMethod(kScriptSlotStart).method, plain->GetMethod(kScriptSlotCoroutineStart).method);
    EXPECT_FALSE(plain->GetMethod(kScriptSlotDestroy).IsNull());
    EXPECT_TRUE(plain->GetMethod(kScriptSlotLateUpdate).IsNull());
    // The only report is about OnEnable, which may not be a coroutine.
    EXPECT_EQ(std::vector<std::string>{"Script error (CoroutineStart): OnEnable() can not be a coroutine."},
              [&]
              {
                  // Comparing the full list of texts also proves that the coroutine Start and the
                  // build of Plain logged nothing.
                  std::vector<std::string> texts;
                  for (const LogCapture::Message& m : log.Messages())
                      texts.push_back(m.text);
                  return texts;
              }());
    EXPECT_TRUE(coroutine->GetMethod(kScriptSlotEnable).IsNull());
}

TEST_F(NovaScriptCacheTest, CallbackWithParametersIsRefused)
{
    LogCapture log;
    const Object* context = m_Manager; // any object carries the report
    // Called directly because Build passes no context, and the context is what is tested here. The
    // two lines after it do the rest of Build's work.
    NovaScriptCache* cache = GetOrCreateNovaScriptCache(BadUpdate::StaticClass(), context, 0);
    NovaScriptCache::Retain(cache);
    m_Caches.push_back(cache);
    EXPECT_TRUE(cache->GetMethod(kScriptSlotUpdate).IsNull());
    const std::vector<LogCapture::Message> messages = log.Messages();
    // Fatal, since the lines below read the first message.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Script error (BadUpdate): Update() can not take parameters.", messages[0].text);
    EXPECT_EQ(0x804, messages[0].mode);
    EXPECT_EQ(context->GetInstanceID(), messages[0].instanceID);
}

TEST_F(NovaScriptCacheTest, RenderImageSignatures)
{
    const struct
    {
        ScriptingClass* klass;
        bool accepted;
        const char* message;
    } cases[] = {
        {RenderImageOne::StaticClass(), false,
         "Script error (RenderImageOne): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function "
         "will be ignored."},
        {RenderImageBase::StaticClass(), true, nullptr},
        {RenderImageWrong::StaticClass(), false,
         "Script error(RenderImageWrong): OnRenderImage.\nThe function parameters have to be of type: RenderTexture "
         "and RenderTexture.\nThe function will be ignored."},
    };
    for (const auto& c : cases)
    {
        // A new capture for each class, so a count of 0 or 1 concerns that class alone.
        LogCapture log;
        NovaScriptCache* cache = Build(c.klass);
        EXPECT_EQ(c.accepted, !cache->GetMethod(kScriptSlotRenderImage).IsNull()) << c.klass->name;
        if (c.message == nullptr)
            EXPECT_EQ(0u, log.Count());
        else
            EXPECT_EQ(1u, log.CountOf(c.message)) << c.klass->name;
    }
}

TEST_F(NovaScriptCacheTest, MostDerivedInstanceMethodWins)
{
    NovaScriptCache* derived = Build(Derived::StaticClass());
    // Both classes have an Update; the one declared on Derived must win over the one on Plain.
    EXPECT_EQ(Declared(Derived::StaticClass(), "Update").method, derived->GetMethod(kScriptSlotUpdate).method);
    // Inherited from the base.
    EXPECT_EQ(Declared(Plain::StaticClass(), "Start").method, derived->GetMethod(kScriptSlotStart).method);
    EXPECT_TRUE(Build(StaticUpdate::StaticClass())->GetMethod(kScriptSlotUpdate).IsNull());
}

TEST_F(NovaScriptCacheTest, MessageParameterRules)
{
    LogCapture log;
    NovaScriptCache* cache = Build(Messenger::StaticClass());
    const struct
    {
        const char* message;
        bool accepted;
    } cases[] = {
        {"OnTriggerEnter", true},             // the engine class of the message
        {"OnTriggerExit", true},              // a base of it
        {"OnTriggerStay", false},             // an unrelated engine class
        {"OnCollisionEnter", true},           // paired with the message's data type
        {"OnCollisionExit", true},            // the core Object class
        {"OnCollisionStay", false},           // two parameters
        {"OnTransformParentChanged", false},  // a message without data
        {"OnJointBreak", false},              // float data, string parameter
        {"OnTransformChildrenChanged", true}, // no parameter
    };
    // A refused method leaves its slot empty, so acceptance can be read from the slot alone.
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, !cache->GetMethod(MessageSlot(c.message)).IsNull()) << c.message;

    EXPECT_EQ(1u, log.CountOf("Script error: OnTriggerStay\nThis message parameter has to be of type: "
                              "Collider\nThe message will be ignored."));
    EXPECT_EQ(1u, log.CountOf("Script error: OnCollisionStay\nThe message must have 0 or 1 parameters.\nThe "
                              "message will be ignored."));
    EXPECT_EQ(1u, log.CountOf("Script error: OnTransformParentChanged\nThe message may not have any "
                              "parameters.\nThe message will be ignored."));
    EXPECT_EQ(1u, log.CountOf("Script error: OnJointBreak\nThis message parameter has to be of type: float\nThe "
                              "message will be ignored."));
    // Four methods in the table are refused and each logs once. The total rules out extra messages
    // about the accepted ones.
    EXPECT_EQ(4u, log.Count());
}

TEST_F(NovaScriptCacheTest, ExecutionOrderComesFromTheAttributeHelperWhenNotGiven)
{
    // No order is passed, which means 0, so the value has to come from
    // GetDefaultExecutionOrderFor.
    EXPECT_EQ(15, Build(Ordered::StaticClass())->executionOrder);
    LogCapture log;
    // An exception in the helper gives 0 and is not logged.
    EXPECT_EQ(0, Build(Throwing::StaticClass())->executionOrder);
    EXPECT_EQ(0u, log.Count());
    // A later script asset of the class with an order of its own overrides it.
    NovaScriptCache* again = Build(Ordered::StaticClass(), 40);
    // The first entry in the list is the Ordered cache built above. Getting it again shows that
    // the order was changed on the shared cache, for all its holders, and no second cache was
    // made.
    EXPECT_EQ(m_Caches.front(), again);
    EXPECT_EQ(40, again->executionOrder);
}

TEST_F(NovaScriptCacheTest, FlagsAndRPCNames)
{
    // Set before the build, since the names are reported while the cache is being built.
    SetRPCMethodHook(&CollectRPCName);
    Build(WithRPC::StaticClass());
    EXPECT_EQ(std::vector<std::string>{"Ping"}, s_RPCNames);
    NovaScriptCache* animated = Build(Animated::StaticClass());
    // State machine behaviours derive from the scriptable object class, so they have no script
    // type of their own and are told apart by the flag.
    EXPECT_EQ(kScriptTypeScriptableObjectDerived, animated->scriptType);
    EXPECT_TRUE(animated->isStateMachineBehaviour);
    EXPECT_TRUE(animated->sharedBetweenAnimators);
    EXPECT_FALSE(Build(Plain::StaticClass())->isStateMachineBehaviour);
}

TEST_F(NovaScriptCacheTest, RegisteredSlotUsesItsChecker)
{
    struct Probe
    {
        // The two checkers give opposite answers for methods that Plain does have, so the result
        // depends on the checker and not on whether the name is found.
        static ScriptingMethod Refuse(ScriptingMethod, const ScriptingClass*, const Object*) { return {}; }
        static ScriptingMethod Accept(ScriptingMethod method, const ScriptingClass*, const Object*) { return method; }
    };
    RegisterScriptMethodSlot(kScriptSlotStateEnter, &Probe::Accept, "OnDestroy");
    RegisterScriptMethodSlot(kScriptSlotStateEnter + 1, &Probe::Refuse, "Update");
    // Built directly, past the manager's map, so this cache has one reference and the single
    // Release at the end frees it. The build has to come after the registrations, as the slots are
    // filled then.
    NovaScriptCache* cache = CreateNovaScriptCache(Plain::StaticClass(), nullptr, 0);
    // Registered slots outlive the test, so both are emptied again. The finished cache keeps its
    // methods.
    RegisterScriptMethodSlot(kScriptSlotStateEnter, nullptr, nullptr);
    RegisterScriptMethodSlot(kScriptSlotStateEnter + 1, nullptr, nullptr);
    // Slot 22 was registered for "OnDestroy" and therefore holds the same method as the built-in
    // destroy slot.
    EXPECT_EQ(cache->GetMethod(kScriptSlotDestroy).method, cache->GetMethod(kScriptSlotStateEnter).method);
    EXPECT_TRUE(cache->GetMethod(kScriptSlotStateEnter + 1).IsNull());
    NovaScriptCache::Release(cache);
}

TEST_F(NovaScriptCacheTest, CachesAreSharedAndFreedWithTheirLastHolder)
{
    // A new cache starts at 1. Retain adds the holder and registers the cache, whose first
    // reference then stands for the map, which gives 2.
    NovaScriptCache* first = GetOrCreateNovaScriptCache(Plain::StaticClass(), nullptr, 0);
    NovaScriptCache::Retain(first);
    EXPECT_EQ(2, first->GetRefCount()); // the manager's map and the holder
    EXPECT_EQ(first, m_Manager->FindScriptCache(Plain::StaticClass()));

    // Finding an existing cache adds no reference, so the count moves to 3 only with the Retain
    // below.
    NovaScriptCache* second = GetOrCreateNovaScriptCache(Plain::StaticClass(), nullptr, 0);
    EXPECT_EQ(first, second);
    NovaScriptCache::Retain(second);
    EXPECT_EQ(3, first->GetRefCount());

    NovaScriptCache::Release(second);
    EXPECT_EQ(2, first->GetRefCount());
    // The last holder goes: the map lets go too.
    NovaScriptCache::Release(first);
    // Asked by class and not through `first`, which points to freed memory by now.
    EXPECT_EQ(nullptr, m_Manager->FindScriptCache(Plain::StaticClass()));
}

// Without a scripting manager nothing takes the creator's reference: the last holder frees the cache.
TEST_F(NovaScriptCacheTest, CacheOutsideTheManagersMapGoesWithItsLastHolder)
{
    // Takes the manager out of the table without destroying it, so Retain finds none to register
    // the cache with.
    SetManagerByIndex(ManagerContext::kNovaManager, nullptr);
    NovaScriptCache* cache = GetOrCreateNovaScriptCache(Plain::StaticClass(), nullptr, 0);
    NovaScriptCache::Retain(cache);
    NovaScriptCache::Retain(cache);
    // The creator's reference and two holders. After both releases the creator's 1 is left, and
    // nobody else would ever drop it, so the second Release has to free the cache.
    EXPECT_EQ(3, cache->GetRefCount());
    NovaScriptCache::Release(cache);
    EXPECT_EQ(2, cache->GetRefCount());
    NovaScriptCache::Release(cache); // freed here (the sanitizer build reports a leak otherwise)
    // Put back so that TearDown finds the manager in its usual place.
    SetManagerByIndex(ManagerContext::kNovaManager, m_Manager);
}

// ---- Script assets and their lookups -------------------------------------------------------------------------------

TEST_F(NovaScriptCacheTest, ScriptFindsItsClassByAssemblyNamespaceAndNestedName)
{
    NovaScript* inner = MakeScript("Outer/Inner", "Game", kGame);
    EXPECT_EQ(Inner::StaticClass(), inner->GetClass());
    EXPECT_EQ(kScriptTypeNovaBehaviourDerived, inner->GetScriptType());
    NovaScript* plain = MakeScript("Plain", "Game", "ScriptCacheGame"); // the assembly without ".dll"
    EXPECT_EQ(Plain::StaticClass(), plain->GetClass());
    NovaScript* wrongNamespace = MakeScript("Plain", "Other", kGame);
    EXPECT_EQ(nullptr, wrongNamespace->GetClass());

    // A script whose assembly is not loaded keeps a cache for a null class.
    NovaScript* missing = MakeScript("Plain", "Game", "Missing.dll");
    EXPECT_EQ(nullptr, missing->GetClass());
    // Fatal, as the next lines read the script type that this cache stands for.
    ASSERT_NE(nullptr, missing->GetScriptCache());
    EXPECT_EQ(kScriptTypeClassIsMissing, missing->GetScriptType());
    EXPECT_EQ("The referenced script on this Behaviour is missing!",
              GetScriptTypeErrorMessage(missing->GetScriptType(), missing->GetScriptClassName().c_str()));
}

TEST_F(NovaScriptCacheTest, ScriptsOfOneClassShareItsCacheUntilTheLastGoes)
{
    NovaScript* a = MakeScript("Plain", "Game", kGame);
    NovaScript* b = MakeScript("Plain", "Game", kGame);
    ASSERT_EQ(a->GetScriptCache(), b->GetScriptCache());
    // The map and the two scripts.
    EXPECT_EQ(3, a->GetScriptCache()->GetRefCount());
    // The test destroys both scripts itself, so TearDown must not find them in the list.
    m_Objects.clear();
    DestroyAndFreeObject(a);
    EXPECT_NE(nullptr, m_Manager->FindScriptCache(Plain::StaticClass()));
    DestroyAndFreeObject(b);
    EXPECT_EQ(nullptr, m_Manager->FindScriptCache(Plain::StaticClass()));
}

TEST_F(NovaScriptCacheTest, ScriptListLookups)
{
    // Same class as the next script and made before it, so that its destruction leaves a dead
    // entry in the way of lookups for Plain.
    NovaScript* doomed = MakeScript("Plain", "Game", kGame);
    NovaScript* plain = MakeScript("Plain", "Game", kGame);
    NovaScript* ordered = MakeScript("Ordered", "Game", kGame);
    ScriptList& scripts = m_Manager->GetScripts();
    ASSERT_EQ(3u, scripts.size());
    EXPECT_TRUE(std::is_sorted(scripts.begin(), scripts.end()));
    // Adding a script that is already listed changes nothing: the count stays at 3.
    AddScriptToManager(scripts, *plain);
    EXPECT_EQ(3u, scripts.size());

    // Only this one leaves the fixture's list; the other two are still destroyed by TearDown.
    std::erase(m_Objects, doomed);
    DestroyAndFreeObject(doomed);
    // The destroyed script's entry is skipped; later matches are still found.
    EXPECT_EQ(plain, FindScriptByClassName(scripts, "Plain"));
    EXPECT_EQ(plain, FindScriptWithClass(scripts, Plain::StaticClass()));
    EXPECT_EQ(ordered, FindScriptWithClass(scripts, Ordered::StaticClass()));
    // The whole name has to match, not just its beginning.
    EXPECT_EQ(nullptr, FindScriptByClassName(scripts, "Plai"));
    // Derived has a script for its base Plain but none of its own, and the lookup does not fall
    // back to the base.
    EXPECT_EQ(nullptr, FindScriptWithClass(scripts, Derived::StaticClass()));
}

TEST_F(NovaScriptCacheTest, ScriptMadeForAClassNamesAndFindsIt)
{
    // No loading steps are needed here: the script comes back with its names set, its class found
    // and its entry in the manager's list.
    NovaScript* script = CreateNovaScriptForClass(Inner::StaticClass());
    ASSERT_NE(nullptr, script);
    m_Objects.push_back(script);
    EXPECT_EQ("Outer/Inner", script->GetScriptClassName());
    // Inner was registered without a namespace, so "Game" comes from the class that encloses it.
    EXPECT_EQ("Game", script->GetNameSpace());
    EXPECT_EQ(kGame, script->GetAssemblyName());
    EXPECT_EQ(Inner::StaticClass(), script->GetClass());
    EXPECT_EQ(script, FindScriptWithClass(m_Manager->GetScripts(), Inner::StaticClass()));
    // The two forms differ: the full name joins namespace and class with a dot, while the
    // identifier puts the assembly in front and separates the three parts with colons.
    EXPECT_EQ("Game.Outer/Inner", GetScriptFullClassName(*script));
    EXPECT_EQ("ScriptCacheGame.dll:Game:Outer/Inner", GetScriptClassIdentifier(Inner::StaticClass()));
}
} // namespace cachetests
