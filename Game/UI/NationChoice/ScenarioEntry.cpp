/*
 * Fills a scenario button from its definition and works out its tint. Bind stores the window and
 * scenario that OnClick needs, and the `unselectable` flag that SetSelected hands to TintFor.
 * OnClick only passes the scenario to the window and does not touch the tint itself.
 */
#include "Game/UI/NationChoice/ScenarioEntry.h"

#include <string>

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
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

// `shown` must not be null, but `owner` may be, and clicks then do nothing. The tint is left
// alone, so SetSelected has to follow before a locked scenario looks locked.
void ScenarioEntry::Bind(NationChoiceWindow* owner, ScenarioDefinition* shown)
{
    window = owner;
    scenario = shown;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextTable::LookUp(shown->nameKey));
    if (VantoEngine::IsAlive(yearLabel))
    {
        // Set both ways, so an entry bound to a tutorial and then to another scenario shows its
        // year again.
        yearLabel->get_gameObject()->SetActive(!shown->tutorial);
        if (!shown->tutorial)
            yearLabel->set_text(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kScenarioYearKey)),
                                                 ScreenText::Utf16(std::to_string(shown->startYear))));
    }
    // A copy: a later change of the definition's flag reaches the tint only after another Bind.
    unselectable = shown->unselectable;
    if (auto* button = GetComponent<VantoEngine::UI::Button>(); VantoEngine::IsAlive(button))
        button->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&ScenarioEntryClicked>(this));
}

VantoEngine::Color ScenarioEntry::TintFor(bool locked, bool selected)
{
    // Returns before the session is asked for, so an entry that is not locked can be tinted
    // without one.
    if (!locked)
        return selected ? NationChoiceWindow::kSelectedTint : NationChoiceWindow::kPlainTint;
    const GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    const AvailabilityFilter& filter =
        Checked::Ref(session.GetAvailabilityFilter(), "the session's availability filter");
    if (!selected)
        return filter.GetLockedColour();
    const VantoEngine::Color green = NationChoiceWindow::kSelectedTint;
    const VantoEngine::Color accent = filter.GetLockedAccentColour();
    // Multiplied channel by channel, so a channel at 0 in either colour stays 0; 0.5 in one and
    // 0.8 in the other would give 0.4.
    return {green.r * accent.r, green.g * accent.g, green.b * accent.b, green.a * accent.a};
}

void ScenarioEntry::SetSelected(bool selected)
{
    if (VantoEngine::IsAlive(tint))
        tint->set_color(TintFor(unselectable, selected));
}

void ScenarioEntry::OnClick()
{
    if (VantoEngine::IsAlive(window) && VantoEngine::IsAlive(scenario))
        window->SwitchScenario(scenario);
}

SCRIPTRT_CLASS(ScenarioEntry, "Game.dll", "Game", "ScenarioEntry", VantoEngine::NovaBehaviour)
{
    c.AddField("titleLabel", &ScenarioEntry::titleLabel);
    c.AddField("yearLabel", &ScenarioEntry::yearLabel);
    c.AddField("tint", &ScenarioEntry::tint);
}
} // namespace Game
