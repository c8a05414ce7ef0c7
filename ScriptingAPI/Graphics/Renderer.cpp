#include "ScriptingAPI/Graphics/Renderer.h"

namespace VantoEngine
{
SCRIPTRT_CLASS(Renderer, "VantoEngine.dll", "VantoEngine", "Renderer", Component) {}
} // namespace VantoEngine
