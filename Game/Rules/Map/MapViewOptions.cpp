#include "Game/Rules/Map/MapViewOptions.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr int32_t kSoftShadows = 2;
// The desktop player's platform code, which also keeps the depth effect on with touch input.
constexpr int32_t kDesktopPlayerPlatform = 2;

// The stored option, stored as on when absent.
int32_t StoredOption(const char* key, bool& absent)
{
    scriptrt::String* name = scriptrt::StringNew(key);
    absent = !VantoEngine::PlayerPrefs::HasKey(name);
    if (absent)
        VantoEngine::PlayerPrefs::SetInt(name, 1);
    return VantoEngine::PlayerPrefs::GetInt(name, 1);
}
} // namespace

int32_t MapViewOptions::GetDepthSetting()
{
    if (DisplaySettings::SessionUsesTouchInput())
    {
        const auto platform = static_cast<int32_t>(VantoEngine::Application::get_platform());
        return platform == GameSession::kPlatformIPhone || platform == kDesktopPlayerPlatform ||
                       VantoEngine::Application::get_isEditor()
                   ? 1
                   : 0;
    }
    bool absent = false;
    return StoredOption(Keys::kDepthEffectKey, absent);
}

void MapViewOptions::ApplyDepthSetting(int32_t value, bool save)
{
    if (save)
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kDepthEffectKey), value);
    const int32_t shown = DisplaySettings::InPlainMapMode() ? 0 : value;
    if (HasInstance())
        GetInstance()->get_gameObject()->SetActive(shown > 0);
}

int32_t MapViewOptions::GetShadowSetting()
{
    bool absent = false;
    const int32_t stored = StoredOption(Keys::kShadowsKey, absent);
    if (!absent)
        return stored;
    return DisplaySettings::SessionUsesTouchInput() ? 0 : 1;
}

void MapViewOptions::ApplyShadowSetting(int32_t value, bool save)
{
    if (save)
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kShadowsKey), value);
    if (DisplaySettings::InPlainMapMode())
        return;
    if (HasInstance())
        GetInstance()->ApplyShadows(value);
}

void MapViewOptions::ApplyShadows(int32_t value)
{
    if (VantoEngine::IsAlive(light))
        light->set_shadows(static_cast<VantoEngine::LightShadows>(value > 0 ? kSoftShadows : 0));
    if (VantoEngine::IsAlive(cameraController) && VantoEngine::IsAlive(cameraController->GetCameraEffect()))
        cameraController->GetCameraEffect()->set_enabled(false);
}

void MapViewOptions::SetRenderersVisible(int32_t value)
{
    renderersVisible = value > 0;
    const bool enabled = !DisplaySettings::SessionUsesTouchInput() && value > 0;
    for (int32_t i = 0; renderers != nullptr && i < renderers->Count(); ++i)
        if (VantoEngine::Renderer* renderer = (*renderers)[i]; VantoEngine::IsAlive(renderer))
            renderer->set_enabled(enabled);
}

void MapViewOptions::SetZoomSwitching(int32_t value)
{
    zoomSwitching = value > 0;
    SetRenderersVisible(value);
}

void MapViewOptions::Awake()
{
    SetInstance(this);
    // 1.
    renderers = scriptrt::List<VantoEngine::Renderer*>::New();
    scriptrt::TypedArray<VantoEngine::Renderer*>* found = GetComponentsInChildren<VantoEngine::Renderer>(true);
    for (size_t i = 0; found != nullptr && i < found->Length(); ++i)
        renderers->Add((*found)[i]);
    // 2.
    ApplyDepthSetting(GetDepthSetting(), true);
    // 3.
    light = VantoEngine::Object::FindObjectOfType<VantoEngine::Light>();
    ApplyShadows(GetShadowSetting());
    // 4.
    if (get_gameObject()->get_activeSelf())
        StartCoroutine(ApplyShadowsLater());
    // 5.
    if (const GameSession* session = GameSession::GetCurrent())
        cameraController = session->GetMapCamera();
    if (DisplaySettings::SessionUsesTouchInput() && VantoEngine::IsAlive(cameraController) &&
        VantoEngine::IsAlive(cameraController->GetCamera()))
        cameraController->GetCamera()->set_depthTextureMode(static_cast<VantoEngine::DepthTextureMode>(0));
}

scriptrt::Enumerator MapViewOptions::ApplyShadowsLater()
{
    co_yield VantoEngine::WaitForSeconds::New(1.0f);
    ApplyShadows(GetShadowSetting());
}

void MapViewOptions::Update()
{
    if (!zoomSwitching || !VantoEngine::IsAlive(cameraController))
        return;
    const bool visible = cameraController->GetZoomDistance() < zoomThreshold;
    if (visible != renderersVisible)
        SetRenderersVisible(visible ? 1 : 0);
}

void MapViewOptions::OnDestroy()
{
    // The cached one is this, or no longer alive: either way none is left.
    if (!HasInstance() || GetInstance() == this)
        SetInstance(nullptr);
}

SCRIPTRT_CLASS(MapViewOptions, "Game.dll", "Game", "MapViewOptions", VantoEngine::NovaBehaviour)
{
    using Self = MapViewOptions;
    c.AddField("zoomThreshold", &Self::zoomThreshold);
    c.AddField("zoomSwitching", &Self::zoomSwitching);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
