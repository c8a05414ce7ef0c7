/*
 * Registers Texture under Object and a sealed Texture2D under Texture, adding no methods.
 */
#include "ScriptingAPI/Graphics/Texture.h"

namespace VantoEngine
{
SCRIPTRT_CLASS(Texture, "VantoEngine.dll", "VantoEngine", "Texture", Object) {}

SCRIPTRT_CLASS(Texture2D, "VantoEngine.dll", "VantoEngine", "Texture2D", Texture)
{
    c.Sealed();
}
} // namespace VantoEngine
