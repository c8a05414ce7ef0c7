// The HUD's keys in a played sample game, through the screen driver: F6 held saves into the quick-save
// slot once a second of unscaled time, F9 opens the event test window only with --debug-events; and the
// scene flow's save around them: the saving notice over exactly its two frames, a refused save told
// through the popup with the old slot kept, the loading screen's fade after a scene load.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/SceneFlow.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "Testing/LogCapture.h"

namespace gamehudkeystests
{
int s_Writes = 0;
bool CountWrites(Game::SaveWriteStep step)
{
    s_Writes += step == Game::SaveWriteStep::Write ? 1 : 0;
    return false;
}

class GameHudKeysTest : public saveloadtestsupport::SaveLoadWindowTest
{
protected:
    void SetUp() override
    {
        SaveLoadWindowTest::SetUp();
        s_Writes = 0;
        Game::SaveGameManager::SetFaultHook(&CountWrites);
    }
    std::string QuickSlotPath() const { return SlotPath(Game::Keys::kQuickSaveSlotName); }
    Game::GameWindowBase* Notice() const { return Panels()->GetSavingNoticeWindow(); }
    // Frames until the save ended, counting those that began with the saving notice up.
    int FramesWithNotice(int budget)
    {
        int shown = 0;
        const int before = s_Writes;
        for (int i = 0; i < budget && (s_Writes == before || Notice()->IsShown()); ++i)
        {
            shown += Notice()->IsShown() ? 1 : 0;
            Driver().Frame();
        }
        return shown;
    }
};

TEST_F(GameHudKeysTest, F6HeldSavesOnceASecondIntoTheQuickSaveSlotEachTimeWhole)
{
    Game::SaveGameManager* saves = m_Session->GetSaveGames();
    // 3.5 s of 0.02 s frames.
    Driver().HoldKey(SDLK_F6, 175);
    Driver().Frames(3);
    EXPECT_EQ(4, s_Writes) << "at 0, 1, 2 and 3 seconds";
    ASSERT_TRUE(saves->SlotExists(Game::Keys::kQuickSaveSlotName));
    Game::SaveHeader* header = Game::SaveGameManager::ReadSlotHeader(QuickSlotPath());
    ASSERT_NE(nullptr, header) << "the slot file is whole";
    const int32_t day = m_Session->GetClock()->GetDay();
    m_Game.PlayDays(2);
    const Game::SaveResult loaded = saves->LoadSlot(saves->FindSlot(Game::Keys::kQuickSaveSlotName));
    EXPECT_TRUE(loaded.ok) << loaded.message;
    EXPECT_EQ(day, m_Session->GetClock()->GetDay()) << "the loaded game is the saved one";

    // A single press a second later saves once more.
    Driver().Frames(60);
    Driver().Key(SDLK_F6);
    Driver().Frames(3);
    EXPECT_EQ(5, s_Writes);
}

TEST_F(GameHudKeysTest, TheQuickSaveWaitsWhileASaveWindowIsUpOrNoGameIsInPlay)
{
    m_Window->OpenSave();
    Driver().Frames(2);
    Driver().HoldKey(SDLK_F6, 60);
    Driver().Frames(3);
    EXPECT_EQ(0, s_Writes) << "the save window is up";
    m_Window->Hide();
    // Out of play (a game being prepared or loaded) there is no game to save either.
    m_Session->SetGameState(Game::GameSession::kStatePreparing);
    Driver().Key(SDLK_F6);
    Driver().Frames(3);
    EXPECT_EQ(0, s_Writes) << "out of play";
    m_Session->SetGameState(Game::GameSession::kStatePlaying);
    Driver().Key(SDLK_F6);
    Driver().Frames(3);
    EXPECT_EQ(1, s_Writes);
}

TEST_F(GameHudKeysTest, ASaveStartedTwiceWritesTwiceWithTheNoticeUpForExactlyItsTwoFrames)
{
    Game::SaveSlot* slot = m_Session->GetSaveGames()->GetOrCreateSlot("Twice");
    ASSERT_NE(nullptr, slot);
    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    for (int round = 0; round < 2; ++round)
    {
        flow->SaveWithScreenshot(slot, nullptr);
        EXPECT_EQ(2, FramesWithNotice(20)) << "round " << round;
        EXPECT_EQ(round + 1, s_Writes);
        EXPECT_FALSE(Notice()->IsShown());
    }
    // Two in the same frame write twice too.
    flow->SaveWithScreenshot(slot, nullptr);
    flow->SaveWithScreenshot(slot, nullptr);
    Driver().Frames(4);
    EXPECT_EQ(4, s_Writes);
    EXPECT_FALSE(Notice()->IsShown());
    EXPECT_FALSE(PopupShown());
}

bool FailRename(Game::SaveWriteStep step)
{
    return step == Game::SaveWriteStep::Rename;
}

TEST_F(GameHudKeysTest, ARefusedQuickSaveShowsThePopupWithTheReasonAndKeepsTheOldSlot)
{
    Driver().Key(SDLK_F6);
    Driver().Frames(3);
    ASSERT_EQ(1, s_Writes);
    const std::vector<uint8_t> kept = saveloadtestsupport::SaveLoadReadFile(QuickSlotPath());
    ASSERT_FALSE(kept.empty());
    m_Game.PlayDays(2);
    Driver().Frames(60);

    // The folder refuses the file's replacement, as a read-only folder does.
    Game::SaveGameManager::SetFaultHook(&FailRename);
    LogCapture quiet;
    Driver().Key(SDLK_F6);
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 20, "the refusal's popup"));
    EXPECT_EQ("The game was not saved", PopupTitle());
    const std::string reason = PopupText();
    EXPECT_NE(std::string::npos, reason.find("cannot replace")) << "the save's own reason: " << reason;
    EXPECT_NE(std::string::npos, reason.find(Game::Keys::kQuickSaveSlotName)) << reason;
    EXPECT_EQ(kept, saveloadtestsupport::SaveLoadReadFile(QuickSlotPath())) << "the old slot intact";
}

TEST_F(GameHudKeysTest, TheLoadingScreenCoversASceneLoadAndFadesOutAfterIt)
{
    Game::LoadingScreen* loading = Game::LoadingScreen::GetInstance();
    VantoEngine::GameObject* made = nullptr;
    if (loading == nullptr)
    {
        loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr);
        made = loading->get_gameObject();
    }
    ASSERT_EQ(loading, Game::LoadingScreen::GetInstance());
    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    LogCapture quiet;
    // What a load of another scene does first (a real one is not run in process: it would outlive the test).
    flow->ShowLoading();
    EXPECT_TRUE(loading->IsShown()) << "covered as the load starts";
    EXPECT_FLOAT_EQ(1.0f, loading->GetAlpha());

    // The scene that loaded is the menu: its fade-out takes the menu's seconds. The flow is the process's
    // own, so the test gives its settings back.
    scriptrt::String* const keptMenuScene = flow->menuScene;
    const float keptMenuFade = flow->menuFadeSeconds;
    flow->menuScene = active.get_name();
    flow->menuFadeSeconds = 0.5f;
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    float last = loading->GetAlpha();
    int frames = 0;
    while (loading->IsShown() && frames < 100)
    {
        Driver().Frame();
        ++frames;
        if (loading->IsShown())
        {
            EXPECT_LT(loading->GetAlpha(), last) << "frame " << frames;
            last = loading->GetAlpha();
        }
    }
    EXPECT_FALSE(loading->IsShown());
    EXPECT_NEAR(25, frames, 1) << "0.5 s of 0.02 s frames";
    flow->menuScene = keptMenuScene;
    flow->menuFadeSeconds = keptMenuFade;
    if (made != nullptr)
        VantoEngine::Object::DestroyImmediate(made);
}

class EventTestKeyTest : public hudtestsupport::HudTest
{
protected:
    void TearDown() override
    {
        std::vector<const char*> words;
        for (const std::string& word : m_Arguments)
            words.push_back(word.c_str());
        scriptrt::SetCommandLineArguments(static_cast<int>(words.size()), words.data());
        HudTest::TearDown();
    }
    void StartWith(std::vector<const char*> words)
    {
        scriptrt::SetCommandLineArguments(static_cast<int>(words.size()), words.data());
        StartHud();
    }
    Game::GameWindowBase* Window() const { return Panels()->GetEventTriggerWindow(); }

    std::vector<std::string> m_Arguments = scriptrt::GetCommandLineArguments();
};

TEST_F(EventTestKeyTest, F9DoesNothingWithoutTheDebugOption)
{
    StartWith({"vanto", "bundle"});
    ASSERT_NE(nullptr, Window());
    LogCapture log;
    Driver().Key(SDLK_F9);
    Driver().Frames(2);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(log.Contains(Game::Keys::kEventTestOpenedWarning));
}

TEST_F(EventTestKeyTest, F9OpensTheEventTestWindowWithTheDebugOptionAndSaysSo)
{
    StartWith({"vanto", "bundle", "--", "--debug-events"});
    ASSERT_NE(nullptr, Window());
    LogCapture log;
    Driver().Key(SDLK_F9);
    Driver().Frames(2);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_TRUE(log.Contains(Game::Keys::kEventTestOpenedWarning));
}
} // namespace gamehudkeystests
