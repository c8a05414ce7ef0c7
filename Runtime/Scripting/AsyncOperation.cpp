#include "Runtime/Scripting/AsyncOperation.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"

void AsyncOperation::SetDeferredObjectCallback(DeferredCallback callback, Object* object, void* userData,
                                               DeferredCleanup cleanup)
{
    m_Callback = callback;
    m_WaitingInstanceID = object != nullptr ? object->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

// Disarmed before the call: the resumed coroutine may stop itself, which cleans up an armed wait.
void AsyncOperation::InvokeDeferredObjectCallback()
{
    const DeferredCallback callback = m_Callback;
    if (callback == nullptr)
        return;
    void* userData = m_UserData;
    const DeferredCleanup cleanup = m_Cleanup;
    m_Callback = nullptr;
    if (Object* object = PPtr<Object>(m_WaitingInstanceID).Resolve())
        callback(object, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CleanupDeferredObjectCallback()
{
    if (m_Callback == nullptr)
        return;
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Callback = nullptr;
}
