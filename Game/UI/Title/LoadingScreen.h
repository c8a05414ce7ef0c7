#pragma once

// The screen that covers the world while a scene or a scenario changes: the title screen shows it before it
// leaves, the nation choice around a scenario switch and the start of play, the game menu before it returns to
// the title. The first one survives scene loads and is the instance; a copy a later scene brings along gives
// way. In the game the first is the scene flow's, made under the flow as it wakes (its persistent prefab), so
// that it covers the world from the first frame. With touch input its canvas takes the display settings'
// reference size. Shown, it covers the world at once and takes the taps on it; a fade-out then takes its
// cover's alpha from 1 to 0 over the seconds given (of unscaled time, so that a paused game fades too),
// letting taps through to the screen beneath meanwhile, and hides it. The scene flow shows it as a scene load
// starts and fades it out once the scene has loaded. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class CanvasGroup;
class GameObject;
} // namespace VantoEngine

namespace Game
{
class LoadingScreen : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LoadingScreen)
public:
    // Scene data: the covering panel, hidden until shown.
    VantoEngine::GameObject* panel = nullptr;
    // State: how often it was shown (the tests of its callers count).
    int32_t showCount = 0;

    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    static LoadingScreen* GetInstance();

    void Show();
    void Hide();
    bool IsShown() const;
    int32_t GetShowCount() const { return showCount; }
    // Hides it at once for no seconds; nothing while it is hidden.
    void FadeOut(float seconds);
    bool IsFading() const { return m_FadeRemaining > 0.0f; }
    // The cover's alpha: 1 shown, falling while it fades.
    float GetAlpha() const;

private:
    void SetAlpha(float alpha);
    // Whether the cover catches the taps on it.
    void SetBlocksTaps(bool blocks);

    float m_FadeDuration = 0.0f;
    float m_FadeRemaining = 0.0f;
};
} // namespace Game
