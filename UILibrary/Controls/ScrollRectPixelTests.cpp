// A scroll view through the engine: touches fed to the engine's touch table drag a clamped vertical list
// of ten coloured rows under a rect mask, through the standalone input module and the graphic raycaster;
// a 64 x 64 overlay canvas drawn on OpenGL ES (Mesa headless) shows the rows at the offset the drag
// gives and nothing outside the mask. Skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/StandaloneInputModule.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace scrollrectpixeltests
{
using ScrollRGB = uilibrarytests::PixelRGB;
using VantoEngine::GameObject;
using VantoEngine::Vector2;

constexpr int kScrollScreen = 64;
// The view: 32 x 32 pixels from (16, 16); the content: ten rows of 8 pixels, row 0 at the top, hung
// from the view's top, so it may move up by 80 - 32 = 48.
constexpr int kScrollViewMin = 16;
constexpr int kScrollViewSide = 32;
constexpr int kScrollRows = 10;
constexpr int kScrollRowHeight = 8;
constexpr float kScrollTravel = float(kScrollRows * kScrollRowHeight - kScrollViewSide);

ScrollRGB ScrollRowColour(int row)
{
    return {40 + 20 * row, 200 - 15 * row, 50 + 17 * row};
}

// Touches from the engine's touch table; no mouse, no axes, no buttons.
class ScrollPixelTouchSource final : public VantoEngine::UI::InputSource
{
    SCRIPTRT_MANAGED_CLASS(ScrollPixelTouchSource)
public:
    bool get_mousePresent() override { return false; }
    bool get_touchSupported() override { return true; }
    Vector2 get_mousePosition() override { return {}; }
    Vector2 get_mouseScrollDelta() override { return {}; }
    bool GetMouseButtonDown(int32_t) override { return false; }
    bool GetMouseButtonUp(int32_t) override { return false; }
    bool GetMouseButton(int32_t) override { return false; }
    float GetAxisRaw(scriptrt::String*) override { return 0.0f; }
    bool GetButtonDown(scriptrt::String*) override { return false; }
};
SCRIPTRT_CLASS(ScrollPixelTouchSource, "ScrollRectPixelTests.dll", "UITests", "ScrollPixelTouchSource",
               VantoEngine::UI::InputSource)
{
}

class ScrollRectPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    ScrollRectPixelTest() : UIPixelTest("ScrollRectPixelTests.dll", kScrollScreen, kScrollScreen) {}
    void SetUp() override
    {
        UIPixelTest::SetUp();
        ResetTouchTable();
        m_Touch.id = 7;
        m_View.size = Vector2f(float(kScrollScreen), float(kScrollScreen));
        GetTouchTable().SetEngineView(&m_View);
        m_Time.SetMaximumTimestep(1.0f);
    }
    void TearDown() override
    {
        GetTouchTable().SetEngineView(nullptr);
        ResetTouchTable();
        m_Updated.clear(); // the fixture's last frames run after the event system is gone
        UIPixelTest::TearDown();
        VantoEngine::UI::EventSystem::set_current(nullptr);
    }

    // The event system with the standalone module, the canvas's raycaster, and the scroll view.
    void Build()
    {
        GameObject* holder = MakeRectObject("EventSystem");
        auto* system = AddBehaviour<VantoEngine::UI::EventSystem>(holder);
        auto* module = AddBehaviour<VantoEngine::UI::StandaloneInputModule>(holder);
        module->set_forceModuleActive(true);
        module->set_inputOverride(AddBehaviour<ScrollPixelTouchSource>(holder));
        m_Updated.push_back(static_cast<::NovaBehaviour*>(system->GetNativePtr()));
        AddBehaviour<VantoEngine::UI::GraphicRaycaster>(m_Canvas->get_gameObject());

        const float side = float(kScrollViewSide);
        const float min = float(kScrollViewMin);
        GameObject* scrollObject = Place("Scroll", m_Canvas->get_gameObject(), min, min, side, side);
        GameObject* viewport = Place("Viewport", scrollObject, min, min, side, side);
        AddBehaviour<VantoEngine::UI::RectMask2D>(viewport);
        const float height = float(kScrollRows * kScrollRowHeight);
        GameObject* content = Place("Content", viewport, min, min + side - height, side, height);
        for (int row = 0; row < kScrollRows; ++row)
        {
            const std::string name = "Row " + std::to_string(row);
            MakeImage(name.c_str(), content, min, min + side - float((row + 1) * kScrollRowHeight), side,
                      float(kScrollRowHeight), Flat(ScrollRowColour(row)));
        }
        m_Scroll = AddBehaviour<VantoEngine::UI::ScrollRect>(scrollObject);
        m_Scroll->set_viewport(static_cast<VantoEngine::RectTransform*>(viewport->get_transform()));
        m_Scroll->set_content(static_cast<VantoEngine::RectTransform*>(content->get_transform()));
        m_Scroll->set_horizontal(false);
        m_Scroll->set_movement(VantoEngine::UI::ScrollMovement::Clamped);
        m_Scroll->set_inertia(false);
    }
    void TouchFrame()
    {
        EndTouchFrame();
        UIPixelTest::Frame(1.0 / 60.0);
        static_cast<::NovaBehaviour*>(m_Scroll->GetNativePtr())->LateUpdate();
    }
    // A touch at the screen point (y up), as the window reports it (y down), then a frame.
    void Touch(int32_t phase, float x, float y)
    {
        m_Touch.view = &m_View;
        m_Touch.phase = phase;
        m_Touch.previousLocation = m_Touch.location;
        m_Touch.location = Vector2f(x, float(kScrollScreen) - y);
        m_Touch.timestamp += 1.0 / 120.0;
        if (phase == kTouchBegan)
            OnTouchesBegan({m_Touch}, {m_Touch});
        else if (phase == kTouchMoved)
            OnTouchesMoved({m_Touch}, {m_Touch});
        else
            OnTouchesEnded({m_Touch}, {m_Touch});
        TouchFrame();
    }
    // A press, a move that begins the drag, the moves, the release. Returns how far the drag went from
    // where it began (the content follows from there, not from the press).
    float DragUp(float fromY, const std::vector<float>& throughY)
    {
        Touch(kTouchBegan, 32.0f, fromY);
        for (const float y : throughY)
            Touch(kTouchMoved, 32.0f, y);
        Touch(kTouchEnded, 32.0f, throughY.back());
        TouchFrame();
        return throughY.back() - throughY.front();
    }
    // Every pixel row of the view's column at x shows the row the offset puts there; outside the view,
    // the background.
    void ExpectRowsAt(float offset, const std::string& what)
    {
        Draw();
        Draw(); // the clip reaches the renderer on the frame after its first mesh
        const int top = kScrollViewMin + kScrollViewSide;
        for (int y = kScrollViewMin; y < top; ++y)
        {
            const int row = int(std::floor((float(top) + offset - (float(y) + 0.5f)) / float(kScrollRowHeight)));
            ExpectPixel(32, y, ScrollRowColour(row), 0, what + ", row " + std::to_string(row));
        }
        for (const int y : {kScrollViewMin - 4, kScrollViewMin - 1, top, top + 4})
            ExpectPixel(32, y, uilibrarytests::kUIPixelBackground, 0, what + ": cut by the mask");
        ExpectPixel(kScrollViewMin - 1, 30, uilibrarytests::kUIPixelBackground, 0, what + ": left of the view");
        ExpectPixel(top, 30, uilibrarytests::kUIPixelBackground, 0, what + ": right of the view");
    }

    VantoEngine::UI::ScrollRect* m_Scroll = nullptr;
    TouchView m_View;
    PlatformTouch m_Touch;
};

TEST_F(ScrollRectPixelTest, ATouchDragScrollsTheMaskedListByTheDragAndClampsAtItsEnd)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Build();
    Draw(); // graphics have meshes and depths for the raycaster
    TouchFrame();
    ExpectRowsAt(0.0f, "at rest");
    const float restY = m_Scroll->get_content()->get_anchoredPosition().y;

    // The first move passes the drag threshold and begins the drag; the content follows the later ones.
    const float dragged = DragUp(24.0f, {36.0f, 46.0f, 56.0f});
    ASSERT_EQ(20.0f, dragged);
    EXPECT_NEAR(dragged, m_Scroll->get_content()->get_anchoredPosition().y - restY, 1e-3f);
    ExpectRowsAt(dragged, "dragged up by 20");

    DragUp(20.0f, {30.0f, 60.0f, 63.0f});
    ExpectRowsAt(kScrollTravel, "dragged past the end, clamped");
}
} // namespace scrollrectpixeltests
