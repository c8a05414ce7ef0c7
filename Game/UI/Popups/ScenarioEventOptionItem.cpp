#include "Game/UI/Popups/ScenarioEventOptionItem.h"

#include <initializer_list>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventSubject.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Selectable.h"

namespace Game
{
namespace
{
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

// How an outcome's parameter is named: which text of the outcome, looked up where, put where.
enum class Source
{
    Value,       // the outcome's value (its target text)
    Name,        // the action's name
    NameOrValue, // the name, or the value when the name is empty
};
enum class Lookup
{
    NationByName, // the display name of the nation the text names
    Text,         // the text table's text of the key
};
enum class Placement
{
    AppendToDetail,
    ReplaceTitle,
    AppendToTitle,
};
struct OutcomeRule
{
    std::initializer_list<int32_t> kinds;
    const char* parameter;
    Source source;
    Lookup lookup;
    Placement placement;
    // When the lookup finds nothing, the detail becomes the text of the several-nations key.
    bool severalWhenMissing = false;
    // A targeted outcome of an event about more than one subject takes the several-nations text instead.
    bool severalForSubjects = false;
};

// The scenario data's parameter names: an outcome naming a nation (the nation kinds and the script
// kinds), and the script actions that start a contest or a program by the text key of its title.
const OutcomeRule kOutcomeRules[] = {
    {{4, 6, 19},
     Keys::kPopupOptionNationParameter,
     Source::Value,
     Lookup::NationByName,
     Placement::AppendToTitle,
     false,
     true},
    {{9, 22}, Keys::kPopupOptionNationParameter, Source::Value, Lookup::NationByName, Placement::ReplaceTitle, true},
    {{9, 22}, Keys::ScriptMember::kStartContest, Source::Value, Lookup::Text, Placement::ReplaceTitle},
    {{9, 22}, Keys::ScriptMember::kStartContestShown, Source::Value, Lookup::Text, Placement::ReplaceTitle},
    {{9, 22}, Keys::ScriptMember::kStartProgram, Source::Value, Lookup::Text, Placement::ReplaceTitle},
};

bool Named(const scriptrt::String* text, const char* name)
{
    return text != nullptr && scriptrt::StringToUTF8(const_cast<scriptrt::String*>(text)) == name;
}

// The text the lookup finds for `text`, or null when it finds nothing.
scriptrt::String* Resolve(Lookup lookup, scriptrt::String* text)
{
    if (ScreenText::IsNullOrEmpty(text))
        return nullptr;
    if (lookup == Lookup::Text)
    {
        TextTable* table = TextTable::GetInstance();
        return table != nullptr ? table->Find(text) : nullptr;
    }
    GameSession* session = GameSession::GetCurrent();
    WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    Nation* nation = registry != nullptr ? registry->FindNationByName(text) : nullptr;
    NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    return definition != nullptr ? definition->displayName : nullptr;
}

scriptrt::String* WithName(scriptrt::String* text, scriptrt::String* name)
{
    return ScreenText::Fill(Keys::kActionNationNameFormat, ScreenText::Chars(text), ScreenText::Chars(name));
}

// Whom a targeted outcome of the event's subjects acts on, put after its title: the one subject nation
// (nothing once it is out of the game), the one record, or several records; null adds nothing.
scriptrt::String* SubjectText(const ScenarioEventDefinition& event)
{
    const ScenarioEventSubject* first = event.GetSubject(0);
    if (first == nullptr)
        return nullptr;
    const bool one = event.GetSubjectCount() == 1;
    if (one && first->GetNation() != nullptr)
    {
        const Nation* nation = first->GetNation();
        const NationDefinition* definition =
            Nation::IsAlive(nation) && !nation->IsRemoved() ? nation->GetDefinition() : nullptr;
        return definition != nullptr ? definition->displayName : nullptr;
    }
    if (first->GetRecord() == nullptr)
        return nullptr;
    return one ? TextTable::LookUp(first->GetRecord()->nameKey) : TextTable::LookUp(Keys::kEventOptionSeveralKey);
}

// Outcomes that last: reversed at their end, or kept as a timed record.
bool IsTimed(const NationActionDefinition& outcome)
{
    return outcome.tracking != NationActionDefinition::kTrackingNone;
}
} // namespace

void ScenarioEventOptionItem::Construct()
{
    if (rows == nullptr)
        rows = scriptrt::List<ActionMessageItem*>::New();
}

void ScenarioEventOptionItem::DescribeOutcome(scriptrt::String*& title, scriptrt::String*& detail,
                                              const NationActionDefinition& outcome, int32_t subjectCount)
{
    for (const OutcomeRule& rule : kOutcomeRules)
    {
        bool kindMatches = false;
        for (int32_t kind : rule.kinds)
            kindMatches = kindMatches || kind == outcome.kind;
        if (!kindMatches || !Named(outcome.key, rule.parameter))
            continue;
        scriptrt::String* text = outcome.targetText;
        if (rule.source == Source::Name ||
            (rule.source == Source::NameOrValue && !ScreenText::IsNullOrEmpty(outcome.name)))
            text = outcome.name;
        scriptrt::String* resolved = rule.severalForSubjects && outcome.actsOnTarget && subjectCount > 1
                                         ? TextTable::LookUp(Keys::kEventOptionSeveralKey)
                                         : Resolve(rule.lookup, text);
        if (resolved == nullptr)
        {
            if (rule.severalWhenMissing)
                detail = TextTable::LookUp(Keys::kEventOptionSeveralKey);
            return;
        }
        switch (rule.placement)
        {
        case Placement::AppendToDetail:
            detail = ScreenText::IsNullOrEmpty(detail) ? resolved : WithName(detail, resolved);
            break;
        case Placement::ReplaceTitle:
            title = resolved;
            break;
        case Placement::AppendToTitle:
            title = WithName(title, resolved);
            break;
        }
        return;
    }
}

void ScenarioEventOptionItem::Refresh()
{
    HideRows();
    if (VantoEngine::IsAlive(label))
        label->set_text(option != nullptr ? OptionLabel(*option) : nullptr);
    ScenarioEventDefinition* event = VantoEngine::IsAlive(ownerWindow) ? ownerWindow->GetShownEvent() : nullptr;
    // Another nation's event: the player sees what it is about, not what it does to that nation.
    const bool players = event != nullptr && option != nullptr && event->nation != nullptr &&
                         event->nation == GameSession::GetPlayerNationStatic();
    if (players)
    {
        if (option->twoSided)
        {
            FillOutcomes(option->firstNation, option->actions, event);
            FillOutcomes(option->secondNation, option->secondActions, event);
        }
        else
        {
            FillOutcomes(nullptr, option->actions, event);
        }
    }
    if (VantoEngine::IsAlive(ownerWindow) && VantoEngine::IsAlive(ownerWindow->grid))
        ownerWindow->grid->repositionNow = true;
}

void ScenarioEventOptionItem::FillOutcomes(Nation* nation, scriptrt::List<NationActionDefinition*>* outcomes,
                                           ScenarioEventDefinition* event)
{
    if (durationFormat == nullptr)
        durationFormat = TextTable::LookUp(Keys::kEventOptionDurationKey);
    const int32_t duration = option->GetDurationDays();
    for (int32_t i = 0; outcomes != nullptr && i < outcomes->Count(); ++i)
    {
        NationActionDefinition* outcome = (*outcomes)[i];
        if (outcome == nullptr)
            continue;
        ActionMessageItem* row = TakeRow();
        // A pooled row keeps no words of the outcome it showed before; one no module describes shows
        // its own name.
        row->title = outcome->name != nullptr ? outcome->name : scriptrt::StringNew("");
        row->detail = scriptrt::StringNew("");
        row->iconSprite = nullptr;
        row->Setup(outcome, 0.0f, nation, nullptr, nullptr, event->nation);
        if (!row->get_gameObject()->get_activeSelf())
            continue;
        const bool oneSided = !option->twoSided;
        const bool aboutSubjects = oneSided && outcome->actsOnTarget && event->GetSubjectCount() > 0;
        if (aboutSubjects)
            if (scriptrt::String* subjects = SubjectText(*event); !ScreenText::IsNullOrEmpty(subjects))
                row->title = WithName(row->title, subjects);
        if (oneSided)
            DescribeOutcome(row->title, row->detail, *outcome, event->GetSubjectCount());
        if (duration >= 1 && IsTimed(*outcome))
        {
            scriptrt::String* days =
                ScreenText::Fill(ScreenText::Chars(durationFormat), ScreenText::Utf16(std::to_string(duration)));
            row->title = WithName(row->title, days);
        }
        if (outcome->note != 0)
            row->title = ScreenText::Fill(Keys::kEventOptionNoteFormat, ScreenText::Chars(row->title),
                                          ScreenText::Chars(TextTable::LookUp(Keys::kEventOptionNoteKey)));
        row->Apply();
        // The marker points at a nation: none when the event is about records.
        const ScenarioEventSubject* first = event->GetSubject(0);
        const bool aboutNation = first == nullptr || first->GetKind() == ScenarioEventSubject::kNation;
        if (VantoEngine::IsAlive(row->marker))
            NationComponent::SetActiveIfChanged(row->marker, oneSided && outcome->actsOnTarget && aboutNation);
    }
}

void ScenarioEventOptionItem::HideRows()
{
    Construct();
    for (int32_t i = rows->Count() - 1; i >= 0; --i)
    {
        if (!VantoEngine::IsAlive((*rows)[i]))
        {
            rows->RemoveAt(i);
            continue;
        }
        NationComponent::SetActiveIfChanged((*rows)[i]->get_gameObject(), false);
    }
}

ActionMessageItem* ScenarioEventOptionItem::TakeRow()
{
    Construct();
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (ActionMessageItem* row = (*rows)[i]; !row->get_gameObject()->get_activeSelf())
        {
            row->get_gameObject()->SetActive(true);
            return row;
        }
    ActionMessageItem& prefab =
        Checked::Ref(VantoEngine::IsAlive(rowPrefab) ? rowPrefab : nullptr, "the option's outcome row prefab");
    auto* row = VantoEngine::Object::Instantiate<ActionMessageItem>(&prefab);
    row->get_transform()->SetParent(Checked::Ref(rowParent, "the option's outcome rows").get_transform());
    row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    row->get_gameObject()->SetActive(true);
    rows->Add(row);
    return row;
}

int32_t ScenarioEventOptionItem::GetShownRowCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        count += VantoEngine::IsAlive((*rows)[i]) && (*rows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    return count;
}

ActionMessageItem* ScenarioEventOptionItem::GetShownRow(int32_t index) const
{
    for (int32_t i = 0, seen = 0; rows != nullptr && i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]) && (*rows)[i]->get_gameObject()->get_activeSelf() && seen++ == index)
            return (*rows)[i];
    return nullptr;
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
    c.AddField("rowParent", &ScenarioEventOptionItem::rowParent);
    c.AddField("rowPrefab", &ScenarioEventOptionItem::rowPrefab);
    c.AddField("ownerWindow", &ScenarioEventOptionItem::ownerWindow);
    c.AddMethod<&ScenarioEventOptionItem::Construct>(".ctor");
    c.AddMethod<&ScenarioEventOptionItem::OnClick>("OnClick");
}
} // namespace Game
