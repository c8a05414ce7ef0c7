// One camera's patch selection and hand-over for a 1025 x 1025 terrain: the quadtree chooses patches by screen
// error, keeps neighbours within one level and hands each chosen patch to the camera as one draw. Beside it
// the plain choice, a uniform grid of every finest patch at full detail, handed over the same way. The
// counters give the draws and triangles each hands the camera per frame.

#include <benchmark/benchmark.h>

#include <cmath>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
constexpr int kLevels = 6; // 16 * 2^6 + 1 = 1025 samples a side

// The terrain, screen and camera that both cases use. The screen manager is a member registered by
// address, so the fixture must stay alive while anything may ask for the screen.
struct TerrainLODBench
{
    TerrainLODBench()
    {
        EnsureAllTypesInitialized();
        EnsureGameObjectClassesInitialized();
        screen.SetScreenSize(1920, 1080);
        SetScreenManager(&screen);
        TerrainManager::Initialize();
        data = static_cast<TerrainData*>(Object::Produce(&TypeOf::TerrainData, 0, kMemDefault, kCreateObjectDefault));
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.m_Levels = kLevels;
        heightmap.m_Scale = Vector3f(1.0f, 600.0f, 1.0f);
        heightmap.CheckConsistency();
        // A broad wave of 6000 and a finer one of 800 around 16000 keep samples between 9200 and
        // 22800, inside int16_t. The finer wave gives patches relief of their own for the
        // selection to weigh.
        for (int x = 0; x < heightmap.m_Width; ++x)
            for (int z = 0; z < heightmap.m_Height; ++z)
                heightmap.m_Heights[static_cast<size_t>(x) * heightmap.m_Height + z] =
                    static_cast<int16_t>(16000.0 + 6000.0 * std::sin(x * 0.02) * std::cos(z * 0.015) +
                                         800.0 * std::sin(x * 0.21 + z * 0.17));
        // Needs the finished heights, since the patch data is computed from them. The uniform grid
        // also reads its patch bounds from this heightmap.
        heightmap.RecomputePatchData(0, 0, heightmap.m_Width, heightmap.m_Height);
        gameObject = &CreateGameObject("camera", {"Transform", "Camera"});
        camera = static_cast<Camera*>(gameObject->QueryComponentByType(&TypeOf::Camera));
        Transform& transform = *gameObject->QueryTransform();
        // Standing over the near edge, looking across the terrain.
        transform.SetPosition(Vector3f(512.0f, 420.0f, 40.0f));
        transform.SetRotation(EulerToQuaternion(Vector3f(0.35f, 0.0f, 0.0f), kOrderZXY));
    }
    ~TerrainLODBench()
    {
        // The renderers are cleared while the camera still exists. The camera is a component of
        // the game object and goes with it, so it is not destroyed on its own. The screen manager
        // is unregistered last, before the member it points to disappears.
        camera->GetIntermediateRenderers().Clear(0);
        DestroyGameObjectHierarchy(*gameObject);
        DestroyAndFreeObject(data);
        TerrainManager::Cleanup();
        SetScreenManager(nullptr);
    }

    ShellScreenManager screen;
    TerrainData* data = nullptr;
    GameObject* gameObject = nullptr;
    Camera* camera = nullptr;
};

// Triangles in a patch with the given edge mask. A full patch is 16 x 16 quads, or 512 triangles,
// and each of the four low bits that is clear marks a stitched side costing 8. Mask 15 gives 512,
// mask 5 gives 496 and mask 0 gives 480.
int TrianglesOf(int edgeMask)
{
    int stitched = 0;
    for (int side = 0; side < 4; ++side)
        stitched += (edgeMask >> side & 1) == 0 ? 1 : 0;
    return 512 - 8 * stitched;
}

void TerrainQuadtreeSelection(benchmark::State& state)
{
    TerrainLODBench bench;
    // One renderer serves every iteration, so its nodes carry their state from frame to frame.
    TerrainRenderer renderer(bench.data->GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
    TerrainRenderer::DrawParameters draw;
    draw.camera = bench.camera;
    int draws = 0;
    for (auto _ : state)
    {
        // The order matters: patches are chosen for the camera, then levels are evened out between
        // neighbours, and only then are the chosen patches handed over.
        renderer.SetCamera(*bench.camera, 0, 5.0f, 0.0f);
        renderer.EnforceNeighbourLevels();
        renderer.Render(draw);
        // Read before the clear, which empties the list so that the next frame's count doesn't
        // include this one's.
        draws = bench.camera->GetIntermediateRenderers().GetCount();
        bench.camera->GetIntermediateRenderers().Clear(0);
    }
    // Counted outside the timed loop from the nodes as the last frame left them. The camera never
    // moves.
    int triangles = 0;
    for (int i = 0; i < renderer.GetNodeCount(); ++i)
        if (renderer.GetNode(i).state == TerrainPatchNode::kChosen)
            triangles += TrianglesOf(renderer.GetNode(i).edgeMask);
    state.counters["draws"] = draws;
    state.counters["triangles"] = triangles;
}
BENCHMARK(TerrainQuadtreeSelection)->Unit(benchmark::kMicrosecond);

void TerrainUniformFullDetailGrid(benchmark::State& state)
{
    TerrainLODBench bench;
    const Heightmap& heightmap = bench.data->GetHeightmap();
    // 2^6 = 64 patches a side, so 4,096 draws a frame.
    const int perSide = 1 << kLevels;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0.0f, 0.0f, 0.0f));
    const Vector4f lightmapST[2] = {{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    int draws = 0;
    for (auto _ : state)
    {
        for (int z = 0; z < perSide; ++z)
            for (int x = 0; x < perSide; ++x)
            {
                // The initialisers are positional and must follow the order of the Settings
                // fields. The bounds are those of level 0, the finest patches. The matrix and
                // lightmap array are declared outside the loop, so they outlive every renderer
                // created from them.
                const QuadTreeNodeRenderer::Settings settings{
                    nullptr,    nullptr, matrix,      heightmap.GetPatchBounds(x, z, 0), 0, 0, 0, 0, 0, 0xFFFFFFFFu,
                    lightmapST, nullptr, bench.camera};
                QuadTreeNodeRenderer::Create(settings);
            }
        draws = bench.camera->GetIntermediateRenderers().GetCount();
        bench.camera->GetIntermediateRenderers().Clear(0);
    }
    state.counters["draws"] = draws;
    // No side is stitched here, so every draw counts the full 512: 4,096 * 512 = 2,097,152
    // triangles.
    state.counters["triangles"] = draws * 512;
}
BENCHMARK(TerrainUniformFullDetailGrid)->Unit(benchmark::kMicrosecond);
} // namespace
