/*
 * Drives the bundle load operations end to end: test archives are written to a temporary folder,
 * loaded from their file or fed piece by piece as a stream, and then checked through the managers
 * they touch. The fixture keeps the instance IDs of loaded bundles and unloads what a test leaves
 * behind, because mounted files and registrations are global to the process and would disturb
 * later tests. A second fixture moves the cache root into a folder of its own to test committed
 * downloads. The last test compares the engine's CRC with zlib's.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleMountPaths.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Shims/OS/Folders.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

using namespace bundle_test;

namespace
{
using Op = AssetBundleLoadFromAsyncOperation;

// Unique node names keep every load of the process apart in the persistence manager.
std::string FreshNodeName(const char* prefix)
{
    // One counter serves all prefixes, so two names differ even when their prefixes match: the
    // first call with "CAB-crc" gives "CAB-crc-1", the next with the same prefix "CAB-crc-2".
    static int s_Counter = 0;
    return std::string(prefix) + "-" + std::to_string(++s_Counter);
}

uint32_t ZlibCrc(const ByteVector& bytes)
{
    // Zlib's CRC starts from 0 here, the same start that the engine's check must agree with.
    return static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Common ground for the load tests. Bundles are remembered by instance ID and not by pointer,
// since a test may destroy a bundle before tear-down, and a lookup by ID then simply finds
// nothing.
class AssetBundleLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The types must be registered before any bundle object can be produced from a file.
        EnsureAllTypesInitialized();
        ASSERT_TRUE(m_Folder.Create("vanto-bundleload"));
    }

    void TearDown() override
    {
        for (int32_t id : m_Bundles)
        {
            // A bundle that is gone gives null, and one whose storage is already released is
            // passed over, because unloading it again would only log an error. The others are
            // unloaded with their objects, which unmounts their files for the next test.
            Object* object = FindObjectInRegistry(id);
            if (object != nullptr && static_cast<AssetBundle*>(object)->GetArchiveStorage() != nullptr)
                UnloadAssetBundle(*static_cast<AssetBundle*>(object), true);
        }
    }

    // The background file reader for the test's span: the one running, or one of the test's own.
    struct AsyncReaderInUse
    {
        // The pointer is examined before a manager is created, so owned is true only when this
        // object makes the manager and therefore has to destroy it.
        AsyncReaderInUse() : owned(GetAsyncReadManagerPtr() == nullptr)
        {
            if (owned)
                CreateAsyncReadManager();
        }
        ~AsyncReaderInUse()
        {
            if (owned)
                DestroyAsyncReadManager();
        }
        // A copy would carry the same owned flag and destroy the manager a second time.
        AsyncReaderInUse(const AsyncReaderInUse&) = delete;
        AsyncReaderInUse& operator=(const AsyncReaderInUse&) = delete;
        bool owned;
    };

    // A bundle of the named contents loaded from its file under the node's name; none (a failure
    // reported) when the load fails.
    AssetBundle* LoadFromFile(const char* name, const std::string& node)
    {
        BundleContents contents;
        contents.name = name;
        // The path string is a temporary that lives until the end of this statement, which covers
        // the whole call.
        Op* operation = LoadAssetBundleFromFile(Archive(contents, node).c_str(), 0, 0);
        AssetBundle* bundle = Finish(operation);
        // The message is read from the operation, so the release has to come after this check.
        EXPECT_NE(nullptr, bundle) << operation->GetResultMessage().c_str();
        operation->Release();
        return bundle;
    }

    // Writes a one-node archive named after its node and returns its path. When file is given it
    // receives the node's content before compression, which is the data the expected CRC is
    // calculated from, not the bytes of the archive on disk.
    std::string Archive(const BundleContents& contents, const std::string& node, uint32_t compression = 2,
                        uint32_t nodeFlags = kNodeSerializedFile, ByteVector* file = nullptr)
    {
        const ByteVector bytes = MakeBundleFile(contents);
        if (file != nullptr)
            *file = bytes;
        const std::string path = m_Folder.GetPath() + "/" + node + ".bundle";
        // A non-fatal check, because the fatal ones return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(WriteBundleArchive(path, node, bytes, compression, 131072, nodeFlags));
        return path;
    }

    // The bundle of a finished operation (kept for tear-down), then the operation's last reference.
    AssetBundle* Finish(Op* operation)
    {
        // The operation's references are left alone: callers release it themselves, often after
        // reading its message or progress. A failed load gives null and nothing is recorded.
        AssetBundle* bundle = operation->GetAssetBundle();
        if (bundle != nullptr)
            m_Bundles.push_back(bundle->GetInstanceID());
        return bundle;
    }

    TemporaryFolder m_Folder;
    // Instance IDs that tear-down still has to look at. Tests that unload or destroy their bundles
    // themselves clear the list.
    std::vector<int32_t> m_Bundles;
};

TEST_F(AssetBundleLoadTest, FileBundleIsMountedUnderItsFirstNodeAndLoadsItsAssets)
{
    BundleContents contents;
    contents.name = "units";
    // The test objects are numbered in the order of these keys, so the archer is "asset0" and the
    // knight "asset1".
    contents.keys = {"assets/units/archer.prefab", "assets/units/knight.prefab"};
    const std::string node = FreshNodeName("CAB-3f2a");
    const std::string path = Archive(contents, node);

    Op* operation = LoadAssetBundleFromFile(path.c_str(), 0, 0);
    EXPECT_EQ(Op::kResultNone, operation->GetResult());
    EXPECT_TRUE(operation->IsDone());
    AssetBundle* bundle = Finish(operation);
    ASSERT_NE(nullptr, bundle);
    operation->Release();
    // The mount folder takes the name of the archive's first node, and the node lies inside it
    // under its own name, which is why the name appears twice.
    const std::string mounted = "archive:/" + node + "/" + node;
    EXPECT_TRUE(GetPersistentManager().IsExternalStreamLoaded(mounted));
    EXPECT_STREQ("units", bundle->GetName());
    EXPECT_EQ(2u, bundle->GetContainer().size());
    // A bundle read from a plain file has nothing of its own to release.
    EXPECT_TRUE(bundle->GetBackingFilePath().empty());
    {
        // The manager's lookup is made under its read lock. The block ends the lock before the
        // unloading below, which changes the same manager.
        ReadWriteLock::AutoReadLock lock(GetAssetBundleManager().GetLock());
        ASSERT_NE(nullptr, GetAssetBundleManager().FindAssetBundleByName("units"));
    }

    // The short name "knight" is enough to find "assets/units/knight.prefab".
    AssetBundleLoadAssetOperation* load = CreateAssetBundleLoadAssetOperation(bundle, "knight", nullptr, false);
    Object* knight = load->GetLoadedAsset();
    ASSERT_NE(nullptr, knight);
    EXPECT_TRUE(knight->IsDerivedFrom(&TypeOf::GameObject));
    EXPECT_STREQ("asset1", knight->GetName());
    load->Release();
    // Taken now, because the unload below frees the object and the pointer may not be used
    // afterwards.
    const int32_t knightID = knight->GetInstanceID();

    // Passing true destroys the loaded assets along with the mount. The bundle object itself and
    // the file on disk remain, as the next checks show.
    UnloadAssetBundleFiles(*bundle, true);
    EXPECT_EQ(nullptr, FindObjectInRegistry(knightID));
    EXPECT_FALSE(GetPersistentManager().IsExternalStreamLoaded(mounted));
    EXPECT_TRUE(IsFileCreated(path.c_str()));
    {
        LogCapture log;
        // The bundle object is still valid, so a second call is allowed; it finds no storage and
        // just logs.
        UnloadAssetBundleFiles(*bundle, true);
        EXPECT_EQ(1u, log.CountOf("Resource file has already been unloaded."));
    }
    m_Bundles.clear();
    // UnloadAssetBundleFiles leaves the bundle object alive, so the test destroys it itself.
    DestroyAndFreeObject(bundle);
}

TEST_F(AssetBundleLoadTest, SecondLoadOfTheSameFilesFailsAndIsLogged)
{
    // Both loads use the same path and therefore the same node name, which is what makes the
    // second one clash.
    const std::string path = Archive(BundleContents{}, FreshNodeName("CAB-twice"));
    Op* first = LoadAssetBundleFromFile(path.c_str(), 0, 0);
    ASSERT_NE(nullptr, Finish(first));
    // Releasing the operation does not unload the bundle: its files stay mounted until tear-down,
    // so the second load still meets them.
    first->Release();

    // The capture starts after the first load, so the count below covers the second one alone.
    LogCapture log;
    Op* second = LoadAssetBundleFromFile(path.c_str(), 0, 0);
    EXPECT_EQ(Op::kResultAlreadyLoaded, second->GetResult());
    const std::string message = "The AssetBundle '" + path +
                                "' can't be loaded because another AssetBundle with the same files is already loaded.";
    EXPECT_EQ(message, second->GetResultMessage().c_str());
    EXPECT_EQ(1u, log.CountOf(message));
    EXPECT_EQ(nullptr, second->GetAssetBundle());
    second->Release();
}

TEST_F(AssetBundleLoadTest, SceneBundlesWhosePathsNameNoSceneAreRefused)
{
    // The scene maps keep the empty text and this one for their free and deleted slots.
    for (const char* scenePath : {"Assets/Scenes/.vanto", "Assets/Scenes/", "", "/\\?%*:|\"<>"})
    {
        SCOPED_TRACE(scenePath);
        BundleContents contents;
        contents.streamedScene = true;
        // A good scene stands before the bad one to show that the bundle is refused as a whole.
        // "Assets/Scenes/.vanto" has nothing before its extension and "Assets/Scenes/" nothing
        // after its last slash, so neither yields a scene name.
        contents.keys = {"Assets/Scenes/Good.vanto", scenePath};
        const std::string node = FreshNodeName("CAB-scenes");
        const std::string path = Archive(contents, node);
        LogCapture log;
        Op* operation = LoadAssetBundleFromFile(path.c_str(), 0, 0);
        EXPECT_EQ(Op::kResultIncompatible, operation->GetResult());
        const std::string message = "The AssetBundle '" + path + "' could not be loaded because its scene path '" +
                                    scenePath + "' names no scene.";
        EXPECT_EQ(1u, log.CountOf(message));
        EXPECT_EQ(nullptr, operation->GetAssetBundle());
        operation->Release();
        // The refusal comes after the archive was opened, so the mount has to be undone as well.
        EXPECT_FALSE(GetPersistentManager().IsExternalStreamLoaded("archive:/" + node + "/" + node));
        AssetBundle* found = nullptr;
        EngineString foundPath;
        // "Good" must not be found, although it precedes the refused path in the same bundle: no
        // scene of a refused bundle stays registered.
        GetAssetBundleManager().FindAssetBundleForScene("Good", found, foundPath);
        EXPECT_EQ(nullptr, found);
    }

    // The counterpart: the good scene on its own loads and is found by its short name, so the
    // failures above come from the second path and not from scene bundles in general.
    BundleContents contents;
    contents.streamedScene = true;
    contents.keys = {"Assets/Scenes/Good.vanto"};
    Op* operation = LoadAssetBundleFromFile(Archive(contents, FreshNodeName("CAB-scenes")).c_str(), 0, 0);
    AssetBundle* bundle = Finish(operation);
    operation->Release();
    ASSERT_NE(nullptr, bundle);
    AssetBundle* found = nullptr;
    EngineString foundPath;
    GetAssetBundleManager().FindAssetBundleForScene("Good", found, foundPath);
    EXPECT_EQ(bundle, found);
    EXPECT_STREQ("Assets/Scenes/Good.vanto", foundPath.c_str());
}

namespace
{
// Carries values into and out of the destroy hook. The hook is a lambda without captures and
// cannot reach the locals of the test, so the data it needs lives at namespace scope.
int32_t s_BundleLoadDestroyedBundleID = 0;
std::string s_BundleLoadMountedPath;
bool s_BundleLoadStreamLoadedAtBundleDestroy = false;
} // namespace

TEST_F(AssetBundleLoadTest, UnloadDestroysTheBundleBeforeItsFilesAndNothingOnceItsStorageIsGone)
{
    const std::string node = FreshNodeName("CAB-order");
    Op* operation = LoadAssetBundleFromFile(Archive(BundleContents{}, node).c_str(), 0, 0);
    // Taken directly instead of through Finish, since this bundle is unloaded in the test and
    // needs no entry for tear-down.
    AssetBundle* bundle = operation->GetAssetBundle();
    operation->Release();
    ASSERT_NE(nullptr, bundle);
    s_BundleLoadDestroyedBundleID = bundle->GetInstanceID();
    s_BundleLoadMountedPath = "archive:/" + node + "/" + node;
    // Reset first, so that a true value afterwards can only come from the hook.
    s_BundleLoadStreamLoadedAtBundleDestroy = false;
    const ObjectDestroyedHook previous = GetObjectDestroyedHook();
    SetObjectDestroyedHook(
        [](int32_t instanceID)
        {
            // The hook is called for other objects too; the mount is sampled just at the moment
            // when the bundle itself goes.
            if (instanceID == s_BundleLoadDestroyedBundleID)
                s_BundleLoadStreamLoadedAtBundleDestroy =
                    GetPersistentManager().IsExternalStreamLoaded(s_BundleLoadMountedPath);
        });
    UnloadAssetBundle(*bundle, true);
    // The earlier hook is put back right after the unload, before any check can end the test.
    SetObjectDestroyedHook(previous);
    // Together with the check two lines down this fixes the order: the stream was still loaded
    // when the bundle was destroyed and is unloaded once the call has returned.
    EXPECT_TRUE(s_BundleLoadStreamLoadedAtBundleDestroy);
    EXPECT_EQ(nullptr, FindObjectInRegistry(s_BundleLoadDestroyedBundleID));
    EXPECT_FALSE(GetPersistentManager().IsExternalStreamLoaded(s_BundleLoadMountedPath));

    // A bundle whose storage was released already stays registered and alive: only the error.
    BundleContents named;
    named.name = "released";
    operation = LoadAssetBundleFromFile(Archive(named, FreshNodeName("CAB-order")).c_str(), 0, 0);
    bundle = Finish(operation);
    operation->Release();
    ASSERT_NE(nullptr, bundle);
    // With false the loaded objects are kept; the storage is released either way, which sets up
    // the state the second half needs.
    UnloadAssetBundleFiles(*bundle, false);
    // Registered by hand, so that the lookup below can show whether UnloadAssetBundle leaves the
    // registration alone when there is no storage.
    GetAssetBundleManager().RegisterAssetBundle(bundle);
    LogCapture log;
    UnloadAssetBundle(*bundle, true);
    EXPECT_EQ(1u, log.CountOf("Resource file has already been unloaded."));
    EXPECT_NE(nullptr, FindObjectInRegistry(bundle->GetInstanceID()));
    {
        ReadWriteLock::AutoReadLock lock(GetAssetBundleManager().GetLock());
        const AssetBundleManager::NamedBundle* registered = GetAssetBundleManager().FindAssetBundleByName("released");
        ASSERT_NE(nullptr, registered);
        EXPECT_EQ(bundle, registered->bundle);
    }
    // Unregistered before it is destroyed, so that the manager does not keep a pointer to a freed
    // bundle.
    GetAssetBundleManager().UnregisterAssetBundle(bundle);
    DestroyAndFreeObject(bundle);
    m_Bundles.clear();
}

TEST_F(AssetBundleLoadTest, CrcIsCheckedAgainstTheUncompressedData)
{
    ByteVector file;
    struct Case
    {
        const char* label;
        bool correct;
        uint32_t crc;
    };
    // Zero asks for no check, the zlib value must pass, and the third must fail. The second row's
    // 0 is just a filler, replaced below because its correct flag is set.
    for (const Case& c : {Case{"none", false, 0}, Case{"zlib", true, 0}, Case{"wrong", false, 0x1234abcd}})
    {
        SCOPED_TRACE(c.label);
        const std::string path = Archive(BundleContents{}, FreshNodeName("CAB-crc"), 2, kNodeSerializedFile, &file);
        // Calculated from the content before compression; the archive itself is written
        // compressed, so a CRC of its bytes would not match.
        const uint32_t expected = c.correct ? ZlibCrc(file) : c.crc;
        LogCapture log;
        Op* operation = LoadAssetBundleFromFile(path.c_str(), 0, expected);
        // Selects the failing row. The other two both load, one without a check and one with a
        // matching CRC.
        if (c.crc == 0x1234abcd)
        {
            EXPECT_EQ(Op::kResultInvalidCrc, operation->GetResult());
            // The message prints both values in hexadecimal without a prefix, so the provided
            // 0x1234abcd appears as 1234abcd.
            const std::string message = Format("CRC Mismatch. Provided 1234abcd, calculated %x from data. Will not "
                                               "load AssetBundle '%s'",
                                               ZlibCrc(file), path.c_str())
                                            .c_str();
            EXPECT_EQ(message, operation->GetResultMessage().c_str());
            EXPECT_EQ(1u, log.CountOf(message));
            EXPECT_EQ(nullptr, operation->GetAssetBundle());
        }
        else
        {
            EXPECT_EQ(Op::kResultNone, operation->GetResult());
            EXPECT_NE(nullptr, Finish(operation));
        }
        operation->Release();
    }
}

TEST_F(AssetBundleLoadTest, ArchivesWithoutBundleDataAreRefused)
{
    // One archive that lacks something and the result expected for it. The message is a format
    // string whose %s takes the archive's path; for the row that loads it is empty and not looked
    // at.
    struct Case
    {
        const char* label;
        uint32_t nodeFlags;
        bool withBundleObject;
        uint32_t compatibility;
        bool checks;
        int32_t result;
        const char* message;
    };
    // The last two rows store the same content and differ only in checks, which shows that
    // switching the checks off is what lets the second of them load.
    const Case cases[] = {
        {"no serialized node", 0, true, 1, true, Op::kResultNoSerializedData,
         "The AssetBundle '%s' can't be loaded because it doesn't have serialized data."},
        {"no bundle object", kNodeSerializedFile, false, 1, true, Op::kResultIncompatible,
         "The AssetBundle '%s' could not be loaded because it is not compatible with this newer version of the Vanto "
         "runtime. Rebuild the AssetBundle to fix this error."},
        {"stored as incompatible", kNodeSerializedFile, true, 0, true, Op::kResultIncompatible,
         "The AssetBundle '%s' could not be loaded because it is not compatible with this newer version of the Vanto "
         "runtime. Rebuild the AssetBundle to fix this error."},
        {"checks off", kNodeSerializedFile, true, 0, false, Op::kResultNone, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        BundleContents contents;
        contents.withBundleObject = c.withBundleObject;
        contents.runtimeCompatibility = c.compatibility;
        const std::string node = FreshNodeName("CAB-refused");
        const std::string path = Archive(contents, node, 0, c.nodeFlags);
        // Built by hand and not with LoadAssetBundleFromFile, because the checks have to be set
        // after the archive is opened and before the load runs.
        auto* operation = VANTO_NEW(Op, kMemFile)(kMemFile, path.c_str());
        // OpenArchive returns 0 on success. Even the archive without a serialized node opens here;
        // it is refused later, by the load.
        ASSERT_EQ(0, operation->OpenArchive(path.c_str(), 0));
        operation->SetCompatibilityChecks(c.checks);
        // Started right before the load, so the message must be logged exactly once by the load
        // itself.
        LogCapture log;
        operation->LoadSynchronously();
        EXPECT_EQ(c.result, operation->GetResult());
        if (c.result != Op::kResultNone)
        {
            const std::string message = Format(c.message, path.c_str()).c_str();
            EXPECT_EQ(message, operation->GetResultMessage().c_str());
            EXPECT_EQ(1u, log.CountOf(message));
            // Nothing stays mounted: the same files load again once the checks are off.
            EXPECT_FALSE(GetPersistentManager().IsExternalStreamLoaded("archive:/" + node + "/" + node));
        }
        else
        {
            EXPECT_NE(nullptr, Finish(operation));
        }
        operation->Release();
    }
}

TEST_F(AssetBundleLoadTest, ScriptEntriesBeforeTheFirstMatchAreKeptAndDoNotStopTheSearch)
{
    BundleContents contents;
    contents.keys = {"assets/a.asset", "assets/b.prefab", "assets/c.asset", "assets/d.prefab"};
    // Marks a and c as scripted, by position in keys. That puts a scripted entry before the first
    // plain one, b, and another after it.
    contents.scripted = {true, false, true, false};
    const std::string node = FreshNodeName("CAB-scripted");
    Op* operation = LoadAssetBundleFromFile(Archive(contents, node).c_str(), 0, 0);
    AssetBundle* bundle = Finish(operation);
    ASSERT_NE(nullptr, bundle);
    operation->Release();

    // Built but not queued: only the choice of assets is looked at. Asset i has local identifier i + 2.
    const std::string mounted = "archive:/" + node + "/" + node;
    struct Case
    {
        bool loadAll;
        std::vector<int64_t> localIdentifiers;
    };
    // An empty name matches all four entries. Without loadAll the search passes the scripted a,
    // identifier 2, and ends at b, identifier 3; with loadAll it takes 2, 3, 4 and 5.
    for (const Case& c : {Case{false, {2, 3}}, Case{true, {2, 3, 4, 5}}})
    {
        auto* load = VANTO_NEW(AssetBundleLoadAssetOperation, kMemFile)(kMemFile, bundle, "", nullptr, c.loadAll);
        std::vector<int32_t> expected;
        // Local identifiers have a meaning only within their file; the persistent manager maps
        // each to the instance ID that the operation's results hold.
        for (int64_t local : c.localIdentifiers)
            expected.push_back(GetPersistentManager().GetInstanceIDFromPathAndFileID(mounted, local));
        // Compared as whole lists, so the order counts as well as the content.
        EXPECT_EQ(expected, std::vector<int32_t>(load->GetResults().begin(), load->GetResults().end())) << c.loadAll;
        load->Release();
    }
}

TEST_F(AssetBundleLoadTest, ClassLayoutsMustMatchTheBuildUnlessChecksAreOff)
{
    // The build settings are global, so the present object is kept and put back at the end.
    Object* previous = GetManagerByIndex(ManagerContext::kBuildSettings);
    auto* settings =
        static_cast<BuildSettings*>(Object::Produce(&TypeOf::BuildSettings, 0, kMemTest, kCreateObjectDefault));
    // A made-up layout hash for GameObject, so that the layout stored in the bundle cannot match
    // what the build claims to have.
    Hash128 changed;
    changed.bytes[3] = 9;
    settings->runtimeClassHashes.emplace_back(&TypeOf::GameObject, changed);
    // Run after the hash is added, so that whatever the settings derive from their fields on load
    // includes it.
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    SetManagerByIndex(ManagerContext::kBuildSettings, settings);

    // Each round writes an archive under a fresh node name, so the second does not depend on how
    // the first was cleaned up.
    for (bool checks : {true, false})
    {
        SCOPED_TRACE(checks);
        const std::string node = FreshNodeName("CAB-layout");
        const std::string path = Archive(BundleContents{}, node);
        auto* operation = VANTO_NEW(Op, kMemFile)(kMemFile, path.c_str());
        ASSERT_EQ(0, operation->OpenArchive(path.c_str(), 0));
        // The one difference between the rounds: the layouts disagree in both, but only the first
        // looks at them.
        operation->SetCompatibilityChecks(checks);
        LogCapture log;
        operation->LoadSynchronously();
        if (checks)
        {
            const std::string message = "The AssetBundle '" + path +
                                        "' could not be loaded because it contains run-time classes of incompatible "
                                        "version. Rebuild the AssetBundle to fix this error.";
            EXPECT_EQ(Op::kResultIncompatible, operation->GetResult());
            EXPECT_EQ(1u, log.CountOf(message));
            EXPECT_FALSE(GetPersistentManager().IsExternalStreamLoaded("archive:/" + node + "/" + node));
        }
        else
        {
            EXPECT_NE(nullptr, Finish(operation));
        }
        operation->Release();
    }
    // Put back before the test's settings are destroyed, so that the manager table does not point
    // at a freed object.
    SetManagerByIndex(ManagerContext::kBuildSettings, previous);
    DestroyAndFreeObject(settings);
}

TEST_F(AssetBundleLoadTest, EmptyNameLoadsTheFirstAssetOnlyAndUnloadedBundlesCompleteAtOnce)
{
    BundleContents contents;
    contents.name = "first";
    // Deliberately out of order: b becomes "asset0", a "asset1" and c "asset2", so the name of the
    // loaded asset tells sorted order from stored order.
    contents.keys = {"assets/b.prefab", "assets/a.prefab", "assets/c.prefab"};
    Op* operation = LoadAssetBundleFromFile(Archive(contents, FreshNodeName("CAB-first")).c_str(), 0, 0);
    AssetBundle* bundle = Finish(operation);
    ASSERT_NE(nullptr, bundle);
    operation->Release();

    // The container orders its keys: "assets/a.prefab" (asset1) comes first.
    AssetBundleLoadAssetOperation* first = CreateAssetBundleLoadAssetOperation(bundle, "", nullptr, false);
    ASSERT_EQ(1u, first->GetResults().size());
    dynamic_array<Object*> assets(kMemTest);
    first->GetLoadedAssets(assets, false);
    ASSERT_EQ(1u, assets.size());
    EXPECT_STREQ("asset1", assets[0]->GetName());
    first->Release();

    AssetBundleLoadAssetOperation* all = CreateAssetBundleLoadAssetOperation(bundle, "", nullptr, true);
    // Emptied so that the count below covers the second request alone.
    assets.clear();
    all->GetLoadedAssets(assets, false);
    EXPECT_EQ(3u, assets.size());
    all->Release();

    // Read before the unload, which frees the bundle; the ID is then used to prove that it is
    // gone.
    const int32_t bundleID = bundle->GetInstanceID();
    UnloadAssetBundle(*bundle, true);
    m_Bundles.clear();
    ASSERT_EQ(nullptr, FindObjectInRegistry(bundleID));
    // A request made for a bundle that is gone: the warning, then done with nothing.
    AssetBundle stale(kMemTest);
    // A bundle object that no load has ever filled, so it has no storage. Its name is set because
    // the warning quotes it.
    stale.SetName("first");
    LogCapture log;
    AssetBundleLoadAssetOperation* late = CreateAssetBundleLoadAssetOperation(&stale, "a", nullptr, false);
    EXPECT_EQ(1u, log.CountOf("AssetBundleRequest won't complete. Asset bundle first was already unloaded."));
    // Done without waiting or integrating, so a caller that polls such a request is not left
    // hanging.
    EXPECT_TRUE(late->IsDone());
    EXPECT_EQ(nullptr, late->GetLoadedAsset());
    late->Release();
}

// How the bytes are cut up: in one piece, one byte at a time so that each boundary inside the
// header and the blocks is hit, or in pieces of random size.
enum class Feeding
{
    kWhole,
    kSingleBytes,
    kRandom,
};

// Feeds the bytes to a stream operation as a download would; both references of the new operation are
// the caller's.
Op* FeedBundle(const ByteVector& archive, Feeding feeding, bool threaded, uint32_t crc, const char* cacheName = "",
               size_t cut = SIZE_MAX, bool* fedAll = nullptr, bool* finished = nullptr)
{
    // The address is never contacted; it serves as the bundle's path and shows up in the messages
    // the tests compare.
    auto* operation = VANTO_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemFile)(kMemFile, "http://host/b.bundle",
                                                                                   cacheName, crc, threaded);
    // A fixed seed gives the same pieces in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The default cut is larger than any archive, so the whole of it is fed. A smaller one
    // imitates a download that broke off.
    const size_t length = std::min(cut, archive.size());
    bool fed = true;
    // Stops at the first refused piece. With a cut of 0 the loop does not run, no converter is
    // made, and FinishStream fails for that reason.
    for (size_t position = 0; position < length && fed;)
    {
        // Random pieces are 1 to 9000 bytes long, never empty.
        size_t n = feeding == Feeding::kWhole ? length : feeding == Feeding::kSingleBytes ? 1 : random() % 9000 + 1;
        // Trims the last piece: with 10000 bytes to feed and 8000 done, a piece of 5000 becomes
        // 2000.
        n = std::min(n, length - position);
        fed = operation->FeedStream(archive.data() + position, n);
        position += n;
    }
    if (fedAll != nullptr)
        *fedAll = fed;
    // FinishStream is skipped once a piece was refused, since the operation then already carries
    // its result.
    const bool done = fed && operation->FinishStream();
    if (finished != nullptr)
        *finished = done;
    return operation;
}

// The load roads hand their archive reader to the bundle, whose unload gives it back: a reference
// the test takes is the reader's last one afterwards. Unloading every bundle reaches a streamed one,
// one read from its file, and leaves one whose storage is gone alone without the error.
TEST_F(AssetBundleLoadTest, UnloadingEveryBundleGivesBackEachArchiveReader)
{
    BundleContents contents;
    contents.name = "streamed";
    // The bytes of the file are read back and fed as a stream; this file itself is not loaded.
    const ByteVector streamed = ReadWholeFile(Archive(contents, FreshNodeName("CAB-all")));
    bool finished = false;
    Op* fromStream = FeedBundle(streamed, Feeding::kRandom, true, 0, "", SIZE_MAX, nullptr, &finished);
    ASSERT_TRUE(finished) << fromStream->GetResultMessage().c_str();
    // FinishStream only opens the archive. The bundle object comes into being here.
    fromStream->LoadSynchronously();
    contents.name = "file";
    Op* fromFile = LoadAssetBundleFromFile(Archive(contents, FreshNodeName("CAB-all")).c_str(), 0, 0);
    contents.name = "gone";
    Op* unloaded = LoadAssetBundleFromFile(Archive(contents, FreshNodeName("CAB-all")).c_str(), 0, 0);
    std::vector<ArchiveStorageReader*> readers;
    for (Op* operation : {fromStream, fromFile})
    {
        AssetBundle* bundle = Finish(operation);
        ASSERT_NE(nullptr, bundle) << operation->GetResultMessage().c_str();
        readers.push_back(bundle->GetArchiveStorage());
        // Keeps the reader alive past the unload, so that its count can still be read afterwards.
        readers.back()->AddRef();
    }
    AssetBundle* gone = Finish(unloaded);
    ASSERT_NE(nullptr, gone);
    // Releases the storage but leaves the bundle object registered, so UnloadAllAssetBundles will
    // come across it.
    UnloadAssetBundleFiles(*gone, true);
    const int32_t goneID = gone->GetInstanceID();
    // Released before the unload, so that no reference held by an operation can enter the counts
    // below.
    for (Op* operation : {fromStream, fromFile, unloaded})
        operation->Release();

    LogCapture log;
    UnloadAllAssetBundles();
    EXPECT_EQ(0u, log.CountOf("Resource file has already been unloaded."));
    for (ArchiveStorageReader* reader : readers)
    {
        // One is the test's own reference; more would mean that something still holds on to the
        // archive after the unload.
        EXPECT_EQ(1, reader->GetRefCount());
        reader->Release();
    }
    for (int32_t id : m_Bundles)
        EXPECT_EQ(id == goneID, FindObjectInRegistry(id) != nullptr);
    DestroyAndFreeObject(FindObjectInRegistry(goneID));
    m_Bundles.clear();
}

// A read on the reader thread keeps the node's file open in its cache, and that file holds the archive's
// reader: unloading the bundle closes it, so the reference the test takes is the reader's last one.
TEST_F(AssetBundleLoadTest, UnloadingABundleClosesTheFileTheAsyncReaderKeptOpen)
{
    // Declared first and so destroyed last, after the read command and its buffer, which the
    // reader thread works with.
    const AsyncReaderInUse asyncReader;
    const std::string node = FreshNodeName("CAB-read");
    AssetBundle* bundle = LoadFromFile("read", node);
    ASSERT_NE(nullptr, bundle);
    ArchiveStorageReader* reader = bundle->GetArchiveStorage();
    reader->AddRef();

    uint8_t bytes[16] = {};
    AsyncReadCommand read;
    // The mount folder and the node inside it share one name, so the path has the same form as the
    // streams checked in the tests above.
    read.m_Path = AppendPathName(GetArchiveMountPath(EngineString(node.c_str())), EngineString(node.c_str()));
    read.m_Buffer = bytes;
    read.m_Size = sizeof(bytes);
    AsyncReadManagerRequest(read);
    // Waiting makes sure that the file has been opened, and is being kept, before the bundle is
    // unloaded; otherwise this would test reads in flight.
    AsyncReadManagerWaitDone(read);
    ASSERT_EQ(kAsyncReadDone, read.GetStatus()) << read.m_Path.c_str();

    UnloadAssetBundle(*bundle, true);
    m_Bundles.clear();
    EXPECT_EQ(1, reader->GetRefCount());
    reader->Release();
}

// Reads of the bundle still queued on the reader thread when it is unloaded: each finishes, and the file
// they opened is closed after them, so the archive's reader is not kept alive.
TEST_F(AssetBundleLoadTest, UnloadingABundleWithReadsInFlightLetsThemFinishAndClosesTheirFile)
{
    const AsyncReaderInUse asyncReader;
    const std::string node = FreshNodeName("CAB-inflight");
    AssetBundle* bundle = LoadFromFile("inflight", node);
    ASSERT_NE(nullptr, bundle);
    ArchiveStorageReader* reader = bundle->GetArchiveStorage();
    reader->AddRef();
    constexpr int kReads = 64;
    // One buffer for all reads, 64 times 16 bytes. Both vectors get their full size up front,
    // because the requests hold addresses into them that must not move.
    std::vector<uint8_t> bytes(kReads * 16);
    std::vector<AsyncReadCommand> reads(kReads);
    for (int i = 0; i < kReads; ++i)
    {
        reads[i].m_Path = AppendPathName(GetArchiveMountPath(EngineString(node.c_str())), EngineString(node.c_str()));
        // Each read has its own 16 bytes: number 3 starts at offset 48.
        reads[i].m_Buffer = bytes.data() + i * 16;
        reads[i].m_Size = 16;
        AsyncReadManagerRequest(reads[i]);
    }
    // No wait before this: some of the reads may be done, one may be running and the rest queued
    // when the bundle goes.
    UnloadAssetBundle(*bundle, true);
    m_Bundles.clear();
    for (AsyncReadCommand& read : reads)
    {
        AsyncReadManagerWaitDone(read);
        // The outcome of a read is left open; being stuck in the pending state is what fails.
        EXPECT_NE(kAsyncReadPending, read.GetStatus());
    }
    // Looked at only after all the reads have been waited for, so that none of them can still have
    // the archive open.
    EXPECT_EQ(1, reader->GetRefCount());
    reader->Release();
}

// A stored game object without its transform gets one when it is loaded, and a script may add components
// to a loaded asset: neither lives in the bundle's file. Unloading the bundle with its objects takes them
// along instead of leaving them registered with their game object freed.
TEST_F(AssetBundleLoadTest, ComponentsGivenToLoadedGameObjectsGoWithThemWhenTheBundleUnloads)
{
    BundleContents contents;
    contents.name = "given";
    Op* operation = LoadAssetBundleFromFile(Archive(contents, FreshNodeName("CAB-given")).c_str(), 0, 0);
    AssetBundle* bundle = Finish(operation);
    ASSERT_NE(nullptr, bundle);
    operation->Release();

    LogCapture log;
    AssetBundleLoadAssetOperation* load = CreateAssetBundleLoadAssetOperation(bundle, "a", nullptr, false);
    Object* loaded = load->GetLoadedAsset();
    load->Release();
    ASSERT_NE(nullptr, loaded);
    ASSERT_TRUE(loaded->IsDerivedFrom(&TypeOf::GameObject));
    auto& asset = static_cast<GameObject&>(*loaded);
    // Confirms the premise: the stored object has no transform, so the one found below was added
    // while loading.
    EXPECT_EQ(1u, log.CountOf("Transform component could not be found on game object. Adding one!"));
    ASSERT_NE(nullptr, asset.QueryTransform());
    // The IDs of both components are noted before the unload, since the pointers are not valid
    // after it.
    const int32_t transformID = asset.QueryTransform()->GetInstanceID();
    // The second way to get a component that the file does not know: added after loading, as a
    // script would do.
    Vanto::Component* added = AddComponentInternal(asset, TypeOf::NovaBehaviour.persistentTypeID, nullptr);
    ASSERT_NE(nullptr, added);
    const int32_t addedID = added->GetInstanceID();

    UnloadAssetBundle(*bundle, true);
    m_Bundles.clear();
    EXPECT_EQ(nullptr, FindObjectInRegistry(transformID));
    EXPECT_EQ(nullptr, FindObjectInRegistry(addedID));
}

TEST_F(AssetBundleLoadTest, StreamedBundlesConvertIntoMemoryWhateverTheChunks)
{
    struct Case
    {
        Feeding feeding;
        bool threaded;
        uint32_t compression;
    };
    // Covers each way of feeding on the calling thread and on a worker, with two storage settings
    // mixed in, without running all twelve combinations.
    const Case cases[] = {{Feeding::kWhole, false, 2}, {Feeding::kSingleBytes, false, 0}, {Feeding::kRandom, false, 2},
                          {Feeding::kRandom, true, 2}, {Feeding::kSingleBytes, true, 2},  {Feeding::kWhole, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(
            Format("feeding %d threaded %d compression %u", static_cast<int>(c.feeding), c.threaded, c.compression)
                .c_str());
        BundleContents contents;
        contents.keys = {"assets/x.prefab"};
        // Makes the content large enough for random pieces of at most 9000 bytes to split it many
        // times.
        contents.paddingBytes = 70000;
        ByteVector file;
        const std::string node = FreshNodeName("CAB-stream");
        // Two sets of bytes: archive is what is fed, file the content inside it, from which the
        // expected CRC is calculated.
        const ByteVector archive = ReadWholeFile(Archive(contents, node, c.compression, kNodeSerializedFile, &file));

        bool finished = false;
        Op* operation = FeedBundle(archive, c.feeding, c.threaded, ZlibCrc(file), "", SIZE_MAX, nullptr, &finished);
        EXPECT_TRUE(finished) << operation->GetResultMessage().c_str();
        auto* stream = static_cast<AssetBundleLoadFromStreamAsyncOperation*>(operation);
        // The size comes from the archive's header and must equal the number of bytes a complete
        // download delivers.
        EXPECT_EQ(archive.size(), stream->GetExpectedSize());
        EXPECT_FALSE(stream->IsCached());
        operation->LoadSynchronously();
        AssetBundle* bundle = Finish(operation);
        ASSERT_NE(nullptr, bundle);
        // The bundle has its instance ID by now, and for that GetProgress returns exactly 1
        // instead of a weighted sum, so comparing floats for equality is fine.
        EXPECT_EQ(1.0f, operation->GetProgress());
        // Copied, because it is needed after the bundle has been destroyed.
        const std::string backing = bundle->GetBackingFilePath().c_str();
        // rfind with position 0 finds nothing but a match at the very start, so this tests the
        // prefix. The whole path is not compared, as the folder name is made unique when it is
        // created.
        EXPECT_EQ(0u, backing.rfind("mem:/" + node, 0)) << backing;
        EXPECT_FALSE(bundle->IsBackingFileCached());
        EXPECT_TRUE(IsFileCreated((backing + "/__data").c_str()));
        operation->Release();

        AssetBundleLoadAssetOperation* load = CreateAssetBundleLoadAssetOperation(bundle, "x", nullptr, false);
        EXPECT_NE(nullptr, load->GetLoadedAsset());
        load->Release();
        UnloadAssetBundle(*bundle, true);
        m_Bundles.clear();
        // A bundle in memory owns its folder: unloading must remove it, or the converted data
        // would stay for the life of the process.
        EXPECT_FALSE(IsFileCreated(backing.c_str()));
    }
}

TEST_F(AssetBundleLoadTest, StreamedBundlesAreStoredAsTheCompressionSettingSays)
{
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
        // A setting of the process-wide manager, which OnHeaderRead looks up during feeding. It
        // can therefore be put back as soon as FeedBundle returns, before any check may end the
        // test.
        GetCachingManager().SetCompressionEnabled(compressed);
        BundleContents contents;
        // More than two output blocks of 131072 bytes, so the data spans at least three of them.
        contents.paddingBytes = 300000;
        ByteVector file;
        const ByteVector archive =
            ReadWholeFile(Archive(contents, FreshNodeName("CAB-setting"), 2, kNodeSerializedFile, &file));
        bool finished = false;
        Op* operation = FeedBundle(archive, Feeding::kRandom, false, ZlibCrc(file), "", SIZE_MAX, nullptr, &finished);
        GetCachingManager().SetCompressionEnabled(true);
        EXPECT_TRUE(finished) << operation->GetResultMessage().c_str();
        operation->LoadSynchronously();
        AssetBundle* bundle = Finish(operation);
        operation->Release();
        ASSERT_NE(nullptr, bundle);
        ASSERT_NE(nullptr, bundle->GetArchiveStorage());
        size_t lz4Blocks = 0;
        for (const ArchiveBlock& block : bundle->GetArchiveStorage()->GetBlocks())
            lz4Blocks += block.GetCompression() == kStoreLz4 ? 1 : 0;
        // With compression on, one such block is enough, as single blocks may be stored another
        // way; with it off there must be none at all.
        if (compressed)
            EXPECT_GT(lz4Blocks, 0u);
        else
            EXPECT_EQ(0u, lz4Blocks);
        UnloadAssetBundle(*bundle, true);
        m_Bundles.clear();
    }
}

TEST_F(AssetBundleLoadTest, DamagedStreamsFailWithTheirMessageAndNeverCrash)
{
    BundleContents contents;
    contents.paddingBytes = 20000;
    ByteVector file;
    const ByteVector archive =
        ReadWholeFile(Archive(contents, FreshNodeName("CAB-damaged"), 2, kNodeSerializedFile, &file));
    const uint32_t crc = ZlibCrc(file);

    // Cuts at nothing, early in the data, in the middle and one byte short of the end. The last
    // shows that a stream is not accepted before it is complete.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{40}, archive.size() / 2, archive.size() - 1})
    {
        SCOPED_TRACE(cut);
        for (bool threaded : {false, true})
        {
            LogCapture log;
            // Starts out true, so that the false expected below must have been written by
            // FeedBundle.
            bool finished = true;
            Op* operation = FeedBundle(archive, Feeding::kRandom, threaded, crc, "", cut, nullptr, &finished);
            EXPECT_FALSE(finished);
            EXPECT_NE(Op::kResultNone, operation->GetResult());
            // A cut may also end in another result, so the text is compared only for this one;
            // that there is some failure is checked above in each case.
            if (operation->GetResult() == Op::kResultDecompressFailed)
            {
                EXPECT_EQ("Failed to decompress data for the AssetBundle 'http://host/b.bundle'.",
                          std::string(operation->GetResultMessage().c_str()));
            }
            // Once failed, further bytes are refused.
            EXPECT_FALSE(static_cast<AssetBundleLoadFromStreamAsyncOperation*>(operation)->FeedStream("x", 1));
            // Two releases, since the load was never run: LoadSynchronously would have used up the
            // first reference, and here both are still the caller's.
            operation->Release();
            operation->Release();
        }
    }

    // Flipped bytes anywhere: the load either fails or, thanks to the CRC, never yields damaged data.
    std::mt19937 random(99);
    // Odd rounds convert on a worker. Every fourth round, starting with 0, goes without a CRC;
    // those ten are even and so run on the calling thread.
    for (int round = 0; round < 40; ++round)
    {
        ByteVector damaged = archive;
        // Each step flips one random bit of one random byte. The steps may meet in the same byte,
        // so up to three bytes are damaged.
        for (int flips = 0; flips < 3; ++flips)
            damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        LogCapture log;
        // Without the CRC the damage reaches the serialized file and the bundle object's reader.
        Op* operation = FeedBundle(damaged, Feeding::kRandom, round % 2 == 1, round % 4 == 0 ? 0 : crc);
        // Called whether or not the stream was accepted: it must cope with both, and it takes one
        // reference, so the single release below is enough.
        operation->LoadSynchronously();
        // Either outcome is accepted. The round passes by getting through the load and the unload.
        if (AssetBundle* bundle = Finish(operation))
        {
            UnloadAssetBundle(*bundle, true);
            m_Bundles.clear();
        }
        operation->Release();
    }
}

TEST_F(AssetBundleLoadTest, StreamsWithoutSerializedFilesAreNotBundles)
{
    const ByteVector archive = ReadWholeFile(Archive(BundleContents{}, FreshNodeName("CAB-plain"), 2, /*nodeFlags*/ 0));
    LogCapture log;
    Op* operation = FeedBundle(archive, Feeding::kWhole, false, 0);
    // Set by OnDirectoryRead while the bytes are still being fed. The general decompression
    // failure that follows in FeedStream does not replace it.
    EXPECT_EQ(Op::kResultNotAnAssetBundle, operation->GetResult());
    EXPECT_EQ("The 'http://host/b.bundle' file is not a valid AssetBundle.",
              std::string(operation->GetResultMessage().c_str()));
    // Logged only when the load is attempted.
    EXPECT_EQ(0u, log.Count());
    // The load has nothing to open here; it reports the stored result, once.
    operation->LoadSynchronously();
    EXPECT_EQ(1u, log.CountOf("The 'http://host/b.bundle' file is not a valid AssetBundle."));
    operation->Release();
}
} // namespace

namespace
{
namespace fs = std::filesystem;

// Downloads into the bundle cache under a folder root of the test's own.
class AssetBundleCachedDownloadTest : public AssetBundleLoadTest
{
protected:
    void SetUp() override
    {
        // The order matters: the root is redirected before the caching manager is initialized and
        // before the two paths are derived, so that all of them lie under the test's own folder.
        AssetBundleLoadTest::SetUp();
        ASSERT_TRUE(m_Home.Create("vanto-bundlecache"));
        m_PreviousRoot = osshim::GetFolderRoot();
        osshim::SetFolderRoot(m_Home.GetPath());
        GetCachingManager().Initialize();
        m_Shared = std::string(GetCacheRoot().c_str()) + "/Shared";
        m_Temp = std::string(GetCacheRoot().c_str()) + "/Temp";
    }

    void TearDown() override
    {
        // Bundles are unloaded while the test's root still applies, since that touches their cache
        // entries. Waiting for the index then keeps its work from running on after the root has
        // been put back.
        AssetBundleLoadTest::TearDown();
        GetCachingManager().GetCurrentCache().WaitForIndex();
        osshim::SetFolderRoot(m_PreviousRoot);
    }

    // Returns the bytes of a new archive as a server would send them, and optionally its content
    // for the CRC.
    ByteVector Download(const std::string& node, ByteVector* file = nullptr)
    {
        BundleContents contents;
        contents.keys = {"assets/cached.prefab"};
        return ReadWholeFile(Archive(contents, node, 0, kNodeSerializedFile, file));
    }

    // A folder that was never created counts as empty, because a download may fail before the
    // temporary root is needed.
    static bool TempIsEmpty(const std::string& temp) { return !fs::exists(temp) || fs::is_empty(temp); }

    TemporaryFolder m_Home;
    std::string m_PreviousRoot;
    // Committed entries appear below this folder, one folder per name.
    std::string m_Shared;
    // Where PrepareCacheOutput makes its temporary folders; nothing may be left here once a
    // download has ended and its operation is gone.
    std::string m_Temp;
};

TEST_F(AssetBundleCachedDownloadTest, CachedDownloadIsCommittedAsAnEntryInUse)
{
    const std::string url = "http://cdn.example/bundles/cached.bundle";
    const std::string name = URLToCacheEntryName(url.c_str(), Hash128()).c_str();
    const std::string entry = m_Shared + "/" + name;
    // A stale entry of the same name is replaced.
    fs::create_directories(entry);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the download starts.
    std::ofstream(entry + "/stale") << "old";

    ByteVector file;
    const ByteVector archive = Download(FreshNodeName("CAB-cached"), &file);
    bool finished = false;
    Op* operation =
        FeedBundle(archive, Feeding::kRandom, true, ZlibCrc(file), name.c_str(), SIZE_MAX, nullptr, &finished);
    ASSERT_TRUE(finished) << operation->GetResultMessage().c_str();
    auto* stream = static_cast<AssetBundleLoadFromStreamAsyncOperation*>(operation);
    EXPECT_TRUE(stream->IsCached());
    // The output path is already the final entry although the load has not run yet: FinishStream
    // commits before it opens the archive.
    EXPECT_EQ(entry, operation->GetOutputPath().c_str());
    EXPECT_FALSE(fs::exists(entry + "/stale"));
    // The lock file is deleted in the temporary folder before the move, so it must not turn up in
    // the entry.
    EXPECT_FALSE(fs::exists(entry + "/__lock"));
    EXPECT_TRUE(fs::exists(entry + "/__data"));
    std::vector<EngineString> files;
    int64_t time = 0;
    // The info file was written by MarkEntryUsed before the move and has to arrive along with the
    // data.
    ASSERT_TRUE(ReadCacheEntryInfo(entry.c_str(), time, &files));
    EXPECT_EQ((std::vector<EngineString>{"__data"}), files);
    EXPECT_TRUE(TempIsEmpty(m_Temp));
    Cache& cache = GetCachingManager().GetCurrentCache();
    // In use from the commit on, before any bundle object exists, so the entry is already marked
    // while the operation waits to be loaded.
    EXPECT_TRUE(cache.IsEntryInUse(entry.c_str()));

    operation->LoadSynchronously();
    AssetBundle* bundle = Finish(operation);
    ASSERT_NE(nullptr, bundle);
    operation->Release();
    // The bundle takes over the entry from the operation, which has been released by now, and
    // knows that its folder is a cache entry and not a temporary one.
    EXPECT_TRUE(bundle->IsBackingFileCached());
    EXPECT_EQ(entry, bundle->GetBackingFilePath().c_str());
    UnloadAssetBundle(*bundle, true);
    m_Bundles.clear();
    // The entry stays for the next run; it is only no longer in use.
    EXPECT_TRUE(fs::exists(entry + "/__data"));
    // Unloading the bundle ends the use but must not delete the data, unlike a bundle in memory,
    // whose folder goes.
    EXPECT_FALSE(cache.IsEntryInUse(entry.c_str()));
}

TEST_F(AssetBundleCachedDownloadTest, WithoutRoomTheBundleIsConvertedIntoMemory)
{
    // A cache of 16 is too small for the archive, and making room cannot help, so
    // PrepareCacheOutput gives up after its warning.
    GetCachingManager().SetCurrentCache("Shared", 16);
    const std::string name = URLToCacheEntryName("http://cdn.example/big.bundle", Hash128()).c_str();
    LogCapture log;
    bool finished = false;
    Op* operation = FeedBundle(Download(FreshNodeName("CAB-noroom")), Feeding::kWhole, false, 0, name.c_str(), SIZE_MAX,
                               nullptr, &finished);
    // Lack of room is no failure of the download: the stream finishes, only with its output
    // elsewhere.
    ASSERT_TRUE(finished);
    EXPECT_EQ(1u, log.CountOf("Not enough space in cache to write file."));
    EXPECT_EQ(0u, std::string(operation->GetOutputPath().c_str()).rfind("mem:/", 0));
    EXPECT_FALSE(fs::exists(m_Shared + "/" + name));
    operation->LoadSynchronously();
    EXPECT_NE(nullptr, Finish(operation));
    operation->Release();
}

TEST_F(AssetBundleCachedDownloadTest, CrcMismatchCommitsNothingAndLeavesNoTemporaryFolder)
{
    const std::string name = URLToCacheEntryName("http://cdn.example/bad.bundle", Hash128()).c_str();
    LogCapture log;
    bool finished = true;
    Op* operation = FeedBundle(Download(FreshNodeName("CAB-badcrc")), Feeding::kRandom, true, 0xdeadbeef, name.c_str(),
                               SIZE_MAX, nullptr, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(Op::kResultInvalidCrc, operation->GetResult());
    // Only the start of the message is compared, since the calculated value depends on the
    // generated content.
    EXPECT_EQ(0u, std::string(operation->GetResultMessage().c_str()).rfind("CRC Mismatch. Provided deadbeef", 0));
    EXPECT_FALSE(fs::exists(m_Shared + "/" + name));
    // Both references are the test's, as the load never ran. The second release destroys the
    // operation.
    operation->Release();
    operation->Release();
    // Checked after the last release, because it is the destructor that deletes a temporary folder
    // that was never moved.
    EXPECT_TRUE(TempIsEmpty(m_Temp));
}
} // namespace

namespace
{
// The bundle check folds eight bytes per step: every length and starting alignment must agree with
// zlib, and so must any split of the data into pieces.
TEST(AssetBundleCrcTest, EngineCrcMatchesZlibAtEveryLengthAlignmentAndSplit)
{
    // The fixed seed makes the 300 bytes the same in each run.
    std::mt19937 random(5);
    std::vector<uint8_t> data(300);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    // Eight neighbouring starts meet each alignment to eight bytes once, whatever the alignment of
    // the vector's own memory.
    for (size_t start = 0; start < 8; ++start)
    {
        // Begins with length 0, which must give zlib's value for no data, and runs to the end of
        // the buffer: 300 bytes from start 0, 293 from start 7.
        for (size_t length = 0; start + length <= data.size(); ++length)
        {
            const uint32_t expected = static_cast<uint32_t>(crc32(0L, data.data() + start, static_cast<uInt>(length)));
            ASSERT_EQ(expected, CRC32Update(0, data.data() + start, length)) << start << " " << length;
            // A third of the length, rounded down: 300 splits into 100 and 200, while lengths
            // below 3 give an empty first piece, which must change nothing.
            const size_t split = length / 3;
            // The CRC of the first piece is the starting value for the second, which is how a long
            // file can be checked piece by piece.
            ASSERT_EQ(expected, CRC32Update(CRC32Update(0, data.data() + start, split), data.data() + start + split,
                                            length - split));
        }
    }
}
} // namespace
