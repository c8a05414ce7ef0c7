#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"

struct SplashScreenLogo;

class Texture2D;

// The start-up logo sequence's timing and what each frame of it shows: which phase is showing and when
// it ends, the background's colour, image and zoom. The shell begins it after graphics start, holds the
// first scene's activation until the logos are over, and pauses its clock while the scene activates.
// Times are seconds since start-up. Main thread only. The end-of-GUI step of each rendered frame draws
// it until it is over.
class EngineSplashScreen
{
public:
    enum State
    {
        kNotStarted = 0,
        kShowingLogos = 1,
        kFadingOut = 2,
        kDone = 3
    };

    static constexpr const char* kEngineLogoName = "VantoSplash-cube.png";
    static constexpr float kMinimumLogoDuration = 2.0f;
    static constexpr float kFadeOutDuration = 0.5f;

    // The player settings' switch; false without player settings.
    static bool IsEnabled();

    void Begin();
    void Update();
    // Not started: true only when the splash is disabled. Started: advances, then whether it is over.
    bool IsDone();
    bool IsFinishingOrDone() const { return m_State > kShowingLogos; }
    void BeginFadeOut();
    // Pausing freezes every transition; resuming shifts the phase start by the paused interval.
    void SetPaused(bool paused);
    // White under a background image; else the configured colour, tinted by the overlay opacity towards
    // the logo style's contrast.
    static ColorRGBAf GetBackgroundColor();
    // The landscape image, or the portrait one on a screen taller than wide when it resolves; null when
    // the landscape image does not resolve.
    static Texture2D* GetBackgroundTexture(int screenWidth, int screenHeight);
    // The image's texture rectangle cropped, centred, to the screen's aspect, so that it covers the screen.
    static Rectf GetBackgroundUVRect(int screenWidth, int screenHeight);

    // This frame's background colour: while fading (and not paused) its alpha eases from 1 to 0 in 0.5 s.
    ColorRGBAf GetFrameBackgroundColor() const;
    // This frame's background rectangle: whole when the sequence begins, then slowly zooming in about its
    // centre.
    Rectf GetFrameBackgroundUVRect(int screenWidth, int screenHeight) const;

    State GetState() const { return m_State; }
    // The sum of every logo's shown time, never below the minimum.
    float GetTotalDuration() const { return m_TotalDuration; }
    float GetPhaseDuration() const { return m_PhaseDuration; }
    // Per the animation mode: custom takes the settings, dolly 0.2 and 0.6, static none.
    float GetBackgroundZoom() const { return m_BackgroundZoom; }
    float GetLogoZoom() const { return m_LogoZoom; }
    double GetSequenceStart() const { return m_SequenceStart; }
    double GetPhaseStart() const { return m_PhaseStart; }

    // What a logo is drawn from: its texture (null: nothing to draw), the part of it, its shape and tint.
    struct LogoImage
    {
        Texture2D* texture = nullptr;
        Rectf uvs{0.0f, 0.0f, 1.0f, 1.0f};
        float aspect = 1.0f;
        ColorRGBAf tint{1.0f, 1.0f, 1.0f, 1.0f};
    };
    // The logo of the current phase.
    LogoImage GetCurrentLogo() const;
    // The engine's own logo in the logo style's tint; no texture when the built-in sprite did not load.
    LogoImage GetEngineLogo() const;
    // The engine's logo runs under every user logo when the list does not show it itself.
    bool IsEngineLogoBelow() const { return m_EngineLogoBelow; }

private:
    // False when the index is past the logo list.
    bool SetupLogo(size_t index);
    // The engine's logo as the current one, for the entry's time (none: the minimum).
    void SetupEngineLogo(const SplashScreenLogo* entry);

    State m_State = kNotStarted;
    double m_SequenceStart = 0.0;
    double m_PhaseStart = 0.0;
    float m_PhaseDuration = 0.0f;
    bool m_Paused = false;
    double m_PauseTime = 0.0;
    float m_TotalDuration = 0.0f;
    float m_BackgroundZoom = 0.0f;
    float m_LogoZoom = 0.0f;
    size_t m_LogoIndex = 0;
    int32_t m_EngineLogo = 0;
    float m_EngineLogoAspect = 1.0f;
    bool m_EngineLogoBelow = false;
    int32_t m_LogoTexture = 0;
    Rectf m_LogoUVs{0.0f, 0.0f, 1.0f, 1.0f};
    float m_LogoAspect = 1.0f;
    ColorRGBAf m_LogoTint{1.0f, 1.0f, 1.0f, 1.0f};
};

// The process's sequence, as the shell drives it.
EngineSplashScreen& GetEngineSplashScreen();
bool IsSplashScreenEnabled();
void BeginSplashScreen();
void BeginSplashScreenFade();
bool IsSplashScreenFading();
bool IsSplashScreenFinished();
void SuspendSplashScreen(bool suspended);
