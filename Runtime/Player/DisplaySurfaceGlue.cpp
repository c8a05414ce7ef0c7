/*
 * Wraps the shell's GL objects in engine render surfaces, then draws into, binds and destroys
 * those surfaces through the engine's GL device without taking the objects over. Functions that
 * issue GL work first ask DisplayGlueDevice for the device and give up quietly when there is none.
 * A surface made here can be tied to a framebuffer, become the back buffer or take part in the
 * display copy, and ends in DestroyRenderSurface, which empties the record first. The copy keeps
 * one blit program between calls, and that program has to be reset or released along with its GL
 * context.
 */
#include "Runtime/Player/DisplaySurfaceGlue.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Without a screen manager the copy samples through an id of its own.
TextureID s_ScreenlessBlitID = 0;
// The copy's program and buffers, made in the main display's context on the first copy.
BlitProgramGLES s_DisplayBlitter;

GfxDeviceGLES* DisplayGlueDevice()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    if (device == nullptr)
        return nullptr;
    const int renderer = device->GetRenderer();
    // The cast below is unchecked, so this test is what keeps a device of another renderer from
    // being treated as a GL one.
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return nullptr;
    return static_cast<GfxDeviceGLES*>(device);
}

// The identifier's record goes; the GL texture stays with the shell.
void ForgetDisplayTexture(RenderSurfaceGLES& surface)
{
    // ID 0 means that no texture is registered. Setting it to 0 afterwards makes a second call on
    // the same surface do nothing.
    if (surface.textureID != 0)
    {
        ForgetTextureGLES(surface.textureID);
        surface.textureID = 0;
    }
}
} // namespace

bool IsScreenshotCapturePending()
{
    return IsScreenshotRequested();
}

void CaptureScreenshotNow()
{
    UpdateCaptureScreenshot();
}

bool GetDisableDepthAndStencilBuffers()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->disableDepthAndStencilBuffers;
}

int GetMainDisplaySampleCount(int requested)
{
    int count = requested;
    // Quality settings override the request instead of limiting it: a request of 4 with a quality
    // level of 2 gives 2. Without quality settings a request of 8 is clamped to 4.
    if (const QualitySettings* quality = GetQualitySettingsPtr())
        count = quality->GetCurrent().antiAliasing;
    return std::clamp(count, 0, 4);
}

bool IsMainDisplaySRGB()
{
    return GetActiveColorSpace() == 1;
}

RenderSurfaceBase* CreateRenderSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t glName, bool isTexture,
                                           uint32_t internalFormat, const DisplaySurfaceDesc& desc)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    if (device == nullptr)
        return nullptr;
    RenderSurfaceGLES* gles = AsGLES(surface);
    if (!isTexture)
    {
        // The surface may have wrapped a texture before. Its identifier is dropped here because a
        // renderbuffer surface is then set up with texture ID 0.
        if (gles != nullptr)
            ForgetDisplayTexture(*gles);
        return CreateShellSurfaceFromGLFormat(*device, gles, color, 2, 0, glName, internalFormat, 0, desc);
    }
    // A refreshed surface passes its own texture ID back in, while a new one passes 0. The GL name
    // is left at 0 here and attached by RegisterShellTexture, which therefore has to follow.
    gles = CreateShellSurfaceFromGLFormat(*device, gles, color, 2, gles != nullptr ? gles->textureID : 0, 0,
                                          internalFormat, 0, desc);
    RegisterShellTexture(*device, gles, 0, glName);
    return gles;
}

RenderSurfaceBase* CreateOrResetDummySurface(RenderSurfaceBase* surface, bool color, const DisplaySurfaceDesc& desc)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    // Only making a new surface needs the device. Resetting an existing one works on its record,
    // so it also goes ahead without a device.
    if (surface == nullptr)
        return device != nullptr ? CreateShellSurface(*device, color, desc) : nullptr;
    RenderSurfaceGLES& gles = *AsGLES(surface);
    ForgetDisplayTexture(gles);
    // The names and flags of the former GL object are cleared before the descriptor is applied, so
    // the reset surface no longer refers to anything of the shell's.
    gles.buffer = 0;
    gles.stencilBuffer = 0;
    gles.formatIndex = 0;
    gles.flags = 0;
    InitShellSurface(gles, color, desc);
    return surface;
}

void DestroyRenderSurface(RenderSurfaceBase* surface)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    if (surface == nullptr || device == nullptr)
        return;
    // The GL objects are the shell's: the record is emptied before the device destroys it, so the
    // device deletes no name and no framebuffer of the shell.
    RenderSurfaceGLES& gles = *AsGLES(surface);
    ForgetDisplayTexture(gles);
    gles.buffer = 0;
    gles.stencilBuffer = 0;
    gles.isBackBuffer = 0;
    device->DestroyRenderSurface(surface);
}

void RegisterFramebufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    if (device == nullptr)
        return;
    // The pair is described in the same form that SetRenderTargetToSurfaces uses, so making it the
    // target later leads to the shell's framebuffer. GL framebuffer names are not shared between
    // contexts, so the context that owns `framebuffer` must be current during this call.
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, depth);
    device->GetFrameBuffer().RegisterFramebuffer(setup, framebuffer, GetCurrentGLESNativeContext());
}

void ApplyMainSurfaceToEngine(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    // Both surfaces are required here, unlike in SetRenderTargetToSurfaces, which accepts a null
    // depth. The size given to the screen manager comes from the color surface alone.
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    device->SetBackBufferSurfaces(color, depth);
    device->InvalidateState();
    if (ShellScreenManager* screen = GetShellScreenManagerPtr())
        screen->SetScreenSize(color->width, color->height);
}

void DetachCamerasFromSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // glFinish returns only when all earlier GL commands have completed, so no drawing into the
    // surfaces is still pending when the cameras let go of them.
    if (GfxDeviceGLES* device = DisplayGlueDevice())
        device->GetApi().gl.glFinish();
    dynamic_array<Object*> cameras(kMemDefault);
    Object::FindObjectsOfType(&TypeOf::Camera, cameras, false);
    for (Object* object : cameras)
    {
        auto* camera = static_cast<Camera*>(object);
        Texture* target = camera->GetTargetTexture();
        // The type test has to come before the cast to RenderTexture. Cameras without a target, or
        // with another kind of texture, are left alone.
        if (target == nullptr || !target->IsDerivedFrom(&TypeOf::RenderTexture))
            continue;
        const auto* texture = static_cast<const RenderTexture*>(target);
        const RenderSurfaceBase* targetColor = texture->GetColorSurface();
        const RenderSurfaceBase* targetDepth = texture->GetDepthSurface();
        // The null tests keep a missing argument from matching: without them, a null `depth` would
        // equal the depth of any render texture that has no depth surface, and its camera would
        // lose a valid target.
        if ((color != nullptr && targetColor == color) || (depth != nullptr && targetDepth == depth))
            camera->SetTargetTexture(nullptr);
    }
}

void SetRenderTargetToSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    if (device == nullptr || color == nullptr)
        return;
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, depth);
    device->SetRenderTargets(setup);
}

void CopyRenderSurfaceToDisplay(RenderSurfaceBase* source, RenderSurfaceBase* systemColor,
                                RenderSurfaceBase* systemDepth)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    if (device == nullptr || source == nullptr || systemColor == nullptr)
        return;
    // A source whose ID has no texture record cannot be sampled, so the copy ends before any
    // target is changed.
    const TextureGLES* sourceTexture = QueryTextureGLES(source->textureID);
    if (sourceTexture == nullptr)
        return;
    // The screen's blit texture samples the source's GL texture for the copy. GL samples the surface the
    // way the engine drew it, so the texel height stays positive.
    TextureID blitID = s_ScreenlessBlitID;
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        LowerResBlitTexture& blit = screen->GetLowerResBlitTexture();
        blit.SetCopiedSurface(source->width, source->height, false);
        blitID = blit.GetTextureID();
    }
    else if (blitID == 0)
        blitID = s_ScreenlessBlitID = device->AllocTextureID();
    // For the length of the copy two IDs refer to the same GL texture: the source's own and the
    // blit's. No pixels are copied by this step.
    SetTextureRecordGLES(blitID, *sourceTexture);

    SetRenderTargetToSurfaces(systemColor, systemDepth);
    FrameBufferGLES& framebuffer = device->GetFrameBuffer();
    framebuffer.PrepareForRendering();
    // The program is built only when there is none yet; if that fails, nothing is drawn but the
    // blit ID is still forgotten below. The destination is the whole system surface, so a 960x540
    // source is stretched over a 1920x1080 display, and one of another shape is distorted rather
    // than letterboxed.
    if (s_DisplayBlitter.program != 0 ||
        CreateBlitProgram(device->GetApi(), *device, s_DisplayBlitter, kBlitOutputOpaque, false))
        BlitTextureRect(device->GetApi(), *device, s_DisplayBlitter, source->width, source->height, blitID, 0, 0,
                        source->width, source->height, RectInt{0, 0, systemColor->width, systemColor->height});
    // Registered only for the copy: the surface may be recreated before the next one, and the device's
    // teardown must not take the shell's texture with it.
    ForgetTextureGLES(blitID);
}

const BlitProgramGLES& GetDisplayBlitter()
{
    return s_DisplayBlitter;
}

void ResetDisplayBlitter()
{
    // Makes no GL calls: the names belonged to a context that is already gone, and deleting them
    // now could hit objects of the new one. The next copy finds no program and builds it again.
    s_DisplayBlitter = BlitProgramGLES();
}

void ReleaseDisplayBlitter()
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    // Here the GL objects still exist, so they are deleted through the device before the names are
    // dropped. This has to run before the device is destroyed.
    if (device != nullptr)
        ReleaseBlitProgram(device->GetApi(), s_DisplayBlitter);
    s_DisplayBlitter = BlitProgramGLES();
}

bool BindFramebufferGLES(int target, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DisplayGlueDevice();
    if (device == nullptr)
        return false;
    // The handle pairs the name with the current context, because the same number can mean a
    // different framebuffer in another context.
    device->GetApi().BindFramebuffer(target, GLESHandle{framebuffer, GetCurrentGLESNativeContext()});
    return true;
}

void NotifyCurrentContextGLES()
{
    if (GfxDeviceGLES* device = DisplayGlueDevice())
        device->GetFrameBuffer().Invalidate();
}

bool HasGLExtension(const char* name)
{
    const GfxDeviceGLES* device = DisplayGlueDevice();
    if (device == nullptr || name == nullptr)
        return false;
    const auto* extensions =
        reinterpret_cast<const char*>(const_cast<GfxDeviceGLES*>(device)->GetApi().gl.glGetString(GL_EXTENSIONS));
    if (extensions == nullptr)
        return false;
    // The spaces around both strings make this a whole-word search. Asking for "GL_EXT_texture"
    // does not match inside "GL_EXT_texture_rg", and the first and last names in the list are
    // still found.
    const std::string list = std::string(" ") + extensions + " ";
    return list.find(std::string(" ") + name + " ") != std::string::npos;
}
