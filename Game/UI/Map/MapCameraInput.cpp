// The map camera's per-frame step: pointer sampling, drag, glide and keyboard pan, the north-south
// hold and the east-west snap, zoom from wheel, keys and pinch, the view's ground extents and
// the context-menu shortcut. The click and hover steps are in MapPicking.cpp.

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapNames.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Input/Touch.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
namespace
{
using VantoEngine::Input;
using VantoEngine::Vector3;

// Bottom-left, top-left, bottom-right and top-right of the viewport, and its centre.
constexpr Vector3 kViewportPoints[5] = {
    {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.0f}};

bool KeyHeld(int32_t code)
{
    return Input::GetKey(static_cast<VantoEngine::KeyCode>(code));
}

bool KeyPressed(int32_t code)
{
    return Input::GetKeyDown(static_cast<VantoEngine::KeyCode>(code));
}

float Axis(const char* name)
{
    return Input::GetAxis(scriptrt::StringNew(name));
}

bool IsShown(GameWindowBase* window)
{
    return VantoEngine::IsAlive(window) && window->IsShown();
}
} // namespace

void MapCameraController::Start()
{
    VantoEngine::Camera& view = Checked::Ref(camera, "the map camera");
    desiredDistance = view.get_orthographicSize();
    const Vector3 position = view.get_transform()->get_position();
    target = {position.x, 0.0f, position.z};
    PlaceRig();
    // A kinematic body follows at the next physics step, after this frame has measured its view: the rig
    // stands there at once, so that the first measure is of the opening view and no clamp acts on a view
    // that is not shown.
    get_transform()->set_position(target - view.get_transform()->get_forward() * currentDistance);
}

void MapCameraController::Update()
{
    // The step needs these throughout: without one it ends here with a null reference.
    Checked::Ref(camera, "the map camera");
    Checked::Ref(mouseSettings, "the map camera's mouse settings");
    Checked::Ref(touchSettings, "the map camera's touch settings");
    pointerPosition = Input::get_mousePosition();
    if (AnyButtonDown())
    {
        pressPosition = pointerPosition;
        earlierPressOverUi = pressOverUi;
        pressOverUi = IsInputOverUiNow();
        earlierPressView = pressView;
        pressView = ViewAtPointer();
    }
    pointerTravelled = Vector3::Magnitude(pointerPosition - pressPosition) > clickThreshold;
    nearDragStart = Vector3::Magnitude(targetAtDragStart - target) < nearThreshold;
    UpdateDragStart();
    UpdateClick();
    UpdateDragDelta();
    if (touchMode)
        UpdateMotionTouch();
    else
        UpdateMotionMouse();
    ClampNorthSouth();
    ClampEastWest();
    if (touchMode)
        UpdateZoomTouch();
    else
        UpdateZoomInput();
    ApplyZoom();
    // The zoom changed the view's reach: the point held inside for the distance now shown, and the rig
    // placed for both, so that this frame's view is the one the clamps measured.
    KeepViewInsideNorthSouth();
    PlaceRig();
    UpdateViewExtents();
    UpdateZoomFraction();
    UpdateContextMenuShortcut();
}

void MapCameraController::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
        StopDragging();
}

void MapCameraController::OnApplicationPause(bool paused)
{
    if (paused)
        StopDragging();
}

void MapCameraController::UpdateDragStart()
{
    if (AnyButtonDown() && !IsInputOverUi())
        BeginDrag();
}

void MapCameraController::UpdateDragDelta()
{
    if (!IsDragging())
        return;
    const MapCameraSettings* settings = GetActiveSettings();
    dragDelta.x = (dragAnchor.x - pointerPosition.x) * settings->dragForce * panFactor;
    dragDelta.z = (dragAnchor.z - pointerPosition.y) * settings->dragForce * panFactor;
    // The anchor lags behind the pointer, so the delta dies away once the pointer rests.
    const float follow = anchorFollowRate * VantoEngine::Time::get_deltaTime();
    dragAnchor.x = VantoEngine::Mathf::Lerp(dragAnchor.x, pointerPosition.x, follow);
    dragAnchor.z = VantoEngine::Mathf::Lerp(dragAnchor.z, pointerPosition.y, follow);
}

void MapCameraController::UpdateMotionMouse()
{
    const MapCameraSettings* settings = mouseSettings;
    const float dt = VantoEngine::Time::get_unscaledDeltaTime();
    if (IsDragging())
    {
        panVelocity = {};
        if (draggingX)
            panVelocity.x = dragDelta.x * settings->dragSensitivity;
        if (draggingZ &&
            ((dragDelta.z > kDragDeadZone && mayMoveNorth) || (dragDelta.z < -kDragDeadZone && mayMoveSouth)))
            panVelocity.z = dragDelta.z * settings->dragSensitivity;
    }
    else if (gliding)
    {
        const Vector3 wrapped = GetWrappedDestination();
        const Vector3 delta = wrapped - target;
        const bool free = mayMoveNorth && mayMoveSouth;
        const float separation = free ? Vector3::Magnitude(delta) : VantoEngine::Mathf::Abs(delta.x);
        panVelocity = {};
        const Vector3 stepped = Vector3::MoveTowards(target, wrapped, settings->glideSpeed * dt);
        target = free ? stepped : Vector3{stepped.x, stepped.y, target.z};
        if (separation < settings->glideStopDistance)
            gliding = false;
    }
    UpdateKeyboardPan();
    panVelocity = panVelocity - panVelocity * settings->dragForce;
    Integrate(dt);
}

void MapCameraController::UpdateMotionTouch()
{
    const MapCameraSettings* settings = GetActiveSettings();
    UpdateKeyboardPan();
    if (IsDragging())
    {
        if (Input::get_touchCount() == 1)
            panVelocity = {dragDelta.x * settings->dragSensitivity, 0.0f, dragDelta.z * settings->dragSensitivity};
    }
    else if (gliding)
    {
        if (Vector3::Magnitude(destination - target) < settings->glideStopDistance)
            gliding = false;
        target = Vector3::MoveTowards(target, destination,
                                      settings->glideSpeed * VantoEngine::Time::get_unscaledDeltaTime());
    }
    panVelocity = panVelocity - panVelocity * settings->dragForce;
    Integrate(VantoEngine::Time::get_deltaTime());
}

void MapCameraController::Integrate(float dt)
{
    target.x += panVelocity.x * dt;
    target.z += panVelocity.z * dt;
    target.y = 0.0f;
    PlaceRig();
}

void MapCameraController::UpdateKeyboardPan()
{
    // A text field of these windows takes the arrow keys.
    if (PanelManager* panels = PanelManager::GetInstance())
    {
        if (IsShown(panels->GetSaveLoadWindow()) || IsShown(panels->GetNationEditWindow()) ||
            IsShown(panels->GetStoredNationEditWindow()) || IsShown(panels->GetBlocEditWindow()))
            return;
    }
    const float vertical = Axis(MapNames::kVerticalAxis);
    const float horizontal = Axis(MapNames::kHorizontalAxis);
    if (horizontal != 0.0f)
    {
        gliding = false;
        panVelocity.x = horizontal * keyboardPanSpeed * panFactor;
    }
    if (vertical != 0.0f)
    {
        gliding = false;
        panVelocity.z = vertical * keyboardPanSpeed * panFactor;
    }
}

Vector3 MapCameraController::GetWrappedDestination() const
{
    MapExtent* extent = MapExtent::GetInstance();
    if (!VantoEngine::IsAlive(extent))
        return destination;
    const float minX = extent->GetMinEdgeX();
    const float width = extent->GetWidth();
    const float firstQuarter = minX + 0.25f * width;
    const float thirdQuarter = minX + 0.75f * width;
    if (target.x < firstQuarter && destination.x > thirdQuarter)
        return {destination.x - width, destination.y, destination.z};
    if (target.x > thirdQuarter && destination.x < firstQuarter)
        return {destination.x + width, destination.y, destination.z};
    return destination;
}

void MapCameraController::ClampNorthSouth()
{
    mayMoveNorth = true;
    mayMoveSouth = true;
    MapExtent* extent = MapExtent::GetInstance();
    if (!VantoEngine::IsAlive(extent))
        return;
    // Held at once rather than pulled back over frames: an overshoot would show the void beyond the edge.
    KeepViewInsideNorthSouth();
    const float north = extent->GetNorthZ() - northPerDistance * currentDistance;
    const float south = extent->GetSouthZ() + southPerDistance * currentDistance;
    if (target.z >= north)
    {
        mayMoveNorth = false;
        if (panVelocity.z > 0.0f)
            panVelocity.z = 0.0f;
    }
    if (target.z <= south)
    {
        mayMoveSouth = false;
        if (panVelocity.z < 0.0f)
            panVelocity.z = 0.0f;
    }
}

bool MapCameraController::KeepViewInsideNorthSouth()
{
    MapExtent* extent = MapExtent::GetInstance();
    if (!VantoEngine::IsAlive(extent))
        return false;
    const float north = extent->GetNorthZ() - northPerDistance * currentDistance;
    const float south = extent->GetSouthZ() + southPerDistance * currentDistance;
    const float held = south <= north ? VantoEngine::Mathf::Clamp(target.z, south, north) : (north + south) * 0.5f;
    if (held == target.z)
        return false;
    target.z = held;
    return true;
}

float MapCameraController::GetFarDistance() const
{
    const MapCameraSettings* settings = GetActiveSettings();
    float farthest = settings->farLimit;
    MapExtent* extent = MapExtent::GetInstance();
    if (!VantoEngine::IsAlive(extent))
        return farthest;
    const float depthPerDistance = northPerDistance + southPerDistance;
    if (depthPerDistance > 0.0f)
        farthest = VantoEngine::Mathf::Min(farthest, (extent->GetNorthZ() - extent->GetSouthZ()) / depthPerDistance);
    if (topHalfWidthPerDistance > 0.0f)
        farthest = VantoEngine::Mathf::Min(farthest, (extent->GetEastX() - extent->GetWestX()) /
                                                         (2.0f * topHalfWidthPerDistance));
    return VantoEngine::Mathf::Max(farthest, settings->closeLimit);
}

void MapCameraController::ClampEastWest()
{
    MapExtent* extent = MapExtent::GetInstance();
    if (!VantoEngine::IsAlive(extent))
        return;
    // Catches what the extent's own crossing test missed.
    const float east = extent->GetEastX();
    const float west = extent->GetWestX();
    if (target.x > east + halfWidth)
        target.x = east;
    else if (target.x < west - halfWidth)
        target.x = west;
    else
        return;
    draggingX = false;
    panVelocity.x = 0.0f;
}

float MapCameraController::ZoomKeyStep()
{
    const float dt = VantoEngine::Time::get_deltaTime();
    // A press is one step the size of a wheel notch, so a tap of the key zooms as far as the wheel.
    if (KeyPressed(kKeypadPlusKey) || KeyPressed(kPlusKey) || KeyPressed(kEqualsKey))
        return kZoomKeyNotch;
    if (KeyPressed(kKeypadMinusKey) || KeyPressed(kMinusKey))
        return -kZoomKeyNotch;
    if (KeyHeld(kKeypadPlusKey) || KeyHeld(kPlusKey) || KeyHeld(kEqualsKey))
        return dt * kZoomKeyRate;
    if (KeyHeld(kKeypadMinusKey) || KeyHeld(kMinusKey))
        return dt * -kZoomKeyRate;
    return 0.0f;
}

void MapCameraController::UpdateZoomInput()
{
    const float wheel = Axis(MapNames::kScrollWheelAxis);
    const float key = ZoomKeyStep();
    const float sensitivity = mouseSettings->wheelSensitivity;
    // This frame's over-UI test: with no finger down it is the mouse's point, in touch mode too.
    if (wheel != 0.0f && !pointerOverUi)
        desiredDistance -= wheel * sensitivity;
    else if (key != 0.0f)
        desiredDistance -= key * sensitivity;
}

void MapCameraController::UpdateZoomTouch()
{
    if (Input::get_touchCount() == 2 && !touch0OverUi && !touch1OverUi)
    {
        const VantoEngine::Touch first = Input::GetTouch(0);
        const VantoEngine::Touch second = Input::GetTouch(1);
        const VantoEngine::Vector2 firstBefore = first.get_position() - first.get_deltaPosition();
        const VantoEngine::Vector2 secondBefore = second.get_position() - second.get_deltaPosition();
        const float before = VantoEngine::Vector2::Distance(firstBefore, secondBefore);
        const float now = VantoEngine::Vector2::Distance(first.get_position(), second.get_position());
        const float screen = (static_cast<float>(VantoEngine::Screen::get_width()) +
                              static_cast<float>(VantoEngine::Screen::get_height())) *
                             0.5f;
        desiredDistance += (1.0f / screen) * (before - now) * GetActiveSettings()->pinchSensitivity;
        return;
    }
    UpdateZoomInput();
}

void MapCameraController::ApplyZoom()
{
    const MapCameraSettings* settings = GetActiveSettings();
    const float farthest = GetFarDistance();
    if (desiredDistance > farthest)
        desiredDistance = farthest;
    else if (desiredDistance < settings->closeLimit)
        desiredDistance = settings->closeLimit;
    // Divided by the far limit, not the range: the factor never quite reaches 1.
    panFactor =
        minimumPanFactor + (1.0f - minimumPanFactor) * ((currentDistance - settings->closeLimit) / settings->farLimit);
    if (touchMode)
        currentDistance = desiredDistance;
    else
        currentDistance = VantoEngine::Mathf::Lerp(currentDistance, desiredDistance,
                                                   settings->zoomingSpeed * VantoEngine::Time::get_deltaTime());
    // The far limit can come nearer than the distance shown (a wider screen shows more per unit of distance):
    // the view goes there at once rather than easing, so that it never shows past the map's copies.
    if (currentDistance > farthest)
        currentDistance = farthest;
}

void MapCameraController::UpdateViewExtents()
{
    // Measured from the camera's own look-at point and distance, not from the target: the rig follows its
    // body at the next physics step, so the camera may still stand where the last frame put it.
    Vector3 corners[5];
    for (int i = 0; i < 5; ++i)
    {
        const VantoEngine::Ray ray = camera->ViewportPointToRay(kViewportPoints[i]);
        float enter = 0.0f;
        groundPlane.Raycast(ray, &enter);
        corners[i] = ray.GetPoint(enter);
    }
    const Vector3 centre = corners[4];
    northExtent = VantoEngine::Mathf::Abs(target.z - corners[1].z);
    southExtent = VantoEngine::Mathf::Abs(target.z - corners[0].z);
    halfWidth = VantoEngine::Mathf::Abs(corners[1].x - corners[2].x) * 0.5f;
    const float distance = Vector3::Magnitude(camera->get_transform()->get_position() - centre);
    if (!(distance > 0.0f))
        return;
    northPerDistance = VantoEngine::Mathf::Abs(corners[1].z - centre.z) / distance;
    southPerDistance = VantoEngine::Mathf::Abs(centre.z - corners[0].z) / distance;
    topHalfWidthPerDistance = VantoEngine::Mathf::Abs(corners[3].x - corners[1].x) * 0.5f / distance;
}

void MapCameraController::UpdateZoomFraction()
{
    const MapCameraSettings* settings = GetActiveSettings();
    previousDistanceSnapshot = distanceSnapshot;
    distanceSnapshot = currentDistance;
    zoomFraction = VantoEngine::Mathf::Clamp01((currentDistance - settings->closeLimit) /
                                               (settings->farLimit - settings->closeLimit));
}

void MapCameraController::UpdateContextMenuShortcut()
{
    // Over the HUD the pointer marks no map point: the menu key asks for the ring at the map point under
    // the screen's centre instead.
    if (touchMode && Input::GetKeyUp(static_cast<VantoEngine::KeyCode>(kMenuKey)) && IsInputOverUiNow())
    {
        if (PanelManager* panels = PanelManager::GetInstance(); panels != nullptr && PickAtScreenCentre())
            panels->ShowNationContextMenuAtScreenCentre(true);
        return;
    }
    bool fire = false;
    // The window's right button is no finger: it asks for the menu in either mode (a phone has none). The
    // engine reports a second finger as the mouse's second button too, so only a release with no finger
    // down is that button, never the end of a pinch. A second tap whose first went to a control (a popup's
    // answer that closed under it) is no double tap on the map, nor one whose first closed a window, nor
    // a quick pair on two provinces (the device counts taps near each other, not on one province).
    if (touchMode)
        fire = Input::GetKeyUp(static_cast<VantoEngine::KeyCode>(kMenuKey)) ||
               (Input::get_touchCount() > 0 && Input::GetTouch(0).get_tapCount() >= 2 && !earlierPressOverUi &&
                pressView == earlierPressView && !QuickTapGuard::RefusesCurrentTap()) ||
               (Input::GetMouseButtonUp(1) && Input::get_touchCount() == 0);
    else
        fire = Input::GetMouseButtonUp(1);
    if (!fire)
        return;
    if (PanelManager* panels = PanelManager::GetInstance())
        panels->ShowNationContextMenu(true);
}

float MapCameraController::GetProvinceGuiScale()
{
    if (zoomFraction == guiScaleFraction)
        return guiScale;
    guiScale = GetActiveSettings()->EvaluateGuiScale(zoomFraction);
    guiScaleFraction = zoomFraction;
    return guiScale;
}

float MapCameraController::GetCameraPitch()
{
    const int32_t frame = VantoEngine::Time::get_frameCount();
    if (frame == pitchFrame)
        return cameraPitch;
    pitchFrame = frame;
    cameraPitch = VantoEngine::IsAlive(camera) ? camera->get_transform()->get_eulerAngles().x : 90.0f;
    return cameraPitch;
}

bool MapCameraController::IsDragMoving() const
{
    return Vector3::Magnitude(dragDelta) > nearThreshold;
}

float MapCameraController::GetPickRadius() const
{
    return VantoEngine::Mathf::Lerp(closePickRadius, farPickRadius, zoomFraction);
}

bool MapCameraController::AnyButtonDown()
{
    return Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
}

bool MapCameraController::AnyButtonUp()
{
    return Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1);
}

bool MapCameraController::AnyButtonHeld()
{
    return Input::GetMouseButton(0) || Input::GetMouseButton(1);
}

int32_t MapCameraController::GetFirstFingerId()
{
    return Input::get_touchCount() > 0 ? Input::GetTouch(0).get_fingerId() : 0;
}

bool MapCameraController::IsScenarioSelectionOpen()
{
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    return scenario != nullptr && !scenario->IsChoiceRestricted();
}
} // namespace Game
