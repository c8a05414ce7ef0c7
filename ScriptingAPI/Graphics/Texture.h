#pragma once

// VantoEngine.Texture and VantoEngine.Texture2D: handles of native textures. Declared for the classes
// that take or hand out one; their members come with the texture API.

#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine
{
class Texture : public Object
{
    SCRIPTRT_MANAGED_CLASS(Texture)
};

class Texture2D final : public Texture
{
    SCRIPTRT_MANAGED_CLASS(Texture2D)
};
} // namespace VantoEngine
