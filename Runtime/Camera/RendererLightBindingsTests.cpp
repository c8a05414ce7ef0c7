// The renderer and light natives read and written as scripts reach them, against the engine objects' state.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace rendlightbindtests
{
// The managed class behind most wrappers in these tests. It adds one pointer field to the
// runtime's base object, since the tests only hand wrappers to natives and compare them.
class RLObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RLObject)
public:
    void* cachedPtr = nullptr;
};
class RLMaterial : public RLObject
{
    SCRIPTRT_MANAGED_CLASS(RLMaterial)
};
} // namespace rendlightbindtests

using rendlightbindtests::RLMaterial;
using rendlightbindtests::RLObject;

// Registers the class as VantoEngine.Object in an assembly whose name must match the one SetUp
// opens. The using declarations above let the macro name the class at global scope.
SCRIPTRT_CLASS(RLObject, "RendererLightBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &RLObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(RLMaterial, "RendererLightBindingsTests.dll", "VantoEngine", "Material", RLObject) {}

namespace
{
using scriptingtests::Raised;

// Looks a native up by its full managed name and casts it to the given signature. Nothing checks
// the cast, so the signature must match the native's own parameters and return type exactly. It
// relies on the registration done in SetUp.
template <class Signature> Signature* RLNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class RendererLightBindingsTest : public CameraTestBase
{
protected:
    // Brings the scripting side up on top of the camera fixture: runtime, assembly, then the
    // managed class for each native type that gets wrapped, and last the natives that RLNative
    // looks up.
    void SetUp() override
    {
        CameraTestBase::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("RendererLightBindingsTests.dll");
        // A fatal failure here keeps the test body from running, while TearDown still runs.
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, RLObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Material, RLMaterial::StaticClass());
        // One plain class is enough for these types. Tests that wrap other types, such as Mesh or
        // GUITexture, register them before their first Wrap.
        for (const TypeRecord* type : {&TypeOf::Renderer, &TypeOf::MeshRenderer, &TypeOf::Light})
            SetScriptingClassForNativeType(*type, RLObject::StaticClass());
        RegisterAllInternalCalls();
    }
    // Game objects go first, so renderers and filters are gone before the materials and meshes
    // they name. The base fixture and the scripting assemblies follow. An object listed in either
    // vector must not be destroyed by the test itself, or it would be freed twice.
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        CameraTestBase::TearDown();
        ClearLoadedScriptingAssemblies();
    }

    // Sets the count before filling the slots, so an index is in range when its material is
    // stored. A count of 0 leaves a renderer with no materials.
    Renderer& MakeRenderer(int materialCount)
    {
        GameObject& gameObject = MakeGameObject("drawn", {"Transform", "MeshFilter", "MeshRenderer"});
        auto& renderer = *static_cast<Renderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer.SetMaterialCount(materialCount);
        for (int i = 0; i < materialCount; ++i)
            renderer.SetMaterial(MakeMaterial().GetInstanceID(), i);
        return renderer;
    }
    GameObject& MakeGameObject(const char* name, std::initializer_list<const char*> components)
    {
        GameObject& gameObject = CreateGameObject(name, components);
        m_GameObjects.push_back(&gameObject);
        return gameObject;
    }
    Material& MakeMaterial()
    {
        Material* material = Material::NewRuntimeMaterial();
        m_Objects.push_back(material);
        return *material;
    }
    // Gives the same wrapper for the same object on repeated calls, which the tests rely on when
    // they compare a getter's result with Wrap.
    static ScriptingObject* Wrap(Object& object) { return GetOrCreateScriptingWrapper(&object); }

    // Loose objects such as materials, meshes and textures, destroyed by TearDown after the game
    // objects.
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};
} // namespace

// Runs both setters over renderers with different material counts. Slot 0 takes the new material,
// and the count changes only when it was 0, where it becomes 1.
TEST_F(RendererLightBindingsTest, SharedMaterialSettersReplaceTheFirstSlotAndKeepTheCount)
{
    auto* setShared = RLNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.Renderer::set_sharedMaterial");
    auto* setMaterial = RLNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.Renderer::set_material");
    auto* getShared = RLNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.Renderer::get_sharedMaterial");
    struct Case
    {
        int count;
        bool viaMaterial;
        int expectedCount;
    };
    const Case cases[] = {{3, false, 3}, {0, false, 1}, {2, true, 2}, {0, true, 1}};
    for (const Case& c : cases)
    {
        Renderer& renderer = MakeRenderer(c.count);
        ScriptingObject* self = Wrap(renderer);
        // Taken before the setter runs, to show later that slot 1 was left alone. With fewer than
        // two materials there is no such slot, and 0 is just a filler that is not compared.
        const int32_t second = c.count > 1 ? renderer.GetMaterial(1) : 0;
        if (c.count == 0)
        {
            EXPECT_EQ(nullptr, getShared(self)) << "no materials: null";
        }
        Material& replacement = MakeMaterial();
        (c.viaMaterial ? setMaterial : setShared)(self, Wrap(replacement));
        EXPECT_EQ(c.expectedCount, renderer.GetMaterialCount()) << c.count;
        // The slot holds the identifier of the very material passed in, so set_material stores it
        // without making an instance of its own.
        EXPECT_EQ(replacement.GetInstanceID(), renderer.GetMaterial(0));
        if (c.count > 1)
        {
            EXPECT_EQ(second, renderer.GetMaterial(1)) << "the other slots are kept";
        }
        EXPECT_EQ(Wrap(replacement), getShared(self));
        setShared(self, nullptr);
        EXPECT_EQ(0, renderer.GetMaterial(0)) << "null clears the slot";
    }
}

// Assigns a whole array of materials: a null array raises an exception, while null elements are
// accepted and become empty slots.
TEST_F(RendererLightBindingsTest, SharedMaterialsArraysAndTheirNullChecks)
{
    Renderer& renderer = MakeRenderer(1);
    ScriptingObject* self = Wrap(renderer);
    auto* setShared = RLNative<void(ScriptingObject*, ScriptingArray*)>("VantoEngine.Renderer::set_sharedMaterials");
    EXPECT_EQ("System.NullReferenceException: material array is null", Raised([&] { setShared(self, nullptr); }));
    Material& first = MakeMaterial();
    // The elements are object references, hence the size of a pointer. Three elements on a
    // renderer with one material show that the array's length sets the new count.
    ScriptingArray* array = CreateScriptingArray(RLMaterial::StaticClass(), sizeof(void*), 3);
    // Only the first element is filled, so the other two stay null.
    GetScriptingArrayStart<ScriptingObject*>(array)[0] = Wrap(first);
    setShared(self, array);
    // A wrong count ends the test before slots that may not exist are read.
    ASSERT_EQ(3, renderer.GetMaterialCount());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterial(0));
    EXPECT_EQ(0, renderer.GetMaterial(1)) << "null elements store no material";
}

// Sets values through the natives and checks the narrower form in which the renderer keeps them.
TEST_F(RendererLightBindingsTest, FlagsAndSortingAreStoredAsTheRendererKeepsThem)
{
    Renderer& renderer = MakeRenderer(1);
    ScriptingObject* self = Wrap(renderer);
    ASSERT_NE(nullptr, self);
    auto* setOrder = RLNative<void(ScriptingObject*, int32_t)>("VantoEngine.Renderer::set_sortingOrder");
    auto* getOrder = RLNative<int32_t(ScriptingObject*)>("VantoEngine.Renderer::get_sortingOrder");
    // The order is kept in 16 signed bits, so larger values wrap: 70000 - 65536 = 4464, and 32768
    // becomes -32768.
    const std::pair<int32_t, int32_t> orders[] = {{5, 5}, {-3, -3}, {70000, 4464}, {32768, -32768}};
    for (const auto& [given, stored] : orders)
    {
        setOrder(self, given);
        EXPECT_EQ(stored, getOrder(self)) << given;
    }
    auto* setMode = RLNative<void(ScriptingObject*, int32_t)>("VantoEngine.Renderer::set_shadowCastingMode");
    // 6 is binary 110, and its low two bits, 10, give 2.
    const std::pair<int32_t, int> modes[] = {{0, 0}, {2, 2}, {3, 3}, {6, 2}};
    for (const auto& [given, stored] : modes)
    {
        setMode(self, given);
        EXPECT_EQ(stored, renderer.GetCastShadows()) << "the mode's low two bits: " << given;
    }
    auto* setEnabled = RLNative<void(ScriptingObject*, bool)>("VantoEngine.Renderer::set_enabled");
    setEnabled(self, false);
    EXPECT_FALSE(RLNative<bool(ScriptingObject*)>("VantoEngine.Renderer::get_enabled")(self));
    EXPECT_FALSE(renderer.GetEnabled());
}

// The three light properties treat bad input differently: an invalid shadow mode raises an
// exception, an intensity outside its range is clamped, and the colour is stored as given.
TEST_F(RendererLightBindingsTest, LightShadowsIntensityAndColour)
{
    GameObject& gameObject = MakeGameObject("light", {"Transform", "Light"});
    Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
    ScriptingObject* self = Wrap(light);
    auto* setShadows = RLNative<void(ScriptingObject*, int32_t)>("VantoEngine.Light::set_shadows");
    for (const int32_t valid : {0, 1, 2})
    {
        setShadows(self, valid);
        EXPECT_EQ(valid, light.GetShadows());
    }
    // The values just outside 0 to 2 on both sides. The loop before ended on 2, so the light must
    // still hold 2 after both are refused.
    for (const int32_t invalid : {3, -1})
        EXPECT_EQ("System.ArgumentException: Invalid value for shadows", Raised([&] { setShadows(self, invalid); }))
            << invalid;
    EXPECT_EQ(2, light.GetShadows()) << "a refused value changes nothing";

    auto* setIntensity = RLNative<void(ScriptingObject*, float)>("VantoEngine.Light::set_intensity");
    auto* getIntensity = RLNative<float(ScriptingObject*)>("VantoEngine.Light::get_intensity");
    // The intensity given and the one kept: 10 is lowered to 8 and -1 is raised to 0.
    const std::pair<float, float> intensities[] = {{0.5f, 0.5f}, {10.0f, 8.0f}, {-1.0f, 0.0f}};
    for (const auto& [given, stored] : intensities)
    {
        setIntensity(self, given);
        EXPECT_EQ(stored, getIntensity(self)) << given;
    }
    const ColorRGBAf colour(0.25f, 0.5f, 0.75f, 1.0f);
    // Colours cross this boundary by pointer in both directions: the setter reads the caller's
    // value, and the getter fills the caller's variable.
    RLNative<void(ScriptingObject*, const ColorRGBAf*)>("VantoEngine.Light::INTERNAL_set_color")(self, &colour);
    ColorRGBAf read;
    RLNative<void(ScriptingObject*, ColorRGBAf*)>("VantoEngine.Light::INTERNAL_get_color")(self, &read);
    EXPECT_EQ(colour, read);
}

// MeshFilter's shared mesh and mesh setters store the argument's identifier (0 for null or destroyed) as the
// filter's mesh, which its renderer takes; the getter answers the wrapper of what the filter names.
TEST_F(RendererLightBindingsTest, MeshFilterSettersNameTheMeshTheRendererDraws)
{
    // Both classes have to be registered before the first Wrap of a mesh or a filter below.
    SetScriptingClassForNativeType(TypeOf::Mesh, RLObject::StaticClass());
    SetScriptingClassForNativeType(TypeOf::MeshFilter, RLObject::StaticClass());
    GameObject& gameObject = MakeGameObject("filtered", {"Transform", "MeshFilter", "MeshRenderer"});
    auto& filter = *static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter));
    auto& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    m_Objects.push_back(mesh);
    // Not added to m_Objects, since the test destroys it itself. Its wrapper is made while the
    // mesh is alive and outlives it, which gives a managed reference to a destroyed object.
    auto* gone = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    ScriptingObject* goneWrapper = Wrap(*gone);
    DestroyAndFreeObject(gone);
    ScriptingObject* self = Wrap(filter);
    auto* getShared = RLNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.MeshFilter::get_sharedMesh");
    EXPECT_EQ(nullptr, getShared(self));
    const struct
    {
        const char* setter;
        ScriptingObject* argument;
        int32_t stored;
    } cases[] = {
        {"VantoEngine.MeshFilter::set_sharedMesh", Wrap(*mesh), mesh->GetInstanceID()},
        {"VantoEngine.MeshFilter::set_sharedMesh", nullptr, 0},
        {"VantoEngine.MeshFilter::set_mesh", Wrap(*mesh), mesh->GetInstanceID()},
        {"VantoEngine.MeshFilter::set_mesh", goneWrapper, 0},
        {"VantoEngine.MeshFilter::set_mesh", nullptr, 0},
    };
    for (const auto& c : cases)
    {
        // Starts from the live mesh, so a stored 0 afterwards shows that the second call cleared
        // it and is not left over from the case before.
        RLNative<void(ScriptingObject*, ScriptingObject*)>(c.setter)(self, Wrap(*mesh));
        RLNative<void(ScriptingObject*, ScriptingObject*)>(c.setter)(self, c.argument);
        EXPECT_EQ(c.stored, filter.GetSharedMeshID()) << c.setter << " " << c.stored;
        // The renderer sits on the same game object and was given no mesh directly, so its
        // identifier can only have come through the filter.
        EXPECT_EQ(c.stored, renderer.GetSharedMeshID()) << c.setter << " " << c.stored;
        EXPECT_EQ(c.stored != 0 ? Wrap(*mesh) : nullptr, getShared(self)) << c.setter;
    }
}

// The quality natives read and write the current level of the quality settings in the manager table; without
// settings the counts read 0 and a write is dropped.
TEST_F(RendererLightBindingsTest, QualityNativesFollowTheCurrentLevel)
{
    auto* getPixelLights = RLNative<int32_t()>("VantoEngine.QualitySettings::get_pixelLightCount");
    auto* setPixelLights = RLNative<void(int32_t)>("VantoEngine.QualitySettings::set_pixelLightCount");
    auto* getVSync = RLNative<int32_t()>("VantoEngine.QualitySettings::get_vSyncCount");
    Object* previous = GetManagerByIndex(ManagerContext::kQualitySettings);
    // A local object placed in the manager table, so the entry must be replaced before the test
    // returns. That happens twice: with null for the checks without settings, then with the
    // previous manager.
    QualitySettings quality(kMemTest);
    quality.Reset();
    SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
    // Writes 7, 10 and 12 to levels 0, 3 and 5. The values differ, so going back to level 0 and
    // reading 7 shows that the later writes did not touch it.
    for (const int32_t level : {0, 3, 5})
    {
        quality.SetCurrentIndex(level);
        EXPECT_EQ(quality.GetCurrent().pixelLightCount, getPixelLights()) << level;
        EXPECT_EQ(quality.GetCurrent().vSyncCount, getVSync()) << level;
        setPixelLights(7 + level);
        EXPECT_EQ(7 + level, quality.GetCurrent().pixelLightCount) << level;
    }
    quality.SetCurrentIndex(0);
    EXPECT_EQ(7, getPixelLights()) << "each level keeps its own count";
    setPixelLights(-2);
    EXPECT_EQ(-2, quality.GetCurrent().pixelLightCount) << "stored unchecked";
    SetManagerByIndex(ManagerContext::kQualitySettings, nullptr);
    EXPECT_EQ(0, getPixelLights());
    EXPECT_EQ(0, getVSync());
    // With no settings there is nowhere to store the value, so the call only has to return.
    setPixelLights(4);
    SetManagerByIndex(ManagerContext::kQualitySettings, previous);
    // Runs after the previous manager is back; the answer follows the colour space set by the
    // scope, 0 and then 1.
    for (const int32_t colorSpace : {0, 1})
    {
        ScopedLightColorSpace space(colorSpace);
        EXPECT_EQ(colorSpace, RLNative<int32_t()>("VantoEngine.QualitySettings::get_activeColorSpace")());
    }
}

// GUITexture's natives copy its colour, texture and pixel inset in and out; GUIElement's hit test takes the whole
// screen (800 x 600) without a camera. An element at (0.25, 0.5) scaled by half covers x 0..400, y 150..450.
TEST_F(RendererLightBindingsTest, GUITextureNativesAndTheHitTestFollowTheElement)
{
    // Registered here because the fixture covers neither type, and both are wrapped below.
    for (const TypeRecord* type : {&TypeOf::GUITexture, &TypeOf::Texture2D})
        SetScriptingClassForNativeType(*type, RLObject::StaticClass());
    GameObject& gameObject = MakeGameObject("gui", {"Transform", "GUITexture"});
    auto& element = *static_cast<GUITexture*>(gameObject.QueryComponentByType(&TypeOf::GUITexture));
    ScriptingObject* self = Wrap(element);
    const ColorRGBAf colour(0.1f, 0.2f, 0.3f, 0.4f);
    RLNative<void(ScriptingObject*, const ColorRGBAf*)>("VantoEngine.GUITexture::INTERNAL_set_color")(self, &colour);
    EXPECT_EQ(colour, element.GetColor());
    ColorRGBAf read;
    RLNative<void(ScriptingObject*, ColorRGBAf*)>("VantoEngine.GUITexture::INTERNAL_get_color")(self, &read);
    EXPECT_EQ(colour, read);

    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    m_Objects.push_back(texture);
    auto* setTexture = RLNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.GUITexture::set_texture");
    auto* getTexture = RLNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.GUITexture::get_texture");
    // The element starts without a texture, and the getter answers null for that.
    EXPECT_EQ(nullptr, getTexture(self));
    setTexture(self, Wrap(*texture));
    EXPECT_EQ(texture, element.GetTexture());
    EXPECT_EQ(Wrap(*texture), getTexture(self));
    setTexture(self, nullptr);
    EXPECT_EQ(nullptr, element.GetTexture());

    Transform& transform = *gameObject.QueryTransform();
    // Position and scale are fractions of the screen, and the element is centred on its position:
    // x centre 0.25 * 800 = 200 with width 0.5 * 800 = 400, y centre 0.5 * 600 = 300 with height
    // 300.
    transform.SetPosition(Vector3f(0.25f, 0.5f, 0.0f));
    transform.SetLocalScale(Vector3f(0.5f, 0.5f, 1.0f));
    auto* hitTest = RLNative<bool(ScriptingObject*, const Vector3f*, ScriptingObject*)>(
        "VantoEngine.GUIElement::INTERNAL_CALL_HitTest");
    // The upper edges are exclusive: 399 and 449 hit, 400 and 450 miss. 149 misses just below the
    // lower edge at 150.
    const std::pair<Vector3f, bool> points[] = {{{10, 200, 0}, true},
                                                {{399, 449, 0}, true},
                                                {{400, 200, 0}, false},
                                                {{10, 149, 0}, false},
                                                {{10, 450, 0}, false}};
    for (const auto& [point, hit] : points)
        EXPECT_EQ(hit, hitTest(self, &point, nullptr)) << point.x << "," << point.y;

    // A pixel inset moves the rectangle by its offset and grows it by its size.
    const Rectf inset(-10.0f, 0.0f, 20.0f, 0.0f);
    // Moving the left edge by -10 and adding 20 to the width turns x 0..400 into -10..410. The
    // height is unchanged.
    RLNative<void(ScriptingObject*, const Rectf*)>("VantoEngine.GUITexture::INTERNAL_set_pixelInset")(self, &inset);
    Rectf readInset;
    RLNative<void(ScriptingObject*, Rectf*)>("VantoEngine.GUITexture::INTERNAL_get_pixelInset")(self, &readInset);
    EXPECT_EQ(inset, readInset);
    // -5 and 405 both lie outside the plain 0..400, so they hit only if the inset counts at both
    // ends. y = 200 stays well inside.
    const Vector3f left(-5, 200, 0);
    const Vector3f right(405, 200, 0);
    EXPECT_TRUE(hitTest(self, &left, nullptr));
    EXPECT_TRUE(hitTest(self, &right, nullptr));
}
