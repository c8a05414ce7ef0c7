#pragma once

// VantoEngine.Skybox: a camera's own skybox material.

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace VantoEngine
{
class Skybox final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Skybox)
public:
    Material* get_material();
    void set_material(Material* value);
};
} // namespace VantoEngine
