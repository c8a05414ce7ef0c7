/*
 * Publishes one live registry through a static pointer and lets the tutorial and province release
 * windows found among its children register themselves with it. Each update then asks the tutorial
 * window, if alive, to subscribe.
 */
#include "Game/UI/Foundation/ScreenRegistry.h"

#include "Game/UI/Provinces/ProvinceReleaseWindow.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ScreenRegistry* ScreenRegistry::s_Instance = nullptr;

ScreenRegistry* ScreenRegistry::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void ScreenRegistry::Awake()
{
    // The instance is set before the windows register, so GetInstance already answers with this
    // registry during those calls.
    s_Instance = this;
    scriptrt::TypedArray<TutorialWindow*>* windows = GetComponentsInChildren<TutorialWindow>(true);
    for (size_t i = 0; i < windows->Length(); ++i)
        (*windows)[i]->Register(*this);
    scriptrt::TypedArray<ProvinceReleaseWindow*>* releases = GetComponentsInChildren<ProvinceReleaseWindow>(true);
    for (size_t i = 0; i < releases->Length(); ++i)
        (*releases)[i]->Register(*this);
}

void ScreenRegistry::Update()
{
    // This runs on every update, so Subscribe has to tolerate being called again and again.
    if (VantoEngine::IsAlive(tutorialWindow))
        tutorialWindow->Subscribe();
}

void ScreenRegistry::OnDestroy()
{
    // Only the current instance clears the pointer; an older registry leaves its successor in
    // place.
    if (s_Instance == this)
        s_Instance = nullptr;
}

SCRIPTRT_CLASS(ScreenRegistry, "Game.dll", "Game", "ScreenRegistry", VantoEngine::NovaBehaviour)
{
    c.AddField("tutorialWindow", &ScreenRegistry::tutorialWindow);
    c.AddField("provinceReleaseWindow", &ScreenRegistry::provinceReleaseWindow);
    c.AddMethod<&ScreenRegistry::Awake>("Awake");
    c.AddMethod<&ScreenRegistry::Update>("Update");
    c.AddMethod<&ScreenRegistry::OnDestroy>("OnDestroy");
}
} // namespace Game
