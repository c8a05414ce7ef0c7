// Scenes and scriptable objects against the engine's own natives.

#include <gtest/gtest.h>

#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace sceneapitests
{
class SceneApiTestData : public VantoEngine::ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(SceneApiTestData)
public:
    int32_t value = 3;
};
SCRIPTRT_CLASS(SceneApiTestData, "SceneApiTests.dll", "SceneApiTests", "SceneApiTestData", VantoEngine::ScriptableObject)
{
    c.AddField("value", &SceneApiTestData::value);
}

class SceneApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    SceneApiTest() : ScriptingApiEngineTest("SceneApiTests.dll") {}
};

TEST_F(SceneApiTest, LoadSceneAsyncOfASceneNotInTheBuildReturnsNullAndTheEngineSaysWhy)
{
    LogCapture capture;
    EXPECT_EQ(nullptr, VantoEngine::SceneManagement::SceneManager::LoadSceneAsync(scriptrt::StringNew("Nowhere")));
    EXPECT_TRUE(capture.Contains("Scene 'Nowhere' couldn't be loaded because it has not been added to the build "
                                 "settings or the AssetBundle has not been loaded.\nTo add a scene to the build settings use the "
                                 "menu File->Build Settings..."))
        << (capture.Messages().empty() ? std::string("nothing logged") : capture.Messages().front().text);
}

TEST_F(SceneApiTest, DirectlyConstructedScriptableObjectIsToldOffAndStillBound)
{
    LogCapture capture;
    auto* made = static_cast<SceneApiTestData*>(scriptrt::ObjectNew(SceneApiTestData::StaticClass()));
    ASSERT_NE(nullptr, made);
    made->Construct();
    EXPECT_TRUE(capture.Contains("SceneApiTests.SceneApiTestData must be instantiated using the "
                                 "ScriptableObject.CreateInstance method instead of new SceneApiTestData."));
    EXPECT_TRUE(VantoEngine::IsAlive(made));
    EXPECT_EQ(3, made->value);
    VantoEngine::Object::DestroyImmediate(made);
    EXPECT_FALSE(VantoEngine::IsAlive(made));
}
} // namespace sceneapitests
