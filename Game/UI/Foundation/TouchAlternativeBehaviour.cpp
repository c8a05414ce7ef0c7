/*
 * Registers the behaviour and its touchAlternative reference with the script runtime under those
 * names.
 */
#include "Game/UI/Foundation/TouchAlternativeBehaviour.h"

namespace Game
{
SCRIPTRT_CLASS(TouchAlternativeBehaviour, "Game.dll", "Game", "TouchAlternativeBehaviour", VantoEngine::NovaBehaviour)
{
    c.AddField("touchAlternative", &TouchAlternativeBehaviour::touchAlternative);
}
} // namespace Game
