#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"

// The engine side of the shell's display surfaces: engine render surfaces over the shell's GL objects,
// their reset and destruction, the copy of an off-screen rendering into the display, the surface
// parameters the engine's settings ask for, and the screenshot served just before presenting. Main
// thread; the OpenGL ES device must exist for every function that makes or uses a surface.

using DisplaySurfaceDesc = ShellSurfaceDesc;

bool IsScreenshotCapturePending();
void CaptureScreenshotNow();
bool GetDisableDepthAndStencilBuffers();
// The current quality level's anti-aliasing (when the quality settings exist) in place of the request,
// clamped to 0..4.
int GetMainDisplaySampleCount(int requested);
bool IsMainDisplaySRGB();

// A surface over a shell GL object: a texture (isTexture) or a renderbuffer, of the GL internal format.
// An existing surface is refreshed in place. Null without an OpenGL ES device.
RenderSurfaceBase* CreateRenderSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t glName, bool isTexture,
                                           uint32_t internalFormat, const DisplaySurfaceDesc& desc);
// Without a surface: a new storage-less one; with one: reset to an empty surface of the descriptor.
RenderSurfaceBase* CreateOrResetDummySurface(RenderSurfaceBase* surface, bool color, const DisplaySurfaceDesc& desc);
// The shell keeps its GL objects: only the engine's record goes.
void DestroyRenderSurface(RenderSurfaceBase* surface);
// The engine renders into `framebuffer` (a shell object) when the pair is its target.
void RegisterFramebufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// The pair becomes the engine's back buffer, and the screen manager learns its size.
void ApplyMainSurfaceToEngine(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Cameras drawing into either surface lose their target. Waits for the GPU first.
void DetachCamerasFromSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void SetRenderTargetToSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Draws the source (a texture surface) over the whole system buffers, linearly filtered.
void CopyRenderSurfaceToDisplay(RenderSurfaceBase* source, RenderSurfaceBase* systemColor,
                                RenderSurfaceBase* systemDepth);
// The copy's blitter, the shell's own: a new rendering context starts without one (its GL objects were the
// old context's); the device's destruction releases its GL objects.
const BlitProgramGLES& GetDisplayBlitter();
void ResetDisplayBlitter();
void ReleaseDisplayBlitter();

// GL work of the shell done through the device's state shadow: target 0 draw, 1 read.
// False (nothing bound) without an OpenGL ES device.
bool BindFramebufferGLES(int target, uint32_t framebuffer);
// The shell changed GL bindings or the current context: the device binds its target again before it
// next draws.
void NotifyCurrentContextGLES();
// Whether the current context lists the extension.
bool HasGLExtension(const char* name);
