#pragma once

// The map's effects singleton: groups of pooled effects by id, played at a place and reused once ended,
// each copy seeded from the pool's own generator (never the game's, so effects change no day); and two
// display options kept as player preferences: the terrain's detail objects and the map decorations (the
// view options' and the zoom switch's renderers). The terrain it finds at start is the world object that
// the plain-map mode hides. In the plain-map mode the options are stored but not applied. One per scene.
// Main thread only.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Random.h"

namespace VantoEngine
{
class GameObject;
class Terrain;
} // namespace VantoEngine

namespace Game
{
class PooledEffect;

class EffectGroup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EffectGroup)
public:
    static EffectGroup* New(int32_t id, PooledEffect* prefab);

    PooledEffect* prefab = nullptr;
    int32_t id = 0;
    scriptrt::List<PooledEffect*>* instances = nullptr; // made so far
};

class EffectPool : public VantoEngine::NovaBehaviour, public SceneSingleton<EffectPool>
{
    SCRIPTRT_MANAGED_CLASS(EffectPool)
public:
    scriptrt::List<EffectGroup*>* pools = nullptr;
    VantoEngine::Terrain* terrain = nullptr; // the scene's first, found at start

    // The group's first idle instance, else a new copy of its prefab under the pool, placed and played;
    // null for an id no group has, or (logged) a group without prefab and without an idle instance.
    PooledEffect* PlayAt(int32_t id, float x, float y, float z);
    // Stopped when its group lists it; nothing otherwise.
    void Release(PooledEffect* effect);
    void StopAll();

    // The stored option; when absent it is stored as on and answers off with touch input.
    static int32_t GetTerrainDetail();
    // Stored when `save`; outside the plain-map mode the terrain's detail density follows it.
    static void SetTerrainDetail(int32_t value, bool save);
    // Without touch input the stored option (stored as on when absent); with it the key is not read: on
    // for the phone and the editor unless the plain-map mode is on, else off.
    static int32_t GetDecorations();
    // Stored when `save`; outside the plain-map mode the view options' renderers (never with touch
    // input) and the zoom switch's follow it.
    static void SetDecorations(int32_t value, bool save);
    // Both options applied from their stored values, and stored.
    static void ApplyDisplayOptions();

    // The terrain's object, or null.
    VantoEngine::GameObject* GetWorldObject();

    void Construct();
    void Start();

private:
    // Seeds each new copy: the pool's own, fixed at its start.
    VantoEngine::RandomSequence m_Generator{0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au};
};
} // namespace Game
