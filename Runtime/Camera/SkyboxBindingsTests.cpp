#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

namespace skyboxbindtests
{
// Root of the managed classes below. It holds the one field they share, so a wrapper of a camera,
// skybox or material keeps its native pointer in the same place.
class ManagedSkyObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSkyObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedSkyCamera : public ManagedSkyObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSkyCamera)
};
class ManagedSkybox : public ManagedSkyObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSkybox)
};
class ManagedSkyMaterial : public ManagedSkyObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSkyMaterial)
};
} // namespace skyboxbindtests

using skyboxbindtests::ManagedSkybox;
using skyboxbindtests::ManagedSkyCamera;
using skyboxbindtests::ManagedSkyMaterial;
using skyboxbindtests::ManagedSkyObject;

SCRIPTRT_CLASS(ManagedSkyObject, "SkyboxBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // The field is registered under the name m_CachedPtr although the C++ member is called
    // cachedPtr; the string is what a lookup by name sees.
    c.AddField("m_CachedPtr", &ManagedSkyObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedSkyCamera, "SkyboxBindingsTests.dll", "VantoEngine", "Camera", ManagedSkyObject) {}
SCRIPTRT_CLASS(ManagedSkybox, "SkyboxBindingsTests.dll", "VantoEngine", "Skybox", ManagedSkyObject) {}
SCRIPTRT_CLASS(ManagedSkyMaterial, "SkyboxBindingsTests.dll", "VantoEngine", "Material", ManagedSkyObject) {}

namespace
{
using scriptingtests::Raised;

// Signature is taken on trust: the cast checks nothing, so the template argument has to agree with
// the native's real parameters. Callers assert that the result is not null before they call it.
template <class Signature> Signature* SkyNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class SkyboxBindingsTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        // The script runtime has to be up before the assembly is opened, and the assembly loaded
        // before its classes are tied to native types.
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("SkyboxBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // A native type is paired with the managed class that its wrappers are made from. The four
        // types here are the ones the tests wrap or derive from.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedSkyObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Camera, ManagedSkyCamera::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Skybox, ManagedSkybox::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Material, ManagedSkyMaterial::StaticClass());
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        // Newest first, so that an object goes before the older ones it may refer to: a material
        // before the shader it was created from.
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyAndFreeObject(m_Objects[i]);
        CameraTestBase::TearDown();
        // Comes last, after the objects that may have wrappers of these classes are gone.
        ClearLoadedScriptingAssemblies();
    }

    // Hands the object to TearDown for destruction and returns it unchanged, so that a creation
    // can be wrapped in place.
    template <typename T> T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    Skybox& AddSkyboxTo(Camera& camera)
    {
        // The component belongs to the camera's game object and is therefore not added to
        // m_Objects.
        EngineString error;
        auto* skybox = static_cast<Skybox*>(AddComponentByClassName(camera.GetGameObject(), "Skybox", &error));
        // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function returning
        // void.
        EXPECT_NE(nullptr, skybox) << error.c_str();
        return *skybox;
    }

    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(SkyboxBindingsTest, MaterialPropertyReachesTheComponent)
{
    Camera& camera = MakeCamera("sky");
    Skybox& skybox = AddSkyboxTo(camera);
    Material* material = Keep(Material::NewRuntimeMaterial());
    ScriptingObject* self = GetOrCreateScriptingWrapper(&skybox);
    // The lookup key is namespace, class, method and parameter types in one string; the
    // registration table holds just the bare method name.
    auto* get = SkyNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.Skybox::get_material()");
    auto* set =
        SkyNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.Skybox::set_material(VantoEngine.Material)");
    ASSERT_NE(nullptr, get);
    ASSERT_NE(nullptr, set);

    // No material yet comes back as a null reference, not as an exception.
    EXPECT_EQ(nullptr, get(self));
    set(self, GetOrCreateScriptingWrapper(material));
    EXPECT_EQ(material, skybox.GetMaterial());
    // Asking twice for the wrapper of one native object gives the same managed object, so
    // comparing references works for scripts.
    EXPECT_EQ(GetOrCreateScriptingWrapper(material), get(self));
    // Something that is not a material clears it, as null does.
    set(self, GetOrCreateScriptingWrapper(&camera));
    EXPECT_EQ(nullptr, skybox.GetMaterial());
    set(self, GetOrCreateScriptingWrapper(material));
    set(self, nullptr);
    // The identifier is checked too, since GetMaterial alone also gives null for an identifier
    // that names no material.
    EXPECT_EQ(0, skybox.GetMaterialInstanceID());

    EXPECT_EQ("System.NullReferenceException: ", Raised([&] { get(nullptr); }));
    auto* clear =
        SkyNative<void(bool, ScriptingObject*)>("VantoEngine.GL::ClearWithSkybox(System.Boolean,VantoEngine.Camera)");
    ASSERT_NE(nullptr, clear);
    // The sky clear of no camera, or of something that is not one, does nothing.
    EXPECT_EQ("nothing raised", Raised([&] { clear(true, nullptr); }));
    // A material's wrapper has a valid native pointer, so it is the type check that stops this
    // call and not the null check.
    EXPECT_EQ("nothing raised", Raised([&] { clear(true, GetOrCreateScriptingWrapper(material)); }));
}

// The sky clear loads the camera's matrices and draws its sky; with the flag it first clears depth, so a sky
// behind a depth buffer of 0 shows only then.
TEST_F(SkyboxBindingsTest, ClearWithSkyboxDrawsTheCamerasSkyAfterClearingDepthWhenAsked)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    // From here on the code that asks for the current graphics device gets the test's one, until
    // Restore at the end.
    swap.Install(gfx);
    // Created after the swap, so that the built-in textures are made on the test device.
    auto builtins = std::make_unique<BuiltinTextures>();
    builtins->Create();
    // Another test or the base may already have made the global context; only one created here is
    // destroyed here.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    {
        const AuthoredShader* authored = nullptr;
        for (const AuthoredShader& candidate : GetAuthoredShaders())
            if (std::string(candidate.fileName) == "Skybox-6Sided")
                authored = &candidate;
        // Fails early when the shader list has no entry of that name, instead of reading through a
        // null pointer.
        ASSERT_NE(nullptr, authored);
        BakedShader baked;
        std::string error;
        ASSERT_TRUE(BakeShader(authored->description, authored->glsl, baked, error)) << error;
        auto* shader =
            Keep(static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault)));
        // Adapter with the Transfer method that the record reader calls; it passes the stream on
        // to the shader's own read.
        struct Reading
        {
            Shader& target;
            void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
        } reading{*shader};
        ASSERT_TRUE(ReadShaderRecord<StreamReader>(baked.object, reading));
        // The same steps as for a shader that comes from a file: read the data, finish the read,
        // then awake.
        shader->AfterDataRead();
        shader->AwakeFromLoad(0);
        Material* material = Keep(Material::CreateMaterial(shader, 0));
        auto* texture =
            Keep(static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest))));
        ASSERT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32));
        texture->SetFilterMode(0);
        const uint8_t texel[4] = {90, 160, 30, 255};
        std::memcpy(texture->GetImage()->GetBytes(), texel, 4);
        texture->Apply(false, false);
        // The pixel read below shows the front face, so the other five faces get no texture.
        material->SetTexture(FastPropertyName("_FrontTex"), texture);

        Camera& camera = MakeCamera("sky");
        camera.SetAspect(1.0f);
        Skybox& skybox = AddSkyboxTo(camera);
        skybox.SetMaterial(material);
        auto* clear = SkyNative<void(bool, ScriptingObject*)>(
            "VantoEngine.GL::ClearWithSkybox(System.Boolean,VantoEngine.Camera)");
        ASSERT_NE(nullptr, clear);
        gfx.SetViewport(RectInt{0, 0, device.Width(), device.Height()});
        for (const bool clearDepth : {false, true})
        {
            const ColorRGBAf black(0, 0, 0, 1);
            // Fills depth with 0, the nearest value, so the sky fails the depth test unless the
            // native clears depth to 1 first.
            gfx.Clear(7, &black, 0.0f, 0);
            // Identity on both, so the comparison with the camera's matrices further down can only
            // hold if the call loaded them.
            gfx.SetViewMatrix(Matrix4x4f::identity);
            gfx.SetProjectionMatrix(Matrix4x4f::identity);
            clear(clearDepth, GetOrCreateScriptingWrapper(&camera));
            // Red is in the lowest byte, as in ReadPixel: the texel 90, 160, 30 with full alpha.
            // With depth kept, the opaque black of the clear above remains.
            const uint32_t expected = clearDepth ? (90u | 160u << 8 | 30u << 16 | 0xFF000000u) : 0xFF000000u;
            EXPECT_EQ(expected, device.ReadPixel(32, 32)) << (clearDepth ? "depth cleared" : "depth kept");
            for (int i = 0; i < 16; ++i)
            {
                EXPECT_EQ(camera.GetWorldToCameraMatrix()[i], gfx.GetViewMatrix()[i]) << i;
                // The native loads the sky projection; for this camera it has to equal the
                // ordinary one.
                EXPECT_EQ(camera.GetProjectionMatrix()[i], gfx.GetProjectionMatrix()[i]) << i;
            }
        }

        // A camera with no sky of its own and none in the render settings: no matrices, no clear, no draw.
        skybox.SetEnabled(false);
        gfx.SetViewMatrix(Matrix4x4f::identity);
        gfx.SetProjectionMatrix(Matrix4x4f::identity);
        // Reset after the setup, so that the count below covers the one call that follows.
        gfx.GetFrameStats().ResetCounters();
        clear(true, GetOrCreateScriptingWrapper(&camera));
        EXPECT_EQ(0, gfx.GetFrameStats().draws.calls);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(Matrix4x4f::identity[i], gfx.GetViewMatrix()[i]) << i;
            EXPECT_EQ(Matrix4x4f::identity[i], gfx.GetProjectionMatrix()[i]) << i;
        }
        // Destroyed here and not in TearDown, because the shader and texture need the test device,
        // which is gone by then.
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyAndFreeObject(m_Objects[i]);
        // Without this TearDown would destroy the same objects a second time.
        m_Objects.clear();
    }
    // The sky's buffers, the built-in textures and the context are released while the test device
    // is still the current one; Restore follows them.
    ReleaseSkyboxBuffers();
    builtins.reset();
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
    swap.Restore();
}
