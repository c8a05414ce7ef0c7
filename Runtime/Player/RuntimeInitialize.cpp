#include "Runtime/Player/RuntimeInitialize.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Resources/AssetReference.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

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
    // The collector starts on the main thread before any engine thread, so that the thread-start
    // routine can register every one of them.
    scriptrt::Initialize();
    AssetReferenceStorage::Create();
}

void RuntimeCleanup()
{
    AssetReferenceStorage::Destroy();
    GetMemoryManager().FrameMaintenance(true);
    CleanupLogHandlers();
    MemoryManager::CleanupMainThread();
}
