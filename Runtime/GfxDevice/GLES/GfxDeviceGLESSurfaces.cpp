// The OpenGL ES device's render-surface and texture slots.
#include <algorithm>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

bool GfxDeviceGLES::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat)
{
    const bool sRGB = (surface->flags & kSurfaceSRGB) != 0;
    const int index = colorFormat >= 0 && colorFormat < kGLESRenderTextureFormatCount
                          ? m_Api.translate.GetRenderTextureFormatGLIndex(colorFormat, sRGB)
                          : -1;
    if (index <= 0)
        return false;
    CreateColorRenderSurface(*this, *AsGLES(surface), index);
    return true;
}

bool GfxDeviceGLES::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    const int index = depthFormat >= 0 && depthFormat < 3 ? m_Api.translate.GetDepthFormatGLIndex(depthFormat) : 0;
    CreateDepthRenderSurface(*this, *AsGLES(surface), index);
    return true;
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* base)
{
    RenderSurfaceGLES& surface = *AsGLES(base);
    GraphicsContextGLES* current = m_Contexts->Current();
    m_Contexts->ForEach(
        [&](GraphicsContextGLES& context)
        {
            if (&context != current)
                context.framebuffer->DestroySurfaceOther(surface);
        });
    for (size_t i = 0; i < m_PendingMipmaps.size();)
    {
        if (m_PendingMipmaps[i] == base)
            m_PendingMipmaps.erase(m_PendingMipmaps.begin() + static_cast<ptrdiff_t>(i));
        else
            ++i;
    }
    GetFrameBuffer().DestroySurfaceCurrent(surface);
    DestroyRenderSurfaceStorage(*this, surface);
}

void GfxDeviceGLES::AliasRenderSurfaceTexture(RenderSurfaceBase* clone, TextureID sourceTexture)
{
    ShareSurfaceTexture(*AsGLES(clone), sourceTexture);
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || source->isColor == 0 || destination->isColor == 0)
    {
        ErrorString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const TextureGLES* texture = QueryTextureGLES(destination->textureID);
    if (texture == nullptr || texture->name == 0 || AsGLES(source)->buffer == 0)
    {
        ErrorString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    ResolveColor(*this, framebuffer, *AsGLES(destination), *AsGLES(source));
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depth)
{
    if (depth == nullptr)
        return;
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    ResolveDepth(*this, framebuffer, *AsGLES(depth));
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                                  int destinationY)
{
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    return ReadbackImageGLES(*this, framebuffer, image, left, bottom, width, height, destinationX, destinationY);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                          int height)
{
    if (color == nullptr || color->isBackBuffer != 0)
        return;
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    GrabIntoRenderTextureGLES(*this, framebuffer, *AsGLES(color), x, y, width, height);
}

void GfxDeviceGLES::SetTextures(int, int count, const GfxTextureBinding* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        if (binding.textureUnit < 0 || binding.textureUnit >= DeviceStateGLES::kTextureUnits)
            continue;
        const TextureGLES* texture = QueryTextureGLES(binding.texture);
        const GLuint name = texture != nullptr ? texture->name : 0;
        const int dimension = texture != nullptr ? texture->dimension : 2;
        m_Api.ActiveTextureAndBind(binding.textureUnit, name, dimension);
        DeviceStateGLES::TextureUnitGLES& unit = m_State.units[binding.textureUnit];
        unit.texture = name;
        unit.dimension = dimension;
        m_State.activeUnit = binding.textureUnit;
        m_State.unitsInUse = std::max(m_State.unitsInUse, binding.textureUnit + 1);
    }
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                     bool hasMipMaps, bool, float mipBias, int compareMode)
{
    if (dimension < 2 || dimension > 6)
        return;
    const TextureGLES* record = GetOrCreateTextureWithNameGLES(m_Api, texture, dimension);
    if (record == nullptr || record->name == 0)
        return;
    m_Api.ActiveTexture(0);
    m_Api.BindTexture(record->name, record->dimension);
    SetTextureParameters(m_Api, record->dimension, filterMode, wrapMode, anisoLevel, hasMipMaps, compareMode, mipBias,
                         0);
}

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, void* nativeTexture, int nativeTarget)
{
    TextureGLES record;
    record.name = static_cast<GLuint>(reinterpret_cast<uintptr_t>(nativeTexture));
    record.dimension = nativeTarget >= 2 && nativeTarget <= 6 ? nativeTarget : 2;
    SetTextureRecordGLES(texture, record);
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    ForgetTextureGLES(texture);
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width,
                                    int height, int format, int mipCount, unsigned, int, int colorSpace)
{
    TextureGLES* record = GetOrCreateTextureWithNameGLES(m_Api, texture, dimension);
    if (record == nullptr)
        return;
    record->dimension = dimension;
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data), dataSize, width, height, 1, mipCount,
                      colorSpace == 1);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const void* data, size_t dataSize, int mipLevel, int x,
                                           int y, int width, int height, int format, unsigned, int, int colorSpace)
{
    const TextureGLES* record = QueryTextureGLES(texture);
    if (record == nullptr || record->name == 0)
        return;
    UploadTextureSubData2DGLES(m_Api, record->name, format, static_cast<const uint8_t*>(data), dataSize, mipLevel, x, y,
                               width, height, colorSpace == 1);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize,
                                      int size, int format, int mipCount, unsigned, int, int colorSpace)
{
    constexpr int kDimensionCube = 4;
    TextureGLES* record = GetOrCreateTextureWithNameGLES(m_Api, texture, kDimensionCube);
    if (record == nullptr)
        return;
    record->dimension = kDimensionCube;
    // Six faces of faceDataSize bytes must be there.
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data), std::min(faceDataSize, dataSize / 6),
                      size, size, 1, mipCount, colorSpace == 1);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height,
                                    int depth, int format, int mipCount, unsigned)
{
    constexpr int kDimension3D = 3;
    TextureGLES* record = GetOrCreateTextureWithNameGLES(m_Api, texture, kDimension3D);
    if (record == nullptr)
        return;
    record->dimension = kDimension3D;
    UploadTextureGLES(m_Api, *record, format, static_cast<const uint8_t*>(data), dataSize, width, height, depth,
                      mipCount, false);
}

namespace
{
// Layers (slices, or cube faces) of `elementSize` bytes each; never more per layer than the data holds.
void UploadTextureLayersGLES(ApiGLES& api, TextureID texture, int dimension, const void* data, size_t dataSize,
                             size_t elementSize, int width, int height, int64_t layers, int format, int mipCount,
                             int colorSpace)
{
    if (layers <= 0 || layers > std::numeric_limits<int>::max())
        return;
    TextureGLES* record = GetOrCreateTextureWithNameGLES(api, texture, dimension);
    if (record == nullptr)
        return;
    record->dimension = dimension;
    UploadTextureGLES(api, *record, format, static_cast<const uint8_t*>(data),
                      std::min(elementSize, dataSize / static_cast<size_t>(layers)), width, height,
                      static_cast<int>(layers), mipCount, colorSpace == 1);
}
} // namespace

void GfxDeviceGLES::UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                         int width, int height, int depth, int format, int mipCount, unsigned,
                                         int colorSpace)
{
    constexpr int kDimension2DArray = 5;
    UploadTextureLayersGLES(m_Api, texture, kDimension2DArray, data, dataSize, elementSize, width, height, depth,
                            format, mipCount, colorSpace);
}

void GfxDeviceGLES::UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                           int width, int height, int depth, int format, int mipCount, unsigned,
                                           int colorSpace)
{
    constexpr int kDimensionCubeArray = 6;
    UploadTextureLayersGLES(m_Api, texture, kDimensionCubeArray, data, dataSize, elementSize, width, height,
                            int64_t{depth} * 6, format, mipCount, colorSpace);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const TextureGLES* record = QueryTextureGLES(texture);
    if (record == nullptr)
        return;
    // A later texture may get the same GL name: no unit may look as if it held it already.
    const int units = std::min(GetGraphicsCaps().maxTextureUnits, DeviceStateGLES::kTextureUnits);
    for (int unit = 0; unit < units; ++unit)
        if (m_State.units[unit].texture == record->name)
        {
            m_State.units[unit].texture = kGLESInvalidName;
            m_State.units[unit].sampler = DeviceStateGLES::kNoSampler;
        }
    DeleteTextureGLES(m_Api, texture);
}
