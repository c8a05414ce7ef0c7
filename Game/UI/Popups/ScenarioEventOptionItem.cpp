#include "Game/UI/Popups/ScenarioEventOptionItem.h"

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The names of the option's actions, one a line.
scriptrt::String* EffectLines(const EventStage& option)
{
    std::u16string lines;
    for (int32_t i = 0; option.actions != nullptr && i < option.actions->Count(); ++i)
    {
        const NationActionDefinition* action = (*option.actions)[i];
        if (action == nullptr || ScreenText::IsNullOrEmpty(action->name))
            continue;
        if (!lines.empty())
            lines.push_back(u'\n');
        lines.append(ScreenText::Chars(action->name));
    }
    return scriptrt::StringNewUTF16(lines.data(), lines.size());
}
} // namespace

void ScenarioEventOptionItem::Refresh()
{
    if (VantoEngine::IsAlive(label))
        label->set_text(option != nullptr ? option->stageTitle : nullptr);
    if (VantoEngine::IsAlive(effectsLabel))
    {
        ScenarioEventDefinition* event = VantoEngine::IsAlive(ownerWindow) ? ownerWindow->GetShownEvent() : nullptr;
        const bool players = event != nullptr && option != nullptr && event->nation != nullptr &&
                             event->nation == GameSession::GetPlayerNationStatic();
        effectsLabel->set_text(players ? EffectLines(*option) : scriptrt::StringNew(""));
    }
    if (VantoEngine::IsAlive(ownerWindow) && VantoEngine::IsAlive(ownerWindow->grid))
        ownerWindow->grid->repositionNow = true;
}

void ScenarioEventOptionItem::OnClick()
{
    Checked::Ref(ownerWindow, "the option's window").ChooseOption(option);
}

SCRIPTRT_CLASS(ScenarioEventOptionItem, "Game.dll", "Game", "ScenarioEventOptionItem", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &ScenarioEventOptionItem::label);
    c.AddField("effectsLabel", &ScenarioEventOptionItem::effectsLabel);
    c.AddField("ownerWindow", &ScenarioEventOptionItem::ownerWindow);
    c.AddMethod<&ScenarioEventOptionItem::OnClick>("OnClick");
}
} // namespace Game
