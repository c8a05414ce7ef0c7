#pragma once

// A place on an equipped object where the prefab of the item in one slot is shown: the point keeps
// the prefab it shows and the copy it made of it.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
}

namespace Game
{
class AttachmentPoint : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AttachmentPoint)
public:
    int32_t slot = 0;
    VantoEngine::GameObject* currentPrefab = nullptr;
    VantoEngine::GameObject* currentInstance = nullptr;

    // The same prefab keeps its copy. Another one replaces the copy (the old one destroyed) by a new
    // one placed on this point (parented, zero offset, no rotation, unit scale); none leaves no copy.
    VantoEngine::GameObject* SetPrefab(VantoEngine::GameObject* prefab);
};
} // namespace Game
