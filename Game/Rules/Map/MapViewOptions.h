#pragma once

// Two of the map's graphics options that the player switches and the player preferences keep: a depth
// effect (this component's own object, shown while the option is on) and the scene light's shadows. In
// the plain-map mode the options are stored but not applied. Its children's renderers show only while
// the map camera is nearer than the zoom threshold, and only without touch input. One per scene. Main
// thread only.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Light;
class Renderer;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;

class MapViewOptions : public VantoEngine::NovaBehaviour, public SceneSingleton<MapViewOptions>
{
    SCRIPTRT_MANAGED_CLASS(MapViewOptions)
public:
    // Scene data: the camera distance from which the renderers hide.
    float zoomThreshold = 1.0f;
    // Found on wake.
    scriptrt::List<VantoEngine::Renderer*>* renderers = nullptr;
    VantoEngine::Light* light = nullptr;
    MapCameraController* cameraController = nullptr;
    // State.
    bool renderersVisible = false;
    bool zoomSwitching = true; // the renderers follow the zoom only while set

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
    // Each collected renderer is enabled exactly without touch input and for a value above 0.
    void SetRenderersVisible(int32_t value);
    void SetZoomSwitching(int32_t value);
    bool AreRenderersVisible() const { return renderersVisible; }

    void Awake();
    void Update();
    void OnDestroy();

private:
    // The shadows once more a second after waking, when the scene's light has settled.
    scriptrt::Enumerator ApplyShadowsLater();
};
} // namespace Game
