// The hover tooltip and its shared window as the HUD builds them: a new holder's text waits for the
// shown one to fade out, the owner alone refills a fully shown text, the pointer's move away hides the
// window only when shown and only beyond the distance, the placement keeps the window inside the
// screen, the body's line breaks, and a pointer resting on a kit widget.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/SerializedListener.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Image.h"

namespace hovertooltiptests
{
using Game::HoverTooltip;
using Game::HoverTooltipWindow;
using VantoEngine::UI::EventDispatch;

class HoverTooltipTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud(/*mouse*/ true);
        m_Window = HoverTooltipWindow::GetInstance();
    }

    HoverTooltip* Holder(const char* header)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(header)));
        auto* tooltip = holder->AddComponent<HoverTooltip>();
        tooltip->SetHeader(scriptrt::StringNew(header));
        return tooltip;
    }
    // A kit widget on the HUD canvas with a tooltip that rests a tenth of a second.
    HoverTooltip* HoveredWidget()
    {
        VantoEngine::GameObject* widget = Game::Authoring::RectObject("Hovered", Bar()->get_transform());
        Game::Authoring::Place(widget, {100.0f, 100.0f, 80.0f, 40.0f});
        widget->AddComponent<VantoEngine::UI::Image>()->set_sprite(m_Hud.flatSprite);
        widget->AddComponent<WidgetKit::KitHoverSource>()->delay = 0.1f;
        auto* tooltip = widget->AddComponent<HoverTooltip>();
        tooltip->SetHeader(scriptrt::StringNew("Hovered"));
        return tooltip;
    }
    std::string Shown() const { return scriptrt::StringToUTF8(m_Window->GetLabelText()); }
    bool ReachState(int32_t state, const char* what)
    {
        return Driver().RunUntil([&] { return m_Window->GetState() == state; }, 60, what);
    }

    HoverTooltipWindow* m_Window = nullptr;
};

TEST_F(HoverTooltipTest, TheWindowsTweenFromTheCopiedCanvasCallsTheCopysWindow)
{
    ASSERT_NE(nullptr, m_Window);
    // The main canvas is a copy of its prefab: the tween's stored listener was carried over by name.
    VantoEngine::SerializedListener* listener = (*m_Window->tween->onFinished->listenerGroup->calls)[0];
    EXPECT_EQ(m_Window, listener->target);
    EXPECT_EQ("OnTweenFinished", scriptrt::StringToUTF8(listener->methodName));
    EXPECT_FALSE(m_Window->tween->get_gameObject()->get_activeSelf()) << "hidden after start";
    HoverTooltip* a = Holder("A");
    a->OnTooltip(true);
    EXPECT_EQ(HoverTooltipWindow::kShowing, m_Window->GetState());
    EXPECT_TRUE(ReachState(HoverTooltipWindow::kShown, "the fade-in's end"));
}

TEST_F(HoverTooltipTest, AnotherHoldersTextWaitsForTheFadeOutAndTheFormerOwnerCanNoLongerRefill)
{
    HoverTooltip* a = Holder("A");
    HoverTooltip* b = Holder("B");
    a->OnTooltip(true);
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "A shown"));
    const std::string aText = Shown();
    b->OnTooltip(true);
    EXPECT_EQ(HoverTooltipWindow::kHiding, m_Window->GetState());
    EXPECT_EQ(b, HoverTooltipWindow::GetOwner());
    EXPECT_EQ(aText, Shown()) << "A's text fades out first";
    a->SetText(scriptrt::StringNew("late"));
    EXPECT_EQ(aText, Shown());
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "B shown"));
    EXPECT_EQ(scriptrt::StringToUTF8(b->GetFullText()), Shown());
    a->SetText(scriptrt::StringNew("later"));
    EXPECT_EQ(scriptrt::StringToUTF8(b->GetFullText()), Shown()) << "A is no longer the owner";
    b->SetText(scriptrt::StringNew("fresh"));
    EXPECT_EQ("B\nfresh", Shown()) << "the owner refills a shown text at once";
}

TEST_F(HoverTooltipTest, AThirdHoldersTextDuringTheFadeOutSupersedesTheWaitingOne)
{
    // The pointer crosses A, B and C quickly: B's text waits for A's fade-out, then C's arrives.
    HoverTooltip* a = Holder("A");
    HoverTooltip* b = Holder("B");
    HoverTooltip* c = Holder("C");
    a->OnTooltip(true);
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "A shown"));
    b->OnTooltip(true);
    ASSERT_EQ(HoverTooltipWindow::kHiding, m_Window->GetState());
    c->OnTooltip(true);
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "C shown"));
    EXPECT_EQ("C\n", Shown());
    // The pointer leaves C: the window hides and stays hidden, with no text of B's coming up.
    c->OnTooltip(false);
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kHidden, "hidden"));
    Driver().Frames(3);
    EXPECT_EQ(HoverTooltipWindow::kHidden, m_Window->GetState());
    EXPECT_FALSE(m_Window->pendingShow);
}

TEST_F(HoverTooltipTest, ATextUpdateDuringTheFadeInChangesNothing)
{
    HoverTooltip* a = Holder("A");
    a->SetText(scriptrt::StringNew("first"));
    a->OnTooltip(true);
    ASSERT_EQ(HoverTooltipWindow::kShowing, m_Window->GetState());
    a->SetText(scriptrt::StringNew("second"));
    EXPECT_EQ("A\nfirst", Shown());
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "shown"));
    EXPECT_EQ("A\nfirst", Shown());
}

TEST_F(HoverTooltipTest, OnlyAShownWindowHidesAndOnlyBeyondTheDistance)
{
    HoverTooltip* a = Holder("A");
    SetMouse(300.0f, 300.0f);
    a->OnTooltip(true);
    // Moves while fading in are ignored.
    SetMouse(900.0f, 700.0f);
    Driver().Frame();
    EXPECT_NE(HoverTooltipWindow::kHiding, m_Window->GetState());
    SetMouse(300.0f, 300.0f);
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "shown"));
    SetMouse(400.0f, 300.0f); // exactly the distance
    Driver().Frame();
    EXPECT_EQ(HoverTooltipWindow::kShown, m_Window->GetState());
    SetMouse(300.0f, 400.0f);
    Driver().Frame();
    EXPECT_EQ(HoverTooltipWindow::kShown, m_Window->GetState());
    SetMouse(370.75f, 370.75f); // a little more than the distance
    Driver().Frame();
    EXPECT_EQ(HoverTooltipWindow::kHiding, m_Window->GetState());
    SetMouse(300.0f, 300.0f);
    Driver().Frame();
    EXPECT_EQ(HoverTooltipWindow::kHiding, m_Window->GetState()) << "a move while fading out changes nothing";
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kHidden, "hidden"));
    SetMouse(1000.0f, 10.0f);
    Driver().Frame();
    EXPECT_EQ(HoverTooltipWindow::kHidden, m_Window->GetState());
}

TEST_F(HoverTooltipTest, TheWindowIsPlacedUpAndRightOfThePointerInsideTheScreen)
{
    HoverTooltip* a = Holder("Header");
    a->SetText(scriptrt::StringNew("A body line"));
    const float sw = kHudWidth;
    const float sh = kHudHeight;
    struct Case
    {
        float mx, my;
        // Which rule sets the centre: 0 beside the pointer, 1 the right or top edge, 2 the whole size.
        int ruleX, ruleY;
    };
    for (const Case& c : {Case{300, 200, 0, 0}, Case{sw - 1, 0, 1, 2}, Case{0, sh - 1, 2, 1}, Case{0, 0, 2, 2},
                          Case{sw - 1, sh - 1, 1, 1}})
    {
        SetMouse(c.mx, c.my);
        m_Window->label->set_text(a->GetFullText());
        m_Window->PlaceAtPointer();
        const VantoEngine::Vector2 printed = m_Window->label->get_printedSize();
        // The builder's label sits at the root's centre at scale one with an even border, so the border
        // cancels and the window is the text plus the padding.
        const float w = printed.x + HoverTooltipWindow::kPadding;
        const float h = printed.y + HoverTooltipWindow::kPadding;
        const float x = c.ruleX == 0 ? c.mx + w / 2 : c.ruleX == 1 ? sw - w / 2 : w;
        const float y = c.ruleY == 0 ? c.my + h / 2 : c.ruleY == 1 ? sh - h / 2 : h;
        const VantoEngine::Vector3 at = m_Window->tween->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(x - sw / 2, at.x) << c.mx << "," << c.my;
        EXPECT_FLOAT_EQ(y - sh / 2, at.y) << c.mx << "," << c.my;
    }
}

TEST_F(HoverTooltipTest, TheBodyReadsOneTextPerLine)
{
    HoverTooltip* a = Holder("H");
    a->AppendLine(scriptrt::StringNew("first"), false);
    EXPECT_EQ(u"\nfirst", a->GetBody()) << "a line on an empty body begins with a break";
    a->SetText(scriptrt::StringNew("one {{braced}}"));
    a->AppendLine(scriptrt::StringNew("two"), false);
    a->AppendLine(scriptrt::StringNew("three"), true);
    EXPECT_EQ(u"one {braced}\ntwo\n<color=#ffd24d>three</color>", a->GetBody());
    EXPECT_TRUE(a->filledByCode);
    EXPECT_EQ("H\none {braced}\ntwo\n<color=#ffd24d>three</color>", scriptrt::StringToUTF8(a->GetFullText()));
}

TEST_F(HoverTooltipTest, HideWhileHiddenOnlyClearsTheOwner)
{
    HoverTooltip* a = Holder("A");
    HoverTooltipWindow::owner = a;
    HoverTooltipWindow::Hide();
    EXPECT_EQ(nullptr, HoverTooltipWindow::GetOwner());
    EXPECT_EQ(HoverTooltipWindow::kHidden, m_Window->GetState());
    EXPECT_FALSE(m_Window->tween->IsPlaying());
    EXPECT_FALSE(m_Window->pendingShow);
}

TEST_F(HoverTooltipTest, TheMouseRestingOnAKitWidgetShowsItsTooltipAndLeavingHidesIt)
{
    HoverTooltip* tooltip = HoveredWidget();
    VantoEngine::GameObject* widget = tooltip->get_gameObject();
    SetMouse(140.0f, 120.0f);
    EventDispatch::Execute(widget, VantoEngine::UI::PointerEventData::New(nullptr),
                           EventDispatch::get_pointerEnterCall());
    Driver().Frames(2);
    EXPECT_EQ(HoverTooltipWindow::kHidden, m_Window->GetState()) << "not before the rest";
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "the tooltip after the rest"));
    EXPECT_EQ(tooltip, HoverTooltipWindow::GetOwner());
    EXPECT_EQ("Hovered\n", Shown());
    EventDispatch::Execute(widget, VantoEngine::UI::PointerEventData::New(nullptr),
                           EventDispatch::get_pointerExitCall());
    EXPECT_TRUE(ReachState(HoverTooltipWindow::kHidden, "hidden after the pointer left"));
    EXPECT_EQ(nullptr, HoverTooltipWindow::GetOwner());
}

TEST_F(HoverTooltipTest, ATapOnAKitWidgetThroughTheEventSystemTogglesItsTooltip)
{
    HoverTooltip* tooltip = HoveredWidget();
    Driver().Frame(); // drawn once, so that the raycast finds the widget
    Driver().Tap(tooltip->get_gameObject());
    ASSERT_TRUE(ReachState(HoverTooltipWindow::kShown, "the tooltip after the tap"));
    EXPECT_EQ(tooltip, HoverTooltipWindow::GetOwner());
    Driver().Frames(10);
    EXPECT_EQ(HoverTooltipWindow::kShown, m_Window->GetState()) << "the finger's lifting leaves it up";
    Driver().Tap(tooltip->get_gameObject());
    EXPECT_TRUE(ReachState(HoverTooltipWindow::kHidden, "hidden after the second tap"));
}
} // namespace hovertooltiptests
