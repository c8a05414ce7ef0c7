#pragma once

// Which VR device the player loads: the build's enabled devices, with the "-vrmode a,b" names put in
// front, matched against the descriptions device plug-ins registered. No plug-in is part of this
// program and none is loaded, so only the built-in "None" description can be chosen: the device slot
// stays empty and the current device reads "None".

#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Platform/VRDeviceReport.h"

// The enabled devices, or ["None"] when there are none; otherwise the comma-separated names of a
// non-empty vrmode value first.
std::vector<EngineString> BuildVRDeviceList(const std::vector<EngineString>& enabledDevices,
                                            const EngineString& vrmode);

class VRDeviceManager
{
public:
    explicit VRDeviceManager(std::vector<EngineString> enabledDevices, EngineString vrmode = EngineString());

    // Kept only when its name is an enabled device (ASCII case ignored); a description of the same name
    // is replaced and the new one goes to the end.
    void RegisterVRDeviceDescription(const VRDeviceRecord& description);
    // The first description of that name, ASCII case ignored; null when none.
    const VRDeviceRecord* FindVRDeviceDescription(const EngineString& name) const;
    const std::vector<VRDeviceRecord>& GetDescriptions() const { return m_Descriptions; }

    std::vector<EngineString> BuildDeviceList() const { return BuildVRDeviceList(m_EnabledDevices, m_VRMode); }
    // Offers the built-in "None" description, then loads the list without initialising.
    void StartUp();
    // The first name with a description wins. "None" loads no device; a plug-in's device is never
    // created here. With no name left the reload stays requested.
    void LoadVRDevice(const std::vector<EngineString>& names, bool initialize);
    void UnloadVRDevice();
    void SetVRDevicesToLoad(std::vector<EngineString> names, bool activate);
    // The frame step: a requested reload is tried again. False: no device answers.
    bool FrameStep();

    const EngineString& GetCurrentDeviceName() const { return m_CurrentDevice; }
    bool IsDeviceInitialized() const { return m_DeviceInitialized; }
    bool IsReloadRequested() const { return m_ReloadRequested; }

private:
    std::vector<EngineString> m_EnabledDevices;
    EngineString m_VRMode;
    std::vector<VRDeviceRecord> m_Descriptions;
    bool m_ReloadRequested = false;
    bool m_ActivationRequested = false;
    std::vector<EngineString> m_RequestedDevices;
    EngineString m_CurrentDevice{"None"};
    bool m_DeviceInitialized = false;
};

// Made at the engine's start-up from the build settings and the command line, gone at its clean-up.
VRDeviceManager* GetVRDeviceManager();
void CreateVRDeviceManager();
void DestroyVRDeviceManager();
