#pragma once

// What the engine tells VR plug-ins about the active stereo device. No VR plug-in is part of this
// program, so no device descriptor is ever registered, no device is created, and the active device
// is reported as "None".

#include <cstdint>

#include "Runtime/Platform/InterfaceRegistry.h"

// The device record as plug-ins receive it: 688 bytes, the two names first.
struct VRDeviceRecord
{
    char deviceName[64];
    char deviceModel[64];
    uint8_t pluginData[560]; // capability bytes and plug-in functions; zero when no device
};
static_assert(sizeof(VRDeviceRecord) == 688);

// The VR plug-in interface: its first function hears the active device at start-up.
struct VRPluginInterface
{
    void (*ReportActiveDevice)(const VRDeviceRecord* device);
};
inline constexpr InterfaceGUID kVRPluginInterfaceGUID = {0x3C1FEEFF22F14E65ull, 0x80CCBA4F19682DF3ull};

// "None": the name of the active device.
const char* GetActiveVRDeviceName();
// Passes the record of the active device ("None" for both names) to the VR plug-in interface when
// one is registered. Runs when the engine initialises, before any device could be created.
void ReportActiveVRDevice();
