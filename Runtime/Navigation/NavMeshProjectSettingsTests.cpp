/*
 * Checks the project's navigation areas by building stored bytes from a record, reading them into
 * a fresh settings object and comparing the two. A default record describes the state after Reset,
 * so it serves as the expected value wherever a read should have changed nothing. The cases cover
 * reset values, cost lookup past the end, both byte orders, the type tree, lists of other lengths,
 * the renamed first area and truncated data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Navigation/NavMeshProjectSettings.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/NavigationSettingsWriter.h"

namespace
{
// Owns the settings objects that Make creates and destroys them in TearDown, so the references
// handed to a test stay valid until its body ends.
class NavMeshProjectSettingsTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    // Resets by default, which gives a test known names and costs to compare with after a read
    // that fills only some areas or none.
    NavMeshProjectSettings& Make(bool reset = true)
    {
        auto* settings = static_cast<NavMeshProjectSettings*>(
            Object::Produce(&TypeOf::NavMeshProjectSettings, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(settings);
        if (reset)
            settings->Reset();
        return *settings;
    }

    // Stored form of a record; with bigEndian set the bytes have to go through
    // ReadSwappedObjectBytes instead of ReadObjectBytes.
    static dynamic_array<uint8_t> Bytes(const NavMeshProjectSettingsRecord& record, bool bigEndian = false)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteNavMeshProjectSettings(record, bigEndian, bytes);
        return bytes;
    }

    // Copies into a standard vector so that two byte sequences can be compared, and printed on
    // failure, by EXPECT_EQ.
    static std::vector<uint8_t> List(const dynamic_array<uint8_t>& bytes)
    {
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    static void ExpectAreas(const NavMeshProjectSettingsRecord& expected, const NavMeshProjectSettings& actual)
    {
        // The size is asserted first because the loop indexes the record up to 31; a record of
        // another length has to be brought to 32 areas before the call.
        ASSERT_EQ(NavMeshProjectSettings::kAreaCount, expected.areas.size());
        for (uint32_t i = 0; i < NavMeshProjectSettings::kAreaCount; ++i)
        {
            EXPECT_EQ(expected.areas[i].name, actual.GetArea(i).name.c_str()) << i;
            // Exact equality is right here, as costs are stored and copied as floats with no
            // arithmetic in between.
            EXPECT_EQ(expected.areas[i].cost, actual.GetAreaCost(i)) << i;
        }
    }

    // Every area named and priced after its number.
    static NavMeshProjectSettingsRecord NumberedAreas()
    {
        NavMeshProjectSettingsRecord record;
        // Costs run from 1.5 for area 0 to 32.5 for area 31, so no two areas are alike, none has a
        // reset cost, and a shifted or swapped entry shows.
        for (size_t i = 0; i < record.areas.size(); ++i)
            record.areas[i] = {"Area " + std::to_string(i), 1.5f + static_cast<float>(i)};
        return record;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(NavMeshProjectSettingsTest, ResetNamesTheFirstThreeAreasAndPricesTheJump)
{
    const NavMeshProjectSettings& settings = Make();
    EXPECT_STREQ("Walkable", settings.GetArea(0).name.c_str());
    EXPECT_STREQ("Not Walkable", settings.GetArea(1).name.c_str());
    EXPECT_STREQ("Jump", settings.GetArea(2).name.c_str());
    for (uint32_t i = 0; i < NavMeshProjectSettings::kAreaCount; ++i)
    {
        EXPECT_EQ(i == 2 ? 2.0f : 1.0f, settings.GetAreaCost(i)) << i;
        if (i > 2)
        {
            EXPECT_STREQ("", settings.GetArea(i).name.c_str()) << i;
        }
    }
    // Ties the default record to Reset, which the short-list and cut-short tests rely on.
    ExpectAreas(NavMeshProjectSettingsRecord(), settings);
}

TEST_F(NavMeshProjectSettingsTest, ACostBeyondTheLastAreaIsReportedAndZero)
{
    const NavMeshProjectSettings& settings = Make();
    LogCapture log;
    // The last valid index must add no message: the two counts below belong to 32 and 0xFFFFFFFF
    // alone.
    EXPECT_EQ(1.0f, settings.GetAreaCost(31));
    EXPECT_EQ(0.0f, settings.GetAreaCost(32));
    EXPECT_EQ(0.0f, settings.GetAreaCost(0xFFFFFFFFu));
    EXPECT_EQ(2u, log.CountOf("Index out of bounds"));
    // The total equals the matching count, so nothing else was logged.
    EXPECT_EQ(2u, log.Count());
}

TEST_F(NavMeshProjectSettingsTest, BothByteOrdersAndTheTypeTreeReadTheSameAreasAndTheWriteGivesThemBack)
{
    const NavMeshProjectSettingsRecord record = NumberedAreas();
    NavMeshProjectSettings& plain = Make();
    ReadObjectBytes(plain, Bytes(record));
    ExpectAreas(record, plain);
    NavMeshProjectSettings& swapped = Make();
    ReadSwappedObjectBytes(swapped, Bytes(record, true));
    ExpectAreas(record, swapped);
    // Byte equality also covers padding and the list's length, which a comparison of areas would
    // miss.
    EXPECT_EQ(List(Bytes(record)), List(WriteObjectBytes(plain)));

    TypeTree tree(kMemTest);
    GenerateTypeTree(plain, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("NavMeshProjectSettings", root.GetType());
    // The number that Transfer passes to SetVersion.
    EXPECT_EQ(2, root.GetNode().m_Version);
    EXPECT_STREQ("vector", root.FindByPath("areas").GetType());
    EXPECT_STREQ("NavMeshAreaData", root.FindByPath("areas.Array.data").GetType());
    EXPECT_STREQ("string", root.FindByPath("areas.Array.data.name").GetType());
    EXPECT_STREQ("char", root.FindByPath("areas.Array.data.name.Array.data").GetType());
    EXPECT_STREQ("float", root.FindByPath("areas.Array.data.cost").GetType());
    // Starts from reset values, all different from the numbered ones, so a match can come only
    // from the read.
    NavMeshProjectSettings& checked = Make();
    ASSERT_TRUE(SafeReadObject(plain, checked));
    ExpectAreas(record, checked);
}

TEST_F(NavMeshProjectSettingsTest, StoredListsOfAnotherLengthFillTheFirstAreasOnly)
{
    NavMeshProjectSettingsRecord longer = NumberedAreas();
    // Makes 33 stored areas; the extra one is removed again below so that the record holds the 32
    // that should arrive.
    longer.areas.push_back({"Extra", 9.0f});
    NavMeshProjectSettings& settings = Make();
    ReadObjectBytes(settings, Bytes(longer));
    longer.areas.pop_back();
    ExpectAreas(longer, settings);

    // A shorter list leaves the areas it lacks with the values they had.
    NavMeshProjectSettingsRecord shorter;
    shorter.areas = {{"Road", 0.5f}, {"Wall", 3.0f}};
    NavMeshProjectSettings& reset = Make();
    ReadObjectBytes(reset, Bytes(shorter));
    // Areas 2 to 31 are expected at their reset values; area 2, for one, is still "Jump" at cost 2
    // after a list of two is read.
    NavMeshProjectSettingsRecord expected;
    expected.areas[0] = shorter.areas[0];
    expected.areas[1] = shorter.areas[1];
    ExpectAreas(expected, reset);
}

TEST_F(NavMeshProjectSettingsTest, AFirstAreaStoredAsDefaultIsReadAsWalkable)
{
    struct Case
    {
        const char* stored;
        const char* read;
    };
    // The comparison is exact and case-sensitive: "default" stays as stored, and only "Default" is
    // replaced.
    for (const Case& test : {Case{"Default", "Walkable"}, Case{"Ground", "Ground"}, Case{"default", "default"}})
    {
        NavMeshProjectSettingsRecord record;
        record.areas[0].name = test.stored;
        NavMeshProjectSettings& settings = Make();
        ReadObjectBytes(settings, Bytes(record));
        EXPECT_STREQ(test.read, settings.GetArea(0).name.c_str()) << test.stored;
    }
}

TEST_F(NavMeshProjectSettingsTest, AStoredListCutShortChangesNoAreaAndMarksTheSettingsDamaged)
{
    const dynamic_array<uint8_t> whole = Bytes(NumberedAreas());
    // The cuts range from almost nothing to a list lacking just the final byte of area 31's cost,
    // which shows that even 31 complete areas are not taken over from a damaged read.
    for (const size_t kept : {size_t(2), size_t(40), whole.size() - 1})
    {
        SCOPED_TRACE(kept);
        LogCapture log; // the reader reports the damage
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(whole.begin(), whole.begin() + kept);
        NavMeshProjectSettings& settings = Make();
        ReadObjectBytes(settings, cut);
        EXPECT_TRUE(settings.IsStoredFormDamaged());
        ExpectAreas(NavMeshProjectSettingsRecord(), settings);
    }
}
} // namespace
