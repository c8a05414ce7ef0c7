#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VantoEngine
{
SCRIPTRT_CLASS(Rigidbody, "VantoEngine.dll", "VantoEngine", "Rigidbody", Component) {}
} // namespace VantoEngine
