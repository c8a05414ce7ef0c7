#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Graphics/AssetUser.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasElements.h"

class Camera;
class RectTransform;

namespace UI
{
enum RenderMode : int32_t
{
    kScreenSpaceOverlay = 0,
    kScreenSpaceCamera = 1,
    kWorldSpace = 2,
};

// The root of the retained UI: lays out its own rect transform from its render mode, nests under
// the nearest enabled ancestor canvas and keeps the draw order of the top canvases in the canvas
// manager. Main thread only.
class Canvas : public Behaviour
{
public:
    explicit Canvas(MemLabelIdentifier label);
    ~Canvas() override;

    static const char* GetClassStringStatic() { return "Canvas"; }
    static void InitializeClass();
    static void CleanupClass();

    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    VANTO_DECLARE_TRANSFERS;
    // Lets go of the GPU side of the batches; the next canvas update rebuilds it.
    virtual void ReleaseBatchResources();

    // Effective mode: the root's, with a camera root whose camera does not resolve as overlay.
    RenderMode GetRenderMode() const;
    RenderMode GetStoredRenderMode() const { return static_cast<RenderMode>(m_RenderMode); }
    Canvas* GetParentCanvas() const { return m_Parent; }
    bool IsRootCanvas() const { return m_Parent == nullptr; }
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    // Itself when a root or overriding sorting, else the first such ancestor.
    Canvas& GetSortingCanvas();
    const Canvas& GetSortingCanvas() const;
    bool GetPixelPerfect() const;
    // Instance ID of the root's camera reference.
    int32_t GetWorldCamera() const;
    // The root's camera when it resolves.
    Camera* GetWorldCameraPtr() const;
    const dynamic_array<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    RectTransform* GetRectTransform() const;

    float GetScaleFactor() const;
    float GetReferencePixelsPerUnit() const;
    float GetPlaneDistance() const { return m_PlaneDistance; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    int8_t GetTargetDisplay() const;
    // Index in the manager list; the list's size when not listed.
    int32_t GetRenderOrder() const;
    float GetHierarchyOrder() const { return m_HierarchyOrder; }
    void SetHierarchyOrder(float order) { m_HierarchyOrder = order; }
    const Matrix4x4f& GetWorldToCanvas() const { return m_WorldToCanvas; }
    // The projection the last overlay draw of this canvas used.
    const Matrix4x4f& GetOverlayProjection() const { return m_OverlayProjection; }
    void SetOverlayProjection(const Matrix4x4f& projection) { m_OverlayProjection = projection; }
    // The batch renderers drawing this canvas's batches this frame; told when the canvas goes.
    AssetUserList& GetRendererUsers() { return m_RendererUsers; }

    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);
    void SetPlaneDistance(float value);
    void SetWorldCamera(int32_t cameraInstanceID);
    void SetOverrideSorting(bool value);
    void SetSortingLayerID(int32_t id);
    void SetSortingOrder(int16_t order);

    // Serialised state, as a read would set it; the caller awakes the canvas afterwards.
    void SetStoredRenderMode(RenderMode mode) { m_RenderMode = mode; }
    void SetStoredPixelPerfect(bool value) { m_PixelPerfect = value; }
    void SetStoredOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    void SetStoredTargetDisplay(int8_t display) { m_TargetDisplay = display; }
    void SetStoredSortingBucketNormalizedSize(float size) { m_SortingBucketNormalizedSize = size; }

    // The bounds of the batches merged with the child canvases', in the root's local space.
    MinMaxAABB GetBounds();
    void MarkBoundsDirty() { m_BoundsDirty = true; }
    // What the geometry stage (re-collection of renderers, rebuild of batches) has yet to do.
    bool NeedsRecollection() const { return (m_ElementData.flags & kCanvasRecollectElements) != 0; }
    bool NeedsRebuild() const { return (m_ElementData.flags & kCanvasRebuildBatches) != 0; }
    void FlagForRecollectionAndRebuild() { m_ElementData.flags |= kCanvasRecollectElements | kCanvasRebuildBatches; }
    void FlagForRecollection() { m_ElementData.flags |= kCanvasRecollectElements; }
    void FlagForRebuild() { m_ElementData.flags |= kCanvasRebuildBatches; }
    void ClearGeometryFlags() { m_ElementData.flags = 0; }
    CanvasElementData& GetElementData() { return m_ElementData; }
    const CanvasElementData& GetElementData() const { return m_ElementData; }
    CanvasBatchData& GetBatchData() { return m_BatchData; }
    const CanvasBatchData& GetBatchData() const { return m_BatchData; }
    float GetSortingBucketNormalizedSize() const { return m_SortingBucketNormalizedSize; }
    // Re-collection orders the child canvases as they are drawn.
    dynamic_array<Canvas*>& GetChildCanvasesForSorting() { return m_ChildCanvases; }
    // Applies the changed renderers and rebuilds the batches (the geometry stage).
    void UpdateCanvas(bool layout);

    // Lays out the root's rect transform from its mode, then passes the call to the child canvases.
    static void UpdateCanvasRectTransform(Canvas& canvas, bool alignToCamera);
    // Places a camera root in front of its camera; the transform-change mask it produced.
    static int32_t UpdateCameraAlignment(Canvas& canvas);

    void UpdateParentCanvas();
    void OnTransformChanged(int32_t mask);
    void OnCanvasHierarchyChanged();
    void RecomputeWorldToCanvas();
    void UpdateSortingLayerValue();
    // For the manager: the child list of a parent.
    void RemoveChildCanvas(Canvas& child);
    void AddChildCanvas(Canvas& child);
    bool HasChildCanvas(const Canvas& child) const;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void ReHomeAfterOverrideChange(bool overrideSorting);
    void LeaveCurrentPlace();

    int32_t m_RenderMode = kWorldSpace;
    int32_t m_Camera = 0; // instance ID
    Matrix4x4f m_OverlayProjection;
    Matrix4x4f m_WorldToCanvas;
    Canvas* m_Parent = nullptr;
    float m_HierarchyOrder = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int8_t m_TargetDisplay = 0;
    bool m_OverrideSorting = false;
    MinMaxAABB m_Bounds;
    MinMaxAABB m_BatchBounds;
    bool m_BoundsDirty = true;
    float m_SortingBucketNormalizedSize = 0.0f;
    float m_PreviousPlaneDistance = 100.0f;
    bool m_PreviousPixelPerfect = false;
    bool m_PreviousOverrideSorting = false;
    float m_PreviousBucketSize = 0.0f;
    int16_t m_SortingLayerValue = 0;
    dynamic_array<Canvas*> m_ChildCanvases;
    CanvasElementData m_ElementData;
    CanvasBatchData m_BatchData;
    AssetUserList m_RendererUsers;
};

// The pixel size an overlay canvas of that target display is laid out and drawn at: the display's rendering size
// for 1 <= display < the display count, else the screen's.
Vector2f GetCanvasDisplaySize(int display);

// The geometry stage of a canvas (renderers to render elements to batches), installed by the module
// that builds it; absent, a canvas update only clears the flags.
struct CanvasGeometryHooks
{
    void (*updateCanvas)(Canvas& canvas, bool layout) = nullptr;
    void (*releaseElementData)(Canvas& canvas) = nullptr;
    void (*releaseBatchData)(Canvas& canvas) = nullptr;
    MinMaxAABB (*batchBounds)(const Canvas& canvas) = nullptr;
};
void SetCanvasGeometryHooks(const CanvasGeometryHooks& hooks);
} // namespace UI
