// The shader property sheet's setters that take a texture object: the sheet sits below the texture class,
// so they are defined here and reduce a texture to the id-based binding the sheet stores.
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture.h"

namespace
{
TextureBinding SheetBindingOfTexture(const Texture& texture, bool ownId)
{
    // The own id is the one the texture uploaded under; subclasses may report another (a render target's
    // resolved surface), with their nominal size.
    const TextureID id = ownId ? texture.Texture::GetTextureID() : texture.GetTextureID();
    const int width = ownId ? texture.GetDataWidth() : texture.GetGPUWidth();
    const int height = ownId ? texture.GetDataHeight() : texture.GetGPUHeight();
    const Vector2f texel = texture.GetTexelSize();
    const bool linear = IsActiveColorSpaceLinear() && texture.GetStoredColorSpace() != 0;
    const Vector4f hdr = GetTextureDecodeValues(texture.GetUsageMode(), linear);
    return TextureBinding{static_cast<int32_t>(id),
                          texture.GetDimension(),
                          0,
                          {texel.x, texel.y, static_cast<float>(width), static_cast<float>(height)},
                          {hdr.x, hdr.y, hdr.z, hdr.w}};
}
} // namespace

void ShaderPropertySheet::SetTextureAt(int offset, FastPropertyName name, const Texture* texture, bool ownId)
{
    if (texture == nullptr)
        SetTextureNone(offset, name);
    else
        SetTextureBindingAt(offset, name, SheetBindingOfTexture(*texture, ownId));
}

void ShaderPropertySheet::SetTexture(FastPropertyName name, const Texture* texture)
{
    const int offset = FindOrAddTexture(name);
    if (offset >= 0)
        SetTextureAt(offset, name, texture, true);
}

void ShaderPropertySheet::SetTextureWithScaleOffset(FastPropertyName name, const Texture* texture,
                                                    const Vector2f& scale, const Vector2f& offset)
{
    const int at = FindOrAddTexture(name);
    if (at < 0)
        return;
    SetTextureAt(at, name, texture, true);
    SetTextureScaleOffsetAt(at, name, scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetGUITextureWithScaleOffset(FastPropertyName name, const Texture* texture,
                                                       const Vector2f& scale, const Vector2f& offset)
{
    const int at = FindOrAddTexture(name);
    if (at < 0)
        return;
    SetTextureAt(at, name, texture, false);
    SetTextureScaleOffsetAt(at, name, scale.x, scale.y, offset.x, offset.y);
}

void ShaderPropertySheet::SetTextureWithoutScaleOffset(FastPropertyName name, const Texture* texture)
{
    const int offset = FindOrAddBareTexture(name);
    if (offset >= 0)
        SetTextureAt(offset, name, texture, true);
}
