#pragma once

// The remote settings: the values of the configuration's "prefs" section, typed, and the scripting
// notification that new ones were applied. Scripts are only told; reading values by key is not offered.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "Runtime/Analytics/ConfigSectionListeners.h"

namespace VantoEngine::Analytics
{
struct RemoteSetting
{
    enum Kind : int32_t
    {
        kInt = 0,
        kFloat = 1,
        kBool = 2,
        kString = 3,
    };
    Kind kind = kInt;
    int32_t intValue = 0;
    double floatValue = 0.0;
    bool boolValue = false;
    std::string text;
};

// Calls the scripting side's RemoteSettings.CallOnUpdate; nothing when the class is not loaded.
void NotifyRemoteSettingsUpdated();

class RemoteSettingsStore
{
public:
    using Notify = void (*)();
    explicit RemoteSettingsStore(Notify notify = &NotifyRemoteSettingsUpdated) : m_Notify(notify) {}

    // Each does nothing when already in the wanted state.
    void Register(ConfigSectionListeners& listeners);
    void Unregister(ConfigSectionListeners& listeners);

    std::map<std::string, RemoteSetting> GetEntries();

private:
    static void OnSection(void* self, JSONRead& document);

    Notify m_Notify;
    std::mutex m_Lock;
    std::map<std::string, RemoteSetting> m_Entries;
    bool m_Registered = false;
};
} // namespace VantoEngine::Analytics
