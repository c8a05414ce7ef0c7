/*
 * Builds a bundle from a JSON description, starts the player on it and checks that terrain,
 * layers, grass, cameras and tree wind arrive in the scene as described; a second case checks that
 * bad descriptions are refused with a reason. Each case is a plain function that a test runs in a
 * child process. Inside it, failures are gathered in a StartupChildFindings and the run goes on,
 * so later steps test for null before they use what an earlier one should have found. The order of
 * the start-up and shutdown calls matters, since each step builds on the state left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/CameraClearRender.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Runtime/Terrain/SpeedTreeWindAsset.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up runs once per process, so the case runs in a child process (a death test expected to exit 0).
namespace
{
// The checks below are worked out from these numbers. Ground stands at (10, -2, 0) with samples 2
// units apart and a height of 8, and the control texture has its left half in the first channel
// and its right half in the second, one channel for each layer.
const char* const kTerrainBundleDescription = R"({
  "scene": "Assets/Scenes/Terrain.vanto",
  "textures": [ { "name": "Grass", "pixels": [ ["40a040ff"] ] }, { "name": "Rock", "pixels": [ ["808080ff"] ] },
                { "name": "Control", "size": [4, 4], "pixels": [ ["ff000000", "00ff0000"] ] } ],
  "terrains": [ { "name": "Hills", "sampleSpacing": 2, "height": 8, "hills": 1, "layers": ["Grass", "Rock"],
                  "alphamap": "Control", "grass": "Grass", "grassPerCell": 2 } ],
  "treeWinds": [ { "name": "Breeze", "gustChance": 25 } ],
  "gameObjects": [ { "name": "Ground", "position": [10, -2, 0], "terrain": "Hills" },
                   { "name": "Oak", "position": [30, 0, 30], "tree": "Breeze" },
                   { "name": "Near", "position": [20, 10, -20], "camera": {} },
                   { "name": "Far", "position": [40, 30, -60], "camera": { "depth": 1 } } ]
})";

void BundledTerrainLoadsWithItsData()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("bundleterrain"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter writer;
    std::string error;
    // The bundle is written only if the description was parsed, and both steps report through the
    // same error string.
    findings.Check(writer.ParseDescription(kTerrainBundleDescription, error) && writer.Write(folder.GetPath(), error),
                   "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    // The start has two halves with the device made in between: the first works without graphics,
    // and the second, PlayerInitEngineGraphics, comes after a device exists.
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    findings.Check(GetTerrainManager() != nullptr, "the terrain module published no manager");
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    // A null result is the expected one: false asks for a load that is finished on return, so
    // there is no operation to wait for and the scene can be searched at once.
    findings.Check(LoadFirstScene(false) == nullptr, "the synchronous first scene load handed back an operation");

    dynamic_array<Object*> terrains(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Terrain, terrains, true);
    findings.Check(terrains.size() == 1, std::to_string(terrains.size()) + " terrains in the scene");
    // Cast only when exactly one was found. Otherwise the pointer stays null, the count is already
    // recorded as a finding, and the checks that need a terrain are passed over.
    auto* terrain = terrains.size() == 1 ? static_cast<Terrain*>(terrains[0]) : nullptr;
    TerrainData* data = terrain != nullptr ? terrain->GetTerrainData() : nullptr;
    findings.Check(data != nullptr && std::string(data->GetName()) == "Hills", "the terrain has not its data");
    if (data != nullptr)
    {
        // 33 samples make 32 steps of 2 units, so the terrain is 64 units wide. The position of
        // the hill's middle below follows from that.
        const Heightmap& heightmap = data->GetHeightmap();
        findings.Check(heightmap.m_Width == 33 && heightmap.m_PrecomputedError.size() == 5,
                       "the heightmap was not made consistent on load");
        // The data records the id of the terrain's game object, not that of the Terrain component.
        findings.Check(data->GetUsers().size() == 1 && data->GetUsers()[0] == terrain->GetGameObject().GetInstanceID(),
                       "the enabled terrain is not the data's user");
        // The floor is a quarter of the height, at the terrain's corner; the middle of the one hill is its top.
        float height = 0.0f;
        // The sampled height is in world space and includes the terrain's own position: a floor of
        // 8 / 4 = 2 on a base of -2 gives 0.
        findings.Check(GetITerrainManager()->SampleHeight(data, terrain->GetPosition(), Vector3f(10, 0, 0), height) &&
                           std::abs(height - (-2.0f + 2.0f)) < 0.01f,
                       "the corner height is " + std::to_string(height));
        // The middle lies 32 units in from the corner at (10, 0), so at x 42 and z 32. The hilltop
        // is 8 above the base of -2, which gives 6.
        findings.Check(GetITerrainManager()->SampleHeight(data, terrain->GetPosition(), Vector3f(42, 0, 32), height) &&
                           std::abs(height - 6.0f) < 0.01f,
                       "the middle height is " + std::to_string(height));
    }
    // The layers refer to their textures, tiling once over 8 x 8 samples, and the alphamap weighs them by halves.
    if (data != nullptr)
    {
        SplatDatabase& splats = data->GetSplatDatabase();
        // Both layers are looked up only if there are exactly two, so a wrong count ends as a
        // finding and not as an index past the end.
        const Texture2D* grass = splats.m_Splats.size() == 2 ? splats.m_Splats[0].texture.Resolve() : nullptr;
        const Texture2D* rock = splats.m_Splats.size() == 2 ? splats.m_Splats[1].texture.Resolve() : nullptr;
        findings.Check(grass != nullptr && std::string(grass->GetName()) == "Grass" && rock != nullptr &&
                           std::string(rock->GetName()) == "Rock",
                       std::to_string(splats.m_Splats.size()) + " layers, not Grass and Rock");
        // Tile sizes are in world units: 8 samples at a spacing of 2 make 16.
        findings.Check(splats.m_Splats.size() == 2 && splats.m_Splats[1].tileSize == Vector2f(16.0f, 16.0f),
                       "the layers do not tile over 8 x 8 samples");
        findings.Check(splats.m_AlphaTextures.size() == 1 && splats.m_AlphamapResolution == 4,
                       "the alphamap is not the described one");
        dynamic_array<uint8_t> weights(kMemTempAlloc);
        // One byte for each layer of each texel: 4 * 4 * 2 = 32. For example, row 0, column 2
        // starts at 4, with 0 for Grass there and 255 for Rock at 5; row 3, column 1 starts at 26
        // and belongs to Grass.
        splats.GetAlphamapWeights(weights, false);
        // Texel (column, row) at (row * 4 + column) * 2 + layer: columns 0-1 on the first layer, 2-3 on the second.
        findings.Check(weights.size() == 32 && weights[0] == 255 && weights[1] == 0 && weights[2 * 2] == 0 &&
                           weights[2 * 2 + 1] == 255 && weights[(3 * 4 + 1) * 2] == 255,
                       "the alphamap does not give each half its layer");
    }
    findings.Check(GetTerrainManager() != nullptr && GetTerrainManager()->GetActiveTerrains().size() == 1,
                   "the terrain is not active");

    // Played frames cull the terrain for each of the scene's cameras: each has its own renderers, handed it.
    // The camera render is the one the application installs.
    InstallCameraClearRender();
    // Gives the cameras a small, known screen where a screen manager exists; without one the
    // frames are played as they are.
    if (ShellScreenManager* screen = GetShellScreenManagerPtr())
        screen->SetScreenSize(64, 64);
    // Two frames, so that the second meets the renderers made in the first. The count checked
    // below must still equal the number of cameras, which shows they are reused and not added
    // again.
    for (int frame = 0; frame < 2; ++frame)
    {
        SetRenderingEnabled(true);
        PlayerLoop();
    }
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Camera, cameras, true);
    findings.Check(cameras.size() == 2, std::to_string(cameras.size()) + " cameras in the scene");
    if (terrain != nullptr)
    {
        findings.Check(terrain->GetCameraRenderers().size() == cameras.size(),
                       std::to_string(terrain->GetCameraRenderers().size()) + " cameras' renderers after two frames");
        // Each entry must agree with itself, its patches holding the camera it is listed under,
        // and that camera must be one found in the scene.
        for (const TerrainCameraRenderers& entry : terrain->GetCameraRenderers())
            findings.Check(entry.patches->GetCamera() == entry.camera &&
                               std::find(cameras.begin(), cameras.end(), entry.camera) != cameras.end(),
                           "a renderer was not handed its scene camera");
    }
    // The grass drew as patch meshes near the cameras; the game's option, density 0, takes it off in the next
    // played frame.
    const auto grassMeshes = [&]()
    {
        // Counts meshes and not map entries, since a patch can be listed without a mesh. Each
        // camera has its own map, so a patch built for both cameras counts twice; the checks need
        // only zero or more than zero.
        size_t meshes = 0;
        if (terrain != nullptr)
            for (const TerrainCameraRenderers& entry : terrain->GetCameraRenderers())
                for (const auto& [key, patch] : entry.details->GetPatchMap(DetailPrototype::kGrass))
                    meshes += patch.mesh != nullptr ? 1 : 0;
        return meshes;
    };
    findings.Check(grassMeshes() > 0, "no grass patch was built");
    if (data != nullptr)
        findings.Check(data->GetDetailDatabase().m_PatchCount == 2 && data->GetDetailDatabase().GetAtlas() != nullptr,
                       "the grass layer did not load with its atlas");
    // Setting the density does not clear the patches by itself in this test's terms: the count is
    // taken again only after another played frame.
    if (terrain != nullptr)
        terrain->SetDetailObjectDensity(0.0f);
    SetRenderingEnabled(true);
    PlayerLoop();
    findings.Check(grassMeshes() == 0, std::to_string(grassMeshes()) + " grass patches left at density 0");

    // The tree component refers to its wind asset, whose running wind joined the shared winds on its awake.
    dynamic_array<Object*> trees(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Tree, trees, true);
    findings.Check(trees.size() == 1, std::to_string(trees.size()) + " tree components in the scene");
    // ResolveWindAsset follows the tree's reference. Comparing the name and the gust chance of 25
    // shows that it leads to the described asset and that its parameters were loaded.
    SpeedTreeWindAsset* wind = trees.size() == 1 ? static_cast<Tree*>(trees[0])->ResolveWindAsset() : nullptr;
    findings.Check(wind != nullptr && std::string(wind->GetName()) == "Breeze" &&
                       wind->GetWind().parameters.gustChance == 25.0f,
                   "the tree has not its wind asset");
    if (wind != nullptr && GetSpeedTreeWindManager() != nullptr)
    {
        SpeedTreeWindManager& manager = *GetSpeedTreeWindManager();
        // The count is taken before the removal, because the check needs both values: 1 before and
        // 0 after. Removing this very wind shows that the one shared wind is the asset's; the
        // count alone would not say whose it is.
        const size_t shared = manager.GetSharedWindCount();
        manager.RemoveSharedWind(wind->GetWind());
        findings.Check(shared == 1 && manager.GetSharedWindCount() == 0, "the wind asset's wind is not shared");
        // Puts the wind back, so the clean-up meets the manager as the load left it.
        manager.AddSharedWind(wind->GetWind());
    }

    // Shutdown runs against the order of the start: the player first, while the device still
    // exists, then the device, then the engine core.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    findings.Check(GetITerrainManager() == nullptr, "the terrain manager is still published after the clean-up");
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

// Layers and alphamaps the writer cannot make are refused with the reason.
void BrokenTerrainLayersAreRefused()
{
    // The writer is tested without a player: only the engine core and the engine are initialized,
    // with no bundle loaded and no graphics device.
    StartupChildFindings findings;
    EngineCoreInitialize();
    InitializeEngine();
    {
        BundleWriter writer;
        std::string error;
        // Limits within a single entry are checked while parsing, so these three cases never reach
        // Write. Each takes a value just outside its range: five layers of four, 0 in 1..16 and
        // 101 in 0..100.
        findings.Check(!writer.ParseDescription(R"({ "terrains": [ { "name": "T",
                           "layers": ["a", "b", "c", "d", "e"] } ] })",
                                                error) &&
                           error.find("terrain \"T\" has more than four \"layers\"") != std::string::npos,
                       "five layers: " + error);
        findings.Check(!writer.ParseDescription(R"({ "terrains": [ { "name": "T", "grassPerCell": 0 } ] })", error) &&
                           error.find("terrain \"T\" needs a whole \"grassPerCell\" in 1..16") != std::string::npos,
                       "no grass per cell: " + error);
        findings.Check(!writer.ParseDescription(R"({ "treeWinds": [ { "name": "W", "gustChance": 101 } ] })", error) &&
                           error.find("tree wind \"W\" needs a \"gustChance\" in 0..100") != std::string::npos,
                       "a gust chance above 100: " + error);
    }
    // A piece of JSON ending in a comma, to be followed by one of the pieces below. "Wide" is two
    // texels by one, which makes it valid as a texture but not as an alphamap.
    const char* const textures = R"("textures": [ { "name": "A", "pixels": [ ["ffffffff"] ] },
                                                  { "name": "Wide", "pixels": [ ["ff000000", "00ff0000"] ] } ],)";
    // Pairs of a JSON piece, which closes the outer object, and the reason expected for it. Four
    // cases concern a terrain and the last a game object's tree.
    const char* const unwritable[][2] = {
        {R"("terrains": [ { "name": "T", "layers": ["A", "B"] } ] })", "terrain \"T\" names no texture \"B\""},
        {R"("terrains": [ { "name": "T", "layers": ["A"], "alphamap": "C" } ] })",
         "terrain \"T\" names no texture \"C\""},
        {R"("terrains": [ { "name": "T", "layers": ["A"], "alphamap": "Wide" } ] })",
         "the alphamap of terrain \"T\" is not square"},
        {R"("terrains": [ { "name": "T", "layers": ["A"], "grass": "G" } ] })", "terrain \"T\" names no texture \"G\""},
        {R"("gameObjects": [ { "name": "Oak", "tree": "Gale" } ] })", "\"Oak\" names no tree wind \"Gale\""},
    };
    for (const auto& [terrains, reason] : unwritable)
    {
        // Folder, writer and error are new for each case, so neither a reason nor files from one
        // case can carry over to the next.
        TemporaryFolder folder;
        findings.Check(folder.Create("bundleterrain"), "no temporary folder");
        BundleWriter writer;
        std::string error;
        const std::string json = std::string("{ ") + textures + terrains;
        // Parsing must succeed here: a name that leads nowhere, or an alphamap of the wrong shape,
        // is found only by Write, when the entries are brought together.
        findings.Check(writer.ParseDescription(json, error), "not parsed: " + error);
        findings.Check(!writer.Write(folder.GetPath(), error) && error.find(reason) != std::string::npos,
                       std::string(reason) + ": " + error);
    }
    EngineCoreShutdown();
    findings.Finish();
}
} // namespace

TEST(BundleTerrain, BrokenTerrainLayersAreRefusedWithTheReason)
{
    // In this style the child runs the test program anew up to the death test instead of carrying
    // on from a fork, so it does not inherit the parent's threads or engine state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passing takes both an exit code of 0 and an empty error stream, which is what the pattern
    // matches.
    EXPECT_EXIT(BrokenTerrainLayersAreRefused(), testing::ExitedWithCode(0), "^$");
}

TEST(BundleTerrain, ABundledTerrainLoadsWithItsDataAndIsActive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole start, play and shutdown run happens in the child, so the parent process never
    // initializes the engine for this case.
    EXPECT_EXIT(BundledTerrainLoadsWithItsData(), testing::ExitedWithCode(0), "^$");
}
