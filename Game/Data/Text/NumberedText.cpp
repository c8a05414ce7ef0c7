/*
 * Builds a new string from the fixed prefix and the decimal count at each call, so 7 gives "Item
 * 7".
 */
#include "Game/Data/Text/NumberedText.h"

#include <string>

namespace Game
{
scriptrt::String* NumberedText::ToString() const
{
    return scriptrt::StringNew((std::string(kPrefix) + std::to_string(count)).c_str());
}

SCRIPTRT_CLASS(NumberedText, "Game.dll", "Game", "NumberedText", VantoEngine::NovaBehaviour)
{
    c.AddField("count", &NumberedText::count);
}
} // namespace Game
