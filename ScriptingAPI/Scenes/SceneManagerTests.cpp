// Scenes and scriptable objects against the engine's own natives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace sceneapitests
{
// Runs the scene API and scriptable objects against the engine itself, with a test class
// registered in the assembly the fixture opens. Events are raised through the engine's own
// callbacks and travel through the API to listeners, which append to one static list. The other
// tests provoke an engine message and look for it in a log capture opened before the call.
class SceneApiTestData : public VantoEngine::ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(SceneApiTestData)
public:
    int32_t value = 3;
};
// The assembly name must match the one the fixture's constructor passes on, as that is the
// assembly opened for the test.
SCRIPTRT_CLASS(SceneApiTestData, "SceneApiTests.dll", "SceneApiTests", "SceneApiTestData",
               VantoEngine::ScriptableObject)
{
    // Makes the field known to the runtime under its name.
    c.AddField("value", &SceneApiTestData::value);
}

using VantoEngine::SceneManagement::LoadSceneMode;
using VantoEngine::SceneManagement::Scene;
using VantoEngine::SceneManagement::SceneManager;

std::vector<std::string> s_SceneApiHeard;

void SceneApiHeardLoaded(Scene scene, LoadSceneMode mode)
{
    s_SceneApiHeard.push_back("loaded " + std::to_string(scene.m_Handle) + " " +
                              std::to_string(static_cast<int32_t>(mode)));
}

void SceneApiHeardUnloaded(Scene scene)
{
    s_SceneApiHeard.push_back("unloaded " + std::to_string(scene.m_Handle));
}

void SceneApiHeardActiveChanged(Scene previous, Scene next)
{
    // The scene being left comes first, so a change from 1 to 2 reads "active 1 2".
    s_SceneApiHeard.push_back("active " + std::to_string(previous.m_Handle) + " " + std::to_string(next.m_Handle));
}

class SceneApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    SceneApiTest() : ScriptingApiEngineTest("SceneApiTests.dll") {}

    void TearDown() override
    {
        // The three events are static and outlive the fixture, so they are emptied here, before
        // the base takes the engine's world down.
        SceneManager::sceneLoaded = nullptr;
        SceneManager::sceneUnloaded = nullptr;
        SceneManager::activeSceneChanged = nullptr;
        s_SceneApiHeard.clear();
        ScriptingApiEngineTest::TearDown();
    }
};

// The engine's scene manager raises its events; the API's entries hand them to the scripts' listeners.
TEST_F(SceneApiTest, EngineSceneEventsReachTheScriptsListeners)
{
    SceneManager::add_sceneLoaded(
        VantoEngine::SceneManagement::SceneLoadedAction::FromFunction<&SceneApiHeardLoaded>());
    SceneManager::add_sceneUnloaded(
        VantoEngine::SceneManagement::SceneUnloadedAction::FromFunction<&SceneApiHeardUnloaded>());
    SceneManager::add_activeSceneChanged(
        VantoEngine::SceneManagement::ActiveSceneChangedAction::FromFunction<&SceneApiHeardActiveChanged>());
    SceneCallbacks& callbacks = GetSceneCallbacks();
    // The engine's loaded event carries a load queue that the scripts' listeners never receive; an
    // empty one is enough here.
    const AwakeFromLoadQueue queue(kMemTempAlloc);
    // Plain numbers on the engine's side arrive as a Scene and a LoadSceneMode: 7 and 1 give
    // "loaded 7 1".
    callbacks.sceneLoaded.Invoke(7, queue, 1);
    callbacks.sceneUnloaded.Invoke(5);
    callbacks.activeSceneChanged.Invoke(1, 2);
    // One list for all three listeners also checks that each event reached only its own listener,
    // once and in order.
    EXPECT_EQ((std::vector<std::string>{"loaded 7 1", "unloaded 5", "active 1 2"}), s_SceneApiHeard);
}

TEST_F(SceneApiTest, LoadSceneAsyncOfASceneNotInTheBuildReturnsNullAndTheEngineSaysWhy)
{
    LogCapture capture;
    // An unknown scene is no exception for the script: it gets null, and the reason goes to the
    // log.
    EXPECT_EQ(nullptr, VantoEngine::SceneManagement::SceneManager::LoadSceneAsync(scriptrt::StringNew("Nowhere")));
    EXPECT_TRUE(capture.Contains(
        "Scene 'Nowhere' couldn't be loaded because it has not been added to the build "
        "settings or the AssetBundle has not been loaded.\nTo add a scene to the build settings use the "
        "menu File->Build Settings..."))
        << (capture.Messages().empty() ? std::string("nothing logged") : capture.Messages().front().text);
}

TEST_F(SceneApiTest, DirectlyConstructedScriptableObjectIsToldOffAndStillBound)
{
    LogCapture capture;
    // Allocates the object through the runtime and constructs it in a separate step, bypassing
    // CreateInstance as a script's plain new would.
    auto* made = static_cast<SceneApiTestData*>(scriptrt::ObjectNew(SceneApiTestData::StaticClass()));
    ASSERT_NE(nullptr, made);
    made->Construct();
    EXPECT_TRUE(capture.Contains("SceneApiTests.SceneApiTestData must be instantiated using the "
                                 "ScriptableObject.CreateInstance method instead of new SceneApiTestData."));
    // The message is only a complaint: the object still gets its native counterpart and keeps its
    // field's initial value of 3.
    EXPECT_TRUE(VantoEngine::IsAlive(made));
    EXPECT_EQ(3, made->value);
    VantoEngine::Object::DestroyImmediate(made);
    // The managed object can still be reached after the destroy; it only stops counting as alive.
    EXPECT_FALSE(VantoEngine::IsAlive(made));
}
} // namespace sceneapitests
