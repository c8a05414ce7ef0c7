#pragma once

#include <cstdint>

// The device's name for a texture; 0 means no texture.
using TextureID = uint32_t;

// Renderer kinds a device reports (also handed to native plug-ins).
enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNull = 4, // no rendering back-end: the stored kind until a real device is initialised
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLES31 = 17,
};

// The graphics device interface that the rest of the engine calls. One device exists at a time; the
// main thread (or the thread owning the device) calls it.
class GfxDevice
{
public:
    virtual ~GfxDevice() = default;

    virtual GfxDeviceRenderer GetRenderer() const = 0;

    // Sampler state of one texture. hasMipMaps, sRGB and compareMode are the texture's own facts,
    // handed through unchanged.
    virtual void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                  bool hasMipMaps, bool sRGB, float mipBias, int compareMode) = 0;

    // Forgets every cached render state, so that the next draw sets everything again.
    virtual void InvalidateState() = 0;
    virtual void SetInvertProjectionMatrix(bool invert) = 0;
    virtual void SetSRGBWrite(bool enabled) = 0;
    virtual bool GetSRGBWrite() const = 0;

    // Frame bracketing; BeginFrame and EndFrame nest once.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual bool IsInsideFrame() const = 0;
    virtual void PresentToScreen() = 0;
    virtual void FlushBatches() = 0;
    virtual void BatchFrameMaintenance() = 0;
    virtual void EndDynamicVBOFrame(uint64_t frameNumber) = 0;
    virtual void ResetFrameStats() = 0;
    // True when buffers are recycled at render time rather than by the frame loop.
    virtual bool UsesRenderTimeBufferMaintenance() const = 0;

    // True while the device state is usable; HandleInvalidDevice tries to restore it and answers
    // false when it cannot.
    virtual bool IsDeviceValid() const = 0;
    virtual bool HandleInvalidDevice() = 0;

    // Returns when the device has carried out all work submitted to it.
    virtual void Finish() = 0;

    // Reads the back buffer into destination (4 bytes a pixel); true on success.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* destination) = 0;

    // Runs the asynchronous texture uploads for at most `timeSliceMs` with a staging buffer of
    // `bufferSizeMB`, stopping once `stopTexture` (0 for none) is uploaded. Called with the quality
    // settings at every preload step.
    virtual void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, TextureID stopTexture) = 0;

    // Bracket a native plug-in's render event on the executing device.
    virtual void BeforePluginEvent() = 0;
    virtual void AfterPluginEvent() = 0;
    virtual void ExecuteDeferred(int eventID) = 0;
};

// The current device; callers assume it exists.
GfxDevice& GetGfxDevice();
// The current device or null.
GfxDevice* GetUncheckedGfxDevice();
// The device that executes commands; with no threaded client in this build, the current device.
GfxDevice& GetRealGfxDevice();
// True when a graphics device exists.
bool IsGfxDeviceCreated();
// Makes `device` (not owned; null for none) the current device.
void SetGfxDevice(GfxDevice* device);

// Creates the process's device (the null device until a rendering back-end exists), fills the
// graphics capabilities and makes it current; false when one exists already.
[[nodiscard]] bool CreateGfxDevice();
// Deletes the device CreateGfxDevice made and clears the capabilities; nothing when there is none.
void DestroyGfxDevice();
