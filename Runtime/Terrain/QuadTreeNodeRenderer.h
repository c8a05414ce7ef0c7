#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/IntermediateRenderer.h"

class Camera;
class FixedBlockPool;
class ShaderPropertySheet;
class TerrainRenderer;
struct TerrainPatchNode;

// How one frame's patch renderers reach the terrain renderer that chose them. Scripts run between culling and
// filling the render nodes (a camera's pre-render messages) may disable or destroy the terrain, or give it other
// data: the terrain renderer cuts the link when its nodes go, and the last of the frame's renderers frees it.
// Main thread only.
class TerrainRendererLink
{
public:
    explicit TerrainRendererLink(TerrainRenderer& renderer) : m_Renderer(&renderer) {}
    TerrainRendererLink(const TerrainRendererLink&) = delete;
    TerrainRendererLink& operator=(const TerrainRendererLink&) = delete;

    // Null once cut.
    TerrainRenderer* Get() const { return m_Renderer; }
    void Retain() { ++m_Holders; }
    // Frees the link when no renderer holds it and it is cut.
    void Release();
    // The terrain renderer's nodes go: no holder reaches them any more. Frees the link when no renderer holds it.
    void Cut();

private:
    TerrainRenderer* m_Renderer;
    uint32_t m_Holders = 0;
};

// One chosen terrain patch drawn with one material for one frame. The node's buffers are made current when the
// render node is filled, and the render node holds its own references to them until it is cleaned up.
class QuadTreeNodeRenderer final : public IntermediateRenderer
{
public:
    struct Settings
    {
        TerrainRendererLink* link; // none: the renderer adds no render node
        TerrainPatchNode* node;
        Matrix4x4f matrix;
        AABB localBounds;
        int32_t material;
        int layer;
        int castShadows;
        int32_t reflectionProbeUsage;
        int32_t probeAnchor;        // transform instance identifier, 0 none
        uint32_t lightmapIndices;   // static in the low half, real-time in the high half
        const Vector4f* lightmapST; // static, real-time
        ShaderPropertySheet* propertyBlock;
        Camera* camera; // its list owns the renderer; the global list without one
    };

    // Null when the pool is gone or full.
    static QuadTreeNodeRenderer* Create(const Settings& settings);

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    void Destroy() override;

    TerrainPatchNode* GetNode() const { return m_Node; }

    static void CreatePool();
    static void DestroyPool();
    static FixedBlockPool* GetPool();

private:
    QuadTreeNodeRenderer() = default;
    ~QuadTreeNodeRenderer() override = default;

    TerrainRendererLink* m_Link = nullptr;
    TerrainPatchNode* m_Node = nullptr;
};
