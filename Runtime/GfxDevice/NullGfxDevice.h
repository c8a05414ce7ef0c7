/*
 * Declares a graphics device whose drawing, upload and resource calls are mostly empty, while the
 * state a caller can ask for again is stored and returned. Calls that report success say yes, so
 * code above the device carries on as it would with a real one; reading pixels back reports
 * failure. Creating states, setting render targets and asynchronous uploads do real bookkeeping in
 * the source file.
 */
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

struct GraphicsCaps;

// A device that accepts every call and draws nothing. It stands in for the OpenGL ES device until
// that exists, and tests use it as a base for devices that record what they are asked.
class NullGfxDevice : public GfxDevice
{
public:
    NullGfxDevice();
    ~NullGfxDevice() override;

    // What the null device claims: enough for the GPU support check, nothing beyond it.
    static void FillCaps(GraphicsCaps& caps);

    void Clear(unsigned, const ColorRGBAf*, float, int) override {}
    // The Create functions return shared objects owned by the device; callers must not delete them
    // or keep them after the device is gone.
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    // Binding a state leaves no trace, so a derived device that wants to see it has to override
    // these.
    void SetBlendState(const DeviceBlendState*) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    // Stored so that the getter agrees with the last call, which lets code that saves and restores
    // the setting work unchanged.
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    // This mode and the forced cull mode below are kept in members inherited from the base class.
    void SetUserBackfaceMode(bool enable) override { m_UserBackfaceMode = enable; }
    void SetForceCullMode(int cullMode) override { m_ForcedCullMode = cullMode; }
    void SetWireframe(bool wireframe) override { m_Wireframe = wireframe; }
    bool GetWireframe() const override { return m_Wireframe; }
    void SetOddNegativeScale(bool) override {}
    void SetViewport(const RectInt& rect) override { m_Viewport = rect; }
    RectInt GetViewport() const override { return m_Viewport; }
    // Setting a rectangle also switches the scissor on; there is no separate call to enable it
    // here.
    void SetScissorRect(const RectInt& rect) override
    {
        m_ScissorRect = rect;
        m_ScissorEnabled = true;
    }
    // The rectangle stays, so GetScissorRect still returns the last one set while the scissor is
    // off.
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    RectInt GetScissorRect() const override { return m_ScissorRect; }
    void SetTextures(int, int, const GfxTextureBinding*) override {}
    void SetTextureParams(TextureID, int, int, int, int, bool, bool, float, int) override {}
    void SetShaderPropertiesCopied(const ShaderPropertySheet&) override {}
    void SetShadersMainThread(SubProgram* const*, const ShaderPropertySheet*, const ShaderPropertySheet*) override {}
    bool IsShaderActive(int) const override { return false; }
    // Deletes the object, so the pointer must not be used afterwards. Null is accepted, as
    // `delete` ignores it.
    void DestroySubProgram(SubProgram* subProgram) override { delete subProgram; }
    void ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    // Marks the surface's contents as discarded and leaves the caller's pointer as it was; a null
    // surface is ignored.
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    int GetActiveRenderTargetCount() const override { return m_ActiveColorCount; }
    // Colour and depth surfaces need the same size, because this device adds no data of its own to
    // the base structure.
    int GetRenderSurfaceStructSize(bool) const override { return sizeof(RenderSurfaceBase); }
    // Reports success without making anything, so surface creation is not treated as failed.
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase*, int) override { return true; }
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase*, int) override { return true; }
    void DestroyRenderSurfacePlatform(RenderSurfaceBase*) override {}
    void SetRenderTargetHintPlatform(RenderSurfaceBase*, int, int) override {}
    // The pixel data is not read or checked by any of the upload calls, so a wrong size goes
    // unnoticed on this device.
    void UploadTexture2D(TextureID, int, const void*, size_t, int, int, int, int, unsigned, int, int) override {}
    void UploadTextureSubData2D(TextureID, const void*, size_t, int, int, int, int, int, int, unsigned, int,
                                int) override
    {
    }
    void UploadTextureCube(TextureID, const void*, size_t, size_t, int, int, int, unsigned, int, int) override {}
    void UploadTexture3D(TextureID, const void*, size_t, int, int, int, int, int, unsigned) override {}
    void DeleteTexture(TextureID) override {}
    bool IsValidState() const override { return true; }
    // The flag belongs to the base class; a frame counts as open from here until EndFrame.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override {}
    bool IsDeviceValid() const override { return true; }
    void Finish() override {}
    // There is no back buffer to read.
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    // Returning false tells the caller that the image was not filled.
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override {}
    void BeforeDrawCall() override {}
    void ReloadResources() override {}
    // Handed to the texture module's upload; the settings are kept for whoever asks.
    void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned stopTextureID) override;
    void SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence, int bufferSizeMB) override;
    int GetAsyncUploadTimeSlice() const { return m_AsyncUploadTimeSlice; }
    int GetAsyncUploadBufferSize() const { return m_AsyncUploadBufferSize; }
    // Gives a new buffer on each call whose chunks all fail, so geometry written through it is
    // dropped.
    DynamicVBO* CreateDynamicVBO() override;
    // Remembers the targets and adds to the frame statistics only when they differ from the active
    // ones.
    void SetRenderTargetsImpl(const RenderTargetSetup& setup) override;

private:
    // Shared by the four Create functions. It is defined in the source file, which is enough
    // because it is private and used only there.
    template <typename State, typename Desc>
    static const State* FindOrAdd(dynamic_array<State*>& states, const Desc& desc);

    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_ScissorEnabled = false;
    RectInt m_Viewport;
    RectInt m_ScissorRect;
    // Observed, not owned, apart from the back buffer surfaces the constructor puts here. Entries
    // at or beyond the active count are null.
    RenderSurfaceBase* m_ActiveColor[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    // Starts at 1 because the constructor makes the back buffer colour surface active in slot 0.
    int m_ActiveColorCount = 1;
    // Both upload settings are 0 until the first AsyncResourceUpload call.
    int m_AsyncUploadTimeSlice = 0;
    int m_AsyncUploadBufferSize = 0;
    // These arrays own their states. They hold pointers rather than objects, so a state already
    // handed out keeps its address when the array grows.
    dynamic_array<DeviceBlendState*> m_BlendStates{kMemGfxDevice};
    dynamic_array<DeviceDepthState*> m_DepthStates{kMemGfxDevice};
    dynamic_array<DeviceStencilState*> m_StencilStates{kMemGfxDevice};
    dynamic_array<DeviceRasterState*> m_RasterStates{kMemGfxDevice};
};
