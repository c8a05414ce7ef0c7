// What the library's graphics put on screen: a 64 x 64 overlay canvas drawn by the engine on OpenGL ES
// (Mesa headless), its pixels read back and compared with values computed here. Images flat and sliced,
// a stencil mask with its graphic shown and hidden, nested rect masks, a canvas group's alpha, a radial fill,
// raw images, a shadow, and a canvas renderer fed a quad by hand. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasDrawing.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "UILibrary/Effects/Shadow.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Masking/Mask.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/Masking/StencilMaterialCache.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace graphicpixeltests
{
using VantoEngine::GameObject;
using VantoEngine::UI::Image;
using VantoEngine::UI::ImageType;
using VantoEngine::UI::Mask;
using VantoEngine::UI::RectMask2D;

constexpr int kGraphicPixelSize = 64;

struct GraphicRGB
{
    int r, g, b;
};
constexpr GraphicRGB kGraphicBackground{10, 20, 30};
constexpr GraphicRGB kGraphicFlatA{200, 100, 50};
constexpr GraphicRGB kGraphicFlatB{30, 180, 90};

GraphicRGB GraphicCornerTexel(int x, int y)
{
    return {40 + 50 * x, 60 + 40 * y, 90 + 30 * (x ^ y)};
}

class GraphicPixelTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    GraphicPixelTest() : UICanvasEngineTest("GraphicPixelTests.dll") {}
    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        m_PreviousScreen = GetScreenManagerPtr();
        m_Screen.SetScreenSize(kGraphicPixelSize, kGraphicPixelSize);
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        if (m_Device != nullptr && m_Device->Valid())
        {
            // Everything made on the device goes while it is the current one.
            DestroyGameObjects();
            VantoEngine::UI::StencilMaterialCache::ClearAll();
            Frame();
            for (VantoEngine::Object* made : m_Made)
                VantoEngine::Object::DestroyImmediate(made);
            if (::Material* material = UI::GetDefaultCanvasMaterial())
                DestroyAndFreeObject(material);
            for (::Object* shader : m_Shaders)
                DestroyAndFreeObject(shader);
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            if (m_OwnsPassContext)
                ShaderPassContext::DestroyGlobal();
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
        SetScreenManager(m_PreviousScreen);
        UICanvasEngineTest::TearDown();
    }

    bool StartDevice()
    {
        m_Device = std::make_unique<GLESTestDevice>(3, kGraphicPixelSize, kGraphicPixelSize);
        if (!m_Device->Valid())
            return false;
        m_Swap.Install(m_Device->Device());
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        m_OwnsPassContext = gShaderPassContext == nullptr;
        if (m_OwnsPassContext)
            ShaderPassContext::CreateGlobal();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        // A default material an earlier test made without the mapper goes, so that "UI/Default" is found.
        if (::Material* stale = UI::GetDefaultCanvasMaterial())
            DestroyAndFreeObject(stale);
        std::string error;
        Shader* shader = LoadAuthoredShader("UI-Default", error);
        EXPECT_NE(nullptr, shader) << error;
        if (shader == nullptr)
            return false;
        m_Shaders.push_back(shader);
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), "UI/Default");
        m_Mapper.GetShaders().RebuildNameIndex();
        m_Canvas = MakeCanvas("Overlay");
        return shader->IsSupported();
    }

    // A nearest-sampled, opaque `side` x `side` texture.
    VantoEngine::Texture2D* MakeTexture(int side, GraphicRGB (*texel)(int x, int y))
    {
        auto* texture = VANTO_NEW(::Texture2D, kMemTest)(kMemTest);
        ::Object::AssignNewInstanceID(texture);
        EXPECT_TRUE(texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1, 1));
        texture->SetFilterMode(0);
        uint8_t* bytes = texture->GetImage()->GetBytes();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const GraphicRGB value = texel(x, y);
                const uint8_t rgba[4] = {uint8_t(value.r), uint8_t(value.g), uint8_t(value.b), 255};
                std::memcpy(bytes + (y * side + x) * 4, rgba, 4);
            }
        texture->Apply(false, false);
        auto* managed = static_cast<VantoEngine::Texture2D*>(GetOrCreateScriptingWrapper(texture));
        m_Made.push_back(managed);
        return managed;
    }
    // A nearest-sampled sprite over a whole `side` x `side` texture, with a border of `border` texels.
    VantoEngine::Sprite* MakeSprite(int side, GraphicRGB (*texel)(int x, int y), float border = 0.0f)
    {
        VantoEngine::Texture2D* managed = MakeTexture(side, texel);
        const VantoEngine::Rect whole =
            VantoEngine::Rect::New(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
        const VantoEngine::Vector2 pivot{0.5f, 0.5f};
        const VantoEngine::Vector4 borders{border, border, border, border};
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
            managed, &whole, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &borders);
        m_Made.push_back(sprite);
        return sprite;
    }
    VantoEngine::Sprite* Flat(GraphicRGB colour)
    {
        s_Flat = colour;
        return MakeSprite(2, [](int, int) { return s_Flat; });
    }
    // An object over the screen pixels (x, y) to (x + w, y + h) (the canvas's origin is the screen's centre).
    GameObject* Place(const char* name, GameObject* parent, float x, float y, float w, float h)
    {
        GameObject* object = MakeRectObject(name, parent);
        auto* rect = static_cast<VantoEngine::RectTransform*>(object->get_transform());
        rect->set_pivot(VantoEngine::Vector2{0.0f, 0.0f});
        rect->set_sizeDelta(VantoEngine::Vector2{w, h});
        // Positions are relative to the parent's centre; every parent here is placed from the canvas's.
        const VantoEngine::Vector2 parentOrigin = ScreenOriginOf(parent);
        rect->set_anchoredPosition(VantoEngine::Vector2{x - parentOrigin.x - WidthOf(parent) * 0.5f,
                                                        y - parentOrigin.y - HeightOf(parent) * 0.5f});
        m_Origins.push_back({object, VantoEngine::Vector2{x, y}, w, h});
        return object;
    }
    Image* MakeImage(const char* name, GameObject* parent, float x, float y, float w, float h,
                     VantoEngine::Sprite* sprite)
    {
        Image* image = AddBehaviour<Image>(Place(name, parent, x, y, w, h));
        image->set_sprite(sprite);
        return image;
    }

    void Draw()
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        for (UI::Canvas* canvas : UI::GetCanvasManagerPtr()->GetCanvases())
            UI::WaitForBatches(canvas->GetBatchData());
        GfxDeviceGLES& gfx = m_Device->Device();
        gfx.SetViewport(RectInt{0, 0, kGraphicPixelSize, kGraphicPixelSize});
        const ColorRGBAf clear(kGraphicBackground.r / 255.0f, kGraphicBackground.g / 255.0f,
                               kGraphicBackground.b / 255.0f, 1.0f);
        gfx.Clear(7, &clear, 1.0f, 0);
        UI::RenderOverlays(0);
    }
    void ExpectPixel(int x, int y, GraphicRGB expected, int tolerance, const std::string& what)
    {
        const uint32_t pixel = m_Device->ReadPixel(x, y);
        const GraphicRGB actual{int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int((pixel >> 16) & 0xFF)};
        EXPECT_NEAR(expected.r, actual.r, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(expected.g, actual.g, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(expected.b, actual.b, tolerance) << what << " at " << x << "," << y;
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    ScriptMapper m_Mapper{kMemTest};
    ::Object* m_PreviousMapper = nullptr;
    ScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    std::vector<::Object*> m_Shaders;
    std::vector<VantoEngine::Object*> m_Made;
    bool m_OwnsPassContext = false;
    VantoEngine::Canvas* m_Canvas = nullptr;
    static inline GraphicRGB s_Flat{};

private:
    struct Placed
    {
        GameObject* object;
        VantoEngine::Vector2 origin;
        float w, h;
    };
    std::vector<Placed> m_Origins;
    const Placed* Find(GameObject* object) const
    {
        for (const Placed& p : m_Origins)
            if (p.object == object)
                return &p;
        return nullptr;
    }
    VantoEngine::Vector2 ScreenOriginOf(GameObject* o) const
    {
        const Placed* p = Find(o);
        return p != nullptr ? p->origin : VantoEngine::Vector2{0.0f, 0.0f};
    }
    float WidthOf(GameObject* o) const
    {
        const Placed* p = Find(o);
        return p != nullptr ? p->w : static_cast<float>(kGraphicPixelSize);
    }
    float HeightOf(GameObject* o) const
    {
        const Placed* p = Find(o);
        return p != nullptr ? p->h : static_cast<float>(kGraphicPixelSize);
    }
};

#define VANTO_START_GRAPHIC_DEVICE()                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        const bool started = StartDevice();                                                                            \
        VANTO_REQUIRE_GLES_DEVICE(*m_Device);                                                                          \
        ASSERT_TRUE(started);                                                                                          \
    } while (false)

TEST_F(GraphicPixelTest, AFlatImageFillsExactlyItsRectangle)
{
    VANTO_START_GRAPHIC_DEVICE();
    MakeImage("Flat", m_Canvas->get_gameObject(), 8, 8, 32, 16, Flat(kGraphicFlatA));
    Draw();
    ExpectPixel(8, 8, kGraphicFlatA, 0, "first pixel inside");
    ExpectPixel(39, 23, kGraphicFlatA, 0, "last pixel inside");
    ExpectPixel(7, 8, kGraphicBackground, 0, "left of it");
    ExpectPixel(40, 8, kGraphicBackground, 0, "right of it");
    ExpectPixel(8, 24, kGraphicBackground, 0, "above it");
    ExpectPixel(8, 7, kGraphicBackground, 0, "below it");
}

TEST_F(GraphicPixelTest, ASlicedSpriteKeepsItsCornerTexelsAndStretchesItsCentre)
{
    VANTO_START_GRAPHIC_DEVICE();
    // 4 x 4 texels with a 1-texel border at one pixel per unit, sliced over 32 x 32 pixels.
    Image* image =
        MakeImage("Sliced", m_Canvas->get_gameObject(), 16, 16, 32, 32, MakeSprite(4, &GraphicCornerTexel, 1.0f));
    image->set_type(ImageType::Sliced);
    Draw();
    ExpectPixel(16, 16, GraphicCornerTexel(0, 0), 0, "bottom-left corner texel");
    ExpectPixel(47, 16, GraphicCornerTexel(3, 0), 0, "bottom-right corner texel");
    ExpectPixel(47, 47, GraphicCornerTexel(3, 3), 0, "top-right corner texel");
    ExpectPixel(16, 47, GraphicCornerTexel(0, 3), 0, "top-left corner texel");
    ExpectPixel(20, 20, GraphicCornerTexel(1, 1), 0, "the centre's first half shows inner texel 1");
    ExpectPixel(43, 43, GraphicCornerTexel(2, 2), 0, "the centre's second half shows inner texel 2");
    ExpectPixel(20, 16, GraphicCornerTexel(1, 0), 0, "the bottom edge stretches along x only");
}

TEST_F(GraphicPixelTest, AMaskedChildDrawsOnlyInsideTheMaskShownOrHidden)
{
    VANTO_START_GRAPHIC_DEVICE();
    Image* maskImage = MakeImage("Mask", m_Canvas->get_gameObject(), 16, 16, 32, 32, Flat(kGraphicFlatA));
    Mask* mask = AddBehaviour<Mask>(maskImage->get_gameObject());
    MakeImage("Child", maskImage->get_gameObject(), 8, 24, 48, 16, Flat(kGraphicFlatB));
    Draw();
    ExpectPixel(20, 30, kGraphicFlatB, 0, "the child inside the mask");
    ExpectPixel(10, 30, kGraphicBackground, 0, "the child outside the mask is cut");
    ExpectPixel(50, 30, kGraphicBackground, 0, "the child outside the mask is cut");
    ExpectPixel(20, 20, kGraphicFlatA, 0, "the mask's graphic where no child is");

    mask->set_showMaskGraphic(false);
    Draw();
    ExpectPixel(20, 30, kGraphicFlatB, 0, "still cut to the mask");
    ExpectPixel(10, 30, kGraphicBackground, 0, "still cut outside");
    ExpectPixel(20, 20, kGraphicBackground, 0, "the hidden mask graphic is unseen");
}

TEST_F(GraphicPixelTest, NestedRectMasksCutToTheirIntersection)
{
    VANTO_START_GRAPHIC_DEVICE();
    GameObject* outer = Place("Outer", m_Canvas->get_gameObject(), 8, 8, 32, 32);
    AddBehaviour<RectMask2D>(outer);
    GameObject* inner = Place("Inner", outer, 24, 24, 32, 32);
    AddBehaviour<RectMask2D>(inner);
    MakeImage("Child", inner, 0, 0, 64, 64, Flat(kGraphicFlatB));
    Draw();
    Draw(); // the clip reaches the renderer on the frame after its first mesh
    ExpectPixel(24, 24, kGraphicFlatB, 0, "first pixel of the intersection");
    ExpectPixel(39, 39, kGraphicFlatB, 0, "last pixel of the intersection");
    ExpectPixel(23, 30, kGraphicBackground, 0, "in the inner mask only");
    ExpectPixel(40, 30, kGraphicBackground, 0, "in the inner mask only");
    ExpectPixel(10, 10, kGraphicBackground, 0, "in the outer mask only");
}

TEST_F(GraphicPixelTest, AGroupAtHalfAlphaBlendsWithinOne)
{
    VANTO_START_GRAPHIC_DEVICE();
    Image* image = MakeImage("Faded", m_Canvas->get_gameObject(), 8, 8, 32, 32, Flat(kGraphicFlatA));
    auto* group = image->get_gameObject()->AddComponent<VantoEngine::CanvasGroup>();
    group->set_alpha(0.5f);
    Draw();
    const auto mix = [](int s, int d) { return int(std::lround(s * 0.5f + d * 0.5f)); };
    const GraphicRGB expected{mix(kGraphicFlatA.r, kGraphicBackground.r), mix(kGraphicFlatA.g, kGraphicBackground.g),
                              mix(kGraphicFlatA.b, kGraphicBackground.b)};
    ExpectPixel(20, 20, expected, 1, "half of the image over the background");
    ExpectPixel(4, 4, kGraphicBackground, 0, "outside");
}
// A canvas renderer a script feeds by hand: one quad of four vertices through SetVertices, in a vertex colour
// over a white texture, with the default canvas material.
TEST_F(GraphicPixelTest, ACanvasRendererFedAQuadThroughSetVerticesDrawsExactlyThatQuad)
{
    VANTO_START_GRAPHIC_DEVICE();
    GameObject* holder = Place("Fed", m_Canvas->get_gameObject(), 12, 20, 24, 8);
    auto* renderer = holder->AddComponent<VantoEngine::CanvasRenderer>();
    ASSERT_NE(nullptr, renderer);
    VantoEngine::Sprite* white = Flat(GraphicRGB{255, 255, 255});
    renderer->SetMaterial(VantoEngine::Canvas::GetDefaultCanvasMaterial(), white->get_texture());
    // Corners in the object's own space (its pivot is its lower left), clockwise from the lower left.
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 8.0f}, {24.0f, 8.0f}, {24.0f, 0.0f}};
    auto* quad = scriptrt::NewArray<VantoEngine::UIVertex>(4);
    for (size_t i = 0; i < 4; ++i)
    {
        VantoEngine::UIVertex& vertex = (*quad)[i];
        vertex = VantoEngine::UIVertex::simpleVert();
        vertex.position = {corners[i][0], corners[i][1], 0.0f};
        vertex.color = {uint8_t(kGraphicFlatB.r), uint8_t(kGraphicFlatB.g), uint8_t(kGraphicFlatB.b), 255};
        vertex.uv0 = {corners[i][0] / 24.0f, corners[i][1] / 8.0f};
    }
    renderer->SetVertices(quad, 4);
    Draw();
    ExpectPixel(12, 20, kGraphicFlatB, 0, "first pixel inside");
    ExpectPixel(35, 27, kGraphicFlatB, 0, "last pixel inside");
    ExpectPixel(24, 24, kGraphicFlatB, 0, "centre");
    ExpectPixel(11, 24, kGraphicBackground, 0, "left of it");
    ExpectPixel(36, 24, kGraphicBackground, 0, "right of it");
    ExpectPixel(24, 19, kGraphicBackground, 0, "below it");
    ExpectPixel(24, 28, kGraphicBackground, 0, "above it");
}

TEST_F(GraphicPixelTest, AHalfRadialFillShowsItsLeftHalfOnly)
{
    VANTO_START_GRAPHIC_DEVICE();
    Image* image = MakeImage("Dial", m_Canvas->get_gameObject(), 16, 16, 32, 32, Flat(kGraphicFlatA));
    image->set_type(ImageType::Filled);
    image->set_fillMethod(VantoEngine::UI::FillMethod::Radial360);
    image->set_fillAmount(0.5f);
    Draw();
    for (const int y : {16, 30, 47})
    {
        ExpectPixel(16, y, kGraphicFlatA, 0, "left edge, drawn");
        ExpectPixel(31, y, kGraphicFlatA, 0, "left of the centre, drawn");
        ExpectPixel(32, y, kGraphicBackground, 0, "right of the centre, cut away");
        ExpectPixel(47, y, kGraphicBackground, 0, "right edge, cut away");
    }
}

TEST_F(GraphicPixelTest, ARawImageShowsItsUvRectangleOrWhiteWithoutATexture)
{
    VANTO_START_GRAPHIC_DEVICE();
    // The graphics' white texture is the program's; here it is this device's, for this test only.
    VantoEngine::Texture2D* const programWhite = VantoEngine::UI::Graphic::s_WhiteTexture;
    VantoEngine::UI::Graphic::s_WhiteTexture =
        static_cast<VantoEngine::Texture2D*>(GetOrCreateScriptingWrapper(m_Builtins->GetWhiteTexture()));
    GameObject* shown = Place("Shown", m_Canvas->get_gameObject(), 8, 8, 16, 16);
    auto* raw = AddBehaviour<VantoEngine::UI::RawImage>(shown);
    raw->set_texture(MakeTexture(4, &GraphicCornerTexel));
    raw->set_uvRect(VantoEngine::Rect::New(0.5f, 0.25f, 0.25f, 0.25f)); // texel (2, 1) alone
    GameObject* plain = Place("Plain", m_Canvas->get_gameObject(), 40, 40, 16, 16);
    auto* white = AddBehaviour<VantoEngine::UI::RawImage>(plain);
    white->set_color(VantoEngine::Color{0.2f, 0.6f, 1.0f, 1.0f});
    Draw();
    for (const int at : {8, 15, 23})
        ExpectPixel(at, at, GraphicCornerTexel(2, 1), 0, "the one texel the uv rectangle shows");
    ExpectPixel(24, 24, kGraphicBackground, 0, "beside the raw image");
    ExpectPixel(47, 47, GraphicRGB{51, 153, 255}, 1, "the white texture in the graphic's colour");

    // Without a texture of its own, a material's main texture comes before the white one.
    auto* material = VantoEngine::Material::New(VantoEngine::UI::Graphic::get_defaultUIMaterial());
    m_Made.push_back(material);
    VantoEngine::Texture2D* onMaterial = MakeTexture(2, &GraphicCornerTexel);
    material->set_mainTexture(onMaterial);
    white->set_material(material);
    EXPECT_EQ(onMaterial, white->get_mainTexture());
    VantoEngine::UI::Graphic::s_WhiteTexture = programWhite;
}

TEST_F(GraphicPixelTest, AShadowIsDrawnUnderTheImageAtItsOffset)
{
    VANTO_START_GRAPHIC_DEVICE();
    Image* image = MakeImage("Shadowed", m_Canvas->get_gameObject(), 16, 24, 16, 16, Flat(kGraphicFlatA));
    auto* shadow = AddBehaviour<VantoEngine::UI::Shadow>(image->get_gameObject());
    shadow->set_effectColor(VantoEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    shadow->set_effectDistance(VantoEngine::Vector2{8.0f, -8.0f});
    Draw();
    ExpectPixel(20, 30, kGraphicFlatA, 0, "the image over its shadow");
    ExpectPixel(35, 20, GraphicRGB{0, 0, 0}, 0, "the shadow beyond the image's right and bottom edges");
    ExpectPixel(39, 16, GraphicRGB{0, 0, 0}, 0, "the shadow's far corner");
    ExpectPixel(40, 20, kGraphicBackground, 0, "past the shadow");
    ExpectPixel(18, 20, kGraphicBackground, 0, "left of the shadow, below the image");
}
} // namespace graphicpixeltests
