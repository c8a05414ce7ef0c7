#pragma once

// VantoEngine.Terrain: the terrain component; scripts only set its detail density.

#include "ScriptingAPI/Core/Component.h"

namespace VantoEngine
{
class Terrain final : public Component
{
    SCRIPTRT_MANAGED_CLASS(Terrain)
public:
    void set_detailObjectDensity(float value);
};
} // namespace VantoEngine
