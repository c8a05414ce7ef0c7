// The province choice window over the built map and HUD, clicked through the screen driver: the clock
// and the time bar before and after, choosing and clearing by clicks, the map mode restored and the
// map mode each kind colours in.

#include <gtest/gtest.h>

#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Provinces/MapPickTestSupport.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace provincechoicewindowtests
{
using Game::MapModeController;
using Game::ProvinceChoiceWindow;

class ProvinceChoiceWindowTest : public mappicktestsupport::MapPickTest
{
protected:
    // The map with the actor claiming two of the other nation's provinces (kind 1's candidates).
    void Start()
    {
        StartMap();
        Claim(m_Actor, 2, 4);
        Claim(m_Actor, 2, 5);
        m_Window = dynamic_cast<ProvinceChoiceWindow*>(Panels()->GetProvinceChoiceWindow());
        ASSERT_NE(nullptr, m_Window);
    }

    std::string ProvinceText() const { return scriptrt::StringToUTF8(m_Window->provinceText->get_text()); }
    bool ConfirmShown() const { return m_Window->confirmButton->get_activeSelf(); }
    Game::Province* ProvinceAt(int row, int column) const { return View(row, column)->GetProvince(); }

    ProvinceChoiceWindow* m_Window = nullptr;
};

TEST_F(ProvinceChoiceWindowTest, TheClockRunsAfterConfirmOrCloseOnlyWhenItRanBeforeAndTheTimeBarComesBack)
{
    struct Case
    {
        bool pausedBefore;
        bool confirm;
    };
    for (const Case test : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}})
    {
        Start();
        if (test.pausedBefore)
            Clock()->Pause();
        m_Window->OpenKind1(m_Actor, m_Other);
        m_Driver->Frame();
        EXPECT_TRUE(m_Window->IsShown());
        EXPECT_TRUE(Clock()->IsPaused()) << "open";
        EXPECT_FALSE(TimeButtonsEnabled()) << "open";
        ClickProvince(2, 4);
        ASSERT_EQ(ProvinceAt(2, 4), m_Window->GetChosenProvince());
        if (test.confirm)
            m_Driver->Tap(m_Window->confirmButton);
        else
            m_Driver->Tap(Child(m_Window, "Root/Panel/Close"));
        EXPECT_FALSE(m_Window->IsShown()) << test.confirm;
        EXPECT_EQ(test.pausedBefore, Clock()->IsPaused())
            << "paused before " << test.pausedBefore << ", confirm " << test.confirm;
        EXPECT_TRUE(TimeButtonsEnabled());
        EXPECT_EQ(nullptr, m_Window->GetFirstNation());
        TearDown();
        SetUp();
    }
}

// Opened over a running clock, then another window holds it too (its hold taken after the choice's):
// the choice confirmed gives back only its own hold, and the clock stays stopped until that window
// gives its hold back.
TEST_F(ProvinceChoiceWindowTest, AConfirmUnderAnotherWindowsHoldLeavesTheClockStoppedUntilThatHoldGoes)
{
    Start();
    ASSERT_FALSE(Clock()->IsPaused());
    m_Window->OpenKind1(m_Actor, m_Other);
    m_Driver->Frame();
    Clock()->TakeHold();
    ClickProvince(2, 4);
    ASSERT_EQ(ProvinceAt(2, 4), m_Window->GetChosenProvince());
    m_Driver->Tap(m_Window->confirmButton);
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_TRUE(Clock()->IsPaused()) << "the other window still holds the clock";
    EXPECT_EQ(1, Clock()->GetHoldCount());
    Clock()->GiveHold();
    EXPECT_FALSE(Clock()->IsPaused());
}

TEST_F(ProvinceChoiceWindowTest, ASecondClickOnTheChosenProvinceOrAClickOnANonCandidateClearsTheChoice)
{
    Start();
    m_Window->OpenKind1(m_Actor, m_Other);
    EXPECT_FALSE(ConfirmShown()) << "nothing chosen at opening";
    EXPECT_EQ("", ProvinceText());

    ClickProvince(2, 4);
    EXPECT_EQ(ProvinceAt(2, 4), m_Window->GetChosenProvince());
    EXPECT_TRUE(ConfirmShown());
    EXPECT_EQ(scriptrt::StringToUTF8(ProvinceAt(2, 4)->GetName()), ProvinceText());
    EXPECT_EQ(Rgb(MapModeController::kBlue), Rgb(BaseOf(View(2, 4)))) << "the chosen colour";
    EXPECT_EQ(Rgb(MapModeController::kGreen), Rgb(BaseOf(View(2, 5)))) << "the other candidate";
    EXPECT_EQ(Rgb(MapModeController::kRed), Rgb(BaseOf(View(2, 6)))) << "no candidate";

    ClickProvince(2, 4);
    EXPECT_EQ(nullptr, m_Window->GetChosenProvince()) << "the chosen one again";
    EXPECT_FALSE(ConfirmShown());
    EXPECT_EQ("", ProvinceText());

    ClickProvince(2, 5);
    ASSERT_EQ(ProvinceAt(2, 5), m_Window->GetChosenProvince()) << "the other candidate";
    ClickProvince(2, 6);
    EXPECT_EQ(nullptr, m_Window->GetChosenProvince()) << "a province the actor does not claim";
    EXPECT_FALSE(ConfirmShown());
    EXPECT_EQ("", ProvinceText());

    // Confirm without a choice does nothing.
    m_Window->Confirm();
    EXPECT_TRUE(m_Window->IsShown());
}

TEST_F(ProvinceChoiceWindowTest, ClosingRestoresTheModeFoundAtOpeningAndEachKindColoursInItsMode)
{
    struct Case
    {
        int kind;
        int32_t before;
        int32_t open;
    };
    for (const Case test : {Case{0, 2, MapModeController::ProvincePick}, Case{1, 5, MapModeController::ProvincePick},
                            Case{2, 4, MapModeController::CedableProvincePick}})
    {
        Start();
        Modes()->SetMode(test.before);
        if (test.kind == 0)
            m_Window->OpenKind0(m_Actor, m_Other);
        else if (test.kind == 1)
            m_Window->OpenKind1(m_Actor, m_Other);
        else
            m_Window->OpenKind2(m_Actor, m_Other);
        EXPECT_EQ(test.open, Modes()->GetMode()) << "kind " << test.kind;
        m_Window->Hide();
        EXPECT_EQ(test.before, Modes()->GetMode()) << "kind " << test.kind;
        // The clicks are no longer heard: a click after the close chooses nothing.
        ClickProvince(2, 4);
        EXPECT_EQ(nullptr, m_Window->GetChosenProvince());
        TearDown();
        SetUp();
    }
}
} // namespace provincechoicewindowtests
