#include "Game/UI/Popups/ScenarioEventOptionItem.h"

#include <string>

#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Selectable.h"

namespace Game
{
namespace
{
void AppendEffectLines(scriptrt::List<NationActionDefinition*>* actions, std::u16string& lines)
{
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
    {
        const NationActionDefinition* action = (*actions)[i];
        if (action == nullptr || ScreenText::IsNullOrEmpty(action->name))
            continue;
        if (!lines.empty())
            lines.push_back(u'\n');
        lines.append(ScreenText::Chars(action->name));
    }
}

// The names of the option's actions, one a line: a two-sided option's first side, then its second.
scriptrt::String* EffectLines(const EventStage& option)
{
    std::u16string lines;
    AppendEffectLines(option.actions, lines);
    if (option.twoSided)
        AppendEffectLines(option.secondActions, lines);
    return scriptrt::StringNewUTF16(lines.data(), lines.size());
}

// A two-sided option's title names its first side's nation; any other title is shown as it stands.
scriptrt::String* OptionLabel(const EventStage& option)
{
    const NationDefinition* definition =
        option.twoSided && VantoEngine::IsAlive(option.firstNation) ? option.firstNation->GetDefinition() : nullptr;
    if (definition == nullptr || option.stageTitle == nullptr)
        return option.stageTitle;
    auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*arguments)[0] = definition->displayName != nullptr ? definition->displayName : scriptrt::StringNew("");
    std::string failure;
    scriptrt::String* label = FormatGameText(option.stageTitle, arguments, failure);
    if (!failure.empty())
        GameLog::Error(UnformattableTextLine("The event option's title", option.stageTitle, failure));
    return label;
}
} // namespace

void ScenarioEventOptionItem::Refresh()
{
    if (VantoEngine::IsAlive(label))
        label->set_text(option != nullptr ? OptionLabel(*option) : nullptr);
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

VantoEngine::UI::Selectable* ScenarioEventOptionItem::GetButton()
{
    if (!VantoEngine::IsAlive(button))
        button = get_gameObject()->GetComponent<VantoEngine::UI::Selectable>();
    return button;
}

void ScenarioEventOptionItem::SetButtonEnabled(bool enabled)
{
    if (VantoEngine::UI::Selectable* selectable = GetButton())
        selectable->set_interactable(enabled);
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
