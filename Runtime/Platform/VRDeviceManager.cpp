/*
 * Owns the process-wide VR device manager and decides which device name is current. A static
 * registrar hooks creation and destruction into the engine's global callbacks. Creation gathers
 * the enabled names and the vrmode argument, runs StartUp and then fills the player loop's frame
 * slot. From then on each frame calls FrameStep, which retries a requested load until a name
 * matches. Destruction undoes this in reverse, emptying the slot before the object goes.
 */
#include "Runtime/Platform/VRDeviceManager.h"

#include <cstring>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
// Null before creation and after destruction; create, destroy and the frame hook all test it.
VRDeviceManager* s_VRDeviceManager = nullptr;

void RegisterVRDeviceModule()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&CreateVRDeviceManager);
    callbacks.cleanup.Register(&DestroyVRDeviceManager);
}

const StaticModuleRegistrar s_VRDeviceModule(&RegisterVRDeviceModule, 0);

// The frame slot holds a plain function pointer, so this forwards to the current manager.
// FrameStep's result is not used.
void VRDeviceFrameHook()
{
    if (s_VRDeviceManager != nullptr)
        s_VRDeviceManager->FrameStep();
}

// Takes explicit lengths because a record's name need not be terminated. Only A to Z are folded,
// so "NONE" equals "none" while bytes outside that range must match exactly.
bool SameNameIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; ++i)
    {
        char x = a[i];
        char y = b[i];
        x = x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x;
        y = y >= 'A' && y <= 'Z' ? static_cast<char>(y - 'A' + 'a') : y;
        if (x != y)
            return false;
    }
    return true;
}

// Stops at the end of the array: a name that fills all 64 bytes gives 64 and does not run on into
// deviceModel.
size_t RecordNameLength(const VRDeviceRecord& record)
{
    return strnlen(record.deviceName, sizeof(record.deviceName));
}

bool RecordNamed(const VRDeviceRecord& record, const EngineString& name)
{
    return SameNameIgnoringCase(record.deviceName, RecordNameLength(record), name.c_str(), name.size());
}
} // namespace

// Order is priority, since LoadVRDevice takes the first name it can match. Duplicates and empty
// names are kept, and vrmode has no effect when no device is enabled.
std::vector<EngineString> BuildVRDeviceList(const std::vector<EngineString>& enabledDevices, const EngineString& vrmode)
{
    if (enabledDevices.empty())
        return {EngineString("None")};
    std::vector<EngineString> names;
    if (!vrmode.empty())
    {
        size_t start = 0;
        while (true)
        {
            // For "a,b" the first comma is at 1, giving "a" and a new start of 2; the next search
            // finds none, so the rest, "b", is taken and the loop ends.
            const size_t comma = vrmode.find(',', start);
            names.push_back(vrmode.substr(start, comma == EngineString::npos ? EngineString::npos : comma - start));
            if (comma == EngineString::npos)
                break;
            start = comma + 1;
        }
    }
    names.insert(names.end(), enabledDevices.begin(), enabledDevices.end());
    return names;
}

VRDeviceManager::VRDeviceManager(std::vector<EngineString> enabledDevices, EngineString vrmode)
    : m_EnabledDevices(std::move(enabledDevices)), m_VRMode(std::move(vrmode))
{
}

// Changes the vector, so pointers from an earlier FindVRDeviceDescription must not be used
// afterwards.
void VRDeviceManager::RegisterVRDeviceDescription(const VRDeviceRecord& description)
{
    bool enabled = false;
    for (const EngineString& name : m_EnabledDevices)
        enabled = enabled || RecordNamed(description, name);
    if (!enabled)
        return;
    const EngineString name(description.deviceName, RecordNameLength(description));
    for (auto it = m_Descriptions.begin(); it != m_Descriptions.end(); ++it)
    {
        if (RecordNamed(*it, name))
        {
            // Erasing invalidates the iterator, so the loop must stop here. One removal is enough,
            // because each registration leaves at most one record per name.
            m_Descriptions.erase(it);
            break;
        }
    }
    m_Descriptions.push_back(description);
}

const VRDeviceRecord* VRDeviceManager::FindVRDeviceDescription(const EngineString& name) const
{
    for (const VRDeviceRecord& record : m_Descriptions)
        if (RecordNamed(record, name))
            return &record;
    return nullptr;
}

// The built-in record passes the same filter as others, so it is dropped unless "None" is among
// the enabled devices.
void VRDeviceManager::StartUp()
{
    VRDeviceRecord none{};
    // Five bytes are the four letters and the terminator.
    std::memcpy(none.deviceName, "None", 5);
    std::memcpy(none.deviceModel, "None", 5);
    RegisterVRDeviceDescription(none);
    LoadVRDevice(BuildDeviceList(), false);
}

// Unloads first, so when no name matches the current device reads "None" and is not initialised.
// Names without a description are passed over.
void VRDeviceManager::LoadVRDevice(const std::vector<EngineString>& names, bool initialize)
{
    UnloadVRDevice();
    for (const EngineString& name : names)
    {
        const VRDeviceRecord* description = FindVRDeviceDescription(name);
        if (description == nullptr)
            continue;
        // Compares the stored spelling and not the requested one, so a request for "NONE" still
        // gets here through the built-in record.
        if (std::strncmp(description->deviceName, "None", sizeof(description->deviceName)) == 0)
        {
            m_CurrentDevice = "None";
            m_DeviceInitialized = initialize;
            // Without this, FrameStep would load again on each frame.
            m_ReloadRequested = false;
            return;
        }
        // A plug-in's device would be created here; no plug-in code is loaded in this program.
    }
}

// Leaves a pending reload request alone, which lets LoadVRDevice call this and still be retried
// later.
void VRDeviceManager::UnloadVRDevice()
{
    // No device is ever created, so there is none to shut down; the slot stays empty.
    SetIVRDevice(nullptr);
    m_CurrentDevice = "None";
    m_DeviceInitialized = false;
}

// Loads nothing itself; the next FrameStep does. A second call before then replaces the first
// request.
void VRDeviceManager::SetVRDevicesToLoad(std::vector<EngineString> names, bool activate)
{
    m_RequestedDevices = std::move(names);
    m_ReloadRequested = true;
    m_ActivationRequested = activate;
}

bool VRDeviceManager::FrameStep()
{
    // The list is passed by reference, so loading must not modify m_RequestedDevices. Unlike
    // StartUp, this path marks the device as initialised.
    if (m_ReloadRequested)
        LoadVRDevice(m_RequestedDevices, true);
    // Activation waits for a device that reports active; there is none.
    return false;
}

VRDeviceManager* GetVRDeviceManager()
{
    return s_VRDeviceManager;
}

// A repeated call keeps the existing manager. Without build settings the enabled list is empty,
// which leaves no description registered and the current device at "None".
void CreateVRDeviceManager()
{
    if (s_VRDeviceManager != nullptr)
        return;
    const BuildSettings* settings = GetBuildSettingsPtr();
    std::vector<EngineString> enabled;
    if (settings != nullptr)
        enabled.assign(settings->enabledVRDevices.begin(), settings->enabledVRDevices.end());
    const EngineString vrmode =
        HasCommandLineArgument("vrmode") ? GetFirstValueForCommandLineArgument("vrmode") : EngineString();
    s_VRDeviceManager = VANTO_NEW(VRDeviceManager, kMemManager)(std::move(enabled), vrmode);
    s_VRDeviceManager->StartUp();
    GetPlayerLoopSlots().frame[kVRDeviceUpdate] = &VRDeviceFrameHook;
}

// The manager must be deleted with the same memory label it was allocated with. Calling this with
// no manager does nothing.
void DestroyVRDeviceManager()
{
    if (s_VRDeviceManager == nullptr)
        return;
    s_VRDeviceManager->UnloadVRDevice();
    // Emptied before the delete so that the player loop holds no hook for a manager that is gone.
    GetPlayerLoopSlots().frame[kVRDeviceUpdate] = nullptr;
    VantoDelete(s_VRDeviceManager, kMemManager);
    s_VRDeviceManager = nullptr;
}
