#pragma once

// VantoEngine.Rigidbody: the physics body a game object moves under. Declared for the hit records and
// the colliders that name it; its members come with the physics API.

#include "ScriptingAPI/Core/Component.h"

namespace VantoEngine
{
class Rigidbody : public Component
{
    SCRIPTRT_MANAGED_CLASS(Rigidbody)
};
} // namespace VantoEngine
