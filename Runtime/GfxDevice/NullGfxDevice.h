#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

struct GraphicsCaps;

// A device that accepts every call and draws nothing: the engine runs its whole frame against it
// until a rendering back-end exists, and tests use it as a base for recording devices.
class NullGfxDevice : public GfxDevice
{
public:
    // What the null device claims: enough for the GPU support check, nothing beyond it.
    static void FillCaps(GraphicsCaps& caps);

    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererNull; }
    void SetTextureParams(TextureID, int, int, int, int, bool, bool, float, int) override {}
    void InvalidateState() override {}
    void SetInvertProjectionMatrix(bool invert) override { m_InvertProjection = invert; }
    void SetSRGBWrite(bool enabled) override { m_SRGBWrite = enabled; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    bool IsInsideFrame() const override { return m_InsideFrame; }
    void PresentToScreen() override {}
    void FlushBatches() override {}
    void BatchFrameMaintenance() override {}
    void EndDynamicVBOFrame(uint64_t) override {}
    void ResetFrameStats() override {}
    bool UsesRenderTimeBufferMaintenance() const override { return false; }
    bool IsDeviceValid() const override { return true; }
    bool HandleInvalidDevice() override { return true; }
    void Finish() override {}
    // There is no back buffer to read.
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    // Nothing is ever uploaded; the settings are kept for whoever asks.
    void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, TextureID) override
    {
        m_AsyncUploadTimeSlice = timeSliceMs;
        m_AsyncUploadBufferSize = bufferSizeMB;
    }
    int GetAsyncUploadTimeSlice() const { return m_AsyncUploadTimeSlice; }
    int GetAsyncUploadBufferSize() const { return m_AsyncUploadBufferSize; }
    void BeforePluginEvent() override {}
    void AfterPluginEvent() override {}
    void ExecuteDeferred(int) override {}

private:
    bool m_InvertProjection = false;
    bool m_SRGBWrite = false;
    bool m_InsideFrame = false;
    int m_AsyncUploadTimeSlice = 0;
    int m_AsyncUploadBufferSize = 0;
};
