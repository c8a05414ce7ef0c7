/*
 * Registers the highlight type and its scene-set id with the script runtime.
 */
#include "Game/UI/Diplomacy/TutorialHighlight.h"

namespace Game
{
SCRIPTRT_CLASS(TutorialHighlight, "Game.dll", "Game", "TutorialHighlight", VantoEngine::NovaBehaviour)
{
    c.AddField("id", &TutorialHighlight::id);
}
} // namespace Game
