// The map camera's picks: the click that selects the province under a released pointer, the test
// whether the pointer or a touch is over the UI, and the hover, press and long-hold notifications to
// the pointer targets of the interactive layer.

#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/MapPointerTarget.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Input/Touch.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/EventSystem/PointerInputModuleBase.h"

namespace Game
{
namespace
{
// The event system also hits the map's own colliders (for their pointer enter and exit); only what a
// canvas draws on the screen keeps the pointer from the map.
bool IsScreenUiHit(const VantoEngine::UI::RaycastResult& hit)
{
    // A result without a raycaster gives null from the cast and so counts as no UI hit.
    return dynamic_cast<VantoEngine::UI::GraphicRaycaster*>(hit.raycaster) != nullptr;
}

using VantoEngine::Input;

// Hover state is kept from frame to frame, so the transform passed in may have been destroyed
// since, or may be null on the first hover. Both end here as null, which lets HoverEnter and
// HoverExit be called without a check.
MapPointerTarget* TargetOf(VantoEngine::Transform* transform)
{
    return VantoEngine::IsAlive(transform) ? transform->GetComponent<MapPointerTarget>() : nullptr;
}

void HoverExit(VantoEngine::Transform* transform)
{
    if (MapPointerTarget* target = TargetOf(transform))
        target->OnHoverExit();
}

void HoverEnter(VantoEngine::Transform* transform)
{
    if (MapPointerTarget* target = TargetOf(transform))
        target->OnHoverEnter();
}

bool HasTag(const VantoEngine::RaycastHit& hit, const char* tag)
{
    // Dereferences the collider, so call it only after the cast has reported a hit; the callers
    // test the cast first in the same condition.
    return hit.get_collider()->CompareTag(scriptrt::StringNew(tag));
}

// The view on the collider's object, else on its parent.
ProvinceView* ViewOf(VantoEngine::Collider* collider)
{
    if (auto* view = collider->GetComponent<ProvinceView>())
        return view;
    VantoEngine::Transform* parent = collider->get_transform()->get_parent();
    // Null when neither object carries a view, even if the collider has the province tag, so
    // callers still have to check.
    return parent != nullptr ? parent->GetComponent<ProvinceView>() : nullptr;
}
} // namespace

bool MapCameraController::CastAtPointer(int32_t layerMask, VantoEngine::RaycastHit* hit) const
{
    return CastAtScreenPoint(pointerPosition, layerMask, hit);
}

bool MapCameraController::CastAtScreenPoint(VantoEngine::Vector3 point, int32_t layerMask,
                                            VantoEngine::RaycastHit* hit) const
{
    const VantoEngine::Ray ray = camera->ScreenPointToRay(point);
    // A sphere is swept instead of a thin ray, so a collider within the pick radius of the ray is
    // hit too. Mouse, touch and screen-centre picks all come through here and share that radius
    // and distance.
    return VantoEngine::Physics::SphereCast(ray, GetPickRadius(), hit, kPickDistance, layerMask);
}

// Runs the same selection as a click, events included, and returns true only if the province at
// the centre ends up selected.
bool MapCameraController::PickAtScreenCentre()
{
    const VantoEngine::Vector3 centre{static_cast<float>(VantoEngine::Screen::get_width()) * 0.5f,
                                      static_cast<float>(VantoEngine::Screen::get_height()) * 0.5f, 0.0f};
    VantoEngine::RaycastHit hit;
    if (!CastAtScreenPoint(centre, MapNames::kClickMask, &hit) || !HasTag(hit, MapNames::kProvinceTag))
        return false;
    ProvinceView* view = ViewOf(hit.get_collider());
    if (view == nullptr)
        return false;
    OnProvinceViewClicked(view);
    // The click handler ignores an unowned province without reporting it, so success is read from
    // the selection itself.
    return view == selectedView;
}

ProvinceView* MapCameraController::ViewAtPointer() const
{
    VantoEngine::RaycastHit hit;
    if (!CastAtPointer(MapNames::kClickMask, &hit) || !HasTag(hit, MapNames::kProvinceTag))
        return nullptr;
    return ViewOf(hit.get_collider());
}

// The order matters: the release is judged first, against last frame's pointerOverUi, then the
// flag is refreshed, then the hover step uses the fresh value.
void MapCameraController::UpdateClick()
{
    if (AnyButtonUp())
    {
        const bool right = Input::GetMouseButtonUp(1);
        const GameSession* session = GameSession::GetCurrent();
        // While the camera glides, a release counts only with nearDragStart set; when it does not
        // glide, nearDragStart plays no part.
        const bool playing = session != nullptr && session->GetGameState() == GameSession::kStatePlaying;
        // Over the UI as of the last frame or where the button came up: either keeps the release from the
        // map, so a tap on a control is never also a map click that closes the menus under it; so does a
        // quick tap of a series that a window closed under.
        if ((playing || IsScenarioSelectionOpen()) && (nearDragStart || !gliding) && !pointerTravelled &&
            !pointerOverUi && !IsInputOverUiNow() && !QuickTapGuard::RefusesCurrentTap())
        {
            PanelManager* panels = PanelManager::GetInstance();
            // Done before the cast, so an accepted click takes the tooltip away even where it hits
            // nothing on the map.
            if (TooltipPanel* tooltip = panels != nullptr ? panels->GetTooltipPanel() : nullptr;
                VantoEngine::IsAlive(tooltip))
            {
                tooltip->SetAnchor(nullptr);
                tooltip->Hide();
            }
            VantoEngine::RaycastHit hit;
            if (CastAtPointer(MapNames::kClickMask, &hit))
            {
                // A right release leaves the action menus open. Closing them before the selection
                // events are raised means that a menu opened by a listener of this click is not
                // closed again.
                if (!right)
                    MapActionMenu::CloseAll();
                // The click mask can also hit objects that are no province; such a click closes
                // the menus but leaves the selection alone.
                if (HasTag(hit, MapNames::kProvinceTag))
                {
                    if (ProvinceView* view = ViewOf(hit.get_collider()))
                        OnProvinceViewClicked(view);
                }
            }
        }
        // Outside the click test, so a release over the UI or before play ends a drag as well.
        if (IsDragging())
            StopDragging();
    }
    pointerOverUi = IsInputOverUi();
    if (touchMode)
        UpdateHoverTouch();
    else
        UpdateHoverMouse();
}

// Selects the view and tells the listeners. A null view, a view without a province or a province
// without an owner changes nothing and raises nothing.
void MapCameraController::OnProvinceViewClicked(ProvinceView* view)
{
    // Reads this frame's button state, so the right flag is meaningful only when called in the
    // frame of the release.
    const bool right = Input::GetMouseButtonUp(1);
    Province* province = view != nullptr ? view->GetProvince() : nullptr;
    Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    if (owner == nullptr)
        return;
    if (view != selectedView)
    {
        // The old view may have been destroyed while still held as the selection.
        if (VantoEngine::IsAlive(selectedView))
            selectedView->Deselect();
        selectedView = view;
        selectedProvince = province;
        focusedNation = owner;
        // The session's own map mode controller comes first; the current one stands in when there
        // is no session or no world index. The refresh runs after the three fields are set, and
        // only when the selection changes.
        const GameSession* session = GameSession::GetCurrent();
        const WorldIndex* world = session != nullptr ? session->GetWorldIndex() : nullptr;
        if (MapModeController* modes =
                world != nullptr ? world->GetMapModeController() : MapModeController::GetCurrent())
            modes->Refresh();
    }
    // Also reached when the selected view is clicked again: the highlight is reapplied and both
    // events are raised, without a map refresh.
    selectedView->Select();
    ProvinceClicked.Raise(selectedView);
    ProvinceButtonClicked.Raise(selectedView, right);
}

// Answers from what the event system last recorded for the left mouse pointer, without a raycast
// of its own. Being over an object is not enough, because that object may be a map collider; the
// recorded hit has to come from a canvas.
bool MapCameraController::IsPointerOverUi()
{
    VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current();
    if (!VantoEngine::IsAlive(events) || !events->IsPointerOverObject())
        return false;
    auto* module = dynamic_cast<VantoEngine::UI::PointerInputModuleBase*>(events->get_activeModule());
    VantoEngine::UI::PointerEventData* data =
        module != nullptr ? module->LastPointerData(VantoEngine::UI::PointerInputModuleBase::kMouseLeftPointerId)
                          : nullptr;
    return data != nullptr && IsScreenUiHit(data->get_pointerCurrentRaycast());
}

bool MapCameraController::IsInputOverUi()
{
    if (Input::get_touchCount() > 0)
        return AreTouchesOverUi();
    // In touch mode with no finger down the mouse position is raycast afresh; in mouse mode the
    // event system's record is used.
    return touchMode ? IsMouseOverUiNow() : IsPointerOverUi();
}

// Raycasts in both branches, so the answer belongs to where the pointer is at this moment, which
// UpdateClick needs for the release.
bool MapCameraController::IsInputOverUiNow()
{
    return Input::get_touchCount() > 0 ? AreTouchesOverUi() : IsMouseOverUiNow();
}

bool MapCameraController::IsMouseOverUiNow()
{
    // The live check has to come first, since IsScreenPointOverUi uses the current event system
    // unchecked.
    return VantoEngine::IsAlive(VantoEngine::UI::EventSystem::get_current()) &&
           IsScreenPointOverUi(Input::get_mousePosition().ToVector2());
}

// Tests the first two touches and keeps a flag for each. The flags are cleared up front, so an
// early return leaves no value from an earlier frame.
bool MapCameraController::AreTouchesOverUi()
{
    touch0OverUi = false;
    touch1OverUi = false;
    VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current();
    const int32_t touches = Input::get_touchCount();
    if (!VantoEngine::IsAlive(events) || touches == 0)
        return false;
    touch0OverUi = IsScreenPointOverUi(Input::GetTouch(0).get_position());
    if (touches == 1)
        return touch0OverUi;
    // Tested even if the first touch is already over the UI, so that both flags are right
    // afterwards.
    touch1OverUi = IsScreenPointOverUi(Input::GetTouch(1).get_position());
    return touch0OverUi || touch1OverUi;
}

// Needs a live current event system. The event data and the result list are created on first use
// and reused by later calls.
bool MapCameraController::IsScreenPointOverUi(VantoEngine::Vector2 position)
{
    if (pointerEvent == nullptr)
        pointerEvent = VantoEngine::UI::PointerEventData::New(VantoEngine::UI::EventSystem::get_current());
    if (uiRaycastResults == nullptr)
        uiRaycastResults = scriptrt::List<VantoEngine::UI::RaycastResult>::New();
    pointerEvent->set_position(position);
    uiRaycastResults->Clear();
    VantoEngine::UI::EventSystem::get_current()->CollectRaycastResults(pointerEvent, uiRaycastResults);
    // The whole list is searched because map colliders can stand in it beside canvas hits; one
    // canvas hit is enough.
    for (int32_t i = 0; i < uiRaycastResults->Count(); ++i)
        if (IsScreenUiHit((*uiRaycastResults)[i]))
            return true;
    return false;
}

void MapCameraController::UpdateHoverMouse()
{
    // Over the UI the hover is frozen: no exit is sent, and coming back to the same target sends
    // no second enter.
    if (pointerOverUi)
    {
        previousHovered = hovered;
        return;
    }
    VantoEngine::RaycastHit hit;
    if (CastAtPointer(MapNames::kInteractiveMask, &hit) && HasTag(hit, MapNames::kPointerTargetTag))
    {
        hovered = hit.get_transform();
        // Nothing is sent while the pointer stays on one target. On a change the new target hears
        // its enter before the old one hears its exit, so moving from A to B gives enter B, then
        // exit A.
        if (hovered != previousHovered)
        {
            HoverEnter(hovered);
            HoverExit(previousHovered);
        }
        if (AnyButtonDown())
        {
            if (MapPointerTarget* target = TargetOf(hovered))
                target->OnPress();
        }
    }
    else
    {
        // previousHovered becomes null below, so the exit is sent once and not on each empty
        // frame.
        hovered = nullptr;
        HoverExit(previousHovered);
    }
    previousHovered = hovered;
}

void MapCameraController::UpdateHoverTouch()
{
    if (pointerOverUi)
    {
        previousHovered = hovered;
        return;
    }
    VantoEngine::RaycastHit hit;
    if (CastAtPointer(MapNames::kInteractiveMask, &hit))
    {
        if (!HasTag(hit, MapNames::kPointerTargetTag))
            hovered = nullptr;
        else
        {
            hovered = hit.get_transform();
            MapPointerTarget* target = TargetOf(hovered);
            // Read once before any call to the target, so a highlight changed by OnPress does not
            // affect the rest of this frame.
            const bool highlighted = target != nullptr && target->IsHighlighted();
            if (AnyButtonDown())
            {
                // A target not yet highlighted is pressed and hovered on the way down; a
                // highlighted one waits to see whether the touch becomes a long hold.
                if (target != nullptr && !highlighted)
                {
                    target->OnPress();
                    target->OnHoverEnter();
                }
                // Goes to last frame's target even if it is the one touched now, so a second tap
                // on a highlighted target begins with an exit.
                HoverExit(previousHovered);
                holdTime = 0.0f;
            }
            else if (AnyButtonHeld())
            {
                // Counts time only while a tagged target is under the pointer. Past the limit the
                // enter is repeated every frame, so OnHoverEnter must stand repeated calls.
                holdTime += VantoEngine::Time::get_deltaTime();
                if (holdTime > longHoldTime && highlighted)
                    target->OnHoverEnter();
            }
            else if (AnyButtonUp())
            {
                // A long hold shows the hover; a short tap presses.
                if (holdTime > longHoldTime)
                {
                    if (highlighted)
                        target->OnHoverEnter();
                }
                else if (highlighted)
                    target->OnPress();
            }
        }
    }
    previousHovered = hovered;
}
} // namespace Game
