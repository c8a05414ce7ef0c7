/*
 * Keeps the map camera's target and the selected province, and places the camera rig from them.
 * The target and currentDistance are the shared state: jumps, wraps and drags work on the target,
 * and PlaceRig turns it into a rig position along the view direction. Awake registers the
 * controller with the session and prepares that state, and OnDestroy takes the registration back.
 * Selection runs through SelectProvinceView, which swaps the highlighted view and then tells the
 * listeners.
 */
#include "Game/Rules/Map/MapCameraController.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapNames.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace Game
{
void MapCameraController::Awake()
{
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr)
        session->SetMapCamera(this);
    rigidbody = GetComponent<VantoEngine::Rigidbody>();
    currentDistance = initialDistance;
    get_transform()->set_position(startPosition);
    // The pitch is given to the camera and not to the rig; PlaceRig later reads the view direction
    // back from the camera.
    if (camera != nullptr)
        camera->get_transform()->set_eulerAngles({pitch, 0.0f, 0.0f});
    TakeInputMode(session);
    groundPlane = VantoEngine::Plane::FromNormalDistance({0.0f, 1.0f, 0.0f}, 0.0f);
    // A tag set in the scene is kept, and the default fills in only when there is none.
    if (pointerTargetTag == nullptr)
        pointerTargetTag = scriptrt::StringNew(MapNames::kPointerTargetTag);
    if (uiRaycastResults == nullptr)
        uiRaycastResults = scriptrt::List<VantoEngine::UI::RaycastResult>::New();
}

void MapCameraController::TakeInputMode(const GameSession* session)
{
    touchMode = session != nullptr && session->UsesTouchInput();
    // Only touch mode changes the depth texture setting; otherwise the camera keeps the one it
    // has.
    if (camera != nullptr && touchMode)
        camera->set_depthTextureMode(static_cast<VantoEngine::DepthTextureMode>(0));
}

void MapCameraController::OnDestroy()
{
    GameSession* session = GameSession::GetCurrent();
    // Another controller may have registered since, and its registration must survive the end of
    // this one.
    if (session != nullptr && session->GetMapCamera() == this)
        session->SetMapCamera(nullptr);
}

void MapCameraController::MoveTo(VantoEngine::Vector3 position)
{
    // The height passed in is dropped for the current distance: at distance 40, a call with (3, 9,
    // 5) heads for (3, 40, 5).
    destination = {position.x, currentDistance, position.z};
    gliding = true;
}

void MapCameraController::JumpTo(VantoEngine::Vector3 position)
{
    // Only the target changes here; the rig is not placed by this call.
    target = {position.x, currentDistance, position.z};
}

void MapCameraController::SelectProvinceView(ProvinceView* view)
{
    // Choosing the selected view again raises no event; RefreshSelection is the way to repeat its
    // Select.
    if (view == nullptr || view == selectedView)
        return;
    // A view destroyed since its selection counts as none, so it is neither deselected nor handed
    // to the listeners.
    ProvinceView* previous = VantoEngine::IsAlive(selectedView) ? selectedView : nullptr;
    if (previous != nullptr)
        previous->Deselect();
    selectedView = view;
    selectedProvince = view->GetProvince();
    focusedNation = selectedProvince != nullptr ? selectedProvince->GetOwner() : nullptr;
    view->Select();
    // Raised last, so that listeners already find the new view, province and nation in the fields.
    SelectionChanged.Raise(view, previous);
}

void MapCameraController::SelectAfterDelay(ProvinceView* view, float seconds)
{
    StartCoroutine(SelectAfterDelayRoutine(view, seconds));
}

scriptrt::Enumerator MapCameraController::SelectAfterDelayRoutine(ProvinceView* view, float seconds)
{
    co_yield VantoEngine::WaitForSeconds::New(seconds);
    // The view may have been destroyed during the wait.
    if (VantoEngine::IsAlive(view))
        SelectProvinceView(view);
}

void MapCameraController::RefreshSelection()
{
    if (VantoEngine::IsAlive(selectedView))
        selectedView->Select();
}

Nation* MapCameraController::GetFocusedNation() const
{
    // The owner is read anew through the view, while focusedNation holds the owner as it was at
    // the moment of selection.
    const Province* province = VantoEngine::IsAlive(selectedView) ? selectedView->GetProvince() : nullptr;
    return province != nullptr ? province->GetOwner() : nullptr;
}

void MapCameraController::StopDragging()
{
    draggingX = false;
    draggingZ = false;
}

void MapCameraController::WrapToMaxEdge()
{
    if (const MapExtent* extent = MapExtent::GetInstance())
        WrapTo(extent->GetEastX());
}

void MapCameraController::WrapToMinEdge()
{
    if (const MapExtent* extent = MapExtent::GetInstance())
        WrapTo(extent->GetWestX());
}

// Moves the target to the given edge and keeps a held drag going. The order matters: BeginDrag
// records the target as the drag's start, so it has to follow the move, or the drag would go on
// from the old side of the map.
void MapCameraController::WrapTo(float edgeX)
{
    StopDragging();
    target.x = edgeX;
    PlaceRig();
    if (VantoEngine::Input::GetMouseButton(0) || VantoEngine::Input::GetMouseButton(1))
        BeginDrag();
}

void MapCameraController::PlaceRig()
{
    VantoEngine::Transform* view = camera != nullptr ? camera->get_transform() : get_transform();
    // The rig stands back from the target against the view direction: looking straight down from
    // distance 10, a target of (5, 0, 0) gives (5, 10, 0).
    const VantoEngine::Vector3 position = target - view->get_forward() * currentDistance;
    if (VantoEngine::IsAlive(rigidbody))
        rigidbody->MovePosition(position);
    else
        get_transform()->set_position(position);
}

void MapCameraController::BeginDrag()
{
    const VantoEngine::Vector3 pointer = VantoEngine::Input::get_mousePosition();
    // The pointer's screen height goes into z, so that an upward drag is measured along the map's
    // north-south axis: a pointer at (300, 200) gives (300, 0, 200).
    dragAnchor = {pointer.x, 0.0f, pointer.y};
    targetAtDragStart = target;
    dragDelta = {};
    // A drag ends a running glide, so that the two do not both steer the target.
    gliding = false;
    draggingX = true;
    draggingZ = true;
}

// The settings are registered as fields, while running state such as the target, the selection and
// the drag is not.
SCRIPTRT_CLASS(MapCameraController, "Game.dll", "Game", "MapCameraController", VantoEngine::NovaBehaviour)
{
    c.AddField("startPosition", &MapCameraController::startPosition);
    c.AddField("mouseSettings", &MapCameraController::mouseSettings);
    c.AddField("touchSettings", &MapCameraController::touchSettings);
    c.AddField("camera", &MapCameraController::camera);
    c.AddField("initialDistance", &MapCameraController::initialDistance);
    c.AddField("pitch", &MapCameraController::pitch);
    c.AddField("nearThreshold", &MapCameraController::nearThreshold);
    c.AddField("minimumPanFactor", &MapCameraController::minimumPanFactor);
    c.AddField("anchorFollowRate", &MapCameraController::anchorFollowRate);
    c.AddField("keyboardPanSpeed", &MapCameraController::keyboardPanSpeed);
    c.AddField("attachedObject", &MapCameraController::attachedObject);
    c.AddField("cameraEffect", &MapCameraController::cameraEffect);
    c.AddField("closePickRadius", &MapCameraController::closePickRadius);
    c.AddField("farPickRadius", &MapCameraController::farPickRadius);
    c.AddField("clickThreshold", &MapCameraController::clickThreshold);
    c.AddField("pointerTargetTag", &MapCameraController::pointerTargetTag);
    c.AddField("longHoldTime", &MapCameraController::longHoldTime);
    c.AddMethod<&MapCameraController::Awake>("Awake");
    c.AddMethod<&MapCameraController::Start>("Start");
    c.AddMethod<&MapCameraController::Update>("Update");
    c.AddMethod<&MapCameraController::OnDestroy>("OnDestroy");
    c.AddMethod<&MapCameraController::OnApplicationFocus>("OnApplicationFocus");
    c.AddMethod<&MapCameraController::OnApplicationPause>("OnApplicationPause");
}
} // namespace Game
