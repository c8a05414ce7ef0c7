/*
 * Keeps one callback for an object and spends it once, either by invoking it or by cleaning up; a
 * null m_Callback means nothing is pending.
 */
#include "Runtime/Player/AsyncOperation.h"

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

void AsyncOperation::InvokeDeferredObjectCallback()
{
    if (m_Callback == nullptr)
        return;
    // The object is looked up again by ID, so one that no longer resolves skips the callback, but
    // the user data is still cleaned up.
    if (Object* object = PPtr<Object>(m_WaitingInstanceID).Resolve())
        m_Callback(object, m_UserData);
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Callback = nullptr;
}

void AsyncOperation::CleanupDeferredObjectCallback()
{
    if (m_Callback == nullptr)
        return;
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Callback = nullptr;
}
