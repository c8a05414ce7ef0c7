/*
 * Runs the texture methods of the GLES device against a live GL context, at API levels 2 and 3.
 * Results are judged by pixels and state read back from GL, by counted or logged GL calls, and by
 * captured log messages. Each test builds its own device, makes textures through the upload
 * helpers and then drives the device. Readback and native-object checks go through raw entry
 * points beside the device's cached state, so bindings they disturb matter to later steps. Some
 * tests replace capabilities or entry points for a while and must put them back before the rest of
 * the test relies on them.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GLESTranslation.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/SparseTextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// The parameter is the API level given to GLESTestDevice. The fixture holds no state, so a test
// has to create its device before anything else.
class GfxDeviceGLESTexturesTest : public testing::TestWithParam<int>
{
};

// A 16 x 16 RGBA32 texture of five levels; level i is filled with the colour (i * 40, 255 - i * 40, i, 255).
std::array<uint8_t, 4> LevelColor(int level)
{
    // Each level gets its own colour, so a pixel tells which level it came from: level 3 is (120,
    // 135, 3, 255). The products fit a byte up to level 6; the helpers use levels 0 to 4.
    return {static_cast<uint8_t>(level * 40), static_cast<uint8_t>(255 - level * 40), static_cast<uint8_t>(level), 255};
}

// Levels are packed without gaps, largest first: 256 + 64 + 16 + 4 + 1 = 341 texels, or 1364
// bytes.
TextureID UploadLevelColoredTexture(GfxDeviceGLES& gfx)
{
    std::vector<uint8_t> bytes;
    for (int level = 0, size = 16; level < 5; ++level, size /= 2)
        for (int i = 0; i < size * size; ++i)
        {
            const std::array<uint8_t, 4> color = LevelColor(level);
            bytes.insert(bytes.end(), color.begin(), color.end());
        }
    const TextureID texture = gfx.AllocTextureID();
    // The final 0 is the colour space; only 1 would pick an sRGB format, so the bytes read back
    // are the bytes written.
    gfx.UploadTexture2D(texture, 2, bytes.data(), bytes.size(), 16, 16, kTexFormatRGBA32, 5, 0, 0, 0);
    // As the texture code does after each upload: sampling settings make the texture complete.
    gfx.SetTextureParams(texture, 2, 0, 1, 0, true, false, 0.0f, 1);
    return texture;
}

TextureID UploadSolidTexture(GfxDeviceGLES& gfx, int size, int format)
{
    // Four bytes per texel is enough for the formats used here; Alpha8 simply leaves some unused.
    // The zero fill includes alpha, so any level colour copied in, with its alpha of 255, is easy
    // to tell apart.
    const std::vector<uint8_t> bytes(static_cast<size_t>(size * size * 4), 0);
    const TextureID texture = gfx.AllocTextureID();
    // There is a single level, which is why the parameters that follow say there are no mipmaps.
    gfx.UploadTexture2D(texture, 2, bytes.data(), bytes.size(), size, size, format, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);
    return texture;
}

// An RGBA8 pixel of one level of a GL texture, read through a framebuffer of its own.
std::array<uint8_t, 4> ReadTexel(GLESTestDevice& device, GLuint texture, int level, int x = 0, int y = 0)
{
    const GLESEntryPoints& raw = device.Context().Raw();
    // The device does not know about this raw bind, so the framebuffer that was bound is
    // remembered and put back after the read.
    GLint previous = 0;
    raw.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    raw.glGenFramebuffers(1, &framebuffer);
    raw.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Attaching one level makes glReadPixels read that level, with x and y counted in its own
    // texels. The target limits this helper to 2D textures.
    raw.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    std::array<uint8_t, 4> pixel{};
    raw.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    raw.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    raw.glDeleteFramebuffers(1, &framebuffer);
    return pixel;
}

// `kind` indexes the wrapper's label kinds: 0 buffer, 2 program, 7 texture, 8 renderbuffer.
std::string ReadLabel(ApiGLES& api, int kind, GLuint name)
{
    // Holds labels of up to 63 characters and the terminator; the names used in these tests are
    // far shorter.
    char text[64] = {};
    GLsizei length = 0;
    api.GetObjectLabel(kind, name, sizeof text, &length, text);
    // GL's length leaves out the terminator, so the string is exactly the label.
    return std::string(text, static_cast<size_t>(length));
}
} // namespace

// Covers the three copy methods in turn: one level, the whole chain, then a rectangle.
TEST_P(GfxDeviceGLESTexturesTest, CopyTextureElementCopiesOneLevelAtItsSize)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    // Mesa copies images at both levels.
    ASSERT_TRUE(GetGraphicsCaps().glesHasCopyImage);
    GfxDeviceGLES& gfx = device.Device();
    const TextureID source = UploadLevelColoredTexture(gfx);
    // Its 2 x 2 size equals level 3 of the 16 x 16 source, since 16 >> 3 = 2, so that level fills
    // it exactly.
    const TextureID small = UploadSolidTexture(gfx, 2, kTexFormatRGBA32);
    {
        GLESCallCounter counter(gfx.GetApi());
        counter.SetLogging(true);
        gfx.CopyTextureElement(source, 0, 3, small, 0, 0);
        ASSERT_EQ(counter.Count("glCopyImageSubData"), 1);
        // Errors are checked only for this valid copy. The two copies that follow name levels GL
        // refuses, so errors are expected there.
        for (const std::string& error : counter.Errors())
            ADD_FAILURE() << error;
        const std::string call = counter.Log().back();
        // The logged call ends with width, height and depth, and \"2, 2, 1)\" is 8 characters
        // long.
        EXPECT_EQ(call.substr(call.size() - 8), "2, 2, 1)") << call;
        counter.Reset();
        // Past the last level the region is still one texel (GL refuses the level itself).
        gfx.CopyTextureElement(source, 0, 5, small, 0, 0);
        const std::string past = counter.Log().back();
        EXPECT_EQ(past.substr(past.size() - 8), "1, 1, 1)") << past;
        counter.Reset();
        // A negative level must not reach the shift that computes the side; it gives 1 x 1 as
        // well.
        gfx.CopyTextureElement(source, 0, -1, small, 0, 0);
        const std::string negative = counter.Log().back();
        EXPECT_EQ(negative.substr(negative.size() - 8), "1, 1, 1)") << negative;
    }
    // The refused copies must also have left the first copy's pixels alone, so (120, 135, 3, 255)
    // is still there.
    EXPECT_EQ(ReadTexel(device, QueryTextureGLES(small)->name, 0), LevelColor(3));

    // The whole texture: every level lands on the same level.
    const TextureID copy = UploadLevelColoredTexture(gfx);
    // The texture starts with the same colours as the source and would pass without any copy, so
    // it is first painted black. The 2048 bytes are more than the 1364 that five levels need.
    const std::vector<uint8_t> black(16 * 16 * 4 * 2, 0);
    gfx.UploadTexture2D(copy, 2, black.data(), black.size(), 16, 16, kTexFormatRGBA32, 5, 0, 0, 0);
    gfx.CopyTexture(source, copy);
    // Reading all five levels shows that the level count was taken from the source record and not
    // left at 1.
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ(ReadTexel(device, QueryTextureGLES(copy)->name, level), LevelColor(level)) << "level " << level;

    // A region: the corner texel of level 1 goes to the corner of the small texture.
    gfx.CopyTextureRegion(source, 0, 1, 0, 0, 1, 1, small, 0, 0, 0, 0);
    // Level 1 is (40, 215, 1, 255), which differs from the level 3 colour that this texel held
    // before.
    EXPECT_EQ(ReadTexel(device, QueryTextureGLES(small)->name, 0), LevelColor(1));
    for (TextureID texture : {source, small, copy})
        gfx.DeleteTexture(texture);
}

// Every copy method must go through the same checks, so each bad pair is tried with all three.
TEST_P(GfxDeviceGLESTexturesTest, CopiesWithoutBothTexturesOrAcrossBlockSizesReportAndCopyNothing)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const TextureID rgba = UploadSolidTexture(gfx, 4, kTexFormatRGBA32);
    const TextureID alpha = UploadSolidTexture(gfx, 4, kTexFormatAlpha8);
    // Allocating an ID makes no texture record, so this stands for a texture that has not been
    // created.
    const TextureID missing = gfx.AllocTextureID();
    // The expected numbers come from the device's own format table, because the GL formats chosen
    // may differ between API levels.
    const GLESFormatDesc& from = gfx.GetApi().translate.GetGLFormat(QueryTextureGLES(rgba)->formatIndex);
    const GLESFormatDesc& to = gfx.GetApi().translate.GetGLFormat(QueryTextureGLES(alpha)->formatIndex);
    const std::string groups = "Graphics.CopyTexture can only copy between same texture format groups (OpenGL "
                               "internal formats: src=" +
                               std::to_string(from.internalFormat) + ", blockSize=" + std::to_string(from.bytes) +
                               " ; dst=" + std::to_string(to.internalFormat) +
                               ", blockSize=" + std::to_string(to.bytes) + ")";
    // The first two cases miss one end each. In the third both exist, but their formats have
    // different block sizes.
    const struct
    {
        TextureID source;
        TextureID destination;
        std::string message;
    } cases[] = {
        {missing, rgba,
         "Graphics.CopyTexture could not find source GL texture object. Maybe it is a RenderTexture that is not "
         "created yet?"},
        {rgba, missing,
         "Graphics.CopyTexture could not find destination GL texture object. Maybe it is a RenderTexture that is not "
         "created yet?"},
        {rgba, alpha, groups},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        LogCapture log;
        // A fresh log and counter for each case keep the messages and calls of one case out of the
        // next.
        GLESCallCounter counter(gfx.GetApi());
        gfx.CopyTexture(c.source, c.destination);
        gfx.CopyTextureElement(c.source, 0, 0, c.destination, 0, 0);
        gfx.CopyTextureRegion(c.source, 0, 0, 0, 0, 1, 1, c.destination, 0, 0, 0, 0);
        // One message from each of the three methods makes three; the check below shows that they
        // stopped before making any GL call.
        EXPECT_EQ(log.CountOf(c.message), 3u);
        EXPECT_EQ(counter.Total(), 0);
    }
    gfx.DeleteTexture(rgba);
    gfx.DeleteTexture(alpha);
}

// Calls BindTextureGLES directly, since SetTextures passes only kNoSampler and would never use the
// predefined samplers.
TEST_P(GfxDeviceGLESTexturesTest, PredefinedSamplersAreMadeOnceAndBoundOnlyWithComputeShaders)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    DeviceStateGLES& state = gfx.GetState();
    const TextureID texture = UploadSolidTexture(gfx, 2, kTexFormatRGBA32);
    const GLuint name = QueryTextureGLES(texture)->name;
    // Without compute shaders the sampler index has to be ignored, so the expected sampler calls
    // drop to 0 while texture binds stay the same.
    const bool samplers = GetGraphicsCaps().supportsComputeShaders;
    {
        GLESCallCounter counter(gfx.GetApi());
        // Two units with the same index share one sampler object: one glGenSamplers, but a
        // glBindSampler for each unit.
        BindTextureGLES(state, name, 2, 5, kSamplerBilinearClamp);
        BindTextureGLES(state, name, 2, 6, kSamplerBilinearClamp);
        EXPECT_EQ(counter.Count("glGenSamplers"), samplers ? 1 : 0);
        EXPECT_EQ(counter.Count("glBindSampler"), samplers ? 2 : 0);
        EXPECT_EQ(counter.Count("glBindTexture"), 2);
        // The message after << is evaluated only if the check fails, so Errors()[0] is not read
        // from an empty list.
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors()[0];
        counter.Reset();
        // Everything cached: nothing to call.
        BindTextureGLES(state, name, 2, 6, kSamplerBilinearClamp);
        EXPECT_EQ(counter.Total(), 0);
        // Another index on the unit changes only the sampler.
        BindTextureGLES(state, name, 2, 6, DeviceStateGLES::kNoSampler);
        EXPECT_EQ(counter.Count("glBindSampler"), samplers ? 1 : 0);
        EXPECT_EQ(counter.Count("glBindTexture"), 0);
    }
    // Unit 6 is the highest one bound, so 6 + 1 = 7 units count as in use.
    EXPECT_EQ(state.unitsInUse, 7);
    if (samplers)
    {
        const GLESEntryPoints& raw = device.Context().Raw();
        // The getter is looked up by name among the loaded libraries, which may not find it, hence
        // the check that follows.
        const auto getSamplerParameteriv =
            reinterpret_cast<PFNGLGETSAMPLERPARAMETERIVPROC>(dlsym(RTLD_DEFAULT, "glGetSamplerParameteriv"));
        ASSERT_NE(getSamplerParameteriv, nullptr);
        // Two filters times two wrap modes give the four predefined samplers; min and mag filter
        // must agree, and so must S and T.
        const struct
        {
            int index;
            GLint filter;
            GLint wrap;
        } expected[] = {{kSamplerPointClamp, GL_NEAREST, GL_CLAMP_TO_EDGE},
                        {kSamplerBilinearClamp, GL_LINEAR, GL_CLAMP_TO_EDGE},
                        {kSamplerPointRepeat, GL_NEAREST, GL_REPEAT},
                        {kSamplerBilinearRepeat, GL_LINEAR, GL_REPEAT}};
        for (const auto& e : expected)
        {
            // The bind comes before the queries because a sampler is made on first use, and its
            // entry in state.samplers has no object until then.
            BindTextureGLES(state, name, 2, 1, e.index);
            GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
            getSamplerParameteriv(state.samplers[e.index], GL_TEXTURE_MIN_FILTER, &minFilter);
            getSamplerParameteriv(state.samplers[e.index], GL_TEXTURE_MAG_FILTER, &magFilter);
            getSamplerParameteriv(state.samplers[e.index], GL_TEXTURE_WRAP_S, &wrapS);
            getSamplerParameteriv(state.samplers[e.index], GL_TEXTURE_WRAP_T, &wrapT);
            EXPECT_EQ(minFilter, e.filter) << e.index;
            EXPECT_EQ(magFilter, e.filter) << e.index;
            EXPECT_EQ(wrapS, e.wrap) << e.index;
            EXPECT_EQ(wrapT, e.wrap) << e.index;
            GLint bound = 0;
            // GL reports the sampler of the active unit. The first pass binds the texture on unit
            // 1 and leaves that unit active; later passes change only the sampler.
            raw.glGetIntegerv(GL_SAMPLER_BINDING, &bound);
            EXPECT_EQ(static_cast<GLuint>(bound), state.samplers[e.index]);
        }
    }
    gfx.DeleteTexture(texture);
}

// Guards the cached unit state: an upload changes what GL has on unit 0, so the cache must not go
// on claiming the earlier texture.
TEST_P(GfxDeviceGLESTexturesTest, ABindAfterAnUploadOnTheSameUnitStillReachesGL)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const TextureID first = UploadSolidTexture(gfx, 2, kTexFormatRGBA32);
    const TextureID second = UploadSolidTexture(gfx, 2, kTexFormatRGBA32);
    const GfxTextureBinding binding{0, 0, first};
    // After this the cache says that unit 0 holds the first texture, the state that could make the
    // later bind look needless.
    gfx.SetTextures(0, 1, &binding);
    // Uploads bind their texture on unit 0; sampling the first texture there again must rebind it.
    const uint8_t texel[4] = {1, 2, 3, 4};
    // Uploading to the second texture binds it on unit 0 behind the first one.
    gfx.UploadTexture2D(second, 2, texel, sizeof texel, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    gfx.SetTextures(0, 1, &binding);
    const GLESEntryPoints& raw = device.Context().Raw();
    // GL_TEXTURE_BINDING_2D describes the active unit, so unit 0 is made active before asking.
    raw.glActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    raw.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), QueryTextureGLES(first)->name);
    gfx.DeleteTexture(first);
    gfx.DeleteTexture(second);
}

// The texture starts with a different colour on each level, so unchanged levels would be noticed.
TEST_P(GfxDeviceGLESTexturesTest, GenerateMipsFillsTheLevelsOfTheSurfaceTexture)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const TextureID texture = UploadLevelColoredTexture(gfx);
    // GenerateMips uses only the surface's textureID, so an otherwise zeroed surface is enough.
    RenderSurfaceBase surface{};
    surface.textureID = texture;
    gfx.GenerateMips(&surface);
    // Level 0 is (0, 255, 0, 255) throughout, so any averaging gives the same colour and exact
    // comparison works whatever filter the driver uses.
    for (int level = 1; level < 5; ++level)
        EXPECT_EQ(ReadTexel(device, QueryTextureGLES(texture)->name, level), LevelColor(0)) << "level " << level;
    // No record: nothing happens.
    surface.textureID = gfx.AllocTextureID();
    GLESCallCounter counter(gfx.GetApi());
    gfx.GenerateMips(&surface);
    gfx.GenerateMips(nullptr);
    // Neither an ID without a record nor a null surface may cause a GL call.
    EXPECT_EQ(counter.Total(), 0);
    gfx.DeleteTexture(texture);
}

// Covers handles going out for textures and buffers, and a foreign GL texture coming in.
TEST_P(GfxDeviceGLESTexturesTest, NativeHandlesAreTheGLNames)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const TextureID texture = UploadSolidTexture(gfx, 2, kTexFormatRGBA32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gfx.GetNativeTextureHandle(texture)), QueryTextureGLES(texture)->name);
    // An ID that was never uploaded has no record, so its name of 0 becomes a null handle.
    EXPECT_EQ(gfx.GetNativeTextureHandle(gfx.AllocTextureID()), nullptr);

    GfxBuffer* buffer = gfx.CreateVertexBuffer();
    const float vertices[4] = {};
    // The update gives the buffer its data, so there is a non-zero GL name to compare with.
    gfx.UpdateBuffer(buffer, 0, 0, sizeof vertices, vertices, false);
    const GLuint data = static_cast<DrawBufferGLES*>(buffer)->GetData()->GetName();
    EXPECT_NE(data, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gfx.GetNativeBufferPointer(buffer)), data);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gfx.GetNativeBufferPointer2(buffer)), data);
    EXPECT_EQ(gfx.GetNativeBufferPointer(nullptr), nullptr);

    // A native texture stays its creator's: unregistering forgets it without deleting it.
    GLuint own = 0;
    device.Context().Raw().glGenTextures(1, &own);
    // glGenTextures only reserves a name; it becomes a texture on its first bind. Without this,
    // glIsTexture would say no at the end whether or not unregistering deleted it.
    device.Context().Raw().glBindTexture(GL_TEXTURE_2D, own);
    const TextureID native = gfx.AllocTextureID();
    gfx.RegisterNativeTexture(native, reinterpret_cast<void*>(static_cast<uintptr_t>(own)), 2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gfx.GetNativeTextureHandle(native)), own);
    gfx.UnregisterNativeTexture(native);
    // The record is gone, so the device no longer knows the name, while the check below shows that
    // the GL object still lives.
    EXPECT_EQ(gfx.GetNativeTextureHandle(native), nullptr);
    const auto isTexture = reinterpret_cast<PFNGLISTEXTUREPROC>(dlsym(RTLD_DEFAULT, "glIsTexture"));
    ASSERT_NE(isTexture, nullptr);
    EXPECT_EQ(isTexture(own), GL_TRUE);
    // The device let go of this texture without deleting it, so the test has to delete it itself.
    device.Context().Raw().glDeleteTextures(1, &own);
    gfx.DeleteBuffer(buffer);
    gfx.DeleteTexture(texture);
}

// Labels one object of each kind and reads the label back from GL, first through the entry points
// the loader found, then with each setter forced in turn.
TEST_P(GfxDeviceGLESTexturesTest, DebugNamesLabelTheGLObjectsWithEitherEntryPoint)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    // Mesa reports the debug-label extension at both levels.
    ASSERT_TRUE(GetGraphicsCaps().glesHasDebugLabels);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    const TextureID texture = UploadSolidTexture(gfx, 2, kTexFormatRGBA32);
    GfxBuffer* buffer = gfx.CreateIndexBuffer();
    const uint16_t indices[3] = {0, 1, 2};
    gfx.UpdateBuffer(buffer, 0, 0, sizeof indices, indices, false);
    // This may give null or a surface without a renderbuffer, so the renderbuffer label is checked
    // only when one exists.
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(0, 4, 4, 1, 1, 2, 0, 0);
    // One text carries both stages, each inside its own #ifdef. The source struct below points
    // into this string, which must outlive the creation call.
    const std::string text = "#version 100\n#ifdef VERTEX\nattribute vec4 in_POSITION0;\nvoid main() { gl_Position = "
                             "in_POSITION0; }\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); "
                             "}\n#endif\n";
    const GpuProgramSource source{text.c_str(), text.size()};
    CreateGpuProgramOutput output;
    output.programName = "Labelled";
    auto* program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(5, &source, &output));
    ASSERT_NE(program, nullptr);
    // SetGpuProgramName skips a program without a GL program, so the label checks below depend on
    // this.
    ASSERT_TRUE(program->HasGLProgram());

    // The loader finds the label entries on Mesa, and a name set through them reads back.
    ASSERT_NE(api.gl.glLabelObjectEXT, nullptr);
    ASSERT_NE(api.gl.glGetObjectLabelEXT, nullptr);
    gfx.SetTextureName(texture, "loaded");
    EXPECT_EQ(ReadLabel(api, 7, QueryTextureGLES(texture)->name), "loaded");

    // The extension's entry point reads length 0 as terminated text; the core one needs the length. Both
    // are taken from the driver's exports here, whatever the loader found.
    const GLESEntryPoints saved = api.gl;
    api.gl.glObjectLabel = reinterpret_cast<PFNGLOBJECTLABELPROC>(dlsym(RTLD_DEFAULT, "glObjectLabel"));
    api.gl.glGetObjectLabel = reinterpret_cast<PFNGLGETOBJECTLABELPROC>(dlsym(RTLD_DEFAULT, "glGetObjectLabel"));
    // With the extension's getter gone, labels are read through the core getter in both passes, so
    // only the setter changes.
    api.gl.glGetObjectLabelEXT = nullptr;
    ASSERT_NE(api.gl.glObjectLabel, nullptr);
    ASSERT_NE(api.gl.glGetObjectLabel, nullptr);
    const auto extension = reinterpret_cast<PFNGLLABELOBJECTEXTPROC>(dlsym(RTLD_DEFAULT, "glLabelObjectEXT"));
    // The first pass keeps both setters in the table and expects the extension's to work; the
    // second removes it, leaving the core one.
    for (bool withExtension : {true, false})
    {
        SCOPED_TRACE(withExtension);
        if (withExtension && extension == nullptr)
            continue;
        api.gl.glLabelObjectEXT = withExtension ? extension : nullptr;
        // Each pass uses its own suffix, so a label left over from the previous pass cannot
        // satisfy the check.
        const std::string suffix = withExtension ? "ext" : "core";
        gfx.SetTextureName(texture, ("tex " + suffix).c_str());
        EXPECT_EQ(ReadLabel(api, 7, QueryTextureGLES(texture)->name), "tex " + suffix);
        gfx.SetBufferName(buffer, ("buf " + suffix).c_str());
        const GLuint data = static_cast<DrawBufferGLES*>(buffer)->GetData()->GetName();
        EXPECT_EQ(ReadLabel(api, 0, data), "buf " + suffix);
        if (color != nullptr && AsGLES(color)->buffer != 0)
        {
            gfx.SetRenderSurfaceName(color, ("rb " + suffix).c_str());
            EXPECT_EQ(ReadLabel(api, 8, AsGLES(color)->buffer), "rb " + suffix);
        }
        gfx.SetGpuProgramName(program, ("prog " + suffix).c_str());
        EXPECT_EQ(ReadLabel(api, 2, program->GetGLProgram()), "prog " + suffix);
    }
    // Later calls and the clean-up then run with the entry points the loader chose.
    api.gl = saved;
    {
        GLESCallCounter counter(api);
        gfx.SetGpuProgramName(nullptr, "none");
        gfx.SetTextureName(gfx.AllocTextureID(), "none");
        // A null program and a texture without a record have no GL object to name, so no label
        // call is made.
        EXPECT_EQ(counter.Total(), 0);
    }
    // The test owns the program, so it is deleted here while the device still exists.
    VantoDelete(program, kMemGfxDevice);
    ReleaseCreateGpuProgramOutput(output);
    if (color != nullptr)
        gfx.DestroyRenderSurface(color);
    gfx.DeleteBuffer(buffer);
    gfx.DeleteTexture(texture);
}

// Tests both kinds of waiting that come before an upload: the glFinish and the barrier after
// shader writes.
TEST_P(GfxDeviceGLESTexturesTest, UploadsFinishOncePerFrameAndWaitForShaderWrites)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are shared, so the setting is switched off again once the counting is done,
    // before the barrier part.
    caps.glesFinishBeforeFirstUpload = true;
    const uint8_t texel[4] = {};
    const TextureID texture = gfx.AllocTextureID();
    {
        GLESCallCounter counter(gfx.GetApi());
        gfx.UploadTexture2D(texture, 2, texel, sizeof texel, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
        gfx.UploadTextureSubData2D(texture, texel, sizeof texel, 0, 0, 0, 1, 1, kTexFormatRGBA32, 0, 0, 0);
        // Two uploads of different kinds share one finish, since both go through the same
        // preparation.
        EXPECT_EQ(counter.Count("glFinish"), 1);
        gfx.EndFrame();
        // EndFrame has armed the finish again, so this upload raises the count to 2.
        gfx.UploadTexture2D(texture, 2, texel, sizeof texel, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
        EXPECT_EQ(counter.Count("glFinish"), 2);
    }
    caps.glesFinishBeforeFirstUpload = false;

    // A texture a shader wrote after the last barriers of both kinds needs them before a fetch and an update.
    DeviceStateGLES& state = gfx.GetState();
    // Starting from zero, the bits seen below can come only from the calls made here.
    state.pendingBarriers = 0;
    // One past the current counter is newer than any barrier issued so far, which imitates a
    // shader write without running a shader.
    QueryTextureGLES(texture)->writeStamp = state.barrierCounter + 1;
    const GfxTextureBinding binding{0, 0, texture};
    gfx.SetTextures(0, 1, &binding);
    // Binding for sampling asks only for the fetch barrier, entry 3 of the table.
    EXPECT_EQ(state.pendingBarriers, kGLESMemoryBarrier[3]);
    gfx.UploadTexture2D(texture, 2, texel, sizeof texel, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    // The upload adds entry 7, and the fetch bit stays because nothing has issued the barriers
    // yet.
    EXPECT_EQ(state.pendingBarriers, kGLESMemoryBarrier[3] | kGLESMemoryBarrier[7]);
    // Clears the requests that came from the made-up write, so they do not reach the device's
    // later work.
    state.pendingBarriers = 0;
    gfx.DeleteTexture(texture);
}

// A driver that pages textures in 256 x 256 tiles (Mesa's ES contexts report none).
void GL_APIENTRY TiledInternalformativ(GLenum, GLenum, GLenum name, GLsizei, GLint* value)
{
    // Target, format and count are ignored, so every format has the same tile size. For other
    // queries the caller's value is left as it was.
    if (name == GL_VIRTUAL_PAGE_SIZE_X_EXT || name == GL_VIRTUAL_PAGE_SIZE_Y_EXT)
        *value = 256;
}

// Goes through a driver without tiles, a size that does not fit the tiles, and a size that does,
// then uploads tiles into the last one.
TEST_P(GfxDeviceGLESTexturesTest, SparseTexturesAreWholeTilesAndTilesLandWhereTheyBelong)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    ASSERT_NE(api.gl.glTexStorage2D, nullptr);
    int tileWidth = 0, tileHeight = 0;
    // The driver's own answer: no tiles, so no size is whole tiles.
    {
        LogCapture log;
        const TextureID texture = gfx.AllocTextureID();
        // The driver reports a tile of 0 x 0, as the message shows, yet the caller receives 1 x 1.
        EXPECT_FALSE(gfx.CreateSparseTexture(texture, 1024, 1024, kTexFormatRGBA32, 1, 0, &tileWidth, &tileHeight));
        EXPECT_EQ(tileWidth, 1);
        EXPECT_EQ(tileHeight, 1);
        EXPECT_EQ(log.CountOf("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is "
                              "0x0; trying to create texture of size 1024x1024"),
                  1u);
        gfx.DeleteTexture(texture);
    }
    // Kept so that the driver's own query can be put back once the sparse texture exists.
    const auto saved = api.gl.glGetInternalformativ;
    api.gl.glGetInternalformativ = &TiledInternalformativ;
    {
        LogCapture log;
        const TextureID refused = gfx.AllocTextureID();
        // 1000 is 3 * 256 + 232, so neither side is a whole number of tiles.
        EXPECT_FALSE(gfx.CreateSparseTexture(refused, 1000, 1000, kTexFormatRGBA32, 1, 0, &tileWidth, &tileHeight));
        EXPECT_EQ(log.CountOf("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is "
                              "256x256; trying to create texture of size 1000x1000"),
                  1u);
        // A refused texture must not be left registered as sparse, or later tile uploads would
        // accept it.
        EXPECT_FALSE(IsSparseTextureGLES(refused));
        gfx.DeleteTexture(refused);
    }
    const TextureID texture = gfx.AllocTextureID();
    // 1024 x 512 is exactly 4 x 2 tiles of 256.
    ASSERT_TRUE(gfx.CreateSparseTexture(texture, 1024, 512, kTexFormatRGBA32, 1, 0, &tileWidth, &tileHeight));
    // From here the driver reports no tiles again, so the upload below has to rely on the tile
    // size found at creation.
    api.gl.glGetInternalformativ = saved;
    EXPECT_EQ(tileWidth, 256);
    EXPECT_EQ(tileHeight, 256);
    EXPECT_TRUE(IsSparseTextureGLES(texture));
    EXPECT_EQ(QueryTextureGLES(texture)->width, 1024);
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);

    // One full tile is 256 * 256 * 4 = 262,144 bytes, filled with a single colour.
    std::vector<uint8_t> tile(256 * 256 * 4);
    for (size_t i = 0; i < tile.size(); i += 4)
        tile[i] = 200, tile[i + 1] = 10, tile[i + 2] = 20, tile[i + 3] = 255;
    // Tile (2, 1) covers x from 512 to 767 and y from 256 to 511.
    gfx.UploadSparseTextureTile(texture, 2, 1, 0, tile.data(), tile.size(), 256 * 4);
    const GLuint name = QueryTextureGLES(texture)->name;
    // This and the next check read the tile's first and last texel, so both its position and its
    // full size are proved.
    EXPECT_EQ(ReadTexel(device, name, 0, 512, 256), (std::array<uint8_t, 4>{200, 10, 20, 255}));
    EXPECT_EQ(ReadTexel(device, name, 0, 767, 511), (std::array<uint8_t, 4>{200, 10, 20, 255}));
    // The texel just left of the tile belongs to one that was never filled. Its content is not
    // known, so the check only asks that it differ.
    EXPECT_NE(ReadTexel(device, name, 0, 511, 256), (std::array<uint8_t, 4>{200, 10, 20, 255}));
    // Released pages take no pixels; a texture that is not sparse takes nothing.
    GLESCallCounter counter(api);
    // Null data is a request to release the page and must not be taken for pixels to upload.
    gfx.UploadSparseTextureTile(texture, 0, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(counter.Count("glTexSubImage2D"), 0);
    // This ID was never made sparse, so even valid pixels are dropped without an upload.
    gfx.UploadSparseTextureTile(gfx.AllocTextureID(), 0, 0, 0, tile.data(), tile.size(), 256 * 4);
    EXPECT_EQ(counter.Count("glTexSubImage2D"), 0);
    gfx.DeleteTexture(texture);
    // Deletion also has to drop the sparse bookkeeping, or a reused ID would look sparse.
    EXPECT_FALSE(IsSparseTextureGLES(texture));
}

// Each test above runs once at level 2 and once at level 3, so expectations that depend on the
// level must come from the capabilities or the format table.
INSTANTIATE_TEST_SUITE_P(Api, GfxDeviceGLESTexturesTest, testing::Values(2, 3));
