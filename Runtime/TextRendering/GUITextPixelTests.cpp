// A GUIText drawn by a camera's GUI layer on OpenGL ES with its font's material: every pixel a glyph quad
// covers shows that glyph's cached coverage times the text's colour at the laid-out position, blended over
// the background.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace TextRendering
{
namespace
{
// A quarter and three quarters of this size are whole pixels, 16 and 48, so the label's position
// needs no rounding.
constexpr int kGUITextPixelSize = 64;

// The test body, not SetUp, creates and installs the device, so the flags record how far it got
// and TearDown undoes just that much.
class GUITextPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Screen.SetScreenSize(kGUITextPixelSize, kGUITextPixelSize);
        GUILayer::InitializeClass();
        InitializeFontEngine();
        // The test switches a capability on, so the whole set is kept for TearDown to put back.
        m_SavedCaps = GetGraphicsCaps();
    }
    // The order matters: the label goes before the font it uses, cached meshes are flushed before
    // the font is freed, and the shader context and built-in textures go while the device is still
    // installed. The device itself is destroyed after the swap has been undone.
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        TextMeshGenerator::Flush();
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        if (m_Installed)
        {
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
        CameraTestBase::TearDown();
        GUILayer::CleanupClass();
    }

    template <typename T> T* Keep(T* object)
    {
        // Inserting at the front makes TearDown free the newest object first, so the shader
        // outlives the font objects created with it.
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    bool m_Installed = false;
    bool m_OwnsContext = false;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
    GraphicsCaps m_SavedCaps;
};
} // namespace

TEST_F(GUITextPixelTest, ALabelShowsItsGlyphCoverageTimesItsColourAtTheLaidOutPositions)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUITextPixelSize, kGUITextPixelSize);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    m_Swap.Install(gfx);
    // Set right after the swap, so that a failed assertion further down still gets the previous
    // device restored.
    m_Installed = true;
    GetGraphicsCaps().usesCPUFontTextureUpdates = true; // the glyph texture keeps its bytes for the check
    m_Builtins = std::make_unique<BuiltinTextures>();
    m_Builtins->Create();
    // A global context that already exists belongs to someone else and must survive the test.
    m_OwnsContext = gShaderPassContext == nullptr;
    if (m_OwnsContext)
        ShaderPassContext::CreateGlobal();
    std::string error;
    Shader* shader = Keep(LoadAuthoredShader("Font", error));
    ASSERT_NE(nullptr, shader) << error;
    ASSERT_TRUE(shader->IsSupported());

    PixelTestFont pixelFont = MakePixelTestFont(shader);
    // Placed ahead of the shader in their own order, so they are freed before it.
    m_Objects.insert(m_Objects.begin(), pixelFont.objects.begin(), pixelFont.objects.end());
    Font* font = pixelFont.font;
    Texture2D* texture = pixelFont.texture;

    Camera& camera = MakeCamera("gui");
    AddComponent(camera.GetGameObject(), 92, nullptr, nullptr); // GUILayer
    GameObject& gameObject = CreateGameObject("label", {"Transform", "GUIText"});
    m_GameObjects.push_back(&gameObject);
    // On the 64 pixel target this is pixel (16, 48), counted from the lower left.
    gameObject.QueryTransform()->SetPosition(Vector3f(0.25f, 0.75f, 0.0f));
    auto& label = *static_cast<GUIText*>(gameObject.QueryComponentByType(&TypeOf::GUIText));
    const ColorRGBA32 colour(200, 120, 40, 255);
    label.SetFont(font->GetInstanceID());
    label.SetColor(colour);
    label.SetText("Hi", 2);

    gfx.SetViewport(RectInt{0, 0, kGUITextPixelSize, kGUITextPixelSize});
    // Opaque black is the 0xFF000000 background that the pixel check blends over.
    const ColorRGBAf black(0.0f, 0.0f, 0.0f, 1.0f);
    gfx.Clear(7, &black, 1.0f, 0);
    ShaderPassContext context;
    RenderCameraGUILayer(camera, context);

    // The entry the label drew: anchored upper left at pixel (16, 48), its layout's y running down.
    TextMeshSettings settings;
    // These settings must match the label's for the lookup to describe what was drawn: rounding is
    // on because a new label is pixel-correct, and the fields not set here rely on the defaults of
    // the struct.
    settings.pixelRounding = true;
    settings.color = colour;
    const std::u16string text = u"Hi";
    const TextMeshGenerator* entry = TextMeshGenerator::Get(text.data(), 2, &font->GetImpl(), settings);
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, entry->GetMesh());
    const std::vector<DrawnTextGlyph> glyphs =
        DrawnTextGlyphs(*entry->GetMesh(), [](Vector3f v) { return Vector2f(16.0f + v.x, 48.0f - v.y); });
    ASSERT_EQ(2u, glyphs.size());
    ImageReference coverage;
    // Reads the glyph texture's bytes on the CPU side, which is why the capability was switched on
    // before the font was made.
    ASSERT_TRUE(texture->GetImage() != nullptr && texture->GetImage()->GetImageReference(coverage, 0, 0));
    const TextPixelCheck check = CheckTextPixels(
        kGUITextPixelSize, kGUITextPixelSize, glyphs, coverage, colour, 0xFF000000u, [](int, int) { return true; },
        [&](int x, int y) { return device.ReadPixel(x, y); });
    EXPECT_EQ(0, check.mismatches);
    // Without a minimum of inked pixels, a blank target compared with blank glyphs would pass too.
    EXPECT_GT(check.inked, 30) << "both glyphs landed on the target and carry ink";
}
} // namespace TextRendering
