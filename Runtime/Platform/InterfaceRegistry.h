#pragma once

#include <cstdint>

// Modules and native plug-ins find each other's function tables by a 128-bit identifier.
struct InterfaceGUID
{
    uint64_t high;
    uint64_t low;
};

// Handed out as a table of two functions, stable for the life of the process.
struct InterfaceRegistry
{
    // Null when nothing is registered under exactly that identifier.
    void* (*FindInterface)(const InterfaceGUID* identifier);
    // The first registration of an identifier wins; later ones are ignored.
    void (*AddInterface)(const InterfaceGUID* identifier, void* table);
};

InterfaceRegistry* GetInterfaceRegistry();

// The graphics device's table, registered under kGraphicsInterfaceGUID.
using DeviceEventCallback = void (*)(int eventKind);
struct GraphicsInterface
{
    uint32_t (*GetRendererKind)();
    void (*AddDeviceEventCallback)(DeviceEventCallback callback);
    void (*RemoveDeviceEventCallback)(DeviceEventCallback callback);
};
inline constexpr InterfaceGUID kGraphicsInterfaceGUID = {0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull};

enum DeviceEventKind : int
{
    kDeviceEventInitialize = 0,
    kDeviceEventShutdown = 1,
};

// Called by the graphics device: the kind is stored first at initialisation, then every registered
// callback hears the event.
void SendDeviceEvent(int eventKind, uint32_t rendererKind);
