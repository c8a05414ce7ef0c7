/*
 * Replaces the text given in the scene with the text table's answer when Start runs, and keeps it
 * when no table is alive or the text is empty.
 */
#include "Game/UI/Foundation/TooltipTextSource.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/ScreenText.h"

namespace Game
{
void TooltipTextSource::Start()
{
    TextTable* table = TextTable::GetInstance();
    if (VantoEngine::IsAlive(table) && !ScreenText::IsNullOrEmpty(text))
        text = table->Get(text);
}

SCRIPTRT_CLASS(TooltipTextSource, "Game.dll", "Game", "TooltipTextSource", VantoEngine::NovaBehaviour)
{
    c.AddField("text", &TooltipTextSource::text);
    c.AddMethod<&TooltipTextSource::Start>("Start");
}
} // namespace Game
