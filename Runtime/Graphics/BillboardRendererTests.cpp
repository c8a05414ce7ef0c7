/*
 * Checks a billboard asset and its renderer by inspecting the render nodes they fill, without
 * issuing a draw. One test writes an asset to bytes, reads it into a second asset and then feeds
 * that one unusable geometry. The other two let the renderer fill a node in a local queue and look
 * at the reference and the scales it carries. The fixture records created objects by instance ID
 * and destroys them after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Graphics/BillboardRenderer.h"
#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"

namespace
{
struct Geometry
{
    std::vector<Vector4f> rectangles;
    std::vector<Vector2f> outline;
    std::vector<uint16_t> indices;
};

// Height 8 and bottom 1 are fixed here; the width and the outline data vary. The vectors are
// copied because the asset takes dynamic_array.
void SetGeometry(BillboardAsset& asset, float width, const Geometry& geometry)
{
    dynamic_array<Vector4f> rectangles(kMemTest);
    rectangles.assign(geometry.rectangles.data(), geometry.rectangles.data() + geometry.rectangles.size());
    dynamic_array<Vector2f> outline(kMemTest);
    outline.assign(geometry.outline.data(), geometry.outline.data() + geometry.outline.size());
    dynamic_array<uint16_t> indices(kMemTest);
    indices.assign(geometry.indices.data(), geometry.indices.data() + geometry.indices.size());
    asset.SetGeometry(width, 8.0f, 1.0f, rectangles, outline, indices);
}

// Two atlas rectangles make two views; four corners and six indices make two triangles. The
// highest index, 3, is the last valid one for four corners.
const Geometry kQuad{{{0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3}};

class BillboardRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGameObjectClassesInitialized(); }
    void TearDown() override
    {
        // Looks each ID up again instead of keeping pointers, so an object that a test has already
        // destroyed is passed over.
        for (int32_t id : m_Objects)
            if (Object* object = FindObjectInRegistry(id))
            {
                if (object->GetType() == &TypeOf::GameObject)
                    DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
                else
                    DestroyAndFreeObject(object);
            }
    }
    BillboardAsset& MakeAsset()
    {
        auto* asset =
            static_cast<BillboardAsset*>(Object::Produce(&TypeOf::BillboardAsset, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(asset->GetInstanceID());
        return *asset;
    }

    std::vector<int32_t> m_Objects;
};

TEST_F(BillboardRendererTest, TheAssetReadsBackAndRefusesGeometryItCannotDraw)
{
    BillboardAsset& asset = MakeAsset();
    SetGeometry(asset, 6.0f, kQuad);
    asset.SetMaterial(4242);
    BillboardAsset& copy = MakeAsset();
    ReadObjectBytes(copy, WriteObjectBytes(asset));
    copy.AwakeFromLoad(0);
    const BillboardRenderData& data = copy.GetRenderData();
    EXPECT_EQ(6.0f, data.width);
    EXPECT_EQ(8.0f, data.height);
    EXPECT_EQ(1.0f, data.bottom);
    EXPECT_EQ(2u, data.imageTexCoords.size());
    EXPECT_EQ(4u, data.vertices.size());
    EXPECT_EQ(6u, data.indices.size());
    EXPECT_EQ(4242, copy.GetMaterial());

    // The draw reads vertices by index and copies triangles two at a time.
    const Geometry refused[] = {
        {kQuad.rectangles, kQuad.outline, {0, 1, 2, 0, 2, 4}},
        {kQuad.rectangles, kQuad.outline, {0, 1, 2}},
        {{}, kQuad.outline, kQuad.indices},
    };
    // In turn: an index to a fifth corner that does not exist, an odd index count, and no view at
    // all. The copy still holds the valid quad at first, so the first pass also shows that a
    // refusal clears the old outline.
    for (const Geometry& geometry : refused)
    {
        SetGeometry(copy, 6.0f, geometry);
        EXPECT_TRUE(copy.GetRenderData().vertices.empty());
        EXPECT_TRUE(copy.GetRenderData().indices.empty());
        EXPECT_EQ(6.0f, copy.GetRenderData().width) << "the size still bounds it";
    }
}

TEST_F(BillboardRendererTest, ANodeHoldsTheGeometryItWasFilledWithUntilItIsReleased)
{
    GameObject& object = CreateGameObject("Billboard", {"Transform", "BillboardRenderer"});
    m_Objects.push_back(object.GetInstanceID());
    auto& renderer = *static_cast<BillboardRenderer*>(object.QueryComponentByType(&TypeOf::BillboardRenderer));
    RenderNodeQueue queue;
    // Adds a fresh node on each call, so a fill that returns -1 does not reuse an earlier node.
    auto fill = [&]
    {
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        return renderer.FillRenderNode(queue, entry);
    };
    EXPECT_EQ(-1, fill()) << "no asset";
    EXPECT_EQ(Vector3f::zero, renderer.GetLocalAABB().m_Extent);

    BillboardAsset& asset = MakeAsset();
    SetGeometry(asset, 6.0f, kQuad);
    Material* material = Material::CreateMaterial(nullptr, 0);
    m_Objects.push_back(material->GetInstanceID());
    asset.SetMaterial(material->GetInstanceID());
    renderer.SetBillboard(asset.GetInstanceID());
    EXPECT_EQ(Vector3f(0, 5, 0), renderer.GetLocalAABB().m_Center);
    // Bottom 1 plus half of height 8 puts the centre at 5. Half the width, 3, also serves as
    // depth, as the cut-out can face any way around its vertical axis.
    EXPECT_EQ(Vector3f(3, 4, 3), renderer.GetLocalAABB().m_Extent);
    EXPECT_EQ(material->GetInstanceID(), renderer.GetMaterial(0)) << "the asset's material";

    const int index = fill();
    ASSERT_GE(index, 0);
    RenderNode& node = queue.GetNode(index);
    EXPECT_EQ(&BillboardRenderNodeDraw, node.drawCallback);
    EXPECT_EQ(&BillboardRenderNodeRelease, node.cleanupCallback);
    ASSERT_EQ(1, node.materialCount);
    const auto* data = static_cast<const BillboardNodeData*>(node.customData);
    ASSERT_NE(nullptr, data);
    const BillboardRenderData* filled = data->geometry;
    // The node shares the asset's geometry object rather than a copy, so its reference is what
    // keeps the data valid.
    EXPECT_EQ(&asset.GetRenderData(), filled);

    // New geometry, then the asset gone: the queued node still draws what it was given.
    SetGeometry(asset, 2.0f, kQuad);
    // SetGeometry gives the asset a new object instead of writing into the one the node shares.
    EXPECT_NE(filled, &asset.GetRenderData());
    DestroyAndFreeObject(&asset);
    EXPECT_EQ(6.0f, filled->width);
    // The one reference left is the node's, so the geometry is read before the queue is cleared.
    EXPECT_EQ(1, filled->GetRefCount());
    // The renderer still stores the destroyed asset's ID, which no longer resolves.
    EXPECT_EQ(-1, fill());
    queue.Clear();
}
// Drawn alone, a node takes its size from its world matrix; in a batch only its position is placed and the scales
// come from the node: both must give the object's size.
TEST_F(BillboardRendererTest, ANodeCarriesItsObjectsScaleForBatchedDraws)
{
    BillboardAsset& asset = MakeAsset();
    SetGeometry(asset, 6.0f, kQuad);
    // The last scale differs in x and z, which shows that the width follows x.
    for (const Vector3f& scale : {Vector3f(1, 1, 1), Vector3f(2, 3, 2), Vector3f(0.5f, 4, 0.25f)})
    {
        SCOPED_TRACE(scale.x);
        GameObject& object = CreateGameObject("Billboard", {"Transform", "BillboardRenderer"});
        m_Objects.push_back(object.GetInstanceID());
        object.QueryTransform()->SetLocalScale(scale);
        auto& renderer = *static_cast<BillboardRenderer*>(object.QueryComponentByType(&TypeOf::BillboardRenderer));
        renderer.SetBillboard(asset.GetInstanceID());
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        const int index = renderer.FillRenderNode(queue, entry);
        ASSERT_GE(index, 0);
        const RenderNode& node = queue.GetNode(index);
        ASSERT_EQ(scale.x, Magnitude(node.worldMatrix.GetAxisX())) << "the node's matrix holds the object's scale";
        const auto& data = *static_cast<const BillboardNodeData*>(node.customData);
        // These are scales, not sizes: for (2, 3, 2) the node holds 2 and 3, not 12 and 24. The 6
        // by 8 size stays in the shared geometry.
        EXPECT_FLOAT_EQ(scale.x, data.width);
        EXPECT_FLOAT_EQ(scale.y, data.height);
        queue.Clear();
    }
}
} // namespace
