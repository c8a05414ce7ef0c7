/*
 * Forwards display size and count queries to handlers kept in one file-wide struct, with a
 * fallback for each handler left null. The handlers are tested one by one, so a struct that sets
 * only some of them is valid.
 */
#include "Runtime/Platform/DisplayExtents.h"

#include "Runtime/Platform/ScreenManager.h"

namespace
{
DisplayExtentsHandlers s_DisplayExtentsHandlers;

void ScreenManagerExtents(int32_t* width, int32_t* height)
{
    // Fetched on each query, so a screen manager that appears later is picked up.
    const ScreenManager* screen = GetScreenManagerPtr();
    *width = screen != nullptr ? screen->GetWidth() : 0;
    *height = screen != nullptr ? screen->GetHeight() : 0;
}
} // namespace

void SetDisplayExtentsHandlers(const DisplayExtentsHandlers& handlers)
{
    // Replaces all three handlers at once; a default-constructed struct brings the fallbacks back.
    s_DisplayExtentsHandlers = handlers;
}

void DisplaySystemExtents(void* nativeDisplay, int32_t* width, int32_t* height)
{
    if (s_DisplayExtentsHandlers.systemExtents != nullptr)
        s_DisplayExtentsHandlers.systemExtents(nativeDisplay, width, height);
    else
        ScreenManagerExtents(width, height);
}

void DisplayRenderingExtents(void* nativeDisplay, int32_t* width, int32_t* height)
{
    if (s_DisplayExtentsHandlers.renderingExtents != nullptr)
        s_DisplayExtentsHandlers.renderingExtents(nativeDisplay, width, height);
    else
        ScreenManagerExtents(width, height);
}

int32_t GetDisplayCount()
{
    return s_DisplayExtentsHandlers.displayCount != nullptr ? s_DisplayExtentsHandlers.displayCount() : 1;
}
