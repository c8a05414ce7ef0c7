#pragma once

// The kit's tooltip notification: once the mouse has rested on the widget for the delay (real seconds,
// so it works while the game is paused), its object receives the message "OnTooltip" with true; when
// the mouse leaves or presses, "OnTooltip" with false. A finger has no rest: a tap toggles the tooltip
// (a finger's lifting leaves the widget, which must not take the tooltip away again). The widget is hit
// through its canvas's graphic raycaster, so it needs a graphic that takes raycasts.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine::UI
{
class PointerEventData;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitHoverSource : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitHoverSource)
public:
    static constexpr const char* kTooltipMessage = "OnTooltip";

    // Scene data.
    float delay = 0.5f; // seconds of rest before the tooltip is due

    void Update();
    void OnDisable();
    void OnPointerEnter(VantoEngine::UI::PointerEventData* eventData);
    void OnPointerExit(VantoEngine::UI::PointerEventData* eventData);
    void OnPointerDown(VantoEngine::UI::PointerEventData* eventData);
    void OnPointerClick(VantoEngine::UI::PointerEventData* eventData);

    bool IsTooltipShown() const { return m_Shown; }
    // The pointer is over the widget (the kit's hovered object is this one).
    bool IsPointerInside() const { return m_Inside; }

private:
    void Send(bool show);
    void Withdraw();

    bool m_Inside = false;
    bool m_Shown = false;
    float m_RestStart = 0.0f;
    VantoEngine::Vector2 m_RestPoint{};
};
} // namespace WidgetKit
