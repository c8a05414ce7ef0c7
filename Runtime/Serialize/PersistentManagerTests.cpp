/*
 * Tests the instance-identifier remapper on its own and the persistent manager through small files
 * written to a temporary folder. The files hold one asset type, made by a factory that stands in
 * for TextAsset's, and the assets count their reads and awakes, which tells a queued object from
 * an integrated one. A typical test writes a file, loads it on its own or a loader thread, looks
 * into the activation queue, integrates, and looks into the registry. The manager is the
 * process-wide one, so files, remaps and range objects left behind would reach the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Resources/BuiltinPathRemaps.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/LoadedFileTestSupport.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Testing/AllocatorTotals.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
constexpr int32_t kTestClassID = 49; // the test asset stands in for TextAsset
// Compared with the captured log by its text, so a change of wording where the message is logged
// has to be made here too.
const char* const kRecursiveMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# "
    "classes may not load objects either. See stacktrace.)";

// Makes TestAsset::TransferRead dereference its reference through PPtr::Resolve, which the manager
// refuses during a read. It is a plain global that outlives a test, hence the resets in the test
// that uses it and in SetUp.
bool s_ResolveWhileReading = false;
// Makes TestAsset::TransferRead resolve its reference the way a loading thread does. The flag is
// not atomic: a test that loads on another thread sets it before that thread starts and clears it
// after the join, so that no write runs beside a read.
bool s_ResolveThreadedWhileReading = false;

// An asset with a number and a reference, as stored: value, then the reference's 4 + 8 bytes.
class TestAsset : public EditorExtension
{
public:
    explicit TestAsset(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
    // Only records what happened. The copy of the read count taken here is what proves the order:
    // 1 means the data had been read once before the object awoke, 0 would mean that it awoke
    // unread.
    void AwakeFromLoad(int32_t mode) override
    {
        ++m_AwakeCount;
        m_AwakeMode = mode;
        m_ReadsWhenAwoken = m_AfterDataReadCount;
    }
    void AfterDataRead() override { ++m_AfterDataReadCount; }

    // One field order serves writing, both kinds of reading and remapping. The test files carry no
    // type trees, so nothing in them describes the layout: a field added or moved here needs the
    // same change in StoredBytes.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Reference, "m_Reference", 0x40);
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    // The hooks run after both fields were transferred, because the reference has its instance
    // identifier only then. The swapped read below has no hooks, so the resolving tests depend on
    // files stored in the byte order of the machine.
    void TransferRead(StreamReader& transfer) override
    {
        Transfer(transfer);
        if (s_ResolveWhileReading)
            m_ResolvedWhileReading = m_Reference.Resolve();
        // The threaded way may hand out a placeholder whose data is not read yet. Tests therefore
        // compare the pointer kept here and look at the object's value only after the load has
        // ended.
        if (s_ResolveThreadedWhileReading)
            m_ResolvedWhileReading = ResolveReadReference(m_Reference.GetInstanceID(), true);
    }
    void TransferSwappedRead(SwappedStreamReader& transfer) override { Transfer(transfer); }
    void TransferRemap(ReferenceRemapper& transfer) override { Transfer(transfer); }

    int32_t m_Value = 0;
    PPtr<Object> m_Reference;
    int m_AwakeCount = 0;
    int m_AwakeMode = -1;
    int m_AfterDataReadCount = 0;
    // -1 until the object awakes, which keeps "not awoken" apart from "awoken before its data was
    // read" (0).
    int m_ReadsWhenAwoken = -1;
    // Not owned, and not a stored field: it keeps what the hook in TransferRead got, null when the
    // hook is off or the dereference was refused.
    Object* m_ResolvedWhileReading = nullptr;
};

// Has the signature of a type's factory so that it can replace TextAsset's. The label is passed
// twice: first to the allocation, then to the constructor, which hands it on to the base class.
Object* ProduceTestAsset(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(TestAsset, label)(label);
}

// One object of a test file, in the order the tests' braced lists give it: {4, 40, 1, 8} is object
// 4 with value 40 and a reference to object 8 of the file's first external reference.
struct StoredAsset
{
    int64_t pathID;
    int32_t value;
    // 0 names the file itself, 1 and up its external references in the order WriteFile received
    // them. A number beyond the external references gives a null reference.
    int32_t referenceFileID;
    int64_t referencePathID;
};

// Builds the record that TestAsset::Transfer reads back. For {1, 10, 0, 2} it is 10 in bytes 0 to
// 3, 0 in bytes 4 to 7 and 2 in bytes 8 to 15, without padding and in the byte order of the
// machine. The path identifier is not part of the record; the writer takes it separately.
dynamic_array<uint8_t> StoredBytes(const StoredAsset& asset)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    // The bytes need no initial value, since the three copies below cover 4 + 4 + 8 = 16 of them,
    // the whole array.
    bytes.resize_uninitialized(16);
    std::memcpy(bytes.data(), &asset.value, 4);
    std::memcpy(bytes.data() + 4, &asset.referenceFileID, 4);
    std::memcpy(bytes.data() + 8, &asset.referencePathID, 8);
    return bytes;
}

// Gives a test a folder, a factory for its assets and the list of paths to take out of the shared
// manager afterwards. A test has to get its paths from WriteFile or Track, or the manager still
// knows them when the next test runs.
class PersistentManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // Saved before the first assertion of SetUp: when the folder cannot be made, the test body
        // is skipped but TearDown still runs, and it must have the real factory to put back.
        m_PreviousFactory = TypeOf::TextAsset.factory;
        // The test files store class 49, and their objects are produced through this record's
        // factory. That is how loading a "TextAsset" yields a TestAsset, and what the downcasts in
        // these tests rely on.
        TypeOf::TextAsset.factory = &ProduceTestAsset;
        ASSERT_TRUE(m_Folder.Create("persistent"));
        s_ResolveWhileReading = false;
        s_ResolveThreadedWhileReading = false;
    }

    void TearDown() override
    {
        s_ResolveThreadedWhileReading = false;
        // The list also holds paths that were merely tracked, some of which no file ever existed
        // for, so forgetting has to cope with a path that was never opened.
        for (const std::string& path : m_Paths)
        {
            ForgetLoadedFile(Manager(), path);
        }
        TypeOf::TextAsset.factory = m_PreviousFactory;
    }

    static PersistentManager& Manager() { return GetPersistentManager(); }

    // Writes the assets under one type entry, in the order given, and returns the full path, which
    // is also what the manager knows the file by. The externals become file numbers 1, 2 and so on
    // for the references in the assets. A name with a subfolder needs that folder to exist
    // already.
    std::string WriteFile(const char* name, const std::vector<StoredAsset>& assets,
                          const std::vector<std::string>& externals = {}, int formatVersion = 17)
    {
        SerializedFileWriter writer(formatVersion, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        SerializedFileWriter::Type type;
        type.classID = kTestClassID;
        const uint32_t typeIndex = writer.AddType(type);
        for (const StoredAsset& asset : assets)
        {
            const dynamic_array<uint8_t> bytes = StoredBytes(asset);
            writer.AddObject(asset.pathID, typeIndex, bytes.data(), bytes.size());
        }
        const uint32_t noGuid[4] = {};
        for (const std::string& external : externals)
            writer.AddExternalReference(external.c_str(), noGuid, 0);
        const std::string path = m_Folder.GetPath() + "/" + name;
        // An expectation and not an assertion, because a fatal assertion can only be used in a
        // function that returns void. A failed write therefore shows up here first and again when
        // the test loads the file.
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        m_Paths.push_back(path);
        return path;
    }

    // Registers a path the test cleans up without writing it.
    std::string Track(const std::string& path)
    {
        m_Paths.push_back(path);
        return path;
    }

    // Looks the object up without loading it, so null means "not integrated", even when the object
    // waits in the activation queue. Asking for the identifier gives the place one if it had none.
    // Objects loaded through a contiguous range are not found this way: their identifiers are not
    // bound to the path after the load.
    TestAsset* Loaded(const std::string& path, int64_t localIdentifier)
    {
        const int32_t instanceID = Manager().GetInstanceIDFromPathAndFileID(path, localIdentifier);
        return static_cast<TestAsset*>(FindObjectInRegistry(instanceID));
    }

    TemporaryFolder m_Folder;
    std::vector<std::string> m_Paths;
    ObjectFactoryFunction m_PreviousFactory = nullptr;
};

// Identifiers grow by two from the highest one set: after 100 come 102 and 104. A known place gets
// its old identifier back, and file index -1 gets 0, the null identifier.
TEST(RemapperTest, NewIdentifiersStepUpByTwoAndMapBack)
{
    Remapper remapper;
    remapper.SetHighestInstanceID(100);
    const int32_t first = remapper.IdentifierToInstanceID({3, 5});
    EXPECT_EQ(102, first);
    EXPECT_EQ(first, remapper.IdentifierToInstanceID({3, 5}));
    EXPECT_EQ(104, remapper.IdentifierToInstanceID({4, 5}));
    EXPECT_EQ(0, remapper.IdentifierToInstanceID({-1, 5}));

    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(first, identifier));
    EXPECT_EQ((SerializedObjectIdentifier{3, 5}), identifier);
    // 106 would be the next identifier but has not been handed out. The failed lookup also has to
    // overwrite the result of the successful one before it, with file -1 and local identifier 0.
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(106, identifier));
    EXPECT_EQ((SerializedObjectIdentifier{-1, 0}), identifier);

    // Removing a mapping does not free its number. The same place asked for again gets 106, the
    // next new one, so a stale 102 cannot come to mean another object.
    remapper.Remove(first);
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(first, identifier));
    EXPECT_EQ(106, remapper.IdentifierToInstanceID({3, 5}));
}

// A range works out identifiers instead of storing them: with 100 as the highest so far, local
// identifier n becomes 102 + 2n, so 1 gives 104 and 10 gives 122, the new highest. Both directions
// have to agree, and the forward map has to stay empty, since saving those entries is the point of
// a range.
TEST(RemapperTest, ContiguousRangeMapsWithoutEntries)
{
    Remapper remapper;
    remapper.SetHighestInstanceID(100);
    ASSERT_TRUE(remapper.SetupContiguousRange(7, 10));
    EXPECT_EQ(122, remapper.GetHighestInstanceID());
    const struct
    {
        int64_t local;
        int32_t instanceID;
    } cases[] = {{1, 104}, {2, 106}, {10, 122}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.instanceID, remapper.IdentifierToInstanceID({7, c.local}));
        SerializedObjectIdentifier identifier;
        ASSERT_TRUE(remapper.InstanceIDToIdentifier(c.instanceID, identifier));
        EXPECT_EQ((SerializedObjectIdentifier{7, c.local}), identifier);
    }
    EXPECT_TRUE(remapper.GetForwardMap().empty());

    // A reference beyond the range's objects is entered in the map, above the range.
    EXPECT_EQ(124, remapper.IdentifierToInstanceID({7, 11}));
    // Once the range is cleared, its identifiers map to nothing, because no entry was ever made
    // for them. Whoever needs a place back from an identifier has to ask while the range is set.
    remapper.ClearContiguousRange();
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(104, identifier));
}

// Add must keep the mapping one to one. It refuses a place that is taken, an object that already
// has a place, a place inside the contiguous range (which has no map entry that would show it as
// taken) and the null object. The table runs on one remapper, so the rows depend on their order:
// the third is refused because the first succeeded.
TEST(RemapperTest, AnObjectMadeAtRunTimeTakesAFreePlaceOnce)
{
    Remapper remapper;
    remapper.SetHighestInstanceID(100);
    ASSERT_TRUE(remapper.SetupContiguousRange(7, 10));
    const int32_t stored = remapper.IdentifierToInstanceID({3, 5});
    const struct
    {
        SerializedObjectIdentifier place;
        int32_t instanceID;
        bool taken;
    } cases[] = {
        {{3, 6}, -40, true},     // a free place
        {{3, 5}, -42, false},    // the place of a stored object
        {{3, 7}, -40, false},    // the same object a second time
        {{3, 8}, stored, false}, // an object that has a place
        {{7, 2}, -44, false},    // inside a file's range
        {{3, 9}, 0, false},      // no object
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.place.serializedFileIndex) + "/" + std::to_string(c.place.localIdentifierInFile));
        EXPECT_EQ(c.taken, remapper.Add(c.place, c.instanceID));
    }
    SerializedObjectIdentifier place;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(-40, place));
    EXPECT_EQ((SerializedObjectIdentifier{3, 6}), place);
    EXPECT_EQ(-40, remapper.IdentifierToInstanceID({3, 6}));
    remapper.RemoveFile(3);
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(-40, place)) << "the place goes with its file";
}

// A range may take at most half of the identifiers still free, so one file with a huge local
// identifier cannot use up the numbers. With 100 as the highest, 2147483547 - 2 are free; the
// largest accepted local identifier is 536870886, and its range ends at 102 + 2 × 536870886 =
// 1073741874.
TEST(RemapperTest, RangesThatWouldTakeMostOfTheFreeIdentifiersAreRefused)
{
    const int64_t halfOfTheFree = (int64_t(INT32_MAX) - 102) / 4;
    const struct
    {
        int32_t highest;
        int64_t largest;
        bool accepted;
    } cases[] = {
        {100, halfOfTheFree, true},      // takes half of what is free
        {100, halfOfTheFree + 1, false}, // one step more
        {INT32_MAX - 22, 10, false},     // would end at the last identifier
        {INT32_MAX - 1, 0, false},       // nothing left to start a range at
        {100, int64_t(1) << 40, false},  // a 64-bit local identifier
        {100, -4, false},                // negative identifiers would land below the range
    };
    for (const auto& c : cases)
    {
        Remapper remapper;
        remapper.SetHighestInstanceID(c.highest);
        EXPECT_EQ(c.accepted, remapper.SetupContiguousRange(1, c.largest)) << c.highest << " " << c.largest;
        // A refused range must leave the counter alone, because the caller then falls back to
        // single identifiers counted from the same place. After an accepted one the check for a
        // positive value catches a 32-bit overflow.
        if (!c.accepted)
            EXPECT_EQ(c.highest, remapper.GetHighestInstanceID());
        else
            EXPECT_GT(remapper.GetHighestInstanceID(), 0);
    }
}

// From INT32_MAX - 3 one step of two is left. The first object gets INT32_MAX - 1; the next step
// would pass INT32_MAX, so the two objects after it get 0 and one message each.
TEST(RemapperTest, ExhaustedIdentifiersAreReportedAndNeverWrap)
{
    Remapper remapper;
    remapper.SetHighestInstanceID(INT32_MAX - 3);
    LogCapture capture;
    EXPECT_EQ(INT32_MAX - 1, remapper.IdentifierToInstanceID({3, 5}));
    EXPECT_EQ(0u, capture.Count());
    for (int64_t local : {6, 7})
        EXPECT_EQ(0, remapper.IdentifierToInstanceID({3, local}));
    EXPECT_EQ(2u, capture.CountOf("No instance identifiers are left for objects stored in files; the object is not "
                                  "loaded and references to it read as null."));
    // The failed requests did not move the counter. Had they done so, it would have overflowed and
    // later objects could have received negative or repeated identifiers.
    EXPECT_EQ(INT32_MAX - 1, remapper.GetHighestInstanceID());
    // Identifiers handed out before stay valid.
    EXPECT_EQ(INT32_MAX - 1, remapper.IdentifierToInstanceID({3, 5}));
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(0, identifier));
}

// The file does not exist: an identifier is a name for a place, and handing one out opens nothing.
// The absolute value depends on the tests that ran before, so the test checks that it is positive
// and even and that the next place lies two above it.
TEST_F(PersistentManagerTest, PathAndFileIdentifierMapToOneInstanceID)
{
    const std::string path = Track(m_Folder.GetPath() + "/never-written");
    const int32_t first = Manager().GetInstanceIDFromPathAndFileID(path, 5);
    EXPECT_GT(first, 0);
    EXPECT_EQ(0, first % 2);
    EXPECT_EQ(first, Manager().GetInstanceIDFromPathAndFileID(path, 5));
    EXPECT_EQ(first + 2, Manager().GetInstanceIDFromPathAndFileID(path, 6));

    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(Manager().InstanceIDToSerializedObjectIdentifier(first, identifier));
    EXPECT_EQ(Manager().InsertPathName(path, false), identifier.serializedFileIndex);
    EXPECT_EQ(5, identifier.localIdentifierInFile);
    EXPECT_EQ(-1, Manager().InsertPathName(path + "-unknown", false));
}

// File numbers inside a file are relative to it: 0 is the file itself, 1 is "first" and 2 is
// "other". Local identifier 0 is a null reference, and file 3 lies beyond the two externals, so
// both give 0.
TEST_F(PersistentManagerTest, LocalIdentifiersResolveThroughTheReadFilesNameSpace)
{
    const std::string other = Track(m_Folder.GetPath() + "/other");
    const std::string path = WriteFile("two-externals", {{1, 0, 0, 0}}, {m_Folder.GetPath() + "/first", other});
    Track(m_Folder.GetPath() + "/first");
    // The file has to be open before its name space is used, because opening it is what tells the
    // manager about its external references.
    ASSERT_NE(nullptr, Manager().GetSerializedFile(path));
    const int32_t fileIndex = Manager().InsertPathName(path, false);

    // The active name space is state of the shared manager, so the previous index is put back at
    // the end; otherwise later lookups would be resolved relative to this file.
    const int32_t previous = Manager().SetActiveReadingNameSpace(fileIndex);
    EXPECT_EQ(0, Manager().LocalSerializedObjectIdentifierToInstanceID(0, 0));
    EXPECT_EQ(0, Manager().LocalSerializedObjectIdentifierToInstanceID(3, 7));
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID(path, 7),
              Manager().LocalSerializedObjectIdentifierToInstanceID(0, 7));
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID(other, 7),
              Manager().LocalSerializedObjectIdentifierToInstanceID(2, 7));
    Manager().SetActiveReadingNameSpace(previous);
}

// Writing turns an instance identifier into a file number and a local identifier. The first
// reference to another file appends that file to the externals of the file being written; the
// second has to find it there.
TEST_F(PersistentManagerTest, WrittenReferencesAddExternalFilesOnce)
{
    const std::string written = WriteFile("written", {{1, 0, 0, 0}});
    const std::string other = Track(m_Folder.GetPath() + "/referenced");
    SerializedFile* file = Manager().GetSerializedFile(written);
    ASSERT_NE(nullptr, file);
    const size_t externalsBefore = file->GetExternalReferences().size();

    const int32_t previous = Manager().SetActiveWritingNameSpace(Manager().InsertPathName(written, false));
    LocalSerializedObjectIdentifier identifier;
    Manager().InstanceIDToLocalSerializedObjectIdentifier(Manager().GetInstanceIDFromPathAndFileID(written, 9),
                                                          identifier);
    EXPECT_EQ((LocalSerializedObjectIdentifier{0, 9}), identifier);

    const int32_t otherID = Manager().GetInstanceIDFromPathAndFileID(other, 4);
    // The second pass is the real check. The expected number is the old count plus one, since file
    // number 0 means the written file itself and externals count from 1; a second entry would make
    // the number one higher.
    for (int i = 0; i < 2; ++i)
    {
        Manager().InstanceIDToLocalSerializedObjectIdentifier(otherID, identifier);
        EXPECT_EQ((LocalSerializedObjectIdentifier{static_cast<int32_t>(externalsBefore + 1), 4}), identifier);
    }
    ASSERT_EQ(externalsBefore + 1, file->GetExternalReferences().size());
    EXPECT_STREQ(other.c_str(), file->GetExternalReferences().back().pathName.c_str());

    // Null, a run-time object without a place and an identifier that was never given out are all
    // written as the null reference {0, 0}, and none of them adds an external file.
    for (int32_t unknown : {0, -12, 999999998})
    {
        Manager().InstanceIDToLocalSerializedObjectIdentifier(unknown, identifier);
        EXPECT_EQ((LocalSerializedObjectIdentifier{0, 0}), identifier) << unknown;
    }
    Manager().SetActiveWritingNameSpace(previous);
}

// A file of three assets, 1 -> 2 -> 3 -> 1, and one that points into another file.
std::vector<StoredAsset> ChainOfAssets()
{
    // The ring 1, 2, 3 makes references point forwards as well as backwards, whatever the order of
    // reading. Asset 4 needs an external file to point to, which a test has to pass to WriteFile
    // if it wants that reference to lead anywhere.
    return {{1, 10, 0, 2}, {2, 20, 0, 3}, {3, 30, 0, 1}, {4, 40, 1, 8}};
}

struct LoadedGraph
{
    std::vector<int32_t> values;
    std::vector<int32_t> referencedLocal; // the local identifier each reference names, -1 for null
    std::vector<int> awakeCounts;
    std::vector<bool> persistent;
};

// Loads two files of the same content, one on the test's thread and one on a loader thread with
// integration afterwards, and expects the same graph from both.
TEST_F(PersistentManagerTest, ThreadedLoadWithMainThreadIntegrationMatchesAMainThreadLoad)
{
    const std::string external = Track(m_Folder.GetPath() + "/external");
    const std::string onMain = WriteFile("main", ChainOfAssets(), {external});
    const std::string onThread = WriteFile("thread", ChainOfAssets(), {external});

    // Instance identifiers differ between the two files, so a graph is described by local
    // identifiers. A reference into the external file counts 100 more: asset 4 points to object 8
    // there and is recorded as 108, while asset 1 is recorded as 2.
    auto collect = [&](const std::string& path)
    {
        LoadedGraph graph;
        for (int64_t local = 1; local <= 4; ++local)
        {
            TestAsset* asset = Loaded(path, local);
            if (asset == nullptr)
            {
                // The lambda returns a value, so a fatal assertion cannot be used in it. It
                // reports the failure and returns the part collected so far, which then differs
                // from the expected lists.
                ADD_FAILURE() << path << " " << local;
                return graph;
            }
            graph.values.push_back(asset->m_Value);
            SerializedObjectIdentifier target;
            graph.referencedLocal.push_back(
                Manager().InstanceIDToSerializedObjectIdentifier(asset->m_Reference.GetInstanceID(), target)
                    ? static_cast<int32_t>(target.localIdentifierInFile) +
                          (target.serializedFileIndex == Manager().InsertPathName(external, false) ? 100 : 0)
                    : -1);
            graph.awakeCounts.push_back(asset->m_AwakeCount);
            graph.persistent.push_back(asset->IsPersistent());
        }
        return graph;
    };

    ASSERT_EQ(0, Manager().LoadFileCompletely(onMain));

    dynamic_array<int32_t> instanceIDs(kMemTest);
    instanceIDs.resize_initialized(4, 0);
    int result = -1;
    std::thread loader(
        [&]
        {
            LoadProgress progress;
            const int64_t locals[] = {1, 2, 3, 4};
            result = Manager().LoadFileCompletelyThreaded(onThread, locals, instanceIDs.data(), 4, false, progress);
        });
    // The join has to come before anything the loader wrote is read, because the result and the
    // identifier list are not synchronized in any other way. The queued objects outlive the thread
    // that read them.
    loader.join();
    ASSERT_EQ(0, result);

    // Read but not integrated: invisible to registry lookups, visible in the activation queue.
    for (int32_t instanceID : instanceIDs)
    {
        EXPECT_EQ(nullptr, FindObjectInRegistry(instanceID));
        EXPECT_NE(nullptr, Manager().FindInActivationQueue(instanceID, true));
    }
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(nullptr, Manager().FindInActivationQueue(instanceIDs[0], false));

    const LoadedGraph a = collect(onMain);
    const LoadedGraph b = collect(onThread);
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30, 40}), a.values);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 1, 108}), a.referencedLocal);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), a.awakeCounts);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), a.persistent);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.referencedLocal, b.referencedLocal);
    EXPECT_EQ(a.awakeCounts, b.awakeCounts);
    EXPECT_EQ(a.persistent, b.persistent);
    EXPECT_EQ(kDidLoadFromDisk, Loaded(onThread, 1)->m_AwakeMode);
    EXPECT_EQ(1, Loaded(onThread, 1)->m_AfterDataReadCount);
    // The reference was stored as numbers and became an instance identifier when it was read. Now
    // that both objects are registered, resolving it must give the object already in memory and
    // not load a second one.
    EXPECT_EQ(static_cast<Object*>(Loaded(onThread, 2)), Loaded(onThread, 1)->m_Reference.Resolve());
}

// Resolving on the main thread loads, registers and awakes in one call. It does not follow the
// references of what it loaded: asset 2 is read when its own reference is resolved further down.
TEST_F(PersistentManagerTest, ResolvingAReferenceLoadsWhatItPullsIn)
{
    const std::string path = WriteFile("chain", ChainOfAssets());
    const int32_t first = Manager().GetInstanceIDFromPathAndFileID(path, 1);
    TestAsset* asset = static_cast<TestAsset*>(PPtr<Object>(first).Resolve());
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(10, asset->m_Value);
    EXPECT_EQ(1, asset->m_AwakeCount);
    // Nothing the load pulled in stays queued; the referenced object is read only when resolved.
    dynamic_array<int32_t> queued(kMemTest);
    Manager().GetActivationQueueInstanceIDs(queued);
    EXPECT_TRUE(queued.empty());
    TestAsset* second = static_cast<TestAsset*>(asset->m_Reference.Resolve());
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(20, second->m_Value);
    // Local identifier 77 gets an instance identifier like any other place, but the file stores no
    // such object, so resolving it gives null.
    EXPECT_EQ(nullptr, PPtr<Object>(Manager().GetInstanceIDFromPathAndFileID(path, 77)).Resolve());
}

// Follows a referenced object through its states: an unread placeholder, then read in the queue,
// then registered. The address must stay the same throughout, since whoever resolved the reference
// early keeps that pointer.
TEST_F(PersistentManagerTest, ThreadedReferenceResolutionQueuesReferencedObjects)
{
    const std::string path = WriteFile("threaded-refs", ChainOfAssets());
    const int32_t first = Manager().GetInstanceIDFromPathAndFileID(path, 1);
    const int32_t second = Manager().GetInstanceIDFromPathAndFileID(path, 2);
    // Imitates the middle of a read, in which a loading thread holds the main lock and has the
    // file's name space set. Lock and name space are undone in reverse order.
    Manager().Lock();
    const int32_t previous = Manager().SetActiveReadingNameSpace(Manager().InsertPathName(path, false));
    Object* placeholder = ResolveReadReference(second, true);
    Manager().SetActiveReadingNameSpace(previous);
    Manager().Unlock();
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(nullptr, Manager().FindInActivationQueue(second, true)); // queued, not read yet

    LoadProgress progress;
    // Starts at a value that no load reports, so the check shows that progress was written at all.
    // One item of one at scale 0.9 gives 0.9 × 1 / 1.
    float reported = -1.0f;
    progress.progress = &reported;
    progress.totalItems = 1;
    progress.scale = 0.9f;
    // Asks for the first asset only. The placeholder of the second was queued before this call,
    // and the load reads what is queued unread before it returns.
    Manager().LoadObjects(&first, 1, progress);
    EXPECT_FLOAT_EQ(0.9f, reported);
    EXPECT_EQ(placeholder, Manager().FindInActivationQueue(second, true)); // read by the same load
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(20, static_cast<TestAsset*>(placeholder)->m_Value);
    EXPECT_EQ(placeholder, FindObjectInRegistry(second));

    // Once integrated, a threaded reference gives the registered object and queues nothing again.
    Manager().Lock();
    EXPECT_EQ(placeholder, ResolveReadReference(second, true));
    Manager().Unlock();
    dynamic_array<int32_t> queued(kMemTest);
    Manager().GetActivationQueueInstanceIDs(queued);
    EXPECT_TRUE(queued.empty());
}

// A main-thread dereference during a read would start a load inside a load. It has to give null
// and one message, while the outer read carries on and still delivers its object.
TEST_F(PersistentManagerTest, DereferencingWhileReadingIsRefused)
{
    const std::string path = WriteFile("recursive", ChainOfAssets());
    s_ResolveWhileReading = true;
    LogCapture capture;
    TestAsset* asset =
        static_cast<TestAsset*>(Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(path, 1)));
    s_ResolveWhileReading = false;
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(nullptr, asset->m_ResolvedWhileReading);
    EXPECT_EQ(1u, capture.CountOf(kRecursiveMessage));
}

// The first file's largest local identifier is 10, so a range holds it easily. In the second it is
// 2 to the power of 40, for which no range fits into 32-bit identifiers, and the load has to
// succeed with single ones instead.
TEST_F(PersistentManagerTest, ContiguousLoadsUseOneRangeAndFallBackWhenItWouldOverflow)
{
    const std::string small = WriteFile("contiguous", {{1, 1, 0, 2}, {2, 2, 0, 10}, {10, 3, 0, 1}});
    const int64_t huge = int64_t(1) << 40;
    const std::string wide = WriteFile("wide", {{1, 4, 0, huge}, {huge, 5, 0, 1}});

    const struct
    {
        std::string path;
        std::vector<int64_t> locals;
        bool expectRange;
    } cases[] = {{small, {1, 2, 10}, true}, {wide, {1, huge}, false}};
    for (const auto& c : cases)
    {
        dynamic_array<int32_t> identifiers(kMemTest);
        identifiers.resize_initialized(c.locals.size(), 0);
        LoadProgress progress;
        ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(c.path, c.locals.data(), identifiers.data(),
                                                          static_cast<int>(c.locals.size()), true, progress));
        // The objects are looked up through the identifiers the load wrote, not through their
        // path: after a range load the path no longer leads to them.
        Manager().IntegrateAllThreadedObjects();
        for (size_t i = 0; i < c.locals.size(); ++i)
        {
            EXPECT_GT(identifiers[i], 0) << c.path;
            TestAsset* asset = static_cast<TestAsset*>(FindObjectInRegistry(identifiers[i]));
            ASSERT_NE(nullptr, asset) << c.path << " " << c.locals[i];
            // Range objects are not bound to their file afterwards; per-object ones are.
            EXPECT_EQ(!c.expectRange, asset->IsPersistent());
            if (c.expectRange)
            {
                // Identifiers in a range keep the distances of the local ones, gaps included. The
                // first entry is local identifier 1, so 2 lies 2 above it and 10 lies 18 above it.
                EXPECT_EQ(identifiers[0] + 2 * (c.locals[i] - 1), identifiers[i]);
            }
        }
        TestAsset* first = static_cast<TestAsset*>(FindObjectInRegistry(identifiers[0]));
        EXPECT_EQ(identifiers[1], first->m_Reference.GetInstanceID()) << c.path;
        if (c.expectRange)
        {
            // Range objects are not bound to the file, so forgetting the file in TearDown would
            // not reach them; they are destroyed by identifier here.
            for (int32_t instanceID : identifiers)
                DestroyObjectByInstanceID(instanceID);
        }
    }
}

// A complete read of listed objects reads only those its open file still stores: not one destroyed since
// the file was opened, nor one the file never had.
TEST_F(PersistentManagerTest, ACompleteReadOfListedObjectsSkipsTheDestroyedAndTheMissing)
{
    const std::string path = WriteFile("listed", {{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}});
    Object* destroyed = Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(path, 2));
    ASSERT_NE(nullptr, destroyed);
    // While the file stays open the manager remembers that this object was destroyed. Listing its
    // local identifier again must not bring it back.
    DestroyAndFreeObject(destroyed);

    const int64_t locals[] = {1, 2, 3, 7};
    dynamic_array<int32_t> identifiers(kMemTest);
    identifiers.resize_initialized(4, 0);
    LoadProgress progress;
    ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(path, locals, identifiers.data(), 4, false, progress));
    Manager().IntegrateAllThreadedObjects();

    // 0 stands for "no object expected": entry 2 was destroyed above, and the file never stored a
    // 7. The load still returns success for such a list.
    const int expectedValues[] = {1, 0, 3, 0};
    for (size_t i = 0; i < 4; ++i)
    {
        TestAsset* asset = static_cast<TestAsset*>(FindObjectInRegistry(identifiers[i]));
        if (expectedValues[i] == 0)
        {
            EXPECT_EQ(nullptr, asset) << locals[i];
            continue;
        }
        ASSERT_NE(nullptr, asset) << locals[i];
        EXPECT_EQ(expectedValues[i], asset->m_Value);
    }
}

// A reference into the range being loaded names the one object of its identifier: the placeholder it
// makes when read before its object, the queued object after, the registered one once the main thread
// integrated that object during the load.
TEST_F(PersistentManagerTest, AReferenceIntoTheRangeBeingLoadedFindsItsObjectWhereverItIs)
{
    const std::string path = WriteFile("range-references", {{1, 1, 0, 2}, {2, 2, 0, 0}});
    // A load callback that plays the main thread: after the chosen object was read it integrates
    // it in the middle of the load. That is possible here because the test calls the threaded load
    // directly on its own thread.
    struct Integrator
    {
        int64_t integrateAfter;
        const int64_t* locals;
        int read = 0;
        static void AfterRead(Object& object, void* self)
        {
            Integrator& integrator = *static_cast<Integrator*>(self);
            // Callbacks come in the order of reading, so counting them tells which listed object
            // this one is. A chosen local identifier of 0 matches no entry, and nothing is
            // integrated early.
            if (integrator.locals[integrator.read++] == integrator.integrateAfter)
            {
                EXPECT_TRUE(GetPersistentManager().TryIntegrateThreadedObject(object.GetInstanceID()));
            }
        }
    };
    // The three cases put object 2 into each state that the reference in object 1 can meet: not
    // read yet, read and queued, or already registered.
    const struct
    {
        std::vector<int64_t> order;
        int64_t integratedDuringTheLoad; // 0: none
    } cases[] = {{{1, 2}, 0}, {{2, 1}, 0}, {{2, 1}, 2}};
    for (const auto& c : cases)
    {
        s_ResolveThreadedWhileReading = true;
        dynamic_array<int32_t> identifiers(kMemTest);
        identifiers.resize_initialized(c.order.size(), 0);
        Integrator integrator{c.integratedDuringTheLoad, c.order.data()};
        LoadProgress progress;
        progress.callbacks.push_back(LoadProgress::CallbackEntry{&Integrator::AfterRead, &integrator});
        ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(path, c.order.data(), identifiers.data(),
                                                          static_cast<int>(c.order.size()), true, progress));
        s_ResolveThreadedWhileReading = false;
        Manager().IntegrateAllThreadedObjects();
        // Finds the position of local identifier 1, the object that refers; the other one is 1
        // minus it. For the order {2, 1} that gives 1 for the referring and 0 for the referenced
        // object.
        const size_t first = c.order[0] == 1 ? 0 : 1;
        TestAsset* referring = static_cast<TestAsset*>(FindObjectInRegistry(identifiers[first]));
        TestAsset* referenced = static_cast<TestAsset*>(FindObjectInRegistry(identifiers[1 - first]));
        ASSERT_NE(nullptr, referring);
        ASSERT_NE(nullptr, referenced);
        EXPECT_EQ(referenced, referring->m_ResolvedWhileReading) << c.order[0] << " " << c.integratedDuringTheLoad;
        EXPECT_EQ(2, referenced->m_Value);
        // A count of one shows that early integration and the final one did not both awake the
        // object.
        EXPECT_EQ(1, referenced->m_AwakeCount);
        dynamic_array<int32_t> queued(kMemTest);
        Manager().GetActivationQueueInstanceIDs(queued);
        EXPECT_TRUE(queued.empty());
        for (int32_t instanceID : identifiers)
            DestroyObjectByInstanceID(instanceID);
    }
}

// The main thread takes objects of the range a loading thread is reading (a reference it resolves) while
// later objects of the load refer back to them: each reference names the one object of its identifier,
// whether the main thread took it already or it still waits in the queue. Every tenth object the loading
// thread waits until the main thread has taken it, so the two interleave however busy the machine is.
TEST_F(PersistentManagerTest, ObjectsTheMainThreadTakesDuringARangeLoadAreTheOnesLaterReferencesFind)
{
    constexpr int kCount = 300;
    std::vector<StoredAsset> assets;
    // Object 1 refers forward to object 300, which is not read yet and starts as a placeholder.
    // The others refer one back, to an object the main thread may or may not have taken by then.
    for (int64_t i = 1; i <= kCount; ++i)
        assets.push_back({i, static_cast<int32_t>(i), 0, i == 1 ? kCount : i - 1});
    const std::string path = WriteFile("taken-during-range", assets);

    struct Handover
    {
        // Indexed from 1 in the order of reading, so slot 0 stays unused.
        std::atomic<int32_t> published[kCount + 1] = {};
        std::atomic<int> count{0};
        std::atomic<int> taken{0};
        static void AfterRead(Object& object, void* self)
        {
            Handover& handover = *static_cast<Handover*>(self);
            const int index = handover.count.load() + 1;
            // The identifier is stored before the count goes up. The main thread waits for the
            // count and then reads the slot, so the opposite order could show it an empty slot.
            handover.published[index] = object.GetInstanceID();
            handover.count = index;
            // After object 10 the loader waits until the main thread has passed it, so object 11
            // is certain to find its reference, 10, registered. Object 12 finds 11 still queued,
            // because odd ones are not taken. The wait ends only if the main thread can take a
            // read object without a lock that the loader holds during its callbacks.
            if (index % 10 == 0)
            {
                while (handover.taken.load() < index)
                    std::this_thread::yield();
            }
        }
    } handover;
    dynamic_array<int32_t> identifiers(kMemTest);
    identifiers.resize_initialized(kCount, 0);
    s_ResolveThreadedWhileReading = true;
    std::atomic<int> result{-1};
    std::thread loader(
        [&]
        {
            LoadProgress progress;
            progress.callbacks.push_back(LoadProgress::CallbackEntry{&Handover::AfterRead, &handover});
            result = Manager().LoadFileCompletelyThreaded(path, nullptr, identifiers.data(), -1, true, progress);
        });
    std::vector<Object*> takenObjects(kCount + 1, nullptr);
    for (int index = 1; index <= kCount; ++index)
    {
        while (handover.count.load() < index)
            std::this_thread::yield();
        // Taking just the even ones leaves the odd ones in the queue until the end, so references
        // to both kinds occur throughout the load.
        if (index % 2 == 0)
            takenObjects[index] = PPtr<Object>(handover.published[index].load()).Resolve();
        // Set for the odd ones as well, after any taking is done: the loader reads this as "the
        // main thread is finished with everything up to here".
        handover.taken = index;
    }
    loader.join();
    s_ResolveThreadedWhileReading = false;
    ASSERT_EQ(0, result.load());
    // Integrates what the main thread left, the odd objects. The even ones must not awake again,
    // which the awake counts below check.
    Manager().IntegrateAllThreadedObjects();

    for (int index = 1; index <= kCount; ++index)
    {
        auto* asset = static_cast<TestAsset*>(FindObjectInRegistry(identifiers[index - 1]));
        ASSERT_NE(nullptr, asset) << index;
        EXPECT_EQ(index, asset->m_Value);
        EXPECT_EQ(1, asset->m_AwakeCount) << index;
        if (index % 2 == 0)
        {
            EXPECT_EQ(asset, takenObjects[index]) << index;
        }
        const int referenced = index == 1 ? kCount : index - 1;
        EXPECT_EQ(FindObjectInRegistry(identifiers[referenced - 1]), asset->m_ResolvedWhileReading) << index;
    }
    dynamic_array<int32_t> queued(kMemTest);
    Manager().GetActivationQueueInstanceIDs(queued);
    EXPECT_TRUE(queued.empty());
    for (int32_t instanceID : identifiers)
        DestroyObjectByInstanceID(instanceID);
}

// Three outcomes of opening a file: success gives no message, a format that is too new names the
// version, and anything else is reported as unknown. Nothing opens the files beforehand, so asking
// for the message has to do it.
TEST_F(PersistentManagerTest, ErrorMessageOfFileNamesTheFailure)
{
    const std::string good = WriteFile("good", {{1, 1, 0, 0}});
    const std::string newer = WriteFile("newer", {{1, 1, 0, 0}});
    const std::string broken = Track(m_Folder.GetPath() + "/broken");
    {
        // Format version 18 in the big-endian header.
        FILE* file = std::fopen(newer.c_str(), "r+b");
        ASSERT_NE(nullptr, file);
        const uint8_t version[4] = {0, 0, 0, 18};
        // The version field starts at byte 8 of the header. It is stored with the most significant
        // byte first, so {0, 0, 0, 18} reads as 18, one more than the 17 that WriteFile stored.
        std::fseek(file, 8, SEEK_SET);
        std::fwrite(version, 1, 4, file);
        std::fclose(file);
        file = std::fopen(broken.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        // Five bytes cannot hold a header, so the open fails without a version to blame.
        std::fwrite("short", 1, 5, file);
        std::fclose(file);
    }
    EXPECT_EQ("", Manager().ErrorMessageOfFile(good));
    EXPECT_EQ("Failed to load '" + newer +
                  "' because its serialized file version is higher than what this version of Vanto supports.",
              Manager().ErrorMessageOfFile(newer));
    EXPECT_EQ("Unknown error occurred while loading '" + broken + "'.", Manager().ErrorMessageOfFile(broken));
    EXPECT_FALSE(Manager().IsStreamLoaded(broken));
    EXPECT_EQ(1, Manager().LoadFileCompletely(broken));
}

// An external stream is known by a name of its own while its bytes come from another path. Objects
// are therefore asked for under the name, and the second attempt to load the same name is refused
// and logged.
TEST_F(PersistentManagerTest, ExternalStreamLoadsOnce)
{
    const std::string archive = WriteFile("archive", {{1, 7, 0, 0}});
    const std::string name = Track("archive:/CAB-test");
    LogCapture capture;
    ASSERT_TRUE(Manager().LoadExternalStream(name, archive, 0, 0, -1));
    EXPECT_TRUE(Manager().IsExternalStreamLoaded(name));
    EXPECT_FALSE(Manager().LoadExternalStream(name, archive, 0, 0, -1));
    EXPECT_EQ(1u, capture.CountOf("Tryng to load a stream which is already loaded."));

    TestAsset* asset =
        static_cast<TestAsset*>(Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(name, 1)));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(7, asset->m_Value);

    // External streams survive the unused-stream sweep; UnloadStream lets them go.
    Manager().UnloadUnusedStreams();
    EXPECT_TRUE(Manager().IsStreamLoaded(name));
    Manager().UnloadStream(name, false);
    EXPECT_FALSE(Manager().IsExternalStreamLoaded(name));
    EXPECT_FALSE(Manager().IsStreamLoaded(name));
}

TEST_F(PersistentManagerTest, DestroyedObjectsStayDestroyedWhileTheirFileIsOpen)
{
    const std::string kept = WriteFile("kept", {{1, 1, 0, 0}, {2, 2, 0, 0}});
    const std::string released = WriteFile("released", {{1, 1, 0, 0}});
    Object* first = Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(kept, 1));
    ASSERT_NE(nullptr, first);
    // Opens the second file without reading an object from it, which makes it the unused one for
    // the sweep below.
    ASSERT_NE(nullptr, Manager().GetSerializedFile(released));
    DestroyAndFreeObject(first);

    // The place still maps to an identifier after the object is gone; it is the file's record of
    // destroyed objects that makes it unavailable. Object 2 of the same file is not affected.
    const int32_t again = Manager().GetInstanceIDFromPathAndFileID(kept, 1);
    EXPECT_FALSE(Manager().IsObjectAvailable(again));
    EXPECT_EQ(nullptr, Manager().ReadAndActivateObject(again));
    EXPECT_TRUE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID(kept, 2)));

    // The sweep prints its report to standard output, so this test captures that stream where
    // others use LogCapture.
    testing::internal::CaptureStdout();
    Manager().UnloadUnusedStreams();
    const std::string printed = testing::internal::GetCapturedStdout();
    // Neither file has a loaded object at this point. What sets `kept` apart is the object
    // destroyed from it: closing the file here could lose that record, and the object would come
    // back.
    EXPECT_TRUE(Manager().IsStreamLoaded(kept));
    EXPECT_FALSE(Manager().IsStreamLoaded(released));
    EXPECT_NE(std::string::npos, printed.find("Unloading ")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Serialized files now loaded: ")) << printed;

    // Freeing the destroyed list with the file makes the object loadable again.
    Manager().UnloadStream(kept, true);
    EXPECT_NE(nullptr, Manager().ReadAndActivateObject(again));
}

// Mode 0 only unbinds: unlike mode 1 the stored object is not marked destroyed, so it loads again, as a
// new object under a new identifier, while the unbound one lives on unpersistent.
TEST_F(PersistentManagerTest, UnbindingWithoutDestroyingLeavesTheStoredObjectLoadable)
{
    const std::string path = WriteFile("unbound", {{1, 11, 0, 0}});
    const int32_t instanceID = Manager().GetInstanceIDFromPathAndFileID(path, 1);
    Object* object = Manager().ReadAndActivateObject(instanceID);
    ASSERT_NE(nullptr, object);
    ASSERT_TRUE(object->IsPersistent());

    // Takes away the place and nothing else: the object stays registered under its identifier, but
    // the identifier no longer leads to a file.
    Manager().MakeObjectUnpersistent(instanceID, 0);
    EXPECT_FALSE(object->IsPersistent());
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(Manager().InstanceIDToSerializedObjectIdentifier(instanceID, identifier));
    EXPECT_EQ(object, FindObjectInRegistry(instanceID));

    // The place has lost its identifier, so asking again hands out a new one. The old number still
    // belongs to the unbound object, and reusing it would give two objects one identifier.
    const int32_t again = Manager().GetInstanceIDFromPathAndFileID(path, 1);
    EXPECT_NE(instanceID, again);
    EXPECT_TRUE(Manager().IsObjectAvailable(again));
    Object* reloaded = Manager().ReadAndActivateObject(again);
    ASSERT_NE(nullptr, reloaded);
    EXPECT_NE(object, reloaded);
    EXPECT_EQ(11, static_cast<TestAsset*>(reloaded)->m_Value);
    // The unbound object no longer belongs to the file, so forgetting the file would leave it
    // alive.
    DestroyAndFreeObject(object);
}

// Reloading reads the stored data into the existing object and awakes it once more, hence the
// awake count of 2. Two kinds of object cannot be reloaded, and they give different messages.
TEST_F(PersistentManagerTest, ReloadFromDiskRestoresTheStoredData)
{
    const std::string path = WriteFile("reload", {{1, 11, 0, 0}});
    TestAsset* asset =
        static_cast<TestAsset*>(Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(path, 1)));
    ASSERT_NE(nullptr, asset);
    asset->m_Value = 99;
    EXPECT_TRUE(Manager().ReloadFromDisk(asset));
    EXPECT_EQ(11, asset->m_Value);
    EXPECT_EQ(2, asset->m_AwakeCount);

    LogCapture capture;
    // Made at run time, this object has no place in a file, which is the first of the two
    // messages.
    TestAsset* runtime =
        static_cast<TestAsset*>(Object::Produce(&TypeOf::TextAsset, 0, kMemTest, kCreateObjectDefault));
    ASSERT_NE(nullptr, runtime);
    EXPECT_FALSE(Manager().ReloadFromDisk(runtime));
    EXPECT_EQ(1u, capture.CountOf("Trying to reload asset from disk that is not stored on disk"));
    DestroyAndFreeObject(runtime);

    // Here the identifier does have a place, but the file stores no object 5, which is the second
    // message. The object lives on the stack and just borrows the identifier; it must not be
    // destroyed through the manager.
    const int32_t missing = Manager().GetInstanceIDFromPathAndFileID(path, 5);
    TestAsset stray(kMemTest);
    stray.SetInstanceID(missing);
    EXPECT_FALSE(Manager().ReloadFromDisk(&stray));
    EXPECT_EQ(1u, capture.CountOf("Trying to reload asset but can't find object on disk"));
}

TEST_F(PersistentManagerTest, UnproducibleClassesAreReported)
{
    const std::string path = WriteFile("unproducible", {{1, 1, 0, 0}});
    // Opens the file while the usual factory is still there, so the failure that follows comes
    // from producing the object and not from opening its file.
    ASSERT_NE(nullptr, Manager().GetSerializedFile(path));
    // A lambda without captures converts to the plain function pointer a type record holds.
    // TearDown puts the real factory back, so nothing is restored here.
    TypeOf::TextAsset.factory = [](MemLabelIdentifier, ObjectCreationMode) -> Object* { return nullptr; };
    LogCapture capture;
    EXPECT_EQ(nullptr, Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(path, 1)));
    EXPECT_EQ(1u, capture.CountOf("Could not produce class with ID 49.\nThis could be caused by a class being "
                                  "stripped from the build even though it is needed. Try disabling 'Strip Engine "
                                  "Code' in Player Settings."));
}

// The remap is set in lower case and the file is asked for in mixed case. The objects belong to
// the alias, the path they were asked for, while the bytes come from the real file.
TEST_F(PersistentManagerTest, PathRemapsRedirectFilesWithoutRegardToCase)
{
    const std::string real = WriteFile("real", {{1, 5, 0, 0}});
    const std::string alias = Track("Library/Alias Resources");
    Manager().SetPathRemap("library/alias resources", real);
    TestAsset* asset =
        static_cast<TestAsset*>(Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(alias, 1)));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(5, asset->m_Value);
    Manager().SetPathRemap("library/alias resources", "");
    // Removing the remap does not close the stream that was opened through it. Only after the
    // unload does the next request open the path afresh, and with no file at the alias it fails.
    Manager().UnloadStream(alias, true);
    EXPECT_EQ(nullptr, Manager().GetSerializedFile(alias));
}

TEST_F(PersistentManagerTest, BuiltinResourceFilesAreOpenedAsSuch)
{
    // WriteFile does not create folders, and the built-in remaps look for the resource file below
    // "Data" in the folder they are given.
    ASSERT_TRUE(std::filesystem::create_directory(m_Folder.GetPath() + "/Data"));
    const std::string stored = WriteFile("Data/vanto default resources", {{1, 3, 0, 0}});
    const std::string name = Track("Library/Vanto Default Resources");
    InstallBuiltinPathRemaps(EngineString(m_Folder.GetPath().c_str()));
    TestAsset* asset =
        static_cast<TestAsset*>(Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(name, 1)));
    // The remaps are process-wide and TearDown does not know of them. They are removed before the
    // first fatal assertion after their installation, so a failed load cannot leave them for later
    // tests.
    Manager().SetPathRemap("library/vanto default resources", "");
    Manager().SetPathRemap("resources/vanto_builtin_extra", "");
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(3, asset->m_Value);
    // Being opened as a built-in resource file shows in two places: the objects get their hide
    // flags while they load, and the open file carries the option bit checked below.
    EXPECT_EQ(63u, asset->GetHideFlags());
    EXPECT_NE(0u, Manager().GetSerializedFile(name)->GetOptions() & TransferFlags::BuiltinResourceFile);
}

// Stored classes are answered from the file without loading the object. A local identifier the
// file lacks and an identifier without a place both give null.
TEST_F(PersistentManagerTest, StoredClassesAndLoadableObjects)
{
    const std::string path = WriteFile("classes", {{3, 1, 0, 0}, {8, 2, 0, 0}, {9, 3, 0, 0}});
    const int32_t stored = Manager().GetInstanceIDFromPathAndFileID(path, 8);
    EXPECT_EQ(&TypeOf::TextAsset, Manager().GetSerializedClassOfInstanceID(stored));
    EXPECT_EQ(&TypeOf::TextAsset, Manager().GetSerializedClassOfLocalID(path, 9));
    EXPECT_EQ(nullptr, Manager().GetSerializedClassOfLocalID(path, 4));
    EXPECT_EQ(nullptr, Manager().GetSerializedClassOfInstanceID(-12));

    Object* destroyed = Manager().ReadAndActivateObject(Manager().GetInstanceIDFromPathAndFileID(path, 9));
    ASSERT_NE(nullptr, destroyed);
    // From here on object 9 must be missing from the list of loadable objects, although the file
    // still stores it.
    DestroyAndFreeObject(destroyed);
    dynamic_array<int64_t> locals(kMemTest);
    dynamic_array<const TypeRecord*> classes(kMemTest);
    Manager().GetLoadableLocalIDsOfFile(path, locals, &classes);
    ASSERT_EQ(2u, locals.size());
    EXPECT_EQ(3, locals[0]);
    EXPECT_EQ(8, locals[1]);
    EXPECT_EQ(&TypeOf::TextAsset, classes[1]);

    // Loading the whole file reports each object read and leaves the destroyed one out.
    std::vector<int32_t> reported;
    LoadProgress progress;
    // The user data pointer is how a plain function gets at the test's vector. The vector holds
    // values, so the order of reading is checked along with the choice of objects.
    progress.callbacks.push_back(
        {[](Object& object, void* userData)
         { static_cast<std::vector<int32_t>*>(userData)->push_back(static_cast<TestAsset&>(object).m_Value); },
         &reported});
    ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress));
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ((std::vector<int32_t>{1, 2}), reported);
    // Two and not three: the destroyed object is left out before items are counted, so it does not
    // show up as progress either.
    EXPECT_FLOAT_EQ(2.0f, progress.itemsDone);
}

// The main thread keeps resolving objects of one file while a loading thread loads another.
TEST_F(PersistentManagerTest, MainThreadResolvesWhileAnotherThreadLoads)
{
    std::vector<StoredAsset> assets;
    for (int64_t i = 1; i <= 200; ++i)
        assets.push_back({i, static_cast<int32_t>(i), 0, i % 200 + 1});
    const std::string background = WriteFile("background", assets);
    const std::string foreground = WriteFile("foreground", assets);

    std::atomic<int> result{-1};
    std::thread loader(
        [&]
        {
            LoadProgress progress;
            result = Manager().LoadFileCompletelyThreaded(background, nullptr, nullptr, -1, false, progress);
        });
    int resolved = 0;
    for (int64_t i = 1; i <= 200; ++i)
    {
        TestAsset* asset =
            static_cast<TestAsset*>(PPtr<Object>(Manager().GetInstanceIDFromPathAndFileID(foreground, i)).Resolve());
        // Failures are counted and checked after the join. A fatal assertion here would return
        // while the loader is still running, and destroying a joinable std::thread ends the
        // process.
        resolved += asset != nullptr && asset->m_Value == i;
    }
    loader.join();
    ASSERT_EQ(0, result.load());
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(200, resolved);
    for (int64_t i = 1; i <= 200; ++i)
    {
        TestAsset* asset = Loaded(background, i);
        ASSERT_NE(nullptr, asset);
        EXPECT_EQ(i, asset->m_Value);
        EXPECT_EQ(1, asset->m_AwakeCount);
    }
}

// A load makes room in the activation queue for all its objects at once while the main thread looks into
// the queue: files of growing size, none integrated in between, so every load grows the queue.
TEST_F(PersistentManagerTest, MainThreadLooksIntoTheActivationQueueWhileLoadsGrowIt)
{
    std::vector<std::string> files;
    // Six files of 64, 128 and so on up to 2048 objects. As none is integrated in between, the
    // queue ends up with 4032 entries and has to grow beneath the lookups.
    for (int64_t size = 64; size <= 2048; size *= 2)
    {
        std::vector<StoredAsset> assets;
        for (int64_t i = 1; i <= size; ++i)
            assets.push_back({i, static_cast<int32_t>(i), 0, 0});
        files.push_back(WriteFile(("grow" + std::to_string(size)).c_str(), assets));
    }
    const int32_t watched = Manager().GetInstanceIDFromPathAndFileID(files[0], 1);

    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread loader(
        [&]
        {
            for (const std::string& file : files)
            {
                LoadProgress progress;
                failed += Manager().LoadFileCompletelyThreaded(file, nullptr, nullptr, -1, false, progress) != 0;
            }
            done = true;
        });
    // Asks for unread entries too, so a lookup can find the object in any state. The result does
    // not matter here: the load is for the queue's table moving while it is being searched.
    while (!done)
        static_cast<void>(Manager().FindInActivationQueue(watched, false));
    loader.join();
    EXPECT_EQ(0, failed.load());
    EXPECT_NE(nullptr, Manager().FindInActivationQueue(watched, true));
    Manager().IntegrateAllThreadedObjects();
    for (const std::string& file : files)
    {
        // Object 64 exists in every file, since the smallest one holds exactly 64.
        ASSERT_NE(nullptr, Loaded(file, 64)) << file;
        EXPECT_EQ(64, Loaded(file, 64)->m_Value) << file;
        EXPECT_EQ(1, Loaded(file, 64)->m_AwakeCount) << file;
    }
}

// A list may name one object over and over (a damaged preload list): the queue makes room for the objects
// that can enter it, not for every entry of the list.
TEST_F(PersistentManagerTest, AListRepeatingOneObjectMakesNoRoomForEveryRepeat)
{
    const std::string path = WriteFile("repeated", {{1, 7, 0, 0}});
    dynamic_array<int32_t> list(kMemTest);
    list.resize_initialized(100000, Manager().GetInstanceIDFromPathAndFileID(path, 1));

    // Taken after the list exists, so its own 400,000 bytes are not part of the difference. Other
    // allocations in the process between the two sums would count, hence a limit with some room.
    const size_t before = SumOverAllocators(&BaseAllocator::GetAllocatedMemorySize);
    LoadProgress progress;
    Manager().LoadObjects(list.data(), static_cast<int>(list.size()), progress);
    const size_t after = SumOverAllocators(&BaseAllocator::GetAllocatedMemorySize);
    Manager().IntegrateAllThreadedObjects();

    // Room for every repeat takes about 8 MB of buckets.
    EXPECT_LE(after, before + (size_t(2) << 20));
    ASSERT_NE(nullptr, Loaded(path, 1));
    EXPECT_EQ(7, Loaded(path, 1)->m_Value);
    EXPECT_EQ(1, Loaded(path, 1)->m_AwakeCount);
}

// A main-thread load (a reference resolved, a file loaded completely) while a loading thread's objects
// wait in the queue integrates its own objects only: the others stay queued, unregistered and asleep,
// for the load that read them (a scene awakes its objects together when it activates).
TEST_F(PersistentManagerTest, MainThreadLoadsLeaveWhatALoadingThreadReadQueued)
{
    const std::string scene = WriteFile("scene", {{1, 1, 0, 2}, {2, 2, 0, 3}, {3, 3, 0, 0}});
    const std::string asset = WriteFile("asset", {{1, 10, 0, 2}, {2, 20, 0, 0}});
    // The two ways a main-thread load integrates its own objects. The lambdas have no captures and
    // so fit the table's function pointer; the file comes in as an argument.
    const struct
    {
        const char* name;
        void (*load)(const std::string& path);
    } loads[] = {
        {"resolve", [](const std::string& path)
         { EXPECT_NE(nullptr, PPtr<Object>(Manager().GetInstanceIDFromPathAndFileID(path, 1)).Resolve()); }},
        {"load completely", [](const std::string& path) { EXPECT_EQ(0, Manager().LoadFileCompletely(path)); }},
    };
    for (const auto& c : loads)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<int32_t> sceneIDs(kMemTest);
        sceneIDs.resize_initialized(3, 0);
        int result = -1;
        std::thread loader(
            [&]
            {
                LoadProgress progress;
                const int64_t locals[] = {1, 2, 3};
                result = Manager().LoadFileCompletelyThreaded(scene, locals, sceneIDs.data(), 3, false, progress);
            });
        loader.join();
        ASSERT_EQ(0, result);

        c.load(asset);
        ASSERT_NE(nullptr, Loaded(asset, 1));
        EXPECT_EQ(1, Loaded(asset, 1)->m_AwakeCount);
        for (int32_t instanceID : sceneIDs)
        {
            EXPECT_EQ(nullptr, FindObjectInRegistry(instanceID));
            const auto* queued = static_cast<const TestAsset*>(Manager().FindInActivationQueue(instanceID, true));
            ASSERT_NE(nullptr, queued);
            EXPECT_EQ(0, queued->m_AwakeCount);
        }

        // The main thread asking for one of them takes that one alone.
        auto* first = static_cast<TestAsset*>(PPtr<Object>(sceneIDs[0]).Resolve());
        // Asking for a queued object by its identifier is the one case in which the main thread
        // takes what another thread read, and it must not bring along object 2, which object 1
        // refers to.
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(1, first->m_AwakeCount);
        EXPECT_NE(nullptr, Manager().FindInActivationQueue(sceneIDs[1], true));

        // The rest go with the load that read them, each awoken once.
        AwakeFromLoadQueue batch(kMemTest);
        // Moves the remaining two from the manager's queue into the batch. From then on the batch
        // has to register and awake them; the manager no longer knows of them.
        Manager().ExtractAwakeFromLoadQueue(sceneIDs.data() + 1, 2, batch);
        dynamic_array<int32_t> left(kMemTest);
        Manager().GetActivationQueueInstanceIDs(left);
        EXPECT_TRUE(left.empty());
        // Registration comes before the awakes, so that objects awaking together can already be
        // found in the registry by one another.
        batch.RegisterInstanceIDs();
        batch.AwakeFromLoad(kDidLoadFromDisk, true);
        for (int64_t local : {1, 2, 3})
        {
            ASSERT_NE(nullptr, Loaded(scene, local)) << local;
            EXPECT_EQ(1, Loaded(scene, local)->m_AwakeCount) << local;
        }

        for (const std::string& path : {scene, asset})
        {
            InstanceIDSet loaded;
            // The identifiers are copied into a set first, because destroying the objects changes
            // what is loaded from the file.
            Manager().GetInstanceIDsLoadedFromFile(path, loaded);
            for (int32_t instanceID : loaded)
                DestroyObjectByInstanceID(instanceID);
            // The record of destroyed objects goes with the file. If it stayed, the second round
            // would find the objects of these two files marked as destroyed and load none of them.
            Manager().UnloadStream(path, true);
        }
    }
}

// The extraction looks a few identifiers ahead in its list. Whatever the list names around those
// distances (identifiers the queue does not hold, one queued object named twice, nothing at all), each
// listed queued object is moved into the awake queue once, in the order of its first mention, and the
// unlisted ones stay queued.
TEST_F(PersistentManagerTest, ExtractionMovesEachListedQueuedObjectOnceWhateverElseTheListNames)
{
    constexpr int kObjects = 20;
    constexpr int kNone = -1;     // identifier 0, as a load leaves an entry it dropped
    constexpr int kUnknown = -2;  // an identifier nothing was ever given
    constexpr int kEmptyKey = -3; // the queue's reserved keys, which it can never hold
    constexpr int kDeletedKey = -4;
    const struct
    {
        const char* name;
        std::vector<int> list; // positions in the file, or one of the above
    } cases[] = {
        {"empty", {}},
        {"one", {0}},
        {"nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"seventeen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"backwards", {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"not queued between",
         {kNone, 0, kUnknown, 1, 2, kEmptyKey, 3, 4, 5, kDeletedKey, 6, 7, kNone, 8, 9, kUnknown, 10, 11, kUnknown}},
        {"only the last is queued",
         {kUnknown, kNone, kUnknown, kNone, kUnknown, kNone, kUnknown, kNone, kUnknown, kNone, kUnknown, kNone,
          kUnknown, kNone, kUnknown, kNone, 5}},
        {"named again 1, 8 and 16 on",
         {0, 0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 0, 14, 15, 8, 16, 17, 18, 19, 10}},
    };
    // A new file for each case gives fresh identifiers and unloaded objects, so no case depends on
    // what an earlier one extracted.
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE(cases[c].name);
        std::vector<StoredAsset> assets;
        for (int i = 0; i < kObjects; ++i)
            assets.push_back({i + 1, i, 0, 0});
        const std::string path = WriteFile(("extract" + std::to_string(c)).c_str(), assets);
        dynamic_array<int32_t> ids(kMemTest);
        ids.resize_initialized(kObjects, 0);
        LoadProgress progress;
        ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(path, nullptr, ids.data(), -1, false, progress));

        dynamic_array<int32_t> list(kMemTest);
        std::vector<int32_t> expected;
        for (int entry : cases[c].list)
        {
            // The negative codes of the table are not the identifiers they stand for: -1 becomes
            // 0, -3 becomes -1 and -4 becomes -2. Positions are replaced by the identifiers the
            // load returned.
            switch (entry)
            {
            case kNone:
                list.push_back(0);
                break;
            case kUnknown:
                // Even, like the identifiers the manager hands out, and far above those in use, so
                // it passes for a real one that is simply not queued.
                list.push_back(INT32_MAX - 1);
                break;
            case kEmptyKey:
                list.push_back(-1);
                break;
            case kDeletedKey:
                list.push_back(-2);
                break;
            default:
                list.push_back(ids[entry]);
                // Keeps the first mention only. A list beginning 0, 0, 1 expects objects 0 and 1,
                // because the second 0 finds its entry already gone.
                if (std::find(expected.begin(), expected.end(), ids[entry]) == expected.end())
                    expected.push_back(ids[entry]);
            }
        }
        AwakeFromLoadQueue queue(kMemTest);
        Manager().ExtractAwakeFromLoadQueue(list.data(), list.size(), queue);

        // The objects share one class, so walking the awake groups in order gives a sequence that
        // can be compared directly with the order of first mention.
        std::vector<int32_t> moved;
        for (int group = 0; group < AwakeFromLoadQueue::kGroupCount; ++group)
        {
            for (const AwakeFromLoadQueue::Item& item : queue.GetGroup(group))
                moved.push_back(item.instanceID);
        }
        EXPECT_EQ(expected, moved);
        for (int32_t instanceID : ids)
        {
            const bool listed = std::find(expected.begin(), expected.end(), instanceID) != expected.end();
            EXPECT_EQ(!listed, Manager().FindInActivationQueue(instanceID, true) != nullptr) << instanceID;
        }

        // The rest follow; every object awakes once.
        Manager().ExtractAwakeFromLoadQueue(ids.data(), ids.size(), queue);
        dynamic_array<int32_t> left(kMemTest);
        Manager().GetActivationQueueInstanceIDs(left);
        EXPECT_TRUE(left.empty());
        queue.RegisterInstanceIDs();
        queue.AwakeFromLoad(kDidLoadFromDisk, true);
        for (int i = 0; i < kObjects; ++i)
        {
            ASSERT_NE(nullptr, Loaded(path, i + 1)) << i;
            EXPECT_EQ(1, Loaded(path, i + 1)->m_AwakeCount) << i;
        }
    }
}

// The loads that integrate what their own thread queued (a file loaded completely, a resolved reference)
// run on the main thread while a loading thread fills the queue: they never take an object of the other
// thread's, which may not even be read yet.
TEST_F(PersistentManagerTest, MainThreadLoadsNeverTakeWhatALoadingThreadIsQueuingMeanwhile)
{
    std::vector<std::string> scenes;
    for (int file = 0; file < 6; ++file)
    {
        std::vector<StoredAsset> assets;
        // A ring: object 300 refers back to object 1, and the others to their successor. Six such
        // files keep the loader busy while the main thread does its twelve loads.
        for (int64_t i = 1; i <= 300; ++i)
            assets.push_back({i, static_cast<int32_t>(i), 0, i % 300 + 1});
        scenes.push_back(WriteFile(("busy" + std::to_string(file)).c_str(), assets));
    }
    std::vector<std::string> assets;
    for (int file = 0; file < 12; ++file)
        assets.push_back(WriteFile(("own" + std::to_string(file)).c_str(), {{1, 1, 0, 2}, {2, 2, 0, 1}}));

    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread loader(
        [&]
        {
            for (const std::string& scene : scenes)
            {
                LoadProgress progress;
                failed += Manager().LoadFileCompletelyThreaded(scene, nullptr, nullptr, -1, false, progress) != 0;
            }
            done = true;
        });
    for (size_t i = 0; i < assets.size(); ++i)
    {
        // A resolved reference reads its one object; a complete load reads the whole file.
        const bool whole = i % 2 == 0;
        if (whole)
            EXPECT_EQ(0, Manager().LoadFileCompletely(assets[i]));
        else
            EXPECT_NE(nullptr, PPtr<Object>(Manager().GetInstanceIDFromPathAndFileID(assets[i], 1)).Resolve());
        // A complete load brings in both objects of the file, a resolved reference just the one
        // asked for, so the number to check differs.
        for (int64_t local = 1; local <= (whole ? 2 : 1); ++local)
        {
            TestAsset* own = Loaded(assets[i], local);
            // Not fatal, with a skip for null, because leaving the test before the join would
            // destroy a running thread.
            EXPECT_NE(nullptr, own) << i;
            if (own == nullptr)
                continue;
            EXPECT_EQ(1, own->m_AwakeCount) << i;
            // An object of the main thread's own load must have been read before it awoke.
            EXPECT_EQ(1, own->m_ReadsWhenAwoken) << i;
        }
    }
    loader.join();
    ASSERT_EQ(0, failed.load());
    for (const std::string& scene : scenes)
    {
        for (int64_t local = 1; local <= 300; ++local)
        {
            const int32_t instanceID = Manager().GetInstanceIDFromPathAndFileID(scene, local);
            // With the loader ended and nothing integrated yet, its 1800 objects all have to be in
            // the queue, read but not awoken. One found in the registry was taken by a main-thread
            // load.
            ASSERT_EQ(nullptr, FindObjectInRegistry(instanceID)) << scene << " " << local;
            const auto* queued = static_cast<const TestAsset*>(Manager().FindInActivationQueue(instanceID, true));
            ASSERT_NE(nullptr, queued) << scene << " " << local;
            EXPECT_EQ(0, queued->m_AwakeCount);
        }
    }
    Manager().IntegrateAllThreadedObjects();
    for (const std::string& scene : scenes)
    {
        ASSERT_NE(nullptr, Loaded(scene, 300));
        EXPECT_EQ(1, Loaded(scene, 300)->m_AwakeCount);
        EXPECT_EQ(1, Loaded(scene, 300)->m_ReadsWhenAwoken);
    }
}

// What a loading thread queued and left when it ended belongs to that thread's load, not to the next
// thread's, even when the system hands the new thread the old one's handle.
TEST_F(PersistentManagerTest, ALoadOnANewThreadLeavesWhatAnEndedThreadQueued)
{
    const std::string scene = WriteFile("ended", {{1, 1, 0, 2}, {2, 2, 0, 3}, {3, 3, 0, 0}});
    dynamic_array<int32_t> sceneIDs(kMemTest);
    sceneIDs.resize_initialized(3, 0);
    int result = -1;
    std::thread(
        [&]
        {
            LoadProgress progress;
            const int64_t locals[] = {1, 2, 3};
            result = Manager().LoadFileCompletelyThreaded(scene, locals, sceneIDs.data(), 3, false, progress);
        })
        .join();
    ASSERT_EQ(0, result);

    for (int round = 0; round < 4; ++round)
    {
        const std::string asset = WriteFile(("next" + std::to_string(round)).c_str(), {{1, 10, 0, 0}});
        // Runs a complete load, integration included, on a thread of its own. The immediate join
        // means nothing runs beside it. Starting a new thread in each of the four rounds gives the
        // system several chances to reuse the handle of the thread that queued the scene.
        std::thread([&] { result = Manager().LoadFileCompletely(asset); }).join();
        ASSERT_EQ(0, result);
        ASSERT_NE(nullptr, Loaded(asset, 1));
        EXPECT_EQ(1, Loaded(asset, 1)->m_AwakeCount);
        for (int32_t instanceID : sceneIDs)
        {
            EXPECT_EQ(nullptr, FindObjectInRegistry(instanceID)) << round;
            EXPECT_NE(nullptr, Manager().FindInActivationQueue(instanceID, true)) << round;
        }
    }

    AwakeFromLoadQueue batch(kMemTest);
    Manager().ExtractAwakeFromLoadQueue(sceneIDs.data(), sceneIDs.size(), batch);
    dynamic_array<int32_t> listed(kMemTest);
    batch.ExtractInstanceIDs(listed);
    // The batch is compared as a set: both lists are sorted, so the order in which it returns its
    // identifiers does not matter.
    std::sort(listed.begin(), listed.end());
    dynamic_array<int32_t> expected(sceneIDs);
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(std::equal(listed.begin(), listed.end(), expected.begin(), expected.end()));
    batch.RegisterInstanceIDs();
    batch.AwakeFromLoad(kDidLoadFromDisk, true);
    for (int64_t local : {1, 2, 3})
    {
        ASSERT_NE(nullptr, Loaded(scene, local));
        EXPECT_EQ(1, Loaded(scene, local)->m_AwakeCount);
        // One read before the awake shows that the later loads neither read the scene's objects
        // again nor awoke them early.
        EXPECT_EQ(1, Loaded(scene, local)->m_ReadsWhenAwoken);
    }
}
} // namespace
