#include "Runtime/Graphics/EngineSplashScreen.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
const PlayerSettingsSplashScreen* SplashSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? &settings->GetSplashScreen() : nullptr;
}

float ShownDuration(float duration)
{
    return std::max(duration, EngineSplashScreen::kMinimumLogoDuration);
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
    m_PhaseDuration = 0.0f;
    m_LogoIndex = 0;
    m_TotalDuration = 0.0f;
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr)
        return;
    for (const SplashScreenLogo& logo : settings->m_SplashScreenLogos)
        m_TotalDuration += ShownDuration(logo.duration);
    m_TotalDuration = std::max(m_TotalDuration, kMinimumLogoDuration);
    // Without logos of its own the sequence shows the engine's logo alone, for the minimum time.
    if (!SetupLogo(0) && settings->m_ShowVantoSplashLogo)
        m_PhaseDuration = kMinimumLogoDuration;
}

bool EngineSplashScreen::SetupLogo(size_t index)
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr || index >= settings->m_SplashScreenLogos.size())
        return false;
    m_PhaseDuration = ShownDuration(settings->m_SplashScreenLogos[index].duration);
    return true;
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
        if (!SetupLogo(++m_LogoIndex))
        {
            m_State = kFadingOut;
            m_PhaseDuration = kFadeOutDuration;
        }
    }
    else
        m_State = kDone;
    m_PhaseStart = now;
}

bool EngineSplashScreen::IsDone()
{
    if (m_State == kNotStarted)
        return !IsEnabled();
    Update();
    return m_State == kDone;
}

void EngineSplashScreen::BeginFadeOut()
{
    m_State = kFadingOut;
    m_PhaseDuration = kFadeOutDuration;
    m_PhaseStart = GetTimeSinceStartup();
}

ColorRGBAf EngineSplashScreen::GetBackgroundColor()
{
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (settings == nullptr)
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
            const float k = (1.0f - 0.5f / (1.0f - smallest)) * opacity;
            color = ColorRGBAf(k + color.r * (1.0f - k), k + color.g * (1.0f - k), k + color.b * (1.0f - k),
                               k + color.a * (1.0f - k));
        }
    }
    return color;
}

void EngineSplashScreen::Draw(bool clearFirst)
{
    Update();
    GfxDevice* device = GetUncheckedGfxDevice();
    // Outside a rendered frame there is nothing to draw on.
    if (device == nullptr || !device->IsInsideFrame())
        return;
    const PlayerSettingsSplashScreen* settings = SplashSettings();
    if (clearFirst && settings != nullptr)
        device->Clear(7, &settings->m_SplashScreenBackgroundColor, 1.0f, 0); // colour, depth and stencil
}

void EngineSplashScreen::SetPaused(bool paused)
{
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

void TextureEndOfGUIStep()
{
    EngineSplashScreen& splash = GetEngineSplashScreen();
    if (!splash.IsDone())
        splash.Draw(splash.GetState() < EngineSplashScreen::kFadingOut);
}
