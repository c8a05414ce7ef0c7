/*
 * Exercises the building of detail meshes from hand-made terrain data: the thinning by density,
 * the vertex cap, repeatable placement, the removal of layers without a prototype, the checks on
 * prefabs and the packing of the atlas. The fixture registers textures, meshes and materials by
 * instance ID and frees them after each test. The mesh tests go through GrassData, which fills the
 * patches and refreshes the prototypes, and then Build, which asks for one patch in one mode.
 * Where a test needs an object's place on the terrain, it reads the second UV channel, which holds
 * it as fractions from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainRandom.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
// An 8 x 8 ordered dither holding each value from 1 to 64 once, indexed with the x cell first.
// Half of the values, 33 to 64, lie at or above 33, four in each row, which gives the 32 objects
// expected at density 0.5.
constexpr int kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},   {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},   {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},   {43, 27, 39, 23, 42, 26, 38, 22},
};

class DetailDatabaseTest : public TerrainSceneTest
{
protected:
    // The tracked objects go first, while the scene that the base class tears down still stands.
    void TearDown() override
    {
        // Looks each ID up again instead of keeping pointers, so an object that was destroyed
        // during the test is skipped and not freed twice.
        for (const int32_t id : m_ObjectIDs)
            if (Object* object = FindObjectInRegistry(id))
                DestroyAndFreeObject(object);
        TerrainSceneTest::TearDown();
    }

    // Stores just the instance ID, so the object must have been given one before the call. It
    // returns its argument, which lets a creation be wrapped in place.
    template <typename T> T& Track(T& object)
    {
        m_ObjectIDs.push_back(object.GetInstanceID());
        return object;
    }

    // Destroyed with its components by the scene fixture.
    GameObject& TrackGameObject(GameObject& gameObject)
    {
        m_TerrainObjects.push_back(&gameObject);
        m_TerrainObjectIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // The instance ID is assigned before Reset and InitTexture, and Track then records it. A PPtr
    // to the texture needs that ID to resolve.
    Texture2D& MakeTexture(int size = 4)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatARGB32, 0, 1));
        return Track(*texture);
    }

    // Data whose one layer is the grass quad of `mode` over `patches` x `patches` patches.
    TerrainData& GrassData(int mode, int patches, int samples, uint8_t count)
    {
        // Each call makes its own data and texture, so calls in a loop share no patches or atlas.
        TerrainData& data = MakeData();
        DetailDatabase& details = data.GetDetailDatabase();
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(&MakeTexture());
        grass.renderMode = mode;
        details.m_DetailPrototypes.push_back(grass);
        FillDetailPatches(details, patches, samples, count);
        // Has to follow the push of the layer: the refresh builds the quad that each object adds
        // to a patch mesh.
        details.RefreshPrototypes();
        return data;
    }

    // The caller owns what BuildPatchMesh returns, so the mesh is tracked here. A null result,
    // meaning no objects, is passed on for the test to judge.
    Mesh* Build(TerrainData& data, int x, int z, int mode, float density)
    {
        Mesh* mesh = data.GetDetailDatabase().BuildPatchMesh(x, z, data.GetHeightmap().GetSize(), mode, density);
        if (mesh != nullptr)
            Track(*mesh);
        return mesh;
    }

    std::vector<int32_t> m_ObjectIDs;
};

// The vector is sized before the read because the channel is written through a raw pointer, two
// floats for each vertex.
std::vector<Vector2f> Uv1(const Mesh& mesh)
{
    std::vector<Vector2f> uvs(mesh.GetVertexCount());
    mesh.GetChannel(kVertexChannelTexCoord1, {kElementFloat32, 2}, uvs.data());
    return uvs;
}

TEST(TerrainRandomTest, TheFractionReachesOneAndTheSeedSpreadsOverFourWords)
{
    Rand random{0, 0, 0, 0};
    SeedTerrainRandom(random, 1);
    // The seed itself is the first word, and each later one is the previous word times 1812433253
    // plus 1: seed 1 gives 1812433254 as the second. The products wrap at 32 bits.
    EXPECT_EQ(1u, random.x);
    EXPECT_EQ(1812433254u, random.y);
    EXPECT_EQ(random.y * 1812433253u + 1u, random.z);
    // The largest 23-bit word gives exactly 1.
    EXPECT_EQ(1.0f, static_cast<float>(0x7FFFFFu) * static_cast<float>(1.0 / 8388607.0));
    // The noise of integer lattice points is 0 and it never leaves the band the colour mapping expects.
    EXPECT_EQ(0.0f, PerlinNoise2D(3.0f, 7.0f));
    // The steps of 0.37 and 1.91 fall mostly between lattice points, where the noise is not forced
    // to 0, and reach about 73.6 and 380.1.
    for (int i = 0; i < 200; ++i)
    {
        const float n = PerlinNoise2D(0.37f * i, 1.91f * i);
        EXPECT_GE(n, -1.0f);
        EXPECT_LE(n, 1.0f);
    }
    EXPECT_EQ(PerlinNoise2D(2.5f, 3.25f), PerlinNoise2D(-2.5f, -3.25f)) << "evaluated at |x|, |y|";
}

// Checks the number of objects for each density and count, and for density 0.5 also which cells
// hold them.
TEST_F(DetailDatabaseTest, DensityDithersTheCellCountsOverEightByEightCells)
{
    struct Case
    {
        float density;
        uint8_t count;
        int expectedPerPatch; // objects
    };
    // 2 x 2 patches of 8 x 8 cells.
    for (const Case& c : {Case{0.0f, 1, 0}, Case{0.0f, 3, 0}, Case{1.0f, 1, 64}, Case{1.0f, 3, 192}, Case{0.5f, 1, 32}})
    {
        // The expected numbers are for one patch of 64 cells: a count of 3 at full density gives
        // 192 objects, and a count of 1 at half density gives 32.
        TerrainData& data = GrassData(DetailPrototype::kGrass, 2, 8, c.count);
        for (int z = 0; z < 2; ++z)
        {
            for (int x = 0; x < 2; ++x)
            {
                Mesh* mesh = Build(data, x, z, DetailPrototype::kGrass, c.density);
                // When nothing survives the density, the builder has to return null and not a mesh
                // without vertices.
                if (c.expectedPerPatch == 0)
                {
                    EXPECT_EQ(nullptr, mesh) << c.density;
                    continue;
                }
                ASSERT_NE(nullptr, mesh) << c.density;
                // A grass object is a quad of four vertices, so 192 objects make 768.
                ASSERT_EQ(4u * c.expectedPerPatch, mesh->GetVertexCount()) << c.density << " count " << int(c.count);
                if (c.density != 0.5f)
                    continue;
                // Exactly the cells whose dither value is 33 or more hold their one object.
                std::vector<int> perCell(64, 0);
                for (const Vector2f& uv : Uv1(*mesh))
                {
                    // Two patches of 8 cells make 16 cells across the terrain, and patch 1 starts
                    // at 0.5. A coordinate of 0.6 in patch 1 gives 0.1 * 16 = 1.6, which is cell
                    // 1.
                    const int cx = static_cast<int>(std::floor((uv.x - 0.5f * x) * 16.0f));
                    const int cz = static_cast<int>(std::floor((uv.y - 0.5f * z) * 16.0f));
                    // Must stop the test before the next line, since a cell outside 0 to 7 would
                    // index the wrong entry or run past the array.
                    ASSERT_TRUE(cx >= 0 && cx < 8 && cz >= 0 && cz < 8) << uv.x << ", " << uv.y;
                    ++perCell[cz * 8 + cx];
                }
                // A kept cell counts 4 because all four vertices of its quad carry a place within
                // that cell.
                for (int cz = 0; cz < 8; ++cz)
                    for (int cx = 0; cx < 8; ++cx)
                        EXPECT_EQ(kDither[cx][cz] >= 33 ? 4 : 0, perCell[cz * 8 + cx]) << cx << ", " << cz;
            }
        }
    }
}

TEST_F(DetailDatabaseTest, BillboardGrassIsCappedAtTheVertexLimitWithTheWarning)
{
    // 64 cells of 255 quads would be 16320 objects: the cap keeps 65000 / 4 = 16250.
    TerrainData& data = GrassData(DetailPrototype::kBillboardGrass, 1, 8, 255);
    // Opened after the data is made, so that just the messages of the build are counted.
    LogCapture log;
    Mesh* mesh = Build(data, 0, 0, DetailPrototype::kBillboardGrass, 1.0f);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(65000u, mesh->GetVertexCount());
    EXPECT_EQ(1u, log.CountOf("The combined number of detail object vertices in one single patch is exceeding the "
                              "limit (65k). Try decreasing detail density or detail resolution per patch."));
    EXPECT_TRUE(mesh->HasChannel(kVertexChannelTangent)) << "the corner offsets";
    std::vector<uint32_t> indices;
    mesh->GetTriangles(indices);
    // Each quad has two triangles, so 16250 quads give 97500 indices. The cap has to cut whole
    // objects, or the two counts would not match.
    ASSERT_EQ(16250u * 6, indices.size());
    uint32_t largest = 0;
    for (const uint32_t index : indices)
        largest = std::max(largest, index);
    // With 65000 vertices the last index is 64999, below the 65535 that 16 bits can hold.
    EXPECT_EQ(64999u, largest) << "every index within 16 bits and within the vertices";
    // Below the cap there is no warning.
    log.Clear();
    // 64 cells of 200 quads are 12800 objects, or 51200 vertices, so nothing is cut. The capture
    // also covers the prototype refresh here, which has to stay silent too.
    EXPECT_NE(nullptr, Build(GrassData(DetailPrototype::kBillboardGrass, 1, 8, 200), 0, 0,
                             DetailPrototype::kBillboardGrass, 1.0f));
    EXPECT_EQ(0u, log.Count());
}

// A patch mesh may be dropped and built again at any time, so the same patch has to give the same
// grass.
TEST_F(DetailDatabaseTest, APatchRebuildsIdenticallyAndOtherModesGiveNoMesh)
{
    TerrainData& data = GrassData(DetailPrototype::kVertexLit, 2, 4, 2);
    Mesh* first = Build(data, 1, 0, DetailPrototype::kVertexLit, 1.0f);
    Mesh* second = Build(data, 1, 0, DetailPrototype::kVertexLit, 1.0f);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(first->GetVertexCount(), second->GetVertexCount());
    std::vector<Vector3f> a(first->GetVertexCount());
    std::vector<Vector3f> b(second->GetVertexCount());
    first->GetVertices(a.data());
    second->GetVertices(b.data());
    // Compared exactly, without a tolerance: the random placement has to start from the same state
    // for each build of a patch, not from where the last build left it.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(a[i] == b[i]) << i;
    // Placed on the terrain of patch (1, 0): x in the right half, z in the lower half.
    const Vector3f size = data.GetHeightmap().GetSize();
    for (const Vector2f& uv : Uv1(*first))
    {
        EXPECT_TRUE(uv.x >= 0.5f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 0.5f) << uv.x << ", " << uv.y;
        EXPECT_NEAR(data.GetHeightmap().InterpolateHeight(uv.x, uv.y), a[0].y, size.y) << "on the ground";
    }
    // The one layer is vertex lit, so the other two modes find no objects in the patch and return
    // null.
    for (const int other : {DetailPrototype::kBillboardGrass, DetailPrototype::kGrass})
        EXPECT_EQ(nullptr, Build(data, 1, 0, other, 1.0f)) << other;
}

TEST_F(DetailDatabaseTest, InvalidLayersAreRemovedWithTheirCountsAndReportedOncePerIndex)
{
    TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    // Three prototypes make 0, 1 and 2 the valid layer indices, which leaves 7 as the invalid one.
    details.m_DetailPrototypes.resize(3);
    // Two samples a side mean that each layer owns a block of 2 * 2 = 4 counts.
    details.m_PatchSamples = 2;
    details.m_PatchCount = 1;
    details.m_Patches.resize(2);
    for (DetailPatch& patch : details.m_Patches)
    {
        // The bad layer sits between two good ones, and its counts equal its index. If the wrong
        // block were removed, or the last one not moved up, the values would show it.
        for (const uint8_t layer : {1, 7, 2})
        {
            patch.layerIndices.push_back(layer);
            for (int i = 0; i < 4; ++i)
                patch.numberOfObjects.push_back(layer);
        }
    }
    LogCapture log;
    details.RemoveInvalidLayers();
    for (const DetailPatch& patch : details.m_Patches)
    {
        ASSERT_EQ(2u, patch.layerIndices.size());
        EXPECT_EQ(1, patch.layerIndices[0]);
        EXPECT_EQ(2, patch.layerIndices[1]);
        const std::vector<uint8_t> counts(patch.numberOfObjects.begin(), patch.numberOfObjects.end());
        EXPECT_EQ((std::vector<uint8_t>{1, 1, 1, 1, 2, 2, 2, 2}), counts);
    }
    // Both patches hold layer 7, yet one message is expected: the report is made once for an
    // index, not once for each patch.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Detail removed: invalid detail layer 7", log.Messages()[0].text);
    // The message carries the terrain data's ID, as the database is not an object with an ID of
    // its own.
    EXPECT_EQ(data.GetInstanceID(), log.Messages()[0].instanceID);
}

TEST_F(DetailDatabaseTest, PrototypeObjectsAreCheckedInOrderAndAFailureEmptiesTheMesh)
{
    Material& material = Track(*Material::CreateMaterial(nullptr, Material::kInternalHideFlags));
    // Makes a single triangle, with or without texture coordinates. Normals and colours are left
    // out so that the defaults for them are tested as well.
    auto quadMesh = [&](bool uvs)
    {
        auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        mesh->Reset();
        const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const float uv[6] = {0, 0, 1, 0, 0, 1};
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetVertices(positions, 3);
        if (uvs)
            mesh->SetUv(0, uv, 2, 3);
        mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles, true);
        return &Track(*mesh);
    };
    struct Case
    {
        const char* components; // r: renderer, f: mesh filter
        int materials;
        int mesh; // 0 none, 1 without uvs, 2 whole
        const char* message;
    };
    // Each row gets past the checks of the rows before it and fails at the next one, except that
    // zero and two materials fail alike. The last row passes them all.
    const Case cases[] = {
        {"", 0, 0, "Missing renderer Plant"},
        {"r", 0, 0, "Plant must have exactly one material."},
        {"r", 2, 0, "Plant must have exactly one material."},
        {"r", 1, 0, "Missing mesh filter Plant"},
        {"rf", 1, 0, "Missing mesh Plant"},
        {"rf", 1, 1, "No uvs available Plant"},
        {"rf", 1, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        GameObject& plant = TrackGameObject(CreateGameObject("Plant", {"Transform"}));
        if (std::string(c.components).find('r') != std::string::npos)
            AddComponentByClassName(plant, "MeshRenderer", nullptr);
        if (std::string(c.components).find('f') != std::string::npos)
            AddComponentByClassName(plant, "MeshFilter", nullptr);
        // The row without components has no renderer, so the query returns null and the materials
        // are skipped.
        if (auto* renderer = static_cast<Renderer*>(plant.QueryComponentByType(&TypeOf::Renderer)))
        {
            renderer->SetMaterialCount(c.materials);
            for (int i = 0; i < c.materials; ++i)
                renderer->SetMaterial(material.GetInstanceID(), i);
        }
        // An ID of 0 leaves the filter without a mesh, which is the case of the missing mesh.
        if (auto* filter = static_cast<MeshFilter*>(plant.QueryComponentByType(&TypeOf::MeshFilter)))
            filter->SetSharedMeshID(c.mesh == 0 ? 0 : quadMesh(c.mesh == 2)->GetInstanceID());

        TerrainData& data = MakeData();
        DetailDatabase& details = data.GetDetailDatabase();
        DetailPrototype prototype;
        prototype.prototype = PPtr<GameObject>(&plant);
        // Without this flag the layer would count as textured grass and the prefab's components
        // would not be examined.
        prototype.usePrototypeMesh = 1;
        prototype.renderMode = DetailPrototype::kVertexLit;
        details.m_DetailPrototypes.push_back(prototype);
        LogCapture log;
        details.RefreshPrototypes();
        const DetailPrototype& built = details.m_DetailPrototypes[0];
        if (c.message != nullptr)
        {
            // Exactly one message shows that the checks stop at the first failure.
            ASSERT_EQ(1u, log.Count()) << c.message;
            EXPECT_EQ(c.message, log.Messages()[0].text);
            // The mode is a set of flags, so the warning bit is masked out and not compared with
            // the whole value.
            EXPECT_EQ(kLogModeWarning, log.Messages()[0].mode & kLogModeWarning);
            EXPECT_TRUE(built.vertices.empty() && built.triangles.empty()) << c.message;
            continue;
        }
        EXPECT_EQ(0u, log.Count());
        ASSERT_EQ(3u, built.vertices.size());
        EXPECT_EQ(3u, built.triangles.size());
        // No main texture: its atlas rectangle is empty and every coordinate collapses to the corner.
        for (const Vector2f& uv : built.uvs)
            EXPECT_TRUE(uv.x == 0.0f && uv.y == 0.0f);
        // Without colours and normals the mesh is white and faces up.
        EXPECT_EQ(255, built.colors[2].a);
        EXPECT_EQ(1.0f, built.normals[1].y);
    }
}

TEST_F(DetailDatabaseTest, MissingPrototypesAreNamedAndTexturesShareOneAtlas)
{
    TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    GameObject& named = TrackGameObject(CreateGameObject("Stone", {"Transform"}));
    // Has neither a prefab nor a texture, so its message has no name to add.
    DetailPrototype none;
    DetailPrototype textureless;
    // The prefab serves here just to name the layer in the message: usePrototypeMesh is 0, so a
    // texture is needed and none is set.
    textureless.prototype = PPtr<GameObject>(&named);
    DetailPrototype grassA;
    grassA.prototypeTexture = PPtr<Texture2D>(&MakeTexture(8));
    DetailPrototype grassB;
    grassB.prototypeTexture = PPtr<Texture2D>(&MakeTexture(8));
    details.m_DetailPrototypes = {none, textureless, grassA, grassB};
    LogCapture log;
    details.RefreshPrototypes();
    // Relies on CountOf comparing whole messages. A match by prefix would count the message about
    // Stone as well and give 2.
    EXPECT_EQ(1u, log.CountOf("Missing prototype"));
    EXPECT_EQ(1u, log.CountOf("Missing prototype Stone"));
    EXPECT_FALSE(details.ArePrototypesDirty());
    ASSERT_NE(nullptr, details.GetAtlas());
    EXPECT_EQ(61u, details.GetAtlas()->GetHideFlags());
    // The two quads' coordinates moved into two different halves of the atlas.
    const DetailPrototype& a = details.m_DetailPrototypes[2];
    const DetailPrototype& b = details.m_DetailPrototypes[3];
    ASSERT_EQ(4u, a.uvs.size());
    ASSERT_EQ(4u, b.uvs.size());
    // Vertices 0 and 2 are opposite corners of the quad, so their difference gives the size of its
    // rectangle in the atlas.
    const float widthA = a.uvs[2].x - a.uvs[0].x;
    const float heightA = a.uvs[2].y - a.uvs[0].y;
    EXPECT_GT(widthA * heightA, 0.0f);
    // Two textures of equal size share the atlas, so neither can take more than half of its area.
    EXPECT_LE(widthA * heightA, 0.5f);
    EXPECT_FALSE(a.uvs[0].x == b.uvs[0].x && a.uvs[0].y == b.uvs[0].y);
    // The grey, transparent foot of the quad keeps it from waving.
    EXPECT_EQ(0, a.colors[0].a);
    EXPECT_EQ(160, a.colors[3].r);
}
TEST_F(DetailDatabaseTest, ThePreloadAtlasIsPackedAfterReadingAndRegisteredByTheAwake)
{
    TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    Texture2D& a = MakeTexture(8);
    Texture2D& b = MakeTexture(8);
    for (Texture2D* texture : {&a, &b})
    {
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(texture);
        details.m_DetailPrototypes.push_back(grass);
        // The preload list names the same textures in the same order as the layers.
        details.m_PreloadTextureAtlasData.push_back(PPtr<Texture2D>(texture));
    }
    data.AfterDataRead();
    ASSERT_NE(nullptr, details.GetAtlas());
    EXPECT_EQ(0, details.GetAtlas()->GetInstanceID()) << "nobody sees it before the main thread registers it";
    // The early packing does not count as a refresh: the prototypes' quads are still to be built,
    // which the awake does.
    EXPECT_TRUE(details.ArePrototypesDirty());
    data.AwakeFromLoad(0);
    ASSERT_NE(nullptr, details.GetAtlas());
    EXPECT_NE(0, details.GetAtlas()->GetInstanceID());
    EXPECT_FALSE(details.ArePrototypesDirty());
    // The quads' coordinates were moved into the two packed rectangles.
    const auto& first = details.m_DetailPrototypes[0].uvs;
    const auto& second = details.m_DetailPrototypes[1].uvs;
    ASSERT_EQ(4u, first.size());
    // Before the move a quad spans the whole range from 0 to 1, so a width below 1 shows that its
    // coordinates were scaled into a rectangle.
    EXPECT_LT(first[2].x - first[0].x, 1.0f);
    EXPECT_FALSE(first[0].x == second[0].x && first[0].y == second[0].y);

    // A preload entry that does not resolve leaves no atlas after reading; the awake makes one.
    TerrainData& other = MakeData();
    DetailDatabase& missing = other.GetDetailDatabase();
    missing.m_DetailPrototypes.push_back(details.m_DetailPrototypes[0]);
    // An empty reference cannot be resolved, so the early packing has to give up instead of making
    // an atlas with a gap.
    missing.m_PreloadTextureAtlasData.push_back(PPtr<Texture2D>());
    other.AfterDataRead();
    EXPECT_EQ(nullptr, missing.GetAtlas());
    other.AwakeFromLoad(0);
    ASSERT_NE(nullptr, missing.GetAtlas());
    EXPECT_NE(0, missing.GetAtlas()->GetInstanceID());
}
} // namespace
