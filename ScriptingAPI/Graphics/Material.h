#pragma once

// VantoEngine.Material: a shader with its property values. Declared for the classes that hand one
// out; its members come with the graphics API.

#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine
{
class Material : public Object
{
    SCRIPTRT_MANAGED_CLASS(Material)
};
} // namespace VantoEngine
