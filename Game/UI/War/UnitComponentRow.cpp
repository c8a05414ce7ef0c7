/*
 * Turns a component's count into the text shown beside its icon and registers the row's two
 * widgets as scene fields.
 */
#include "Game/UI/War/UnitComponentRow.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/ScreenText.h"

namespace Game
{
scriptrt::String* UnitComponentRow::FormatCount(int32_t count)
{
    if (count == 0)
        return scriptrt::StringNew("");
    // A negative number brings its own sign, so it does not go through the positive form's format.
    if (count < 0)
        return ScreenText::Number(count);
    const std::u16string number = ScreenText::Utf16(std::to_string(count));
    return ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(kPositiveCountKey)), number);
}

SCRIPTRT_CLASS(UnitComponentRow, "Game.dll", "Game", "UnitComponentRow", VantoEngine::NovaBehaviour)
{
    c.AddField("iconImage", &UnitComponentRow::iconImage);
    c.AddField("countLabel", &UnitComponentRow::countLabel);
}
} // namespace Game
