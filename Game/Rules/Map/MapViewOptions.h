#pragma once

// Two of the map's graphics options that the player switches and the player preferences keep: a depth
// effect (this component's own object, shown while the option is on) and the scene light's shadows. In
// the plain-map mode the options are stored but not applied. One per scene. Main thread only.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Light;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;

class MapViewOptions : public VantoEngine::NovaBehaviour, public SceneSingleton<MapViewOptions>
{
    SCRIPTRT_MANAGED_CLASS(MapViewOptions)
public:
    // Found on wake.
    VantoEngine::Light* light = nullptr;
    MapCameraController* cameraController = nullptr;

    // With touch input on for the phone, the desktop player's answer to it and the editor; without it the
    // stored option, which is stored as on when absent.
    static int32_t GetDepthSetting();
    // Stored when `save`; counts as off in the plain-map mode; the instance's object shows it.
    static void ApplyDepthSetting(int32_t value, bool save);
    // The stored option; when absent it is stored as on and answers off with touch input.
    static int32_t GetShadowSetting();
    // Stored when `save`; in the plain-map mode nothing else.
    static void ApplyShadowSetting(int32_t value, bool save);
    // Soft shadows for a value above 0, none otherwise; the camera's effect ends disabled.
    void ApplyShadows(int32_t value);

    void Awake();
};
} // namespace Game
