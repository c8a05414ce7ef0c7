/*
 * Holds a single handler that receives frame rate changes synchronously; installing another, or
 * null, replaces it.
 */
#include "Runtime/Platform/FrameRateNotification.h"

namespace
{
FrameRateChangeHandler s_Handler = nullptr;
}

void SetFrameRateChangeHandler(FrameRateChangeHandler handler)
{
    s_Handler = handler;
}

void NotifyFrameRateChange(int framesPerSecond)
{
    if (s_Handler != nullptr)
        s_Handler(framesPerSecond);
}
