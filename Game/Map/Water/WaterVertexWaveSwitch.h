#pragma once

// The water's vertex waves as a component: enabled switches the global vertex-wave pair on, disabled off, and its
// creation sets the pair from its state, so a switch disabled from the start leaves the waves off. The switch
// created, enabled or disabled last decides for all water. Needs the water's material controller on its object.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class WaterVertexWaveSwitch : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterVertexWaveSwitch)
public:
    void Awake();
    void OnEnable();
    void OnDisable();
};
} // namespace Game
