#pragma once

// Shows its children's renderers only while the map camera is nearer than the zoom threshold. One per
// scene. Main thread only.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Renderer;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;

class ZoomRendererSwitch : public VantoEngine::NovaBehaviour, public SceneSingleton<ZoomRendererSwitch>
{
    SCRIPTRT_MANAGED_CLASS(ZoomRendererSwitch)
public:
    // Scene data.
    float zoomThreshold = 1.0f;
    // Found on wake, and the camera looked up while there is none.
    scriptrt::List<VantoEngine::Renderer*>* renderers = nullptr;
    MapCameraController* cameraController = nullptr;
    // State.
    bool renderersVisible = false;
    bool zoomSwitching = true;

    void Awake();
    void Update();
    void OnDestroy();
    // Every renderer that exists is enabled exactly for a value above 0.
    void SetVisible(int32_t value);
    void SetSwitching(int32_t value);
    bool IsVisible() const { return renderersVisible; }
};
} // namespace Game
