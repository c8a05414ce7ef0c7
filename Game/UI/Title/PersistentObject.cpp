/*
 * Marks its own game object, when the component wakes, as one the engine must not destroy on
 * loading another scene.
 */
#include "Game/UI/Title/PersistentObject.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void PersistentObject::Awake()
{
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
}

SCRIPTRT_CLASS(PersistentObject, "Game.dll", "Game", "PersistentObject", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&PersistentObject::Awake>("Awake");
}
} // namespace Game
