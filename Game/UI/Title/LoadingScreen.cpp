#include "Game/UI/Title/LoadingScreen.h"

#include <algorithm>

#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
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
    s_LoadingScreen = this;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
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
}

void LoadingScreen::Start()
{
    // The title attaches its copy under its canvas once it has woken, and only a top-level object
    // survives a scene load: the instance leaves the canvas before the title can leave.
    if (s_LoadingScreen == this && get_transform()->get_parent() != nullptr)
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
}

LoadingScreen* LoadingScreen::GetInstance()
{
    return VantoEngine::IsAlive(s_LoadingScreen) ? s_LoadingScreen : nullptr;
}

void LoadingScreen::Show()
{
    ++showCount;
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(true);
}

void LoadingScreen::Hide()
{
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(false);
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
    c.AddMethod<&LoadingScreen::OnDestroy>("OnDestroy");
}
} // namespace Game
