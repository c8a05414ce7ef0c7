// The province release window over the built map and HUD: opened from the screen registry, the clock
// and the time bar held while it is open, the cost label written on changes only (0 with no picks), the
// picks made by clicks through the screen driver, confirm and cancel through its buttons, and the
// released nations' definitions handed to the stored-nation edit window.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/Provinces/MapPickTestSupport.h"
#include "Game/UI/Provinces/ProvinceReleaseWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace provincereleasewindowtests
{
using Game::ProvinceReleaseWindow;
using Game::TweenedWindow;

class ProvinceReleaseWindowTest : public mappicktestsupport::MapPickTest
{
protected:
    static constexpr int32_t kCostPerProvince = 25;

    // The actor is the player; the relations charge a release cost per province.
    void Start()
    {
        StartMap();
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Relations")));
        holder->SetActive(false);
        m_Relations = holder->AddComponent<Game::NationRelations>();
        m_Relations->releaseCostPerProvince = kCostPerProvince;
        m_Session->SetRelations(m_Relations);
        m_Session->SetPlayerNation(m_Actor);
        Game::ScreenRegistry* registry = Game::ScreenRegistry::GetInstance();
        ASSERT_NE(nullptr, registry);
        m_Window = registry->GetProvinceReleaseWindow();
        ASSERT_NE(nullptr, m_Window);
        // The cost format from a text table of its own (not woken: it loads no language).
        VantoEngine::GameObject* texts = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Texts")));
        texts->SetActive(false);
        auto* table = texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew(Game::Keys::kProvinceReleaseCostKey),
                          scriptrt::StringNew("Release cost: {0}"));
        m_Window->SetTextTable(table);
        // The test's frames update only the behaviours listed.
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Window->GetNativePtr()));
    }
    void TearDown() override
    {
        if (m_Session != nullptr)
            m_Session->SetRelations(nullptr);
        MapPickTest::TearDown();
    }

    bool OpenWindow()
    {
        m_Window->Show();
        return m_Driver->RunUntil([&] { return m_Window->GetState() == TweenedWindow::kOpen; }, 60, "opened");
    }
    bool Closed()
    {
        return m_Driver->RunUntil([&] { return m_Window->GetState() == TweenedWindow::kHidden; }, 60, "closed");
    }
    std::string CostText() const { return scriptrt::StringToUTF8(m_Window->costLabel->get_text()); }

    Game::NationRelations* m_Relations = nullptr;
    ProvinceReleaseWindow* m_Window = nullptr;
};

TEST_F(ProvinceReleaseWindowTest, TheClockRunsAfterConfirmOrCancelOnlyWhenItRanBeforeAndTheTimeBarComesBack)
{
    struct Case
    {
        bool pausedBefore;
        const char* button;
    };
    for (const Case test : {Case{false, "Confirm"}, Case{false, "Cancel"}, Case{true, "Confirm"}, Case{true, "Cancel"}})
    {
        Start();
        Modes()->SetMode(4);
        if (test.pausedBefore)
            Clock()->Pause();
        ASSERT_TRUE(OpenWindow());
        EXPECT_TRUE(Clock()->IsPaused());
        EXPECT_FALSE(TimeButtonsEnabled());
        EXPECT_EQ(Game::MapModeController::ProvinceSelection, Modes()->GetMode());
        // Confirm shows once a province is picked.
        if (std::string(test.button) == "Confirm")
            ClickProvince(2, 1);
        m_Driver->Tap(Child(m_Window, (std::string("Panel/Content/") + test.button).c_str()));
        EXPECT_TRUE(Closed()) << test.button;
        EXPECT_EQ(test.pausedBefore, Clock()->IsPaused()) << test.button << ", paused before " << test.pausedBefore;
        EXPECT_TRUE(TimeButtonsEnabled());
        EXPECT_EQ(4, Modes()->GetMode()) << "the mode found at opening";
        EXPECT_TRUE(m_Window->GetMode()->GetSelected().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(ProvinceReleaseWindowTest, AConfirmOrCancelAfterTheWindowEndedLeavesTheClockAndTheMapAlone)
{
    for (const char* button : {"Confirm", "Cancel"})
    {
        Start();
        ASSERT_TRUE(OpenWindow());
        ClickProvince(2, 1);
        // A second tap lands while the window fades out, and another call comes once it is gone.
        m_Driver->Tap(Child(m_Window, (std::string("Panel/Content/") + button).c_str()));
        m_Window->Confirm();
        ASSERT_TRUE(Closed());
        Clock()->Pause();
        Modes()->SetMode(5);
        m_Window->Confirm();
        m_Window->Cancel();
        EXPECT_TRUE(Clock()->IsPaused()) << button << ": the clock someone paused since stays paused";
        EXPECT_EQ(5, Modes()->GetMode()) << button << ": the map mode set since stays";
        EXPECT_TRUE(m_Window->GetMode()->GetSelected().empty()) << button;
        TearDown();
        SetUp();
    }
}

TEST_F(ProvinceReleaseWindowTest,
       TheCostLabelShowsZeroWithoutPicksAndIsRewrittenOnlyWhenTheTotalChangesConfirmOnlyWithPicks)
{
    Start();
    ASSERT_TRUE(OpenWindow());
    m_Driver->Frame();
    EXPECT_EQ("Release cost: 0", CostText()) << "written on opening, also for 0";
    // A text the window did not write stays while the total is the same.
    m_Window->costLabel->set_text(scriptrt::StringNew("untouched"));
    m_Driver->Frames(2);
    EXPECT_EQ("untouched", CostText());

    VantoEngine::GameObject* confirm = Child(m_Window, "Panel/Content/Confirm");
    EXPECT_FALSE(confirm->get_activeSelf()) << "nothing picked: nothing to confirm";
    ClickProvince(2, 1);
    EXPECT_EQ("Release cost: 25", CostText());
    EXPECT_TRUE(confirm->get_activeSelf());
    ClickProvince(3, 2);
    EXPECT_EQ("Release cost: 50", CostText());
    ClickProvince(2, 5);
    EXPECT_EQ("Release cost: 50", CostText()) << "another nation's province is not picked";
    ClickProvince(2, 1);
    EXPECT_EQ("Release cost: 25", CostText()) << "a pick dropped";
    ClickProvince(3, 2);
    EXPECT_EQ("Release cost: 0", CostText()) << "every pick dropped";
    EXPECT_FALSE(confirm->get_activeSelf());

    // Cancel drops the picks; the next opening shows 0 again.
    m_Window->Cancel();
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(OpenWindow());
    m_Driver->Frame();
    EXPECT_EQ("Release cost: 0", CostText());
}

TEST_F(ProvinceReleaseWindowTest, TheReleasedNationsDefinitionsGoToTheStoredNationEditWindow)
{
    Start();
    auto* edit = dynamic_cast<Game::StoredNationEditWindow*>(Panels()->GetStoredNationEditWindow());
    ASSERT_NE(nullptr, edit);
    ASSERT_NE(nullptr, Game::ProvinceSelection::Screens.showReleaseResult) << "installed with the panel manager";
    auto* released = scriptrt::List<Game::NationDefinition*>::New();
    released->Add(Game::NationDefinition::New());
    Game::ProvinceSelection::Screens.showReleaseResult(released);
    EXPECT_TRUE(edit->IsShown());
    EXPECT_EQ((*released)[0], edit->GetCurrent());
    EXPECT_EQ(1, released->Count()) << "the hook's list is left alone";
}
} // namespace provincereleasewindowtests
