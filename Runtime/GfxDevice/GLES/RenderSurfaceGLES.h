#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLESIncludes.h"
#include "Runtime/GfxDevice/RenderSurface.h"

// Creation flags of render surfaces that the GLES back end reads.
enum RenderSurfaceFlagsGLES : uint32_t
{
    kSurfaceMipmaps = 1u << 1,
    kSurfaceSRGB = 1u << 2,
    kSurfaceDepthCompare = 1u << 3,
    kSurfaceNoStorage = 1u << 6,
    kSurfaceAutoMipmaps = 1u << 7,
    kSurfaceExternalStorage = 1u << 10,
};

// Load action "contents not needed" and store action "discard".
constexpr uint8_t kSurfaceLoadDontCare = 2;
constexpr uint8_t kSurfaceStoreDiscard = 1;

// The record of a render surface on the GLES device: the common head, then the GL storage.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    int32_t* sharedCount; // holders of the storage (clones share it); allocated with the device label
    GLuint buffer;        // colour or depth renderbuffer, 0 when the surface has a texture
    int32_t formatIndex;  // row of the GL format table
    GLuint stencilBuffer; // separate stencil renderbuffer, 0 when none
};
static_assert(sizeof(RenderSurfaceGLES) == 56);

inline RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}

inline bool HasStorage(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfaceNoStorage) == 0;
}

class FrameBufferGLES;
class GfxDeviceGLES;
class ImageReference;

// How the shell describes a buffer of its drawing surface.
struct ShellSurfaceDesc
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1; // 1 when not multisampled
    bool backBuffer = false;
};

// Surfaces over the shell's own GL objects (its drawing surface's buffers); the shell keeps the objects.
// A storage-less surface of the descriptor, in place.
void InitShellSurface(RenderSurfaceGLES& surface, bool color, const ShellSurfaceDesc& desc);
// A new storage-less surface of the device.
RenderSurfaceGLES* CreateShellSurface(GfxDeviceGLES& device, bool color, const ShellSurfaceDesc& desc);
// Maps the surface's texture identifier (or `texture` without a surface; allocated when 0 and a name is given)
// to the GL texture `name`, in the surface's format and size (RGBA8, 1 x 1 without a surface). Answers the
// identifier.
TextureID RegisterShellTexture(GfxDeviceGLES& device, RenderSurfaceGLES* surface, TextureID texture, GLuint name);
// A surface over the shell's texture identifier or colour renderbuffer in the GL internal format (made when
// `surface` is null, else refreshed in place); with kSurfaceNoStorage in `flags` a storage-less one.
RenderSurfaceGLES* CreateShellSurfaceFromGLFormat(GfxDeviceGLES& device, RenderSurfaceGLES* surface, bool color,
                                                  int dimension, TextureID texture, GLuint colorRenderbuffer,
                                                  GLenum internalFormat, uint32_t flags, const ShellSurfaceDesc& desc);

// GL storage of render surfaces: a texture when the surface has a texture identifier, renderbuffers
// otherwise. Called by the device's surface slots.
void CreateColorRenderSurface(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int formatIndex);
void CreateDepthRenderSurface(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int formatIndex);
// The clone's texture identifier maps to a copy of the source's texture record (the same GL texture).
void ShareSurfaceTexture(RenderSurfaceGLES& surface, TextureID texture);
// Drops one holder of the storage; the last one deletes it.
void DestroyRenderSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface);

// Whether reading `source` (into `destination`, or null) needs a multisample resolve first.
bool NeedsResolve(GfxDeviceGLES& device, const RenderSurfaceGLES& source, const RenderSurfaceGLES* destination);
void ResolveColor(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& destination,
                  RenderSurfaceGLES& source);
void ResolveDepth(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& destination);
// A single-sampled copy of a source that needs a resolve (null when it needs none), bound for reading in
// the destination's format; ReleaseTemporary binds the manager's target again and destroys it.
RenderSurfaceGLES* ResolveIntoTemporary(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& source,
                                        const RenderSurfaceGLES& destination);
void ReleaseTemporary(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES* temporary);
// Reads the bound target into the image; false for an image format it cannot fill.
bool ReadbackImageGLES(GfxDeviceGLES& device, FrameBufferGLES& manager, ImageReference& image, int x, int y, int width,
                       int height, int destinationX, int destinationY);
void GrabIntoRenderTextureGLES(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& destination, int x,
                               int y, int width, int height);
