#include "Game/Rules/Map/MapCameraController.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Input/Input.h"
#include "UILibrary/EventSystem/EventSystem.h"

namespace Game
{
void MapCameraController::Awake()
{
    if (GameSession* session = GameSession::GetCurrent())
        session->SetMapCamera(this);
    currentDistance = initialDistance;
    get_transform()->set_position(startPosition);
}

void MapCameraController::OnDestroy()
{
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetMapCamera() == this)
        session->SetMapCamera(nullptr);
}

void MapCameraController::MoveTo(VantoEngine::Vector3 position)
{
    destination = {position.x, currentDistance, position.z};
    gliding = true;
}

void MapCameraController::SelectProvinceView(ProvinceView* view)
{
    if (view == nullptr || view == selectedView)
        return;
    if (VantoEngine::IsAlive(selectedView))
        selectedView->Deselect();
    selectedView = view;
    selectedProvince = view->GetProvince();
    view->Select();
}

void MapCameraController::SelectAfterDelay(ProvinceView* view, float seconds)
{
    StartCoroutine(SelectAfterDelayRoutine(view, seconds));
}

scriptrt::Enumerator MapCameraController::SelectAfterDelayRoutine(ProvinceView* view, float seconds)
{
    co_yield VantoEngine::WaitForSeconds::New(seconds);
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
    const Province* province = VantoEngine::IsAlive(selectedView) ? selectedView->GetProvince() : nullptr;
    return province != nullptr ? province->GetOwner() : nullptr;
}

bool MapCameraController::IsPointerOverUi()
{
    VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current();
    return VantoEngine::IsAlive(events) && events->IsPointerOverObject();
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
    get_transform()->set_position(target - view->get_forward() * currentDistance);
}

void MapCameraController::BeginDrag()
{
    const VantoEngine::Vector3 pointer = VantoEngine::Input::get_mousePosition();
    dragAnchor = {pointer.x, 0.0f, pointer.y};
    targetAtDragStart = target;
    dragDelta = {};
    gliding = false;
    draggingX = true;
    draggingZ = true;
}

SCRIPTRT_CLASS(MapCameraController, "Game.dll", "Game", "MapCameraController", VantoEngine::NovaBehaviour)
{
    c.AddField("startPosition", &MapCameraController::startPosition);
    c.AddField("camera", &MapCameraController::camera);
    c.AddField("initialDistance", &MapCameraController::initialDistance);
    c.AddMethod<&MapCameraController::Awake>("Awake");
    c.AddMethod<&MapCameraController::OnDestroy>("OnDestroy");
}
} // namespace Game
