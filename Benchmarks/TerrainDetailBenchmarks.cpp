// Building the detail patch meshes of a 64 x 64 patch terrain at density 1 (one waving-grass layer, 8 x 8 cells of
// two objects a patch): the detail database's patch meshes beside the same placement (seeds, random offsets,
// heights, noise colours, instance matrices) written to one flat vertex array in a plain loop.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRandom.h"

namespace
{
// 64 x 64 patches of 8 x 8 cells with 2 objects each: 4,096 patches, 128 objects a patch, 524,288
// objects in all.
constexpr int kPatches = 64;
constexpr int kSamples = 8;
constexpr uint8_t kCount = 2;

// The terrain both cases work on, built before the timed loop starts. It owns the terrain data and
// the grass texture and destroys both.
struct DetailBench
{
    DetailBench()
    {
        EnsureAllTypesInitialized();
        data = static_cast<TerrainData*>(Object::Produce(&TypeOf::TerrainData, 0, kMemDefault, kCreateObjectDefault));
        Heightmap& heightmap = data->GetHeightmap();
        // Levels and scale are set before CheckConsistency, and the loops below rely on the width,
        // height and sample array as they stand after it.
        heightmap.m_Levels = 5;
        heightmap.m_Scale = Vector3f(2.0f, 600.0f, 2.0f);
        heightmap.CheckConsistency();
        // Samples are stored x-major, at x * m_Height + z. The values stay between 8000 and 24000,
        // well inside int16_t. The patch data is recomputed afterwards because it is derived from
        // these heights.
        for (int x = 0; x < heightmap.m_Width; ++x)
            for (int z = 0; z < heightmap.m_Height; ++z)
                heightmap.m_Heights[static_cast<size_t>(x) * heightmap.m_Height + z] =
                    static_cast<int16_t>(16000.0 + 8000.0 * std::sin(x * 0.05) * std::cos(z * 0.03));
        heightmap.RecomputePatchData(0, 0, heightmap.m_Width, heightmap.m_Height);
        texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
        texture->Reset();
        texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
        DetailDatabase& details = data->GetDetailDatabase();
        // Only the texture and render mode are set. Sizes, colours, noise spread and corner
        // vertices keep the values the prototype starts with, and the plain loop reads them from
        // the same prototype.
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(texture);
        grass.renderMode = DetailPrototype::kGrass;
        details.m_DetailPrototypes.push_back(grass);
        details.m_PatchCount = kPatches;
        details.m_PatchSamples = kSamples;
        // The patch array has to match the two counts set above: 64 * 64 = 4,096 entries. Each
        // patch lists layer 0 and holds 64 cell counts of 2 for it.
        details.m_Patches.assign(size_t(kPatches) * kPatches, DetailPatch());
        for (DetailPatch& patch : details.m_Patches)
        {
            patch.layerIndices.push_back(0);
            patch.numberOfObjects.resize_initialized(size_t(kSamples) * kSamples, kCount);
        }
        // Comes after the prototype has been added, so that the refresh covers it.
        details.RefreshPrototypes();
    }
    ~DetailBench()
    {
        // The terrain data goes first, since its grass prototype refers to the texture.
        DestroyAndFreeObject(data);
        DestroyAndFreeObject(texture);
    }

    TerrainData* data = nullptr;
    Texture2D* texture = nullptr;
};

void TerrainDetailBuildPatchMeshes(benchmark::State& state)
{
    DetailBench bench;
    DetailDatabase& details = bench.data->GetDetailDatabase();
    const Vector3f size = bench.data->GetHeightmap().GetSize();
    for (auto _ : state)
    {
        uint32_t vertices = 0;
        for (int z = 0; z < kPatches; ++z)
            for (int x = 0; x < kPatches; ++x)
            {
                // The caller owns the returned mesh. It is destroyed inside the timed loop, as
                // otherwise 4,096 meshes would pile up in every iteration, so the figure includes
                // the cost of freeing them.
                Mesh* mesh = details.BuildPatchMesh(x, z, size, DetailPrototype::kGrass, 1.0f);
                vertices += mesh->GetVertexCount();
                DestroyAndFreeObject(mesh);
            }
        benchmark::DoNotOptimize(vertices);
    }
    // An item is a patch, not a grass object: 4,096 an iteration in both cases.
    state.SetItemsProcessed(state.iterations() * kPatches * kPatches);
}
BENCHMARK(TerrainDetailBuildPatchMeshes)->Unit(benchmark::kMillisecond);

// What a user would write: the same objects placed and their quad corners transformed into one array.
void TerrainDetailPlainPlacementLoop(benchmark::State& state)
{
    DetailBench bench;
    const DetailDatabase& details = bench.data->GetDetailDatabase();
    const DetailPrototype& grass = details.m_DetailPrototypes[0];
    const Heightmap& heightmap = bench.data->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // Side of one cell in normalised terrain coordinates: 1 / (64 * 8) = 1/512.
    const float cell = 1.0f / static_cast<float>(kPatches * kSamples);
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    Rand random{0, 0, 0, 0};
    for (auto _ : state)
    {
        // Clearing keeps the capacity, so the arrays grow in the first iteration and later ones
        // reuse the memory.
        positions.clear();
        colors.clear();
        for (int pz = 0; pz < kPatches; ++pz)
            for (int px = 0; px < kPatches; ++px)
                for (int cz = 0; cz < kSamples; ++cz)
                    for (int cx = 0; cx < kSamples; ++cx)
                    {
                        // Reseeding in each cell makes its objects independent of the order in
                        // which cells are visited. Cell offsets run from 0 to 63, below the 1013
                        // step between patches, so no two cells share a seed. Patch (1, 2), cell
                        // cx 4, cz 3 gives 66 * 1013 + 24 + 4 = 66,886.
                        SeedTerrainRandom(random,
                                          static_cast<uint32_t>((kPatches * px + pz) * 1013 + cz * kSamples + cx));
                        for (int i = 0; i < kCount; ++i)
                        {
                            // The random numbers are drawn in a fixed order: u, w, then the angle.
                            // Swapping the draws would place different objects. With px 1, cx 3
                            // and a fraction of 0.5, u is 11.5 / 512, about 0.0225.
                            const float u = (px * kSamples + cx + TerrainRandomFraction(random)) * cell;
                            const float w = (pz * kSamples + cz + TerrainRandomFraction(random)) * cell;
                            // The height lookup takes the normalised u and w, while x and z are
                            // scaled to terrain units.
                            const Vector3f p(u * size.x, heightmap.InterpolateHeight(u, w), w * size.z);
                            // Maps noise of -0.69 to 0 and 0.793 to 1. The same q blends both size
                            // and colour, so 1 gives the largest, healthiest grass and 0 the
                            // smallest and driest.
                            const float q =
                                (PerlinNoise2D(grass.noiseSpread * p.x, grass.noiseSpread * p.z) + 0.69f) / 1.483f;
                            const float theta = TerrainRandomFraction(random) * 3.1415925f;
                            const float width = (1.0f - q) * grass.minWidth + q * grass.maxWidth;
                            const float height = (1.0f - q) * grass.minHeight + q * grass.maxHeight;
                            Matrix4x4f matrix;
                            // theta is used as the half angle of a turn about y. A fraction of
                            // 0.25 gives theta of about 0.785 and so a turn of 90 degrees, and
                            // fractions up to 1 cover the full circle.
                            matrix.SetTRS(p, Quaternionf(0.0f, std::sin(theta), 0.0f, std::cos(theta)),
                                          Vector3f(width, height, width));
                            const ColorRGBA32 color(grass.healthyColor * q + grass.dryColor * (1.0f - q));
                            // One colour is pushed for each position, which keeps the two arrays
                            // index for index in step.
                            for (const Vector3f& corner : grass.vertices)
                            {
                                positions.push_back(matrix.MultiplyPoint3(corner));
                                colors.push_back(color);
                            }
                        }
                    }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(colors.data());
    }
    state.SetItemsProcessed(state.iterations() * kPatches * kPatches);
}
BENCHMARK(TerrainDetailPlainPlacementLoop)->Unit(benchmark::kMillisecond);
} // namespace
