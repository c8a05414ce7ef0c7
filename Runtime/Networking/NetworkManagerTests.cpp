/*
 * Tests how the network manager's settings are stored and loaded: defaults, both byte orders, the
 * type tree, an older layout, reference remapping, the reverse index and damaged data. Most tests
 * turn the record from Stored() into bytes, read them into a manager from Make() and compare the
 * result with StoredInKeyOrder(). Those two helpers describe the same data before and after
 * loading, so they have to be changed together.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/NetworkManagerWriter.h"

namespace
{
using Words = std::array<uint32_t, 4>;

class NetworkManagerTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        // Freeing the objects here covers tests that a failed ASSERT leaves early.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    // The fixture keeps the object and frees it in TearDown, so a test may use the reference to
    // its end but must not destroy it. The reset gives each test the same starting values.
    NetworkManager& Make()
    {
        auto* manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(manager);
        manager->Reset();
        return *manager;
    }

    static dynamic_array<uint8_t> Bytes(const NetworkManagerRecord& record, bool bigEndian = false)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteNetworkManager(record, bigEndian, bytes);
        return bytes;
    }

    // A std::vector lets the test framework compare the bytes and print them when they differ.
    static std::vector<uint8_t> List(const dynamic_array<uint8_t>& bytes)
    {
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // The map as (GUID words, prefab) pairs, in its order.
    static std::vector<std::pair<Words, int32_t>> Entries(const NetworkManager& manager)
    {
        std::vector<std::pair<Words, int32_t>> entries;
        for (const auto& [guid, prefab] : manager.GetAssetToPrefab())
            entries.push_back({{guid.data[0], guid.data[1], guid.data[2], guid.data[3]}, prefab});
        return entries;
    }

    // Prefabs by instance identifier (outside a file the stored file identifier is the instance identifier),
    // out of key order, one GUID twice, and a word that is negative as a signed number.
    static NetworkManagerRecord Stored()
    {
        NetworkManagerRecord record;
        record.debugLevel = 2;
        record.sendRate = 30.0f;
        // Five stored entries make four in the map: GUID {2, 0, 0, 0} comes with prefab 20 and
        // again with 21, and the first one stays.
        record.assetToPrefab = {
            {{2, 0, 0, 0}, {20, 0}}, {{1, 0xFFFFFFFFu, 0, 0}, {10, 0}}, {{0x80000000u, 0, 0, 0}, {80, 0}},
            {{2, 0, 0, 0}, {21, 0}}, {{1, 5, 0, 0}, {15, 0}},
        };
        return record;
    }

    // GUIDs are ordered word by word as unsigned numbers, so 5 comes before 0xFFFFFFFF and
    // 0x80000000 comes last. With signed words, 0x80000000 would come first, and 0xFFFFFFFF would
    // be -1 and come before 5.
    static const std::vector<std::pair<Words, int32_t>>& StoredInKeyOrder()
    {
        static const std::vector<std::pair<Words, int32_t>> entries = {
            {{1, 5, 0, 0}, 15},
            {{1, 0xFFFFFFFFu, 0, 0}, 10},
            {{2, 0, 0, 0}, 20},
            {{0x80000000u, 0, 0, 0}, 80},
        };
        return entries;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(NetworkManagerTest, ResetGivesLevelZeroFifteenSendsAndNoPrefabs)
{
    NetworkManager& manager = Make();
    // Loading other values first gives the second reset something to undo, as Make() has already
    // reset the manager once.
    ReadObjectBytes(manager, Bytes(Stored()));
    manager.Reset();
    EXPECT_EQ(0, manager.GetDebugLevel());
    EXPECT_EQ(15.0f, manager.GetSendRate());
    EXPECT_TRUE(manager.GetAssetToPrefab().empty());
}

TEST_F(NetworkManagerTest, BothByteOrdersReadTheMapInKeyOrderAndTheFirstOfARepeatedGUIDWins)
{
    NetworkManager& plain = Make();
    ReadObjectBytes(plain, Bytes(Stored()));
    NetworkManager& swapped = Make();
    ReadSwappedObjectBytes(swapped, Bytes(Stored(), true));
    for (const NetworkManager* manager : {&plain, &swapped})
    {
        EXPECT_EQ(2, manager->GetDebugLevel());
        EXPECT_EQ(30.0f, manager->GetSendRate());
        EXPECT_EQ(StoredInKeyOrder(), Entries(*manager));
    }

    // Written back in ascending GUID order, whatever the order read.
    NetworkManagerRecord sorted;
    sorted.debugLevel = 2;
    sorted.sendRate = 30.0f;
    for (const auto& [words, prefab] : StoredInKeyOrder())
        sorted.assetToPrefab.push_back({words, {prefab, 0}});
    // The expected bytes hold four entries, not five, because the repeated GUID was dropped on
    // reading.
    EXPECT_EQ(List(Bytes(sorted)), List(WriteObjectBytes(plain)));
}

TEST_F(NetworkManagerTest, TheTypeTreeDescribesTheStoredMapAndReadsItBack)
{
    NetworkManager& stored = Make();
    ReadObjectBytes(stored, Bytes(Stored()));
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("NetworkManager", root.GetType());
    EXPECT_STREQ("int", root.FindByPath("m_DebugLevel").GetType());
    // The stored name is spelled with a small r, unlike the getter's name, and the lookup goes by
    // the stored spelling.
    EXPECT_STREQ("float", root.FindByPath("m_Sendrate").GetType());
    const TypeTreeIterator map = root.FindByPath("m_AssetToPrefab");
    EXPECT_STREQ("map", map.GetType());
    // The lowest flag bit is set on the map itself; the remap test sees the same value for the
    // prefabs inside it.
    EXPECT_EQ(1u, map.GetNode().m_MetaFlag & 1u);
    EXPECT_STREQ("pair", root.FindByPath("m_AssetToPrefab.Array.data").GetType());
    EXPECT_STREQ("GUID", root.FindByPath("m_AssetToPrefab.Array.data.first").GetType());
    EXPECT_STREQ("unsigned int", root.FindByPath("m_AssetToPrefab.Array.data.first.data[3]").GetType());
    EXPECT_STREQ("PPtr<GameObject>", root.FindByPath("m_AssetToPrefab.Array.data.second").GetType());

    NetworkManager& checked = Make();
    ASSERT_TRUE(SafeReadObject(stored, checked));
    EXPECT_EQ(2, checked.GetDebugLevel());
    EXPECT_EQ(StoredInKeyOrder(), Entries(checked));
}

// The settings as a layout without the send rate stored them.
class OldNetworkManager final : public Object
{
public:
    explicit OldNetworkManager(MemLabelIdentifier label) : Object(label) {}
    // Reporting the real manager's type lets this object's data pass for an older form of the same
    // class.
    const TypeRecord* GetType() const override { return &TypeOf::NetworkManager; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "NetworkManager", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    // The type tree and the written data both come from this one method, so they agree on a single
    // stored field.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Differs from the reset value 0, so the test can tell that the level was really read.
        int32_t debugLevel = 1;
        transfer.Transfer(debugLevel, "m_DebugLevel");
    }
};

TEST_F(NetworkManagerTest, AStoredLayoutWithoutTheSendRateKeepsTheCurrentOne)
{
    OldNetworkManager old(kMemTest);
    NetworkManager& manager = Make();
    // This entry and the default send rate have no counterpart in the old layout, so both must
    // survive the read while the level changes from 0 to 1.
    manager.GetAssetToPrefab().emplace(GUID{{9, 9, 9, 9}}, 90);
    ASSERT_TRUE(SafeReadObject(old, manager));
    EXPECT_EQ(1, manager.GetDebugLevel());
    EXPECT_EQ(15.0f, manager.GetSendRate());
    EXPECT_EQ(1u, manager.GetAssetToPrefab().size()) << "the map was not stored either";
}

// Adds 1000 to each identifier it is given and records the flags, so a test can see both that a
// reference was visited and how.
class PrefabRemap final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        flags.push_back(metaFlags);
        return instanceID + 1000;
    }
    std::vector<uint32_t> flags;
};

TEST_F(NetworkManagerTest, TheRemapReplacesEveryPrefabUnderTheMapsFlag)
{
    NetworkManager& manager = Make();
    ReadObjectBytes(manager, Bytes(Stored()));
    PrefabRemap remap;
    RemapObjectReferences(manager, remap);
    // One call for each of the four map entries, each with flag value 1.
    EXPECT_EQ(std::vector<uint32_t>(4, 1u), remap.flags);
    std::vector<std::pair<Words, int32_t>> expected = StoredInKeyOrder();
    for (auto& entry : expected)
        entry.second += 1000;
    EXPECT_EQ(expected, Entries(manager));
}

TEST_F(NetworkManagerTest, AwakeBuildsTheReverseIndexFromPrefabToGUID)
{
    NetworkManager& manager = Make();
    ReadObjectBytes(manager, Bytes(Stored()));
    // Reading fills only the map; the reverse index stays empty until AwakeFromLoad builds it.
    EXPECT_TRUE(manager.GetPrefabGuidIndex().empty());
    manager.AwakeFromLoad(0);
    ASSERT_EQ(4u, manager.GetPrefabGuidIndex().size());
    EXPECT_EQ((GUID{{0x80000000u, 0, 0, 0}}), manager.GetPrefabGuidIndex().at(80));
    EXPECT_EQ((GUID{{2, 0, 0, 0}}), manager.GetPrefabGuidIndex().at(20));
    EXPECT_EQ(0u, manager.GetPrefabGuidIndex().count(21)) << "the repeated GUID's prefab was dropped";

    manager.Reset();
    // A second awake has to rebuild the index from the empty map; if it only added entries, the
    // four old ones would remain.
    manager.AwakeFromLoad(0);
    EXPECT_TRUE(manager.GetPrefabGuidIndex().empty());
}

TEST_F(NetworkManagerTest, AStoredFormCutShortChangesNothingAndMarksTheManagerDamaged)
{
    const dynamic_array<uint8_t> whole = Bytes(Stored());
    // The last length lacks just two bytes and must still leave every setting at its default, so
    // values may be taken over only once the whole form has been read.
    for (const size_t kept : {size_t(6), size_t(30), whole.size() - 2})
    {
        SCOPED_TRACE(kept);
        LogCapture log; // the reader reports the damage
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(whole.begin(), whole.begin() + kept);
        // A fresh manager for each length keeps one round's damage mark out of the next.
        NetworkManager& manager = Make();
        ReadObjectBytes(manager, cut);
        EXPECT_TRUE(manager.IsStoredFormDamaged());
        EXPECT_EQ(0, manager.GetDebugLevel());
        EXPECT_EQ(15.0f, manager.GetSendRate());
        EXPECT_TRUE(manager.GetAssetToPrefab().empty());
    }
}
} // namespace
