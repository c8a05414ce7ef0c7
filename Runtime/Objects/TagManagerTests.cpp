#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Testing/LogCapture.h"

namespace
{
// Builds a stored tag manager the way the stream writer lays it out.
class StoredTags
{
public:
    StoredTags& Strings(const std::vector<std::string>& strings)
    {
        U32(static_cast<uint32_t>(strings.size()));
        for (const std::string& text : strings)
            String(text);
        return *this;
    }
    StoredTags& SortingLayers(const std::vector<std::pair<std::string, uint32_t>>& layers)
    {
        U32(static_cast<uint32_t>(layers.size()));
        for (const auto& layer : layers)
        {
            String(layer.first);
            U32(layer.second);
        }
        return *this;
    }
    const dynamic_array<uint8_t>& Bytes() const { return m_Bytes; }

private:
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void String(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        for (char c : text)
            m_Bytes.push_back(static_cast<uint8_t>(c));
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }

    dynamic_array<uint8_t> m_Bytes{kMemTest};
};

std::vector<std::string> BuiltinLayerNames()
{
    std::vector<std::string> names(32);
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// The first stored form of the tag manager: each layer name in a field of its own, no tag list.
class FirstVersionLayout : public GlobalGameManager
{
public:
    explicit FirstVersionLayout(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::TagManager; }
    void TransferWrite(StreamWriter& transfer) override { Fields(transfer); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "TagManager", this, 0);
        transfer.SetVersion(1);
        Fields(transfer);
        transfer.EndTransfer();
    }

    std::string m_Layers[32];

private:
    template <class TransferFunction> void Fields(TransferFunction& transfer)
    {
        for (int layer = 0; layer < 32; ++layer)
        {
            const std::string name = (layer < 8 ? "Builtin Layer " : "User Layer ") + std::to_string(layer);
            transfer.TransferString(m_Layers[layer], name.c_str());
            transfer.Align();
        }
    }
};

class TagManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_Manager = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Manager);
    }
    void TearDown() override
    {
        if (GetManagerByIndex(ManagerContext::kTagManager) == m_Manager)
            SetManagerByIndex(ManagerContext::kTagManager, nullptr);
        DestroyAndFreeObject(m_Manager);
    }

    void Read(const StoredTags& stored) { ReadObjectBytes(*m_Manager, stored.Bytes()); }

    TagManager* m_Manager = nullptr;
};

TEST_F(TagManagerTest, BuiltinNamesAfterReset)
{
    EXPECT_EQ(6, m_Manager->StringToTag("Player"));
    EXPECT_EQ(-1, m_Manager->StringToTag("player"));
    EXPECT_EQ(7, m_Manager->StringToTag("GameController"));
    EXPECT_STREQ("MainCamera", m_Manager->TagToString(5).CStr());
    EXPECT_TRUE(m_Manager->TagToString(4).Empty());
    EXPECT_EQ(2, m_Manager->StringToLayer("Ignore Raycast"));
    EXPECT_EQ(-1, m_Manager->StringToLayer("ignore raycast"));
    EXPECT_STREQ("UI", m_Manager->LayerToString(5).CStr());
    EXPECT_TRUE(m_Manager->LayerToString(3).Empty());
    ASSERT_EQ(1u, m_Manager->GetSortingLayers().size());
    EXPECT_STREQ("Default", m_Manager->GetSortingLayers()[0].name.CStr());
    EXPECT_EQ(0u, m_Manager->GetSortingLayers()[0].uniqueID);
}

TEST_F(TagManagerTest, LayerOutsideTheRangeIsReported)
{
    for (int32_t layer : {32, -1})
    {
        LogCapture log;
        EXPECT_TRUE(m_Manager->LayerToString(layer).Empty());
        ASSERT_EQ(1u, log.Count()) << layer;
        EXPECT_EQ("Layer index out of bounds", log.Messages()[0].text);
        EXPECT_EQ(kLogModeError, log.Messages()[0].mode);
    }
}

TEST_F(TagManagerTest, TagsFromAFileAreNumberedFrom20000AndWrittenBack)
{
    Read(StoredTags().Strings({"Enemy", "Pickup"}).Strings(BuiltinLayerNames()).SortingLayers({{"Default", 0}}));
    EXPECT_EQ(20000, m_Manager->StringToTag("Enemy"));
    EXPECT_EQ(20001, m_Manager->StringToTag("Pickup"));
    EXPECT_EQ(6, m_Manager->StringToTag("Player"));

    const StoredTags expected =
        StoredTags().Strings({"Enemy", "Pickup"}).Strings(BuiltinLayerNames()).SortingLayers({{"Default", 0}});
    const dynamic_array<uint8_t> written = WriteObjectBytes(*m_Manager);
    ASSERT_EQ(expected.Bytes().size(), written.size());
    EXPECT_EQ(0, std::memcmp(expected.Bytes().data(), written.data(), written.size()));
}

TEST_F(TagManagerTest, OnlyUserTagsAreWrittenAndFileWritesLeaveOutEmptyNames)
{
    m_Manager->RegisterTag(20000, "Enemy");
    m_Manager->RegisterTag(20001, "");
    m_Manager->RegisterTag(30000, "Last");
    m_Manager->RegisterTag(30001, "Beyond");
    m_Manager->RegisterTag(19999, "Before");

    const dynamic_array<uint8_t> plain = WriteObjectBytes(*m_Manager);
    const dynamic_array<uint8_t> forFile = WriteObjectBytes(*m_Manager, TransferFlags::FileIdentifiers);
    const StoredTags plainTags = StoredTags().Strings({"Enemy", "", "Last"});
    const StoredTags fileTags = StoredTags().Strings({"Enemy", "Last"});
    ASSERT_GE(plain.size(), plainTags.Bytes().size());
    EXPECT_EQ(0, std::memcmp(plainTags.Bytes().data(), plain.data(), plainTags.Bytes().size()));
    ASSERT_GE(forFile.size(), fileTags.Bytes().size());
    EXPECT_EQ(0, std::memcmp(fileTags.Bytes().data(), forFile.data(), fileTags.Bytes().size()));
}

TEST_F(TagManagerTest, DuplicateNamesAreLoggedAndTheFirstRegistrationWins)
{
    LogCapture log;
    Read(StoredTags().Strings({"Enemy", "Player"}).Strings(BuiltinLayerNames()).SortingLayers({{"Default", 0}}));
    EXPECT_EQ(6, m_Manager->StringToTag("Player"));
    EXPECT_STREQ("Player", m_Manager->TagToString(20001).CStr());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Default GameObject Tag: Player already registered", log.Messages()[0].text);
    EXPECT_EQ(kLogModeLog, log.Messages()[0].mode);
    EXPECT_EQ(m_Manager->GetInstanceID(), log.Messages()[0].instanceID);
}

TEST_F(TagManagerTest, DuplicateRegistrationsReportTheirMessages)
{
    struct Case
    {
        bool layer;
        int32_t number;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {false, 20000, "Player", "Default GameObject Tag: Player already registered"},
        {false, 6, "Hero", "Default GameObject Tag for name: Hero already registered"},
        {true, 9, "Water", "Default GameObject BitMask: Water already registered"},
        {true, 4, "Lava", "Default GameObject BitMask for name: Lava already registered"},
    };
    for (const Case& c : cases)
    {
        m_Manager->Reset();
        LogCapture log;
        if (c.layer)
            m_Manager->RegisterLayer(c.number, c.name);
        else
            m_Manager->RegisterTag(c.number, c.name);
        ASSERT_EQ(1u, log.Count()) << c.message;
        EXPECT_EQ(c.message, log.Messages()[0].text);
        EXPECT_EQ(kLogModeLog, log.Messages()[0].mode);
    }
    m_Manager->Reset();
    EXPECT_EQ(6, m_Manager->StringToTag("Player"));
    m_Manager->RegisterTag(6, "Hero");
    EXPECT_STREQ("Player", m_Manager->TagToString(6).CStr());
    EXPECT_EQ(6, m_Manager->StringToTag("Hero"));
    m_Manager->RegisterLayer(4, "Lava");
    EXPECT_STREQ("Water", m_Manager->LayerToString(4).CStr());
}

TEST_F(TagManagerTest, FileLayersNameOnlyUserLayers)
{
    std::vector<std::string> layers = BuiltinLayerNames();
    layers[2] = "Renamed";
    layers[9] = "Enemies";
    Read(StoredTags().Strings({}).Strings(layers).SortingLayers({{"Default", 0}}));
    EXPECT_STREQ("Ignore Raycast", m_Manager->LayerToString(2).CStr());
    EXPECT_EQ(-1, m_Manager->StringToLayer("Renamed"));
    EXPECT_EQ(9, m_Manager->StringToLayer("Enemies"));
}

TEST_F(TagManagerTest, LayerListsOfOtherLengths)
{
    std::vector<std::string> longer = BuiltinLayerNames();
    longer[31] = "Last";
    longer.push_back("Extra");
    Read(StoredTags().Strings({}).Strings(longer).SortingLayers({{"Default", 0}}));
    EXPECT_EQ(31, m_Manager->StringToLayer("Last"));
    EXPECT_EQ(-1, m_Manager->StringToLayer("Extra"));

    Read(StoredTags()
             .Strings({})
             .Strings({"Default", "", "", "", "", "", "", "", "Eight", "Nine"})
             .SortingLayers({{"Default", 0}}));
    EXPECT_EQ(9, m_Manager->StringToLayer("Nine"));
    EXPECT_TRUE(m_Manager->LayerToString(10).Empty());
    EXPECT_TRUE(m_Manager->LayerToString(31).Empty());
}

TEST_F(TagManagerTest, SortingLayersKeepTheirOrderAroundTheDefault)
{
    Read(StoredTags().Strings({}).Strings(BuiltinLayerNames()).SortingLayers({{"Back", 5}, {"Default", 0}}));
    const auto& layers = m_Manager->GetSortingLayers();
    ASSERT_EQ(2u, layers.size());
    EXPECT_STREQ("Back", layers[0].name.CStr());
    EXPECT_EQ(5u, layers[0].uniqueID);
    EXPECT_EQ(1, m_Manager->GetDefaultSortingLayerPosition());
    EXPECT_EQ(-1, m_Manager->GetSortingLayerValueFromUniqueID(5));
    EXPECT_EQ(0, m_Manager->GetSortingLayerValueFromUniqueID(0));
    EXPECT_EQ(0, m_Manager->GetSortingLayerValueFromUniqueID(7));

    SetManagerByIndex(ManagerContext::kTagManager, m_Manager);
    EXPECT_EQ(m_Manager, GetTagManager());
    EXPECT_TRUE(IsValidSortingLayerID(0));
    EXPECT_TRUE(IsValidSortingLayerID(5));
    EXPECT_FALSE(IsValidSortingLayerID(7));
}

TEST_F(TagManagerTest, MissingDefaultSortingLayerIsInsertedInFront)
{
    Read(StoredTags().Strings({}).Strings(BuiltinLayerNames()).SortingLayers({{"Back", 5}, {"Front", 9}}));
    const auto& layers = m_Manager->GetSortingLayers();
    ASSERT_EQ(3u, layers.size());
    EXPECT_STREQ("Default", layers[0].name.CStr());
    EXPECT_EQ(0u, layers[0].uniqueID);
    EXPECT_EQ(5u, layers[1].uniqueID);
    EXPECT_EQ(0, m_Manager->GetDefaultSortingLayerPosition());
    EXPECT_EQ(2, m_Manager->GetSortingLayerValueFromUniqueID(9));
}

TEST_F(TagManagerTest, CheckedReadThroughTheGeneratedTreeRoundTrips)
{
    Read(StoredTags()
             .Strings({"Enemy", "Pickup"})
             .Strings(
                 []
                 {
                     std::vector<std::string> layers = BuiltinLayerNames();
                     layers[12] = "Ghosts";
                     return layers;
                 }())
             .SortingLayers({{"Back", 5}, {"Default", 0}}));

    TagManager* read = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(read);
    EXPECT_TRUE(SafeReadObject(*m_Manager, *read));
    EXPECT_EQ(20000, read->StringToTag("Enemy"));
    EXPECT_EQ(20001, read->StringToTag("Pickup"));
    EXPECT_EQ(12, read->StringToLayer("Ghosts"));
    ASSERT_EQ(2u, read->GetSortingLayers().size());
    EXPECT_STREQ("Back", read->GetSortingLayers()[0].name.CStr());
    EXPECT_EQ(1, read->GetDefaultSortingLayerPosition());
    DestroyAndFreeObject(read);
}

TEST_F(TagManagerTest, CheckedReadOfTheFirstVersionTakesLayersFromSeparateFields)
{
    m_Manager->RegisterTag(20000, "Stale");
    FirstVersionLayout stored(kMemTest);
    stored.m_Layers[2] = "Renamed";
    stored.m_Layers[9] = "Enemies";
    stored.m_Layers[31] = "Last";
    EXPECT_TRUE(SafeReadObject(stored, *m_Manager));
    EXPECT_STREQ("Ignore Raycast", m_Manager->LayerToString(2).CStr());
    EXPECT_EQ(9, m_Manager->StringToLayer("Enemies"));
    EXPECT_EQ(31, m_Manager->StringToLayer("Last"));
    // No stored tag list: only the built-in tags remain.
    EXPECT_EQ(-1, m_Manager->StringToTag("Stale"));
    EXPECT_EQ(6, m_Manager->StringToTag("Player"));
    EXPECT_EQ(1u, m_Manager->GetSortingLayers().size());
}
} // namespace
