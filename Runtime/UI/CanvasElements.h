#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/Mesh/SubMesh.h"

class SharedMeshData;
class Transform;

namespace UI
{
class Canvas;
class CanvasRenderer;
struct CanvasElementData;

constexpr int kMaxCanvasSubMeshes = 8;

// Element data flags.
enum CanvasElementDataFlags : uint16_t
{
    kCanvasRebuildBatches = 0x2,
    kCanvasRecollectElements = 0x4,
};

// A renderer's way to its element: constant-time access without searching the table.
struct CanvasElementHandle
{
    CanvasElementData* elementData = nullptr;
    int32_t elementIndex = -1;
    int32_t handleIndex = -1;
    int32_t absoluteDepth = -1;

    void Reset() { *this = CanvasElementHandle(); }
};

// What one renderer (or one nested canvas, as a placeholder) contributes to its canvas's batches, in the
// root canvas's local space.
struct CanvasRenderElement
{
    int32_t materialIDs[kMaxCanvasSubMeshes] = {};
    SubMesh subMeshes[kMaxCanvasSubMeshes];
    int32_t subMeshCount = 0;
    int32_t textureID = 0;
    int32_t alphaTextureID = 0;
    Vector4f texelSize{0.0f, 0.0f, 0.0f, 0.0f};
    SharedMeshData* meshData = nullptr; // one reference held
    int32_t elementIndex = 0;
    Matrix4x4f canvasTransform = Matrix4x4f::identity;
    MinMaxAABB localBounds;
    MinMaxAABB canvasBounds;
    Vector4f canvasRect{0.0f, 0.0f, 0.0f, 0.0f}; // xMin, yMin, xMax, yMax
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float inheritedAlpha = 1.0f;
    Rectf clipRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool alphaOnly = false;
    bool clipEnabled = false;
    bool placeholder = false;
    bool flat = true;
    bool cull = false;
};

struct CanvasElementData
{
    Canvas* owner = nullptr;
    std::vector<CanvasElementHandle*> handles;
    std::vector<CanvasRenderElement> elements;
    int32_t vertexTotal = 0;
    int32_t indexTotal = 0;
    uint16_t flags = kCanvasRebuildBatches | kCanvasRecollectElements;
};

// The per-canvas frame work: canvas alpha, re-collection, changes of dirty renderers, batch build, then
// the child canvases.
void UpdateCanvasElements(Canvas& canvas, bool layout);
void RecollectElements(Canvas& canvas);
void ReleaseElementData(Canvas& canvas);
void AttachElement(CanvasRenderer& renderer, Canvas& canvas, bool pop);
void DetachElement(CanvasRenderer& renderer, CanvasElementHandle& handle);
void MarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer);
void UnmarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer);
void ApplyDirtyRenderers(Canvas& canvas);
void ApplyRendererChanges(CanvasRenderer& renderer);
void NumberAbsoluteDepths(Canvas& canvas, int32_t& counter);
// Product of the enabled canvas groups from `start` up to `stop` (excluded) times `startValue`; a group
// ignoring its parents ends the walk there and the start value is left out.
float GetCanvasGroupAlpha(Transform* start, const Transform* stop, float startValue);
// The canvas's alpha through the groups above it (and its parent canvas's alpha when nested).
float ComputeCanvasAlpha(Canvas& canvas);
struct CanvasBatchParameters;
// The build parameters of the canvas: screen space, bucket size (0 read as 0.1) and reference cell.
CanvasBatchParameters GetCanvasBatchParameters(Canvas& canvas);
// The nearest canvas on the transform's game object or its ancestors.
Canvas* FindCanvasInParents(Transform& transform);
// Flags the canvas for re-collection and its parents one after the other up to and including the first
// one that already has elements.
void FlagCanvasChainForRecollection(Canvas& canvas);
} // namespace UI
