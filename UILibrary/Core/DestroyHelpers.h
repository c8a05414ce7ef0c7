#pragma once

// VantoEngine.UI.DestroyHelpers: how the library destroys the objects it made for itself. Both do nothing
// for an object that is null or already gone.

#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine::UI
{
class DestroyHelpers final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DestroyHelpers)
public:
    // While playing: deferred (a game object is detached from its parent first); otherwise at once.
    static void Destroy(Object* object);
    // At once in the editor; deferred otherwise.
    static void DestroyImmediate(Object* object);
};
} // namespace VantoEngine::UI
