#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/AsyncUploadFence.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/StreamingInfo.h"

class SharedTextureData;
struct ColorRGBAf;
struct ColorRGBA32;

// The side of a device texture for a data side of `size`: whole blocks, and a power of two where the
// device's non-power-of-two support (and its rule for compressed formats) asks for one.
int GetDeviceTextureSize(int size, bool hasMipMaps, int format);
// How many levels below level 0 of a source the level nearest to a destination size lies.
int GetMipLevelForSize(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);
// Level `imageIndex` of `data` (the level nearest the view's size with `pickMipBySize`) into `view`: scaled
// with a non-zero blit mode, else copied into its corner with the last column and row repeated.
// Compressed levels are decoded first; false when that fails.
bool ExtractImageFromData(const SharedTextureData& data, ImageReference& view, int blitMode, bool pickMipBySize,
                          int imageIndex);

// Whether ReadPixels can write into a texture of `format` on the current device.
bool IsReadPixelsFormat(int format);

// Level `mip` of image `imageIndex` of `source` into the same level of `target`: a compressed target with
// `unscaled` takes the nearest source level block by block with zero padding; other targets are filled
// scaled (with `scaled`) or in the corner with the edges repeated.
void CopyMipForUpload(const SharedTextureData& source, SharedTextureData& target, int imageIndex, int mip,
                      bool unscaled, bool scaled);

// What one 2D upload sends to a device.
struct Texture2DUploadCommand
{
    TextureID texture = 0;
    const uint8_t* bytes = nullptr;
    size_t byteCount = 0;
    int width = 0;
    int height = 0;
    int mipCount = 1;
    int format = 0;
    unsigned uploadFlags = 0;
    int usageMode = 0;
    int colorSpace = 0;
    int masterTextureLimit = 0;
    GfxDevice* device = nullptr;
};
// Uploads skipping the largest levels by the master texture limit (never below an 8-pixel side) and the
// device's maximum texture size; an image still too large becomes one grey-blue fallback pixel.
void UploadTexture2DWithMasterLimit(const Texture2DUploadCommand& command);

// A 2D texture: a CPU image (shared by count with uploads in flight) and its device images under the
// texture id and, when the device size differs from the data size, a padded copy under a second id.
class Texture2D : public Texture
{
public:
    enum CreationFlags : int
    {
        kMipMaps = 1 << 0,
        kDontClearImage = 1 << 2,
        kKeepDeviceImage = 1 << 3,
        kNativeTexture = 1 << 4,
    };

    explicit Texture2D(MemLabelIdentifier label);
    ~Texture2D() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Texture2D"; }

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t mode) override;
    // Loading thread: a texture whose pixels lie in a resource file queues their upload.
    void AfterDataRead() override { static_cast<void>(StartAsyncUpload()); }
    void Reset() override;
    void ApplySettings() override;
    TextureID GetTextureID() const override;
    int GetGPUWidth() const override { return m_DeviceWidth; }
    int GetGPUHeight() const override { return m_DeviceHeight; }
    Vector2f GetTexelSize() const override;
    bool IsNonPowerOfTwoAllowed() const override;
    bool IsReloadable() const override;
    int GetDataWidth() const override { return m_DataWidth; }
    int GetDataHeight() const override { return m_DataHeight; }
    int GetDimension() const override { return m_Dimension; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const override;

    // Checks the size, format and its support, then makes a new CPU image (mipCount -1: derived from the
    // flags). False, with the texture unchanged, when a check fails.
    virtual bool InitTexture(int width, int height, int format, int flags = 0, int imageCount = 1, int mipCount = -1,
                             void* nativeTexture = nullptr);
    virtual void RebuildMipMap();
    virtual void UploadTexture();
    virtual void UploadImageData() { UploadTexture(); }
    virtual void RebuildMipMapsAndUpload();
    // The format given to InitTexture or read from the file; -1 when never set.
    int GetStoredFormat() const { return m_StoredFormat; }

    // Uploads the image, its mip chain rebuilt when asked (never for compressed formats); with
    // `makeNoLongerReadable` the CPU image goes after the upload and the device image stays for good.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // Gives the texture a private copy of a CPU image another holder (an upload in flight) still shares.
    void UnshareTextureData();
    void ReleaseImageAndUnload();
    void UnloadFromDevice();
    int CountMipmaps() const;

    // The CPU image's format, else the stored format, else ARGB32.
    int GetTextureFormat() const;
    SharedTextureData* GetImage() const { return m_ImageData; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // The CPU image goes after the next upload and the device image stays for good.
    void MarkNonReadable()
    {
        m_IsReadable = false;
        m_KeptOnDevice = true;
    }
    bool IsKeptOnDevice() const { return m_KeptOnDevice; }
    bool IsUploaded() const { return m_Uploaded; }
    bool HasPaddedCopy() const { return m_HasPaddedCopy; }
    TextureID GetPaddedCopyTextureID() const { return m_PaddedCopyTextureID; }
    TextureID GetMainTextureID() const { return m_TextureID; }
    int GetCreationFlags() const { return m_CreationFlags; }
    // Queues the upload of the streamed pixels (with resized images where the device needs them); false when
    // there are none or no upload manager runs.
    bool StartAsyncUpload();
    virtual void FillAsyncUploadCommand(AsyncUploadCommand& command);
    // The upload StartAsyncUpload queued; no command when none was.
    AsyncUploadFence GetAsyncUploadCommand() const { return m_AsyncUpload; }
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    StreamingInfo& GetStreamData() { return m_StreamData; }

    // Pixel access on the CPU image; changes reach the device through Apply.
    // True with a CPU image of non-zero size; otherwise a once-only message and false.
    bool CheckImageAccess() const;
    // A view of a level of a private CPU image; false without one or for a compressed format.
    bool GetWritableImageReference(ImageReference& view, int imageIndex, int mip);
    // Single pixels of level 0 and rectangles of a level; coordinates outside the level wrap or clamp with
    // the texture's wrap mode. Failed reads answer opaque white or false.
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    void SetPixels(int x, int y, int width, int height, const ColorRGBAf* colors, int colorCount, int mip,
                   int imageIndex);
    ColorRGBAf GetPixel(int imageIndex, int x, int y) const;
    // u and v run 0..1 across level 0.
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;
    bool GetPixels(int x, int y, int width, int height, int mip, ColorRGBAf* colors, int imageIndex) const;
    bool GetPixels32Block(int x, int y, int width, int height, int mip, ColorRGBA32* colors, int imageIndex) const;
    bool GetPixels32(int mip, ColorRGBA32* buffer, int pixelCount) const;
    void SetPixels32(int mip, const ColorRGBA32* colors, int count);
    void SetBlockOfPixels32(int x, int y, int width, int height, int mip, const ColorRGBA32* colors);
    // Reads a rectangle of the active render target into level 0; the low byte of `flipAndMips` flips it,
    // the next rebuilds the mip chain.
    void ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destX, int destY,
                    int flipAndMips);
    // Kind 0 PNG, 1 JPEG with `quality`.
    bool EncodeTo(int kind, dynamic_array<uint8_t>& output, int quality);
    bool EncodeToPNG(dynamic_array<uint8_t>& output) { return EncodeTo(0, output, 0); }
    // A new cleared image of the size and format; the pixels are not kept.
    bool Resize(int width, int height, int format, bool mipmap);
    // No compressor exists here: readable textures stay as they are.
    void Compress(bool highQuality);

    VANTO_DECLARE_TRANSFERS;

protected:
    // Regenerates each image's chain from its level 0, skipping images whose chain the bytes cannot hold.
    void RebuildEachImageMipChain();
    void SetImage(SharedTextureData* image);
    void MarkUploaded() { m_Uploaded = true; }
    int GetSRGBValue() const;

private:
    // False after the undefined-image or invalid-mip message.
    bool IsDefinedImage(const char* operation, int imageIndex) const;
    bool IsDefinedMipLevel(int mip) const;
    template <typename Color, typename BlockReader>
    bool ReadPixelBlock(int x, int y, int width, int height, int mip, Color* colors, int imageIndex,
                        BlockReader readBlock) const;
    void InitTextureInternal(int width, int height, int format, int imageSize, int flags, int imageCount, int mipCount);
    void PrepareUploadImages(SharedTextureData*& main, SharedTextureData*& padded);
    SharedTextureData* CreateDeviceSizedImage(int format) const;
    void SendImage(SharedTextureData& image, TextureID texture, unsigned uploadFlags);
    // Returns once the upload StartAsyncUpload queued is done (at once when there is none).
    void WaitForAsyncUpload();

    int32_t m_Dimension = 0;
    int32_t m_DataWidth = 0;
    int32_t m_DataHeight = 0;
    int32_t m_StoredFormat = -1;
    int32_t m_DeviceWidth = 0;
    int32_t m_DeviceHeight = 0;
    int32_t m_CreationFlags = 0;
    bool m_IsPowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_HasPaddedCopy = false;
    bool m_IsReadable = true;
    bool m_KeptOnDevice = false;
    TextureID m_PaddedCopyTextureID = 0;
    StreamingInfo m_StreamData;
    AsyncUploadFence m_AsyncUpload;
};

// A new texture made from code: allocated under the label, given an instance ID, reset and awoken with the mode.
Texture2D* NewTexture2D(int32_t awakeMode, MemLabelIdentifier label);
