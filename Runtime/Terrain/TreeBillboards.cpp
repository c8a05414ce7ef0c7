/*
 * Renders mesh tree prototypes into one atlas texture as the camera's angles show them, and builds
 * the batches of quads that display distant trees from it. TreeImposter gives each prototype a
 * column of the atlas and draws it again when the camera turns. BuildTreeBillboardTree divides the
 * tree instances into a binary tree of batches, and FillTreeBillboardMesh turns one list of
 * instances into vertices that refer to those columns. Columns, prototype records and the index in
 * each instance share one numbering, so the areas must match the database the meshes are filled
 * from.
 */
#include "Runtime/Terrain/TreeBillboards.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
constexpr uint32_t kTreeHideFlags = 61;

// Brings an angle difference into (-pi, pi], so that 6.2 becomes about -0.083 and two angles on
// either side of a full turn count as close. The input must be finite, since the loops would never
// end on infinity; Update tests for that first.
float WrapAngle(float difference)
{
    constexpr float kPi = 3.14159265f;
    while (difference > kPi)
        difference -= 2.0f * kPi;
    while (difference <= -kPi)
        difference += 2.0f * kPi;
    return difference;
}

RenderTexture* MakeImposterTexture(int width, bool mipMaps)
{
    auto* texture = static_cast<RenderTexture*>(
        Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemBaseObject)(kMemBaseObject)));
    texture->Reset();
    texture->SetWidth(width);
    texture->SetHeight(TreeImposter::kHeight);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipMaps);
    texture->SetSRGBReadWrite(false);
    texture->SetHideFlags(kTreeHideFlags);
    texture->SetName("Tree Imposter Texture");
    return texture;
}

// Turns a node into a leaf or hands its instances to two children, recursively. Bounds are set on
// inner nodes too, and they cover the trees' whole boxes, while the split below looks only at the
// points where the trees stand.
void SplitTreeBillboardNode(TreeBillboardNode& node, const TreeDatabase& database, const Vector3f& position,
                            const Vector3f& size, size_t maxPerLeaf)
{
    node.bounds = MinMaxAABB();
    for (const int32_t tree : node.instances)
    {
        const AABB box = TreeWorldBox(database, static_cast<size_t>(tree), position, size);
        node.bounds.Encapsulate(box.GetMin());
        node.bounds.Encapsulate(box.GetMax());
    }
    // An empty node gets a box of no size at the terrain's position in place of inverted bounds.
    if (node.instances.empty())
        node.bounds = MinMaxAABB(position, position);
    if (node.instances.size() <= maxPerLeaf)
        return;
    MinMaxAABB points;
    const auto& trees = database.m_Instances;
    for (const int32_t tree : node.instances)
        points.Encapsulate(Scale(trees[static_cast<size_t>(tree)].position, size) + position);
    const float hx = (points.m_Max.x - points.m_Min.x) / 2.0f;
    const float hz = (points.m_Max.z - points.m_Min.z) / 2.0f;
    std::vector<int32_t> left;
    std::vector<int32_t> right;
    if (std::fabs(hx) <= 1e-6f && std::fabs(hz) <= 1e-6f)
    {
        // All at one point: no plane parts them. Only a leaf beyond what 16-bit indices reach is cut, in index
        // order, so that every batch mesh can be indexed.
        if (node.instances.size() <= kMaxTreesPerBillboardMesh)
            return;
        // With an odd count the right half gets the extra tree: 5 trees become 2 and 3.
        const size_t half = node.instances.size() / 2;
        left.assign(node.instances.begin(), node.instances.begin() + static_cast<std::ptrdiff_t>(half));
        right.assign(node.instances.begin() + static_cast<std::ptrdiff_t>(half), node.instances.end());
        node.splitPlane = Plane();
        // A zero normal and distance give 0 for any point, so this plane puts no camera on a side.
        node.splitPlane.m_Normal = Vector3f(0.0f, 0.0f, 0.0f);
        node.splitPlane.m_Distance = 0.0f;
        // Both halves keep the one point and are cut again while too large.
        maxPerLeaf = kMaxTreesPerBillboardMesh;
    }
    else
    {
        // The split runs across the longer horizontal side. Height plays no part, and equal sides
        // are split along z.
        const Vector3f normal = hx > hz ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, 1.0f);
        const Vector3f centre = (points.m_Min + points.m_Max) * 0.5f;
        node.splitPlane.m_Normal = normal;
        // The plane passes through the middle of the points. For trees from x 0 to 100 the
        // distance is -50: a tree at 70 gives 20 and goes left, one at 50 gives 0 and goes right.
        node.splitPlane.m_Distance = -Dot(normal, centre);
        for (const int32_t tree : node.instances)
        {
            const Vector3f p = Scale(trees[static_cast<size_t>(tree)].position, size) + position;
            (Dot(normal, p) + node.splitPlane.m_Distance > 0.0f ? left : right).push_back(tree);
        }
        // If rounding puts all trees on one side, a split would gain nothing. The node's own list
        // is still untouched here, so it simply stays a leaf.
        if (left.empty() || right.empty())
            return;
    }
    // Only leaves keep instances, so the list is released once both halves have been copied out of
    // it.
    node.instances.clear();
    node.instances.shrink_to_fit();
    node.left = std::make_unique<TreeBillboardNode>();
    node.right = std::make_unique<TreeBillboardNode>();
    node.left->instances = std::move(left);
    node.right->instances = std::move(right);
    SplitTreeBillboardNode(*node.left, database, position, size, maxPerLeaf);
    SplitTreeBillboardNode(*node.right, database, position, size, maxPerLeaf);
}

ColorRGBA32 BillboardColor(const TreeInstance& tree, bool linear)
{
    float c[4];
    const uint8_t* color = &tree.color.r;
    const uint8_t* light = &tree.lightmapColor.r;
    for (int i = 0; i < 4; ++i)
    {
        c[i] = (color[i] / 255.0f) * (light[i] / 255.0f);
        if (linear && i < 3)
            c[i] = GammaToLinearSpace(c[i]);
    }
    return ColorRGBA32(ColorRGBAf(c[0], c[1], c[2], c[3]));
}
} // namespace

// The node owns its batch mesh, which is an engine object and needs an explicit destroy. The
// children go through their unique pointers.
TreeBillboardNode::~TreeBillboardNode()
{
    if (mesh != nullptr)
        DestroyAndFreeObject(mesh);
}

// Divides the atlas width among the prototypes in proportion to their weights and returns the
// width in pixels. Each area holds the left edge, bottom, width and height as fractions of the
// texture. Without weights the width is 1 and no areas are made.
int TreeImposter::LayoutAtlas(const std::vector<float>& weights, std::vector<Vector4f>& areas)
{
    float total = 0.0f;
    // One extra pixel is counted for each prototype, so the columns together take up slightly less
    // than the full width.
    for (const float g : weights)
        total += g + 1.0f;
    const int c = static_cast<int>(total + 0.5f);
    int d = 1;
    while (d < c)
        d *= 2;
    // Picks the nearer power of two, the larger on a tie. A sum of 202 lies between 128 and 256,
    // 74 above the one and 54 below the other, and gives 256; a sum of 142 gives 128.
    int width = c - d / 2 < d - c ? d / 2 : d;
    width = std::min(std::max(width, 1), kMaxWidth);
    const float texel = 1.0f / static_cast<float>(width);
    areas.clear();
    float x = 0.0f;
    for (const float g : weights)
    {
        // Each area is drawn in by one texel on both sides, so that filtering at its edge does not
        // pick up the neighbouring tree.
        areas.emplace_back(x + texel, 0.0f, g / total - 2.0f * texel, 1.0f);
        x += g / total;
    }
    return width;
}

TreeImposter::TreeImposter(const TreeDatabase& database) : m_Database(database)
{
    // No finite angle matches infinity, so the first Update is certain to render.
    m_LastAngles[0] = m_LastAngles[1] = std::numeric_limits<float>::infinity();
    std::vector<float> weights;
    for (const TreeDatabase::Prototype& record : database.GetPrototypeRecords())
    {
        // Prototypes that are not mesh trees get a column as well, with an aspect of 1, because
        // the areas are looked up by prototype index and may not have gaps.
        const float aspect = record.kind == TreeDatabase::Prototype::kMeshTree ? record.treeAspectRatio : 1.0f;
        weights.push_back(static_cast<float>(kHeight) * std::min(aspect, 1.0f));
    }
    m_Width = LayoutAtlas(weights, m_Areas);
    // Both textures have the same layout, so the areas fit either. The plain one serves while the
    // camera turns, the one with mip maps once the view has come to rest.
    m_Textures[0] = MakeImposterTexture(m_Width, false);
    m_Textures[1] = MakeImposterTexture(m_Width, true);
}

TreeImposter::~TreeImposter()
{
    for (RenderTexture*& texture : m_Textures)
    {
        if (texture != nullptr)
            DestroyAndFreeObject(texture);
        texture = nullptr;
    }
}

// Returns true when the texture to sample from has changed. Drawing again into the same texture
// returns false, as does a view that has not moved.
bool TreeImposter::Update(const Camera& camera)
{
    bool switched = false;
    // After enough updates without movement the texture with mip maps takes over. It does not hold
    // the present view yet, so the angle test is skipped and the prototypes are drawn into it.
    if (m_StableFrames >= kStableUpdates && !m_UseMipTexture)
    {
        m_UseMipTexture = true;
        switched = true;
    }
    const Transform* transform = camera.GetGameObject().QueryTransform();
    const Vector3f angles =
        transform != nullptr ? QuaternionToEuler(transform->GetRotation(), 4) : Vector3f(0.0f, 0.0f, 0.0f);
    if (!switched)
    {
        // The limit is 0.1 degrees, in radians, for pitch and yaw. A texture that is not created,
        // or whose contents were never drawn, is rendered whatever the angles.
        const bool finite = std::isfinite(m_LastAngles[0]) && std::isfinite(m_LastAngles[1]);
        if (GetCurrentTexture()->IsCreated() && finite &&
            std::fabs(WrapAngle(angles.x - m_LastAngles[0])) < 0.0017453292f &&
            std::fabs(WrapAngle(angles.y - m_LastAngles[1])) < 0.0017453292f)
        {
            // The stored angles are left alone here. A slow drift is therefore measured from the
            // last rendering and triggers a new one once it adds up to the limit.
            ++m_StableFrames;
            return false;
        }
        m_StableFrames = 0;
        // The camera has moved, so rendering goes back to the texture without mip maps.
        if (m_UseMipTexture)
        {
            m_UseMipTexture = false;
            switched = true;
        }
    }
    // The angles have to be stored before RenderPrototypes runs, because it takes its camera
    // rotation from them.
    m_LastAngles[0] = angles.x;
    m_LastAngles[1] = angles.y;
    // The imposter camera looks from these angles: its world-to-camera matrix orients the billboards.
    Matrix4x4f rotation;
    // Roll is left out, so the imposters stay upright in the atlas when the camera tilts sideways.
    QuaternionToMatrix(EulerToQuaternion(Vector3f(angles.x, angles.y, 0.0f), 4), rotation);
    m_ViewMatrix = rotation;
    // The transpose of a pure rotation is its inverse, which turns camera-to-world into
    // world-to-camera.
    m_ViewMatrix.Transpose();
    RenderPrototypes();
    return switched;
}

// Draws each prototype's mesh into its own column with an orthographic camera. It changes the
// active target, viewport and matrices of the device, so it saves them first and puts them back at
// the end.
void TreeImposter::RenderPrototypes()
{
    if (!IsGfxDeviceCreated() || gShaderPassContext == nullptr)
        return;
    RenderTexture* target = GetCurrentTexture();
    if (target == nullptr || (!target->IsCreated() && !target->Create()))
        return;
    GfxDevice& device = GetGfxDevice();
    RenderTexture* previous = RenderTexture::GetActive();
    const RectInt previousViewport = device.GetViewport();
    const Matrix4x4f previousView = device.GetViewMatrix();
    const Matrix4x4f previousProjection = device.GetProjectionMatrix();
    const Matrix4x4f previousWorld = device.GetWorldMatrix();
    RenderTexture::SetActive(target);
    device.SetViewport(RectInt{0, 0, m_Width, kHeight});
    // Alpha is zero, so whatever no tree covers stays transparent on the billboard.
    const ColorRGBAf background(0.2f, 0.2f, 0.2f, 0.0f);
    device.Clear(7, &background, 1.0f, 0);
    const Quaternionf rotation = EulerToQuaternion(Vector3f(m_LastAngles[0], m_LastAngles[1], 0.0f), 4);
    const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) |
                                  (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0) |
                                  (1u << kVertexChannelTexCoord1) | (1u << kVertexChannelTangent)};
    const auto& records = m_Database.GetPrototypeRecords();
    for (size_t i = 0; i < records.size() && i < m_Areas.size(); ++i)
    {
        const TreeDatabase::Prototype& p = records[i];
        Mesh* mesh = p.mesh.Resolve();
        // A prototype without materials or mesh leaves its column at the background; the columns
        // of the others do not shift.
        if (p.billboardMaterials.empty() || mesh == nullptr)
            continue;
        const float H = p.treeHeight;
        const float Wt = p.treeWidth;
        // The camera backs away from the tree's vertical centre along its own view axis.
        const Vector3f position = Vector3f(0.0f, p.treeVisibleHeight - H / 2.0f, 0.0f) +
                                  RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, -2.0f * (H + Wt)));
        Matrix4x4f cameraToWorld;
        cameraToWorld.SetTRS(position, rotation, Vector3f(1.0f, 1.0f, 1.0f));
        Matrix4x4f view;
        // View space looks along negative z, so z is flipped after the inverse of the camera's
        // placement.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f worldToCamera;
        if (!cameraToWorld.InvertAffine(worldToCamera))
            continue;
        view *= worldToCamera;
        const float aspect = std::min(p.treeAspectRatio, 1.0f);
        // The view's half height is half the larger of height and width, and the eye stands midway
        // between the near and far planes. With a height of 10, a width of 6 and an aspect of 0.6,
        // the view is 10 high and 6 wide, the eye 32 away and the far plane at 64.
        const float size = std::max(H, Wt) / 2.0f;
        Matrix4x4f projection;
        projection.SetOrtho(-size * aspect, size * aspect, -size, size, 0.01f, 4.0f * (H + Wt));
        const Vector4f& area = m_Areas[i];
        // A very narrow column still gets one pixel, since a viewport without width would draw
        // nothing.
        device.SetViewport(RectInt{static_cast<int>(area.x * static_cast<float>(m_Width)), 0,
                                   std::max(1, static_cast<int>(area.z * static_cast<float>(m_Width))), kHeight});
        device.SetViewMatrix(view);
        device.SetProjectionMatrix(projection);
        // Material k draws submesh k, so a material that is skipped must not move the numbers of
        // those after it.
        for (size_t k = 0; k < p.billboardMaterials.size(); ++k)
        {
            Material* material = p.billboardMaterials[k];
            const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
            if (form == nullptr)
                continue;
            const int subShader = shader->GetActiveSubShaderIndex();
            if (subShader < 0 || static_cast<size_t>(subShader) >= form->subShaders.size())
                continue;
            const ShaderLab::SubShader& passes = *form->subShaders[static_cast<size_t>(subShader)];
            for (int pass = 0; pass < passes.passCount; ++pass)
            {
                // The colour passes a forward camera draws; shadow, deferred, meta and added-light passes are not.
                const int32_t mode = passes.GetPass(pass)->lightMode;
                if (mode != ShaderLab::kLightModeAlways && mode != ShaderLab::kLightModeForwardBase &&
                    mode != ShaderLab::kLightModeVertex && mode != ShaderLab::kLightModeVertexLM)
                    continue;
                if (material->SetPass(pass, *gShaderPassContext, subShader) == nullptr)
                    continue;
                Graphics::DrawMeshNow(channels, *mesh, Matrix4x4f::identity, static_cast<int>(k));
            }
        }
    }
    RenderTexture::SetActive(previous);
    device.SetViewport(previousViewport);
    device.SetViewMatrix(previousView);
    device.SetProjectionMatrix(previousProjection);
    device.SetWorldMatrix(previousWorld);
}

// Derives two factors from the camera's pitch. At 60 degrees pitchTerm is 1 - 0.5 = 0.5, t is 20 /
// 50 = 0.4 and squash is 0.352. Up to 40 degrees squash stays at its floor of 0.1, and at 90 it
// reaches 1.
void TreeImposter::GetSquash(float& pitchTerm, float& squash) const
{
    float a = m_LastAngles[0] * 57.29578f;
    // Before the first Update the angles are infinite, and the pitch counts as level.
    if (!std::isfinite(a))
        a = 0.0f;
    // Looking upwards can arrive as an angle just below a full turn: 350 becomes -10, whose
    // absolute value is then compared with the 40 degrees.
    if (a > 90.0f)
        a -= 360.0f;
    pitchTerm = 1.0f - std::cos(a / 57.29578f);
    float s = 0.0f;
    if (std::fabs(a) >= 40.0f)
    {
        const float t = std::clamp((std::fabs(a) - 40.0f) / 50.0f, 0.0f, 1.0f);
        s = 3.0f * t * t - 2.0f * t * t * t;
    }
    squash = std::max(s, 0.1f);
}

// Tree positions are fractions of the terrain's size: 0.5 on a terrain 200 wide that starts at 10
// stands at 110. The instance's prototype index is not checked here, so callers must pass only
// instances with a valid one.
AABB TreeWorldBox(const TreeDatabase& database, size_t index, const Vector3f& terrainPosition,
                  const Vector3f& terrainSize)
{
    const TreeInstance& tree = database.m_Instances[index];
    const AABB& bounds = database.GetPrototypeRecords()[static_cast<size_t>(tree.index)].bounds;
    const Vector3f P = Scale(tree.position, terrainSize) + terrainPosition;
    const Vector3f widths(tree.widthScale, tree.heightScale, tree.widthScale);
    return AABB(P + Scale(bounds.m_Center, widths), Scale(bounds.m_Extent, widths));
}

std::unique_ptr<TreeBillboardNode> BuildTreeBillboardTree(const TreeDatabase& database, const Vector3f& terrainPosition,
                                                          const Vector3f& terrainSize, size_t maxPerLeaf)
{
    auto root = std::make_unique<TreeBillboardNode>();
    const auto& records = database.GetPrototypeRecords();
    for (size_t i = 0; i < database.m_Instances.size(); ++i)
    {
        // Lists only mesh trees with a valid prototype. The nodes hold indices into the database's
        // instances, not copies, so the tree has to be built again when those are reordered or
        // removed.
        const int32_t prototype = database.m_Instances[i].index;
        if (prototype >= 0 && static_cast<size_t>(prototype) < records.size() &&
            records[static_cast<size_t>(prototype)].kind == TreeDatabase::Prototype::kMeshTree)
            root->instances.push_back(static_cast<int32_t>(i));
    }
    // Null means that there is nothing to draw as billboards, so callers have to test for it.
    if (root->instances.empty())
        return nullptr;
    SplitTreeBillboardNode(*root, database, terrainPosition, terrainSize, maxPerLeaf);
    return root;
}

// Numbers the nine fields around and over the box as seen from above: the column from x, the row
// from falling z. A point inside gives 1 + 3 = 4, one beyond the largest x and below the smallest
// z gives 2 + 6 = 8. A point exactly on the upper edge counts as inside, one on the lower edge as
// outside.
int TreeBillboardSector(const MinMaxAABB& bounds, const Vector3f& K)
{
    const int column = K.x > bounds.m_Max.x ? 2 : (K.x > bounds.m_Min.x ? 1 : 0);
    const int row = K.z > bounds.m_Max.z ? 0 : (K.z > bounds.m_Min.z ? 3 : 6);
    return column + row;
}

// Writes four vertices for each tree, in the order of the list. The renderer must have its
// database and imposter, and the listed instances must have valid prototype indices.
void FillTreeBillboardMesh(TreeRenderer& renderer, Mesh& mesh, const std::vector<int32_t>& trees, bool withIndices)
{
    const TreeDatabase& database = *renderer.GetDatabase();
    const auto& records = database.GetPrototypeRecords();
    const std::vector<Vector4f>& areas = renderer.GetImposter()->GetAreas();
    const bool linear = GetActiveColorSpace() == 1;
    const size_t count = trees.size() * 4;
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<Vector2f> uv0(count);
    std::vector<Vector2f> uv1(count);
    MinMaxAABB bounds;
    for (size_t k = 0; k < trees.size(); ++k)
    {
        const TreeInstance& tree = database.m_Instances[static_cast<size_t>(trees[k])];
        const TreeDatabase::Prototype& p = records[static_cast<size_t>(tree.index)];
        const Vector4f& a = areas[static_cast<size_t>(tree.index)];
        const Vector3f P = Scale(tree.position, renderer.GetTerrainSize()) + renderer.GetTerrainPosition();
        const float sw = tree.widthScale * p.scale.x;
        const float sh = tree.heightScale * p.scale.y;
        const float H = p.treeHeight;
        const float V = p.treeVisibleHeight;
        const float Wt = p.treeWidth;
        // The atlas shows a square side of m, the larger of height and width, so a tree wider than
        // tall has an empty band above and below. With H 4 and Wt 10, m is 10 and pad is 3.
        const float m = std::max(H, Wt);
        const float pad = (m - H) / 2.0f;
        const ColorRGBA32 color = BillboardColor(tree, linear);
        const size_t v = k * 4;
        for (size_t i = 0; i < 4; ++i)
        {
            // All four vertices lie on the tree's base point. The corners differ only in their
            // texture coordinates, which carry the offsets that spread the quad.
            positions[v + i] = P;
            colors[v + i] = color;
        }
        // Only the first component is a place in the atlas. The second is half the drawn size,
        // scaled by the tree's width.
        uv0[v + 0] = Vector2f(a.x, -0.5f * sw * m);
        uv0[v + 1] = Vector2f(a.x + a.z, -0.5f * sw * m);
        uv0[v + 2] = Vector2f(a.x, 0.5f * sw * m);
        uv0[v + 3] = Vector2f(a.x + a.z, 0.5f * sw * m);
        // Offsets across and up from the base point. H - V is the part of the tree below that
        // point; with H 4, V 3 and pad 3 the quad runs from -4 to 6 before scaling, which is the
        // full m of 10.
        uv1[v + 0] = Vector2f(-0.5f * sw * Wt, -sh * (H - V + pad));
        uv1[v + 1] = Vector2f(0.5f * sw * Wt, -sh * (H - V + pad));
        uv1[v + 2] = Vector2f(-0.5f * sw * Wt, sh * (V + pad));
        uv1[v + 3] = Vector2f(0.5f * sw * Wt, sh * (V + pad));
        // The bounds are gathered from the trees' real extents, because the coinciding vertices
        // would give each tree a box of no size.
        const Vector3f centre(P.x, P.y + sh * (V - H / 2.0f), P.z);
        const Vector3f half(0.5f * sw * Wt, 0.5f * sh * H, 0.5f * sw * Wt);
        bounds.Encapsulate(centre - half);
        bounds.Encapsulate(centre + half);
    }
    const uint32_t vertices = static_cast<uint32_t>(count);
    mesh.SetVertices(positions.data(), vertices);
    mesh.SetColors32(reinterpret_cast<const uint8_t*>(colors.data()), vertices);
    mesh.SetUv(0, &uv0.data()->x, 2, vertices);
    mesh.SetUv(1, &uv1.data()->x, 2, vertices);
    // Without trees the gathered bounds are still inverted, so a zero box is set in their place.
    mesh.SetBounds(trees.empty() ? AABB::zero
                                 : AABB((bounds.m_Min + bounds.m_Max) * 0.5f, (bounds.m_Max - bounds.m_Min) * 0.5f));
    // The triangles depend only on the number of trees, so a refill with the same count can do
    // without them.
    if (withIndices)
        renderer.WriteBillboardTriangles(mesh, trees.size());
}
