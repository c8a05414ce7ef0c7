/*
 * Gathers the drawable elements of a canvas from the transform hierarchy, keeps them current and
 * schedules the batch build from them. UpdateCanvasElements drives this: it waits for the running
 * build, re-collects the element list if flagged, applies pending renderer changes, schedules a
 * build if one is needed, and then updates the child canvases. The list lives in the canvas's
 * CanvasElementData, and renderers reach their elements through handles that hold indices. Changes
 * travel as bits in a renderer's change flags plus an entry in the manager's dirty sets. A nested
 * canvas appears in its parent's list as a placeholder.
 */
#include "Runtime/UI/CanvasElements.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
constexpr int32_t kCanvasPersistentID = 223;
constexpr float kFlatTolerance = 0.001f;
constexpr int32_t kReferenceCellWithoutRect = 120;

Transform* TransformOf(const Vanto::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

// Box around the eight corners carried through the matrix.
MinMaxAABB TransformBox(const MinMaxAABB& box, const Matrix4x4f& matrix)
{
    MinMaxAABB out;
    // Bits 0, 1 and 2 of i choose the max side for x, y and z: i = 5 gives max x, min y, max z.
    // Under rotation the transformed min and max corners alone would not enclose the box.
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner((i & 1) != 0 ? box.m_Max.x : box.m_Min.x, (i & 2) != 0 ? box.m_Max.y : box.m_Min.y,
                              (i & 4) != 0 ? box.m_Max.z : box.m_Min.z);
        out.Encapsulate(matrix.MultiplyPoint3(corner));
    }
    return out;
}

// Reads localBounds and canvasTransform, so it has to run after either of them changes. canvasRect
// stores min x, min y, max x, max y, not a width and height.
void SetCanvasBounds(CanvasRenderElement& element)
{
    element.canvasBounds = TransformBox(element.localBounds, element.canvasTransform);
    element.canvasRect = Vector4f(element.canvasBounds.m_Min.x, element.canvasBounds.m_Min.y,
                                  element.canvasBounds.m_Max.x, element.canvasBounds.m_Max.y);
    element.flat = std::fabs(element.canvasBounds.m_Min.z) <= kFlatTolerance &&
                   std::fabs(element.canvasBounds.m_Max.z) <= kFlatTolerance;
}

Matrix4x4f CanvasSpaceOf(const Canvas& canvas, const Transform& transform)
{
    Matrix4x4f out;
    MultiplyMatrices3x4(canvas.GetWorldToCanvas(), transform.GetLocalToWorldMatrix(), out);
    return out;
}

// Marks where a nested canvas sits in its parent's draw order. The entry takes an element index
// but gets no handle, and NumberAbsoluteDepths finds the marker through that gap.
void AppendPlaceholder(Canvas& canvas, Canvas& child)
{
    CanvasElementData& data = canvas.GetElementData();
    CanvasRenderElement element;
    element.placeholder = true;
    element.elementIndex = static_cast<int32_t>(data.elements.size());
    RectTransform* rect = child.GetRectTransform();
    if (rect != nullptr)
    {
        MultiplyMatrices3x4(child.GetWorldToCanvas(), rect->GetLocalToWorldMatrix(), element.canvasTransform);
        const Rectf r = rect->GetRect();
        // Min and max are taken per axis because a width or height may be negative: x = 10 with
        // width -4 gives 6 to 10.
        element.localBounds = MinMaxAABB(Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f),
                                         Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f));
    }
    else
        element.localBounds = MinMaxAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    SetCanvasBounds(element);
    data.elements.push_back(element);
}

// Walks depth first, so a renderer comes before its descendants in the list and its pop element
// after them. The counter runs through the whole walk and gives newly met child canvases 0, 1, 2
// and so on.
void CollectNode(Canvas& canvas, Transform& node, float& placeholderCounter)
{
    GameObject* gameObject = node.GetGameObjectPtr();
    auto* renderer = gameObject != nullptr
                         ? static_cast<CanvasRenderer*>(gameObject->QueryComponentByType(&TypeOf::CanvasRenderer))
                         : nullptr;
    if (renderer != nullptr && gameObject->IsActive())
    {
        auto* nearest = static_cast<Canvas*>(GetComponentInParent(*gameObject, kCanvasPersistentID));
        if (nearest == &canvas)
        {
            AttachElement(*renderer, canvas, false);
            for (size_t i = 0; i < node.GetChildrenCount(); ++i)
                CollectNode(canvas, node.GetChild(i), placeholderCounter);
            if (renderer->GetHasPopInstruction())
                AttachElement(*renderer, canvas, true);
            return;
        }
        if (nearest != nullptr)
        {
            // The nearest canvas may be several levels down; climb to the one directly below this
            // canvas, because its marker is the one that belongs in this list.
            Canvas* child = nearest;
            while (child->GetParentCanvas() != nullptr && child->GetParentCanvas() != &canvas)
                child = child->GetParentCanvas();
            // RecollectElements sets child canvases to -1 before the walk, so -1 means no marker
            // yet. Further renderers under the same child find 0 or more and add nothing.
            if (child->GetHierarchyOrder() == -1.0f)
            {
                AppendPlaceholder(canvas, *child);
                child->SetHierarchyOrder(placeholderCounter);
                placeholderCounter += 1.0f;
            }
        }
        return;
    }
    for (size_t i = 0; i < node.GetChildrenCount(); ++i)
        CollectNode(canvas, node.GetChild(i), placeholderCounter);
}

// Compares sorting layer (not for overlays), then sorting order, then place in the hierarchy.
// Children without a marker keep -1 and come last; without the explicit test -1 would sort before
// 0.
bool ChildDrawsBefore(const Canvas* a, const Canvas* b, bool overlay)
{
    if (!overlay && a->GetSortingLayerValue() != b->GetSortingLayerValue())
        return a->GetSortingLayerValue() < b->GetSortingLayerValue();
    const int16_t orderA = a->GetSortingCanvas().GetSortingOrder();
    const int16_t orderB = b->GetSortingCanvas().GetSortingOrder();
    if (orderA != orderB)
        return orderA < orderB;
    const float ha = a->GetHierarchyOrder();
    const float hb = b->GetHierarchyOrder();
    if ((ha == -1.0f) != (hb == -1.0f))
        return hb == -1.0f;
    return ha < hb;
}

void CopySubMeshes(CanvasRenderElement& element, const CanvasRenderer& renderer)
{
    const std::vector<SubMesh>& subMeshes = renderer.GetSubMeshes();
    const size_t count = std::min(subMeshes.size(), static_cast<size_t>(kMaxCanvasSubMeshes));
    for (size_t i = 0; i < kMaxCanvasSubMeshes; ++i)
        element.subMeshes[i] = i < count ? subMeshes[i] : SubMesh();
}

// A sub-mesh needs a material to be drawn: three sub-meshes with one material count as 1. The pop
// element is measured against the pop materials.
int32_t SubMeshCountOf(const CanvasRenderer& renderer, bool pop)
{
    const size_t materials = static_cast<size_t>(pop ? renderer.GetPopMaterialCount() : renderer.GetMaterialCount());
    return static_cast<int32_t>(
        std::min({renderer.GetSubMeshes().size(), materials, static_cast<size_t>(kMaxCanvasSubMeshes)}));
}
// A draw call of 16-bit indices cannot hold such a sub-mesh; the batch build leaves it out.
void ReportOversizedSubMeshes(const CanvasRenderer& renderer)
{
    const std::vector<SubMesh>& subMeshes = renderer.GetSubMeshes();
    const size_t count = std::min(subMeshes.size(), static_cast<size_t>(kMaxCanvasSubMeshes));
    for (size_t i = 0; i < count; ++i)
        if (subMeshes[i].vertexCount > kCanvasMaxDrawCallVertices)
        {
            const GameObject* gameObject = renderer.GetGameObjectPtr();
            const auto text = Format("Canvas element '%s' has a submesh of %u vertices; a canvas draw call holds at "
                                     "most %u. It is not drawn.",
                                     gameObject != nullptr ? gameObject->GetName() : "", subMeshes[i].vertexCount,
                                     kCanvasMaxDrawCallVertices);
            ReportLogMessage(text.c_str(), 0, "", 0, kLogModeWarning,
                             gameObject != nullptr ? gameObject->GetInstanceID() : 0, 0, 0);
            // Stops at the first oversized sub-mesh, so a call logs at most one warning.
            return;
        }
}
} // namespace

Canvas* FindCanvasInParents(Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Canvas*>(GetComponentInParent(*gameObject, kCanvasPersistentID))
                                 : nullptr;
}

// Flags ancestors up to and including the first one that already has elements. An empty canvas may
// have no marker in its own parent, which may now need one, so the walk goes on past it.
void FlagCanvasChainForRecollection(Canvas& canvas)
{
    canvas.FlagForRecollection();
    for (Canvas* parent = canvas.GetParentCanvas(); parent != nullptr; parent = parent->GetParentCanvas())
    {
        parent->FlagForRecollection();
        if (!parent->GetElementData().elements.empty())
            break;
    }
}

// Multiplies the enabled groups from start up to, but not including, stop. Alphas 0.5 and 0.8 with
// startValue 1 give 0.4. If the inner group has 0.5 and ignores its parents, the walk ends there
// with 0.5 and startValue is left out.
float GetCanvasGroupAlpha(Transform* start, const Transform* stop, float startValue)
{
    float product = 1.0f;
    for (Transform* transform = start; transform != nullptr && transform != stop; transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        auto* group = gameObject != nullptr
                          ? static_cast<CanvasGroup*>(gameObject->QueryComponentByType(&TypeOf::CanvasGroup))
                          : nullptr;
        if (group == nullptr || !group->GetEnabled())
            continue;
        product *= group->GetAlpha();
        if (group->GetIgnoreParentGroups())
            return product;
    }
    return product * startValue;
}

// This walk ends below the parent canvas's transform and the recursive call starts on it, so a
// group on the parent canvas is counted once.
float ComputeCanvasAlpha(Canvas& canvas)
{
    Transform* transform = TransformOf(canvas);
    Canvas* parent = canvas.GetParentCanvas();
    if (parent == nullptr)
        return GetCanvasGroupAlpha(transform, nullptr, 1.0f);
    return GetCanvasGroupAlpha(transform, TransformOf(*parent), ComputeCanvasAlpha(*parent));
}

void MarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr)
        return;
    GameObject* gameObject = canvas->GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->GetDirtyRenderers()[canvas].insert(&renderer);
}

// The dirty sets hold raw pointers, so a renderer has to be taken out before it goes away or moves
// to another canvas.
void UnmarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr)
        return;
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    auto& dirty = manager->GetDirtyRenderers();
    auto found = dirty.find(canvas);
    if (found != dirty.end())
        found->second.erase(&renderer);
}

// Appends a blank element and points the main or pop handle at it. ApplyRendererChanges fills the
// element later, which is why change flags are raised and the renderer is marked dirty at the end.
void AttachElement(CanvasRenderer& renderer, Canvas& canvas, bool pop)
{
    // With a leftover entry, the old canvas's update would write into the new canvas's elements
    // without having waited for that canvas's batch build.
    if (renderer.m_Canvas != nullptr && renderer.m_Canvas != &canvas)
        UnmarkRendererDirty(renderer.m_Canvas, renderer);
    renderer.m_Canvas = &canvas;
    CanvasElementData& data = canvas.GetElementData();
    CanvasElementHandle& handle = pop ? renderer.m_PopHandle : renderer.m_MainHandle;
    handle.elementData = &data;
    handle.elementIndex = static_cast<int32_t>(data.elements.size());
    handle.handleIndex = static_cast<int32_t>(data.handles.size());
    data.elements.emplace_back();
    data.elements.back().elementIndex = handle.elementIndex;
    data.handles.push_back(&handle);
    data.flags |= kCanvasRebuildBatches | kCanvasRecollectElements;
    // Re-counted when the mesh change is applied.
    renderer.m_VertexContribution = 0;
    renderer.m_IndexContribution = 0;
    renderer.m_ChangeFlags |= 0xbff;
    MarkRendererDirty(&canvas, renderer);
}

// Lets go of one element without shrinking the lists: the mesh reference is released and the
// handle slot nulled, but both entries stay so that the indices in other handles remain valid
// until the recollection flagged here.
void DetachElement(CanvasRenderer&, CanvasElementHandle& handle)
{
    CanvasElementData* data = handle.elementData;
    if (data == nullptr)
        return;
    if (handle.elementIndex >= 0 && static_cast<size_t>(handle.elementIndex) < data->elements.size())
    {
        CanvasRenderElement& element = data->elements[static_cast<size_t>(handle.elementIndex)];
        if (element.meshData != nullptr)
            element.meshData->Release();
        element.meshData = nullptr;
    }
    if (handle.handleIndex >= 0 && static_cast<size_t>(handle.handleIndex) < data->handles.size())
        data->handles[static_cast<size_t>(handle.handleIndex)] = nullptr;
    handle.Reset();
    data->flags |= kCanvasRebuildBatches | kCanvasRecollectElements;
}

void ReleaseElementData(Canvas& canvas)
{
    // A scheduled build may still be reading the elements, so nothing is released before its fence
    // has passed.
    WaitForBatchFence(canvas.GetBatchData());
    CanvasElementData& data = canvas.GetElementData();
    // A renderer that moved to another canvas may already hold a handle there.
    for (CanvasElementHandle* handle : data.handles)
        if (handle != nullptr && handle->elementData == &data)
            handle->Reset();
    for (CanvasRenderElement& element : data.elements)
        if (element.meshData != nullptr)
        {
            element.meshData->Release();
            element.meshData = nullptr;
        }
    data.handles.clear();
    data.elements.clear();
    // Goes with the zeroed contributions in AttachElement: the totals are built up again from 0 as
    // mesh changes are applied.
    data.vertexTotal = 0;
    data.indexTotal = 0;
}

// Numbers renderers in draw order through nested canvases. Handles skip placeholders, so a handle
// whose elementIndex is ahead of position reveals a marker. With elements A, marker, C the handles
// hold 0 and 2: A gets depth 0, position 1 is below 2 so the child is numbered from 1, and C
// follows it.
void NumberAbsoluteDepths(Canvas& canvas, int32_t& counter)
{
    const dynamic_array<Canvas*>& children = canvas.GetChildCanvases();
    size_t nextChild = 0;
    CanvasElementData& data = canvas.GetElementData();
    std::vector<CanvasElementHandle*>& handles = data.handles;
    int32_t position = 0;
    for (size_t i = 0; i < handles.size();)
    {
        CanvasElementHandle* handle = handles[i];
        // Not yet re-collected: a renderer that left for another canvas counts as gone here.
        if (handle == nullptr || handle->elementData != &data)
        {
            ++position;
            ++i;
            continue;
        }
        // Markers are served in sorted child order: the first marker takes the first child of the
        // sorted list, whichever child it was created for.
        if (position < handle->elementIndex && nextChild < children.size())
            NumberAbsoluteDepths(*children[nextChild++], counter);
        else
        {
            handle->absoluteDepth = counter++;
            ++i;
        }
        ++position;
    }
    // Children that found no marker are numbered last.
    while (nextChild < children.size())
        NumberAbsoluteDepths(*children[nextChild++], counter);
}

void RecollectElements(Canvas& canvas)
{
    if (!canvas.NeedsRecollection())
        return;
    ReleaseElementData(canvas);
    for (Canvas* child : canvas.GetChildCanvases())
        child->SetHierarchyOrder(-1.0f);
    float counter = 0.0f;
    if (Transform* transform = TransformOf(canvas))
        CollectNode(canvas, *transform, counter);
    dynamic_array<Canvas*>& children = canvas.GetChildCanvasesForSorting();
    const bool overlay = canvas.GetRenderMode() == kScreenSpaceOverlay;
    // Has to follow the walk, because the comparison uses the hierarchy orders given out during
    // it.
    std::stable_sort(children.begin(), children.end(),
                     [overlay](const Canvas* a, const Canvas* b) { return ChildDrawsBefore(a, b, overlay); });
    int32_t depth = 0;
    // Starts at the sorting canvas and not at this one, because a changed element count here
    // shifts the depths of what follows in other canvases.
    NumberAbsoluteDepths(canvas.GetSortingCanvas(), depth);
    // The recollect bit is cleared last because AttachElement sets it again during the walk.
    canvas.GetElementData().flags =
        static_cast<uint16_t>((canvas.GetElementData().flags & ~kCanvasRecollectElements) | kCanvasRebuildBatches);
}

// Adds the difference from the renderer's previous contribution, so a repeated call changes
// nothing. If it gave 4 vertices and gains a pop element, the new figure is 8 and the total grows
// by 4. A culled renderer contributes 0.
void CanvasRenderer::UpdateContributions(CanvasElementData& data)
{
    int32_t vertices = 0;
    int32_t indices = 0;
    if (!m_Cull)
    {
        const size_t count = std::min(m_SubMeshes.size(), static_cast<size_t>(kMaxCanvasSubMeshes));
        for (size_t i = 0; i < count; ++i)
        {
            vertices += static_cast<int32_t>(m_SubMeshes[i].vertexCount);
            indices += static_cast<int32_t>(m_SubMeshes[i].indexCount);
        }
        if (m_HasPopInstruction)
        {
            vertices *= 2;
            indices *= 2;
        }
    }
    data.vertexTotal += vertices - m_VertexContribution;
    data.indexTotal += indices - m_IndexContribution;
    m_VertexContribution = vertices;
    m_IndexContribution = indices;
}

// Copies the flagged fields from the renderer into its main and pop elements. The order matters:
// transform and local bounds come before the canvas bounds computed from them.
void ApplyRendererChanges(CanvasRenderer& renderer)
{
    CanvasElementData* data = renderer.m_MainHandle.elementData;
    const uint16_t flags = renderer.m_ChangeFlags;
    if (data == nullptr || flags == 0)
        return;
    GameObject* gameObject = renderer.GetGameObjectPtr();
    // The change flags survive this return, but ApplyDirtyRenderers still drops the dirty entry,
    // so the renderer must be marked again to get back here.
    if ((gameObject == nullptr || !gameObject->IsActive()) && (flags & kRendererApplyWhileInactive) == 0)
        return;
    Canvas* canvas = renderer.m_Canvas;
    Transform* transform = TransformOf(renderer);
    const bool rebuildMarked = (flags & kRendererRebuildBatches) != 0;
    // Transform, canvas bounds and clipping changes request a rebuild only if this bit came with
    // them; the other steps below request one regardless.
    const uint16_t markedRebuild = rebuildMarked ? kCanvasRebuildBatches : 0;

    CanvasRenderElement* targets[2] = {nullptr, nullptr};
    bool isPop[2] = {false, true};
    const CanvasElementHandle* handles[2] = {&renderer.m_MainHandle, &renderer.m_PopHandle};
    for (int i = 0; i < 2; ++i)
    {
        const CanvasElementHandle& handle = *handles[i];
        // The targets point into the elements vector, so nothing below may append to it. An unused
        // handle leaves a null target, which forEach skips.
        if (handle.elementData == data && handle.elementIndex >= 0 &&
            static_cast<size_t>(handle.elementIndex) < data->elements.size())
            targets[i] = &data->elements[static_cast<size_t>(handle.elementIndex)];
    }

    const auto forEach = [&](auto&& update)
    {
        for (int i = 0; i < 2; ++i)
            if (targets[i] != nullptr)
                update(*targets[i], isPop[i]);
    };

    if ((flags & kRendererElementIndex) != 0)
    {
        forEach([&](CanvasRenderElement& element, bool pop)
                { element.elementIndex = (pop ? renderer.m_PopHandle : renderer.m_MainHandle).elementIndex; });
        data->flags |= kCanvasRebuildBatches;
    }
    if ((flags & kRendererTransform) != 0 && canvas != nullptr && transform != nullptr)
    {
        const Matrix4x4f canvasTransform = CanvasSpaceOf(*canvas, *transform);
        forEach([&](CanvasRenderElement& element, bool) { element.canvasTransform = canvasTransform; });
        data->flags |= markedRebuild;
    }
    if ((flags & kRendererCull) != 0)
    {
        forEach([&](CanvasRenderElement& element, bool) { element.cull = renderer.m_Cull; });
        renderer.UpdateContributions(*data);
        data->flags |= kCanvasRebuildBatches;
    }
    if ((flags & kRendererMesh) != 0)
    {
        renderer.UpdateContributions(*data);
        ReportOversizedSubMeshes(renderer);
        forEach(
            [&](CanvasRenderElement& element, bool pop)
            {
                // The new reference is taken before the old one is dropped: both may be the same
                // mesh data, and releasing first could free it.
                if (renderer.m_MeshData != nullptr)
                    renderer.m_MeshData->AddRef();
                if (element.meshData != nullptr)
                    element.meshData->Release();
                element.meshData = renderer.m_MeshData;
                CopySubMeshes(element, renderer);
                element.subMeshCount = SubMeshCountOf(renderer, pop);
            });
        data->flags |= kCanvasRebuildBatches;
    }
    if ((flags & kRendererLocalBounds) != 0)
    {
        forEach([&](CanvasRenderElement& element, bool) { element.localBounds = renderer.m_LocalBounds; });
        data->flags |= kCanvasRebuildBatches;
    }
    if ((flags & kRendererCanvasBounds) != 0)
    {
        forEach([&](CanvasRenderElement& element, bool) { SetCanvasBounds(element); });
        data->flags |= markedRebuild;
    }
    if ((flags & kRendererClipping) != 0)
    {
        forEach(
            [&](CanvasRenderElement& element, bool)
            {
                element.clipEnabled = renderer.m_ClipEnabled;
                element.clipRect = renderer.m_ClipRect;
            });
        data->flags |= markedRebuild;
    }
    if ((flags & kRendererColor) != 0)
    {
        forEach([&](CanvasRenderElement& element, bool) { element.color = renderer.m_Color; });
        data->flags |= kCanvasRebuildBatches;
    }
    if ((flags & kRendererInheritedAlpha) != 0)
    {
        // Ends below the canvas. Groups from the canvas upwards come in through
        // ComputeCanvasAlpha, which goes to the batch build separately.
        const float alpha = GetCanvasGroupAlpha(transform, canvas != nullptr ? TransformOf(*canvas) : nullptr, 1.0f);
        forEach([&](CanvasRenderElement& element, bool) { element.inheritedAlpha = alpha; });
        data->flags |= kCanvasRebuildBatches;
    }
    if ((flags & kRendererMaterials) != 0)
    {
        forEach(
            [&](CanvasRenderElement& element, bool pop)
            {
                const std::vector<int32_t>& materials = pop ? renderer.m_PopMaterials : renderer.m_Materials;
                for (size_t m = 0; m < kMaxCanvasSubMeshes; ++m)
                    element.materialIDs[m] = m < materials.size() ? materials[m] : 0;
                // Recounted here as well as in the mesh step, since either sub-meshes or materials
                // can be the smaller number.
                element.subMeshCount = SubMeshCountOf(renderer, pop);
                element.textureID = renderer.m_TextureID;
                element.alphaTextureID = renderer.m_AlphaTextureID;
                element.texelSize = renderer.m_TexelSize;
                element.alphaOnly = renderer.m_AlphaOnlyTexture;
            });
        data->flags |= kCanvasRebuildBatches;
    }
    renderer.m_ChangeFlags = 0;
}

void ApplyDirtyRenderers(Canvas& canvas)
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    std::set<CanvasRenderer*>& dirty = manager->GetDirtyRenderers()[&canvas];
    // Applying changes must not mark or unmark renderers of this canvas, since its set is being
    // walked.
    for (CanvasRenderer* renderer : dirty)
        ApplyRendererChanges(*renderer);
    dirty.clear();
}

// A bucket size of 0 falls back to 0.1. A rect of 800 by 600 then gives a reference cell of 80;
// results below 2 become 1, so a tiny or negative size still gives a usable cell.
CanvasBatchParameters GetCanvasBatchParameters(Canvas& canvas)
{
    CanvasBatchParameters parameters;
    parameters.screenSpace = canvas.GetRenderMode() != kWorldSpace;
    const float bucket = canvas.GetRootCanvas().GetSortingBucketNormalizedSize();
    parameters.bucketSize = bucket == 0.0f ? 0.1f : bucket;
    if (RectTransform* rect = canvas.GetRectTransform())
    {
        const Vector2f size = rect->GetSizeDelta();
        const auto cell = static_cast<int32_t>(std::max(size.x, size.y) * parameters.bucketSize);
        parameters.referenceCell = cell < 2 ? 1 : cell;
    }
    else
        parameters.referenceCell = kReferenceCellWithoutRect;
    return parameters;
}

void UpdateCanvasElements(Canvas& canvas, bool layout)
{
    // The previous build was given a raw pointer to the elements, so it has to finish before
    // collection or renderer changes touch them.
    WaitForBatchFence(canvas.GetBatchData());
    if (layout)
        Canvas::UpdateCanvasRectTransform(canvas, true);
    const float canvasAlpha = ComputeCanvasAlpha(canvas);
    if (canvas.NeedsRecollection())
        RecollectElements(canvas);
    // Runs after the collection, which leaves new elements blank and marks their renderers dirty.
    ApplyDirtyRenderers(canvas);
    CanvasElementData& data = canvas.GetElementData();
    if (canvas.NeedsRebuild())
    {
        const CanvasBatchParameters parameters = GetCanvasBatchParameters(canvas);
        // A fully transparent canvas still schedules a build, with a count of 0, instead of
        // keeping its earlier batches.
        const int32_t count = canvasAlpha > 0.0f ? static_cast<int32_t>(data.elements.size()) : 0;
        ScheduleBatchBuild(canvas.GetBatchData(), count, data.elements.data(), data.vertexTotal, data.indexTotal,
                           parameters, canvasAlpha);
        data.flags = static_cast<uint16_t>(data.flags & ~kCanvasRebuildBatches);
        // Ancestors are marked as well, so that a change in a nested canvas reaches the bounds of
        // those above it.
        for (Canvas* chain = &canvas; chain != nullptr; chain = chain->GetParentCanvas())
            chain->MarkBoundsDirty();
    }
    // Children may re-home while updating; walk a copy.
    dynamic_array<Canvas*> children(kMemTempAlloc);
    children.assign(canvas.GetChildCanvases().begin(), canvas.GetChildCanvases().end());
    // The copy may list a child that has moved away meanwhile, so membership is checked again
    // before the update.
    for (Canvas* child : children)
        if (canvas.HasChildCanvas(*child))
            child->UpdateCanvas(layout);
}
} // namespace UI
