/*
 * Compares serialized events and the common header with literal JSON text, so a changed key, order
 * or omission rule fails here. Events go through one helper that fixes the timestamp, and device
 * events through another that replaces the machine's facts with constants. The device hash is
 * checked by relation, between events and against the block folders' checksum, and the local time
 * offset by bounds, since both depend on the machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Analytics/CloudServiceEvent.h"
#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Serialize/Json/JSONWrite.h"

namespace VantoEngine::Analytics
{
namespace
{
// Overwrites the event's timestamp, so the literals below can all contain 1700000000123. The
// defaults select the flat form without a prefix.
std::string Serialized(CloudServiceEvent& event, uint32_t protocolVersion = 0, const char* prefix = nullptr)
{
    event.timestamp = 1700000000123;
    EngineString text;
    SerializeCloudServiceEvent(event, text, protocolVersion, prefix);
    return text.c_str();
}

// A full device event with fixed facts, so its text does not depend on the machine.
std::unique_ptr<DeviceInfoEvent> FixedDeviceInfo(bool withVr)
{
    // The constructor queries the real machine, so every member of the first group is replaced
    // below. CollectDeviceInfo is not called: members not set here, such as cpuFrequency and
    // deviceId, keep their defaults and show up as 0 or "" in the expected text.
    auto event = std::make_unique<DeviceInfoEvent>();
    event->osVersion = "Linux 6.1";
    event->appVersion = "2.0";
    event->engineVersion = "5.6.1f1";
    event->rootedJailbroken = false;
    event->debugBuild = true;
    event->vrDeviceName = withVr ? "Visor" : "";
    event->vrDeviceModel = withVr ? "V1" : "";
    event->vrDevices.clear();
    if (withVr)
        event->vrDevices = {EngineString("stereo"), EngineString("none")};
    // Computed again because the constructor's hash covers the machine's own facts; it has to come
    // after the last change to the first group.
    event->deviceInfoHash = event->ComputeDeviceInfoHash();
    event->make = "iPhonePlayer";
    event->model = "x86_64";
    event->cpu = "UNKNOWN";
    event->cpuCount = 8;
    event->ram = 16000;
    event->vram = 4000;
    event->screen = "640 x 480";
    event->dpi = 96;
    event->platformId = 8;
    event->language = "en";
    event->sensors = 6;
    // The top bit is set, so the expected 3221227585 also shows that the value is written as
    // unsigned; as a signed 32-bit number it would be negative.
    event->flags = 0xc0000841;
    // The quotes inside the name check that the writer escapes them.
    event->gfxName = "R \"q\"";
    event->gfxShader = 50;
    event->gfxTextures = 1;
    event->gfxRenderTextures = 1;
    event->gfxFlags = 16385;
    return event;
}

TEST(CloudServiceEvent, EachKindWritesItsMembersInOrder)
{
    AppStartEvent start;
    AppStopEvent stop;
    AppInstallEvent emptyInstall;
    AppInstallEvent install;
    install.engineVersion = "5.6.1f1";
    install.appVersion = "1.0";
    AppUpdateEvent update;
    update.appVersion = "1.1";
    AppRunningEvent idle(0, 0, 0, 0);
    // The play duration of 0 has to vanish from the text while its neighbours 80 and 5 remain.
    AppRunningEvent running(100, 80, 0, 5);
    running.localTimeOffset = -3600000;
    // Tracking is on, yet with an empty identifier neither advertising key may appear.
    DeviceInfoEvent noAds(EngineString(), 1);
    // 0x100 is nonzero as a whole but zero in its low byte, so tracking is expected to be false.
    DeviceInfoEvent ads(EngineString("ad-id"), 0x100);
    DeviceInfoEvent adsTracked(EngineString("ad-id"), 1);
    const struct
    {
        // A pointer, because events cannot be copied and the virtual WriteFields needs the actual
        // object.
        CloudServiceEvent* event;
        int32_t eventClass;
        const char* json;
    } cases[] = {
        {&start, 1, R"({"type":"appStart","ts":1700000000123})"},
        {&stop, 1, R"({"type":"appStop","ts":1700000000123})"},
        {&emptyInstall, 1, R"({"type":"appInstall","ts":1700000000123})"},
        {&install, 1, R"({"type":"appInstall","ts":1700000000123,"vanto_ver":"5.6.1f1","app_ver":"1.0"})"},
        {&update, 1, R"({"type":"appUpdate","ts":1700000000123,"app_ver":"1.1"})"},
        {&idle, 0, R"({"type":"appRunning","ts":1700000000123,"duration":0,"local_time_offset":0})"},
        {&running, 0,
         R"({"type":"appRunning","ts":1700000000123,"duration":100,"focus_duration":80,"user_duration":5,)"
         R"("local_time_offset":-3600000})"},
        {&noAds, 2, R"({"type":"deviceInfo","ts":1700000000123})"},
        {&ads, 2, R"({"type":"deviceInfo","ts":1700000000123,"adsid":"ad-id","ads_tracking":false})"},
        {&adsTracked, 2, R"({"type":"deviceInfo","ts":1700000000123,"adsid":"ad-id","ads_tracking":true})"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.json, Serialized(*c.event)) << c.event->GetName().c_str();
        EXPECT_EQ(c.eventClass, c.event->GetEventClass()) << c.event->GetName().c_str();
    }
}

TEST(CloudServiceEvent, AProtocolVersionNestsTheMembers)
{
    AppStartEvent start;
    // The same event serves both calls, with and without a prefix; serializing changes nothing in
    // it but the timestamp set by the helper.
    EXPECT_EQ(R"({"type":"analytics.appStart.v2","msg":{"ts":1700000000123}})", Serialized(start, 2, "analytics"));
    EXPECT_EQ(R"({"type":"appStart.v13","msg":{"ts":1700000000123}})", Serialized(start, 13));
    AppRunningEvent running(7, 0, 0, 0);
    EXPECT_EQ(R"({"type":"analytics.appRunning.v1","msg":{"ts":1700000000123,"duration":7,"local_time_offset":0}})",
              Serialized(running, 1, "analytics"));
}

TEST(CloudServiceEvent, DeviceInfoFullForm)
{
    std::unique_ptr<DeviceInfoEvent> plain = FixedDeviceInfo(false);
    const std::string json = Serialized(*plain);
    // The hash is spliced in from the event instead of being spelled out, so this test fixes its
    // place and decimal form, not its value.
    const std::string expected =
        R"({"type":"deviceInfo","ts":1700000000123,"os_ver":"Linux 6.1","app_ver":"2.0","engine_ver":"5.6.1f1",)"
        R"("rooted_jailbroken":false,"debug_build":true,"device_info_hash":)" +
        std::to_string(plain->deviceInfoHash) +
        R"(,"make":"iPhonePlayer","model":"x86_64","cpu":"UNKNOWN","cpu_count":8,"cpu_freq":0,"ram":16000,)"
        R"("vram":4000,"screen":"640 x 480","dpi":96,"platformid":8,"lang":"en","sensors":6,"flags":3221227585,)"
        R"("deviceid":"","app_name":"","app_install_mode":"","app_install_store":"","app_build_ver":"",)"
        R"("gfx_name":"R \"q\"","gfx_vendor":"","gfx_ver":"","gfx_driver":"","gfx_shader":50,"gfx_api":0,)"
        R"("gfx_tex":1,"gfx_rt":1,"gfx_flags":16385})";
    EXPECT_EQ(expected, json);

    std::unique_ptr<DeviceInfoEvent> vr = FixedDeviceInfo(true);
    const std::string vrJson = Serialized(*vr);
    // Looks for one stretch of the text: the VR members belong between "debug_build" and
    // "device_info_hash", and nowhere else would this match.
    EXPECT_NE(std::string::npos, vrJson.find(R"("debug_build":true,"vr_device_name":"Visor","vr_device_model":"V1",)"
                                             R"("vr_devices":["stereo","none"],"device_info_hash":)"))
        << vrJson;
    // The device name and model feed the hash, so "Visor" and "V1" have to change it.
    EXPECT_NE(plain->deviceInfoHash, vr->deviceInfoHash);
}

TEST(CloudServiceEvent, TheDeviceHashDependsOnlyOnTheFirstGroup)
{
    DeviceInfoEvent first;
    DeviceInfoEvent second;
    EXPECT_EQ(first.deviceInfoHash, second.deviceInfoHash) << "same device, same versions";
    CollectDeviceInfo(second);
    // Recomputed rather than read from the member, which would still hold the constructor's value
    // even if CollectDeviceInfo had altered the first group.
    EXPECT_EQ(first.deviceInfoHash, second.ComputeDeviceInfoHash());
    EXPECT_STREQ("iPhonePlayer", second.make.c_str());
    EXPECT_NE(0u, second.gfxTextures);
    EXPECT_TRUE(second.deviceId.empty());
    second.appVersion += "x";
    EXPECT_NE(first.deviceInfoHash, second.ComputeDeviceInfoHash());
    // The version is put back so that the debug flag is the one difference left.
    second.appVersion = first.appVersion;
    second.debugBuild = !first.debugBuild;
    EXPECT_NE(first.deviceInfoHash, second.ComputeDeviceInfoHash());

    // The texts and flags run together without separators, hashed as the block folders' checksum is.
    second.osVersion = "Linux 6";
    second.appVersion = "";
    second.engineVersion = "5.6";
    second.rootedJailbroken = true;
    second.debugBuild = false;
    second.vrDeviceName = "";
    second.vrDeviceModel = "m";
    // The pieces are "Linux 6", "", "5.6", '1' for rooted, '0' for not debug, "" and "m", which
    // join to "Linux 65.610m". A change to the seeds or the hash on one side alone makes this
    // fail.
    EXPECT_EQ(SessionHeaderChecksum(EngineString("Linux 65.610m")), second.ComputeDeviceInfoHash());
}

TEST(CloudServiceEvent, CommonHeaderKeyOrderAndOptionalMembers)
{
    CommonHeaderValues values;
    EngineString text;
    WriteCommonHeader(values, text);
    // Session id and platform id are written even at 0, while the debug flag and the optional
    // texts are absent.
    EXPECT_STREQ(R"({"appid":"","userid":"","sessionid":0,"platform":"","platformid":0,"sdk_ver":""})", text.c_str());

    values.appId = "a";
    values.userId = "u";
    // The largest 64-bit value, 2^64 - 1: it has to come out with all 20 digits, which passing
    // through a double would lose.
    values.sessionId = 18446744073709551615u;
    values.sdkVersion = "5.6";
    values.debugDevice = true;
    values.platform = "iPhonePlayer";
    values.platformId = 8;
    values.cloudUserId = "cu";
    values.cloudProjectId = "cp";
    values.organizationId = "o";
    values.localProjectId = "lp";
    values.machineId = "m";
    values.deviceId = "d";
    // Reuses the string from the first call, so the comparison also shows that old text is
    // replaced and not appended to.
    WriteCommonHeader(values, text);
    EXPECT_STREQ(R"({"appid":"a","userid":"u","sessionid":18446744073709551615,"platform":"iPhonePlayer",)"
                 R"("platformid":8,"sdk_ver":"5.6","debug_device":true,"clouduserid":"cu","cloudprojectid":"cp",)"
                 R"("organizationid":"o","localprojectid":"lp","machineid":"m","deviceid":"d"})",
                 text.c_str());
}

TEST(CloudServiceEvent, LocalTimeOffsetIsWholeSecondsWithinADay)
{
    const int64_t offset = ComputeLocalTimeOffsetMs();
    // The offset is a difference of whole seconds times 1000, so the remainder is 0 for negative
    // values too.
    EXPECT_EQ(0, offset % 1000);
    // The machine's time zone is not known here, so the test checks a generous limit of 26 hours,
    // 93600000 ms, on either side of UTC.
    EXPECT_LE(offset < 0 ? -offset : offset, 26 * 3600 * 1000);
}
} // namespace
} // namespace VantoEngine::Analytics
