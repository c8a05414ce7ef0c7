#pragma once

// VantoEngine.UI.StandaloneInputModule: the module the game uses. Each frame it sends the selection
// its update, then (with navigation events on) a move from the navigation axes, repeating while a
// direction is held, or submit and cancel; then every touch, and only when there was none, the mouse's
// three buttons, its move, drags and scroll. Main thread only, inside the event system's update.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/EventSystem/PointerInputModuleBase.h"

namespace VantoEngine::UI
{
inline constexpr char kStandaloneAllowActivationObsolete[] =
    "allowActivationOnMobileDevice has been deprecated. Use forceModuleActive instead (VantoUpgradable) -> "
    "forceModuleActive";
inline constexpr char kStandaloneInputModeObsolete[] =
    "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";
inline constexpr char kStandaloneAutoSelectObsolete[] =
    "This method is no longer checked, overriding it with return true does nothing!";

class StandaloneInputModule : public PointerInputModuleBase
{
    SCRIPTRT_MANAGED_CLASS(StandaloneInputModule)
public:
    void Construct();

    GameObject* get_focusedObject() { return m_FocusedObject; }
    scriptrt::String* get_horizontalAxisName() { return m_HorizontalAxis; }
    void set_horizontalAxisName(scriptrt::String* value) { m_HorizontalAxis = value; }
    scriptrt::String* get_verticalAxisName() { return m_VerticalAxis; }
    void set_verticalAxisName(scriptrt::String* value) { m_VerticalAxis = value; }
    scriptrt::String* get_submitButtonName() { return m_SubmitButton; }
    void set_submitButtonName(scriptrt::String* value) { m_SubmitButton = value; }
    scriptrt::String* get_cancelButtonName() { return m_CancelButton; }
    void set_cancelButtonName(scriptrt::String* value) { m_CancelButton = value; }
    float get_repeatRate() { return m_RepeatRate; }
    void set_repeatRate(float value) { m_RepeatRate = value; }
    float get_firstRepeatDelay() { return m_FirstRepeatDelay; }
    void set_firstRepeatDelay(float value) { m_FirstRepeatDelay = value; }
    bool get_forceModuleActive() { return m_ForceModuleActive; }
    void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
    int32_t get_inputMode() { return 0; }
    virtual bool AutoSelectRequested() { return false; }

    void UpdateState() override;
    bool IsSupported() override;
    bool WantsActivation() override;
    void Activate() override;
    void Deactivate() override;
    void Process() override;

    bool ProcessTouches();
    void ProcessTouchPressRelease(PointerEventData* data, bool pressed, bool released);
    void ProcessMouse() { ProcessMouse(0); }
    void ProcessMouse(int32_t id);
    void ProcessMouseButton(ButtonFrameData* frame);
    bool SendSelectedUpdate();
    bool SendNavigationMove();
    bool SendSubmitAndCancel();
    Vector2 RawMoveVector();

    float m_LastNavigationTime = 0.0f;
    Vector2 m_LastMoveVector{0.0f, 0.0f};
    int32_t m_ConsecutiveMoveCount = 0;
    Vector2 m_LastMousePosition{0.0f, 0.0f};
    Vector2 m_MousePosition{0.0f, 0.0f};
    GameObject* m_FocusedObject = nullptr;
    scriptrt::String* m_HorizontalAxis = nullptr;
    scriptrt::String* m_VerticalAxis = nullptr;
    scriptrt::String* m_SubmitButton = nullptr;
    scriptrt::String* m_CancelButton = nullptr;
    float m_RepeatRate = 10.0f;
    float m_FirstRepeatDelay = 0.5f;
    bool m_ForceModuleActive = false;
};
} // namespace VantoEngine::UI
