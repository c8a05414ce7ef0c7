#pragma once

// A ring of action buttons opened around a point of the map: the visible buttons sit at equal angles
// clockwise from the top, on a radius eased toward the curve's value for their count, over a round
// frame that grows with the radius (so the map's labels beneath never show between the buttons and
// their captions) and that names the focused nation at its centre. Every started
// ring is registered; CloseAll hides them, last registered first. Moving the map camera or a new screen
// size closes a ring.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class AnimationCurve;
class RectTransform;
namespace UI
{
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class FloatSettings;
class MapActionButton;
class ProvinceActionPanel;

class MapActionMenu : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapActionMenu)
public:
    // Scene data.
    float radiusSpeed = 20.0f;
    VantoEngine::AnimationCurve* radiusCurve = nullptr;
    float smallScreenScale = 1.0f;
    int32_t smallScreenWidth = 1920;
    // The frame under the buttons, shown while the ring is open: its radius is the ring's plus this
    // padding (in the canvas's units), which holds a button and its caption. The label at its centre
    // names the focused nation. Either may be absent.
    VantoEngine::RectTransform* frame = nullptr;
    float framePadding = 0.0f;
    VantoEngine::UI::Text* centreLabel = nullptr;
    // The action panel holding the ring, told when it opens and closes (may be absent).
    ProvinceActionPanel* holder = nullptr;
    // A button with its caption round the button's centre, in the canvas's units: x within
    // ±buttonHalfWidth, y from buttonBottom up to buttonTop. The radius grows past the curve's value
    // until no two neighbours and no button and the centre label overlap (0 wide: the curve alone).
    float buttonHalfWidth = 0.0f;
    float buttonTop = 0.0f;
    float buttonBottom = 0.0f;
    // State.
    float radius = 0.01f;
    bool closed = true;
    // The screen's size when the ring last opened.
    int32_t openScreenWidth = 0;
    int32_t openScreenHeight = 0;
    scriptrt::List<MapActionButton*>* buttons = nullptr;
    float radiusScale = 1.0f;
    FloatSettings* settings = nullptr;

    // Nothing outside map modes 1 to 6; else the ring placed at the point, its buttons refreshed and
    // shown or deactivated by their visible flag, and the open sound played.
    void OpenAt(float x, float y, float z);
    void OpenAtOrigin() { OpenAt(0.0f, 0.0f, 0.0f); }
    // Every button hidden once and the ring closed; nothing on a closed ring.
    void HideAll();
    static void CloseAll();
    // Every button below the ring (inactive ones too), each told it belongs to this ring.
    void CollectButtons();
    int32_t CountHidden() const;
    static bool IsMapModeAllowed();
    VantoEngine::Vector3 GetCentre();
    bool IsOpen() const { return !closed; }
    // The buttons placed on the eased radius, the frame sized to it (hidden while closed or empty).
    void Layout(float frameTime);
    // The radius the ring eases to for `visible` buttons, in screen units: the curve's, or more where the
    // buttons would not clear each other and the centre label.
    float GetTargetRadius(int32_t visible);
    // The least radius, in the canvas's units, at which `visible` buttons clear each other and the centre
    // label (0 without a button extent).
    float GetClearRadius(int32_t visible) const;
    // A ring with a frame opened so near a screen edge that the frame would pass it moves in until the
    // frame, at the radius its shown buttons ease to, lies on the screen: every button can be tapped.
    void KeepFrameOnScreen();
    // The frame's radius in screen units (0 without a frame).
    float GetFrameRadius() const;
    // The small-screen rule of Start: a touch device narrower than smallScreenWidth uses smallScreenScale.
    void ApplyScreenScale(bool touch, int32_t screenWidth);

    void Start();
    void Update();
    void OnDestroy();

    // The started rings, in the order they started (a collector root).
    static scriptrt::List<MapActionMenu*>* s_Menus;
};
} // namespace Game
