#pragma once
// A marker that spins by its rotation vector (degrees about each axis, added every frame). Main thread
// only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
class SpinningMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SpinningMarker)
public:
    // Scene data.
    VantoEngine::Vector3 rotation{0.0f, 0.1f, 0.0f};

    void Update();
};
} // namespace Game
