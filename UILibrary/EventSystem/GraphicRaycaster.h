#pragma once

// VantoEngine.UI.GraphicRaycaster (component menu "Event/Graphic Raycaster"): the raycaster of the canvas
// on its object. It reads the graphics registered for that canvas, keeps the drawn, targetable ones
// that contain the point and accept the hit, front (drawn last) first; it can drop graphics facing away
// from the camera, and, on a canvas that is not a screen overlay, let physics objects in front of the
// canvas block hits. An overlay canvas reports distance 0 for every hit.

#include <cstdint>

#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/EventSystem/RaycasterBase.h"

namespace VantoEngine
{
class Canvas;
}

namespace VantoEngine::UI
{
class Graphic;

// VantoEngine.UI.BlockingObjectKind.
enum class BlockingObjectKind : int32_t
{
    NoBlocking = 0,
    Blocking2D = 1,
    Blocking3D = 2,
    BlockingAll = 3,
};

// The error of a graphic raycast started while one runs (the shared sorting list is in use).
inline constexpr const char* kGraphicRaycastReentered =
    "A graphic raycast was started while another one runs; it finds nothing.";

class GraphicRaycaster final : public RaycasterBase
{
    SCRIPTRT_MANAGED_CLASS(GraphicRaycaster)
public:
    bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjectKind get_blockingObjects() { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjectKind value) { m_BlockingObjects = value; }
    int32_t get_blockingMask() { return m_BlockingMask; }
    void set_blockingMask(int32_t value) { m_BlockingMask = value; }

    // None for a screen overlay and for a screen-camera canvas without a camera; else the canvas's
    // camera, or the main camera.
    Camera* get_raycastCamera() override;
    // The canvas's sorting order (render order) for a screen overlay; no priority otherwise.
    int32_t get_sortOrderPriority() override;
    int32_t get_renderOrderPriority() override;
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;

    // Appends the canvas's graphics that are drawn, targetable, contain the point and accept the hit,
    // the greater depth first. Not re-entrant: a nested call logs an error and appends nothing.
    static void RaycastGraphics(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition,
                                scriptrt::List<Graphic*>* results);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjectKind m_BlockingObjects = BlockingObjectKind::NoBlocking;
    int32_t m_BlockingMask = -1;
    Canvas* m_Canvas = nullptr;
    scriptrt::List<Graphic*>* m_RaycastResults = nullptr;

    static scriptrt::List<Graphic*>* s_SortedGraphics; // a collector root, made on first use

private:
    Canvas* get_canvas();
    // The distance from which physics objects block hits (the largest float when nothing blocks).
    float BlockingDistance(Camera* camera, const Ray& ray);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::BlockingObjectKind)
