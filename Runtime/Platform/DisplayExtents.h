#pragma once

#include <cstdint>

// The displays and the sizes of their surfaces, answered by the shell's display manager, which
// installs its handlers at start-up. Without them there is one display, whose size is the screen
// manager's (0 x 0 before there is a screen manager).
struct DisplayExtentsHandlers
{
    void (*systemExtents)(void* nativeDisplay, int32_t* width, int32_t* height) = nullptr;
    void (*renderingExtents)(void* nativeDisplay, int32_t* width, int32_t* height) = nullptr;
    int32_t (*displayCount)() = nullptr;
};
void SetDisplayExtentsHandlers(const DisplayExtentsHandlers& handlers);

void DisplaySystemExtents(void* nativeDisplay, int32_t* width, int32_t* height);
void DisplayRenderingExtents(void* nativeDisplay, int32_t* width, int32_t* height);
// The number of connected displays.
int32_t GetDisplayCount();
