/*
 * Checks materials from their shared data block up to the natives that scripts call. The
 * SharedMaterialData tests work the reference count, flags and write mark by hand. The
 * MaterialTest fixture supplies an error shader, a pass context and a sketched shader, and
 * destroys the materials registered with it before its shaders go. MaterialBindingsTest adds a
 * script runtime and calls the natives by name. The loading tests pass written, cut and damaged
 * bytes through the reader, then check the values and the process-wide name tables.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Animation/LegacyAnimationMaterials.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialBindings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/MaterialWriter.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace materialbindtests
{
// The managed base class for the bindings tests. Its one field holds a native address, and
// ManagedMaterial inherits it.
class ManagedMatObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMatObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedMaterial : public ManagedMatObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMaterial)
};
} // namespace materialbindtests

// Reaches what no public call does today: an acquire inside an open write of the same material.
struct MaterialTestAccess
{
    // The scope opens the write, UnshareMaterialData makes sure the block is the material's own,
    // and the body then runs with the write still open. The scope's destructor ends the write
    // after the body returns, so whatever the body acquires is acquired in the middle of it.
    template <class Body> static void InsideWrite(Material& material, Body body)
    {
        Material::WriteScope scope(material);
        material.UnshareMaterialData();
        body();
    }
};

using materialbindtests::ManagedMaterial;
using materialbindtests::ManagedMatObject;

SCRIPTRT_CLASS(ManagedMatObject, "MaterialBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // The script runtime knows the member by the managed name m_CachedPtr, so code that finds
    // fields by name has to use that and not cachedPtr.
    c.AddField("m_CachedPtr", &ManagedMatObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
// The empty body adds no fields: the native pointer comes from the base class.
SCRIPTRT_CLASS(ManagedMaterial, "MaterialBindingsTests.dll", "VantoEngine", "Material", ManagedMatObject) {}

namespace
{
using namespace ShaderSketch;

// Kept at namespace scope because the loader lambda captures nothing and so cannot reach the
// fixture's members. One test sets it to null halfway through.
Shader* s_MaterialTestErrorShader = nullptr;
// Runs on across tests and is not reset, so a test must compare it with a value it read earlier,
// not with a fixed number.
int s_MaterialTestErrorShaderLoads = 0;

// Components left out are 0, so a float property uses just x and a texture property needs none of
// the four.
SerializedProperty MaterialTestProperty(const char* name, SerializedPropertyType type, float x = 0, float y = 0,
                                        float z = 0, float w = 0)
{
    SerializedProperty property;
    property.m_Name = name;
    property.m_Type = type;
    property.m_DefValue[0] = x;
    property.m_DefValue[1] = y;
    property.m_DefValue[2] = z;
    property.m_DefValue[3] = w;
    return property;
}

// The error shader as the built-in resource, a global pass context, and a shader with a colour, a float,
// a texture, a render-state property "_MatZWrite" and a shadow caster reading "_MatCasterRef".
class MaterialTest : public testing::Test
{
protected:
    MaterialTest()
    {
        EnsureAllTypesInitialized();
        // The error shader has to exist before Shader::GetDefault is called below, since the
        // loader does nothing but hand out this pointer.
        s_MaterialTestErrorShader = Make(
            Parsed("Hidden/InternalErrorShader", {SketchSubShader({SketchPass("magenta")}, {{"Queue", "Geometry"}})}));
        Shader::SetBuiltinShaderLoader(
            [](const char* name)
            {
                // Any other built-in name gets null, so the count rises only for the error shader.
                if (std::string(name) != "Internal-ErrorShader.shader")
                    return static_cast<Shader*>(nullptr);
                ++s_MaterialTestErrorShaderLoads;
                return s_MaterialTestErrorShader;
            });
        errorShader = Shader::GetDefault();
        // A context that is already there is used as it is. Remembering whether this fixture made
        // it keeps the destructor from destroying one that belongs to someone else.
        if (gShaderPassContext == nullptr)
        {
            ShaderPassContext::CreateGlobal();
            m_OwnsContext = true;
        }
        lit = shaders.Add(LitShader("Test/MaterialLit", "_Color"));
    }
    ~MaterialTest() override
    {
        // The newest go first, so a copy or instance is destroyed before the material it was made
        // from. This runs in the destructor's body, while the shaders member and the shaders it
        // added still exist.
        for (auto it = m_Materials.rbegin(); it != m_Materials.rend(); ++it)
            DestroyAndFreeObject(*it);
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        Shader::DestroyErrorForm();
        // This pointer is null after the test that destroys the error shader itself, so the call
        // must put up with null.
        DestroyAndFreeObject(s_MaterialTestErrorShader);
        // Cleared last so that a later lookup cannot be handed the shader freed just above.
        Shader::SetBuiltinShaderLoader(nullptr);
    }

    // Two shaders built with different colour names share every other property, which lets a test
    // see what survives a change of shader.
    static SerializedShader LitShader(const char* name, const char* colourName)
    {
        SerializedPass caster = SketchPass("caster", {{"LightMode", "ShadowCaster"}});
        // Naming a property here makes the stencil reference come from the material. A change to
        // "_MatCasterRef" therefore affects the shadow caster pass and not the base pass.
        caster.m_State.stencilRef.name = FastPropertyName("_MatCasterRef");
        SerializedPass base = SketchPass("base");
        // Depth writing likewise follows the material's "_MatZWrite", so changing that float makes
        // the block's render state stale.
        base.m_State.zWrite.name = FastPropertyName("_MatZWrite");
        // Two passes, base as 0 and caster as 1. The AlphaTest queue is what the tests later read
        // as 2450.
        SerializedShader parsed =
            Parsed(name, {SketchSubShader({base, caster}, {{"Queue", "AlphaTest"}, {"RenderType", "Opaque"}})});
        // Tests rely on these defaults: a colour of (1, 0.5, 0.25, 1), a gloss of 0.5, depth
        // writing at 1 and the caster reference at 0.
        parsed.m_PropInfo.m_Props = {
            MaterialTestProperty(colourName, kSerializedPropertyColor, 1, 0.5f, 0.25f, 1),
            MaterialTestProperty("_MatGloss", kSerializedPropertyFloat, 0.5f),
            MaterialTestProperty("_MatZWrite", kSerializedPropertyFloat, 1),
            MaterialTestProperty("_MatCasterRef", kSerializedPropertyFloat, 0),
            MaterialTestProperty("_MainTex", kSerializedPropertyTexture),
        };
        return parsed;
    }

    // The fixture owns the result, so a test must not destroy it itself.
    Material* NewMaterial(Shader* shader)
    {
        m_Materials.push_back(Material::CreateMaterial(shader, 0));
        return m_Materials.back();
    }
    // Hands a material made some other way to the fixture for destruction. Passing the same one
    // twice would destroy it twice.
    Material* Keep(Material* material)
    {
        m_Materials.push_back(material);
        return material;
    }

    // Declared before shaders and so destroyed after it, since members go in reverse order. The
    // device is still there while the shaders are taken down.
    ShaderTestDevice device;
    Shader* errorShader = nullptr;
    Shaders shaders;
    Shader* lit = nullptr;

private:
    // Plain pointers: the vector frees nothing, the fixture's destructor does.
    std::vector<Material*> m_Materials;
    bool m_OwnsContext = false;
};

const FastPropertyName kMatColor("_Color");
const FastPropertyName kMatGloss("_MatGloss");
const FastPropertyName kMatZWrite("_MatZWrite");
const FastPropertyName kMatCasterRef("_MatCasterRef");
const FastPropertyName kMatMainTex("_MainTex");

// Reads the colour from a given block instead of through the material, so a test can look at an
// old block that someone still holds. Colours are stored as vectors in the sheet, and a missing
// one gives a default ColorRGBAf.
ColorRGBAf SheetColour(const SharedMaterialData& data, FastPropertyName name)
{
    const int index = data.properties.FindPropertyIndex(name, kShaderPropVector);
    if (index < 0)
        return ColorRGBAf();
    const Vector4f value = data.properties.GetVectorAt(index);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

TEST(SharedMaterialData, OverrideTagsStaySortedAndErasingAnAbsentTagChangesNothing)
{
    SharedMaterialData* data = VANTO_NEW(SharedMaterialData, kMemMaterialData)();
    // Inserted out of order on purpose. Each value is ten times its tag, so -3 must carry -30 and
    // a value that did not move with its tag would show.
    for (const int32_t tag : {7, 2, 5, -3})
        data->GetOrInsertTag(tag) = tag * 10;
    ASSERT_EQ(4u, data->tagMap.size());
    const int32_t expected[] = {-3, 2, 5, 7};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], data->tagMap[i].tag);
        EXPECT_EQ(expected[i] * 10, data->tagMap[i].value);
    }
    const size_t capacity = data->tagMap.capacity();
    // 4 lies between existing tags but is absent, so the search ends at a neighbour, and that
    // neighbour must not be erased.
    data->EraseTag(4);
    EXPECT_EQ(4u, data->tagMap.size());
    data->EraseTag(2);
    ASSERT_EQ(3u, data->tagMap.size());
    // With 2 gone the tags are -3, 5, 7, so 5 has moved down to index 1.
    EXPECT_EQ(5, data->tagMap[1].tag);
    // Neither erase may reallocate: the storage is kept for later inserts.
    EXPECT_EQ(capacity, data->tagMap.capacity());
    EXPECT_EQ(nullptr, data->FindTag(2));
    ASSERT_NE(nullptr, data->FindTag(7));
    data->Release();
}

TEST(SharedMaterialData, ACopyKeepsTheFlagsAndTryAcquireRefusesFreshAndStaleBlocks)
{
    SharedMaterialData* fresh = VANTO_NEW(SharedMaterialData, kMemMaterialData)();
    // A new block has no valid properties yet, so it is refused, and the refusal must not leave an
    // extra reference behind.
    EXPECT_EQ(nullptr, fresh->TryAcquire());
    EXPECT_EQ(1, fresh->GetRefCount());

    fresh->SetFlag(SharedMaterialData::kPropertiesValid, true);
    // Now the properties are valid but the state is stale, which is the second ground for refusal.
    fresh->SetFlag(SharedMaterialData::kStateDirty, true);
    // Sets a bit outside the two known flags, to show further down that a copy leaves it out.
    fresh->flags.fetch_or(0x80);
    fresh->keywords.Enable(200);
    // The words hold 64 bits each and 200 = 3 * 64 + 8, so keyword 200 is bit 8 of word 3.
    EXPECT_EQ(uint64_t(1) << 8, fresh->keywords.words[3]);
    EXPECT_EQ(nullptr, fresh->TryAcquire()) << "stale";
    EXPECT_EQ(1, fresh->GetRefCount());

    SharedMaterialData* copy = VANTO_NEW(SharedMaterialData, kMemMaterialData)(*fresh);
    // The copy starts with a count of its own instead of taking over the source's.
    EXPECT_EQ(1, copy->GetRefCount());
    EXPECT_TRUE(copy->IsPropertiesValid());
    EXPECT_TRUE(copy->IsStateDirty()) << "a copy of a stale block is stale";
    EXPECT_EQ(SharedMaterialData::kPropertiesValid | SharedMaterialData::kStateDirty, copy->flags.load())
        << "only the two flag bits are taken over";
    EXPECT_EQ(fresh->keywords, copy->keywords);

    // Clearing the valid flag before copying again shows that the copy follows the source's flag
    // and does not count as built just because it is a copy.
    copy->SetFlag(SharedMaterialData::kPropertiesValid, false);
    SharedMaterialData* unbuilt = VANTO_NEW(SharedMaterialData, kMemMaterialData)(*copy);
    EXPECT_FALSE(unbuilt->IsBuilt());
    unbuilt->Release();
    copy->Release();
    fresh->Release();
}

TEST(SharedMaterialData, TheWriteMarkIsTakenOnlyFromACountOfOneAndRefusesAcquires)
{
    SharedMaterialData* data = VANTO_NEW(SharedMaterialData, kMemMaterialData)();
    // An address that is no real shader. It only stands for a shader being set, so nothing may
    // read through it.
    data->shader = reinterpret_cast<Shader*>(16);
    data->SetFlag(SharedMaterialData::kPropertiesValid, true);
    ASSERT_TRUE(data->BeginExclusiveWrite());
    // Asking again while the mark is held succeeds without stacking: the single EndExclusiveWrite
    // below brings the count back to 1.
    EXPECT_TRUE(data->BeginExclusiveWrite()) << "already the owner's";
    EXPECT_EQ(nullptr, data->TryAcquire());
    data->EndExclusiveWrite();
    EXPECT_EQ(1, data->GetRefCount());

    SharedMaterialData* held = data->TryAcquire();
    ASSERT_EQ(data, held);
    EXPECT_EQ(2, data->GetRefCount());
    // With a count of 2 the mark is refused and the count is left as it was, so a failed attempt
    // needs no undoing.
    EXPECT_FALSE(data->BeginExclusiveWrite()) << "another holder: the owner must copy";
    EXPECT_EQ(2, data->GetRefCount());
    // held and data are the same block. The two calls give back the two references, and the second
    // one ends the block's life.
    held->Release();
    data->Release();
}

TEST_F(MaterialTest, ARunTimeMaterialWithoutShaderUsesTheErrorShader)
{
    Material* material = Keep(Material::NewRuntimeMaterial());
    EXPECT_EQ(errorShader, material->GetShader());
    // The ID stays 0 although GetShader answers with the error shader: the fallback is what the
    // material uses, not what it records as its own choice.
    EXPECT_EQ(0, material->GetShaderID());
    // The error shader's Geometry queue is 2000, and it has one pass.
    EXPECT_EQ(2000, material->GetActualRenderQueue());
    EXPECT_EQ(1, material->GetPassCount());
    const SharedMaterialData* data = material->PeekSharedData();
    ASSERT_NE(nullptr, data);
    EXPECT_TRUE(data->IsBuilt());
    EXPECT_EQ(errorShader, data->shader);
    EXPECT_EQ(material->GetInstanceID(), data->ownerInstanceID);
}

TEST_F(MaterialTest, ABuiltMaterialTakesTheShaderDefaultsAndItsQueue)
{
    Material* material = NewMaterial(lit);
    EXPECT_EQ(lit, material->GetShader());
    EXPECT_STREQ("Test/MaterialLit", material->GetName());
    // AlphaTest gives 2450 until a custom queue takes over.
    EXPECT_EQ(2450, material->GetActualRenderQueue());
    material->SetCustomRenderQueue(3000);
    EXPECT_EQ(3000, material->GetActualRenderQueue());
    EXPECT_EQ(0.5f, material->GetFloat(kMatGloss));
    EXPECT_EQ(0.25f, material->GetColor(kMatColor).b);
    // Nobody set the gloss, yet it has a saved entry: building the sheet copies the shader's
    // default into the saved properties.
    EXPECT_EQ(1u, material->GetSavedProperties().m_Floats.count(kMatGloss)) << "saved properties grow";
    EXPECT_TRUE(material->HasProperty(kMatMainTex));
    EXPECT_FALSE(material->HasProperty(FastPropertyName("_MatNowhere")));
    // An unknown property reads as 0, as a colour with alpha 0 or as a null texture, and does not
    // fail.
    EXPECT_EQ(0.0f, material->GetFloat(FastPropertyName("_MatNowhere")));
    EXPECT_EQ(0.0f, material->GetColor(FastPropertyName("_MatNowhere")).a);
    EXPECT_EQ(nullptr, material->GetTexture(FastPropertyName("_MatNowhere")));
}

TEST_F(MaterialTest, AFloatTheShaderLacksLivesInTheSheetUntilTheNextRebuild)
{
    Material* material = NewMaterial(lit);
    const FastPropertyName extra("_MatExtra");
    material->SetFloat(extra, 3.0f);
    EXPECT_EQ(3.0f, material->GetFloat(extra));
    // The shader does not declare the property, so its value goes into the sheet alone and has no
    // saved entry.
    EXPECT_EQ(0u, material->GetSavedProperties().m_Floats.count(extra));
    const std::vector<uint8_t> written = WriteShaderRecord(material->GetSavedProperties());
    // The written bytes are searched as plain text for the name, which shows that such a value is
    // not saved with the material.
    EXPECT_EQ(std::string::npos, std::string(written.begin(), written.end()).find("_MatExtra"));
    // Setting the same shader again still rebuilds the sheet from the saved values, and the extra
    // float is lost with the old sheet.
    material->SetShader(lit);
    EXPECT_EQ(0.0f, material->GetFloat(extra));
}

TEST_F(MaterialTest, ChangingTheShaderKeepsSameNamedValuesResetsTheQueueAndDropsOnlyRenderType)
{
    Material* material = NewMaterial(lit);
    material->SetFloat(kMatGloss, 0.75f);
    material->SetColor(kMatColor, {0.1f, 0.2f, 0.3f, 0.4f});
    material->SetCustomRenderQueue(3100);
    material->SetOverrideTag("RenderType", "Transparent");
    material->SetOverrideTag("MatOtherTag", "Kept");
    EXPECT_EQ("Transparent", material->GetTag("RenderType", false, "none"));

    // This shader also has "_MatGloss" but calls its colour "_OtherColor", so one value has
    // somewhere to go and the other has not.
    Shader* other = shaders.Add(LitShader("Test/MaterialOther", "_OtherColor"));
    material->SetShader(other);
    // -1 stands for no custom queue, so the 3100 set above does not follow the material to the new
    // shader.
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_EQ(0.75f, material->GetFloat(kMatGloss)) << "same id, saved value kept";
    EXPECT_EQ(0.3f, material->GetSavedProperties().m_Colors.at(kMatColor).b) << "former shader's saved value stays";
    // The new colour has no saved value yet and takes the shader's default red of 1.
    EXPECT_EQ(1.0f, material->GetColor(FastPropertyName("_OtherColor")).r);
    EXPECT_EQ("Opaque", material->GetTag("RenderType", false, "none")) << "the override is gone";
    EXPECT_EQ("Kept", material->GetTag("MatOtherTag", false, "none"));
    // An absent tag gives the caller's default text, and asking by ID gives -1.
    EXPECT_EQ("none", material->GetTag("MatAbsentTag", true, "none"));
    EXPECT_EQ(-1, material->GetTagID(GetShaderTagID("MatAbsentTag"), true));

    // A float of the former shader: the saved value changes and the sheet gains it until the next rebuild.
    const FastPropertyName former("_Color");
    material->SetColor(former, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(0.5f, material->GetSavedProperties().m_Colors.at(former).b);
    EXPECT_EQ(0.5f, material->GetColor(former).b);
}

TEST_F(MaterialTest, KeywordsAreKeptSortedAndARepeatedChangeLeavesTheBlockAlone)
{
    Material* material = NewMaterial(lit);
    material->EnableKeyword("MAT_ZETA");
    material->EnableKeyword("MAT_ALPHA");
    EXPECT_EQ("MAT_ALPHA MAT_ZETA", material->GetShaderKeywordsString());
    const std::vector<EngineString> names = material->GetShaderKeywords();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("MAT_ALPHA", names[0]);

    // The acquire refreshes the state left stale by the two enables above, so the checks that
    // follow start from a clean block.
    SharedMaterialData* data = material->AcquireSharedData();
    ASSERT_FALSE(data->IsStateDirty());
    data->Release();
    // Enabling a keyword that is on and disabling one that is off change nothing, so the block
    // must stay clean. Otherwise each repeat would turn workers away until the next refresh.
    material->EnableKeyword("MAT_ALPHA");
    material->DisableKeyword("MAT_NEVER_SET");
    EXPECT_FALSE(material->PeekSharedData()->IsStateDirty());
    // Here the set really changes, and the block is marked stale.
    material->DisableKeyword("MAT_ZETA");
    EXPECT_TRUE(material->PeekSharedData()->IsStateDirty());
    EXPECT_EQ("MAT_ALPHA", material->GetShaderKeywordsString());

    // Given as Q, B and stored as B, Q. The former keyword is replaced, not added to.
    material->SetShaderKeywords({"MAT_Q", "MAT_B"});
    EXPECT_EQ("MAT_B MAT_Q", material->GetShaderKeywordsString());
}

TEST_F(MaterialTest, UnsharingCopiesOnlyABlockSomeoneElseHolds)
{
    Material* material = NewMaterial(lit);
    const SharedMaterialData* own = material->PeekSharedData();
    material->SetFloat(kMatGloss, 0.1f);
    EXPECT_EQ(own, material->PeekSharedData()) << "count 1: changed in place";

    // Stands for a drawing thread: a second reference makes the count 2, so the next change has to
    // go into a copy.
    SharedMaterialData* drawn = material->AcquireSharedData();
    ASSERT_EQ(2, drawn->GetRefCount());
    material->SetColor(kMatColor, {0, 1, 0, 1});
    const SharedMaterialData* copy = material->PeekSharedData();
    EXPECT_NE(drawn, copy);
    // The material gave up its reference when it moved to the copy. What remains is the one held
    // by this test.
    EXPECT_EQ(1, drawn->GetRefCount());
    EXPECT_EQ(1, copy->GetRefCount());
    // The old block keeps the default red of 1 while the copy has the new green of 1.
    EXPECT_EQ(1.0f, SheetColour(*drawn, kMatColor).r) << "the drawing thread keeps the old colour";
    EXPECT_EQ(1.0f, SheetColour(*copy, kMatColor).g);
    EXPECT_EQ(drawn->shader, copy->shader);
    EXPECT_EQ(drawn->ownerInstanceID, copy->ownerInstanceID);

    SharedMaterialData* next = material->AcquireSharedData();
    EXPECT_EQ(1.0f, SheetColour(*next, kMatColor).g) << "the next acquire sees the new colour";
    next->Release();
    drawn->Release();
}

TEST_F(MaterialTest, AStatePropertyChangeStopsWorkerAcquiresUntilTheMainThreadRefreshes)
{
    Material* material = NewMaterial(lit);
    // Proves that a worker can acquire the block at all before the test shows what stops it.
    SharedMaterialData* first = material->TryAcquireSharedData();
    ASSERT_NE(nullptr, first);
    first->Release();

    material->SetColor(kMatColor, {0.5f, 0.5f, 0.5f, 1});
    // Neither the render state nor the shadow caster reads "_Color", so a change to it leaves the
    // block open to workers.
    SharedMaterialData* afterColour = material->TryAcquireSharedData();
    EXPECT_NE(nullptr, afterColour) << "nothing the state or the caster reads";
    if (afterColour != nullptr)
        afterColour->Release();

    for (const FastPropertyName name : {kMatZWrite, kMatCasterRef})
    {
        const uint32_t keyBefore = material->PeekSharedData()->stateKey;
        // Flips the value between 0 and 1, so it is a real change from either default:
        // "_MatZWrite" goes from 1 to 0 and "_MatCasterRef" from 0 to 1.
        material->SetFloat(name, 0.0f == material->GetFloat(name) ? 1.0f : 0.0f);
        const int32_t count = material->PeekSharedData()->GetRefCount();
        EXPECT_EQ(nullptr, material->TryAcquireSharedData()) << name.GetName();
        // A refused acquire must put the count back. A reference lost here would make every later
        // write copy the block.
        EXPECT_EQ(count, material->PeekSharedData()->GetRefCount());
        // The main thread's acquire refreshes the state instead of refusing, which opens the block
        // to workers again.
        SharedMaterialData* data = material->AcquireSharedData();
        EXPECT_FALSE(data->IsStateDirty());
        // The state key is compared for depth writing alone. For the caster's property the test
        // asks only that workers stop and resume.
        if (name == kMatZWrite)
        {
            EXPECT_NE(keyBefore, data->stateKey);
        }
        data->Release();
        SharedMaterialData* again = material->TryAcquireSharedData();
        EXPECT_NE(nullptr, again) << name.GetName();
        if (again != nullptr)
            again->Release();
    }
}

TEST_F(MaterialTest, AnAcquireInsideAnOpenWriteGetsACopyAndLeavesTheCountWhole)
{
    Material* material = NewMaterial(lit);
    material->SetColor(kMatColor, {0.25f, 0.25f, 0.25f, 1});
    SharedMaterialData* inside = nullptr;
    MaterialTestAccess::InsideWrite(*material,
                                    [&]
                                    {
                                        // The block is marked for writing, so no reference may be
                                        // taken on it. The acquire returns a separate copy, and
                                        // its single reference belongs to the caller.
                                        inside = material->AcquireSharedData();
                                        EXPECT_TRUE(material->PeekSharedData()->IsMarkedForWrite());
                                        // A worker's attempt gets nothing at this point: the copy
                                        // is made for the main thread's acquire only.
                                        EXPECT_EQ(nullptr, material->TryAcquireSharedData());
                                    });
    ASSERT_NE(nullptr, inside);
    EXPECT_NE(material->PeekSharedData(), inside);
    EXPECT_EQ(1, inside->GetRefCount());
    EXPECT_EQ(0.25f, SheetColour(*inside, kMatColor).r);
    // A count other than 1 here would mean that the inner acquire had upset the write mark or left
    // a reference on the block.
    EXPECT_EQ(1, material->PeekSharedData()->GetRefCount()) << "the write mark came off";
    SharedMaterialData* after = material->TryAcquireSharedData();
    ASSERT_NE(nullptr, after);
    // With the write closed, an acquire shares the block again: the material's reference plus this
    // one.
    EXPECT_EQ(2, material->PeekSharedData()->GetRefCount());
    after->Release();
    inside->Release();
    material->SetColor(kMatColor, {1, 0, 0, 1});
    EXPECT_EQ(1, material->PeekSharedData()->GetRefCount());
}

TEST_F(MaterialTest, CleanupStopsHoldersFromHandingTheBlockOut)
{
    // Made directly and not through NewMaterial, because the test destroys it and the fixture
    // would destroy it a second time.
    Material* material = Material::CreateMaterial(lit, 0);
    SharedMaterialData* held = material->AcquireSharedData();
    DestroyAndFreeObject(material);
    // The material's reference is gone and the holder's keeps the block alive, so it can still be
    // read until it is released.
    EXPECT_EQ(1, held->GetRefCount());
    // The block is alive but belongs to no material any more, so no new references are given out
    // from it.
    EXPECT_EQ(nullptr, held->TryAcquire());
    held->Release();
}

TEST_F(MaterialTest, AnInstanceIsNamedAfterItsSourceAndOwnsAPrivateBlock)
{
    Material* source = NewMaterial(lit);
    source->SetColor(kMatColor, {0.2f, 0.2f, 0.2f, 1});
    source->EnableKeyword("MAT_INSTANCE_KEY");
    Material* ownerObject = NewMaterial(lit); // any object serves as the owner
    Material* copy = Keep(Material::CreateInstance(source, *ownerObject, 1));
    ASSERT_NE(source, copy);
    EXPECT_EQ(std::string("Test/MaterialLit (Instance)"), copy->GetName());
    EXPECT_EQ(ownerObject->GetInstanceID(), copy->GetOwnerInstanceID());
    // An instance starts with a block of its own under its own instance ID, so a change to it
    // cannot reach the source.
    const SharedMaterialData* data = copy->PeekSharedData();
    EXPECT_EQ(1, data->GetRefCount());
    EXPECT_EQ(copy->GetInstanceID(), data->ownerInstanceID);
    EXPECT_NE(source->PeekSharedData(), data);
    EXPECT_EQ(0.2f, copy->GetColor(kMatColor).r);
    EXPECT_EQ("MAT_INSTANCE_KEY", copy->GetShaderKeywordsString());
    // The same owner asks again and gets the same material back, with no second copy. It is
    // already with the fixture and is not passed to Keep again.
    EXPECT_EQ(copy, Material::CreateInstance(copy, *ownerObject, 1)) << "the renderer's own copy comes back";
}

TEST_F(MaterialTest, CopyPropertiesFromTakesValuesAndSettingsButNotTheShader)
{
    Material* source = NewMaterial(lit);
    source->SetFloat(kMatGloss, 0.9f);
    source->SetCustomRenderQueue(2600);
    source->EnableKeyword("MAT_COPIED");
    // The target uses the error shader, which declares none of these properties. The gloss must
    // still arrive and be readable.
    Material* target = NewMaterial(errorShader);
    target->CopyPropertiesFrom(*source);
    EXPECT_EQ(errorShader, target->GetShader());
    EXPECT_EQ(0.9f, target->GetFloat(kMatGloss));
    EXPECT_EQ(2600, target->GetCustomRenderQueue());
    EXPECT_EQ("MAT_COPIED", target->GetShaderKeywordsString());
    // The copied values may feed the render state, so the block is left stale until the main
    // thread refreshes it.
    EXPECT_TRUE(target->PeekSharedData()->IsStateDirty());

    // CreateCopy makes a new material and does take the shader, which sets it apart from
    // CopyPropertiesFrom.
    Material* duplicate = Keep(Material::CreateCopy(*source, 0));
    EXPECT_EQ(lit, duplicate->GetShader());
    EXPECT_EQ(0.9f, duplicate->GetFloat(kMatGloss));
    EXPECT_EQ(2600, duplicate->GetCustomRenderQueue());
    EXPECT_TRUE(duplicate->PeekSharedData()->IsStateDirty());
}

TEST_F(MaterialTest, ScaleAndOffsetComeFromTheSheetThenTheSavedEntryThenTheDefault)
{
    Material* material = NewMaterial(lit);
    // With nothing set, the scale is (1, 1) and the offset (0, 0).
    EXPECT_EQ(Vector4f(1, 1, 0, 0), material->GetTextureScaleAndOffset(kMatMainTex));
    material->SetTextureScaleAndOffset(kMatMainTex, {2, 3}, {0.5f, 0.25f});
    EXPECT_EQ(Vector4f(2, 3, 0.5f, 0.25f), material->GetTextureScaleAndOffset(kMatMainTex));
    EXPECT_EQ(Vector2f(2, 3), material->GetSavedProperties().m_TexEnvs.at(kMatMainTex).m_Scale);
    // Components count through scale x, scale y, offset x, offset y, so 3 is the y offset, read
    // back as w.
    material->SetTextureScaleOffsetComponent(kMatMainTex, 3, 0.75f);
    EXPECT_EQ(0.75f, material->GetTextureScaleAndOffset(kMatMainTex).w);

    const FastPropertyName savedOnly("_MatSavedOnlyTex");
    // Writes straight into the saved entry and goes past the sheet, so the value can be found only
    // by falling back to the saved properties.
    VantoTexEnv& texEnv = material->GetSavedProperties().GetTexEnv(savedOnly);
    texEnv.m_Scale = {4, 4};
    texEnv.m_Offset = {1, 2};
    EXPECT_EQ(Vector4f(4, 4, 1, 2), material->GetTextureScaleAndOffset(savedOnly));
    EXPECT_EQ(Vector4f(1, 1, 0, 0), material->GetTextureScaleAndOffset(FastPropertyName("_MatUnknownTex")));
}

TEST_F(MaterialTest, TheChecksumFollowsSavedValuesAndKeywordsButNotTheQueue)
{
    Material* material = NewMaterial(lit);
    const uint32_t before = material->ComputeCRC();
    material->SetCustomRenderQueue(4000);
    material->SetOverrideTag("MatCrcTag", "X");
    // Neither the queue nor an override tag is part of the checksum.
    EXPECT_EQ(before, material->ComputeCRC());
    material->SetFloat(kMatGloss, 0.125f);
    const uint32_t afterFloat = material->ComputeCRC();
    EXPECT_NE(before, afterFloat);
    material->EnableKeyword("MAT_CRC");
    // Compared with the checksum after the float, not with the first one, so the keyword has to
    // change it by itself.
    EXPECT_NE(afterFloat, material->ComputeCRC());
}

TEST_F(MaterialTest, ApplyingAPassMergesTheKeywordsOnlyForTheCall)
{
    Material* material = NewMaterial(lit);
    material->EnableKeyword("MAT_APPLY");
    ShaderPassContext& context = *gShaderPassContext;
    const ShaderKeywordSet before = context.keywords;
    // Makes the state stale on purpose, so the clean block further down proves that SetPass
    // refreshed it.
    material->SetFloat(kMatZWrite, 0);
    material->SetPass(0, context);
    // The material's own keyword must not stay in the context, or it would affect the next
    // material drawn.
    EXPECT_EQ(before, context.keywords);
    EXPECT_FALSE(material->PeekSharedData()->IsStateDirty()) << "applying refreshes";
    // The shader has passes 0 and 1. Pass 7 gives null.
    EXPECT_EQ(nullptr, material->SetPass(7, context));
}

TEST_F(MaterialTest, DestroyingTheShaderSwitchesTheBlockToTheErrorShader)
{
    Shader* doomed = shaders.Add(LitShader("Test/MaterialDoomed", "_Color"));
    Material* material = NewMaterial(doomed);
    shaders.Destroy(doomed);
    // The block is looked at before GetShader is called, which shows that the destruction itself
    // switched it and not a later lookup.
    EXPECT_EQ(errorShader, material->PeekSharedData()->shader);
    EXPECT_EQ(errorShader, material->GetShader());
}

// Engine clean-up destroys the error shader among the others: a shader destroyed after it leaves its materials
// without a shader, and the error shader is not loaded again from the built-in resources in the middle of the
// destruction (which, with the object registry locked, took the loader's locks in the opposite order).
TEST_F(MaterialTest, AShaderDestroyedAfterTheErrorShaderLeavesItsMaterialsWithoutOne)
{
    Shader* doomed = shaders.Add(LitShader("Test/MaterialDoomedLast", "_Color"));
    Material* material = NewMaterial(doomed);
    const int loads = s_MaterialTestErrorShaderLoads;
    // The exchange nulls the pointer before the destruction starts, so the loader cannot hand out
    // a dying shader and the fixture's destructor does not free it again.
    DestroyAndFreeObject(std::exchange(s_MaterialTestErrorShader, nullptr));
    shaders.Destroy(doomed);
    // An equal count shows that the error shader was not asked for again during the destruction.
    EXPECT_EQ(loads, s_MaterialTestErrorShaderLoads);
    EXPECT_EQ(nullptr, material->PeekSharedData()->shader);
}

TEST_F(MaterialTest, TheSavedFormRoundTripsTagsKeywordsAndValues)
{
    Material* material = NewMaterial(lit);
    material->SetOverrideTag("MatSavedTag", "Value");
    material->EnableKeyword("MAT_SAVED");
    material->SetFloat(kMatGloss, 0.3f);
    material->SetCustomRenderQueue(2100);
    material->SetLightmapFlags(2);
    // The record functions call Transfer on whatever they are given. These small local types pass
    // that call on to the material's own write and read.
    struct Writing
    {
        Material& source;
        void Transfer(StreamWriter& transfer) { source.TransferWrite(transfer); }
    } writing{*material};
    const std::vector<uint8_t> bytes = WriteShaderRecord(writing);
    ASSERT_FALSE(bytes.empty());

    Material* read = Keep(Material::NewRuntimeMaterial());
    struct Reading
    {
        Material& target;
        void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
    } reading{*read};
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, reading));
    // Reading and waking are separate steps, and the wake has to come before the material is used.
    read->AwakeFromLoad(0);
    EXPECT_EQ(lit, read->GetShader());
    EXPECT_EQ("MAT_SAVED", read->GetShaderKeywordsString());
    EXPECT_EQ(2100, read->GetCustomRenderQueue());
    EXPECT_EQ(2u, read->GetLightmapFlags());
    EXPECT_EQ(0.3f, read->GetFloat(kMatGloss));
    EXPECT_EQ("Value", read->GetTag("MatSavedTag", false, ""));
    // One comparison that covers all saved values and the keywords, beyond those checked one by
    // one above.
    EXPECT_EQ(material->ComputeCRC(), read->ComputeCRC());
}

// Workers take references while the main thread keeps changing the colour: each block a worker gets
// must hold one whole colour (all four parts equal) and stay unchanged while it is held.
TEST_F(MaterialTest, WorkersAcquiringWhileTheMainThreadChangesColoursSeeWholeSnapshots)
{
    Material* material = NewMaterial(lit);
    // The default colour (1, 0.5, 0.25, 1) has unequal parts and would be counted as torn, so an
    // even colour must be in place before the workers start.
    material->SetColor(kMatColor, {0, 0, 0, 0});
    std::atomic<bool> stop{false};
    std::atomic<int> acquired{0};
    std::atomic<int> torn{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
    {
        workers.emplace_back(
            [&]
            {
                while (!stop.load(std::memory_order_acquire))
                {
                    SharedMaterialData* data = material->TryAcquireSharedData();
                    // A refusal is normal while the main thread has a write open. The worker
                    // simply tries again.
                    if (data == nullptr)
                        continue;
                    // Read twice from the same block. Unequal parts mean a half-written colour,
                    // and a different second red means that the block changed while it was held.
                    const ColorRGBAf first = SheetColour(*data, kMatColor);
                    const ColorRGBAf second = SheetColour(*data, kMatColor);
                    if (first.r != first.g || first.g != first.b || first.b != first.a || first.r != second.r)
                        torn.fetch_add(1);
                    acquired.fetch_add(1);
                    // The reference must go back on each round, since the main thread copies the
                    // block as long as someone holds it.
                    data->Release();
                }
            });
    }
    for (int i = 1; i <= 2000; ++i)
    {
        // Each round has a value of its own, so a mix of two rounds shows up as unequal parts. A
        // float holds whole numbers up to 2000 exactly.
        const float v = static_cast<float>(i);
        material->SetColor(kMatColor, {v, v, v, v});
        if (i % 100 == 0)
        {
            SharedMaterialData* data = material->AcquireSharedData();
            data->Release();
        }
    }
    // The main loop may finish before the workers get going. Waiting for 100 acquires keeps the
    // test from passing without having compared anything.
    while (acquired.load() < 100)
        std::this_thread::yield();
    stop.store(true, std::memory_order_release);
    // The workers use the locals by reference, so they have to end before the results are read and
    // the test returns.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(0, torn.load());
    EXPECT_EQ(2000.0f, material->GetColor(kMatColor).r);
    // A count of 1 shows that each reference taken by the threads was given back.
    EXPECT_EQ(1, material->PeekSharedData()->GetRefCount());
}

// The signature is taken on trust by the cast, so each use must spell out exactly the parameters
// and return type of the native it names.
template <class Signature> Signature* MaterialNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class MaterialBindingsTest : public MaterialTest
{
protected:
    // The base fixture is already complete when this runs. The runtime starts first, then the
    // assembly is opened and native types are paired with managed classes, which wrappers need.
    // The natives are registered last, before any test looks one up.
    MaterialBindingsTest()
    {
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("MaterialBindingsTests.dll");
        EXPECT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ManagedMatObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Material, ManagedMaterial::StaticClass());
        RegisterAllInternalCalls();
    }
    // Runs before the base destructor, so the assemblies are unloaded while the materials still
    // exist.
    ~MaterialBindingsTest() override { ClearLoadedScriptingAssemblies(); }
};

TEST_F(MaterialBindingsTest, PropertyNamesPassesAndOffsetsThroughTheNatives)
{
    auto* propertyToID = MaterialNative<int32_t(ScriptingString*)>("VantoEngine.Shader::PropertyToID");
    // A null name gives -1 and does not raise an exception.
    EXPECT_EQ(-1, propertyToID(nullptr));
    EXPECT_EQ(kMatGloss.index, propertyToID(scriptrt::StringNew("_MatGloss")));

    Material* material = NewMaterial(lit);
    material->SetName("Board");
    ScriptingObject* self = GetOrCreateScriptingWrapper(material);
    auto* setPass = MaterialNative<bool(ScriptingObject*, int32_t)>("VantoEngine.Material::SetPass");
    // The nearest invalid numbers on either side of passes 0 and 1.
    for (const int pass : {-1, 2})
    {
        // A fresh capture for each pass, so the message about -1 cannot satisfy the check for 2.
        LogCapture log;
        EXPECT_FALSE(setPass(self, pass));
        EXPECT_TRUE(log.Contains("Trying to access pass " + std::to_string(pass) +
                                 ", but material 'Board' subshader (0) has only 2 valid passes."))
            << pass;
    }

    // An offset on a property with no scale yet keeps scale (1, 1).
    const Vector2f offset(0.5f, 0.25f);
    MaterialNative<void(ScriptingObject*, ScriptingString*, const Vector2f*)>(
        "VantoEngine.Material::INTERNAL_CALL_SetTextureOffset")(self, scriptrt::StringNew("_MatFreshTex"), &offset);
    EXPECT_EQ(Vector4f(1, 1, 0.5f, 0.25f), material->GetTextureScaleAndOffset(FastPropertyName("_MatFreshTex")));
    // The second half of the check: a new scale must keep the offset written just before.
    const Vector2f scale(3, 3);
    MaterialNative<void(ScriptingObject*, ScriptingString*, const Vector2f*)>(
        "VantoEngine.Material::INTERNAL_CALL_SetTextureScale")(self, scriptrt::StringNew("_MatFreshTex"), &scale);
    EXPECT_EQ(Vector4f(3, 3, 0.5f, 0.25f), material->GetTextureScaleAndOffset(FastPropertyName("_MatFreshTex")));

    // The native returns through this variable, and an unknown property must give alpha 0.
    ColorRGBAf colour;
    MaterialNative<void(ScriptingObject*, int32_t, ColorRGBAf*)>("VantoEngine.Material::INTERNAL_CALL_GetColor")(
        self, FastPropertyName("_MatNowhere").index, &colour);
    EXPECT_EQ(0.0f, colour.a);

    LogCapture log;
    // Both arguments are null. The source is tested first, so the native logs and returns before
    // self is required, and nothing is raised.
    EXPECT_EQ("nothing raised", scriptingtests::Raised(
                                    [&]
                                    {
                                        MaterialNative<void(ScriptingObject*, ScriptingObject*)>(
                                            "VantoEngine.Material::CopyPropertiesFromMaterial")(nullptr, nullptr);
                                    }));
    EXPECT_TRUE(log.Contains("Trying to copy properties from null material."));
}
} // namespace

namespace
{
TEST_F(MaterialTest, TheToolWriterProducesWhatAMaterialReadsAndWritesBack)
{
    MaterialRecord record;
    record.name = "Written";
    record.shaderKeywords = "MAT_TOOL_A MAT_TOOL_B";
    record.lightmapFlags = 1;
    record.customRenderQueue = 2200;
    record.tags["MatToolTag"] = "Yes";
    // Only one part each of scale and offset is set. The scale read back below is (2, 1), so the
    // part left out is 1.
    record.texEnvs["_MainTex"].scale[0] = 2;
    record.texEnvs["_MainTex"].offset[1] = 0.5f;
    record.floats["_MatGloss"] = 0.625f;
    record.colors["_Color"] = {0.25f, 0.5f, 0.75f, 1};
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteMaterial(record, false, bytes);

    Material* read = Keep(Material::NewRuntimeMaterial());
    struct Reading
    {
        Material& target;
        void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
    } reading{*read};
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes.data(), bytes.size(), reading));
    EXPECT_STREQ("Written", read->GetName());
    EXPECT_EQ("MAT_TOOL_A MAT_TOOL_B", read->GetShaderKeywordsString());
    EXPECT_EQ(2200, read->GetCustomRenderQueue());
    EXPECT_EQ(1u, read->GetLightmapFlags());
    EXPECT_EQ("Yes", read->GetTag("MatToolTag", false, ""));
    // The material has been read but not woken, so the check goes to the saved properties instead
    // of the getters.
    EXPECT_EQ(0.625f, read->GetSavedProperties().m_Floats.at(kMatGloss));
    EXPECT_EQ(0.75f, read->GetSavedProperties().m_Colors.at(kMatColor).b);
    EXPECT_EQ(Vector2f(2, 1), read->GetSavedProperties().m_TexEnvs.at(kMatMainTex).m_Scale);

    struct Writing
    {
        Material& source;
        void Transfer(StreamWriter& transfer) { source.TransferWrite(transfer); }
    } writing{*read};
    const std::vector<uint8_t> written = WriteShaderRecord(writing);
    // Byte for byte the same, so the tool's writer and the material's agree on order, padding and
    // defaults, not just on values.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), written);

    // Cut short anywhere, the saved form reads without fault and reports the shortfall.
    for (size_t length = 0; length < bytes.size(); length += 3)
    {
        Material* cut = Keep(Material::NewRuntimeMaterial());
        Reading cutReading{*cut};
        EXPECT_FALSE(ReadShaderRecord<StreamReader>(bytes.data(), length, cutReading)) << length;
    }
}
} // namespace

namespace
{
// Saved bytes damaged anywhere (one byte set to each of a few values, in either byte order) must read,
// wake and draw without fault: the tag map stays sorted and a worker acquire afterwards is sound.
TEST_F(MaterialTest, DamagedSavedBytesReadWakeAndDrawWithoutFault)
{
    // Two tags and two keywords, so that damage can upset the order of a list as well as a single
    // value.
    MaterialRecord record;
    record.name = "Damaged";
    record.shaderKeywords = "MAT_DMG_A MAT_DMG_B";
    record.customRenderQueue = 2100;
    record.tags["MatDmgTag"] = "One";
    record.tags["MatDmgOther"] = "Two";
    record.texEnvs["_MainTex"].scale[0] = 2;
    record.floats["_MatGloss"] = 0.25f;
    record.colors["_Color"] = {0.5f, 0.5f, 0.5f, 1};
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteMaterial(record, bigEndian, bytes);
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            // Three cases for each byte position in each byte order. Where the byte already had
            // that value, the material is simply read undamaged.
            for (const uint8_t value : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}})
            {
                // Starts from the whole bytes each time, so exactly one position differs.
                dynamic_array<uint8_t> damaged(bytes);
                damaged[at] = value;
                Material* read = Keep(Material::NewRuntimeMaterial());
                struct Reading
                {
                    Material& target;
                    // The type of the reader picks the overload, so one struct serves both byte
                    // orders.
                    void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
                    void Transfer(SwappedStreamReader& transfer) { target.TransferSwappedRead(transfer); }
                } reading{*read};
                LogCapture log;
                // The result is ignored: damaged bytes may be refused or accepted, but what
                // follows has to work either way.
                if (bigEndian)
                    (void)ReadShaderRecord<SwappedStreamReader>(damaged.data(), damaged.size(), reading);
                else
                    (void)ReadShaderRecord<StreamReader>(damaged.data(), damaged.size(), reading);
                read->AwakeFromLoad(0);
                const SharedMaterialData* block = read->PeekSharedData();
                ASSERT_NE(nullptr, block) << at;
                // Strictly rising, so the check also excludes a tag that appears twice.
                for (size_t i = 1; i < block->tagMap.size(); ++i)
                    ASSERT_LT(block->tagMap[i - 1].tag, block->tagMap[i].tag) << at;
                (void)read->ComputeCRC();
                // A context of its own for each case, so keywords or properties from a damaged
                // material do not reach the global one.
                ShaderPassContext context;
                (void)read->SetPass(0, context);
                // Null is allowed here. If a block is handed out, its reference must go back for
                // the count below to be 1.
                if (SharedMaterialData* held = read->TryAcquireSharedData())
                    held->Release();
                ASSERT_EQ(1, block->GetRefCount()) << at;
            }
        }
    }
}
} // namespace

namespace
{
// Reads saved bytes into the material and wakes it, as a load does.
bool LoadMaterialTestBytes(Material& material, const dynamic_array<uint8_t>& bytes)
{
    struct Reading
    {
        Material& target;
        void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
    } reading{material};
    // Bytes that fail to read leave the material unwoken, and the caller still owns and has to
    // destroy it.
    if (!ReadShaderRecord<StreamReader>(bytes.data(), bytes.size(), reading))
        return false;
    material.AwakeFromLoad(0);
    return true;
}

// Writes the record and loads it into a new material; the load logs nothing.
Material* LoadMaterialRecordQuietly(const MaterialRecord& record)
{
    // The material is returned without being registered, so the caller passes it to Keep or
    // destroys it.
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteMaterial(record, false, bytes);
    Material* read = Material::NewRuntimeMaterial();
    LogCapture log;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(LoadMaterialTestBytes(*read, bytes));
    EXPECT_EQ(0u, log.Count());
    return read;
}

// Saved bytes whose keyword text and tag map were damaged into hundreds of names: however often they are loaded,
// the process-wide keyword registry and tag table, which never forget a name, do not grow; the names they know
// already still count, and each load warns once of each kind.
TEST_F(MaterialTest, ADamagedMaterialLoadedAThousandTimesLeavesTheKeywordAndTagTablesAsTheyWere)
{
    MaterialRecord record;
    record.name = "Swollen";
    // This keyword is expected to be known already. The list has 301 names, and the warning below
    // counts only 300 new ones.
    std::vector<EngineString> keywords = {"FOG_EXP"};
    for (int i = 0; i < 300; ++i)
        keywords.push_back(Format("MAT_SWOLLEN_%03d", i).c_str());
    record.shaderKeywords = JoinKeywordNames(keywords);
    record.tags["RenderType"] = "Opaque";
    // 150 tags with a new name and a new value each make the 300 unseen texts of the warning.
    for (int i = 0; i < 150; ++i)
        record.tags[Format("MatSwollenTag%03d", i).c_str()] = Format("MatSwollenValue%03d", i).c_str();
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteMaterial(record, false, bytes);

    // Enters both texts in the table before it is counted, so the known tag neither adds to the
    // count nor falls under the limit.
    GetShaderTagID("RenderType");
    GetShaderTagID("Opaque");
    const int keywordsBefore = GetShaderKeywordMap().GetKeywordCount();
    const int32_t tagsBefore = GetShaderTagTable().GetCount();
    for (int load = 0; load < 1000; ++load)
    {
        Material* read = Material::NewRuntimeMaterial();
        LogCapture log;
        ASSERT_TRUE(LoadMaterialTestBytes(*read, bytes));
        EXPECT_EQ(1u, log.CountOf("Material Swollen names 300 shader keywords never seen before, more than a material "
                                  "may add (32): they are ignored."))
            << load;
        EXPECT_EQ(1u, log.CountOf("Material Swollen names 300 shader tag texts never seen before, more than a material "
                                  "may add (32): the tags naming them are ignored."))
            << load;
        EXPECT_EQ(2u, log.Count()) << load;
        // Once over the limit, all the new names are dropped and not just those past 32, so the
        // known keyword is all that is left.
        EXPECT_EQ(std::vector<EngineString>{"FOG_EXP"}, read->GetShaderKeywords());
        EXPECT_EQ("Opaque", read->GetTag("RenderType", false, ""));
        // Destroyed in the loop instead of being given to Keep, so a thousand materials do not
        // pile up.
        DestroyAndFreeObject(read);
        // Checked after each load, so growth is caught at the first load that causes it.
        ASSERT_EQ(keywordsBefore, GetShaderKeywordMap().GetKeywordCount()) << load;
        ASSERT_EQ(tagsBefore, GetShaderTagTable().GetCount()) << load;
    }
}

// The limit counts texts never seen before, not their uses: a new keyword named forty times and twenty new tags
// sharing one new value are one and twenty-one new texts, which a material may add.
TEST_F(MaterialTest, NamesRepeatedInOneMaterialCountOnceTowardsWhatItMayAdd)
{
    MaterialRecord record;
    record.name = "Repeating";
    std::vector<EngineString> keywords(40, "MAT_REPEATED");
    record.shaderKeywords = JoinKeywordNames(keywords);
    for (int i = 0; i < 20; ++i)
        record.tags[Format("MatRepeatedTag%02d", i).c_str()] = "MatRepeatedValue";
    // The helper also checks that nothing was logged, which shows that the 40 keyword uses did not
    // run into the limit of 32.
    Material* read = Keep(LoadMaterialRecordQuietly(record));
    EXPECT_EQ(std::vector<EngineString>{"MAT_REPEATED"}, read->GetShaderKeywords());
    // The first and last tag stand for the twenty: none was cut off on the way.
    EXPECT_EQ("MatRepeatedValue", read->GetTag("MatRepeatedTag00", false, ""));
    EXPECT_EQ("MatRepeatedValue", read->GetTag("MatRepeatedTag19", false, ""));
}

// Saved property maps damaged into hundreds of names, different at every load: the process-wide property-name
// table, which never forgets a name, gains none of them; a name it knows already keeps its value, and each load warns
// once.
TEST_F(MaterialTest, DamagedMaterialsLoadedAThousandTimesLeaveThePropertyNameTableAsItWas)
{
    // Building the name registers it, so it is known before the first load.
    const FastPropertyName known("_MatCrowdedKnown");
    ShaderPropertyNameTable& table = GetShaderPropertyNameTable();
    // The load number is part of the name, for example "_MatCrowdedFloat0007_042", so no name
    // turns up in two loads and each load is over the limit afresh.
    const auto junkName = [](const char* kind, int load, int i)
    { return EngineString(Format("_MatCrowded%s%04d_%03d", kind, load, i).c_str()); };
    for (int load = 0; load < 1000; ++load)
    {
        MaterialRecord record;
        record.name = "Crowded";
        record.floats[known.GetName()] = 0.75f;
        // 100 names of each of three kinds make 300, above the limit of 256, although no single
        // map is.
        for (int i = 0; i < 100; ++i)
        {
            record.floats[junkName("Float", load, i)] = 1.0f;
            record.colors[junkName("Color", load, i)] = MaterialRecord::Color{1.0f, 1.0f, 1.0f, 1.0f};
            record.texEnvs[junkName("Tex", load, i)] = MaterialRecord::TexEnv{};
        }
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteMaterial(record, false, bytes);
        Material* read = Material::NewRuntimeMaterial();
        LogCapture log;
        ASSERT_TRUE(LoadMaterialTestBytes(*read, bytes));
        EXPECT_EQ(1u, log.CountOf("Material Crowded names 300 shader property names never seen before, more than a "
                                  "material may add (256): the properties naming them are ignored."))
            << load;
        EXPECT_EQ(1u, log.Count()) << load;
        const VantoPropertySheet& saved = read->GetSavedProperties();
        EXPECT_EQ(0.75f, saved.m_Floats.at(known)) << load;
        size_t kept = 0;
        const auto countCrowded = [&kept](const auto& map)
        {
            // The prefix has 11 characters and also fits "_MatCrowdedKnown", so one entry is the
            // right count once the new names are dropped.
            for (const auto& entry : map)
                kept += std::strncmp(entry.first.GetName(), "_MatCrowded", 11) == 0 ? 1 : 0;
        };
        countCrowded(saved.m_Floats);
        countCrowded(saved.m_Colors);
        countCrowded(saved.m_TexEnvs);
        EXPECT_EQ(1u, kept) << load;
        DestroyAndFreeObject(read);
        // Looks for the first and last name of each kind by text. Building a FastPropertyName for
        // the check would itself add the name.
        for (const char* kind : {"Float", "Color", "Tex"})
            for (int i : {0, 99})
                ASSERT_FALSE(table.HasName(junkName(kind, load, i).c_str())) << load;
    }
}

// A material naming a few keywords, tags and properties no shader registered yet still adds them: the limit stops only
// loads that would add more than any material names.
TEST_F(MaterialTest, AMaterialWithAFewNewKeywordsTagsAndPropertiesAddsThem)
{
    MaterialRecord record;
    record.name = "Fresh";
    // Two keywords, two tag texts and one property are all new and far below the limits of 32, 32
    // and 256.
    record.shaderKeywords = "MAT_FRESH_A MAT_FRESH_B";
    record.tags["MatFreshTag"] = "MatFreshValue";
    record.floats["_MatFreshFloat"] = 0.5f;
    Material* read = Keep(LoadMaterialRecordQuietly(record));
    // The extra parentheses keep the comma inside the braces from being taken as a separator
    // between macro arguments.
    EXPECT_EQ((std::vector<EngineString>{"MAT_FRESH_A", "MAT_FRESH_B"}), read->GetShaderKeywords());
    EXPECT_EQ("MatFreshValue", read->GetTag("MatFreshTag", false, ""));
    EXPECT_EQ(0.5f, read->GetSavedProperties().m_Floats.at(FastPropertyName("_MatFreshFloat")));
}
} // namespace

namespace
{
// Legacy animation writes material curves into the renderer's own instance of the slot's material.
TEST_F(MaterialTest, ALegacyMaterialCurveWritesTheRenderersOwnInstanceAndNothingPastItsMaterials)
{
    EnsureGameObjectClassesInitialized();
    const LegacyMaterialWriter write = GetLegacyMaterialWriter();
    ASSERT_NE(nullptr, write);
    Material* shared = NewMaterial(lit);
    GameObject& holder = CreateGameObject("LegacyHolder", {"Transform", "MeshRenderer"});
    auto& renderer = *static_cast<Renderer*>(holder.QueryComponentByType(&TypeOf::Renderer));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(shared->GetInstanceID(), 0);
    // The target is packed into 32 bits: the kind in the low four, the property index from bit 4
    // and the vector component from bit 28. An index of 37 adds 37 * 16 = 592, and component 2 is
    // blue. An index needing more than 24 bits would run into the component.
    const uint32_t gloss = kLegacyMaterialFloat | (uint32_t(kMatGloss.index) << 4);
    const uint32_t blue = kLegacyMaterialVectorComponent | (uint32_t(kMatColor.index) << 4) | (2u << 28);

    // The renderer has one material, so slot 1 is past the end. The write must neither make an
    // instance nor add a slot.
    write(renderer, 1, gloss, 0.75f);
    EXPECT_EQ(shared->GetInstanceID(), renderer.GetMaterial(0)) << "index 1 of one material does nothing";
    EXPECT_EQ(1, renderer.GetMaterialCount());

    write(renderer, 0, gloss, 0.75f);
    // The second write has to reuse the instance made by the first, since both values are then
    // read from the same material.
    write(renderer, 0, blue, 0.125f);
    // The renderer stores instance IDs and not pointers, so the material is looked up in the
    // registry.
    auto* own = dynamic_cast<Material*>(FindObjectInRegistry(renderer.GetMaterial(0)));
    ASSERT_NE(nullptr, own);
    EXPECT_NE(shared, own);
    EXPECT_EQ(0.75f, own->GetFloat(kMatGloss));
    EXPECT_EQ(0.125f, own->GetColor(kMatColor).b);
    // The shared material keeps the shader's default gloss, so other renderers using it are not
    // affected.
    EXPECT_EQ(0.5f, shared->GetFloat(kMatGloss));
    DestroyGameObjectHierarchy(holder);
    // The instance was made by the writer and not given to Keep, so the test destroys it after the
    // renderer that used it.
    DestroyAndFreeObject(own);
}
} // namespace
