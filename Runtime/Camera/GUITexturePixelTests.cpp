/*
 * Draws GUI textures on an OpenGL ES device and checks them by reading pixels back and by counting
 * draws, vertices, primitives and log messages. The fixture installs the device, registers the GUI
 * shader under its name and makes textures, cameras and elements; its TearDown undoes this in an
 * order that lets the device go last. Each test creates the device and passes the GLES check
 * before it calls StartDevice, then draws either GUITexture components through
 * RenderCameraGUILayer or quads directly through the draw functions. Texel colours are picked so
 * that the shader returns them unchanged, which allows exact comparisons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// An authored shader baked, read and awoken on the current device.
Shader* MakeGUIAuthoredShader(const char* fileName)
{
    std::string error;
    Shader* shader = LoadAuthoredShader(fileName, error);
    // A failed load is recorded but does not stop the test, so callers have to handle null. They
    // also add the shader to m_Objects to have it destroyed.
    EXPECT_NE(nullptr, shader) << error;
    return shader;
}

uint32_t GUIPixel(int r, int g, int b)
{
    // Red sits in the lowest byte and alpha is fixed at 255: (10, 20, 30) gives 0xFF1E140A.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

// Texel channels stay at or below 127: the shader's vertex colour 128/255 × 2 then gives them back exactly.
uint32_t NineSliceTexel(int x, int y)
{
    // Every texel of the 8 × 8 texture gets a colour of its own, so a wrong sample shows which
    // texel was hit. The largest channel is 10 + 12 × 7 = 94.
    return GUIPixel(10 + 12 * x, 10 + 12 * y, 100);
}

// A 64 × 64 OpenGL ES target and screen, the GUI texture shader found by name, a camera with a GUI layer.
class GUITexturePixelTest : public CameraTestBase
{
protected:
    // The device is not started here, because a test first has to find out whether it can have
    // one.
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Screen.SetScreenSize(64, 64);
        GUILayer::InitializeClass();
    }
    void TearDown() override
    {
        // Objects go in the reverse order of their making. The identifier is looked up first,
        // since a test may have destroyed the object already; it comes from m_MadeIDs because
        // asking a destroyed object for it would read freed memory.
        for (size_t i = m_Made.size(); i-- > 0;)
            if (FindObjectInRegistry(m_MadeIDs[i]) == m_Made[i])
                DestroyGameObjectHierarchy(*m_Made[i]);
        // GetGUITextureMaterial creates the material when there is none, so it is called only with
        // a device. It has to come before CleanupClass, which forgets the pointer and would leave
        // the material unreachable.
        if (Material* material = m_HasDevice ? GetGUITextureMaterial() : nullptr)
            DestroyAndFreeObject(material);
        GUITexture::CleanupClass();
        // Textures and materials are inserted at the front of the list and shaders at its end, so
        // materials are destroyed before the shaders they use.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        CameraTestBase::TearDown();
        GUILayer::CleanupClass();
        if (m_HasDevice)
        {
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            // A global context that existed before the test belongs to someone else and stays.
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            // The built-in textures were created on the test device, so they are released before
            // the previous device is put back.
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
    }

    // False (the test skips) without an OpenGL ES context.
    bool StartDevice(GLESTestDevice& device)
    {
        m_Swap.Install(device.Device());
        // Set right after the swap, before anything below can fail, so that TearDown undoes the
        // swap even when StartDevice returns false.
        m_HasDevice = true;
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        Shader* shader = MakeGUIAuthoredShader("Internal-GUITexture");
        if (shader == nullptr || !shader->IsSupported())
            return false;
        m_Objects.push_back(shader);
        // This name has to match the one GetGUITextureMaterial looks up; the name index is rebuilt
        // after the insertion so that it includes the new entry.
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), "Hidden/Internal-GUITexture");
        m_Mapper.GetShaders().RebuildNameIndex();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        // Creates the built-in material now and proves that it uses the shader registered above,
        // not the default shader or one cached by an earlier test.
        return GetGUITextureShader() == shader;
    }

    // `instanceID` 0 takes a new identifier; another one stands for an asset loaded again under its own.
    Texture2D& MakeTexture(int width, int height, uint32_t (*texel)(int x, int y), int32_t instanceID = 0)
    {
        auto* texture =
            instanceID == 0
                ? static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)))
                : static_cast<Texture2D*>(
                      Object::Produce(&TypeOf::Texture2D, instanceID, kMemTest, kCreateObjectDefault));
        // At the front, so that it is destroyed before the shaders.
        m_Objects.insert(m_Objects.begin(), texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
        texture->SetFilterMode(0);
        uint8_t* bytes = texture->GetImage()->GetBytes();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Rows are stored from y 0 upwards without gaps: in a 2 × 2 texture texel (1, 1)
                // starts at byte 12. The copy avoids writing a 32-bit value through a byte
                // pointer.
                const uint32_t value = texel(x, y);
                std::memcpy(bytes + (y * width + x) * 4, &value, 4);
            }
        // Has to follow the writes above, which change only the image in memory.
        texture->Apply(false, false);
        return *texture;
    }

    Camera& MakeGUICamera()
    {
        Camera& camera = MakeCamera("gui");
        // The layer is kept so that tests can disable it; 92 is the type number the component is
        // added by.
        m_Layer = static_cast<GUILayer*>(AddComponent(camera.GetGameObject(), 92, nullptr, nullptr));
        return camera;
    }

    // A GUI texture covering the pixel rectangle (x, y, w, h) of the 64 × 64 camera, through its inset.
    GUITexture& MakeElement(Texture2D& texture, float x, float y, float w, float h, float z = 0.0f, uint32_t layer = 0)
    {
        GameObject& gameObject = CreateGameObject("element", {"Transform", "GUITexture"});
        // Both lists grow together: TearDown pairs them by index.
        m_Made.push_back(&gameObject);
        m_MadeIDs.push_back(gameObject.GetInstanceID());
        gameObject.SetLayer(layer);
        // Position 0 and scale 0 in x and y make the camera-relative part of the rectangle empty,
        // so the inset alone gives the pixels. Only z is left to the caller, for the drawing
        // order.
        gameObject.QueryTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, z));
        gameObject.QueryTransform()->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
        auto& element = *static_cast<GUITexture*>(gameObject.QueryComponentByType(&TypeOf::GUITexture));
        element.SetPixelInset(Rectf(x, y, w, h));
        element.SetTexture(&texture);
        return element;
    }

    void DestroyTexture(Texture2D& texture)
    {
        // Taken off the list first, or TearDown would destroy it a second time. The texture must
        // come from MakeTexture and still be listed, since erasing the end iterator is undefined.
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &texture));
        DestroyAndFreeObject(&texture);
    }

    void ClearTarget(GfxDeviceGLES& gfx, uint32_t colour)
    {
        gfx.SetViewport(RectInt{0, 0, 64, 64});
        // The packed colour reaches the device as floats, yet tests compare the background
        // exactly, so each byte has to survive the conversion.
        const ColorRGBA32 bytes = ColorRGBA32::FromUInt32(colour);
        const ColorRGBAf clear = bytes.ToColorRGBAf();
        gfx.Clear(7, &clear, 1.0f, 0);
    }

    // Outlives every object the test made, which release their device resources when destroyed.
    std::unique_ptr<GLESTestDevice> m_Device;
    // StartDevice installs a pointer to this member as a global manager, so TearDown has to put
    // the previous one back before the fixture is destroyed.
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    bool m_HasDevice = false;
    bool m_OwnsContext = false;
    GUILayer* m_Layer = nullptr;
    // Passed to RenderCameraGUILayer; the direct draw functions use the global context instead.
    ShaderPassContext m_Context;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_Made;
    std::vector<int32_t> m_MadeIDs;
};

// The texel a nine-slice shows at pixel offset `local` (pixel centre minus the rectangle's edge) along an axis
// of `size` pixels, with 8 texels and borders of 2 at both ends.
int NineSliceTexelAt(float local, float size)
{
    // With size 36 the middle is 32 pixels for 4 texels, 8 each: local 10.5 gives 2 + int(8.5 / 8)
    // = 3, and local 34.5 gives 6 + 0 = 6. The size has to be above 4, or there is no middle to
    // divide.
    if (local < 2.0f)
        return int(local);
    if (local >= size - 2.0f)
        return 6 + int(local - (size - 2.0f));
    return 2 + int((local - 2.0f) / ((size - 4.0f) / 4.0f));
}
} // namespace

// Compares the whole target with a nine-slice computed on the CPU, inside the quad and around it.
TEST_F(GUITexturePixelTest, ANineSliceQuadsCornersEdgesAndCentreSampleTheirTexels)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Camera& camera = MakeGUICamera();
    Texture2D& texture = MakeTexture(8, 8, &NineSliceTexel);
    // Borders of 2 texels and 2 pixels; the middle stretches 4 texels over 32 pixels (8 per texel), never
    // sampled on a texel edge. Half-pixel inset edges snap up: 13.5 → 14 and 49.5 → 50.
    GUITexture& element = MakeElement(texture, 13.5f, 9.5f, 36.0f, 44.0f);
    element.SetBorders(2, 2, 2, 2);
    const uint32_t background = GUIPixel(0, 0, 0);
    ClearTarget(gfx, background);
    // Reset after the clear, so the counts below cover the GUI layer alone.
    gfx.GetFrameStats().ResetCounters();
    RenderCameraGUILayer(camera, m_Context);
    EXPECT_EQ(1, gfx.GetFrameStats().draws.calls);
    EXPECT_EQ(16, gfx.GetFrameStats().draws.vertices); // always the nine-slice, borders or not
    // Nine cells of two triangles.
    EXPECT_EQ(18, gfx.GetFrameStats().draws.primitives);

    // The edges after snapping: vertically 9.5 gives 10 and 9.5 + 44 = 53.5 gives 54. The middle
    // is then 40 pixels high, 10 per texel.
    const float x0 = 14.0f, x1 = 50.0f, y0 = 10.0f, y1 = 54.0f;
    int mismatches = 0;
    // Stops after ten mismatches, so a quad that is wrong as a whole does not flood the log.
    for (int y = 0; y < 64 && mismatches < 10; ++y)
        for (int x = 0; x < 64 && mismatches < 10; ++x)
        {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            uint32_t expected = background;
            // Pixel centres end in .5 and the edges are whole numbers, so a centre never falls on
            // an edge. Pixel (15, 11) is 1.5 from both edges, which gives texel (1, 1) and the
            // colour (22, 22, 100).
            if (cx > x0 && cx < x1 && cy > y0 && cy < y1)
                expected = NineSliceTexel(NineSliceTexelAt(cx - x0, x1 - x0), NineSliceTexelAt(cy - y0, y1 - y0));
            const uint32_t actual = device.ReadPixel(x, y);
            if (actual != expected)
            {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << std::hex << expected << " got "
                              << actual;
            }
        }
}

// Red covers x 8 to 40 and green x 24 to 56, so they overlap from 24 to 40. The pixels read lie in
// red alone, in the overlap, in green alone, in the two blue squares and in empty space.
TEST_F(GUITexturePixelTest, LaterZDrawsOverEarlierLayerTwoDrawsAndADisabledLayerDrawsNothing)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Camera& camera = MakeGUICamera();
    // MakeTexture takes a plain function pointer, so these lambdas can't capture anything.
    Texture2D& red = MakeTexture(2, 2, [](int, int) { return GUIPixel(120, 0, 0); });
    Texture2D& green = MakeTexture(2, 2, [](int, int) { return GUIPixel(0, 120, 0); });
    Texture2D& blue = MakeTexture(2, 2, [](int, int) { return GUIPixel(0, 0, 120); });
    GUITexture* a = &MakeElement(red, 8, 8, 32, 16);
    GUITexture* b = &MakeElement(green, 24, 8, 32, 16);
    // The smaller identifier gets the higher z: drawing in identifier order would put the other one on top.
    GUITexture& top = *(a->GetInstanceID() < b->GetInstanceID() ? a : b);
    GUITexture& under = *(&top == a ? b : a);
    top.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));
    under.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 1.0f));
    MakeElement(blue, 8, 40, 16, 16, 0.0f, 2);
    MakeElement(blue, 40, 40, 16, 16, 0.0f, 5);
    // Clears bit 5 alone; the element on layer 2 has to stay visible.
    camera.SetCullingMask(~(1u << 5));

    const uint32_t background = GUIPixel(10, 10, 10);
    ClearTarget(gfx, background);
    RenderCameraGUILayer(camera, m_Context);
    const uint32_t topColour = &top == a ? GUIPixel(120, 0, 0) : GUIPixel(0, 120, 0);
    EXPECT_EQ(GUIPixel(120, 0, 0), device.ReadPixel(12, 16));
    EXPECT_EQ(topColour, device.ReadPixel(32, 16)); // the overlap
    EXPECT_EQ(GUIPixel(0, 120, 0), device.ReadPixel(50, 16));
    EXPECT_EQ(GUIPixel(0, 0, 120), device.ReadPixel(16, 48)); // layer 2 is drawn
    EXPECT_EQ(background, device.ReadPixel(48, 48));          // layer 5 is culled
    EXPECT_EQ(background, device.ReadPixel(32, 30));

    m_Layer->SetEnabled(false);
    // The target still holds the first picture, so without this clear the old pixels would make
    // the check below fail.
    ClearTarget(gfx, background);
    RenderCameraGUILayer(camera, m_Context);
    for (const auto& [x, y] : {std::pair{12, 16}, std::pair{32, 16}, std::pair{16, 48}})
        EXPECT_EQ(background, device.ReadPixel(x, y));
}

// Covers both shapes of a direct draw, and the vertical direction with a texture whose two rows
// differ.
TEST_F(GUITexturePixelTest, DrawTextureUsesFourVerticesWithoutBordersAndPutsTheTexturesBottomAtTheLargerY)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    // Row 0 dark, row 1 light.
    Texture2D& texture = MakeTexture(2, 2, [](int, int y) { return GUIPixel(20 + 80 * y, 20 + 80 * y, 20); });
    const uint32_t background = GUIPixel(0, 0, 0);
    ClearTarget(gfx, background);
    // GUI coordinates: y grows downwards from the top.
    Matrix4x4f projection;
    // Bottom is 64 and top is 0, which turns y downwards.
    projection.SetOrtho(0.0f, 64.0f, 64.0f, 0.0f, -1.0f, 100.0f);
    gfx.SetProjectionMatrix(projection);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    const ColorRGBA32 half(128, 128, 128, 128);

    gfx.GetFrameStats().ResetCounters();
    DrawGUITexture(Rectf(8, 8, 32, 32), &texture, half, nullptr, -1);
    EXPECT_EQ(1, gfx.GetFrameStats().draws.calls);
    EXPECT_EQ(4, gfx.GetFrameStats().draws.vertices);
    EXPECT_EQ(2, gfx.GetFrameStats().draws.primitives);
    // GUI rows 8..40 are rows 24..56 read back from the bottom; the texture's bottom row at GUI y 40.
    EXPECT_EQ(GUIPixel(20, 20, 20), device.ReadPixel(20, 28));
    // Read-back row 52 is GUI y 11.5, in the upper half of the quad, and shows texture row 1: 20 +
    // 80 = 100. Row 28 above is GUI y 35.5, in the lower half.
    EXPECT_EQ(GUIPixel(100, 100, 20), device.ReadPixel(20, 52));
    EXPECT_EQ(background, device.ReadPixel(20, 20));

    gfx.GetFrameStats().ResetCounters();
    // One border that isn't 0 is enough to switch to 16 vertices. The right border of 0 makes a
    // column without width, but its triangles are still counted.
    DrawGUITextureWithBorders(Rectf(8, 8, 32, 32), &texture, 1, 0, 0, 0, half, nullptr, -1);
    EXPECT_EQ(16, gfx.GetFrameStats().draws.vertices);
    EXPECT_EQ(18, gfx.GetFrameStats().draws.primitives);
}

// Checks the number of draws and the log message for each pass value, with a material of eight
// passes and with the built-in one of a single pass. Pixels are not compared.
TEST_F(GUITexturePixelTest, PassMinusOneDrawsEveryPassAndAPassPastTheCountIsReported)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Texture2D& texture = MakeTexture(2, 2, [](int, int) { return GUIPixel(50, 60, 70); });
    Shader* clear = MakeGUIAuthoredShader("Internal-Clear");
    ASSERT_NE(nullptr, clear);
    m_Objects.push_back(clear);
    Material* eightPasses = Material::CreateMaterial(clear, 0);
    // At the front, while its shader was added at the end, so the material is destroyed first.
    m_Objects.insert(m_Objects.begin(), eightPasses);
    eightPasses->SetName("Clears");
    ASSERT_EQ(8, eightPasses->GetPassCount());
    const ColorRGBA32 colour(128, 128, 128, 255);
    const Rectf rect(0, 0, 16, 16);

    // An empty error means that nothing at all may be logged. Pass 8 of 8 is the first one out of
    // range, as passes count from 0.
    const struct
    {
        Material* material;
        int pass;
        int draws;
        std::string error;
    } cases[] = {
        {eightPasses, -1, 8, ""},
        {eightPasses, 3, 1, ""},
        {eightPasses, 8, 0, "Invalid pass number (8) for Graphics.DrawTexture. Material=Clears, npasses=8"},
        {nullptr, -1, 1, ""},
        {nullptr, 0, 1, ""},
        {nullptr, 1, 0,
         std::string("Invalid pass number (1) for Graphics.DrawTexture. Material=") +
             GetGUITextureMaterial()->GetName() + ", npasses=1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << (c.material != nullptr ? "clears" : "gui") << " pass " << c.pass);
        LogCapture log;
        gfx.GetFrameStats().ResetCounters();
        DrawGUITexture(rect, &texture, colour, c.material, c.pass);
        EXPECT_EQ(c.draws, gfx.GetFrameStats().draws.calls);
        if (c.error.empty())
            EXPECT_EQ(0u, log.Count());
        else
            EXPECT_EQ(1u, log.CountOf(c.error)) << (log.Count() != 0 ? log.Messages()[0].text : "");
    }

    LogCapture log;
    gfx.GetFrameStats().ResetCounters();
    // A missing texture is reported before any vertices are built, so no draw is counted.
    DrawGUITexture(rect, nullptr, colour, nullptr, -1);
    EXPECT_EQ(0, gfx.GetFrameStats().draws.calls);
    EXPECT_EQ(1u, log.CountOf("DrawGUITexture: texture is null"));
}

// The draw has to replace "_MainTex" for itself without touching the texture, scale and offset
// that the caller saved in the material.
TEST_F(GUITexturePixelTest, ACallersMaterialKeepsItsSavedTextureWhileTheDrawSamplesTheGivenOne)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Texture2D& own = MakeTexture(2, 2, [](int, int) { return GUIPixel(120, 0, 0); });
    Texture2D& drawn = MakeTexture(2, 2, [](int, int) { return GUIPixel(0, 120, 0); });
    Material* material = Material::CreateMaterial(GetGUITextureShader(), 0);
    m_Objects.insert(m_Objects.begin(), material);
    const FastPropertyName mainTex("_MainTex");
    material->SetTexture(mainTex, &own);
    // These values differ from the scale (1, 1) and offset (0, 0) that the draw sets for a 2 × 2
    // texture, so writing them into the saved properties would show below.
    material->SetTextureScaleAndOffset(mainTex, Vector2f(2.0f, 3.0f), Vector2f(0.25f, 0.5f));

    ClearTarget(gfx, GUIPixel(0, 0, 0));
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 64.0f, 64.0f, 0.0f, -1.0f, 100.0f);
    gfx.SetProjectionMatrix(projection);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    DrawGUITexture(Rectf(8, 8, 32, 32), &drawn, ColorRGBA32(128, 128, 128, 255), material, -1);
    EXPECT_EQ(GUIPixel(0, 120, 0), device.ReadPixel(24, 32));

    // What the material saves (and rebuilds its drawn block from) is left as it was found.
    EXPECT_EQ(&own, material->GetTexture(mainTex));
    // Looks into the saved entry itself, since GetTexture alone says nothing about the scale and
    // the offset.
    const auto& saved = material->GetSavedProperties().m_TexEnvs;
    const auto entry = saved.find(mainTex);
    ASSERT_NE(saved.end(), entry);
    EXPECT_EQ(own.GetInstanceID(), entry->second.m_Texture.GetInstanceID());
    EXPECT_EQ(Vector2f(2.0f, 3.0f), entry->second.m_Scale);
    EXPECT_EQ(Vector2f(0.25f, 0.5f), entry->second.m_Offset);
}

// Follows one element through three frames: its texture present, destroyed, and present again as a
// new object.
TEST_F(GUITexturePixelTest, ATextureLoadedAgainUnderItsIdentifierIsDrawnInsteadOfTheDestroyedOne)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Camera& camera = MakeGUICamera();
    Texture2D& first = MakeTexture(2, 2, [](int, int) { return GUIPixel(120, 0, 0); });
    GUITexture& element = MakeElement(first, 8, 8, 16, 16);
    const uint32_t background = GUIPixel(0, 0, 0);
    ClearTarget(gfx, background);
    RenderCameraGUILayer(camera, m_Context);
    EXPECT_EQ(GUIPixel(120, 0, 0), device.ReadPixel(16, 16));

    // Destroyed between frames: nothing is drawn, nothing breaks.
    const int32_t instanceID = first.GetInstanceID();
    // The element keeps its reference, which no longer leads to a texture; the identifier was read
    // above, while the object still existed.
    DestroyTexture(first);
    ClearTarget(gfx, background);
    RenderCameraGUILayer(camera, m_Context);
    EXPECT_EQ(background, device.ReadPixel(16, 16));

    // The asset comes back under its identifier with the same size and a device texture of its own.
    Texture2D& again = MakeTexture(
        2, 2, [](int, int) { return GUIPixel(0, 120, 0); }, instanceID);
    // SetTexture is not called again: the element finds the new object through the identifier it
    // stored. Size and identifier are unchanged, so only the device texture tells the new object
    // from the old one.
    ASSERT_EQ(&again, element.GetTexture());
    ClearTarget(gfx, background);
    RenderCameraGUILayer(camera, m_Context);
    EXPECT_EQ(GUIPixel(0, 120, 0), device.ReadPixel(16, 16));
}

// Two enabled layers on one camera must not draw the elements twice.
TEST_F(GUITexturePixelTest, ACameraWithTwoGUILayersDrawsOnceWhenEitherIsEnabled)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Camera& camera = MakeGUICamera();
    GUILayer& first = *m_Layer;
    // The component rules refuse a second layer; a scene file can still hold one.
    EXPECT_EQ(nullptr, AddComponent(camera.GetGameObject(), 92, nullptr, nullptr));
    // AddComponentInternal gets past the rule that made the call above return null.
    auto* second = static_cast<GUILayer*>(AddComponentInternal(camera.GetGameObject(), 92));
    ASSERT_NE(nullptr, second);
    ASSERT_NE(&first, second);
    Texture2D& texture = MakeTexture(2, 2, [](int, int) { return GUIPixel(60, 60, 60); });
    MakeElement(texture, 8, 8, 16, 16);

    const struct
    {
        bool first;
        bool second;
        // One enabled layer of the two is enough, whichever it is; with both disabled nothing is
        // drawn.
        int draws;
    } cases[] = {{true, true, 1}, {false, true, 1}, {true, false, 1}, {false, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "enabled " << c.first << "," << c.second);
        first.SetEnabled(c.first);
        second->SetEnabled(c.second);
        gfx.GetFrameStats().ResetCounters();
        RenderCameraGUILayer(camera, m_Context);
        EXPECT_EQ(c.draws, gfx.GetFrameStats().draws.calls);
    }
}

// Odd sizes are neither clamped nor rejected: each case must give one draw of 16 vertices and an
// empty log. The pixels are not checked.
TEST_F(GUITexturePixelTest, BordersWiderThanTheQuadAndInvertedInsetsDrawTheNineSliceWithoutComplaint)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Camera& camera = MakeGUICamera();
    Texture2D& texture = MakeTexture(8, 8, &NineSliceTexel);
    GUITexture& element = MakeElement(texture, 8, 8, 16, 16);
    // A border of 1000 on the quad from 8 to 24 gives the columns 8, 1008, -976, 24, which cross
    // over. A width of -32 from 40 puts the right edge at 8, left of the left one, and the empty
    // inset with borders of 3 gives 8, 11, 5, 8.
    const struct
    {
        Rectf inset;
        int border;
    } cases[] = {
        {{8, 8, 16, 16}, 1000}, {{8, 8, 16, 16}, -1000}, {{40, 8, -32, 16}, 2},
        {{8, 40, 16, -32}, 0},  {{8, 8, 0, 0}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.inset.width << "x" << c.inset.height << " border " << c.border);
        element.SetPixelInset(c.inset);
        element.SetBorders(c.border, c.border, c.border, c.border);
        LogCapture log;
        gfx.GetFrameStats().ResetCounters();
        RenderCameraGUILayer(camera, m_Context);
        EXPECT_EQ(1, gfx.GetFrameStats().draws.calls);
        EXPECT_EQ(16, gfx.GetFrameStats().draws.vertices);
        EXPECT_EQ(0u, log.Count());
    }
    // A drawn texture's borders past its source rectangle fold the same way.
    LogCapture log;
    gfx.GetFrameStats().ResetCounters();
    // The columns here are 8, 508, -488 and 12.
    DrawGUITextureWithBorders(Rectf(8, 8, 4, 4), &texture, 500, 500, 500, 500, ColorRGBA32(128, 128, 128, 255), nullptr,
                              -1);
    EXPECT_EQ(16, gfx.GetFrameStats().draws.vertices);
    EXPECT_EQ(0u, log.Count());
}

// A screen fade as its tween leaves it at alpha 1: a GUI texture of the screen's size at the middle of the
// screen (scale 1, no inset), far in front at z 999999, mid-grey at full alpha over a black texture. It
// covers every other GUI texture, whatever their z.
TEST_F(GUITexturePixelTest, AScreenFadeAtFullAlphaDrawsOverTheOtherGUITextures)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(StartDevice(device));
    GfxDeviceGLES& gfx = device.Device();
    Camera& camera = MakeGUICamera();
    Texture2D& red = MakeTexture(2, 2, [](int, int) { return GUIPixel(120, 0, 0); });
    // At z 2, well below the fade.
    MakeElement(red, 8, 8, 32, 32, 2.0f);
    Texture2D& black = MakeTexture(64, 64, [](int, int) { return GUIPixel(0, 0, 0); });
    GUITexture& fade = MakeElement(black, 0, 0, 0, 0);
    Transform& fadeTransform = *fade.GetGameObject().QueryTransform();
    // Replaces the zero scale from MakeElement: the rectangle is now centred at 32 and 64 pixels
    // wide and high, so it runs from 0 to 64 although the inset is empty.
    fadeTransform.SetLocalPosition(Vector3f(0.5f, 0.5f, 999999.0f));
    fadeTransform.SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));

    // Differs from both the red element and the black fade, so a missing draw can't pass for
    // either.
    const uint32_t background = GUIPixel(10, 10, 10);
    const struct
    {
        float alpha;
        // The expected colour at (20, 20), inside the red element. Alpha 0 must leave red visible,
        // which also proves that red was drawn under the fade; alpha 1 must hide it.
        uint32_t underFade;
    } cases[] = {{0.0f, GUIPixel(120, 0, 0)}, {1.0f, GUIPixel(0, 0, 0)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "fade alpha " << c.alpha);
        fade.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, c.alpha));
        ClearTarget(gfx, background);
        RenderCameraGUILayer(camera, m_Context);
        EXPECT_EQ(c.underFade, device.ReadPixel(20, 20));
    }
}
