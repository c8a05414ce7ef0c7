/*
 * Writes GI data files into a temporary folder, has the realtime GI manager load them, and checks
 * what it keeps in memory, adds to the solver, solves and uploads. The fixtures build on one
 * another: folder and manager first, then lightmap settings with a scene mapping, then two small
 * systems in one atlas, and on top of those render settings, light probes or a renderer. A typical
 * case writes files, maps their hashes, calls LoadGIData and then runs frames; a solve's output is
 * published by the frame after it, so many cases run two. The manager table, the module interface
 * slot and the player loop slots are shared by the whole process, so what a case puts there is put
 * back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIEnvironmentUpdates.h"
#include "Runtime/GI/Enlighten/GIOutputTextures.h"
#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Shims/GIKit/Records.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// One system written by the tools' writer, less the files a case leaves out.
class GISystemLoadTest : public ::testing::Test
{
protected:
    // gtest skips the test body when a fatal assertion fails in SetUp, so no case runs against a
    // folder that could not be created.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("gi-load")); }
    EngineString Folder() const { return EngineString(m_Folder.GetPath().c_str()); }
    // Builds the mask of files to write, with one bit per tag: a tag of value 3 gives ~0x8, which
    // is 0xFFFFFFF7, so that one file is left out and the rest are written.
    static uint32_t AllBut(GIFileTag tag) { return ~(1u << tag); }

    // Order and duplicates are kept as given. Cases rely on that to put a failing hash ahead of a
    // good one, or to ask for the same hash twice.
    dynamic_array<Hash128> Hashes(std::initializer_list<Hash128> hashes)
    {
        dynamic_array<Hash128> list(kMemTempAlloc);
        for (const Hash128& hash : hashes)
            list.push_back(hash);
        return list;
    }

    // Has to match the manager's log text to the character, the 0x prefix included; a changed
    // wording there makes the counts below fall to zero.
    std::string FailedMessage(const Hash128& hash)
    {
        return std::string("Failed loading Enlighten system data for hash: 0x") + hash.ToString().c_str();
    }

    // Declaration order matters here. Members are destroyed in reverse, so the manager below goes
    // while the kit's hooks and the folder still exist.
    gi_test::KitHooks m_Hooks;
    TemporaryFolder m_Folder;
    EnlightenRuntimeManager m_Manager;
    // Only a record in memory until a test or a derived SetUp writes it. Changes such as a
    // different output size must be made before WriteGISystemFiles to reach the files.
    GISystemFilesRecord m_System = gi_test::MakeSystem(0xAB);
};

// The full path of a complete system: every part is present in the entry, the hash is in the
// loaded list, and a second request is answered from memory.
TEST_F(GISystemLoadTest, ASystemLoadsEveryFileAndJoinsTheLoadedList)
{
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    LogCapture log;
    EXPECT_TRUE(m_Manager.LoadSystemData(Folder(), Hashes({m_System.hash})));
    EXPECT_EQ(0u, log.Count());
    const RadiosityData* data = m_Manager.FindRadiosityData(m_System.hash);
    ASSERT_NE(nullptr, data);
    EXPECT_NE(nullptr, data->inputWorkspace);
    EXPECT_NE(nullptr, data->visibilityData);
    ASSERT_NE(nullptr, data->radSystemCore);
    // The third block of the core comes back without data in a load that counts as successful, so
    // a null here must not be taken for a failed read.
    EXPECT_EQ(nullptr, data->radSystemCore->blocks[2].data);
    EXPECT_NE(nullptr, data->rgbxTexture);
    EXPECT_NE(nullptr, data->ecmMap);
    EXPECT_NE(nullptr, data->materialData);
    EXPECT_TRUE(m_Manager.GetLoadedSystems().Contains(m_System.hash));
    // A content hash cached before the insertion would describe the old list, so gaining a hash
    // has to leave the stale flag set.
    EXPECT_TRUE(m_Manager.GetLoadedSystems().contentHashStale);

    // Loaded already: nothing is read again.
    EXPECT_TRUE(m_Manager.LoadSystemData("/nowhere", Hashes({m_System.hash})));
    // A missing file is logged when opening it fails, so the empty log is what proves that
    // /nowhere was not searched.
    EXPECT_EQ(0u, log.Count());
}

TEST_F(GISystemLoadTest, AMissingTextureReleasesTheEntryAfterTheCoreAndTheHashIsReportedOnce)
{
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System, AllBut(kGIRGBXTexture)));
    LogCapture log;
    EXPECT_FALSE(m_Manager.LoadSystemData(Folder(), Hashes({m_System.hash})));
    EXPECT_EQ(1u, log.CountOf(FailedMessage(m_System.hash)));
    EXPECT_EQ(1u, log.CountOf("Failed opening GI file: '" +
                              std::string(GetGIFileRelativePath(m_System.hash, "rgb").c_str()) + "'.\n"));
    // Two messages in all: one for the file that could not be opened and one for the system's
    // hash. A report for each part lost with the entry would raise this count.
    EXPECT_EQ(2u, log.Count());

    // The material data that followed lives in a fresh entry; the core files went with the old one.
    const RadiosityData* data = m_Manager.FindRadiosityData(m_System.hash);
    ASSERT_NE(nullptr, data);
    EXPECT_NE(nullptr, data->materialData);
    EXPECT_EQ(nullptr, data->inputWorkspace);
    EXPECT_EQ(nullptr, data->visibilityData);
    EXPECT_EQ(nullptr, data->radSystemCore);
    // An entry can be found without its hash being in the loaded list. Code that needs a usable
    // system has to look at more than a non-null FindRadiosityData.
    EXPECT_FALSE(m_Manager.GetLoadedSystems().Contains(m_System.hash));

    // The fresh entry stays, so a later load of the folder skips the hash, even once the file is there.
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    log.Clear();
    // True means that nothing attempted in this call failed, not that the system is complete: the
    // core is still null on the check after the log's.
    EXPECT_TRUE(m_Manager.LoadSystemData(Folder(), Hashes({m_System.hash})));
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(nullptr, m_Manager.FindRadiosityData(m_System.hash)->radSystemCore);
}

// The workspace is handled differently from the texture in the case before. The call still returns
// false and logs the hash, but the entry keeps the files that were read and the hash joins the
// loaded list, so membership in that list does not promise a workspace.
TEST_F(GISystemLoadTest, AMissingWorkspaceKeepsTheOtherFilesAndTheKitRefusesTheSystem)
{
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System, AllBut(kGIInputWorkspace)));
    LogCapture log;
    EXPECT_FALSE(m_Manager.LoadSystemData(Folder(), Hashes({m_System.hash})));
    EXPECT_EQ(1u, log.CountOf(FailedMessage(m_System.hash)));
    const RadiosityData* data = m_Manager.FindRadiosityData(m_System.hash);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(nullptr, data->inputWorkspace);
    EXPECT_NE(nullptr, data->visibilityData);
    EXPECT_NE(nullptr, data->radSystemCore);
    EXPECT_NE(nullptr, data->rgbxTexture);
    EXPECT_NE(nullptr, data->ecmMap);
    EXPECT_NE(nullptr, data->materialData);
    EXPECT_TRUE(m_Manager.GetLoadedSystems().Contains(m_System.hash));

    // Adding it to an update manager fails at the allocation of the system.
    HLRTManager* manager = CreateHLRTManager(1);
    EXPECT_EQ(nullptr, manager->AllocateSystem(data->inputWorkspace, data->visibilityData, 1));
    // This update manager was made by the test and is not the one inside m_Manager, so the test
    // has to release it.
    manager->Release();
}

TEST_F(GISystemLoadTest, OneFailedSystemDoesNotStopTheOthers)
{
    GISystemFilesRecord second = gi_test::MakeSystem(0x10);
    ASSERT_TRUE(WriteGISystemFiles(Folder(), second));
    LogCapture log;
    // The hash without files stands first and last, with a loadable one between them. The first
    // failure must not end the loop, and the repeat must not produce a second message.
    EXPECT_FALSE(m_Manager.LoadSystemData(Folder(), Hashes({m_System.hash, second.hash, m_System.hash})));
    EXPECT_EQ(1u, log.CountOf(FailedMessage(m_System.hash)));
    EXPECT_EQ(0u, log.CountOf(FailedMessage(second.hash)));
    EXPECT_TRUE(m_Manager.GetLoadedSystems().Contains(second.hash));
    EXPECT_EQ(1u, m_Manager.GetLoadedSystems().hashes.size());

    // Unloading has to clear both places at once, the data entry and the loaded list; a hash left
    // in the list would have later loads believe the data is still there.
    m_Manager.UnloadSystem(second.hash);
    EXPECT_EQ(nullptr, m_Manager.FindRadiosityData(second.hash));
    EXPECT_FALSE(m_Manager.GetLoadedSystems().Contains(second.hash));
}

// Probe sets are all or nothing, unlike systems: the set that has a core file but no positions
// file leaves no entry behind at all.
TEST_F(GISystemLoadTest, ProbeSets)
{
    GIProbeSetFilesRecord whole = gi_test::MakeProbeSet(0x20);
    GIProbeSetFilesRecord noPositions = gi_test::MakeProbeSet(0x30);
    ASSERT_TRUE(WriteGIProbeSetFiles(Folder(), whole));
    // The mask is the opposite of AllBut: a single bit set, so the core is the one file written
    // for this hash.
    ASSERT_TRUE(WriteGIProbeSetFiles(Folder(), noPositions, 1u << kGIRadProbeSetCore));
    LogCapture log;
    // The incomplete set comes first, so the second one loads only if the loop carries on after a
    // failure.
    EXPECT_FALSE(m_Manager.LoadProbeSetData(Folder(), Hashes({noPositions.hash, whole.hash})));
    const ProbeSetData* data = m_Manager.FindProbeSetData(whole.hash);
    ASSERT_NE(nullptr, data);
    EXPECT_NE(nullptr, data->core);
    ASSERT_NE(nullptr, data->positions);
    EXPECT_EQ(4u, data->positions->GetPositions().size());
    EXPECT_EQ(nullptr, m_Manager.FindProbeSetData(noPositions.hash));
    EXPECT_TRUE(m_Manager.GetLoadedProbeSets().Contains(whole.hash));
    EXPECT_FALSE(m_Manager.GetLoadedProbeSets().Contains(noPositions.hash));
    // Only the file layer's message.
    EXPECT_EQ(1u, log.Count());
}

// This fixture puts no lightmap settings in the manager table, so there is no mapping to say which
// systems are wanted. Loading then drops even data that was requested by hash just before, yet
// still leaves an update manager in place.
TEST_F(GISystemLoadTest, WithoutLightmapSettingsLoadingUnloadsEverythingAndCreatesTheUpdateManager)
{
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    ASSERT_TRUE(m_Manager.LoadSystemData(Folder(), Hashes({m_System.hash})));
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(nullptr, m_Manager.FindRadiosityData(m_System.hash));
    EXPECT_TRUE(m_Manager.GetLoadedSystems().hashes.empty());
    ASSERT_NE(nullptr, m_Manager.GetUpdateManager());
    // No processor count has been set on this manager, so the worker count falls back to the
    // engine's own number of worker threads.
    EXPECT_EQ(GetWorkerThreadCount(), m_Manager.GetWorkerCount());
    m_Manager.Shutdown();
    EXPECT_EQ(nullptr, m_Manager.GetUpdateManager());
}

// The extension is dropped and a GI folder is put between the scene's directory and its name. A
// path without a directory gives a relative result that starts at GI.
TEST(GISceneFolder, BesideTheSceneUnderGI)
{
    EXPECT_EQ("Assets/Maps/GI/World", std::string(GetSceneGIFolder("Assets/Maps/World.scene").c_str()));
    EXPECT_EQ("GI/level0", std::string(GetSceneGIFolder("level0").c_str()));
}

// The content hash is what decides whether two hash lists are equal, so it has to depend on the
// values, their order and their number, and on nothing else.
TEST(GIHashLists, TheContentHashChainsTheKeysInOrder)
{
    const auto same = [](const Hash128& x, const Hash128& y) { return std::memcmp(x.bytes, y.bytes, 16) == 0; };
    const Hash128 a = gi_test::MakeHash(1);
    const Hash128 b = gi_test::MakeHash(2);
    uint64_t first = 0;
    uint64_t second = 0;
    // Spooky reads its two seeds through the same pointers it writes the result to. The first key
    // starts from zero seeds, and the result left in them can seed the key that follows.
    SpookyHash::Hash128(a.bytes, 16, &first, &second);
    Hash128 expected;
    // The two 64-bit halves are copied in memory order, the first half into bytes 0 to 7 and the
    // second into bytes 8 to 15, to match how the result is laid out.
    std::memcpy(expected.bytes, &first, 8);
    std::memcpy(expected.bytes + 8, &second, 8);
    EXPECT_TRUE(same(expected, HashSortedKeys(&a, 1)));
    // An empty list must give the default hash, without reading the null key pointer.
    EXPECT_TRUE(same(Hash128(), HashSortedKeys(nullptr, 0)));
    const Hash128 ab[2] = {a, b};
    const Hash128 ba[2] = {b, a};
    const Hash128 aa[2] = {a, a};
    // The same values at another address, which shows that the keys' bytes are hashed and not
    // where they lie.
    const Hash128 again[2] = {gi_test::MakeHash(1), gi_test::MakeHash(2)};
    EXPECT_TRUE(same(HashSortedKeys(ab, 2), HashSortedKeys(again, 2)));
    // Order counts, so both lists must be sorted the same way before their hashes are compared;
    // the same two keys swapped look like a different set.
    EXPECT_FALSE(same(HashSortedKeys(ab, 2), HashSortedKeys(ba, 2)));
    EXPECT_FALSE(same(HashSortedKeys(ab, 2), HashSortedKeys(&a, 1)));
    // A repeated key must not cancel out or be swallowed, as it would if the keys were combined
    // with an exclusive or.
    EXPECT_FALSE(same(HashSortedKeys(aa, 2), HashSortedKeys(&a, 1)));
}

// Insert works as on a set: the seeds 5, 1, 9, 1, 5, 3 leave the four hashes of 1, 3, 5 and 9.
TEST(GIHashLists, StaySortedWithoutDuplicates)
{
    GIHashList list;
    for (uint8_t seed : {5, 1, 9, 1, 5, 3})
        list.Insert(gi_test::MakeHash(seed));
    ASSERT_EQ(4u, list.hashes.size());
    // A strict less-than between neighbours proves two things at once, the ascending order and the
    // absence of equal entries.
    for (size_t i = 1; i < list.hashes.size(); ++i)
        EXPECT_TRUE(GIHashLess()(list.hashes[i - 1], list.hashes[i]));
    list.Erase(gi_test::MakeHash(3));
    // Seed 4 was not inserted, so this erase must change nothing; with seed 3 gone, 1, 5 and 9
    // remain.
    list.Erase(gi_test::MakeHash(4));
    EXPECT_EQ(3u, list.hashes.size());
    EXPECT_FALSE(list.Contains(gi_test::MakeHash(3)));
    EXPECT_TRUE(list.Contains(gi_test::MakeHash(9)));
}
} // namespace

namespace
{
// The active lightmap settings (manager slot 26) carrying a scene mapping of the systems given; the settings
// object is destroyed at the end.
class GISceneMappingLoadTest : public GISystemLoadTest
{
protected:
    void SetUp() override
    {
        GISystemLoadTest::SetUp();
        EnsureAllTypesInitialized();
        // The table is shared by the whole process, so whatever held the slot is remembered and
        // put back in TearDown.
        m_Previous = GetManagerByIndex(ManagerContext::kLightmapSettings);
        m_Settings = static_cast<LightmapSettings*>(
            Object::AssignNewInstanceID(VANTO_NEW(LightmapSettings, kMemTest)(kMemTest)));
        SetManagerByIndex(ManagerContext::kLightmapSettings, m_Settings);
    }
    void TearDown() override
    {
        // The order is deliberate: the manager shuts down while the settings it follows are still
        // in the slot, the slot is then given back, and the object is freed last, when the table
        // no longer points at it.
        m_Manager.Shutdown();
        SetManagerByIndex(ManagerContext::kLightmapSettings, m_Previous);
        DestroyAndFreeObject(m_Settings);
    }

    // A system of its own atlas with one renderer entry, as a scene's mapping holds it.
    void MapSystem(const GISystemFilesRecord& record) { MapSystemInAtlas(record, -1, 0, 0); }

    // The system at (x, y) of atlas `atlasIndex` (of 16 × 16 texels), a new atlas for -1.
    void MapSystemInAtlas(const GISystemFilesRecord& record, int32_t atlasIndex, int32_t x, int32_t y)
    {
        // Adds one system and one renderer that refer to each other by index. The indices are the
        // array sizes before the pushes at the end, so they have to be taken first: the second
        // call gives systemId 1, rendererIndex 1 and rendererSize 1.
        const Hash128& radiosityHash = record.hash;
        GISceneMapping& mapping = m_Settings->GetGISceneMapping();
        GIRendererInformation renderer;
        renderer.systemId = static_cast<int32_t>(mapping.m_Systems.size());
        GISystemInformation system;
        system.rendererIndex = static_cast<uint32_t>(mapping.m_Renderers.size());
        system.rendererSize = 1;
        // For -1 this is the index the atlas pushed below will get. On an empty mapping that is 0,
        // which is the index a later call passes to join the same atlas.
        system.atlasIndex = atlasIndex >= 0 ? atlasIndex : static_cast<int32_t>(mapping.m_SystemAtlases.size());
        system.atlasOffsetX = x;
        system.atlasOffsetY = y;
        system.radiositySystemHash = radiosityHash;
        // A system has two identities: the radiosity hash finds its data files, while this guid is
        // what the albedo queues name it by.
        system.inputSystemHash = record.guid;
        // A new atlas records the system that created it. A system joining an existing atlas
        // leaves that entry as it is.
        if (atlasIndex < 0)
            mapping.m_SystemAtlases.push_back({16, radiosityHash, renderer.systemId});
        mapping.m_Renderers.push_back(renderer);
        mapping.m_Systems.push_back(system);
    }

    Object* m_Previous = nullptr;
    // Owned by the fixture; the manager table points at it only between SetUp and TearDown.
    LightmapSettings* m_Settings = nullptr;
};

// Three loads in a row against a changing mapping: the first loads what exists, the second retries
// just the failure, and the third unloads what is no longer mapped.
TEST_F(GISceneMappingLoadTest, LoadingFollowsTheMapping)
{
    GISystemFilesRecord missing = gi_test::MakeSystem(0x10);
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    MapSystem(m_System);
    MapSystem(missing);
    // The same system mapped a second time. It must be loaded once, which is why the list below
    // holds a single hash.
    MapSystem(m_System);
    m_Settings->GetGISceneMapping().m_Probesets.push_back(gi_test::MakeHash(0x70));

    LogCapture log;
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_TRUE(m_Manager.GetLoadedSystems().Contains(m_System.hash));
    EXPECT_EQ(1u, m_Manager.GetLoadedSystems().hashes.size());
    EXPECT_EQ(1u, log.CountOf(FailedMessage(missing.hash)));
    EXPECT_EQ(0u, log.CountOf(FailedMessage(m_System.hash)));
    ASSERT_NE(nullptr, m_Manager.GetUpdateManager());

    // The loaded system stays; the one without data is tried again.
    log.Clear();
    // The pointer is kept to show that a second load goes on with the same update manager; a new
    // one would have to be given the systems again.
    HLRTManager* updateManager = m_Manager.GetUpdateManager();
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(updateManager, m_Manager.GetUpdateManager());
    EXPECT_EQ(1u, log.CountOf(FailedMessage(missing.hash)));
    EXPECT_EQ(0u, log.CountOf(FailedMessage(m_System.hash)));

    // The mapping lost the system (its scene was unloaded): an empty folder only follows the mapping.
    m_Settings->GetGISceneMapping() = GISceneMapping();
    log.Clear();
    m_Manager.LoadGIData("");
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(nullptr, m_Manager.FindRadiosityData(m_System.hash));
    EXPECT_TRUE(m_Manager.GetLoadedSystems().hashes.empty());
}

// The manager is handed just a scene handle and works out the folder from the scene's path:
// Maps/World.scene leads to Maps/GI/World, which is where the files are written.
TEST_F(GISceneMappingLoadTest, ASceneLoadsItsDataFromTheGIFolderBesideIt)
{
    const EngineString maps = AppendPathName(Folder(), "Maps");
    ASSERT_TRUE(WriteGISystemFiles(AppendPathName(maps, "GI/World"), m_System));
    MapSystem(m_System);
    VantoScene* scene = GetRuntimeSceneManager().CreateScene(AppendPathName(maps, "World.scene").c_str());
    ASSERT_NE(nullptr, scene);
    LogCapture log;
    m_Manager.LoadSceneGIData(scene->GetHandle());
    GetRuntimeSceneManager().UnloadScene(scene);
    EXPECT_EQ(0u, log.Count());
    EXPECT_TRUE(m_Manager.GetLoadedSystems().Contains(m_System.hash));
}

// Covers the links between engine and module: starting it fills the interface slot, a scene's
// unload travels through that slot to the manager, and shutting it down empties the slot again.
TEST_F(GISceneMappingLoadTest, TheModulePublishesItsManagerAndTheLightmapSettingsReachIt)
{
    ASSERT_EQ(nullptr, GetEnlightenRuntimeManager());
    IEnlighten* previous = GetIEnlighten();
    // The slot is cleared so that what is found in it afterwards can only have come from the
    // module.
    SetIEnlighten(nullptr);
    GIModuleInitialize();
    EnlightenRuntimeManager* module = GetEnlightenRuntimeManager();
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(static_cast<IEnlighten*>(module), GetIEnlighten());

    // A scene's systems cut out of the mapping: the lightmap settings have the runtime follow.
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    MapSystem(m_System);
    // Assigns all that the mapping holds to one made-up scene handle, so that unloading this
    // handle cuts out everything at once.
    m_Settings->GetGISceneMapping().ResetSceneIndexRanges(-77);
    // A mapping with broken indices would make the cut below prove nothing, so that is ruled out
    // first.
    ASSERT_EQ("", std::string(m_Settings->GetGISceneMapping().FindBrokenInvariant().c_str()));
    module->LoadGIData(Folder().c_str());
    ASSERT_TRUE(module->GetLoadedSystems().Contains(m_System.hash));
    LightmapSettings::OnSceneUnloaded(-77);
    EXPECT_FALSE(module->GetLoadedSystems().Contains(m_System.hash));

    GIModuleShutdown();
    EXPECT_EQ(nullptr, GetEnlightenRuntimeManager());
    EXPECT_EQ(nullptr, GetIEnlighten());
    // With the module gone the slot is null: a scene's unload still cuts the mapping and reaches no runtime.
    MapSystem(m_System);
    m_Settings->GetGISceneMapping().ResetSceneIndexRanges(-78);
    LightmapSettings::OnSceneUnloaded(-78);
    EXPECT_EQ(-1, m_Settings->GetGISceneMapping().FindSceneIndexRange(-78));
    EXPECT_TRUE(m_Settings->GetGISceneMapping().m_Systems.empty());
    // Putting the earlier interface back comes after the last unload, which needs the slot to be
    // null.
    SetIEnlighten(previous);
    InstallGIKitHooks(); // the fixture's hooks, which the module's end removed
}

// Two systems of one 16 × 16 atlas, side by side, their files written; realtime lightmaps on.
class GIRuntimeManagerTest : public GISceneMappingLoadTest
{
protected:
    // The outputs are 4 × 4 blocks at (0, 0) and (8, 4) of a 16 × 16 atlas, so they do not touch
    // and the texels of one can be checked without the other. The sizes are set before the files
    // are written, because the files carry them.
    void SetUp() override
    {
        GISceneMappingLoadTest::SetUp();
        m_Second.outputWidth = 4;
        m_Second.outputHeight = 4;
        m_System.outputWidth = 4;
        m_System.outputHeight = 4;
        ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
        ASSERT_TRUE(WriteGISystemFiles(Folder(), m_Second));
        MapSystemInAtlas(m_System, -1, 0, 0);
        // Atlas 0 is the one the call before created, so this system joins it instead of opening
        // another.
        MapSystemInAtlas(m_Second, 0, 8, 4);
        // A fixed count keeps the number of workers the same on any machine: 4 gives one worker,
        // and the cases that pass 8 get two.
        m_Manager.SetProcessorCount(4);
    }

    // One frame, then the kit's workers are waited for.
    void Frame()
    {
        // Update starts the solve and returns. Without the wait, reading counters or output would
        // race with the workers. The check for null covers frames run before a load has made the
        // update manager.
        m_Manager.Update();
        if (m_Manager.GetUpdateManager() != nullptr)
            m_Manager.GetUpdateManager()->FlushAndWait();
    }

    // A running total, so cases compare differences: one pass over both systems adds 2. It reads
    // through the update manager and may therefore be called only once a load has created it.
    uint64_t Solves() const { return m_Manager.GetUpdateManager()->GetCounters().systemSolves; }
    // Looked up through the first system, but both systems share the set. It is null again once
    // the set has been freed.
    const AtlasTextureSet* Set() const { return m_Manager.FindAtlasTextureSet(m_System.hash); }

    GISystemFilesRecord m_Second = gi_test::MakeSystem(0x20);
};

TEST_F(GIRuntimeManagerTest, LoadingAddsTheSystemsOnceAndEachFrameSolvesOnlyWhatChanged)
{
    LogCapture log;
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(0u, log.Count());
    ASSERT_NE(nullptr, m_Manager.GetUpdateManager());
    EXPECT_EQ(1, m_Manager.GetWorkerCount()); // 25 % of 4 processors without a usage set
    EXPECT_EQ(2u, m_Manager.GetAddedSystemCount());
    EXPECT_EQ(2u, m_Manager.GetUpdateManager()->GetCounters().systemsAdded);
    Frame();
    EXPECT_EQ(2u, Solves());

    Frame();
    EXPECT_EQ(2u, Solves()); // nothing changed, nothing solved

    // The same folder again: nothing is added and no counter reset is posted; only the environment, which
    // every load sends again, has the next frame solve both systems once.
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(2u, m_Manager.GetUpdateManager()->GetCounters().systemsAdded);
    Frame();
    EXPECT_EQ(4u, Solves());
    Frame();
    EXPECT_EQ(4u, Solves());
    // Without a graphics device the queued albedo renders are refused, and that is all that is reported.
    EXPECT_EQ(log.CountOf("Error: Global Illumination requires a graphics device to render albedo."), log.Count());

    // The scene of the second system goes: it leaves the kit and its data is unloaded.
    GISceneMapping& mapping = m_Settings->GetGISceneMapping();
    // Systems and renderers were pushed in pairs, so cutting both arrays to one entry removes the
    // second system together with its renderer and keeps the indices of the first valid.
    mapping.m_Systems.resize_uninitialized(1);
    mapping.m_Renderers.resize_uninitialized(1);
    m_Manager.LoadGIData("");
    EXPECT_EQ(1u, m_Manager.GetAddedSystemCount());
    EXPECT_EQ(1u, m_Manager.GetUpdateManager()->GetCounters().systemsRemoved);
    EXPECT_EQ(nullptr, m_Manager.FindRadiosityData(m_Second.hash));
    EXPECT_NE(nullptr, m_Manager.FindAddedSystem(m_System.hash));
    EXPECT_EQ(nullptr, m_Manager.FindAddedSystem(m_Second.hash));
}

// The added set's cached content hash follows every addition and removal, so an equal request is skipped and
// every other one is walked.
TEST_F(GIRuntimeManagerTest, EachSyncFollowsTheRequestWhateverTheSetHeldBefore)
{
    m_Manager.LoadGIData(Folder().c_str());
    ASSERT_EQ(2u, m_Manager.GetAddedSystemCount());
    dynamic_array<Hash128> both(kMemTest);
    both.push_back(m_System.hash);
    both.push_back(m_Second.hash);
    // The content hash depends on order, so the request has to be sorted the way the added set is;
    // an unsorted request for the same systems could look like a different one.
    std::sort(both.begin(), both.end(), GIHashLess());
    const dynamic_array<Hash128> none(kMemTest);
    dynamic_array<Hash128> one(kMemTest);
    one.push_back(both[1]);
    // Repeated steps take the path where request and set are equal; the others must be walked.
    // Going from one system back to both is the telling step: if the hash cached for both had
    // survived the removal, the request would pass as equal and the count would stay at 1.
    const struct
    {
        const dynamic_array<Hash128>* request;
        size_t added;
    } steps[] = {{&both, 2}, {&one, 1}, {&one, 1}, {&both, 2}, {&none, 0}, {&none, 0}, {&one, 1}, {&both, 2}};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        m_Manager.SyncSystems(*steps[i].request, false);
        ASSERT_EQ(steps[i].added, m_Manager.GetAddedSystemCount()) << "step " << i;
        for (const Hash128& hash : *steps[i].request)
            EXPECT_NE(nullptr, m_Manager.FindAddedSystem(hash)) << "step " << i;
    }
}

TEST_F(GIRuntimeManagerTest, SystemsWithoutDataAreReportedOnceEachAndLeftOut)
{
    GISceneMapping& mapping = m_Settings->GetGISceneMapping();
    // Drops the two systems the fixture mapped, so that the only ones requested are those without
    // files.
    mapping = GISceneMapping();
    const GISystemFilesRecord absent[] = {gi_test::MakeSystem(0x60), gi_test::MakeSystem(0x61)};
    for (const GISystemFilesRecord& system : absent)
        MapSystem(system);
    LogCapture log;
    m_Manager.LoadGIData(Folder().c_str());
    // Three stages report separately: reading the files, adding the system to the solver, and
    // looking for its output. Each absent system must show up once in each.
    for (const GISystemFilesRecord& system : absent)
    {
        EXPECT_EQ(1u, log.CountOf(FailedMessage(system.hash)));
        EXPECT_EQ(1u, log.CountOf(std::string("Error adding Enlighten system data: ") + system.hash.ToString().c_str() +
                                  ". RadiosityData is missing."));
        EXPECT_EQ(1u, log.CountOf(std::string("GI output for inputsystem: ") + system.guid.ToString().c_str() + " (" +
                                  system.hash.ToString().c_str() + ") is missing."));
    }
    EXPECT_EQ(0u, m_Manager.GetAddedSystemCount());
    // Each system was mapped into an atlas of its own, hence two realtime entries. They exist
    // without output too, with 0 in place of a texture.
    ASSERT_EQ(2u, m_Settings->GetSharedData().m_Realtime.size());
    EXPECT_EQ(0, m_Settings->GetSharedData().m_Realtime[0].lightmap);
}

TEST_F(GIRuntimeManagerTest, TwoSystemsOfOneAtlasShareOneSetThatGoesWithTheirScene)
{
    m_Manager.LoadGIData(Folder().c_str());
    const AtlasTextureSet* set = Set();
    ASSERT_NE(nullptr, set);
    // The count is not the number of systems: two systems hold four uses here. What decides about
    // freeing the set is that it returns to 0.
    EXPECT_EQ(4, set->users.load());
    EXPECT_EQ(set, m_Manager.FindAddedSystem(m_Second.hash)->GetAtlasTextureSet());
    // The ids are copied because the set itself is gone by the time the last loop looks for its
    // textures.
    const int32_t textures[3] = {set->textures[0], set->textures[1], set->textures[2]};
    const char* names[3] = {kGIOutputTextureName, kGIOutputTextureName, kGIDirectionalityTextureName};
    for (int i = 0; i < 3; ++i)
    {
        auto* texture = dynamic_cast<Texture2D*>(FindObjectInRegistry(textures[i]));
        ASSERT_NE(nullptr, texture) << i;
        EXPECT_STREQ(names[i], texture->GetName());
        EXPECT_EQ(16, texture->GetDataWidth());
        EXPECT_EQ(61u, texture->GetHideFlags());
        // Asking through the second system must give the very same object, since the two share the
        // atlas.
        EXPECT_EQ(texture, FindSystemOutputTexture(m_Manager, m_Second.hash, i));
    }
    // The atlas's lightmaps are its set's textures.
    ASSERT_EQ(1u, m_Settings->GetSharedData().m_Realtime.size());
    EXPECT_EQ(FindSystemOutputTexture(m_Manager, m_System.hash, 0)->GetTextureID(),
              m_Settings->GetSharedData().m_Realtime[0].lightmap);

    // The baked directionality of the second system lands at its offset (8, 4): texel (x, y) is (x, y, 0x80, 0).
    const uint8_t* directionality = dynamic_cast<Texture2D*>(FindObjectInRegistry(textures[2]))->GetImage()->GetBytes();
    // Texel (3, 1) of the second system's block lies at x = 8 + 3 = 11 and y = 4 + 1 = 5 of the
    // atlas, so its index is 5 × 16 + 11 = 91 and its first byte is 364. The expected values 3 and
    // 1 are its place within the block, not within the atlas.
    const uint8_t* texel = directionality + ((4 + 1) * 16 + 8 + 3) * 4;
    EXPECT_EQ(3, texel[0]);
    EXPECT_EQ(1, texel[1]);
    EXPECT_EQ(0x80, texel[2]);

    // Both systems leave with their scene: the kit destroys them, the set reaches 0 and the next frame frees it
    // with its textures.
    m_Settings->GetGISceneMapping() = GISceneMapping();
    m_Manager.LoadGIData("");
    m_Manager.GetUpdateManager()->FlushAndWait();
    // The set can still be found at this point: reaching 0 users does not free it by itself, the
    // next frame does.
    EXPECT_EQ(0, Set()->users.load());
    Frame();
    EXPECT_EQ(nullptr, Set());
    for (int32_t id : textures)
        EXPECT_EQ(nullptr, FindObjectInRegistry(id));
}

TEST_F(GIRuntimeManagerTest, ASolveIsUploadedTheNextFrameAndTheOutputIsThenComplete)
{
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_FALSE(m_Manager.IsOutputComplete());
    // The three channels differ, so a swapped channel shows up in the bytes compared below.
    const float constant[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    m_Manager.GetUpdateManager()->SetConstantIrradiance(constant);
    Frame(); // uploads the fresh textures, then solves
    // Taken after the first frame, so the upload of the fresh textures is already included and
    // whatever follows comes from the solve.
    const uint32_t uploads = m_Manager.GetOutputUploadCount();
    EXPECT_FALSE(m_Manager.IsOutputComplete()); // the solve's texels wait for upload
    Frame();
    EXPECT_EQ(uploads + 1, m_Manager.GetOutputUploadCount());
    EXPECT_TRUE(m_Manager.IsOutputComplete());

    // The solve wrote the second system's block at (8, 4) of output 0, nothing beside it.
    auto* output = FindSystemOutputTexture(m_Manager, m_Second.hash, 0);
    ASSERT_NE(nullptr, output);
    const uint8_t* bytes = output->GetImage()->GetBytes();
    uint8_t expected[4];
    const float rgb[3] = {constant[0], constant[1], constant[2]};
    gikit::EncodeIrradianceTexel(rgb, expected);
    // The first and last texels of the 4 × 4 block: (8, 4) is index 72, byte 288, and (11, 7) is
    // index 123, byte 492.
    EXPECT_EQ(0, std::memcmp(bytes + (4 * 16 + 8) * 4, expected, 4));
    EXPECT_EQ(0, std::memcmp(bytes + (7 * 16 + 11) * 4, expected, 4));
    const uint8_t zero[4] = {0, 0, 0, 0};
    // The neighbours just outside the block must stay zero: (8, 8) is one row below it, byte 544,
    // and (12, 4) one column to its right, byte 304. A wrong row pitch or size would spill into
    // them.
    EXPECT_EQ(0, std::memcmp(bytes + (8 * 16 + 8) * 4, zero, 4));
    EXPECT_EQ(0, std::memcmp(bytes + (4 * 16 + 12) * 4, zero, 4));

    // Nothing new: no upload.
    Frame();
    Frame();
    EXPECT_EQ(uploads + 1, m_Manager.GetOutputUploadCount());
}

// The set stores texture ids, so a texture can disappear without the set noticing. Binding the
// systems again is the moment when a missing one is replaced.
TEST_F(GIRuntimeManagerTest, ATextureDeletedElsewhereIsMadeAgainAtTheNextBindingAndFlagged)
{
    m_Manager.LoadGIData(Folder().c_str());
    Frame();
    Frame();
    const AtlasTextureSet* set = Set();
    ASSERT_NE(nullptr, set);
    // Nothing may be waiting for upload here, or the extra upload counted at the end could not be
    // put down to the new texture.
    ASSERT_EQ(0, set->dirty[0]);
    const int32_t old = set->textures[0];
    DestroyAndFreeObject(FindObjectInRegistry(old));
    const uint32_t uploads = m_Manager.GetOutputUploadCount();
    // The update manager is made again (new worker count): every system is bound anew.
    m_Manager.SetProcessorCount(8);
    Frame();
    EXPECT_EQ(2, m_Manager.GetWorkerCount());
    // Fetched again instead of reusing the earlier pointer, because the systems have been bound
    // anew in between.
    set = Set();
    ASSERT_NE(nullptr, set);
    EXPECT_NE(old, set->textures[0]);
    EXPECT_NE(nullptr, FindObjectInRegistry(set->textures[0]));
    EXPECT_EQ(uploads + 1, m_Manager.GetOutputUploadCount()); // flagged when made, so uploaded that frame
    EXPECT_EQ(2u, m_Manager.GetAddedSystemCount());
}

TEST_F(GIRuntimeManagerTest, WithRealtimeLightmapsOffLoadingStillAddsButFramesDoNothing)
{
    m_Settings->GetGISettings().m_EnableRealtimeLightmaps = false;
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(2u, m_Manager.GetAddedSystemCount());
    // Just one entry per system. With realtime lightmaps on, the load queues both a second time,
    // which makes four.
    EXPECT_TRUE(m_Manager.GetRenderQueue().size() == 2u); // the systems' own entries on adding
    Frame();
    // The systems are in the solver, but the frame ends before the update manager is asked to do
    // anything.
    EXPECT_EQ(0u, m_Manager.GetUpdateManager()->GetCounters().updates);
}

TEST_F(GIRuntimeManagerTest, TheModuleFillsTheGISlotOfThePlayerLoop)
{
    IEnlighten* previous = GetIEnlighten();
    SetIEnlighten(nullptr);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // The slot belongs to the whole process. It is saved and emptied first, so that a function
    // found there afterwards must be the module's.
    const PlayerLoopFunction saved = slots.frame[kGIUpdate];
    slots.frame[kGIUpdate] = nullptr;
    GIModuleInitialize();
    ASSERT_NE(nullptr, slots.frame[kGIUpdate]);
    EnlightenRuntimeManager* module = GetEnlightenRuntimeManager();
    module->LoadGIData(Folder().c_str());
    // Called as the player loop would call it, through the slot and without arguments, so the
    // function has to find the module's manager by itself.
    slots.frame[kGIUpdate]();
    module->GetUpdateManager()->FlushAndWait();
    EXPECT_EQ(1u, module->GetUpdateManager()->GetCounters().updates);
    GIModuleShutdown();
    EXPECT_EQ(nullptr, slots.frame[kGIUpdate]);
    slots.frame[kGIUpdate] = saved;
    SetIEnlighten(previous);
    InstallGIKitHooks();
}

TEST_F(GISceneMappingLoadTest, ASystemWithoutOutputIsReportedAndItsTexturesAreGivenBack)
{
    // A width of 0 leaves the solver no output to allocate. The files are still written and
    // loaded; the failure comes when the system is added.
    m_System.outputWidth = 0;
    ASSERT_TRUE(WriteGISystemFiles(Folder(), m_System));
    MapSystem(m_System);
    LogCapture log;
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(1u, log.CountOf(std::string("Error adding Enlighten system ") + m_System.hash.ToString().c_str() +
                              ": Failed to allocate system solution space."));
    EXPECT_EQ(0u, m_Manager.GetAddedSystemCount());
}

// Flat render settings in the manager table while the test runs.
class GIEnvironmentTest : public GIRuntimeManagerTest
{
protected:
    void SetUp() override
    {
        GIRuntimeManagerTest::SetUp();
        // Reset comes first, since it would otherwise overwrite the ambient mode chosen on the
        // next line.
        m_Render.Reset();
        m_Render.m_AmbientMode = kAmbientFlat;
        m_PreviousRender = GetManagerByIndex(ManagerContext::kRenderSettings);
        SetManagerByIndex(ManagerContext::kRenderSettings, &m_Render);
    }
    void TearDown() override
    {
        // The settings are a member of the fixture and die with it, so the table must stop
        // pointing at them before that.
        SetManagerByIndex(ManagerContext::kRenderSettings, m_PreviousRender);
        GIRuntimeManagerTest::TearDown();
    }

    // Not allocated as an object of its own: the table is given the address of this member, which
    // nobody must free.
    RenderSettings m_Render{kMemTest};
    Object* m_PreviousRender = nullptr;
};

TEST_F(GIEnvironmentTest, TheEnvironmentIsSentOnceAfterEachChangeAndItsMeanLightsTheSystems)
{
    m_Render.m_AmbientSkyColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Manager.LoadGIData(Folder().c_str());
    Frame(); // the load asks for the environment: sent, solved
    Frame(); // the solve uploaded
    EXPECT_EQ(GetEnvironmentHash().ToString(), m_Manager.GetEnvironmentState().ToString());
    const uint64_t solves = Solves();
    Frame();
    EXPECT_EQ(solves, Solves()); // equal state: nothing sent

    // The first system starts at (0, 0), so its first texel is also the first of the texture and
    // can be compared at byte 0.
    auto* output = FindSystemOutputTexture(m_Manager, m_System.hash, 0);
    ASSERT_NE(nullptr, output);
    uint8_t white[4];
    const float one[3] = {1.0f, 1.0f, 1.0f};
    gikit::EncodeIrradianceTexel(one, white);
    EXPECT_EQ(0, std::memcmp(output->GetImage()->GetBytes(), white, 4));

    m_Render.m_AmbientSkyColor = ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f);
    Frame();
    // Two more solves are one for each system. The count staying put after the next frame shows
    // that the new colour was sent once and not again.
    EXPECT_EQ(solves + 2, Solves());
    Frame();
    EXPECT_EQ(solves + 2, Solves());
}

// The hash should change when the lighting can change, and not otherwise: the alpha of a black sky
// is ignored, while the mode counts even when the colour does not.
TEST_F(GIEnvironmentTest, ABlackSkyHashesOnlyTheModeWhateverItsAlphaAndTrilightUsesAllThreeColours)
{
    m_Render.m_AmbientSkyColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    const Hash128 opaque = HashEnvironment(m_Render);
    m_Render.m_AmbientSkyColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.25f);
    EXPECT_EQ(opaque.ToString(), HashEnvironment(m_Render).ToString());
    m_Render.m_AmbientMode = kAmbientCustom;
    EXPECT_NE(opaque.ToString(), HashEnvironment(m_Render).ToString());

    m_Render.m_AmbientMode = kAmbientTrilight;
    const Hash128 trilight = HashEnvironment(m_Render);
    m_Render.m_AmbientGroundColor = ColorRGBAf(0.0f, 0.3f, 0.0f, 1.0f);
    EXPECT_NE(trilight.ToString(), HashEnvironment(m_Render).ToString());

    // Trilight faces: equator on the sides, sky above, ground below.
    std::vector<float> cube(6 * 2 * 2 * 4);
    m_Render.m_AmbientSkyColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Render.m_AmbientEquatorColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(RenderEnvironmentCube(m_Render, 2, cube.data()));
    EXPECT_EQ(0.0f, cube[0]);                                                                     // +X
    EXPECT_EQ(1.0f, cube[2 * 16]);                                                                // +Y
    // The colour passes through 8 bits before it is made linear: 0.3 × 255 is 76.5, which rounds
    // to 77, so the value converted is 77 / 255, about 0.302, and not 0.3 itself.
    EXPECT_NEAR(GammaToLinearSpace(std::round(0.3f * 255.0f) / 255.0f), cube[3 * 16 + 1], 1e-6f); // −Y
}

TEST_F(GIEnvironmentTest, ASkyboxAmbientFollowsItsMaterialAndItsSunAndMarksTheSystemsChanged)
{
    Material* skybox = static_cast<Material*>(Object::AssignNewInstanceID(VANTO_NEW(Material, kMemTest)(kMemTest)));
    VantoPropertySheet& properties = skybox->GetSavedProperties();
    properties.GetFloat(FastPropertyName("_Exposure")) = 1.0f;
    properties.GetColor(FastPropertyName("_Tint")) = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    properties.GetTexEnv(FastPropertyName("_Tex"));
    m_Render.m_AmbientMode = kAmbientSkybox;
    const Hash128 flat = HashEnvironment(m_Render); // no material: hashed like a flat sky
    m_Render.m_SkyboxMaterial = skybox->GetInstanceID();
    const Hash128 sky = HashEnvironment(m_Render);
    EXPECT_NE(flat.ToString(), sky.ToString());

    // Each thing a render of the sky depends on changes the state; putting it back restores it.
    struct Change
    {
        // Each entry applies one change of size v, and v = 0 puts the starting value back, so the
        // same function serves for both the change and its undoing.
        const char* what;
        void (*apply)(Material&, RenderSettings&, float);
    };
    const Change changes[] = {
        {"float", [](Material& m, RenderSettings&, float v)
         { m.GetSavedProperties().GetFloat(FastPropertyName("_Exposure")) = 1.0f + v; }},
        {"colour", [](Material& m, RenderSettings&, float v)
         { m.GetSavedProperties().GetColor(FastPropertyName("_Tint")).r = 0.5f + v; }},
        {"texture offset", [](Material& m, RenderSettings&, float v)
         { m.GetSavedProperties().GetTexEnv(FastPropertyName("_Tex")).m_Offset.x = v; }},
        {"lightmap flags", [](Material& m, RenderSettings&, float v) { m.SetLightmapFlags(v != 0.0f ? 2u : 5u); }},
        {"intensity", [](Material&, RenderSettings& r, float v) { r.m_AmbientIntensity = 1.0f + v; }},
    };
    for (const Change& change : changes)
    {
        change.apply(*skybox, m_Render, 0.25f);
        EXPECT_NE(sky.ToString(), HashEnvironment(m_Render).ToString()) << change.what;
        // Restoring after every entry keeps the changes apart; otherwise one that is left out of
        // the hash could hide behind the difference made by the one before.
        change.apply(*skybox, m_Render, 0.0f);
        EXPECT_EQ(sky.ToString(), HashEnvironment(m_Render).ToString()) << change.what;
    }

    // The sky is not rendered into the cube: a change only marks the systems changed, and they solve once.
    m_Manager.LoadGIData(Folder().c_str());
    // Two frames let the load's own solve and its upload finish, so that the count taken next is
    // stable.
    Frame();
    Frame();
    const uint64_t solves = Solves();
    Frame();
    EXPECT_EQ(solves, Solves());
    skybox->GetSavedProperties().GetFloat(FastPropertyName("_Exposure")) = 2.0f;
    Frame();
    EXPECT_EQ(solves + 2, Solves());
    Frame();
    EXPECT_EQ(solves + 2, Solves());
    EXPECT_EQ(GetEnvironmentHash().ToString(), m_Manager.GetEnvironmentState().ToString());
    // These settings are still in the manager table, so they give up the material's id before the
    // material is destroyed.
    m_Render.m_SkyboxMaterial = 0;
    DestroyAndFreeObject(skybox);
}

// A direction that moves a little every frame would otherwise look like a new environment each
// time. 0.0002 is a fifth of a thousandth and disappears, while 0.002 is two thousandths and gives
// another hash.
TEST(GIEnvironmentHashes, TheSkyboxSunCountsToThousandthsAndNoMaterialHashesToZero)
{
    EXPECT_EQ(Hash128().ToString(), HashMaterialProperties(nullptr).ToString());
    const float a[3] = {0.0f, 0.0f, -1.0f};
    const float b[3] = {0.0002f, 0.0f, -1.0f};
    const float c[3] = {0.002f, 0.0f, -1.0f};
    EXPECT_EQ(HashDirectionQuantized(a).ToString(), HashDirectionQuantized(b).ToString());
    EXPECT_NE(HashDirectionQuantized(a).ToString(), HashDirectionQuantized(c).ToString());
}

TEST_F(GIEnvironmentTest, NoRealtimeEnvironmentMeansAZeroState)
{
    m_Settings->GetGISettings().m_EnvironmentLightingMode = 1; // baked, with baked lightmaps on
    EXPECT_EQ(Hash128().ToString(), GetEnvironmentHash().ToString());
    // The baked mode suppresses the realtime environment only while baked lightmaps are on. With
    // them off the same mode is treated as realtime and gives a real hash.
    m_Settings->GetGISettings().m_EnableBakedLightmaps = false;
    EXPECT_NE(Hash128().ToString(), GetEnvironmentHash().ToString());
}

// The callback is registered as a plain function pointer and cannot reach a fixture, so its count
// lives here and SetUp starts it again from zero.
int s_ProbeChanges = 0;
void CountProbeChange()
{
    ++s_ProbeChanges;
}

// The scene's light probes hold the sets' places: set A's four probes first, then set B's two.
class GIProbeSetTest : public GIRuntimeManagerTest
{
protected:
    // Prepares four kinds of probe set: two complete ones with a place in the light probes, one
    // with data but no place, and one that is mapped but has no files.
    void SetUp() override
    {
        GIRuntimeManagerTest::SetUp();
        // Changed before the loop writes the files, so that the stored count agrees with the two
        // places B is given below.
        m_B.probeCount = 2;
        for (const GIProbeSetFilesRecord* set : {&m_A, &m_B, &m_Unplaced})
        {
            ASSERT_TRUE(WriteGIProbeSetFiles(Folder(), *set));
            m_Settings->GetGISceneMapping().m_Probesets.push_back(set->hash);
        }
        m_Settings->GetGISceneMapping().m_Probesets.push_back(m_Missing.hash);
        m_Probes = static_cast<LightProbes*>(Object::AssignNewInstanceID(VANTO_NEW(LightProbes, kMemTest)(kMemTest)));
        // Each entry is a hash, the first probe and the number of probes: A fills 0 to 3 and B
        // fills 4 and 5, which uses up all six.
        Place(6, {{m_A.hash, 0, 4}, {m_B.hash, 4, 2}});
        m_Settings->SetLightProbes(m_Probes);
        s_ProbeChanges = 0;
        GetEngineCallbacks().lightProbesChanged.Register(&CountProbeChange);
    }
    void TearDown() override
    {
        // The manager goes first, because it takes its coefficient array back from the light
        // probes and needs them alive for that. The probes are freed last.
        GIRuntimeManagerTest::TearDown();
        GetEngineCallbacks().lightProbesChanged.Unregister(&CountProbeChange);
        DestroyAndFreeObject(m_Probes);
    }

    // The positions are all the same, since these cases depend on how many there are and on the
    // table of sets. The old table is replaced, not added to.
    void Place(int32_t probeCount, std::initializer_list<ProbeSetIndex> sets)
    {
        m_Probes->GetData().m_Positions.resize_initialized(static_cast<size_t>(probeCount), Vector3f());
        m_Probes->GetData().m_ProbeSets.clear();
        for (const ProbeSetIndex& set : sets)
            m_Probes->GetData().m_ProbeSets.push_back(set);
    }

    // The first coefficient of the red channel of each probe.
    std::vector<float> Reds() const
    {
        // Returned as a vector so that one comparison checks the number of probes and all their
        // values together.
        std::vector<float> reds;
        for (const SphericalHarmonicsL2& probe : m_Manager.GetProbeCoefficients())
            reds.push_back(probe.GetCoefficient(0, 0));
        return reds;
    }

    // Resetting the counters makes the systems solve even if nothing else has changed. The colour
    // is posted first, so that this solve already uses it.
    void SolveWith(float red)
    {
        const float irradiance[4] = {red, 0.0f, 0.0f, 1.0f};
        m_Manager.GetUpdateManager()->SetConstantIrradiance(irradiance);
        m_Manager.GetUpdateManager()->ResetUpdateCounters(-1);
        Frame();
        Frame(); // the solve's output published
    }

    GIProbeSetFilesRecord m_A = gi_test::MakeProbeSet(0x80);
    GIProbeSetFilesRecord m_B = gi_test::MakeProbeSet(0x90);
    GIProbeSetFilesRecord m_Unplaced = gi_test::MakeProbeSet(0xA0); // data, but no place in the light probes
    GIProbeSetFilesRecord m_Missing = gi_test::MakeProbeSet(0xB0);  // mapped, no files
    LightProbes* m_Probes = nullptr;
};

TEST_F(GIProbeSetTest, PlacedProbeSetsWriteTheirProbesCoefficientsAndTheProbesAreTold)
{
    LogCapture log;
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(1u, log.CountOf("Error adding Enlighten probeset " + std::string(m_Missing.hash.ToString().c_str()) +
                              ": Data not available."));
    EXPECT_EQ(0u, log.CountOf(m_Unplaced.hash.ToString().c_str())); // skipped without a word
    EXPECT_EQ(2u, m_Manager.GetAddedProbeSetCount());
    // The light probes read the manager's own array by address, with no copy between them. That is
    // why the manager has to withdraw the pointer before the array goes away.
    EXPECT_EQ(&m_Manager.GetProbeCoefficients(), m_Probes->GetRealtimeCoefficients());
    ASSERT_EQ(6u, m_Manager.GetProbeCoefficients().size());

    // Loading may have told the probes already, so the count starts afresh for the solve that
    // follows.
    s_ProbeChanges = 0;
    const float irradiance[4] = {0.5f, 0.0f, 0.0f, 1.0f};
    m_Manager.GetUpdateManager()->SetConstantIrradiance(irradiance);
    m_Manager.GetUpdateManager()->ResetUpdateCounters(-1);
    Frame();
    // The renderers see the solve, and are told, at the next frame, while the workers are idle.
    EXPECT_EQ(std::vector<float>(6, 0.0f), Reds());
    EXPECT_EQ(0, s_ProbeChanges);
    Frame();
    EXPECT_EQ(std::vector<float>(6, 0.5f), Reds());
    EXPECT_EQ(1, s_ProbeChanges);
    Frame();
    EXPECT_EQ(1, s_ProbeChanges); // nothing solved, nothing told

    // The same folder again adds no probe set; the set without data still differs from the loaded ones, so
    // the coefficients start again from zero and the next frame's solve fills them.
    const uint64_t added = m_Manager.GetUpdateManager()->GetCounters().probeSetsAdded;
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(added, m_Manager.GetUpdateManager()->GetCounters().probeSetsAdded);
    EXPECT_EQ(std::vector<float>(6, 0.0f), Reds());
    Frame();
    Frame();
    EXPECT_EQ(std::vector<float>(6, 0.5f), Reds());
}

TEST_F(GIProbeSetTest, AProbeCountChangeZeroesTheCoefficientsAndTheSetsWriteIntoTheNewOnes)
{
    m_Manager.LoadGIData(Folder().c_str());
    SolveWith(0.5f);
    ASSERT_EQ(std::vector<float>(6, 0.5f), Reds());

    // Two probes more, B moved behind them: the sets join again at their new places.
    Place(8, {{m_A.hash, 0, 4}, {m_B.hash, 6, 2}});
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(std::vector<float>(8, 0.0f), Reds());
    EXPECT_EQ(2u, m_Manager.GetAddedProbeSetCount());
    EXPECT_EQ(&m_Manager.GetProbeCoefficients(), m_Probes->GetRealtimeCoefficients());
    SolveWith(0.25f);
    // Probes 4 and 5 were B's before and now belong to no set. Their zeros show that the old
    // values were cleared and that B no longer writes at its former place.
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.25f, 0.25f}), Reds());

    // A table placing B's probes past the scene's last one leaves B out rather than have it write beyond.
    Place(7, {{m_A.hash, 0, 4}, {m_B.hash, 6, 2}});
    m_Manager.LoadGIData(Folder().c_str());
    EXPECT_EQ(1u, m_Manager.GetAddedProbeSetCount());
    SolveWith(1.0f);
    // B would need probes 6 and 7, but with seven probes the last index is 6. The set is left out
    // whole: probe 6 stays zero instead of receiving half of it.
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}), Reds());

    // A probe set the mapping drops leaves the kit and its data goes.
    m_Settings->GetGISceneMapping().m_Probesets.clear();
    m_Manager.LoadGIData("");
    EXPECT_EQ(0u, m_Manager.GetAddedProbeSetCount());
    EXPECT_EQ(nullptr, m_Manager.FindProbeSetData(m_A.hash));

    // The manager's end lets go of the coefficients the probes were reading.
    m_Manager.Shutdown();
    EXPECT_EQ(nullptr, m_Probes->GetRealtimeCoefficients());
}

// A new update manager starts without the probe sets the previous one held. If they were not added
// again, the coefficients would stop following the lighting.
TEST_F(GIProbeSetTest, ANewUpdateManagerTakesTheProbeSetsAgain)
{
    m_Manager.LoadGIData(Folder().c_str());
    m_Manager.SetProcessorCount(8); // 2 workers: the update manager is made again
    Frame();
    EXPECT_EQ(2, m_Manager.GetWorkerCount());
    EXPECT_EQ(2u, m_Manager.GetAddedProbeSetCount());
    SolveWith(0.5f);
    EXPECT_EQ(std::vector<float>(6, 0.5f), Reds());
}

TEST_F(GIProbeSetTest, ASceneUnloadedWhileItsSystemsSolveWaitsForTheSolveBeforeItsDataGoes)
{
    m_Manager.LoadGIData(Folder().c_str());
    // Repeating the round gives the workers several chances to be at a different point of the
    // solve when the unload arrives.
    for (int round = 0; round < 3; ++round)
    {
        // The solve is left running on the workers; the unload and the reload come at once.
        m_Manager.GetUpdateManager()->ResetUpdateCounters(-1);
        m_Manager.Update();
        // A full copy, because the mapping itself is emptied on the next line and has to come back
        // unchanged for the reload.
        const GISceneMapping kept = m_Settings->GetGISceneMapping();
        m_Settings->GetGISceneMapping() = GISceneMapping();
        m_Manager.LoadGIData("");
        EXPECT_EQ(0u, m_Manager.GetAddedSystemCount());
        EXPECT_EQ(0u, m_Manager.GetAddedProbeSetCount());
        EXPECT_TRUE(m_Manager.GetRadiosityData().empty());
        Frame(); // the atlas sets without users go
        EXPECT_EQ(nullptr, Set());
        m_Settings->GetGISceneMapping() = kept;
        m_Manager.LoadGIData(Folder().c_str());
        EXPECT_EQ(2u, m_Manager.GetAddedSystemCount());
        EXPECT_EQ(2u, m_Manager.GetAddedProbeSetCount());
    }
    // The end comes with a solve under way too.
    m_Manager.GetUpdateManager()->ResetUpdateCounters(-1);
    m_Manager.Update();
    m_Manager.Shutdown();
    EXPECT_EQ(nullptr, m_Manager.GetUpdateManager());
    EXPECT_EQ(nullptr, m_Probes->GetRealtimeCoefficients());
}
// The first system's renderer entry names a mesh renderer, with a material hash of its own.
class GIAlbedoUpdateTest : public GIRuntimeManagerTest
{
protected:
    // The mapping is completed before the load, so each case starts with both systems added and
    // their first albedo renders already queued.
    void SetUp() override
    {
        GIRuntimeManagerTest::SetUp();
        m_Renderer =
            static_cast<MeshRenderer*>(Object::AssignNewInstanceID(VANTO_NEW(MeshRenderer, kMemTest)(kMemTest)));
        GISceneMapping& mapping = m_Settings->GetGISceneMapping();
        mapping.m_Renderers[0].renderer = PPtr<Object>(m_Renderer->GetInstanceID());
        mapping.m_Renderers[0].instanceHash = gi_test::MakeHash(0x77);
        // Finding a system by its renderer goes through a lookup built from the array, so it must
        // be built again after the entry has been edited.
        mapping.BuildRendererLookup();
        m_Manager.LoadGIData(Folder().c_str());
    }
    void TearDown() override
    {
        GIRuntimeManagerTest::TearDown();
        DestroyAndFreeObject(m_Renderer);
    }

    // Refers to the record the solver's system holds, so it shows the state of the moment. The
    // system must be added when this is called, as a removed one is no longer found.
    const gikit::SystemAlbedoData& PostedAlbedo() const
    {
        return m_Manager.FindAddedSystem(m_System.hash)->GetAlbedoData();
    }

    static constexpr const char* kNoDevice = "Error: Global Illumination requires a graphics device to render albedo.";
    MeshRenderer* m_Renderer = nullptr;
};

TEST_F(GIAlbedoUpdateTest, WithoutADeviceEachQueuedSystemIsReportedOnceAndNeverIssued)
{
    LogCapture log;
    // Both added systems wait for their first render, queued when added and again by the load.
    EXPECT_EQ(4u, m_Manager.GetRenderQueue().size());
    Frame();
    // The queue does not merge duplicates: two systems queued twice are four entries, and each is
    // tried and reported.
    EXPECT_EQ(4u, log.CountOf(kNoDevice));
    EXPECT_TRUE(m_Manager.GetRenderQueue().empty());
    EXPECT_TRUE(m_Manager.GetIssueQueue().empty());
    EXPECT_EQ(0u, m_Manager.GetAlbedoUpdateCount());
    // A refused render must leave nothing posted to the kit.
    EXPECT_EQ(nullptr, PostedAlbedo().albedoBuffer);
    Frame();
    EXPECT_EQ(4u, log.CountOf(kNoDevice)); // dropped after one attempt

    m_Manager.ScheduleAllAlbedoUpdates();
    EXPECT_TRUE(m_Manager.ScheduleRendererAlbedoUpdate(m_Renderer->GetInstanceID()));
    // The settings object has an instance id but no entry in the mapping, so the request is turned
    // down and the queue does not grow.
    EXPECT_FALSE(m_Manager.ScheduleRendererAlbedoUpdate(m_Settings->GetInstanceID())); // of no system
    // Scheduling everything adds the two systems and the renderer adds one more entry, so index 2
    // is the renderer's system. After the next frame the messages stand at 4 + 3 = 7.
    ASSERT_EQ(3u, m_Manager.GetRenderQueue().size());
    EXPECT_EQ(gikit::GeoGuid::FromBytes(m_System.guid.bytes), m_Manager.GetRenderQueue()[2]);
    Frame();
    EXPECT_EQ(7u, log.CountOf(kNoDevice));
    EXPECT_EQ(log.CountOf(kNoDevice), log.Count());
}

// An emissive change skips the render queue: the colour goes straight to the issue queue and is
// posted with the next frame, so it works without a graphics device.
TEST_F(GIAlbedoUpdateTest, AFastEmissiveChangeIsPostedAtTheNextFrameWithoutRendering)
{
    LogCapture log;
    // The first frame clears the render queue and does the initial solves, so that the later
    // counts belong to the emissive change alone.
    Frame();
    const uint64_t solved = Solves();
    const float color[4] = {2.0f, 1.0f, 0.5f, 1.0f};
    ASSERT_TRUE(m_Manager.UpdateRendererEmission(*m_Renderer, color));
    ASSERT_EQ(1u, m_Manager.GetIssueQueue().size());
    EXPECT_EQ(gikit::GeoGuid::FromBytes(m_System.guid.bytes), m_Manager.GetIssueQueue()[0]);
    EXPECT_FALSE(m_Manager.UpdateRendererEmission(*m_Settings, color)); // not in the mapping
    EXPECT_EQ(1u, m_Manager.GetIssueQueue().size());

    Frame();
    EXPECT_TRUE(m_Manager.GetIssueQueue().empty());
    EXPECT_EQ(1u, m_Manager.GetAlbedoUpdateCount());
    const RadiosityData* data = m_Manager.FindRadiosityData(m_System.hash);
    ASSERT_NE(nullptr, data);
    const gikit::SystemAlbedoData& posted = PostedAlbedo();
    // The kit is given the addresses of the system's own buffers, not copies. The data must
    // therefore outlive any solve that may read them.
    EXPECT_EQ(data->albedoBuffer, posted.albedoBuffer);
    EXPECT_EQ(data->emissiveBuffer, posted.emissiveBuffer);
    EXPECT_TRUE(posted.changed);
    // Nothing was rendered, so there is no albedo texture to hand over with the buffers.
    EXPECT_EQ(nullptr, posted.albedoTexture);
    EXPECT_EQ(solved + 1, Solves()); // only the changed system solves again
    Frame();
    EXPECT_EQ(1u, m_Manager.GetAlbedoUpdateCount());
    EXPECT_EQ(log.CountOf(kNoDevice), log.Count());
}

TEST_F(GIAlbedoUpdateTest, AnUnloadedSystemInTheIssueQueueIsReportedAndDropped)
{
    LogCapture log;
    Frame();
    const float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(m_Manager.UpdateRendererEmission(*m_Renderer, color));
    // The system leaves before the frame that would issue it.
    m_Manager.SyncSystems(dynamic_array<Hash128>(kMemTempAlloc), false);
    Frame();
    EXPECT_EQ(1u, log.CountOf("Failed to issue albedo update."));
    EXPECT_TRUE(m_Manager.GetIssueQueue().empty());
    // The counter rises although the system was gone, so it must not be read as the number of
    // successful posts.
    EXPECT_EQ(1u, m_Manager.GetAlbedoUpdateCount());
    Frame();
    // The entry was dropped on the first attempt; one kept for a retry would add a message here.
    EXPECT_EQ(1u, log.CountOf("Failed to issue albedo update."));
}

// The buffers posted to the kit belong to the system's data: going away with the post and the solve still on
// the workers must wait for them before the data is freed.
TEST_F(GIAlbedoUpdateTest, TheManagerGoesWithAnEmissiveChangePostedAndTheSolveRunning)
{
    LogCapture log;
    Frame();
    const float color[4] = {0.5f, 1.0f, 0.25f, 1.0f};
    ASSERT_TRUE(m_Manager.UpdateRendererEmission(*m_Renderer, color));
    m_Manager.Update(); // posts the buffers and starts the solve, not waited for
    m_Manager.ScheduleAllAlbedoUpdates();
    // With the call before it this leaves entries in both queues, so the shutdown has to deal with
    // pending work as well as a running solve.
    ASSERT_TRUE(m_Manager.UpdateRendererEmission(*m_Renderer, color));
    m_Manager.Shutdown();
    EXPECT_EQ(nullptr, m_Manager.GetUpdateManager());
    EXPECT_EQ(nullptr, m_Manager.FindRadiosityData(m_System.hash));
    EXPECT_TRUE(m_Manager.GetRenderQueue().empty());
    EXPECT_TRUE(m_Manager.GetIssueQueue().empty());
    // Shutdown discards what is queued without trying to issue it, so no failure may be logged for
    // systems that are already leaving.
    EXPECT_EQ(0u, log.CountOf("Failed to issue albedo update."));
}

} // namespace
