/*
 * Fills one row from a language record and passes its click on to the owning window. Set has to
 * run first: until then there is no owner and a click does nothing.
 */
#include "Game/UI/Title/LanguageRow.h"

#include "Game/Data/Text/LanguageEntry.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// The position is the index in the text table's array, not among the rows: with entry 1 of three
// not alive, LanguageWindow makes rows 0 and 2.
void LanguageRow::Set(LanguageEntry* record, LanguageWindow* window, int32_t position)
{
    language = record;
    owner = window;
    index = position;
    if (!VantoEngine::IsAlive(language))
        return;
    if (VantoEngine::IsAlive(iconImage))
    {
        // A language without a flag shows none rather than a blank square.
        iconImage->set_sprite(language->GetFlagImage());
        iconImage->set_enabled(language->GetFlagImage() != nullptr);
    }
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(language->GetDisplayName());
}

void LanguageRow::OnClick()
{
    if (VantoEngine::IsAlive(owner))
        owner->ChooseLanguage(index);
}

SCRIPTRT_CLASS(LanguageRow, "Game.dll", "Game", "LanguageRow", NationComponent)
{
    c.AddField("iconImage", &LanguageRow::iconImage);
    c.AddField("nameLabel", &LanguageRow::nameLabel);
    c.AddMethod<&LanguageRow::OnClick>("OnClick");
}
} // namespace Game
