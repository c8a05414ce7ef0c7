/*
 * Runs the wars between nations: it tests, prices and starts declarations, queues panels and peace
 * offers, ends wars, and saves and restores them. The list wars is the master record; the nations'
 * own war lists mirror it, and EndWar and ClearWars empty it and raise WarEnded. Agreements sit in
 * a registry that joins a clock time group, where a tick counts their days down. World, relations
 * and clock come from BindWorld when given, otherwise from the current session. Awake must run
 * before Start, which uses the lists unchecked. Loading first reads nation indices and then
 * relinks them to nations.
 */
#include "Game/Diplomacy/Wars/WarManager.h"

#include "Game/Diplomacy/Wars/DeclarationPenalty.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Rebellions/RebellionStartContext.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/ChanceBandTable.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/ProvinceCampaignState.h"
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Diplomacy/Wars/RandomDelaySettings.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarBalanceScale.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarItemDefinition.h"
#include "Game/Diplomacy/Wars/WarNotices.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/MessagePool.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
namespace
{
bool ManagerNationLive(const Nation* nation)
{
    // The null and alive tests come first because IsRemoved reads the nation itself.
    return nation != nullptr && Nation::IsAlive(const_cast<Nation*>(nation)) && !nation->IsRemoved();
}

bool ManagerIsPlayer(const Nation* nation)
{
    if (!ManagerNationLive(nation))
        return false;
    const GameSession* session = GameSession::GetCurrent();
    // A nation counts as the player by its own flag or by being the session's player nation.
    // Without a session the flag alone decides.
    return nation->IsPlayer() || (session != nullptr && session->GetPlayerNation() == nation);
}

bool ManagerPair(const AgreementRecord* record, const Nation* a, const Nation* b, int32_t kind)
{
    // The order of the two nations does not matter: a record made for A and B is also found for B
    // and A. The kind must match, so one pair can hold a record of kind 0 and one of kind 1 side
    // by side.
    return record->kind == kind &&
           ((record->first == a && record->second == b) || (record->first == b && record->second == a));
}

} // namespace

// ---- Agreements ----

AgreementRegistry* AgreementRegistry::New(WarManager* owner)
{
    auto* registry = static_cast<AgreementRegistry*>(scriptrt::ObjectNew(StaticClass()));
    registry->owner = owner;
    return registry;
}

int32_t AgreementRegistry::Today() const
{
    // A registry without an owner asks the current manager for the day. With neither, the day is
    // 0.
    const WarManager* manager = owner != nullptr ? owner : WarManager::Current();
    return manager != nullptr ? manager->Today() : 0;
}

bool AgreementRecord::InvolvesBloc(const Bloc* bloc) const
{
    // A null bloc matches nothing. Otherwise two nations without a bloc would pass as members of
    // the same one, and Tick would keep back reports that belong to different treaties.
    return bloc != nullptr &&
           ((first != nullptr && first->GetBloc() == bloc) || (second != nullptr && second->GetBloc() == bloc));
}

// Ages the agreements by one day, drops those that ran out, and then shows at most one waiting
// peace offer.
void AgreementRegistry::Tick()
{
    // The end of treaties between the same two nations, or between the same two blocs, is told once.
    GameList<AgreementRecord*> reported;
    const auto alreadyReported = [&reported](const Nation* x, const Nation* y)
    {
        const Bloc* blocX = x->GetBloc();
        const Bloc* blocY = y->GetBloc();
        // Four pairings are tested: nation with nation, bloc with bloc, and the two mixed forms.
        // Say A and B share a bloc and C has none: once A's treaty with C is reported, B's treaty
        // with C ending in the same tick matches through the bloc and through C, so no second
        // report goes out.
        for (const AgreementRecord* other : reported)
            if ((other->Involves(x) && other->Involves(y)) ||
                (other->InvolvesBloc(blocX) && other->InvolvesBloc(blocY)) ||
                (other->Involves(x) && other->InvolvesBloc(blocY)) ||
                (other->InvolvesBloc(blocX) && other->Involves(y)))
                return true;
        return false;
    };
    // Walked from the back, so erasing entry i does not shift the entries still to be visited.
    for (size_t i = records.size(); i-- > 0;)
    {
        AgreementRecord* record = records[i];
        // An agreement with a dead or removed nation goes without a report. This has to come
        // before the report test, which calls GetBloc on both nations.
        if (!ManagerNationLive(record->first) || !ManagerNationLive(record->second))
        {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A record made with 2 days holds 1 after the first tick and 0 after the second, and ends
        // in that second tick. One made with 0 days or fewer ends in its first tick.
        record->daysLeft -= 1;
        if (record->daysLeft > 0)
            continue;
        if (!alreadyReported(record->first, record->second))
        {
            reported.push_back(record);
            WarNotices::PostTreatyReport(record->first, record->second, Keys::kTreatyEndedReportKey, record->kind == 1);
        }
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Without a screen, or while the screen is blocked, the offers stay queued and are tried again
    // in a later tick.
    if (offers.empty() || WarManager::Screens.showPeaceOffer == nullptr ||
        (WarManager::Screens.isOfferBlocked != nullptr && WarManager::Screens.isOfferBlocked()))
        return;
    WarSideRecord* offer = offers.front();
    // The offer leaves the queue before the screen is called, so the callback may change the queue
    // freely and the same offer is not shown twice.
    offers.erase(offers.begin());
    WarManager::Screens.showPeaceOffer(offer, ManagerIsPlayer(offer->GetOwnNation()));
}

AgreementRecord* AgreementRegistry::Find(const Nation* a, const Nation* b, int32_t kind) const
{
    for (AgreementRecord* record : records)
        if (ManagerPair(record, a, b, kind))
            return record;
    return nullptr;
}

// Keeps one record for a pair and kind: an existing one is returned, and a new one is made only
// when Find has no match. The result is null when either nation is dead or removed.
AgreementRecord* AgreementRegistry::MakeOrRenew(Nation* a, Nation* b, int32_t kind, int32_t days, bool notify)
{
    if (!ManagerNationLive(a) || !ManagerNationLive(b))
        return nullptr;
    AgreementRecord* record = Find(a, b, kind);
    if (record != nullptr)
    {
        // A pact keeps the days it was made with; the shown end day stays in either case.
        if (kind != 1)
            record->daysLeft = days;
    }
    else
    {
        record = static_cast<AgreementRecord*>(scriptrt::ObjectNew(AgreementRecord::StaticClass()));
        record->first = a;
        record->second = b;
        // The indices are stored beside the pointers because they are what a save holds, and
        // WriteTo falls back on them when a pointer is null.
        record->firstIndex = a->GetIndex();
        record->secondIndex = b->GetIndex();
        record->kind = kind;
        record->daysLeft = days;
        // The end day is absolute: made on day 100 for 30 days, the record shows day 130. The
        // countdown itself runs on daysLeft.
        record->endDay = Today() + days;
        records.push_back(record);
    }
    if (notify)
        WarNotices::PostTreatyReport(a, b, Keys::kTreatyConcludedReportKey, false);
    return record;
}

void AgreementRegistry::CollectFor(const Nation* nation, GameList<AgreementRecord*>& out) const
{
    // The caller's list is emptied first, so results of an earlier call do not mix with the new
    // ones.
    out.clear();
    for (AgreementRecord* record : records)
        if (record->Involves(nation))
            out.push_back(record);
}

void AgreementRegistry::EnqueueOffer(WarSideRecord* offer)
{
    if (offer != nullptr)
        offers.push_back(offer);
}

void AgreementRegistry::WithdrawOffers(const War* war)
{
    // Removes the offers of either side of the war, since both side records name the same war.
    // EndWar relies on this to keep ended wars out of the queue.
    std::erase_if(offers, [war](const WarSideRecord* offer) { return offer->GetWar() == war; });
}

void AgreementRegistry::WithdrawOffer(const WarSideRecord* offer)
{
    std::erase(offers, offer);
}

GameList<WarSideRecord*> AgreementRegistry::TakeWaitingOffers()
{
    // The swap leaves the registry with an empty queue, so an offer made while the caller works
    // through the taken ones lands in the new queue and is not lost or walked over.
    GameList<WarSideRecord*> waiting;
    waiting.swap(offers);
    return waiting;
}

void AgreementRegistry::Remove(const Nation* a, const Nation* b, int32_t kind)
{
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (ManagerPair(records[i], a, b, kind))
        {
            // The record is marked as run out before it leaves the list, so code still holding the
            // pointer can see that the agreement is over.
            records[i]->daysLeft = -1;
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            // Stops after the first match, which is enough because MakeOrRenew keeps a single
            // record for a pair and kind.
            return;
        }
    }
}

void AgreementRegistry::CopyFrom(const AgreementRegistry& other)
{
    // The list is copied but the records are shared with the other registry. Waiting offers are
    // not taken over; RestoreFromSave queues them itself.
    records = other.records;
}

// Writes the records of kind 0 and then those of kind 1, each group behind its own count. The kind
// is not written: ReadFrom takes it from the group, so the order of the groups is part of the
// format.
void AgreementRegistry::WriteTo(BinaryWriter& writer) const
{
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        int32_t count = 0;
        for (const AgreementRecord* record : records)
            count += record->kind == kind ? 1 : 0;
        writer.WriteInt32(count);
        for (const AgreementRecord* record : records)
        {
            if (record->kind != kind)
                continue;
            // A linked nation gives its present index; a record not yet relinked gives the index
            // it was read with.
            writer.WriteInt32(record->first != nullptr ? record->first->GetIndex() : record->firstIndex);
            writer.WriteInt32(record->second != nullptr ? record->second->GetIndex() : record->secondIndex);
            writer.WriteInt32(record->daysLeft);
            writer.WriteInt32(record->endDay);
        }
    }
}

AgreementRegistry* AgreementRegistry::ReadFrom(BinaryReader& reader)
{
    AgreementRegistry* registry = New();
    for (int32_t kind = 0; kind < 2 && !reader.Failed(); ++kind)
    {
        // A record is four 32-bit integers, hence 16 bytes. This size has to follow any change to
        // the fields WriteTo puts out.
        const int32_t count = reader.ReadCount(16);
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            auto* record = static_cast<AgreementRecord*>(scriptrt::ObjectNew(AgreementRecord::StaticClass()));
            record->kind = kind;
            // Only the indices are known here. The nation pointers stay unset until Relink finds
            // them in the world.
            record->firstIndex = reader.ReadInt32();
            record->secondIndex = reader.ReadInt32();
            record->daysLeft = reader.ReadInt32();
            record->endDay = reader.ReadInt32();
            registry->records.push_back(record);
        }
    }
    return registry;
}

// Turns the stored indices into nations. A record with a nation that cannot be found is dropped,
// and without a world registry that empties the list.
void AgreementRegistry::Relink(const WorldRegistry* registry)
{
    for (size_t i = records.size(); i-- > 0;)
    {
        AgreementRecord* record = records[i];
        record->first = registry != nullptr ? registry->GetNationByIndex(record->firstIndex) : nullptr;
        record->second = registry != nullptr ? registry->GetNationByIndex(record->secondIndex) : nullptr;
        if (record->first == nullptr || record->second == nullptr)
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- Save record ----

WarManagerSaveData* WarManagerSaveData::New()
{
    auto* data = static_cast<WarManagerSaveData*>(scriptrt::ObjectNew(StaticClass()));
    data->agreements = AgreementRegistry::New();
    // The session's campaigns are saved with the wars even without a war manager.
    const GameSession* session = GameSession::GetCurrent();
    data->campaigns = session != nullptr && session->GetCampaignSaveSet() != nullptr
                          ? session->GetCampaignSaveSet()
                          : ProvinceCampaignSaveSet::New(nullptr);
    return data;
}

// The order is fixed and ReadFrom repeats it: wars, agreements, campaigns, two negotiations per
// war, then the waiting offers.
void WarManagerSaveData::WriteTo(BinaryWriter& writer) const
{
    writer.WriteInt32(static_cast<int32_t>(wars.size()));
    for (const War* war : wars)
        war->WriteTo(writer);
    agreements->WriteTo(writer);
    campaigns->WriteTo(writer);
    // Attacker first, then defender, for each war. A missing side is written as a blank record, so
    // the negotiations of war i stay at positions 2i and 2i + 1.
    for (const War* war : wars)
        for (const WarSideRecord* side : {war->GetAttackerSideRecord(), war->GetDefenderSideRecord()})
            (side != nullptr ? side : WarSideRecord::New(nullptr, nullptr))->WriteNegotiation(writer);
    // An offer whose war is not saved cannot be shown after a load: it is left out.
    GameList<const WarSideRecord*> saved;
    for (const WarSideRecord* offer : agreements->GetOffers())
        if (std::find(wars.begin(), wars.end(), offer->GetWar()) != wars.end())
            saved.push_back(offer);
    writer.WriteInt32(static_cast<int32_t>(saved.size()));
    for (const WarSideRecord* offer : saved)
    {
        // An offer is saved as the position of its war in the saved list and a side flag, because
        // pointers mean nothing after a load.
        writer.WriteInt32(static_cast<int32_t>(std::find(wars.begin(), wars.end(), offer->GetWar()) - wars.begin()));
        writer.WriteBool(offer->IsAttackerSide());
    }
}

// Reads the parts in the order WriteTo wrote them. Nothing is applied to the running game here;
// that is the work of RestoreFromSave.
WarManagerSaveData* WarManagerSaveData::ReadFrom(BinaryReader& reader, WarManager* manager)
{
    WarManagerSaveData* data = New();
    // A war's record without a front holds 92 bytes: its flags, distance, days and indices (36) and its
    // two side records with empty lists (28 each).
    const int32_t count = reader.ReadCount(92);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        data->wars.push_back(War::ReadFrom(reader, manager));
    data->agreements = AgreementRegistry::ReadFrom(reader);
    if (!reader.Failed())
        data->campaigns = ProvinceCampaignSaveSet::ReadFrom(reader);
    // Two negotiations per war, kept in one flat list: with 3 wars there are 6 entries, and those
    // of war 1 are entries 2 and 3.
    for (size_t i = 0; i < 2 * data->wars.size() && !reader.Failed(); ++i)
        data->negotiations.push_back(WarSideRecord::ReadNegotiation(reader, manager));
    // An offer is a war index and a side flag.
    const int32_t offers = reader.ReadCount(5);
    for (int32_t i = 0; i < offers && !reader.Failed(); ++i)
    {
        const int32_t at = reader.ReadInt32();
        const bool attackerSide = reader.ReadBool();
        // Both fields of the offer are already read when it is skipped, so the stream stays in
        // step for the next one.
        if (at < 0 || static_cast<size_t>(at) >= data->wars.size())
            continue;
        data->offerWars.push_back(at);
        data->offerSides.push_back(attackerSide);
    }
    // A failed read gives null and not a partly filled record, so the caller must test the result.
    return reader.Failed() ? nullptr : data;
}

// ---- Manager ----

WarScreens WarManager::Screens;

// Fills in just what is still null, so values set earlier are kept and a repeated call changes
// nothing. BindWorld uses this when it runs before the engine has called Awake.
void WarManager::Awake()
{
    if (agreements == nullptr)
        agreements = AgreementRegistry::New(this);
    if (bandThresholds == nullptr)
        bandThresholds = scriptrt::List<int32_t>::New();
    if (operations == nullptr)
        operations = scriptrt::List<WarOperationDefinition*>::New();
    if (chanceBands == nullptr)
        chanceBands = ChanceBandTable::NewDefault();
    if (pictureInterval == nullptr)
        pictureInterval = RandomDelaySettings::New(4.0f, 8.0f);
    if (battleTypes == nullptr)
        battleTypes = scriptrt::List<BattleType*>::New();
    if (warmongerCurve == nullptr)
        warmongerCurve = VantoEngine::AnimationCurve::New();
    if (strengthTiers == nullptr)
        strengthTiers = scriptrt::List<float>::New();
    if (itemDefinitions == nullptr)
        itemDefinitions = scriptrt::List<WarItemDefinition*>::New();
    if (peaceTerms == nullptr)
        peaceTerms = scriptrt::List<PeaceTerm*>::New();
    if (actionTemplate == nullptr)
        actionTemplate = SideAction::New();
    if (provinceScoreRules == nullptr)
        provinceScoreRules = ProvinceScoreRules::New();
    if (balanceScale == nullptr)
        balanceScale = WarBalanceScale::New();
    if (warOptions == nullptr)
        warOptions = scriptrt::List<WarOption*>::New();
}

// Joins the clock and turns the text keys of the definitions into texts. The three lists and the
// balance scale are used without a null test, so Awake must have run.
void WarManager::Start()
{
    if (GameClock* clock = GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(agreements, kTimeGroupId);
    for (int32_t i = 0; i < itemDefinitions->Count(); ++i)
        if (WarItemDefinition* item = (*itemDefinitions)[i])
            item->Localise();
    for (int32_t i = 0; i < peaceTerms->Count(); ++i)
        if (PeaceTerm* term = (*peaceTerms)[i])
            term->Localise();
    for (int32_t i = 0; i < battleTypes->Count(); ++i)
        if (BattleType* type = (*battleTypes)[i])
        {
            // The name is localised before the messages are collected into the shared pool.
            type->LocalizeName();
            type->CollectMessages(MessagePool::GetInstance());
        }
    balanceScale->ResolveTexts();
}

PeaceTerm* WarManager::FindPeaceTerm(const scriptrt::String* identifier) const
{
    for (int32_t i = 0; peaceTerms != nullptr && i < peaceTerms->Count(); ++i)
    {
        PeaceTerm* term = (*peaceTerms)[i];
        if (term != nullptr && scriptrt::StringEquals(term->identifier, identifier))
            return term;
    }
    return nullptr;
}

PeaceTerm* WarManager::FindTerm(int32_t type) const
{
    // Unlike FindPeaceTerm, this does not test the list itself for null, so it needs Awake to have
    // run. The first term of the type wins.
    for (int32_t i = 0; i < peaceTerms->Count(); ++i)
        if (PeaceTerm* term = (*peaceTerms)[i]; term != nullptr && term->type == type)
            return term;
    return nullptr;
}

// Searches once and remembers the term. The loop does not stop at a match, so with several terms
// marked as default the last one is kept. When none is marked, the next call searches again.
PeaceTerm* WarManager::GetDefaultPeaceTerm()
{
    if (defaultPeaceTerm != nullptr)
        return defaultPeaceTerm;
    for (int32_t i = 0; peaceTerms != nullptr && i < peaceTerms->Count(); ++i)
    {
        PeaceTerm* term = (*peaceTerms)[i];
        if (term != nullptr && term->isDefault)
            defaultPeaceTerm = term;
    }
    return defaultPeaceTerm;
}

WarItemDefinition* WarManager::FindWarItemById(int32_t id) const
{
    for (int32_t i = 0; itemDefinitions != nullptr && i < itemDefinitions->Count(); ++i)
    {
        WarItemDefinition* item = (*itemDefinitions)[i];
        if (item != nullptr && item->id == id)
            return item;
    }
    return nullptr;
}

void WarManager::OnDestroy()
{
    LeaveClock();
}

void WarManager::LeaveClock()
{
    // Takes the registry out of the same time group that Start and BindWorld put it in; otherwise
    // its agreements would go on ageing after the manager is gone.
    if (GameClock* clock = GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(agreements, kTimeGroupId);
    // The fronts of its wars go with it: they would fight on for nations a new set-up has replaced.
    for (War* war : wars)
        if (WarFront* front = war->GetLink())
            front->LeaveClock();
}

WarManager* WarManager::Current()
{
    GameSession* session = GameSession::GetCurrent();
    WarManager* manager = session != nullptr ? session->GetWarManager() : nullptr;
    // A destroyed manager that the session still points to is reported as null, so callers need to
    // test for null alone.
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

// Ties the manager to a given world instead of the session's. The getters below prefer these bound
// objects, and a null argument sends the matching getter back to the session.
void WarManager::BindWorld(WorldRegistry* registry, NationRelations* relations, GameClock* clock)
{
    // The registry has to exist before it can join a time group.
    if (agreements == nullptr)
        Awake();
    // The old bound clock is left before the new one is joined. Otherwise a second BindWorld would
    // leave the registry on two clocks, and a day would be counted twice.
    if (VantoEngine::IsAlive(boundClock))
        boundClock->RemoveFromTimeGroup(agreements, kTimeGroupId);
    boundRegistry = registry;
    boundRelations = relations;
    boundClock = clock;
    if (VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(agreements, kTimeGroupId);
}

WorldRegistry* WarManager::GetWorldRegistry() const
{
    if (boundRegistry != nullptr)
        return boundRegistry;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

NationRelations* WarManager::GetRelations() const
{
    if (boundRelations != nullptr)
        return boundRelations;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetRelations() : nullptr;
}

GameClock* WarManager::GetClock() const
{
    if (boundClock != nullptr)
        return boundClock;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetClock() : nullptr;
}

ProvinceCampaignSaveSet* WarManager::GetCampaignSaveSet() const
{
    if (boundCampaignSaveSet != nullptr)
        return boundCampaignSaveSet;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetCampaignSaveSet() : nullptr;
}

scriptrt::List<UnitType*>* WarManager::GetUnitTypes() const
{
    if (boundUnitTypes != nullptr)
        return boundUnitTypes;
    const GameSession* session = GameSession::GetCurrent();
    // Each step down to the unit types may be missing, and the result is then null.
    const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
    return database != nullptr ? database->unitTypes : nullptr;
}

int32_t WarManager::Today() const
{
    // The day counter is plain data: a clock without a live engine object (a benchmark's) still counts.
    const GameClock* clock = GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}

// ---- Declaration ----

bool WarManager::CanDeclareWar(Nation* attacker, Nation* target, bool ignoreCause) const
{
    // A bloc member cannot be attacked from within its bloc, and a nation in a bloc may declare
    // war only as its leader. A nation without a bloc skips both tests.
    const Bloc* bloc = attacker != nullptr ? attacker->GetBloc() : nullptr;
    if (bloc != nullptr && bloc->HasMember(target))
        return false;
    if (bloc != nullptr && bloc->GetLeader() != attacker)
        return false;
    const bool relation = MeetsRelationRule(attacker, target);
    // With ignoreCause the relation rule alone decides. Without it the attacker also needs a
    // listed cause or has to meet the claim rule.
    if (ignoreCause)
        return relation;
    return relation && (HasListedCause(attacker, target) || MeetsClaimRule(attacker, target));
}

bool WarManager::MeetsRelationRule(Nation* attacker, Nation* target) const
{
    const NationStage* stage = attacker != nullptr ? attacker->GetIndexedRecord() : nullptr;
    // A nation without a stage, or with the limit switched off, may declare at any relation.
    if (stage == nullptr || !stage->relationLimitEnabled)
        return true;
    const NationRelations* relations = GetRelations();
    // Without relation data the relation counts as 0, so a limit of 0 or more passes and a
    // negative one fails.
    const float relation = relations != nullptr ? relations->GetRelation(attacker, target) : 0.0f;
    // Both values are rounded down before they are compared. With a limit of -20.5 and a relation
    // of -20.4 both become -21 and the war is allowed, though the raw relation lies above the
    // limit.
    return std::floor(stage->relationLimit) >= std::floor(relation);
}

bool WarManager::MeetsClaimRule(Nation* attacker, Nation* target)
{
    // The claim is demanded only when the attacker's stage switches the rule on. In the other
    // cases, a missing stage included, the rule counts as met.
    const NationStage* stage = attacker != nullptr ? attacker->GetIndexedRecord() : nullptr;
    if (stage != nullptr && stage->claimRule)
        return HoldsClaimedProvince(attacker, target);
    return true;
}

bool WarManager::HoldsClaimedProvince(Nation* attacker, Nation* target)
{
    if (attacker == nullptr || target == nullptr || attacker->GetDefinition() == nullptr)
        return false;
    for (const Province* province : target->GetProvinces())
    {
        const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
        // The claim is read from the attacker's definition and matched by province key against
        // what the target holds now. One such province is enough.
        if (info != nullptr && attacker->GetDefinition()->Contains(info->key))
            return true;
    }
    return false;
}

bool WarManager::HasListedCause(Nation* attacker, Nation* target)
{
    // The rule lists that name causes belong to the scenario's rule-list manager, not in this game.
    static_cast<void>(attacker);
    static_cast<void>(target);
    return false;
}

// Reads the target's points, not the attacker's, and feeds them to the curve. A missing module
// counts as 0 points, so the curve's value at 0 is still charged. The result is rounded to the
// nearest whole number.
int32_t WarManager::GetWarmongerPenalty(Nation* target) const
{
    if (target == nullptr || warmongerCurve == nullptr)
        return 0;
    const IntValueModule* points = IntValueModule::Of(target->GetKind4Module());
    const float x = points != nullptr ? static_cast<float>(points->Value) : 0.0f;
    return static_cast<int32_t>(std::lround(warmongerCurve->Evaluate(x)));
}

int32_t WarManager::GetDeclarationCost(Nation* attacker, Nation* target) const
{
    return DeclarationPenalty::Of(*this, attacker, target).total;
}

namespace
{
// A product with the largest float saturates instead of overflowing the conversion.
int32_t ManagerCeilToInt(double value)
{
    // Written as a negated comparison so that a value that is not a number also ends here, where a
    // plain greater-or-equal test would let it through to the conversion.
    if (!(value < static_cast<double>(INT32_MAX)))
        return INT32_MAX;
    if (value < static_cast<double>(INT32_MIN))
        return INT32_MIN;
    // Fractions are charged in full: 12.1 becomes 13.
    return static_cast<int32_t>(std::ceil(value));
}
} // namespace

int32_t WarManager::GetCashCost(const War* war) const
{
    // The product is formed in double, so a very large distance reaches the saturating conversion
    // without overflowing first.
    return ManagerCeilToInt(static_cast<double>(war->GetFrontDistance()) * cashPerDistanceUnit);
}

int32_t WarManager::GetActionPointCost(const War* war) const
{
    // The cap is applied after the conversion, so a saturated cost for an unreachable front comes
    // down to the cap as well.
    return std::min(ManagerCeilToInt(static_cast<double>(war->GetFrontDistance()) * actionPointsPerDistanceUnit),
                    actionPointCap);
}

int32_t WarManager::GetTransferDays(const War* war) const
{
    // Sides with no province path between them (a rebellion inside its owner's land: spawned rebels have no views)
    // meet at once; a saturated delay kept such fronts mobilising for good.
    if (!(war->GetFrontDistance() < War::kNoDistance))
        return 1;
    // Here daysPerDistanceUnit is a divisor: a larger value means fewer days. Zero or a negative
    // value gives the longest delay instead of a division by zero.
    const double days = daysPerDistanceUnit > 0.0f
                            ? static_cast<double>(war->GetFrontDistance()) / static_cast<double>(daysPerDistanceUnit)
                            : static_cast<double>(INT32_MAX);
    if (!(days < static_cast<double>(INT32_MAX)))
        return INT32_MAX;
    // Part days are cut off, but the transfer takes at least one day. At a divisor of 100, a
    // distance of 250 gives 2.5 and so 2 days, while a distance of 40 gives 0.4 and so 1 day.
    return std::max(1, static_cast<int32_t>(days));
}

// ---- Starting, finding, ending ----

void WarManager::AssignSide(Nation* nation, War* war, bool isAttacker)
{
    // Stays null when a bloc has no members; StartWar then refuses the war. In a bloc the side
    // resolved for the last member is the one kept.
    Nation* side = nullptr;
    if (nation != nullptr && nation->GetBloc() != nullptr)
    {
        for (Nation* member : nation->GetBloc()->GetMembers())
            side = war->ResolveSide(member);
    }
    else
    {
        side = war->ResolveSide(nation);
    }
    if (isAttacker)
        war->SetAttacker(side);
    else
        war->SetDefender(side);
}

bool WarManager::IsDuplicateWar(const War* war) const
{
    for (const War* running : wars)
    {
        // The direction does not matter: a war of A against B rules out one of B against A.
        if ((running->GetAttacker() == war->GetAttacker() && running->GetDefender() == war->GetDefender()) ||
            (running->GetAttacker() == war->GetDefender() && running->GetDefender() == war->GetAttacker()))
            return true;
    }
    return false;
}

// Enters the war in the list of the nation and of its bloc members, skipping lists that already
// hold it. The member list is held as a copy during the walk.
void WarManager::AddWarToSides(Nation* nation, War* war)
{
    const GameList<Nation*> group = nation->GetBlocMemberList();
    for (Nation* member : group)
    {
        GameList<War*>& list = member->GetWars();
        if (std::find(list.begin(), list.end(), war) == list.end())
            list.push_back(war);
    }
}

// Appends without looking for the war in the list first, so the caller must not pass one that is
// already entered. RestoreFromSave uses it after ClearWars.
void WarManager::AddWarToMembers(Nation* nation, War* war)
{
    if (nation == nullptr)
        return;
    const GameList<Nation*> group = nation->GetBlocMemberList();
    for (Nation* member : group)
        member->GetWars().push_back(war);
}

// Creates a war and enters it in the manager's and the nations' lists. The result is null when the
// declaration is refused, so callers have to test it.
War* WarManager::StartWar(Nation* attacker, Nation* defender, bool notify, bool free)
{
    if (!ManagerNationLive(attacker) || !ManagerNationLive(defender))
        return nullptr;
    // Every refusal is tested before anything changes: a refused declaration leaves no trace.
    if (attacker == defender || (attacker->GetBloc() != nullptr && attacker->GetBloc() == defender->GetBloc()))
        return nullptr;
    // Until it is pushed to wars below, the new war is known to no list, so returning null simply
    // drops it.
    War* war = War::New(this);
    // A defender in a bloc is replaced by its leader, so the later cost, player test and notices
    // deal with the leader.
    if (defender->GetBloc() != nullptr)
        defender = defender->GetBloc()->GetLeader();
    AssignSide(attacker, war, true);
    AssignSide(defender, war, false);
    if (war->GetAttacker() == nullptr || war->GetDefender() == nullptr || war->GetAttacker() == war->GetDefender() ||
        IsDuplicateWar(war))
        return nullptr;
    // A war with a rebel on either side costs nothing and skips Begin and the declaration alerts.
    // Its agreements still end, and the report still goes out when asked for.
    const bool rebels = attacker->IsRebel() || defender->IsRebel();
    // The cost is worked out before the agreements between the sides are removed below, while the
    // state before the declaration still stands.
    const int32_t cost = rebels || free ? 0 : GetDeclarationCost(attacker, defender);
    wars.push_back(war);
    AddWarToSides(war->GetAttacker(), war);
    AddWarToSides(war->GetDefender(), war);
    war->UpdateFront();
    if (!rebels)
    {
        war->Begin();
        if (cost != 0)
        {
            // The sum is formed in 64 bits and then clamped. At 2147483600 points, a cost of 100
            // would pass the 32-bit limit; the clamp leaves 2147483647 instead of wrapping to a
            // negative number.
            if (IntValueModule* points = IntValueModule::Of(attacker->GetKind4Module()))
                points->SetValue(static_cast<int32_t>(
                    std::clamp<int64_t>(static_cast<int64_t>(points->GetValue()) + cost, INT32_MIN, INT32_MAX)));
        }
        // A war of two computer nations is an alert. The player defending hears of it at once: the
        // popup's button opens the front, and without a popup window the front opens now.
        if (!ManagerIsPlayer(defender) && !ManagerIsPlayer(attacker))
            WarNotices::PostDeclarationAlert(war, war->GetAttacker(), war->GetDefender());
        else if (ManagerIsPlayer(defender) && !ManagerIsPlayer(attacker))
            TellPlayerDeclaredOn(war);
    }
    // Runs over the members of both blocs, so no treaty survives between nations that are now at
    // war.
    EndAgreementsBetween(attacker, defender);
    if (notify)
        WarNotices::PostDeclarationReport(war->GetAttacker(), war->GetDefender());
    return war;
}

void WarManager::TellPlayerDeclaredOn(War* war)
{
    // With no popup there is no button to open the front later, so it is opened here.
    if (Screens.showDeclaredOnPlayer == nullptr)
    {
        OpenPlayerLink(war);
        return;
    }
    scriptrt::String* name = NationName(war->GetAttacker());
    // The text is the attacker's name, a space, the first text, a line break and the second text.
    // A missing name leaves its place empty.
    const std::string text = (name != nullptr ? scriptrt::StringToUTF8(name) : std::string()) + " " +
                             scriptrt::StringToUTF8(TextTable::LookUp(Keys::kWarDeclaredOnPlayerTextKey)) + "\n" +
                             scriptrt::StringToUTF8(TextTable::LookUp(Keys::kWarDeclaredOnPlayerSecondKey));
    Screens.showDeclaredOnPlayer(war, TextTable::LookUp(Keys::kWarDeclaredOnPlayerTitleKey),
                                 scriptrt::StringNew(text.c_str()), kDeclaredOnPlayerStyle);
    // The popup comes first and the clock stops after it. In the branch without a popup
    // OpenPlayerLink does the pausing.
    if (GameClock* clock = GetClock(); VantoEngine::IsAlive(clock))
        clock->Pause();
}

// Builds a war just to show its sides and front. It is not entered in wars or in any nation's
// list, so showing it declares nothing.
void WarManager::ShowDeclarationPreview(Nation* attacker, Nation* target)
{
    War* preview = War::New(this);
    preview->SetAttacker(preview->ResolveSide(attacker));
    preview->SetDefender(preview->ResolveSide(target));
    preview->UpdateFront();
    if (Screens.showDeclareWarPanel != nullptr)
        Screens.showDeclareWarPanel(attacker, target, preview);
}

// Asks for the front's panel. The front enters the queue at the end of the frame, and Update shows
// it once no other panel or message is up.
void WarManager::QueueLinkPanel(WarFront* front)
{
    if (front == nullptr || std::find(linkQueue.begin(), linkQueue.end(), front) != linkQueue.end())
        return;
    StartCoroutine(QueueAfterFrame(front));
}

scriptrt::Enumerator WarManager::QueueAfterFrame(WarFront* front)
{
    co_yield VantoEngine::WaitForEndOfFrame::New();
    // Tested a second time after the wait: two requests within one frame both pass the first test,
    // because neither has queued the front yet.
    if (std::find(linkQueue.begin(), linkQueue.end(), front) == linkQueue.end())
        linkQueue.push_back(front);
}

// Handles at most one queued front per frame and waits while a link panel or a message is showing,
// so panels do not cover one another.
void WarManager::Update()
{
    if (linkQueue.empty())
        return;
    if (Screens.isLinkPanelShown != nullptr && Screens.isLinkPanelShown())
        return;
    if (Screens.messagePanelHasMessage != nullptr && Screens.messagePanelHasMessage())
        return;
    WarFront* front = linkQueue.front();
    // Removed before its state is tested. A front that has started meanwhile, or whose war no
    // longer involves the player, is thus dropped and does not block those behind it.
    linkQueue.erase(linkQueue.begin());
    const War* war = front->GetWar();
    if (war != nullptr && war->IsPlayerInvolved() && front->GetState() == FrontState::Created)
    {
        if (Screens.showLinkPanel != nullptr)
            Screens.showLinkPanel(front);
        if (Screens.playWarPlaylist != nullptr)
            Screens.playWarPlaylist();
    }
}

void WarManager::StartFrontPresentation(WarFront* front)
{
    // A front is presented once. It stays in this list until ForgetFronts removes it with its war.
    if (std::find(trackedFronts.begin(), trackedFronts.end(), front) != trackedFronts.end())
        return;
    trackedFronts.push_back(front);
    if (Screens.presentFront != nullptr)
        Screens.presentFront(front);
}

void WarManager::ForgetFronts(const War* war)
{
    // A front whose war ended waits for no panel and is presented no longer.
    for (GameList<WarFront*>* list : {&linkQueue, &trackedFronts})
        list->erase(
            std::remove_if(list->begin(), list->end(), [war](const WarFront* front) { return front->GetWar() == war; }),
            list->end());
}

void WarManager::AnnounceWars()
{
    // A copy: the screens that follow FrontOpened may end wars.
    const GameList<War*> running = wars;
    for (War* war : running)
    {
        // A war without a front (declared, its front not yet opened) is passed over, not the end of the
        // walk: stopping there left every later war unannounced after each load.
        if (war->GetLink() != nullptr)
            RaiseFrontOpened(war);
    }
}

// Shows a notification for running wars in which at least one side of the front is reinforced.
// Wars without a front, or with neither side reinforced, are passed over.
void WarManager::AnnounceRunningWars()
{
    NotificationManager* notifications = GetSessionNotifications();
    WarNotificationSource* source = notifications != nullptr ? notifications->GetWarSource() : nullptr;
    if (source == nullptr)
        return;
    const GameList<War*> running = wars;
    for (War* war : running)
    {
        const WarFront* front = war->GetLink();
        const bool reinforced =
            front != nullptr && ((front->GetFirstSide() != nullptr && front->GetFirstSide()->IsReinforced()) ||
                                 (front->GetSecondSide() != nullptr && front->GetSecondSide()->IsReinforced()));
        if (reinforced)
            source->ShowWarNotification(war);
    }
}

// Opens the talks for one side of a running war. A war that is not in the list, for example one
// already ended, is ignored.
void WarManager::OpenPeaceTalks(War* war, Nation* nation)
{
    if (std::find(wars.begin(), wars.end(), war) == wars.end() || nation == nullptr)
        return;
    // Only the two nations that stand as attacker and defender have a record here. For another
    // nation, a bloc partner included, the war panel closes and no talks open.
    WarSideRecord* record = nation == war->GetAttacker()   ? war->GetAttackerSideRecord()
                            : nation == war->GetDefender() ? war->GetDefenderSideRecord()
                                                           : nullptr;
    if (Screens.hideWarPanel != nullptr)
        Screens.hideWarPanel();
    if (record == nullptr)
        return;
    record->Open();
    // The record notes whether the clock was already paused at this point, before the talks screen
    // is shown.
    if (GameClock* clock = GetClock(); VantoEngine::IsAlive(clock))
        record->SetClockWasPaused(clock->IsPaused());
    if (Screens.showPeaceTalks != nullptr)
        Screens.showPeaceTalks(record);
}

void WarManager::OpenPlayerLink(War* war)
{
    if (GameClock* clock = GetClock(); VantoEngine::IsAlive(clock))
        clock->Pause();
    WarFront* front = war->CreateLink(1);
    // A front with a defender other than the player starts at once. When the player defends, it is
    // left unstarted here, and AnswerWaitingFronts can start it later.
    if (!ManagerIsPlayer(war->GetDefender()))
        front->Start();
}

// Stands in for the player's answer on the panel: it starts the fronts still waiting in wars that
// involve the player. The clock resumes only if at least one was started, so a pause made for
// another reason is left alone.
bool WarManager::AnswerWaitingFronts()
{
    bool answered = false;
    for (War* war : wars)
    {
        WarFront* front = war->GetLink();
        if (front == nullptr || front->GetState() != FrontState::Created || !war->IsPlayerInvolved())
            continue;
        front->Start();
        answered = true;
    }
    if (GameClock* clock = GetClock(); answered && VantoEngine::IsAlive(clock))
        clock->Resume();
    return answered;
}

// Decides the waiting offers without a screen. They are taken out of the registry first, so
// answering one may queue or withdraw others without disturbing this loop.
bool WarManager::AnswerWaitingOffers()
{
    const GameList<WarSideRecord*> waiting = agreements->TakeWaitingOffers();
    for (WarSideRecord* offer : waiting)
    {
        if (AcceptsWhitePeaceHeadless(*offer))
            offer->Accept();
        else
            offer->Reject();
    }
    return !waiting.empty();
}

// Makes a peace proposal for the player in wars whose front is fighting but stands still. The
// result tells whether at least one proposal was made.
bool WarManager::ProposeStalledPeaces()
{
    bool proposed = false;
    // A copy: a proposal answered at once may end its war.
    const GameList<War*> running = wars;
    for (War* war : running)
    {
        const WarFront* front = war != nullptr && war->IsPlayerInvolved() ? war->GetLink() : nullptr;
        if (front == nullptr || front->GetState() != FrontState::Fighting || !front->CanMakePeace())
            continue;
        // The player's own side, or the side of the bloc the player fights in.
        WarSideRecord* own = war->GetPlayerSideRecord();
        if (const GameSession* session = GameSession::GetCurrent(); own == nullptr && session != nullptr)
            own = war->GetSideRecordFor(session->GetPlayerNation());
        // A side is passed over unless its proposal is still being edited and may be made, so one
        // already sent is not sent again.
        if (own == nullptr || own->GetProposalState() != WarSideRecord::kEditing || !own->CanPropose())
            continue;
        own->Reset();
        own->Propose();
        proposed = true;
    }
    return proposed;
}

bool WarManager::AcceptsWhitePeaceHeadless(const WarSideRecord& offer)
{
    const War* war = offer.GetWar();
    const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    // An offer that carries terms, or whose war has no front, is refused whatever the state of the
    // fighting.
    if (offer.GetState() != WarSideRecord::kNoTerms || front == nullptr)
        return false;
    // No peace before the minimum days since the front's last operation; after them a front going
    // against the player's side, or one standing still (WarFront::CanMakePeace), ends in a white peace.
    const FrontSide* side = front->GetPlayerSide();
    return (side != nullptr && front->GetBalanceFor(side) < 0 && front->HasStoodMinimumPeaceDays()) ||
           front->CanMakePeace();
}

bool WarManager::FocusAttackerCapital(const War* war)
{
    const Nation* attacker = war != nullptr ? war->GetAttacker() : nullptr;
    ProvinceView* capital = Nation::IsAlive(attacker) ? attacker->GetCapitalView() : nullptr;
    MapCameraController* camera = GetSessionMapCamera();
    if (!VantoEngine::IsAlive(capital) || camera == nullptr)
        return false;
    // The camera moves only when the attacker, its capital view and a camera are all present;
    // otherwise the result is false and nothing moves.
    camera->MoveTo(capital->GetAnchorPosition());
    return true;
}

void WarManager::EndAgreementsBetween(Nation* a, Nation* b)
{
    const GameList<Nation*> first = a->GetBlocMemberList();
    const GameList<Nation*> second = b->GetBlocMemberList();
    for (Nation* x : first)
    {
        for (Nation* y : second)
        {
            // Both kinds are removed for each pair. Two blocs of 3 and 2 members give 6 pairs and
            // 12 calls; a pair without an agreement is left untouched by Remove.
            agreements->Remove(x, y, 0);
            agreements->Remove(x, y, 1);
        }
    }
}

void WarManager::MakeTruce(Nation* a, Nation* b)
{
    // Kind 0 is renewed to the full length if the pair already has such a record, and no report is
    // posted.
    agreements->MakeOrRenew(a, b, 0, agreementLengthDays, false);
}

War* WarManager::FindWar(const Nation* a, const Nation* b) const
{
    // A nation is not at war with itself or with nobody, so both cases end before the search.
    if (b == nullptr || a == b)
        return nullptr;
    for (War* war : wars)
        if (War::AreOpponents(war, a, b))
            return war;
    return nullptr;
}

// Ends a running war. A war not in the list is ignored, so a second call for the same war does not
// raise WarEnded again.
void WarManager::EndWar(War* war)
{
    auto found = std::find(wars.begin(), wars.end(), war);
    if (found == wars.end())
        return;
    war->Unregister();
    // Searched again instead of using the earlier iterator, which would no longer be valid if
    // Unregister had changed the list.
    wars.erase(std::find(wars.begin(), wars.end(), war));
    agreements->WithdrawOffers(war);
    ForgetFronts(war);
    // Raised last: listeners then find the war gone from the list, its offers withdrawn and its
    // fronts out of both queues.
    WarEnded.Raise(war);
}

// Ends wars of b that have as a side the opponent of a in one of a's own wars.
void WarManager::EndSharedWars(Nation* a, Nation* b)
{
    if (a == nullptr || b == nullptr || a->GetWars().empty() || b->GetWars().empty())
        return;
    // Copies on both levels keep the loops valid when finishing a war changes the nations' lists.
    // At most one war of b ends for each war of a.
    const GameList<War*> own = a->GetWars();
    for (War* war : own)
    {
        Nation* opponent = war->GetAttacker() != a ? war->GetAttacker() : war->GetDefender();
        const GameList<War*> theirs = b->GetWars();
        for (War* shared : theirs)
        {
            if (shared->GetAttacker() == opponent || shared->GetDefender() == opponent)
            {
                shared->Finish(false, false);
                EndWar(shared);
                break;
            }
        }
    }
}

void WarManager::ClearWars()
{
    // Walked from the back, so removing entry i leaves the lower positions as they were.
    for (size_t i = wars.size(); i-- > 0;)
    {
        War* war = wars[i];
        war->Unregister();
        // A front of a war no longer running must not go on ticking over the nations.
        if (WarFront* front = war->GetLink())
            front->LeaveClock();
        // A rebel or seceding side exists only for its war.
        if (war->IsRebellionWar() || war->IsSecessionWar())
            RebellionManager::ReleaseRebel(war->GetDefender());
        wars.erase(wars.begin() + static_cast<std::ptrdiff_t>(i));
        ForgetFronts(war);
        WarEnded.Raise(war);
    }
    // An offer lives only as long as its war.
    if (agreements != nullptr)
        agreements->ClearOffers();
}

// Adds to the manager's list alone. The caller has to enter the war with the nations as well, as
// RestoreFromSave does just before this call.
void WarManager::AddWar(War* war)
{
    wars.push_back(war);
}

void WarManager::ApplyBlocJoin(Nation* nation)
{
    // A copy, so the walk stays valid if a nation joining changes the list of wars. ApplyBlocLeave
    // does the same for a nation leaving.
    const GameList<War*> running = wars;
    for (War* war : running)
        war->AddJoiningNation(nation);
}

void WarManager::ApplyBlocLeave(Nation* nation, Nation* other)
{
    const GameList<War*> running = wars;
    for (War* war : running)
        war->RemoveLeavingNation(nation, other);
}

WarOperationDefinition* WarManager::FindOperation(const scriptrt::String* key) const
{
    for (int32_t i = 0; operations != nullptr && i < operations->Count(); ++i)
        if ((*operations)[i] != nullptr && scriptrt::StringEquals((*operations)[i]->key, key))
            return (*operations)[i];
    return nullptr;
}

// ---- Strength ranking ----

namespace
{
int32_t ManagerStrength(Nation* nation)
{
    // A nation without a module host or main state counts as strength 0, so it can still be
    // ranked.
    NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    MainStateModule* state = host != nullptr ? host->GetMainState() : nullptr;
    return state != nullptr ? state->GetValue() : 0;
}
} // namespace

int32_t WarManager::CompareByStrength(Nation* a, Nation* b)
{
    const int32_t x = ManagerStrength(a);
    const int32_t y = ManagerStrength(b);
    // The stronger nation comes first: strengths of 50 and 30 give -1, 30 and 50 give 1. Comparing
    // instead of subtracting avoids an overflow with values far apart.
    return x > y ? -1 : (x < y ? 1 : 0);
}

void WarManager::RankNationsByStrength(bool force)
{
    const WorldRegistry* registry = GetWorldRegistry();
    const size_t nations = registry != nullptr ? registry->GetNations().size() : 0;
    // The list is refilled when forced or when the number of nations has changed; otherwise the
    // present one is just sorted again. If nations were exchanged without a change in number,
    // force is needed.
    if (force || strengthRanking.size() != nations)
        strengthRanking.clear();
    if (strengthRanking.empty() && registry != nullptr)
        strengthRanking = registry->GetNations();
    // Stable: equal strengths keep the registry's order, so the ranking repeats.
    std::stable_sort(strengthRanking.begin(), strengthRanking.end(),
                     [](Nation* a, Nation* b) { return CompareByStrength(a, b) < 0; });
}

float WarManager::EvaluateModuleCurve(const Nation* nation) const
{
    NationModule* module = nation != nullptr ? nation->GetKind5Module() : nullptr;
    if (module == nullptr || moduleValueCurve == nullptr)
        return 0.0f;
    // A missing module or curve gives 0, and a curve that dips below zero is held at 0, so the
    // result is not negative.
    return std::max(0.0f, moduleValueCurve->Evaluate(module->GetValueNumber()));
}

float WarManager::EvaluateBuildTimeCurve(float stagePoints) const
{
    return buildTimeCurve != nullptr ? buildTimeCurve->Evaluate(stagePoints) : 0.0f;
}

// The nation plays no part in the answer: the province counts as contested when the front of some
// running war has it as its battlefield.
bool WarManager::IsProvinceContested(const Nation*, const Province* province) const
{
    if (province == nullptr)
        return false;
    for (const War* war : wars)
    {
        const WarFront* front = war->GetLink();
        if (front != nullptr && front->GetBattlefield() == province)
            return true;
    }
    return false;
}

// Gives the highest tier to the strongest nations. It reads the ranking that RankNationsByStrength
// left, so the tiers are as old as the last ranking.
int32_t WarManager::GetStrengthTier(const Nation* nation) const
{
    const auto found = std::find(strengthRanking.begin(), strengthRanking.end(), nation);
    const int64_t place = found != strengthRanking.end() ? found - strengthRanking.begin() : -1;
    // The place is turned into a share of the ranking from 0 to 1. Among 20 nations the first has
    // 0, the sixth 0.25 and the sixteenth 0.75.
    const float r =
        strengthRanking.empty()
            ? 0.0f
            : std::clamp(static_cast<float>(place) / static_cast<float>(strengthRanking.size()), 0.0f, 1.0f);
    const int32_t count = GetTierCount();
    // The limits must rise for this search. With 0.1, 0.3 and 0.6 as three tiers, a share of 0
    // gives tier 3 and 0.25 gives tier 2, while 0.75 lies below no limit and gives 1.
    for (int32_t j = 0; j < count; ++j)
        if (r < (*strengthTiers)[j])
            return count - j;
    return 1;
}

// ---- Saved forms ----

WarManagerSaveData* WarManager::CreateSaveData() const
{
    // The war list is copied, but the wars, the agreements and the campaigns are the live objects.
    // The record should therefore be written before the game moves on, as WriteSave does.
    WarManagerSaveData* data = WarManagerSaveData::New();
    data->wars = wars;
    data->agreements = agreements;
    if (ProvinceCampaignSaveSet* set = GetCampaignSaveSet())
        data->campaigns = set;
    return data;
}

void WarManager::WriteSave(BinaryWriter& writer) const
{
    CreateSaveData()->WriteTo(writer);
}

WarManagerSaveData* WarManager::ReadSaveData(BinaryReader& reader, WarManager* manager)
{
    return WarManagerSaveData::ReadFrom(reader, manager);
}

// Writes a short form of each war behind a count. It is not the format of WriteSave, and ReadWars
// is its counterpart.
void WarManager::WriteWars(BinaryWriter& writer) const
{
    writer.WriteInt32(static_cast<int32_t>(wars.size()));
    for (const War* war : wars)
        war->WriteSummary(writer);
}

// Reads the short form into the caller's list and leaves the manager's own wars untouched.
bool WarManager::ReadWars(BinaryReader& reader, GameList<War*>& out, WarManager* manager)
{
    // Five one-byte flags and a four-byte float each.
    constexpr size_t kSummaryBytes = 9;
    out.clear();
    const int32_t count = reader.ReadCount(kSummaryBytes);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        War* war = War::New(manager);
        war->ReadSummary(reader);
        out.push_back(war);
    }
    // All or nothing: a failed read empties the list, so the caller does not get the first few
    // wars of a broken stream.
    if (reader.Failed())
        out.clear();
    return !reader.Failed();
}

// Replaces the running wars with the saved ones. The saved nations are looked up in the present
// world, so that world must be in place before the call.
void WarManager::RestoreFromSave(const WarManagerSaveData& data)
{
    ClearWars();
    WorldRegistry* registry = GetWorldRegistry();
    // The campaigns go into the existing set, and they do so before the wars are restored.
    if (const ProvinceCampaignSaveSet* set = GetCampaignSaveSet(); set != nullptr && data.campaigns != nullptr)
        data.campaigns->Restore(set->campaigns, registry);
    for (size_t at = 0; at < data.wars.size(); ++at)
    {
        War* war = data.wars[at];
        war->SetManager(this);
        // A side no longer in the world, a war of a nation or bloc with itself, or a second war between
        // the same sides cannot run: it is left out before its front joins the clock.
        if (!war->RestoreSides(registry) || IsDuplicateWar(war))
            continue;
        war->RestoreAfterLoad();
        // The index counts the saved wars, not the restored ones, so a war left out does not shift
        // the negotiations of those after it. War 2 takes entries 4 and 5.
        if (2 * at + 1 < data.negotiations.size())
        {
            war->GetAttackerSideRecord()->TakeNegotiation(*data.negotiations[2 * at]);
            war->GetDefenderSideRecord()->TakeNegotiation(*data.negotiations[2 * at + 1]);
        }
        AddWarToMembers(war->GetAttacker(), war);
        AddWarToMembers(war->GetDefender(), war);
        // The enemy lists are the nations' own saved state; a war restored into a fresh world sets them.
        for (Nation* member : war->GetAttacker()->GetBlocMemberList())
            if (std::find(member->GetEnemies().begin(), member->GetEnemies().end(), war->GetDefender()) ==
                member->GetEnemies().end())
                member->GetEnemies().push_back(war->GetDefender());
        for (Nation* member : war->GetDefender()->GetBlocMemberList())
            if (std::find(member->GetEnemies().begin(), member->GetEnemies().end(), war->GetAttacker()) ==
                member->GetEnemies().end())
                member->GetEnemies().push_back(war->GetAttacker());
        // The war joins the list inside the loop, so that IsDuplicateWar can recognise a later
        // saved war between the same sides.
        AddWar(war);
        // A rebellion saved while its confirmation was up, or a war declared on the player saved while
        // its popup was up: the popup is not saved, so the load answers as its button would.
        if (war->IsRebellionWar() && war->GetLink() == nullptr)
        {
            if (RebellionManager* rebellions = RebellionManager::GetCurrent(); VantoEngine::IsAlive(rebellions))
                rebellions->MakeStartContext(war)->Confirm();
        }
        else if (war->GetLink() == nullptr && ManagerIsPlayer(war->GetDefender()) &&
                 !ManagerIsPlayer(war->GetAttacker()))
            OpenPlayerLink(war);
    }
    // Relinked before copying: the copy takes the list as it stands, and records with nations that
    // no longer exist are gone by then.
    data.agreements->Relink(registry);
    agreements->CopyFrom(*data.agreements);
    for (size_t i = 0; i < data.offerWars.size(); ++i)
    {
        // The saved position refers to the saved list, so it is looked up there. The search that
        // follows keeps out offers of wars that were not restored.
        War* war = data.wars[static_cast<size_t>(data.offerWars[i])];
        if (std::find(wars.begin(), wars.end(), war) != wars.end())
            agreements->EnqueueOffer(data.offerSides[i] ? war->GetAttackerSideRecord() : war->GetDefenderSideRecord());
    }
    RelinkPlayerWars();
}

// Goes through the fronts that have not started yet and puts the player's nation first where the
// player is a side or a member of its bloc. Fronts already started keep their order.
void WarManager::RelinkPlayerWars()
{
    for (War* war : wars)
    {
        WarFront* front = war->GetLink();
        if (front == nullptr || front->GetState() != FrontState::Created)
            continue;
        for (Nation* side : {war->GetAttacker(), war->GetDefender()})
            for (Nation* member : side->GetBlocMemberList())
                if (ManagerIsPlayer(member))
                    front->PutPlayerFirst(member);
    }
}

// Feeds the wars into the hash in list order, so the same wars in another order give another hash.
// Where a part exists in a saved form, the bytes of that form are hashed.
void WarManager::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(static_cast<int32_t>(wars.size()));
    for (const War* war : wars)
    {
        // A missing side is hashed as -1, and so is a missing front, so that its absence leaves a
        // mark in the hash.
        hash.AddInt(war->GetAttacker() != nullptr ? war->GetAttacker()->GetIndex() : -1);
        hash.AddInt(war->GetDefender() != nullptr ? war->GetDefender()->GetIndex() : -1);
        // The front's whole saved record: its battlefield, counters, sides, forces and operations.
        if (const WarFront* front = war->GetLink())
        {
            BinaryWriter record;
            front->WriteTo(record);
            hash.AddBytes(record.Bytes());
        }
        else
            hash.AddInt(-1);
        // Each side's selected war option as it is saved.
        {
            BinaryWriter options;
            war->WriteOptionState(options, war->GetAttacker());
            war->WriteOptionState(options, war->GetDefender());
            hash.AddBytes(options.Bytes());
        }
        // Each side's negotiation as it is saved.
        for (const WarSideRecord* side : {war->GetAttackerSideRecord(), war->GetDefenderSideRecord()})
        {
            if (side == nullptr)
                continue;
            BinaryWriter record;
            side->WriteNegotiation(record);
            hash.AddBytes(record.Bytes());
        }
    }
    // Agreements and offers enter the hash by their number and not by their contents.
    hash.AddInt(static_cast<int32_t>(agreements->GetRecords().size()));
    hash.AddInt(static_cast<int32_t>(agreements->GetOffers().size()));
}

// Looks for the identifier and falls back to the first non-null type, so an unknown identifier
// still gives a usable type. The result is null only when the list is missing or holds no type.
BattleType* WarManager::FindBattleType(const scriptrt::String* identifier) const
{
    BattleType* first = nullptr;
    for (int32_t i = 0; battleTypes != nullptr && i < battleTypes->Count(); ++i)
    {
        BattleType* type = (*battleTypes)[i];
        if (type == nullptr)
            continue;
        if (scriptrt::StringEquals(type->identifier, identifier))
            return type;
        first = first != nullptr ? first : type;
    }
    return first;
}

// These three record classes register no fields with the script runtime; the manager's save goes
// through the binary readers and writers above.
SCRIPTRT_CLASS(AgreementRecord, "Game.dll", "Game", "AgreementRecord", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(AgreementRegistry, "Game.dll", "Game", "AgreementRegistry", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(WarManagerSaveData, "Game.dll", "Game", "WarManagerSaveData", scriptrt::ManagedObject) {}
// Registers the settings under the names the script runtime knows them by, and the four methods it
// calls by name. A member renamed in the code has to keep its quoted name for stored settings to
// reach it.
SCRIPTRT_CLASS(WarManager, "Game.dll", "Game", "WarManager", VantoEngine::NovaBehaviour)
{
    c.AddField("alwaysAllowWar", &WarManager::alwaysAllowWar);
    c.AddField("editBothSides", &WarManager::editBothSides);
    c.AddField("warmongerDecay", &WarManager::warmongerDecay);
    c.AddField("peaceRate", &WarManager::peaceRate);
    c.AddField("minimumPeaceDays", &WarManager::minimumPeaceDays);
    c.AddField("losingWarPenalty", &WarManager::losingWarPenalty);
    c.AddField("warmongerPointsWithCause", &WarManager::warmongerPointsWithCause);
    c.AddField("moduleValueCurve", &WarManager::moduleValueCurve);
    c.AddField("buildTimeCurve", &WarManager::buildTimeCurve);
    c.AddField("itemDefinitions", &WarManager::itemDefinitions);
    c.AddField("peaceTerms", &WarManager::peaceTerms);
    c.AddField("operations", &WarManager::operations);
    c.AddField("chanceBands", &WarManager::chanceBands);
    c.AddField("pictureInterval", &WarManager::pictureInterval);
    c.AddField("battleTypes", &WarManager::battleTypes);
    c.AddField("defaultModifier", &WarManager::defaultModifier);
    c.AddField("forceBonus", &WarManager::forceBonus);
    c.AddField("killScale", &WarManager::killScale);
    c.AddField("actionTemplate", &WarManager::actionTemplate);
    c.AddField("provinceScoreRules", &WarManager::provinceScoreRules);
    c.AddField("balanceScale", &WarManager::balanceScale);
    c.AddField("warOptions", &WarManager::warOptions);
    c.AddField("victoryEventKey", &WarManager::victoryEventKey);
    c.AddField("daysPerDistanceUnit", &WarManager::daysPerDistanceUnit);
    c.AddField("cashPerDistanceUnit", &WarManager::cashPerDistanceUnit);
    c.AddField("actionPointsPerDistanceUnit", &WarManager::actionPointsPerDistanceUnit);
    c.AddField("randomDaysMin", &WarManager::randomDaysMin);
    c.AddField("randomDaysMax", &WarManager::randomDaysMax);
    c.AddField("agreementLengthDays", &WarManager::agreementLengthDays);
    c.AddField("breakTruceWarmonger", &WarManager::breakTruceWarmonger);
    c.AddField("breakPactWarmonger", &WarManager::breakPactWarmonger);
    c.AddField("coreCessionValue", &WarManager::coreCessionValue);
    c.AddField("otherCessionValue", &WarManager::otherCessionValue);
    c.AddField("playerProposalDelay", &WarManager::playerProposalDelay);
    c.AddField("computerProposalDelay", &WarManager::computerProposalDelay);
    c.AddMethod<&WarManager::Awake>("Awake");
    c.AddMethod<&WarManager::Start>("Start");
    c.AddMethod<&WarManager::Update>("Update");
    c.AddMethod<&WarManager::OnDestroy>("OnDestroy");
}
} // namespace Game
