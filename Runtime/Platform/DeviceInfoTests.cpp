#include "Runtime/Platform/DeviceInfo.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Shims/OS/Device.h"
#include "Shims/OS/Folders.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Every test starts and ends with nothing kept.
class DeviceInfo : public testing::Test
{
protected:
    void SetUp() override { ClearDeviceInfoCache(); }
    void TearDown() override
    {
        osshim::SetFolderRoot("");
        osshim::InjectAdvertisingManager(std::nullopt);
        ClearDeviceInfoCache();
    }
};

TEST(DeviceGeneration, FollowsTheHardwareModel)
{
    const struct
    {
        const char* model;
        int generation;
    } cases[] = {
        {"iPhone2,1", 3},
        {"iPhone2,2", 10001},
        {"iPhone3,3", 8},
        {"iPhone4,1", 11},
        {"iPhone5,2", 13},
        {"iPhone5,3", 17},
        {"iPhone6,2", 18},
        {"iPhone7,2", 21},
        {"iPhone7,1", 22},
        {"iPhone7,10", 22},
        {"iPhone8,1", 25},
        {"iPhone8,2", 26},
        {"iPhone8,4", 29},
        {"iPhone9,1", 31},
        {"iPhone9,3", 31},
        {"iPhone9,2", 32},
        {"iPhone9,4", 32},
        {"iPhone10,1", 10001},
        {"iPod4,1", 9},
        {"iPod4,2", 10003},
        {"iPod5,1", 14},
        {"iPod7,1", 33},
        {"iPad2,4", 10},
        {"iPad2,5", 15},
        {"iPad3,3", 12},
        {"iPad3,4", 16},
        {"iPad4,3", 19},
        {"iPad4,4", 20},
        {"iPad4,6", 20},
        {"iPad4,7", 23},
        {"iPad5,0", 10002},
        {"iPad5,1", 28},
        {"iPad5,2", 28},
        {"iPad5,3", 24},
        {"iPad6,3", 30},
        {"iPad6,4", 30},
        {"iPad6,5", 10002},
        {"iPad6,7", 27},
        {"iPad6,8", 27},
        {"iPad6,", 10002},
        {"AppleTV5,3", 0},
        {"x86_64", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDeviceGenerationForModel(c.model), c.generation) << c.model;
    EXPECT_EQ(GetDeviceGenerationForModel(nullptr), 0);
}

TEST(DeviceGeneration, ScreenDensityFollowsTheGeneration)
{
    const struct
    {
        int generation;
        float dpi;
    } cases[] = {
        {0, 0},    {1, 0},    {2, 0},     {3, 163},     {4, 0},       {7, 0},       {8, 326},   {10, 132}, {12, 264},
        {15, 163}, {16, 264}, {19, 264},  {22, 401},    {24, 264},    {26, 401},    {27, 264},  {30, 264}, {32, 401},
        {33, 326}, {34, 0},   {10000, 0}, {10001, 326}, {10002, 264}, {10003, 326}, {10004, 0}, {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetScreenDPIForGeneration(c.generation), c.dpi) << c.generation;
}

TEST(DeviceGeneration, VideoMemoryIsAQuarterOfThePhysicalMemoryRoundedUp)
{
    const struct
    {
        uint32_t physical;
        uint32_t video;
    } cases[] = {
        {0, 0}, {1, 0}, {4, 1}, {2048, 512}, {3000, 1024}, {4096, 1024}, {4097, 2048}, {UINT32_MAX, 1u << 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetVideoMemoryMBForPhysicalMemory(c.physical), c.video) << c.physical;
}

TEST_F(DeviceInfo, AnswersTheLinuxMachinesValuesAsAGenericModel)
{
    utsname names;
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_STREQ(GetSystemName(), names.sysname);
    EXPECT_STREQ(GetSystemVersion(), names.release);
    EXPECT_EQ(std::string(GetOperatingSystemString().c_str()), std::string(names.sysname) + " " + names.release);
    EXPECT_STREQ(GetHardwareModel(), names.machine);
    EXPECT_STREQ(GetProcessorTypeString().c_str(), names.machine);
    EXPECT_NE(GetDeviceName(), nullptr);
    EXPECT_EQ(GetProcessorCount(), ::sysconf(_SC_NPROCESSORS_ONLN));
    EXPECT_EQ(GetProcessorCountAlias(), GetProcessorCount());
    EXPECT_EQ(GetProcessorFrequencyMHz(), 0);
    const uint64_t physicalMB =
        static_cast<uint64_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) >> 20;
    EXPECT_EQ(GetPhysicalMemoryMB(), physicalMB);
    EXPECT_EQ(GetVideoMemoryMB(), GetVideoMemoryMBForPhysicalMemory(GetPhysicalMemoryMB()));
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_FALSE(IsIPadProDevice());
    EXPECT_EQ(GetScreenDPI(), 0.0f);
    // Kept texts are the same pointers on later calls.
    EXPECT_EQ(GetSystemName(), GetSystemName());
}

TEST_F(DeviceInfo, LanguageCodeIsAskedAgainWhileThereIsNone)
{
    ScopedEnvironment all("LC_ALL");
    ScopedEnvironment messages("LC_MESSAGES");
    ScopedEnvironment lang("LANG");
    all.Set(nullptr);
    messages.Set(nullptr);
    lang.Set(nullptr);
    EXPECT_EQ(GetSystemLanguageCode(), nullptr);

    lang.Set("ko_KR.UTF-8");
    ASSERT_NE(GetSystemLanguageCode(), nullptr);
    EXPECT_STREQ(GetSystemLanguageCode(), "ko-KR");
    // Kept once read.
    lang.Set("ja_JP.UTF-8");
    EXPECT_STREQ(GetSystemLanguageCode(), "ko-KR");
}

TEST_F(DeviceInfo, AdvertisingIdentifierFollowsTheServiceAndIsKeptWithoutIt)
{
    EXPECT_EQ(GetAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
    EngineString identifier = "stale";
    bool tracking = true;
    EXPECT_TRUE(RequestAdvertisingIdentifier(identifier, tracking));
    EXPECT_EQ(identifier, "");
    EXPECT_FALSE(tracking);

    osshim::InjectAdvertisingManager(osshim::AdvertisingManager{"11111111-2222-3333-4444-555555555555", true});
    EXPECT_STREQ(GetAdvertisingIdentifier(), "11111111-2222-3333-4444-555555555555");
    EXPECT_TRUE(IsAdvertisingTrackingEnabled());

    // A changed identifier is returned changed by the next call.
    osshim::InjectAdvertisingManager(osshim::AdvertisingManager{"AAAAAAAA-2222-3333-4444-555555555555", false});
    EXPECT_STREQ(GetAdvertisingIdentifier(), "AAAAAAAA-2222-3333-4444-555555555555");
    EXPECT_TRUE(RequestAdvertisingIdentifier(identifier, tracking));
    EXPECT_EQ(identifier, "AAAAAAAA-2222-3333-4444-555555555555");
    EXPECT_FALSE(tracking);

    // Without the service the last identifier read stays.
    osshim::InjectAdvertisingManager(std::nullopt);
    EXPECT_STREQ(GetAdvertisingIdentifier(), "AAAAAAAA-2222-3333-4444-555555555555");
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
}

TEST_F(DeviceInfo, VendorIdentifierIsKeptAcrossRuns)
{
    TemporaryFolder root;
    ASSERT_TRUE(root.Create("vanto-vendor"));
    osshim::SetFolderRoot(root.GetPath());
    ASSERT_NE(ReadVendorIdentifier(), nullptr);
    const std::string first = ReadVendorIdentifier();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(GetVendorIdentifierCached(), ReadVendorIdentifier());
    // A new process (here: an emptied cache) reads the same identifier back.
    ClearDeviceInfoCache();
    EXPECT_EQ(std::string(GetVendorIdentifierCached()), first);
}
} // namespace
