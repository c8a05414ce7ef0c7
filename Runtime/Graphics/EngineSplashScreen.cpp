/*
 * Steps through the start-up logos one at a time, then a fade-out, and works out the colour, image
 * and rectangles to draw at a given moment. Begin loads the settings into the phase and zoom
 * fields; from then on Update moves the state forward when the current phase's time has run out.
 * IsDone calls Update, so polling it is enough to drive the sequence. The frame getters combine
 * those fields with the clock and leave the state alone. Textures and sprites are held as instance
 * IDs and resolved again on each use. The free functions at the end forward to one shared
 * instance.
 */
#include "Runtime/Graphics/EngineSplashScreen.h"

#include <algorithm>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
const PlayerSettingsSplashScreen* SplashSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? &settings->GetSplashScreen() : nullptr;
}

// Begin's total and the phase lengths both go through this, so they agree: a logo set to 0.5 s
// counts as 2 s in each.
float ShownDuration(float duration)
{
    return std::max(duration, EngineSplashScreen::kMinimumLogoDuration);
}

// An ID of 0 means no object, and the dynamic_cast turns an object of another type into null, so
// callers have one null check for both.
Texture2D* ResolveTexture(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture2D*>(ResolvePPtr(instanceID)) : nullptr;
}

Sprite* ResolveSprite(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<Sprite*>(ResolvePPtr(instanceID)) : nullptr;
}

float SpriteAspect(const Sprite& sprite)
{
    const Rectf& rect = sprite.GetRect();
    // A sprite without height counts as square, which avoids dividing by zero.
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

// The sprite's texture rectangle in texture coordinates.
Rectf SpriteUVs(const Sprite& sprite, const Texture2D& texture)
{
    const Rectf& rect = sprite.GetRenderData().textureRect;
    const float width = float(texture.GetDataWidth());
    const float height = float(texture.GetDataHeight());
    if (!(width > 0.0f) || !(height > 0.0f))
        return Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    // For example, a rectangle at (64, 0) of 128 x 256 pixels in a 256 x 256 texture becomes
    // (0.25, 0, 0.5, 1).
    return Rectf(rect.x / width, rect.y / height, rect.width / width, rect.height / height);
}

ColorRGBAf LogoStyleTint(const PlayerSettingsSplashScreen& settings)
{
    return settings.m_SplashScreenLogoStyle != 0 ? ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)
                                                 : ColorRGBAf(34.0f / 255.0f, 44.0f / 255.0f, 54.0f / 255.0f, 1.0f);
}

bool UsesPortraitImage(const PlayerSettingsSplashScreen& settings, int screenWidth, int screenHeight)
{
    // A square screen takes the landscape image, as does a tall one whose portrait image does not
    // resolve.
    return screenHeight > screenWidth && ResolveTexture(settings.GetBackgroundPortrait()) != nullptr;
}

// The rectangle scaled by `factor` about its centre.
Rectf ScaleAboutCentre(const Rectf& rect, float factor)
{
    const float width = rect.width * factor;
    const float height = rect.height * factor;
    // Half of the size lost goes to each side: the unit rectangle at factor 0.9 becomes (0.05,
    // 0.05, 0.9, 0.9).
    return Rectf(rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height);
}
} // namespace

bool EngineSplashScreen::IsEnabled()
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    return settings != nullptr && settings->m_ShowVantoSplashScreen;
}

void EngineSplashScreen::Begin()
{
    m_State = kShowingLogos;
    m_SequenceStart = m_PhaseStart = GetTimeSinceStartup();
    // With a zero duration the next unpaused Update ends this phase at once, so the early returns
    // below still lead to the fade-out.
    m_PhaseDuration = 0.0f;
    m_LogoIndex = 0;
    m_TotalDuration = 0.0f;
    m_BackgroundZoom = m_LogoZoom = 0.0f;
    m_EngineLogo = 0;
    m_EngineLogoBelow = false;
    m_LogoTexture = 0;
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr)
        return;
    if (settings->m_SplashScreenAnimation == 2)
    {
        m_BackgroundZoom = settings->m_SplashScreenBackgroundAnimationZoom;
        m_LogoZoom = settings->m_SplashScreenLogoAnimationZoom;
    }
    else if (settings->m_SplashScreenAnimation == 1)
    {
        m_BackgroundZoom = 0.2f;
        m_LogoZoom = 0.6f;
    }
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    Object* engineLogo = resources != nullptr ? resources->GetResource(&TypeOf::Sprite, kEngineLogoName) : nullptr;
    if (engineLogo == nullptr)
    {
        // A player without its own logo shows none of the others either: the next update fades out.
        m_LogoIndex = settings->m_SplashScreenLogos.size();
        return;
    }
    m_EngineLogo = engineLogo->GetInstanceID();
    m_EngineLogoAspect = SpriteAspect(static_cast<const Sprite&>(*engineLogo));
    bool listed = false;
    for (const SplashScreenLogo& logo : settings->m_SplashScreenLogos)
    {
        // The total covers the logos but not the fade-out; GetFrameBackgroundUVRect spreads its
        // zoom over it.
        m_TotalDuration += ShownDuration(logo.duration);
        listed = listed || logo.logo.GetInstanceID() == m_EngineLogo;
    }
    // An empty list sums to 0, yet the engine's logo may then run alone for the minimum time.
    m_TotalDuration = std::max(m_TotalDuration, kMinimumLogoDuration);
    m_EngineLogoBelow = !listed && settings->m_ShowVantoSplashLogo;
    // SetupLogo(0) fails here when the list is empty. The engine's logo then becomes the main one,
    // so it must not be drawn below as well.
    if (!SetupLogo(0) && settings->m_ShowVantoSplashLogo)
    {
        m_EngineLogoBelow = false;
        SetupEngineLogo(nullptr);
    }
}

void EngineSplashScreen::SetupEngineLogo(const SplashScreenLogo* entry)
{
    m_PhaseDuration = ShownDuration(entry != nullptr ? entry->duration : 0.0f);
    const LogoImage image = GetEngineLogo();
    m_LogoTexture = image.texture != nullptr ? image.texture->GetInstanceID() : 0;
    m_LogoUVs = image.uvs;
    m_LogoAspect = image.aspect;
    m_LogoTint = image.tint;
}

bool EngineSplashScreen::SetupLogo(size_t index)
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr || index >= settings->m_SplashScreenLogos.size())
    {
        m_LogoTexture = 0;
        return false;
    }
    const SplashScreenLogo& entry = settings->m_SplashScreenLogos[index];
    // The engine's own sprite in the list takes the style tint through SetupEngineLogo, where the
    // other logos are drawn untinted.
    if (m_EngineLogo != 0 && entry.logo.GetInstanceID() == m_EngineLogo)
    {
        SetupEngineLogo(&entry);
        return true;
    }
    m_PhaseDuration = ShownDuration(entry.duration);
    // An entry whose sprite or texture does not resolve keeps its time slot but shows no logo; the
    // return value is still true because the list has not ended.
    m_LogoTexture = 0;
    const Sprite* sprite = ResolveSprite(entry.logo.GetInstanceID());
    const Texture2D* texture = sprite != nullptr ? sprite->GetRenderData().GetTexture() : nullptr;
    // A texture whose bytes were not read has no dimension: the quad's texture property would refuse it.
    if (texture != nullptr && texture->GetDimension() == kTexDim2D)
    {
        m_LogoTexture = texture->GetInstanceID();
        m_LogoUVs = SpriteUVs(*sprite, *texture);
        m_LogoAspect = SpriteAspect(*sprite);
        m_LogoTint = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return true;
}

EngineSplashScreen::LogoImage EngineSplashScreen::GetCurrentLogo() const
{
    LogoImage image;
    image.texture = ResolveTexture(m_LogoTexture);
    image.uvs = m_LogoUVs;
    image.aspect = m_LogoAspect;
    image.tint = m_LogoTint;
    return image;
}

EngineSplashScreen::LogoImage EngineSplashScreen::GetEngineLogo() const
{
    LogoImage image;
    const Sprite* sprite = ResolveSprite(m_EngineLogo);
    image.texture = sprite != nullptr ? sprite->GetRenderData().GetTexture() : nullptr;
    if (image.texture != nullptr)
        image.uvs = SpriteUVs(*sprite, *image.texture);
    // The aspect was measured in Begin, so it holds even if the sprite does not resolve now.
    image.aspect = m_EngineLogoAspect;
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings != nullptr)
        image.tint = LogoStyleTint(*settings);
    return image;
}

void EngineSplashScreen::Update()
{
    if (m_Paused)
        return;
    if (m_State == kNotStarted)
    {
        Begin();
        return;
    }
    if (m_State == kDone)
        return;
    const double now = GetTimeSinceStartup();
    if (now - m_PhaseStart < m_PhaseDuration)
        return;
    if (m_State == kShowingLogos)
    {
        // One call moves on by one logo at most, however late it comes. Past the end of the list
        // SetupLogo also clears the logo texture, so the fade-out set up here has no current logo.
        if (!SetupLogo(++m_LogoIndex))
        {
            m_State = kFadingOut;
            m_PhaseDuration = kFadeOutDuration;
        }
    }
    else
        m_State = kDone;
    // The new phase counts from now and not from the planned end of the old one, so a slow frame
    // does not shorten the next logo.
    m_PhaseStart = now;
}

bool EngineSplashScreen::IsDone()
{
    // Answers without calling Update, because Update would begin a sequence that has not started.
    if (m_State == kNotStarted)
        return !IsEnabled();
    Update();
    return m_State == kDone;
}

// Works from any state and skips the logos still to come; Update ends the fade once its time is
// up.
void EngineSplashScreen::BeginFadeOut()
{
    m_State = kFadingOut;
    m_PhaseDuration = kFadeOutDuration;
    m_PhaseStart = GetTimeSinceStartup();
}

ColorRGBAf EngineSplashScreen::GetBackgroundColor()
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr || ResolveTexture(settings->GetBackgroundLandscape()) != nullptr)
        return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf color = settings->m_SplashScreenBackgroundColor;
    const float opacity = settings->m_SplashScreenOverlayOpacity;
    if (!(opacity > 0.0f))
        return color;
    if (settings->m_SplashScreenLogoStyle == 1)
    {
        // A light logo needs a background no lighter than mid grey.
        const float largest = std::max({color.r, color.g, color.b});
        if (largest > 0.5f)
        {
            // At full opacity this scales the largest channel to exactly 0.5: for 0.8, k is 0.375
            // and 0.8 * 0.625 = 0.5. A lower opacity goes part of the way. All three channels
            // shrink by the same factor, which keeps the hue.
            const float k = (1.0f - 0.5f / largest) * opacity;
            color =
                ColorRGBAf(color.r * (1.0f - k), color.g * (1.0f - k), color.b * (1.0f - k), k + color.a * (1.0f - k));
        }
    }
    else
    {
        const float smallest = std::min({color.r, color.g, color.b});
        if (smallest < 0.5f)
        {
            // The mirror case blends towards white until the smallest channel reaches 0.5 at full
            // opacity: for 0.2, k is 0.375 and 0.375 + 0.2 * 0.625 = 0.5. The divisor is above 0.5
            // here, so it cannot be zero.
            const float k = (1.0f - 0.5f / (1.0f - smallest)) * opacity;
            color = ColorRGBAf(k + color.r * (1.0f - k), k + color.g * (1.0f - k), k + color.b * (1.0f - k),
                               k + color.a * (1.0f - k));
        }
    }
    return color;
}

Texture2D* EngineSplashScreen::GetBackgroundTexture(int screenWidth, int screenHeight)
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr)
        return nullptr;
    Texture2D* landscape = ResolveTexture(settings->GetBackgroundLandscape());
    if (landscape == nullptr)
        return nullptr;
    return UsesPortraitImage(*settings, screenWidth, screenHeight) ? ResolveTexture(settings->GetBackgroundPortrait())
                                                                   : landscape;
}

Rectf EngineSplashScreen::GetBackgroundUVRect(int screenWidth, int screenHeight)
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr)
        return Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    const bool portrait = UsesPortraitImage(*settings, screenWidth, screenHeight);
    const Rectf& uvs = portrait ? settings->GetBackgroundPortraitUvs() : settings->GetBackgroundLandscapeUvs();
    const float aspect = portrait ? settings->GetBackgroundPortraitAspect() : settings->GetBackgroundLandscapeAspect();
    const float width = float(screenWidth);
    // The width the image would have at the screen's height. On a 1920 x 1080 screen a 4:3 image
    // gives 1440, so the rectangle keeps 1440 / 1920 = 0.75 of its height and loses an eighth at
    // the top and bottom.
    const float imageWidth = aspect * float(screenHeight);
    if (!(width > 0.0f) || !(imageWidth > 0.0f))
        return uvs;
    Rectf kept = uvs;
    if (width > imageWidth)
        kept.height = uvs.height * imageWidth / width;
    else
        kept.width = uvs.width * width / imageWidth;
    kept.x = uvs.x + (uvs.width - kept.width) * 0.5f;
    kept.y = uvs.y + (uvs.height - kept.height) * 0.5f;
    return kept;
}

ColorRGBAf EngineSplashScreen::GetFrameBackgroundColor() const
{
    ColorRGBAf color = GetBackgroundColor();
    if (m_State == kFadingOut && !m_Paused)
    {
        const double elapsed = std::min(GetTimeSinceStartup() - m_PhaseStart, 0.5);
        const float t = std::clamp(float(2.0 * elapsed), 0.0f, 1.0f);
        // A smoothstep curve, slow at both ends: 0.25 s into the fade t is 0.5 and alpha is 0.5.
        color.a = 1.0f - t * t * (3.0f - 2.0f * t);
    }
    return color;
}

Rectf EngineSplashScreen::GetFrameBackgroundUVRect(int screenWidth, int screenHeight) const
{
    const float zoom = m_BackgroundZoom * 0.05f;
    const float remaining = m_TotalDuration - float(GetTimeSinceStartup() - m_SequenceStart);
    // The factor is 1 at the start and 1 / (zoom * total + 1) when the logos end. With a setting
    // of 0.2 and 4 s in total, zoom is 0.01 and the factor falls to 1 / 1.04, about 0.96. During
    // the fade the remaining time is negative, so the zoom carries on without a jump.
    const float factor = (zoom * remaining + 1.0f) / (zoom * m_TotalDuration + 1.0f);
    return ScaleAboutCentre(GetBackgroundUVRect(screenWidth, screenHeight), factor);
}

void EngineSplashScreen::SetPaused(bool paused)
{
    // A repeated pause must not overwrite m_PauseTime, or the time already paused would be lost.
    if (paused == m_Paused)
        return;
    const double now = GetTimeSinceStartup();
    if (paused)
        m_PauseTime = now;
    else
        m_PhaseStart += now - m_PauseTime;
    m_Paused = paused;
}

EngineSplashScreen& GetEngineSplashScreen()
{
    static EngineSplashScreen splash;
    return splash;
}

bool IsSplashScreenEnabled()
{
    return EngineSplashScreen::IsEnabled();
}

void BeginSplashScreen()
{
    GetEngineSplashScreen().Begin();
}

void BeginSplashScreenFade()
{
    GetEngineSplashScreen().BeginFadeOut();
}

// Also true once the sequence is over, and unlike IsSplashScreenFinished it does not advance it.
bool IsSplashScreenFading()
{
    return GetEngineSplashScreen().IsFinishingOrDone();
}

bool IsSplashScreenFinished()
{
    return GetEngineSplashScreen().IsDone();
}

void SuspendSplashScreen(bool suspended)
{
    GetEngineSplashScreen().SetPaused(suspended);
}
