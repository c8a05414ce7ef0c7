#pragma once

// VantoEngine.UI.TouchInputModule: the older touch-only module, kept for old scenes (the standalone
// module handles touches too). On a device without touch support the left mouse button stands in for
// one touch, which moves and drags only while the button is held. Main thread only.

#include "UILibrary/EventSystem/PointerInputModuleBase.h"

namespace VantoEngine::UI
{
inline constexpr char kTouchInputModuleObsolete[] =
    "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.";
inline constexpr char kTouchAllowActivationObsolete[] =
    "allowActivationOnStandalone has been deprecated. Use forceModuleActive instead (VantoUpgradable) -> "
    "forceModuleActive";

class TouchInputModule : public PointerInputModuleBase
{
    SCRIPTRT_MANAGED_CLASS(TouchInputModule)
public:
    bool get_forceModuleActive() { return m_ForceModuleActive; }
    void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
    bool SimulatesTouches();

    void UpdateState() override;
    bool IsSupported() override;
    bool WantsActivation() override;
    void Deactivate() override;
    void Process() override;
    scriptrt::String* ToString() override;

    Vector2 m_LastMousePosition{0.0f, 0.0f};
    Vector2 m_MousePosition{0.0f, 0.0f};
    bool m_ForceModuleActive = false;

private:
    void SimulateTouchWithMouse();
};
} // namespace VantoEngine::UI
