#pragma once

// The item tree window's tests over the played sample: its two trees ("economy": roads with railways
// under it, then harbours; "state": census) with their pages made as the data tool makes them, the HUD
// built over the game, and the screen driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemTreeBuilder.h"
#include "Game/UI/Items/ItemTreeCategoryTab.h"
#include "Game/UI/Items/ItemTreeLayout.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace itemtreetestsupport
{
class ItemTreeSampleTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;
    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;
    static constexpr const char* kWindowPath = "MainCanvas(Clone)/ItemTreeWindow/Root/Panel";

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Screen.SetScreenSize(kWidth, kHeight);
        m_Driver =
            std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, kWidth, kHeight);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        m_Driver.reset();
        ScreenTest::TearDown();
    }

    // The sample in play with its clock still; `beforeHud` may change the catalogue before the HUD is built.
    void StartSample(const std::function<void(Game::ScenarioItemData&)>& beforeHud = {})
    {
        ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                                   [this] { Frame(kFrameSeconds); }));
        Session()->GetClock()->SetSpeed(0);
        ASSERT_NE(nullptr, Catalog());
        // The data tool's step for the scenario's scene: the live scene in process has no builders run.
        ASSERT_NE(nullptr, Game::Authoring::BuildItemTreePages(*Session()->GetCurrentScenario()));
        if (!m_Overview)
            Session()->GetCurrentScenario()->itemOverviewPrefab = nullptr;
        if (beforeHud)
            beforeHud(*Catalog());
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver->Frames(2);
    }

    Game::GameSession* Session() const { return m_Game.GetSession(); }
    Game::ScenarioItemData* Catalog() const { return Session()->GetCurrentScenario()->GetItemData(); }
    Game::Nation* Player() const { return Session()->GetPlayerNation(); }
    Game::NationItemModule* Items() const { return Game::NationItemModule::Of(Player()->GetItemModule()); }
    Game::NationItemEntry* Entry(const char* key) const { return Items()->FindState(scriptrt::StringNew(key)); }
    Game::ItemTreeWindow* Tree() const
    {
        return VantoEngine::CheckedCast<Game::ItemTreeWindow>(m_Hud.panels->GetItemMapWindow());
    }
    // The window shown through the driver's frames.
    void ShowTree()
    {
        Tree()->Show();
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->IsShown(); }, 3, "the item tree shown"));
        m_Driver->Frames(2);
    }
    // The category's tab tapped (the overview's tab is the one selected when the window opens).
    void ShowCategory(const char* treeId)
    {
        m_Driver->Tap(PathIn("Tabs/" + std::string(treeId)).c_str());
        m_Driver->Frames(2);
        ASSERT_EQ(Tree()->GetTab(scriptrt::StringNew(treeId))->layout, Tree()->GetCurrentLayout());
    }
    static std::string PathIn(const std::string& rest) { return std::string(kWindowPath) + "/" + rest; }

    bool m_Overview = true; // the catalogue keeps the built overview page
    livegametestsupport::LiveGame m_Game;
    Game::Authoring::HudObjects m_Hud;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
};
} // namespace itemtreetestsupport
