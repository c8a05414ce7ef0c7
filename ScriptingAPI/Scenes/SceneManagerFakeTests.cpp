// Scenes, resources and asset-bundle requests over fake natives: what each public method hands the
// engine, the checks it makes first, and how the engine's scene events reach their listeners.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scenemanagerfaketests
{
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using scriptrt::StringNew;
using VantoEngine::SceneManagement::LoadSceneMode;
using VantoEngine::SceneManagement::Scene;
using VantoEngine::SceneManagement::SceneManager;

// Puts fake natives in place of the engine's scene load, resource load and operation release, then
// checks what the scripting API handed them and what it gave back. The fakes write their arguments
// into one static record and read their answers from it, so a test sets an answer first, calls the
// API and then inspects the record. The fixture registers them on top of the shared fakes and
// empties the record around each test. Scene events run the other way: the tests call the API's
// internal entry, and listeners append a line of text to the same record.
struct SceneLoadCall
{
    std::string name; // "(null)" for a null name
    int32_t index = 0;
    bool additive = false;
    bool nextFrame = false;
    // Compares all four fields, so a wrong default in any one of them fails the whole call.
    bool operator==(const SceneLoadCall&) const = default;
};

// Per-test state of this file's fakes; managed references in it are collector roots (a static).
struct SceneFakeEngine
{
    std::vector<SceneLoadCall> loads;
    // Null until a test sets it, so a load answers null by default.
    VantoEngine::AsyncOperation* loadResult = nullptr;
    VantoEngine::Object* loadedAsset = nullptr;
    // The type object given to the last resource load, compared by address with the expected one.
    ManagedObject* loadType = nullptr;
    // One line per listener call, in call order, so the order of listeners is checked along with
    // their arguments.
    std::vector<std::string> heard;
};
SceneFakeEngine s_SceneFakeEngine;

VantoEngine::AsyncOperation* SceneFakeLoad(scriptrt::String* name, int32_t index, bool additive, bool nextFrame)
{
    // A load by index arrives with a null name, which is not converted but recorded as a marker:
    // LoadScene(2, Additive) becomes {"(null)", 2, true, true}.
    s_SceneFakeEngine.loads.push_back(
        {name != nullptr ? scriptrt::StringToUTF8(name) : "(null)", index, additive, nextFrame});
    return s_SceneFakeEngine.loadResult;
}

VantoEngine::Object* SceneFakeResourcesLoad(scriptrt::String*, ManagedObject* type)
{
    s_SceneFakeEngine.loadType = type;
    return s_SceneFakeEngine.loadedAsset;
}

// Released operations, counted apart from the per-test record: the finalisers run inside collections.
std::atomic<int> s_SceneFakeReleased{0};
// Only the address is used, as a native pointer that SceneFakeInternalDestroy recognises; the
// value is never read.
int s_SceneFakeRaisingOperation = 0; // an operation whose release raises

void SceneFakeInternalDestroy(VantoEngine::AsyncOperation* self)
{
    // Must be read before the next line clears the pointer it compares.
    const bool raises = self->m_Ptr == &s_SceneFakeRaisingOperation;
    self->m_Ptr = nullptr;
    s_SceneFakeReleased.fetch_add(1);
    // Raised last, so the pointer is already cleared and the release counted when the exception
    // leaves.
    if (raises)
        scriptrt::RaiseCoreException("InvalidOperationException", "The operation could not be released.");
}

void SceneFakeHeardLoaded(Scene scene, LoadSceneMode mode)
{
    // Handle 42 loaded additively gives "first 42 1"; the leading word tells this listener from
    // the other.
    s_SceneFakeEngine.heard.push_back("first " + std::to_string(scene.m_Handle) + " " +
                                      std::to_string(static_cast<int32_t>(mode)));
}

void SceneFakeHeardLoadedAgain(Scene scene, LoadSceneMode mode)
{
    s_SceneFakeEngine.heard.push_back("second " + std::to_string(scene.m_Handle) + " " +
                                      std::to_string(static_cast<int32_t>(mode)));
}

class SceneManagerFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base starts the script runtime and registers the shared fakes, so it runs before the
        // additions below.
        ScriptingApiFakeTest::SetUp();
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal", &SceneFakeLoad);
        add("VantoEngine.Resources::Load", &SceneFakeResourcesLoad);
        add("VantoEngine.AsyncOperation::InternalDestroy", &SceneFakeInternalDestroy);
        // The fakes stay registered for the whole program; what separates one test from the next
        // is this record.
        s_SceneFakeEngine = SceneFakeEngine{};
    }
    void TearDown() override
    {
        // The record is a collector root, so emptying it also lets go of the managed objects the
        // test stored there.
        s_SceneFakeEngine = SceneFakeEngine{};
        // The event is static and would carry its listeners into the next test, where the event
        // test expects silence before it subscribes.
        SceneManager::sceneLoaded = nullptr;
        ScriptingApiFakeTest::TearDown();
    }
};

TEST_F(SceneManagerFakeTest, LoadOverloadsPassTheirDefaultsToTheEngine)
{
    const auto menu = [] { return StringNew("Menu"); };
    SceneManager::LoadScene(menu());
    SceneManager::LoadScene(menu(), LoadSceneMode::Single);
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    SceneManager::LoadScene(3);
    SceneManager::LoadScene(menu(), static_cast<LoadSceneMode>(7)); // any other mode loads as Single
    SceneManager::LoadSceneAsync(menu());
    SceneManager::LoadSceneAsync(menu(), LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync(4);
    SceneManager::LoadSceneAsync(5, LoadSceneMode::Additive);
    VantoEngine::Application::LoadLevel(menu());
    // A load by name carries index -1 and a load by index carries no name. The last flag is true
    // for LoadScene and LoadLevel and false for LoadSceneAsync.
    const std::vector<SceneLoadCall> expected = {
        {"Menu", -1, false, true},  {"Menu", -1, false, true},  {"(null)", 2, true, true}, {"(null)", 3, false, true},
        {"Menu", -1, false, true},  {"Menu", -1, false, false}, {"Menu", -1, true, false}, {"(null)", 4, false, false},
        {"(null)", 5, true, false}, {"Menu", -1, false, true},
    };
    // Stops the test on a length mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(expected.size(), s_SceneFakeEngine.loads.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(expected[i] == s_SceneFakeEngine.loads[i]) << "call " << i;
}

TEST_F(SceneManagerFakeTest, LoadSceneAsyncReturnsWhatTheEngineGives)
{
    EXPECT_EQ(nullptr, SceneManager::LoadSceneAsync(StringNew("Nowhere")));
    s_SceneFakeEngine.loadResult = VantoEngine::AsyncOperation::New();
    // The same pointer must come back, so the operation is neither copied nor wrapped on the way.
    EXPECT_EQ(s_SceneFakeEngine.loadResult, SceneManager::LoadSceneAsync(StringNew("Menu")));
}

TEST_F(SceneManagerFakeTest, SceneEqualsOnlyABoxedSceneWithTheSameHandle)
{
    Scene scene{7};
    const Scene same{7};
    const Scene other{8};
    const int32_t seven = 7;
    EXPECT_TRUE(scene.Equals(scriptrt::BoxValue(Scene::StaticClass(), &same)));
    EXPECT_FALSE(scene.Equals(scriptrt::BoxValue(Scene::StaticClass(), &other)));
    // The boxed integer holds the same 7 as the scene's handle, so the class of the box must be
    // checked as well as its contents.
    EXPECT_FALSE(scene.Equals(scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &seven)));
    EXPECT_FALSE(scene.Equals(nullptr));
    EXPECT_EQ(7, scene.GetHashCode());
}

// The engine calls the entry by name through the runtime's invoke: nothing with no listener, then every
// listener in the order of subscription, each with the scene and the mode.
TEST_F(SceneManagerFakeTest, SceneLoadedReachesEveryListenerInSubscriptionOrder)
{
    const scriptrt::Method* entry =
        scriptrt::ClassGetMethodFromName(SceneManager::StaticClass(), "Internal_SceneLoaded", 2);
    ASSERT_NE(nullptr, entry);
    Scene scene{42};
    LoadSceneMode mode = LoadSceneMode::Additive;
    // The runtime takes value-type arguments by address, so both locals must outlive the two
    // invokes that share this array.
    void* arguments[] = {&scene, &mode};
    ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(entry, nullptr, arguments, &exception);
    // Raising the event without listeners must not fail either, so no exception comes back.
    EXPECT_EQ(nullptr, exception);
    EXPECT_TRUE(s_SceneFakeEngine.heard.empty());

    using Loaded = VantoEngine::SceneManagement::SceneLoadedAction;
    SceneManager::add_sceneLoaded(Loaded::FromFunction<&SceneFakeHeardLoaded>());
    SceneManager::add_sceneLoaded(Loaded::FromFunction<&SceneFakeHeardLoadedAgain>());
    scriptrt::RuntimeInvoke(entry, nullptr, arguments, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ((std::vector<std::string>{"first 42 1", "second 42 1"}), s_SceneFakeEngine.heard);

    SceneManager::remove_sceneLoaded(Loaded::FromFunction<&SceneFakeHeardLoaded>());
    // Called directly this time, with Single, so the line ends in 0 and can't be mistaken for the
    // earlier "second 42 1".
    SceneManager::Internal_SceneLoaded(scene, LoadSceneMode::Single);
    EXPECT_EQ("second 42 0", s_SceneFakeEngine.heard.back());
}

TEST_F(SceneManagerFakeTest, ResourcesLoadPassesObjectTypeAndTypedLoadCastsItsResult)
{
    // The overload without a type must supply Object itself, which the fake's recorded type shows.
    EXPECT_EQ(nullptr, VantoEngine::Resources::Load(StringNew("missing")));
    EXPECT_EQ(VantoEngine::SystemTypeOf<VantoEngine::Object>(), s_SceneFakeEngine.loadType);
    // A missing asset comes back as null from the typed load too; null is not a failed cast.
    EXPECT_EQ(nullptr, VantoEngine::Resources::Load<VantoEngine::GameObject>(StringNew("missing")));
    EXPECT_EQ(VantoEngine::SystemTypeOf<VantoEngine::GameObject>(), s_SceneFakeEngine.loadType);

    // A live ScriptableObject is no GameObject, so the typed load below has to refuse it. The
    // address only has to be non-null.
    s_SceneFakeEngine.loadedAsset = Handle<VantoEngine::ScriptableObject>(&s_SceneFakeEngine);
    const std::string raised =
        Raised([] { VantoEngine::Resources::Load<VantoEngine::GameObject>(StringNew("texts/names")); });
    // Position 0 means the raised text begins with the exception's type name.
    EXPECT_EQ(0u, raised.find("System.InvalidCastException")) << raised;
}

TEST_F(SceneManagerFakeTest, ConstructedScriptableObjectAsksTheEngineForItsNativeObject)
{
    VantoEngine::ScriptableObject* made = VantoEngine::ScriptableObject::New();
    // The shared fake stores the handle it was asked to bind, so equality shows that construction
    // reached the native with this very object.
    EXPECT_EQ(made, scriptingapifakes::s_FakeEngine.createdScriptable);
}

TEST_F(SceneManagerFakeTest, LoadAssetAsyncChecksNameThenEmptyNameThenType)
{
    auto* bundle = Handle<VantoEngine::AssetBundle>(&s_SceneFakeEngine);
    const auto parameterOf = [&](scriptrt::String* name, ManagedObject* type)
    {
        try
        {
            bundle->LoadAssetAsync(name, type);
        }
        catch (const scriptrt::ManagedException& raised)
        {
            // Matches the derived ArgumentNullException too, and gives null for an exception of
            // another kind.
            const auto* error = dynamic_cast<scriptrt::ArgumentException*>(raised.Object());
            if (error == nullptr)
                return std::string("not an argument error");
            // Takes the name from the object's actual class, which keeps ArgumentNullException
            // apart from its base.
            return scriptrt::ObjectGetClass(error)->name + " " + scriptrt::StringToUTF8(error->paramName);
        }
        return std::string("nothing raised");
    };
    // The type is null in all three calls, so a complaint about the name shows that the name is
    // checked first.
    EXPECT_EQ("ArgumentNullException name", parameterOf(nullptr, nullptr));
    EXPECT_EQ("ArgumentException ", parameterOf(StringNew(""), nullptr));
    EXPECT_EQ("ArgumentNullException type", parameterOf(StringNew("hero"), nullptr));
}
// Made in a frame of its own, so no reference to them is left on the stack the collector scans.
__attribute__((noinline)) void SceneFakeMakeUnreachableOperations()
{
    // The pointer differs from the raising one, so none of these 64 releases raises inside a
    // collection.
    for (int i = 0; i < 64; ++i)
        VantoEngine::AsyncOperation::New()->m_Ptr = &s_SceneFakeEngine;
}

// Nothing releases an operation but its finaliser: a held one stays, unreachable ones are released.
TEST_F(SceneManagerFakeTest, OperationsAreReleasedOnlyByTheirFinaliser)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build runs without collection (ThreadSanitizer), so finalisers never run";
    VantoEngine::AsyncOperation* held = VantoEngine::AsyncOperation::New();
    held->m_Ptr = &s_SceneFakeEngine;
    // The counter runs on across tests, so only the growth from here counts: more than 32 of the
    // 64 must be released.
    const int before = s_SceneFakeReleased.load();
    SceneFakeMakeUnreachableOperations();
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    // The collector is conservative: a stale word may keep one or two alive, never all.
    EXPECT_GT(s_SceneFakeReleased.load() - before, 32);
    // A release would have set this pointer to null.
    EXPECT_EQ(&s_SceneFakeEngine, held->m_Ptr);
}

TEST_F(SceneManagerFakeTest, AFailedReleaseIsRaisedAfterTheFinaliserRan)
{
    VantoEngine::AsyncOperation* operation = VantoEngine::AsyncOperation::New();
    operation->m_Ptr = &s_SceneFakeRaisingOperation;
    const int before = s_SceneFakeReleased.load();
    // Finalize is called directly, so the exception reaches the test instead of a collection.
    EXPECT_NE(std::string::npos, Raised([&] { operation->Finalize(); }).find("InvalidOperationException"));
    // The failed release still counts once and, as checked next, leaves no native pointer behind.
    EXPECT_EQ(before + 1, s_SceneFakeReleased.load());
    EXPECT_EQ(nullptr, operation->m_Ptr);
}
} // namespace scenemanagerfaketests
