/*
 * Checks the blit's shader text, the pixels it draws and what happens when a build fails. The text
 * test needs no device. The parameterised tests draw with a real device and read the result back.
 * The failure tests put a stub in place of a GL entry point and catch console output through a
 * print override; both are process or device state, so each test puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
class BlitProgramGLESLevelTest : public testing::TestWithParam<int>
{
};

// Global because the print override is a plain function with no object to write to. Tests clear it
// before they install the override.
std::string s_BlitProgramGLESPrinted;

bool BlitProgramGLESPrintCapture(int, const char* format, va_list args)
{
    // vsnprintf cuts a single message at 4095 characters; separate messages are appended one after
    // the other.
    char text[4096];
    vsnprintf(text, sizeof(text), format, args);
    s_BlitProgramGLESPrinted += text;
    return false;
}

// A driver whose compiles and links fail without a word.
void GL_APIENTRY BlitProgramGLESSilentShaderiv(GLuint, GLenum, GLint* value)
{
    *value = 0;
}

// Answers 0 to every query, so the link status reads as failed and the log length as nothing.
void GL_APIENTRY BlitProgramGLESSilentProgramiv(GLuint, GLenum, GLint* value)
{
    *value = 0;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST(BlitProgramGLES, TextsFollowTheContextLevel)
{
    const std::string es2Vertex = GetBlitVertexSourceGLES(1).c_str();
    const std::string es2Fragment = GetBlitFragmentSourceGLES(1, kBlitOutputOpaque, false).c_str();
    // At level 1 the version line is empty, so the text opens with the line break that follows it.
    EXPECT_EQ(0u, es2Vertex.find("\n#define ATTRIBUTE_IN attribute\n"));
    EXPECT_FALSE(Contains(es2Fragment, "#version"));
    EXPECT_TRUE(Contains(es2Fragment, "#define FRAG_COLOR gl_FragColor\n"));
    EXPECT_TRUE(Contains(es2Fragment, "FRAG_COLOR = vec4(c.rgb, 1.0);"));

    const std::string es3Vertex = GetBlitVertexSourceGLES(2).c_str();
    // Levels 2 and 4 are the two ends of the range that shares the ES 3.00 text; level 5 below is
    // the first to get the desktop version.
    const std::string es3Fragment = GetBlitFragmentSourceGLES(4, kBlitOutputPassAlpha, false).c_str();
    EXPECT_EQ(0u, es3Vertex.find("#version 300 es\n#define ATTRIBUTE_IN in\n"));
    EXPECT_TRUE(Contains(es3Fragment, "#define DECLARE_FRAG_COLOR out vec4 fragColor\n"));
    EXPECT_TRUE(Contains(es3Fragment, "FRAG_COLOR = c;"));
    EXPECT_FALSE(Contains(es3Fragment, "LinearToSRGB"));
    EXPECT_EQ(0u, std::string(GetBlitVertexSourceGLES(5).c_str()).find("#version 150\n"));

    const std::string sRGB = GetBlitFragmentSourceGLES(2, kBlitOutputPassAlpha, true).c_str();
    EXPECT_TRUE(Contains(sRGB, "vec3 LinearToSRGB(vec3 c)\n{\n"));
    EXPECT_TRUE(Contains(sRGB, "FRAG_COLOR = vec4(LinearToSRGB(c.rgb), c.a);"));
}

TEST_P(BlitProgramGLESLevelTest, TheBlitCopiesATextureExactly)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputPassAlpha, false));
    const GLuint program = blit.program;
    // Asks for another output mode and for sRGB, but the record already has a program, so nothing
    // is built. The copy below therefore still passes alpha through and leaves the colours
    // unencoded, which the exact comparison needs.
    EXPECT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, true));
    EXPECT_EQ(program, blit.program);

    constexpr int kSize = 4;
    std::vector<uint8_t> texels(kSize * kSize * 4);
    // Byte 0 is 3, byte 1 is 10, byte 36 is 255 and byte 37 wraps to 6. All 64 bytes differ, so a
    // flipped, shifted or swizzled copy cannot match. Alpha varies as well.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(i * 7 + 3);
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, texels.data(), texels.size(), kSize, kSize, 4, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);

    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), kSize, kSize, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, target, nullptr);
    // Set before SetRenderTargets, because the blit draws straight into whatever framebuffer is
    // bound.
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    BlitTexture(api, gfx, blit, texture);

    std::vector<uint8_t> pixels(texels.size());
    // Wraps the vector without a copy of its own, at 16 bytes per row, so the readback lands in
    // pixels.
    ImageReference image(kSize, kSize, kSize * 4, 4, pixels.data());
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    EXPECT_EQ(texels, pixels);
    gfx.DestroyRenderSurface(target);
    gfx.DeleteTexture(texture);
}

TEST_P(BlitProgramGLESLevelTest, ARectangleBlitLandsInItsDestinationAndRestoresViewportAndScissor)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputPassAlpha, false));
    // A 2×1 texture: red on the left, green on the right.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, texels, sizeof texels, 2, 1, 4, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);
    const ColorRGBAf black{0.0f, 0.0f, 0.0f, 1.0f};
    // Done before the scissor is set, so the whole target is black, including the places checked
    // outside the scissor.
    gfx.Clear(7, &black, 1.0f, 0);
    const RectInt viewport{0, 0, 64, 64};
    const RectInt scissor{0, 0, 32, 32};
    gfx.SetViewport(viewport);
    gfx.SetScissorRect(scissor);

    // Only the right (green) texel, into a rectangle outside the scissor.
    BlitTextureRect(api, gfx, blit, 2, 1, texture, 1, 0, 1, 1, {40, 40, 8, 8});
    // The destination covers 40 to 47 on both axes. (44, 44) lies inside and must be green; red
    // would mean that the source offset was ignored. x = 38 and y = 49 lie just outside and must
    // still be black.
    EXPECT_EQ(0xFF00FF00u, device.ReadPixel(44, 44));
    EXPECT_EQ(0xFF000000u, device.ReadPixel(38, 44));
    EXPECT_EQ(0xFF000000u, device.ReadPixel(44, 49));
    EXPECT_TRUE(viewport == gfx.GetViewport());
    EXPECT_TRUE(gfx.IsScissorEnabled());
    EXPECT_TRUE(scissor == gfx.GetScissorRect());
    gfx.DeleteTexture(texture);
}

// A lost context takes the blitter's names with it; the reload forgets them without deleting one the new
// context already uses again, and the next blit makes the program afresh.
TEST_P(BlitProgramGLESLevelTest, AContextLossForgetsTheBlitterWithoutDeletingUnderItsNames)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    const GLESEntryPoints& raw = device.Context().Raw();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, false));
    // The names are copied because the reload clears the record they come from.
    GLuint vertexBuffer = blit.vertexBuffer;
    const GLuint indexBuffer = blit.indexBuffer;
    // GL puts off deleting a program that is in use, so it is unbound first and its name is really
    // gone.
    api.UseProgram(0, false);
    // These raw deletes stand in for the lost context: the objects vanish while the record still
    // holds their names.
    raw.glDeleteProgram(blit.program);
    raw.glDeleteBuffers(1, &vertexBuffer);
    raw.glDeleteBuffers(1, &indexBuffer);
    const uint8_t kept[4] = {9, 8, 7, 6};
    // Binding the old name creates a new buffer under it, as if the new context had given the name
    // to someone else.
    raw.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    raw.glBufferData(GL_ARRAY_BUFFER, sizeof kept, kept, GL_STATIC_DRAW);
    raw.glBindBuffer(GL_ARRAY_BUFFER, 0);
    {
        LogCapture log;
        gfx.ReloadResources();
    }
    EXPECT_EQ(blit.program, 0u);
    raw.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const void* mapped = raw.glMapBufferRange(GL_ARRAY_BUFFER, 0, sizeof kept, GL_MAP_READ_BIT);
    // Stops the test here if the buffer is gone, before memcmp would read through a null pointer.
    // Unchanged bytes show that the reload did not delete the buffer.
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(0, std::memcmp(mapped, kept, sizeof kept));
    raw.glUnmapBuffer(GL_ARRAY_BUFFER);
    raw.glBindBuffer(GL_ARRAY_BUFFER, 0);
    raw.glDeleteBuffers(1, &vertexBuffer);

    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, false));
    // Every alpha is 255 because the opaque mode writes 1.0; any other value would not survive the
    // copy.
    const uint8_t texels[16] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, texels, sizeof texels, 2, 2, 4, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);
    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 2, 2, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, target, nullptr);
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    BlitTexture(api, gfx, blit, texture);
    uint8_t pixels[16] = {};
    ImageReference image(2, 2, 8, 4, pixels);
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 2, 2, 0, 0));
    EXPECT_EQ(0, std::memcmp(pixels, texels, sizeof texels));
    gfx.DestroyRenderSurface(target);
    gfx.DeleteTexture(texture);
}

// Runs each parameterised test twice, with 2 and then 3 handed to GLESTestDevice.
INSTANTIATE_TEST_SUITE_P(Api, BlitProgramGLESLevelTest, testing::Values(2, 3));

TEST(BlitProgramGLES, AFailedCompileWithoutLogIsReportedAndRefused)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    const PFNGLGETSHADERIVPROC saved = api.gl.glGetShaderiv;
    api.gl.glGetShaderiv = &BlitProgramGLESSilentShaderiv;
    s_BlitProgramGLESPrinted.clear();
    LogCapture log;
    const ConsolePrintOverride savedPrint = SetConsolePrintOverride(&BlitProgramGLESPrintCapture);
    // A record of the test's own, so the failed build does not touch the one in the device's
    // framebuffer manager.
    BlitProgramGLES blit;
    const bool created = CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, false);
    SetConsolePrintOverride(savedPrint);
    api.gl.glGetShaderiv = saved;
    // A program that cannot work is not handed out: the caller falls back.
    EXPECT_FALSE(created);
    EXPECT_EQ(0u, blit.program);
    // One report per stage. If the fragment check were skipped after the vertex check had failed,
    // there would be only one.
    EXPECT_EQ(2u, log.CountOf("GLSL compilation failed, no infolog provided"));
    // Only the reports reach the console: no source and no log.
    EXPECT_FALSE(Contains(s_BlitProgramGLESPrinted, "-------- Shader compilation failed"));
    EXPECT_FALSE(Contains(s_BlitProgramGLESPrinted, "precision"));
}

TEST(BlitProgramGLES, CompileAndLinkFailuresLogAndDelete)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ApiGLES& api = device.Device().GetApi();
    s_BlitProgramGLESPrinted.clear();
    const ConsolePrintOverride savedPrint = SetConsolePrintOverride(&BlitProgramGLESPrintCapture);
    GLuint shader = api.CompileShader(4, "#version 300 es\nthis is not a shader\n");
    EXPECT_FALSE(api.CheckShader(shader));
    SetConsolePrintOverride(savedPrint);
    EXPECT_EQ(kGLESInvalidName, shader);
    EXPECT_TRUE(Contains(s_BlitProgramGLESPrinted, "-------- Shader compilation failed\n"));
    EXPECT_TRUE(Contains(s_BlitProgramGLESPrinted, "this is not a shader"));
    EXPECT_TRUE(Contains(s_BlitProgramGLESPrinted, "-------- failed compiling:\n"));

    const PFNGLGETPROGRAMIVPROC saved = api.gl.glGetProgramiv;
    api.gl.glGetProgramiv = &BlitProgramGLESSilentProgramiv;
    LogCapture log;
    GLuint program = api.CreateProgramObject();
    // Makes the program current, so CheckProgram has to unbind it before deleting it.
    api.UseProgram(program, false);
    // Created after the bind above, so the one glUseProgram counted below comes from CheckProgram.
    GLESCallCounter counter(api);
    EXPECT_FALSE(api.CheckProgram(program));
    api.gl.glGetProgramiv = saved;
    EXPECT_TRUE(log.Contains("-------- GLSL link failed, no info log provided."));
    EXPECT_EQ(kGLESInvalidName, program);
    // The program in use was unbound before it was deleted.
    EXPECT_EQ(1, counter.Count("glUseProgram"));
    EXPECT_EQ(0u, api.GetCurrentProgram());
}
