#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/Renderer.h"

class Camera;
class LineParameters;

// A ribbon left behind a moving transform: the world position is sampled into a ring of timed points whenever
// it moved far enough, points older than the lifetime drop out, and every camera that sees the trail has its
// ribbon built by the device's geometry jobs through the line builder.
class TrailRenderer final : public Renderer
{
public:
    // One sample: world position and the time it was taken.
    struct TrailPoint
    {
        float x, y, z, time;
    };

    // The ring of points, shared with the geometry jobs that read it; a holder that is not alone copies it
    // before writing (see Unshare).
    class TrailPoints : public ThreadSharedObject
    {
    public:
        explicit TrailPoints(MemLabelIdentifier label) : ThreadSharedObject(label), points(label) {}
        // The storage itself when held alone; otherwise a copy, and the caller's reference to the shared one
        // is dropped. Store the result.
        [[nodiscard]] static TrailPoints* Unshare(TrailPoints* shared);

        // The element count is the ring size.
        dynamic_array<TrailPoint> points;

    private:
        ~TrailPoints() override = default;
    };

    // What the prepare step built for the trail last: valid only within the frame of its chunk.
    struct GeometryCache
    {
        DynamicVBOChunkHandle chunk;
        int32_t vertexByteOffset = 0;
        Matrix4x4f worldToCamera = Matrix4x4f::identity;
        Matrix4x4f worldToClip = Matrix4x4f::identity;
        int32_t cullingMask = 0;
    };

    static constexpr int32_t kVersion = 2;
    static constexpr uint32_t kVertexStride = 24;

    explicit TrailRenderer(MemLabelIdentifier label);
    ~TrailRenderer() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "TrailRenderer"; }
    VANTO_DECLARE_TRANSFERS;

    void Reset() override;
    void CheckConsistency() override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;

    // The update after the renderer's own, at time `now`: expiry, sampling, autodestruct, and back on the
    // per-frame list.
    void UpdateTrail(float now);
    // The transform moved: sample at the next update.
    void OnTransformChanged(int32_t flags);

    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on; }
    const LineParameters& GetParameters() const { return *m_Parameters; }
    // The renderer's own block, copied first when a geometry job still holds it.
    LineParameters& GetParametersForWrite();
    // The member holding the renderer's reference, for the animation binding that writes the multiplier.
    LineParameters** GetParametersSlot() { return &m_Parameters; }

    int32_t GetPointCount() const { return m_Count; }
    // Live point `k` counted from the oldest.
    const TrailPoint& GetPoint(int32_t k) const;
    size_t GetRingSize() const { return m_Points != nullptr ? m_Points->points.size() : 0; }
    const TrailPoints* GetPointStorage() const { return m_Points; }
    bool HasEmitted() const { return m_HasEmitted; }
    const Vector3f& GetBoundsMin() const { return m_BoundsMin; }
    const Vector3f& GetBoundsMax() const { return m_BoundsMax; }
    const GeometryCache& GetGeometryCache() const { return m_Cache; }
    // The ribbon's vertices for the current points (0 without points).
    uint32_t GetVertexCount() const;

    // The prepare step of the trails a camera draws: reuses what was built this frame for the same view, and
    // hands one geometry job per other trail with points to the device in one batch.
    static void PrepareGeometryJobs(BaseRenderer* const* renderers, int count, Camera* camera,
                                    const Matrix4x4f& worldToCamera);

    static void InitializeClass();
    static void CleanupClass();

private:
    template <typename TransferFunction> void TransferVersion1(TransferFunction& transfer);
    void ClearPoints();
    void AddPoint(const Vector3f& position, float now);

    bool m_Moved = true;
    bool m_HasEmitted = false;
    TrailPoints* m_Points = nullptr;
    int32_t m_Newest = 0;
    int32_t m_Oldest = 0;
    int32_t m_Count = 0;
    Vector3f m_BoundsMin;
    Vector3f m_BoundsMax;
    LineParameters* m_Parameters = nullptr;
    float m_Time = 5.0f;
    float m_MinVertexDistance = 0.1f;
    bool m_Autodestruct = false;
    GeometryCache m_Cache;
};

// Vertices of the ribbon through `points` trail points and the trail's head.
uint32_t TrailVertexCount(int32_t points, int32_t cornerVertices, int32_t capVertices);

// What a trail's render node draws: a copy of the geometry cache and the vertex count.
struct TrailRenderNodeData
{
    DynamicVBOChunkHandle chunk;
    int32_t vertexByteOffset = 0;
    uint32_t vertexCount = 0;
};

// The trail node's draw callbacks: the ribbon as one strip under the identity (its vertices are in world space).
void DrawTrailRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
void DrawTrailRenderNodes(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels);
