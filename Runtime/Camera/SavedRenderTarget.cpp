/*
 * Captures the active render target and a device's viewport and scissor state at construction and
 * reapplies them in Restore. The captured values never change afterwards, so one object can
 * restore more than once.
 */
#include "Runtime/Camera/SavedRenderTarget.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"

SavedRenderTarget::SavedRenderTarget(GfxDevice& device)
    : m_Device(device), m_Target(RenderTexture::GetActive()), m_Viewport(device.GetViewport()),
      m_ScissorRect(device.GetScissorRect()), m_Scissor(device.IsScissorEnabled())
{
}

void SavedRenderTarget::Restore() const
{
    if (RenderTexture::GetActive() != m_Target)
        RenderTexture::SetActive(m_Target);
    m_Device.SetViewport(m_Viewport);
    if (m_Scissor)
        m_Device.SetScissorRect(m_ScissorRect);
    else
        m_Device.DisableScissor();
}
