#pragma once

// A fixture for controls driven as the player drives them: fingers fed to the engine's touch table,
// the standalone input module reading them (no mouse, no axes), the canvas's graphic raycaster, and the
// event system updated each frame.

#include "Runtime/Platform/TouchTable.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/StandaloneInputModule.h"

namespace controltests
{
// Touches from the engine's touch table; nothing else.
class TouchOnlySource final : public VantoEngine::UI::InputSource
{
    SCRIPTRT_MANAGED_CLASS(TouchOnlySource)
public:
    bool get_mousePresent() override { return false; }
    bool get_touchSupported() override { return true; }
    VantoEngine::Vector2 get_mousePosition() override { return {}; }
    VantoEngine::Vector2 get_mouseScrollDelta() override { return {}; }
    bool GetMouseButtonDown(int32_t) override { return false; }
    bool GetMouseButtonUp(int32_t) override { return false; }
    bool GetMouseButton(int32_t) override { return false; }
    float GetAxisRaw(scriptrt::String*) override { return 0.0f; }
    bool GetButtonDown(scriptrt::String*) override { return false; }
};

class TouchControlTest : public ControlEngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the player: the touch table's end of frame, the clock, the event system's update.
    void TouchFrame(double seconds = 1.0 / 60.0);
    // A finger at the screen point (y up), as the window reports it (y down).
    void Finger(int32_t phase, VantoEngine::Vector2 screen);
    // Down and up in one frame, then the frame in which the table reports the end.
    void Tap(VantoEngine::Vector2 screen);
    // Down at `from`, moved to `to` over `steps` frames, released there.
    void Drag(VantoEngine::Vector2 from, VantoEngine::Vector2 to, int steps);
    // The frame's rebuild and batching (graphics get their draw depths), then one frame.
    void Settle();
    // The centre of the rectangle on the screen (screen-overlay canvases: world units are pixels).
    static VantoEngine::Vector2 ScreenCentreOf(VantoEngine::RectTransform* rect);

    TouchView m_View;
    PlatformTouch m_Touch;
    VantoEngine::UI::StandaloneInputModule* m_Standalone = nullptr;
};
} // namespace controltests
