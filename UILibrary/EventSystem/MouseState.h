#pragma once

// The mouse as a pointer module sees it in one frame: per tracked button, how it changed this frame and
// its pointer data. VantoEngine.UI.PointerInputModuleBase/MouseState, /TrackedButton and
// /ButtonFrameData, and VantoEngine.UI.FramePress.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace VantoEngine::UI
{
// VantoEngine.UI.FramePress.
enum class FramePress : int32_t
{
    Pressed = 0,
    Released = 1,
    PressedAndReleased = 2,
    NotChanged = 3,
};

class ButtonFrameData final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ButtonFrameData)
public:
    bool PressedThisFrame()
    {
        return pressState == FramePress::Pressed || pressState == FramePress::PressedAndReleased;
    }
    bool ReleasedThisFrame()
    {
        return pressState == FramePress::Released || pressState == FramePress::PressedAndReleased;
    }

    FramePress pressState = FramePress::Pressed;
    PointerEventData* pointerData = nullptr;
};

class TrackedButton final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TrackedButton)
public:
    PointerButton get_button() { return m_Button; }
    void set_button(PointerButton value) { m_Button = value; }
    ButtonFrameData* get_frameData() { return m_FrameData; }
    void set_frameData(ButtonFrameData* value) { m_FrameData = value; }

    PointerButton m_Button = PointerButton::Left;
    ButtonFrameData* m_FrameData = nullptr;
};

class MouseState final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MouseState)
public:
    static MouseState* New();

    // The entry of the button, appended (with empty frame data) on its first use.
    TrackedButton* GetButtonState(PointerButton button);
    void SetButtonState(PointerButton button, FramePress pressState, PointerEventData* data);
    bool AnyPressesThisFrame();
    bool AnyReleasesThisFrame();

    scriptrt::List<TrackedButton*>* m_TrackedButtons = nullptr; // in order of first use
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::FramePress)
