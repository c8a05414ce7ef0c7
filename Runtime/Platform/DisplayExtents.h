#pragma once

#include <cstdint>

// The sizes of a display's surface, answered by the shell's display manager, which installs its
// handlers at start-up. Without them the screen manager's size stands for the one display (0 x 0
// before there is a screen manager).
struct DisplayExtentsHandlers
{
    void (*systemExtents)(void* nativeDisplay, int32_t* width, int32_t* height) = nullptr;
    void (*renderingExtents)(void* nativeDisplay, int32_t* width, int32_t* height) = nullptr;
};
void SetDisplayExtentsHandlers(const DisplayExtentsHandlers& handlers);

void DisplaySystemExtents(void* nativeDisplay, int32_t* width, int32_t* height);
void DisplayRenderingExtents(void* nativeDisplay, int32_t* width, int32_t* height);
