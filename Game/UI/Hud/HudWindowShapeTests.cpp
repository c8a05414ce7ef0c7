// The HUD as built at other window shapes than the canvases' 1024x768 reference: the canvas grows along
// the longer side, the time bar keeps to the screen's top right corner, the category tabs and the
// window they open to its top left, and taps on them land through the real event road.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/EventSystem/RaycastResult.h"

namespace hudwindowshapetests
{
namespace Theme = Game::Authoring::Theme;
using Game::Testing::ScreenDriver;
using VantoEngine::Rect;

struct Shape
{
    int32_t width;
    int32_t height;
};

std::string ShapeName(const testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class HudWindowShapeTest : public hudtestsupport::HudTest, public testing::WithParamInterface<Shape>
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Screen.SetScreenSize(GetParam().width, GetParam().height);
        m_Driver = std::make_unique<ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, GetParam().width,
                                                  GetParam().height);
        StartHud();
    }

    // Screen pixels per reference pixel: the whole reference fits the screen.
    float Scale() const
    {
        return std::min(static_cast<float>(GetParam().width) / Theme::kReferenceWidth,
                        static_cast<float>(GetParam().height) / Theme::kReferenceHeight);
    }
    float Width() const { return static_cast<float>(GetParam().width); }
    float Height() const { return static_cast<float>(GetParam().height); }

    VantoEngine::GameObject* BarChild(const char* name) const
    {
        VantoEngine::Transform* child = Bar()->get_transform()->Find(scriptrt::StringNew(name));
        return child != nullptr ? child->get_gameObject() : nullptr;
    }
    Game::CategoryMenu* Menu() const { return m_Hud.categoryMenu; }
    VantoEngine::GameObject* Tab(int32_t index) const { return (*Menu()->GetTabButtons())[index]->get_gameObject(); }
};

// A pixel of rounding either way, as the canvas scales.
constexpr float kTolerance = 1.0f;

TEST_P(HudWindowShapeTest, TheTimeBarAndTheDateKeepTheTopRightCornerAndTheSpeedTogglesTakeTaps)
{
    const float margin = Theme::kTimeBarMargin * Scale();
    VantoEngine::GameObject* fast = BarChild("Fast");
    ASSERT_NE(nullptr, fast);
    const Rect fastRect = ScreenDriver::ScreenRect(fast);
    EXPECT_NEAR(Width() - margin, fastRect.get_xMax(), kTolerance);
    EXPECT_NEAR(Height() - margin, fastRect.get_yMax(), kTolerance);
    EXPECT_NEAR(Theme::kSpeedToggleSize * Scale(), fastRect.get_width(), kTolerance) << "kept at its size";

    VantoEngine::GameObject* date = BarChild("Date");
    ASSERT_NE(nullptr, date);
    const Rect dateRect = ScreenDriver::ScreenRect(date);
    const Rect pauseRect = ScreenDriver::ScreenRect(BarChild("Pause"));
    EXPECT_NEAR(pauseRect.get_x() - Theme::kSpeedToggleGap * Scale(), dateRect.get_xMax(), kTolerance)
        << "beside the pause toggle";
    EXPECT_NEAR(pauseRect.get_yMax(), dateRect.get_yMax(), kTolerance) << "on the toggles' line";

    Driver().Tap(fast);
    EXPECT_EQ(2, Clock()->GetSpeedIndex());
    Driver().Tap(BarChild("Pause"));
    EXPECT_EQ(0, Clock()->GetSpeedIndex());
}

TEST_P(HudWindowShapeTest, TheCategoryTabsKeepTheTopLeftCornerAndATapOpensTheirWindowUnderThem)
{
    const float margin = Theme::kCategoryMargin * Scale();
    const Rect first = ScreenDriver::ScreenRect(Tab(0));
    EXPECT_NEAR(margin, first.get_x(), kTolerance);
    EXPECT_NEAR(Height() - margin, first.get_yMax(), kTolerance);

    Driver().Tap(Tab(1));
    Game::CategoryWindow* window = Menu()->GetWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->IsShown()) << "the tap landed on the tab";
    VantoEngine::Transform* panel = window->root->get_transform()->Find(scriptrt::StringNew("Panel"));
    ASSERT_NE(nullptr, panel);
    const Rect panelRect = ScreenDriver::ScreenRect(panel->get_gameObject());
    EXPECT_NEAR(margin, panelRect.get_x(), kTolerance);
    const Rect tab = ScreenDriver::ScreenRect(Tab(1));
    EXPECT_NEAR(tab.get_y() - margin, panelRect.get_yMax(), kTolerance) << "just under the tabs";
}

// The window resized while the game runs (the SDL window's size change becomes the screen's): once the
// canvases' scalers have run their update, as the player's update pass runs them every frame (the driver's
// frame runs none), the bar and the tabs sit at the new shape's edges, and taps at their new places land.
TEST_P(HudWindowShapeTest, AResizeWhilePlayingMovesTheBarAndTheTabsToTheNewEdges)
{
    const int32_t width = GetParam().height;
    const int32_t height = GetParam().width;
    m_Screen.SetScreenSize(width, height);
    m_Driver = std::make_unique<ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, width, height);
    ScreenDriver::ScaleCanvases();
    Driver().Frames(2);
    const float scale = std::min(static_cast<float>(width) / Theme::kReferenceWidth,
                                 static_cast<float>(height) / Theme::kReferenceHeight);

    const Rect fastRect = ScreenDriver::ScreenRect(BarChild("Fast"));
    EXPECT_NEAR(static_cast<float>(width) - Theme::kTimeBarMargin * scale, fastRect.get_xMax(), kTolerance);
    EXPECT_NEAR(static_cast<float>(height) - Theme::kTimeBarMargin * scale, fastRect.get_yMax(), kTolerance);
    const Rect first = ScreenDriver::ScreenRect(Tab(0));
    EXPECT_NEAR(Theme::kCategoryMargin * scale, first.get_x(), kTolerance);
    EXPECT_NEAR(static_cast<float>(height) - Theme::kCategoryMargin * scale, first.get_yMax(), kTolerance);

    Driver().Tap(BarChild("Fast"));
    EXPECT_EQ(2, Clock()->GetSpeedIndex());
    Driver().Tap(Tab(1));
    ASSERT_NE(nullptr, Menu()->GetWindow());
    EXPECT_TRUE(Menu()->GetWindow()->IsShown()) << "the tap landed on the tab at its new place";
}

// The date's backdrop is a box over the map: the UI raycast the map asks before it takes a click finds it,
// so a tap on the date does not select the province under it.
TEST_P(HudWindowShapeTest, TheDateBackdropHoldsTheClicksOverItFromTheMap)
{
    VantoEngine::GameObject* date = BarChild("Date");
    ASSERT_NE(nullptr, date);
    VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current();
    ASSERT_NE(nullptr, events);
    auto* pointer = VantoEngine::UI::PointerEventData::New(events);
    pointer->set_position(ScreenDriver::ScreenCentre(date));
    auto* hits = scriptrt::List<VantoEngine::UI::RaycastResult>::New();
    events->CollectRaycastResults(pointer, hits);
    bool hitDate = false;
    for (int32_t i = 0; i < hits->Count(); ++i)
        hitDate = hitDate || (*hits)[i].get_gameObject() == date;
    EXPECT_TRUE(hitDate);
}

// The window buttons at the right edge stand on one plate that lies under them: the map's labels never
// show between them, and a click or a drag between two of them still reaches the map.
TEST_P(HudWindowShapeTest, TheRightEdgeWindowButtonsStandOnAPlateThatLeavesTheClicksBetweenThemToTheMap)
{
    VantoEngine::GameObject* plate = ScreenDriver::Find("HudCanvas/IconClusterPlate");
    ASSERT_NE(nullptr, plate);
    ASSERT_TRUE(plate->get_activeInHierarchy());
    const Rect plateRect = ScreenDriver::ScreenRect(plate);
    const int32_t plateIndex = plate->get_transform()->GetSiblingIndex();
    std::vector<Rect> buttons;
    for (const char* name : {"SeparatismButton", "ModuleWindowButton", "ObjectivesButton", "CouncilButton",
                             "BlocButton", "IntegrationButton", "ProvinceListButton", "NationRankingButton"})
    {
        SCOPED_TRACE(name);
        VantoEngine::GameObject* button = ScreenDriver::Find((std::string("HudCanvas/") + name).c_str());
        ASSERT_NE(nullptr, button);
        const Rect rect = ScreenDriver::ScreenRect(button);
        EXPECT_GE(rect.get_xMin(), plateRect.get_xMin() - kTolerance);
        EXPECT_LE(rect.get_xMax(), plateRect.get_xMax() + kTolerance);
        EXPECT_GE(rect.get_yMin(), plateRect.get_yMin() - kTolerance);
        EXPECT_LE(rect.get_yMax(), plateRect.get_yMax() + kTolerance);
        EXPECT_LT(plateIndex, button->get_transform()->GetSiblingIndex()) << "the plate is drawn first";
        buttons.push_back(rect);
    }
    EXPECT_LE(plateRect.get_xMax(), Width() + kTolerance) << "on the screen";

    // Between the first two buttons of the row: no control of the HUD takes the click (a plate taking it
    // would keep the map from a drag begun there).
    VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current();
    ASSERT_NE(nullptr, events);
    auto* pointer = VantoEngine::UI::PointerEventData::New(events);
    pointer->set_position({(buttons[0].get_xMin() + buttons[1].get_xMax()) / 2.0f, buttons[0].get_center().y});
    auto* hits = scriptrt::List<VantoEngine::UI::RaycastResult>::New();
    events->CollectRaycastResults(pointer, hits);
    for (int32_t i = 0; i < hits->Count(); ++i)
        EXPECT_NE(plate, (*hits)[i].get_gameObject());
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudWindowShapeTest,
                         testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{768, 1024}, Shape{1280, 720}),
                         ShapeName);
} // namespace hudwindowshapetests
