#pragma once

// Keeps its game object across scene loads: the scene data puts it on an object that a later scene
// still needs (the loading screen covers the world while the next scene loads). Only a root object can
// be kept. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class PersistentObject : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PersistentObject)
public:
    void Awake();
};
} // namespace Game
