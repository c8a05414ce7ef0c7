#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceMetal;
struct RenderSurfaceBase;

// The shell's blit of an off-screen texture onto the drawable. Prepare compiles the blit programs and the
// quad on first use and keeps one pipeline per target pixel format; true when the vertex function exists.
bool PrepareFinalBlit(RenderSurfaceBase* target);
// Ends the open pass and draws the source texture (by identifier) over the prepared target in a pass of
// its own; the next encoding operation opens a new pass on the current setup.
void DrawFinalBlit(GfxDeviceMetal& device, TextureID source);
// Released with the device.
void ReleaseFinalBlitResources();
