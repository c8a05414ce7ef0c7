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
    kGPUPixelFormatRGBA8Unorm = 70,
    kGPUPixelFormatRGBA8Unorm_sRGB = 71,
    kGPUPixelFormatBGRA8Unorm = 80,
    kGPUPixelFormatRGBA16Float = 115,
    kGPUPixelFormatRGBA32Float = 125,
    kGPUPixelFormatDepth32Float = 252,
    kGPUPixelFormatStencil8 = 253,
    kGPUPixelFormatDepth32Float_Stencil8 = 260,
};

// Bytes of one pixel; 0 for a format the stand-in does not know.
size_t GPUPixelFormatSize(int format);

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

// CPU storage per slice and level (slices: array elements, cube faces or 3D planes), of every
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

    // Regions are (x, y, width, height) in pixels of the level, rows top first as the API has them.
    void replaceRegion(int x, int y, int width, int height, int level, int slice, const void* bytes,
                       size_t bytesPerRow);
    void getBytes(void* bytes, size_t bytesPerRow, int x, int y, int width, int height, int level, int slice = 0) const;
    // Every pixel of the level set to one pixel's bytes (a load-action clear).
    void fill(int level, int slice, const void* pixel);
    // The box-filtered chain of every level below 0, for 8-bit formats.
    void generateMipmaps();
    uint8_t* levelBytes(int level, int slice);

private:
    int m_Type, m_Format, m_Width, m_Height, m_Levels, m_Samples, m_Slices;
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

// A built pipeline: its label and colour format, what draws with it are recorded by.
class GPURenderPipelineState : public GPUObject
{
public:
    GPURenderPipelineState(std::string label, int colorPixelFormat)
        : m_Label(std::move(label)), m_ColorPixelFormat(colorPixelFormat)
    {
    }
    const std::string& label() const { return m_Label; }
    int colorPixelFormat() const { return m_ColorPixelFormat; }

private:
    std::string m_Label;
    int m_ColorPixelFormat;
};
