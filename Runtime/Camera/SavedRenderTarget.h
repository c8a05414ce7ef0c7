#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class RenderTexture;

// The active render target, viewport and scissor of a device, taken before drawing into other targets (shadow
// maps, cube faces) and put back after.
class SavedRenderTarget
{
public:
    explicit SavedRenderTarget(GfxDevice& device);
    // Makes the taken target active again where another one is, then sets the viewport and scissor.
    void Restore() const;

private:
    GfxDevice& m_Device;
    RenderTexture* m_Target;
    RectInt m_Viewport;
    RectInt m_ScissorRect;
    bool m_Scissor;
};
