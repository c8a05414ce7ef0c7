/*
 * Checks that the reference to navigation data survives each way of transferring it, that only a
 * resolvable reference counts as data, and that a truncated read changes nothing. Settings objects
 * are filled from bytes written by a separate record writer, so reading is not merely tested
 * against the class's own writing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/NavigationSettingsWriter.h"

namespace
{
// Owns what Make creates until TearDown, so a test can hold several settings by reference.
class NavMeshSettingsTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    NavMeshSettings& Make()
    {
        auto* settings =
            static_cast<NavMeshSettings*>(Object::Produce(&TypeOf::NavMeshSettings, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(settings);
        return *settings;
    }

    std::vector<Object*> m_Objects;
};

// Hands out a new identifier for the data reference only when asked to.
class DataRemap final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // Records each request, which lets the test tell how often the functor was asked and with
        // which identifier.
        seen.push_back(instanceID);
        return 77;
    }
    std::vector<int32_t> seen;
};

TEST_F(NavMeshSettingsTest, TheDataReferenceRoundTripsInEveryKind)
{
    NavMeshSettingsRecord record;
    record.navMeshData = {12, 0}; // an instance identifier, outside a file
    // The unswapped pass also writes the object back and compares bytes; the swapped pass checks
    // the value alone, since WriteObjectBytes is compared with unswapped data.
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteNavMeshSettings(record, bigEndian, bytes);
        NavMeshSettings& settings = Make();
        if (bigEndian)
            ReadSwappedObjectBytes(settings, bytes);
        else
        {
            ReadObjectBytes(settings, bytes);
            const dynamic_array<uint8_t> written = WriteObjectBytes(settings);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                      std::vector<uint8_t>(written.begin(), written.end()));
        }
        EXPECT_EQ(12, settings.GetNavMeshData()) << bigEndian;
    }

    NavMeshSettings& stored = Make();
    stored.SetNavMeshData(12);
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    // The class name comes from the wrapper in Transfer, as the member itself is a plain integer.
    EXPECT_STREQ("PPtr<NavMeshData>", tree.Root().FindByPath("m_NavMeshData").GetType());
    EXPECT_STREQ("SInt64", tree.Root().FindByPath("m_NavMeshData.m_PathID").GetType());
    NavMeshSettings& checked = Make();
    ASSERT_TRUE(SafeReadObject(stored, checked));
    EXPECT_EQ(12, checked.GetNavMeshData());

    DataRemap remap;
    // This remapper asks the functor but discards the answer, so 12 has to remain after the pass.
    ReferenceRemapper lookOnly(0, false);
    lookOnly.SetGenerateIDFunctor(&remap);
    stored.TransferRemap(lookOnly);
    EXPECT_EQ(12, stored.GetNavMeshData()) << "kept unless written back";
    RemapObjectReferences(stored, remap);
    EXPECT_EQ(77, stored.GetNavMeshData());
    // One 12 from each pass: the second pass still met 12 because the first wrote nothing back,
    // and only then did it become 77.
    EXPECT_EQ((std::vector<int32_t>{12, 12}), remap.seen);
}

TEST_F(NavMeshSettingsTest, DataNoObjectAnswersForIsNoNavigationData)
{
    NavMeshSettings& settings = Make();
    // A new object holds 0, which stands for no data.
    EXPECT_FALSE(settings.HasNavigationData());
    // An identifier well away from the object's own, so that no object is expected to have it.
    settings.SetNavMeshData(settings.GetInstanceID() + 1000);
    EXPECT_FALSE(settings.HasNavigationData());
    // Any object answers, whatever its class, until the data class exists.
    settings.SetNavMeshData(settings.GetInstanceID());
    EXPECT_TRUE(settings.HasNavigationData());
}
TEST_F(NavMeshSettingsTest, AReferenceCutShortKeepsTheOneHeldBefore)
{
    NavMeshSettingsRecord record;
    record.navMeshData = {12, 0};
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteNavMeshSettings(record, false, bytes);
    // Six bytes cannot hold even the eight-byte m_PathID, so the read ends inside the reference.
    bytes.resize_uninitialized(6);
    NavMeshSettings& settings = Make();
    // 3 is neither the stored 12 nor the initial 0, so finding it afterwards proves that the
    // member was not written.
    settings.SetNavMeshData(3);
    LogCapture log; // the reader reports the damage
    ReadObjectBytes(settings, bytes);
    EXPECT_TRUE(settings.IsStoredFormDamaged());
    EXPECT_EQ(3, settings.GetNavMeshData());
}
} // namespace
