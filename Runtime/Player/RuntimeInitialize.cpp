#include "Runtime/Player/RuntimeInitialize.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadId.h"

namespace
{
bool s_RuntimeInitialized = false;
}

void RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return;
    s_RuntimeInitialized = true;
    CurrentThread::SetMainThreadID(CurrentThread::GetID());
    MemoryManager::InitializeMainThread();
}

void RuntimeCleanup()
{
    GetMemoryManager().FrameMaintenance(true);
    CleanupLogHandlers();
    MemoryManager::CleanupMainThread();
}
