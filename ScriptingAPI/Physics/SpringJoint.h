#pragma once

// VantoEngine.SpringJoint: a joint that pulls its bodies together like a spring; settings are write-only.

#include "ScriptingAPI/Physics/Joint.h"

namespace VantoEngine
{
class SpringJoint final : public Joint
{
    SCRIPTRT_MANAGED_CLASS(SpringJoint)
public:
    // A handle bound to no native joint: game code makes one this way and only keeps it.
    static SpringJoint* New();
    void Construct() {}

    void set_spring(float value);
    void set_damper(float value);
    void set_maxDistance(float value);
};
} // namespace VantoEngine
