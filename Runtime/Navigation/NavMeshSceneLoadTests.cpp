/*
 * Loads real scene files through the scene and preload managers and checks which tiles the
 * navigation mesh holds afterwards. A test writes level0 and level1 into a temporary folder, each
 * with navigation settings that refer to a data object in the same file, then loads them by build
 * index, additively or as replacements. The fixture swaps in its own navigation manager and build
 * settings and restores the surroundings afterwards. Surface numbers in the tests count from 1
 * because that manager is new.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Tools/Serialize/NavMeshDataWriter.h"

// Scenes whose navigation settings name the navigation data stored beside them, loaded additively through the
// scene manager and unloaded again: the navigation manager loads each scene's data as a surface and unloads it
// with its scene.
namespace
{
using SceneLoadTestSupport::Bytes;

// Writes a scene file of two objects, the navigation settings and the data they refer to, with the
// given tile as the data's only one.
void WriteNavigatedScene(const std::string& path, const NavMeshTileRecord& tile)
{
    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    // Adds a stored type with the class's persistent identifier and returns what AddObject needs
    // to link an object to it.
    const auto typeOf = [&writer](const TypeRecord& type)
    {
        SerializedFileWriter::Type stored;
        stored.classID = type.persistentTypeID;
        return writer.AddType(stored);
    };
    NavMeshDataRecord record;
    record.tileSize = navtest::kTileSize;
    const dynamic_array<uint8_t> block = navtest::TileBytes(tile);
    record.tiles = {{block.begin(), block.end()}};
    dynamic_array<uint8_t> data(kMemTest);
    WriteNavMeshData(record, false, data);
    // 13 has to match the identifier under which the data object is added below, or the settings
    // would refer to nothing.
    const Bytes settings = Bytes().Reference(13);
    writer.AddObject(1, typeOf(TypeOf::NavMeshSettings), settings.Data().data(), settings.Data().size());
    writer.AddObject(13, typeOf(TypeOf::NavMeshData), data.data(), data.size());
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));
}

// Isolates the global managers for one test. SetUp saves what it replaces, and TearDown undoes it
// in an order that keeps shared data alive until its last user is gone.
class NavMeshSceneLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the manager is looked up, since class start-up can create one through the
        // hook in NavMeshSettings::InitializeClass.
        EnsureGameObjectClassesInitialized();
        // A manager of the test's own, so no registration of another test's scenes is left in it.
        m_HadManager = GetNavMeshManager() != nullptr;
        DestroyNavMeshManager();
        CreateNavMeshManager();
        ASSERT_TRUE(m_Folder.Create("navscenes"));
        // Kept so that TearDown can put it back into the table.
        m_PreviousBuildSettings = GetManagerByIndex(ManagerContext::kBuildSettings);
        m_BuildSettings =
            static_cast<BuildSettings*>(Object::Produce(&TypeOf::BuildSettings, 0, kMemTest, kCreateObjectDefault));
        // Position in this list is the build index: 0 goes with level0 and 1 with level1, the
        // files that the tests write.
        m_BuildSettings->scenes.push_back("Assets/Scenes/First.vanto");
        m_BuildSettings->scenes.push_back("Assets/Scenes/Second.vanto");
        m_BuildSettings->AwakeFromLoad(kDefaultAwakeFromLoad);
        SetManagerByIndex(ManagerContext::kBuildSettings, m_BuildSettings);
        // Points the loader's fixed file names into the temporary folder. The tests write only the
        // two level files, but the shared asset names are redirected as well, so a lookup of them
        // stays in that folder.
        for (const char* file : kFiles)
            GetPersistentManager().SetPathRemap(file, m_Folder.GetPath() + "/" + file);
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        manager.ClearDontDestroyOnLoadObjects();
        // Gives an additive load an active scene to be added to, one without navigation settings
        // or data.
        ASSERT_TRUE(manager.SetActiveScene(manager.CreateEmptyScene()));
    }
    void TearDown() override
    {
        // Pending loads finish first, so that none adds objects to a scene being taken down.
        GetPreloadManager().WaitForAllOperations();
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        SceneLoadTestSupport::DestroyAllSceneRoots(manager);
        SceneLoadTestSupport::UnloadAllScenesWithTheirLevelManagers(manager);
        // Follows the unloading of the scenes but precedes the destruction of the data objects,
        // because the mesh reads their tile blocks in place.
        DestroyNavMeshManager();
        if (m_HadManager)
            CreateNavMeshManager();
        // Collects data objects that outlived their scenes, so the next test's count of them
        // starts from none.
        dynamic_array<Object*> data(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeOf::NavMeshData, data, false);
        for (Object* object : data)
            DestroyAndFreeObject(object);
        // Streams are closed and the redirections dropped while m_Folder still exists; it goes
        // only with the fixture.
        for (const char* file : kFiles)
        {
            GetPersistentManager().UnloadStream(file, true);
            static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(file));
            GetPersistentManager().SetPathRemap(file, "");
        }
        // The slot is restored before the test's settings are freed, so the table never points at
        // a destroyed object.
        SetManagerByIndex(ManagerContext::kBuildSettings, m_PreviousBuildSettings);
        DestroyAndFreeObject(m_BuildSettings);
    }

    // Loads a scene beside those already open and waits for it. The checks are EXPECT because the
    // method returns a reference, and a fatal assertion needs a void function.
    VantoScene& LoadAdditive(int32_t index)
    {
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", index, true, false);
        EXPECT_NE(nullptr, operation);
        GetPreloadManager().WaitForAllOperations();
        // Read before Release, after which the operation must not be touched.
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        // An added scene is last in the list: with the empty scene and one loaded, the count is 2
        // and index 1 is returned.
        return *manager.GetSceneAt(manager.GetSceneCount() - 1);
    }

    // Differs from LoadAdditive in the third argument: false replaces the open scenes instead of
    // adding to them.
    static void LoadSingle(int32_t index)
    {
        LoadSceneOperation* operation = GetRuntimeSceneManager().LoadSceneByNameOrIndex("", index, false, false);
        ASSERT_NE(nullptr, operation);
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }

    // Looks in row 0 only. A missing mesh counts as a missing tile, so the check also works before
    // the first surface and after the last.
    static bool HasTile(int32_t surfaceId, int32_t x)
    {
        const dtNavMesh* mesh = GetNavMeshManager()->GetMesh();
        return mesh != nullptr && tileAt(*mesh, static_cast<uint32_t>(surfaceId), x, 0) != nullptr;
    }

    static constexpr const char* kFiles[] = {"level0", "level1", "sharedassets0.assets", "sharedassets1.assets"};
    TemporaryFolder m_Folder;
    Object* m_PreviousBuildSettings = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
    bool m_HadManager = false;
};

TEST_F(NavMeshSceneLoadTest, EachAddedScenesDataLoadsAsASurfaceAndLeavesWithItsScene)
{
    WriteNavigatedScene(m_Folder.GetPath() + "/level0", navtest::HoleTile());
    WriteNavigatedScene(m_Folder.GetPath() + "/level1", navtest::IslandTile());
    VantoScene& first = LoadAdditive(0);
    VantoScene& second = LoadAdditive(1);
    // HoleTile lies at x 0 and IslandTile at x 2, so each check names both the surface and the
    // tile that its scene brought.
    EXPECT_TRUE(HasTile(1, 0));
    EXPECT_TRUE(HasTile(2, 2));

    // Loaded data survives the unused-asset collection even once nothing names it: the mesh reads its blocks
    // in place.
    dynamic_array<Object*> settings(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::NavMeshSettings, settings, false);
    // Clears the reference in both scenes' settings, leaving the loaded surfaces as the only users
    // of the data.
    for (Object* object : settings)
        static_cast<NavMeshSettings*>(object)->SetNavMeshData(0);
    UnloadUnusedAssets(false);
    dynamic_array<Object*> data(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::NavMeshData, data, false);
    EXPECT_EQ(2u, data.size());

    // The settings hold 0 by now, so the surface has to be found without their reference. Only the
    // first scene's tile may go.
    ASSERT_TRUE(GetRuntimeSceneManager().UnloadSceneChecked(first));
    EXPECT_FALSE(HasTile(1, 0));
    EXPECT_TRUE(HasTile(2, 2));
    ASSERT_TRUE(GetRuntimeSceneManager().UnloadSceneChecked(second));
    // With its last surface gone the manager holds no mesh at all.
    EXPECT_EQ(nullptr, GetNavMeshManager()->GetMesh());
}
TEST_F(NavMeshSceneLoadTest, ASceneReplacingAnotherSwapsTheirSurfacesThroughTheActiveScenesSettings)
{
    WriteNavigatedScene(m_Folder.GetPath() + "/level0", navtest::HoleTile());
    WriteNavigatedScene(m_Folder.GetPath() + "/level1", navtest::IslandTile());
    LoadSingle(0);
    EXPECT_TRUE(HasTile(1, 0));
    LoadSingle(1);
    EXPECT_FALSE(HasTile(1, 0));
    // The old tile must be absent under either number, in case the new scene's surface took the
    // other one.
    EXPECT_FALSE(HasTile(2, 0));
    // Whether the replacement reuses number 1 or takes 2 is left open; only the tile's presence
    // matters.
    EXPECT_TRUE(HasTile(1, 2) || HasTile(2, 2));
}
} // namespace
