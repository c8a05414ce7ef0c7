/*
 * Drives the process-wide bundle manager with real bundle objects and checks its lookups by name
 * and scene, its archive paths, its operation lists and its preload expansion. Tests build bundles
 * through the fixture, register them and compare what the manager answers, with the read lock
 * taken where the call leaves locking to the caller. The manager outlives a test, so the fixture
 * records what it registered and takes it out again before the bundles are destroyed. The last
 * test runs lookups on several threads while the main thread registers and unregisters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Identifiers far above what the other tests of this process load.
constexpr int32_t kBase = 50000000;

// For expectations about which identifiers a list holds, whatever their order. Duplicates survive
// the sort, so a repeated identifier still fails the comparison.
std::vector<int32_t> Sorted(const dynamic_array<int32_t>& list)
{
    std::vector<int32_t> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Keeps order and duplicates, for expectations about the exact list.
std::vector<int32_t> Of(const dynamic_array<int32_t>& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}

dynamic_array<int32_t> List(std::initializer_list<int32_t> ids)
{
    dynamic_array<int32_t> list(kMemTest);
    for (int32_t id : ids)
        list.push_back(id);
    return list;
}

// The list holds the pointers, not copies of the text. The tests pass string literals, which
// outlive the list.
AssetBundleManager::DependencyNames Names(std::initializer_list<const char*> names)
{
    AssetBundleManager::DependencyNames list(kMemTest);
    for (const char* name : names)
        list.push_back(name);
    return list;
}

// An operation with fixed answers. It does not register itself, so a test registers it by hand and
// must unregister it before it goes out of scope, since the manager keeps the plain pointer.
class FakeLoad final : public AssetLoadOperationLists
{
public:
    FakeLoad(bool done, std::initializer_list<int32_t> assets, std::initializer_list<int32_t> dependencies)
        : m_Done(done), m_Assets(List(assets)), m_Dependencies(List(dependencies))
    {
    }
    bool IsDone() const override { return m_Done; }
    const dynamic_array<int32_t>& GetAssetPreloadList() const override { return m_Assets; }
    const dynamic_array<int32_t>& GetDependencyPreloadList() const override { return m_Dependencies; }

private:
    bool m_Done;
    dynamic_array<int32_t> m_Assets;
    dynamic_array<int32_t> m_Dependencies;
};

// Owns the bundles and archive readers a test creates and undoes its registrations. Bundles made
// by the helpers belong to the fixture, so tests only hold references to them.
class AssetBundleManagerTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }

    // The order matters: the manager holds plain pointers, so bundles leave it while they are
    // still alive. Readers are released last, when no bundle made by the test is left to use them.
    void TearDown() override
    {
        for (AssetBundle* bundle : m_Registered)
            Manager().UnregisterAssetBundle(bundle);
        for (AssetBundle* bundle : m_Bundles)
            DestroyAndFreeObject(bundle);
        for (ArchiveStorageReader* reader : m_Readers)
            reader->Release();
    }

    static AssetBundleManager& Manager() { return GetAssetBundleManager(); }

    // A live bundle object (the manager resolves bundles by identifier for operation preloads).
    AssetBundle& MakeBundle(const char* objectName, const char* bundleName, std::initializer_list<const char*> deps)
    {
        AssetBundle* bundle =
            static_cast<AssetBundle*>(Object::Produce(&TypeOf::AssetBundle, 0, kMemTest, kCreateObjectDefault));
        bundle->SetName(objectName);
        bundle->SetAssetBundleName(bundleName);
        for (const char* dep : deps)
            bundle->GetDependencies().emplace_back(dep, kMemFile);
        m_Bundles.push_back(bundle);
        return *bundle;
    }

    // Scene paths are the container's keys, with empty asset entries. The bundle name stays empty,
    // because the manager finds scene bundles by their scenes.
    AssetBundle& MakeSceneBundle(const char* objectName, std::initializer_list<const char*> scenePaths)
    {
        AssetBundle& bundle = MakeBundle(objectName, "", {});
        bundle.SetIsStreamedSceneAssetBundle(true);
        for (const char* path : scenePaths)
            bundle.GetContainer().emplace(path, AssetInfo{});
        // The lookups are derived from the container, so they are rebuilt once after the last key
        // is in.
        bundle.RebuildLookups();
        return bundle;
    }

    // Names `asset` in the bundle with the run `run` appended to its preload table.
    static void Name(AssetBundle& bundle, int32_t asset, std::initializer_list<int32_t> run)
    {
        // Taken before the run is appended, so it is the position of the run's first entry. In an
        // empty table a run of two gets index 0, and the next run would start at 2.
        const int32_t index = static_cast<int32_t>(bundle.GetPreloadTable().size());
        for (int32_t id : run)
            bundle.GetPreloadTable().push_back(PPtr<Object>(id));
        bundle.GetContainer().emplace("assets/" + std::to_string(asset),
                                      AssetInfo{index, static_cast<int32_t>(run.size()), PPtr<Object>(asset)});
        bundle.RebuildLookups();
    }

    // Records the bundle so that TearDown unregisters it, even when a failed assertion ends the
    // test early.
    void Register(AssetBundle& bundle)
    {
        Manager().RegisterAssetBundle(&bundle);
        m_Registered.push_back(&bundle);
    }

    // The bundle must have been registered through Register, since erase needs an element to
    // remove. Dropping it from the list keeps TearDown from unregistering it a second time.
    void Unregister(AssetBundle& bundle)
    {
        Manager().UnregisterAssetBundle(&bundle);
        m_Registered.erase(std::find(m_Registered.begin(), m_Registered.end(), &bundle));
    }

    AssetBundle* SceneBundle(const char* name, EngineString* scenePath = nullptr)
    {
        AssetBundle* bundle = nullptr;
        // The marker shows whether the lookup wrote a path: it is still there when no bundle holds
        // the scene.
        EngineString path("<unset>");
        // FindAssetBundleForScene leaves locking to its caller, and the lock is not recursive, so
        // callers of this helper must not hold it already.
        ReadWriteLock::AutoReadLock lock(Manager().GetLock());
        Manager().FindAssetBundleForScene(name, bundle, path);
        if (scenePath != nullptr)
            *scenePath = path;
        return bundle;
    }

    AssetBundle* ByName(const char* name)
    {
        ReadWriteLock::AutoReadLock lock(Manager().GetLock());
        const AssetBundleManager::NamedBundle* entry = Manager().FindAssetBundleByName(name);
        // The entry lives in the manager's own list and may move or vanish once the lock is
        // released, so the bundle pointer is read out while the lock is still held.
        return entry != nullptr ? entry->bundle : nullptr;
    }

    std::vector<AssetBundle*> m_Bundles;
    std::vector<AssetBundle*> m_Registered;
    std::vector<ArchiveStorageReader*> m_Readers;
};

TEST_F(AssetBundleManagerTest, AssetBundlesAreRegisteredByName)
{
    AssetBundle& first = MakeBundle("first", "units", {});
    AssetBundle& second = MakeBundle("second", "units", {});
    AssetBundle& other = MakeBundle("other", "maps", {});
    // Starts before the registrations, so a message about the repeated name would be counted.
    LogCapture capture;
    Register(first);
    Register(other);
    Register(second);
    EXPECT_EQ(0u, capture.Count());
    // The bundle registered last under "units" has taken the entry over.
    EXPECT_EQ(&second, ByName("units"));
    EXPECT_EQ(&other, ByName("maps"));
    EXPECT_EQ(nullptr, ByName("Units"));

    // Either bundle removes the entry.
    Unregister(first);
    // The entry pointed at `second`, yet unregistering `first` removed it, because the name
    // decides. TearDown later unregisters `second`, whose name is no longer present by then.
    EXPECT_EQ(nullptr, ByName("units"));
    EXPECT_EQ(&other, ByName("maps"));
}

TEST_F(AssetBundleManagerTest, SceneBundlesAreRegisteredByTheirScenes)
{
    AssetBundle& maps = MakeSceneBundle("maps", {"Assets/Maps/Level1.vanto", "Assets/Maps/Level2.vanto"});
    AssetBundle& copy =
        MakeSceneBundle("copy", {"Assets/Maps/Level1.vanto", "Assets/Other/Level2.vanto", "Assets/Other/Level3.vanto"});
    LogCapture capture;
    Register(maps);
    Register(copy);
    // Scene bundles do not enter the list of names, not even under the empty name.
    EXPECT_EQ(nullptr, ByName(""));
    // Only the full path that both bundles hold is reported. The short name Level2 also occurs in
    // both, under different paths, and that clash is silent.
    ASSERT_EQ(1u, capture.Count());
    EXPECT_EQ(1u, capture.CountOf("Scene 'Assets/Maps/Level1.vanto' from AssetBundle 'copy' is already registered "
                                  "with another AssetBundle 'maps'."));

    EngineString path;
    EXPECT_EQ(&maps, SceneBundle("Level1", &path));
    EXPECT_EQ("Assets/Maps/Level1.vanto", path);
    // The short name stays with the bundle registered first; the path goes to its own bundle.
    EXPECT_EQ(&maps, SceneBundle("Level2"));
    // A partial path tells apart the two scenes that share a short name.
    EXPECT_EQ(&copy, SceneBundle("Other/Level2"));
    EXPECT_EQ(&copy, SceneBundle("Level3"));

    // Unregistering the second leaves the first's entries alone.
    Unregister(copy);
    // The path that `copy` failed to register belongs to `maps`, so it must survive the removal of
    // `copy`.
    EXPECT_EQ(&maps, SceneBundle("Level1"));
    EXPECT_EQ(&maps, SceneBundle("Assets/Maps/Level1.vanto"));
    EXPECT_EQ(nullptr, SceneBundle("Level3"));
    Unregister(maps);
    EXPECT_EQ(nullptr, SceneBundle("Level1"));
}

TEST_F(AssetBundleManagerTest, SceneLookupByNameAndPath)
{
    // The two paths differ only in letter case. 'E' sorts before 'e', so the LEVEL1 path is the
    // first key.
    AssetBundle& maps = MakeSceneBundle("maps", {"Assets/Maps/LEVEL1.vanto", "Assets/Maps/Level1.vanto"});
    Register(maps);

    // A short name must match the letter case of a registered one to find the bundle, but the path
    // reported is then chosen ignoring case: Level1 yields the LEVEL1 path, while level1 finds
    // nothing. Partial paths, with or without the extension, match exactly and so reach the second
    // scene.
    const struct
    {
        const char* name;
        bool found;
        const char* scenePath;
    } cases[] = {
        // The first key in key order whose short name matches ignoring case.
        {"Level1", true, "Assets/Maps/LEVEL1.vanto"},
        {"LEVEL1", true, "Assets/Maps/LEVEL1.vanto"},
        {"level1", false, "<unset>"},
        {"Maps/Level1", true, "Assets/Maps/Level1.vanto"},
        {"Assets/Maps/Level1", true, "Assets/Maps/Level1.vanto"},
        {"Maps/Level1.vanto", true, "Assets/Maps/Level1.vanto"},
        {"assets/Maps/Level1.VANTO", false, "<unset>"},
        {"Maps/Level9", false, "<unset>"},
    };
    for (const auto& c : cases)
    {
        EngineString path;
        EXPECT_EQ(c.found ? &maps : nullptr, SceneBundle(c.name, &path)) << c.name;
        EXPECT_EQ(c.scenePath, path) << c.name;
    }
}

TEST_F(AssetBundleManagerTest, SceneArchivePathComesFromTheFirstNode)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-scenebundle"));
    const std::string archive = folder.GetPath() + "/maps.bundle";
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Initialize(archive.c_str()));
    ASSERT_TRUE(writer.BeginBlock(false, 0, 0, 65536));
    ASSERT_TRUE(writer.AddData("xy", 2));
    // Node order matters: the mount directory is derived from the first node alone, so the
    // .sharedAssets node has no effect on the paths below.
    ASSERT_TRUE(writer.AddNode("BuildPlayer-Level1", 4, 0, 1));
    ASSERT_TRUE(writer.AddNode("BuildPlayer-Level1.sharedAssets", 4, 1, 1));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finalize(crc));

    AssetBundle& maps = MakeSceneBundle("maps", {"Assets/Maps/Level1.vanto", "Assets/Maps/Level2.vanto"});
    Register(maps);
    EngineString scenePath;
    EngineString archivePath;
    // No storage attached yet.
    EXPECT_FALSE(Manager().GetSceneArchivePath("Level1", scenePath, archivePath));

    ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    // Recorded before Initialize, so that TearDown releases the reader even if an assertion below
    // ends the test.
    m_Readers.push_back(reader);
    ASSERT_EQ(0, reader->Initialize(archive.c_str(), 0));
    // The paths are still found with the archive file closed, so the lookup relies on what the
    // reader already holds.
    reader->CloseArchiveFile();
    maps.SetArchiveStorage(reader);

    ASSERT_TRUE(Manager().GetSceneArchivePath("Level1", scenePath, archivePath));
    EXPECT_EQ("Assets/Maps/Level1.vanto", scenePath);
    // The name appears twice: once as the mount directory from the first node, once as the level
    // file named after the scene.
    EXPECT_EQ("archive:/BuildPlayer-Level1/BuildPlayer-Level1", archivePath);
    ASSERT_TRUE(Manager().GetSceneArchivePath("Maps/Level2", scenePath, archivePath));
    EXPECT_EQ("Assets/Maps/Level2.vanto", scenePath);
    // The directory still comes from the first node, and only the file name follows the scene. No
    // node called BuildPlayer-Level2 was written, so success does not mean that the file exists in
    // the archive.
    EXPECT_EQ("archive:/BuildPlayer-Level1/BuildPlayer-Level2", archivePath);
    EXPECT_FALSE(Manager().GetSceneArchivePath("Level3", scenePath, archivePath));
    // Detached before TearDown destroys the bundle, which leaves the reader's release to the
    // fixture.
    maps.SetArchiveStorage(nullptr);
}

TEST_F(AssetBundleManagerTest, FinishedLoadsHoldTheirPreloadedObjects)
{
    dynamic_array<int32_t> held(kMemTest);
    // Also shows that no earlier test left a finished operation with objects behind.
    Manager().CollectLoadingInstanceIDs(held);
    EXPECT_TRUE(held.empty());

    FakeLoad running(false, {1, 2}, {3});
    FakeLoad finished(true, {9, 4, 4}, {7, 9});
    FakeLoad other(true, {5}, {});
    Manager().RegisterLoadOperation(&running);
    // An operation that is still running adds nothing, though both its lists are filled.
    Manager().CollectLoadingInstanceIDs(held);
    EXPECT_TRUE(held.empty());

    Manager().RegisterLoadOperation(&finished);
    Manager().RegisterLoadOperation(&other);
    // A null operation must be ignored, or the collection below would call through it.
    Manager().RegisterLoadOperation(nullptr);
    // An entry already in the list shows that results are appended: 100 stays in front and is not
    // sorted in with the rest.
    held.push_back(100);
    Manager().CollectLoadingInstanceIDs(held);
    // The finished operations give 9, 4, 4, then 7, 9, then 5. Merged, without repeats and
    // ascending, that is 4, 5, 7, 9.
    EXPECT_EQ((std::vector<int32_t>{100, 4, 5, 7, 9}), Of(held));

    // The fakes live on the stack, so the manager must forget them before the test returns.
    for (FakeLoad* load : {&running, &finished, &other})
        Manager().UnregisterLoadOperation(load);
    held.clear();
    Manager().CollectLoadingInstanceIDs(held);
    EXPECT_TRUE(held.empty());
}

TEST_F(AssetBundleManagerTest, OperationPreloadFollowsDependencies)
{
    // A chain across three bundles: `a` needs b1 and b2, b1 in the middle bundle needs `c`, and
    // `c` in the bottom bundle needs `d`.
    const int32_t a = kBase + 100, b1 = kBase + 200, b2 = kBase + 201, c = kBase + 300, d = kBase + 400;
    AssetBundle& top = MakeBundle("top", "a", {"b", "missing"});
    AssetBundle& middle = MakeBundle("middle", "b", {"c"});
    AssetBundle& bottom = MakeBundle("bottom", "c", {});
    Name(top, a, {b1, b2});
    Name(middle, b1, {c});
    Name(bottom, c, {d});
    for (AssetBundle* bundle : {&top, &middle, &bottom})
        Register(*bundle);

    // The load's list holds its asset and the asset's own run.
    dynamic_array<int32_t> list = List({a, b1, b2, b1});
    Manager().PrepareOperationPreload(top.GetInstanceID(), list);
    // `d` is reached only through the middle bundle's own dependency on "c", since the top bundle
    // does not name it. b2 is named by no bundle and simply stays, the repeated b1 is dropped, and
    // the name "missing" adds nothing.
    EXPECT_EQ((std::vector<int32_t>{a, b1, b2, c, d}), Sorted(list));

    // Without dependencies the list stays as it is, duplicates included.
    dynamic_array<int32_t> plain = List({c, c, d});
    Manager().PrepareOperationPreload(bottom.GetInstanceID(), plain);
    EXPECT_EQ((std::vector<int32_t>{c, c, d}), Of(plain));

    // Scene loading: no bundle, the preload data's dependency names, the lock not held.
    dynamic_array<int32_t> scene = List({b1, b1});
    // The last argument says that the lock is not held, so the call takes it itself. Passing false
    // while holding the lock would take it twice.
    Manager().ExpandPreloadList(nullptr, Names({"b"}), scene, false);
    EXPECT_EQ((std::vector<int32_t>{b1, c, d}), Sorted(scene));

    dynamic_array<int32_t> empty(kMemTest);
    Manager().ExpandPreloadList(nullptr, Names({"b"}), empty, false);
    EXPECT_TRUE(empty.empty());
}

TEST_F(AssetBundleManagerTest, PreloadOfAnUnloadedBundleWarnsAndKeepsTheList)
{
    LogCapture capture;
    AssetBundle& gone = MakeBundle("gone", "gone", {"x"});
    // Read while the object is alive; afterwards the identifier refers to nothing.
    const int32_t goneID = gone.GetInstanceID();
    DestroyAndFreeObject(&gone);
    // The bundle is already destroyed, so TearDown must not destroy it again. It was never
    // registered, so the manager needs no cleanup.
    m_Bundles.clear();
    // Zero names no object and goneID names a destroyed one; both must end in the same warning.
    for (int32_t id : {0, goneID})
    {
        dynamic_array<int32_t> list = List({kBase + 1, kBase + 1});
        Manager().PrepareOperationPreload(id, list);
        EXPECT_EQ((std::vector<int32_t>{kBase + 1, kBase + 1}), Of(list));
    }
    EXPECT_EQ(2u, capture.CountOf("Asset bundle was already unloaded."));
    EXPECT_EQ(2u, capture.Count());
}

TEST_F(AssetBundleManagerTest, ExpandedListIsInLoadOrder)
{
    // Locations: two files, in the order their paths were first known.
    PersistentManager& persistent = GetPersistentManager();
    // Asking for a location makes its path known, so the order of these calls fixes the order of
    // the files. Position 9 in the first file therefore comes before position 1 in the second.
    const int32_t firstFileLate = persistent.GetInstanceIDFromPathAndFileID("preload-order-first", 9);
    const int32_t secondFileEarly = persistent.GetInstanceIDFromPathAndFileID("preload-order-second", 1);
    const int32_t secondFileLate = persistent.GetInstanceIDFromPathAndFileID("preload-order-second", 5);
    const int32_t nowhere = kBase + 7;

    AssetBundle& bundle = MakeBundle("ordered", "ordered", {});
    // The run is listed out of load order, so the expected result cannot come from copying the
    // preload table.
    Name(bundle, secondFileLate, {firstFileLate, nowhere, secondFileEarly});
    Register(bundle);

    LogCapture capture;
    dynamic_array<int32_t> list = List({secondFileLate});
    Manager().ExpandPreloadList(nullptr, Names({"ordered"}), list, false);
    // The identifier without a location comes first, then the first file, then the second file by
    // position: 1 before 5.
    EXPECT_EQ((std::vector<int32_t>{nowhere, firstFileLate, secondFileEarly, secondFileLate}), Of(list));
}

// The loading thread asks while the main thread registers: readers see a bundle whole or not at all.
TEST_F(AssetBundleManagerTest, LookupsRunBesideRegistrations)
{
    AssetBundle& maps = MakeSceneBundle("maps", {"Assets/Maps/Level1.vanto"});
    AssetBundle& units = MakeBundle("units", "units", {});
    Name(units, kBase + 1, {kBase + 2});
    AssetBundle& user = MakeBundle("user", "user", {"units"});
    Name(user, kBase + 3, {kBase + 1});
    // Stays registered for the whole test, so only its dependency "units" comes and goes.
    Register(user);

    constexpr int kReaders = 3;
    constexpr int kRounds = 2000;
    // Readers only count mismatches, and the one expectation runs on the main thread after they
    // have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
    {
        readers.emplace_back(
            [&]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    AssetBundle* bundle = SceneBundle("Level1");
                    if (bundle != nullptr && bundle != &maps)
                        ++wrong;
                    // kBase + 1 is in the list from the start. With "units" registered its run
                    // adds kBase + 2, making three entries; without it there are two.
                    dynamic_array<int32_t> list = List({kBase + 3, kBase + 1});
                    Manager().PrepareOperationPreload(user.GetInstanceID(), list);
                    // With the dependency loaded the run of kBase + 1 is followed, else it is not.
                    if (list.size() != 2 && list.size() != 3)
                        ++wrong;
                }
            });
    }
    // Calls the manager directly, not through the fixture's helpers. A round ends with both
    // bundles unregistered, so TearDown has nothing to undo for them.
    for (int i = 0; i < kRounds; ++i)
    {
        Manager().RegisterAssetBundle(&maps);
        Manager().RegisterAssetBundle(&units);
        Manager().UnregisterAssetBundle(&maps);
        Manager().UnregisterAssetBundle(&units);
    }
    // The threads use this function's locals by reference, so they must finish before it returns.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(0, wrong.load());
}
} // namespace
