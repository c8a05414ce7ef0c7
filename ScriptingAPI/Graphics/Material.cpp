#include "ScriptingAPI/Graphics/Material.h"

namespace VantoEngine
{
SCRIPTRT_CLASS(Material, "VantoEngine.dll", "VantoEngine", "Material", Object) {}
} // namespace VantoEngine
