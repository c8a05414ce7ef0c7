/*
 * Fills one row of a war list with both sides' flags, up to two further bloc members per side and
 * a line naming the two nations. Show reads everything from the war the row holds, so that must be
 * set first; without it the row stays as it was. A click on the row's own button asks the war's
 * manager to open peace talks.
 */
#include "Game/UI/War/WarListEntry.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/WarBalanceBar.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Returns a view that owns no characters, so use it at once, as Show does when filling its line. A
// nation or definition that is null passes null to Chars.
std::u16string_view WarListEntryName(const Nation* nation)
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    return ScreenText::Chars(definition != nullptr ? definition->displayName : nullptr);
}

void WarListEntryShowMember(const GameList<Nation*>& members, size_t at, VantoEngine::UI::Image* image)
{
    if (!VantoEngine::IsAlive(image))
        return;
    // The size check also guards the index below. An image without a member is switched off, so a
    // reused row does not keep an old flag.
    const bool shown = members.size() > at;
    NationComponent::SetActiveIfChanged(image->get_gameObject(), shown);
    if (shown)
        WarBalanceBar::ShowFlag(image, members[at]);
}
} // namespace

void WarListEntry::ShowMembers(const Nation* nation, VantoEngine::UI::Image* first, VantoEngine::UI::Image* second)
{
    // Lets a null nation take the same path as an empty bloc, hiding both images. Being static, it
    // also gives the reference below a lasting object to bind to without copying a list.
    static const GameList<Nation*> none;
    const GameList<Nation*>& members = nation != nullptr ? nation->GetBlocMemberList() : none;
    // Counting starts at 1, so entry 0 gets no member image here. A bloc of two fills the first
    // image and hides the second; members from index 3 on are not shown.
    WarListEntryShowMember(members, 1, first);
    WarListEntryShowMember(members, 2, second);
}

void WarListEntry::Show()
{
    if (war == nullptr)
        return;
    const Nation* attacker = war->GetAttacker();
    const Nation* defender = war->GetDefender();
    WarBalanceBar::ShowFlag(attackerImage, attacker);
    ShowMembers(attacker, attackerMemberImageA, attackerMemberImageB);
    // The defender's main flag is its bloc leader's when there is one, while the label below still
    // names the defender itself. The attacker's flag is its own.
    const Nation* leader = defender != nullptr ? defender->GetBlocLeader() : nullptr;
    WarBalanceBar::ShowFlag(defenderImage, leader != nullptr ? leader : defender);
    ShowMembers(defender, defenderMemberImageA, defenderMemberImageB);
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(kLineKey)), WarListEntryName(attacker),
                                         WarListEntryName(defender)));
}

void WarListEntry::OnClick(VantoEngine::GameObject* clicked)
{
    // Clicks on other objects are ignored. Testing clicked for null first also keeps an unassigned
    // buttonObject from matching a null click.
    if (clicked == nullptr || clicked != buttonObject || war == nullptr)
        return;
    // The attacker is the nation passed for the talks, whichever side the player is on.
    if (WarManager* manager = war->GetManager())
        manager->OpenPeaceTalks(war, war->GetAttacker());
}

SCRIPTRT_CLASS(WarListEntry, "Game.dll", "Game", "WarListEntry", VantoEngine::NovaBehaviour)
{
    using Self = WarListEntry;
    c.AddField("buttonObject", &Self::buttonObject);
    c.AddField("attackerImage", &Self::attackerImage);
    c.AddField("attackerMemberImageA", &Self::attackerMemberImageA);
    c.AddField("attackerMemberImageB", &Self::attackerMemberImageB);
    c.AddField("defenderImage", &Self::defenderImage);
    c.AddField("defenderMemberImageA", &Self::defenderMemberImageA);
    c.AddField("defenderMemberImageB", &Self::defenderMemberImageB);
    c.AddField("label", &Self::label);
    c.AddMethod<&Self::Show>("Show");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
