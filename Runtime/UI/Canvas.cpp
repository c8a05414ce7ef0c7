/*
 * Links nested canvases into a tree, fits root canvases to a display or camera, and flags geometry
 * for recollection or rebuild. Roots and canvases that override sorting belong in the manager's
 * list, other nested ones in their parent's child list, so a change of parent or override must
 * also move the canvas. Camera, scale and display settings are read from the root. Transform and
 * hierarchy messages drive re-parenting, while setters and loading drive layout. Layout can run
 * receivers that destroy canvases, so instance IDs are taken beforehand and checked afterwards.
 */
#include "Runtime/UI/Canvas.h"

#include <cmath>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
// Floor for the scale setters, which keeps later divisions by the scale factor away from zero.
// CheckConsistency applies the higher floor below.
constexpr float kMinimumScale = 0.0001f;
constexpr float kConsistentScaleFactor = 0.001f;
constexpr int32_t kCanvasClassID = 223;

// Pointers in here may be null, so test one before calling it. SetCanvasGeometryHooks replaces the
// whole set at once.
CanvasGeometryHooks s_GeometryHooks;

// Names the camera reference's stored type.
struct CanvasCameraClass
{
    static const char* GetClassStringStatic() { return "Camera"; }
};

// Does nothing when the canvas has no game object or its transform has no hierarchy yet.
void SendToHierarchy(Canvas& canvas, const MessageIdentifier& message)
{
    if (GameObject* gameObject = canvas.GetGameObjectPtr())
        if (Transform* transform = gameObject->QueryTransform(); transform != nullptr && transform->GetHierarchy())
            transform->SendMessageToHierarchy(message, MessageData());
}

// Bounds are cached and include those of child canvases, so a change has to invalidate the
// ancestors too. Null is accepted and does nothing.
void MarkChainBoundsDirty(Canvas* canvas)
{
    for (; canvas != nullptr; canvas = canvas->GetParentCanvas())
        canvas->MarkBoundsDirty();
}

// Follows child lists only. Canvases that override sorting sit in the manager's list instead,
// which is why OnCanvasHierarchyChanged starts from that list.
void FlagAllForRecollection(Canvas& canvas)
{
    canvas.FlagForRecollection();
    for (Canvas* child : canvas.GetChildCanvases())
        FlagAllForRecollection(*child);
}

void CanvasOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

void CanvasOnHierarchyChanged(Object* receiver, int, const MessageData&)
{
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

// Receivers of the layout's messages may destroy what sent them.
bool CanvasStillRegistered(const Object* object, int32_t instanceID)
{
    // The pointer may dangle, so it is compared and never dereferenced. Looking up by ID also
    // rejects a new object placed at the old address. ID 0 passes, which lets layout use the same
    // check for a canvas that has no rect.
    return instanceID == 0 || FindObjectInRegistry(instanceID) == object;
}

// Renderers of this canvas only: the walk does not enter nested canvases.
void MarkRenderersCanvasMoved(Transform& transform, bool isCanvasNode)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // The starting node carries the moved canvas itself, so it must not end the walk. Any canvas
    // found further down does, together with its whole subtree.
    if (!isCanvasNode && gameObject->QueryComponentByType(&TypeOf::Canvas) != nullptr)
        return;
    if (auto* renderer = static_cast<CanvasRenderer*>(gameObject->QueryComponentByType(&TypeOf::CanvasRenderer)))
        renderer->SetCanvasMoved();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        MarkRenderersCanvasMoved(transform.GetChild(i), false);
}

bool NearlyEqual(const Vector3f& a, const Vector3f& b)
{
    return a == b;
}
} // namespace

void SetCanvasGeometryHooks(const CanvasGeometryHooks& hooks)
{
    s_GeometryHooks = hooks;
}

// Display 0 takes the screen manager's size, and so does an index out of range or without a
// record: with two displays, index 5 gives the main screen's size. Without a screen manager the
// size is zero.
Vector2f GetCanvasDisplaySize(int display)
{
    if (display >= 1 && display < GetDisplayCount())
        if (const DisplayRecord* record = GetDisplayRecord(display))
            return Vector2f(static_cast<float>(record->renderingWidth), static_cast<float>(record->renderingHeight));
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? Vector2f(static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()))
                             : Vector2f(0.0f, 0.0f);
}

Canvas::Canvas(MemLabelIdentifier label) : Behaviour(label), m_ChildCanvases(kMemDefault)
{
    m_ElementData.owner = this;
}

Canvas::~Canvas() = default;

const TypeRecord* Canvas::GetType() const
{
    return &TypeOf::Canvas;
}

// ---- Queries

Canvas& Canvas::GetRootCanvas()
{
    // Ends because parent links form no cycle; a canvas without a parent is its own root.
    Canvas* canvas = this;
    while (canvas->m_Parent != nullptr)
        canvas = canvas->m_Parent;
    return *canvas;
}

const Canvas& Canvas::GetRootCanvas() const
{
    return const_cast<Canvas*>(this)->GetRootCanvas();
}

// Finds the canvas whose sorting settings apply: the nearest one that overrides sorting, counting
// this one, or else the root.
Canvas& Canvas::GetSortingCanvas()
{
    Canvas* canvas = this;
    while (canvas->m_Parent != nullptr && !canvas->m_OverrideSorting)
        canvas = canvas->m_Parent;
    return *canvas;
}

const Canvas& Canvas::GetSortingCanvas() const
{
    return const_cast<Canvas*>(this)->GetSortingCanvas();
}

Camera* Canvas::GetWorldCameraPtr() const
{
    const Canvas& root = GetRootCanvas();
    // The camera is kept as an instance ID and looked up on every call, so a destroyed camera
    // gives null here. The type check guards the cast should the ID belong to some other object.
    Object* object = root.m_Camera != 0 ? FindObjectInRegistry(root.m_Camera) : nullptr;
    return object != nullptr && object->GetType()->IsDerivedFrom(&TypeOf::Camera) ? static_cast<Camera*>(object)
                                                                                  : nullptr;
}

RenderMode Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    // Camera mode without a live camera behaves as overlay. Layout relies on this: when the result
    // is kScreenSpaceCamera, GetWorldCameraPtr is not null.
    if (root.m_RenderMode == kScreenSpaceCamera && root.GetWorldCameraPtr() == nullptr)
        return kScreenSpaceOverlay;
    return static_cast<RenderMode>(root.m_RenderMode);
}

bool Canvas::GetPixelPerfect() const
{
    const Canvas* canvas = this;
    while (canvas->m_Parent != nullptr && !canvas->m_OverridePixelPerfect)
        canvas = canvas->m_Parent;
    return canvas->m_PixelPerfect;
}

int32_t Canvas::GetWorldCamera() const
{
    return GetRootCanvas().m_Camera;
}

RectTransform* Canvas::GetRectTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Exact type match, so a plain Transform yields null and the canvas is left out of layout.
    return transform != nullptr && transform->GetType() == &TypeOf::RectTransform
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

float Canvas::GetScaleFactor() const
{
    return GetRootCanvas().m_ScaleFactor;
}

float Canvas::GetReferencePixelsPerUnit() const
{
    return GetRootCanvas().m_ReferencePixelsPerUnit;
}

int8_t Canvas::GetTargetDisplay() const
{
    return GetRootCanvas().m_TargetDisplay;
}

// The position in the manager's list. A canvas that is not listed, such as a nested one without
// override, gets the list's size: with three listed canvases they return 0 to 2 and the unlisted
// one 3.
int32_t Canvas::GetRenderOrder() const
{
    const CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return 0;
    const dynamic_array<Canvas*>& canvases = manager->GetCanvases();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i] == this)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(canvases.size());
}

// Recomputes only when dirty, by merging this canvas's batches with its children's bounds. The
// boxes are joined without conversion because elements live in the root's space.
MinMaxAABB Canvas::GetBounds()
{
    if (!m_BoundsDirty)
        return m_Bounds;
    MinMaxAABB bounds = s_GeometryHooks.batchBounds != nullptr ? s_GeometryHooks.batchBounds(*this) : MinMaxAABB();
    for (Canvas* child : m_ChildCanvases)
    {
        const MinMaxAABB childBounds = child->GetBounds();
        // A box whose minimum lies above its maximum is empty. Merging its inverted corners would
        // stretch the result, so it is skipped.
        if (childBounds.m_Min.x <= childBounds.m_Max.x)
        {
            bounds.Encapsulate(childBounds.m_Min);
            bounds.Encapsulate(childBounds.m_Max);
        }
    }
    m_Bounds = bounds;
    m_BoundsDirty = false;
    return m_Bounds;
}

void Canvas::UpdateCanvas(bool layout)
{
    if (s_GeometryHooks.updateCanvas != nullptr)
        s_GeometryHooks.updateCanvas(*this, layout);
    else
        ClearGeometryFlags();
}

// Uses the root's transform even for a nested canvas, so the whole tree shares one space. Call it
// after m_Parent is up to date; if the root has no usable transform, the previous matrix stays.
void Canvas::RecomputeWorldToCanvas()
{
    Canvas& root = GetRootCanvas();
    GameObject* gameObject = root.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform != nullptr && transform->GetHierarchy() != nullptr)
        m_WorldToCanvas = transform->GetWorldToLocalMatrix();
}

// Caches the sort value for the current layer ID, so it must run again whenever the ID changes.
// Without a tag manager the value is 0.
void Canvas::UpdateSortingLayerValue()
{
    const TagManager* tags = GetTagManager();
    m_SortingLayerValue =
        tags != nullptr ? static_cast<int16_t>(tags->GetSortingLayerValueFromUniqueID(m_SortingLayerID)) : 0;
}

// ---- Child lists

bool Canvas::HasChildCanvas(const Canvas& child) const
{
    for (const Canvas* listed : m_ChildCanvases)
        if (listed == &child)
            return true;
    return false;
}

// Adding a child twice keeps a single entry, which lets RemoveChildCanvas stop at its first match.
// The child's m_Parent is not touched here or in RemoveChildCanvas; callers set it themselves.
void Canvas::AddChildCanvas(Canvas& child)
{
    if (!HasChildCanvas(child))
        m_ChildCanvases.push_back(&child);
    FlagForRecollection();
}

void Canvas::RemoveChildCanvas(Canvas& child)
{
    for (size_t i = 0; i < m_ChildCanvases.size(); ++i)
        if (m_ChildCanvases[i] == &child)
        {
            m_ChildCanvases.erase(m_ChildCanvases.begin() + i);
            break;
        }
    FlagForRecollection();
    // The manager's dirty set can also hold this child, so its entry goes together with the list
    // entry.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->GetDirtyRenderers().erase(&child);
}

// ---- Setters

void Canvas::SetScaleFactor(float value)
{
    Canvas& root = GetRootCanvas();
    // NaN must be refused before the clamp, because every comparison with it is false and it would
    // pass through. Zero and negative values are raised instead: -2 becomes 0.0001.
    if (std::isnan(value))
        return;
    if (value < kMinimumScale)
        value = kMinimumScale;
    if (value == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = value;
    // Read before layout runs, since the root may no longer exist afterwards and its ID could not
    // be asked for then.
    const int32_t rootID = root.GetInstanceID();
    UpdateCanvasRectTransform(root, true);
    if (CanvasStillRegistered(&root, rootID))
        SendToHierarchy(root, kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas& root = GetRootCanvas();
    if (std::isnan(value))
        return;
    if (value < kMinimumScale)
        value = kMinimumScale;
    if (value == root.m_ReferencePixelsPerUnit)
        return;
    root.m_ReferencePixelsPerUnit = value;
    // The root's rect does not depend on this value, so receivers are told without a new layout.
    SendToHierarchy(root, kOnRectTransformDimensionsChange);
}

void Canvas::SetPlaneDistance(float value)
{
    // An equal value does not return early. AwakeFromLoad passes in the field's own value after it
    // changed without this setter, and still needs the sort and the flags below.
    if (value != m_PlaneDistance)
        m_PlaneDistance = value;
    // Brings the remembered copy in line, so that the comparison in AwakeFromLoad does not report
    // this change again.
    m_PreviousPlaneDistance = m_PlaneDistance;
    if (m_Parent == nullptr)
    {
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->Sort();
        FlagForRecollectionAndRebuild();
    }
}

void Canvas::SetWorldCamera(int32_t cameraInstanceID)
{
    Canvas& root = GetRootCanvas();
    if (root.m_Camera == cameraInstanceID)
        return;
    root.m_Camera = cameraInstanceID;
    // Tests the stored mode, not GetRenderMode. Clearing the camera has already turned the
    // effective mode into overlay, and the canvas then needs a new layout just as much.
    if (root.m_RenderMode == kScreenSpaceCamera)
    {
        const int32_t rootID = root.GetInstanceID();
        UpdateCanvasRectTransform(root, true);
        if (CanvasStillRegistered(&root, rootID))
            SendToHierarchy(root, kOnRectTransformDimensionsChange);
    }
}

// Moves a nested canvas between its parent's child list and the manager's list. m_Parent stays,
// because overriding changes sorting and not nesting. m_OverrideSorting must already hold the new
// value, as the hierarchy message can lead to UpdateParentCanvas, which reads it.
void Canvas::ReHomeAfterOverrideChange(bool overrideSorting)
{
    m_PreviousOverrideSorting = overrideSorting;
    if (IsAddedToManager() && m_Parent != nullptr)
    {
        CanvasManager* manager = GetCanvasManagerPtr();
        if (overrideSorting)
        {
            m_Parent->RemoveChildCanvas(*this);
            if (manager != nullptr)
                manager->OrderedInsert(*this);
        }
        else
        {
            m_Parent->AddChildCanvas(*this);
            if (manager != nullptr)
                manager->Remove(*this);
        }
    }
    SendToHierarchy(*this, kOnCanvasHierarchyChanged);
    RecomputeWorldToCanvas();
    FlagForRecollectionAndRebuild();
}

void Canvas::SetOverrideSorting(bool value)
{
    // A root is sorted on its own anyway, so the override is accepted for nested canvases only.
    if (m_Parent == nullptr || value == m_OverrideSorting)
        return;
    m_OverrideSorting = value;
    ReHomeAfterOverrideChange(value);
}

void Canvas::SetSortingLayerID(int32_t id)
{
    if (GetRenderMode() == kScreenSpaceOverlay || (m_Parent != nullptr && !m_OverrideSorting))
        return;
    const TagManager* tags = GetTagManager();
    // An unknown layer falls back to 0 before the comparison, so passing one while the ID is
    // already 0 changes nothing.
    if (id != 0 && (tags == nullptr || !tags->HasSortingLayerUniqueID(static_cast<uint32_t>(id))))
        id = 0;
    if (id == m_SortingLayerID)
        return;
    m_SortingLayerID = id;
    UpdateSortingLayerValue();
}

void Canvas::SetSortingOrder(int16_t order)
{
    // A nested canvas without override sorts with the canvas that GetSortingCanvas finds, so an
    // order of its own is refused.
    if (m_Parent != nullptr && !m_OverrideSorting)
        return;
    m_SortingOrder = order;
    if (GetRenderMode() == kScreenSpaceOverlay)
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->Sort();
}

// ---- Layout

int32_t Canvas::UpdateCameraAlignment(Canvas& canvas)
{
    Camera* camera = canvas.GetWorldCameraPtr();
    RectTransform* rect = canvas.GetRectTransform();
    if (camera == nullptr || rect == nullptr || camera->GetGameObjectPtr() == nullptr)
        return 0;
    Transform* cameraTransform = camera->GetGameObject().QueryTransform();
    // With the camera below the canvas, moving the canvas would carry the camera along and the
    // target would shift with every update.
    if (cameraTransform == nullptr || cameraTransform->IsChildOf(*rect))
        return 0;
    rect->EnsureHierarchy();
    cameraTransform->EnsureHierarchy();
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetPositionAndRotation(cameraPosition, cameraRotation);
    const Vector3f target =
        cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(0.0f, 0.0f, canvas.m_PlaneDistance));
    int32_t mask = 0;
    if (!NearlyEqual(rect->GetPosition(), target))
    {
        rect->SetPositionWithoutNotification(target);
        mask |= kPositionChanged;
    }
    const Quaternionf rotation = rect->GetRotation();
    if (!(rotation == cameraRotation))
    {
        rect->SetRotationWithoutNotification(cameraRotation);
        mask |= kRotationChanged;
    }
    return mask;
}

// Fits a screen-space root to its display or camera, then visits the child canvases. Silent writes
// are gathered in a mask and announced once. The anchor, pivot and size setters may run receivers,
// so both canvas and rect are checked after each before they are used again.
void Canvas::UpdateCanvasRectTransform(Canvas& canvas, bool alignToCamera)
{
    RectTransform* rect = canvas.GetRectTransform();
    // The stored mode lets a camera canvas without a camera in as well; the effective mode read
    // further down then lays it out as overlay.
    const int32_t stored = canvas.m_RenderMode;
    const int32_t canvasID = canvas.GetInstanceID();
    const int32_t rectID = rect != nullptr ? rect->GetInstanceID() : 0;
    const auto alive = [&] { return CanvasStillRegistered(&canvas, canvasID) && CanvasStillRegistered(rect, rectID); };
    if (canvas.m_Parent == nullptr && (stored == kScreenSpaceOverlay || stored == kScreenSpaceCamera) &&
        rect != nullptr)
    {
        rect->EnsureHierarchy();
        int32_t mask = 0;
        if (stored == kScreenSpaceOverlay)
        {
            const Vector3f local = rect->GetLocalPosition();
            if (std::fabs(local.z) > 0.000001f)
            {
                rect->SetLocalPositionWithoutNotification(Vector3f(local.x, local.y, 0.0f));
                mask |= kPositionChanged;
            }
        }
        // With both anchors on the same corner, the size delta is the full size, and the centred
        // pivot makes the anchored position the middle of the rect.
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        if (!alive())
            return;
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        if (!alive())
            return;
        rect->SetPivot(Vector2f(0.5f, 0.5f));
        if (!alive())
            return;

        const RenderMode mode = canvas.GetRenderMode();
        float width = 0.0f;
        float height = 0.0f;
        float scale = canvas.m_ScaleFactor;
        if (mode == kScreenSpaceCamera)
        {
            // Not null, because GetRenderMode has just returned camera mode.
            const Camera& camera = *canvas.GetWorldCameraPtr();
            const Rectf pixels = camera.GetScreenViewportRect();
            width = pixels.width;
            height = pixels.height;
            // World units covered by one pixel at the canvas plane, from the visible height
            // divided by the pixel height. An orthographic size of 5 is half the height, so 1000
            // pixels give 2 * 5 / 1000 = 0.01. The factor stays 1 when the height is zero or NaN,
            // which avoids a bad division.
            float unitsPerPixel = 1.0f;
            if (height != 0.0f && !std::isnan(height))
            {
                if (camera.GetOrthographic())
                    unitsPerPixel = 2.0f * camera.GetOrthographicSize() / height;
                else
                    unitsPerPixel = 2.0f * canvas.m_PlaneDistance *
                                    std::tan(camera.GetFov() * 0.5f * 3.14159265358979323846f / 180.0f) / height;
            }
            scale = unitsPerPixel * canvas.m_ScaleFactor;
        }
        else
        {
            const Vector2f size = GetCanvasDisplaySize(canvas.m_TargetDisplay);
            width = size.x;
            height = size.y;
        }
        // The size is in canvas units. On a 1920 by 1080 display, a scale factor of 2 gives 960 by
        // 540, and the local scale brings it back to full size.
        rect->SetSizeDelta(Vector2f(width / canvas.m_ScaleFactor, height / canvas.m_ScaleFactor));
        if (!alive())
            return;

        const Vector3f uniform(scale, scale, scale);
        if (mode == kScreenSpaceCamera)
        {
            if (!(rect->GetLocalScale() == uniform))
            {
                rect->SetLocalScaleWithoutNotification(uniform);
                mask |= kScaleChanged;
            }
            if (alignToCamera)
                mask |= UpdateCameraAlignment(canvas);
        }
        else
        {
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            if (!alive())
                return;
            const Vector3f world(width * 0.5f, height * 0.5f, 0.0f);
            const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
            // Differences are collected before the writes below, which would hide them.
            if (!(rect->GetLocalScale() == uniform))
                mask |= kScaleChanged;
            if (!(rect->GetLocalRotation() == identity))
                mask |= kRotationChanged;
            if (!(rect->GetPosition() == world))
                mask |= kPositionChanged;
            // Position, rotation and scale are wanted in world terms, so a parent's transform is
            // cancelled out: under a parent scaled by 2, a scale of 1 becomes 0.5 locally. An axis
            // whose parent scale is zero keeps the undivided value, as dividing would give
            // infinity.
            Vector3f localPosition = world;
            Quaternionf localRotation = identity;
            Vector3f localScale = uniform;
            if (Transform* parent = rect->GetParent())
            {
                localPosition = parent->InverseTransformPoint(world);
                localRotation = Inverse(parent->GetRotation());
                const Vector3f parentScale = parent->GetLossyScale();
                localScale = Vector3f(parentScale.x != 0.0f ? scale / parentScale.x : scale,
                                      parentScale.y != 0.0f ? scale / parentScale.y : scale,
                                      parentScale.z != 0.0f ? scale / parentScale.z : scale);
            }
            rect->SetLocalPositionWithoutNotification(localPosition);
            rect->SetLocalRotationWithoutNotification(localRotation);
            rect->SetLocalScaleWithoutNotification(localScale);
        }
        // One notification covers all the silent writes, and none is sent when nothing differed.
        if (mask != 0)
            rect->MarkHierarchyChanged(mask);
    }
    if (!alive())
        return;
    // A child's layout may destroy a later child.
    struct Listed
    {
        Canvas* canvas;
        int32_t instanceID;
    };
    // Pointers and IDs are copied while the children are still alive. Iterating over
    // m_ChildCanvases itself would break if a receiver removed an entry.
    dynamic_array<Listed> children(kMemTempAlloc);
    for (Canvas* child : canvas.m_ChildCanvases)
        children.push_back({child, child->GetInstanceID()});
    for (const Listed& listed : children)
        if (Canvas* child = listed.canvas; CanvasStillRegistered(child, listed.instanceID))
        {
            UpdateCanvasRectTransform(*child, true);
            if (!CanvasStillRegistered(&canvas, canvasID))
                return;
        }
}

// ---- Nesting

void Canvas::UpdateParentCanvas()
{
    Canvas* newParent = nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    Transform* start = transform != nullptr ? transform->GetParent() : nullptr;
    while (start != nullptr && start->GetGameObjectPtr() != nullptr)
    {
        auto* found = static_cast<Canvas*>(GetComponentInParent(start->GetGameObject(), kCanvasClassID));
        if (found == nullptr)
            break;
        // A canvas that is both inactive and out of the manager is passed over, and the search
        // goes on above it.
        if (found->GetGameObject().IsActive() || found->IsAddedToManager())
        {
            newParent = found;
            break;
        }
        Transform* foundTransform = found->GetGameObject().QueryTransform();
        start = foundTransform != nullptr ? foundTransform->GetParent() : nullptr;
    }
    if (newParent == m_Parent)
        return;

    // Both chains change: the old ancestors lose this canvas's bounds and the new ones gain them.
    MarkChainBoundsDirty(m_Parent);
    MarkChainBoundsDirty(newParent);
    CanvasManager* manager = GetCanvasManagerPtr();
    // The old place is found through the old m_Parent, so leaving it has to come before the
    // assignment below.
    if (m_Parent == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->Remove(*this);
    }
    else
        m_Parent->RemoveChildCanvas(*this);

    m_Parent = newParent;
    if (newParent != nullptr && !m_OverrideSorting)
        newParent->AddChildCanvas(*this);
    else if (manager != nullptr)
        manager->OrderedInsert(*this);
    // The new parent may belong to a different root, so the matrix is taken again after the link
    // is set.
    RecomputeWorldToCanvas();
    FlagForRecollectionAndRebuild();
}

void Canvas::OnTransformChanged(int32_t mask)
{
    if (!IsAddedToManager())
        return;
    // Goes first, because the steps below work with m_Parent and the root, which this may change.
    if ((mask & kParentChanged) != 0)
        UpdateParentCanvas();
    if ((mask & kSiblingOrderChanged) != 0 && m_Parent != nullptr)
        m_Parent->FlagForRecollection();
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Transform* transform = gameObject->QueryTransform())
            MarkRenderersCanvasMoved(*transform, true);
    RecomputeWorldToCanvas();
    // Elements live in the root's space: a moving root keeps its batches, a nested canvas moving inside
    // its root changes its renderers' geometry there.
    MarkBoundsDirty();
    if (m_Parent != nullptr)
        FlagForRebuild();
}

void Canvas::OnCanvasHierarchyChanged()
{
    // The manager's list and the child lists below it are both covered, so nested canvases are
    // flagged as well.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        for (Canvas* listed : manager->GetCanvases())
            FlagAllForRecollection(*listed);
    if (IsAddedToManager())
        UpdateParentCanvas();
}

// Picks the list by the same rule UpdateParentCanvas uses. Call it while m_Parent and
// m_OverrideSorting still describe the place being left.
void Canvas::LeaveCurrentPlace()
{
    if (m_Parent == nullptr || m_OverrideSorting)
    {
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->Remove(*this);
    }
    else
        m_Parent->RemoveChildCanvas(*this);
}

void Canvas::AddToManager()
{
    // The canvas enters through the manager's list even if it is nested. The message that follows
    // lets it look for a parent, and UpdateParentCanvas then moves it to that parent's child list.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->OrderedInsert(*this);
    SendToHierarchy(*this, kOnCanvasHierarchyChanged);
    RecomputeWorldToCanvas();
    FlagForRecollectionAndRebuild();
    // Tested only now, since the message above may have set the parent.
    if (m_Parent != nullptr)
        m_Parent->FlagForRecollectionAndRebuild();
}

void Canvas::RemoveFromManager()
{
    // Needs m_Parent to pick the list, and marking the old ancestors' bounds needs it too, so the
    // link is cleared only after both.
    LeaveCurrentPlace();
    SendToHierarchy(*this, kOnCanvasHierarchyChanged);
    MarkChainBoundsDirty(m_Parent);
    m_Parent = nullptr;
    // Children that listed this canvas find their new parent through the hierarchy message above.
    if (s_GeometryHooks.releaseElementData != nullptr)
        s_GeometryHooks.releaseElementData(*this);
}

// ---- Object hooks

void Canvas::CleanupBeforeDestroy()
{
    // Nested canvases keep a parent that is disabled, or whose component alone goes, until they
    // look again; this one is off its game object by now, so they find the next canvas up.
    dynamic_array<Canvas*> nested(kMemTempAlloc);
    // A copy, because re-parenting a child removes it from m_ChildCanvases during the loop.
    nested.assign(m_ChildCanvases.begin(), m_ChildCanvases.end());
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager != nullptr)
        for (Canvas* listed : manager->GetCanvases())
            if (listed->m_Parent == this)
                nested.push_back(listed);
    for (Canvas* child : nested)
    {
        // Skips a canvas that was gathered twice or has already found another parent.
        if (child->m_Parent != this)
            continue;
        child->UpdateParentCanvas();
        // The search led back to this canvas, so the child is made a root by hand. Otherwise its
        // m_Parent would point to a destroyed object.
        if (child->m_Parent == this)
        {
            RemoveChildCanvas(*child);
            child->m_Parent = nullptr;
            if (manager != nullptr)
                manager->OrderedInsert(*child);
            child->RecomputeWorldToCanvas();
            child->FlagForRecollectionAndRebuild();
        }
    }
    m_ChildCanvases.clear();
    if (s_GeometryHooks.releaseElementData != nullptr)
        s_GeometryHooks.releaseElementData(*this);
    if (s_GeometryHooks.releaseBatchData != nullptr)
        s_GeometryHooks.releaseBatchData(*this);
    NotifyAssetUsersDeleted(m_RendererUsers);
    Behaviour::CleanupBeforeDestroy();
}

void Canvas::ReleaseBatchResources()
{
    if (s_GeometryHooks.releaseBatchData != nullptr)
        s_GeometryHooks.releaseBatchData(*this);
    // The batches are gone, so everything has to be collected and built again before the next use.
    FlagForRecollectionAndRebuild();
}

void Canvas::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    FlagForRecollectionAndRebuild();
    if ((awakeMode & (0x1 | 0x4)) != 0 && IsAddedToManager())
    {
        const int32_t instanceID = GetInstanceID();
        UpdateCanvasRectTransform(*this, true);
        // Layout may have destroyed this canvas, and touching any member after that would be
        // invalid.
        if (!CanvasStillRegistered(this, instanceID))
            return;
        SendToHierarchy(*this, kOnRectTransformDimensionsChange);
    }
    if ((awakeMode & (0x1 | 0x4 | 0x8)) != 0)
        UpdateSortingLayerValue();
    // Compares fields with their remembered copies to find changes that did not go through a
    // setter, then carries out the work the setter would have done.
    if ((awakeMode & 0x10) != 0)
    {
        if (m_PlaneDistance != m_PreviousPlaneDistance)
            SetPlaneDistance(m_PlaneDistance);
        if (m_PixelPerfect != m_PreviousPixelPerfect)
        {
            m_PreviousPixelPerfect = m_PixelPerfect;
            SendToHierarchy(*this, kOnRectTransformDimensionsChange);
        }
        if (m_OverrideSorting != m_PreviousOverrideSorting)
            ReHomeAfterOverrideChange(m_OverrideSorting);
        if (m_SortingBucketNormalizedSize != m_PreviousBucketSize)
        {
            // Limits the size to 0 to 1, so 1.7 becomes 1, and NaN becomes 0 because fmax returns
            // its other argument. The copy is taken after clamping, so the next load compares
            // equal.
            m_SortingBucketNormalizedSize = std::fmin(std::fmax(m_SortingBucketNormalizedSize, 0.0f), 1.0f);
            m_PreviousBucketSize = m_SortingBucketNormalizedSize;
            FlagForRecollectionAndRebuild();
        }
    }
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Written as a negated comparison so that NaN is replaced too, along with values that are too
    // small.
    if (!(m_ScaleFactor >= kConsistentScaleFactor))
        m_ScaleFactor = kConsistentScaleFactor;
    CanvasManager* manager = GetCanvasManagerPtr();
    if (m_Parent != nullptr && manager != nullptr)
    {
        // Repairs list membership: an overriding canvas still held by its parent goes to the
        // manager, and a non-overriding one found in neither list returns to its parent.
        const bool inParent = m_Parent->HasChildCanvas(*this);
        if (inParent && m_OverrideSorting)
        {
            m_Parent->RemoveChildCanvas(*this);
            manager->OrderedInsert(*this);
        }
        else if (!inParent && !m_OverrideSorting && !manager->Contains(*this))
            m_Parent->AddChildCanvas(*this);
    }
    if (GetRenderMode() == kScreenSpaceOverlay && manager != nullptr)
        manager->Sort();
    // Layout skips a canvas without a RectTransform, so a component is added when the lookup finds
    // none.
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetRectTransform() == nullptr)
        static_cast<void>(AddComponentInternal(*gameObject, 224));
    FlagForRecollectionAndRebuild();
}

// The order and names of these calls define the stored format, so changing either affects how
// saved data is read.
template <class TransferFunction> void Canvas::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    // The ID travels through a temporary typed reference. It is copied back afterwards because,
    // when reading, the transfer fills the temporary and not the member.
    PPtr<CanvasCameraClass> camera(m_Camera);
    transfer.Transfer(camera, "m_Camera");
    m_Camera = camera.GetInstanceID();
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Transfer(m_SortingBucketNormalizedSize, "m_SortingBucketNormalizedSize");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", 1);
}

VANTO_IMPLEMENT_TRANSFERS(Canvas);

void Canvas::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // Registering for the Canvas type is what makes the casts in the callbacks valid, and the Int
    // payload matches the int32_t mask read there.
    handler.RegisterMessageCallback(&TypeOf::Canvas, kOnTransformChanged, &CanvasOnTransformChanged, &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::Canvas, kOnCanvasHierarchyChanged, &CanvasOnHierarchyChanged, nullptr);
}

void Canvas::CleanupClass() {}
} // namespace UI
