// The options' start-up beside a session: a built-in pack waits for the session's sound settings before
// it is applied, so its sound lists have somewhere to go.

#include <gtest/gtest.h>

#include "Game/Data/ContentPacks/ContentManifest.h"
#include "Game/Data/FloatSettings.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Testing/LogCapture.h"

namespace debugoptionsstartuptests
{
using Game::DebugOptions;

class DebugOptionsStartupTest : public gamesessiontests::GameSessionTest
{
protected:
    void TearDown() override
    {
        // The options outlive their scene as they outlive a scene load.
        if (DebugOptions* options = DebugOptions::GetInstance())
            VantoEngine::Object::DestroyImmediate(options->get_gameObject());
        DebugOptions::SetMask(0);
        GameSessionTest::TearDown();
    }

    // A built-in pack's options: started with the next frame.
    void MakeBuiltInOptions()
    {
        ::NovaBehaviour& native = Make(DebugOptions::StaticClass(), false, "Content");
        auto* options = Instance<DebugOptions>(native);
        options->contentBuiltIn = true;
        options->manifest =
            Instance<Game::ContentManifest>(MakeBehaviour(Game::ContentManifest::StaticClass(), "Manifest"));
        native.GetGameObject().Activate();
    }
};

TEST_F(DebugOptionsStartupTest, ABuiltInPackWaitsForTheSessionsSoundSettings)
{
    LogCapture quiet;
    MakeSceneFlow();
    for (const bool withSettings : {false, true})
    {
        SCOPED_TRACE(withSettings ? "with sound settings" : "without sound settings");
        DebugOptions::SetMask(0);
        MakeBuiltInOptions();
        Game::GameSession* session = MakeSession();
        if (withSettings)
            session->floatSettingsPrefab =
                Instance<Game::FloatSettings>(MakePrefab(Game::FloatSettings::StaticClass(), "Music"))
                    ->get_gameObject();
        for (int frame = 0; frame < 4; ++frame)
            Frame();
        ASSERT_TRUE(session->IsStartUpComplete());
        EXPECT_EQ(withSettings, Game::FloatSettings::GetInstance() != nullptr);
        EXPECT_EQ(withSettings, DebugOptions::HasFlag(DebugOptions::kContentApplied));
        VantoEngine::Object::DestroyImmediate(DebugOptions::GetInstance()->get_gameObject());
        VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    }
}
} // namespace debugoptionsstartuptests
