/*
 * Carries a council resolution from its definition through the vote to its time in force. A
 * definition is completed from scene data, then CreateResolution makes a votable copy that shares
 * the scoring, the effects and the filters with it. VoteScoring adds up eight terms per voter and
 * compares the sum with the council's threshold. Once enacted, a resolution works out the affected
 * nations, applies its effects to them, and later adds or drops single nations through Recheck.
 * ProposalChanceTable decides by a random draw whether a nation proposes or asks for a repeal.
 */
#include "Game/Rules/Council/Resolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// Stands in for Key and Name when no key is given, as in Resolution::New; CreateResolution then
// overwrites both.
constexpr const char* kResolutionInitialText = "Resolution";
constexpr const char* kResolutionPlaceholder = "-";
// The text key of a term's reason line, from the council's texts.
scriptrt::String* CouncilReasonKey(VoteReasonTerm term)
{
    const ResolutionManager* manager = ResolutionManager::GetCurrent();
    // Null texts are allowed here, so reason lines keep their default labels even without a
    // council.
    return CouncilTexts::ReasonKeyOf(manager != nullptr ? manager->GetTexts() : nullptr, term);
}

// Rounds towards positive infinity, so fractions favour a yes: 2.3 becomes 3, while -2.3 becomes
// -2.
float CouncilCeil(float value)
{
    return std::ceil(value);
}

// The treasury hangs off the nation's state set; a nation without one has no treasury, which reads
// as 0 and takes no payment.
IntValueModule* CouncilTreasuryOf(Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr
               ? IntValueModule::Of(nation->GetStateSet()->GetTreasury())
               : nullptr;
}

IntValueModule* CouncilPrimaryOf(Nation* nation)
{
    return nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
}

// A missing module counts as 0, so it can still meet a cost of 0.
int32_t CouncilValueOf(IntValueModule* module)
{
    return module != nullptr ? module->GetValue() : 0;
}

// A payment is value - cost, left to the module's own bounds.
void CouncilPay(IntValueModule* module, int32_t cost)
{
    // Nothing is refused here: a value of 3 and a cost of 5 passes -2 on to the module. Callers
    // that need the money to be there must check first.
    if (module != nullptr)
        module->SetValue(module->GetValue() - cost);
}

// Three outcomes: no key or an empty text gives the placeholder, a live text table gives its text,
// and without a table the key itself is shown.
scriptrt::String* CouncilResolvedOrPlaceholder(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* text = key == nullptr ? nullptr : (VantoEngine::IsAlive(texts) ? texts->Get(key) : key);
    if (text == nullptr || scriptrt::StringToUTF8(text).empty())
        return scriptrt::StringNew(kResolutionPlaceholder);
    return text;
}

// Compares pointers only, so a null nation would match a null entry in the list.
bool CouncilContains(const GameList<Nation*>& list, const Nation* nation)
{
    return std::find(list.begin(), list.end(), nation) != list.end();
}

// Reads 0 when the session, the relations or either nation is missing. The curves are then still
// evaluated, at 0, so the relation terms need not be 0 themselves.
float CouncilRelation(const Nation* a, const Nation* b)
{
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    return VantoEngine::IsAlive(relations) && a != nullptr && b != nullptr ? relations->GetRelation(a, b) : 0.0f;
}

// The fallback of 10 keeps votes decidable without a council.
float CouncilYesThreshold()
{
    ResolutionManager* manager = ResolutionManager::GetCurrent();
    return manager != nullptr ? manager->YesThreshold : 10.0f;
}

// Counts a null list as empty, which lets the loops below run over a missing list without a check
// of their own.
int32_t CouncilCount(const CategoryWeights* list)
{
    return list != nullptr ? list->Count() : 0;
}

// The index must be below CouncilCount; the result may be null, as scene data can hold missing
// entries.
const CategoryWeight* CouncilEntry(const CategoryWeights* list, int32_t index)
{
    return (*const_cast<CategoryWeights*>(list))[index];
}

// The first match wins, so a second entry for the same category has no influence on any score.
const CategoryWeight* CouncilFind(const CategoryWeights* list, int32_t category)
{
    for (int32_t i = 0; i < CouncilCount(list); ++i)
        if (const CategoryWeight* entry = CouncilEntry(list, i); entry != nullptr && entry->category == category)
            return entry;
    return nullptr;
}

// A list left out of the scene data is made; every nation category it lacks gets a zero weight.
void CouncilFillCategories(CategoryWeights*& list)
{
    // The pointer is taken by reference, so a list made here lands in the caller's own field.
    if (list == nullptr)
        list = CategoryWeights::New();
    // Missing categories are appended and given weights stay as they are, so a second call changes
    // nothing.
    for (int32_t category = 0; category < kNationCategoryCount; ++category)
        if (CouncilFind(list, category) == nullptr)
            list->Add(CategoryWeight::New(category, 0.0f));
}

// One list as scene data gave it: categories from `lowest` up to `highest` (none above when -1), each
// once, finite weights, and, for a list that was given, every nation category.
void CouncilCheckList(const std::string& owner, const char* field, const CategoryWeights* list, int32_t lowest,
                      int32_t highest, std::vector<std::string>& problems)
{
    const std::string self = owner + field + ": ";
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < CouncilCount(list); ++i)
    {
        const CategoryWeight* entry = CouncilEntry(list, i);
        const std::string at = self + "entry " + std::to_string(i);
        // Nothing more can be read from a missing entry, but the remaining ones are still checked.
        if (entry == nullptr)
        {
            problems.push_back(at + " is missing");
            continue;
        }
        const std::string category = std::to_string(entry->category);
        // The range tests come before the duplicate test, so a category out of range that appears
        // twice is reported twice as out of range and not as given twice.
        if (entry->category < lowest)
            problems.push_back(at + ": category " + category +
                               (highest >= 0 ? " is outside " + std::to_string(lowest) + ".." + std::to_string(highest)
                                             : " is below " + std::to_string(lowest)));
        else if (highest >= 0 && entry->category > highest)
            problems.push_back(at + ": category " + category + " is outside " + std::to_string(lowest) + ".." +
                               std::to_string(highest));
        else if (std::find(seen.begin(), seen.end(), entry->category) != seen.end())
            problems.push_back(at + ": category " + category + " is given twice");
        seen.push_back(entry->category);
        // Tested apart from the category, so one entry can report two problems.
        if (!std::isfinite(entry->weight))
            problems.push_back(at + ": the weight of category " + category + " is not a finite number");
    }
    // A list that is null or empty is not a problem, because filling it later gives every category
    // a zero weight. A list with some entries but not all is reported, as the gap is likely a slip
    // in the data.
    if (CouncilCount(list) == 0)
        return;
    for (int32_t category = 0; category < kNationCategoryCount; ++category)
        if (CouncilFind(list, category) == nullptr)
            problems.push_back(self + "has no entry for category " + std::to_string(category));
}
} // namespace

int32_t NationCategoryOf(const Nation* nation)
{
    // The 0 given for a missing nation or stage is also a real category: such a voter is scored
    // with the lists and weights of category 0.
    if (nation == nullptr)
        return 0;
    // The stage cached at the end of the last day stands in while no stage table is loaded.
    const NationStage* record = nation->GetIndexedRecord();
    if (record == nullptr)
        record = nation->GetTierRecord();
    return record != nullptr ? record->category : 0;
}

// ---- VoteScoring ----

CategoryWeight* CategoryWeight::New(int32_t category, float weight)
{
    auto* entry = static_cast<CategoryWeight*>(scriptrt::ObjectNew(StaticClass()));
    entry->category = category;
    entry->weight = weight;
    return entry;
}

VoteScoring* VoteScoring::New()
{
    auto* scoring = static_cast<VoteScoring*>(scriptrt::ObjectNew(StaticClass()));
    scoring->EnsureLists();
    scoring->relationCurve = VantoEngine::AnimationCurve::New();
    scoring->targetRelationCurve = VantoEngine::AnimationCurve::New();
    return scoring;
}

// Can be called again at any time, since it only adds what is lacking. The loop goes over the
// addresses of the members, so that a new list replaces the null in the member itself.
void VoteScoring::EnsureLists()
{
    for (CategoryWeights** list :
         {&proposalAttitude, &repealAttitude, &affinityForCategory0, &affinityForCategory1, &affinityForCategory2})
        CouncilFillCategories(*list);
    // This list is made but not filled. A category it lacks reads as weight 0 through GetWeight,
    // so the score is the same as with zero entries.
    if (affinityForOtherCategories == nullptr)
        affinityForOtherCategories = CategoryWeights::New();
}

// A missing entry and an entry of weight 0 look alike here; HasCategory tells them apart.
float VoteScoring::GetWeight(const CategoryWeights* list, int32_t category)
{
    const CategoryWeight* entry = CouncilFind(list, category);
    return entry != nullptr ? entry->weight : 0.0f;
}

bool VoteScoring::HasCategory(const CategoryWeights* list, int32_t category)
{
    return CouncilFind(list, category) != nullptr;
}

// The list must not be null when the category is new, since the entry is then added to it. With
// duplicates, the entry changed is the first, the same one GetWeight reads.
void VoteScoring::SetWeight(CategoryWeights* list, int32_t category, float weight)
{
    if (CategoryWeight* entry = const_cast<CategoryWeight*>(CouncilFind(list, category)))
        entry->weight = weight;
    else
        list->Add(CategoryWeight::New(category, weight));
}

// The voter's category picks the list and the sponsor's category picks the weight in it. For a
// voter of category 1 and a sponsor of category 2, the score is the weight of category 2 in
// affinityForCategory1.
const CategoryWeights* VoteScoring::GetAffinityList(const Nation* voter) const
{
    switch (NationCategoryOf(voter))
    {
    case 0:
        return affinityForCategory0;
    case 1:
        return affinityForCategory1;
    case 2:
        return affinityForCategory2;
    default:
        return affinityForOtherCategories;
    }
}

void VoteScoring::CheckSceneData(const std::string& owner, std::vector<std::string>& problems) const
{
    // The upper bound is inclusive, hence the count minus one.
    const int32_t last = kNationCategoryCount - 1;
    CouncilCheckList(owner, "proposalAttitude", proposalAttitude, 0, last, problems);
    CouncilCheckList(owner, "repealAttitude", repealAttitude, 0, last, problems);
    CouncilCheckList(owner, "affinityForCategory0", affinityForCategory0, 0, last, problems);
    CouncilCheckList(owner, "affinityForCategory1", affinityForCategory1, 0, last, problems);
    CouncilCheckList(owner, "affinityForCategory2", affinityForCategory2, 0, last, problems);
    CouncilCheckList(owner, "affinityForOtherCategories", affinityForOtherCategories, 0, last, problems);
}

// Serves two terms: the voter's attitude to the vote and, with the sponsor as the nation, the
// voter's affinity.
float VoteScoring::CategoryScore(const Nation* nation, const CategoryWeights* list)
{
    return CouncilCeil(GetWeight(list, NationCategoryOf(nation)));
}

float VoteScoring::RelationScore(const Nation* voter, const Nation* sponsor) const
{
    return CouncilCeil(CurveValueOrZero(relationCurve, CouncilRelation(voter, sponsor)));
}

// All four conditions are needed: a kind that allows three targets does not count, even if just
// one was chosen. A true result also guarantees that Candidates[0] exists.
bool VoteScoring::HasSingleTarget(const Resolution& resolution)
{
    return resolution.Candidates.size() == 1 && resolution.ChosenTargets && resolution.LimitTargets &&
           resolution.MaxTargets == 1;
}

float VoteScoring::TargetRelationScore(const Nation* voter, const Resolution& resolution) const
{
    // Must come before the read of Candidates[0], which an empty candidate list would not have.
    if (!HasSingleTarget(resolution))
        return 0.0f;
    return CouncilCeil(CurveValueOrZero(targetRelationCurve, CouncilRelation(voter, resolution.Candidates[0])));
}

float VoteScoring::SameBlocScore(const Nation* voter, const Resolution& resolution) const
{
    const Bloc* bloc = voter != nullptr ? voter->GetBloc() : nullptr;
    // HasSingleTarget stands before HasMember for the same reason: the order of the tests guards
    // the index.
    if (bloc == nullptr || !HasSingleTarget(resolution) || !bloc->HasMember(resolution.Candidates[0]))
        return 0.0f;
    return CouncilCeil(sameBlocBonus);
}

// Unlike the relation and bloc terms, this one works with any number of targets, as long as they
// were chosen and the voter is among them.
float VoteScoring::TargetScore(const Nation* voter, const Resolution& resolution) const
{
    return resolution.ChosenTargets && CouncilContains(resolution.Candidates, voter) ? CouncilCeil(targetBonus) : 0.0f;
}

// The bonus needs the item to be completed; an item still in progress scores 0.
float VoteScoring::ItemScore(const Nation* voter) const
{
    if (!usesItemFactor || voter == nullptr)
        return 0.0f;
    const NationItemModule* items = NationItemModule::Of(voter->GetItemModule());
    return items != nullptr && items->IsCompleted(itemKey) ? CouncilCeil(itemBonus) : 0.0f;
}

// lobbyNations and lobbyBonuses are parallel, so the index found in one is valid in the other. The
// returned pointer may dangle after the next AddLobbyBonus, which can grow the vector.
const LobbyBonus* VoteScoring::FindLobbyBonus(const Nation* nation) const
{
    for (size_t i = 0; i < lobbyNations.size(); ++i)
        if (lobbyNations[i] == nation)
            return &lobbyBonuses[i];
    return nullptr;
}

// Taken as it is, without the rounding up that the other terms get.
float VoteScoring::LobbyScore(const Nation* voter) const
{
    const LobbyBonus* bonus = FindLobbyBonus(voter);
    return bonus != nullptr ? bonus->bonus : 0.0f;
}

// Explain adds up the same eight terms one by one. A change to a term here has to be made there
// too, or the reasons shown will not match the vote cast.
float VoteScoring::Score(const Nation* voter, const Resolution& resolution) const
{
    const Nation* sponsor = resolution.GetSponsor();
    return CategoryScore(voter, resolution.IsRepealVote ? repealAttitude : proposalAttitude) +
           CategoryScore(sponsor, GetAffinityList(voter)) + RelationScore(voter, sponsor) +
           TargetRelationScore(voter, resolution) + SameBlocScore(voter, resolution) + TargetScore(voter, resolution) +
           ItemScore(voter) + LobbyScore(voter);
}

bool VoteScoring::WillVoteYes(const Nation* voter, const Resolution& resolution) const
{
    // Reaching the threshold is enough. At a threshold of 10, an attitude of 3 and a target bonus
    // of 5 make 8, a no; one lobby bonus of 10 lifts that to 18, a yes.
    return Score(voter, resolution) >= CouncilYesThreshold();
}

void VoteScoring::AddReason(scriptrt::String* label, float value)
{
    // A zero term had no influence on the vote, so it gets no line.
    if (value == 0.0f)
        return;
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* labelText = VantoEngine::IsAlive(texts) ? texts->Get(label) : label;
    char number[32];
    // The format always writes the sign and drops trailing zeros: 3 gives "+3" and -2.5 gives
    // "-2.5".
    std::snprintf(number, sizeof number, "%+g", static_cast<double>(value));
    const std::string line = scriptrt::StringToUTF8(labelText) + ": " + number;
    reasons.push_back(scriptrt::StringNew(line.c_str()));
}

scriptrt::String* VoteScoring::GetItemReasonLabel(const Nation* voter) const
{
    const NationItemModule* items = voter != nullptr ? NationItemModule::Of(voter->GetItemModule()) : nullptr;
    // The display name comes from the voter's own entry for the item. Without an entry the item's
    // key is shown in brackets instead, such as "[charter]".
    const NationItemEntry* entry = items != nullptr ? items->FindState(itemKey) : nullptr;
    if (entry == nullptr)
        return scriptrt::StringNew(FillTextSlot("[{0}]", "{0}", scriptrt::StringToUTF8(itemKey)).c_str());
    const std::string text =
        FillTextSlot(scriptrt::StringToUTF8(TextTable::LookUp(CouncilReasonKey(VoteReasonTerm::Item))), "{0}",
                     scriptrt::StringToUTF8(entry->GetDisplayName()));
    return scriptrt::StringNew(text.c_str());
}

// Rebuilds the reason lines on every call, so they describe the last voter asked about. As the
// scoring is shared by all resolutions of a kind, they must be read before the next call.
float VoteScoring::Explain(const Nation* voter, const Resolution& resolution)
{
    reasons.clear();
    secondReasons.clear();
    const Nation* sponsor = resolution.GetSponsor();
    // The order must match the first six values of VoteReasonTerm, because the loop turns the
    // index into the term for the label.
    const float terms[] = {CategoryScore(voter, resolution.IsRepealVote ? repealAttitude : proposalAttitude),
                           CategoryScore(sponsor, GetAffinityList(voter)),
                           RelationScore(voter, sponsor),
                           TargetRelationScore(voter, resolution),
                           SameBlocScore(voter, resolution),
                           TargetScore(voter, resolution)};
    float total = 0.0f;
    for (size_t i = 0; i < 6; ++i)
    {
        AddReason(CouncilReasonKey(static_cast<VoteReasonTerm>(i)), terms[i]);
        total += terms[i];
    }
    // The lobby term comes before the item term to keep the lines in the order of the enum.
    if (const float lobby = LobbyScore(voter); lobby != 0.0f)
    {
        AddReason(CouncilReasonKey(VoteReasonTerm::Lobby), lobby);
        total += lobby;
    }
    if (usesItemFactor)
    {
        const float item = ItemScore(voter);
        AddReason(GetItemReasonLabel(voter), item);
        total += item;
    }
    return total;
}

// Bonuses add up per nation: lobbying twice at 10 leaves a bonus of 20 and a step of 10. They sit
// on the scoring, which resolutions share with their definition, so they count for other votes of
// the same kind too.
void VoteScoring::AddLobbyBonus(Nation* nation)
{
    ResolutionManager* manager = ResolutionManager::GetCurrent();
    const float amount = manager != nullptr ? manager->LobbyBonusAmount : 10.0f;
    for (size_t i = 0; i < lobbyNations.size(); ++i)
        if (lobbyNations[i] == nation)
        {
            lobbyBonuses[i].step = amount;
            lobbyBonuses[i].bonus += amount;
            return;
        }
    // Both vectors grow together, which keeps their indices paired.
    lobbyNations.push_back(nation);
    lobbyBonuses.push_back({amount, amount});
}

// ---- ResolutionDefinition ----

ResolutionDefinition* ResolutionDefinition::New(const char* key)
{
    auto* definition = static_cast<ResolutionDefinition*>(scriptrt::ObjectNew(StaticClass()));
    definition->InitDefinition(key);
    return definition;
}

// Gives the object lists of its own, so that adding to one definition does not reach another.
// Scoring is left null here and made by GetScoring on first use.
void ResolutionDefinition::InitDefinition(const char* key)
{
    Key = scriptrt::StringNew(key != nullptr ? key : kResolutionInitialText);
    Name = scriptrt::StringNew(key != nullptr ? key : kResolutionInitialText);
    Chances = ProposalChanceTable::New();
    InfoLines = scriptrt::List<ResolutionInfoLine*>::New();
    Effects = scriptrt::List<ResolutionEffect*>::New();
    TargetFilters = scriptrt::List<ResolutionTargetFilter*>::New();
}

ResolutionManager* ResolutionDefinition::GetManager()
{
    // The council is remembered until it is no longer alive, then fetched afresh. The result can
    // still be null when there is no current council, so callers test it.
    if (!VantoEngine::IsAlive(Manager))
        Manager = ResolutionManager::GetCurrent();
    return Manager;
}

VoteScoring* ResolutionDefinition::GetScoring()
{
    if (Scoring == nullptr)
        Scoring = VoteScoring::New();
    return Scoring;
}

// Completes a definition read from scene data, where any part may be null, so that the code after
// it finds lists, curves and effects of the right class.
void ResolutionDefinition::FillLeftOut()
{
    VoteScoring* scoring = GetScoring();
    scoring->EnsureLists();
    if (scoring->relationCurve == nullptr)
        scoring->relationCurve = VantoEngine::AnimationCurve::New();
    if (scoring->targetRelationCurve == nullptr)
        scoring->targetRelationCurve = VantoEngine::AnimationCurve::New();
    if (Chances == nullptr)
        Chances = ProposalChanceTable::New();
    ProposalChanceTable::FillCategories(Chances->proposalChances);
    ProposalChanceTable::FillCategories(Chances->repealChances);
    if (Effects == nullptr)
        Effects = scriptrt::List<ResolutionEffect*>::New();
    if (TargetFilters == nullptr)
        TargetFilters = scriptrt::List<ResolutionTargetFilter*>::New();
    // Scene data holds each effect and filter as a record of the base class with its kind and settings;
    // a kind the game does not know becomes a missing entry, which the resolution skips (and
    // CheckSceneData reports).
    for (int32_t i = 0; i < Effects->Count(); ++i)
        if (ResolutionEffect* record = (*Effects)[i];
            record != nullptr && scriptrt::ObjectGetClass(record) == ResolutionEffect::StaticClass())
            (*Effects)[i] = ResolutionManager::CreateEffect(record->EffectKind);
    // Only records of exactly the base class are replaced, so entries converted by an earlier call
    // keep their state.
    for (int32_t i = 0; i < TargetFilters->Count(); ++i)
        if (ResolutionTargetFilter* record = (*TargetFilters)[i];
            record != nullptr && scriptrt::ObjectGetClass(record) == ResolutionTargetFilter::StaticClass())
        {
            ResolutionTargetFilter* filter = ResolutionManager::CreateTargetFilter(record->FilterKind);
            if (filter != nullptr)
            {
                // The settings must be carried over by hand, as the filter that replaces the
                // record starts with its own defaults.
                filter->Threshold = record->Threshold;
                filter->IgnoresLimit = record->IgnoresLimit;
            }
            (*TargetFilters)[i] = filter;
        }
}

// Belongs before FillLeftOut, which turns unknown kinds into null entries and adds missing
// categories; afterwards there would be nothing left to report. Each kind is tested by creating a
// trial object that is then dropped.
void ResolutionDefinition::CheckSceneData(const std::string& owner, std::vector<std::string>& problems) const
{
    if (Scoring != nullptr)
        Scoring->CheckSceneData(owner + "Scoring.", problems);
    if (Chances != nullptr)
        Chances->CheckSceneData(owner + "Chances.", problems);
    for (int32_t i = 0; Effects != nullptr && i < Effects->Count(); ++i)
        if (const ResolutionEffect* effect = (*Effects)[i];
            effect != nullptr && ResolutionManager::CreateEffect(effect->EffectKind) == nullptr)
            problems.push_back(owner + "Effects: entry " + std::to_string(i) + ": kind " +
                               std::to_string(effect->EffectKind) + " is not an effect kind of this game");
    for (int32_t i = 0; TargetFilters != nullptr && i < TargetFilters->Count(); ++i)
        if (const ResolutionTargetFilter* filter = (*TargetFilters)[i];
            filter != nullptr && ResolutionManager::CreateTargetFilter(filter->FilterKind) == nullptr)
            problems.push_back(owner + "TargetFilters: entry " + std::to_string(i) + ": kind " +
                               std::to_string(filter->FilterKind) + " is not a filter kind");
}

// The definition's own cost counts if it overrides the default or the costs are already resolved;
// otherwise the council's default applies, or 200 without a council.
int32_t ResolutionDefinition::GetTreasuryCost()
{
    // CostsResolved is set on created resolutions, whose cost field already holds the final
    // amount.
    if (OverridesTreasuryCost || CostsResolved)
        return TreasuryCost;
    ResolutionManager* manager = GetManager();
    return manager != nullptr ? manager->DefaultTreasuryCost : 200;
}

int32_t ResolutionDefinition::GetPrimaryCost()
{
    if (OverridesPrimaryCost || CostsResolved)
        return PrimaryCost;
    ResolutionManager* manager = GetManager();
    return manager != nullptr ? manager->DefaultPrimaryCost : 5;
}

bool ResolutionDefinition::CanAffordPrimary(Nation* nation)
{
    return CouncilValueOf(CouncilPrimaryOf(nation)) >= GetPrimaryCost();
}

bool ResolutionDefinition::CanAffordTreasury(Nation* nation)
{
    return CouncilValueOf(CouncilTreasuryOf(nation)) >= GetTreasuryCost();
}

// Takes both amounts without checking them. CanAffordPrimary and CanAffordTreasury have to be
// asked beforehand.
void ResolutionDefinition::PayProposal(Nation* payer)
{
    CouncilPay(CouncilTreasuryOf(payer), GetTreasuryCost());
    CouncilPay(CouncilPrimaryOf(payer), GetPrimaryCost());
}

// Has to run before CreateResolution, which copies Name, Description and the marking flag as they
// are at that moment. Running it again refreshes the definition's texts but not the names of
// resolutions already made.
void ResolutionDefinition::ResolveTexts()
{
    Name = CouncilResolvedOrPlaceholder(NameKey);
    Description = CouncilResolvedOrPlaceholder(DescriptionKey);
    if (InfoLines != nullptr)
        for (int32_t i = 0; i < InfoLines->Count(); ++i)
            if (ResolutionInfoLine* line = (*InfoLines)[i]; line != nullptr)
                line->Text = CouncilResolvedOrPlaceholder(line->TextKey);
    // Never set back: a kind keeps its mark once an effect gave it one.
    if (Effects != nullptr)
        for (int32_t i = 0; i < Effects->Count(); ++i)
            if (const ResolutionEffect* effect = (*Effects)[i];
                effect != nullptr && effect->EffectKind == ResolutionEffect::kMarkingKind)
            {
                HasMarkingEffect = true;
                break;
            }
}

// Plain settings are copied, while the scoring, the chances and the filter list are the same
// objects as the definition's. Effects and InfoLines get new lists with the same entries, so
// adding to a resolution's list leaves the definition alone, but the state on an effect is common
// to both.
Resolution* ResolutionDefinition::CreateResolution()
{
    Resolution* resolution = Resolution::New();
    resolution->Key = Key;
    resolution->Name = Name;
    resolution->Description = Description;
    resolution->HasDuration = HasDuration;
    resolution->LimitTargets = LimitTargets;
    resolution->MaxTargets = MaxTargets;
    // The definition's Duration stays fixed; the copy counts its days down in DaysLeft.
    resolution->DaysLeft = Duration;
    resolution->ChosenTargets = ChosenTargets;
    resolution->OverridesPrimaryCost = OverridesPrimaryCost;
    // The cost is settled here, so a default that the council changes later does not alter a
    // resolution already made.
    resolution->PrimaryCost = GetPrimaryCost();
    resolution->OverridesTreasuryCost = OverridesTreasuryCost;
    resolution->TreasuryCost = GetTreasuryCost();
    resolution->IncludesProposer = IncludesProposer;
    resolution->Scoring = GetScoring();
    resolution->RequiredSupport = RequiredSupport;
    resolution->CannotBeRepealed = CannotBeRepealed;
    resolution->HasMarkingEffect = HasMarkingEffect;
    resolution->Manager = Manager;
    // Without this flag a cost that overrides nothing would be looked up from the council again,
    // and the amount stored above ignored.
    resolution->CostsResolved = true;
    resolution->Chances = Chances;
    resolution->TargetFilters = TargetFilters;
    if (Effects != nullptr)
        for (int32_t i = 0; i < Effects->Count(); ++i)
            resolution->Effects->Add((*Effects)[i]);
    if (InfoLines != nullptr)
        for (int32_t i = 0; i < InfoLines->Count(); ++i)
            resolution->InfoLines->Add((*InfoLines)[i]);
    return resolution;
}

// ---- Resolution ----

Resolution* Resolution::New()
{
    auto* resolution = static_cast<Resolution*>(scriptrt::ObjectNew(StaticClass()));
    resolution->InitDefinition(nullptr);
    return resolution;
}

bool Resolution::HasVotedYes(const Nation* nation) const
{
    return CouncilContains(YesVotes, nation);
}

bool Resolution::Affects(const Nation* nation) const
{
    // The null test is needed because the search would match a null entry among the affected
    // nations.
    return nation != nullptr && CouncilContains(Affected(), nation);
}

// Everyone who has not voted yes counts as undecided, as no votes are not recorded. The sizes are
// cast before the subtraction, so 3 members with 4 yes votes give -1 and not a huge unsigned
// number; the lobby costs cut that to 0.
int32_t Resolution::CountUndecided()
{
    ResolutionManager* manager = GetManager();
    const size_t members = manager != nullptr ? manager->Members.size() : 0;
    return static_cast<int32_t>(members) - static_cast<int32_t>(YesVotes.size());
}

void Resolution::AddYesVote(Nation* nation)
{
    // Votes are refused once the voting days are over, and a nation counts once, however often it
    // votes.
    if (VoteDaysLeft < 1 || HasVotedYes(nation))
        return;
    YesVotes.push_back(nation);
}

void Resolution::RemoveYesVote(Nation* nation, bool repeal)
{
    // The nation behind the vote cannot take back its own yes. The flag says which one that is:
    // the repeal's sponsor or the proposer.
    if ((repeal && nation == RepealSponsor) || (!repeal && nation == Proposer))
        return;
    const auto found = std::find(YesVotes.begin(), YesVotes.end(), nation);
    if (found != YesVotes.end())
        YesVotes.erase(found);
}

// Support equal to the required percentage is enough. Without a council nothing passes.
bool Resolution::HasPassed()
{
    ResolutionManager* manager = GetManager();
    return manager != nullptr && manager->GetSupportPercent(this) >= RequiredSupport;
}

bool Resolution::WouldVoteYes(const Nation* voter)
{
    return GetScoring()->WillVoteYes(voter, *this);
}

float Resolution::GetVoteReasons(const Nation* voter)
{
    return GetScoring()->Explain(voter, *this);
}

bool Resolution::IsPlayerParty() const
{
    const Nation* player = ResolutionManager::GetPlayerNation();
    // Without the null test, a vote with no sponsor would match an absent player.
    return player != nullptr && GetSponsor() == player;
}

bool Resolution::CanPlayerLobby()
{
    // Lobbying that reaches nobody is refused for repeal votes too: its price would be 0 or negative.
    return IsPlayerParty() && CountUndecided() > 0;
}

// The price covers every undecided member, whether or not the lobbying then reaches it: at 10 per
// voter and 4 undecided it is 40.
int32_t Resolution::GetLobbyTreasuryCost()
{
    ResolutionManager* manager = GetManager();
    return manager != nullptr ? manager->LobbyTreasuryCostPerVoter * std::max(0, CountUndecided()) : 0;
}

int32_t Resolution::GetLobbyPrimaryCost()
{
    ResolutionManager* manager = GetManager();
    return manager != nullptr ? manager->LobbyPrimaryCostPerVoter * std::max(0, CountUndecided()) : 0;
}

// All refusals come before the first change, so a false result leaves payments, cooldown and
// bonuses untouched.
bool Resolution::Lobby()
{
    ResolutionManager* manager = GetManager();
    Nation* player = ResolutionManager::GetPlayerNation();
    if (manager == nullptr || !CanPlayerLobby())
        return false;
    const int32_t primaryCost = GetLobbyPrimaryCost();
    if (CouncilValueOf(CouncilPrimaryOf(player)) < primaryCost)
        return false;
    if (manager->LobbyCooldown > 0)
        return false;
    // The cooldown belongs to the council, not to this resolution, so lobbying for one vote blocks
    // lobbying for the others as well until it has run down.
    manager->LobbyCooldown = std::max(0, manager->LobbyCooldownDays);
    const int32_t treasuryCost = GetLobbyTreasuryCost();
    CouncilPay(CouncilPrimaryOf(player), primaryCost);
    CouncilPay(CouncilTreasuryOf(player), treasuryCost);
    VoteScoring* scoring = GetScoring();
    // A copy of the list keeps the loop valid even if the council's members change meanwhile.
    const GameList<Nation*> members = manager->Members;
    for (Nation* member : members)
    {
        // A nation already voting yes needs no persuasion, and the player is the one lobbying.
        if (!Nation::IsAlive(member) || member == player || HasVotedYes(member))
            continue;
        // Each member gets its own draw, so a chance of 0.25 reaches about a quarter of them and a
        // chance of 1 reaches all.
        if (VantoEngine::Random::Range(0.0f, 1.0f) <= manager->LobbyChance)
            scoring->AddLobbyBonus(member);
    }
    // The screen hook is optional; without it the lobbying still takes effect.
    if (ResolutionManager::Screens.openLobbyPanel != nullptr)
        ResolutionManager::Screens.openLobbyPanel(this);
    return true;
}

// ---- In force ----

void Resolution::Enact()
{
    // The affected nations must be known first, since ApplyEffects works on that list.
    ComputeAffected();
    ApplyEffects();
    // The achievement is for the player's own proposal passing, so a successful repeal does not
    // count.
    if (IsRepealVote || Proposer == nullptr || !Proposer->IsPlayer())
        return;
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->CheckAchievement(achievements->resolutionPassed);
}

void Resolution::ComputeAffected()
{
    if (TargetFilters == nullptr)
        return;
    // With no filters there is nothing to select, so the candidates themselves serve as the
    // affected nations.
    if (TargetFilters->Count() == 0)
    {
        AffectedIsCandidates = true;
        return;
    }
    AffectedIsCandidates = false;
    // Emptied first, so that computing again replaces the old selection and does not add to it.
    // Nations found by several filters are entered once.
    m_OwnAffected.clear();
    for (int32_t i = 0; i < TargetFilters->Count(); ++i)
        if (ResolutionTargetFilter* filter = (*TargetFilters)[i]; filter != nullptr)
            AddMissing(filter->GetTargets(*this), m_OwnAffected);
}

void Resolution::ApplyEffects()
{
    if (Effects == nullptr)
        return;
    bool marks = false;
    for (int32_t i = 0; i < Effects->Count(); ++i)
    {
        ResolutionEffect* effect = (*Effects)[i];
        if (effect == nullptr)
            continue;
        effect->Owner = Proposer;
        // The effect sees the live list and only during Apply. The pointer is cleared afterwards
        // because the effect object is shared with other resolutions of its kind and must not keep
        // this one's list.
        effect->Nations = &Affected();
        effect->Apply();
        effect->Nations = nullptr;
        effect->Applied = true;
        // Collected over the loop so that each nation gets one notification, however many marking
        // effects there are.
        marks = marks || effect->EffectKind == ResolutionEffect::kMarkingKind;
    }
    if (marks)
        PostNotifications(Affected());
}

// Applies to newcomers only, without touching the nations already affected, which would otherwise
// get the effects a second time.
void Resolution::ApplyEffectsTo(GameList<Nation*>& nations)
{
    if (Effects == nullptr)
        return;
    bool marks = false;
    for (int32_t i = 0; i < Effects->Count(); ++i)
    {
        ResolutionEffect* effect = (*Effects)[i];
        if (effect == nullptr)
            continue;
        effect->Owner = Proposer;
        // An effect can decline late joiners; it then skips these nations but still counts as
        // applied.
        if (effect->AppliesToLateJoiners())
            effect->ApplyTo(nations);
        effect->Applied = true;
        marks = marks || effect->EffectKind == ResolutionEffect::kMarkingKind;
    }
    if (marks)
        PostNotifications(nations);
}

// Undoes the effects for the given nations and takes them off the affected list. keepActive leaves
// the resolution running for the others, and clearApplied is for the case where nobody keeps the
// effects.
void Resolution::Revert(const GameList<Nation*>& nations, bool keepActive, bool clearApplied)
{
    if (Effects != nullptr)
    {
        // Each effect gets a list of its own: the empty effect empties the list it is given, and a
        // shared list would leave every later effect nothing to revert. The nations leave Affected below.
        const GameList<Nation*> copy = nations;
        // Marks the nations being reverted so that a Recheck set off by an effect does not add
        // them right back. The destructor restores the previous mark on every way out, which also
        // makes nested reverts work.
        struct RevertingScope
        {
            const GameList<Nation*>*& slot;
            const GameList<Nation*>* outer;
            ~RevertingScope() { slot = outer; }
        } reverting{m_Reverting, std::exchange(m_Reverting, &copy)};
        bool marks = false;
        for (int32_t i = 0; i < Effects->Count(); ++i)
        {
            ResolutionEffect* effect = (*Effects)[i];
            if (effect == nullptr)
                continue;
            GameList<Nation*> given = copy;
            effect->Owner = Proposer;
            effect->Nations = &given;
            effect->Revert();
            effect->Nations = nullptr;
            if (clearApplied)
                effect->Applied = false;
            marks = marks || effect->EffectKind == ResolutionEffect::kMarkingKind;
        }
        if (marks)
            DropNotifications(copy);
        // The copy is walked here, not the parameter, because the caller may have passed the
        // affected list itself and it shrinks in this loop.
        GameList<Nation*>& affected = Affected();
        for (Nation* nation : copy)
        {
            const auto found = std::find(affected.begin(), affected.end(), nation);
            if (found != affected.end())
                affected.erase(found);
        }
    }
    if (!keepActive)
    {
        // Marks the days as used up. A resolution without a duration gets one here, as DaysLeft
        // means nothing without it.
        HasDuration = true;
        DaysLeft = -1;
    }
}

void Resolution::RevertAll()
{
    // Passes the very list that Revert empties, which works because Revert copies it first.
    Revert(Affected(), false, true);
}

// Brings one nation in line with the filters after something about it changed. It ends in one of
// three ways: the nation is dropped, it is added, or nothing happens because its standing is
// unchanged.
void Resolution::Recheck(Nation* nation)
{
    // The proposer is left out unless the kind includes it, and a nation in the middle of a revert
    // is skipped, or it would be added again while its effects are being lifted.
    if (nation == nullptr || (!IncludesProposer && nation == Proposer) ||
        (m_Reverting != nullptr && CouncilContains(*m_Reverting, nation)))
        return;
    GameList<Nation*> single;
    single.push_back(nation);
    const bool affected = Affects(nation);
    if (TargetFilters != nullptr)
        for (int32_t i = 0; i < TargetFilters->Count(); ++i)
        {
            ResolutionTargetFilter* filter = (*TargetFilters)[i];
            if (filter == nullptr)
                continue;
            // The first filter that leaves the nation out settles the matter; later ones are not
            // asked.
            if (!CouncilContains(filter->Filter(single), nation))
            {
                // The resolution stays active and its effects stay marked as applied, since they
                // still hold for the other nations.
                if (affected)
                    Revert(single, true, false);
                return;
            }
        }
    // Already affected and still accepted: applying again would double the effects.
    if (affected)
        return;
    Affected().push_back(nation);
    ApplyEffectsTo(single);
}

bool Resolution::IsExpired() const
{
    const GameList<Nation*>& affected = Affected();
    // With nobody affected the answer is no, whatever the days say.
    if (affected.empty())
        return false;
    const bool anyPresent = std::any_of(affected.begin(), affected.end(),
                                        [](const Nation* n) { return Nation::IsAlive(n) && !n->IsRemoved(); });
    // Once every affected nation is gone or removed, the resolution ends even if it has days left
    // or no duration at all.
    if (!anyPresent)
        return true;
    return HasDuration && DaysLeft < 1;
}

void Resolution::PostNotifications(const GameList<Nation*>& nations)
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    // Iterates over a copy, so a change to the affected list while notices are posted does not
    // disturb the loop.
    const GameList<Nation*> listed = nations;
    for (Nation* nation : listed)
    {
        // The proposer brought the resolution in itself and gets no notice.
        if (nation == Proposer)
            continue;
        ResolutionNotification* notice = ResolutionNotification::New(nation, this);
        if (VantoEngine::IsAlive(notifications))
            notifications->Post(notice);
        // Kept even when there is no manager to post to, so that DropNotifications can find the
        // notice by its nation later.
        Notifications.push_back(notice);
    }
}

// Removes the first notice found per nation, matching the one that PostNotifications adds; nations
// without one, such as the proposer, are passed over.
void Resolution::DropNotifications(const GameList<Nation*>& nations)
{
    for (Nation* nation : nations)
    {
        const auto found = std::find_if(Notifications.begin(), Notifications.end(),
                                        [nation](const Notification* n) { return n->GetNation() == nation; });
        if (found == Notifications.end())
            continue;
        (*found)->MarkDone(true);
        Notifications.erase(found);
    }
}

// The two lists must be different objects, as one is walked while the other grows. The order of
// first appearance is kept, and duplicates within the source are dropped too.
void Resolution::AddMissing(const GameList<Nation*>& from, GameList<Nation*>& to)
{
    for (Nation* nation : from)
        if (!CouncilContains(to, nation))
            to.push_back(nation);
}

// Returns a new list of the same effect objects in their original order; changing the list leaves
// the resolution alone, changing an effect does not.
GameList<ResolutionEffect*> Resolution::GetEffectsOfKind(int32_t kind) const
{
    GameList<ResolutionEffect*> found;
    if (Effects != nullptr)
        for (int32_t i = 0; i < Effects->Count(); ++i)
            if (ResolutionEffect* effect = (*Effects)[i]; effect != nullptr && effect->EffectKind == kind)
                found.push_back(effect);
    return found;
}

bool Resolution::HasEffectOfKind(int32_t kind) const
{
    return !GetEffectsOfKind(kind).empty();
}

// ---- Proposal chances ----

ProposalChanceTable* ProposalChanceTable::New()
{
    auto* table = static_cast<ProposalChanceTable*>(scriptrt::ObjectNew(StaticClass()));
    FillCategories(table->proposalChances);
    FillCategories(table->repealChances);
    return table;
}

void ProposalChanceTable::FillCategories(CategoryWeights*& list)
{
    CouncilFillCategories(list);
}

const CategoryWeight* ProposalChanceTable::FindCategory(const CategoryWeights* list, int32_t category)
{
    return CouncilFind(list, category);
}

bool ProposalChanceTable::HasCategory(const CategoryWeights* list, int32_t category)
{
    return FindCategory(list, category) != nullptr;
}

// Only members of the council may propose or ask for a repeal. The chance is looked up by the
// nation's tier index, not by the category that vote scoring uses.
bool ProposalChanceTable::Roll(const Nation* nation, const ResolutionManager* manager, bool repeal) const
{
    if (manager == nullptr || !manager->IsMember(nation))
        return false;
    return RollFromList(repeal ? repealChances : proposalChances, nation->GetTierIndex());
}

// The weight is a probability from 0 to 1: 0.25 succeeds in about one draw of four, 1 in every
// draw. A category without an entry fails without using up a random number.
bool ProposalChanceTable::RollFromList(const CategoryWeights* list, int32_t categoryIndex)
{
    const CategoryWeight* entry = FindCategory(list, categoryIndex);
    if (entry == nullptr)
        return false;
    return entry->weight >= VantoEngine::Random::Range(0.0f, 1.0f);
}

void ProposalChanceTable::CheckSceneData(const std::string& owner, std::vector<std::string>& problems) const
{
    // The -1 switches off the upper limit, because these lists are searched by tier index, which
    // may lie above the nation categories.
    CouncilCheckList(owner, "proposalChances", proposalChances, 0, -1, problems);
    CouncilCheckList(owner, "repealChances", repealChances, 0, -1, problems);
}

SCRIPTRT_CLASS(CategoryWeight, "Game.dll", "Game", "CategoryWeight", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("category", &CategoryWeight::category);
    c.AddField("weight", &CategoryWeight::weight);
}

// Only the settings are registered. The reason lines and the lobby bonuses build up during play
// and are not among these fields.
SCRIPTRT_CLASS(VoteScoring, "Game.dll", "Game", "VoteScoring", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("proposalAttitude", &VoteScoring::proposalAttitude);
    c.AddField("repealAttitude", &VoteScoring::repealAttitude);
    c.AddField("affinityForCategory0", &VoteScoring::affinityForCategory0);
    c.AddField("affinityForCategory1", &VoteScoring::affinityForCategory1);
    c.AddField("affinityForCategory2", &VoteScoring::affinityForCategory2);
    c.AddField("sameBlocBonus", &VoteScoring::sameBlocBonus);
    c.AddField("targetBonus", &VoteScoring::targetBonus);
    c.AddField("usesItemFactor", &VoteScoring::usesItemFactor);
    c.AddField("itemKey", &VoteScoring::itemKey);
    c.AddField("itemBonus", &VoteScoring::itemBonus);
    c.AddField("relationCurve", &VoteScoring::relationCurve);
    c.AddField("targetRelationCurve", &VoteScoring::targetRelationCurve);
    c.AddField("affinityForOtherCategories", &VoteScoring::affinityForOtherCategories);
}

// Name and Description are absent from the list because ResolveTexts derives them from NameKey and
// DescriptionKey.
SCRIPTRT_CLASS(ResolutionDefinition, "Game.dll", "Game", "ResolutionDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("Key", &ResolutionDefinition::Key);
    c.AddField("NameKey", &ResolutionDefinition::NameKey);
    c.AddField("DescriptionKey", &ResolutionDefinition::DescriptionKey);
    c.AddField("RequiredSupport", &ResolutionDefinition::RequiredSupport);
    c.AddField("HasDuration", &ResolutionDefinition::HasDuration);
    c.AddField("Duration", &ResolutionDefinition::Duration);
    c.AddField("TreasuryCost", &ResolutionDefinition::TreasuryCost);
    c.AddField("PrimaryCost", &ResolutionDefinition::PrimaryCost);
    c.AddField("OverridesTreasuryCost", &ResolutionDefinition::OverridesTreasuryCost);
    c.AddField("CannotBeRepealed", &ResolutionDefinition::CannotBeRepealed);
    c.AddField("OverridesPrimaryCost", &ResolutionDefinition::OverridesPrimaryCost);
    c.AddField("ExcludedInAlternateMode", &ResolutionDefinition::ExcludedInAlternateMode);
    c.AddField("IncludesProposer", &ResolutionDefinition::IncludesProposer);
    c.AddField("ChosenTargets", &ResolutionDefinition::ChosenTargets);
    c.AddField("MaxTargets", &ResolutionDefinition::MaxTargets);
    c.AddField("LimitTargets", &ResolutionDefinition::LimitTargets);
    c.AddField("Scoring", &ResolutionDefinition::Scoring);
    c.AddField("Chances", &ResolutionDefinition::Chances);
    c.AddField("InfoLines", &ResolutionDefinition::InfoLines);
    c.AddField("Effects", &ResolutionDefinition::Effects);
    c.AddField("TargetFilters", &ResolutionDefinition::TargetFilters);
}

// Adds no fields to those of its base, so votes, affected nations and days left are not registered
// here.
SCRIPTRT_CLASS(Resolution, "Game.dll", "Game", "Resolution", ResolutionDefinition) {}
SCRIPTRT_CLASS(ProposalChanceTable, "Game.dll", "Game", "ProposalChanceTable", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("proposalChances", &ProposalChanceTable::proposalChances);
    c.AddField("repealChances", &ProposalChanceTable::repealChances);
}
// The resolved Text is not registered; ResolveTexts fills it from TextKey.
SCRIPTRT_CLASS(ResolutionInfoLine, "Game.dll", "Game", "ResolutionInfoLine", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("Icon", &ResolutionInfoLine::Icon);
    c.AddField("TextKey", &ResolutionInfoLine::TextKey);
}
} // namespace Game
