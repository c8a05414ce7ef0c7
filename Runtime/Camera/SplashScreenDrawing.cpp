#include "Runtime/Camera/SplashScreenDrawing.h"

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"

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
    device->SetViewport(RectInt{0, 0, width, height});
    GUIPixelMatrixScope matrices(*device, float(width), float(height));
    Texture* background = EngineSplashScreen::GetBackgroundTexture(width, height);
    const Rectf uvs =
        background != nullptr ? splash.GetFrameBackgroundUVRect(width, height) : Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    if (background == nullptr)
        background = GetBuiltinTextures().GetWhiteTexture();
    // The texture's first row at the bottom of the screen.
    DrawSplashQuad(Rectf(0.0f, float(height), float(width), -float(height)), background,
                   splash.GetFrameBackgroundColor(), uvs);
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
