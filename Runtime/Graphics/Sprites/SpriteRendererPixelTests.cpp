// Sprite renderers drawn by a camera on OpenGL ES through the engine's cull, node builders and forward loop with
// "Sprites/Default": with nearest sampling and opaque texels every covered pixel is texel × tint exactly. Sprites
// are also the plainest receivers of what culls and prepares renderers: LOD groups and projectors.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/Sprites/SpriteRendererTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
constexpr int kSpritePixelSize = 64;

struct SpriteRGB
{
    int r, g, b;
    bool operator==(const SpriteRGB&) const = default;
};

constexpr SpriteRGB kSpriteBackground{10, 20, 30};

SpriteRGB SpritePixelRGB(uint32_t pixel)
{
    return {int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int((pixel >> 16) & 0xFF)};
}

std::ostream& operator<<(std::ostream& out, const SpriteRGB& colour)
{
    return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

// A 64 × 64 back buffer seen by an orthographic camera one unit a pixel, its origin at the bottom left.
class SpriteRendererPixelTest : public SpriteRendererTestBase
{
protected:
    // The two levels of a LOD group at one place on the camera's axis, the camera made perspective (field of view
    // 60, far 400): a red fine and a blue coarse sprite, 2 texels drawn 8 units wide, centred at (32, 32, 0).
    struct TwoLevels
    {
        SpriteRenderer* fine;
        SpriteRenderer* coarse;
        Vector3f centre;
    };
    TwoLevels MakeTwoLevelsOnTheAxis()
    {
        Camera& camera = GetCamera();
        camera.SetOrthographic(false);
        camera.SetFov(60.0f);
        camera.SetFar(400.0f);
        Texture2D& red = NewTexels(2, 2, [](int, int) { return ColorRGBA32(255, 0, 0, 255); });
        Texture2D& blue = NewTexels(2, 2, [](int, int) { return ColorRGBA32(0, 0, 255, 255); });
        const Vector3f centre(32.0f, 32.0f, 0.0f);
        SpriteRenderer& fine = NewSpriteRenderer("Fine", &NewRectSprite(red, 0.5f, 0.5f, 0.25f), centre);
        SpriteRenderer& coarse = NewSpriteRenderer("Coarse", &NewRectSprite(blue, 0.5f, 0.5f, 0.25f), centre);
        return {&fine, &coarse, centre};
    }

    void SetUp() override
    {
        SpriteRendererTestBase::SetUp();
        Camera::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Screen.SetScreenSize(kSpritePixelSize, kSpritePixelSize);
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        DestroySpriteRenderers();
        if (m_Camera != nullptr)
            DestroyGameObjectHierarchy(*m_Camera);
        for (Object* object : m_Kept)
            DestroyAndFreeObject(object);
        SpriteRendererTestBase::TearDown();
        if (m_Prepared)
        {
            if (m_OwnsPassContext)
                ShaderPassContext::DestroyGlobal();
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
        SetCameraRenderEntry({});
        SetScreenManager(nullptr);
    }

    // The OpenGL ES device; a test that has none skips (or fails under CI) through VANTO_REQUIRE_GLES_DEVICE.
    GLESTestDevice& StartDevice()
    {
        m_Device = std::make_unique<GLESTestDevice>(3, kSpritePixelSize, kSpritePixelSize);
        return *m_Device;
    }
    // The device in the slots, "Sprites/Default" as the default sprite material's shader, and the camera.
    bool PrepareDrawing()
    {
        m_Swap.Install(m_Device->Device());
        m_Prepared = true;
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        m_OwnsPassContext = gShaderPassContext == nullptr;
        if (m_OwnsPassContext)
            ShaderPassContext::CreateGlobal();
        std::string error;
        Shader* shader = LoadAuthoredShader("Sprites-Default", error);
        EXPECT_NE(nullptr, shader) << error;
        if (shader == nullptr)
            return false;
        m_Kept.push_back(shader);
        EXPECT_TRUE(shader->IsSupported());
        m_Shader = shader;
        // New renderers take the default sprite material: it draws with the shader.
        m_DefaultMaterial->SetShader(shader);
        InstallCameraRender();
        GameObject& eye = CreateGameObject("Eye", {"Transform", "Camera"});
        m_Camera = &eye;
        Camera& camera = *static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kSpritePixelSize * 0.5f);
        camera.SetAspect(1.0f);
        camera.SetNear(0.5f);
        camera.SetFar(100.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(
            ColorRGBAf(kSpriteBackground.r / 255.0f, kSpriteBackground.g / 255.0f, kSpriteBackground.b / 255.0f, 1.0f));
        eye.QueryTransform()->SetPosition(Vector3f(kSpritePixelSize * 0.5f, kSpritePixelSize * 0.5f, -10.0f));
        return true;
    }

    // An uploaded, nearest-sampled texture whose texel (x, y), bottom row first, is `texel(x, y)`.
    template <typename TexelFunction> Texture2D& NewTexels(int width, int height, TexelFunction texel)
    {
        Texture2D& texture = NewTexture(width, height);
        texture.SetFilterMode(0);
        std::vector<ColorRGBA32> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(texel(x, y));
        texture.SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
        texture.Apply(false, false);
        return texture;
    }
    Material* NewMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Kept.push_back(material);
        return material;
    }
    void Keep(Object* object) { m_Kept.push_back(object); }
    Material* NewSpriteMaterial()
    {
        Material* material = Material::CreateMaterial(m_Shader, 0);
        m_Kept.push_back(material);
        return material;
    }

    // The camera's frame through the cull and the render loops; the GL draws it made.
    int RenderFrame()
    {
        Renderer::ProcessPendingRenderers(true);
        GfxDeviceGLES& gfx = m_Device->Device();
        GLESCallCounter counter(gfx.GetApi());
        Camera& camera = *static_cast<Camera*>(m_Camera->QueryComponentByType(&TypeOf::Camera));
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        return counter.DrawCalls();
    }
    SpriteRGB Pixel(int x, int y) { return SpritePixelRGB(m_Device->ReadPixel(x, y)); }
    GameObject& GetEye() { return *m_Camera; }
    Camera& GetCamera() { return *static_cast<Camera*>(m_Camera->QueryComponentByType(&TypeOf::Camera)); }
    std::vector<SpriteRGB> Frame()
    {
        std::vector<SpriteRGB> pixels;
        for (int y = 0; y < kSpritePixelSize; ++y)
            for (int x = 0; x < kSpritePixelSize; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }

    Shader* m_Shader = nullptr;

private:
    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    bool m_OwnsPassContext = false;
    bool m_Prepared = false;
    ShellScreenManager m_Screen;
    GameObject* m_Camera = nullptr;
    std::vector<Object*> m_Kept;
};

// Four opaque primaries in a 2 × 2 checker of 4 × 4 texels.
ColorRGBA32 CheckerTexel(int x, int y)
{
    static const ColorRGBA32 kTexels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return kTexels[(x / 2) + 2 * (y / 2)];
}

// The tinted checker as its texel at screen pixel (x, y) shows it, for a 32-pixel sprite whose bottom left
// corner is at (left, bottom); mirrored where flipped.
SpriteRGB ExpectedChecker(int x, int y, int left, int bottom, bool flipX, const ColorRGBA32& tint)
{
    int u = (x - left) / 8;
    const int v = (y - bottom) / 8;
    if (flipX)
        u = 3 - u;
    const ColorRGBA32 texel = CheckerTexel(u, v);
    // Each channel is 0 or 255: texel × tint is the tint's byte or nothing.
    return {texel.r != 0 ? tint.r : 0, texel.g != 0 ? tint.g : 0, texel.b != 0 ? tint.b : 0};
}
} // namespace

TEST_F(SpriteRendererPixelTest, ATintedCheckerShowsEachTexelTimesTheTintAndMirrorsWhenFlipped)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    // 4 texels drawn 32 pixels wide: 8 pixels a texel.
    Sprite& sprite = NewRectSprite(NewTexels(4, 4, &CheckerTexel), 0.5f, 0.5f, 0.125f);
    SpriteRenderer& renderer = NewSpriteRenderer("Checker", &sprite, Vector3f(32.0f, 32.0f, 0.0f));
    const ColorRGBA32 tint(128, 255, 64, 255);
    renderer.SetColor(tint.ToColorRGBAf());
    for (const bool flipX : {false, true})
    {
        renderer.SetFlipX(flipX);
        RenderFrame();
        int mismatches = 0;
        for (int y = 1; y < kSpritePixelSize - 1 && mismatches < 8; ++y)
            for (int x = 1; x < kSpritePixelSize - 1 && mismatches < 8; ++x)
            {
                const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
                // Pixels on a texel boundary are left out: which texel their centre samples is the rasteriser's.
                if (inside && ((x - 16) % 8 == 0 || (y - 16) % 8 == 0))
                    continue;
                const SpriteRGB expected = inside ? ExpectedChecker(x, y, 16, 16, flipX, tint) : kSpriteBackground;
                const SpriteRGB actual = Pixel(x, y);
                if (actual == expected)
                    continue;
                ++mismatches;
                ADD_FAILURE() << (flipX ? "flipped" : "plain") << " at " << x << "," << y << ": " << actual
                              << " instead of " << expected;
            }
    }
}

// A horizontal and a vertical flip together turn the sprite half way round about its pivot.
TEST_F(SpriteRendererPixelTest, BothFlipsDrawTheSpriteTurnedHalfWayRoundAboutItsPivot)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    Sprite& sprite = NewRectSprite(NewTexels(4, 4, &CheckerTexel), 0.5f, 0.5f, 0.125f);
    SpriteRenderer& renderer = NewSpriteRenderer("Turned", &sprite, Vector3f(32.0f, 32.0f, 0.0f));
    RenderFrame();
    const std::vector<SpriteRGB> plain = Frame();
    renderer.SetFlipX(true);
    renderer.SetFlipY(true);
    RenderFrame();
    const std::vector<SpriteRGB> turned = Frame();
    int compared = 0;
    for (int y = 17; y < 47; ++y)
        for (int x = 17; x < 47; ++x)
        {
            if ((x - 16) % 8 == 0 || (y - 16) % 8 == 0 || (x - 16) % 8 == 7 || (y - 16) % 8 == 7)
                continue;
            ASSERT_EQ(plain[size_t(y * kSpritePixelSize + x)], turned[size_t((63 - y) * kSpritePixelSize + 63 - x)])
                << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 500);
}

// 200 sprites in a grid, each tinted its own way: drawn as one batched run they cover exactly the pixels they
// cover drawn one by one (each under a material of its own, which no batch spans), in far fewer draws.
TEST_F(SpriteRendererPixelTest, TwoHundredSpritesBatchedEqualTwoHundredDrawnSinglyInFewerDraws)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    Texture2D& white = NewTexels(2, 2, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
    // 2 texels drawn 3 pixels wide, on a grid of 4-pixel cells.
    Sprite& sprite = NewRectSprite(white, 0.0f, 0.0f, 2.0f / 3.0f);
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 200; ++i)
    {
        const float x = float(i % 16) * 4.0f;
        const float y = float(i / 16) * 4.0f + 4.0f;
        SpriteRenderer& renderer = NewSpriteRenderer("Grid", &sprite, Vector3f(x, y, 0.0f));
        renderer.SetColor(ColorRGBA32(uint8_t(i), uint8_t(255 - i), uint8_t((i * 37) % 256), 255).ToColorRGBAf());
        renderers.push_back(&renderer);
    }
    const int batchedDraws = RenderFrame();
    const std::vector<SpriteRGB> batched = Frame();
    for (SpriteRenderer* renderer : renderers)
        renderer->SetMaterial(NewSpriteMaterial()->GetInstanceID(), 0);
    for (SpriteRenderer* renderer : renderers)
        renderer->UpdateSpriteMaterials();
    const int singleDraws = RenderFrame();
    const std::vector<SpriteRGB> single = Frame();
    EXPECT_EQ(single, batched);
    EXPECT_EQ(200, singleDraws) << "one draw a sprite";
    EXPECT_LE(batchedDraws, 3);
    const SpriteRGB inFirst = batched[size_t(5 * kSpritePixelSize + 1)];
    EXPECT_EQ((SpriteRGB{0, 255, 0}), inFirst) << "the first sprite's tint";
}

// Sprites of two textures drawn with one material come to the loop as one batched run: each still shows its own
// texture.
TEST_F(SpriteRendererPixelTest, SpritesOfTwoTexturesInOneRunEachShowTheirOwn)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    Texture2D& red = NewTexels(2, 2, [](int, int) { return ColorRGBA32(255, 0, 0, 255); });
    Texture2D& green = NewTexels(2, 2, [](int, int) { return ColorRGBA32(0, 255, 0, 255); });
    Sprite& redSprite = NewRectSprite(red, 0.0f, 0.0f, 0.125f);
    Sprite& greenSprite = NewRectSprite(green, 0.0f, 0.0f, 0.125f);
    NewSpriteRenderer("Red", &redSprite, Vector3f(0.0f, 0.0f, 0.0f));
    NewSpriteRenderer("Green", &greenSprite, Vector3f(32.0f, 32.0f, 0.0f));
    NewSpriteRenderer("Red again", &redSprite, Vector3f(32.0f, 0.0f, 0.0f));
    RenderFrame();
    EXPECT_EQ((SpriteRGB{255, 0, 0}), Pixel(8, 8));
    EXPECT_EQ((SpriteRGB{0, 255, 0}), Pixel(40, 40));
    EXPECT_EQ((SpriteRGB{255, 0, 0}), Pixel(40, 8));
    EXPECT_EQ(kSpriteBackground, Pixel(8, 40));
}

// A sprite whose alpha lives in a texture of its own switches its material to read it, and back when it shows a
// sprite without one.
TEST_F(SpriteRendererPixelTest, ASeparateAlphaTextureCutsTheSpriteUntilASpriteWithoutOneReplacesIt)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    Texture2D& colour = NewTexels(2, 2, [](int, int) { return ColorRGBA32(255, 255, 0, 255); });
    // Red is the alpha: the left column opaque, the right one clear.
    Texture2D& alpha = NewTexels(2, 2, [](int x, int) { return ColorRGBA32(x == 0 ? 255 : 0, 0, 0, 255); });
    Sprite& split = NewRectSprite(colour, 0.0f, 0.0f, 2.0f / 32.0f);
    split.GetRenderData().alphaTexture = PPtr<Texture2D>(&alpha);
    Sprite& whole = NewRectSprite(colour, 0.0f, 0.0f, 2.0f / 32.0f);
    SpriteRenderer& renderer = NewSpriteRenderer("Cut", &split, Vector3f(16.0f, 16.0f, 0.0f));
    RenderFrame();
    EXPECT_EQ((SpriteRGB{255, 255, 0}), Pixel(20, 30)) << "opaque half";
    EXPECT_EQ(kSpriteBackground, Pixel(44, 30)) << "clear half";
    renderer.SetSprite(whole.GetInstanceID());
    RenderFrame();
    EXPECT_EQ((SpriteRGB{255, 255, 0}), Pixel(20, 30));
    EXPECT_EQ((SpriteRGB{255, 255, 0}), Pixel(44, 30)) << "no alpha texture: the main texture's alpha";
}

namespace
{
// Restores the global LOD group manager's bias and frees the record a test added.
struct LODGroupManagerScope
{
    ~LODGroupManagerScope()
    {
        GetLODGroupManager().SetLODBias(bias);
        GetLODGroupManager().ReleaseLODGroup(index);
    }
    float bias = GetLODGroupManager().GetLODBias();
    uint32_t index = 0;
};
} // namespace

// A red level 0 and a blue level 1 at one place, seen by a perspective camera of field of view 60 along +z: a group
// of size 10 with heights 0.5 and 0.1 switches at 20 and 100, which is 2 tan(30 degrees) = 1.1547 times the
// camera's distance over the bias.
TEST_F(SpriteRendererPixelTest, ALODGroupShowsTheLevelOfTheCamerasDistanceAndSwitchesWhereComputed)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    const TwoLevels levels = MakeTwoLevelsOnTheAxis();
    const Vector3f centre = levels.centre;
    SpriteRenderer& fine = *levels.fine;
    SpriteRenderer& coarse = *levels.coarse;
    LODGroup group(1, nullptr);
    std::vector<LOD> lods(2);
    lods[0].screenRelativeHeight = 0.5f;
    lods[0].renderers.push_back(fine.GetInstanceID());
    lods[1].screenRelativeHeight = 0.1f;
    lods[1].renderers.push_back(coarse.GetInstanceID());
    group.SetLODs(std::move(lods));
    LODGroupManagerScope scope;
    scope.index = GetLODGroupManager().AddLODGroup(group, centre, 10.0f);
    group.SetCullIndex(scope.index);

    const SpriteRGB kRed{255, 0, 0};
    const SpriteRGB kBlue{0, 0, 255};
    struct Case
    {
        float bias;
        float distance;
        SpriteRGB colour;
    };
    const Case cases[] = {
        {1.0f, 10.0f, kRed},
        {1.0f, 17.0f, kRed},
        {1.0f, 17.7f, kBlue},
        {1.0f, 86.0f, kBlue},
        {1.0f, 87.5f, kSpriteBackground},
        {2.0f, 34.0f, kRed},
        {2.0f, 35.0f, kBlue}, // a bias of 2 moves each switch to twice its distance
    };
    for (const Case& c : cases)
    {
        GetLODGroupManager().SetLODBias(c.bias);
        GetEye().QueryTransform()->SetPosition(Vector3f(centre.x, centre.y, -c.distance));
        // A camera's levels move on once per millisecond of time since start-up: one frame after another.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RenderFrame();
        EXPECT_EQ(c.colour, Pixel(32, 32)) << "bias " << c.bias << " distance " << c.distance;
    }
}

// A renderer destroyed while its group cross-fades leaves the group: the frames after it draw the other level only,
// and the group neither lists nor releases it again.
TEST_F(SpriteRendererPixelTest, ARendererDestroyedMidFadeLeavesItsGroup)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    const TwoLevels levels = MakeTwoLevelsOnTheAxis();
    const Vector3f centre = levels.centre;
    SpriteRenderer& fine = *levels.fine;
    SpriteRenderer& coarse = *levels.coarse;
    LODGroup group(1, nullptr);
    group.SetFadeMode(kLODFadeCrossFade);
    group.SetAnimateCrossFading(true);
    std::vector<LOD> lods(2);
    lods[0].screenRelativeHeight = 0.5f;
    lods[0].renderers.push_back(fine.GetInstanceID());
    lods[1].screenRelativeHeight = 0.1f;
    lods[1].renderers.push_back(coarse.GetInstanceID());
    group.SetLODs(lods);
    LODGroupManagerScope scope;
    scope.index = GetLODGroupManager().AddLODGroup(group, centre, 10.0f);
    group.SetCullIndex(scope.index);

    for (const float distance : {10.0f, 30.0f}) // the second starts the fade into the coarse level
    {
        GetEye().QueryTransform()->SetPosition(Vector3f(centre.x, centre.y, -distance));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RenderFrame();
    }
    ASSERT_EQ(&group, fine.GetLODGroup());
    DestroyGameObjectHierarchy(*fine.GetGameObjectPtr());
    EXPECT_EQ(1, group.GetRendererCount());
    for (int frame = 0; frame < 3; ++frame)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RenderFrame();
        EXPECT_NE((SpriteRGB{255, 0, 0}), Pixel(32, 32)) << frame;
    }
    group.SetLODs(lods);
    EXPECT_EQ(1, group.GetRendererCount()) << "a destroyed renderer is not listed again";
    EXPECT_EQ(&group, coarse.GetLODGroup());
}

// A white sprite fills the view; an orthographic projector 16 units across half way up its frustum, looking along
// +z at the sprite's centre, casts a 4 x 4 checker through "Projector/Texture". Every pixel inside the projected
// square shows the texel the projector's texture matrix gives its centre; the rest stays white.
TEST_F(SpriteRendererPixelTest, AProjectedCheckerLandsOnTheTexelsTheProjectorMatricesGive)
{
    GLESTestDevice& device = StartDevice();
    VANTO_REQUIRE_GLES_DEVICE(device);
    ASSERT_TRUE(PrepareDrawing());
    Projector::InitializeClass();
    Texture2D& white = NewTexels(2, 2, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
    SpriteRenderer& ground =
        NewSpriteRenderer("Ground", &NewRectSprite(white, 0.5f, 0.5f, 2.0f / 64.0f), Vector3f(32.0f, 32.0f, 0.0f));
    // "Sprites/Default" ignores projectors: the ground draws unlit and opaque instead.
    std::string error;
    Shader* unlit = LoadAuthoredShader("Unlit", error);
    ASSERT_NE(nullptr, unlit) << error;
    Keep(unlit);
    Material* groundMaterial = NewMaterial(unlit);
    groundMaterial->SetTexture(FastPropertyName("_MainTex"), &white);
    ground.SetMaterial(groundMaterial->GetInstanceID(), 0);
    ground.UpdateSpriteMaterials();

    Shader* shader = LoadAuthoredShader("Projector", error);
    ASSERT_NE(nullptr, shader) << error;
    Keep(shader);
    Material* material = NewMaterial(shader);
    material->SetTexture(FastPropertyName("_ProjectedTex"), &NewTexels(4, 4, &CheckerTexel));

    GameObject& holder = CreateGameObject("Projector", {"Transform"});
    holder.QueryTransform()->SetPosition(Vector3f(32.0f, 32.0f, -5.0f));
    holder.SetActive(false);
    EngineString addError;
    auto* projector = static_cast<Projector*>(AddComponentByClassName(holder, "Projector", &addError));
    ASSERT_NE(nullptr, projector) << addError.c_str();
    projector->SetOrthographic(true);
    projector->SetOrthographicSize(8.0f);
    projector->SetMaterial(material);
    holder.SetActive(true);
    ASSERT_EQ(1u, GetRenderManager().GetProjectors().size());
    EXPECT_EQ(Projector::kDefaultRenderQueue, GetRenderManager().GetProjectors().begin()->first);

    RenderFrame();
    const Matrix4x4f texture = projector->CalculateRenderData(*material).textureMatrix;
    int mismatches = 0;
    int projected = 0;
    for (int y = 0; y < kSpritePixelSize && mismatches < 8; ++y)
        for (int x = 0; x < kSpritePixelSize && mismatches < 8; ++x)
        {
            const Vector4f p = texture.MultiplyVector4(Vector4f(x + 0.5f, y + 0.5f, 0.0f, 1.0f));
            const float u = p.x / p.w;
            const float v = p.y / p.w;
            // Pixels whose centre lies on a texel or square edge are the rasteriser's to decide.
            const float tu = u * 4.0f;
            const float tv = v * 4.0f;
            if (std::fabs(tu - std::round(tu)) < 0.1f || std::fabs(tv - std::round(tv)) < 0.1f)
                continue;
            SpriteRGB expected{255, 255, 255};
            if (u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f)
            {
                const ColorRGBA32 texel = CheckerTexel(int(tu), int(tv));
                expected = {texel.r, texel.g, texel.b};
                ++projected;
            }
            const SpriteRGB actual = Pixel(x, y);
            if (actual == expected)
                continue;
            ++mismatches;
            ADD_FAILURE() << "at " << x << "," << y << ": " << actual << " instead of " << expected;
        }
    EXPECT_GT(projected, 100);
    // 16 units across from 24 to 40: texel (0, 0) at the bottom left, red; (3, 3) at the top right, white.
    EXPECT_EQ((SpriteRGB{255, 0, 0}), Pixel(25, 25));
    EXPECT_EQ((SpriteRGB{0, 0, 255}), Pixel(25, 38));
    DestroyGameObjectHierarchy(holder);
}
