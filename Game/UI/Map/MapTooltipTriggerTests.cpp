// The map tooltip trigger over the built map and HUD: a map object with a tooltip shows the shared
// panel where the map camera sees it, leaving counts the hide delay down over the frames, coming back
// in time keeps the panel, and a panel another object took is not hidden by this trigger's countdown.

#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapTooltipTrigger.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace maptooltiptriggertests
{
// A map object whose tooltip is one line.
class OneLineTrigger : public Game::MapTooltipTrigger
{
    SCRIPTRT_MANAGED_CLASS(OneLineTrigger)
public:
    bool HasTooltip() override { return true; }
    void FillTooltip() override
    {
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        panel->ShowText(nullptr);
        panel->AddLine(scriptrt::StringNew("here"), nullptr, false);
    }
};

SCRIPTRT_CLASS(OneLineTrigger, "Game.dll", "GameTests", "OneLineTrigger", Game::MapTooltipTrigger) {}

using Game::MapTooltipTrigger;

class MapTooltipTriggerTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        BuildMap(true, false, true);
        m_Panel = Game::TooltipPanel::GetInstance();
        ASSERT_NE(nullptr, m_Panel);
    }

    // A trigger on a map object at a province's centre, updated with every frame.
    template <class Trigger> Trigger* MakeTrigger(const char* name, float hideDelay)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        holder->get_transform()->set_position(View(2, 3)->boundsCentre);
        auto* trigger = holder->AddComponent<Trigger>();
        trigger->hideDelay = hideDelay;
        m_Updated.push_back(static_cast<NovaBehaviour*>(trigger->GetNativePtr()));
        return trigger;
    }

    bool ShownFor(MapTooltipTrigger* trigger) const
    {
        return m_Panel->IsShown() && m_Panel->GetAnchor() == trigger->get_gameObject();
    }

    Game::TooltipPanel* m_Panel = nullptr;
};

TEST_F(MapTooltipTriggerTest, EnteringShowsThePanelAtTheObjectsScreenPointAndLeavingHidesItAfterTheDelay)
{
    auto* trigger = MakeTrigger<OneLineTrigger>("Marker", 0.1f);
    trigger->HandlePointerEnter();
    ASSERT_TRUE(ShownFor(trigger));
    const VantoEngine::Vector3 seen = Camera()->GetCamera()->WorldToScreenPoint(View(2, 3)->boundsCentre);
    EXPECT_FLOAT_EQ(seen.x, trigger->GetScreenPosition().x);
    EXPECT_FLOAT_EQ(seen.y, trigger->GetScreenPosition().y);

    trigger->HandlePointerExit();
    m_Driver->Frames(2);
    EXPECT_TRUE(ShownFor(trigger)) << "still within the delay";
    EXPECT_TRUE(m_Driver->RunUntil([&] { return !m_Panel->IsShown(); }, 20, "the tooltip hidden"));
    EXPECT_EQ(nullptr, m_Panel->GetAnchor());
    EXPECT_FALSE(trigger->counting);
}

TEST_F(MapTooltipTriggerTest, ComingBackWithinTheDelayCancelsTheCountdownAndKeepsThePanel)
{
    auto* trigger = MakeTrigger<OneLineTrigger>("Marker", 0.1f);
    trigger->HandlePointerEnter();
    trigger->HandlePointerExit();
    m_Driver->Frames(2);
    trigger->HandlePointerEnter();
    EXPECT_FALSE(trigger->counting);
    m_Driver->Frames(20);
    EXPECT_TRUE(ShownFor(trigger));
}

TEST_F(MapTooltipTriggerTest, ADelayOfZeroHidesOnTheFirstFrameAfterLeaving)
{
    auto* trigger = MakeTrigger<OneLineTrigger>("Marker", 0.0f);
    trigger->HandlePointerEnter();
    trigger->HandlePointerExit();
    EXPECT_TRUE(ShownFor(trigger));
    m_Driver->Frames(1);
    EXPECT_FALSE(m_Panel->IsShown());
}

TEST_F(MapTooltipTriggerTest, ThePanelThatAnotherObjectTookStaysWhenThisCountdownEnds)
{
    auto* trigger = MakeTrigger<OneLineTrigger>("Marker", 0.0f);
    auto* other = MakeTrigger<OneLineTrigger>("Other", 0.0f);
    trigger->HandlePointerEnter();
    trigger->HandlePointerExit();
    other->HandlePointerEnter();
    m_Driver->Frames(2);
    EXPECT_TRUE(ShownFor(other));
    EXPECT_FALSE(trigger->counting);
}

// Fresh from its constructor a trigger's countdown does not run: its panel, shown without the pointer
// ever leaving, stays over any number of frames; the first leave starts the countdown at the delay.
TEST_F(MapTooltipTriggerTest, ANewTriggerRunsNoCountdownUntilThePointerFirstLeaves)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Fresh")));
    holder->get_transform()->set_position(View(2, 3)->boundsCentre);
    auto* trigger = holder->AddComponent<OneLineTrigger>();
    m_Updated.push_back(static_cast<NovaBehaviour*>(trigger->GetNativePtr()));
    EXPECT_FLOAT_EQ(0.1f, trigger->hideDelay);
    EXPECT_FLOAT_EQ(-1.0f, trigger->countdown);
    EXPECT_FALSE(trigger->counting);
    EXPECT_NE(nullptr, dynamic_cast<Game::MapPointerTarget*>(trigger)) << "a map marker";
    trigger->Show();
    m_Driver->Frames(10);
    EXPECT_TRUE(ShownFor(trigger));
    trigger->HandlePointerExit();
    EXPECT_FLOAT_EQ(0.1f, trigger->countdown);
    EXPECT_TRUE(m_Driver->RunUntil([&] { return !m_Panel->IsShown(); }, 20, "the tooltip hidden after leaving"));
}

TEST_F(MapTooltipTriggerTest, AnObjectWithoutATooltipShowsNothing)
{
    auto* trigger = MakeTrigger<MapTooltipTrigger>("Plain", 0.1f);
    m_Panel->Hide();
    trigger->HandlePointerEnter();
    EXPECT_FALSE(m_Panel->IsShown());
}

// The event system's physics raycaster on the map camera brings a touch's enter and exit to a
// province's trigger, and the map under the pointer is not UI: a drag from there still moves the
// camera, in either input mode.
TEST_F(MapTooltipTriggerTest, PressingOnAProvinceShowsItsTooltipAndADragFromThereStillMovesTheMap)
{
    for (const bool mouse : {false, true})
    {
        DestroyMap();
        BuildMap(mouse, false, true);
        m_Panel = Game::TooltipPanel::GetInstance();
        LookAt(View(2, 3)->boundsCentre);
        auto* trigger = View(2, 3)->get_gameObject()->AddComponent<OneLineTrigger>();
        trigger->hideDelay = 0.0f;
        m_Updated.push_back(static_cast<NovaBehaviour*>(trigger->GetNativePtr()));
        m_Panel->Hide();
        const char* mode = mouse ? "mouse" : "touch";

        const VantoEngine::Vector2 over = ScreenPoint(View(2, 3)->boundsCentre);
        const VantoEngine::Vector3 before = Camera()->GetTarget();
        m_Driver->PressAt(over);
        m_Driver->Frame();
        EXPECT_TRUE(ShownFor(trigger)) << mode << ": the pointer entered the province";
        EXPECT_FALSE(Camera()->IsInputOverUi()) << mode;
        EXPECT_TRUE(Camera()->IsDragging()) << mode;
        const VantoEngine::Vector2 to{over.x + 80.0f, over.y};
        m_Driver->MoveTo(to);
        m_Driver->Frames(5);
        m_Driver->ReleaseAt(to);
        m_Driver->Frame();
        EXPECT_NE(before.x, Camera()->GetTarget().x) << mode << ": the drag moved the map";
        EXPECT_TRUE(m_Driver->RunUntil([&] { return !m_Panel->IsShown(); }, 5, "the tooltip hidden after leaving"))
            << mode;
        TearDown();
        SetUp();
    }
}

TEST_F(MapTooltipTriggerTest, SignedNumbersAreZeroAndLossesAsTheirPlainTextAndGainsInTheGainFormat)
{
    struct Case
    {
        int32_t value;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0"}, Case{-7, "-7"}, Case{-2147483647 - 1, "-2147483648"}, Case{3, "+3"}, Case{5, "+5"}})
        EXPECT_EQ(c.text, scriptrt::StringToUTF8(MapTooltipTrigger::FormatSigned(c.value))) << c.value;
}
} // namespace maptooltiptriggertests
