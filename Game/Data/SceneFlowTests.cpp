// The menus' scene actions through the scene flow: back to the remembered scene (the menu until a load
// leaves another scene that is neither the game's nor the transition's), the loading screen faded again
// when that scene is the one shown, and nothing at all without a flow.
#include <gtest/gtest.h>

#include <string>

#include "Game/Data/SceneFlow.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "Testing/LogCapture.h"

namespace sceneflowtests
{
using Game::SceneFlow;
using VantoEngine::GameObject;

int s_Shown = 0;
int s_Faded = 0;

class SceneFlowActionTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A named scene shown, as a player's scenes are.
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        m_PreviousActive = scenes.GetActiveScene();
        m_Shown = scenes.CreateScene("Assets/Scenes/Atlas.vanto");
        ASSERT_NE(nullptr, m_Shown);
        ASSERT_TRUE(scenes.SetActiveScene(m_Shown));
        m_Saved = SceneFlow::Screens;
        s_Shown = 0;
        s_Faded = 0;
        SceneFlow::Screens.showLoading = [] { ++s_Shown; };
        SceneFlow::Screens.fadeLoading = [](float) { ++s_Faded; };
    }

    void TearDown() override
    {
        SceneFlow::Screens = m_Saved;
        ScreenTest::TearDown();
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        scenes.SetActiveScene(m_PreviousActive);
        if (m_Shown != nullptr)
            scenes.UnloadScene(m_Shown);
    }

    // A flow whose scenes have names other than the test's active scene, unless a test names that.
    SceneFlow* Flow()
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Flow")));
        holder->SetActive(false);
        auto* flow = holder->AddComponent<SceneFlow>();
        flow->menuScene = scriptrt::StringNew("Menu");
        flow->gameScene = scriptrt::StringNew("Game");
        flow->transitionScene = scriptrt::StringNew("Transition");
        holder->SetActive(true);
        return flow;
    }

    static scriptrt::String* ActiveName()
    {
        return VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    }
    static std::string Utf8(scriptrt::String* text) { return scriptrt::StringToUTF8(text); }

    VantoScene* m_PreviousActive = nullptr;
    VantoScene* m_Shown = nullptr;
    Game::SceneFlowScreens m_Saved;
    LogCapture m_Quiet; // the named scenes are not in the test's build
};

TEST_F(SceneFlowActionTest, BeforeAnyLoadTheRememberedSceneIsTheMenuAndGoingBackLoadsIt)
{
    SceneFlow* flow = Flow();
    EXPECT_EQ("Menu", Utf8(flow->GetRememberedScene()));
    SceneFlow::ReturnToRememberedScene();
    EXPECT_EQ(2, s_Shown) << "the action's own show, then the load's";
    EXPECT_EQ(0, s_Faded);
}

TEST_F(SceneFlowActionTest, TheSceneALoadLeftIsRememberedUnlessItIsTheGameOrTheTransition)
{
    struct Case
    {
        const char* left; // which of the flow's names the active scene takes
        bool remembered;
    } cases[] = {{"other", true}, {"game", false}, {"transition", false}};
    for (const Case& c : cases)
    {
        SceneFlow* flow = Flow();
        if (std::string(c.left) == "game")
            flow->gameScene = ActiveName();
        else if (std::string(c.left) == "transition")
            flow->transitionScene = ActiveName();
        flow->LoadScene(scriptrt::StringNew("Credits"));
        EXPECT_EQ(c.remembered ? Utf8(ActiveName()) : "Menu", Utf8(flow->GetRememberedScene())) << c.left;
        VantoEngine::Object::DestroyImmediate(flow->get_gameObject());
    }
}

TEST_F(SceneFlowActionTest, GoingBackToTheSceneShownLoadsNothingAndFadesTheLoadingScreenAgain)
{
    SceneFlow* flow = Flow();
    flow->LoadScene(scriptrt::StringNew("Credits")); // leaves the active scene: it is remembered
    s_Shown = 0;
    SceneFlow::ReturnToRememberedScene();
    EXPECT_EQ(1, s_Shown) << "the action's show only: no load";
    EXPECT_EQ(1, s_Faded) << "the screen does not stay over the scene";
}

TEST_F(SceneFlowActionTest, WithoutAFlowTheActionsOnlyShowTheLoadingScreenWhereAsked)
{
    SceneFlow::ReturnToRememberedScene();
    EXPECT_EQ(0, s_Shown);
    EXPECT_EQ(0, s_Faded);
    SceneFlow::ShowLoadingScreen();
    EXPECT_EQ(1, s_Shown);
}
} // namespace sceneflowtests
