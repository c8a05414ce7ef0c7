/*
 * Implements an array of cubes whose faces are stored as one run of elements, six per cube.
 * InitTexture validates, records the size and allocates; SendToDevice passes the whole block on;
 * Transfer stores width and cube count ahead of the elements. The type record is built here by
 * hand instead of by class registration.
 */
#include "Runtime/Graphics/CubemapArray.h"

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr uint32_t kCubemapArrayHiddenField = 16;
} // namespace

// Created from code only, so outside the class registry: it has no persistent class identifier.
const TypeRecord* CubemapArray::GetType() const
{
    // Built once, on the first call, and then shared, so each call returns the same address.
    static const TypeRecord s_Type = []
    {
        TypeRecord record{};
        record.base = &TypeOf::Texture;
        record.className = "CubemapArray";
        record.classNamespace = "";
        record.persistentTypeID = kUndefinedPersistentTypeID;
        record.size = sizeof(CubemapArray);
        record.runtimeTypeIndex = kRuntimeTypeIndexUnset;
        return record;
    }();
    return &s_Type;
}

bool CubemapArray::IsSupportedByDevice() const
{
    return GetGraphicsCaps().supportsCubeArrayTextures;
}

bool CubemapArray::InitTexture(int width, int height, int cubemapCount, int format, bool mipMaps)
{
    // Validation comes before the first assignment, so a refused call leaves the size fields as
    // they were.
    if (!Validate(width, height, cubemapCount, true, format))
        return false;
    m_Width = width;
    m_CubemapCount = cubemapCount;
    m_Format = format;
    SetMipCount(mipMaps ? CalculateMipMapCount(width, width, 1) : 1);
    // Widened before multiplying: 400,000,000 cubes have 2,400,000,000 faces, more than an int
    // holds.
    return AllocateElements(width, width, static_cast<uint64_t>(cubemapCount) * 6);
}

void CubemapArray::SendToDevice(GfxDevice& device, int colorSpace)
{
    device.UploadTextureCubeArray(m_TextureID, m_Storage.data, m_Storage.dataSize, m_Storage.elementSize, m_Width,
                                  m_Width, m_CubemapCount, m_Format, m_MipCount, 0, colorSpace);
}

template <class TransferFunction> void CubemapArray::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Width, "m_Width", kCubemapArrayHiddenField);
    transfer.Transfer(m_CubemapCount, "m_CubemapCount", kCubemapArrayHiddenField);
    // A stored count whose faces an int cannot number describes no texture: it reads as none.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // The largest count kept is 357,913,941, with 2,147,483,646 faces. The reset precedes
        // TransferElements, so GetElementCount already answers 0 there.
        if (GetFaceCount() == 0)
            m_CubemapCount = 0;
    }
    TransferElements(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(CubemapArray);
