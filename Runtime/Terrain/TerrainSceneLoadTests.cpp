/*
 * Writes small scene files to a temporary folder, loads them additively by build index and checks
 * that each terrain's lightmap index follows its scene's lightmaps. The fixture swaps in its own
 * terrain manager and build settings and redirects the file names to the folder, then undoes this
 * in TearDown. A test writes the files first, loads them in order, since the offsets depend on
 * that order, and then unloads one scene to see the remaining index move back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Tools/Serialize/LightmapSettingsWriter.h"
#include "Tools/Serialize/TerrainDataWriter.h"

// Scenes holding a lit terrain, loaded additively through the scene manager and unloaded again: the terrain keeps
// its lightmap indices outside the renderers, so the lightmap settings' scene hooks move them through the terrain
// manager as the scenes' lightmaps join and leave the active list.
namespace
{
using SceneLoadTestSupport::Bytes;

// One stored scene: a terrain "Ground" with its data and the baked index `lightmapIndex` (no realtime lightmap),
// and the scene's lightmap settings with `lightmaps` lightmaps.
void WriteTerrainScene(const std::string& path, uint16_t lightmapIndex, int lightmaps)
{
    // The numbers given to AddObject are the objects' IDs within the file, and the records refer
    // to each other by them: game object 10 lists components 11 and 12, and terrain 12 points back
    // to 10 and to its data, 13. Changing one means changing its references too.
    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    // Registers a class with the writer and returns the value that AddObject takes as the object's
    // type.
    const auto typeOf = [&writer](const TypeRecord& type)
    {
        SerializedFileWriter::Type stored;
        stored.classID = type.persistentTypeID;
        return writer.AddType(stored);
    };
    const Bytes gameObject = SceneLoadTestSupport::StoredGameObject({11, 12}, "Ground");
    const Bytes transform = SceneLoadTestSupport::StoredTransform(10, {}, 0);
    dynamic_array<uint8_t> data(kMemTest);
    WriteTerrainData(TerrainDataRecord::FromFormula(
                         "Hills", [](int x, int z) { return 100 * (x + z); }, 1.0f, 10.0f),
                     false, data);
    TerrainRecord terrain;
    terrain.gameObject = {0, 10};
    terrain.terrainData = {0, 13};
    terrain.lightmapIndex = lightmapIndex;
    terrain.lightmapIndexDynamic = 0xFFFE;
    dynamic_array<uint8_t> terrainBytes(kMemTest);
    WriteTerrain(terrain, false, terrainBytes);
    LightmapSettingsRecord settings;
    settings.lightmaps.resize(static_cast<size_t>(lightmaps));
    dynamic_array<uint8_t> settingsBytes(kMemTest);
    WriteLightmapSettings(settings, false, settingsBytes);
    writer.AddObject(1, typeOf(TypeOf::LightmapSettings), settingsBytes.data(), settingsBytes.size());
    writer.AddObject(10, typeOf(TypeOf::GameObject), gameObject.Data().data(), gameObject.Data().size());
    writer.AddObject(11, typeOf(TypeOf::Transform), transform.Data().data(), transform.Data().size());
    writer.AddObject(12, typeOf(TypeOf::Terrain), terrainBytes.data(), terrainBytes.size());
    writer.AddObject(13, typeOf(TypeOf::TerrainData), data.data(), data.size());
    // A fatal assertion leaves only this helper, not the test that called it, and is allowed here
    // because the function returns nothing.
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));
}

class TerrainSceneLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The current manager is kept aside and its slot emptied before the test's own is set up,
        // so that terrains of these scenes register with a manager that starts without any.
        m_PreviousTerrainManager = GetITerrainManager();
        SetITerrainManager(nullptr);
        TerrainManager::Initialize();
        ASSERT_TRUE(m_Folder.Create("terrainscenes"));
        m_PreviousBuildSettings = GetManagerByIndex(ManagerContext::kBuildSettings);
        m_BuildSettings =
            static_cast<BuildSettings*>(Object::Produce(&TypeOf::BuildSettings, 0, kMemTest, kCreateObjectDefault));
        // The position in this list is the index LoadAdditive takes: entry 0 is stored in level0
        // and entry 1 in level1.
        m_BuildSettings->scenes.push_back("Assets/Scenes/First.vanto");
        m_BuildSettings->scenes.push_back("Assets/Scenes/Second.vanto");
        m_BuildSettings->AwakeFromLoad(kDefaultAwakeFromLoad);
        SetManagerByIndex(ManagerContext::kBuildSettings, m_BuildSettings);
        for (const char* file : kFiles)
            GetPersistentManager().SetPathRemap(file, m_Folder.GetPath() + "/" + file);
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        manager.ClearDontDestroyOnLoadObjects();
        // Gives the additive loads an active scene to join, one that brings no lightmaps of its
        // own and so shifts no index.
        ASSERT_TRUE(manager.SetActiveScene(manager.CreateEmptyScene()));
    }
    void TearDown() override
    {
        // A load still running could add objects while the scenes are being taken down, so the
        // queue is drained first.
        GetPreloadManager().WaitForAllOperations();
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        SceneLoadTestSupport::DestroyAllSceneRoots(manager);
        SceneLoadTestSupport::UnloadAllScenesWithTheirLevelManagers(manager);
        // Terrain data is an asset and belongs to no scene root, so destroying the roots leaves it
        // alive and it is collected by type.
        dynamic_array<Object*> data(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeOf::TerrainData, data, false);
        for (Object* object : data)
            DestroyAndFreeObject(object);
        for (const char* file : kFiles)
        {
            // The stream is closed before its name is forgotten and the redirection removed; the
            // folder itself goes later, with the fixture's members.
            GetPersistentManager().UnloadStream(file, true);
            static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(file));
            GetPersistentManager().SetPathRemap(file, "");
        }
        // The previous settings are put back before the test's own are freed, so that the manager
        // slot never points at a destroyed object. The terrain manager goes last, after the
        // terrains it lists.
        SetManagerByIndex(ManagerContext::kBuildSettings, m_PreviousBuildSettings);
        DestroyAndFreeObject(m_BuildSettings);
        TerrainManager::Cleanup();
        SetITerrainManager(m_PreviousTerrainManager);
    }

    // Loads the scene at a build index next to those already loaded and blocks until it is there.
    // The operation is released only after its state has been read. The new scene is taken from
    // the end of the scene list, which holds because one load runs at a time.
    VantoScene& LoadAdditive(int32_t index)
    {
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", index, true, false);
        EXPECT_NE(nullptr, operation);
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        return *manager.GetSceneAt(manager.GetSceneCount() - 1);
    }

    // The scene's terrain; null when it has none.
    static Terrain* TerrainOf(VantoScene& scene)
    {
        // Looks at the root objects only and returns the first terrain found; one on a child
        // object would be missed.
        for (Transform& root : scene.GetRoots())
            if (auto* terrain = static_cast<Terrain*>(root.GetGameObject().QueryComponentByType(&TypeOf::Terrain)))
                return terrain;
        return nullptr;
    }

    static constexpr const char* kFiles[] = {"level0", "level1", "sharedassets0.assets", "sharedassets1.assets"};
    TemporaryFolder m_Folder;
    Object* m_PreviousBuildSettings = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
    ITerrainManager* m_PreviousTerrainManager = nullptr;
};

// The low 16 bits of the combined value are the baked index and the high 16 the realtime one,
// which stays 0xFFFE throughout. The second terrain's stored index 2 becomes 2 + 2 = 4 behind the
// first scene's two lightmaps, of 2 + 3 = 5 in all, and returns to 4 - 2 = 2 once these are gone.
TEST_F(TerrainSceneLoadTest, AdditiveLoadsAndUnloadsMoveTheTerrainsLightmapIndices)
{
    WriteTerrainScene(m_Folder.GetPath() + "/level0", 1, 2);
    WriteTerrainScene(m_Folder.GetPath() + "/level1", 2, 3);
    VantoScene& first = LoadAdditive(0);
    VantoScene& second = LoadAdditive(1);
    Terrain* firstTerrain = TerrainOf(first);
    Terrain* secondTerrain = TerrainOf(second);
    ASSERT_NE(nullptr, firstTerrain);
    ASSERT_NE(nullptr, secondTerrain);
    // Both terrains must be known to the terrain manager, as their indices are moved through it.
    ASSERT_EQ(2u, GetTerrainManager()->GetActiveTerrains().size());

    // Into the empty start-up scene's settings: the first scene's index as stored, the second's past its two.
    EXPECT_EQ(1u | (0xFFFEu << 16), firstTerrain->GetLightmapIndices());
    EXPECT_EQ(4u | (0xFFFEu << 16), secondTerrain->GetLightmapIndices());
    ASSERT_NE(nullptr, GetLightmapSettings());
    EXPECT_EQ(5u, GetLightmapSettings()->GetLightmaps().size());

    // The first scene's two lightmaps go: the second's terrain follows its own back to where they were.
    ASSERT_TRUE(GetRuntimeSceneManager().UnloadSceneChecked(first));
    EXPECT_EQ(2u | (0xFFFEu << 16), secondTerrain->GetLightmapIndices());
    EXPECT_EQ(1u, GetTerrainManager()->GetActiveTerrains().size());
}
} // namespace
