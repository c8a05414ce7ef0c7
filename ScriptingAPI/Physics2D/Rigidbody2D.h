#pragma once

// VantoEngine.Rigidbody2D: the 2D physics body. Declared for the 2D hit record and colliders; its
// members come with the 2D physics API.

#include "ScriptingAPI/Core/Component.h"

namespace VantoEngine
{
class Rigidbody2D : public Component
{
    SCRIPTRT_MANAGED_CLASS(Rigidbody2D)
};
} // namespace VantoEngine
