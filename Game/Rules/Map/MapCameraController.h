#pragma once

// The behaviour on the map's camera rig: the point on the ground the camera looks at, a glide toward a
// point, the jump across the map's east-west seam, and the current selection (the selected province
// view and its province; the focused nation is that province's owner). On wake it becomes the game session's map
// camera, through which the screens and the map modes reach it. Every frame it turns mouse, keys and
// touches into pan, glide and zoom within the map's north and south edges, moves the rig through its
// kinematic body, picks the province under a released pointer and tells the pointer targets of the
// interactive layer about hover and press (the input half is in Game/UI/Map/MapCameraInput.cpp, the
// picking in Game/UI/Map/MapPicking.cpp). The input mode (touch or mouse) is fixed on wake. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/EventSystem/RaycastResult.h"

namespace VantoEngine
{
class Behaviour;
class Camera;
struct RaycastHit;
class Rigidbody;
class Transform;
namespace UI
{
class PointerEventData;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class GameSession;
class MapCameraSettings;
class Nation;
class Province;
class ProvinceView;

class MapCameraController : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapCameraController)
public:
    // Mouse buttons 0 and 1, the context-menu key of touch mode, and the zoom keys.
    static constexpr int32_t kLeftButtonKey = 323;
    static constexpr int32_t kRightButtonKey = 324;
    static constexpr int32_t kMenuKey = 47;
    static constexpr int32_t kKeypadPlusKey = 270;
    static constexpr int32_t kPlusKey = 43;
    static constexpr int32_t kEqualsKey = 61;
    static constexpr int32_t kKeypadMinusKey = 269;
    static constexpr int32_t kMinusKey = 45;
    // The zoom keys change the distance by this many units per second while held, scaled by the wheel
    // sensitivity; their press steps it once by a wheel notch (the scroll-wheel axis's value for one).
    static constexpr float kZoomKeyRate = 0.4f;
    static constexpr float kZoomKeyNotch = 0.1f;
    // A drag moves north or south only when its z delta passes this (mouse mode).
    static constexpr float kDragDeadZone = 0.1f;
    static constexpr float kPickDistance = 100.0f;
    static constexpr float kDefaultPitch = 75.0f;

    // Configured.
    VantoEngine::Vector3 startPosition;
    MapCameraSettings* mouseSettings = nullptr;
    MapCameraSettings* touchSettings = nullptr;
    VantoEngine::Camera* camera = nullptr; // its transform gives the direction the rig looks along
    float initialDistance = 3.0f;
    float pitch = kDefaultPitch;    // the camera's downward angle in degrees
    float nearThreshold = 0.2f;     // of the near-drag-start test and IsDragMoving
    float minimumPanFactor = 0.25f; // the pan factor at the close limit
    float anchorFollowRate = 10.0f; // per second
    float keyboardPanSpeed = 10.0f;
    VantoEngine::Object* attachedObject = nullptr;
    VantoEngine::Behaviour* cameraEffect = nullptr; // switched by the graphics-quality toggle
    float closePickRadius = 0.01f;
    float farPickRadius = 0.04f;
    float clickThreshold = 1.0f; // pixels of pointer travel above which a release is no click
    scriptrt::String* pointerTargetTag = nullptr;
    float longHoldTime = 0.5f;

    // State.
    VantoEngine::Vector3 dragAnchor; // screen x in x, screen y in z
    VantoEngine::Vector3 targetAtDragStart;
    VantoEngine::Vector3 dragDelta;
    bool draggingX = false;
    bool draggingZ = false;
    ProvinceView* selectedView = nullptr;
    Province* selectedProvince = nullptr;
    VantoEngine::Vector3 target; // on the ground; y is 0 after every motion step
    bool gliding = false;
    VantoEngine::Vector3 destination;
    float currentDistance = 3.0f;
    float distanceSnapshot = 0.0f;
    float zoomFraction = 0.0f; // 0 at the close limit, 1 at the far limit
    float previousDistanceSnapshot = 0.0f;
    float guiScaleFraction = -1.0f;
    float guiScale = 0.0f;
    int32_t pitchFrame = -1; // the frame whose camera pitch is kept
    float cameraPitch = 0.0f;
    bool nearDragStart = false;
    bool mayMoveNorth = true;
    bool mayMoveSouth = true;
    Nation* focusedNation = nullptr; // the owner when the view was selected
    float desiredDistance = 0.0f;
    VantoEngine::Vector3 pointerPosition;
    VantoEngine::Vector3 pressPosition;
    // Whether the latest press and the one before it went down over the UI: a second tap is the map's
    // double tap only when the first tap was the map's too.
    bool pressOverUi = false;
    bool earlierPressOverUi = false;
    // The province views under the latest press and the one before it (none off the provinces): a second
    // tap is a double tap only on the view the first tap was on. Compared, never dereferenced.
    const ProvinceView* pressView = nullptr;
    const ProvinceView* earlierPressView = nullptr;
    bool pointerTravelled = false;
    VantoEngine::Vector3 panVelocity;
    VantoEngine::Rigidbody* rigidbody = nullptr;
    float panFactor = 1.0f;
    float northExtent = 1.0f;
    float southExtent = 1.0f;
    float halfWidth = 1.0f;
    // The view's ground reach per unit of camera distance, as last measured (0 until then): north and
    // south of the looked-at point, and half the width of its top row, the widest the view shows. The
    // view scales with the distance, so these give the view at any distance.
    float northPerDistance = 0.0f;
    float southPerDistance = 0.0f;
    float topHalfWidthPerDistance = 0.0f;
    VantoEngine::Plane groundPlane;
    VantoEngine::Transform* hovered = nullptr;
    VantoEngine::Transform* previousHovered = nullptr;
    float holdTime = 0.0f;
    bool touchMode = false;
    VantoEngine::UI::PointerEventData* pointerEvent = nullptr;
    scriptrt::List<VantoEngine::UI::RaycastResult>* uiRaycastResults = nullptr;
    bool touch0OverUi = false;
    bool touch1OverUi = false;
    bool pointerOverUi = false;

    // Raised with the view of a province the player tapped; the pick screens and the province
    // selection listen while they are open.
    CallbackList<ProvinceView*> ProvinceClicked;
    // Raised right after, with whether the right button was released, for listeners that tell the
    // buttons apart.
    CallbackList<ProvinceView*, bool> ProvinceButtonClicked;
    // Raised when the selected view changes, with the new view and the one before it (or null).
    CallbackList<ProvinceView*, ProvinceView*> SelectionChanged;

    // Engine messages: wake makes this the session's map camera and fixes the input mode; start seeds
    // the target and the desired distance from the camera; update is the per-frame step.
    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    // Focus loss or a pause ends a drag.
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);

    // A glide toward the point; its y is ignored and the destination's height is the camera distance.
    void MoveTo(VantoEngine::Vector3 position);
    // The target at the point at once (its height too is the camera distance until the next step).
    void JumpTo(VantoEngine::Vector3 position);

    // The selected view and its province; the old view deselected, the new one shown as selected. Null
    // or the selected view changes nothing.
    void SelectProvinceView(ProvinceView* view);
    // SelectProvinceView after that many seconds of game time (the start of play).
    void SelectAfterDelay(ProvinceView* view, float seconds);
    // The selected view shown as selected again (after the map modes recoloured it).
    void RefreshSelection();
    // The owner of the selected view's province now, or null.
    Nation* GetFocusedNation() const;
    ProvinceView* GetSelectedView() const { return selectedView; }
    // Whether the mouse pointer is over a UI element (the current event system's test; false without one).
    static bool IsPointerOverUi();
    // Whether a touch is over the UI (the event system's raycast at touches 0 and 1) whenever touches
    // reach the engine (the desktop shell's left button is one). With no touch down, the pointer test in
    // mouse mode; in touch mode the mouse's point, for the window's right button and wheel are no finger.
    bool IsInputOverUi();
    bool AreTouchesOverUi();
    // Whether the input is over the UI where it is now: the touches' test, else the event system's
    // raycast at the pointer. A press and release can fall in one frame, before the event system has
    // seen the pointer there, so a release and the context menu it opens decide by this.
    bool IsInputOverUiNow();
    // The event system's raycast at the mouse's point (false without an event system).
    bool IsMouseOverUiNow();
    // The input test as of this frame's click step.
    bool WasInputOverUi() const { return pointerOverUi; }
    // The selection a click makes: owned provinces only; a new view refreshes the map mode; the click
    // sound, the highlight and the click callbacks follow, also for the selected view.
    void OnProvinceViewClicked(ProvinceView* view);
    VantoEngine::Camera* GetCamera() const { return camera; }
    Province* GetSelectedProvince() const { return selectedProvince; }

    // The map extent's seam jumps: the target's x to the east edge (after crossing the west edge) or to
    // the west edge (after crossing the east edge); a drag in progress continues from there.
    void WrapToMaxEdge();
    void WrapToMinEdge();

    VantoEngine::Vector3 GetTarget() const { return target; }
    void SetTarget(VantoEngine::Vector3 value) { target = value; }
    VantoEngine::Vector3 GetDestination() const { return destination; }
    void SetDestination(VantoEngine::Vector3 value) { destination = value; }
    bool IsGliding() const { return gliding; }
    void SetGliding(bool value) { gliding = value; }
    bool IsDragging() const { return draggingX || draggingZ; }
    void StopDragging();
    float GetCurrentDistance() const { return currentDistance; }
    float GetDesiredDistance() const { return desiredDistance; }
    void SetDesiredDistance(float value) { desiredDistance = value; }
    float GetZoomDistance() const { return distanceSnapshot; }
    float GetZoomFraction() const { return zoomFraction; }
    bool HasZoomChanged() const { return distanceSnapshot != previousDistanceSnapshot; }
    // The touch settings in touch mode, else the mouse settings.
    MapCameraSettings* GetActiveSettings() const { return touchMode ? touchSettings : mouseSettings; }
    // The active curve at the zoom fraction, evaluated again only when the fraction changed.
    float GetProvinceGuiScale();
    // The camera's Euler angle about x as its transform shows it, read once a frame for the many
    // markers that tilt with it; 90 without a camera.
    float GetCameraPitch();
    bool IsNearDragStart() const { return nearDragStart; }
    bool IsDragMoving() const;
    bool IsTouchMode() const { return touchMode; }
    void SetTouchMode(bool value) { touchMode = value; }
    // Touch or mouse as the session plays: at wake, and again when a session that became current after
    // the camera woke adopts it.
    void TakeInputMode(const GameSession* session);
    bool MayMoveNorth() const { return mayMoveNorth; }
    bool MayMoveSouth() const { return mayMoveSouth; }
    // The farthest the camera may zoom out: the settings' far limit, or nearer where the view at that
    // distance would show more than the map's depth or its widest row more than the map's width (the copies
    // beyond the seam then fill it at every point east and west); never nearer than the close limit.
    float GetFarDistance() const;
    VantoEngine::Vector3 GetPanVelocity() const { return panVelocity; }
    float GetPanFactor() const { return panFactor; }
    VantoEngine::Object* GetAttachedObject() const { return attachedObject; }
    VantoEngine::Behaviour* GetCameraEffect() const { return cameraEffect; }
    bool IsAlwaysTrue() const { return true; }
    VantoEngine::Transform* GetHovered() const { return hovered; }
    // lerp(close pick radius, far pick radius, zoom fraction).
    float GetPickRadius() const;

    static bool AnyButtonDown();
    static bool AnyButtonUp();
    static bool AnyButtonHeld();
    static int32_t GetFirstFingerId();
    // The current scenario leaves the nation choice open (its choice is not restricted to its list).
    static bool IsScenarioSelectionOpen();

private:
    scriptrt::Enumerator SelectAfterDelayRoutine(ProvinceView* view, float seconds);
    void WrapTo(float edgeX);
    // The rig behind the target along the camera's forward direction, at the camera distance, moved
    // through the rig's kinematic body (set at once without one).
    void PlaceRig();
    void BeginDrag();

    // The steps of the frame, in order.
    void UpdateDragStart();
    void UpdateClick();
    void UpdateDragDelta();
    void UpdateMotionMouse();
    void UpdateMotionTouch();
    void UpdateKeyboardPan();
    // The looked-at point held where the view at the current distance keeps inside the north and south
    // edges (in the middle when the view is deeper than the map); the may-move flags block a pan past them.
    void ClampNorthSouth();
    // The same hold without the flags, after the zoom has changed the distance; true when it moved the point.
    bool KeepViewInsideNorthSouth();
    void ClampEastWest();
    void UpdateZoomInput();
    void UpdateZoomTouch();
    void ApplyZoom();
    void UpdateViewExtents();
    void UpdateZoomFraction();
    void UpdateContextMenuShortcut();
    void UpdateHoverMouse();
    void UpdateHoverTouch();
    // The damped pan velocity integrated into the target over dt, then the rig placed.
    void Integrate(float dt);
    // The zoom keys' step this frame: + while a plus key is held, - while a minus key is, else 0.
    static float ZoomKeyStep();
    // The glide destination across the seam when that is shorter.
    VantoEngine::Vector3 GetWrappedDestination() const;
    // The sphere cast along the pointer's ray on the layers of the mask.
    bool CastAtPointer(int32_t layerMask, VantoEngine::RaycastHit* hit) const;
    bool CastAtScreenPoint(VantoEngine::Vector3 point, int32_t layerMask, VantoEngine::RaycastHit* hit) const;
    // The province under the screen's centre picked as a tap there picks it; false when none lies there.
    bool PickAtScreenCentre();
    // The province view the click cast meets under the pointer, or none.
    ProvinceView* ViewAtPointer() const;
    bool IsScreenPointOverUi(VantoEngine::Vector2 position);
};
} // namespace Game
