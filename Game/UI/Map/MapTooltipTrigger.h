#pragma once

// The base of map objects (not UI widgets) that show the shared tooltip panel while the pointer rests
// on them, placed where the map camera sees the object. Leaving starts a hide countdown that coming back
// cancels; the panel is shared, so a trigger hides it only while it is the panel's anchor. Pointer enter
// and exit come from the event system's physics raycaster on the map camera. Main thread only.

#include <cstdint>

#include "Game/UI/Map/MapPointerTarget.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine::UI
{
class PointerEventData;
} // namespace VantoEngine::UI

namespace Game
{
class MapTooltipTrigger : public MapPointerTarget
{
    SCRIPTRT_MANAGED_CLASS(MapTooltipTrigger)
public:
    // Scene data.
    float hideDelay = 0.1f;
    // State: the hide countdown's seconds left, and whether it runs (not before the pointer first left).
    float countdown = -1.0f;
    bool counting = false;

    // Engine messages.
    void OnPointerEnter(VantoEngine::UI::PointerEventData*) { HandlePointerEnter(); }
    void OnPointerExit(VantoEngine::UI::PointerEventData*) { HandlePointerExit(); }
    void Update();
    void OnDisable();

    // Overridable, in slot order.
    virtual bool HasTooltip() { return false; }
    // Fills the tooltip panel's lines.
    virtual void FillTooltip() {}

    void HandlePointerEnter();
    void HandlePointerExit();
    // Needs a session with a map camera.
    void Show();
    void Hide();
    VantoEngine::Vector3 GetScreenPosition();

    // 0 and below as plain decimal text; a gain in the game's gain format.
    static scriptrt::String* FormatSigned(int32_t value);
};
} // namespace Game
