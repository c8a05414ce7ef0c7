/*
 * Keeps one process-wide map from 128-bit identifiers to function tables and gives out two
 * functions that read and extend it. The map exists between a pair of init and cleanup callbacks,
 * and a second registrar enters the graphics table into it. Device events come in through
 * SendDeviceEvent, which reaches the callbacks added through that graphics table.
 */
#include "Runtime/Platform/InterfaceRegistry.h"

#include <map>
#include <utility>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Before the device first initialises it answers this kind.
constexpr uint32_t kRendererKindBeforeDevice = 4;

struct GUIDLess
{
    bool operator()(const InterfaceGUID& a, const InterfaceGUID& b) const
    {
        // The low half decides only when the high halves tie, so {1, 9} sorts before {2, 0}, and
        // the map treats two identifiers as the same only if both halves match.
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};

using InterfaceMap =
    std::map<InterfaceGUID, void*, GUIDLess, stl_allocator<std::pair<const InterfaceGUID, void*>, kMemPermanent>>;

InterfaceMap* s_Interfaces = nullptr;
uint32_t s_RendererKind = kRendererKindBeforeDevice;
CallbackArray<int> s_DeviceEventCallbacks;

void* FindInterface(const InterfaceGUID* identifier)
{
    if (s_Interfaces == nullptr || identifier == nullptr)
        return nullptr;
    const auto found = s_Interfaces->find(*identifier);
    return found != s_Interfaces->end() ? found->second : nullptr;
}

void AddInterface(const InterfaceGUID* identifier, void* table)
{
    if (s_Interfaces != nullptr && identifier != nullptr)
        s_Interfaces->emplace(*identifier, table);
}

InterfaceRegistry s_Registry = {&FindInterface, &AddInterface};

uint32_t GetRendererKind()
{
    return s_RendererKind;
}

void AddDeviceEventCallback(DeviceEventCallback callback)
{
    s_DeviceEventCallbacks.Register(callback);
}

void RemoveDeviceEventCallback(DeviceEventCallback callback)
{
    s_DeviceEventCallbacks.Unregister(callback);
}

GraphicsInterface s_GraphicsInterface = {&GetRendererKind, &AddDeviceEventCallback, &RemoveDeviceEventCallback};

void CreateRegistry(void*)
{
    s_Interfaces = VANTO_NEW(InterfaceMap, kMemPermanent)();
}

void DestroyRegistry(void*)
{
    VantoDelete(s_Interfaces, kMemPermanent);
    // Lookups after cleanup then return null instead of reading the deleted map.
    s_Interfaces = nullptr;
}

void RegisterGraphicsInterface(void*)
{
    AddInterface(&kGraphicsInterfaceGUID, &s_GraphicsInterface);
}

// The map has to exist before the graphics table is added, because AddInterface silently drops an
// entry while s_Interfaces is null; hence -1 here and 0 below.
const InitCleanupRegistrar s_RegistryRegistrar(&CreateRegistry, &DestroyRegistry, -1);
const InitCleanupRegistrar s_GraphicsRegistrar(&RegisterGraphicsInterface, nullptr, 0);
} // namespace

InterfaceRegistry* GetInterfaceRegistry()
{
    return &s_Registry;
}

void SendDeviceEvent(int eventKind, uint32_t rendererKind)
{
    // Other events leave the stored kind alone: after an initialise with 8, a shutdown still
    // reports 8.
    if (eventKind == kDeviceEventInitialize)
        s_RendererKind = rendererKind;
    s_DeviceEventCallbacks.Invoke(eventKind);
}
