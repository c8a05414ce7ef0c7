/*
 * Keeps the size of a stack of 2D slices and leaves checking, storage and mip data to its base
 * class. InitTexture records the size and format and has one block allocated for the whole stack,
 * and SendToDevice later passes that block on in a single upload call.
 */
#include "Runtime/Graphics/Texture2DArray.h"

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr uint32_t kTexture2DArrayHiddenField = 16;
} // namespace

const TypeRecord* Texture2DArray::GetType() const
{
    return &TypeOf::Texture2DArray;
}

bool Texture2DArray::IsSupportedByDevice() const
{
    return GetGraphicsCaps().supports2DArrayTextures;
}

bool Texture2DArray::InitTexture(int width, int height, int depth, int format, bool mipMaps)
{
    if (!Validate(width, height, depth, false, format))
        return false;
    // The size and format change only once Validate has accepted the arguments, so a refused call
    // leaves them as they were.
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    // The depth goes in as 1, so an 8x4 stack gets the same chain length with 2 slices as with 32.
    SetMipCount(mipMaps ? CalculateMipMapCount(width, height, 1) : 1);
    return AllocateElements(width, height, static_cast<uint64_t>(depth));
}

void Texture2DArray::SendToDevice(GfxDevice& device, int colorSpace)
{
    device.UploadTexture2DArray(m_TextureID, m_Storage.data, m_Storage.dataSize, m_Storage.elementSize, m_Width,
                                m_Height, m_Depth, m_Format, m_MipCount, 0, colorSpace);
}

template <class TransferFunction> void Texture2DArray::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Width, "m_Width", kTexture2DArrayHiddenField);
    transfer.Transfer(m_Height, "m_Height", kTexture2DArrayHiddenField);
    transfer.Transfer(m_Depth, "m_Depth", kTexture2DArrayHiddenField);
    // GetElementCount answers from m_Depth, so the depth has to be transferred ahead of the
    // elements.
    TransferElements(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(Texture2DArray);

VANTO_REGISTER_CLASS(Texture2DArray, Texture2DArray);
