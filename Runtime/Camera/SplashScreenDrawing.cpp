#include "Runtime/Camera/SplashScreenDrawing.h"

#include <algorithm>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
constexpr char kDebugBuildMark[] = "VantoWaterMark-dev.png";

// The GUI texture shader doubles the vertex colour: halved, the colour comes out as given.
void DrawSplashQuad(const Rectf& rect, Texture* texture, const ColorRGBAf& color, const Rectf& uvs)
{
    Material* material = GetGUITextureMaterial();
    if (material == nullptr || texture == nullptr)
        return;
    DrawGUITextureWithSource(rect, texture, uvs, 0, 0, 0, 0,
                             GUIColorToBytes(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f), material,
                             0);
}

// The rectangle (pixels counted up from the screen's bottom) as GUI drawing takes it for the texture's first
// row to land at the rectangle's bottom.
Rectf FirstRowAtBottom(const Rectf& rect)
{
    return Rectf(rect.x, rect.y + rect.height, rect.width, -rect.height);
}

// A logo shown from start to end: fading in and out over 0.8 s, optionally zooming in towards its end, the
// largest rectangle of its aspect inside the area scaled by `scale`, centred in the area.
void DrawLogo(const Rectf& area, const EngineSplashScreen::LogoImage& logo, bool zooming, float logoZoom, float scale,
              double now, double start, double end)
{
    if (logo.texture == nullptr)
        return;
    const float alpha = std::clamp(float(std::min(end - now, now - start) / 0.8), 0.0f, 1.0f);
    if (!(alpha > 0.0f))
        return;
    const float factor = scale * (zooming ? 1.0f / (float(end - now) * logoZoom * 0.05f + 1.0f) : 1.0f);
    const float boxWidth = area.width * factor;
    const float boxHeight = area.height * factor;
    float width = boxWidth;
    float height = logo.aspect > 0.0f ? boxWidth / logo.aspect : boxHeight;
    if (height > boxHeight)
    {
        height = boxHeight;
        width = boxHeight * logo.aspect;
    }
    const Rectf rect(area.x + (area.width - width) * 0.5f, area.y + (area.height - height) * 0.5f, width, height);
    ColorRGBAf tint = logo.tint;
    tint.a = alpha;
    DrawSplashQuad(FirstRowAtBottom(rect), logo.texture, tint, logo.uvs);
}

// The logo of the current phase over the middle of the screen, the engine's own under it when it runs the
// whole sequence.
void DrawLogos(const EngineSplashScreen& splash, int width, int height)
{
    const double now = GetTimeSinceStartup();
    const float side = float(std::min(width, height));
    const Rectf area((float(width) - side) / 4.0f, (float(height) - side) / 4.0f, (float(width) + side) / 2.0f,
                     (float(height) + side) / 2.0f);
    const double phaseEnd = splash.GetPhaseStart() + splash.GetPhaseDuration();
    if (!splash.IsEngineLogoBelow())
    {
        DrawLogo(area, splash.GetCurrentLogo(), true, splash.GetLogoZoom(), 0.8f, now, splash.GetPhaseStart(),
                 phaseEnd);
        return;
    }
    const Rectf upper(area.x, area.y + area.height / 4.0f, area.width, area.height * 0.75f);
    DrawLogo(upper, splash.GetCurrentLogo(), true, splash.GetLogoZoom(), 0.8f, now, splash.GetPhaseStart(), phaseEnd);
    const Rectf lower(area.x, area.y + area.height * 0.15f, area.width, area.height * 0.1f);
    DrawLogo(lower, splash.GetEngineLogo(), false, splash.GetLogoZoom(), 1.0f, now, splash.GetSequenceStart(),
             splash.GetSequenceStart() + splash.GetTotalDuration());
}

// The resource manager keeps what it loaded; a name it does not list is no error here.
Texture2D* CornerImage(const char* imageName)
{
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    if (resources == nullptr || resources->FindResourceInstanceID(&TypeOf::Texture2D, imageName) == 0)
        return nullptr;
    return static_cast<Texture2D*>(resources->GetResource(&TypeOf::Texture2D, imageName));
}

bool ScreenSize(int& width, int& height)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
    return width > 0 && height > 0;
}
} // namespace

void DrawEngineSplashScreen(EngineSplashScreen& splash, bool clearFirst)
{
    const IVRDevice* vr = GetIVRDevice();
    if (vr != nullptr && vr->GetEnabled() && vr->ShowsOwnSplashScreen())
        return;
    splash.Update();
    GfxDevice* device = GetUncheckedGfxDevice();
    // Outside a rendered frame there is nothing to draw on.
    if (device == nullptr || !device->IsInsideFrame())
        return;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (clearFirst && settings != nullptr)
        device->Clear(7, &settings->GetSplashScreen().m_SplashScreenBackgroundColor, 1.0f, 0);
    int width = 0;
    int height = 0;
    if (splash.GetState() == EngineSplashScreen::kDone || !ScreenSize(width, height))
        return;
    const DeviceMatricesState savedMatrices(*device);
    SetupFullScreenPixelMatrix(*device);
    device->SetWorldMatrix(Matrix4x4f::identity);
    Texture* background = EngineSplashScreen::GetBackgroundTexture(width, height);
    const Rectf uvs =
        background != nullptr ? splash.GetFrameBackgroundUVRect(width, height) : Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    if (background == nullptr)
        background = GetBuiltinTextures().GetWhiteTexture();
    // The texture's first row at the bottom of the screen.
    DrawSplashQuad(FirstRowAtBottom(Rectf(0.0f, 0.0f, float(width), float(height))), background,
                   splash.GetFrameBackgroundColor(), uvs);
    if (splash.GetState() == EngineSplashScreen::kShowingLogos)
        DrawLogos(splash, width, height);
}

int DrawCornerImage(const char* imageName, int y)
{
    Texture2D* texture = CornerImage(imageName);
    int screenWidth = 0;
    int screenHeight = 0;
    if (texture == nullptr || !ScreenSize(screenWidth, screenHeight))
        return 0;
    const int width = texture->GetDataWidth();
    const int height = texture->GetDataHeight();
    if (y < 0)
        y += 1 + screenHeight - height;
    GfxDevice& device = GetGfxDevice();
    GUIPixelMatrixScope matrices(device, float(screenWidth), float(screenHeight));
    DrawGUITexture(Rectf(float(screenWidth - width - 1), float(y + height), float(width), -float(height)), texture,
                   GUIColorToBytes(0.5f, 0.5f, 0.5f, 0.5f), nullptr, -1);
    return height;
}

void TextureEndOfGUIStep()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->isDebugBuild)
        static_cast<void>(DrawCornerImage(kDebugBuildMark, 3));
    EngineSplashScreen& splash = GetEngineSplashScreen();
    if (!splash.IsDone())
        DrawEngineSplashScreen(splash, splash.GetState() < EngineSplashScreen::kFadingOut);
}
