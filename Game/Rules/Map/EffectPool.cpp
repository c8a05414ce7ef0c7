/*
 * Plays map effects from per-id groups of reusable copies and applies two stored display options
 * to the scene. PlayAt finds the group, takes an idle copy or instantiates one, and starts it;
 * Release and StopAll only stop copies, which stay listed for the next PlayAt. The option getters
 * and setters are static and reach the scene through singleton instances, so a preference can be
 * stored while there is nothing to apply it to. Start must have run before the terrain can follow
 * its option.
 */
#include "Game/Rules/Map/EffectPool.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/Rules/Map/PooledEffect.h"
#include "Game/Rules/Map/ZoomRendererSwitch.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Terrain.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

#include <string>

namespace Game
{
EffectGroup* EffectGroup::New(int32_t id, PooledEffect* prefab)
{
    auto* group = static_cast<EffectGroup*>(scriptrt::ObjectNew(StaticClass()));
    group->id = id;
    group->prefab = prefab;
    group->instances = scriptrt::List<PooledEffect*>::New();
    return group;
}

void EffectPool::Construct()
{
    pools = scriptrt::List<EffectGroup*>::New();
}

PooledEffect* EffectPool::PlayAt(int32_t id, float x, float y, float z)
{
    EffectGroup* group = nullptr;
    // The search ends at the first match, so of two groups with the same id the later one is never
    // played.
    for (int32_t i = 0; pools != nullptr && i < pools->Count() && group == nullptr; ++i)
        if (EffectGroup* candidate = (*pools)[i]; candidate != nullptr && candidate->id == id)
            group = candidate;
    if (group == nullptr)
        return nullptr;
    // The instance list is not a registered field, so a group that New did not make can arrive
    // here without one.
    if (group->instances == nullptr)
        group->instances = scriptrt::List<PooledEffect*>::New();
    PooledEffect* effect = nullptr;
    // Destroyed copies stay in the list and are skipped here, so an index in it says nothing about
    // how many copies are still alive.
    for (int32_t i = 0; i < group->instances->Count() && effect == nullptr; ++i)
        if (PooledEffect* instance = (*group->instances)[i]; VantoEngine::IsAlive(instance) && instance->IsIdle())
            effect = instance;
    if (effect == nullptr)
    {
        // The prefab is checked only once no idle copy was found, so a group whose prefab is gone
        // goes on playing the copies it already has.
        if (!VantoEngine::IsAlive(group->prefab))
        {
            VantoEngine::Debug::LogError(scriptrt::StringNew(
                ("EffectPool: effect " + std::to_string(id) + " has no prefab and no free instance").c_str()));
            return nullptr;
        }
        effect = VantoEngine::Object::Instantiate<PooledEffect>(group->prefab);
        effect->groupId = group->id;
        // Each new copy takes one number from the pool's generator, so the same order of creation
        // gives the same seeds. A reused copy is not seeded again here.
        effect->Seed(m_Generator.NextUInt());
        effect->get_transform()->SetParent(get_transform(), false);
        group->instances->Add(effect);
    }
    effect->get_transform()->set_position({x, y, z});
    effect->Play();
    return effect;
}

void EffectPool::Release(PooledEffect* effect)
{
    if (!VantoEngine::IsAlive(effect))
        return;
    // The first group with the effect's id decides: when it does not list the effect, the search
    // ends without trying later groups.
    for (int32_t i = 0; pools != nullptr && i < pools->Count(); ++i)
        if (EffectGroup* group = (*pools)[i]; group != nullptr && group->id == effect->groupId)
        {
            for (int32_t j = 0; group->instances != nullptr && j < group->instances->Count(); ++j)
                if ((*group->instances)[j] == effect)
                {
                    effect->Stop();
                    break;
                }
            return;
        }
}

void EffectPool::StopAll()
{
    for (int32_t i = 0; pools != nullptr && i < pools->Count(); ++i)
        for (int32_t j = 0;
             (*pools)[i] != nullptr && (*pools)[i]->instances != nullptr && j < (*pools)[i]->instances->Count(); ++j)
            if (PooledEffect* effect = (*(*pools)[i]->instances)[j]; VantoEngine::IsAlive(effect))
                effect->Stop();
}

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
    // The density has two steps only: 0 or less turns the detail objects off, while 1, 2 or more
    // all give 1.0.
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
    if (DisplaySettings::InPlainMapMode())
        return;
    // Each receiver is optional and guarded on its own, so a scene with just one of them still
    // follows the option. Both get 0 or 1, whatever positive value was stored.
    if (MapViewOptions::HasInstance())
        MapViewOptions::GetInstance()->SetZoomSwitching(value > 0 ? 1 : 0);
    if (ZoomRendererSwitch::HasInstance())
        ZoomRendererSwitch::GetInstance()->SetSwitching(value > 0 ? 1 : 0);
}

void EffectPool::ApplyDisplayOptions()
{
    // With touch input and no stored key, the getter stores 1 and answers 0, and the setter then
    // overwrites the 1 with that 0.
    SetTerrainDetail(GetTerrainDetail(), true);
    SetDecorations(GetDecorations(), true);
}

VantoEngine::GameObject* EffectPool::GetWorldObject()
{
    return VantoEngine::IsAlive(terrain) ? terrain->get_gameObject() : nullptr;
}

void EffectPool::Start()
{
    // SetTerrainDetail reaches the terrain through this instance, and the terrain is null until
    // the next line has found one.
    SetInstance(this);
    terrain = VantoEngine::Object::FindObjectOfType<VantoEngine::Terrain>();
}

SCRIPTRT_CLASS(EffectGroup, "Game.dll", "Game", "EffectGroup", scriptrt::ManagedObject)
{
    using Self = EffectGroup;
    c.Serializable();
    c.AddField("prefab", &Self::prefab);
    c.AddField("id", &Self::id);
}

// Only the groups are registered as a field; the terrain is looked up again at each start and the
// generator begins from its fixed seeds.
SCRIPTRT_CLASS(EffectPool, "Game.dll", "Game", "EffectPool", VantoEngine::NovaBehaviour)
{
    using Self = EffectPool;
    c.AddField("pools", &Self::pools);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
