#include "Game/Rules/Map/EffectPool.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Terrain.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
int32_t EffectPool::GetTerrainDetail()
{
    scriptrt::String* key = scriptrt::StringNew(Keys::kTerrainDetailKey);
    if (VantoEngine::PlayerPrefs::HasKey(key))
        return VantoEngine::PlayerPrefs::GetInt(key, 1);
    VantoEngine::PlayerPrefs::SetInt(key, 1);
    return DisplaySettings::SessionUsesTouchInput() ? 0 : 1;
}

void EffectPool::SetTerrainDetail(int32_t value, bool save)
{
    if (save)
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kTerrainDetailKey), value);
    if (DisplaySettings::InPlainMapMode())
        return;
    if (HasInstance() && VantoEngine::IsAlive(GetInstance()->terrain))
        GetInstance()->terrain->set_detailObjectDensity(value <= 0 ? 0.0f : 1.0f);
}

int32_t EffectPool::GetDecorations()
{
    if (!DisplaySettings::SessionUsesTouchInput())
    {
        scriptrt::String* key = scriptrt::StringNew(Keys::kDecorationsKey);
        if (VantoEngine::PlayerPrefs::HasKey(key))
            return VantoEngine::PlayerPrefs::GetInt(key, 1);
        VantoEngine::PlayerPrefs::SetInt(key, 1);
        return 1;
    }
    const auto platform = static_cast<int32_t>(VantoEngine::Application::get_platform());
    if (platform != GameSession::kPlatformIPhone && !VantoEngine::Application::get_isEditor())
        return 0;
    return DisplaySettings::InPlainMapMode() ? 0 : 1;
}

void EffectPool::SetDecorations(int32_t value, bool save)
{
    if (save)
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kDecorationsKey), value);
    // The camera's and the light's decoration renderers, which would follow the value outside the plain-map
    // mode, are not part of the map yet.
}

VantoEngine::GameObject* EffectPool::GetWorldObject()
{
    return VantoEngine::IsAlive(terrain) ? terrain->get_gameObject() : nullptr;
}

void EffectPool::Start()
{
    SetInstance(this);
    terrain = VantoEngine::Object::FindObjectOfType<VantoEngine::Terrain>();
}

SCRIPTRT_CLASS(EffectPool, "Game.dll", "Game", "EffectPool", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&EffectPool::Start>("Start");
}
} // namespace Game
