/*
 * Registers the tooltip line with its icon as a scene field.
 */
#include "Game/UI/Foundation/TooltipLine.h"

#include "UILibrary/Graphics/Image.h"

namespace Game
{
SCRIPTRT_CLASS(TooltipLine, "Game.dll", "Game", "TooltipLine", NationComponent)
{
    c.AddField("icon", &TooltipLine::icon);
}
} // namespace Game
