/*
 * Fills one selectable nation row and reports clicks on it. Bind stores the window and nation,
 * then updates the label and flag; a button click goes through NationEntryClicked to OnClick,
 * which hands the stored name to the window. OnClick leaves the chosen mark alone, and MarkChosen
 * switches it by comparing against the definition Bind stored.
 */
#include "Game/UI/NationChoice/NationEntry.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void NationEntryClicked(NationEntry* entry)
{
    entry->OnClick();
}
} // namespace

void NationEntry::Bind(NationChoiceWindow* owner, scriptrt::String* name, NationDefinition* shown,
                       ScenarioDefinition* of)
{
    // Stored before the null check, so binding a null name also clears nationName, which OnClick
    // tests.
    window = owner;
    nationName = name;
    definition = shown;
    scenario = of;
    // Without a nation the row keeps what it showed, and its clicks choose nothing.
    if (name == nullptr)
        return;
    get_gameObject()->set_name(name);
    // With no definition the raw name serves as the label text.
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(shown != nullptr ? TextTable::LookUp(shown->GetNameTextKey()) : name);
    // The flag picture as painted, untinted; a nation without one keeps the plain square.
    if (auto* sprite = shown != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(shown->flagSprite) : nullptr;
        VantoEngine::IsAlive(flag) && sprite != nullptr)
    {
        flag->set_sprite(sprite);
        flag->set_color(VantoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Bind can run again on the same row; a second listener would make one click select twice. The
    // listener carries only the row, so clicks use the latest bound values.
    if (auto* button = GetComponent<VantoEngine::UI::Button>(); VantoEngine::IsAlive(button) && !m_Listening)
        button->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&NationEntryClicked>(this));
    m_Listening = true;
}

void NationEntry::OnClick()
{
    if (VantoEngine::IsAlive(window) && nationName != nullptr)
        window->SelectNation(nationName);
}

void NationEntry::MarkChosen(const NationDefinition* chosen)
{
    if (!VantoEngine::IsAlive(chosenMark))
        return;
    // Compares pointers, not names. The null test keeps a row without a definition unmarked when
    // nothing is chosen, since null would equal null.
    const bool shown = chosen != nullptr && chosen == definition;
    if (chosenMark->get_gameObject()->get_activeSelf() != shown)
        chosenMark->get_gameObject()->SetActive(shown);
}

bool NationEntry::IsMarkedChosen() const
{
    return VantoEngine::IsAlive(chosenMark) && chosenMark->get_gameObject()->get_activeSelf();
}

SCRIPTRT_CLASS(NationEntry, "Game.dll", "Game", "NationEntry", VantoEngine::NovaBehaviour)
{
    c.AddField("nameLabel", &NationEntry::nameLabel);
    c.AddField("flag", &NationEntry::flag);
    c.AddField("chosenMark", &NationEntry::chosenMark);
}
} // namespace Game
