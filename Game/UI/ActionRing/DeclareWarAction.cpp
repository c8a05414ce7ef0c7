/*
 * Decides when the war button shows and when it can be used, explains a refusal in the tooltip and
 * passes a click on to the war manager. Refresh sets the visible and enabled flags, and
 * AddTooltipLines relies on them to tell whether a refusal needs explaining. The condition lines
 * are built by a static method that takes its nations and rules as arguments, so it works without
 * a button at hand. Its texts and icons come from the button that SetUp stored last as the shared
 * template.
 */
#include "Game/UI/ActionRing/DeclareWarAction.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
namespace
{
using ScreenText::Chars;

// Rounds down before dropping the fraction, so negative values go away from zero: 12.9 gives "12",
// while -2.5 gives "-3", where a plain cast would give "-2".
scriptrt::String* Decimal(float value)
{
    return scriptrt::StringNew(std::to_string(static_cast<int64_t>(std::floor(value))).c_str());
}
} // namespace

// Stores this button as the template for the condition lines and, if a panel manager is alive,
// makes itself known there. A later SetUp of another button replaces the template.
void DeclareWarAction::SetUp()
{
    MapActionButton::SetUp();
    s_Template = this;
    if (PanelManager* panels = PanelManager::GetInstance(); VantoEngine::IsAlive(panels))
        panels->SetDeclareWarButton(this);
}

// Tests run from the selected province to the focused nation: own land hides the button before a
// target is even looked up. If the target, player, session or war manager is missing, the method
// returns and both flags keep their earlier values.
void DeclareWarAction::Refresh()
{
    Nation* player = GetPlayerNation();
    ProvinceView* view = GetSelectedView();
    const Province* province = VantoEngine::IsAlive(view) ? view->GetProvince() : nullptr;
    if (player != nullptr && province != nullptr && province->GetOwner() == player)
    {
        visible = false;
        return;
    }
    Nation* target = GetFocusedNation();
    if (target == nullptr || player == nullptr || session == nullptr)
        return;
    const Bloc* bloc = player->GetBloc();
    if (bloc != nullptr && bloc->HasMember(target))
    {
        visible = false;
        return;
    }
    const WarManager* wars = session->GetWarManager();
    if (wars == nullptr)
        return;
    // The two flags answer different questions: a refused declaration leaves the button in sight
    // but disabled, while a war already joining the two nations takes it out of sight.
    enabled = wars->CanDeclareWar(player, target, false);
    visible = wars->FindWar(player, target) == nullptr;
}

void DeclareWarAction::AddTooltipLines()
{
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    const WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    // A usable button has no refusal to explain, and a hidden one has no tooltip to fill.
    if (!visible || IsUsable() || player == nullptr || target == nullptr || wars == nullptr)
        return;
    AddWarConditionLines(*GetTooltipPanel(), *wars, player->GetIndexedRecord(), player, target);
}

void DeclareWarAction::AddWarConditionLines(TooltipPanel& tooltip, const WarManager& wars, const NationStage* rules,
                                            Nation* actor, Nation* target)
{
    // The template may be missing or destroyed, for the pointer is static and outlives the button.
    // Each line then falls back to its built-in key and goes without an icon.
    const DeclareWarAction* texts = VantoEngine::IsAlive(s_Template) ? s_Template : nullptr;
    const auto text = [](scriptrt::String* key, const char* fallback)
    { return TextTable::LookUp(key != nullptr ? key : scriptrt::StringNew(fallback)); };
    // The claim counts as held unless the record sets claimRule. With causeOrClaim set alone,
    // claim stays true and no reason lines appear; with both set, they appear when neither a
    // listed cause nor a claimed province is found.
    bool claim = true;
    if (rules != nullptr && rules->claimRule)
        claim = WarManager::HoldsClaimedProvince(actor, target);
    if (rules != nullptr && rules->causeOrClaim && !WarManager::HasListedCause(actor, target) && !claim)
    {
        tooltip.AddLine(ScreenText::Fill(Keys::kActionReasonFormat, Chars(text(texts ? texts->reasonLineKeyA : nullptr,
                                                                               Keys::kRingWarReasonAKey))),
                        texts ? texts->reasonIconA : nullptr, true);
        tooltip.AddLine(ScreenText::Fill(Keys::kActionReasonFormat, Chars(text(texts ? texts->reasonLineKeyB : nullptr,
                                                                               Keys::kRingWarReasonBKey))),
                        texts ? texts->reasonIconB : nullptr, true);
    }
    // Independent of the reasons above, so a tooltip can carry all three lines. The numbers are
    // rounded down: a relation of 34.7 against a limit of 20 reads 34 and 20.
    if (!wars.MeetsRelationRule(actor, target))
    {
        const NationRelations* relations = wars.GetRelations();
        const float relation = relations != nullptr ? relations->GetRelation(actor, target) : 0.0f;
        tooltip.AddLine(
            ScreenText::Fill(Keys::kActionConditionFormat,
                             Chars(text(texts ? texts->relationLineKey : nullptr, Keys::kRingWarRelationKey)),
                             Chars(Decimal(relation)), Chars(Decimal(rules->relationLimit))),
            texts ? texts->relationIcon : nullptr, true);
    }
}

// Only the lock stops a click, after the sound has played. The enabled flag is not asked, so a
// declaration shown as refused can still reach the preview. The war is looked up again because it
// may have begun since the last Refresh.
void DeclareWarAction::OnClick()
{
    PlayClickSound();
    if (locked)
        return;
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    // The preview resolves each side to its bloc leader; the window judges the nation clicked, as this
    // button did (a claim on a bloc member's land is a cause against its bloc).
    if (target != nullptr && player != nullptr && wars != nullptr && wars->FindWar(player, target) == nullptr)
        wars->ShowDeclarationPreview(player, target);
    // Reached whether or not a preview was requested; only a locked button leaves the menu open.
    CloseMenu();
}

// The names are plain strings, separate from the C++ members, so renaming a member does not rename
// what is registered. The static template is not part of it.
SCRIPTRT_CLASS(DeclareWarAction, "Game.dll", "Game", "DeclareWarAction", MapActionButton)
{
    using Self = DeclareWarAction;
    c.AddField("relationLineKey", &Self::relationLineKey);
    c.AddField("reasonLineKeyA", &Self::reasonLineKeyA);
    c.AddField("reasonLineKeyB", &Self::reasonLineKeyB);
    c.AddField("relationIcon", &Self::relationIcon);
    c.AddField("reasonIconA", &Self::reasonIconA);
    c.AddField("reasonIconB", &Self::reasonIconB);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
