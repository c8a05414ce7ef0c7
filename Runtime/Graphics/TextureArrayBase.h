#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureArrayStorage.h"

// What Texture2DArray and CubemapArray share: one block of equally sized elements (slices, or the faces of
// all cubes), each holding its mip chain, uploaded whole; the CPU copy is kept after upload.
class TextureArrayBase : public Texture
{
public:
    ~TextureArrayBase() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    int64_t GetRuntimeMemoryBytes() const override { return m_Storage.dataSize; }
    bool IsReloadable() const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    // Level 0 of element 0, whatever the mip and image arguments ask.
    bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const override;

    void Apply(bool updateMipMaps);
    void RebuildMipMap();

    int GetFormat() const { return m_Format; }
    uint8_t* GetData() { return m_Storage.data; }
    const uint8_t* GetData() const { return m_Storage.data; }
    uint32_t GetDataSize() const { return m_Storage.dataSize; }
    // Bytes of one slice (or face) with its mip chain.
    uint32_t GetElementSize() const { return m_Storage.elementSize; }
    bool IsUploaded() const { return m_Uploaded; }

protected:
    // `kind` names the texture in its messages ("Texture2DArray", "TextureCubeArray"), `mipKind` in the
    // refusal of compressed mip rebuilds.
    TextureArrayBase(MemLabelIdentifier label, const char* kind, const char* mipKind)
        : Texture(label), m_Kind(kind), m_MipKind(mipKind)
    {
    }

    // Slices, or the faces of all cubes; 0 for a count that is not positive.
    virtual uint32_t GetElementCount() const = 0;
    virtual bool IsSupportedByDevice() const = 0;
    // Hands the whole block to the device's upload of this kind.
    virtual void SendToDevice(GfxDevice& device, int colorSpace) = 0;

    // Checks a creation against the device; refusals report an error and answer false.
    bool Validate(int width, int height, int elementCount, bool cube, int format) const;
    // A new 0xFF block of `elements` width × height chains of the format and mip count already set; 2 GB or
    // more is refused with an error and leaves the block as it was.
    bool AllocateElements(int width, int height, uint64_t elements);
    // The stored fields from "m_Format" on, and the block.
    template <class TransferFunction> void TransferElements(TransferFunction& transfer);

    int32_t m_Format = 5;
    TextureArrayStorage m_Storage;

private:
    void Upload();
    void DeleteDeviceTexture();

    const char* m_Kind;
    const char* m_MipKind;
    bool m_Uploaded = false;
    bool m_Readable = true;
};
