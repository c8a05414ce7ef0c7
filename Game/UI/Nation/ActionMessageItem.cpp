/*
 * Turns a nation action into a title, a detail and an icon, kept in fields until Apply writes them
 * to the components. Setup works in layers, later ones replacing earlier ones: the module's words,
 * an explicit text, the nation's name, the special kinds, the province, and last the nation named
 * by the action. A row that must not be seen is deactivated instead of applied. Setup does not
 * switch a row on again, so its owner has to activate a pooled row itself.
 */
#include "Game/UI/Nation/ActionMessageItem.h"

#include <string>
#include <string_view>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
scriptrt::String* Empty()
{
    return scriptrt::StringNew("");
}

// Null when there is no session or no live catalog; Setup then goes on without a module's words.
NationModule* KindTemplate(int32_t kind)
{
    GameSession* session = GameSession::GetCurrent();
    NationModuleTemplates* catalog = session != nullptr ? session->GetModuleTemplates() : nullptr;
    return VantoEngine::IsAlive(catalog) ? catalog->FindTemplate(kind) : nullptr;
}

// The target text has precedence; the action's name is tried only when that finds no nation, and
// only if it isn't empty. Null also stands for a session without a world.
Nation* FindNamedNation(const NationActionDefinition& action)
{
    WorldRegistry* world = GetSessionWorldRegistry();
    if (world == nullptr)
        return nullptr;
    if (Nation* named = world->FindNationByName(action.targetText))
        return named;
    return !ScreenText::IsNullOrEmpty(action.name) ? world->FindNationByName(action.name) : nullptr;
}

scriptrt::String* DefinitionName(const Nation& nation)
{
    NationDefinition* definition = nation.GetDefinition();
    return definition != nullptr ? definition->displayName : nullptr;
}
} // namespace

// Each char of `expected` is widened to one UTF-16 unit, so the comparison is meant for plain
// ASCII keys. A null name equals nothing, not even an empty `expected`, and the length test keeps
// the loop inside both texts.
bool ActionMessageItem::NameIs(const scriptrt::String* name, const char* expected)
{
    const std::u16string_view chars = ScreenText::Chars(name);
    const std::string_view wanted(expected);
    if (name == nullptr || chars.size() != wanted.size())
        return false;
    for (size_t i = 0; i < chars.size(); ++i)
        if (chars[i] != static_cast<char16_t>(wanted[i]))
            return false;
    return true;
}

// Both the kind and the key must match: a listed key on an action of another kind is not hidden.
bool ActionMessageItem::IsHiddenAction(const NationActionDefinition* action)
{
    return action != nullptr && action->kind == kBlocActionKind &&
           ContainsName(action->key, Keys::kActionRowHiddenParameters);
}

void ActionMessageItem::Deactivate()
{
    SetActiveIfChanged(get_gameObject(), false);
}

void ActionMessageItem::Setup(NationActionDefinition* action, float value, Nation* nation, Province* province,
                              scriptrt::String* text, Nation* target)
{
    NationActionDefinition& shown = Checked::Ref(action, "the action");
    NationModule* module = KindTemplate(shown.kind);
    if (module != nullptr)
    {
        // Stored before the early return, so IsModuleHidden also answers for a row that was just
        // deactivated.
        moduleHidden = module->IsHidden();
        if (moduleHidden && !DebugOptions::HasFlag(DebugOptions::kShowHiddenModules))
        {
            Deactivate();
            return;
        }
        GameSession* session = GameSession::GetCurrent();
        Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
        // The value counts only as a yes or no here: 0 gives false, while 5 or -1 gives true.
        if (ModuleDescription* description = module->DescribeAction(action, value != 0.0f, player, false))
        {
            detail = description->effectText;
            title = description->title;
            iconSprite = VantoEngine::TryCast<VantoEngine::Sprite>(description->picture);
        }
        else
        {
            // The warning names the module by its display name, or by the kind's number when that
            // is empty, such as "7" for kind 7.
            std::u16string kindName = ScreenText::Chars(module->displayName).empty()
                                          ? ScreenText::Utf16(std::to_string(shown.kind))
                                          : std::u16string(ScreenText::Chars(module->displayName));
            VantoEngine::Debug::LogWarning(
                ScreenText::Fill(Keys::kActionNotDescribedLog, kindName, ScreenText::Chars(shown.key)));
        }
    }
    extra = false;
    // The explicit text is tested before the hidden list, so a listed bloc action that comes with
    // a text stays visible. Swapping the two branches would hide it.
    if (!ScreenText::IsNullOrEmpty(text))
    {
        title = text;
        detail = Empty();
        ItemRegistry* registry = ItemRegistry::GetCurrent();
        iconSprite = VantoEngine::IsAlive(registry) ? registry->GetDefaultIcon() : nullptr;
    }
    else if (IsHiddenAction(action))
    {
        Deactivate();
        return;
    }
    // The nation appears either as a flag or as words after the title, not both. A row with a flag
    // object but no nation has the flag switched off, so a reused row does not show the former
    // nation's.
    if (VantoEngine::IsAlive(flagObject))
    {
        SetActiveIfChanged(flagObject, nation != nullptr);
        NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
        if (definition != nullptr && VantoEngine::IsAlive(flagImage))
            flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    }
    else if (nation != nullptr)
        // The nation's name may be the player's own: it goes in as an argument, never as the format.
        title = ScreenText::Fill(Keys::kActionNationNameFormat, ScreenText::Chars(title),
                                 ScreenText::Chars(DefinitionName(*nation)));
    // These details are set after the explicit text has emptied the detail, so a matching action
    // has its special detail beside a replaced title.
    if (shown.kind == kValueTextKind && NameIs(shown.key, Keys::kActionValueTextParameter))
        detail = ScreenText::Fill(Keys::kOneValueFormat, ScreenText::Chars(TextTable::LookUp(shown.targetText)));
    else if (shown.kind == kNameTextKind && NameIs(shown.key, Keys::kActionNameTextParameter))
        detail = TextTable::LookUp(shown.name);
    // A province with info overrides whatever detail was found so far.
    if (province != nullptr && province->GetInfo() != nullptr)
        detail = province->GetName();
    // ShouldHide has to run before Apply, because it may still write the detail.
    if (ShouldHide(shown, target))
        Deactivate();
    else
        Apply();
}

// True means the row is to be deactivated. Only bloc-member actions can give true.
bool ActionMessageItem::ShouldHide(const NationActionDefinition& action, Nation* target)
{
    static_cast<void>(target);
    Nation* named = FindNamedNation(action);
    if (action.kind == kNamesNationKind && NameIs(action.key, Keys::kActionNamesNationParameter))
    {
        // This replaces even a province's name set by Setup; with no nation found, the earlier
        // detail stays.
        if (named != nullptr)
            detail = DefinitionName(*named);
        return false;
    }
    if (action.kind != kBlocActionKind || !NameIs(action.key, Keys::kActionBlocMemberParameter))
        return false;
    if (named == nullptr || named->GetBloc() == nullptr)
        return true;
    // With a bloc led by A and joined by B, an action naming B compares A with B and gives false,
    // so the row is shown; one naming A gives true and hides it.
    return named->GetBloc()->GetLeader() == named;
}

// Each component may be absent; the fields still hold the values for the getters and the tooltip.
void ActionMessageItem::Apply()
{
    if (VantoEngine::IsAlive(detailText))
        detailText->set_text(detail);
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(title);
    if (VantoEngine::IsAlive(icon))
        icon->set_sprite(iconSprite);
}

// Replaces only the detail. Apply then writes the title and icon again as the last Setup left
// them, and no hiding rule is consulted.
void ActionMessageItem::SetupValue(float value)
{
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, value, true, ScreenText::Utf16(Keys::kActionValueNumberFormat));
    detail = scriptrt::StringNewUTF16(text.data(), text.size());
    Apply();
}

// Built from the stored fields, not from the Text components, so a row lacking those still has its
// tooltip line. With tooltips off the panel is not touched.
bool ActionMessageItem::FillTooltip()
{
    if (!tooltipEnabled)
        return false;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(ScreenText::Fill(Keys::kTwoValueLineFormat, ScreenText::Chars(title), ScreenText::Chars(detail)),
                  iconSprite, false);
    return true;
}

// The scene data and the tooltip switch are registered as fields; the title, detail and icon
// sprite are not, since Setup fills them.
SCRIPTRT_CLASS(ActionMessageItem, "Game.dll", "Game", "ActionMessageItem", NationComponent)
{
    using Self = ActionMessageItem;
    c.AddField("icon", &Self::icon);
    c.AddField("titleText", &Self::titleText);
    c.AddField("detailText", &Self::detailText);
    c.AddField("marker", &Self::marker);
    c.AddField("flagObject", &Self::flagObject);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("tooltipEnabled", &Self::tooltipEnabled);
}
} // namespace Game
