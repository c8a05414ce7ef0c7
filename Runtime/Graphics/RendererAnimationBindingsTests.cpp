/*
 * Checks the renderer's animation bindings against a real mesh renderer and real materials, from
 * path matching through binding to reads and writes. The fixture builds the renderer, and its
 * helpers fill material slots and turn a path into a bound curve. Global illumination and the
 * animation module are replaced by recorders that live for one scope, so the tests can inspect
 * what the bindings sent them. Bound values are also written by hand where matching would not
 * produce them, to reach the range checks.
 */
#include "Runtime/Graphics/RendererAnimationBindings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Core/Interfaces/IEnlighten.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Global illumination as far as the bindings see it: the emission changes it is told of.
struct RecordingIllumination final : IEnlighten
{
    // Installs itself for its own lifetime and puts the earlier interface back on destruction, so
    // an enclosing block decides which writes are recorded.
    RecordingIllumination() : previous(GetIEnlighten()) { SetIEnlighten(this); }
    ~RecordingIllumination() override { SetIEnlighten(previous); }
    bool UpdateRendererEmission(Object& renderer, const float color[4]) override
    {
        // The four floats are copied because WriteFloat passes a local array that is gone once it
        // returns.
        updates.push_back({&renderer, {color[0], color[1], color[2], color[3]}});
        return true;
    }
    bool ScheduleRendererAlbedoUpdate(int32_t) override { return false; }
    void LoadSceneGIData(int32_t) override {}
    void LoadGIData(const char*) override {}
    void ScheduleAllAlbedoUpdates() override {}
    struct Update
    {
        Object* renderer;
        std::array<float, 4> color;
    };
    std::vector<Update> updates;
    IEnlighten* previous;
};

// A mesh renderer on a game object of its own, with materials made for the test.
class RendererBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the game object, whose MeshRenderer component needs the classes set up.
        InitializeMeshRendererClassesForTests();
        m_GameObject = &CreateGameObject("animated", {"Transform", "MeshRenderer"});
        renderer = static_cast<Renderer*>(m_GameObject->QueryComponentByType(&TypeOf::MeshRenderer));
    }
    void TearDown() override
    {
        // The game object goes first and the materials last, so no live renderer has slots naming
        // destroyed materials.
        DestroyGameObjectHierarchy(*m_GameObject);
        Renderer::ProcessPendingRenderers(true);
        for (Material* material : m_Materials)
            DestroyAndFreeObject(material);
        ResetMessageHandlerForTests();
    }
    // Slots holding fresh materials; the given one gets a float property.
    void GiveMaterials(int count, int withGlossiness = -1, float glossiness = 0.0f)
    {
        // The count comes first because SetMaterial writes into an existing slot and does not grow
        // the array.
        renderer->SetMaterialCount(count);
        for (int i = 0; i < count; ++i)
        {
            Material* material = Material::NewRuntimeMaterial();
            m_Materials.push_back(material);
            // The default of -1 equals no index, so without the argument no material gets the
            // property.
            if (i == withGlossiness)
                material->SetFloat(FastPropertyName("_Glossiness"), glossiness);
            renderer->SetMaterial(material->GetInstanceID(), i);
        }
    }
    // A bound curve of the material binding for the path, on the renderer.
    BoundCurve BindMaterialPath(const char* path)
    {
        GenericBinding generic;
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions return without a value and
        // this helper returns a curve.
        EXPECT_TRUE(materialBinding.MatchAttribute(path, false, generic)) << path;
        BoundCurve curve;
        curve.targetObject = renderer;
        // 100002 is the value type that BindCurve answers for float curves; the call also fills in
        // the curve's bound number.
        EXPECT_EQ(100002, materialBinding.BindCurve(renderer, generic, curve.customBindIndex));
        return curve;
    }

    Renderer* renderer = nullptr;
    // The bindings are plain members, apart from the registered ones. GoogleTest builds a new
    // fixture for each test, and the bindings keep no state between curves.
    RendererAnimationBinding slotBinding;
    RendererMaterialAnimationBinding materialBinding;

private:
    GameObject* m_GameObject = nullptr;
    std::vector<Material*> m_Materials;
};

TEST_F(RendererBindingTest, MaterialSlotPathsBindObjectReferenceCurvesToExistingSlotsOnly)
{
    GiveMaterials(2);
    // Matching looks at the text alone, so "data[2]" binds although the renderer has slots 0 and
    // 1. The failing rows cover a float curve, negative numbers, a missing digit, a missing
    // bracket, a number beyond an int and another array path.
    const struct
    {
        const char* path;
        bool reference;
        bool binds;
        int32_t slot;
    } cases[] = {
        {"m_Materials.Array.data[1]", true, true, 1},   {"m_Materials.Array.data[2]", true, true, 2},
        {"m_Materials.Array.data[1]", false, false, 0}, {"m_Materials.Array.data[-1]", true, false, 0},
        {"m_Materials.Array.data[-2]", true, false, 0}, {"m_Materials.Array.data[x]", true, false, 0},
        {"m_Materials.Array.data[1", true, false, 0},   {"m_Materials.Array.data[99999999999]", true, false, 0},
        {"m_Materials.Array.size", true, false, 0},
    };
    for (const auto& c : cases)
    {
        GenericBinding generic;
        generic.isPPtrCurve = c.reference;
        ASSERT_EQ(c.binds, slotBinding.MatchAttribute(c.path, c.reference, generic)) << c.path;
        if (!c.binds)
            continue;
        BoundCurve curve;
        curve.targetObject = renderer;
        // 21 is the persistent type id of the material class, which tells the caller what the
        // references point to.
        EXPECT_EQ(21, slotBinding.BindCurve(renderer, generic, curve.customBindIndex)) << "a material reference";
        EXPECT_EQ(c.slot, curve.customBindIndex) << c.path;
    }

    // Slot 1 exists: its material is swapped and read back.
    BoundCurve second;
    second.targetObject = renderer;
    second.customBindIndex = 1;
    const int32_t first = renderer->GetMaterial(0);
    // Slot 1 receives the material of slot 0, so the two slots now share one id and the read below
    // cannot pass on the old value.
    slotBinding.WriteReference(second, first);
    EXPECT_EQ(first, renderer->GetMaterial(1));
    EXPECT_EQ(first, slotBinding.ReadReference(second));
    // Beyond the slots, or before them (a curve bound by hand), nothing is written or read.
    for (const int32_t slot : {2, -2})
    {
        // Slot 2 is the first one past the end and -2 lies before the start. The write must
        // neither grow the array nor touch memory outside it, hence the count check after it.
        BoundCurve outside;
        outside.targetObject = renderer;
        outside.customBindIndex = slot;
        slotBinding.WriteReference(outside, 12345);
        EXPECT_EQ(0, slotBinding.ReadReference(outside)) << slot;
        EXPECT_EQ(2, renderer->GetMaterialCount());
    }
    // The slot binding carries references, so its float side answers a constant 0 even for a valid
    // slot.
    EXPECT_EQ(0.0f, slotBinding.ReadFloat(second));
}

TEST_F(RendererBindingTest, MaterialPropertyPathsPackTheNameTheComponentAndTheKind)
{
    constexpr uint32_t kColorBit = RendererMaterialAnimationBinding::kColorLetterBit;
    constexpr uint32_t kScalarBit = RendererMaterialAnimationBinding::kScalarBit;
    // The last column holds the bits expected above the 28-bit hash. Letter r is component 0 and
    // leaves just the colour bit, y gives 1 << 28 with no colour bit, and a name without a suffix
    // gives the scalar bit. The rejected rows include a wrong letter, two letters, an empty
    // suffix, an empty name and a reference curve.
    const struct
    {
        const char* path;
        bool reference;
        bool binds;
        const char* name;
        uint32_t bits;
    } cases[] = {
        {"material._Color.a", false, true, "_Color", (3u << 28) | kColorBit},
        {"material._Color.r", false, true, "_Color", kColorBit},
        {"material._MainTex_ST.w", false, true, "_MainTex_ST", 3u << 28},
        {"material._MainTex_ST.y", false, true, "_MainTex_ST", 1u << 28},
        {"material._Glossiness", false, true, "_Glossiness", kScalarBit},
        {"material._Color.q", false, false, "", 0},
        {"material._Color.rg", false, false, "", 0},
        {"material._Color.", false, false, "", 0},
        {"material.", false, false, "", 0},
        {"material._Color.a", true, false, "", 0},
        {"materials._Color.a", false, false, "", 0},
    };
    for (const auto& c : cases)
    {
        GenericBinding generic;
        ASSERT_EQ(c.binds, materialBinding.MatchAttribute(c.path, c.reference, generic)) << c.path;
        if (!c.binds)
            continue;
        EXPECT_EQ(GetPropertyNameHash(c.name) | c.bits, generic.attribute) << c.path;
        // Matching made the name's id, which binding puts in place of the hash.
        int32_t bound = 0;
        EXPECT_EQ(100002, materialBinding.BindCurve(renderer, generic, bound));
        // The component and kind bits must come through binding unchanged while the low 28 bits
        // turn from hash into id.
        EXPECT_EQ(uint32_t(GetPropertyID(c.name)) | c.bits, uint32_t(bound)) << c.path;
    }
    GenericBinding unknown;
    // Only the hash is computed here, without MatchAttribute, so the name gets no id. With
    // component 2 on top the bound value is 0x2FFFFFFF.
    unknown.attribute = GetPropertyNameHash("_NoMaterialHasThisName") | (2u << 28);
    int32_t bound = 0;
    EXPECT_EQ(100002, materialBinding.BindCurve(renderer, unknown, bound));
    EXPECT_EQ(0x0FFFFFFFu | (2u << 28), uint32_t(bound)) << "no property carries the name";

    // A built-in value's id has its kind in the top bits: cut to 28 it would name another property. No renderer
    // overrides a built-in value, so the curve binds to none.
    const std::string builtin = std::string("material.") + GetBuiltinVectorParamName(1) + ".x";
    GenericBinding engineValue;
    // Matching accepts the built-in name like any other; it is binding that turns it into the
    // no-name id.
    ASSERT_TRUE(materialBinding.MatchAttribute(builtin.c_str(), false, engineValue));
    ASSERT_TRUE(IsBuiltinShaderPropertyId(GetPropertyID(GetBuiltinVectorParamName(1))));
    EXPECT_EQ(100002, materialBinding.BindCurve(renderer, engineValue, bound));
    EXPECT_EQ(0x0FFFFFFFu, uint32_t(bound) & 0x0FFFFFFFu);
}

TEST_F(RendererBindingTest, WritesGoToTheOverridesAndReadsPreferThemThenTheFirstMaterialWithTheProperty)
{
    // The value sits in the last of three materials, so the read has to pass two that lack the
    // property.
    GiveMaterials(3, 2, 0.75f);
    const BoundCurve glossiness = BindMaterialPath("material._Glossiness");
    EXPECT_FLOAT_EQ(0.75f, materialBinding.ReadFloat(glossiness)) << "read from the third material";
    const BoundCurve green = BindMaterialPath("material._Color.g");
    EXPECT_EQ(0.0f, materialBinding.ReadFloat(green)) << "no material has it";
    // Checked before the first write, since writing creates the overrides.
    EXPECT_EQ(nullptr, renderer->GetPropertyBlock()) << "reads change nothing";

    materialBinding.WriteFloat(green, 0.4f);
    materialBinding.WriteFloat(glossiness, 0.2f);
    ShaderPropertySheet* sheet = renderer->GetPropertyBlock();
    ASSERT_NE(nullptr, sheet);
    // The index is kept for the checks on the old sheet further down, after the renderer has moved
    // to a copy.
    const int color = sheet->FindPropertyIndex(FastPropertyName("_Color"), kShaderPropVector);
    ASSERT_GE(color, 0);
    EXPECT_EQ(Vector4f(0.0f, 0.4f, 0.0f, 0.0f), sheet->GetVectorAt(color)) << "added as zeros, one component set";
    EXPECT_FLOAT_EQ(0.4f, materialBinding.ReadFloat(green));
    EXPECT_FLOAT_EQ(0.2f, materialBinding.ReadFloat(glossiness)) << "the override comes first";
    const uint32_t hash = sheet->GetHash();
    // A copy computes its hash from the contents. Equality shows that the stored hash was
    // refreshed after the last write and not left from an earlier one.
    EXPECT_EQ(hash, ShaderPropertySheet(kMemTest, *sheet).ComputeHash()) << "the hash follows every write";

    // A frame's node still holds the overrides: the next write goes to a copy, the node keeps what it drew.
    sheet->AddRef();
    materialBinding.WriteFloat(green, 0.9f);
    EXPECT_NE(sheet, renderer->GetPropertyBlock());
    EXPECT_FLOAT_EQ(0.4f, sheet->GetVectorAt(color).y);
    EXPECT_FLOAT_EQ(0.9f, materialBinding.ReadFloat(green));
    sheet->Release();

    // A target that is no renderer reads 0 and takes nothing.
    BoundCurve elsewhere = green;
    // A game object is an object but no renderer, so the type test must stop the cast. The curve
    // is otherwise the working one, which leaves the target as the sole difference.
    elsewhere.targetObject = renderer->GetGameObjectPtr();
    materialBinding.WriteFloat(elsewhere, 1.0f);
    EXPECT_EQ(0.0f, materialBinding.ReadFloat(elsewhere));
}

TEST_F(RendererBindingTest, EmissionWritesTellGlobalIlluminationOnlyOfTheBlueComponentOfARealLightmap)
{
    GiveMaterials(1);
    const BoundCurve curves[4] = {
        BindMaterialPath("material._EmissionColor.r"), BindMaterialPath("material._EmissionColor.g"),
        BindMaterialPath("material._EmissionColor.b"), BindMaterialPath("material._EmissionColor.a")};
    const BoundCurve other = BindMaterialPath("material._Color.b");
    {
        RecordingIllumination illumination;
        // 65534 is 0xFFFE, one above the last index that counts as a real-time lightmap.
        renderer->SetLightmapIndex(1, 65534);
        materialBinding.WriteFloat(curves[2], 0.5f);
        EXPECT_TRUE(illumination.updates.empty()) << "not in a real-time lightmap";
        EXPECT_FLOAT_EQ(0.5f, materialBinding.ReadFloat(curves[2])) << "the override is written all the same";

        renderer->SetLightmapIndex(1, 3);
        // r, g and a are written before b so that the recorded colour can show their values; none
        // of them may cause an update of its own.
        materialBinding.WriteFloat(curves[0], 0.25f);
        materialBinding.WriteFloat(curves[1], 0.125f);
        materialBinding.WriteFloat(curves[3], 1.0f);
        materialBinding.WriteFloat(other, 0.75f);
        EXPECT_TRUE(illumination.updates.empty()) << "r, g, a and other colours";
        materialBinding.WriteFloat(curves[2], 0.625f);
        materialBinding.WriteFloat(curves[2], 0.375f);
        ASSERT_EQ(2u, illumination.updates.size()) << "once per write of b";
        EXPECT_EQ(renderer, illumination.updates[1].renderer);
        // The second update is checked: b has its newest value, 0.375, and the other three keep
        // what earlier writes left in the override.
        EXPECT_EQ((std::array<float, 4>{0.25f, 0.125f, 0.375f, 1.0f}), illumination.updates[1].color);
    }
    // Without global illumination the write is only the override.
    materialBinding.WriteFloat(curves[2], 0.0f);
    EXPECT_EQ(0.0f, materialBinding.ReadFloat(curves[2]));
}

// The three bindings reach the animation module once, for the renderer class; "m_ReceiveShadows" is the
// generic one's only property, a boolean whose writes count as set beyond ±0.001.
TEST_F(RendererBindingTest, RegistrationHandsOverThreeBindingsAndReceiveShadowsFollowsItsThreshold)
{
    // Bindings registered earlier would make the calls below return at once and hand the recorder
    // nothing.
    UnregisterRendererAnimationBindings();
    {
        RecordingAnimationModule animation;
        RegisterRendererAnimationBindings();
        // The repeated call must add nothing; a second set would make the count below six.
        RegisterRendererAnimationBindings();
        ASSERT_EQ(3u, animation.registrations.size());
        // 25 is the persistent type id of the renderer class, under which all three are
        // registered.
        for (const auto& registration : animation.registrations)
            EXPECT_EQ(25, registration.classID);
        EXPECT_NE(nullptr, dynamic_cast<RendererAnimationBinding*>(animation.Find(25, 21)));
        EXPECT_NE(nullptr, dynamic_cast<RendererMaterialAnimationBinding*>(animation.Find(25, 22)));
        IAnimationBinding* properties = animation.Find(25, 26);
        ASSERT_NE(nullptr, properties);

        GenericBinding generic;
        // The property is a boolean, so a reference curve is refused even though the name is
        // right.
        EXPECT_FALSE(properties->MatchAttribute("m_ReceiveShadows", true, generic));
        EXPECT_FALSE(properties->MatchAttribute("m_CastShadows", false, generic));
        ASSERT_TRUE(properties->MatchAttribute("m_ReceiveShadows", false, generic));
        BoundCurve curve;
        curve.targetObject = renderer;
        // 100001 is the value type for booleans, unlike the 100002 of the material floats.
        EXPECT_EQ(100001, properties->BindCurve(renderer, generic, curve.customBindIndex));
        // The expected results alternate, so from the second row on a write that did nothing would
        // show up as the previous value. The small and large magnitudes appear with both signs.
        const struct
        {
            float value;
            bool receives;
        } writes[] = {{-1.0f, true}, {0.0005f, false}, {0.002f, true}, {-0.0005f, false}, {-0.002f, true}};
        for (const auto& write : writes)
        {
            properties->WriteFloat(curve, write.value);
            EXPECT_EQ(write.receives, renderer->GetReceiveShadows()) << write.value;
            EXPECT_EQ(write.receives ? 1.0f : 0.0f, properties->ReadFloat(curve)) << write.value;
        }
    }
    // Clears the pointers as well as freeing the objects; otherwise the registration with the
    // later module would be skipped.
    UnregisterRendererAnimationBindings();
    // Without an animation module nothing is made, so a module that comes later gets all three.
    ASSERT_EQ(nullptr, GetIAnimation());
    // With no module this call must leave the pointers null, or the next one would take the
    // bindings for registered and the later module would receive none.
    RegisterRendererAnimationBindings();
    RecordingAnimationModule later;
    RegisterRendererAnimationBindings();
    EXPECT_EQ(3u, later.registrations.size());
    // Leaves nothing registered, so a test that runs afterwards does not meet bindings handed to a
    // recorder that is gone.
    UnregisterRendererAnimationBindings();
}
} // namespace
