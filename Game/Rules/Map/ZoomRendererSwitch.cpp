/*
 * Enables or disables a set of child renderers by comparing the map camera's distance with a
 * threshold. Awake collects the renderers once, Update does the comparison, and SetVisible applies
 * the result. SetSwitching can suspend the comparison and force a state.
 */
#include "Game/Rules/Map/ZoomRendererSwitch.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
void ZoomRendererSwitch::Awake()
{
    SetInstance(this);
    renderers = scriptrt::List<VantoEngine::Renderer*>::New();
    scriptrt::TypedArray<VantoEngine::Renderer*>* found = GetComponentsInChildren<VantoEngine::Renderer>(true);
    for (size_t i = 0; found != nullptr && i < found->Length(); ++i)
        renderers->Add((*found)[i]);
}

void ZoomRendererSwitch::Update()
{
    // Looked up again whenever the camera is missing or destroyed, even while switching is off.
    if (!VantoEngine::IsAlive(cameraController))
        if (const GameSession* session = GameSession::GetCurrent())
            cameraController = session->GetMapCamera();
    if (!zoomSwitching || !VantoEngine::IsAlive(cameraController))
        return;
    // The comparison is strict: with a threshold of 1.0, a distance of 0.9 shows the renderers and
    // 1.0 hides them.
    const bool visible = cameraController->GetZoomDistance() < zoomThreshold;
    if (visible != renderersVisible)
        SetVisible(visible ? 1 : 0);
}

void ZoomRendererSwitch::OnDestroy()
{
    if (!HasInstance() || GetInstance() == this)
        SetInstance(nullptr);
}

void ZoomRendererSwitch::SetVisible(int32_t value)
{
    renderersVisible = value > 0;
    for (int32_t i = 0; renderers != nullptr && i < renderers->Count(); ++i)
        if (VantoEngine::Renderer* renderer = (*renderers)[i]; VantoEngine::IsAlive(renderer))
            renderer->set_enabled(value > 0);
}

// A value of 0 or less hides the renderers and stops Update from changing them. A positive value
// shows them at once, until the next Update judges by distance.
void ZoomRendererSwitch::SetSwitching(int32_t value)
{
    zoomSwitching = value > 0;
    SetVisible(value);
}

SCRIPTRT_CLASS(ZoomRendererSwitch, "Game.dll", "Game", "ZoomRendererSwitch", VantoEngine::NovaBehaviour)
{
    using Self = ZoomRendererSwitch;
    c.AddField("zoomThreshold", &Self::zoomThreshold);
    c.AddField("zoomSwitching", &Self::zoomSwitching);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
