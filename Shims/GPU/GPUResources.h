#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Shims/GPU/GPUObject.h"

class GPUTextureDescriptor;

// Pixel formats by the API's numbers; the stand-in knows the sizes of these only.
enum GPUPixelFormat : int
{
    kGPUPixelFormatInvalid = 0,
    kGPUPixelFormatA8Unorm = 1,
    kGPUPixelFormatR8Unorm = 10,
    kGPUPixelFormatR8Unorm_sRGB = 11,
    kGPUPixelFormatR16Unorm = 20,
    kGPUPixelFormatR16Float = 25,
    kGPUPixelFormatB5G6R5Unorm = 40,
    kGPUPixelFormatA1BGR5Unorm = 41,
    kGPUPixelFormatABGR4Unorm = 42,
    kGPUPixelFormatR32Uint = 53,
    kGPUPixelFormatR32Float = 55,
    kGPUPixelFormatRG16Float = 65,
    kGPUPixelFormatRGBA8Unorm = 70,
    kGPUPixelFormatRGBA8Unorm_sRGB = 71,
    kGPUPixelFormatBGRA8Unorm = 80,
    kGPUPixelFormatBGRA8Unorm_sRGB = 81,
    kGPUPixelFormatRGB10A2Unorm = 90,
    kGPUPixelFormatRG11B10Float = 92,
    kGPUPixelFormatRG32Uint = 103,
    kGPUPixelFormatRG32Float = 105,
    kGPUPixelFormatRGBA16Float = 115,
    kGPUPixelFormatRGBA32Uint = 123,
    kGPUPixelFormatRGBA32Float = 125,
    kGPUPixelFormatPVRTC_RGB_2BPP = 160,  // +1 sRGB
    kGPUPixelFormatPVRTC_RGB_4BPP = 162,  // +1 sRGB
    kGPUPixelFormatPVRTC_RGBA_2BPP = 164, // +1 sRGB
    kGPUPixelFormatPVRTC_RGBA_4BPP = 166, // +1 sRGB
    kGPUPixelFormatEAC_R11Unorm = 170,
    kGPUPixelFormatEAC_R11Snorm = 172,
    kGPUPixelFormatEAC_RG11Unorm = 174,
    kGPUPixelFormatEAC_RG11Snorm = 176,
    kGPUPixelFormatEAC_RGBA8 = 178,   // +1 sRGB
    kGPUPixelFormatETC2_RGB8 = 180,   // +1 sRGB
    kGPUPixelFormatETC2_RGB8A1 = 182, // +1 sRGB
    kGPUPixelFormatASTC_4x4_sRGB = 186,
    kGPUPixelFormatASTC_5x5_sRGB = 188,
    kGPUPixelFormatASTC_6x6_sRGB = 190,
    kGPUPixelFormatASTC_8x8_sRGB = 194,
    kGPUPixelFormatASTC_10x10_sRGB = 198,
    kGPUPixelFormatASTC_12x12_sRGB = 200,
    kGPUPixelFormatASTC_4x4_LDR = 204, // the LDR forms are the sRGB ones + 18
    kGPUPixelFormatDepth32Float = 252,
    kGPUPixelFormatStencil8 = 253,
    kGPUPixelFormatDepth32Float_Stencil8 = 260,
};

// Bytes of one pixel; 0 for a format the stand-in does not know and for block formats.
size_t GPUPixelFormatSize(int format);
// The block of a compressed format: its edge in pixels and its bytes; false for other formats.
bool GPUPixelFormatBlock(int format, int& blockWidth, int& blockHeight, int& blockBytes);
// Bytes of one width x height level of the format (whole blocks for block formats; PVRTC at least 2 x 2 blocks).
size_t GPUPixelFormatLevelSize(int format, int width, int height);

// A buffer is its bytes.
class GPUBuffer : public GPUObject
{
public:
    GPUBuffer(const void* bytes, size_t length);
    void* contents() { return m_Bytes.data(); }
    size_t length() const { return m_Bytes.size(); }
    void setLabel(std::string label) { m_Label = std::move(label); }
    const std::string& label() const { return m_Label; }

private:
    std::vector<uint8_t> m_Bytes;
    std::string m_Label;
};

// CPU storage per slice and level (slices: array elements, cube faces, the faces of every cube of a cube array,
// or 3D planes), of every
// sample: multisample textures keep sample 0 only, which is what a resolve reads.
class GPUTexture : public GPUObject
{
public:
    explicit GPUTexture(const GPUTextureDescriptor& descriptor);

    int textureType() const { return m_Type; }
    int pixelFormat() const { return m_Format; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    int mipmapLevelCount() const { return m_Levels; }
    int sampleCount() const { return m_Samples; }
    int arrayLength() const { return m_Slices; }
    void setLabel(std::string label) { m_Label = std::move(label); }
    const std::string& label() const { return m_Label; }

    // Regions are (x, y, width, height) in pixels of the level, rows top first as the API has them. A block
    // format takes the whole level's blocks (the region and the row size are not looked at).
    void replaceRegion(int x, int y, int width, int height, int level, int slice, const void* bytes,
                       size_t bytesPerRow);
    void getBytes(void* bytes, size_t bytesPerRow, int x, int y, int width, int height, int level, int slice = 0) const;
    // Every pixel of the level set to one pixel's bytes (a load-action clear).
    void fill(int level, int slice, const void* pixel);
    // The box-filtered chain of every level below 0, for 8-bit formats.
    void generateMipmaps();
    uint8_t* levelBytes(int level, int slice);

    size_t levelSize(int level, int slice) const
    {
        return m_Storage[static_cast<size_t>(slice) * m_Levels + level].size();
    }

private:
    int m_Type, m_Format, m_Width, m_Height, m_Levels, m_Samples, m_Slices;
    std::string m_Label;
    std::vector<std::vector<uint8_t>> m_Storage; // slice * levels + level
};

// What a failed or warning compile hands back.
class GPUError : public GPUObject
{
public:
    GPUError(std::string description, std::string reason)
        : m_Description(std::move(description)), m_Reason(std::move(reason))
    {
    }
    const std::string& localizedDescription() const { return m_Description; }
    const std::string& localizedFailureReason() const { return m_Reason; }

private:
    std::string m_Description, m_Reason;
};

class GPULibrary;

// A function keeps its library alive.
class GPUFunction : public GPUObject
{
public:
    GPUFunction(GPULibrary* library, std::string name);
    ~GPUFunction() override;
    const std::string& name() const { return m_Name; }
    GPULibrary* library() const { return m_Library; }

private:
    GPULibrary* m_Library;
    std::string m_Name;
};

// A library keeps its source text: functions are found by name in it.
class GPULibrary : public GPUObject
{
public:
    explicit GPULibrary(std::string source) : m_Source(std::move(source)) {}
    // Null when the name is not followed by '(' anywhere in the text (as a whole word).
    GPUFunction* newFunctionWithName(const std::string& name);
    const std::string& source() const { return m_Source; }

private:
    std::string m_Source;
};

// A built compute pipeline: the name of its function, which dispatches are recorded by, and how many threads one
// thread group may have.
class GPUComputePipelineState : public GPUObject
{
public:
    GPUComputePipelineState(std::string functionName, unsigned maxThreads)
        : m_FunctionName(std::move(functionName)), m_MaxThreads(maxThreads)
    {
    }
    const std::string& functionName() const { return m_FunctionName; }
    unsigned maxTotalThreadsPerThreadgroup() const { return m_MaxThreads; }

private:
    std::string m_FunctionName;
    unsigned m_MaxThreads;
};

// A built pipeline: its label and colour format, what draws with it are recorded by, and for tests a copy of
// what it was built from.
class GPURenderPipelineDescriptor;
class GPURenderPipelineState : public GPUObject
{
public:
    GPURenderPipelineState(std::string label, int colorPixelFormat)
        : m_Label(std::move(label)), m_ColorPixelFormat(colorPixelFormat)
    {
    }
    explicit GPURenderPipelineState(const GPURenderPipelineDescriptor& descriptor);
    const std::string& label() const { return m_Label; }
    int colorPixelFormat() const { return m_ColorPixelFormat; }

    struct Built
    {
        int colorPixelFormat[8] = {};
        int depthPixelFormat = 0, stencilPixelFormat = 0, sampleCount = 1;
        bool alphaToCoverage = false;
        int blendingEnabled[8] = {};
        int sourceRGBBlendFactor[8] = {}, destinationRGBBlendFactor[8] = {}, writeMask[8] = {};
        int attributeFormat[31] = {}, attributeOffset[31] = {}, attributeBuffer[31] = {};
        int layoutStride[31] = {}, layoutStepFunction[31] = {}, layoutStepRate[31] = {};
    };
    const Built& built() const { return m_Built; }

private:
    std::string m_Label;
    int m_ColorPixelFormat;
    Built m_Built;
};

// A built depth-stencil state keeps what it was made from.
class GPUDepthStencilDescriptor;
class GPUDepthStencilState : public GPUObject
{
public:
    explicit GPUDepthStencilState(const GPUDepthStencilDescriptor& descriptor);
    struct Face
    {
        bool present = false;
        int compare = 7, fail = 0, depthFail = 0, pass = 0;
        unsigned readMask = 0xFF, writeMask = 0xFF;
    };
    int depthCompareFunction;
    bool depthWriteEnabled;
    Face front, back;
    std::string label;
};

// A sampler state keeps the settings it was made from.
class GPUSamplerDescriptor;
class GPUSamplerState : public GPUObject
{
public:
    explicit GPUSamplerState(const GPUSamplerDescriptor& descriptor);
    int minFilter, magFilter, mipFilter, maxAnisotropy, sAddressMode, tAddressMode, rAddressMode;
    std::string label;
};
