#pragma once

// The behaviour on the map's camera rig: the point on the ground the camera looks at, a glide toward a
// point, the jump across the map's east-west seam, and the current selection (the selected province
// view and its province; the focused nation is that province's owner). On wake it becomes the game session's map
// camera, through which the screens and the map modes reach it. Main thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Camera;
} // namespace VantoEngine

namespace Game
{
class Nation;
class Province;
class ProvinceView;

class MapCameraController : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapCameraController)
public:
    // Configured.
    VantoEngine::Vector3 startPosition;
    VantoEngine::Camera* camera = nullptr; // its transform gives the direction the rig looks along
    float initialDistance = 3.0f;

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

    // Raised with the view of a province the player tapped; the pick screens and the province
    // selection listen while they are open.
    CallbackList<ProvinceView*> ProvinceClicked;

    // Engine messages: wake makes this the session's map camera.
    void Awake();
    void OnDestroy();

    // A glide toward the point; its y is ignored and the destination's height is the camera distance.
    void MoveTo(VantoEngine::Vector3 position);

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

private:
    scriptrt::Enumerator SelectAfterDelayRoutine(ProvinceView* view, float seconds);
    void WrapTo(float edgeX);
    // The rig behind the target along the camera's forward direction, at the camera distance.
    void PlaceRig();
    void BeginDrag();
};
} // namespace Game
