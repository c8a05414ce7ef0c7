#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class Mesh;
class RenderTexture;
class TreeDatabase;
class TreeRenderer;

// The atlas every mesh-tree prototype is drawn into as seen from the viewing camera's angle: one slot a prototype,
// as wide as its aspect asks, in a texture 256 high. Two textures: one without mip maps while the view turns, and
// a mip-mapped one once the angle has held for 16 updates.
class TreeImposter
{
public:
    static constexpr int kHeight = 256;
    static constexpr int kMaxWidth = 2048;
    static constexpr int kStableUpdates = 16;

    explicit TreeImposter(const TreeDatabase& database);
    ~TreeImposter();
    TreeImposter(const TreeImposter&) = delete;
    TreeImposter& operator=(const TreeImposter&) = delete;

    // True when the current texture changed, so that the billboard material takes the new one.
    bool Update(const Camera& camera);
    // (pitch term, squash): how far the billboards lean as the camera looks down on them.
    void GetSquash(float& pitchTerm, float& squash) const;
    RenderTexture* GetCurrentTexture() const { return m_Textures[m_UseMipTexture ? 1 : 0]; }
    const std::vector<Vector4f>& GetAreas() const { return m_Areas; }
    int GetWidth() const { return m_Width; }
    const Matrix4x4f& GetViewMatrix() const { return m_ViewMatrix; }
    int GetStableFrames() const { return m_StableFrames; }

    // The atlas width for prototypes of these weights (height × aspect, at most 1 each) and their areas.
    static int LayoutAtlas(const std::vector<float>& weights, std::vector<Vector4f>& areas);

private:
    // Draws every mesh-tree prototype with its billboard materials into its area of the current texture, seen from
    // the imposter's angles by an orthographic view; nothing without a device.
    void RenderPrototypes();

    const TreeDatabase& m_Database;
    std::vector<Vector4f> m_Areas;
    RenderTexture* m_Textures[2] = {};
    float m_LastAngles[2];
    bool m_UseMipTexture = true;
    int m_StableFrames = 0;
    int m_Width = 0;
    Matrix4x4f m_ViewMatrix = Matrix4x4f::identity;
};

// One node of the two-way partition of a terrain's mesh trees; leaves hold at most 500 trees (more only when
// they all stand at one point) and own the batch mesh of their billboards.
struct TreeBillboardNode
{
    std::vector<int32_t> instances;
    MinMaxAABB bounds;
    Mesh* mesh = nullptr;
    int32_t lastSector = -1;
    int32_t sector = 0;
    // 0 no mesh, 1 drawn this frame, -1 a mesh of an earlier frame not drawn yet this frame.
    int32_t useState = 0;
    Plane splitPlane;
    std::unique_ptr<TreeBillboardNode> left;
    std::unique_ptr<TreeBillboardNode> right;

    ~TreeBillboardNode();
    bool IsLeaf() const { return left == nullptr; }
};

// Sixteen-bit indices reach 16384 trees of four vertices.
constexpr size_t kMaxTreesPerBillboardMesh = 16384;

// The world box of instance `index` of the database's trees.
AABB TreeWorldBox(const TreeDatabase& database, size_t index, const Vector3f& terrainPosition,
                  const Vector3f& terrainSize);
// Null when the database has no mesh-tree instance.
std::unique_ptr<TreeBillboardNode> BuildTreeBillboardTree(const TreeDatabase& database, const Vector3f& terrainPosition,
                                                          const Vector3f& terrainSize, size_t maxPerLeaf);
// The camera's sector around a leaf: 0 … 8, 4 inside its horizontal extent.
int TreeBillboardSector(const MinMaxAABB& bounds, const Vector3f& camera);
// The four billboard vertices of each listed tree; with indices the two triangles of each, in list order.
void FillTreeBillboardMesh(TreeRenderer& renderer, Mesh& mesh, const std::vector<int32_t>& trees, bool withIndices);
