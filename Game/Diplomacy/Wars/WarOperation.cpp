/*
 * Carries one operation on a war front from preparation to result. WarOperation::New ties it to
 * the launching side, and DailyStep then drives it: units are committed until endDay, Start
 * creates an OperationContest unless the definition holds stacks, and the contest's turns move a
 * total towards 100 for the launcher or -100 against it. Resolve applies the definition's effects
 * for a winner, Lose ends the operation without them, and both free the units through Release.
 * After a load, ReadFrom comes first, and the launcher must be set before Relink can restore the
 * army.
 */
#include "Game/Diplomacy/Wars/WarOperation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/BattleExchange.h"
#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationModuleIndex.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
std::string OperationUtf8(scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// A nation that is null, dead or removed does not count as the player. Otherwise either its own
// flag or being the current session's player nation is enough.
bool OperationIsPlayer(const Nation* nation)
{
    if (nation == nullptr || !Nation::IsAlive(const_cast<Nation*>(nation)) || nation->IsRemoved())
        return false;
    const GameSession* session = GameSession::GetCurrent();
    return nation->IsPlayer() || (session != nullptr && session->GetPlayerNation() == nation);
}

// The kind 5 module may hold an integer or a float, so both are tried. The integer sum is made in
// 64 bits and clamped: 2147483640 plus 100 stays at 2147483647 instead of wrapping to a negative
// value.
void OperationAddToKind5(Nation* nation, int32_t amount)
{
    if (nation == nullptr || amount == 0)
        return;
    if (IntValueModule* value = IntValueModule::Of(nation->GetKind5Module()))
        value->SetValue(static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(value->GetValue()) + amount, INT32_MIN, INT32_MAX)));
    else if (FloatValueModule* losses = FloatValueModule::Of(nation->GetKind5Module()))
        losses->SetValue(losses->GetValue() + static_cast<float>(amount));
}

// Null at any link of the chain (no side, no controller, no army module) comes back as null, so
// callers need a single check.
ArmyModule* OperationArmyOf(const FrontSide* side)
{
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    return controller != nullptr ? ArmyModule::Of(controller->GetKind24Module()) : nullptr;
}
} // namespace

OperationRequirement* OperationRequirement::New(const char* itemKey, int32_t amount, int32_t weight)
{
    auto* requirement = static_cast<OperationRequirement*>(scriptrt::ObjectNew(StaticClass()));
    requirement->itemKey = scriptrt::StringNew(itemKey);
    requirement->amount = amount;
    requirement->weight = weight;
    return requirement;
}

WarOperationDefinition* WarOperationDefinition::New(const char* key, int32_t points)
{
    auto* definition = static_cast<WarOperationDefinition*>(scriptrt::ObjectNew(StaticClass()));
    definition->key = scriptrt::StringNew(key);
    definition->points = points;
    // Both lists start empty rather than null, so requirements can be added right after creation.
    definition->launcherRequirements = scriptrt::List<OperationRequirement*>::New();
    definition->opponentRequirements = scriptrt::List<OperationRequirement*>::New();
    return definition;
}

// ---- Contest ----

bool WarOperationDefinition::CanApply(const FrontSide* side, bool launcherSide) const
{
    // One listed item with an available unit is enough; the amounts need not be met. With nothing
    // available the answer depends on the amounts: a list whose amounts are all 0 still applies,
    // while a single amount of 3 makes it fail. A null side counts as having no units, and a null
    // or empty list applies.
    scriptrt::List<OperationRequirement*>* requirements = RequirementsFor(launcherSide);
    bool asksForUnits = false;
    for (int32_t i = 0; requirements != nullptr && i < requirements->Count(); ++i)
    {
        const OperationRequirement* requirement = (*requirements)[i];
        if (requirement == nullptr)
            continue;
        const ForceEntry* entry = side != nullptr ? side->GetForces()->FindEntryByKey(requirement->itemKey) : nullptr;
        if (entry != nullptr && entry->GetAvailable() > 0)
            return true;
        asksForUnits = asksForUnits || requirement->amount > 0;
    }
    return !asksForUnits;
}

VantoEngine::Object* WarOperationDefinition::PickRandomPicture(VantoEngine::RandomSequence& generator)
{
    const int32_t count = pictures != nullptr ? pictures->Count() : 0;
    if (count == 0)
        return nullptr;
    // A repeat of the last picture is drawn again once, which makes repeats rare but not
    // impossible: with 4 pictures the chance falls from about 1 in 4 to about 1 in 16. With one
    // picture the second draw gives 0 again. The last index is kept on the definition, so
    // operations that share it also share this memory, and a call takes one or two numbers from
    // the generator.
    int32_t index = static_cast<int32_t>(generator.NextUInt() % static_cast<uint32_t>(count));
    if (index == lastPicture)
        index = static_cast<int32_t>(generator.NextUInt() % static_cast<uint32_t>(count));
    lastPicture = index;
    return (*pictures)[index];
}

// The chance is the launcher's share of both totals: 30 against 10 gives 30 / 40 = 0.75. Negative
// totals count as 0. The launcher is tested first, so when both sides are empty the result is 0
// and not 1, and the division never sees a zero sum.
float WarOperationDefinition::GetSuccessChance(const FrontSide* launcher, const FrontSide* opponent)
{
    const double a = launcher != nullptr ? std::max(0, launcher->GetForces()->total) : 0;
    const double b = opponent != nullptr ? std::max(0, opponent->GetForces()->total) : 0;
    if (a <= 0.0)
        return 0.0f;
    if (b <= 0.0)
        return 1.0f;
    return static_cast<float>(a / (a + b));
}

// Returns the balance after a launcher's win and the balance now, both as the launcher sees them.
// There is no preview unless the two sides face each other on the same front.
std::optional<OperationOutcomePreview> WarOperationDefinition::PreviewOutcome(const FrontSide* launcher,
                                                                              const FrontSide* opponent) const
{
    const WarFront* front = launcher != nullptr ? launcher->GetFront() : nullptr;
    if (front == nullptr || opponent == nullptr || launcher->GetOpponent() != opponent || opponent->GetFront() != front)
        return std::nullopt;
    const auto holds = [this](const FrontSide* side)
    {
        const GameList<WarOperationDefinition*>& completed = side->GetCompletedOperations();
        return std::find(completed.begin(), completed.end(), this) != completed.end();
    };
    // Follows the order of effects in Resolve: the completed lists change just for a definition
    // that neither holds stacks, consumes an item nor destroys flagged stacks. Such a win strikes
    // the operation from the opponent's list or adds it to the launcher's, so it gains nothing
    // when the launcher alone already has it. A change to one of the two places needs the same
    // change in the other.
    const bool movesLists = !holdsStacks && !consumesLoserItem && !destroysFlaggedStacks;
    const bool gains = movesLists && (holds(opponent) || !holds(launcher));
    // The front's sum goes past the bound the balance is read within: a win moves the sum, so a front
    // held at the bound by more than the operation's points stays there.
    const bool first = launcher == front->GetFirstSide();
    // The sum is counted from the first side, so it is negated for a second-side launcher. With a
    // sum of 5 and 10 points, that launcher sees -5 now and, after the win takes the sum to -5, 5.
    // Clamping comes after the points are added, on the full sum.
    const int64_t sum = front->SumBalance();
    const auto seen = [first](int64_t firstSideSum)
    {
        return static_cast<int32_t>(std::clamp<int64_t>(first ? firstSideSum : -firstSideSum, -WarFront::kBalanceBound,
                                                        WarFront::kBalanceBound));
    };
    const int64_t gain = gains ? points : 0;
    return OperationOutcomePreview{seen(sum + (first ? gain : -gain)), seen(sum)};
}

OperationContest* OperationContest::New(WarOperation* operation, const WarManager* manager)
{
    auto* contest = static_cast<OperationContest*>(scriptrt::ObjectNew(StaticClass()));
    contest->operation = operation;
    const WarOperationDefinition* definition = operation->GetDefinition();
    contest->battleType =
        manager != nullptr && definition != nullptr ? manager->FindBattleType(definition->battleTypeKey) : nullptr;
    // An unknown battle type is replaced by a blank one, so battleType is not null when
    // GetUnitBonus reads its entries. The exchange is created last, when the contest handed to it
    // already has its operation and battle type.
    if (contest->battleType == nullptr)
        contest->battleType = BattleType::New("");
    contest->exchange = BattleExchange::New(contest);
    return contest;
}

// Plays one turn: the exchange's progress is scaled by the definition's factor and added to the
// running total. Progress of 4 with a factor of 1.5 moves a total of 90 to 96. The total is not
// bounded here; DailyStep compares it with 100 and -100.
void OperationContest::Step()
{
    exchange->BindUnits();
    exchange->Exchange();
    const WarOperationDefinition* definition = operation != nullptr ? operation->GetDefinition() : nullptr;
    lastChange = exchange->lastProgress * (definition != nullptr ? definition->contestFactor : 1.0f);
    total += lastChange;
    ++turn;
}

int32_t OperationContest::GetUnitBonus(const UnitType* type, int32_t sideFlag) const
{
    if (type == nullptr)
        return 0;
    // A nonzero flag reads the attack value alone. A zero flag reads defence and, when counters
    // are enabled, adds attack: defence 3 and attack 2 give 5 with counters and 3 without. The sum
    // is made in 64 bits so that two large values cannot overflow before the clamp.
    if (sideFlag != 0)
        return BattleType::ValueOf(battleType->attackEntries, type->key);
    const int64_t bonus = static_cast<int64_t>(BattleType::ValueOf(battleType->defenceEntries, type->key)) +
                          (battleType->countersEnabled ? BattleType::ValueOf(battleType->attackEntries, type->key) : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(bonus, INT32_MIN, INT32_MAX));
}

// ---- Operation ----

WarOperation* WarOperation::NewEmpty()
{
    return static_cast<WarOperation*>(scriptrt::ObjectNew(StaticClass()));
}

WarOperation* WarOperation::New(WarOperationDefinition* definition, WarFront* front, FrontSide* launcher)
{
    // Definition, front and launcher must be non-null here. The front has to be set before endDay
    // is worked out, because Today finds its manager through the front's war. Launched on day 120
    // with 5 preparation days, the operation gets endDay 125.
    WarOperation* operation = NewEmpty();
    operation->definition = definition;
    operation->front = front;
    operation->launcher = launcher;
    operation->opponent = launcher->GetOpponent();
    operation->sideKind = launcher == front->GetFirstSide() ? 0 : 1;
    operation->endDay = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(operation->Today()) + definition->preparationDays, INT32_MIN, INT32_MAX));
    // Withdraw and EndFor act on an operation just while it is its launcher's active one, so this
    // link is what lets them end it.
    launcher->SetActiveOperation(operation);
    operation->Retarget();
    // The launcher's army takes the operation when it is free; the target's notes the attack.
    if (ArmyModule* army = OperationArmyOf(launcher))
        if (army->CanBeAssigned())
            army->Assign(operation);
    if (ArmyModule* target = OperationArmyOf(operation->opponent))
        target->lastAttackedDay = operation->Today();
    return operation;
}

// The manager of the front's own war comes first; the current one stands in when the front, its
// war or that war's manager is null.
WarManager* WarOperation::GetManager() const
{
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (war != nullptr && war->GetManager() != nullptr)
        return war->GetManager();
    return WarManager::Current();
}

// Day 0 when there is no manager.
int32_t WarOperation::Today() const
{
    const WarManager* manager = GetManager();
    return manager != nullptr ? manager->Today() : 0;
}

// The opponent is derived from the launcher, so changing them together keeps the pair on matching
// sides; a null side clears both.
void WarOperation::SetLauncher(FrontSide* side)
{
    launcher = side;
    opponent = side != nullptr ? side->GetOpponent() : nullptr;
}

bool WarOperation::IsLauncherFirst() const
{
    return front != nullptr && launcher == front->GetFirstSide();
}

float WarOperation::GetPreparationFraction() const
{
    if (started)
        return 1.0f;
    // Also keeps the division below from a zero divisor.
    if (definition->preparationDays <= 0)
        return 1.0f;
    // The remaining days are taken from 1 as a share of the preparation: 5 days, endDay 125 and
    // today 122 give 1 - 3/5 = 0.4.
    return 1.0f -
           static_cast<float>(static_cast<int64_t>(endDay) - Today()) / static_cast<float>(definition->preparationDays);
}

scriptrt::List<OperationRequirement*>* WarOperation::RequirementsOf(const FrontSide* side) const
{
    // Any side that is not the launcher, null included, gets the opponent's requirements.
    return side == launcher ? definition->launcherRequirements : definition->opponentRequirements;
}

int32_t WarOperation::GetCommittedTotal(const FrontSide* side) const
{
    int64_t sum = 0;
    if (side == nullptr)
        return 0;
    // Entries with no assignment for this operation add nothing. The sum runs in 64 bits and is
    // clamped to 0 or more, since DailyStep takes 0 to mean that a side has nothing left in the
    // contest.
    for (const auto& pair : side->GetForces()->entries)
        if (const OperationAssignment* assignment = pair.second->FindAssignment(this, false))
            sum += assignment->committed;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// Brings a side's units up to what the definition asks and records whose units they are. DailyStep
// calls it day after day, so a repeated call must not pile up units.
void WarOperation::CommitRequirements(FrontSide* side)
{
    scriptrt::List<OperationRequirement*>* requirements = RequirementsOf(side);
    const bool first = front != nullptr && side == front->GetFirstSide();
    for (int32_t i = 0; side != nullptr && requirements != nullptr && i < requirements->Count(); ++i)
    {
        const OperationRequirement* requirement = (*requirements)[i];
        if (ForceEntry* entry = side->GetForces()->FindEntryByKey(requirement->itemKey))
        {
            OperationAssignment* assignment = entry->FindAssignment(this, true);
            // Passes the difference to the wanted amount: with 5 required and 3 committed it asks
            // for 2, and with 5 committed for 0.
            assignment->Commit(requirement->amount - assignment->committed);
            entry->operationRequirement = requirement->amount;
            // Nations count as participants once the assignment holds something and they
            // contribute to that item.
            if (assignment->committed > 0)
                for (const ForceContribution* contribution : entry->contributions)
                    if (contribution->amount > 0)
                        AddParticipant(first, contribution->nation);
        }
    }
    // With no contributor listed yet, the side's controller stands in as participant.
    if (side != nullptr && GetParticipants(first).empty())
        AddParticipant(first, side->GetEffectiveController());
}

void WarOperation::AddParticipant(bool firstSide, Nation* nation)
{
    // Keeps each nation once and drops null, so callers may pass the same nation daily or the
    // result of a failed lookup.
    GameList<Nation*>& participants = firstSide ? firstParticipants : secondParticipants;
    if (nation != nullptr && std::find(participants.begin(), participants.end(), nation) == participants.end())
        participants.push_back(nation);
}

// Picks the province the operation is fought over, again after each interval. The counter is
// compared before it is raised: with an interval of 4 and the counter at 0, four calls return
// early and the fifth chooses. At INT32_MAX it stops growing instead of overflowing.
void WarOperation::Retarget()
{
    const int32_t before = daysSinceRetarget;
    daysSinceRetarget = before == INT32_MAX ? before : before + 1;
    if (before < retargetInterval)
        return;
    // A positive balance favours the first side, so the fight moves to a province of whichever
    // side is behind. At 0 a random draw decides.
    const int32_t balance = front->GetBalance();
    FrontSide* chosen =
        balance > 0   ? front->GetSecondSide()
        : balance < 0 ? front->GetFirstSide()
                      : (VantoEngine::Random::get_value() > 0.5f ? front->GetFirstSide() : front->GetSecondSide());
    Nation* controller = chosen->GetEffectiveController();
    if (controller == nullptr || controller->GetProvinces().empty())
    {
        // No province to fight over yet: the counters stand and the next day tries again.
        daysSinceRetarget = before;
        return;
    }
    const GameList<Province*>& provinces = controller->GetProvinces();
    // The upper end of Range must be exclusive here, as an index equal to the size would lie past
    // the last province.
    targetProvince =
        provinces[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(provinces.size())))];
    // A province without terrain lists is logged and keeps its terrain: the operation runs on.
    targetProvince->DrawTerrain();
    const WarManager* manager = GetManager();
    // The next interval is drawn from the manager's limits, or from 4 and 7 without a manager;
    // with the upper end excluded that gives 4, 5 or 6 days. Limits that are equal or reversed
    // give the lower one.
    const int32_t low = manager != nullptr ? manager->randomDaysMin : 4;
    const int32_t high = manager != nullptr ? manager->randomDaysMax : 7;
    retargetInterval = high > low ? VantoEngine::Random::Range(low, high) : low;
    daysSinceRetarget = 0;
}

// Reads the province's current terrain, the one DrawTerrain is called for, and is 0 for
// definitions that ignore the target province. GetProvinceModifier reads the base terrain and does
// not look at that flag.
int32_t WarOperation::GetTargetModifier(const UnitType* item, bool forLauncher) const
{
    if (definition == nullptr || definition->ignoresTargetProvince || targetProvince == nullptr || item == nullptr)
        return 0;
    return ProvinceAttributeA::BonusValue(targetProvince->GetCurrentTerrain(), item->key, forLauncher);
}

int32_t WarOperation::GetProvinceModifier(const UnitType* item, bool forLauncher) const
{
    if (targetProvince == nullptr || item == nullptr)
        return 0;
    return ProvinceAttributeA::BonusValue(targetProvince->GetBaseTerrain(), item->key, forLauncher);
}

// Ends the preparation. A definition that holds stacks leaves contest null, and DailyStep relies
// on that to skip the contest for it from then on.
void WarOperation::Start()
{
    if (definition->holdsStacks)
    {
        // The launcher's units hold in place: reserved for the operation, no contest.
        scriptrt::List<OperationRequirement*>* requirements = definition->launcherRequirements;
        for (int32_t i = 0; requirements != nullptr && i < requirements->Count(); ++i)
            if (ForceEntry* entry = launcher->GetForces()->FindEntryByKey((*requirements)[i]->itemKey))
                entry->FindAssignment(this, true)->Commit((*requirements)[i]->weight);
    }
    else
    {
        contest = OperationContest::New(this, GetManager());
    }
    started = true;
}

// Advances the operation by one day: before endDay the launcher's units are committed, at endDay
// it starts, and afterwards the target may change. The contest's first turn is played in the same
// call that starts it. Retarget runs ahead of the turn, so a newly chosen province already counts
// that day.
void WarOperation::DailyStep()
{
    if (started)
    {
        if (!definition->holdsStacks)
            Retarget();
    }
    else if (Today() < endDay)
    {
        CommitRequirements(launcher);
    }
    else
    {
        Start();
    }
    // Reached during preparation, while stacks are held, and after the end. Listeners are told of
    // the day in the first two cases; a decided operation stays silent and changes nothing more.
    if (contest == nullptr || winner != nullptr)
    {
        if (winner == nullptr)
            changed.Raise();
        return;
    }
    contest->Step();
    // Both sides are topped up after the turn, so the committed totals compared further down
    // include what was added today.
    CommitRequirements(launcher);
    CommitRequirements(opponent);
    progress = contest->total;
    progressRate = contest->lastChange;
    // For example, a total of 96 that moves by 6 reaches 102 and the launcher wins. The lower
    // limit ends in Lose, which leaves the completed lists and the penalty alone.
    if (progress >= 100.0f)
    {
        Resolve(launcher);
    }
    else if (progress <= -100.0f)
    {
        Lose(launcher);
    }
    else
    {
        const int32_t ours = GetCommittedTotal(launcher);
        const int32_t theirs = GetCommittedTotal(opponent);
        if (ours != 0 && theirs != 0)
        {
            changed.Raise();
            return;
        }
        // Here at least one side has nothing committed. The launcher wins if it still has units;
        // otherwise the opponent does, also when both are at 0.
        if (ours > 0)
            Resolve(launcher);
        else
            Resolve(opponent);
    }
}

// Ends the operation with a winner and applies the definition's effects. The winner may be either
// side; front, definition and the winner's opponent must exist.
void WarOperation::Resolve(FrontSide* win)
{
    FrontSide* loser = win->GetOpponent();
    // At an even balance the loser's own running operation fails as well, unless it holds stacks.
    // This has to happen before the effects below, which can move the balance away from 0. When
    // the launcher is the loser its active operation is this one, and the second test leaves it
    // out.
    if (front->GetBalance() == 0 && loser->GetActiveOperation() != nullptr && loser->GetActiveOperation() != this &&
        !loser->GetActiveOperation()->GetDefinition()->holdsStacks)
        loser->GetActiveOperation()->Lose(loser, true);
    if (definition->destroysFlaggedStacks)
        loser->GetForces()->RemoveFlaggedUnits();
    else if (definition->consumesLoserItem)
    {
        if (ForceEntry* entry = loser->GetForces()->FindEntryByKey(definition->consumedItemKey))
            entry->Lose(1, entry->GetAvailable() <= 0);
    }
    else if (!definition->holdsStacks)
    {
        GameList<WarOperationDefinition*>& lost = loser->GetCompletedOperations();
        GameList<WarOperationDefinition*>& won = win->GetCompletedOperations();
        // A win first takes back the loser's earlier success in the same operation; if there was
        // none, it is added to the winner's list, at most once. Taking ground from a loser who
        // holds it therefore needs two wins: one to strike it from their list and one to enter it
        // in one's own.
        auto found = std::find(lost.begin(), lost.end(), definition);
        if (found != lost.end())
            lost.erase(found);
        else if (std::find(won.begin(), won.end(), definition) == won.end())
            won.push_back(definition);
        // The balance depends on the completed lists, so it is recomputed as soon as they change
        // and before anything below shows or concludes the front.
        front->RecomputeBalance();
    }
    // The penalty depends on which side of the front won, not on who launched. A loser without a
    // controller, or an amount of 0, is skipped by the helper.
    OperationAddToKind5(loser->GetEffectiveController(), win == front->GetFirstSide()
                                                             ? definition->loserPenaltyWhenFirstWins
                                                             : definition->loserPenaltyWhenSecondWins);
    // Set before Release, whose change signal then reaches listeners with the winner known. It
    // also makes EndFor return at once, should closing the front call it for this operation.
    winner = win;
    Release();
    // An operation that ends the front concludes it for the winner and then closes it, with no
    // outcome popup of its own. If the front is already closed, neither step is repeated.
    if (definition->endsFront && front->GetState() != FrontState::Closed)
    {
        front->Conclude(win);
        front->Close();
    }
    else if (!definition->endsFront)
    {
        ShowOutcome(win, loser, false);
    }
}

// Ends the operation against the given side with no list change, item loss or penalty. The flag is
// set when the other side's win brought it down, and adds a sentence to the winner's popup.
void WarOperation::Lose(FrontSide* loser, bool defeatedByWin)
{
    Release();
    winner = loser->GetOpponent();
    front->RecomputeBalance();
    ShowOutcome(winner, loser, defeatedByWin);
}

void WarOperation::ShowOutcome(FrontSide* win, FrontSide* lose, bool defeatedByWin)
{
    // A front that is no longer fighting shows nothing.
    if (front == nullptr || front->GetState() != FrontState::Fighting || win == nullptr || lose == nullptr)
        return;
    const WarScreens& screens = WarManager::Screens;
    Nation* a = win->GetEffectiveController();
    Nation* b = lose->GetEffectiveController();
    // The player also follows the side of a spawned nation whose action it may use.
    const bool winWatched = a != nullptr && a->IsSpawned() && win->IsActionEnabled();
    const bool loseWatched = b != nullptr && b->IsSpawned() && lose->IsActionEnabled();
    // The winning side's controller is looked at first, so it is the one chosen if both count as
    // players.
    Nation* player = OperationIsPlayer(a) ? a : OperationIsPlayer(b) ? b : nullptr;
    // A player's nation run by its behaviours is not played by hand.
    if (player != nullptr && VantoEngine::IsAlive(player->GetModuleIndex()))
        return;
    // The text is told from the winner's view when the player won or watches the winning side, and
    // from the loser's view otherwise. The name shown is the other side's: the loser's after a
    // win, the winner's after a defeat.
    const bool won = (player != nullptr && player == a) || winWatched;
    if (player == nullptr && !winWatched && !loseWatched)
        return;
    const std::string name = WarFront::GetOpponentName(won ? lose : win);
    std::string body = JoinedText({OperationUtf8(TextTable::LookUp(Keys::kOperationOutcomeKey)), " ", name, " ",
                                   OperationUtf8(definition->displayName)});
    if (won && defeatedByWin)
        body += JoinedText({" ", OperationUtf8(TextTable::LookUp(Keys::kOperationSuffixKey))});
    const std::string line = JoinedText(
        {OperationUtf8(TextTable::LookUp(won ? Keys::kOperationWonKey : Keys::kOperationLostKey)), " ", name});
    // An open war window is marked busy before the popup appears; ReleaseWarWindow clears the
    // mark. The last popup argument is true when the window shows another front or none, and false
    // when it already shows this one. The screen hooks may be unset, so each is tested before its
    // call.
    const WarFront* shown = screens.warWindowLink != nullptr ? screens.warWindowLink() : nullptr;
    if (shown != nullptr && screens.setWarWindowBusy != nullptr)
        screens.setWarWindowBusy(true);
    if (screens.showOperationOutcome != nullptr)
        screens.showOperationOutcome(
            this, TextTable::LookUp(Keys::kOperationTitleKey), scriptrt::StringNew((line + "\n" + body).c_str()),
            scriptrt::StringNew(won ? Keys::kOperationWonResourceKey : Keys::kOperationLostResourceKey),
            kOutcomePopupStyle, shown != front);
}

void WarOperation::ReleaseWarWindow()
{
    const WarScreens& screens = WarManager::Screens;
    if (screens.warWindowLink != nullptr && screens.warWindowLink() != nullptr && screens.setWarWindowBusy != nullptr)
        screens.setWarWindowBusy(false);
}

void WarOperation::ShowInWarWindow()
{
    const WarScreens& screens = WarManager::Screens;
    const WarFront* shown = screens.warWindowLink != nullptr ? screens.warWindowLink() : nullptr;
    // Leaves the window and its busy mark as they are when it already shows this front. Otherwise
    // the mark is cleared before the window is switched over.
    if (shown == front)
        return;
    if (shown != nullptr && screens.setWarWindowBusy != nullptr)
        screens.setWarWindowBusy(false);
    if (screens.showInWarWindow != nullptr)
        screens.showInWarWindow(front);
}

// Detaches the operation from everything that refers to it: both sides' assignments, the front and
// the launcher's army. It decides no winner; Resolve and Lose do that around it. The front must
// not be null.
void WarOperation::Release()
{
    for (FrontSide* side : {launcher, opponent})
    {
        if (side == nullptr)
            continue;
        for (const auto& pair : side->GetForces()->entries)
        {
            ForceEntry* entry = pair.second;
            // Runs from the back, because erasing shifts the later assignments down and a forward
            // loop would skip one. The entry's requirement is cleared just where this operation
            // had an assignment.
            for (size_t i = entry->assignments.size(); i-- > 0;)
            {
                if (entry->assignments[i]->operation == this)
                {
                    entry->assignments.erase(entry->assignments.begin() + static_cast<std::ptrdiff_t>(i));
                    entry->operationRequirement = 0;
                }
            }
        }
    }
    front->ClearOperation(this);
    // The army engaged in the operation rests once it ends.
    if (ArmyModule* army = OperationArmyOf(launcher); army != nullptr && army->assignment == this)
    {
        army->ClearAssignment();
        army->StartCooldown();
    }
    // Raised last, so listeners see the units, front and army already freed.
    changed.Raise();
}

// Ends the operation with no winner, effect or popup. It does nothing once the operation is no
// longer its launcher's active one, so a second call is harmless.
void WarOperation::Withdraw()
{
    if (front != nullptr && launcher != nullptr && launcher->GetActiveOperation() == this)
        Release();
}

void WarOperation::EndFor(FrontSide* side)
{
    if (front == nullptr || winner != nullptr || (side != launcher && side != opponent) ||
        launcher->GetActiveOperation() != this)
        return;
    // A launcher that drops out just loses, while an opponent that drops out gives the launcher a
    // full win with the definition's effects.
    if (side == launcher)
        Lose(side);
    else
        Resolve(launcher);
}

void WarOperation::SetChangedCallback(scriptrt::ManagedObject* listener, CallbackList<>::Function function)
{
    // The list is replaced, not extended, so one listener at a time is told of changes; a null
    // function leaves none.
    changed = CallbackList<>();
    if (function != nullptr)
        changed.Add(listener, function);
}

// ReadFrom takes the values back in exactly this order, so a field added or moved here must be
// added or moved there too. The definition is written as its key, and the front and sides are not
// written at all.
void WarOperation::WriteTo(BinaryWriter& writer) const
{
    writer.WriteText(definition != nullptr ? definition->key : nullptr);
    writer.WriteBool(contest != nullptr);
    if (contest != nullptr)
    {
        writer.WriteFloat(contest->total);
        writer.WriteFloat(contest->lastChange);
        writer.WriteInt32(contest->turn);
        contest->exchange->WriteTo(writer);
    }
    writer.WriteFloat(progress);
    writer.WriteFloat(progressRate);
    writer.WriteBool(started);
    writer.WriteInt32(sideKind);
    // Falls back to the loaded key while the province is not linked yet, so saving between
    // ReadFrom and Relink keeps the target. The army flag and the participants below are preserved
    // in the same way.
    writer.WriteText(targetProvince != nullptr && targetProvince->GetInfo() != nullptr ? targetProvince->GetInfo()->key
                                                                                       : savedTargetKey);
    writer.WriteInt32(retargetInterval);
    writer.WriteInt32(daysSinceRetarget);
    writer.WriteInt32(endDay);
    const ArmyModule* army = OperationArmyOf(launcher);
    writer.WriteBool(savedArmyAssigned || (army != nullptr && army->assignment == this));
    for (int32_t side = 0; side < 2; ++side)
    {
        const GameList<Nation*>& participants = GetParticipants(side == 0);
        const bool unresolved = participants.empty() && !savedParticipants[side].empty();
        writer.WriteInt32(static_cast<int32_t>(unresolved ? savedParticipants[side].size() : participants.size()));
        if (unresolved)
            for (const SavedNation& saved : savedParticipants[side])
            {
                writer.WriteInt32(saved.index);
                writer.WriteBool(saved.rebel);
            }
        else
            for (const Nation* nation : participants)
            {
                // The index goes with the rebel flag because Relink looks up rebel and other
                // nations separately; the index alone would not tell which is meant.
                writer.WriteInt32(nation->GetIndex());
                writer.WriteBool(nation->IsRebel());
            }
    }
}

// Restores the plain values and keeps references to nations, province and army as saved keys and
// flags for Relink. It expects a newly created operation, as the saved participants are appended.
void WarOperation::ReadFrom(BinaryReader& reader, const WorldRegistry* registry, const WarManager* manager)
{
    const scriptrt::String* key = reader.ReadText();
    definition = manager != nullptr ? manager->FindOperation(key) : nullptr;
    if (definition == nullptr)
        reader.MarkFailed(); // an operation nothing defines cannot run
    if (reader.ReadBool())
    {
        // The definition must already be found, since the contest takes its battle type from it;
        // the saved figures then replace the new contest's own.
        contest = OperationContest::New(this, manager);
        contest->total = reader.ReadFloat();
        contest->lastChange = reader.ReadFloat();
        contest->turn = reader.ReadInt32();
        contest->exchange->ReadFrom(reader);
    }
    progress = reader.ReadFloat();
    progressRate = reader.ReadFloat();
    started = reader.ReadBool();
    sideKind = reader.ReadInt32();
    savedTargetKey = reader.ReadText();
    static_cast<void>(registry);
    retargetInterval = reader.ReadInt32();
    daysSinceRetarget = reader.ReadInt32();
    endDay = reader.ReadInt32();
    savedArmyAssigned = reader.ReadBool();
    // A participant: its index and whether it is a rebel nation's.
    for (std::vector<SavedNation>& saved : savedParticipants)
    {
        const int32_t count = reader.ReadCount(5);
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            const int32_t index = reader.ReadInt32();
            saved.push_back({index, reader.ReadBool()});
        }
    }
}

// Turns the saved references into live objects. Without a registry the target key and participants
// are kept for a later call, and the army flag waits until the launcher has an army.
void WarOperation::Relink(const WorldRegistry* registry)
{
    if (targetProvince == nullptr && registry != nullptr && savedTargetKey != nullptr && savedTargetKey->Length() > 0)
        targetProvince = registry->FindProvince(savedTargetKey);
    for (int32_t side = 0; side < 2 && registry != nullptr; ++side)
    {
        for (const SavedNation& saved : savedParticipants[side])
            AddParticipant(side == 0, saved.rebel ? registry->FindRebelNationByIndex(saved.index)
                                                  : registry->GetNationByIndex(saved.index));
        // Cleared once handed over, so another call does not go through them again. AddParticipant
        // drops any nation the registry could not find.
        savedParticipants[side].clear();
    }
    if (ArmyModule* army = OperationArmyOf(launcher); savedArmyAssigned && army != nullptr)
    {
        savedArmyAssigned = false;
        army->SetAssignment(this);
    }
}

// Designer data of the war manager: a load's fresh manager copies them from the scenario's, so a saved
// operation finds its definition again by key.
SCRIPTRT_CLASS(OperationRequirement, "Game.dll", "Game", "OperationRequirement", scriptrt::ManagedObject)
{
    // Registers the definition's designer fields by name with the script runtime, as the class
    // below does for operations.
    c.Serializable();
    c.AddField("itemKey", &OperationRequirement::itemKey);
    c.AddField("amount", &OperationRequirement::amount);
    c.AddField("weight", &OperationRequirement::weight);
}

// lastPicture, which PickRandomPicture rewrites as it runs, is not among the registered fields.
SCRIPTRT_CLASS(WarOperationDefinition, "Game.dll", "Game", "WarOperationDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &WarOperationDefinition::key);
    c.AddField("displayName", &WarOperationDefinition::displayName);
    c.AddField("points", &WarOperationDefinition::points);
    c.AddField("alwaysAvailable", &WarOperationDefinition::alwaysAvailable);
    c.AddField("winningThreshold", &WarOperationDefinition::winningThreshold);
    c.AddField("enemyCore", &WarOperationDefinition::enemyCore);
    c.AddField("enemyType", &WarOperationDefinition::enemyType);
    c.AddField("enemyTypeKey", &WarOperationDefinition::enemyTypeKey);
    c.AddField("weight", &WarOperationDefinition::weight);
    c.AddField("contestFactor", &WarOperationDefinition::contestFactor);
    c.AddField("danger", &WarOperationDefinition::danger);
    c.AddField("preparationDays", &WarOperationDefinition::preparationDays);
    c.AddField("holdsStacks", &WarOperationDefinition::holdsStacks);
    c.AddField("pictures", &WarOperationDefinition::pictures);
    c.AddField("endsFront", &WarOperationDefinition::endsFront);
    c.AddField("ignoresTargetProvince", &WarOperationDefinition::ignoresTargetProvince);
    c.AddField("destroysFlaggedStacks", &WarOperationDefinition::destroysFlaggedStacks);
    c.AddField("consumesLoserItem", &WarOperationDefinition::consumesLoserItem);
    c.AddField("consumedItemKey", &WarOperationDefinition::consumedItemKey);
    c.AddField("loserPenaltyWhenFirstWins", &WarOperationDefinition::loserPenaltyWhenFirstWins);
    c.AddField("loserPenaltyWhenSecondWins", &WarOperationDefinition::loserPenaltyWhenSecondWins);
    c.AddField("battleTypeKey", &WarOperationDefinition::battleTypeKey);
    c.AddField("launcherRequirements", &WarOperationDefinition::launcherRequirements);
    c.AddField("opponentRequirements", &WarOperationDefinition::opponentRequirements);
}
// Neither runtime class registers fields: an operation is saved by WriteTo, which also writes its
// contest.
SCRIPTRT_CLASS(OperationContest, "Game.dll", "Game", "OperationContest", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(WarOperation, "Game.dll", "Game", "WarOperation", scriptrt::ManagedObject) {}
} // namespace Game
