#include "Game/UI/Title/LoadingScreen.h"

#include <algorithm>

#include "Game/Data/SceneFlow.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Layout/CanvasScaler.h"

namespace Game
{
namespace
{
LoadingScreen* s_LoadingScreen = nullptr;
} // namespace

void LoadingScreen::Awake()
{
    if (VantoEngine::IsAlive(s_LoadingScreen) && s_LoadingScreen != this)
    {
        VantoEngine::Object::Destroy(get_gameObject());
        return;
    }
    // Its PersistentObject keeps it across scene loads.
    s_LoadingScreen = this;
    // The content pack's bundle load covers the world with it (its fade-out is the hide for now).
    DebugOptions::Screens.show = []
    {
        if (LoadingScreen* screen = GetInstance())
            screen->Show();
    };
    DebugOptions::Screens.fadeOut = []
    {
        if (LoadingScreen* screen = GetInstance())
            screen->Hide();
    };
    SceneFlow::Screens.showLoading = []
    {
        if (LoadingScreen* screen = GetInstance())
            screen->Show();
    };
    SceneFlow::Screens.fadeLoading = [](float seconds)
    {
        if (LoadingScreen* screen = GetInstance())
            screen->FadeOut(seconds);
    };
}

void LoadingScreen::Start()
{
    // The title attaches its copy under its canvas once it has woken, and only a top-level object
    // survives a scene load: the instance leaves the canvas before the title can leave, and is kept
    // again there (its PersistentObject kept it while it was a root). The scene flow's own copy stays
    // under the flow, which is kept.
    if (s_LoadingScreen == this && get_transform()->get_parent() != nullptr &&
        !VantoEngine::IsAlive(GetComponentInParent<SceneFlow>()))
    {
        get_transform()->SetParent(nullptr, false);
        VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    }
    GameSession* session = GameSession::GetCurrent();
    auto* scaler = GetComponent<VantoEngine::UI::CanvasScaler>();
    if (session == nullptr || !session->UsesTouchInput() || !DisplaySettings::HasInstance() ||
        !VantoEngine::IsAlive(scaler))
        return;
    const DisplaySettings& settings = *DisplaySettings::GetInstance();
    scaler->set_scaleMode(VantoEngine::UI::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(
        {std::max(1.0f, settings.GetReferenceWidth()), std::max(1.0f, settings.GetReferenceHeight())});
}

void LoadingScreen::OnDestroy()
{
    if (s_LoadingScreen != this)
        return;
    s_LoadingScreen = nullptr;
    DebugOptions::Screens.show = nullptr;
    DebugOptions::Screens.fadeOut = nullptr;
    SceneFlow::Screens.showLoading = nullptr;
    SceneFlow::Screens.fadeLoading = nullptr;
}

LoadingScreen* LoadingScreen::GetInstance()
{
    return VantoEngine::IsAlive(s_LoadingScreen) ? s_LoadingScreen : nullptr;
}

void LoadingScreen::Show()
{
    ++showCount;
    m_FadeRemaining = 0.0f;
    SetAlpha(1.0f);
    SetBlocksTaps(true);
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(true);
}

void LoadingScreen::SetBlocksTaps(bool blocks)
{
    auto* cover = VantoEngine::IsAlive(panel) ? panel->GetComponent<VantoEngine::UI::Graphic>() : nullptr;
    if (VantoEngine::IsAlive(cover))
        cover->set_raycastTarget(blocks);
}

void LoadingScreen::Hide()
{
    m_FadeRemaining = 0.0f;
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(false);
    SetAlpha(1.0f);
}

void LoadingScreen::FadeOut(float seconds)
{
    if (!IsShown())
        return;
    if (!(seconds > 0.0f))
    {
        Hide();
        return;
    }
    m_FadeDuration = seconds;
    m_FadeRemaining = seconds;
    // The scene beneath is loaded: while the cover fades it already takes the player's taps.
    SetBlocksTaps(false);
}

void LoadingScreen::Update()
{
    if (m_FadeRemaining <= 0.0f)
        return;
    m_FadeRemaining -= VantoEngine::Time::get_unscaledDeltaTime();
    if (m_FadeRemaining <= 0.0f)
        Hide();
    else
        SetAlpha(m_FadeRemaining / m_FadeDuration);
}

float LoadingScreen::GetAlpha() const
{
    auto* group = VantoEngine::IsAlive(panel) ? panel->GetComponent<VantoEngine::CanvasGroup>() : nullptr;
    return VantoEngine::IsAlive(group) ? group->get_alpha() : 1.0f;
}

void LoadingScreen::SetAlpha(float alpha)
{
    auto* group = VantoEngine::IsAlive(panel) ? panel->GetComponent<VantoEngine::CanvasGroup>() : nullptr;
    if (VantoEngine::IsAlive(group))
        group->set_alpha(alpha);
}

bool LoadingScreen::IsShown() const
{
    return VantoEngine::IsAlive(panel) && panel->get_activeSelf();
}

SCRIPTRT_CLASS(LoadingScreen, "Game.dll", "Game", "LoadingScreen", VantoEngine::NovaBehaviour)
{
    c.AddField("panel", &LoadingScreen::panel);
    c.AddMethod<&LoadingScreen::Awake>("Awake");
    c.AddMethod<&LoadingScreen::Start>("Start");
    c.AddMethod<&LoadingScreen::Update>("Update");
    c.AddMethod<&LoadingScreen::OnDestroy>("OnDestroy");
}
} // namespace Game
