#pragma once

// The round frame under an open ring's buttons. The ring is drawn over the HUD, so the frame hides the
// HUD's controls it covers; there it takes the tap meant for them and puts the rings away, as a tap on
// the map round the buttons does, instead of pressing a control the player cannot see. Everywhere else
// it lets taps and drags through to the map. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class Camera;
namespace UI
{
class PointerEventData;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class MapActionMenu;

class RingFrame : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RingFrame)
public:
    // Scene data: the ring whose frame this is.
    MapActionMenu* menu = nullptr;

    // The raycast filter: true inside the frame's disc where a control drawn under the frame lies.
    bool AcceptsRaycastAt(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* eventCamera);
    // Every ring closed.
    void OnPointerClick(VantoEngine::UI::PointerEventData* eventData);
};
} // namespace Game
