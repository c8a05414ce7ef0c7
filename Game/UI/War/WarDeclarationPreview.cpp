/*
 * Fills the dialog that stands between Confirm and the war. Show writes each side's bloc members
 * into that side's slots, reads the relation from the current session's war manager, and takes one
 * DeclarationPenalty as the source of both the total and its breakdown. Construct must have run
 * first, as it supplies the text keys for the breakdown lines. Opening the dialog and handling its
 * answers happen elsewhere.
 */
#include "Game/UI/War/WarDeclarationPreview.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/DeclarationPenalty.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
using ScreenText::Chars;

void PreviewSetActive(VantoEngine::Component* component, bool active)
{
    if (VantoEngine::IsAlive(component))
        component->get_gameObject()->SetActive(active);
}

// Looks the key's text up and puts the number into it.
scriptrt::String* PreviewLine(scriptrt::String* key, int32_t value)
{
    return ScreenText::Fill(Chars(TextTable::LookUp(key)), Chars(ScreenText::Number(value)));
}

// The class library's default text of a float.
scriptrt::String* PreviewFloat(float value)
{
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, value, true, {});
    return scriptrt::StringNewUTF16(text.data(), text.size());
}
} // namespace

void WarDeclarationPreview::Construct()
{
    // Lists that are already there are kept; only missing ones are created. The keys below are set
    // every time.
    if (attackerSlots == nullptr)
        attackerSlots = scriptrt::List<DeclarationSideSlot*>::New();
    if (defenderSlots == nullptr)
        defenderSlots = scriptrt::List<DeclarationSideSlot*>::New();
    noClaimKey = scriptrt::StringNew(Keys::kWarPreviewNoClaimKey);
    claimKey = scriptrt::StringNew(Keys::kWarPreviewClaimKey);
    firstTreatyKey = scriptrt::StringNew(Keys::kWarPreviewTruceKey);
    secondTreatyKey = scriptrt::StringNew(Keys::kWarPreviewPactKey);
}

void WarDeclarationPreview::FillSide(const GameList<Nation*>& members, scriptrt::List<DeclarationSideSlot*>* slots)
{
    if (slots == nullptr)
        return;
    // Runs over the slots, not the members, so that surplus slots are hidden as well. With four
    // slots and one member, slot 0 is shown and slots 1 to 3 are switched off. Members beyond the
    // last slot are not shown.
    for (int32_t i = 0; i < slots->Count(); ++i)
    {
        DeclarationSideSlot* slot = (*slots)[i];
        const bool shown = static_cast<size_t>(i) < members.size();
        PreviewSetActive(slot->flag, shown);
        PreviewSetActive(slot->name, shown);
        if (!shown)
            continue;
        Nation* member = members[static_cast<size_t>(i)];
        const NationDefinition* definition = member != nullptr ? member->GetDefinition() : nullptr;
        // A member without a definition, or whose flag is not a Texture, gets a null texture. This
        // clears the flag left by the nation the slot showed before.
        if (VantoEngine::IsAlive(slot->flag))
            slot->flag->set_mainTexture(
                definition != nullptr ? dynamic_cast<VantoEngine::Texture*>(definition->flagTexture) : nullptr);
        if (VantoEngine::IsAlive(slot->name))
            slot->name->set_text(NationName(member));
    }
}

void WarDeclarationPreview::Show(Nation* attacker, Nation* defender)
{
    // Both nations are checked before anything is written, since their member lists are read
    // straight away.
    Checked::Ref(attacker, "the attacker");
    Checked::Ref(defender, "the defender");
    FillSide(attacker->GetBlocMemberList(), attackerSlots);
    FillSide(defender->GetBlocMemberList(), defenderSlots);
    GameSession* session = GameSession::GetCurrent();
    const WarManager& wars = Checked::Ref(session != nullptr ? session->GetWarManager() : nullptr, "the war manager");
    const NationRelations* relations = wars.GetRelations();
    // Without a relations table the label reads as a relation of zero.
    if (VantoEngine::IsAlive(relationLabel))
        relationLabel->set_text(PreviewFloat(relations != nullptr ? relations->GetRelation(attacker, defender) : 0.0f));

    // Taken once, so the lines and the total cannot disagree. With a claim worth 7, a truce
    // surcharge of 3 and a pact surcharge of 5, the tip gets three lines and the total shows 15.
    const DeclarationPenalty penalty = DeclarationPenalty::Of(wars, attacker, defender);
    HoverTooltip& tip = Checked::Ref(breakdownTip, "the breakdown tip");
    // The same dialog serves one declaration after another, so the old breakdown goes first. The
    // base line has to be set before the treaty lines, which are appended to it.
    tip.Clear();
    tip.SetText(PreviewLine(penalty.withClaim ? claimKey : noClaimKey, penalty.base));
    // The two treaties are independent of each other, so the breakdown has one, two or three
    // lines.
    if (penalty.truce)
        tip.AppendLine(PreviewLine(firstTreatyKey, penalty.truceSurcharge), false);
    if (penalty.pact)
        tip.AppendLine(PreviewLine(secondTreatyKey, penalty.pactSurcharge), false);
    if (VantoEngine::IsAlive(totalLabel))
        totalLabel->set_text(ScreenText::Number(penalty.total));
}

SCRIPTRT_CLASS(DeclarationSideSlot, "Game.dll", "Game", "DeclarationSideSlot", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("flag", &DeclarationSideSlot::flag);
    c.AddField("name", &DeclarationSideSlot::name);
}

SCRIPTRT_CLASS(WarDeclarationPreview, "Game.dll", "Game", "WarDeclarationPreview", DialogBase)
{
    using Self = WarDeclarationPreview;
    c.AddField("relationLabel", &Self::relationLabel);
    c.AddField("totalLabel", &Self::totalLabel);
    c.AddField("attackerSlots", &Self::attackerSlots);
    c.AddField("defenderSlots", &Self::defenderSlots);
    c.AddField("breakdownTip", &Self::breakdownTip);
    // Registered under the runtime's name for a constructor, so the name must stay as it is.
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
