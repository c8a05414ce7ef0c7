#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/Graphics/AssetUser.h"
#include "Runtime/Graphics/IntermediateRenderer.h"

class Camera;
class FixedBlockPool;
class ShaderPropertySheet;
class SharedGfxBuffer;
struct VertexDeclaration;

// One batch of a canvas drawn by a camera: the canvas's geometry buffers (a reference held on each) and the
// batch's draw calls, each a range of those buffers with its property sheet. It stands in the canvas's list of
// users: when the canvas goes before the frame ends, the renderer lets go of everything and draws nothing.
class CanvasBatchIntermediateRenderer final : public IntermediateRenderer, public AssetUser
{
public:
    struct BatchRecord
    {
        DrawBuffersRange range;
        ShaderPropertySheet* properties = nullptr; // one reference held; may be null
    };

    // Joins `canvasUsers` and the camera's own list (the global list without a camera), which owns it. `sequence`
    // orders the batches of one camera's hand-over among equal sorting keys. Null when the pool is gone or full.
    static CanvasBatchIntermediateRenderer* Create(AssetUserList& canvasUsers, SharedGfxBuffer* vertexBuffer,
                                                   VertexDeclaration* declaration, int32_t stride,
                                                   SharedGfxBuffer* indexBuffer, const Matrix4x4f& matrix,
                                                   uint16_t sequence, const AABB& localBounds, int32_t material,
                                                   int layer, int castShadows, bool receiveShadows, Camera* camera);

    // Takes a reference on the sheet.
    void AddBatch(const DrawBuffersRange& range, ShaderPropertySheet* properties);
    // Releases every record's sheet and both buffers; the renderer adds no node afterwards.
    void ReleaseBatches();

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    void OnAssetDeleted() override { ReleaseBatches(); }
    void Destroy() override;

    const dynamic_array<BatchRecord>& GetBatches() const { return m_Batches; }
    uint16_t GetSequence() const { return m_Sequence; }
    SharedGfxBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    SharedGfxBuffer* GetIndexBuffer() const { return m_IndexBuffer; }

    static void CreatePool();
    static void DestroyPool();
    static FixedBlockPool* GetPool();

private:
    CanvasBatchIntermediateRenderer();
    ~CanvasBatchIntermediateRenderer() override;

    SharedGfxBuffer* m_VertexBuffer = nullptr;
    SharedGfxBuffer* m_IndexBuffer = nullptr;
    int32_t m_Stride = 0;
    VertexDeclaration* m_Declaration = nullptr;
    uint16_t m_Sequence = 0;
    dynamic_array<BatchRecord> m_Batches;
};
