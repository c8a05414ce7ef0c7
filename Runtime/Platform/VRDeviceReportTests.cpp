/*
 * Registers a fake plug-in interface and checks that one report reaches it with "None" as both
 * names.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Platform/VRDeviceReport.h"

namespace
{
std::string g_VRReportedName;
std::string g_VRReportedModel;
int g_VRReports = 0;

void RecordVRDevice(const VRDeviceRecord* device)
{
    g_VRReportedName = device->deviceName;
    g_VRReportedModel = device->deviceModel;
    ++g_VRReports;
}

// Has static lifetime because the registry goes on pointing to it after the test ends.
VRPluginInterface g_VRPlugin = {&RecordVRDevice};

TEST(VRDeviceReport, PluginsHearThatNoDeviceIsActive)
{
    EXPECT_STREQ(GetActiveVRDeviceName(), "None");
    EXPECT_EQ(GetIVRDevice(), nullptr);

    // Later registrations of the identifier are ignored, so a repeated run keeps this one.
    GetInterfaceRegistry()->AddInterface(&kVRPluginInterfaceGUID, &g_VRPlugin);
    // Cleared here so that a repeated run again counts exactly one report.
    g_VRReports = 0;
    ReportActiveVRDevice();
    EXPECT_EQ(g_VRReports, 1);
    EXPECT_EQ(g_VRReportedName, "None");
    EXPECT_EQ(g_VRReportedModel, "None");
}
} // namespace
