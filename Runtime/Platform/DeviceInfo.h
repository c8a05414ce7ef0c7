#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// What the engine asks about the device and its system. Each value is asked of the platform on
// first use and kept for the life of the process (unless stated otherwise); returned texts stay
// valid until ClearDeviceInfoCache. Main thread.

// The advertising identifier; it is asked again on every call and replaced when it changed (the
// previous text is released). Null when there is no advertising service and none was ever read.
const char* GetAdvertisingIdentifier();
// False without an advertising service.
bool IsAdvertisingTrackingEnabled();
// Fills the identifier (empty text when there is none) and the tracking flag; always true.
bool RequestAdvertisingIdentifier(EngineString& identifier, bool& trackingEnabled);

// The vendor identifier (an application-scoped UUID), or null; kept once read.
const char* ReadVendorIdentifier();
const char* GetVendorIdentifierCached();

// Null when the system does not tell.
const char* GetDeviceName();
const char* GetSystemName();
const char* GetSystemVersion();
// "<system name> <system version>".
EngineString GetOperatingSystemString();
// The hardware model name, for example "iPhone7,2"; a generic model on Linux ("x86_64").
const char* GetHardwareModel();
// The processor architecture's name, or "UNKNOWN".
EngineString GetProcessorTypeString();
int GetProcessorCount();
// Not available on this platform: 0.
int GetProcessorFrequencyMHz();
uint32_t GetPhysicalMemoryMB();
// A quarter of the physical memory rounded up to a power of two.
uint32_t GetVideoMemoryMB();
// The first preferred language, for example "en" or "zh-Hans", or null; while the user has no
// preferred language nothing is kept and the next call asks again.
const char* GetSystemLanguageCode();
// The engine's device generation for the hardware model; 0 for a model it does not know.
int GetDeviceGeneration();
bool IsIPadProDevice();
// Dots per inch of the device's screen; 0 when the device generation does not tell.
float GetScreenDPI();

// The rules behind GetDeviceGeneration and GetScreenDPI (GetVideoMemoryMB's is in GraphicsCaps.h).
int GetDeviceGenerationForModel(const char* hardwareModel);
float GetScreenDPIForGeneration(int generation);

// Drops every kept value, so that the next calls ask the platform again.
void ClearDeviceInfoCache();
