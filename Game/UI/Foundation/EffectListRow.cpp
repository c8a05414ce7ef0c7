/*
 * Fills a row's labels one text at a time, with textIndex as the cursor that Reset and AddText
 * share. A row copied from a template needs Reset before its first AddText, or the template's own
 * texts stay in the labels that get none.
 */
#include "Game/UI/Foundation/EffectListRow.h"

#include <string>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void EffectListRow::Reset()
{
    textIndex = 0;
    for (int32_t i = 0; texts != nullptr && i < texts->Count(); ++i)
        if (VantoEngine::IsAlive((*texts)[i]))
            (*texts)[i]->set_text(scriptrt::StringNew(""));
}

void EffectListRow::AddText(scriptrt::String* text)
{
    if (texts == nullptr || texts->Count() == 0)
        return;
    // With two labels, the first two texts fill labels 0 and 1; the third finds textIndex at 2 and
    // is appended to label 1 after a line break.
    if (textIndex < texts->Count())
    {
        if (VantoEngine::IsAlive((*texts)[textIndex]))
            (*texts)[textIndex]->set_text(text);
    }
    else if (VantoEngine::UI::Text* last = (*texts)[texts->Count() - 1]; VantoEngine::IsAlive(last))
    {
        std::u16string joined(ScreenText::Chars(last->get_text()));
        joined += u'\n';
        joined += ScreenText::Chars(text);
        last->set_text(scriptrt::StringNewUTF16(joined.data(), joined.size()));
    }
    // Counted even when the label was dead, so later texts keep their own places.
    ++textIndex;
}

SCRIPTRT_CLASS(EffectListRow, "Game.dll", "Game", "EffectListRow", VantoEngine::NovaBehaviour)
{
    c.AddField("iconImage", &EffectListRow::iconImage);
    c.AddField("texts", &EffectListRow::texts);
}
} // namespace Game
