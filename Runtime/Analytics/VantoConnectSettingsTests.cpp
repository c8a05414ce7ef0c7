/*
 * Checks that the connect settings survive storing, reading and resetting. The fixture makes
 * settings objects, reads bytes into them with a chosen reader and writes them back out. One set
 * of changed values, made by EveryValueChanged and checked by ExpectEveryValueChanged, goes
 * through the tool's writer in both byte orders. The last test stores a layout without the ads
 * record and reads it through its type tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Analytics/VantoConnectSettings.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Tools/Serialize/ConnectSettingsWriter.h"

namespace
{
class VantoConnectSettingsTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    // Frees what Make handed out, also when an expectation failed halfway through the test.
    void TearDown() override
    {
        for (VantoConnectSettings* settings : m_Made)
            DestroyAndFreeObject(settings);
    }

    // The fixture keeps ownership: the returned reference is good until TearDown, and a test must
    // not free it.
    VantoConnectSettings& Make()
    {
        auto* settings = VANTO_NEW(VantoConnectSettings, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(settings);
        m_Made.push_back(settings);
        return *settings;
    }

    // The reader type picks the transfer method, and if constexpr compiles just the matching call,
    // as each method takes its own reader type.
    template <typename Reader> void Read(VantoConnectSettings& settings, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader cache(bytes);
        Reader reader(0, kMemTest);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
            settings.TransferSwappedRead(reader);
        else
            settings.TransferRead(reader);
        // The read has to end exactly at the last byte. A field left out or read twice moves the
        // end and fails here even if the values happen to look right.
        EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
    }

    static dynamic_array<uint8_t> WriteObject(Object& object)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        object.TransferWrite(writer);
        // Writing is completed before the bytes are returned, and a failed write is reported here
        // rather than as a puzzling difference later.
        EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    std::vector<VantoConnectSettings*> m_Made;
};

// Gives each field a value other than its default, so a field that was not read shows up.
// Neighbouring switches differ where a record has three of them (true, false, true), which exposes
// a swap of two neighbours. The strings have lengths that are multiples of four (20 for the event
// URL) and lengths that are not (21 for the config URL), so the alignment after a string matters
// too.
ConnectSettingsRecord EveryValueChanged()
{
    ConnectSettingsRecord record;
    record.enabled = true;
    record.testMode = true;
    record.testEventUrl = "https://events.test/";
    record.testConfigUrl = "https://config.test/x";
    record.crashReporting = {"https://crash.test", true};
    record.analytics = {true, false, true, "ev", "conf"};
    record.ads = {true, false, true, 0x00000005u, "ios-42", "android-7"};
    return record;
}

// Has to be kept in step with EveryValueChanged: the expected values are repeated here by hand.
void ExpectEveryValueChanged(const VantoConnectSettings& read)
{
    EXPECT_TRUE(read.m_Enabled);
    EXPECT_TRUE(read.m_TestMode);
    EXPECT_EQ(read.m_TestEventUrl, "https://events.test/");
    EXPECT_EQ(read.m_TestConfigUrl, "https://config.test/x");
    EXPECT_EQ(read.m_CrashReportingSettings.m_EventUrl, "https://crash.test");
    EXPECT_TRUE(read.m_CrashReportingSettings.m_Enabled);
    EXPECT_TRUE(read.m_VantoAnalyticsSettings.m_Enabled);
    EXPECT_FALSE(read.m_VantoAnalyticsSettings.m_InitializeOnStartup);
    EXPECT_TRUE(read.m_VantoAnalyticsSettings.m_TestMode);
    EXPECT_EQ(read.m_VantoAnalyticsSettings.m_TestEventUrl, "ev");
    EXPECT_EQ(read.m_VantoAnalyticsSettings.m_TestConfigUrl, "conf");
    EXPECT_TRUE(read.m_VantoAdsSettings.m_Enabled);
    EXPECT_FALSE(read.m_VantoAdsSettings.m_InitializeOnStartup);
    EXPECT_TRUE(read.m_VantoAdsSettings.m_TestMode);
    EXPECT_EQ(0x00000005u, read.m_VantoAdsSettings.m_EnabledPlatforms);
    EXPECT_EQ(read.m_VantoAdsSettings.m_IosGameId, "ios-42");
    EXPECT_EQ(read.m_VantoAdsSettings.m_AndroidGameId, "android-7");
}

TEST_F(VantoConnectSettingsTest, DefaultsAndResetKeepTheUrlsButNotTheAdsIdentifiers)
{
    VantoConnectSettings& settings = Make();
    EXPECT_FALSE(settings.m_Enabled);
    EXPECT_TRUE(settings.m_VantoAnalyticsSettings.m_InitializeOnStartup);
    EXPECT_EQ(VantoAdsSettings::kAllPlatforms, settings.m_VantoAdsSettings.m_EnabledPlatforms);
    // Compares addresses, so this checks both that the list points at the object's own members and
    // that the constructor registered them in this order.
    const std::vector<BaseConnectSettings*> order = {&settings.m_CrashReportingSettings,
                                                     &settings.m_VantoAnalyticsSettings, &settings.m_VantoAdsSettings};
    EXPECT_EQ(order, settings.GetRegisteredSettings());
    for (const BaseConnectSettings* record : order)
        EXPECT_EQ(&settings, record->GetOwner());

    dynamic_array<uint8_t> bytes(kMemTest);
    WriteConnectSettings(EveryValueChanged(), false, bytes);
    // Changed values are loaded first; on a fresh object a Reset that did nothing would pass.
    Read<StreamReader>(settings, bytes);
    settings.Reset();
    EXPECT_FALSE(settings.m_Enabled);
    EXPECT_FALSE(settings.m_TestMode);
    EXPECT_EQ(settings.m_TestEventUrl, "https://events.test/");
    EXPECT_EQ(settings.m_TestConfigUrl, "https://config.test/x");
    EXPECT_FALSE(settings.m_CrashReportingSettings.m_Enabled);
    EXPECT_EQ(settings.m_CrashReportingSettings.m_EventUrl, "https://crash.test");
    EXPECT_FALSE(settings.m_VantoAnalyticsSettings.m_Enabled);
    EXPECT_TRUE(settings.m_VantoAnalyticsSettings.m_InitializeOnStartup);
    EXPECT_FALSE(settings.m_VantoAnalyticsSettings.m_TestMode);
    EXPECT_EQ(settings.m_VantoAnalyticsSettings.m_TestEventUrl, "ev");
    EXPECT_EQ(settings.m_VantoAnalyticsSettings.m_TestConfigUrl, "conf");
    EXPECT_FALSE(settings.m_VantoAdsSettings.m_Enabled);
    // The platforms were read as 5, so this passes only if Reset put the default mask back.
    EXPECT_EQ(VantoAdsSettings::kAllPlatforms, settings.m_VantoAdsSettings.m_EnabledPlatforms);
    EXPECT_TRUE(settings.m_VantoAdsSettings.m_IosGameId.empty());
    EXPECT_TRUE(settings.m_VantoAdsSettings.m_AndroidGameId.empty());
}

TEST_F(VantoConnectSettingsTest, ToolBytesReadInBothByteOrdersAndWriteBackTheSame)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteConnectSettings(EveryValueChanged(), bigEndian, bytes);
        VantoConnectSettings& read = Make();
        // The plain reader takes the little-endian bytes and the swapping one the big-endian
        // bytes, so the test expects to run on a little-endian machine.
        if (bigEndian)
            Read<SwappedStreamReader>(read, bytes);
        else
        {
            Read<StreamReader>(read, bytes);
            // Only this branch compares bytes: WriteObject has no swapping writer, so its output
            // can match only the little-endian input.
            const dynamic_array<uint8_t> written = WriteObject(read);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                      std::vector<uint8_t>(written.begin(), written.end()));
        }
        ExpectEveryValueChanged(read);
    }
}

// An older layout that stored no ads record.
class ConnectSettingsWithoutAds : public VantoConnectSettings
{
public:
    using VantoConnectSettings::VantoConnectSettings;
    // The type tree and the bytes both come from WriteFields, so the tree describes exactly what
    // TransferWrite stores.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "VantoConnectSettings", this, 0);
        WriteFields(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { WriteFields(transfer); }

private:
    // Repeats the field order and names of VantoConnectSettings::Transfer up to the ads record. A
    // change to the fields there has to be repeated here, or this stops being the same layout less
    // one record.
    template <typename TransferFunction> void WriteFields(TransferFunction& transfer)
    {
        GlobalGameManager::Transfer(transfer);
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
        transfer.TransferString(m_TestEventUrl, "m_TestEventUrl");
        transfer.Align();
        transfer.TransferString(m_TestConfigUrl, "m_TestConfigUrl");
        transfer.Align();
        transfer.Align();
        transfer.Transfer(m_CrashReportingSettings, "CrashReportingSettings");
        transfer.Transfer(m_VantoAnalyticsSettings, "VantoAnalyticsSettings");
    }
};

TEST_F(VantoConnectSettingsTest, CheckedReadWithoutTheAdsRecordKeepsItsInitialValues)
{
    // Lives on the stack and is not in m_Made, so TearDown does not free it.
    ConnectSettingsWithoutAds old(kMemTest);
    // This value and the one below differ from the defaults; finding them after the read proves
    // that the stored fields were really taken over.
    old.m_TestMode = true;
    old.m_VantoAnalyticsSettings.m_TestEventUrl = "kept";
    TypeTree tree(kMemTest);
    GenerateTypeTree(old, tree, 0);
    const dynamic_array<uint8_t> bytes = WriteObject(old);

    VantoConnectSettings& read = Make();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    EXPECT_TRUE(reader.ReadObject(read));
    EXPECT_TRUE(read.m_TestMode);
    EXPECT_EQ(read.m_VantoAnalyticsSettings.m_TestEventUrl, "kept");
    // The tree has no ads record, so these are the values the object was constructed with.
    EXPECT_FALSE(read.m_VantoAdsSettings.m_Enabled);
    EXPECT_EQ(VantoAdsSettings::kAllPlatforms, read.m_VantoAdsSettings.m_EnabledPlatforms);
    EXPECT_TRUE(read.m_VantoAdsSettings.m_InitializeOnStartup);
    EXPECT_TRUE(read.m_VantoAdsSettings.m_IosGameId.empty());
    EXPECT_TRUE(read.m_VantoAdsSettings.m_AndroidGameId.empty());
}
} // namespace
