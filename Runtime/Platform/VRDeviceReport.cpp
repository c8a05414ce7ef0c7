/*
 * Tells a registered VR plug-in at engine initialisation that the active device is "None", and
 * does nothing when the registry, the interface or its function is absent.
 */
#include "Runtime/Platform/VRDeviceReport.h"

#include <cstring>

#include "Runtime/Core/Init/InitCleanup.h"

namespace
{
constexpr const char* kNoVRDevice = "None";

const InitCleanupRegistrar s_ReportActiveVRDevice([](void*) { ReportActiveVRDevice(); }, nullptr, 0);
} // namespace

const char* GetActiveVRDeviceName()
{
    return kNoVRDevice;
}

void ReportActiveVRDevice()
{
    InterfaceRegistry* registry = GetInterfaceRegistry();
    if (registry == nullptr)
        return;
    auto* plugin = static_cast<VRPluginInterface*>(registry->FindInterface(&kVRPluginInterfaceGUID));
    if (plugin == nullptr || plugin->ReportActiveDevice == nullptr)
        return;
    // Zeroed first, and the copies leave out the last byte, so both names end in a terminator.
    VRDeviceRecord record = {};
    std::strncpy(record.deviceName, kNoVRDevice, sizeof(record.deviceName) - 1);
    std::strncpy(record.deviceModel, kNoVRDevice, sizeof(record.deviceModel) - 1);
    plugin->ReportActiveDevice(&record);
}
