#pragma once

#include <cstdint>

#include "Runtime/Core/Callbacks/CallbackArray.h"

// Native plug-ins hear of the graphics device through two audiences: the device-event callbacks
// registered through the plug-in interface, and a table of natively linked plug-ins. No plug-in is
// linked into this program, so the table is always empty.

enum GfxDeviceEventType : int
{
    kGfxDeviceEventInitialize = 0,
    kGfxDeviceEventShutdown = 1,
};

// One natively linked plug-in; any entry point may be absent.
struct NativePluginRecord
{
    void* plugin;
    void (*setGraphicsDevice)(void* device, int renderer, int eventType);
    void (*renderEvent)(int eventId);
    int32_t (*getAudioEffectDefinitions)(void*** definitions);
    void* reserved[2];
};

// The device-event callbacks, called with the event type in registration order.
using PluginDeviceEventCallbacks = CallbackArray<int>;
PluginDeviceEventCallbacks& GetPluginDeviceEventCallbacks();

// Told by the back ends when their device starts (event 0) and shuts down (event 1); an initialise
// event makes `renderer` the current one. Every device-event callback, then every linked plug-in's
// device-event entry point, hears of it.
void PluginsSetGraphicsDevice(void* device, int renderer, int eventType);
// The renderer of the device last initialised (0 before any); the plug-in interface answers it.
int GetCurrentPluginRenderer();
// Runs a plug-in's render event on the thread executing the device's commands, bracketed by the real
// device's plug-in event hooks; nothing without a device.
void PluginsIssueRenderEvent(int eventId);

int GetNativePluginCount();
// The number of audio-effect definitions the plug-in at `index` offers, written to `definitions`;
// 0 (and `definitions` untouched) for an index beyond the table or a plug-in without effects.
int64_t GetNativePluginAudioEffects(int index, void*** definitions);
