/*
 * Checks ApiGLES in two settings. The first tests give it a made-up symbol table and fake queries,
 * so name matching and entry point loading can be checked without a GL context. The others need a
 * real context: some compare the capabilities that Init fills in with known values, and the
 * ApiGLESShadowTest ones compare the wrapper's record of GL state with what GL itself reports.
 * Those read GL through the context's raw entry points, which go past the wrapper, and count the
 * wrapper's own calls with GLESCallCounter. Capabilities are shared by the process, so the base
 * fixture saves and restores them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESFakeQueries.h"
#include "Testing/GLES/GLESTestContext.h"
#include "Testing/ScopedCommandLine.h"

namespace
{
// The capabilities record is process-wide: every test leaves it as it found it.
class ApiGLESTest : public testing::Test
{
protected:
    // GetGraphicsCaps returns a reference to the shared record, so this assignment takes a full
    // copy and TearDown writes it back through the same reference. Init, and a test that edits a
    // flag by hand, would otherwise change what later tests see.
    void SetUp() override { m_SavedCaps = GetGraphicsCaps(); }
    void TearDown() override { GetGraphicsCaps() = m_SavedCaps; }

    GraphicsCaps m_SavedCaps;
};

// A symbol table by name: "present" names resolve to distinct markers; the driver lookup answers
// every name, as glvnd does, with its own marker.
struct ApiGLESFakeSymbols
{
    // Maps a name to a small id; Marker turns the id into the address a test compares with.
    std::map<std::string, int> present;
    // Counts the calls to Driver, so a test can tell whether a load went past the first lookup. It
    // grows until a test sets it back to 0.
    int driverAsked = 0;

    // Static, with the object passed as self, because the lookup holds plain function pointers.
    static void* Symbol(const char* name, void* self)
    {
        // Names served by the fake come first: the load needs query functions it can really call,
        // and a marker is only an address to compare.
        if (void* query = GLESFakeQueries::Entry(name))
            return query;
        auto& symbols = static_cast<ApiGLESFakeSymbols*>(self)->present;
        auto found = symbols.find(name);
        return found != symbols.end() ? Marker(found->second) : nullptr;
    }
    static void* Driver(const char*, void* self)
    {
        ++static_cast<ApiGLESFakeSymbols*>(self)->driverAsked;
        return Marker(999);
    }
    // Ids lie 16 bytes apart from 0x10000, so id 2 gives 0x10020 and 999 gives 0x13E70. No marker
    // is null, which lets the tests tell a filled entry from an empty one. They must never be
    // called.
    static void* Marker(int id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x10000 + id * 16)); }
    // The result carries this, so the table has to outlive each load that uses it.
    GLESSymbolLookup Lookup() { return {&Symbol, &Driver, this}; }
};

TEST_F(ApiGLESTest, HasExtensionAtLevel1MatchesWholeNamesOnly)
{
    ApiGLES api;
    GLESFakeQueries fake(api);
    ApiGLESFakeSymbols symbols;
    api.LoadEntryPoints(1, symbols.Lookup());
    struct Case
    {
        std::vector<std::string> extensions;
        bool expected;
    };
    // The first case has the wanted name only as the start of a longer one, where a plain
    // substring search would say yes. In the second the longer name comes first, so the search has
    // to go on past that false hit to the whole name behind it.
    const Case cases[] = {
        {{"GL_EXT_texture_rg_extended"}, false},
        {{"GL_EXT_texture_rg_extended", "GL_EXT_texture_rg"}, true},
        {{"GL_EXT_texture_rg"}, true},
        {{"GL_EXT_texture_rg", "GL_OES_depth24"}, true},
        {{}, false},
    };
    for (const Case& c : cases)
    {
        // The list changes after the entry points were loaded, so the expected answers hold only
        // if HasExtension works from the current list.
        fake.extensions = c.extensions;
        EXPECT_EQ(c.expected, api.HasExtension("GL_EXT_texture_rg")) << fake.extensions.size();
    }
    fake.extensions = {"GL_EXT_texture_rg"};
    // At level 1 the string has no leading space, while above level 1 a space stands before each
    // name. The added space brings this one to the same form.
    EXPECT_EQ(" GL_EXT_texture_rg", std::string(" ") + api.GetExtensionString().c_str());
}

TEST_F(ApiGLESTest, HasExtensionAboveLevel1ComparesEachNameExactly)
{
    ApiGLES api;
    GLESFakeQueries fake(api);
    ApiGLESFakeSymbols symbols;
    api.LoadEntryPoints(2, symbols.Lookup());
    fake.extensions = {"GL_EXT_texture_rg_extended", "GL_OES_depth24"};
    EXPECT_FALSE(api.HasExtension("GL_EXT_texture_rg"));
    EXPECT_TRUE(api.HasExtension("GL_OES_depth24"));
    EXPECT_EQ(" GL_EXT_texture_rg_extended GL_OES_depth24", std::string(api.GetExtensionString().c_str()));
    // The option arrives after loading and turns the same question from true to false, so
    // HasExtension has to heed it when asked, not only at load time.
    ScopedCommandLine options({"-no-extensions"});
    EXPECT_FALSE(api.HasExtension("GL_OES_depth24"));
}

TEST_F(ApiGLESTest, SuffixedEntriesComeFromTheDriverOnlyForAdvertisedExtensions)
{
    ApiGLESFakeSymbols symbols;
    // The core and EXT names of one function get different ids, which shows which of them was
    // kept. Only the suffixed name exists for glGenQueries, so that entry can be filled from
    // nowhere else in this table.
    symbols.present = {
        {"glRenderbufferStorageMultisample", 1}, {"glRenderbufferStorageMultisampleEXT", 2}, {"glGenQueriesEXT", 3}};
    ApiGLES api;
    // The fake answers through the symbol lookup; its strings are set before loading.
    GLESFakeQueries fake(api);
    fake.extensions = {"GL_OES_vertex_array_object"};
    api.LoadEntryPoints(2, symbols.Lookup());

    // The EXT name replaces the core entry found earlier.
    EXPECT_EQ(ApiGLESFakeSymbols::Marker(2), reinterpret_cast<void*>(api.gl.glRenderbufferStorageMultisample));
    // An unconditional row fills from the process image only.
    EXPECT_EQ(ApiGLESFakeSymbols::Marker(3), reinterpret_cast<void*>(api.gl.glGenQueries));
    // Neither name is in the table. Had the driver been asked, these would hold marker 999 and the
    // count below would be above 3.
    EXPECT_EQ(nullptr, api.gl.glPushGroupMarkerEXT);
    EXPECT_EQ(nullptr, api.gl.glDebugMessageControl);
    // Advertised: the driver is asked; not advertised: never.
    EXPECT_EQ(ApiGLESFakeSymbols::Marker(999), reinterpret_cast<void*>(api.gl.glBindVertexArray));
    EXPECT_EQ(nullptr, api.gl.glTexStorage2D);
    EXPECT_EQ(nullptr, api.gl.glCopyImageSubData);
    EXPECT_EQ(3, symbols.driverAsked); // the three vertex-array names

    // The second load runs on the same object, where glBindVertexArray still holds marker 999. The
    // null expected below means a load must also empty the entries it cannot fill. glGenQueries
    // does not depend on an advertised extension and keeps marker 3.
    ScopedCommandLine options({"-no-extensions"});
    symbols.driverAsked = 0;
    api.LoadEntryPoints(2, symbols.Lookup());
    EXPECT_EQ(nullptr, api.gl.glBindVertexArray);
    EXPECT_EQ(0, symbols.driverAsked);
    EXPECT_EQ(ApiGLESFakeSymbols::Marker(3), reinterpret_cast<void*>(api.gl.glGenQueries));
}

// The real context: what Mesa's llvmpipe reports at each level the engine runs.
TEST_F(ApiGLESTest, RealContextCapabilitiesAtLevels1And2)
{
    struct Case
    {
        // What the context is created with, as opposed to level, which is what Init gets: 2 goes
        // with level 1, and 3 with level 2.
        int api;
        int32_t level;
        int shaderLevel;
        bool storage;
        const char* renderTextures; // support of render-texture formats 0 to 22 as probed on llvmpipe
    };
    // At level 1 the ES 2.0 upload path (unsized formats) leaves 10-bit and 32-bit float targets
    // incomplete; no shadow samplers (3) at either level.
    for (const Case c :
         {Case{2, 1, 30, false, "11101110000011111000000"}, Case{3, 2, 40, true, "11101110100111111111001"}})
    {
        GLESTestContext context(c.api);
        VANTO_REQUIRE_GLES_CONTEXT(context);
        ApiGLES api;
        // A copy that can be written to, because the check after Init is that the level asked for
        // was kept.
        int32_t level = c.level;
        api.Init(level);
        const GraphicsCaps& caps = GetGraphicsCaps();
        SCOPED_TRACE(c.level);
        EXPECT_EQ(c.level, level);
        EXPECT_EQ(c.level, caps.glesLevel);
        EXPECT_EQ(c.shaderLevel, caps.shaderCaps);
        // The strings are compared letter for letter, so these expectations belong to this Mesa
        // version and have to be updated together with it.
        EXPECT_EQ("OpenGL ES 3.2 Mesa 22.3.6", caps.extraString);
        EXPECT_EQ(caps.extraString, caps.versionString);
        EXPECT_EQ(3, caps.glesVersionNumber);
        EXPECT_EQ("Mesa 22.3.6", caps.driverVersionString);
        EXPECT_EQ(15, caps.glesMaxVertexAttributes); // Mesa reports 16
        EXPECT_EQ(32, caps.maxTextureUnits);         // Mesa reports 192
        EXPECT_TRUE(caps.glesIsPowerVR);
        EXPECT_EQ(0, caps.activeTier);
        EXPECT_TRUE(caps.supportsTextureFormat[48]);  // ASTC
        EXPECT_TRUE(caps.supportsTextureFormat[34]);  // ETC1
        EXPECT_TRUE(caps.supportsTextureFormat[10]);  // S3TC
        EXPECT_FALSE(caps.supportsTextureFormat[30]); // no PVRTC
        EXPECT_TRUE(caps.glesHasCopyImage);
        EXPECT_TRUE(caps.glesHasInvalidateFramebuffer);
        EXPECT_FALSE(caps.glesHasMultisampledRenderToTexture);
        EXPECT_EQ(c.level != 1, caps.hasSRGBReadWrite); // no EXT_sRGB for ES 2.0
        EXPECT_EQ(c.storage, caps.glesHasTextureStorage);
        std::string renderTextures;
        // One digit per format in index order, so a mismatch prints the whole table at once. For
        // example, index 8 is 0 at level 1 and 1 at level 2, while index 3 is 0 in both.
        for (bool supported : caps.supportsRenderTextureFormat)
            renderTextures += supported ? '1' : '0';
        EXPECT_EQ(c.renderTextures, renderTextures);
        // Init also publishes the object through the global gGL.
        EXPECT_EQ(&api, gGL);
    }
}

TEST_F(ApiGLESTest, ForceClampedKeepsTheLevelsFeaturesOnly)
{
    GLESTestContext context(3);
    VANTO_REQUIRE_GLES_CONTEXT(context);
    // Has to be in place before Init, which works out the capabilities.
    ScopedCommandLine options({"-force-clamped"});
    ApiGLES api;
    int32_t level = 2;
    api.Init(level);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(caps.glesClamped);
    EXPECT_TRUE(caps.glesHasTextureStorage); // ES 3.0 guarantees these
    EXPECT_TRUE(caps.supportsTextureFormat[41]);
    EXPECT_TRUE(caps.supportsTextureFormat[34]);  // ETC1 through ETC2
    // An ES 3 context without the option reports ASTC, S3TC and copy image as present in the level
    // 2 case above, so the false values here come from the option and not from the driver.
    EXPECT_FALSE(caps.supportsTextureFormat[48]); // ASTC is an extension
    EXPECT_FALSE(caps.supportsTextureFormat[10]);
    EXPECT_FALSE(caps.glesHasCopyImage);
    EXPECT_EQ(0, caps.hasSparseTextures);
    // Clamping does not decide this flag. It is compared with the extension query instead of a
    // fixed value, so the check holds with or without the extension.
    EXPECT_TRUE(caps.glesHasDebugLabels == api.HasExtension("GL_EXT_debug_label"));
}

TEST_F(ApiGLESTest, NoExtensionsLeavesOnlyWhatTheLevelGives)
{
    GLESTestContext context(3);
    VANTO_REQUIRE_GLES_CONTEXT(context);
    ScopedCommandLine options({"-no-extensions"});
    ApiGLES api;
    int32_t level = 2;
    api.Init(level);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Unlike under -force-clamped, the extension query itself now answers no, so this flag is
    // plainly false.
    EXPECT_FALSE(caps.glesHasDebugLabels);
    EXPECT_FALSE(caps.supportsTextureFormat[48]);
    EXPECT_FALSE(caps.glesHasCopyImage);
    EXPECT_TRUE(caps.supportsTextureFormat[41]);
    // The entry is null along with the flag, so the two agree: code has to test glesHasDebugLabels
    // before it calls through this pointer.
    EXPECT_EQ(nullptr, api.gl.glLabelObjectEXT);
}

// Gives each test its own ES 3 context and a wrapper initialised at level 2. The reset at the end
// of SetUp brings GL and the wrapper's records to the same known state, which the call counts in
// the tests rely on.
class ApiGLESShadowTest : public ApiGLESTest
{
protected:
    void SetUp() override
    {
        // Goes first, so that the capabilities are saved before Init overwrites them.
        ApiGLESTest::SetUp();
        m_Context = std::make_unique<GLESTestContext>(3);
        // Without a valid context m_Api stays unloaded. Each test therefore opens with the require
        // macro on m_Context before it touches the wrapper.
        if (!m_Context->Valid())
            return;
        int32_t level = 2;
        m_Api.Init(level);
        m_Api.ResetState(m_Context->Record());
    }

    std::unique_ptr<GLESTestContext> m_Context;
    // Declared after m_Context and so destroyed before it, while the context still exists.
    ApiGLES m_Api;
};

TEST_F(ApiGLESShadowTest, TheSameStateTwiceIsOneGLCall)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    // Created after SetUp has finished, so the calls made by Init and the reset are not counted.
    GLESCallCounter counter(m_Api);
    const GLESHandle framebuffer = m_Api.GenFramebuffer();
    // The second pass asks for exactly what the first one left, so a count of 2 below would mean
    // that a record was not consulted.
    for (int i = 0; i < 2; ++i)
    {
        m_Api.BindFramebuffer(0, framebuffer);
        m_Api.UseProgram(0, false);
        m_Api.Enable(kGLESCapBlend);
        // Unit 3 differs from the unit 0 that the reset selected, so glActiveTexture goes out
        // once. Name 0 is already on record for that unit, so nothing is bound.
        m_Api.ActiveTextureAndBind(3, 0, 2);
        m_Api.BindTexture(0, 4); // another dimension, same name: no call
        m_Api.SetCullMode(1);
    }
    EXPECT_EQ(1, counter.Count("glBindFramebuffer"));
    EXPECT_EQ(0, counter.Count("glUseProgram")); // the reset left program 0
    EXPECT_EQ(1, counter.Count("glEnable"));     // blend; cull face was on already
    EXPECT_EQ(1, counter.Count("glActiveTexture"));
    EXPECT_EQ(0, counter.Count("glBindTexture"));
    EXPECT_EQ(1, counter.Count("glCullFace"));
    // The streamed part is evaluated only when the expectation fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(counter.Errors().empty()) << counter.Errors().front();
    // Deleting overwrites the handle it is given, hence a copy that is not const.
    GLESHandle deleted = framebuffer;
    m_Api.DeleteFramebuffer(deleted, {0, kGLESAnyContext});
}

TEST_F(ApiGLESShadowTest, FramebufferOfAnotherContextGoesOutAsMinusOne)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    // This context has an object of the same name; the other context's handle must not reach it.
    GLESHandle own = m_Api.GenFramebuffer();
    GLESCallCounter counter(m_Api);
    counter.SetLogging(true);
    // A handle is a name together with a context. Here the name matches and only the context
    // differs, so a wrapper that compared names alone would bind this context's own object.
    const GLESHandle foreign = {own.name, m_Context->NativeHandle() + 1};
    m_Api.BindFramebuffer(0, foreign);
    GLint bound = 0;
    // Asks GL directly: the wrapper's record could not show what really reached the driver. The
    // raw query does not enter the log either.
    m_Context->Raw().glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(static_cast<GLint>(own.name), bound);
    // Name 0 of any context binds 0; with name 0 recorded already, no call at all.
    m_Api.BindFramebuffer(0, {0, 12345});
    // The third bind of the test, yet the log holds two: the foreign handle and the first name 0.
    // The context part does not matter once the name is 0.
    m_Api.BindFramebuffer(0, {0, 999});
    ASSERT_EQ(2u, counter.Log().size());
    EXPECT_EQ("glBindFramebuffer(36009, 4294967295)", counter.Log()[0]); // GL_DRAW_FRAMEBUFFER
    EXPECT_EQ("glBindFramebuffer(36009, 0)", counter.Log()[1]);
    m_Api.DeleteFramebuffer(own, {0, kGLESAnyContext});
}

TEST_F(ApiGLESShadowTest, DeletingTheBoundFramebufferBindsTheReplacement)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    GLESHandle doomed = m_Api.GenFramebuffer();
    const GLESHandle replacement = m_Context->Record().defaultFramebuffer;
    m_Api.BindFramebuffer(0, doomed);
    m_Api.DeleteFramebuffer(doomed, replacement);
    // The caller's handle is overwritten, so it can no longer name an object that is gone.
    EXPECT_EQ(kGLESInvalidName, doomed.name);
    EXPECT_EQ(replacement, m_Api.GetFramebufferBinding(0));
    EXPECT_EQ(0u, m_Api.GetFramebufferBinding(1).name); // the read binding did not hold it
    GLint bound = 0;
    m_Context->Raw().glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLint>(replacement.name), bound);

    // A replacement equal to the deleted handle becomes (0, any context).
    GLESHandle self = m_Api.GenFramebuffer();
    m_Api.BindFramebuffer(0, self);
    // GL falls back to framebuffer 0 when the bound one is deleted, so the record must end at 0 as
    // well to stay in step.
    m_Api.DeleteFramebuffer(self, self);
    EXPECT_EQ(0u, m_Api.GetFramebufferBinding(0).name);
    m_Context->Raw().glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(0, bound);
}

TEST_F(ApiGLESShadowTest, OneFramebufferTargetMovesBothRecords)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    // A device without separate read and draw framebuffers.
    m_Api.translate.framebufferTarget[0] = m_Api.translate.framebufferTarget[1] = GL_FRAMEBUFFER;
    GLESHandle framebuffer = m_Api.GenFramebuffer();
    // Index 1 is the read side, but a bind to GL_FRAMEBUFFER changes both bindings in GL. If the
    // record for index 0 stayed behind, a later bind of the old draw framebuffer would look
    // redundant and be dropped.
    m_Api.BindFramebuffer(1, framebuffer);
    EXPECT_EQ(framebuffer, m_Api.GetFramebufferBinding(0));
    EXPECT_EQ(framebuffer, m_Api.GetFramebufferBinding(1));
    GLint bound = 0;
    m_Context->Raw().glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLint>(framebuffer.name), bound);
    // Both records hold the deleted name here, so the replacement has to go into both.
    m_Api.DeleteFramebuffer(framebuffer, m_Context->Record().defaultFramebuffer);
    EXPECT_EQ(m_Context->Record().defaultFramebuffer, m_Api.GetFramebufferBinding(1));
}

TEST_F(ApiGLESShadowTest, ResetStateLeavesTheListedState)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    const GLESEntryPoints& raw = m_Context->Raw();
    // Disturb GL behind the wrapper's back, then reset.
    raw.glEnable(GL_BLEND);
    raw.glDisable(GL_DEPTH_TEST);
    raw.glActiveTexture(GL_TEXTURE5);
    raw.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    raw.glDepthMask(GL_TRUE);
    // The records know nothing of the five raw calls above and still say blend is off and unit 0
    // is active. A reset that skipped whatever the records call unchanged would leave those calls
    // in force.
    m_Api.ResetState(m_Context->Record());

    auto integer = [&raw](GLenum name)
    {
        // None of the expected values is -7, so a query that GL rejects, leaving value untouched,
        // fails the comparison.
        GLint value = -7;
        raw.glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_FALSE(raw.glIsEnabled(GL_BLEND));
    EXPECT_TRUE(raw.glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(raw.glIsEnabled(GL_DITHER));
    EXPECT_TRUE(raw.glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(raw.glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(raw.glIsEnabled(GL_STENCIL_TEST));
    // GL_ALWAYS here and GL_CW below differ from GL's own initial values, so they show that the
    // reset sends its own choice.
    EXPECT_EQ(GL_ALWAYS, integer(GL_DEPTH_FUNC));
    EXPECT_EQ(GL_FALSE, integer(GL_DEPTH_WRITEMASK));
    EXPECT_EQ(GL_BACK, integer(GL_CULL_FACE_MODE));
    EXPECT_EQ(GL_CW, integer(GL_FRONT_FACE));
    EXPECT_EQ(GL_TEXTURE0, integer(GL_ACTIVE_TEXTURE));
    EXPECT_EQ(1, integer(GL_UNPACK_ALIGNMENT));
    EXPECT_EQ(1, integer(GL_PACK_ALIGNMENT));
    EXPECT_EQ(255, integer(GL_STENCIL_WRITEMASK));
    EXPECT_EQ(0, integer(GL_CURRENT_PROGRAM));
    EXPECT_EQ(static_cast<GLint>(m_Context->Record().defaultFramebuffer.name), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    EXPECT_EQ(0, integer(GL_ARRAY_BUFFER_BINDING));
}

TEST_F(ApiGLESShadowTest, DeletedBufferLeavesEveryBindingPoint)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    GLuint buffer = m_Api.CreateBuffer(kGLESBufferArray, 64, nullptr, GL_STATIC_DRAW);
    // Point 40 lies beyond what the capabilities may report; the record is cleared all the same.
    m_Api.BindUniformBuffer(40, buffer);
    // Starts after the bind, so the log holds only what the deletion sends.
    GLESCallCounter counter(m_Api);
    counter.SetLogging(true);
    // GL may hand the same name out again. A record that still held it would make the first bind
    // of the new buffer look redundant.
    m_Api.DeleteBuffer(buffer);
    EXPECT_EQ(kGLESInvalidName, buffer);
    const std::vector<std::string>& log = counter.Log();
    // Undoes the bind at point 40 with name 0. The whole log is searched because the deletion may
    // clear other binding points too.
    EXPECT_NE(std::find(log.begin(), log.end(), "glBindBufferBase(35345, 40, 0)"), log.end());
    EXPECT_EQ(1, counter.Count("glDeleteBuffers"));
    m_Api.DeleteBuffer(buffer); // -1: nothing
    EXPECT_EQ(1, counter.Count("glDeleteBuffers"));
}

TEST_F(ApiGLESShadowTest, DrawAndClearCallsFollowTheCapabilities)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    GLESCallCounter counter(m_Api);
    const float color[4] = {0, 0, 0, 1};
    // With nothing to clear no state may be touched either, so the total is checked and not just
    // glClear.
    m_Api.Clear(0, color, true, 0, 1.0f);
    EXPECT_EQ(0, counter.Total());
    m_Api.Clear(GL_COLOR_BUFFER_BIT, color, true, 0, 1.0f);
    EXPECT_EQ(2, counter.Count("glColorMask")); // alpha only, then all channels again

    // Changed after Init on purpose: the draw has to consult the shared record when it runs.
    // TearDown puts the flag back.
    GetGraphicsCaps().glesHasDrawElementsBaseVertex = false;
    const uint16_t indices[3] = {0, 1, 2};
    GLuint indexBuffer = m_Api.CreateBuffer(kGLESBufferElementArray, sizeof(indices), indices, GL_STATIC_DRAW);
    m_Api.BindIndexBuffer(indexBuffer);
    // Drops the counts of the clear and the index upload, leaving only the draw.
    counter.Reset();
    counter.SetLogging(true);
    m_Api.DrawElements(0, 0, 3, 5, 1);
    EXPECT_EQ(1, counter.Count("glDrawElements"));
    EXPECT_EQ(0, counter.Count("glDrawElementsBaseVertex"));
    m_Api.DeleteBuffer(indexBuffer);
}
} // namespace

namespace
{
TEST_F(ApiGLESShadowTest, ContextHandlesAndTheMarker)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    EXPECT_EQ(m_Context->NativeHandle(), m_Api.GetContext());
    // Refused, and the context on record stays as it was.
    EXPECT_FALSE(m_Api.SetContext(kGLESNoContext));
    EXPECT_EQ(m_Context->NativeHandle(), m_Api.GetContext());
    const GLESHandle vertexArray = m_Api.GenVertexArray();
    EXPECT_EQ(m_Context->NativeHandle(), vertexArray.context);
    m_Api.BindVertexArray(vertexArray); // a name becomes an object when first bound
    EXPECT_TRUE(m_Api.IsVertexArray(vertexArray));
    m_Api.BindVertexArray(m_Context->Record().defaultVertexArray);
    // No such context exists; the made-up handle only changes which context the wrapper takes as
    // current. The real one stays current in GL.
    ASSERT_TRUE(m_Api.SetContext(m_Context->NativeHandle() + 1));
    // The same name seen from another context: GL is asked about -1.
    EXPECT_FALSE(m_Api.IsVertexArray(vertexArray));
    // Goes back to the real handle, so that handles made in this context match again.
    ASSERT_TRUE(m_Api.SetContext(m_Context->NativeHandle()));
}

TEST_F(ApiGLESShadowTest, VertexAttributeSetUpIsCachedPerAttribute)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    GLuint buffer = m_Api.CreateBuffer(kGLESBufferArray, 256, nullptr, GL_STATIC_DRAW);
    GLESCallCounter counter(m_Api);
    for (int i = 0; i < 2; ++i)
    {
        // The third argument chooses the GL entry: 0 and 1 (normalised) go through
        // glVertexAttribPointer, 2 through glVertexAttribIPointer. That is why the two attributes
        // are counted under different names.
        m_Api.VertexAttribPointer(0, buffer, 0, 3, 0, 12, 0);
        m_Api.VertexAttribPointer(1, buffer, 2, 4, 2, 4, 16);
    }
    EXPECT_EQ(2, counter.Count("glEnableVertexAttribArray"));
    EXPECT_EQ(1, counter.Count("glVertexAttribPointer"));
    EXPECT_EQ(1, counter.Count("glVertexAttribIPointer"));
    // Both attributes read from the same buffer, so one bind serves them.
    EXPECT_EQ(1, counter.Count("glBindBuffer"));
    m_Api.VertexAttribPointer(0, buffer, 1, 3, 0, 12, 0); // normalised now: another key
    EXPECT_EQ(2, counter.Count("glVertexAttribPointer"));
    m_Api.DisableVertexAttrib(1);
    // The record already says the attribute is off, so this sends nothing.
    m_Api.DisableVertexAttrib(1);
    EXPECT_EQ(1, counter.Count("glDisableVertexAttribArray"));
    EXPECT_TRUE(counter.Errors().empty()) << counter.Errors().front();
    m_Api.DeleteBuffer(buffer);
}

TEST_F(ApiGLESShadowTest, BlitRestoresTheBindingsAndCopiesThePixels)
{
    VANTO_REQUIRE_GLES_CONTEXT(*m_Context);
    const GLESEntryPoints& raw = m_Context->Raw();
    GLuint colors[2] = {m_Api.CreateRenderbuffer(1, 3, 8, 8), m_Api.CreateRenderbuffer(1, 3, 8, 8)};
    GLESHandle framebuffers[2] = {m_Api.GenFramebuffer(), m_Api.GenFramebuffer()};
    for (int i = 0; i < 2; ++i)
    {
        m_Api.BindFramebuffer(0, framebuffers[i]);
        // Attaches to whatever is bound for drawing, so the bind through the wrapper has to come
        // first.
        raw.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colors[i]);
    }
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    m_Api.BindFramebuffer(0, framebuffers[0]);
    // glClear obeys the scissor test, so it has to be off for the whole 8 by 8 surface to turn
    // green. Only the first framebuffer is cleared, so green in the second can only come from the
    // resolve.
    m_Api.Disable(kGLESCapScissorTest);
    m_Api.Clear(GL_COLOR_BUFFER_BIT, green, false, 0, 1.0f);

    const GLESHandle drawBefore = m_Context->Record().defaultFramebuffer;
    // Neither of the two framebuffers is bound for drawing now, so the resolve has a different
    // binding to put back.
    m_Api.BindFramebuffer(0, drawBefore);
    const GLESHandle readBefore = m_Api.GetFramebufferBinding(1);
    {
        GLESCallCounter counter(m_Api);
        m_Api.ResolveFramebuffer(framebuffers[0], 3, framebuffers[1], 8, 8, 0);
        EXPECT_EQ(1, counter.Count("glBlitFramebuffer")); // same size, one sample: a single pass
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors().front();
    }
    EXPECT_EQ(drawBefore, m_Api.GetFramebufferBinding(0));
    EXPECT_EQ(readBefore, m_Api.GetFramebufferBinding(1));

    // glReadPixels takes its pixels from the read binding, which is index 1.
    m_Api.BindFramebuffer(1, framebuffers[1]);
    uint8_t pixel[4] = {};
    raw.glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    for (int i = 0; i < 2; ++i)
    {
        // The second framebuffer is still bound for reading, so drawBefore takes its place there.
        m_Api.DeleteFramebuffer(framebuffers[i], drawBefore);
        m_Api.DeleteRenderbuffer(colors[i]);
        EXPECT_EQ(kGLESInvalidName, colors[i]);
    }
}
} // namespace
