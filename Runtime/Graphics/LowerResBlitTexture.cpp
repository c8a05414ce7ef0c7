/*
 * Drops the device's record of the texture id at destruction, and derives the texel size from the
 * size the shell passes in.
 */
#include "Runtime/Graphics/LowerResBlitTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void LowerResBlitTexture::CleanupBeforeDestroy()
{
    if (GfxDevice* device = GetUncheckedRealGfxDevice(); device != nullptr && m_TextureID != 0)
        device->UnregisterNativeTexture(m_TextureID);
    // Texture's own clean-up would free the id: skipped on purpose.
    NamedObject::CleanupBeforeDestroy();
}

void LowerResBlitTexture::SetCopiedSurface(int width, int height, bool sampledUpsideDown)
{
    m_Width = width;
    m_Height = height;
    // A width or height of 0 or less gives a texel size of 0.
    const float texelWidth = width > 0 ? 1.0f / float(width) : 0.0f;
    const float texelHeight = height > 0 ? 1.0f / float(height) : 0.0f;
    SetTexelSize(texelWidth, sampledUpsideDown ? -texelHeight : texelHeight);
}
