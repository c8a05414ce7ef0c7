/*
 * Keeps two independent, fixed-size lists of plain functions and runs each in registration order
 * when asked. Registering or unregistering a pair touches both lists, and a null on either side
 * leaves that list as it was. The lists are file-wide state without a lock, so all calls belong on
 * one thread.
 */
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"

#include <cstdint>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
// The same function may ask to be registered on every rebuild; each list keeps it once, in its
// first place.
class ReloadList
{
public:
    static constexpr uint32_t kCapacity = 64;

    void Add(ScriptingReloadCallback callback)
    {
        if (callback == nullptr)
            return;
        // Looked up before the capacity test, so registering a known function again in a full list
        // is silent and logs no error.
        for (uint32_t i = 0; i < m_Count; ++i)
            if (m_Callbacks[i] == callback)
                return;
        if (m_Count == kCapacity)
        {
            ErrorString("Callback registration failed. Increase kMaxCallback.");
            return;
        }
        m_Callbacks[m_Count++] = callback;
    }
    void Remove(ScriptingReloadCallback callback)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Callbacks[i] != callback)
                continue;
            // Closes the gap by shifting, which keeps the call order: removing B from A, B, C
            // leaves A, C with a count of 2.
            for (uint32_t j = i + 1; j < m_Count; ++j)
                m_Callbacks[j - 1] = m_Callbacks[j];
            m_Callbacks[--m_Count] = nullptr;
            return;
        }
    }
    void Invoke() const
    {
        // The count is read again on every pass, so a function appended by a running callback is
        // called in the same run.
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Callbacks[i]();
    }

private:
    ScriptingReloadCallback m_Callbacks[kCapacity] = {};
    uint32_t m_Count = 0;
};

ReloadList s_AfterLoad;
ReloadList s_BeforeUnload;
} // namespace

void RegisterScriptingReloadCallbacks(ScriptingReloadCallback afterLoad, ScriptingReloadCallback beforeUnload)
{
    s_AfterLoad.Add(afterLoad);
    s_BeforeUnload.Add(beforeUnload);
}

void UnregisterScriptingReloadCallbacks(ScriptingReloadCallback afterLoad, ScriptingReloadCallback beforeUnload)
{
    s_AfterLoad.Remove(afterLoad);
    s_BeforeUnload.Remove(beforeUnload);
}

void InvokeScriptingAfterLoadCallbacks()
{
    s_AfterLoad.Invoke();
}

void InvokeScriptingBeforeUnloadCallbacks()
{
    s_BeforeUnload.Invoke();
}
