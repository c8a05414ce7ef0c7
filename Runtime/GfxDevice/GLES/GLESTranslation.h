#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLESIncludes.h"

struct GraphicsCaps;

// Entries a device cannot provide: GL rejects them with its own error, keeping its previous state.
inline constexpr GLenum kGLESInvalidEnum = 0xBEEFBEEFu;

enum GLESFormatFlags : uint32_t
{
    kGLESFormatCompressed = 1u << 0,
    kGLESFormatETC = 1u << 1,     // block-compressed, of the ETC/EAC family
    kGLESFormatStorage = 1u << 2, // allocated with texture storage
    kGLESFormatDepth = 1u << 3,
    kGLESFormatStencil = 1u << 4,
    kGLESFormatFloat = 1u << 5,
    kGLESFormatHalf = 1u << 6,
    kGLESFormatInteger = 1u << 7,
};

// One row of the GL format table.
struct GLESFormatDesc
{
    GLenum internalFormat = 0; // the compressed format for compressed rows
    GLenum format = 0;         // 0 for compressed, stencil-only and coverage rows
    GLenum type = 0;
    uint32_t flags = 0;
    uint32_t swizzle = 0; // row of kGLESSwizzles: the channel order of the engine's data
    uint32_t bytes = 0;   // per pixel, or per block
};

inline constexpr int kGLESFormatCount = 79;
inline constexpr int kGLESTextureFormatCount = 62;
inline constexpr int kGLESRenderTextureFormatCount = 23;

// Engine values to GL values, built per device from the capabilities: the same engine format needs
// other GL formats on ES 2.0, ES 3.x and desktop contexts, with or without storage, sRGB or BGRA.
struct GLTranslationGLES
{
    GLenum framebufferTarget[2] = {}; // draw, read
    GLenum textureTarget[7] = {};     // by engine texture dimension
    GLESFormatDesc formats[kGLESFormatCount] = {};
    int32_t textureFormat[kGLESTextureFormatCount] = {};
    int32_t renderTextureFormat[kGLESRenderTextureFormatCount] = {}; // -1: no GL format
    int32_t depthFormat[3] = {};
    GLenum vertexType[5] = {};
    GLenum bufferTarget[10] = {};
    GLenum labelType[10] = {};

    const GLESFormatDesc& GetGLFormat(int index) const { return formats[index]; }
    int GetTextureFormatGLIndex(int textureFormat, bool sRGB) const;
    const GLESFormatDesc& GetTextureFormatGL(int textureFormat, bool sRGB) const
    {
        return formats[GetTextureFormatGLIndex(textureFormat, sRGB)];
    }
    int GetRenderTextureFormatGLIndex(int renderTextureFormat, bool sRGB) const;
    int GetDepthFormatGLIndex(int depth) const { return depthFormat[depth]; }
    // For surfaces the shell creates from a GL internal format.
    int GetFormatIndexForInternalFormat(GLenum internalFormat) const;
    bool IsDepthStencilFormat(int index) const;
    bool IsFloatFormat(int index) const;
    bool IsIntegerFormat(int index) const;
    // Colour and alpha channel counts by the row's pixel format; false (outputs untouched) for other
    // formats or a missing output.
    bool GetChannelCounts(int index, int* color, int* alpha) const;
};

void BuildTranslationTables(GLTranslationGLES& tables, const GraphicsCaps& caps, int level);

// The linear row of a format to its sRGB row.
int GetSRGBFormatIndex(int index);

// Constant tables, indexed by the engine's values.
extern const GLenum kGLESCompareFunction[9];
extern const GLenum kGLESStencilOperation[8];
extern const GLenum kGLESBlendFactor[11];
extern const GLenum kGLESBlendOperation[36];
extern const GLenum kGLESShaderStage[6];
extern const char* const kGLESShaderStageName[6];
extern const GLenum kGLESTopology[6];
extern const GLenum kGLESReadDrawBuffer[11];
extern const GLenum kGLESMinFilter[2][3]; // [has mipmaps][point, bilinear, trilinear]
extern const GLenum kGLESMagFilter[3];
extern const GLenum kGLESWrapMode[2];
extern const GLbitfield kGLESBlitMask[4];
extern const GLenum kGLESCapability[17];
extern const GLbitfield kGLESMemoryBarrier[13];
extern const GLenum kGLESSRGBDecode[2];
extern const GLenum kGLESSwizzles[9][4];

// The stage index of a GL shader stage, kGLESInvalidEnum when none matches.
uint32_t GetGLESShaderStageIndex(GLenum stage);
// The packed vertex attribute key: kind in bits 0-1, component count in bits 2-3, format in bits 4-6.
uint8_t PackGLESVertexAttributeKey(int kind, int components, int format);
