#pragma once

#include <cstdint>

// Size, mip count and texture format of a block of pixels; a new record names format 62, not 0.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 62;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
    bool operator==(const TextureParameters&) const = default;
};

// The description of one generated texture, kept both by the material's outputs and by the texture itself.
// A 64-bit identity holds the output's identifier in the linked bytes in its low half and its identifier in
// the package in its high half.
struct ProceduralTextureOutput
{
    // `stateFlags` bits.
    static constexpr uint32_t kOwnsDeviceTexture = 0x2;
    static constexpr uint32_t kAssignToMaterial = 0x4;
    // `uploadState` values.
    static constexpr int32_t kNothingUploaded = 0;
    static constexpr int32_t kPlaceholderUploaded = 1;
    static constexpr int32_t kBakedUploaded = 3;
    static constexpr int32_t kGeneratedUploaded = 4;

    int32_t textureInstanceID = 0;
    int32_t type = 0;
    uint32_t stateFlags = 0;
    int32_t alphaSource = 0;
    int32_t sourceIdentifier = 0;
    int32_t formatToGenerate = 0;
    int32_t format = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int32_t mipmaps = 0;
    uint64_t substanceTextureUID = 0;
    uint64_t alphaSourceUID = 0;
    int32_t uploadState = kNothingUploaded;
    bool hasGeneratedData = false;
    int32_t usageMode = 0;

    uint32_t CurrentIdentifier() const { return static_cast<uint32_t>(substanceTextureUID); }
    uint32_t PackageIdentifier() const { return static_cast<uint32_t>(substanceTextureUID >> 32); }
    void SetCurrentIdentifier(uint32_t id) { substanceTextureUID = (substanceTextureUID & ~0xFFFFFFFFull) | id; }
    uint32_t CurrentAlphaIdentifier() const { return static_cast<uint32_t>(alphaSourceUID); }
    uint32_t PackageAlphaIdentifier() const { return static_cast<uint32_t>(alphaSourceUID >> 32); }
    void SetCurrentAlphaIdentifier(uint32_t id) { alphaSourceUID = (alphaSourceUID & ~0xFFFFFFFFull) | id; }
};

// The texture format an output's pixel-format choice generates: 0 gives 33, 2 gives 32, 1 and 3 give 4.
int32_t TextureFormatForOutputFormat(int32_t format);
