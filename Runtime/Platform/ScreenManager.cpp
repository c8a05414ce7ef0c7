#include "Runtime/Platform/ScreenManager.h"

namespace
{
ScreenManager* s_ScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

void SetScreenManager(ScreenManager* screenManager)
{
    s_ScreenManager = screenManager;
}
