/*
 * Registers DirectorPlayer with the script runtime as a Behaviour subclass, adding no members.
 */
#include "ScriptingAPI/Director/DirectorPlayer.h"

namespace VantoEngine::Experimental::Director
{
SCRIPTRT_CLASS(DirectorPlayer, "VantoEngine.dll", "VantoEngine.Experimental.Director", "DirectorPlayer", Behaviour) {}
} // namespace VantoEngine::Experimental::Director
