#pragma once

// The kit's toggle, slider and scroll bar: each stands on the UI library's control of its object (which
// takes the pointer through the canvas's raycaster and the input module) and passes every change on
// to its own scene-data notification with itself as the kit's current sender.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Events/CallbackEvent.h"

namespace VantoEngine::UI
{
class Scrollbar;
class Slider;
class Toggle;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitChangeEvent final : public VantoEngine::CallbackEvent<>
{
    SCRIPTRT_MANAGED_CLASS(KitChangeEvent)
public:
    static KitChangeEvent* New() { return VantoEngine::NewCallbackEvent<KitChangeEvent>(); }
};

// What the three share: the notification and its relay, hooked onto the control when the kit control
// wakes.
class KitControl : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitControl)
public:
    KitChangeEvent* onChange = nullptr;

    void Construct();
    // Runs the notification with this control as the current sender.
    void Notify();
};

class KitToggle : public KitControl
{
    SCRIPTRT_MANAGED_CLASS(KitToggle)
public:
    void Awake();
    bool get_value();
    void set_value(bool value);
    VantoEngine::UI::Toggle* GetToggle();

private:
    VantoEngine::UI::Toggle* m_Toggle = nullptr;
};

class KitSlider : public KitControl
{
    SCRIPTRT_MANAGED_CLASS(KitSlider)
public:
    void Awake();
    float get_value();
    void set_value(float value);
    VantoEngine::UI::Slider* GetSlider();

private:
    VantoEngine::UI::Slider* m_Slider = nullptr;
};

class KitScrollBar : public KitControl
{
    SCRIPTRT_MANAGED_CLASS(KitScrollBar)
public:
    void Awake();
    float get_value();
    void set_value(float value);
    float get_barSize();
    void set_barSize(float value);
    VantoEngine::UI::Scrollbar* GetScrollbar();

private:
    VantoEngine::UI::Scrollbar* m_Scrollbar = nullptr;
};
} // namespace WidgetKit
