// Emission from meshes: points picked on a mesh's triangles by placement mode, directions along the surface
// normal, colours from the vertices, and what a missing, changed or unusable mesh leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Shaders/Material.h"

namespace particletests
{
namespace
{
constexpr uint32_t kMeshParticles = 2000;

class ParticleMeshShapeTest : public ParticleWorldTest
{
protected:
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroyAndFreeObject(mesh);
        ParticleWorldTest::TearDown();
    }

    // Triangles of `indices` over `positions`, all facing +z, in one sub-mesh per index list.
    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<std::vector<uint16_t>>& subMeshes,
                   int topology = kPrimitiveTriangles)
    {
        auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        m_Meshes.push_back(mesh);
        const auto count = static_cast<uint32_t>(positions.size());
        EXPECT_TRUE(mesh->SetVertices(positions.data(), count));
        const std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 0.0f, 1.0f));
        mesh->SetNormals(normals.data(), count);
        mesh->SetSubMeshCount(static_cast<uint32_t>(subMeshes.size()), false);
        for (uint32_t s = 0; s < subMeshes.size(); ++s)
            EXPECT_TRUE(mesh->SetIndices16(subMeshes[s].data(), static_cast<uint32_t>(subMeshes[s].size()), s, topology,
                                           false));
        return *mesh;
    }

    void DestroyMesh(Mesh& mesh)
    {
        std::erase(m_Meshes, &mesh);
        DestroyAndFreeObject(&mesh);
    }

    // A local-space system emitting from `mesh` at start speed 2 (0 keeps the sampled points in place).
    ParticleSystem& MakeMeshSystem(Mesh* mesh, int32_t placement, float speed = 0.0f)
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().maxNumParticles = static_cast<int32_t>(kMeshParticles);
        system.GetInitialModule().startSpeed.SetConstant(speed);
        system.GetEmissionModule().enabled = false;
        ShapeModule& shape = system.GetShapeModule();
        shape.type = ShapeModule::kMeshShape;
        shape.placementMode = placement;
        shape.mesh = PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0);
        return system;
    }

    // One emission the way an update makes it: prepared on the main thread, emitted, finished.
    static void EmitAll(ParticleSystem& system)
    {
        system.ClearParticles();
        system.PrepareUpdate(0.0f);
        system.Emit(0, kMeshParticles, 0.0f, 0.0f, 0.0f);
        system.FinishUpdate();
        ASSERT_EQ(system.GetParticleCount(), kMeshParticles);
    }

    static Vector3f Position(const ParticleStore& store, size_t i)
    {
        return Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]);
    }
    static Vector3f Velocity(const ParticleStore& store, size_t i)
    {
        return Vector3f(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
    }

    struct SkinnedQuad
    {
        Mesh* mesh;
        Transform* root;
        Transform* lifted;
        SkinnedMeshRenderer* renderer;
    };

    // A unit quad of two triangles, each on a bone of its own (bind poses at the origin), drawn by a skinned
    // renderer at (3, 0, 0) whose second bone is 5 along z.
    SkinnedQuad MakeSkinnedQuad()
    {
        Mesh& quad = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3, 4, 5}});
        std::vector<BoneInfluence> skin(6);
        for (int v = 0; v < 6; ++v)
        {
            skin[size_t(v)].weight[0] = 1.0f;
            skin[size_t(v)].boneIndex[0] = v < 3 ? 0 : 1;
        }
        EXPECT_TRUE(quad.SetSkin(skin.data(), 6));
        quad.RecalculateBounds();
        const Matrix4x4f bindPoses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
        quad.SetBindPoses(bindPoses, 2);
        Transform& root = *MakeObject("Skinned").QueryTransform();
        root.SetPosition(Vector3f(3, 0, 0));
        Transform& still = *MakeObject("Still").QueryTransform();
        Transform& lifted = *MakeObject("Lifted").QueryTransform();
        EXPECT_TRUE(still.SetParent(&root, kLocalPositionStays));
        EXPECT_TRUE(lifted.SetParent(&root, kLocalPositionStays));
        still.SetLocalPosition(Vector3f::zero);
        lifted.SetLocalPosition(Vector3f(0, 0, 5));
        EngineString error;
        auto* renderer = static_cast<SkinnedMeshRenderer*>(
            AddComponentInternal(root.GetGameObject(), TypeOf::SkinnedMeshRenderer.persistentTypeID, &error));
        EXPECT_NE(renderer, nullptr) << error.c_str();
        renderer->SetMeshID(quad.GetInstanceID());
        renderer->SetBones({still.GetInstanceID(), lifted.GetInstanceID()});
        renderer->SetQuality(1);
        return {&quad, &root, &lifted, renderer};
    }

    std::vector<Mesh*> m_Meshes;
};

// A big square (two triangles, area 8 each) at x in [0, 4] and a tiny triangle (area 0.005) far off at x 100.
const std::vector<Vector3f> kSquareAndSpeck = {{0, 0, 0},   {4, 0, 0},      {4, 4, 0},     {0, 4, 0},
                                               {100, 0, 0}, {100.1f, 0, 0}, {100, 0.1f, 0}};
const std::vector<uint16_t> kSquareAndSpeckTriangles = {0, 1, 2, 0, 2, 3, 4, 5, 6};

bool OnSpeck(const Vector3f& p)
{
    return p.x >= 99.0f;
}

TEST_F(ParticleMeshShapeTest, EachPlacementPutsParticlesWhereItSaysOnTheMesh)
{
    const struct
    {
        int32_t placement;
        const char* name;
    } placements[] = {
        {kMeshPlacementVertex, "vertex"}, {kMeshPlacementEdge, "edge"}, {kMeshPlacementTriangle, "triangle"}};
    Mesh& mesh = MakeMesh(kSquareAndSpeck, {kSquareAndSpeckTriangles});
    for (const auto& placement : placements)
    {
        ParticleSystem& system = MakeMeshSystem(&mesh, placement.placement);
        EmitAll(system);
        const ParticleStore& store = system.GetStore();
        size_t onSpeck = 0;
        for (size_t i = 0; i < kMeshParticles; ++i)
        {
            const Vector3f p = Position(store, i);
            ASSERT_EQ(p.z, 0.0f) << placement.name;
            if (OnSpeck(p))
            {
                ++onSpeck;
                continue;
            }
            ASSERT_TRUE(p.x >= -1e-4f && p.x <= 4.0001f && p.y >= -1e-4f && p.y <= 4.0001f) << placement.name;
            const bool corner = (p.x == 0.0f || p.x == 4.0f) && (p.y == 0.0f || p.y == 4.0f);
            // Both triangles of the square share the diagonal y = x.
            const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
            const bool perimeter =
                near(p.x, 0.0f) || near(p.x, 4.0f) || near(p.y, 0.0f) || near(p.y, 4.0f) || near(p.x, p.y);
            if (placement.placement == kMeshPlacementVertex)
            {
                ASSERT_TRUE(corner) << p.x << " " << p.y;
            }
            else if (placement.placement == kMeshPlacementEdge)
            {
                ASSERT_TRUE(perimeter) << p.x << " " << p.y;
            }
        }
        // Vertex placement weighs triangles equally (a third of the picks land on the speck); the others by area.
        if (placement.placement == kMeshPlacementVertex)
        {
            EXPECT_GT(onSpeck, kMeshParticles / 5) << placement.name;
            EXPECT_LT(onSpeck, kMeshParticles / 2) << placement.name;
        }
        else
            EXPECT_LT(onSpeck, kMeshParticles / 100) << placement.name;
    }
}

TEST_F(ParticleMeshShapeTest, ParticlesFlyAlongTheNormalAtTheStartSpeedScaledAndOffsetAsSet)
{
    Mesh& mesh = MakeMesh(kSquareAndSpeck, {kSquareAndSpeckTriangles});
    ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementTriangle, 2.0f);
    system.GetShapeModule().meshScale = 0.5f;
    system.GetShapeModule().meshNormalOffset = 3.0f;
    EmitAll(system);
    const ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < kMeshParticles; ++i)
    {
        ASSERT_EQ(Velocity(store, i), Vector3f(0.0f, 0.0f, 2.0f));
        ASSERT_EQ(Position(store, i).z, 3.0f);
        ASSERT_LE(Position(store, i).x, 50.1f);
    }
}

TEST_F(ParticleMeshShapeTest, OnlyTheChosenSubMeshEmitsWhenTheMaterialIndexIsUsed)
{
    Mesh& mesh = MakeMesh(kSquareAndSpeck, {{0, 1, 2, 0, 2, 3}, {4, 5, 6}});
    ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementTriangle);
    system.GetShapeModule().useMeshMaterialIndex = true;
    system.GetShapeModule().meshMaterialIndex = 1;
    EmitAll(system);
    for (size_t i = 0; i < kMeshParticles; ++i)
        ASSERT_TRUE(OnSpeck(Position(system.GetStore(), i)));
    EXPECT_EQ(system.GetShapeModule().GetMaterialColors().size(), 1u);
    EXPECT_EQ(system.GetShapeModule().GetTriangles()[0].colorSlot, 0);
}

TEST_F(ParticleMeshShapeTest, VertexColoursTintTheParticlesUnlessMeshColoursAreOff)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    mesh.SetColors32(red, 3);
    for (const int32_t placement : {kMeshPlacementVertex, kMeshPlacementTriangle})
        for (const bool useColors : {true, false})
        {
            ParticleSystem& system = MakeMeshSystem(&mesh, placement);
            system.GetShapeModule().useMeshColors = useColors;
            EmitAll(system);
            const ColorRGBA32 expected = useColors ? ColorRGBA32(255, 0, 0, 255) : ColorRGBA32(255, 255, 255, 255);
            for (size_t i = 0; i < kMeshParticles; ++i)
            {
                const ColorRGBA32 color = ColorRGBA32::FromUInt32(system.GetStore().color[i]);
                // The three corner weights are cut to bytes: each may lose a unit.
                ASSERT_LE(std::abs(int(color.r) - int(expected.r)), 3) << placement << useColors;
                ASSERT_LE(std::abs(int(color.g) - int(expected.g)), 3) << placement << useColors;
                ASSERT_LE(std::abs(int(color.a) - int(expected.a)), 3) << placement << useColors;
            }
        }
}

// Without a usable mesh the new particles keep what the initial module gave them: the emitter's position and
// its +z direction.
TEST_F(ParticleMeshShapeTest, AMissingOrUnusableMeshLeavesTheStartValues)
{
    Mesh& lines = MakeMesh(kSquareAndSpeck, {{0, 1, 2, 3}}, kPrimitiveLines);
    for (Mesh* mesh : {static_cast<Mesh*>(nullptr), &lines})
    {
        ParticleSystem& system = MakeMeshSystem(mesh, kMeshPlacementTriangle, 2.0f);
        EmitAll(system);
        for (size_t i = 0; i < kMeshParticles; ++i)
        {
            ASSERT_EQ(Position(system.GetStore(), i), Vector3f::zero);
            ASSERT_EQ(Velocity(system.GetStore(), i), Vector3f(0.0f, 0.0f, 2.0f));
        }
        EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), nullptr);
    }
}

TEST_F(ParticleMeshShapeTest, AChangedMeshIsSampledAfreshAndADestroyedOneIsLetGo)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementVertex);
    EmitAll(system);
    EXPECT_LE(Position(system.GetStore(), 0).x, 1.0f);

    const std::vector<Vector3f> moved = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}};
    ASSERT_TRUE(mesh.SetVertices(moved.data(), 3));
    EmitAll(system);
    for (size_t i = 0; i < kMeshParticles; ++i)
        ASSERT_GE(Position(system.GetStore(), i).x, 10.0f);
    // The table follows the areas of the moved vertices.
    EXPECT_FLOAT_EQ(system.GetShapeModule().GetTotalArea(), 0.5f);

    DestroyMesh(mesh);
    EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), nullptr);
    EmitAll(system);
    EXPECT_EQ(Position(system.GetStore(), 0), Vector3f::zero);
}

// A played system emits from its mesh frame after frame through the update jobs.
TEST_F(ParticleMeshShapeTest, APlayingSystemEmitsFromItsMeshThroughTheUpdate)
{
    Mesh& mesh = MakeMesh({{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, {{0, 1, 2}});
    ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementTriangle);
    system.GetEmissionModule().enabled = true;
    system.GetEmissionModule().rateOverTime.SetConstant(100.0f);
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.1f);
    ASSERT_GT(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), &mesh);
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
    {
        const Vector3f p = Position(system.GetStore(), i);
        ASSERT_TRUE(p.x >= 4.999f && p.y >= 4.999f && p.x + p.y <= 11.001f) << p.x << " " << p.y;
    }
}

// Area-weighted picks put each triangle's share of the area on it: a triangle of area 3 and one of area 1, far apart,
// take three quarters and one quarter of 10,000 particles, within 3 % of the particles.
TEST_F(ParticleMeshShapeTest, AreaWeightedPicksPutEachTrianglesShareOfTheAreaOnIt)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {50, 0, 0}, {51, 0, 0}, {50, 2, 0}}, {{0, 1, 2, 3, 4, 5}});
    constexpr uint32_t kCount = 10000;
    for (const int32_t placement : {kMeshPlacementTriangle, kMeshPlacementEdge})
    {
        ParticleSystem& system = MakeMeshSystem(&mesh, placement);
        system.GetInitialModule().maxNumParticles = int32_t(kCount);
        system.PrepareUpdate(0.0f);
        system.Emit(0, kCount, 0.0f, 0.0f, 0.0f);
        system.FinishUpdate();
        ASSERT_EQ(system.GetParticleCount(), kCount);
        size_t onSmall = 0;
        for (size_t i = 0; i < kCount; ++i)
            onSmall += Position(system.GetStore(), i).x >= 49.0f ? 1 : 0;
        EXPECT_NEAR(double(onSmall), 0.25 * kCount, 0.03 * kCount) << placement;
    }
}

// What the mesh shapes do where the sampling leaves a choice open.
TEST_F(ParticleMeshShapeTest, PositionsStoredOtherwiseAMeshWithoutSubMeshesAndUnsetSlotsHaveTheirOwnAnswers)
{
    // Positions not stored as three floats: the mesh counts as none.
    Mesh& halves = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    halves.AddChannelWithFormat(kVertexChannelPosition, kElementFloat16, 4);
    ASSERT_EQ(halves.GetVertexData().GetChannel(kVertexChannelPosition).format, kElementFloat16);
    ParticleSystem& fromHalves = MakeMeshSystem(&halves, kMeshPlacementTriangle, 2.0f);
    EmitAll(fromHalves);
    EXPECT_EQ(fromHalves.GetShapeModule().GetSourceMesh(), nullptr);
    EXPECT_EQ(Position(fromHalves.GetStore(), 0), Vector3f::zero);
    EXPECT_EQ(Velocity(fromHalves.GetStore(), 0), Vector3f(0.0f, 0.0f, 2.0f));

    // No sub-mesh: no first box to take, so the local box is empty, and no triangle.
    Mesh& bare = MakeMesh({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {});
    ASSERT_EQ(bare.GetSubMeshCount(), 0u);
    ParticleSystem& fromBare = MakeMeshSystem(&bare, kMeshPlacementTriangle);
    fromBare.GetShapeModule().ResolveMesh();
    EXPECT_EQ(fromBare.GetShapeModule().GetLocalBounds().m_Center, Vector3f::zero);
    EXPECT_EQ(fromBare.GetShapeModule().GetLocalBounds().m_Extent, Vector3f::zero);
    EXPECT_TRUE(fromBare.GetShapeModule().GetTriangles().empty());

    // A renderer's material with neither colour property leaves its slot white; one with "_Color" tints its slot.
    Mesh& twoParts = MakeMesh(kSquareAndSpeck, {{0, 1, 2, 0, 2, 3}, {4, 5, 6}});
    GameObject& drawn = MakeObject("Drawn");
    EngineString error;
    auto* renderer =
        static_cast<MeshRenderer*>(AddComponentInternal(drawn, TypeOf::MeshRenderer.persistentTypeID, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    renderer->SetSharedMeshID(twoParts.GetInstanceID());
    Material* plain = Material::CreateMaterial(nullptr, 0);
    Material* tinted = Material::CreateMaterial(nullptr, 0);
    tinted->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(plain->GetInstanceID(), 0);
    renderer->SetMaterial(tinted->GetInstanceID(), 1);
    ParticleSystem& fromRenderer = MakeMeshSystem(nullptr, kMeshPlacementTriangle);
    fromRenderer.GetShapeModule().type = ShapeModule::kMeshRendererShape;
    fromRenderer.GetShapeModule().meshRenderer = PPtr<MeshRenderer>(renderer->GetInstanceID());
    EmitAll(fromRenderer);
    const dynamic_array<ColorRGBA32>& slots = fromRenderer.GetShapeModule().GetMaterialColors();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(slots[1], ColorRGBA32(255, 0, 0, 255));
    DestroyAndFreeObject(plain);
    DestroyAndFreeObject(tinted);
}

// The skinned quad: the particles of a played frame are born on the posed triangles, in the renderer's space, and
// follow the bone when it moves again.
TEST_F(ParticleMeshShapeTest, ASkinnedRenderersParticlesAreBornOnItsPosedTriangles)
{
    const SkinnedQuad skinned = MakeSkinnedQuad();
    Mesh& quad = *skinned.mesh;
    Transform& root = *skinned.root;
    Transform& lifted = *skinned.lifted;
    SkinnedMeshRenderer* renderer = skinned.renderer;

    ParticleSystem& system = MakeMeshSystem(nullptr, kMeshPlacementTriangle);
    system.GetShapeModule().type = ShapeModule::kSkinnedMeshRendererShape;
    system.GetShapeModule().skinnedMeshRenderer = PPtr<SkinnedMeshRenderer>(renderer->GetInstanceID());
    system.GetEmissionModule().enabled = true;
    system.GetEmissionModule().rateOverTime.SetConstant(4000.0f);
    system.GetInitialModule().startLifetime.SetConstant(100.0f);
    system.GetInitialModule().maxNumParticles = 100000;
    for (const float lift : {5.0f, -2.0f})
    {
        lifted.SetLocalPosition(Vector3f(0, 0, lift));
        const size_t first = system.GetParticleCount();
        RunFrame(0.1f);
        const ParticleStore& store = system.GetStore();
        ASSERT_GT(system.GetParticleCount(), first + 200);
        size_t onLifted = 0;
        for (size_t i = first; i < system.GetParticleCount(); ++i)
        {
            const Vector3f p = Position(store, i);
            ASSERT_TRUE(p.x >= -1e-4f && p.x <= 1.0001f && p.y >= -1e-4f && p.y <= 1.0001f) << p.x << " " << p.y;
            if (std::fabs(p.z - lift) < 1e-3f)
            {
                ++onLifted;
                ASSERT_GE(p.y, p.x - 1e-3f);
            }
            else
            {
                ASSERT_NEAR(p.z, 0.0f, 1e-3f);
                ASSERT_LE(p.y, p.x + 1e-3f);
            }
        }
        const size_t born = system.GetParticleCount() - first;
        EXPECT_GT(onLifted, born / 3) << lift;
        EXPECT_LT(onLifted, born * 2 / 3) << lift;
    }
    // The emission box is the mesh's.
    EXPECT_EQ(system.GetShapeModule().GetLocalBounds().m_Extent, quad.GetBounds().m_Extent);
    EXPECT_EQ(system.GetShapeModule().GetLocalBounds().m_Center, quad.GetBounds().m_Center);
    // The renderer gone, the shape has no mesh and the system keeps emitting at its own place.
    DestroyGameObjectHierarchy(root.GetGameObject());
    RunFrame(0.1f);
    EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), nullptr);
}

TEST_F(ParticleMeshShapeTest, TheEmissionBoundsAreTheMeshBox)
{
    Mesh& mesh = MakeMesh(kSquareAndSpeck, {kSquareAndSpeckTriangles});
    mesh.RecalculateBounds();
    ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementTriangle);
    system.GetShapeModule().ResolveMesh();
    Vector3f min;
    Vector3f max;
    float distances[2] = {0.0f, 0.0f};
    system.GetShapeModule().GetEmissionBounds(min, max, Vector3f::one, distances);
    EXPECT_NEAR(min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(max.x, 100.1f, 1e-3f);
    EXPECT_NEAR(max.y, 4.0f, 1e-4f);
}
} // namespace
} // namespace particletests

namespace particletests
{
namespace
{
// The renderer shape samples the mesh its renderer draws, and follows the renderer to a new mesh at the next
// update.
TEST_F(ParticleMeshShapeTest, TheRendererShapeFollowsTheMeshItsRendererDraws)
{
    Mesh& first = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    Mesh& second = MakeMesh({{20, 0, 0}, {21, 0, 0}, {20, 1, 0}}, {{0, 1, 2}});
    GameObject& drawn = MakeObject("Drawn");
    EngineString error;
    auto* renderer =
        static_cast<MeshRenderer*>(AddComponentInternal(drawn, TypeOf::MeshRenderer.persistentTypeID, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    renderer->SetSharedMeshID(first.GetInstanceID());

    ParticleSystem& system = MakeMeshSystem(nullptr, kMeshPlacementTriangle);
    system.GetShapeModule().type = ShapeModule::kMeshRendererShape;
    system.GetShapeModule().meshRenderer = PPtr<MeshRenderer>(renderer->GetInstanceID());
    EmitAll(system);
    EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), &first);
    for (size_t i = 0; i < kMeshParticles; ++i)
        ASSERT_LE(Position(system.GetStore(), i).x, 1.0001f);

    renderer->SetSharedMeshID(second.GetInstanceID());
    EmitAll(system);
    EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), &second);
    for (size_t i = 0; i < kMeshParticles; ++i)
        ASSERT_GE(Position(system.GetStore(), i).x, 19.999f);
    // Without materials every colour slot is white: the start colour stays.
    EXPECT_EQ(ColorRGBA32::FromUInt32(system.GetStore().color[0]), ColorRGBA32(255, 255, 255, 255));
}
} // namespace
} // namespace particletests

namespace particletests
{
namespace
{
bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Meshes a file or a script can hand over. Particles land only on finite triangles of the mesh, in its plane;
// a mesh without a triangle leaves the start values.
TEST_F(ParticleMeshShapeTest, OddMeshesPlaceParticlesOnlyOnTheirFiniteTriangles)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 200 by 200 vertices: 79,202 triangles of area 0.5, 237,606 indices.
    std::vector<Vector3f> grid;
    std::vector<uint16_t> gridTriangles;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            grid.emplace_back(float(x), float(y), 0.0f);
    for (int y = 0; y < 199; ++y)
        for (int x = 0; x < 199; ++x)
        {
            const auto v = static_cast<uint16_t>(y * 200 + x);
            for (const int corner : {0, 1, 201, 0, 201, 200})
                gridTriangles.push_back(static_cast<uint16_t>(v + corner));
        }
    const std::vector<Vector3f> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const struct
    {
        const char* name;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> triangles;
        int nanNormal; // the vertex whose normal is not a number, or -1
        float extent;  // the corners' largest coordinate; 0: no triangle, the start values stay
    } cases[] = {
        {"no triangles", square, {}, -1, 0.0f},
        {"zero-area triangles only", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 3, 0}}, {0, 1, 2, 3, 3, 3}, -1, 3.0f},
        {"a corner not a number", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {nan, 0, 0}}, {0, 1, 2, 0, 1, 3}, -1, 4.0f},
        {"a normal not a number", square, {0, 1, 2, 0, 2, 3}, 2, 4.0f},
        {"over 65,536 indices", grid, gridTriangles, -1, 199.0f},
    };
    for (const auto& odd : cases)
    {
        Mesh& mesh = MakeMesh(odd.positions, {odd.triangles});
        if (odd.nanNormal >= 0)
        {
            std::vector<Vector3f> normals(odd.positions.size(), Vector3f(0.0f, 0.0f, 1.0f));
            normals[size_t(odd.nanNormal)] = Vector3f(nan, nan, nan);
            mesh.SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
        }
        for (const int32_t placement : {kMeshPlacementVertex, kMeshPlacementEdge, kMeshPlacementTriangle})
        {
            ParticleSystem& system = MakeMeshSystem(&mesh, placement, 2.0f);
            EmitAll(system);
            const ParticleStore& store = system.GetStore();
            for (size_t i = 0; i < kMeshParticles; ++i)
            {
                const Vector3f p = Position(store, i);
                ASSERT_TRUE(IsFinite(p) && IsFinite(Velocity(store, i))) << odd.name << " placement " << placement;
                ASSERT_TRUE(p.x >= -1e-3f && p.x <= odd.extent + 1e-3f && p.y >= -1e-3f && p.y <= odd.extent + 1e-3f &&
                            p.z == 0.0f)
                    << odd.name << " placement " << placement << ": " << p.x << " " << p.y << " " << p.z;
            }
        }
    }
}

// The chosen sub-mesh is one the mesh does not have when the table is rebuilt: animated out of range (the
// bound value is stored unclamped) or cut from the mesh. The change notice rebuilds an empty table, and the
// new particles keep their start values.
TEST_F(ParticleMeshShapeTest, AChosenSubMeshTheMeshNoLongerHasEmitsNothing)
{
    const struct
    {
        const char* name;
        int32_t chosen;
        uint32_t subMeshesLeft;
    } cases[] = {{"animated below zero", -2, 2}, {"animated past the end", 5, 2}, {"cut from the mesh", 1, 1}};
    for (const auto& gone : cases)
    {
        Mesh& mesh = MakeMesh(kSquareAndSpeck, {{0, 1, 2, 0, 2, 3}, {4, 5, 6}});
        ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementTriangle);
        system.GetShapeModule().useMeshMaterialIndex = true;
        system.GetShapeModule().meshMaterialIndex = 1;
        EmitAll(system);
        ASSERT_TRUE(OnSpeck(Position(system.GetStore(), 0))) << gone.name;

        system.GetShapeModule().meshMaterialIndex = gone.chosen;
        mesh.SetSubMeshCount(gone.subMeshesLeft, false);
        ASSERT_TRUE(mesh.SetVertices(kSquareAndSpeck.data(), static_cast<uint32_t>(kSquareAndSpeck.size())));
        EXPECT_TRUE(system.GetShapeModule().GetTriangles().empty()) << gone.name;
        EmitAll(system);
        for (size_t i = 0; i < kMeshParticles; ++i)
            ASSERT_EQ(Position(system.GetStore(), i), Vector3f::zero) << gone.name;
    }
}

// An empty sub-mesh (made by raising the sub-mesh count and never filled) adds no triangle, wherever it lies
// in the index buffer, and the other sub-meshes still emit.
TEST_F(ParticleMeshShapeTest, AnEmptySubMeshAddsNoTriangleAndKeepsTheOthers)
{
    const std::vector<uint16_t> square = {0, 1, 2, 0, 2, 3};
    for (const auto& subMeshes :
         {std::vector<std::vector<uint16_t>>{square, {}}, std::vector<std::vector<uint16_t>>{{}, square}})
    {
        Mesh& mesh = MakeMesh(kSquareAndSpeck, subMeshes);
        ParticleSystem& system = MakeMeshSystem(&mesh, kMeshPlacementTriangle);
        EmitAll(system);
        EXPECT_EQ(system.GetShapeModule().GetSourceMesh(), &mesh);
        EXPECT_EQ(system.GetShapeModule().GetTriangles().size(), 2u);
        EXPECT_EQ(system.GetShapeModule().GetMaterialColors().size(), 2u);
        for (size_t i = 0; i < kMeshParticles; ++i)
        {
            const Vector3f p = Position(system.GetStore(), i);
            ASSERT_TRUE(p.x >= -1e-4f && p.x <= 4.0001f && p.y >= -1e-4f && p.y <= 4.0001f) << p.x << " " << p.y;
        }
    }
}

// A system written and read into a new one (a save and a load) finds its mesh again on awake.
TEST_F(ParticleMeshShapeTest, AWrittenMeshShapeReadBackEmitsFromTheSameMesh)
{
    Mesh& mesh = MakeMesh(kSquareAndSpeck, {kSquareAndSpeckTriangles});
    ParticleSystem& written = MakeMeshSystem(&mesh, kMeshPlacementEdge);
    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, WriteObjectBytes(written));
    read.AwakeFromLoad(0);
    EXPECT_EQ(read.GetShapeModule().type, ShapeModule::kMeshShape);
    EXPECT_EQ(read.GetShapeModule().placementMode, kMeshPlacementEdge);
    EXPECT_EQ(read.GetShapeModule().GetSourceMesh(), &mesh);
    EXPECT_EQ(read.GetShapeModule().GetTriangles().size(), 3u);
    EXPECT_FLOAT_EQ(read.GetShapeModule().GetTotalArea(), 16.005f);
}

// What a script does to a mesh shape's sources while the update jobs run on workers (between the begin and
// the end hook): the jobs finish first or read the data they were given, and the next frames emit from what
// is left.
class ParticleMeshShapeWorkerTest : public ParticleMeshShapeTest, public testing::WithParamInterface<int>
{
};

TEST_P(ParticleMeshShapeWorkerTest, SourcesChangedOrDestroyedMidUpdateAreSafe)
{
    enum Action
    {
        kMoveVertices,
        kDestroyMesh,
        kDestroyRenderer,
        kWriteSystem,
        kDestroySystem,
    };
    const struct
    {
        const char* name;
        Action action;
    } actions[] = {{"vertices moved", kMoveVertices},
                   {"mesh destroyed", kDestroyMesh},
                   {"renderer destroyed", kDestroyRenderer},
                   {"system written", kWriteSystem},
                   {"system destroyed", kDestroySystem}};
    CreateWorkerJobQueue("Particle Jobs", "Particle Worker", GetParam());
    const std::vector<Vector3f> moved = {{10, 10, 0}, {14, 10, 0}, {14, 14, 0}, {10, 14, 0}};
    for (const auto& step : actions)
    {
        Mesh& mesh = MakeMesh({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2, 0, 2, 3}});
        GameObject& drawn = MakeObject("Drawn");
        EngineString error;
        auto* renderer =
            static_cast<MeshRenderer*>(AddComponentInternal(drawn, TypeOf::MeshRenderer.persistentTypeID, &error));
        ASSERT_NE(renderer, nullptr) << error.c_str();
        renderer->SetSharedMeshID(mesh.GetInstanceID());
        // Several systems, so that jobs are still running when the script acts.
        std::vector<ParticleSystem*> systems;
        for (int s = 0; s < 6; ++s)
        {
            ParticleSystem& system = MakeMeshSystem(&mesh, s % 3);
            system.GetEmissionModule().enabled = true;
            system.GetEmissionModule().rateOverTime.SetConstant(3000.0f);
            system.GetInitialModule().maxNumParticles = 20000;
            system.GetInitialModule().startLifetime.SetConstant(100.0f);
            if (s % 2 == 1)
            {
                system.GetShapeModule().type = ShapeModule::kMeshRendererShape;
                system.GetShapeModule().meshRenderer = PPtr<MeshRenderer>(renderer->GetInstanceID());
            }
            systems.push_back(&system);
        }
        RunFrame(0.1f);
        ParticleSystem::BeginUpdate(0.1f);
        switch (step.action)
        {
        case kMoveVertices:
            ASSERT_TRUE(mesh.SetVertices(moved.data(), 4));
            break;
        case kDestroyMesh:
            DestroyMesh(mesh);
            break;
        case kDestroyRenderer:
            DestroyGameObjectHierarchy(drawn);
            break;
        case kWriteSystem:
            for (ParticleSystem* system : systems)
                EXPECT_FALSE(WriteObjectBytes(*system).empty());
            break;
        case kDestroySystem:
            DestroyGameObjectHierarchy(systems[0]->GetGameObject());
            systems.erase(systems.begin());
            break;
        }
        ParticleSystem::EndUpdateAll();
        std::vector<size_t> before;
        for (ParticleSystem* system : systems)
            before.push_back(system->GetParticleCount());
        for (int frame = 0; frame < 3; ++frame)
            RunFrame(0.1f);
        for (size_t s = 0; s < systems.size(); ++s)
        {
            ParticleSystem* system = systems[s];
            const ShapeModule& shape = system->GetShapeModule();
            const bool fromRenderer = shape.type == ShapeModule::kMeshRendererShape;
            const bool meshLeft = step.action != kDestroyMesh && !(fromRenderer && step.action == kDestroyRenderer);
            EXPECT_EQ(shape.GetSourceMesh(), meshLeft ? &mesh : nullptr) << step.name;
            const ParticleStore& store = system->GetStore();
            ASSERT_GT(system->GetParticleCount(), before[s]) << step.name;
            for (size_t i = 0; i < system->GetParticleCount(); ++i)
                ASSERT_TRUE(IsFinite(Position(store, i))) << step.name;
            // The newest particle: on the moved square, or at the emitter without a mesh.
            const Vector3f last = Position(store, system->GetParticleCount() - 1);
            if (!meshLeft)
                EXPECT_EQ(last, Vector3f::zero) << step.name;
            else if (step.action == kMoveVertices)
                EXPECT_TRUE(last.x >= 9.999f && last.y >= 9.999f) << step.name << " " << last.x << " " << last.y;
            else
                EXPECT_TRUE(last.x <= 4.001f && last.y <= 4.001f) << step.name << " " << last.x << " " << last.y;
        }
        for (ParticleSystem* system : systems)
            DestroyGameObjectHierarchy(system->GetGameObject());
        if (step.action != kDestroyRenderer)
            DestroyGameObjectHierarchy(drawn);
        if (step.action != kDestroyMesh)
            DestroyMesh(mesh);
    }
    DestroyJobSystem();
}

// Skinned sources changed or destroyed while the update jobs sample their snapshots: the jobs keep the pose they
// were given, and the next frames emit from what is left.
TEST_P(ParticleMeshShapeWorkerTest, SkinnedSourcesChangedOrDestroyedMidUpdateAreSafe)
{
    enum Action
    {
        kMoveBone,
        kDestroyBone,
        kDestroyRenderer,
        kDestroyMesh,
    };
    const struct
    {
        Action action;
        const char* name;
    } actions[] = {{kMoveBone, "bone moved"},
                   {kDestroyBone, "bone destroyed"},
                   {kDestroyRenderer, "renderer destroyed"},
                   {kDestroyMesh, "mesh destroyed"}};
    CreateWorkerJobQueue("Particle Jobs", "Particle Worker", GetParam());
    for (const auto& step : actions)
    {
        const SkinnedQuad skinned = MakeSkinnedQuad();
        std::vector<ParticleSystem*> systems;
        for (int s = 0; s < 6; ++s)
        {
            ParticleSystem& system = MakeMeshSystem(nullptr, s % 3);
            system.GetShapeModule().type = ShapeModule::kSkinnedMeshRendererShape;
            system.GetShapeModule().skinnedMeshRenderer = PPtr<SkinnedMeshRenderer>(skinned.renderer->GetInstanceID());
            system.GetEmissionModule().enabled = true;
            system.GetEmissionModule().rateOverTime.SetConstant(3000.0f);
            system.GetInitialModule().maxNumParticles = 20000;
            system.GetInitialModule().startLifetime.SetConstant(100.0f);
            systems.push_back(&system);
        }
        RunFrame(0.1f);
        ParticleSystem::BeginUpdate(0.1f);
        switch (step.action)
        {
        case kMoveBone:
            skinned.lifted->SetLocalPosition(Vector3f(0, 0, 9));
            break;
        case kDestroyBone:
            DestroyGameObjectHierarchy(skinned.lifted->GetGameObject());
            break;
        case kDestroyRenderer:
            DestroyGameObjectHierarchy(skinned.root->GetGameObject());
            break;
        case kDestroyMesh:
            DestroyMesh(*skinned.mesh);
            break;
        }
        ParticleSystem::EndUpdateAll();
        std::vector<size_t> before;
        for (ParticleSystem* system : systems)
            before.push_back(system->GetParticleCount());
        for (int frame = 0; frame < 3; ++frame)
            RunFrame(0.1f);
        const bool meshLeft = step.action != kDestroyMesh && step.action != kDestroyRenderer;
        for (size_t s = 0; s < systems.size(); ++s)
        {
            const ParticleStore& store = systems[s]->GetStore();
            EXPECT_EQ(systems[s]->GetShapeModule().GetSourceMesh(), meshLeft ? skinned.mesh : nullptr) << step.name;
            ASSERT_GT(systems[s]->GetParticleCount(), before[s]) << step.name;
            for (size_t i = 0; i < systems[s]->GetParticleCount(); ++i)
                ASSERT_TRUE(IsFinite(Position(store, i))) << step.name;
            // The newest particle: on the quad's still triangle or its posed one, or at the emitter without a mesh.
            const Vector3f last = Position(store, systems[s]->GetParticleCount() - 1);
            const float liftedTo = step.action == kMoveBone ? 9.0f : (step.action == kDestroyBone ? 0.0f : 5.0f);
            if (!meshLeft)
                EXPECT_EQ(last, Vector3f::zero) << step.name;
            else
                EXPECT_TRUE(std::fabs(last.z) < 1e-3f || std::fabs(last.z - liftedTo) < 1e-3f)
                    << step.name << " " << last.z;
        }
        for (ParticleSystem* system : systems)
            DestroyGameObjectHierarchy(system->GetGameObject());
        if (step.action != kDestroyRenderer)
            DestroyGameObjectHierarchy(skinned.root->GetGameObject());
        if (step.action != kDestroyMesh)
            DestroyMesh(*skinned.mesh);
    }
    DestroyJobSystem();
}

INSTANTIATE_TEST_SUITE_P(Workers, ParticleMeshShapeWorkerTest, testing::Values(1, 4));
} // namespace
} // namespace particletests
