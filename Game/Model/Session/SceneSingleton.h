#pragma once

// One behaviour of a type per scene, reached through a static accessor that finds or makes it:
//
//     class PanelManager : public VantoEngine::NovaBehaviour, public SceneSingleton<PanelManager> { ... };
//     PanelManager::GetInstance();
//
// The base is empty (it adds nothing to the behaviour's layout); the cached instance is one static
// per type.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
template <class T> class SceneSingleton
{
public:
    // The cached instance while it is alive; otherwise the first object of the type in the loaded
    // scenes; otherwise a new game object named after the type carrying a new component of it.
    static T* GetInstance()
    {
        if (VantoEngine::IsAlive(s_Instance))
            return s_Instance;
        s_Instance = VantoEngine::CheckedCast<T>(VantoEngine::Object::FindObjectOfType(VantoEngine::SystemTypeOf<T>()));
        if (!VantoEngine::IsAlive(s_Instance))
        {
            VantoEngine::GameObject* holder =
                VantoEngine::GameObject::New(scriptrt::StringNew(T::StaticClass()->name.c_str()));
            s_Instance = holder->AddComponent<T>();
        }
        return s_Instance;
    }

    // Whether the cached instance is alive; never searches or makes one.
    static bool HasInstance() { return VantoEngine::IsAlive(s_Instance); }

protected:
    // For a type that caches itself (in its Awake, say).
    static void SetInstance(T* instance) { s_Instance = instance; }

private:
    static inline T* s_Instance = nullptr;
};
} // namespace Game
