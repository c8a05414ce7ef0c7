/*
 * Checks how a parsed shader becomes its runtime form: queue texts, level-of-detail choice,
 * render-path masks, tags, removal of passes that cannot draw, and fallback chains. The fixture
 * cases describe a shader with the sketch helpers, wake it, then read its IntShader and
 * sub-shaders or the captured messages. Fallbacks are looked up through the name map the fixture
 * installs, so a fallback must be entered before the shader that uses it wakes. The manager slot
 * and graphics caps are global state, which the fixture puts back after each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"

namespace ShaderLab
{
namespace
{
using namespace ShaderSketch;

// The test device, and a name map in manager slot 4 that the shaders made here are entered into.
class RuntimeShaderTest : public testing::Test
{
protected:
    RuntimeShaderTest()
    {
        // Type records must be initialised before Produce can create an object from one.
        EnsureAllTypesInitialized();
        m_Mapper =
            static_cast<ScriptMapper*>(Object::Produce(&TypeOf::ScriptMapper, 0, kMemTest, kCreateObjectDefault));
        // The slot's former occupant is read before it is overwritten, because the destructor has
        // to hand it back.
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, m_Mapper);
    }
    // The slot is given back before the mapper is freed, so it is not left pointing at a destroyed
    // object. Members are destroyed after this body in reverse order, so the shaders go while the
    // device still exists.
    ~RuntimeShaderTest() override
    {
        SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
        DestroyAndFreeObject(m_Mapper);
        GetGraphicsCaps() = m_Caps;
    }

    // Made without its runtime form and entered into the name map under its parsed name.
    Shader* Named(const SerializedShader& parsed)
    {
        Shader* shader = shaders.Add(parsed, false);
        m_Mapper->GetShaders().Insert(shader->GetInstanceID(), parsed.m_Name);
        // Insert fills only the map from instance ID to name, while Find searches the index by
        // name; without this rebuild the new shader could not be found as a fallback.
        m_Mapper->GetShaders().RebuildNameIndex();
        return shader;
    }
    Shader* Awake(const SerializedShader& parsed)
    {
        Shader* shader = Named(parsed);
        // Waking builds the runtime form and looks up the fallback. The name is already entered by
        // then, so even a shader that names itself is in the map.
        shader->AwakeFromLoad(0);
        return shader;
    }

    ShaderTestDevice device;
    Shaders shaders;

private:
    // Initialised after `device`, in declaration order, so this copy holds the caps as they stand
    // once the test device exists.
    GraphicsCaps m_Caps = GetGraphicsCaps();
    ScriptMapper* m_Mapper;
    Object* m_PreviousMapper;
};

TEST(RuntimeShaderQueues, QueueTextsReadByNameAndOffset)
{
    // The offset is added to the named queue's number: "AlphaTest+50" is 2450 + 50 = 2500 and
    // "Overlay-5" is 4000 - 5 = 3995. A space before the sign is accepted; trailing letters, a
    // sign without digits, an unknown name and an empty text are refused.
    const struct
    {
        const char* text;
        bool parses;
        int32_t queue;
    } cases[] = {
        {"geometry", true, 2000},   {"Transparent+1", true, 3001}, {"Overlay-5", true, 3995},
        {"Background", true, 1000}, {"AlphaTest+50", true, 2500},  {"Geometry +2", true, 2002},
        {"GeometryX", false, 7},    {"Geometry+", false, 7},       {"", false, 7},
        {"Queue", false, 7},
    };
    for (const auto& c : cases)
    {
        // No row parses to 7, so a refused text that still reads 7 shows the output was left
        // untouched.
        int32_t queue = 7;
        EXPECT_EQ(c.parses, ParseRenderQueue(c.text, queue)) << c.text;
        EXPECT_EQ(c.queue, queue) << c.text;
    }
}

TEST_F(RuntimeShaderTest, TheActiveSubShaderIsTheFirstWithinTheLevelOfDetail)
{
    Shader* shader = Awake(
        Parsed("Test/Lod", {SketchSubShader({SketchPass("a")}, {}, 300), SketchSubShader({SketchPass("b")}, {}, 200),
                            SketchSubShader({SketchPass("c")}, {}, 100)}));
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex()) << "lod -1 uses the global maximum";
    shader->SetMaximumLOD(250);
    // Order decides, not closeness: 300 exceeds 250 and is passed over, then 200 is the first that
    // fits, although 100 would fit too.
    EXPECT_EQ(1, shader->GetActiveSubShaderIndex());
    shader->SetMaximumLOD(50);
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex()) << "none eligible: the first";
    shader->SetMaximumLOD(-1);
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex());
}

TEST_F(RuntimeShaderTest, PathMasksAndTheSubShaderServingEachPath)
{
    // Caps are global, so this has to precede the wake to affect the shader; the fixture's
    // destructor restores them.
    GetGraphicsCaps().renderingPath3Supported = true;
    Shader* shader =
        Awake(Parsed("Test/Paths", {SketchSubShader({SketchPass("base", {{"LightMode", "ForwardBase"}})}),
                                    SketchSubShader({SketchPass("lm", {{"LightMode", "VertexLM"}}),
                                                     SketchPass("deferred", {{"LightMode", "Deferred"}})}),
                                    SketchSubShader({SketchPass("caster", {{"LIGHTMODE", "ShadowCaster"}})}),
                                    SketchSubShader({SketchPass("always")})}));
    const IntShader& form = *shader->GetIntShader();
    ASSERT_EQ(4u, form.subShaders.size());
    // Bit n of the mask stands for render path n: ForwardBase sets bit 2, while VertexLM and
    // Deferred together set bits 1 and 4, 2 + 16 = 0b10010.
    EXPECT_EQ(0b100u, form.subShaders[0]->pathMask);
    EXPECT_EQ(0b10010u, form.subShaders[1]->pathMask);
    // ShadowCaster is light mode 8, and bit 8 of kLightModesWithRenderPath is clear, so the pass
    // adds nothing to the mask.
    EXPECT_EQ(0u, form.subShaders[2]->pathMask) << "only a shadow caster";
    EXPECT_EQ(5u, form.subShaders[3]->pathMask) << "a pass without a light mode";
    EXPECT_EQ(0, form.pathSubShader[2]);
    EXPECT_EQ(1, form.pathSubShader[1]) << "path 1 is exempt";
    // Sub-shader 1 has bit 4 in its mask, yet path 4 stays unserved because sub-shader 0 comes
    // earlier and serves path 2. Path 1 of that same sub-shader is still taken.
    EXPECT_EQ(-1, form.pathSubShader[4]) << "path 2 is served by an earlier sub-shader";
    EXPECT_EQ(3, form.pathSubShader[0]);
    EXPECT_EQ(0, form.subShaders[2]->shadowCasterPass);
    EXPECT_TRUE(form.hasPath023);
}

TEST_F(RuntimeShaderTest, LightModesAndPassFlagsComeFromTheTags)
{
    LogCapture log;
    Shader* shader = Awake(
        Parsed("Test/Modes",
               {SketchSubShader({SketchPass("base", {{"lightmode", "ForwardBase"}, {"PassFlags", "OnlyDirectional"}}),
                                 SketchPass("foo", {{"LightMode", "Foo"}, {"RequireOptions", "softvegetation"}})})}));
    const SubShader& subShader = *shader->GetIntShader()->subShaders[0];
    EXPECT_EQ(kLightModeForwardBase, subShader.passes[0]->lightMode);
    EXPECT_EQ(kPassFlagOnlyDirectional, subShader.passes[0]->passFlags);
    EXPECT_TRUE(subShader.forwardBaseOnlyDirectional);
    // An unknown light mode does not remove the pass; it is reported once and the pass is treated
    // as Always.
    EXPECT_EQ(kLightModeAlways, subShader.passes[1]->lightMode);
    // "RequireOptions" ends up in the same passFlags field as "PassFlags", and its value matches
    // in lower case.
    EXPECT_EQ(kPassFlagSoftVegetation, subShader.passes[1]->passFlags);
    EXPECT_EQ(1u, log.CountOf("Invalid lightMode: Foo"));
}

TEST_F(RuntimeShaderTest, QueuesOfTheShaderAndItsSubShaders)
{
    LogCapture log;
    Shader* shader = Awake(Parsed("Test/Queues", {SketchSubShader({SketchPass("a")}, {{"Queue", "Transparent+1"}}),
                                                  SketchSubShader({SketchPass("b")}, {{"Queue", "GeometryX"}}),
                                                  SketchSubShader({SketchPass("c")})}));
    const IntShader& form = *shader->GetIntShader();
    EXPECT_EQ(3001, form.renderQueue);
    EXPECT_EQ(3001, form.GetSubShaderQueue(0));
    // The sub-shader itself keeps -1 for a queue text that does not parse; the replacement happens
    // only when GetSubShaderQueue is asked.
    EXPECT_EQ(-1, form.subShaders[1]->renderQueue);
    EXPECT_EQ(3001, form.GetSubShaderQueue(1)) << "the shader's queue stands in";
    EXPECT_EQ(1u, log.CountOf("Shader Test/Queues uses undefined Queue: 'GeometryX'"));

    Shader* bad = Awake(Parsed("Test/BadQueue", {SketchSubShader({SketchPass("a")}, {{"Queue", "Geometry+"}})}));
    // With no readable queue at all, the shader keeps 2000, the initial value of
    // IntShader::renderQueue.
    EXPECT_EQ(2000, bad->GetIntShader()->renderQueue);
}

TEST_F(RuntimeShaderTest, AnUnsupportedForwardPassTakesItsRenderPathWithIt)
{
    ConsoleCapture console;
    Shader* shader =
        Awake(Parsed("Test/Prune", {SketchSubShader({SketchPass("base", {{"LightMode", "ForwardBase"}}),
                                                     SketchPass("add", {{"LightMode", "ForwardAdd"}}, "fail"),
                                                     SketchPass("caster", {{"LightMode", "ShadowCaster"}})}),
                                    // A pass without a light mode that cannot draw drops its sub-shader silently.
                                    SketchSubShader({SketchPass("plain", {}, "fail")})}));
    const IntShader& form = *shader->GetIntShader();
    ASSERT_EQ(1u, form.subShaders.size());
    const SubShader& kept = *form.subShaders[0];
    // "add" cannot draw and shares path 2 with "base", so both go. "caster" selects no render path
    // and stays, moving from index 2 to 0, which is why the shadow caster index must be found
    // after the removal.
    ASSERT_EQ(1, kept.passCount);
    EXPECT_EQ("caster", kept.passes[0]->name);
    EXPECT_EQ(0, kept.shadowCasterPass);
    // A pass whose variants all failed has no program left to draw with; the last sub-shader is checked first.
    EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Prune' - Pass 'plain' has no vertex shader\n"
              "WARNING: Shader Unsupported: 'Test/Prune' - Pass 'add' has no vertex shader\n",
              console.text);
}

TEST_F(RuntimeShaderTest, ASubShaderLeftWithoutPassesIsRemovedWithItsWarning)
{
    ConsoleCapture console;
    Shader* shader =
        Awake(Parsed("Test/Empty", {SketchSubShader({SketchPass("add", {{"LightMode", "ForwardAdd"}}, "fail")}),
                                    SketchSubShader({SketchPass("ok")})}));
    EXPECT_EQ(1u, shader->GetIntShader()->subShaders.size());
    // Removing "add" empties the first sub-shader, which then gets a warning of its own, unlike a
    // sub-shader dropped because of a pass without a light mode.
    EXPECT_NE(std::string::npos, console.text.find("WARNING: Shader Unsupported: 'Test/Empty' - All passes removed\n"))
        << console.text;
}

TEST_F(RuntimeShaderTest, AFallbackChainAppendsEachShadersSubShadersSharingThePasses)
{
    // Only entered, not woken: the runtime forms of C and B are built while A wakes and follows
    // its fallback.
    Named(Parsed("Test/C", {SketchSubShader({SketchPass("c")})}));
    Named(Parsed("Test/B", {SketchSubShader({SketchPass("b")})}, "Test/C"));
    Shader* a = Awake(Parsed("Test/A", {SketchSubShader({SketchPass("a")})}, "Test/B"));
    const IntShader& form = *a->GetIntShader();
    ASSERT_EQ(3u, form.subShaders.size());
    EXPECT_EQ("a", form.subShaders[0]->passes[0]->name);
    EXPECT_EQ("b", form.subShaders[1]->passes[0]->name);
    EXPECT_EQ("c", form.subShaders[2]->passes[0]->name);
    // B's list already ends with its copy of C's sub-shader when A copies it, so A reaches C's
    // pass through B alone. Each copy shares the pass and adds one reference: 1 + 1 + 1 = 3.
    EXPECT_EQ(3, form.subShaders[2]->passes[0]->GetRefCount()) << "C's own, B's copy and A's copy";
    ASSERT_EQ(1u, a->GetDependencies().size()) << "B found through the name map, and no other";
    EXPECT_EQ("Test/B", std::string(a->GetDependencies()[0]->GetName()));
}

TEST_F(RuntimeShaderTest, AMissingFallbackIsReportedWhileItsShaderLoads)
{
    ConsoleCapture console;
    Named(Parsed("Test/B", {SketchSubShader({SketchPass("b")})}, "Test/Missing"));
    Shader* a = Awake(Parsed("Test/A", {SketchSubShader({SketchPass("a")})}, "Test/B"));
    // A missing link ends the chain without harming the rest: A still gets its own sub-shader and
    // B's. The message names B, whose fallback is missing, not A.
    EXPECT_EQ(2u, a->GetIntShader()->subShaders.size());
    EXPECT_EQ("Shader 'Test/B': fallback shader 'Test/Missing' not found\n", console.text);
}

TEST_F(RuntimeShaderTest, AFallbackNamingTheShaderItselfIsIgnored)
{
    ConsoleCapture console;
    Shader* self = Awake(Parsed("Test/Self", {SketchSubShader({SketchPass("a")})}, "Test/Self"));
    EXPECT_EQ(1u, self->GetIntShader()->subShaders.size());
    // The stored name is cleared as well, and no "not found" message appears, so naming itself
    // counts as having no fallback.
    EXPECT_EQ("", self->GetIntShader()->fallbackName);
    EXPECT_EQ("", console.text);
}

TEST_F(RuntimeShaderTest, ActiveOnlyTagsComeFromTheActiveSubShader)
{
    Shader* shader = Awake(
        Parsed("Test/Tags", {SketchSubShader({SketchPass("a")}, {}, 300), SketchSubShader({SketchPass("b")}, {}, 200),
                             SketchSubShader({SketchPass("c")}, {{"RenderType", "Opaque"}}, 100)}));
    const IntShader& form = *shader->GetIntShader();
    const int32_t tag = GetShaderTagID("RenderType");
    EXPECT_EQ(GetShaderTagID("Opaque"), form.GetTag(tag, false));
    // Sub-shader 0 is active and lacks the tag, so the active-only query finds nothing, while the
    // wider one searches on to sub-shader 2.
    EXPECT_EQ(-1, form.GetTag(tag, true));
    // A limit of 150 rules out 300 and 200, which makes sub-shader 2 active, and both kinds of
    // query then agree.
    shader->SetMaximumLOD(150);
    EXPECT_EQ(GetShaderTagID("Opaque"), form.GetTag(tag, true));
    EXPECT_EQ(2, shader->FindSubShaderWithTag(tag, GetShaderTagID("Opaque")));
}

TEST_F(RuntimeShaderTest, IgnoreProjectorBatchingAndShadowCasting)
{
    Shader* shader =
        Awake(Parsed("Test/Flags", {SketchSubShader({SketchPass("a")}, {{"IgnoreProjector", "True"},
                                                                        {"DisableBatching", "LodFading"},
                                                                        {"ForceNoShadowCasting", "true"}})}));
    const IntShader& form = *shader->GetIntShader();
    EXPECT_TRUE(form.ignoreProjector);
    // "LodFading" is stored as batching mode 2, a value distinct from a plain on or off.
    EXPECT_EQ(2, form.batchingMode);
    EXPECT_FALSE(form.subShaders[0]->castsShadows);
    // The pair's first member is null for a sub-shader that casts no shadows, so callers must
    // check it before use.
    EXPECT_EQ(nullptr, shader->GetShadowCasterPass(0).first);
}
} // namespace
} // namespace ShaderLab
