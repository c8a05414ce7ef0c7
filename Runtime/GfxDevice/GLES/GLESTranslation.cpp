/*
 * Translates engine enumerations into GL enumerants and describes each texture format by a row of
 * upload data. The constant tables are indexed by small engine values, while
 * BuildTranslationTables fills a GLTranslationGLES with the entries that depend on the graphics
 * caps and level. Format lookups run in steps: an engine format gives a row number,
 * GetSRGBFormatIndex moves it to the sRGB row if asked, and the row holds the GL description. Row
 * numbers are written out by hand in several places, so they must change together. Build the
 * tables before using the GLTranslationGLES lookups, which check no index range.
 */
#include "Runtime/GfxDevice/GLES/GLESTranslation.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

// Slots 0 and 8 both give GL_ALWAYS, so a zero compare value lets everything pass.
const GLenum kGLESCompareFunction[9] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kGLESStencilOperation[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// The order is not that of the GL enumerants, so a factor must go through this table: usual alpha
// blending is 5 (GL_SRC_ALPHA) with 10 (GL_ONE_MINUS_SRC_ALPHA).
const GLenum kGLESBlendFactor[11] = {GL_ZERO,
                                     GL_ONE,
                                     GL_DST_COLOR,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_DST_ALPHA,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_SRC_ALPHA_SATURATE,
                                     GL_ONE_MINUS_SRC_ALPHA};
// Logical operations (5 to 20) have no ES equivalent.
const GLenum kGLESBlendOperation[36] = {GL_FUNC_ADD,
                                        GL_FUNC_SUBTRACT,
                                        GL_FUNC_REVERSE_SUBTRACT,
                                        GL_MIN,
                                        GL_MAX,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        kGLESInvalidEnum,
                                        GL_MULTIPLY_KHR,
                                        GL_SCREEN_KHR,
                                        GL_OVERLAY_KHR,
                                        GL_DARKEN_KHR,
                                        GL_LIGHTEN_KHR,
                                        GL_COLORDODGE_KHR,
                                        GL_COLORBURN_KHR,
                                        GL_HARDLIGHT_KHR,
                                        GL_SOFTLIGHT_KHR,
                                        GL_DIFFERENCE_KHR,
                                        GL_EXCLUSION_KHR,
                                        GL_HSL_HUE_KHR,
                                        GL_HSL_SATURATION_KHR,
                                        GL_HSL_COLOR_KHR,
                                        GL_HSL_LUMINOSITY_KHR};
// GetGLESShaderStageIndex searches this table in reverse, from enumerant to slot, so its order
// also fixes the answers given there.
const GLenum kGLESShaderStage[6] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                                    GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER,     GL_COMPUTE_SHADER};
// Same order as kGLESShaderStage, so one stage index serves both: 4 gives GL_FRAGMENT_SHADER there
// and its name here.
const char* const kGLESShaderStageName[6] = {"vertex shader",
                                             "tessellation control shader",
                                             "tessellation evaluation shader",
                                             "geometry evaluation shader",
                                             "fragment evaluation shader",
                                             "compute evaluation shader"};
// Quads (2) cannot be drawn.
const GLenum kGLESTopology[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, kGLESInvalidEnum, GL_LINES, GL_LINE_STRIP, GL_POINTS};
// Colour attachment n sits at slot n + 3, for n from 0 to 7; slot 1 has no GL buffer.
const GLenum kGLESReadDrawBuffer[11] = {GL_NONE,
                                        kGLESInvalidEnum,
                                        GL_BACK,
                                        GL_COLOR_ATTACHMENT0,
                                        GL_COLOR_ATTACHMENT1,
                                        GL_COLOR_ATTACHMENT2,
                                        GL_COLOR_ATTACHMENT3,
                                        GL_COLOR_ATTACHMENT4,
                                        GL_COLOR_ATTACHMENT5,
                                        GL_COLOR_ATTACHMENT6,
                                        GL_COLOR_ATTACHMENT7};
// First index: 0 samples without mipmaps, 1 with them. Trilinear filtering (2) needs mip levels to
// blend between, so [0][2] is invalid and must not reach GL.
const GLenum kGLESMinFilter[2][3] = {{GL_NEAREST, GL_LINEAR, kGLESInvalidEnum},
                                     {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR}};
// Magnification does not use mip levels, so trilinear (2) falls back to GL_LINEAR.
const GLenum kGLESMagFilter[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
const GLenum kGLESWrapMode[2] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// Slots are choices and not bits: 3 means colour with depth, not depth with stencil.
const GLbitfield kGLESBlitMask[4] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                                     GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// Being listed does not mean being supported: GL_LINE_SMOOTH, for one, is no capability of core
// ES, where glEnable answers it with GL_INVALID_ENUM.
const GLenum kGLESCapability[17] = {GL_BLEND,
                                    GL_CULL_FACE,
                                    GL_DEBUG_OUTPUT,
                                    GL_DEBUG_OUTPUT_SYNCHRONOUS,
                                    GL_DEPTH_TEST,
                                    GL_DITHER,
                                    GL_FRAMEBUFFER_SRGB,
                                    GL_LINE_SMOOTH,
                                    GL_MULTISAMPLE,
                                    GL_POLYGON_OFFSET_FILL,
                                    GL_POLYGON_OFFSET_LINE,
                                    GL_RASTERIZER_DISCARD,
                                    GL_SAMPLE_ALPHA_TO_COVERAGE,
                                    GL_SCISSOR_TEST,
                                    GL_STENCIL_TEST,
                                    GL_TEXTURE_CUBE_MAP_SEAMLESS,
                                    GL_PROGRAM_POINT_SIZE};
// Each slot holds one bit, so several barriers can be joined with OR into one glMemoryBarrier
// call.
const GLbitfield kGLESMemoryBarrier[13] = {
    GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT,       GL_UNIFORM_BARRIER_BIT,
    GL_TEXTURE_FETCH_BARRIER_BIT,       GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT,
    GL_PIXEL_BUFFER_BARRIER_BIT,        GL_TEXTURE_UPDATE_BARRIER_BIT,      GL_BUFFER_UPDATE_BARRIER_BIT,
    GL_FRAMEBUFFER_BARRIER_BIT,         GL_TRANSFORM_FEEDBACK_BARRIER_BIT,  GL_ATOMIC_COUNTER_BARRIER_BIT,
    GL_SHADER_STORAGE_BARRIER_BIT};
const GLenum kGLESSRGBDecode[2] = {GL_DECODE_EXT, GL_SKIP_DECODE_EXT};
// Each row names the sources for red, green, blue and alpha in turn. Rows 1 to 4 keep as many
// channels as their number, 5 and 6 exchange red and blue, 7 moves red into alpha, and 8 rotates
// the four by one place, so that output red reads stored alpha.
const GLenum kGLESSwizzles[9][4] = {{GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE},   {GL_RED, GL_ZERO, GL_ZERO, GL_ONE},
                                    {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},   {GL_RED, GL_GREEN, GL_BLUE, GL_ONE},
                                    {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
                                    {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED},
                                    {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE}};

namespace
{
// Engine texture format to GL format row; formats not listed have none (0).
constexpr int32_t kGLESTextureFormatRows[kGLESTextureFormatCount] = {0,  13, 18, 1,  3,  9,  25, 15, 5,  14, // 0-9
                                                                     34, 36, 38, 17, 7,  19, 20, 21, 22, 23, // 10-19
                                                                     25, 0,  0,  24, 42, 43, 40, 41, 0,  0,  // 20-29
                                                                     45, 49, 47, 51, 55, 53, 54, 0,  0,  0,  // 30-39
                                                                     0,  63, 64, 65, 66, 57, 59, 61, 67, 69, // 40-49
                                                                     71, 73, 75, 77, 67, 69, 71, 73, 75, 77, // 50-59
                                                                     0,  0};
// Render-texture format to GL format row; 21 has none and must not be looked up.
constexpr int32_t kGLESRenderTextureFormatRows[kGLESRenderTextureFormatCount] = {
    3, 0, 21, 0, 15, 17, 16, 0, 11, 0, 0, 25, 23, 20, 22, 19, 12, 29, 28, 27, 7, -1, 26};

// Linear row on the left, its sRGB row on the right, numbered by position in the rows of
// BuildTranslationTables. Rows without an sRGB partner, such as 12 (GL_R8), are left out.
constexpr int kGLESSRGBPairs[][2] = {{1, 2},   {3, 4},   {5, 6},   {7, 8},   {9, 10},  {34, 35}, {36, 37}, {38, 39},
                                     {43, 44}, {45, 46}, {47, 48}, {49, 50}, {51, 52}, {55, 56}, {57, 58}, {59, 60},
                                     {61, 62}, {67, 68}, {69, 70}, {71, 72}, {73, 74}, {75, 76}, {77, 78}};
} // namespace

// Searches the linear side of the pairs: row 3 gives 4. A row that is already sRGB, such as 4, or
// that has no partner comes back unchanged, so applying it twice does no harm.
int GetSRGBFormatIndex(int index)
{
    for (const auto& pair : kGLESSRGBPairs)
        if (pair[0] == index)
            return pair[1];
    return index;
}

// The failure answer is kGLESInvalidEnum and not a slot, so test for it before using the result as
// an index. GL_FRAGMENT_SHADER gives 4.
uint32_t GetGLESShaderStageIndex(GLenum stage)
{
    for (uint32_t i = 0; i < 6; ++i)
        if (kGLESShaderStage[i] == stage)
            return i;
    return kGLESInvalidEnum;
}

// Packs a vertex attribute's description into one byte: bits 0 and 1 hold kind, 2 and 3 hold
// components less one, and the bits from 4 up hold the format code. Kind 1 with 3 components and
// format 2 gives 1 | 8 | 48 = 57. Components run from 1 to 4, since 5 would wrap to the same bits
// as 1; format is an unchecked index from 0 to 4.
uint8_t PackGLESVertexAttributeKey(int kind, int components, int format)
{
    // Multiples of 16 keep the low four bits free. Formats 2 and 3 take 48 and 32, so the code is
    // not simply format * 16.
    static constexpr uint8_t kFormatCodes[5] = {0, 16, 48, 32, 64};
    return static_cast<uint8_t>((kind & 3) | (((components - 1) & 3) << 2) | kFormatCodes[format]);
}

// Rewrites the tables in t from caps and level, so both must be settled first, and a later change
// in caps needs another call. Level 1 selects the ES 2 enumerants and 5 or more the desktop ones.
void BuildTranslationTables(GLTranslationGLES& t, const GraphicsCaps& caps, int level)
{
    const bool es2 = level == 1;
    const bool desktop = level >= 5;
    // The texture-storage flag, or 0 without the cap. As the flag sets below are built on it, this
    // one test withdraws storage from their rows together.
    const uint32_t S = caps.glesHasTextureStorage ? uint32_t(kGLESFormatStorage) : 0u;
    // C serves the S3TC rows alone: under glesVivanteWorkarounds they lose the storage flag, while
    // the other compressed rows, on CS or E, are unaffected.
    const uint32_t C = caps.glesVivanteWorkarounds ? kGLESFormatCompressed : kGLESFormatCompressed | S;
    const uint32_t CS = kGLESFormatCompressed | S;
    const uint32_t E = kGLESFormatCompressed | kGLESFormatETC | S;
    // The ES 2 half-float extension has its own enumerant, with another value than the core
    // GL_HALF_FLOAT, so the two cannot be exchanged.
    const GLenum H = es2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    // ES 2 glTexImage2D takes unsized internal formats, whereas texture storage needs sized ones.
    // The unsized names below are therefore picked only when ES 2 comes without storage.
    const bool es2Plain = es2 && !caps.glesHasTextureStorage;
    const bool sRGB = caps.hasSRGBReadWrite;
    const int bgra = caps.glesBGRAMode;

    // Without separate draw and read targets both slots name GL_FRAMEBUFFER, so binding through
    // one also replaces the other.
    t.framebufferTarget[0] = caps.glesHasReadDrawFramebuffers ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    t.framebufferTarget[1] = caps.glesHasReadDrawFramebuffers ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
    // Clears the slots first, so that a dimension the caps lack, or a slot not assigned below,
    // reads kGLESInvalidEnum and not an old value.
    for (GLenum& target : t.textureTarget)
        target = kGLESInvalidEnum;
    t.textureTarget[2] = GL_TEXTURE_2D;
    if (caps.supports3DTextures)
        t.textureTarget[3] = GL_TEXTURE_3D;
    t.textureTarget[4] = GL_TEXTURE_CUBE_MAP;
    if (caps.supports2DArrayTextures)
        t.textureTarget[5] = GL_TEXTURE_2D_ARRAY;
    if (caps.supportsCubeArrayTextures)
        t.textureTarget[6] = GL_TEXTURE_CUBE_MAP_ARRAY;

    const GLenum srgbRGBInternal = es2Plain ? GL_SRGB_EXT : GL_SRGB8;
    // In ES 2 the upload format must equal the unsized internal format, hence GL_SRGB_EXT in both
    // places; sized GL_SRGB8 is uploaded as plain GL_RGB.
    const GLenum srgbRGBFormat = es2Plain && sRGB ? GL_SRGB_EXT : GL_RGB;
    const GLenum srgbRGBAInternal = es2Plain ? GL_SRGB_ALPHA_EXT : GL_SRGB8_ALPHA8;
    const GLenum srgbRGBAFormat = es2Plain && sRGB ? GL_SRGB_ALPHA_EXT : GL_RGBA;
    GLenum bgraInternal = es2Plain ? GL_RGBA : GL_RGBA8;
    GLenum bgraFormat = GL_RGBA;
    if (bgra == 1)
    {
        // Desktop GL knows BGRA only as an upload order, so the internal format stays GL_RGBA8. On
        // ES the internal format is BGRA too: sized for texture storage, unsized for glTexImage2D.
        bgraInternal = desktop ? GL_RGBA8 : caps.glesHasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT;
        bgraFormat = GL_BGRA_EXT;
    }
    const GLenum depth16 = caps.glesNVDepthNonLinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    // Starts from the 16-bit format and improves on it: packed depth-stencil wins, then 24-bit
    // depth alone, and with neither cap row 31 remains 16-bit depth.
    GLESFormatDesc depth24 = {depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    if (caps.glesHasPackedDepthStencil)
        depth24 = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    else if (caps.glesHasDepth24)
        depth24 = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    // Row 13 has its own storage rule: beside the storage cap it needs a level other than 1 and a
    // nonzero BGRA mode.
    const uint32_t alphaStorage = !es2 && caps.glesHasTextureStorage && bgra != 0 ? uint32_t(kGLESFormatStorage) : 0u;
    const uint32_t half = S | kGLESFormatHalf;
    const uint32_t flt = S | kGLESFormatFloat;
    const uint32_t integer = S | kGLESFormatInteger;

    // A row's position is its number everywhere else, so inserting one shifts the format maps, the
    // sRGB pairs, depthFormat and the numbers in GetFormatIndexForInternalFormat. The columns are
    // internal format, upload format, type and flags, then a number from 0 to 8 matching the rows
    // of kGLESSwizzles, and a size: bytes per texel for uncompressed colour (GL_RGBA32F 16), bytes
    // per block for S3TC (DXT1 8), and 32 for PVRTC, the least such an image takes. Compressed
    // rows have no upload format or type.
    const GLESFormatDesc rows[kGLESFormatCount] = {
        {0, 0, 0, 0, 0, 0},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 3, 3},
        {srgbRGBInternal, srgbRGBFormat, GL_UNSIGNED_BYTE, S, 3, 3},
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 4, 4},
        {srgbRGBAInternal, srgbRGBAFormat, GL_UNSIGNED_BYTE, S, 4, 4},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 5, 3},
        {srgbRGBInternal, srgbRGBFormat, GL_UNSIGNED_BYTE, S, 5, 3},
        {bgraInternal, bgraFormat, GL_UNSIGNED_BYTE, S, 6, 4},
        {srgbRGBAInternal, bgraFormat, GL_UNSIGNED_BYTE, S, 6, 4},
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4},
        {srgbRGBAInternal, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4},
        {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4, 4},
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE, S, 1, 1},
        {bgra == 2 ? GLenum(GL_R8) : GLenum(GL_ALPHA), bgra == 2 ? GLenum(GL_RED) : GLenum(GL_ALPHA), GL_UNSIGNED_BYTE,
         alphaStorage, 7, 1},
        {GL_R16, GL_RED, GL_UNSIGNED_SHORT, S, 7, 2},
        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3, 2},
        {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4, 2},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4, 2},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6, 2},
        {GL_R16F, GL_RED, H, half, 1, 2},
        {GL_RG16F, GL_RG, H, half, 2, 4},
        {GL_RGBA16F, GL_RGBA, H, half, 4, 8},
        {GL_R32F, GL_RED, GL_FLOAT, flt, 1, 4},
        {GL_RG32F, GL_RG, GL_FLOAT, flt, 2, 8},
        {GL_RGB32F, GL_RGB, GL_FLOAT, flt, 3, 12},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT, flt, 4, 16},
        {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, S, 3, 4},
        {GL_R32I, GL_RED_INTEGER, GL_INT, integer, 1, 4},
        {GL_RG32I, GL_RG_INTEGER, GL_INT, integer, 2, 8},
        {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, integer, 4, 16},
        {depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | kGLESFormatDepth, 4, 2},
        {depth24.internalFormat, depth24.format, depth24.type, S | kGLESFormatDepth | kGLESFormatStencil, 4, 3},
        {GL_STENCIL_INDEX8, 0, 0, S | kGLESFormatStencil, 4, 1},
        {GL_COVERAGE_COMPONENT4_NV, 0, 0, S, 4, 0},
        {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, C, 3, 8},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_S3TC_DXT1_EXT) : GLenum(GL_COMPRESSED_RGB_S3TC_DXT1_EXT), 0, 0, C, 3, 8},
        {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, C, 4, 16},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT) : GLenum(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT), 0, 0, C, 4,
         16},
        {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, C, 4, 16},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT) : GLenum(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT), 0, 0, C, 4,
         16},
        {GL_COMPRESSED_RED_RGTC1, 0, 0, CS, 1, 8},
        {GL_COMPRESSED_RG_RGTC2, 0, 0, CS, 2, 16},
        {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 0, 0, CS, 3, 16},
        {GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0, CS, 4, 16},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM) : GLenum(GL_COMPRESSED_RGBA_BPTC_UNORM), 0, 0, CS, 4, 16},
        {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, CS, 3, 32},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT) : GLenum(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG), 0, 0, CS, 3,
         32},
        {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, CS, 3, 32},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT) : GLenum(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG), 0, 0, CS, 3,
         32},
        {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, CS, 4, 32},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT) : GLenum(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG), 0, 0,
         CS, 4, 32},
        {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, CS, 4, 32},
        {sRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT) : GLenum(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG), 0, 0,
         CS, 4, 32},
        {GL_ATC_RGB_AMD, 0, 0, CS, 3, 8},
        {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, CS, 4, 16},
        // ETC1 blocks are 8 bytes, as the ETC2 RGB blocks they are read as.
        {es2 ? GLenum(GL_ETC1_RGB8_OES) : GLenum(GL_COMPRESSED_RGB8_ETC2), 0, 0, E, 3, 8},
        {es2 ? GLenum(GL_ETC1_RGB8_OES) : GLenum(GL_COMPRESSED_SRGB8_ETC2), 0, 0, E, 3, 8},
        {GL_COMPRESSED_RGB8_ETC2, 0, 0, E, 3, 8},
        {GL_COMPRESSED_SRGB8_ETC2, 0, 0, E, 3, 8},
        {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, E, 4, 8},
        {GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, E, 4, 8},
        {GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, E, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 0, 0, E, 4, 16},
        {GL_COMPRESSED_R11_EAC, 0, 0, E, 1, 8},
        {GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, E, 1, 8},
        {GL_COMPRESSED_RG11_EAC, 0, 0, E, 2, 16},
        {GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, E, 2, 16},
        {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_RGBA_ASTC_5x5_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_RGBA_ASTC_6x6_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_RGBA_ASTC_10x10_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_RGBA_ASTC_12x12_KHR, 0, 0, CS, 4, 16},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 0, 0, CS, 4, 16},
    };
    for (int i = 0; i < kGLESFormatCount; ++i)
        t.formats[i] = rows[i];
    for (int i = 0; i < kGLESTextureFormatCount; ++i)
        t.textureFormat[i] = kGLESTextureFormatRows[i];
    for (int i = 0; i < kGLESRenderTextureFormatCount; ++i)
        t.renderTextureFormat[i] = kGLESRenderTextureFormatRows[i];
    // Depth choices 0, 1 and 2 lead to no format, to row 30 (16-bit) and to row 31, the best depth
    // format found above.
    t.depthFormat[0] = 0;
    t.depthFormat[1] = 30;
    t.depthFormat[2] = 31;

    const GLenum vertexTypes[5] = {GL_FLOAT, H, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_INT};
    for (int i = 0; i < 5; ++i)
        t.vertexType[i] = vertexTypes[i];
    // Written without asking caps, unlike textureTarget, so an entry here does not show that the
    // context supports the target: GL_DRAW_INDIRECT_BUFFER, for one, needs ES 3.1 on an ES
    // context.
    const GLenum bufferTargets[10] = {
        GL_ELEMENT_ARRAY_BUFFER,     GL_ARRAY_BUFFER,         GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER,
        GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, GL_UNIFORM_BUFFER,    GL_TRANSFORM_FEEDBACK_BUFFER,
        GL_SHADER_STORAGE_BUFFER,    GL_ATOMIC_COUNTER_BUFFER};
    for (int i = 0; i < 10; ++i)
        t.bufferTarget[i] = bufferTargets[i];
    // The debug-label extension has its own enumerants for these five object kinds, while
    // KHR_debug uses the core names. The kinds in slots 5 to 9 have one enumerant for both.
    const GLenum labelExt[5] = {GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT,
                                GL_VERTEX_ARRAY_OBJECT_EXT, GL_QUERY_OBJECT_EXT};
    const GLenum labelCore[5] = {GL_BUFFER, GL_SHADER, GL_PROGRAM, GL_VERTEX_ARRAY, GL_QUERY};
    for (int i = 0; i < 5; ++i)
        t.labelType[i] = caps.glesHasDebugOutput ? labelCore[i] : labelExt[i];
    t.labelType[5] = GL_TRANSFORM_FEEDBACK;
    t.labelType[6] = GL_SAMPLER;
    t.labelType[7] = GL_TEXTURE;
    t.labelType[8] = GL_RENDERBUFFER;
    t.labelType[9] = GL_FRAMEBUFFER;
}

// Goes from engine format to row, then to the sRGB partner if asked: format 4 gives row 3, or 4
// with sRGB. The format must lie below kGLESTextureFormatCount, and an answer of 0 means that it
// has no GL format.
int GLTranslationGLES::GetTextureFormatGLIndex(int format, bool sRGB) const
{
    const int index = textureFormat[format];
    return sRGB ? GetSRGBFormatIndex(index) : index;
}

// Looks in the render-texture map: format 0 gives row 3, or 4 with sRGB, while 2 gives row 21
// either way, as the half-float rows have no sRGB partner. Format 21 gives -1, which must not be
// passed on as a row.
int GLTranslationGLES::GetRenderTextureFormatGLIndex(int format, bool sRGB) const
{
    const int index = renderTextureFormat[format];
    return sRGB ? GetSRGBFormatIndex(index) : index;
}

// Finds the row for an internal format. The switch comes first because the enumerants in several
// rows depend on caps, and a scan alone would miss a name its row does not hold at present. What
// neither step knows gets row 3, so the answer cannot tell an unknown format from GL_RGBA8.
int GLTranslationGLES::GetFormatIndexForInternalFormat(GLenum internalFormat) const
{
    switch (internalFormat)
    {
    // Row 13 holds GL_R8 in BGRA mode 2 and GL_ALPHA otherwise, so a scan for these names could
    // fail.
    case GL_ALPHA8_EXT:
    case GL_ALPHA:
        return 13;
    case GL_ALPHA16:
        return 14;
    case GL_R16:
    case GL_R16F:
        return 19;
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT16_NONLINEAR_NV:
        return 30;
    // Row 31 may hold either of these or a 16-bit format, yet both names must lead to it.
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH24_STENCIL8:
        return 31;
    case GL_BGRA8_EXT:
        return 7;
    // The sized and unsized sRGB names share a row, which holds just one of them at a time.
    case GL_SRGB8:
    case GL_SRGB_EXT:
        return 2;
    case GL_SRGB8_ALPHA8:
    case GL_SRGB_ALPHA_EXT:
        return 4;
    // Without hasSRGBReadWrite the sRGB rows of S3TC, BPTC and PVRTC hold the linear enumerant.
    // The scan would then miss these names and answer 3.
    case GL_COMPRESSED_SRGB_S3TC_DXT1_EXT:
        return 35;
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT:
        return 37;
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT:
        return 39;
    case GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM:
        return 44;
    case GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT:
        return 46;
    case GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT:
        return 48;
    case GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT:
        return 50;
    case GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT:
        return 52;
    case GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR:
        return 68;
    case GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR:
        return 70;
    case GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR:
        return 72;
    case GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR:
        return 74;
    case GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR:
        return 76;
    case GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR:
        return 78;
    case GL_COMPRESSED_SRGB8_ETC2:
    case GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2:
    case GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC:
        return 3;
    default:
        break;
    }
    // Starts at 1 to pass over the empty row 0, so an internal format of 0 ends at row 3 as well.
    // The first match wins where rows share a format: GL_RGB8 stands in rows 1 and 5 and gives 1.
    for (int i = 1; i < kGLESFormatCount; ++i)
        if (formats[i].internalFormat == internalFormat)
            return i;
    return 3;
}

bool GLTranslationGLES::IsDepthStencilFormat(int index) const
{
    // Both bits are required: a test for either would also accept row 30, depth alone, and row 32,
    // stencil alone.
    const uint32_t both = kGLESFormatDepth | kGLESFormatStencil;
    return (formats[index].flags & both) == both;
}

// Goes by the flags and not by the type, so it holds for rows 19 to 25; row 26, the packed
// GL_R11F_G11F_B10F, carries neither flag.
bool GLTranslationGLES::IsFloatFormat(int index) const
{
    return (formats[index].flags & (kGLESFormatFloat | kGLESFormatHalf)) != 0;
}

// Holds for rows 27 to 29, the signed 32-bit formats, which GLSL reads through integer samplers.
bool GLTranslationGLES::IsIntegerFormat(int index) const
{
    return (formats[index].flags & kGLESFormatInteger) != 0;
}

// Counts channels from the upload format, so the answer can follow the caps: row 13 gives 0 colour
// and 1 alpha as GL_ALPHA, but 1 and 0 as GL_RED in BGRA mode 2. Compressed rows have upload
// format 0 and make it fail.
bool GLTranslationGLES::GetChannelCounts(int index, int* color, int* alpha) const
{
    if (color == nullptr || alpha == nullptr)
        return false;
    // Counted in locals, so on failure the caller's values stay untouched.
    int c = 0;
    int a = 0;
    switch (formats[index].format)
    {
    // Depth is a success with no colour and no alpha, unlike the formats that reach the default
    // case.
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_STENCIL:
        break;
    case GL_RGB:
    case GL_RGB_INTEGER:
        c = 3;
        break;
    case GL_RGBA:
    case GL_RGBA_INTEGER:
        c = 3;
        a = 1;
        break;
    case GL_RG:
    case GL_RG_INTEGER:
        c = 2;
        break;
    case GL_RED:
    case GL_RED_INTEGER:
        c = 1;
        break;
    case GL_ALPHA:
        a = 1;
        break;
    default:
        return false;
    }
    *color = c;
    *alpha = a;
    return true;
}
