/*
 * Returns at once on the main thread; elsewhere it logs the caller's signature first, because the
 * assert text names just the failed condition.
 */
#include "Runtime/Audio/sound/SoundMainThread.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/ThreadId.h"

void CheckSoundMainThread(const char* signature)
{
    if (CurrentThread::IsMainThread())
        return;
    ErrorString(Format("Function %s may only be called from main thread!", signature).c_str());
    AssertFailed("CurrentThread::IsMainThread()", __FILE__, __LINE__);
}
