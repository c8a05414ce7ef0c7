/*
 * Fills one row of a demand or offer tab and hands its clicks back to that tab. Setup stores the
 * term and the negotiation, writes the texts and figures for the tab's page, and then either
 * blocks the row or lets UpdateProvinceText finish it. The tab has to be set before Setup, which
 * writes nothing without it. The row never edits the negotiation itself: OnClicked passes the term
 * to the tab.
 */
#include "Game/UI/Peace/PeaceTermItem.h"
#include "Game/UI/Foundation/GameButton.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Peace/PeaceTotals.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Packages/WidgetKit/KitControls.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void TermSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

std::string TermNationName(Nation* nation)
{
    // FormatDescription takes the names as UTF-8 strings, while the labels take script strings.
    return scriptrt::StringToUTF8(NationName(nation));
}

scriptrt::String* TermProvinceName(const Province* province)
{
    return province != nullptr ? province->GetName() : nullptr;
}
} // namespace

void PeaceTermItem::Setup(PeaceTerm* shownTerm, WarSideRecord* shownNegotiation, bool isChosen)
{
    // Stored before the check: a row given a null term keeps the null, and OnClicked then ignores
    // it.
    term = shownTerm;
    negotiation = shownNegotiation;
    if (!VantoEngine::IsAlive(tab) || term == nullptr || negotiation == nullptr)
        return;
    // Looked up on the first set-up: rows are made asleep and set up before their first frame.
    if (caption == nullptr)
        caption = TextTable::LookUp(Keys::kPeaceTermCaptionKey);
    const int32_t page = tab->GetPage();
    // On the page where the player's side gives, the term is worded by its alternative title and
    // description.
    const bool offers = page == WarSideRecord::kSideGives;
    const int32_t type = term->type;
    TermSetText(nameLabel, offers ? term->alternativeTitle : term->name);
    // The enemy's name goes in first and the own nation's second on both pages, so the two
    // description texts must use them in that order.
    description = term->FormatDescription(offers ? term->alternativeDescription : term->description,
                                          TermNationName(negotiation->GetEnemyNation()),
                                          TermNationName(negotiation->GetOwnNation()));
    TermSetText(descriptionLabel, description);
    // Every term gets its own value here. For an unblocked cession or release UpdateProvinceText
    // writes the worth of the chosen provinces over it.
    TermSetText(costLabel, ScreenText::Fill(kCaptionFormat, ScreenText::Chars(caption),
                                            ScreenText::Chars(ScreenText::Number(term->GetValue()))));
    UpdateFigures(offers, type != PeaceTerm::kCession && type != PeaceTerm::kRelease);
    // Checked after the texts and figures, so a blocked row still shows its name, cost and
    // figures. Only the label's description gives way to the blocked text; the description field
    // keeps the formatted one.
    if (IsBlocked(negotiation))
    {
        TermSetText(descriptionLabel, TextTable::LookUp(Keys::kPeaceTermBlockedKey));
        chosen = false;
        // Rows can be set up again: this takes back the true of an earlier set-up, which OnClicked
        // would still read.
        interactive = false;
        if (VantoEngine::IsAlive(toggle))
            toggle->set_value(false);
        return;
    }
    interactive = true;
    chosen = isChosen;
    if (VantoEngine::IsAlive(toggle))
        toggle->set_value(chosen);
    // Must follow the fresh description above, because the names are appended to whatever the
    // label holds; a second call without it would add a second bracket.
    UpdateProvinceText();
}

// Simple terms take their figures straight from the term. Cession and release depend on the
// provinces chosen so far, so their points come from the negotiation and their amounts are
// multiplied by the count.
void PeaceTermItem::UpdateFigures(bool offersPage, bool simpleTerm)
{
    Nation* own = negotiation->GetOwnNation();
    Nation* enemy = negotiation->GetEnemyNation();
    constexpr int32_t ownSide = 0;
    constexpr int32_t enemySide = 1;
    if (simpleTerm)
    {
        // The flag passed to GetAmountFor is true for the nation that receives: the enemy on the
        // offers page, the own nation on the demands page. The points below follow the same split
        // between giver and receiver.
        PeaceTotals::SetValue(enemyAmountLabel, term->GetAmountFor(enemy, offersPage));
        PeaceTotals::SetValue(ownAmountLabel, term->GetAmountFor(own, !offersPage));
        PeaceTotals::SetValue(ownPointsLabel, offersPage ? term->giverPoints : term->receiverPoints);
        PeaceTotals::SetValue(enemyPointsLabel, offersPage ? term->receiverPoints : term->giverPoints);
        return;
    }
    const bool release = term->type == PeaceTerm::kRelease;
    const int32_t page = offersPage ? WarSideRecord::kSideGives : WarSideRecord::kOpponentGives;
    const GameList<Province*>* provinces = negotiation->GetTermList(page, release);
    // A missing list counts as no provinces, which makes both amounts zero and so hides them.
    SetProvinceFigures(provinces != nullptr ? static_cast<int32_t>(provinces->size()) : 0, offersPage);
    PeaceTotals::SetValue(ownPointsLabel,
                          release ? negotiation->GetReleasePoints(ownSide) : negotiation->GetCessionPoints(ownSide));
    PeaceTotals::SetValue(enemyPointsLabel, release ? negotiation->GetReleasePoints(enemySide)
                                                    : negotiation->GetCessionPoints(enemySide));
}

// The term's amount is per province: an amount of 5 with three provinces chosen shows 15.
void PeaceTermItem::SetProvinceFigures(int32_t count, bool offersPage)
{
    PeaceTotals::SetValue(enemyAmountLabel, count * term->GetAmountFor(negotiation->GetEnemyNation(), offersPage));
    PeaceTotals::SetValue(ownAmountLabel, count * term->GetAmountFor(negotiation->GetOwnNation(), !offersPage));
}

bool PeaceTermItem::IsBlocked(const WarSideRecord* shownNegotiation) const
{
    if (term == nullptr || term->type != PeaceTerm::kCession || shownNegotiation == nullptr || tab == nullptr)
        return false;
    // The claimant is the side that would receive the land: the own nation for a demand, the enemy
    // for an offer.
    const bool demands = tab->GetPage() == WarSideRecord::kOpponentGives;
    const Nation* claimant = demands ? shownNegotiation->GetOwnNation() : shownNegotiation->GetEnemyNation();
    const Nation* loser = demands ? shownNegotiation->GetEnemyNation() : shownNegotiation->GetOwnNation();
    const NationStage* stage = claimant != nullptr ? claimant->GetIndexedRecord() : nullptr;
    // Without a stage that has the claim rule, or without a loser, there is nothing to restrict
    // and the term stays open.
    if (stage == nullptr || !stage->claimRule || loser == nullptr)
        return false;
    const NationDefinition* definition = claimant->GetDefinition();
    for (const Province* province : loser->GetProvinces())
    {
        const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
        // One claimed province is enough: if the loser holds ten and the claimant's definition
        // contains one of their keys, the term is open. A claimant without a definition claims
        // nothing, so the loop ends in a block.
        if (definition != nullptr && info != nullptr && definition->Contains(info->key))
            return false;
    }
    return true;
}

void PeaceTermItem::UpdateProvinceText()
{
    WarSideRecord* shown = VantoEngine::IsAlive(tab) ? tab->GetNegotiation() : nullptr;
    const int32_t page = VantoEngine::IsAlive(tab) ? tab->GetPage() : 0;
    if (shown == nullptr || term == nullptr ||
        (page != WarSideRecord::kOpponentGives && page != WarSideRecord::kSideGives))
        return;
    if (term->type != PeaceTerm::kCession && term->type != PeaceTerm::kRelease)
        return;
    const bool release = term->type == PeaceTerm::kRelease;
    // This index stands for the page, 0 for demands and 1 for offers, unlike the side index in
    // UpdateFigures, where 0 is the own nation.
    const int32_t at = page == WarSideRecord::kOpponentGives ? 0 : 1;
    const float worth = release ? shown->GetReleaseWorth(at) : shown->GetCessionWorth(at);
    // The cast cuts the fraction off instead of rounding, so a worth of 7.9 shows as 7.
    TermSetText(costLabel, ScreenText::Fill(kCaptionFormat, ScreenText::Chars(caption),
                                            ScreenText::Chars(ScreenText::Number(static_cast<int64_t>(worth)))));
    if (const GameList<Province*>* provinces = shown->GetTermList(page, release))
        AppendProvinceNames(*provinces);
}

scriptrt::String* PeaceTermItem::JoinProvinceNames(const GameList<Province*>& provinces)
{
    std::u16string names;
    for (size_t i = 0; i < provinces.size(); ++i)
    {
        // The comma belongs to the format of the later names, so A, B and C give "A, B, C" with
        // none left over at the end.
        scriptrt::String* one = ScreenText::Fill(i == 0 ? kFirstNameFormat : kNextNameFormat,
                                                 ScreenText::Chars(TermProvinceName(provinces[i])));
        names.append(ScreenText::Chars(one));
    }
    return scriptrt::StringNewUTF16(names.data(), names.size());
}

void PeaceTermItem::AppendProvinceNames(const GameList<Province*>& provinces)
{
    // Nothing chosen yet: no empty brackets after the term's text.
    if (!VantoEngine::IsAlive(descriptionLabel) || provinces.empty())
        return;
    // With A and B chosen, a label reading "Cede land" becomes "Cede land (A, B)".
    std::u16string text(ScreenText::Chars(descriptionLabel->get_text()));
    text.append(ScreenText::Chars(ScreenText::Fill(kListFormat, ScreenText::Chars(JoinProvinceNames(provinces)))));
    descriptionLabel->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
}

void PeaceTermItem::OnClicked()
{
    if (!VantoEngine::IsAlive(tab) || !interactive || term == nullptr)
        return;
    // A province term starts a pick: not while the map runs one.
    GameButton* guard = GetComponent<GameButton>();
    // A row without a live GameButton cannot start a pick; other terms do not need the guard.
    if ((term->type == PeaceTerm::kCession || term->type == PeaceTerm::kRelease) &&
        (!VantoEngine::IsAlive(guard) || !guard->IsClickAllowed()))
        return;
    // The row's own chosen flag stays as it is here; it changes with the next Setup.
    tab->ToggleTerm(term);
}

SCRIPTRT_CLASS(PeaceTermItem, "Game.dll", "Game", "PeaceTermItem", NationComponent)
{
    using Self = PeaceTermItem;
    // Only the scene's references and the click handler are registered; the tab comes from SetTab
    // and the other state from Setup.
    c.AddField("toggle", &Self::toggle);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("costLabel", &Self::costLabel);
    c.AddField("enemyAmountLabel", &Self::enemyAmountLabel);
    c.AddField("ownPointsLabel", &Self::ownPointsLabel);
    c.AddField("ownAmountLabel", &Self::ownAmountLabel);
    c.AddField("enemyPointsLabel", &Self::enemyPointsLabel);
    c.AddMethod<&Self::OnClicked>("OnClicked");
}
} // namespace Game
