#pragma once

// Projects the object's mesh coordinates once at start, through the object's UV projector when it has
// one (an object without a projector is left as it is).

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ProjectedMeshStarter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProjectedMeshStarter)
public:
    void Start();
};
} // namespace Game
