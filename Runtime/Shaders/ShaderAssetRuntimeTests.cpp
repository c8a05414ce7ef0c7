/*
 * Builds small parsed shaders in memory, gives them a runtime form by awaking them and compares
 * the form, the console text and the reference counts with fixed expectations. The fixture puts an
 * error shader and an empty name map in place before each test, and removes them afterwards.
 * Fallbacks and use-passes are found through that map, or among a shader's dependencies when it is
 * baked, so a shader has to be registered or listed before the one that names it is awoken. Later
 * tests change a finished form through the fix-up queues, destroy forms and shaders that others
 * share, and feed damaged bytes to the reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrorFallback.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

namespace ShaderLab
{
namespace
{
using namespace ShaderSketch;

// Kept at file scope because the loader is a plain function pointer: the lambda handed to it
// cannot capture the fixture.
Shader* s_AssetTestErrorShader = nullptr;

// An error shader served as the built-in resource, and a name map in manager slot 4.
class ShaderAssetRuntimeTest : public testing::Test
{
protected:
    ShaderAssetRuntimeTest()
    {
        // Types have to be registered before objects are made. The error shader and its loader are
        // then in place before GetDefault asks for them by resource name.
        EnsureAllTypesInitialized();
        s_AssetTestErrorShader = Make(Parsed("Hidden/InternalErrorShader", {SketchSubShader({SketchPass("magenta")})}));
        Shader::SetBuiltinShaderLoader(
            [](const char* name)
            { return std::string(name) == "Internal-ErrorShader.shader" ? s_AssetTestErrorShader : nullptr; });
        m_Mapper =
            static_cast<ScriptMapper*>(Object::Produce(&TypeOf::ScriptMapper, 0, kMemTest, kCreateObjectDefault));
        // The slot's former occupant is kept so that the destructor can put it back, and tests
        // elsewhere in the process see their own manager again.
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, m_Mapper);
        errorShader = Shader::GetDefault();
    }
    // The body runs before the members are destroyed, so `shaders` and `device` still exist here.
    // The error form goes first, while its shader is alive, and shaders that shared it are left
    // with a null form instead of a dangling one. The loader is cleared so that it no longer hands
    // out the destroyed error shader.
    ~ShaderAssetRuntimeTest() override
    {
        Shader::DestroyErrorForm();
        DestroyAndFreeObject(s_AssetTestErrorShader);
        Shader::SetBuiltinShaderLoader(nullptr);
        SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
        DestroyAndFreeObject(m_Mapper);
        GetGraphicsCaps() = m_Caps;
    }

    // Makes a shader and enters it in the name map under its instance ID; the index is rebuilt so
    // that the new name can be found at once. The awake comes last because it may look up other
    // names. With `awake` false the shader stays unparsed, which lets a test check that a lookup
    // awakes it, or register both ends of a cycle first.
    Shader* Named(const SerializedShader& parsed, bool awake = true)
    {
        Shader* shader = shaders.Add(parsed, false);
        m_Mapper->GetShaders().Insert(shader->GetInstanceID(), parsed.m_Name);
        m_Mapper->GetShaders().RebuildNameIndex();
        if (awake)
            shader->AwakeFromLoad(0);
        return shader;
    }

    // Declared before `shaders`, so it is destroyed after them and a device exists for as long as
    // they do.
    ShaderTestDevice device;
    Shader* errorShader = nullptr;
    Shaders shaders;

private:
    // Copied when the members are initialised, after `device` was constructed and before a test
    // changes a value such as the active tier.
    GraphicsCaps m_Caps = GetGraphicsCaps();
    ScriptMapper* m_Mapper;
    Object* m_PreviousMapper;
};

// Compares addresses, not contents: a second form with equal passes would fail here.
TEST_F(ShaderAssetRuntimeTest, TheErrorShaderIsLoadedOnceAndItsFormIsShared)
{
    ASSERT_NE(nullptr, errorShader);
    EXPECT_EQ(errorShader, Shader::GetDefault());
    EXPECT_EQ(errorShader->GetIntShader(), Shader::GetErrorForm());
    ASSERT_NE(nullptr, GetErrorShaderPass());
    EXPECT_EQ(&errorShader->GetIntShader()->subShaders[0]->passes[0]->GetState(), GetErrorShaderPass());
}

TEST_F(ShaderAssetRuntimeTest, AShaderNoDeviceCanDrawEndsInTheErrorFormWithBothLines)
{
    for (const bool quiet : {false, true})
    {
        // A new capture for each turn, so the second turn's text does not include the first's.
        ConsoleCapture console;
        SerializedShader parsed = Parsed(
            "Test/Foreign", {SketchSubShader({SketchPass("p", {{"LightMode", "ForwardBase"}}, "ok", kForeignType)})});
        parsed.m_DisableNoSubshadersMessage = quiet;
        Shader* shader = Named(parsed);
        EXPECT_FALSE(shader->IsSupported());
        EXPECT_EQ(Shader::GetErrorForm(), shader->GetIntShader());
        EXPECT_EQ(nullptr, shader->GetParsedForm()) << "freed once the runtime form was made";
        const std::string passes = "WARNING: Shader Unsupported: 'Test/Foreign' - Pass 'p' has no vertex shader\n"
                                   "WARNING: Shader Unsupported: 'Test/Foreign' - All passes removed\n";
        const std::string error =
            "ERROR: Shader Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)";
        const std::string warning = "WARNING: Shader Unsupported: 'Test/Foreign' - Setting to default shader.\n";
        // The quiet flag removes just the error line; the pass warnings before it and the
        // default-shader warning after it stay. The error text is captured without a line break,
        // so the warning follows directly on it.
        EXPECT_EQ(passes + (quiet ? "" : error) + warning, console.text);
    }
}

TEST_F(ShaderAssetRuntimeTest, SubProgramsOfAnotherTierAreSkipped)
{
    // Set before the shader is awoken, since the variants are chosen while the runtime form is
    // built.
    GetGraphicsCaps().activeTier = 2;
    SerializedPass pass = SketchPass("p");
    SerializedProgram& vertex = pass.m_Programs.m_Programs[kProgramKindVertex];
    vertex.m_SubPrograms[0].m_ShaderHardwareTier = 1;
    vertex.m_SubPrograms.push_back(Variant(kSupportedType, "tier two"));
    vertex.m_SubPrograms.back().m_ShaderHardwareTier = 2;
    vertex.m_SubPrograms.push_back(Variant(kSupportedType, "every tier"));
    vertex.m_SubPrograms.back().m_ShaderHardwareTier = 3;
    Shader* shader = Named(Parsed("Test/Tiers", {SketchSubShader({pass})}));
    const Program* program =
        shader->GetIntShader()->subShaders[0]->passes[0]->GetState().GetProgram(kProgramKindVertex);
    ASSERT_NE(nullptr, program);
    // Of the variants stored with tiers 1, 2 and 3, the first is skipped on tier 2. The second
    // matches, and 3 marks a variant for every tier, so two remain.
    EXPECT_EQ(2u, program->GetSubProgramCount());
}

// A stored parameter array too large to apply drops its variant with a warning; the others stay.
TEST_F(ShaderAssetRuntimeTest, AVariantWithAParameterArrayTooLargeToApplyIsDropped)
{
    SerializedPass pass = SketchPass("p");
    SerializedProgram& vertex = pass.m_Programs.m_Programs[kProgramKindVertex];
    vertex.m_SubPrograms.push_back(Variant(kSupportedType, "huge array"));
    SerializedVectorParameter& huge = vertex.m_SubPrograms.back().m_VectorParams.emplace_back();
    huge.m_Name = "_HugeArray";
    // Two billion elements of four components make 8,000,000,000 values, more than 32 bits can
    // count, so a size computed before the limit is checked could wrap to a small one.
    huge.m_ArraySize = 2000000000;
    huge.m_Dim = 4;
    LogCapture log;
    Shader* shader = Named(Parsed("Test/HugeArray", {SketchSubShader({pass})}));
    const Program* program =
        shader->GetIntShader()->subShaders[0]->passes[0]->GetState().GetProgram(kProgramKindVertex);
    ASSERT_NE(nullptr, program);
    // The variant that came with the sketched pass is the one left.
    EXPECT_EQ(1u, program->GetSubProgramCount());
    EXPECT_TRUE(log.Contains(
        "Shader 'Test/HugeArray' has a parameter array of more than 65535 elements; the variant is dropped."));
}

TEST_F(ShaderAssetRuntimeTest, UsePassesShareThePassesOfTheNamedShaderAndRecordIt)
{
    // Shader names of any length: a use-pass is kept whole, not cut at a fixed buffer.
    const std::string longName = "Test/" + std::string(295, 'L');
    // Left unawoken: the use-pass lookup has to awake it before its passes can be shared. The name
    // is 300 characters long and contains a slash itself, so the pass name is what follows the
    // last slash.
    Shader* source = Named(
        Parsed(longName.c_str(), {SketchSubShader({SketchPass("SHARED"), SketchPass("OTHER"), SketchPass("SHARED")})}),
        false);
    Named(Parsed("Test/Short", {SketchSubShader({SketchPass("SHARED")})}), false);
    Shader* user = Named(Parsed("Test/User", {SketchSubShader({SketchUsePass((longName + "/SHARED").c_str())})}));
    ASSERT_TRUE(user->IsSupported());
    const SubShader& subShader = *user->GetIntShader()->subShaders[0];
    // One use-pass brings in every pass of that name: SHARED stands at 0 and 2 in the source, and
    // lands at 0 and 1 in the user.
    ASSERT_EQ(2, subShader.passCount);
    EXPECT_EQ(source->GetIntShader()->subShaders[0]->passes[0], subShader.passes[0]);
    EXPECT_EQ(source->GetIntShader()->subShaders[0]->passes[2], subShader.passes[1]);
    // One reference from the source's sub-shader and one from the user's; the pass is shared, not
    // copied.
    EXPECT_EQ(2, subShader.passes[0]->GetRefCount());
    // Two passes were taken but the source is recorded once, and the unrelated Test/Short not at
    // all.
    ASSERT_EQ(1u, user->GetDependencies().size());
    EXPECT_EQ(source->GetInstanceID(), user->GetDependencies()[0].GetInstanceID());
}

TEST_F(ShaderAssetRuntimeTest, AUsePassThatFindsNothingDropsItsSubShader)
{
    // In order: a shader that does not exist, a name without a separator, an empty shader name,
    // and a shader that exists but lacks the pass. Each costs the user its first sub-shader, and
    // the second becomes the only one.
    for (const char* useName : {"Test/Missing/P", "NoSlash", "/P", "Test/Short/NOPASS"})
    {
        Named(Parsed("Test/Short", {SketchSubShader({SketchPass("P")})}), false);
        Shader* user = Named(
            Parsed("Test/User", {SketchSubShader({SketchUsePass(useName)}), SketchSubShader({SketchPass("own")})}));
        ASSERT_TRUE(user->IsSupported()) << useName;
        ASSERT_EQ(1u, user->GetIntShader()->subShaders.size()) << useName;
        EXPECT_EQ("own", user->GetIntShader()->subShaders[0]->passes[0]->name) << useName;
    }
}

TEST_F(ShaderAssetRuntimeTest, ABakedShaderFindsAnOldFallbackNameAmongItsDependencies)
{
    // Added without a name map entry, so the dependency list is the one place where the lookup can
    // find it.
    Shader* legacy = shaders.Add(Parsed("Legacy Shaders/Diffuse", {SketchSubShader({SketchPass("d")})}), false);
    Shader* baked = shaders.Add(Parsed("Test/Baked", {SketchSubShader({SketchPass("own")})}, "Diffuse"), false);
    baked->SetBaked(true);
    baked->GetDependencies().push_back(PPtr<Shader>(legacy));
    baked->AwakeFromLoad(0);
    // Its own sub-shader plus the one from the fallback, reached because "Diffuse" is upgraded to
    // "Legacy Shaders/Diffuse".
    EXPECT_EQ(2u, baked->GetIntShader()->subShaders.size());
    EXPECT_FALSE(legacy->NeedsParse()) << "awoken by the lookup";
    // Still one: a baked shader's lookup adds nothing to the list it searches.
    EXPECT_EQ(1u, baked->GetDependencies().size());
}

TEST_F(ShaderAssetRuntimeTest, AShadowCasterWithTheDefaultOffsetDrawsWithoutOne)
{
    const struct
    {
        float factor;
        float units;
        bool bound;
        float expectedFactor;
        // An offset of exactly 1, 1 with neither value bound to a property is cleared to 0, 0.
        // With units 2 it is kept. With the factor bound, units stay 1, and the factor's own value
        // reads 0 because it comes from the property.
        float expectedUnits;
    } cases[] = {{1, 1, false, 0, 0}, {1, 2, false, 1, 2}, {1, 1, true, 0, 1}};
    for (const auto& c : cases)
    {
        SerializedPass pass = SketchPass("caster", {{"LightMode", "ShadowCaster"}});
        pass.m_State.offsetFactor.val = c.factor;
        pass.m_State.offsetUnits.val = c.units;
        if (c.bound)
            pass.m_State.offsetFactor.name = FastPropertyName("_OffsetFactor");
        Shader* shader = Named(Parsed("Test/Caster", {SketchSubShader({pass})}));
        const PassState& state = shader->GetIntShader()->subShaders[0]->passes[0]->GetState();
        EXPECT_EQ(c.expectedFactor, state.offsetFactor.value) << c.factor << " " << c.units << " " << c.bound;
        EXPECT_EQ(c.expectedUnits, state.offsetUnits.value) << c.factor << " " << c.units << " " << c.bound;
        // An unbound value has the name index -1.
        EXPECT_EQ(c.bound ? FastPropertyName("_OffsetFactor").index : -1, state.offsetFactor.nameID);
        const auto [casterPass, index] = shader->GetShadowCasterPass(0);
        EXPECT_EQ(shader->GetIntShader()->subShaders[0]->passes[0], casterPass);
        EXPECT_EQ(0u, index);
    }
}

TEST_F(ShaderAssetRuntimeTest, DefaultPropertiesAndTheStencilReferenceProperty)
{
    SerializedShader parsed = Parsed("Test/Props", {SketchSubShader({SketchPass("p")})});
    SerializedProperty colour;
    colour.m_Name = "_Color";
    colour.m_Type = kSerializedPropertyColor;
    colour.m_DefValue[0] = 0.5f;
    colour.m_DefValue[3] = 1.0f;
    SerializedProperty range;
    range.m_Name = "_Cutoff";
    range.m_Type = kSerializedPropertyRange;
    range.m_DefValue[0] = 0.25f;
    SerializedProperty stencil;
    stencil.m_Name = "_StencilRef";
    stencil.m_Type = kSerializedPropertyFloat;
    parsed.m_PropInfo.m_Props = {colour, range, stencil};
    // The two bindings are checked in different lists: the stencil reference among the pass's
    // program properties, the depth write among the form's state properties. _ZWrite is not a
    // declared property of the shader, yet it is still listed.
    parsed.m_SubShaders[0].m_Passes[0].m_State.stencilRef.name = FastPropertyName("_StencilRef");
    parsed.m_SubShaders[0].m_Passes[0].m_State.zWrite.name = FastPropertyName("_ZWrite");
    Shader* shader = Named(parsed);
    ShaderPropertySheet* sheet = shader->CreatePropertySheetCopy(kMemTest);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(0.25f, sheet->GetFloatAt(sheet->FindPropertyIndex(FastPropertyName("_Cutoff"), kShaderPropFloat)));
    EXPECT_EQ(0.5f, sheet->GetVectorAt(sheet->FindPropertyIndex(FastPropertyName("_Color"), kShaderPropVector)).x);
    // The copy belongs to the caller, who has to release it.
    sheet->Release();
    const Pass& pass = *shader->GetIntShader()->subShaders[0]->passes[0];
    EXPECT_NE(pass.programProperties.end(), std::find(pass.programProperties.begin(), pass.programProperties.end(),
                                                      FastPropertyName("_StencilRef").index));
    const dynamic_array<int32_t>& stateProperties = shader->GetIntShader()->stateProperties;
    EXPECT_NE(stateProperties.end(),
              std::find(stateProperties.begin(), stateProperties.end(), FastPropertyName("_ZWrite").index));
}

TEST_F(ShaderAssetRuntimeTest, QueuedForReplacementAShaderDrawsWithTheErrorForm)
{
    Shader* shader = Named(Parsed("Test/Replace", {SketchSubShader({SketchPass("p")})}));
    ASSERT_TRUE(shader->IsSupported());
    Shader::QueueForErrorReplacement(shader);
    // Null queues identifier 0, which must pass through the fix-ups without touching a shader.
    Shader::QueueForErrorReplacement(nullptr);
    Shader::ProcessPendingFixups();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(Shader::GetErrorForm(), shader->GetIntShader());
    EXPECT_EQ(nullptr, shader->GetShadowCasterPass(0).first);
    // The queue was emptied by the first call, so a second one leaves the replaced shader as it
    // is.
    Shader::ProcessPendingFixups();
    EXPECT_EQ(Shader::GetErrorForm(), shader->GetIntShader());
}

// The fix-ups run once a frame: with nothing queued they leave every material alone. They walked the
// whole object registry and made each material copy the block a renderer still held, frame after frame.
TEST_F(ShaderAssetRuntimeTest, FixupsWithNothingQueuedLeaveTheMaterialsAlone)
{
    Shader* shader = Named(Parsed("Test/Drawn", {SketchSubShader({SketchPass("p")})}));
    Material* material = Material::CreateMaterial(shader, 0);
    // Stands in for a renderer: the reference held here keeps the old block alive, so its shader
    // can still be read after the material has moved to another block.
    SharedMaterialData* held = material->AcquireSharedData();
    Shader::ProcessPendingFixups();
    EXPECT_EQ(held, material->PeekSharedData()) << "still the block the renderer holds";

    Shader::QueueForErrorReplacement(shader);
    Shader::ProcessPendingFixups();
    EXPECT_NE(held, material->PeekSharedData()) << "a fix-up that ran gives the material a block of its own";
    EXPECT_EQ(shader, held->shader);
    EXPECT_EQ(Shader::GetErrorForm(), shader->GetIntShader());
    held->Release();
    DestroyAndFreeObject(material);
}

TEST_F(ShaderAssetRuntimeTest, ARecheckKeepsTheSupportedSubShadersAndReselects)
{
    Shader* shader =
        Named(Parsed("Test/Recheck", {SketchSubShader({SketchPass("a")}), SketchSubShader({SketchPass("b")})}));
    // The re-check edits this form in place, so the reference stays valid across
    // ProcessPendingFixups.
    IntShader& form = *shader->GetIntShader();
    ASSERT_EQ(2u, form.subShaders.size());
    // The first sub-shader's programs proved unsupported while drawing.
    Program* empty = VANTO_NEW(Program, kMemShader)(0, kProgramKindVertex);
    SubProgram* failing = new SubProgram("Test/Recheck", kSupportedType, reinterpret_cast<const uint8_t*>("fail"), 4,
                                         nullptr, ShaderKeywordSet{});
    // Tries the GPU program now, as a draw would, so that the re-check meets a variant that has
    // already failed.
    failing->EnsureGpuProgram();
    empty->AddSubProgram(failing);
    form.subShaders[0]->passes[0]->GetState().SetProgram(kProgramKindVertex, empty);
    // Gives up the creator's reference; the pass state holds its own from SetProgram.
    empty->Release();
    Shader::QueueForRecheck(shader);
    Shader::ProcessPendingFixups();
    ASSERT_TRUE(shader->IsSupported());
    ASSERT_EQ(1u, form.subShaders.size());
    EXPECT_EQ(1u, form.removedSubShaders.size()) << "kept alive until the form is destroyed";
    // The surviving sub-shader moved from index 1 to 0, and the active index has to follow it.
    EXPECT_EQ(0, form.activeSubShader);
    EXPECT_EQ("b", form.subShaders[0]->passes[0]->name);
}

TEST_F(ShaderAssetRuntimeTest, DestroyingTheErrorFormLeavesNoShaderPointingIntoIt)
{
    Shader* shader = Named(Parsed("Test/Foreign", {SketchSubShader({SketchPass("p", {}, "ok", kForeignType)})}));
    ASSERT_EQ(Shader::GetErrorForm(), shader->GetIntShader());
    // The fixture's destructor calls this again, so it also has to work when no error form is
    // left.
    Shader::DestroyErrorForm();
    EXPECT_EQ(nullptr, Shader::GetErrorForm());
    EXPECT_EQ(nullptr, shader->GetIntShader());
    EXPECT_TRUE(shader->NeedsParse());
    EXPECT_EQ(nullptr, GetErrorShaderPass());
}

TEST_F(ShaderAssetRuntimeTest, AFallbackCycleEndsAtTheShaderBeingMade)
{
    for (const bool baked : {false, true})
    {
        ConsoleCapture console;
        // Both are registered before either is awoken; otherwise A would look for B before B
        // exists.
        Shader* a = Named(Parsed("Test/A", {SketchSubShader({SketchPass("a")})}, "Test/B"), false);
        Shader* b = Named(Parsed("Test/B", {SketchSubShader({SketchPass("b")})}, "Test/A"), false);
        if (baked)
        {
            a->SetBaked(true);
            b->SetBaked(true);
            a->GetDependencies().push_back(PPtr<Shader>(b));
            b->GetDependencies().push_back(PPtr<Shader>(a));
        }
        // Awaking A finds B and awakes it in turn. B then looks for A, which is still being made,
        // and goes without a fallback. So B ends with its own sub-shader, and A with its own plus
        // B's, whether the names come from the map or from the dependencies.
        a->AwakeFromLoad(0);
        ASSERT_TRUE(a->IsSupported()) << baked;
        ASSERT_TRUE(b->IsSupported()) << baked;
        EXPECT_EQ(2u, a->GetIntShader()->subShaders.size()) << baked;
        EXPECT_EQ(1u, b->GetIntShader()->subShaders.size()) << baked;
        EXPECT_EQ("Shader 'Test/B': failed to set fallback shader 'Test/A'\n", console.text) << baked;
        shaders.Destroy(b);
        shaders.Destroy(a);
    }
}

TEST_F(ShaderAssetRuntimeTest, PassesOutliveTheShaderTheyWereTakenFrom)
{
    Shader* fallback = Named(Parsed("Test/Fallback", {SketchSubShader({SketchPass("f")})}), false);
    Shader* source =
        Named(Parsed("Test/Source", {SketchSubShader({SketchPass("P", {{"LightMode", "ShadowCaster"}})})}), false);
    Shader* user = Named(Parsed("Test/User", {SketchSubShader({SketchUsePass("Test/Source/P")})}, "Test/Fallback"));
    ASSERT_EQ(2u, user->GetIntShader()->subShaders.size());
    const Pass* used = user->GetIntShader()->subShaders[0]->passes[0];
    const Pass* fallen = user->GetIntShader()->subShaders[1]->passes[0];
    ASSERT_EQ(used, user->GetShadowCasterPass(0).first);
    shaders.Destroy(source);
    shaders.Destroy(fallback);
    // Destroying the source and the fallback dropped their references, so the user's is the last
    // one. A pass taken without a reference of its own would be freed memory here.
    EXPECT_EQ(1, used->GetRefCount());
    EXPECT_EQ(1, fallen->GetRefCount());
    EXPECT_EQ("P", used->name);
    EXPECT_EQ("f", fallen->name);
    // The limit and the re-check both work on the shader after its sources are gone, and the
    // shadow caster must still be the borrowed pass.
    user->SetMaximumLOD(100);
    Shader::QueueForRecheck(user);
    Shader::ProcessPendingFixups();
    ASSERT_TRUE(user->IsSupported());
    EXPECT_EQ(used, user->GetShadowCasterPass(0).first);
}

TEST_F(ShaderAssetRuntimeTest, StoredShaderBytesCutShortOrWithHugeCountsLoadWithoutFault)
{
    ConsoleCapture console;
    const AuthoredShader& authored = GetAuthoredShaders().front();
    BakedShader baked;
    std::string error;
    ASSERT_TRUE(BakeShader(authored.description, authored.glsl, baked, error)) << error;
    // Follows the order of a real load: read, AfterDataRead, awake. Even a failed read must end
    // with a runtime form, at worst the error form. Returns whether the record was read whole.
    const auto load = [this](const std::vector<uint8_t>& bytes)
    {
        Shader* shader = shaders.Add(SerializedShader{}, false);
        struct Reading
        {
            Shader& target;
            void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
        } reading{*shader};
        const bool whole = ReadShaderRecord<StreamReader>(bytes, reading);
        shader->AfterDataRead();
        shader->AwakeFromLoad(0);
        EXPECT_NE(nullptr, shader->GetIntShader()) << bytes.size();
        shaders.Destroy(shader);
        return whole;
    };
    // The undamaged record has to load first, or the failures below would prove nothing about the
    // cuts.
    ASSERT_TRUE(load(baked.object));
    for (size_t cut = 0; cut < baked.object.size(); ++cut)
        EXPECT_FALSE(load(std::vector<uint8_t>(baked.object.begin(), baked.object.begin() + cut))) << cut;
    // Overwrites each aligned word in turn with the largest signed value and with all bits set,
    // which is -1 when read as signed. The loop's bound keeps the four bytes inside the record:
    // with 10 bytes it stops after offset 4.
    for (size_t at = 0; at + 4 <= baked.object.size(); at += 4)
    {
        for (const uint32_t word : {0x7fffffffu, 0xffffffffu})
        {
            std::vector<uint8_t> bytes = baked.object;
            std::memcpy(bytes.data() + at, &word, 4);
            // The result is not checked, because a changed word may be plain data and the record
            // still reads whole; what counts is that the load ends with a form.
            load(bytes);
        }
    }
}
} // namespace
} // namespace ShaderLab
