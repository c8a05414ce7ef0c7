/*
 * Calls the script natives of VantoEngine.GL and VantoEngine.Graphics by their registered names,
 * as managed code reaches them, and checks what they draw, return or refuse. The fixture first
 * builds a small managed world from the two classes declared here, so that raised exceptions and
 * material wrappers have managed classes to use. Drawing runs on a 64 x 64 GLES device whose
 * pixels are read back, while the projection arithmetic needs only a null device. Both are swapped
 * in as the current device before a native is called, because the natives fetch the device
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace glbindtests
{
// Registered below as VantoEngine.VantoException, the class name that the text of a refused
// GL.Begin starts with.
class GLBindingsException : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(GLBindingsException)
};
class GLBindingsObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GLBindingsObject)
public:
    void* cachedPtr = nullptr;
};
} // namespace glbindtests

using glbindtests::GLBindingsException;
using glbindtests::GLBindingsObject;

SCRIPTRT_CLASS(GLBindingsException, "GLBindingsTests.dll", "VantoEngine", "VantoException", ::scriptrt::Exception) {}
SCRIPTRT_CLASS(GLBindingsObject, "GLBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // The managed name of the field is m_CachedPtr whatever the C++ member is called, so the
    // string has to stay when the member is renamed.
    c.AddField("m_CachedPtr", &GLBindingsObject::cachedPtr, ::scriptrt::kFieldPrivate);
}

namespace
{
// The name is the registrar's class, two colons and the table entry, such as
// VantoEngine.GL::Vertex3. The cast is unchecked: Signature must repeat the native's parameter
// list exactly, or the call has undefined behaviour.
template <class Signature> Signature* GLNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class GLBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("GLBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // Object and Material share one managed class here, which is enough for the material
        // wrapper that the blit test creates.
        SetScriptingClassForNativeType(TypeOf::Object, GLBindingsObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Material, GLBindingsObject::StaticClass());
        // GLNative resolves names only after this, so it belongs in the set-up and not in the
        // single tests.
        RegisterAllInternalCalls();
    }
    void TearDown() override { ClearLoadedScriptingAssemblies(); }
};

constexpr uint32_t kGLClearColour = 0xFF402010u; // RGBA bytes (16, 32, 64, 255), little end first

// The floats are whole 255ths, so an eight-bit target stores them as 16, 32 and 64 and the
// read-back can be compared for equality with kGLClearColour.
ColorRGBAf GLClearColour()
{
    return ColorRGBAf(16 / 255.0f, 32 / 255.0f, 64 / 255.0f, 1.0f);
}
} // namespace

TEST_F(GLBindingsTest, BeginRefusesEveryModeButLinesTrianglesStripsAndQuads)
{
    auto* begin = GLNative<void(int32_t)>("VantoEngine.GL::BeginInternal");
    ASSERT_NE(nullptr, begin);
    // These are the neighbours of the accepted modes 1, 4, 5 and 7. No device is installed, as the
    // native looks for one only after it has found the mode in its table.
    for (const int32_t mode : {-1, 0, 2, 3, 6, 8})
        EXPECT_EQ("VantoEngine.VantoException: Invalid mode for GL.Begin", scriptingtests::Raised([&] { begin(mode); }))
            << mode;
}

TEST_F(GLBindingsTest, GraphicsAnswersTheLargestInstancedDraw)
{
    EXPECT_EQ(1023, GLNative<int32_t()>("VantoEngine.Graphics::Internal_GetMaxDrawMeshInstanceCount")());
}

// On a 64 x 64 target: an unlit red pass, GL.LoadOrtho, and a quad over 0.25..0.75 in both axes through the GL
// natives covers exactly pixels 16..47; GL.Clear with depth only leaves the colour, with colour replaces it.
TEST_F(GLBindingsTest, AnImmediateQuadCoversExactlyItsPixelsAndClearsFollowTheirFlags)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    // From here on the natives draw on the test device. The block below ends before Restore, so
    // the built-in textures and the pass context go away while this device is still the current
    // one.
    swap.Install(gfx);
    {
        auto builtins = std::make_unique<BuiltinTextures>();
        builtins->Create();
        std::string error;
        Shader* shader = LoadAuthoredShader("Unlit", error);
        ASSERT_NE(nullptr, shader) << error;
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        gfx.SetViewport(RectInt{0, 0, 64, 64});

        // The depth flag comes first and the colour flag second, so (true, false) must leave the
        // colour alone.
        auto* clear =
            GLNative<void(bool, bool, const ColorRGBAf*, float)>("VantoEngine.GL::INTERNAL_CALL_Internal_Clear");
        const ColorRGBAf background = GLClearColour();
        clear(true, true, &background, 1.0f);
        // Green differs from the background, so a clear that wrongly touched the colour would show
        // in the pixel read below.
        const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
        clear(true, false, &green, 1.0f);  // flags 6: depth and stencil only
        clear(false, false, &green, 1.0f); // flags 0: nothing
        EXPECT_EQ(kGLClearColour, device.ReadPixel(5, 5)) << std::hex << device.ReadPixel(5, 5);

        // Saves the matrices that LoadOrtho replaces. The matching pop leaves the stacks as they
        // were, which the depth count further down relies on.
        GLNative<void()>("VantoEngine.GL::PushMatrix")();
        GLNative<void()>("VantoEngine.GL::LoadOrtho")();
        ShaderPassContext context;
        ASSERT_NE(nullptr, material->SetPass(0, context));
        auto* vertex = GLNative<void(float, float, float)>("VantoEngine.GL::Vertex3");
        auto* texCoord = GLNative<void(float, float)>("VantoEngine.GL::TexCoord2");
        // Mode 7 is quads, so the four corners make one primitive. Begin also resets the world
        // matrix to identity, and the corners are therefore plain positions in the unit square of
        // LoadOrtho.
        GLNative<void(int32_t)>("VantoEngine.GL::BeginInternal")(7);
        const float corners[4][2] = {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}};
        for (const auto& corner : corners)
        {
            // The coordinate is set before its vertex, since immediate mode gives a vertex the
            // values current at that moment.
            texCoord(corner[0], corner[1]);
            // A z of -1 lies within the -1 to 100 depth range that LoadOrtho asks for.
            vertex(corner[0], corner[1], -1.0f);
        }
        GLNative<void()>("VantoEngine.GL::End")();
        GLNative<void()>("VantoEngine.GL::PopMatrix")();

        // Both loops stop at eight wrong pixels, so a quad that is missing altogether does not
        // report a thousand failures.
        int wrong = 0;
        for (int y = 0; y < 64 && wrong < 8; ++y)
            for (int x = 0; x < 64 && wrong < 8; ++x)
            {
                // The edges fall at 0.25 * 64 = 16 and 0.75 * 64 = 48. Pixel centres decide
                // coverage: 47.5 is inside and 48.5 is outside, so column 47 is the last one
                // drawn.
                const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
                // Opaque red in the same byte order as the clear colour: the lowest byte is red
                // and the highest is alpha.
                const uint32_t expected = inside ? 0xFF0000FFu : kGLClearColour;
                if (device.ReadPixel(x, y) == expected)
                    continue;
                ++wrong;
                ADD_FAILURE() << x << "," << y << ": " << std::hex << device.ReadPixel(x, y) << " instead of "
                              << expected;
            }

        clear(false, true, &green, 1.0f); // flags 1: colour
        // Pixel (30, 30) was red from the quad, so green here shows that the colour was replaced.
        EXPECT_EQ(0xFF00FF00u, device.ReadPixel(30, 30));

        // Sixteen pushes in a row: each stack holds fifteen beside its identity, so the sixteenth is refused by all
        // three (world, view, projection); so is the pop past the first.
        LogCapture log;
        for (int i = 0; i < 15; ++i)
            GLNative<void()>("VantoEngine.GL::PushMatrix")();
        EXPECT_EQ(0u, log.Count());
        GLNative<void()>("VantoEngine.GL::PushMatrix")();
        EXPECT_EQ(3u, log.CountOf("Matrix stack full depth reached"));
        // Fifteen pops are enough for sixteen pushes, because the refused one stored nothing. One
        // more would find only the identity.
        for (int i = 0; i < 15; ++i)
            GLNative<void()>("VantoEngine.GL::PopMatrix")();
        EXPECT_EQ(0u, log.CountOf("Matrix stack empty"));
        GLNative<void()>("VantoEngine.GL::PopMatrix")();
        EXPECT_EQ(3u, log.CountOf("Matrix stack empty"));

        // The material was created from the shader, so it is destroyed first.
        DestroyAndFreeObject(material);
        DestroyAndFreeObject(shader);
    }
    swap.Restore();
}

// No device is set up: each of these refusals is raised before a pass context is chosen or a
// texture argument is converted.
TEST_F(GLBindingsTest, BlitsRefuseAMissingMaterialOrOffsets)
{
    auto* blitMaterial = GLNative<void(ScriptingObject*, ScriptingObject*, ScriptingObject*, int32_t, bool)>(
        "VantoEngine.Graphics::Internal_BlitMaterial");
    auto* blitMultiTap = GLNative<void(ScriptingObject*, ScriptingObject*, ScriptingObject*, ScriptingArray*)>(
        "VantoEngine.Graphics::Internal_BlitMultiTap");
    ASSERT_NE(nullptr, blitMaterial);
    ASSERT_NE(nullptr, blitMultiTap);
    EXPECT_EQ("System.ArgumentException: material is null",
              scriptingtests::Raised([&] { blitMaterial(nullptr, nullptr, nullptr, 0, true); }));
    EXPECT_EQ("System.ArgumentException: material is null",
              scriptingtests::Raised([&] { blitMultiTap(nullptr, nullptr, nullptr, nullptr); }));
    Material* material = Material::NewRuntimeMaterial();
    // A live material passes the first check, so the call gets as far as the missing offsets.
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(material);
    EXPECT_EQ("System.ArgumentException: offsets is null",
              scriptingtests::Raised([&] { blitMultiTap(nullptr, nullptr, wrapper, nullptr); }));
    // The managed wrapper outlives the native material. Passing it again shows that the argument
    // conversion then gives null, the same as for no material.
    DestroyAndFreeObject(material);
    EXPECT_EQ("System.ArgumentException: material is null",
              scriptingtests::Raised([&] { blitMaterial(nullptr, nullptr, wrapper, 0, true); }))
        << "a destroyed material is none";
}

// The projection a script hands to its own shaders: unchanged on a device with the -1..1 depth range; elsewhere the
// depth row becomes 0.5 (or -0.5 when reversed) times itself plus half the w row, and a render into a texture also
// flips the y row. The argument is not touched.
TEST_F(GLBindingsTest, GPUProjectionsFollowTheDeviceDepthRangeAndTextureFlip)
{
    NullGfxDevice device;
    ScopedGfxDeviceTestSwap swap(device);
    auto* convert =
        GLNative<void(const Matrix4x4f*, bool, Matrix4x4f*)>("VantoEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix");
    ASSERT_NE(nullptr, convert);
    Matrix4x4f projection;
    // Sixteen different values make a swapped row or column visible. They are small whole numbers,
    // so halving and adding them is exact in floats and the results can be compared with
    // EXPECT_EQ.
    for (int i = 0; i < 16; ++i)
        projection.m_Data[i] = static_cast<float>(i + 1);
    // The first two cases show that neither a texture target nor a reversed buffer changes
    // anything with the -1..1 range; the other four combine reversal and texture flip without it.
    const struct
    {
        bool openGLDepth;
        bool reversed;
        bool intoTexture;
        float yScale;
        float zScale; // 0: the depth row is kept
    } cases[] = {{true, false, true, 1.0f, 0.0f},   {true, true, false, 1.0f, 0.0f},
                 {false, false, false, 1.0f, 0.5f}, {false, false, true, -1.0f, 0.5f},
                 {false, true, false, 1.0f, -0.5f}, {false, true, true, -1.0f, -0.5f}};
    for (const auto& c : cases)
    {
        // The native reads the capabilities on each call, so changing them between cases is enough
        // and the device stays the same.
        GetGraphicsCaps().usesOpenGLDepthRange = c.openGLDepth;
        GetGraphicsCaps().usesReversedZBuffer = c.reversed;
        const Matrix4x4f before = projection;
        Matrix4x4f out;
        convert(&projection, c.intoTexture, &out);
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_EQ(projection.Get(0, column), out.Get(0, column));
            EXPECT_EQ(c.yScale * projection.Get(1, column), out.Get(1, column)) << column;
            // Zero can mark an unchanged row because real scales are 0.5 or -0.5. With w = 1, a
            // depth of -1 becomes 0.5 * -1 + 0.5 = 0, or -0.5 * -1 + 0.5 = 1 when reversed.
            const float z = c.zScale == 0.0f ? projection.Get(2, column)
                                             : c.zScale * projection.Get(2, column) + 0.5f * projection.Get(3, column);
            EXPECT_EQ(z, out.Get(2, column)) << c.openGLDepth << c.reversed << c.intoTexture << " column " << column;
            EXPECT_EQ(projection.Get(3, column), out.Get(3, column));
        }
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(before.m_Data[i], projection.m_Data[i]);
    }
}
