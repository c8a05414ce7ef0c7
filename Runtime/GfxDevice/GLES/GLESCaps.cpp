/*
 * Works out what the current OpenGL or OpenGL ES context can do and records it in GraphicsCaps.
 * InitGLESCaps comes first: it lowers the requested level to what the context reports, then fills
 * the table from that level, extension names, GL limits and the renderer string, with
 * GLESCapsContext answering the level and extension questions. InitRenderTextureFormatCaps builds
 * on those results and tests render texture formats by attaching small textures to a framebuffer
 * in ProbeRenderTextureFormat. Order matters throughout: the probe and GetFramebufferBits read the
 * global GetGraphicsCaps(), and later rows of the table reuse earlier ones.
 */
#include "Runtime/GfxDevice/GLES/GLESCaps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/GLESErrors.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Shims/OS/Device.h"

namespace
{
// Scale behind the level tests: 1 is ES 2, 2 to 4 are ES 3.x with 3 and 4 counting as 3.1, and 5
// upwards is desktop GL. Features that are core at some level are tested by range, optional ones
// by extension name.
struct GLESCapsContext
{
    ApiGLES& api;
    // A copy, so the context has to be built after InitGLESCaps has settled the final level.
    int level;
    // has() and any() ignore this flag; unclamped() is the test that treats an extension as absent
    // on a clamped run. Which of them a row calls decides whether the feature survives clamping.
    bool clamped;

    bool es2() const { return level == 1; }
    bool es3() const { return level >= 2 && level <= 4; }
    bool es31() const { return level == 3 || level == 4; }
    bool desktop() const { return level >= 5; }
    // Both ends are inclusive. Desktop 4.x is numbered x + 7, so in(10, 12) covers GL 4.3 to 4.5.
    bool in(int low, int high) const { return level >= low && level <= high; }
    bool has(const char* name) const { return api.HasExtension(name); }
    bool any(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            if (api.HasExtension(name))
                return true;
        return false;
    }
    // An extension that a clamped device does not consult.
    bool unclamped(std::initializer_list<const char*> names) const { return !clamped && any(names); }
    int integer(GLenum name) const { return api.GetInteger(name); }
};

bool GLESContains(const EngineString& text, const char* part)
{
    return text.find(part) != EngineString::npos;
}

// Splits at spaces into at most `count` pieces, empty pieces skipped, the last holding the rest.
int SplitGLESVersionString(const EngineString& text, EngineString* pieces, int count)
{
    int found = 0;
    size_t at = 0;
    while (found < count)
    {
        at = text.find_first_not_of(' ', at);
        if (at == EngineString::npos)
            break;
        // With count 4, "OpenGL ES 3.2 V1 build 7" gives "OpenGL", "ES", "3.2" and "V1 build 7":
        // the last slot takes the remainder as it stands, inner spaces included.
        if (found == count - 1)
        {
            pieces[found++] = text.substr(at);
            break;
        }
        const size_t end = text.find(' ', at);
        // A piece that runs to the end of the text has no closing space, so the length must be
        // npos here instead of a difference computed from end.
        pieces[found++] = text.substr(at, end == EngineString::npos ? EngineString::npos : end - at);
        if (end == EngineString::npos)
            break;
        at = end;
    }
    return found;
}

EngineString GLESStringOrEmpty(const char* text)
{
    // A string built from a null pointer is undefined behaviour. An empty one lets the later
    // searches and the version split run and simply find nothing.
    return text != nullptr ? EngineString(text) : EngineString();
}

// Depends on glesBGRAMode and glesIsAMD, so InitGLESCaps calls it after both have been decided.
// The compressed formats are switched in groups, one extension family for a run of indices.
void InitGLESTextureFormatCaps(const GLESCapsContext& c, GraphicsCaps& caps)
{
    bool* f = caps.supportsTextureFormat;
    // Clears the whole table first, so an index without a row below reads as unsupported.
    std::fill(f, f + GraphicsCaps::kTextureFormatCount, false);
    for (int always : {1, 3, 4, 7, 13, 21})
        f[always] = true;
    f[8] = c.desktop();
    f[14] = caps.glesBGRAMode != 0;
    // Index 9 asks for more than index 14: any non-zero BGRA mode enables 14, while 9 needs mode 2
    // as well as 16-bit normalised textures.
    f[9] = (c.desktop() || c.has("GL_EXT_texture_norm16")) && caps.glesBGRAMode == 2;
    const bool s3tc = c.desktop() || c.unclamped({"GL_EXT_texture_compression_s3tc", "WEBGL_compressed_texture_s3tc",
                                                  "WEBKIT_WEBGL_compressed_texture_s3tc"});
    f[10] = f[11] = f[12] = s3tc;
    const bool rgtc =
        c.desktop() || c.unclamped({"GL_ARB_texture_compression_rgtc", "GL_EXT_texture_compression_rgtc"});
    f[26] = f[27] = rgtc;
    const bool bptc = c.in(9, 12) || c.unclamped({"GL_ARB_texture_compression_bptc"});
    f[24] = f[25] = bptc;
    const bool pvrtc = c.unclamped({"GL_IMG_texture_compression_pvrtc", "WEBGL_compressed_texture_pvrtc"});
    for (int i = 30; i <= 33; ++i)
        f[i] = pvrtc;
    const bool atc = c.unclamped(
        {"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc", "WEBGL_compressed_texture_atc"});
    f[35] = f[36] = atc;
    // Level 4 is the exception to clamping: a clamped run there still looks the extension up,
    // while a clamped run at another level gets false without asking.
    const bool astc = (c.clamped && c.level != 4)
                          ? false
                          : c.any({"GL_KHR_texture_compression_astc_ldr", "WEBGL_compressed_texture_astc_ldr"});
    for (int i = 48; i <= 59; ++i)
        f[i] = astc;
    bool etc2 = false;
    // An AMD renderer is refused ETC2 even at levels where the format is core. ETC1 at index 34
    // can still come from its own extension there.
    if (!caps.glesIsAMD)
        etc2 = c.in(10, 12) || c.es3() ||
               (c.es2() && c.unclamped({"GL_ARB_ES3_compatibility", "WEBGL_compressed_texture_es3"}));
    for (int i = 41; i <= 47; ++i)
        f[i] = etc2;
    f[34] = etc2 || c.unclamped({"GL_OES_compressed_ETC1_RGB8_texture", "WEBGL_compressed_texture_etc1"});
    const bool full = c.desktop() || c.es3();
    // The first two indices of each float group need red-green textures as well as the float type,
    // the third needs the type alone. An unclamped ES 2 device with just GL_OES_texture_float
    // therefore gets index 20 but not 18 or 19.
    const bool rg = full || c.unclamped({"GL_EXT_texture_rg", "GL_ARB_texture_rg"});
    const bool flt = full || c.unclamped({"GL_OES_texture_float", "GL_ARB_texture_float"});
    const bool half = full || c.unclamped({"GL_OES_texture_half_float", "GL_ARB_texture_float"});
    f[15] = f[16] = rg && half;
    f[17] = half;
    f[18] = f[19] = rg && flt;
    f[20] = flt;
}
} // namespace

// level is both input and output: the caller passes the level it asked for and gets back the one
// in use, which can be lower but not higher. A GL context must be current, because nearly every
// row queries it.
void InitGLESCaps(ApiGLES& api, GraphicsCaps& caps, int32_t& level)
{
    // 1. Version and the final level.
    const bool desktopRequest = level >= 5;
    int major = 2;
    int minor = 0;
    // GL_MAJOR_VERSION does not exist in ES 2, so level 1 keeps the preset 2.0, which maps back to
    // level 1 below.
    if (level != 1)
    {
        major = api.GetInteger(GL_MAJOR_VERSION);
        minor = api.GetInteger(GL_MINOR_VERSION);
    }
    int detected = 12;
    // Desktop 4.x maps to x + 7, 3.3 to 6 and older 3.x to 5; the fallback of 12 leaves a request
    // of up to 12 as it is. On the ES side, 3.1 and later also use the fallback, so a request of 3
    // or 4 stands.
    if (desktopRequest)
        detected = major == 4 ? minor + 7 : major == 3 ? (minor <= 2 ? 5 : 6) : 12;
    else
        detected = major == 2 ? 1 : (major == 3 && minor == 0) ? 2 : 12;
    // A request for 12 on a GL 4.3 context ends at 10, and a request for 4 on ES 3.0 ends at 2. A
    // request for 8 on GL 4.5 stays 8, although the version fields still record 4 and 5.
    level = std::min(level, detected);
    caps.glesLevel = level;
    caps.glMajorVersion = major;
    caps.glMinorVersion = minor;
    // Built only now because it copies the level; any earlier and the tests would answer for the
    // requested level instead of the final one.
    const GLESCapsContext c{api, level, HasCommandLineArgument("force-clamped")};

    // 2. Shader level.
    caps.defaultVertexChannelMask = 134;
    static constexpr int kShaderLevels[13] = {0, 30, 40, 50, 50, 40, 40, 40, 41, 41, 50, 50, 50};
    // Indexed by the final level: ES 2 gives 30, level 2 gives 40, level 8 gives 41 and level 10
    // gives 50. The clamp keeps the index inside the 13 entries.
    caps.shaderCaps = kShaderLevels[std::clamp(level, 0, 12)];
    caps.vendorID = 0;
    caps.rendererID = 0;

    // 3. Strings.
    caps.vendorString = GLESStringOrEmpty(api.GetString(0));
    caps.rendererString = GLESStringOrEmpty(api.GetString(1));
    caps.extraString = GLESStringOrEmpty(api.GetString(2));
    caps.glesClamped = c.clamped;
    caps.driverVersionString = "n/a";
    caps.glesVersionNumber = 0;
    EngineString pieces[4];
    const int count = SplitGLESVersionString(caps.extraString, pieces, 4);
    // "OpenGL ES 3.2 V1" yields version number 3, since atoi stops at the dot, and driver string
    // "V1". Without a fourth piece the driver string stays "n/a", and a desktop string leaves the
    // number at 0.
    if (count >= 3 && pieces[0] == "OpenGL" && pieces[1] == "ES")
    {
        caps.glesVersionNumber = std::atoi(pieces[2].c_str());
        if (count == 4)
            caps.driverVersionString = pieces[3];
    }
    // Desktop strings start with the number, so "4.5.0" becomes "OpenGL 4.5.0", while an ES string
    // already carries the prefix and is kept whole.
    caps.versionString = count >= 1 && pieces[0] == "OpenGL" ? caps.extraString : "OpenGL " + caps.extraString;

    // 4. Vendor flags.
    const EngineString& renderer = caps.rendererString;
    // These are case-sensitive substring tests on the renderer string; Vivante alone is looked for
    // in the vendor string.
    caps.glesIsPowerVR = GLESContains(renderer, "PowerVR");
    caps.glesIsMali = GLESContains(renderer, "Mali");
    caps.glesIsAdreno = GLESContains(renderer, "Adreno");
    caps.glesIsTegra = GLESContains(renderer, "Tegra");
    caps.glesIsIntel = GLESContains(renderer, "Intel");
    caps.glesIsNVIDIA = GLESContains(renderer, "NVIDIA");
    caps.glesIsAMD = GLESContains(renderer, "AMD") || GLESContains(renderer, "ATI");
    caps.glesIsVivante = GLESContains(caps.vendorString, "Vivante");
    caps.glesIsLegacyES2GPU = false;
    // The names work as prefixes of model families: "Adreno (TM) 2" matches "Adreno (TM) 225".
    // Above level 1 the flag stays false whatever the renderer is.
    if (c.es2())
        for (const char* legacy :
             {"Mali-200", "Mali-300", "Mali-400", "Mali-450", "Mali-470", "PowerVR SGX", "Adreno (TM) 2", "Tegra 3",
              "Tegra 4", "Vivante GC1000", "VideoCore IV", "Bluestacks"})
            caps.glesIsLegacyES2GPU = caps.glesIsLegacyES2GPU || GLESContains(renderer, legacy);
    // Every device takes the PowerVR paths, whatever its renderer string says.
    caps.glesIsPowerVR = true;
    caps.glesIsAdrenoCopy = caps.glesIsAdreno;
    caps.glesIsPowerVROrMali = caps.glesIsPowerVR || caps.glesIsMali;
    caps.usesOpenGLDepthRange = true;
    caps.hasRenderTargetLoadActions = true;
    caps.gpuRemovesHiddenSurfaces = true;
    caps.clearsHonourViewport = false;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasMipmappedRenderTextures = true;
    caps.glesHasRenderToMipLevels = true;

    // 5. Memory, stereo, debugging.
    caps.videoMemoryMB = static_cast<float>(
        GetVideoMemoryMBForPhysicalMemory(static_cast<uint32_t>(osshim::GetPhysicalMemoryBytes() / 1048576u)));
    // GL_STEREO is a desktop query, so the level test has to come first and short-circuit it on
    // ES.
    caps.hasStereo = c.desktop() && c.integer(GL_STEREO) == 1;
    caps.glesHasDebugOutput = false;
    caps.glesHasDebugLabels = c.has("GL_EXT_debug_label");

    // 6. The feature table.
    caps.glesNVDepthNonLinear = c.unclamped({"GL_NV_depth_nonlinear"});
    caps.glesNVCoverageSample = c.unclamped({"GL_NV_coverage_sample"});
    caps.maxRandomWriteTargets = 0;
    // Below GL 4.3 the three ARB extensions are needed together, which is why they are joined with
    // && and not passed to unclamped(), where one match is enough.
    caps.supportsComputeShaders =
        c.in(10, 12) || c.es31() ||
        (!c.clamped && c.has("GL_ARB_compute_shader") && c.has("GL_ARB_shader_image_load_store") &&
         c.has("GL_ARB_shader_storage_buffer_object"));
    caps.glesMaxShaderStorageBufferBindings = 0;
    caps.glesMaxAtomicCounterBufferBindings = 0;
    // The limits are queried only where compute exists and stay 0 otherwise. A driver reporting 96
    // storage bindings and 8 image units ends with 24 bindings and 8 random-write targets, the
    // smaller of the two.
    if (caps.supportsComputeShaders)
    {
        caps.glesMaxShaderStorageBufferBindings = std::min(c.integer(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24);
        caps.glesMaxAtomicCounterBufferBindings = std::min(c.integer(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 8);
        caps.maxRandomWriteTargets = std::min(caps.glesMaxShaderStorageBufferBindings, c.integer(GL_MAX_IMAGE_UNITS));
    }
    caps.glesHasDrawIndirect = c.in(7, 12) || c.es31() || c.unclamped({"GL_ARB_draw_indirect"});
    caps.glesHasDrawElementsBaseVertex =
        c.desktop() || c.unclamped({"GL_EXT_draw_elements_base_vertex", "GL_OES_draw_elements_base_vertex",
                                    "GL_ARB_draw_elements_base_vertex"});

    // Printed between the base-vertex row and the copy-buffer row.
    PrintfConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintfConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintfConsole("Version:  %s\n", caps.extraString.c_str());
    PrintfConsole("GLES:     %d\n", caps.glesVersionNumber);
    const EngineString extensions = api.GetExtensionString();
    if (extensions.empty())
        PrintfConsole("glGetString(GL_EXTENSIONS) - failure");
    else
        PrintConsoleLines(extensions.c_str(), -1);

    // The same condition fills glesHasCopyBuffer further down, so the two rows have to change
    // together to stay in agreement.
    const bool copyBuffers = c.desktop() || c.es3() || c.unclamped({"GL_ARB_copy_buffer"});
    caps.glesBufferUpdateTarget = copyBuffers ? 2 : 1;
    caps.glesHasMultisampledRenderToTexture =
        c.unclamped({"GL_EXT_multisampled_render_to_texture", "GL_IMG_multisampled_render_to_texture"});
    // The first matching branch decides. On clamped ES 2 the render-to-texture flag is already
    // false, so multisampling is off there; the NV extension counts only along with its blit
    // companion.
    if (c.es3() || c.desktop())
        caps.hasMultisampling = true;
    else if (c.clamped || caps.glesHasMultisampledRenderToTexture)
        caps.hasMultisampling = caps.glesHasMultisampledRenderToTexture;
    else if (c.any({"GL_ARB_framebuffer_object", "GL_APPLE_framebuffer_multisample"}))
        caps.hasMultisampling = true;
    else if (c.has("GL_NV_framebuffer_multisample"))
        caps.hasMultisampling = c.has("GL_NV_framebuffer_blit");
    else
        caps.hasMultisampling = false;
    if (caps.hasMultisampling)
    {
        // The IMG extension has its own enum for the sample limit, so the query has to follow the
        // extension that is present.
        caps.maxAntiAliasing =
            c.has("GL_IMG_multisampled_render_to_texture") ? c.integer(GL_MAX_SAMPLES_IMG) : c.integer(GL_MAX_SAMPLES);
        // A reported limit of 0 withdraws the feature again and resets the count to 1, so that
        // hasMultisampling implies a usable sample count for the later readers.
        if (caps.maxAntiAliasing == 0)
        {
            caps.maxAntiAliasing = 1;
            caps.hasMultisampling = false;
            caps.glesHasMultisampledRenderToTexture = false;
        }
    }
    else if (!caps.glesHasMultisampledRenderToTexture)
        caps.maxAntiAliasing = 1;
    caps.glesHasTextureSRGBDecode = c.unclamped({"GL_EXT_texture_sRGB_decode"});
    caps.glesHasFramebufferSRGBEnable = false;
    caps.hasSRGBReadWrite =
        c.desktop() || c.es3() || (!c.clamped && c.has("GL_EXT_sRGB") && c.has("GL_EXT_pvrtc_sRGB"));
    caps.glesSRGBWriteFollowsTarget = false;
    caps.hasMipLevelBias = c.desktop();
    caps.hasMipMaxLevel = c.es2() ? c.has("GL_APPLE_texture_max_level") : true;
    caps.glesHasTextureBaseLevel = !c.es2();
    caps.npotSupport =
        (c.desktop() || c.es3() || c.unclamped({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"})) ? 2 : 1;
    // Texture storage is core from level 9 and on ES 3. On ES 2 the EXT version also needs the
    // max-level extension or a version string above 2, which happens when level 1 runs on a driver
    // that reports ES 3.
    auto textureStorage = [&c, &caps](int forLevel)
    {
        if (forLevel >= 9 || (forLevel >= 2 && forLevel <= 4))
            return true;
        if (c.clamped)
            return false;
        if (c.has("GL_ARB_texture_storage"))
            return true;
        if (c.has("GL_EXT_texture_storage"))
            return forLevel != 1 || c.has("GL_APPLE_texture_max_level") || caps.glesVersionNumber > 2;
        return false;
    };
    caps.glesHasTextureStorage = textureStorage(level);
    caps.hasSparseTextures = c.unclamped({"GL_ARB_sparse_texture", "GL_EXT_sparse_texture"}) ? 1 : 0;
    caps.glesES2TextureStorage = c.es2() && textureStorage(1);
    // The order is the rule here: the listed Radeon families get mode 0 even at levels that would
    // give 2. Mode 2 otherwise goes to contexts with texture swizzle, which is core in ES 3.0 and
    // GL 3.3 (level 6) and an extension elsewhere. InitGLESTextureFormatCaps reads the result.
    if (GLESContains(renderer, "Radeon HD 2") || GLESContains(renderer, "Radeon HD 3") ||
        GLESContains(renderer, "Radeon HD 4"))
        caps.glesBGRAMode = 0;
    else if (c.in(2, 4) || c.in(6, 12))
        caps.glesBGRAMode = 2;
    else if (level == 5)
        caps.glesBGRAMode = 1;
    else if (c.clamped)
        caps.glesBGRAMode = 0;
    else if (c.any({"GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle"}))
        caps.glesBGRAMode = 2;
    else if (c.any({"GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888"}))
        caps.glesBGRAMode = 1;
    else
        caps.glesBGRAMode = c.has("GL_IMG_texture_format_BGRA8888") ? 1 : 0;
    caps.glesIsESContext = !c.desktop();
    caps.supports3DTextures = c.es2() ? c.has("GL_OES_texture_3D") : true;
    // Refusing Vivante here also sets maxTextureArraySlices to 1 and turns hasRenderTo3D off,
    // since both rows depend on this one.
    caps.supports2DArrayTextures = c.in(2, 12) && !caps.glesIsVivante;
    caps.supportsCubeArrayTextures = c.in(7, 12) || c.unclamped({"GL_ARB_texture_cube_map_array"});
    caps.glesHasCopyImage =
        c.in(10, 12) || level == 4 || c.unclamped({"GL_ARB_copy_image", "GL_OES_copy_image", "GL_EXT_copy_image"});
    caps.hasHalfFloatTextureFiltering =
        c.es2() ? c.any({"GL_OES_texture_half_float_linear", "GL_ARB_texture_float"}) : true;
    // Unlike half floats, 32-bit float textures are not filterable in core ES 3, so those levels
    // have to ask for the extension too.
    caps.hasFloatTextureFiltering = c.desktop() || c.any({"GL_OES_texture_float_linear", "GL_ARB_texture_float"});
    caps.glesIsDesktopLevel = !c.in(1, 4);
    caps.glesDesktopContext = c.desktop() || HasCommandLineArgument("force-desktop-glcontext");
    caps.glesHasSamplerObjects = c.in(6, 12) || c.es3() || c.unclamped({"GL_ARB_sampler_objects"});
    caps.glesHasInternalFormatQuery = c.in(10, 12) || c.unclamped({"GL_ARB_internalformat_query2"});
    caps.maxTextureUnits = std::min(c.integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32);
    // ES 2 allows a driver to report zero vertex texture units, hence a test of the limit and not
    // of the level.
    caps.glesHasVertexTextures = c.integer(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0;
    caps.maxTextureUnitsPerStage = caps.maxTextureUnits;
    caps.maxTextureSize = c.integer(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = c.integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxTextureArraySlices = caps.supports2DArrayTextures ? c.integer(GL_MAX_ARRAY_TEXTURE_LAYERS) : 1;
    // The anisotropy limit is an extension enum and is queried only when the extension was found.
    // Otherwise the value 1 makes hasAnisoFilter false on the next row.
    caps.maxAnisotropy = c.unclamped({"GL_EXT_texture_filter_anisotropic", "WEBKIT_EXT_texture_filter_anisotropic"})
                             ? c.integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
                             : 1;
    caps.hasAnisoFilter = caps.maxAnisotropy > 1;
    caps.copyTextureSupport = caps.glesHasCopyImage ? 31 : 0;
    caps.glesBackBufferFormat = 0;
    if (!c.desktop())
    {
        // GetFramebufferBits decides its optional queries from the global caps, so the
        // multisampling and coverage rows come before this call. Just the three colour sizes are
        // used here, to recognise a 5-6-5 back buffer.
        const GLESFramebufferBits bits = GetFramebufferBits(api);
        if (bits.red == 5 && bits.green == 6 && bits.blue == 5)
            caps.glesBackBufferFormat = 4;
    }
    caps.hasRenderTo3D = caps.supports3DTextures && caps.supports2DArrayTextures;
    caps.glesNoStencilFromDepthTexture = c.es2() && caps.glesIsAdreno && !c.has("GL_OES_depth_texture_cube_map");
    caps.supportsDepthTextures = c.es2()
                                     ? c.any({"GL_OES_depth_texture", "GL_GOOGLE_depth_texture", "WEBGL_depth_texture",
                                              "GL_WEBGL_depth_texture", "GL_ARB_depth_texture"})
                                     : true;
    caps.glesHasPackedDepthStencil =
        c.in(2, 12) || c.any({"GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil"});
    // Needs the three rows above it: an ES 2 Adreno without GL_OES_depth_texture_cube_map loses
    // stencil in depth textures even when it has packed depth-stencil.
    caps.hasStencilInDepthTexture =
        caps.supportsDepthTextures && caps.glesHasPackedDepthStencil && !caps.glesNoStencilFromDepthTexture;
    caps.glesHasInvalidateFramebuffer =
        c.in(10, 12) || c.es3() || c.unclamped({"GL_ARB_invalidate_subdata", "GL_EXT_discard_framebuffer"});
    if (c.desktop() || c.es3())
        caps.glesHasFramebufferBlit = true;
    else if (c.clamped)
        caps.glesHasFramebufferBlit = false;
    else
        caps.glesHasFramebufferBlit =
            (c.has("GL_NV_framebuffer_blit") && c.has("GL_NV_read_buffer")) || c.has("GL_ARB_framebuffer_blit");
    caps.glesHasReadDrawFramebuffers = caps.glesHasFramebufferBlit || c.has("GL_APPLE_framebuffer_multisample");
    caps.glesHasScaledResolveBlit = c.unclamped({"GL_EXT_framebuffer_multisample_blit_scaled"});
    // On desktop, GL_ARB_ES2_compatibility normally turns this off, but Intel and AMD renderers
    // keep it on regardless of the extension.
    caps.glesSetDrawBufferNone =
        c.desktop() && (!c.has("GL_ARB_ES2_compatibility") || caps.glesIsIntel || caps.glesIsAMD);
    caps.glesHasDrawBuffers = c.in(2, 12) || c.has("WEBGL_draw_buffers") ||
                              (c.has("GL_NV_draw_buffers") && c.has("GL_NV_fbo_color_attachments"));
    caps.glesHasDepth24 = c.es2() ? c.has("GL_OES_depth24") : true;
    caps.glesAboveES2 = !c.es2();
    // The clamp bounds the driver's answer on both sides: 0 becomes 1 and 16 becomes 8.
    caps.maxMRTs = caps.glesHasDrawBuffers ? std::clamp(c.integer(GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
    // Every context level has framebuffer objects: render textures, image effects and grab passes.
    caps.supportsRenderTextures = 1;
    caps.npotRTSupport = caps.npotSupport;
    caps.glesIsES2 = c.es2();
    caps.glesIsDesktopProfile = c.desktop();
    caps.glesHasImplementationReadFormat =
        !c.desktop() || ((c.in(8, 12) || c.unclamped({"GL_ARB_ES2_compatibility"})) && !caps.glesIsIntel);
    caps.glesClearBeforePresent = false;
    // Vivante with separate read and draw bindings is the one case that gets GL_DRAW_FRAMEBUFFER.
    // ProbeRenderTextureFormat attaches its texture through this target, so it has to be set
    // before any probe.
    caps.glesDrawFramebufferTarget =
        caps.glesHasReadDrawFramebuffers && caps.glesIsVivante ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    caps.glesHasClearDepthf = c.in(8, 12) || !c.desktop() || c.unclamped({"GL_ARB_ES2_compatibility"});
    caps.maxRenderTextureSize = c.integer(GL_MAX_RENDERBUFFER_SIZE);
    caps.hasShadowSamplers = caps.hasNativeShadowMap = caps.hasNativeShadowMapFiltering =
        c.has("GL_EXT_shadow_samplers");
    caps.glesHasMapBuffer = c.desktop() || c.unclamped({"GL_OES_mapbuffer", "GL_ARB_vertex_buffer_object"});
    caps.glesHasMapBufferRange =
        c.desktop() || c.es3() || c.unclamped({"GL_EXT_map_buffer_range", "GL_ARB_map_buffer_range"});
    caps.glesHasCopyBuffer = c.desktop() || c.es3() || c.unclamped({"GL_ARB_copy_buffer"});
    caps.hasHalfFloatVertices = c.desktop() || c.es3() || c.unclamped({"GL_OES_vertex_half_float"});
    caps.glesUseVertexArrayObjects = c.in(3, 12);
    caps.glesDynamicVBOPrealloc = false;
    // The device generation orders phone models; a Linux machine has none (0).
    caps.activeTier = 0;
    caps.glesHasES3Compatibility = c.desktop() && c.has("GL_ARB_ES3_compatibility");
    caps.glesHasES31Compatibility = c.desktop() && c.has("GL_ARB_ES3_1_compatibility");
    caps.glesHasHighpFragmentFloat = true;
    // High precision is optional in ES 2 fragment shaders, and a driver without it reports zeros.
    // The locals start at zero, so a call that writes nothing also reads as unsupported.
    if (c.es2())
    {
        GLint range[2] = {0, 0};
        GLint precision = 0;
        api.gl.glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        caps.glesHasHighpFragmentFloat = precision != 0 || range[0] != 0 || range[1] != 0;
    }
    caps.glesIsESLevel = c.in(1, 4);
    caps.glesHasShaderTextureLod = c.es2() ? c.has("GL_EXT_shader_texture_lod") : true;
    caps.glesHasFenceSync = c.in(2, 12);
    caps.glesVivanteWorkarounds = caps.glesIsVivante;
    caps.glesHasTextureMaxLevel = c.es2() ? c.has("GL_APPLE_texture_max_level") : true;

    caps.glesProgramTypeCount = 0;
    auto addProgramType = [&caps](int type) { caps.glesProgramTypes[caps.glesProgramTypeCount++] = type; };
    // The list runs from the base type to the highest one the level adds: level 10 gives 6, 7, 8,
    // level 9 gives 6, 7, and level 4 gives 4, 3, 2.
    if (c.desktop())
    {
        addProgramType(6);
        if (c.in(8, 12))
            addProgramType(7);
        if (c.in(10, 12))
            addProgramType(8);
    }
    else if (c.es2())
        addProgramType(5);
    else
    {
        addProgramType(4);
        if (c.es31())
            addProgramType(3);
        if (level == 4)
            addProgramType(2);
    }

    // At level 4 a clamped run still looks up geometry, tessellation and advanced blend
    // extensions. The coherent blend row uses unclamped(), so it stays off there even when
    // advanced blending is on.
    const bool clampedExceptAEP = c.clamped && level != 4;
    caps.glesHasGeometryShaders =
        c.desktop() ||
        (!clampedExceptAEP && c.any({"GL_ARB_geometry_shader4", "GL_OES_geometry_shader", "GL_EXT_geometry_shader"}));
    caps.glesEnableProgramPointSize = c.in(2, 12);
    caps.glesHasTessellationShaders =
        c.in(7, 12) || (!clampedExceptAEP && c.any({"GL_ARB_tessellation_shader", "GL_OES_tessellation_shader",
                                                    "GL_EXT_tessellation_shader"}));
    // The buffer count can be queried from GL 4.0 (level 7) or with the ARB extension, and is
    // capped at 4. Other levels above ES 2 get one buffer without a query.
    if (c.es2())
        caps.glesMaxTransformFeedbackBuffers = 0;
    else if (c.in(7, 12) || c.unclamped({"GL_ARB_transform_feedback3"}))
        caps.glesMaxTransformFeedbackBuffers = std::min(c.integer(GL_MAX_TRANSFORM_FEEDBACK_BUFFERS), 4);
    else
        caps.glesMaxTransformFeedbackBuffers = 1;
    caps.glesHasTransformFeedbackBuffers = false;
    // ES 2 counts four-component vectors where later versions count components, so a reported 128
    // vectors becomes 512.
    caps.glesMaxVertexUniformComponents =
        c.es2() ? c.integer(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4 : c.integer(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    caps.glesHasUniformBuffers = c.desktop() || c.es3() || c.unclamped({"GL_ARB_uniform_buffer_object"});
    if (caps.glesHasUniformBuffers)
    {
        caps.glesMaxUniformBlockSize = c.integer(GL_MAX_UNIFORM_BLOCK_SIZE);
        caps.glesMaxUniformBufferBindings = std::min(c.integer(GL_MAX_UNIFORM_BUFFER_BINDINGS), 64);
    }
    // Instancing depends on uniform buffers, and levels 5 to 7 are refused even if an instancing
    // extension is present. ES 2 needs both the uniform buffer and an instancing extension.
    if (!caps.glesHasUniformBuffers || c.in(5, 7))
        caps.hasInstancing = false;
    else
        caps.hasInstancing = c.in(8, 12) || c.es3() ||
                             c.unclamped({"GL_NV_draw_instanced", "GL_EXT_draw_instanced", "GL_ARB_draw_instanced",
                                          "ANGLE_instanced_arrays"});
    caps.glesMaxVertexAttributes = std::min(c.integer(GL_MAX_VERTEX_ATTRIBS), 15);
    caps.glesBufferTargetFixedByUse = caps.glesIsMali;
    caps.hasSeparateMRTBlend = c.in(7, 12) || (c.in(5, 6) && c.has("GL_ARB_draw_buffers_blend"));
    caps.hasBlendMinMax = c.es2() ? c.has("GL_EXT_blend_minmax") : true;
    caps.hasBlendAdvanced =
        !clampedExceptAEP && c.any({"GL_KHR_blend_equation_advanced", "GL_NV_blend_equation_advanced"});
    caps.glesHasAdvancedBlendCoherent =
        c.unclamped({"GL_KHR_blend_equation_advanced_coherent", "GL_NV_blend_equation_advanced_coherent"});
    caps.glesHasPolygonMode = c.desktop();
    // Three vendors are excluded whatever their extension list says. hasTimerQuery below takes
    // this result as one of its sources, so it must be computed first.
    caps.glesHasDisjointTimerQuery = !c.clamped && !caps.glesIsNVIDIA && !caps.glesIsTegra && !caps.glesIsAdreno &&
                                     c.has("GL_EXT_disjoint_timer_query");
    caps.hasTimerQuery =
        c.in(6, 12) || c.unclamped({"GL_ARB_timer_query", "GL_NV_timer_query"}) || caps.glesHasDisjointTimerQuery;

    // 8. Texture formats, random-write formats.
    InitGLESTextureFormatCaps(c, caps);
    // The whole list is cleared before the compute test, so without compute shaders no format
    // accepts random writes. Desktop levels add six formats to the six shared ones.
    std::fill(caps.supportsRandomWriteFormat, caps.supportsRandomWriteFormat + GraphicsCaps::kRenderTextureFormatCount,
              false);
    if (caps.supportsComputeShaders)
    {
        for (int format : {0, 2, 11, 14, 17, 19})
            caps.supportsRandomWriteFormat[format] = true;
        if (c.desktop())
            for (int format : {8, 12, 13, 15, 16, 18})
                caps.supportsRandomWriteFormat[format] = true;
    }
}

// Describes the framebuffer bound at the time of the call. The optional sizes are queried only
// when the global caps allow them, and otherwise keep the values GLESFramebufferBits starts with.
GLESFramebufferBits GetFramebufferBits(const ApiGLES& api)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLESFramebufferBits bits;
    bits.red = api.GetInteger(GL_RED_BITS);
    bits.green = api.GetInteger(GL_GREEN_BITS);
    bits.blue = api.GetInteger(GL_BLUE_BITS);
    bits.alpha = api.GetInteger(GL_ALPHA_BITS);
    bits.depth = api.GetInteger(GL_DEPTH_BITS);
    bits.stencil = api.GetInteger(GL_STENCIL_BITS);
    if (caps.hasMultisampling)
    {
        bits.samples = api.GetInteger(GL_SAMPLES);
        bits.sampleBuffers = api.GetInteger(GL_SAMPLE_BUFFERS);
    }
    // These two enums belong to the NV coverage extension and would raise a GL error on a driver
    // without it.
    if (caps.glesNVCoverageSample)
    {
        bits.coverageSamples = api.GetInteger(GL_COVERAGE_SAMPLES_NV);
        bits.coverageBuffers = api.GetInteger(GL_COVERAGE_BUFFERS_NV);
    }
    return bits;
}

// Answers by experiment: it attaches a 16 by 16 texture of the format to a fresh framebuffer and
// asks whether that is complete. The framebuffer and texture bindings end up at zero, not at what
// was bound before.
bool ProbeRenderTextureFormat(ApiGLES& api, int renderTextureFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int index = api.translate.GetRenderTextureFormatGLIndex(renderTextureFormat, false);
    // Returning before any GL object is created means a format without a GL counterpart leaves
    // nothing to clean up.
    if (index <= 0)
        return false;
    const GLESFormatDesc& format = api.translate.GetGLFormat(index);
    GLuint texture = api.GenTexture();
    api.BindTexture(texture, 2);
    // Formats flagged for storage get an immutable single-level texture. In the other branch, ES 2
    // requires the internal format to equal the pixel format, so level 1 passes format.format
    // twice.
    if ((format.flags & kGLESFormatStorage) != 0)
        api.gl.glTexStorage2D(GL_TEXTURE_2D, 1, format.internalFormat, 16, 16);
    else
        api.gl.glTexImage2D(GL_TEXTURE_2D, 0, api.GetLevel() == 1 ? GLint(format.format) : GLint(format.internalFormat),
                            16, 16, 0, format.format, format.type, nullptr);
    GLESHandle framebuffer = api.GenFramebuffer();
    api.BindFramebuffer(0, framebuffer);
    api.gl.glFramebufferTexture2D(caps.glesDrawFramebufferTarget, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = CheckFramebufferStatus(api, framebuffer);
    // Both objects are unbound before they are deleted, and the result was already taken while the
    // attachment was still in place.
    api.BindFramebuffer(0, {0, kGLESAnyContext});
    api.BindTexture(0, 2);
    api.DeleteTexture(texture);
    api.DeleteFramebuffer(framebuffer, {0, kGLESAnyContext});
    return complete;
}

// Runs after InitGLESCaps, from which it takes the clamped flag, depth texture, shadow sampler and
// multisampling results. The probes also need a current context.
void InitRenderTextureFormatCaps(ApiGLES& api, GraphicsCaps& caps)
{
    const int level = api.GetLevel();
    const bool desktop = level >= 5;
    const bool es3 = level >= 2 && level <= 4;
    const bool es2 = level == 1;
    const bool clamped = caps.glesClamped;
    auto has = [&api](const char* name) { return api.HasExtension(name); };
    // Desktop and ES 3 answer true, clamped ES 2 answers false, and unclamped ES 2 answers with
    // its extensions. A true on ES 3 is just a first filter for float formats, since the probe
    // still has to accept them.
    auto colorBuffer = [&](bool es2Answer) { return desktop || es3 || clamped ? (desktop || es3) : es2Answer; };
    const bool rg = desktop || es3 || (!clamped && (has("GL_EXT_texture_rg") || has("GL_ARB_texture_rg")));
    const bool floatBuffers =
        colorBuffer(has("GL_EXT_color_buffer_float") || has("GL_ARB_texture_float") || has("WEBGL_color_buffer_float"));
    const bool halfBuffers = colorBuffer(has("GL_EXT_color_buffer_half_float") || has("GL_ARB_texture_float"));
    const bool packedFloat =
        colorBuffer((has("GL_APPLE_color_buffer_packed_float") && has("GL_APPLE_texture_packed_float")) ||
                    has("GL_EXT_packed_float"));
    const bool tenBit = es2 ? has("GL_EXT_texture_type_2_10_10_10_REV") : true;

    bool* s = caps.supportsRenderTextureFormat;
    s[0] = true;
    s[1] = caps.supportsDepthTextures;
    s[3] = caps.hasShadowSamplers;
    for (int format : {4, 5, 6})
        s[format] = ProbeRenderTextureFormat(api, format);
    // The cheap tests stand first so that && skips the probe, and its GL objects, when an
    // extension is already missing.
    s[14] = rg && floatBuffers && ProbeRenderTextureFormat(api, 14);
    s[12] = rg && floatBuffers && ProbeRenderTextureFormat(api, 12);
    s[11] = floatBuffers && ProbeRenderTextureFormat(api, 11);
    s[15] = rg && halfBuffers && ProbeRenderTextureFormat(api, 15);
    s[13] = rg && halfBuffers && ProbeRenderTextureFormat(api, 13);
    s[2] = halfBuffers && ProbeRenderTextureFormat(api, 2);
    s[8] = tenBit && ProbeRenderTextureFormat(api, 8);
    for (int format : {17, 18, 19})
        s[format] = !es2 && ProbeRenderTextureFormat(api, format);
    // Taken from red-green texture support alone, without a probe, unlike most rows around it.
    s[16] = rg;
    s[10] = false;
    s[22] = packedFloat && ProbeRenderTextureFormat(api, 22);

    // Every format the framebuffer probe accepted takes each power-of-two count up to GL_MAX_SAMPLES;
    // multi-sampled colour lives in renderbuffers and is resolved into the texture.
    uint32_t samples = 2;
    // Bit n stands for n samples, so the start value 2 means one sample. A limit of 4 gives 2 + 4
    // + 16 = 22, a limit of 8 adds 256 for 278, and larger limits stop at 8. Without multisampling
    // the mask stays 2.
    for (int count = 2; count <= std::min(caps.hasMultisampling ? caps.maxAntiAliasing : 1, 8); count *= 2)
        samples |= 1u << count;
    for (int format = 0; format < GraphicsCaps::kRenderTextureFormatCount; ++format)
    {
        // A mask of 0 marks the format as unusable even with one sample, so the support flags must
        // be complete before this loop.
        caps.msaaSampleMask[format] = s[format] ? samples : 0;
        caps.msaaSampleMaskSRGB[format] = s[format] ? samples : 0;
    }
    std::fill(std::begin(caps.msaaDepthSampleMask), std::end(caps.msaaDepthSampleMask), samples);
    caps.needsResolveSurface = true;
    caps.canSampleDepthBuffers = false;
    caps.noMipMapsOn3DRenderTextures = true;
    // GL draws a framebuffer's first row where the texture's first row is.
    caps.renderTargetKeepsRowOrder = true;
}
