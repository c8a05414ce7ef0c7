#pragma once

#include <cstdint>

#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

class Camera;
class FixedBlockPool;

// One draw of one sub-mesh with one material, issued from code. It forgets its mesh when the mesh goes
// before the frame ends, and then draws nothing.
class MeshIntermediateRenderer final : public IntermediateRenderer
{
public:
    // Bounds are the mesh's, moved by the matrix (zero bounds without a mesh); an out-of-range sub-mesh
    // index becomes 0. The renderer joins the camera's own list, or the global list without a camera; that list
    // owns it. Null when the pool is gone or full.
    static MeshIntermediateRenderer* Create(const Matrix4x4f& matrix, Mesh* mesh, int32_t material, int layer,
                                            int castShadows, bool receiveShadows, int subMeshIndex, Camera* camera);

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void Destroy() override;

    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }

    static void CreatePool();
    static void DestroyPool();
    static FixedBlockPool* GetPool();

private:
    MeshIntermediateRenderer();
    ~MeshIntermediateRenderer() override;

    void AttachMesh(Mesh* mesh, int subMeshIndex);
    static void OnMeshEvent(void* owner, int event);

    MeshUserNode m_MeshUser;
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};
