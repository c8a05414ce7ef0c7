#pragma once

// VantoEngine.Projector: projects a material onto the scene.

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace VantoEngine
{
class Projector final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Projector)
public:
    Material* get_material();
};
} // namespace VantoEngine
