#pragma once

// VantoEngine.Experimental.Director.DirectorPlayer: the behaviour that plays a playable graph; the
// animator's base. Nothing of it is called from scripts here.

#include "ScriptingAPI/Core/Behaviour.h"

namespace VantoEngine::Experimental::Director
{
class DirectorPlayer : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(DirectorPlayer)
};
} // namespace VantoEngine::Experimental::Director
