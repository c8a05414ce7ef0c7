/*
 * Relays device events to plug-ins and remembers which renderer was last initialised. Device
 * events go to the registered callbacks and then to the linked table; render events go to the
 * table alone and need a device to exist.
 */
#include "Runtime/GfxDevice/NativePluginCallbacks.h"

#include <span>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Constant initialisation makes the list usable by static constructors in other files, whatever
// order they run in.
constinit PluginDeviceEventCallbacks s_PluginDeviceEventCallbacks;
constinit int s_CurrentPluginRenderer = 0;

// No plug-in is linked natively into this program.
constexpr std::span<const NativePluginRecord> kNativePlugins;
} // namespace

PluginDeviceEventCallbacks& GetPluginDeviceEventCallbacks()
{
    return s_PluginDeviceEventCallbacks;
}

void PluginsSetGraphicsDevice(void* device, int renderer, int eventType)
{
    // Stored before the callbacks run, so a callback that asks for the current renderer already
    // gets the new one.
    if (eventType == kGfxDeviceEventInitialize)
        s_CurrentPluginRenderer = renderer;
    s_PluginDeviceEventCallbacks.Invoke(eventType);
    for (const NativePluginRecord& plugin : kNativePlugins)
    {
        if (plugin.setGraphicsDevice != nullptr)
            plugin.setGraphicsDevice(device, renderer, eventType);
    }
}

int GetCurrentPluginRenderer()
{
    return s_CurrentPluginRenderer;
}

void PluginsIssueRenderEvent(int eventId)
{
    if (!IsGfxDeviceCreated())
        return;
    for (const NativePluginRecord& plugin : kNativePlugins)
    {
        if (plugin.renderEvent == nullptr)
            continue;
        GfxDevice& device = GetRealGfxDevice();
        device.BeforePluginEvent();
        plugin.renderEvent(eventId);
        device.AfterPluginEvent();
    }
}

int GetNativePluginCount()
{
    return static_cast<int>(kNativePlugins.size());
}

int64_t GetNativePluginAudioEffects(int index, void*** definitions)
{
    // The sign is tested first because a negative index would turn into a huge number in the cast.
    if (index < 0 || static_cast<size_t>(index) >= kNativePlugins.size())
        return 0;
    const NativePluginRecord& plugin = kNativePlugins[static_cast<size_t>(index)];
    if (plugin.getAudioEffectDefinitions == nullptr)
        return 0;
    return plugin.getAudioEffectDefinitions(definitions);
}
