// A label and a nine-sliced button that a behaviour's OnGUI draws, frame by frame as the player runs them: SDL
// mouse events go through the shell's touch input, the touch table and the simulated mouse into the GUI event
// queue, the GUI module's frame step dispatches them and its repaint hook draws on OpenGL ES. The button's
// background is exact texel for texel, its hover look follows a press on it, a release on it clicks once, and
// the label's text shows its glyphs' coverage times its colour.

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIPixelTestSupport.h"
#include "Runtime/IMGUI/IMGUIScriptingTestSupport.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/SdlInput.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace
{
using imguitests::GUIPixel;

constexpr int kGUIButtonPixelSize = 128;
const uint32_t kGUIButtonBackground = GUIPixel(30, 40, 50);
const Rectf kGUIButtonRect(20.0f, 60.0f, 40.0f, 24.0f);
const Rectf kGUILabelRect(4.0f, 4.0f, 100.0f, 30.0f);
const ColorRGBA32 kGUILabelColour(250, 220, 60, 255);

// An 8 x 8 frame two texels wide: corners, edges and centre in the colours given.
uint32_t GUIButtonFrameTexel(int x, int y, uint32_t corner, uint32_t edge, uint32_t centre)
{
    const bool edgeX = x < 2 || x >= 6;
    const bool edgeY = y < 2 || y >= 6;
    return edgeX && edgeY ? corner : (edgeX || edgeY ? edge : centre);
}

SDL_Event GUIButtonMouse(uint32_t type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

class GUIButtonPixelTest : public imguitests::GUIWorldTest, protected imguitests::GUIPixelTestBase
{
protected:
    GUIButtonPixelTest() : GUIPixelTestBase(kGUIButtonPixelSize) { m_InstallNullDevice = false; }

    void SetUp() override
    {
        GUIWorldTest::SetUp();
        SetUpPixels();
        InputManager::InitializeClass();
        SetManagerByIndex(ManagerContext::kInputManager, &m_Input);
        m_View.size = Vector2f(float(kGUIButtonPixelSize), float(kGUIButtonPixelSize));
        ResetTouchTable();
        ResetTouchMouseSimulation();
        GetTouchTable().SetEngineView(&m_View);
        // What the shell's frame step runs once the touch table has its snapshot.
        TouchFrameHooks hooks;
        hooks.processTouches = [] { SimulateMouseWithTouches(0); };
        SetTouchFrameHooks(hooks);
        if (GetITextRendering() == nullptr)
        {
            TextRendering::TextRenderingModule::Initialize();
            m_OwnsTextRendering = true;
        }
    }
    void TearDown() override
    {
        SetTouchFrameHooks(TouchFrameHooks());
        GetTouchTable().SetEngineView(nullptr);
        ResetTouchTable();
        ResetTouchMouseSimulation();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        DestroyGameObjects();
        TearDownPixels();
        if (m_OwnsTextRendering)
            TextRendering::TextRenderingModule::Cleanup();
        GUIWorldTest::TearDown();
    }

    // One frame of the player: the window's events into the touch table, its snapshot and the simulated mouse,
    // the GUI's frame step, the display's repaint and the end of frame's release of the queue.
    void Frame(const std::vector<SDL_Event>& events)
    {
        for (const SDL_Event& event : events)
            m_Sdl.HandleEvent(event, GetTouchTable());
        EndTouchFrame();
        GetPlayerLoopSlots().frame[kIMGUIUpdate]();
        ClearTarget(kGUIButtonBackground);
        GetPlayerLoopSlots().imguiRenderDisplay(0);
        GetGUIEventManager()->Clear();
    }

    // Every pixel of the button against the frame texture drawn texel for texel, the rest ignored.
    int ButtonMismatches(uint32_t corner, uint32_t edge, uint32_t centre)
    {
        int mismatches = 0;
        const Rectf& r = kGUIButtonRect;
        for (int y = int(r.y); y < int(r.GetYMax()); ++y)
            for (int x = int(r.x); x < int(r.GetXMax()); ++x)
            {
                const bool edgeX = x < r.x + 2.0f || x >= r.GetXMax() - 2.0f;
                const bool edgeY = y < r.y + 2.0f || y >= r.GetYMax() - 2.0f;
                const uint32_t expected = edgeX && edgeY ? corner : (edgeX || edgeY ? edge : centre);
                if (PixelAt(x, y) != expected && ++mismatches <= 10)
                    ADD_FAILURE() << "button pixel " << x << "," << y << ": expected " << std::hex << expected
                                  << " got " << PixelAt(x, y);
            }
        return mismatches;
    }

    InputManager m_Input{kMemTest};
    TouchView m_View;
    SdlTouchInput m_Sdl{&m_View};
    bool m_OwnsTextRendering = false;
};
} // namespace

TEST_F(GUIButtonPixelTest, AButtonDrawnByOnGUIShowsItsNineSliceHoversUnderAPressAndClicksOnce)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIButtonPixelSize, kGUIButtonPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    const TextRendering::PixelTestFont pixelFont = MakePixelFont();

    const uint32_t red = GUIPixel(255, 0, 0), green = GUIPixel(0, 255, 0), blue = GUIPixel(0, 0, 255);
    const uint32_t white = GUIPixel(255, 255, 255), grey = GUIPixel(128, 128, 128), black = GUIPixel(0, 0, 0);
    GUIStyle button;
    button.m_Normal.background.instanceID =
        MakeTexture(8, 8, [&](int x, int y) { return GUIButtonFrameTexel(x, y, red, green, blue); }).GetInstanceID();
    button.m_Hover.background.instanceID =
        MakeTexture(8, 8, [&](int x, int y) { return GUIButtonFrameTexel(x, y, white, grey, black); }).GetInstanceID();
    button.m_Border = GUIRectOffset{2, 2, 2, 2};
    GUIStyle label;
    label.m_Font.instanceID = pixelFont.font->GetInstanceID();
    label.m_Normal.textColor = kGUILabelColour.ToColorRGBAf();
    GUIContentData buttonContent;
    GUIContentData labelContent;
    labelContent.text.Assign(u"Hi!", 3);

    int clicks = 0;
    imguitests::g_OnGUI = [&](NovaBehaviour&, int32_t)
    {
        GUIDisplayState& state = *GetCurrentGUIDisplayState();
        DoLabel(state, kGUILabelRect, labelContent, label);
        clicks += DoButton(state, kGUIButtonRect, buttonContent, button) ? 1 : 0;
    };
    MakeGUIBehaviour(1);

    // No mouse yet: the normal look, and the label.
    Frame({});
    EXPECT_EQ(0, ButtonMismatches(red, green, blue));
    const TextRendering::TextMeshGenerator* text =
        label.GetTextGenerator(kGUILabelRect, labelContent, &kGUILabelColour);
    ASSERT_NE(nullptr, text);
    ASSERT_NE(nullptr, text->GetMesh());
    // Upper left: the text sits at the label's corner.
    const Vector2f origin = TextRendering::GetGUITextOrigin(*text, Rectf(4.0f, 4.0f, 1.0f, 1.0f));
    ASSERT_EQ(Vector2f(4.0f, 4.0f), origin);
    ImageReference coverage;
    ASSERT_TRUE(pixelFont.texture->GetImage() != nullptr &&
                pixelFont.texture->GetImage()->GetImageReference(coverage, 0, 0));
    const std::vector<TextRendering::DrawnTextGlyph> glyphs = TextRendering::DrawnTextGlyphs(
        *text->GetMesh(), [&](Vector3f v) { return Vector2f(v.x + origin.x, v.y + origin.y); });
    const TextRendering::TextPixelCheck check = TextRendering::CheckTextPixels(
        kGUIButtonPixelSize, int(kGUIButtonRect.y), glyphs, coverage, kGUILabelColour, kGUIButtonBackground,
        [](int, int) { return true; }, [&](int x, int y) { return PixelAt(x, y); });
    EXPECT_EQ(0, check.mismatches);
    EXPECT_GT(check.inked, 20);

    // A press on the button: the hover look while it is held; no click yet.
    Frame({GUIButtonMouse(SDL_MOUSEBUTTONDOWN, 30, 70)});
    EXPECT_EQ(0, ButtonMismatches(white, grey, black));
    EXPECT_EQ(0, clicks);
    EXPECT_TRUE(Dispatcher().GetMouseUsed() || GetGUISharedState()->hotControl != 0);
    // Released on it: one click, and the finger gone takes the hover look with it.
    Frame({GUIButtonMouse(SDL_MOUSEBUTTONUP, 30, 70)});
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, ButtonMismatches(red, green, blue));
    EXPECT_EQ(0, GetGUISharedState()->hotControl);

    // Pressed on it, dragged off and released there: no click.
    Frame({GUIButtonMouse(SDL_MOUSEBUTTONDOWN, 50, 65)});
    EXPECT_EQ(0, ButtonMismatches(white, grey, black));
    Frame({GUIButtonMouse(SDL_MOUSEMOTION, 100, 110)});
    EXPECT_EQ(0, ButtonMismatches(red, green, blue));
    Frame({GUIButtonMouse(SDL_MOUSEBUTTONUP, 100, 110)});
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, GetGUISharedState()->hotControl);
    // A press beside it takes nothing.
    Frame({GUIButtonMouse(SDL_MOUSEBUTTONDOWN, 100, 110)});
    EXPECT_EQ(0, GetGUISharedState()->hotControl);
    EXPECT_EQ(0, ButtonMismatches(red, green, blue));
}
