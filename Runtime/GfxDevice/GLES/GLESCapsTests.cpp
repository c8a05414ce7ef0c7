/*
 * Checks how InitGLESCaps turns what a GL context reports into GraphicsCaps, using a table of
 * cases and no real driver. Each row describes a made-up context by its renderer, version string,
 * extensions and integer queries, together with the level asked for and a callback that checks the
 * result. The loop gives each row a new ApiGLES and a new GraphicsCaps, loads the entry points
 * before putting the fake on the same api, runs InitGLESCaps and then calls the row's callback.
 * The command line is process-wide state, so it is saved before each row and parsed again from the
 * saved copy afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESFakeQueries.h"

namespace
{
// One made-up context and the checks on it. The rows are brace-initialised by position, so
// reordering or inserting a field means changing every row to match.
struct GLESCapsRule
{
    const char* name;
    // Level handed to LoadEntryPoints and used as the starting value of `level`, which
    // InitGLESCaps may then lower.
    int32_t requested;
    // When true, the row runs with -force-clamped on the command line, so only some of the listed
    // extensions are expected to have an effect.
    bool clamped;
    std::string renderer;
    std::string version;
    std::vector<std::string> extensions;
    // Answers for integer queries, copied into the fake one by one. If a row listed the same name
    // twice, the later value would win.
    std::vector<std::pair<GLenum, GLint>> integers;
    // Receives the level as InitGLESCaps left it, not the one requested, so a row can check that
    // it was lowered.
    std::function<void(int32_t level, const GraphicsCaps&)> check;
};

// Reports every name as absent, so loading cannot pick up a real GL function from the test
// process.
void* GLESCapsTestNoSymbol(const char*, void*)
{
    return nullptr;
}

// The rules of the capability table, one row per case, through the fake query layer.
TEST(GLESCaps, RulesThroughTheFakeQueryLayer)
{
    // Texture formats, program types and back-buffer formats are checked by their raw numbers, so
    // renumbering any of these means updating the rows.
    const std::vector<GLESCapsRule> rules = {
        {"ES 3.1 requested on a 3.0 context gives level 2",
         3,
         false,
         "R",
         "OpenGL ES 3.0 X",
         {},
         {{GL_MAJOR_VERSION, 3}, {GL_MINOR_VERSION, 0}},
         [](int32_t level, const GraphicsCaps& caps)
         {
             // Level 3 needs a 3.1 context. Here major 3 with minor 0 lowers the request from 3 to
             // 2, and both the argument and glesLevel must show it. The next row covers the other
             // direction: a 3.1 context does not raise a request for 2.
             EXPECT_EQ(2, level);
             EXPECT_EQ(2, caps.glesLevel);
             EXPECT_EQ(40, caps.shaderCaps);
         }},
        {"level 2 on a 3.1 context stays 2",
         2,
         false,
         "R",
         "OpenGL ES 3.1 X",
         {},
         {{GL_MAJOR_VERSION, 3}, {GL_MINOR_VERSION, 1}},
         [](int32_t level, const GraphicsCaps&) { EXPECT_EQ(2, level); }},
        {"version string with a driver description of several words",
         2,
         false,
         "R",
         "OpenGL ES 3.0 V@415.0 (GIT@abc, I3f1) (Date:01/02/20)",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             // The string splits into "OpenGL", "ES", "3.0" and a remainder. The number keeps just
             // the major part, 3, and the remainder stays whole with its inner spaces instead of
             // ending at the next word.
             EXPECT_EQ(3, caps.glesVersionNumber);
             EXPECT_EQ("V@415.0 (GIT@abc, I3f1) (Date:01/02/20)", caps.driverVersionString);
             EXPECT_EQ("OpenGL ES 3.0 V@415.0 (GIT@abc, I3f1) (Date:01/02/20)", caps.versionString);
         }},
        {"a version string not starting with OpenGL gets it prepended",
         2,
         false,
         "R",
         "3.0 Vendor",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             // Adding the prefix does not turn the string into an ES version: the number stays 0
             // and the driver text falls back to "n/a", although "3.0" appears in it.
             EXPECT_EQ("OpenGL 3.0 Vendor", caps.versionString);
             EXPECT_EQ(0, caps.glesVersionNumber);
             EXPECT_EQ("n/a", caps.driverVersionString);
         }},
        {"an empty version string",
         2,
         false,
         "",
         "",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             // The trailing space belongs to the prefix, which is added even when nothing follows
             // it.
             EXPECT_EQ("OpenGL ", caps.versionString);
             EXPECT_EQ(0, caps.glesVersionNumber);
             EXPECT_EQ("n/a", caps.driverVersionString);
         }},
        {"three pieces give the number and no driver text",
         2,
         false,
         "R",
         "  OpenGL  ES 3.2",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             // Leading and doubled spaces do not count as pieces, so "3.2" is still the third one
             // and gives 3. The leading spaces do not cause a second "OpenGL" to be added either,
             // and versionString keeps the original spacing.
             EXPECT_EQ(3, caps.glesVersionNumber);
             EXPECT_EQ("n/a", caps.driverVersionString);
             EXPECT_EQ("  OpenGL  ES 3.2", caps.versionString);
         }},
        {"PowerVR whatever the renderer says",
         2,
         false,
         "Mali-G71",
         "OpenGL ES 3.0",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             // The vendor flags are not exclusive: a Mali renderer string sets glesIsMali while
             // glesIsPowerVR is expected as well.
             EXPECT_TRUE(caps.glesIsPowerVR);
             EXPECT_TRUE(caps.glesIsMali);
             EXPECT_TRUE(caps.glesBufferTargetFixedByUse);
         }},
        {"Radeon HD 3 has no BGRA",
         2,
         false,
         "ATI Radeon HD 3870",
         "OpenGL ES 3.0",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             EXPECT_EQ(0, caps.glesBGRAMode);
             EXPECT_FALSE(caps.supportsTextureFormat[14]);
             EXPECT_TRUE(caps.glesIsAMD);
             EXPECT_FALSE(caps.supportsTextureFormat[41]); // no ETC2 on AMD
         }},
        {"clamped ES 3.0 keeps ES 3.0 and loses extension-only features",
         2,
         true,
         "R",
         "OpenGL ES 3.0",
         {"GL_ARB_sparse_texture", "GL_KHR_texture_compression_astc_ldr", "GL_IMG_texture_compression_pvrtc",
          "GL_OES_compressed_ETC1_RGB8_texture", "GL_EXT_texture_sRGB_decode", "GL_EXT_debug_label"},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             // The context lists the sparse texture, ASTC, PVRTC and sRGB decode extensions, yet
             // clamping makes the capabilities ignore them. What ES 3.0 itself provides, such as
             // texture storage, stays on.
             EXPECT_EQ(0, caps.hasSparseTextures);
             EXPECT_FALSE(caps.supportsTextureFormat[48]);
             EXPECT_FALSE(caps.supportsTextureFormat[30]);
             EXPECT_TRUE(caps.supportsTextureFormat[34]); // through ETC2
             EXPECT_FALSE(caps.glesHasTextureSRGBDecode);
             EXPECT_TRUE(caps.glesHasDebugLabels); // consulted also when clamped
             EXPECT_TRUE(caps.glesHasTextureStorage);
             EXPECT_TRUE(caps.hasSRGBReadWrite);
         }},
        {"clamped ES 2.0 still consults the also-when-clamped extensions",
         1,
         true,
         "R",
         "OpenGL ES 2.0",
         {"GL_OES_texture_3D", "GL_OES_depth_texture", "GL_EXT_shadow_samplers", "GL_OES_texture_npot",
          "GL_OES_compressed_ETC1_RGB8_texture"},
         {},
         [](int32_t level, const GraphicsCaps& caps)
         {
             // Clamping does not change the level here. The 3D texture, depth texture, shadow
             // sampler and NPOT extensions still count, whereas ETC1 is listed but format 34 stays
             // off, as ES 2.0 has no ETC2 to provide it instead.
             EXPECT_EQ(1, level);
             EXPECT_EQ(30, caps.shaderCaps);
             EXPECT_TRUE(caps.supports3DTextures);
             EXPECT_TRUE(caps.supportsDepthTextures);
             EXPECT_TRUE(caps.hasShadowSamplers);
             EXPECT_EQ(1, caps.npotSupport);
             EXPECT_FALSE(caps.supportsTextureFormat[34]);
             EXPECT_EQ(0, caps.glesBGRAMode);
         }},
        {"ES 2.0 legacy GPU and extension flags",
         1,
         false,
         "PowerVR SGX 543",
         "OpenGL ES 2.0",
         {"GL_OES_texture_npot", "GL_EXT_texture_storage", "GL_APPLE_texture_max_level", "GL_EXT_texture_rg",
          "GL_OES_texture_half_float"},
         {},
         [](int32_t, const GraphicsCaps& caps)
         {
             EXPECT_TRUE(caps.glesIsLegacyES2GPU);
             // NPOT support is graded, not a yes or no: this unclamped row expects 2, the clamped
             // ES 2.0 row above expects 1, and both list GL_OES_texture_npot.
             EXPECT_EQ(2, caps.npotSupport);
             EXPECT_TRUE(caps.glesHasTextureStorage);
             EXPECT_TRUE(caps.glesES2TextureStorage);
             EXPECT_TRUE(caps.supportsTextureFormat[15]);
             EXPECT_FALSE(caps.supportsTextureFormat[18]);
             EXPECT_EQ(1u, static_cast<uint32_t>(caps.glesProgramTypeCount));
             EXPECT_EQ(5, caps.glesProgramTypes[0]);
         }},
        {"a 5/6/5 framebuffer at an ES level is back-buffer format 4",
         2,
         false,
         "R",
         "OpenGL ES 3.0",
         {},
         {{GL_MAJOR_VERSION, 3}, {GL_RED_BITS, 5}, {GL_GREEN_BITS, 6}, {GL_BLUE_BITS, 5}},
         [](int32_t, const GraphicsCaps& caps) { EXPECT_EQ(4, caps.glesBackBufferFormat); }},
        {"no samples switches multisampling off",
         2,
         false,
         "R",
         "OpenGL ES 3.0",
         {},
         {{GL_MAJOR_VERSION, 3}},
         [](int32_t, const GraphicsCaps& caps)
         {
             EXPECT_FALSE(caps.hasMultisampling);
             // With multisampling off the maximum is 1 sample, not 0.
             EXPECT_EQ(1, caps.maxAntiAliasing);
         }},
        {"ES 3.1 limits are clamped",
         3,
         false,
         "R",
         "OpenGL ES 3.1",
         {},
         {{GL_MAJOR_VERSION, 3},
          {GL_MINOR_VERSION, 1},
          {GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, 96},
          {GL_MAX_IMAGE_UNITS, 8},
          {GL_MAX_VERTEX_ATTRIBS, 16},
          {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 192},
          {GL_MAX_SAMPLES, 4},
          {GL_MAX_UNIFORM_BUFFER_BINDINGS, 90}},
         [](int32_t, const GraphicsCaps& caps)
         {
             EXPECT_TRUE(caps.supportsComputeShaders);
             // Limits above a ceiling are cut down to it: 96 storage bindings become 24, 16
             // attributes become 15, 192 texture units become 32 and 90 uniform bindings become
             // 64. Values below theirs pass through, such as 8 image units and 4 samples.
             EXPECT_EQ(24, caps.glesMaxShaderStorageBufferBindings);
             EXPECT_EQ(8, caps.maxRandomWriteTargets);
             EXPECT_EQ(15, caps.glesMaxVertexAttributes);
             EXPECT_EQ(32, caps.maxTextureUnits);
             EXPECT_EQ(64, caps.glesMaxUniformBufferBindings);
             EXPECT_EQ(4, caps.maxAntiAliasing);
             EXPECT_TRUE(caps.supportsRandomWriteFormat[0]);
             EXPECT_FALSE(caps.supportsRandomWriteFormat[8]);
             EXPECT_EQ(2, caps.glesProgramTypeCount);
         }},
    };
    for (const GLESCapsRule& rule : rules)
    {
        // Adds the row's name to any failure message, since the failing line alone does not show
        // which row was running.
        SCOPED_TRACE(rule.name);
        // Owns copies of the arguments, so the text stays valid while ParseCommandLine replaces
        // the current command line.
        std::vector<std::string> saved;
        for (const EngineString& argument : GetCommandLineArguments())
            saved.emplace_back(argument.c_str());
        // The first element stands in the program-name position, and the switch follows it.
        const char* clampedArgs[] = {"test", "-force-clamped"};
        if (rule.clamped)
            ParseCommandLine(2, clampedArgs);

        ApiGLES api;
        // The extension lookup is null, so this lookup offers no driver function at all.
        api.LoadEntryPoints(rule.requested, {&GLESCapsTestNoSymbol, nullptr, nullptr});
        // Built after the load, on the same api, so that loading does not overwrite what the fake
        // sets up.
        GLESFakeQueries fake(api);
        fake.renderer = rule.renderer;
        fake.version = rule.version;
        fake.extensions = rule.extensions;
        for (const auto& integer : rule.integers)
            fake.integers[integer.first] = integer.second;
        GraphicsCaps caps;
        // Passed by reference below, so the row's request itself stays unchanged.
        int32_t level = rule.requested;
        InitGLESCaps(api, caps, level);
        rule.check(level, caps);

        // Holds pointers into the strings of `saved`, which must therefore outlive it and stay
        // unmodified until the parse below.
        std::vector<const char*> argv;
        for (const std::string& argument : saved)
            argv.push_back(argument.c_str());
        // Runs for unclamped rows too. EXPECT failures do not leave the loop, so a failing row
        // still restores the command line for the next one.
        ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    }
}
} // namespace
