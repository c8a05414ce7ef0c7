/*
 * Finds the graphics of one canvas that lie under a pointer and appends them to the caller's
 * results, the front one first. Raycast rejects pointers on another display or outside the
 * viewport, asks BlockingDistance how far a hit may lie, lets RaycastGraphics collect and sort the
 * candidates, and then filters those by facing and distance. Sorting goes through one static list
 * shared between raycasters, so a flag held by GraphicRaycastPass lets only one collection run at
 * a time. The camera from get_raycastCamera steers the rest: without one, screen positions are
 * normalised by hand and distances stay 0.
 */
#include "UILibrary/EventSystem/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/PhysicsQueryCache.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/CanvasGraphicRegistry.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Render modes are compared as integers. A mode that is neither of these two takes the path that
// uses the canvas's own camera or else the main one.
constexpr int32_t kGraphicRaycasterOverlay = 0;
constexpr int32_t kGraphicRaycasterScreenCamera = 1;
// The length of the physics casts when there is no live camera whose clip planes could give one.
constexpr float kGraphicRaycasterNoCameraBlockingLength = 100.0f;
// Both names are passed to MarkSerialized as template arguments. A string literal cannot be one,
// so they have to be named arrays with static storage.
constexpr char kGraphicRaycasterFormerIgnoreReversed[] = "ignoreReversedGraphics";
constexpr char kGraphicRaycasterFormerBlockingObjects[] = "blockingObjects";

// Set while RaycastGraphics fills the shared sorting list.
bool s_GraphicRaycastRunning = false;

int32_t GraphicRaycasterRenderMode(Canvas* canvas)
{
    return static_cast<int32_t>(canvas->get_renderMode());
}

// The comparison has to stay strict: std::sort requires that two graphics of equal depth compare
// false both ways. A depth of 7 sorts ahead of a depth of 3.
bool GraphicRaycasterDrawnLater(Graphic* a, Graphic* b)
{
    return a->get_depth() > b->get_depth();
}

// The shared list is emptied and released on every path.
class GraphicRaycastPass
{
public:
    GraphicRaycastPass() { s_GraphicRaycastRunning = true; }
    ~GraphicRaycastPass()
    {
        // The list is used without a null check, so it has to exist before a pass is constructed.
        GraphicRaycaster::s_SortedGraphics->Clear();
        s_GraphicRaycastRunning = false;
    }
    // A copy would run the destructor a second time, emptying the list and dropping the flag while
    // the first pass still needs them.
    GraphicRaycastPass(const GraphicRaycastPass&) = delete;
    GraphicRaycastPass& operator=(const GraphicRaycastPass&) = delete;
};
} // namespace

scriptrt::List<Graphic*>* GraphicRaycaster::s_SortedGraphics = nullptr;

Canvas* GraphicRaycaster::get_canvas()
{
    // The canvas is looked up again once the cached one is gone. A lookup that finds nothing is
    // repeated on the next call, so callers have to test the result.
    if (!IsAlive(m_Canvas))
        m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

Camera* GraphicRaycaster::get_raycastCamera()
{
    Canvas* canvas = get_canvas();
    if (!IsAlive(canvas))
        return nullptr;
    const int32_t mode = GraphicRaycasterRenderMode(canvas);
    Camera* worldCamera = canvas->get_worldCamera();
    if (mode == kGraphicRaycasterOverlay || (mode == kGraphicRaycasterScreenCamera && !IsAlive(worldCamera)))
        return nullptr;
    // Reached by a screen-camera canvas with a live camera and by the remaining modes. There, a
    // canvas without a camera of its own falls back to the main camera.
    return IsAlive(worldCamera) ? worldCamera : Camera::get_main();
}

// The render mode is read on every query, so switching the canvas to or from overlay changes its
// priority at once.
int32_t GraphicRaycaster::get_sortOrderPriority()
{
    Canvas* canvas = get_canvas();
    if (IsAlive(canvas) && GraphicRaycasterRenderMode(canvas) == kGraphicRaycasterOverlay)
        return canvas->get_sortingOrder();
    return kNoPriority;
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    Canvas* canvas = get_canvas();
    if (IsAlive(canvas) && GraphicRaycasterRenderMode(canvas) == kGraphicRaycasterOverlay)
        return canvas->get_renderOrder();
    return kNoPriority;
}

float GraphicRaycaster::BlockingDistance(Camera* camera, const Ray& ray)
{
    // The largest float stands for "nothing blocks": no ordinary distance reaches it, so the
    // caller's comparison lets the graphics through.
    float hitDistance = std::numeric_limits<float>::max();
    const PhysicsQueryCache& physics = PhysicsQueryCache::instance();
    // The cast covers the depth the camera can see. With planes at 0.3 and 1000 it is 999.7 long.
    const float distance = IsAlive(camera) ? camera->get_farClipPlane() - camera->get_nearClipPlane()
                                           : kGraphicRaycasterNoCameraBlockingLength;
    const auto blocking = static_cast<int32_t>(m_BlockingObjects);
    // The kinds are bit flags, so BlockingAll (3) passes this test for 2 and the one below for 1.
    // A cast function that is null is skipped and leaves the distance as it was.
    if ((blocking & static_cast<int32_t>(BlockingObjectKind::Blocking3D)) != 0 && physics.raycast3D != nullptr)
    {
        RaycastHit hit{};
        if (physics.raycast3D(ray, &hit, distance, m_BlockingMask))
            hitDistance = hit.get_distance();
    }
    if ((blocking & static_cast<int32_t>(BlockingObjectKind::Blocking2D)) != 0 && physics.raycast2D != nullptr)
    {
        const Vector3 origin = ray.get_origin();
        const Vector3 direction = ray.get_direction();
        // The 2D cast takes only the x and y of the ray; the z parts are dropped.
        const RaycastHit2D hit =
            physics.raycast2D({origin.x, origin.y}, {direction.x, direction.y}, distance, m_BlockingMask);
        // The 2D query reports a hit through its collider and gives its place as a fraction of the
        // cast: 0.25 of a cast of 100 becomes a distance of 25.
        if (IsAlive(hit.get_collider()))
            hitDistance = distance * hit.get_fraction();
    }
    return hitDistance;
}

// Hits are only appended. The list may already hold those of other raycasters, and they are left
// alone.
void GraphicRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Canvas* canvas = get_canvas();
    if (!IsAlive(canvas))
        return;
    const int32_t targetDisplay = canvas->get_targetDisplay();
    Vector3 p = Display::RelativeMouseAt(Vector3::FromVector2(eventData->get_position()));
    // The z of the converted position carries the display number, so a pointer on another display
    // than the canvas's ends the raycast here.
    if (p.z != static_cast<float>(targetDisplay))
        return;
    // On display 0 the event's own position is used in place of the converted one.
    if (p.z == 0.0f)
        p = Vector3::FromVector2(eventData->get_position());

    Camera* camera = get_raycastCamera();
    Vector2 viewport{};
    if (!IsAlive(camera))
    {
        float width = static_cast<float>(Screen::get_width());
        float height = static_cast<float>(Screen::get_height());
        scriptrt::TypedArray<Display*>* displays = Display::get_displays();
        // The lower bound also keeps a negative display number from turning into a huge index in
        // the cast. A display outside the array keeps the size of the main screen.
        if (targetDisplay >= 1 && displays != nullptr && static_cast<size_t>(targetDisplay) < displays->Length())
        {
            width = static_cast<float>((*displays)[static_cast<size_t>(targetDisplay)]->get_systemWidth());
            height = static_cast<float>((*displays)[static_cast<size_t>(targetDisplay)]->get_systemHeight());
        }
        // Brings the position to the 0 to 1 range a camera would give: (400, 300) on an 800 by 600
        // screen becomes (0.5, 0.5).
        viewport = {p.x / width, p.y / height};
    }
    else
    {
        const Vector3 point = camera->ScreenToViewportPoint(p);
        viewport = {point.x, point.y};
    }
    // The bounds are inclusive, so a pointer exactly on an edge is still tested. Leaving here also
    // spares the physics casts and the walk over the graphics.
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;

    const int32_t mode = GraphicRaycasterRenderMode(canvas);
    Ray ray{};
    if (IsAlive(camera))
        ray = camera->ScreenPointToRay(p);
    float hitDistance = std::numeric_limits<float>::max();
    // An overlay is drawn over the scene, so physics objects are not asked about and the limit
    // stays at the largest float.
    if (mode != kGraphicRaycasterOverlay && m_BlockingObjects != BlockingObjectKind::NoBlocking)
        hitDistance = BlockingDistance(camera, ray);

    if (m_RaycastResults == nullptr)
        m_RaycastResults = scriptrt::List<Graphic*>::New();
    // The list is kept between calls to save allocations, and RaycastGraphics only appends, so the
    // hits of the previous call have to go first.
    m_RaycastResults->Clear();
    const Vector2 point{p.x, p.y};
    RaycastGraphics(canvas, camera, point, m_RaycastResults);

    const Vector3 forward = Vector3::get_forward();
    for (int32_t i = 0; i < m_RaycastResults->Count(); ++i)
    {
        Graphic* graphic = (*m_RaycastResults)[i];
        GameObject* gameObject = graphic->get_gameObject();
        Transform* transform = gameObject->get_transform();
        if (m_IgnoreReversedGraphics)
        {
            const Vector3 direction = transform->get_rotation() * forward;
            const Vector3 cameraDirection =
                IsAlive(camera) ? camera->get_transform()->get_rotation() * forward : forward;
            // A graphic turned half round gives -1 and is dropped. The test is strict, so one seen
            // exactly edge-on, with a product of 0, goes too.
            if (!(Vector3::Dot(cameraDirection, direction) > 0.0f))
                continue;
        }
        float distance = 0.0f;
        if (IsAlive(camera) && mode != kGraphicRaycasterOverlay)
        {
            const Vector3 normal = transform->get_forward();
            // Distance along the ray to the graphic's plane. With a normal and direction of (0, 0,
            // 1), an origin at z 0.3 and the graphic at z 100, it is 99.7 / 1 = 99.7.
            distance = Vector3::Dot(normal, transform->get_position() - ray.get_origin()) /
                       Vector3::Dot(normal, ray.get_direction());
            // A negative value means that the plane lies behind the start of the ray.
            if (distance < 0.0f)
                continue;
        }
        // A graphic at exactly the blocking distance counts as blocked.
        if (distance >= hitDistance)
            continue;
        RaycastResult result;
        result.m_GameObject = gameObject;
        result.raycaster = this;
        result.distance = distance;
        result.screenPosition = point;
        // The position in the shared list, not in this canvas's hits: if three results are already
        // there, the first one added here gets 3.
        result.index = static_cast<float>(resultAppendList->Count());
        result.depth = graphic->get_depth();
        result.sortingLayer = canvas->get_sortingLayerID();
        result.sortingOrder = canvas->get_sortingOrder();
        resultAppendList->Add(result);
    }
}

void GraphicRaycaster::RaycastGraphics(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition,
                                       scriptrt::List<Graphic*>* results)
{
    // The check has to come before the pass is constructed. Returning with a pass alive would run
    // its destructor and empty the list that the outer raycast is filling.
    if (s_GraphicRaycastRunning)
    {
        Debug::LogError(scriptrt::StringNew(kGraphicRaycastReentered));
        return;
    }
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = scriptrt::List<Graphic*>::New();
    // The pass lives to the end of the function, so the list is still full when it is copied to
    // the results and is cleared only after that.
    const GraphicRaycastPass pass;
    CanvasGraphicRegistry::GraphicSet* graphics = CanvasGraphicRegistry::GetGraphics(canvas);
    for (int32_t i = 0; i < graphics->get_Count(); ++i)
    {
        Graphic* graphic = (*graphics)[i];
        // The graphic's depth is its renderer's: one lookup serves both queries.
        CanvasRenderer* renderer = graphic->get_canvasRenderer();
        // The plain state checks come first and the graphic's own hit test last, so that test runs
        // only for graphics whose rectangle contains the point.
        if (renderer->get_cull() || renderer->get_absoluteDepth() == -1 || !graphic->get_raycastTarget())
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition,
                                                                eventCamera))
            continue;
        if (!graphic->Raycast(pointerPosition, eventCamera))
            continue;
        s_SortedGraphics->Add(graphic);
    }
    // Besides saving a needless sort, this keeps the code from taking the address of element 0 in
    // an empty list.
    if (s_SortedGraphics->Count() > 1)
    {
        Graphic** first = &(*s_SortedGraphics)[0];
        // Sorts the list's storage in place through raw pointers. std::sort does not keep the
        // order of equal elements, so graphics of the same depth may come out either way round.
        std::sort(first, first + s_SortedGraphics->Count(), &GraphicRaycasterDrawnLater);
    }
    for (int32_t i = 0; i < s_SortedGraphics->Count(); ++i)
        results->Add((*s_SortedGraphics)[i]);
}

SCRIPTRT_CLASS(GraphicRaycaster, kUIAssembly, kUINamespace, "GraphicRaycaster", RaycasterBase)
{
    using Self = GraphicRaycaster;
    c.Sealed();
    c.Attribute(ComponentMenuEntry::StaticClass(),
                [] { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Graphic Raycaster")); });
    // Ties the component to a Canvas on the same object, which is where get_canvas looks for it.
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<Canvas>()); });
    MarkSerialized<kGraphicRaycasterFormerIgnoreReversed>(
        c.AddField("m_IgnoreReversedGraphics", &Self::m_IgnoreReversedGraphics, scriptrt::kFieldPrivate));
    MarkSerialized<kGraphicRaycasterFormerBlockingObjects>(
        c.AddField("m_BlockingObjects", &Self::m_BlockingObjects, scriptrt::kFieldPrivate));
    MarkSerialized(c.AddField("m_BlockingMask", &Self::m_BlockingMask, scriptrt::kFieldPrivate));
    // Neither this field nor the result list is serialized: both are caches that get_canvas and
    // Raycast fill again when needed.
    c.AddField("m_Canvas", &Self::m_Canvas, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_RaycastResults", &Self::m_RaycastResults, scriptrt::kFieldPrivateNotSerialized);
    c.AddStaticField("s_SortedGraphics", &Self::s_SortedGraphics, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_ignoreReversedGraphics>("get_ignoreReversedGraphics");
    c.AddMethod<&Self::set_ignoreReversedGraphics>("set_ignoreReversedGraphics");
    c.AddMethod<&Self::get_blockingObjects>("get_blockingObjects");
    c.AddMethod<&Self::set_blockingObjects>("set_blockingObjects");
    c.AddMethod<&Self::get_blockingMask>("get_blockingMask");
    c.AddMethod<&Self::set_blockingMask>("set_blockingMask");
    c.AddMethod<&Self::RaycastGraphics>("RaycastGraphics");
}
} // namespace VantoEngine::UI

// These values have to match the C++ enum. Blocking2D and Blocking3D are separate bits and
// BlockingAll is their sum, which BlockingDistance relies on.
SCRIPTRT_ENUM(VantoEngine::UI::BlockingObjectKind, BlockingObjectKind, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "BlockingObjectKind")
{
    c.EnumValue("NoBlocking", 0);
    c.EnumValue("Blocking2D", 1);
    c.EnumValue("Blocking3D", 2);
    c.EnumValue("BlockingAll", 3);
}
