#pragma once

// Gives the buttons below an object their click sound once the sound settings are ready. The settings
// come with the session, which may wake after the screen: the hookup waits one frame for them, then
// adds the sounds whatever it found (a button already holding one keeps it). `SoundHookup` serves its
// own object, `SoundHookupOnTarget` the object of a component it is given. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Component;
class GameObject;
} // namespace VantoEngine

namespace Game
{
class FloatSettings;

class SoundHookup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SoundHookup)
public:
    // State: what the wait found.
    FloatSettings* settings = nullptr;

    void Start();
    // The session's settings when they exist and are ready; else none.
    static FloatSettings* ReadySettings();
    FloatSettings* GetSettings() const { return settings; }

protected:
    // The object whose buttons get the sound; none gives nothing.
    virtual VantoEngine::GameObject* HookupRoot();

private:
    scriptrt::Enumerator WaitForSettings();
    void HookUp();
};

class SoundHookupOnTarget : public SoundHookup
{
    SCRIPTRT_MANAGED_CLASS(SoundHookupOnTarget)
public:
    // Scene data.
    VantoEngine::Component* target = nullptr;
    // State.
    VantoEngine::Component* found = nullptr;

protected:
    VantoEngine::GameObject* HookupRoot() override;
};
} // namespace Game
