/*
 * Draws canvases by two roads: overlay canvases go straight to the graphics device, while camera
 * and world canvases become intermediate renderers that cameras draw later. Both roads copy the
 * manager's list, pick canvases by render mode, wait for each one's batches and walk those in
 * order, stepping into a child canvas where a marker batch stands. They share one shader property
 * for the depth compare function, which each road sets before it handles its canvases. Vertices
 * are placed by the root canvas's matrix on both roads, for nested canvases too.
 */
#include "Runtime/UI/CanvasDrawing.h"

#include <limits>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
namespace
{
// Depth range of the overlay projection. It reaches to both sides of zero, so elements tilted or
// moved out of the canvas plane are still drawn within it.
constexpr float kOverlayNear = -1000.0f;
constexpr float kOverlayFar = 1000.0f;

ShaderPassContext& CanvasPassContext()
{
    // Stands in while there is no global context. SetCanvasZTestMode and DrawBatch both come
    // through here, so the mode written is the mode SetPass is given.
    static ShaderPassContext s_Fallback;
    return gShaderPassContext != nullptr ? *gShaderPassContext : s_Fallback;
}

void SetCanvasZTestMode(float mode)
{
    // Built on the first call and reused, so the name is looked up once and not per frame.
    static const FastPropertyName s_ZTestMode(kCanvasZTestModeName);
    CanvasPassContext().properties.SetFloat(s_ZTestMode, 0, mode);
}

Matrix4x4f RootLocalToWorld(const Canvas& canvas)
{
    // Starts from the root even when given a nested canvas, because nested batches are drawn with
    // the root's matrix as well. Without a game object or transform the result is identity.
    const GameObject* gameObject = canvas.GetRootCanvas().GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
}

Material* ResolveCanvasMaterial(int32_t materialID)
{
    // ID 0 means no material. A found object may be of another type, so its type is checked before
    // the static cast.
    Object* object = materialID != 0 ? FindObjectInRegistry(materialID) : nullptr;
    return object != nullptr && object->GetType()->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object)
                                                                                    : nullptr;
}

// The manager's canvases as listed now; false without the manager.
bool ListedCanvases(dynamic_array<Canvas*>& canvases)
{
    const CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return false;
    // A copy, so that a change to the manager's list during the walk cannot invalidate the
    // caller's loop. It holds plain pointers and does not keep the canvases alive.
    canvases.assign(manager->GetCanvases().begin(), manager->GetCanvases().end());
    return true;
}

bool IsEmpty(const MinMaxAABB& bounds)
{
    // Bounds that were never grown keep a minimum of +infinity or a maximum of -infinity on all
    // three axes. A flat canvas with no depth is therefore not empty.
    constexpr float inf = std::numeric_limits<float>::infinity();
    return (bounds.m_Min.x == inf && bounds.m_Min.y == inf && bounds.m_Min.z == inf) ||
           (bounds.m_Max.x == -inf && bounds.m_Max.y == -inf && bounds.m_Max.z == -inf);
}
} // namespace

Matrix4x4f ComputeOverlayProjection(const Canvas& root)
{
    const Vector2f size = GetCanvasDisplaySize(root.GetTargetDisplay());
    Matrix4x4f projection;
    // One world unit becomes one display pixel with the origin at a corner: on a 64 pixel wide
    // display x = 0 maps to -1, 32 to 0 and 64 to 1. The root's matrix is multiplied in on the
    // right, so it applies to a vertex first.
    projection.SetOrtho(0.0f, size.x, 0.0f, size.y, kOverlayNear, kOverlayFar);
    projection *= RootLocalToWorld(root);
    return projection;
}

void RenderOverlays(int displayIndex)
{
    dynamic_array<Canvas*> canvases(kMemTempAlloc);
    if (!IsGfxDeviceCreated() || !ListedCanvases(canvases))
        return;
    GfxDevice& device = GetGfxDevice();
    // No colour is passed: what the cameras drew stays beneath the overlays.
    device.Clear(4, nullptr, 1.0f, 0);
    const Vector2f size = GetCanvasDisplaySize(displayIndex);
    const Rectf pixels = RoundPixelRect(Rectf(0.0f, 0.0f, size.x, size.y));
    SetViewportFromRect(device, pixels);
    // Besides having nothing to draw, a zero size would divide by zero in the screen parameters
    // below. At 64 pixels their third component is 1 + 1/64 = 1.015625.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f)
        return;
    device.SetBuiltinVector(
        kBuiltinVectorScreenParams,
        Vector4f(pixels.width, pixels.height, 1.0f + 1.0f / pixels.width, 1.0f + 1.0f / pixels.height));
    // Must precede the draws, since SetPass is handed the context that holds this value.
    SetCanvasZTestMode(kCanvasZTestOverlay);
    for (Canvas* canvas : canvases)
        if (canvas->GetTargetDisplay() == displayIndex && canvas->GetRenderMode() == kScreenSpaceOverlay)
            DrawCanvasBatches(*canvas);
}

void DrawCanvasBatches(Canvas& canvas)
{
    CanvasBatchData& data = canvas.GetBatchData();
    // The batch data may still be in the making on worker threads, so nothing in it is read before
    // this wait.
    WaitForBatches(data);
    const dynamic_array<Canvas*>& children = canvas.GetChildCanvases();
    // Without batches there are no markers either, so the children are drawn here in their own
    // order; otherwise they would be lost.
    if (data.batches.empty())
    {
        for (Canvas* child : children)
            DrawCanvasBatches(*child);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    Canvas& root = canvas.GetRootCanvas();
    // The n-th marker stands for the n-th child. With the batches A, marker, B the first child is
    // drawn over A and under B.
    size_t nextChild = 0;
    for (const CanvasBatch& batch : data.batches)
    {
        if (batch.nestedCanvasMarker != 0)
        {
            if (nextChild < children.size())
                DrawCanvasBatches(*children[nextChild++]);
            continue;
        }
        // The projection already contains the root's local-to-world matrix, so view and world stay
        // identity; setting a world matrix too would apply the transform twice.
        root.SetOverlayProjection(ComputeOverlayProjection(root));
        device.SetProjectionMatrix(root.GetOverlayProjection());
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(Matrix4x4f::identity);
        // Checked per batch and after the markers, so a canvas without buffers still lets its
        // children draw.
        if (data.vertexBuffer != nullptr && data.indexBuffer != nullptr)
            DrawBatch(canvas, batch);
    }
}

void DrawBatch(Canvas& canvas, const CanvasBatch& batch)
{
    Material* material = ResolveCanvasMaterial(batch.materialID);
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || shader->GetIntShader() == nullptr)
        return;
    const CanvasBatchData& data = canvas.GetBatchData();
    GfxDevice& device = GetGfxDevice();
    const VertexStreamSource stream{data.vertexBuffer->GetBuffer(), static_cast<uint32_t>(data.vertexStride)};
    const int subShader = shader->GetIntShader()->activeSubShader;
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        // A pass that cannot be set is left out alone; the remaining passes still draw.
        if (material->SetPass(pass, CanvasPassContext(), subShader) == nullptr)
            continue;
        for (int32_t i = batch.firstDrawCall; i < batch.firstDrawCall + batch.drawCallCount; ++i)
        {
            const CanvasDrawCall& call = data.drawCalls[static_cast<size_t>(i)];
            // Set after SetPass and right before the draw they belong to.
            if (call.properties != nullptr)
                device.SetShaderPropertiesCopied(*call.properties);
            device.DrawBuffers(data.indexBuffer->GetBuffer(), &stream, 1, &call.range, 1, data.vertexDeclaration,
                               nullptr);
        }
    }
}

void AddCanvasesToCameras(const dynamic_array<int32_t>& cameraIDs)
{
    dynamic_array<Canvas*> canvases(kMemTempAlloc);
    if (!ListedCanvases(canvases))
        return;
    SetCanvasZTestMode(kCanvasZTestCamera);
    // Runs on across all canvases and cameras, so later batches get higher numbers.
    int32_t counter = 0;
    for (Canvas* canvas : canvases)
    {
        const RenderMode mode = canvas->GetRenderMode();
        if (mode != kScreenSpaceCamera && mode != kWorldSpace)
            continue;
        // Null for a world canvas, which does not need it, and for a camera canvas without a
        // camera, which then matches none of the cameras below.
        const Camera* ownCamera = mode == kScreenSpaceCamera ? canvas->GetWorldCameraPtr() : nullptr;
        for (int32_t cameraID : cameraIDs)
        {
            // Cameras come as IDs, so one that no longer exists, or an ID of some other object, is
            // skipped.
            Object* object = FindObjectInRegistry(cameraID);
            if (object == nullptr || !object->GetType()->IsDerivedFrom(&TypeOf::Camera))
                continue;
            auto* camera = static_cast<Camera*>(object);
            if (mode == kWorldSpace || camera == ownCamera)
                AddCanvasToCamera(*canvas, camera, counter, false);
        }
    }
}

void AddCanvasesToCamera(Camera& camera)
{
    dynamic_array<Canvas*> canvases(kMemTempAlloc);
    if (!ListedCanvases(canvases))
        return;
    SetCanvasZTestMode(kCanvasZTestCamera);
    int32_t counter = 0;
    for (Canvas* canvas : canvases)
    {
        const RenderMode mode = canvas->GetRenderMode();
        // Passing true for force lets a camera that is not added to the manager receive its
        // canvases.
        if (mode == kWorldSpace || (mode == kScreenSpaceCamera && canvas->GetWorldCameraPtr() == &camera))
            AddCanvasToCamera(*canvas, &camera, counter, true);
    }
}

void AddCanvasToCamera(Canvas& canvas, Camera* camera, int32_t& counter, bool force)
{
    CanvasBatchData& data = canvas.GetBatchData();
    WaitForBatches(data);
    if (camera != nullptr && !force && !camera->IsAddedToManager())
        return;
    // The layer is the canvas's own, unlike the matrix, which is the root's.
    const GameObject* gameObject = canvas.GetGameObjectPtr();
    const int layer = gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
    const Matrix4x4f matrix = RootLocalToWorld(canvas);
    const dynamic_array<Canvas*>& children = canvas.GetChildCanvases();
    if (data.batches.empty())
    {
        for (Canvas* child : children)
            AddCanvasToCamera(*child, camera, counter, force);
        return;
    }
    size_t nextChild = 0;
    for (const CanvasBatch& batch : data.batches)
    {
        if (batch.nestedCanvasMarker != 0)
        {
            if (nextChild < children.size())
                AddCanvasToCamera(*children[nextChild++], camera, counter, force);
            continue;
        }
        // Markers take no number. For A, marker, B with one batch in the child, A gets 1, the
        // child's batch 2 and B 3, which keeps the drawing order.
        ++counter;
        CreateBatchRenderer(canvas, batch, matrix, layer, camera, counter);
    }
}

void CreateBatchRenderer(Canvas& canvas, const CanvasBatch& batch, const Matrix4x4f& matrix, int layer, Camera* camera,
                         int32_t sequence)
{
    // These are the bounds of the whole canvas, shared by each of its batches. A batch skipped
    // here has already used up its number.
    const MinMaxAABB bounds = canvas.GetBounds();
    if (IsEmpty(bounds))
        return;
    CanvasBatchData& data = canvas.GetBatchData();
    CanvasBatchIntermediateRenderer* renderer = CanvasBatchIntermediateRenderer::Create(
        canvas.GetRendererUsers(), data.vertexBuffer, data.vertexDeclaration, data.vertexStride, data.indexBuffer,
        matrix, static_cast<uint16_t>(sequence), bounds.ToAABB(), batch.materialID, layer, 0, false, camera);
    if (renderer == nullptr)
        return;
    // Layer and order come from the sorting canvas, which may differ from the canvas that owns the
    // geometry.
    const Canvas& sorting = canvas.GetSortingCanvas();
    renderer->SetSortingKey(MakeRendererSortingKey(sorting.GetSortingLayerValue(), sorting.GetSortingOrder()));
    // The range is half open: first 3 with count 2 adds draw calls 3 and 4 to this one renderer.
    for (int32_t i = batch.firstDrawCall; i < batch.firstDrawCall + batch.drawCallCount; ++i)
    {
        const CanvasDrawCall& call = data.drawCalls[static_cast<size_t>(i)];
        renderer->AddBatch(call.range, call.properties);
    }
}
} // namespace UI
