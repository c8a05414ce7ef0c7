#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/IntermediateRenderer.h"

class Camera;
class FixedBlockPool;
class ShaderPropertySheet;
class TerrainRenderer;
struct TerrainPatchNode;

// One chosen terrain patch drawn with one material for one frame. The node's buffers are made current when the
// render node is filled, and the render node holds its own references to them until it is cleaned up.
class QuadTreeNodeRenderer final : public IntermediateRenderer
{
public:
    struct Settings
    {
        TerrainRenderer* renderer;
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

    TerrainRenderer* m_Renderer = nullptr;
    TerrainPatchNode* m_Node = nullptr;
};
