/*
 * Keeps the latest "prefs" section of the configuration as typed entries. Register hooks OnSection
 * into the listeners, which then call it with the parsed document; it rebuilds the map under the
 * lock and afterwards calls the notify function. Readers get the entries through GetEntries, which
 * takes the same lock.
 */
#include "Runtime/Analytics/RemoteSettingsStore.h"

#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONRead.h"

namespace VantoEngine::Analytics
{
void NotifyRemoteSettingsUpdated()
{
    const ScriptingMethod method =
        FindScriptingMethodInAssembly("VantoEngine.dll", "VantoEngine", "RemoteSettings", "CallOnUpdate");
    if (method.IsNull())
        return;
    ScriptingObject* exception = nullptr;
    ScriptingInvocation(method).Invoke(&exception);
}

void RemoteSettingsStore::Register(ConfigSectionListeners& listeners)
{
    if (m_Registered)
        return;
    listeners.Add("prefs", &RemoteSettingsStore::OnSection, this);
    m_Registered = true;
}

void RemoteSettingsStore::Unregister(ConfigSectionListeners& listeners)
{
    if (!m_Registered)
        return;
    listeners.Remove("prefs", &RemoteSettingsStore::OnSection, this);
    m_Registered = false;
}

std::map<std::string, RemoteSetting> RemoteSettingsStore::GetEntries()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The copy is made while the lock is held, so a section arriving later cannot change the
    // caller's map.
    return m_Entries;
}

void RemoteSettingsStore::OnSection(void* self, JSONRead& document)
{
    RemoteSettingsStore& store = *static_cast<RemoteSettingsStore*>(self);
    const JSONValue* prefs = document.HasNode("prefs");
    // Leaving before the clear keeps the old entries and sends no notification when the section is
    // absent or not an object.
    if (prefs == nullptr || !prefs->IsObject())
        return;
    {
        std::lock_guard<std::mutex> lock(store.m_Lock);
        store.m_Entries.clear();
        for (auto member = prefs->MemberBegin(); member != prefs->MemberEnd(); ++member)
        {
            const JSONValue& value = member->value;
            RemoteSetting setting;
            // Integers are tested first because they also count as numbers: 1 becomes kInt, while
            // 4294967296 does not fit 32 bits and falls through to kFloat.
            if (value.IsInt())
            {
                setting.kind = RemoteSetting::kInt;
                setting.intValue = value.GetInt();
            }
            else if (value.IsNumber())
            {
                // Whole numbers beyond 32 bits too: kept as floating-point.
                setting.kind = RemoteSetting::kFloat;
                setting.floatValue = value.GetDouble();
            }
            else if (value.IsBool())
            {
                setting.kind = RemoteSetting::kBool;
                setting.boolValue = value.IsTrue();
            }
            else if (value.IsString())
            {
                setting.kind = RemoteSetting::kString;
                setting.text.assign(value.GetString(), value.GetStringLength());
            }
            else
            {
                continue; // null, arrays and objects give no entry
            }
            // The first of duplicate names wins.
            store.m_Entries.emplace(std::string(member->name.GetString(), member->name.GetStringLength()),
                                    std::move(setting));
        }
    }
    // Runs after the lock's scope has closed: a callback that calls GetEntries would otherwise
    // lock the same non-recursive mutex twice on one thread.
    if (store.m_Notify != nullptr)
        store.m_Notify();
}
} // namespace VantoEngine::Analytics
