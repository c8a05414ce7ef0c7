// Materials, property blocks, shaders, renderers, render settings and skyboxes over fake natives: names
// converted through Shader.PropertyToID, vectors stored as colours, the defaults of the short forms,
// the property block's native lifetime and values returned through zeroed locals.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Skybox.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace materialfaketests
{
using scriptingapitests::Raised;
using scriptrt::String;
using scriptrt::StringNew;
using VantoEngine::Color;
using VantoEngine::Material;
using VantoEngine::MaterialPropertyBlock;
using VantoEngine::Shader;
using VantoEngine::Texture;
using VantoEngine::Vector2;
using VantoEngine::Vector4;

// One native material's properties, and what the fakes saw, per test.
struct MaterialFakeState
{
    // TakeCalls empties this list, so an expected list covers only the calls since the previous
    // take.
    std::vector<std::string> calls; // "name(arguments)", in call order
    // Its size yields the next identifier, so a repeated name must not add an entry.
    std::map<std::string, int32_t> ids;
    // Keyed by identifier alone: all materials and property blocks in a test write to the same
    // map, and a colour set on one can be read through another.
    std::map<int32_t, Color> colors;
    std::map<int32_t, float> floats;
    std::map<int32_t, Texture*> textures; // handles made by the test, kept alive by the test's locals
    // Starts true so that a test expecting false fails if the GetTag fake never ran.
    bool tagDefaultWasNull = true;
    std::string tagDefault;
    MaterialPropertyBlock* raisingBlock = nullptr; // the one block whose release raises
    VantoEngine::Bounds bounds;                    // what INTERNAL_get_bounds writes: the centre only
};
// Global because the fakes are plain functions with no context argument. Its address also serves
// the tests as a non-null native pointer.
MaterialFakeState s_MaterialFake;

void MaterialFakeNote(std::string call)
{
    s_MaterialFake.calls.push_back(std::move(call));
}

// Equal names give equal identifiers, first seen first numbered from 100.
int32_t FakeShaderPropertyToID(String* name)
{
    const std::string text = scriptrt::StringToUTF8(name);
    MaterialFakeNote("PropertyToID(" + text + ")");
    // The candidate number is computed before the insertion, and emplace keeps an existing entry.
    // The first name gets 100 and the second 101; asking for the first again offers 102, which is
    // dropped, and 100 is returned.
    const auto inserted = s_MaterialFake.ids.emplace(text, 100 + static_cast<int32_t>(s_MaterialFake.ids.size()));
    return inserted.first->second;
}
Shader* FakeShaderFind(String*)
{
    // Every shader name is unknown here, which lets a test see how a failed lookup reaches the
    // caller.
    return nullptr;
}
void FakeMaterialCreateWithShader(Material*, Shader* shader)
{
    MaterialFakeNote(shader != nullptr ? "CreateWithShader(shader)" : "CreateWithShader(null)");
}
void FakeMaterialCreateWithMaterial(Material*, Material* source)
{
    MaterialFakeNote(source != nullptr ? "CreateWithMaterial(material)" : "CreateWithMaterial(null)");
}
void FakeMaterialSetColor(Material*, int32_t id, const Color* color)
{
    MaterialFakeNote("SetColor(" + std::to_string(id) + ")");
    // Stores a copy, so the record does not depend on how long the caller's colour lives.
    s_MaterialFake.colors[id] = *color;
}
void FakeMaterialGetColor(Material*, int32_t id, Color* color)
{
    MaterialFakeNote("GetColor(" + std::to_string(id) + ")");
    const auto found = s_MaterialFake.colors.find(id);
    // An unknown identifier leaves the caller's colour as it was passed in, so what the caller
    // reads then is its own initial value.
    if (found != s_MaterialFake.colors.end())
        *color = found->second;
}
void FakeMaterialSetFloat(Material*, int32_t id, float value)
{
    MaterialFakeNote("SetFloat(" + std::to_string(id) + ")");
    s_MaterialFake.floats[id] = value;
}
float FakeMaterialGetFloat(Material*, int32_t id)
{
    // Reading an identifier that was never set inserts 0.0f, after which FakeMaterialHasProperty
    // answers true for it. Ask for presence before reading. This read is not noted in the call
    // list either.
    return s_MaterialFake.floats[id];
}
void FakeMaterialSetTexture(Material*, int32_t id, Texture* texture)
{
    MaterialFakeNote("SetTexture(" + std::to_string(id) + ")");
    s_MaterialFake.textures[id] = texture;
}
Texture* FakeMaterialGetTexture(Material*, int32_t id)
{
    MaterialFakeNote("GetTexture(" + std::to_string(id) + ")");
    // An identifier that was never set reads as nullptr.
    return s_MaterialFake.textures[id];
}
// One body serves both the offset and the scale native. The call name is a template argument
// because a registered function pointer can carry no state. Only x is noted, and std::to_string
// gives it six decimals: 0.5 becomes "0.500000".
template <const char* kName> void FakeMaterialTextureVector(Material*, String* name, const Vector2* value)
{
    MaterialFakeNote(std::string(kName) + "(" + scriptrt::StringToUTF8(name) + "," + std::to_string(value->x) + ")");
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char kFakeMaterialOffset[] = "SetTextureOffset";
constexpr char kFakeMaterialScale[] = "SetTextureScale";
String* FakeMaterialGetTag(Material*, String*, bool, String* defaultValue)
{
    // Recorded before the conversion to text, so a null default can be told apart from an empty
    // one.
    s_MaterialFake.tagDefaultWasNull = defaultValue == nullptr;
    s_MaterialFake.tagDefault = scriptrt::StringToUTF8(defaultValue);
    // Behaves as if no tag exists: the default that came in goes straight back out.
    return defaultValue;
}
bool FakeMaterialHasProperty(Material*, int32_t id)
{
    // Only colours and floats count. A property set through SetTexture or SetMatrix alone is
    // reported as absent.
    return s_MaterialFake.colors.contains(id) || s_MaterialFake.floats.contains(id);
}
void FakeMaterialSetMatrix(Material*, int32_t id, const VantoEngine::Matrix4x4* matrix)
{
    // The last element is enough to show that the matrix behind the pointer is the one the caller
    // gave.
    MaterialFakeNote("SetMatrix(" + std::to_string(id) + "," + std::to_string(matrix->m33) + ")");
}

void FakePropertyBlockInit(MaterialPropertyBlock* block)
{
    MaterialFakeNote("InitBlock");
    // Any non-null address would do; the tests compare m_Ptr with this one.
    block->m_Ptr = &s_MaterialFake;
}
// Counted apart from the per-test record: the collector may finalise a block of an earlier test late.
std::atomic<int> s_PropertyBlockDestroys{0};
void FakePropertyBlockDestroy(MaterialPropertyBlock* block)
{
    // Counting and clearing come before the raise, so a release that fails is still counted and
    // still leaves m_Ptr null.
    s_PropertyBlockDestroys.fetch_add(1);
    block->m_Ptr = nullptr;
    // With raisingBlock at its default of nullptr this matches no live block, so releases raise
    // only when a test asks for it.
    if (block == s_MaterialFake.raisingBlock)
        scriptrt::RaiseCoreException("InvalidOperationException", "the block was already gone");
}
void FakePropertyBlockSetColor(MaterialPropertyBlock*, int32_t id, const Color* color)
{
    MaterialFakeNote("Block.SetColor(" + std::to_string(id) + ")");
    s_MaterialFake.colors[id] = *color;
}

void FakeRendererGetBounds(VantoEngine::Renderer*, VantoEngine::Bounds* bounds)
{
    // Leaves m_Extents untouched, so the caller gets back whatever it had there before the call.
    bounds->m_Center = s_MaterialFake.bounds.m_Center;
}
void FakeRendererSetPropertyBlock(VantoEngine::Renderer*, MaterialPropertyBlock* block)
{
    MaterialFakeNote(block != nullptr ? "SetPropertyBlock(block)" : "SetPropertyBlock(null)");
}

class MaterialFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // Accepts any function pointer type and erases it to void*, so the compiler no longer
        // checks the signature. Each fake must match its binding by hand: a colour declared as
        // const Color* there has to be taken as const Color* here.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Shader::PropertyToID", &FakeShaderPropertyToID);
        add("VantoEngine.Shader::Find", &FakeShaderFind);
        add("VantoEngine.Material::Internal_CreateWithShader", &FakeMaterialCreateWithShader);
        add("VantoEngine.Material::Internal_CreateWithMaterial", &FakeMaterialCreateWithMaterial);
        add("VantoEngine.Material::INTERNAL_CALL_SetColor", &FakeMaterialSetColor);
        add("VantoEngine.Material::INTERNAL_CALL_GetColor", &FakeMaterialGetColor);
        add("VantoEngine.Material::SetFloat", &FakeMaterialSetFloat);
        add("VantoEngine.Material::GetFloat", &FakeMaterialGetFloat);
        add("VantoEngine.Material::SetTexture", &FakeMaterialSetTexture);
        add("VantoEngine.Material::GetTexture", &FakeMaterialGetTexture);
        add("VantoEngine.Material::INTERNAL_CALL_SetTextureOffset", &FakeMaterialTextureVector<kFakeMaterialOffset>);
        add("VantoEngine.Material::INTERNAL_CALL_SetTextureScale", &FakeMaterialTextureVector<kFakeMaterialScale>);
        add("VantoEngine.Material::GetTag", &FakeMaterialGetTag);
        add("VantoEngine.Material::HasProperty", &FakeMaterialHasProperty);
        add("VantoEngine.Material::INTERNAL_CALL_SetMatrix", &FakeMaterialSetMatrix);
        add("VantoEngine.MaterialPropertyBlock::InitBlock", &FakePropertyBlockInit);
        add("VantoEngine.MaterialPropertyBlock::DestroyBlock", &FakePropertyBlockDestroy);
        add("VantoEngine.MaterialPropertyBlock::INTERNAL_CALL_SetColor", &FakePropertyBlockSetColor);
        add("VantoEngine.Renderer::INTERNAL_get_bounds", &FakeRendererGetBounds);
        add("VantoEngine.Renderer::SetPropertyBlock", &FakeRendererSetPropertyBlock);
        // Identifiers start again from 100 in each test, which the expected call lists rely on.
        s_MaterialFake = MaterialFakeState{};
    }
    void TearDown() override
    {
        // Drops the recorded object pointers before the base fixture is torn down.
        s_MaterialFake = MaterialFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
    static std::vector<std::string> TakeCalls() { return std::exchange(s_MaterialFake.calls, {}); }
    static Material* NewMaterial()
    {
        // The cast selects the shader constructor; a bare nullptr would be ambiguous between
        // Shader* and Material*.
        Material* material = Material::New(static_cast<Shader*>(nullptr));
        // Discards "CreateWithShader(null)", so a test's first expected list starts with its own
        // calls.
        TakeCalls();
        return material;
    }
};

using Calls = std::vector<std::string>;

TEST_F(MaterialFakeTest, ConstructorsCreateFromAShaderOrAMaterial)
{
    Shader* shader = Handle<Shader>(&s_MaterialFake);
    Material* original = Material::New(shader);
    // The result is dropped because only the native call it makes is checked.
    Material::New(original);
    EXPECT_EQ(TakeCalls(), (Calls{"CreateWithShader(shader)", "CreateWithMaterial(material)"}));
}

// A vector is a colour property: it comes back whole by either name.
TEST_F(MaterialFakeTest, VectorRoundTripsThroughTheColourProperty)
{
    Material* material = NewMaterial();
    // Negative, very large and above-one components would expose any clamping or narrowing to a
    // colour range on the way. The values are only copied, so exact comparison is right.
    const Vector4 tint{0.5f, -2.0f, 1e30f, 3.25f};
    material->SetVector(StringNew("_Tint"), tint);
    const Vector4 back = material->GetVector(StringNew("_Tint"));
    EXPECT_EQ(tint.x, back.x);
    EXPECT_EQ(tint.y, back.y);
    EXPECT_EQ(tint.z, back.z);
    EXPECT_EQ(tint.w, back.w);
    const Color asColor = material->GetColor(StringNew("_Tint"));
    EXPECT_EQ(0.5f, asColor.r);
    EXPECT_EQ(-2.0f, asColor.g);
    EXPECT_EQ(1e30f, asColor.b);
    EXPECT_EQ(3.25f, asColor.a);
    // Each name form converts before it calls the native, and does so every time: three accesses
    // give three conversions, all yielding 100.
    EXPECT_EQ(TakeCalls(), (Calls{"PropertyToID(_Tint)", "SetColor(100)", "PropertyToID(_Tint)", "GetColor(100)",
                                  "PropertyToID(_Tint)", "GetColor(100)"}));

    // A property the material lacks reads as the zeroed colour the scripting side passed.
    const Vector4 missing = material->GetVector(7);
    // Identifier 7 cannot clash with a converted name, since those start from 100.
    EXPECT_EQ(0.0f, missing.x);
    EXPECT_EQ(0.0f, missing.w);
}

TEST_F(MaterialFakeTest, SetIntIsAFloatProperty)
{
    Material* material = NewMaterial();
    material->SetInt(StringNew("_Stencil"), 7);
    EXPECT_EQ(7.0f, material->GetFloat(StringNew("_Stencil")));
    EXPECT_TRUE(material->HasProperty(StringNew("_Stencil")));
    // "_Other" is given identifier 101, which is in neither map.
    EXPECT_FALSE(material->HasProperty(StringNew("_Other")));
    material->SetInt(StringNew("_Big"), 16777217); // converted as the language converts: to nearest float
    // 16777217 is 2^24 + 1, one more than a float's 24-bit significand can hold. It lies halfway
    // between 16777216 and 16777218, and the tie goes to the even significand, 16777216.
    EXPECT_EQ(16777216.0f, material->GetFloat(StringNew("_Big")));
}

// The main colour and texture are the "_Color" and "_MainTex" properties; offset and scale pass the
// name itself and never ask for an identifier.
TEST_F(MaterialFakeTest, MainPropertiesUseTheirNames)
{
    Material* material = NewMaterial();
    material->set_color(Color{1.0f, 0.5f, 0.25f, 1.0f});
    EXPECT_EQ(0.5f, material->GetColor(StringNew("_Color")).g);
    auto* texture = Handle<Texture>(&s_MaterialFake);
    material->set_mainTexture(texture);
    EXPECT_EQ(texture, material->get_mainTexture());
    // "_Color" is the first name seen and gets 100; "_MainTex" is the second and gets 101.
    EXPECT_EQ(TakeCalls(),
              (Calls{"PropertyToID(_Color)", "SetColor(100)", "PropertyToID(_Color)", "GetColor(100)",
                     "PropertyToID(_MainTex)", "SetTexture(101)", "PropertyToID(_MainTex)", "GetTexture(101)"}));

    material->set_mainTextureOffset(Vector2{0.5f, 0.0f});
    material->set_mainTextureScale(Vector2{2.0f, 2.0f});
    material->SetTextureOffset(StringNew("_Detail"), Vector2{1.0f, 0.0f});
    // No PropertyToID entry appears, which shows that the name itself reached the native.
    EXPECT_EQ(TakeCalls(), (Calls{"SetTextureOffset(_MainTex,0.500000)", "SetTextureScale(_MainTex,2.000000)",
                                  "SetTextureOffset(_Detail,1.000000)"}));
}

TEST_F(MaterialFakeTest, ShortFormsPassTheirDefaults)
{
    Material* material = NewMaterial();
    // The two-argument form supplies an empty text as default, and the fake hands it back.
    EXPECT_EQ("", scriptrt::StringToUTF8(material->GetTag(StringNew("RenderType"), true)));
    EXPECT_FALSE(s_MaterialFake.tagDefaultWasNull);
    EXPECT_EQ("", s_MaterialFake.tagDefault);
    // An explicit null must arrive as null and not be replaced by the empty text.
    material->GetTag(StringNew("RenderType"), false, nullptr);
    EXPECT_TRUE(s_MaterialFake.tagDefaultWasNull);

    VantoEngine::Matrix4x4 matrix{};
    matrix.m33 = 4.0f;
    material->SetMatrix(StringNew("_Proj"), matrix);
    EXPECT_EQ(TakeCalls(), (Calls{"PropertyToID(_Proj)", "SetMatrix(100,4.000000)"}));
}

TEST_F(MaterialFakeTest, PropertyBlockOwnsItsNativeBlockUntilFinalised)
{
    MaterialPropertyBlock* block = MaterialPropertyBlock::New();
    EXPECT_EQ(&s_MaterialFake, block->m_Ptr);
    block->SetColor(StringNew("_Color"), Color{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(TakeCalls(), (Calls{"InitBlock", "PropertyToID(_Color)", "Block.SetColor(100)"}));
    // Compared as a difference, because the counter is never reset between tests.
    const int before = s_PropertyBlockDestroys.load();
    block->Finalize(); // the collector's call
    EXPECT_EQ(1, s_PropertyBlockDestroys.load() - before);
    EXPECT_EQ(nullptr, block->m_Ptr);

    // A release that raises leaves the finaliser with its error (the base finaliser has run).
    MaterialPropertyBlock* failing = MaterialPropertyBlock::New();
    s_MaterialFake.raisingBlock = failing;
    // The error must come out of Finalize unchanged, even though the base finaliser runs while it
    // unwinds.
    EXPECT_EQ("System.InvalidOperationException: the block was already gone", Raised([&] { failing->Finalize(); }));
    // Both blocks were finalised by hand above. Without this the collector could finalise them
    // again and add to the count during a later test.
    scriptrt::GCSuppressFinalize(block);
    scriptrt::GCSuppressFinalize(failing);

    // The runtime's constructor is the same.
    auto* made = scriptrt::ObjectNew(MaterialPropertyBlock::StaticClass());
    scriptrt::ManagedObject* exception = nullptr;
    // Discards the "InitBlock" noted when the failing block was made.
    TakeCalls();
    // ObjectNew has run no constructor, so the single "InitBlock" expected below comes from this
    // invocation.
    scriptrt::RuntimeInvoke(scriptrt::ClassGetMethodFromName(MaterialPropertyBlock::StaticClass(), ".ctor", 0), made,
                            nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(TakeCalls(), Calls{"InitBlock"});
    // Skipping the release leaks nothing, as the fake allocates nothing for a block.
    scriptrt::GCSuppressFinalize(made);
}

// Made in a frame of its own, so no reference to them is left on the stack the collector scans.
__attribute__((noinline)) void MaterialFakeMakeGarbageBlocks()
{
    // With 64 blocks, the test's demand for more than 32 releases leaves ample room for a few that
    // stay reachable.
    for (int i = 0; i < 64; ++i)
        MaterialPropertyBlock::New();
}

TEST_F(MaterialFakeTest, TheCollectorReleasesTheNativeBlocksOfUnreachableBlocks)
{
    // Without collection the count would stay unchanged and the check below would fail.
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build, so no finaliser runs";
    const int before = s_PropertyBlockDestroys.load();
    MaterialFakeMakeGarbageBlocks();
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    // The collector is conservative: a stale word may keep one or two alive, never all.
    EXPECT_GT(s_PropertyBlockDestroys.load() - before, 32);
}

TEST_F(MaterialFakeTest, RendererBoundsAreTheZeroedLocalTheEngineFilled)
{
    auto* renderer = Handle<VantoEngine::Renderer>(&s_MaterialFake);
    s_MaterialFake.bounds.m_Center = VantoEngine::Vector3{1.0f, 2.0f, 3.0f};
    const VantoEngine::Bounds bounds = renderer->get_bounds();
    EXPECT_EQ(2.0f, bounds.m_Center.y);
    // Zero here shows that get_bounds clears its local before the native call, since the fake
    // writes only the centre.
    EXPECT_EQ(0.0f, bounds.m_Extents.x); // left alone by the engine
    EXPECT_EQ(0.0f, bounds.m_Extents.y);
    EXPECT_EQ(0.0f, bounds.m_Extents.z);

    renderer->SetPropertyBlock(nullptr);
    // A null block is passed through to the native, not refused on the scripting side.
    EXPECT_EQ(TakeCalls(), Calls{"SetPropertyBlock(null)"});
    EXPECT_EQ(nullptr, Shader::Find(StringNew("No/Such Shader")));
}
} // namespace materialfaketests
