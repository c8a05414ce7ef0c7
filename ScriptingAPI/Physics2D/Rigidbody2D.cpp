/*
 * Registers Rigidbody2D with the script runtime as a memberless Component.
 */
#include "ScriptingAPI/Physics2D/Rigidbody2D.h"

namespace VantoEngine
{
SCRIPTRT_CLASS(Rigidbody2D, "VantoEngine.dll", "VantoEngine", "Rigidbody2D", Component) {}
} // namespace VantoEngine
