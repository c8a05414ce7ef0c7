#pragma once

// The map's effects singleton and two of its display options kept as player preferences: the terrain's
// detail objects and the map decorations. The terrain it finds at start is the world object that the
// plain-map mode hides. In the plain-map mode the options are stored but not applied. One per scene.
// Main thread only.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class Terrain;
} // namespace VantoEngine

namespace Game
{
class EffectPool : public VantoEngine::NovaBehaviour, public SceneSingleton<EffectPool>
{
    SCRIPTRT_MANAGED_CLASS(EffectPool)
public:
    VantoEngine::Terrain* terrain = nullptr; // the scene's first, found at start

    // The stored option; when absent it is stored as on and answers off with touch input.
    static int32_t GetTerrainDetail();
    // Stored when `save`; outside the plain-map mode the terrain's detail density follows it.
    static void SetTerrainDetail(int32_t value, bool save);
    // Without touch input the stored option (stored as on when absent); with it the key is not read: on
    // for the phone and the editor unless the plain-map mode is on, else off.
    static int32_t GetDecorations();
    // Stored when `save`; outside the plain-map mode the decorations would follow it (none are built yet).
    static void SetDecorations(int32_t value, bool save);

    // The terrain's object, or null.
    VantoEngine::GameObject* GetWorldObject();

    void Start();
};
} // namespace Game
