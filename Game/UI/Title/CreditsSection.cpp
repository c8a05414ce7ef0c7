/*
 * Shows one credits record by setting the title and copying a hidden name line once per name; the
 * copies are kept, so a later fill with the same record adds none.
 */
#include "Game/UI/Title/CreditsSection.h"

#include "Game/Data/ContentPacks/CreditsSectionRecord.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void CreditsSection::Construct()
{
    nameLines = scriptrt::List<VantoEngine::UI::Text*>::New();
}

void CreditsSection::Fill(const CreditsSectionRecord* record)
{
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(record->title);
    // A null name list counts as zero names, so only the title is set.
    const int32_t nameCount = record->names != nullptr ? record->names->Count() : 0;
    if (nameLines->Count() >= nameCount || !VantoEngine::IsAlive(nameTemplate))
        return;
    for (int32_t i = 0; i < nameCount; ++i)
    {
        VantoEngine::UI::Text* line = VantoEngine::Object::Instantiate(nameTemplate, get_transform(), true);
        // Copying under a parent with the world placement kept can change the local scale, so it
        // is set back to one.
        line->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        line->get_gameObject()->SetActive(true);
        line->set_text((*record->names)[i]);
        nameLines->Add(line);
    }
}

SCRIPTRT_CLASS(CreditsSection, "Game.dll", "Game", "CreditsSection", NationComponent)
{
    c.AddField("titleText", &CreditsSection::titleText);
    c.AddField("nameTemplate", &CreditsSection::nameTemplate);
    c.AddField("nameLines", &CreditsSection::nameLines);
    c.AddMethod<&CreditsSection::Construct>(".ctor");
}
} // namespace Game
