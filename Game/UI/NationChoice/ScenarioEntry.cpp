#include "Game/UI/NationChoice/ScenarioEntry.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ScenarioEntryClicked(ScenarioEntry* entry)
{
    entry->OnClick();
}
} // namespace

void ScenarioEntry::Bind(NationChoiceWindow* owner, ScenarioDefinition* shown)
{
    window = owner;
    scenario = shown;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextTable::LookUp(shown->nameKey));
    if (VantoEngine::IsAlive(yearLabel))
    {
        yearLabel->get_gameObject()->SetActive(!shown->tutorial);
        yearLabel->set_text(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kScenarioYearKey)),
                                             ScreenText::Utf16(std::to_string(shown->startYear))));
    }
    if (auto* button = GetComponent<VantoEngine::UI::Button>(); VantoEngine::IsAlive(button))
        button->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&ScenarioEntryClicked>(this));
}

void ScenarioEntry::SetSelected(bool selected)
{
    if (VantoEngine::IsAlive(tint))
        tint->set_color(selected ? NationChoiceWindow::kSelectedTint : NationChoiceWindow::kPlainTint);
}

void ScenarioEntry::OnClick()
{
    if (VantoEngine::IsAlive(window))
        window->SwitchScenario(scenario);
}

SCRIPTRT_CLASS(ScenarioEntry, "Game.dll", "Game", "ScenarioEntry", VantoEngine::NovaBehaviour)
{
    c.AddField("titleLabel", &ScenarioEntry::titleLabel);
    c.AddField("yearLabel", &ScenarioEntry::yearLabel);
    c.AddField("tint", &ScenarioEntry::tint);
}
} // namespace Game
