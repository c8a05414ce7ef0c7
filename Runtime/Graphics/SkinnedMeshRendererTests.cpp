/*
 * Checks skinning snapshots against moves worked out by hand. The fixture builds a small rig of
 * one renderer, three bones and a three-vertex mesh; each test changes a setting, takes a snapshot
 * and evaluates single vertices on the calling thread. Tests free the snapshots they take, and a
 * test that destroys the mesh must null the fixture's pointer so that TearDown does not destroy it
 * again.
 */
#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformTestSupport.h"

namespace
{
BoneInfluence Influence(float w0, float w1, float w2, int32_t b0, int32_t b1, int32_t b2)
{
    BoneInfluence influence;
    influence.weight[0] = w0;
    influence.weight[1] = w1;
    influence.weight[2] = w2;
    influence.boneIndex[0] = b0;
    influence.boneIndex[1] = b1;
    influence.boneIndex[2] = b2;
    return influence;
}

Matrix4x4f Translation(const Vector3f& t)
{
    Matrix4x4f m;
    m.SetTranslate(t);
    return m;
}

// The tolerance absorbs float rounding, as in the weights of one and two thirds; `what` names the
// failing vertex or normal.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

// Three bones under a renderer at (10, 0, 0): bone b sits at renderer-local (0, 0, b + 1) now and was bound at mesh
// point (b, 0, 0), so it carries its vertices by (-b, 0, b + 1) in the renderer's space.
class SkinnedMeshRendererTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        InitializeMeshRendererClassesForTests();
        Transform& root = Make("Skinned");
        // The offset makes the snapshot's base matrix matter: without WorldToRenderer, posed
        // points would come out 10 too far along x.
        root.SetPosition(Vector3f(10, 0, 0));
        EngineString error;
        renderer = static_cast<SkinnedMeshRenderer*>(
            AddComponentInternal(root.GetGameObject(), TypeOf::SkinnedMeshRenderer.persistentTypeID, &error));
        ASSERT_NE(renderer, nullptr) << error.c_str();
        std::vector<int32_t> boneIDs;
        for (int b = 0; b < 3; ++b)
        {
            Transform& bone = Make("Bone", &root);
            bone.SetLocalPosition(Vector3f(0, 0, float(b + 1)));
            bones.push_back(&bone);
            boneIDs.push_back(bone.GetInstanceID());
        }
        renderer->SetBones(boneIDs);
        mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh->SetVertices(positions, 3);
        mesh->SetNormals(normals, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh->SetIndices(indices, 3, 0, kPrimitiveTriangles, true);
        // Vertex 0 is shared by all three bones, so its result depends on the quality; vertices 1
        // and 2 follow bone 1 and bone 2 alone.
        const BoneInfluence skin[3] = {Influence(0.5f, 0.25f, 0.25f, 0, 1, 2), Influence(1, 0, 0, 1, 0, 0),
                                       Influence(1, 0, 0, 2, 0, 0)};
        EXPECT_TRUE(mesh->SetSkin(skin, 3));
        // Each bind pose is the inverse of where the bone was bound. Bone 1 takes mesh point (1,
        // 0, 0) to its own origin, and its current place then puts it at (0, 0, 2).
        const Matrix4x4f bindPoses[3] = {Translation({0, 0, 0}), Translation({-1, 0, 0}), Translation({-2, 0, 0})};
        mesh->SetBindPoses(bindPoses, 3);
        renderer->SetMeshID(mesh->GetInstanceID());
    }

    void TearDown() override
    {
        // The mesh is not part of any GameObject, so the fixture destroys it itself, unless a test
        // already has.
        if (mesh != nullptr)
            DestroyAndFreeObject(mesh);
        TransformTestBase::TearDown();
    }

    // Cancels the renderer's own place in the world: bone 0 at world (10, 0, 1) becomes (0, 0, 1).
    Matrix4x4f WorldToRenderer() const
    {
        Matrix4x4f inverse;
        EXPECT_TRUE(renderer->GetTransformForBatching().GetLocalToWorldMatrix().InvertAffine(inverse));
        return inverse;
    }

    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    std::vector<Transform*> bones;
};

TEST_F(SkinnedMeshRendererTest, ASnapshotPosesTheSkinWithTheInfluencesItsQualityAllows)
{
    // The move of bone b is (-b, 0, b + 1), its bind pose followed by its current place.
    const Vector3f moves[3] = {{0, 0, 1}, {-1, 0, 2}, {-2, 0, 3}};
    // Quality 1 ignores the weights and follows bone 0. Quality 2 rescales 0.5 and 0.25 to 2/3 and
    // 1/3, giving (-1/3, 0, 4/3). Quality 4 uses all three bones, giving (-0.75, 0, 1.75).
    const struct
    {
        int32_t quality;
        Vector3f vertex0;
    } cases[] = {
        {1, moves[0]},
        {2, moves[0] * (2.0f / 3.0f) + moves[1] * (1.0f / 3.0f)},
        {4, moves[0] * 0.5f + moves[1] * 0.25f + moves[2] * 0.25f},
    };
    for (const auto& c : cases)
    {
        renderer->SetQuality(c.quality);
        SkinningSnapshot* snapshot = renderer->CreateSkinningSnapshot(WorldToRenderer());
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->bonesPerVertex, c.quality);
        ASSERT_EQ(snapshot->bones.size(), 3u);
        // Vertex 0 lies at the mesh origin, so its skinned position is the blended move itself.
        Vector3f position(0, 0, 0);
        Vector3f normal(0, 0, 1);
        snapshot->SkinVertex(0, position, normal);
        ExpectNear(c.vertex0, position, "vertex 0");
        // Normals turn with the bones but do not move.
        ExpectNear(Vector3f(0, 0, 1), normal, "normal");
        // Vertex 1 has one bone at full weight, so it lands on (0, 0, 2) at every quality.
        position = Vector3f(1, 0, 0);
        snapshot->SkinVertex(1, position, normal);
        ExpectNear(Vector3f(1, 0, 0) + moves[1], position, "vertex 1");
        SkinningSnapshot::Free(snapshot);
    }
}

TEST_F(SkinnedMeshRendererTest, QualityZeroTakesTheCurrentQualityLevel)
{
    // The settings object lives on this stack frame, so the previous manager must be back in the
    // table before the test returns.
    Object* previous = GetManagerByIndex(ManagerContext::kQualitySettings);
    QualitySettings settings(kMemTest);
    settings.Reset();
    SetManagerByIndex(ManagerContext::kQualitySettings, &settings);
    renderer->SetQuality(0);
    for (const int32_t level : {1, 2, 4})
    {
        settings.GetCurrent().blendWeights = level;
        EXPECT_EQ(renderer->GetBonesPerVertex(), level);
    }
    // The renderer's own quality wins over the level, which the loop left at 4.
    renderer->SetQuality(2);
    EXPECT_EQ(renderer->GetBonesPerVertex(), 2);
    SetManagerByIndex(ManagerContext::kQualitySettings, previous);
}

TEST_F(SkinnedMeshRendererTest, TrailingNegligibleWeightsAreDroppedAndTheRestBlendTheShapes)
{
    // One channel whose single frame (full weight 100) moves vertex 2 by (0, 0, 4) and turns its normal.
    BlendShapeData shapes;
    MeshBlendShapeChannel channel;
    channel.name = "Lift";
    channel.frameCount = 1;
    // Two channels share the one frame, so a weight in either slot lifts the same vertex.
    shapes.channels.push_back(channel);
    shapes.channels.push_back(channel);
    MeshBlendShape frame;
    frame.vertexCount = 1;
    frame.hasNormals = true;
    shapes.shapes.push_back(frame);
    BlendShapeVertex entry;
    entry.index = 2;
    entry.vertex = Vector3f(0, 0, 4);
    entry.normal = Vector3f(1, 0, 0);
    shapes.vertices.push_back(entry);
    shapes.fullWeights.push_back(100.0f);
    mesh->SetBlendShapeData(shapes);

    // The lift is weight / 100 × 4: 50 gives 2, and 25 in the second channel gives 1. The leading
    // zero before 25 must be kept, or the weight would move to the first channel. A weight of
    // exactly 0.0001 is still dropped.
    const struct
    {
        std::vector<float> weights;
        size_t kept;
        float lift;
    } cases[] = {
        {{50.0f, 0.0f, 0.00005f}, 1, 2.0f},
        {{0.0f, 0.0001f}, 0, 0.0f},
        {{}, 0, 0.0f},
        {{0.0f, 25.0f}, 2, 1.0f},
    };
    for (const auto& c : cases)
    {
        renderer->SetBlendShapeWeights(c.weights);
        SkinningSnapshot* snapshot = renderer->CreateSkinningSnapshot(Matrix4x4f::identity);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->blendShapeWeights.size(), c.kept);
        // Vertex 2 fills the last two of the four slots, to show that a vertex asked for twice is
        // moved in both.
        const uint32_t vertices[4] = {0, 1, 2, 2};
        float positions[12] = {};
        float normals[12] = {};
        snapshot->ApplyBlendShapes(vertices, positions, normals);
        // Components are grouped by axis, so z starts at 8 and slots 2 and 3 are the two copies of
        // vertex 2. Slot 0 holds vertex 0, which the shape does not touch.
        EXPECT_FLOAT_EQ(positions[8 + 2], c.lift) << c.weights.size();
        EXPECT_FLOAT_EQ(positions[8 + 3], c.lift);
        EXPECT_FLOAT_EQ(positions[8 + 0], 0.0f);
        // Index 2 is the x of the third normal. The frame adds 1 there for every 4 of lift, so a
        // lift of 2 gives 0.5.
        EXPECT_FLOAT_EQ(normals[2], c.lift / 4.0f);
        SkinningSnapshot::Free(snapshot);
    }
}

TEST_F(SkinnedMeshRendererTest, ASnapshotOutlivesItsMeshAndNoMeshGivesNone)
{
    renderer->SetQuality(4);
    SkinningSnapshot* snapshot = renderer->CreateSkinningSnapshot(WorldToRenderer());
    ASSERT_NE(snapshot, nullptr);
    // A job still reading the pose when the mesh goes keeps its skin.
    DestroyAndFreeObject(mesh);
    // Keeps TearDown from destroying the mesh a second time.
    mesh = nullptr;
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    Vector3f position(0, 1, 0);
    Vector3f normal(0, 0, 1);
    snapshot->SkinVertex(2, position, normal);
    // Bone 2 moves (0, 1, 0) by (-2, 0, 3), read from the skin that the snapshot's reference keeps
    // alive.
    ExpectNear(Vector3f(-2, 1, 3), position, "vertex 2");
    SkinningSnapshot::Free(snapshot);
    SkinningSnapshot::Free(nullptr);
    EXPECT_EQ(renderer->CreateSkinningSnapshot(Matrix4x4f::identity), nullptr);
}

TEST_F(SkinnedMeshRendererTest, MissingBonesAndBonesPastTheListStayInTheirBindPose)
{
    // Only the first bone listed: the others answer with their bind poses alone, and a skin index past the bones
    // moves nothing.
    renderer->SetBones({bones[0]->GetInstanceID()});
    renderer->SetQuality(1);
    SkinningSnapshot* snapshot = renderer->CreateSkinningSnapshot(Matrix4x4f::identity);
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->bones.size(), 3u);
    // With an identity base and an identity bone, only the bind pose is left in the product.
    EXPECT_EQ(snapshot->bones[1].GetPosition(), Vector3f(-1, 0, 0));
    // Cutting the list to one bone leaves vertex 1's bone index 1 out of range. Its only influence
    // is skipped, so the position becomes zero instead of staying at (1, 0, 0).
    snapshot->bones.resize_uninitialized(1);
    Vector3f position(1, 0, 0);
    Vector3f normal(0, 0, 1);
    snapshot->SkinVertex(1, position, normal);
    EXPECT_EQ(position, Vector3f::zero);
    SkinningSnapshot::Free(snapshot);
}

TEST_F(SkinnedMeshRendererTest, TheRootIsTheLiveRootBoneElseTheRenderersOwnTransform)
{
    EXPECT_EQ(&renderer->GetRootTransform(), &renderer->GetTransformForBatching());
    renderer->SetRootBone(bones[2]->GetInstanceID());
    EXPECT_EQ(&renderer->GetRootTransform(), bones[2]);
    // The renderer still stores the bone's ID, which now resolves to nothing. The fixture's
    // bones[2] pointer must not be followed after this.
    DestroyGameObjectHierarchy(bones[2]->GetGameObject());
    EXPECT_EQ(&renderer->GetRootTransform(), &renderer->GetTransformForBatching());
    // Nothing draws a skinned mesh yet: it never joins the scene.
    EXPECT_EQ(renderer->GetSceneHandle(), -1);
}

TEST_F(SkinnedMeshRendererTest, EverySettingSurvivesAStreamRoundTrip)
{
    renderer->SetQuality(2);
    renderer->SetRootBone(bones[1]->GetInstanceID());
    renderer->SetBlendShapeWeights({0.25f, 75.0f});
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(*renderer);
    // This renderer is never added to a GameObject; a snapshot relative to identity does not need
    // its own transform.
    auto* read = static_cast<SkinnedMeshRenderer*>(
        Object::AssignNewInstanceID(VANTO_NEW(SkinnedMeshRenderer, kMemTest)(kMemTest)));
    ReadObjectBytes(*read, bytes);
    EXPECT_EQ(read->GetQuality(), 2);
    EXPECT_EQ(read->GetMesh(), mesh);
    EXPECT_EQ(read->GetBones(), renderer->GetBones());
    SkinningSnapshot* snapshot = read->CreateSkinningSnapshot(Matrix4x4f::identity);
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->blendShapeWeights.size(), 2u);
    EXPECT_EQ(snapshot->blendShapeWeights[1], 75.0f);
    SkinningSnapshot::Free(snapshot);
    // Writing the copy again compares whole streams, which also covers the root bone that no check
    // above reads.
    const dynamic_array<uint8_t> again = WriteObjectBytes(*read);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    DestroyAndFreeObject(read);
}
} // namespace
