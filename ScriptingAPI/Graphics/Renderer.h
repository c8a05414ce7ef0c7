#pragma once

// VantoEngine.Renderer: the base of the components that draw. Declared for the renderers of this API
// that derive from it; its members come with the renderer API.

#include "ScriptingAPI/Core/Component.h"

namespace VantoEngine
{
class Renderer : public Component
{
    SCRIPTRT_MANAGED_CLASS(Renderer)
};
} // namespace VantoEngine
