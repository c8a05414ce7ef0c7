/*
 * Runs one nation of a session: its modules, its provinces with their map views, and its ties to
 * other nations. Awake makes the modules and empty lists; FinishSetUp then joins the clock, takes
 * the provinces from the map if asked and starts a short wait, after which the components and the
 * capital links are settled. Province figures flow into totals, from these into a ratio, and from
 * the ratio into the economic tier, so those steps keep that order. Ties to other nations are held
 * as pointers, several with an index beside them that outlives the pointer. OnDestroy takes the
 * nation out of what it joined.
 */
#include "Game/Model/Nations/Nation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/NationObjects/NationObject.h"
#include "Game/Data/NationObjects/NationObjectEntry.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationOption.h"
#include "Game/Model/Nations/NationSetupRecord.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/NationOptionManager.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/NationUnhappinessModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Computer/ControllerTemplate.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Map/WarMarkers.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps of the nation that wait for their classes, in one place. Each joins where it falls once its
// class exists:
//   Awake: the type check of each slot (the module classes of kinds 1 to 27).
//   RebuildProvincesFromMap 5 and RecomputeTotals 2: Province::UpdateDerivedValues, the achievement
//     re-check and the item module's recompute (its class has no such step); linked twin views.
//   CopyFrom (nations made from a province): the secondary component values (the drift components
//     derive theirs).
//   GetGroupValue, GetTwoValueSum, CanClaimProvince, ApplyDominantGroup, ShowTierPanel (their callers
//     are the screens and the rules of nations made from provinces).

namespace Game
{
namespace
{
// Creation order of the nation's own modules.
constexpr int32_t kNationModuleKinds[] = {25, 1, 2, 3, 4, 5, 13, 14, 15, 16, 19, 20, 22, 24, 27};

// What most of the provinces' infos give (the first to reach the highest count on a tie); null when none
// gives anything.
template <class Get> auto MostCommonAmong(const GameList<Province*>& provinces, Get get)
{
    using Value = decltype(get(std::declval<const ProvinceInfo&>()));
    // The getters return pointers, so null can stand for no vote: a null province, one without an
    // info and one whose info gives nothing are all passed over.
    OrderedMap<Value, int32_t> counts;
    for (const Province* province : provinces)
    {
        Value value = province != nullptr && province->GetInfo() != nullptr ? get(*province->GetInfo()) : nullptr;
        if (value == nullptr)
            continue;
        const int32_t* count = counts.Find(value);
        counts.Set(value, count != nullptr ? *count + 1 : 1);
    }
    Value dominant = nullptr;
    int32_t highest = 0;
    for (const auto& [candidate, count] : counts)
    {
        // Only a strictly higher count replaces the leader, so on a tie the value the map lists
        // first stays: counts of 2, 2 and 1 give the first.
        if (count > highest)
        {
            dominant = candidate;
            highest = count;
        }
    }
    return dominant;
}

int32_t NationIntValue(NationModule* module)
{
    // Callers hand in module fields that may still be null; whenever no int value module comes
    // back, the answer is 0.
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

void NationSetIntValue(NationModule* module, int32_t value)
{
    // The counterpart of NationIntValue: without an int value module the write is dropped
    // silently, so a caller that must know whether it landed has to check for itself.
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(value);
}

// A component's value as screens and copies read it: the raw value within the component bounds.
int32_t NationComponentValue(NationModule* module)
{
    return std::clamp(NationIntValue(module), Nation::ComponentMinimum, Nation::ComponentMaximum);
}

int32_t NationSaturatingAdd(int32_t a, int64_t b)
{
    // The sum is formed in 64 bits and only then cut to the int32 range, so 2147483647 plus 10
    // stays 2147483647 instead of wrapping to a negative total.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}
} // namespace

// ---- Engine messages ----

void Nation::Awake()
{
    neighbours.clear();
    borderProvinces.Clear();
    // Outside a session (tools, tests) the modules take their class defaults.
    GameSession* session = GameSession::GetCurrent();
    const NationModuleTemplates* templates = session != nullptr ? session->GetModuleTemplates() : nullptr;
    moduleHost =
        NationModuleHost::New(this, session != nullptr ? session->GetDefinitionDatabase() : nullptr, templates);
    stateSet = NationStateSet::New(this, templates);
    unhappinessModule = NationUnhappinessModule::New(this);
    NationOptionManager* optionManager = session != nullptr ? session->GetOptionManager() : nullptr;
    // Without an option manager the list is empty but not null; SetActiveOption then accepts
    // nothing except null.
    options =
        VantoEngine::IsAlive(optionManager) ? optionManager->CreateOptions() : scriptrt::List<NationOption*>::New();
    activeOption = nullptr;
    for (int32_t kind : kNationModuleKinds)
    {
        // Both ways of making a module get the same kind and owner; the templates are used
        // whenever the session has them.
        NationModule* module = templates != nullptr ? templates->CreateModuleFromTemplate(kind, this, 0)
                                                    : NationModuleRegistry::CreateModule(kind, this, 0);
        switch (kind)
        {
        case 25:
            itemModule = module;
            break;
        case 1:
            module1 = module;
            break;
        case 2:
            module2 = module;
            break;
        case 3:
            module3 = module;
            break;
        case 4:
            module4 = module;
            break;
        case 5:
            module5 = module;
            break;
        case 13:
            module13 = module;
            break;
        case 14:
            module14 = module;
            break;
        case 15:
            module15 = module;
            break;
        case 16:
            module16 = module;
            break;
        case 19:
            module19 = module;
            break;
        case 20:
            module20 = module;
            break;
        case 22:
            module22 = module;
            break;
        case 24:
            module24 = module;
            break;
        // Kind 27 is the one entry of kNationModuleKinds without a case of its own. A kind added
        // to that list needs a case here, or it would overwrite module27.
        default:
            module27 = module;
            break;
        }
    }
    // Outside a session this field is not set here, and the methods that need the registry (the
    // rebuild from the map, the distances) cannot do their work.
    if (session != nullptr)
        worldRegistry = session->GetWorldRegistry();
    // The nation alone as a list, so that GetBlocMemberList can return a reference for a nation
    // without a bloc too.
    ownGroup.clear();
    ownGroup.push_back(this);
    nationObjects.clear();
    savedObjectIndex = -1;
}

void Nation::OnDestroy()
{
    // The counterpart of FinishSetUp, which joined the time group. The clock may already be gone
    // when a whole session is torn down, hence the check.
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, TimeGroupId);
    // The scoring lists the leaderships of the nations in play only.
    if (BlocScoring* scoring = BlocScoring::GetInstance(); scoring != nullptr)
        if (const BlocLeadership* leadership = BlocLeadership::OfNation(this))
            scoring->ForgetLeadership(leadership);
    // The lists are paired by position only here: a province another nation owns by now stays.
    for (size_t i = 0; i < provinces.size(); ++i)
    {
        Province* province = provinces[i];
        if (province == nullptr || province->GetOwner() != this)
            continue;
        province->Reset();
        provinces[i] = nullptr;
        // AddProvince lengthens provinces alone, so the list of views can be the shorter one and
        // the position is checked first.
        if (i < provinceViews.size())
            provinceViews[i] = nullptr;
    }
    // The slots are emptied, not removed, so the list keeps its length; loops over neighbours have
    // to expect null entries, as the state hash does.
    std::fill(neighbours.begin(), neighbours.end(), nullptr);
    borderProvinces.Clear();
    moduleHost = nullptr;
    if (stateSet != nullptr)
        stateSet->Clear();
    // The army is reached through module24, so its tear-down has to run before the module fields
    // are set to null further down.
    if (ArmyModule* army = ArmyModule::Of(module24))
        army->TearDown();
    // A nation that leaves no longer hears of unique items taken, and lets go of its items and orders.
    if (NationItemModule* items = NationItemModule::Of(itemModule))
    {
        items->Unsubscribe();
        items->ClearOrders();
        items->ClearEntries();
    }
    module27 = module2 = module3 = module19 = module1 = module24 = module16 = nullptr;
    module15 = module22 = module13 = module14 = module5 = module20 = module4 = nullptr;
}

// ---- Modules ----

void Nation::RegisterModule(NationModule* module)
{
    // The kind is used as an array index in the next step, so it has to be in range before
    // anything is stored.
    GAME_ASSERT(module != nullptr && IsModuleKind(module->GetKind()));
    // A later module of the same kind replaces the earlier one without notice. For kind 25 the
    // field is followed only once it is set; the first assignment is left to Awake.
    modulesByKind[module->GetKind()] = module;
    // The item module is reached through its own field (the day step, the item rules): a module made
    // again for the nation (a restore, a rebuilt catalogue) takes its place there too.
    if (module->GetKind() == 25 && itemModule != nullptr)
        itemModule = module;
}

NationModule* Nation::GetModuleOfKind(int32_t kind) const
{
    // A kind outside the range gives null instead of reading past the array.
    return IsModuleKind(kind) ? modulesByKind[kind] : nullptr;
}

NationModule* Nation::GetComponentModule(int32_t type) const
{
    // Component types are not module kinds: types 2, 3 and 4 stand for the modules of kinds 13, 14
    // and 15, so asking for 13 here gives null.
    switch (type)
    {
    case 2:
        return module13;
    case 3:
        return module14;
    case 4:
        return module15;
    default:
        return nullptr;
    }
}

DriftComponent* Nation::GetChoiceModule(int32_t kind) const
{
    // The number goes on as a component type, so 2, 3 and 4 are the values that can find a module.
    return DriftComponent::Of(GetComponentModule(kind));
}

void Nation::ApplyPendingChoice(int32_t kind)
{
    // Without a pending choice the call changes nothing, so callers need not ask first.
    if (HasPendingChoice())
        ResetComponents(kind);
}

int32_t Nation::GetEconomicValue(NationModule* module)
{
    NationModule& valued = Checked::Ref(module, "the value module");
    const MemberValue value = valued.GetValueObject();
    // A float value loses its fraction toward zero and is held within int32: 7.9 becomes 7 and
    // -7.9 becomes -7. Other types are read as the int member.
    return value.type == MemberType::Float ? SaturatingTruncToInt32(value.floatValue) : value.intValue;
}

// ---- Options ----

void Nation::SetActiveOption(NationOption* option)
{
    // Null counts as held, which is how the active option is cleared. An option from outside this
    // nation's list is ignored, so an option made for another nation cannot be applied here.
    bool held = option == nullptr;
    for (int32_t i = 0; !held && options != nullptr && i < options->Count(); ++i)
        held = (*options)[i] == option;
    if (option == activeOption || !held)
        return;
    // The old option is released before the new one is applied, so the two are not in force
    // together. The field changes before Apply, so whatever Apply calls already sees the new
    // option.
    if (activeOption != nullptr)
        activeOption->Release(this);
    activeOption = option;
    if (option != nullptr)
        option->Apply(this);
}

int32_t Nation::GetActiveOptionIndex() const
{
    // -1 stands for no active option. The position is used rather than the pointer because it
    // means the same in another run, which the state hash needs.
    for (int32_t i = 0; activeOption != nullptr && options != nullptr && i < options->Count(); ++i)
        if ((*options)[i] == activeOption)
            return i;
    return -1;
}

// ---- Identity, stage and days ----

scriptrt::String* Nation::GetDisplayName()
{
    if (definition == nullptr)
        return ToString();
    // The format must contain both {0} and {1}: std::string::replace throws when find reports a
    // missing placeholder. The name fills the first, the nation's index the second.
    const std::string format = Keys::kNationDisplayNameFormat;
    std::string text = format;
    const std::string name = scriptrt::StringToUTF8(definition->displayName);
    text.replace(text.find("{0}"), 3, name);
    text.replace(text.find("{1}"), 3, std::to_string(index));
    return scriptrt::StringNew(text.c_str());
}

void Nation::RemoveWarMarker()
{
    if (warMarker == nullptr)
        return;
    // The marker screen may be gone already. The field is cleared either way, so a second call
    // ends at the check above.
    if (WarMarkers* markers = WarMarkers::GetInstance())
        markers->RemoveMarker(warMarker);
    warMarker = nullptr;
}

void Nation::SetTierIndex(int32_t value)
{
    // An unchanged value stops here, so TierChanged reports real changes only and a listener that
    // sets the same tier again does not start another round.
    if (value == tierIndex)
        return;
    tierIndex = value;
    // The council's resolutions in force re-check their targets first, then the stage contrast of the
    // nation's pairs reads the stage index.
    RecheckResolutions();
    if (GameSession* session = GameSession::GetCurrent(); session != nullptr)
    {
        if (NationRelations* relations = session->GetRelations(); VantoEngine::IsAlive(relations))
            relations->RecomputeStageContrastFor(this);
    }
    // Raised last, so listeners find the resolutions checked and the relations already recomputed
    // for the new tier.
    TierChanged.Raise(value);
}

void Nation::RecheckResolutions()
{
    if (ResolutionManager* council = ResolutionManager::GetCurrent())
        council->RecheckNation(this);
}

const GameList<Nation*>& Nation::GetBlocMemberList() const
{
    // The result is a reference to the bloc's own list or to ownGroup; it follows later changes of
    // membership and should not be kept beyond them.
    return bloc != nullptr ? bloc->GetMembers() : ownGroup;
}

Nation* Nation::GetBlocLeader() const
{
    // A nation outside a bloc has no leader, not even itself, although GetBlocMemberList does list
    // it.
    return bloc != nullptr ? bloc->GetLeader() : nullptr;
}

bool Nation::IsBlocLeader() const
{
    return bloc != nullptr && bloc->IsLedBy(this);
}

bool Nation::HasLinkedNation(const Nation* other) const
{
    // Null is ruled out first, so an emptied slot in the list would not count as a link.
    return other != nullptr && std::find(linkedNations.begin(), linkedNations.end(), other) != linkedNations.end();
}

void Nation::CreateDefaultController()
{
    GameSession* session = GameSession::GetCurrent();
    // Before play starts the builder's start makes every nation's controller at once.
    if (session == nullptr || session->GetGameState() != GameSession::kStatePlaying || isPlayer ||
        VantoEngine::IsAlive(controller))
        return;
    // A controller is made only when the builder is set to use its default template, has one, and
    // the nation has a definition to take the key from. Otherwise the nation quietly stays without
    // one.
    NationControllerBuilder* builder = session->GetControllerBuilder();
    if (!VantoEngine::IsAlive(builder) || !builder->GetUseDefaultTemplate())
        return;
    const ControllerTemplate* defaults = builder->GetDefaultTemplate();
    if (defaults == nullptr || definition == nullptr)
        return;
    builder->CreateController(definition->key, defaults->firstFactories, defaults->secondFactories, true, this);
}

float Nation::GetRelationTo(const Nation* other) const
{
    GameSession* session = GameSession::GetCurrent();
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    // The const_cast is there for IsAlive, which takes a pointer to non-const; nothing is changed
    // through it. Without relations the answer is 0, the same as a neutral pair would give.
    return VantoEngine::IsAlive(const_cast<NationRelations*>(relations)) ? relations->GetRelation(this, other) : 0.0f;
}

bool Nation::IsDayReached() const
{
    // The day itself counts: with blocReadyDay at 40 this is false on day 39 and true from day 40
    // on.
    return Checked::Ref(TimeGroup::GetClock(), "the game clock").GetDay() >= blocReadyDay;
}

bool Nation::IsDayOfMonthReached() const
{
    // Unlike IsDayReached this turns false again with each new month: a threshold of 10 holds from
    // the 10th to the month's end, then not before the next 10th.
    return Checked::Ref(TimeGroup::GetClock(), "the game clock").GetDayOfMonth() >= dayOfMonthThreshold;
}

void Nation::SetRebelNation(Nation* nation)
{
    // The index changes only for a living nation. Setting null therefore keeps the last index,
    // from which ResolveRebelNation can find the nation again; ReleaseRebelNation is the call that
    // forgets both.
    rebelNation = nation;
    if (IsAlive(nation))
        rebelNationIndex = nation->index;
}

void Nation::SetParentNation(Nation* nation)
{
    // As with the rebel nation, null or a destroyed nation clears or replaces the pointer but
    // leaves the remembered index.
    parentNation = nation;
    if (IsAlive(nation))
        parentNationIndex = nation->index;
}

void Nation::ReleaseRebelNation()
{
    if (rebelNation == nullptr)
        return;
    // The link is cut before anything else is told, so code reached from the calls below no longer
    // finds this rebel on the nation.
    Nation* rebel = rebelNation;
    rebelNation = nullptr;
    rebelNationIndex = -1;
    if (GameSession* session = GameSession::GetCurrent(); session != nullptr && Nation::IsAlive(rebel))
        if (NationObjectManager* objects = session->GetNationObjectManager(); VantoEngine::IsAlive(objects))
            objects->Despawn(rebel->activeNationObject);
    // The registry is told even when the rebel is no longer alive, so that no entry for it is left
    // behind; only the despawn needs a living one.
    if (worldRegistry != nullptr)
        worldRegistry->RemoveRebelNation(rebel);
}

void Nation::SetOriginNation(Nation* nation)
{
    // The index outlasts the pointer here too; the state hash reads the index, not the pointer.
    originNation = nation;
    if (IsAlive(nation))
        originNationIndex = nation->index;
}

void Nation::SetFormerOwner(Nation* nation)
{
    // Same rule as for the origin: clearing the pointer does not clear formerOwnerIndex.
    formerOwner = nation;
    if (IsAlive(nation))
        formerOwnerIndex = nation->index;
}

// ---- Other nations ----

bool Nation::IsNeighbour(const Nation* other) const
{
    return std::find(neighbours.begin(), neighbours.end(), other) != neighbours.end();
}

const GameList<Province*>& Nation::GetEntriesToward(Nation* other) const
{
    const GameList<Province*>* border = borderProvinces.Find(other);
    // Nations without a common border share one empty list, so callers can loop over the result
    // without a check.
    return border != nullptr ? *border : noBorderProvinces;
}

float Nation::GetDistanceTo(const Nation* other) const
{
    const Nation& target = Checked::Ref(other, "the other nation");
    if (&target == this)
        return 0.0f;
    // The distances are those of the last ComputeDistances. A nation missing from them gives 0
    // just as the nation itself does, so 0 alone does not prove that two capitals are close.
    const float* distance = distances.Find(target.index);
    return distance != nullptr ? *distance : 0.0f;
}

// ---- Provinces ----

Province* Nation::FindProvince(const scriptrt::String* key) const
{
    for (Province* province : provinces)
    {
        // Slots can be null after the tear-down, and a province without an info has no key to
        // compare; both are passed over.
        if (province != nullptr && province->GetInfo() != nullptr &&
            scriptrt::StringEquals(province->GetInfo()->key, key))
            return province;
    }
    return nullptr;
}

ProvinceView* Nation::FindProvinceView(const scriptrt::String* key) const
{
    for (ProvinceView* view : provinceViews)
    {
        if (view != nullptr && scriptrt::StringEquals(view->GetKey(), key))
            return view;
    }
    return nullptr;
}

Province* Nation::AddProvince(Province* province)
{
    Province& added = Checked::Ref(province, "the added province");
    // The result tells what happened: null means the province was added, otherwise the one already
    // holding its key is returned and the list is unchanged. A province without an info has no key
    // and is added unchecked. The owner is left for the caller to set.
    if (added.GetInfo() != nullptr)
    {
        if (Province* present = FindProvince(added.GetInfo()->key))
            return present;
    }
    provinces.push_back(province);
    return nullptr;
}

bool Nation::CanCedeProvince(const scriptrt::String* key) const
{
    const Province* province = FindProvince(key);
    if (province == nullptr)
        return false;
    // The capital's province can go only as the last one: with three provinces it is refused, with
    // it alone it is allowed.
    if (province->GetView() != capitalView)
        return true;
    return provinces.size() == 1;
}

bool Nation::HasCivilisationOf(const Province* province) const
{
    // False also covers a missing definition or info, so GetForeignProvinces counts such provinces
    // as foreign.
    const ProvinceInfo* info = Checked::Ref(province, "the province").GetInfo();
    if (definition == nullptr || info == nullptr)
        return false;
    for (const NamedDefinition* trait : definition->GetSharedTraitList())
    {
        if (trait != nullptr && scriptrt::StringEquals(trait->key, info->cultureKey))
            return true;
    }
    return false;
}

GameList<Province*> Nation::GetForeignProvinces() const
{
    GameList<Province*> foreign;
    for (Province* province : provinces)
    {
        if (province != nullptr && !HasCivilisationOf(province))
            foreign.push_back(province);
    }
    return foreign;
}

Civilisation* Nation::GetPrimaryCivilisation() const
{
    // The order of the shared traits matters: the first one decides the primary civilisation, and
    // a null first entry gives none rather than trying the next.
    if (definition == nullptr || definition->GetSharedTraitList().empty())
        return nullptr;
    const NamedDefinition* first = definition->GetSharedTraitList().front();
    return first != nullptr ? first->GetCivilisation() : nullptr;
}

NamedDefinition* Nation::GetRandomTraitEntry() const
{
    if (definition == nullptr || definition->GetSharedTraitList().empty())
        return nullptr;
    const GameList<NamedDefinition*>& traits = definition->GetSharedTraitList();
    // Relies on Range leaving out its upper bound: with three traits the index is 0, 1 or 2. The
    // empty list is ruled out above, since it would have no valid index.
    return traits[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(traits.size())))];
}

ProvinceAttributeB* Nation::GetDominantProvinceGroup() const
{
    return MostCommonAmong(provinces, [](const ProvinceInfo& info) { return info.GetMajorityGroup(); });
}

NamedDefinition* Nation::GetDominantCulture() const
{
    return MostCommonAmong(provinces, [](const ProvinceInfo& info) { return info.GetCulture(); });
}

int32_t Nation::GetStrength() const
{
    // Each member of a bloc answers with the strength of the whole bloc, so adding this up over
    // the members would count it several times.
    return bloc != nullptr ? bloc->GetStrength() : MainStateModule::StrengthOf(*this);
}

bool Nation::NotifyProvinceChanged(Province* province)
{
    // The result says whether the event was raised. A province that has changed hands in the
    // meantime is no longer this nation's to report.
    if (province == nullptr || province->GetOwner() != this || !ProvinceChanged.HasListeners())
        return false;
    ProvinceChanged.Raise(province);
    return true;
}

int32_t Nation::GetProvinceFigureTotal() const
{
    // Summed in 64 bits, so that many large weights do not overflow before the factor is applied.
    int64_t sum = 0;
    for (const Province* province : provinces)
    {
        if (province != nullptr && province->GetInfo() != nullptr)
            sum += province->GetInfo()->GetWeight();
    }
    const float factor = Checked::Ref(worldRegistry, "the world registry").GetProgressFactor();
    // Rounded up once, on the total and not per province: a sum of 101 with a factor of 0.5 gives
    // 50.5 and so 51.
    return SaturatingTruncToInt32(std::ceil(static_cast<double>(sum) * static_cast<double>(factor)));
}

void Nation::RefreshProvinces()
{
    // Walking by index from the end keeps the loop valid even if recomputing a province takes it
    // off the list: the lower positions do not move.
    for (size_t i = provinces.size(); i-- > 0;)
    {
        if (provinces[i] != nullptr)
            provinces[i]->RecomputePenalties();
    }
}

void Nation::ClaimProvince(Province* province)
{
    if (province == nullptr || province->GetInfo() == nullptr)
        return;
    // The claim is written to the definition, not to the nation, so it is seen by everything that
    // reads this definition. A province the definition already contains gets no second entry.
    NationDefinition& own = Checked::Ref(definition, "the nation's definition");
    if (own.Contains(province->GetInfo()->key))
        return;
    // The list is made only when the first claim needs it; readers have to expect null for a
    // nation without claims.
    if (own.claimKeys == nullptr)
        own.claimKeys = NationDefinition::KeyList::New();
    own.claimKeys->Add(ProvinceKeyEntry::New(province->GetInfo()->key));
}

// ---- Counters ----

NationCounter* Nation::SetCounter(scriptrt::String* key, int32_t value)
{
    for (NationCounter* counter : counters)
    {
        if (counter != nullptr && scriptrt::StringEquals(counter->key, key))
        {
            counter->value = value;
            return counter;
        }
    }
    // The first use of a key creates its counter. The counter keeps the string object it was
    // given, not a copy of the text.
    auto* counter = static_cast<NationCounter*>(scriptrt::ObjectNew(NationCounter::StaticClass()));
    counter->key = key;
    counter->value = value;
    counters.push_back(counter);
    return counter;
}

NationCounter* Nation::AddToCounter(scriptrt::String* key, int32_t amount)
{
    for (NationCounter* counter : counters)
    {
        if (counter != nullptr && scriptrt::StringEquals(counter->key, key))
        {
            // Held at the int32 limits, so a counter driven past them stays there instead of
            // changing sign.
            counter->value = NationSaturatingAdd(counter->value, amount);
            return counter;
        }
    }
    // A missing counter counts as 0, so adding 5 to an unknown key makes a counter of 5.
    return SetCounter(key, amount);
}

int32_t Nation::RoundHalfUp(float x)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. The sum is taken in double
    // because in float 0.49999997 + 0.5 would round to 1 and give 1 instead of 0.
    return SaturatingTruncToInt32(std::floor(static_cast<double>(x) + 0.5));
}

// ---- Set-up and derived data ----

void Nation::FinishSetUp(bool rebuildProvinces)
{
    if (!IsAlive(this))
        return;
    Checked::Ref(TimeGroup::GetClock(), "the game clock").AddToTimeGroup(this, TimeGroupId);
    // Without the rebuild the province lists are used as they stand, so they must already be
    // filled by whoever calls with false.
    if (rebuildProvinces)
        RebuildProvincesFromMap();
    RecomputeTier();
    tierRecord = GetIndexedRecord();
    if (module3 != nullptr)
        module3->Refresh();
    // Setting the level to itself is done for the clamping: a level outside the present bounds is
    // pulled back in.
    if (PolicyRateModule* policy = stateSet != nullptr ? PolicyRateModule::Of(stateSet->GetPolicyRate()) : nullptr)
        policy->SetLevelClamped(policy->GetLevel());
    if (ArmyModule* army = ArmyModule::Of(module24))
        army->SetUp();
    // Set before the coroutine starts, as SettlePendingSetUp does nothing without it.
    setUpPending = true;
    StartCoroutine(SettleAfterSetUp());
}

void Nation::SettlePendingSetUp()
{
    // The flag lets the work happen once per set-up: whether the coroutine or a direct call comes
    // first, the second finds it cleared. The nation may also have been destroyed during the wait.
    if (!IsAlive(this) || !setUpPending)
        return;
    setUpPending = false;
    RefreshComponents();
    // keepCapitalLinks spares the links for one settling only. It is cleared afterwards, so the
    // next set-up computes them again.
    if (!keepCapitalLinks)
        UpdateCapitalConnectivity();
    keepCapitalLinks = false;
}

scriptrt::Enumerator Nation::SettleAfterSetUp()
{
    // The loop yields before it first counts, so at least one frame passes even when the wait is
    // very short.
    FrameCountedWait wait(SetUpSettleSeconds);
    do
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    while (wait.CountFrame());
    SettlePendingSetUp();
}

void Nation::RebuildProvincesFromMap()
{
    WorldRegistry& registry = Checked::Ref(worldRegistry, "the world registry");
    WorldIndex& world = Checked::Ref(registry.GetWorldIndex(), "the world index");
    const MapModeController& map = Checked::Ref(world.GetMapModeController(), "the map mode controller");
    const NationDefinition& own = Checked::Ref(definition, "the nation's definition");
    scriptrt::String* capitalKey = own.GetCapitalKey();
    // The views whose key the registered definition of this key lists first, in the map's order: found
    // through the home provinces and put in registration order, not by a walk over every view.
    provinceViews.clear();
    const NationDefinition* registered = registry.FindDefinition(own.key);
    // The registered definition of the same key has precedence, since the nation may hold a
    // separate definition object; its own is used when none is registered.
    const NationDefinition::KeyList* homes = (registered != nullptr ? registered : &own)->homeProvinceKeys;
    for (int32_t i = 0; homes != nullptr && i < homes->Count(); ++i)
    {
        const ProvinceKeyEntry* entry = (*const_cast<NationDefinition::KeyList*>(homes))[i];
        ProvinceView* view = entry != nullptr && entry->key != nullptr ? map.FindViewByKey(entry->key) : nullptr;
        if (view == nullptr)
            continue;
        // A province named as home by several definitions belongs to the one the registry answers
        // with, so two nations do not both take it. Keys are compared because the definitions can
        // be different objects.
        const NationDefinition* listing = registry.FindDefinitionListing(view->GetKey());
        if (listing == nullptr || !scriptrt::StringEquals(listing->key, own.key))
            continue;
        if (std::find(provinceViews.begin(), provinceViews.end(), view) == provinceViews.end())
            provinceViews.push_back(view);
    }
    // The state hash reads provinces in list order, so the order has to come from the map's
    // registration and not from how the home keys happen to be listed.
    std::stable_sort(provinceViews.begin(), provinceViews.end(),
                     [](const ProvinceView* a, const ProvinceView* b) { return a->registration < b->registration; });
    // If no view has the capital's key, capitalView keeps whatever it held before.
    for (ProvinceView* view : provinceViews)
    {
        if (scriptrt::StringEquals(view->GetKey(), capitalKey))
            capitalView = view;
    }
    provinces.clear();
    const GameClock* clock = TimeGroup::GetClock();
    // Without a running clock the provinces are set up as for month 1.
    const int32_t month = VantoEngine::IsAlive(const_cast<GameClock*>(clock)) ? clock->GetMonth() : 1;
    int32_t economic = 0;
    int32_t second = 0;
    int32_t third = 0;
    for (ProvinceView* view : provinceViews)
    {
        ProvinceInfo* info = world.FindByKey(view->GetKey());
        if (info == nullptr)
        {
            // The view stays in provinceViews although no province is made for it; the log names
            // its key.
            GameLog::Warning(Keys::kNationViewWithoutDefinition + scriptrt::StringToUTF8(view->GetKey()));
            continue;
        }
        // Two views can lead to the same info key; the first one gets the province.
        if (FindProvince(info->key) != nullptr)
            continue;
        Province* province = Province::New();
        // The info's link and the owner are in place before SetUp runs, the view only after it.
        // Keep this order when adding a step that reads any of them.
        info->province = province;
        province->SetOwner(this);
        province->SetUp(*info, world, month);
        AddProvince(province);
        province->SetView(view);
        view->SetProvince(province);
        if (scriptrt::StringEquals(info->key, capitalKey))
            capitalView = view;
        // Added up while the provinces are made, which spares a second walk through the list.
        AddProvinceFigures(*province, economic, second, third);
    }
    // The totals and the ratio come first because the tier is derived from the ratio; the other
    // way round it would follow the previous one.
    StoreTotals(economic, second, third);
    StoreEconomicRatio(economic, second);
    RecalculateEconomicTier();
}

void Nation::AddProvinceFigures(const Province& province, int32_t& economic, int32_t& second, int32_t& third) const
{
    // Each province is cut to a whole number before it is added: two provinces of 2.9 give 4, not
    // 5. The running totals stop at the int32 limits.
    economic = NationSaturatingAdd(economic, SaturatingTruncToInt32(province.GetEconomicValue()));
    second = NationSaturatingAdd(second, SaturatingTruncToInt32(province.GetSecondValue()));
    third = NationSaturatingAdd(third, province.GetLevel());
}

void Nation::StoreTotals(int32_t economic, int32_t second, int32_t third)
{
    // The three totals live in different places: the first and third in modules of the state set,
    // the second in module3. Without a state set those two are dropped while the second is still
    // stored.
    NationSetIntValue(stateSet != nullptr ? stateSet->GetEconomyModule() : nullptr, economic);
    NationSetIntValue(module3, second);
    NationSetIntValue(stateSet != nullptr ? stateSet->GetBudget() : nullptr, third);
}

void Nation::StoreEconomicRatio(int32_t economicTotal, int32_t secondTotal)
{
    // A nation without a second total has no ratio (the division would store infinity or NaN).
    economicRatio = secondTotal == 0 ? 0.0f : static_cast<float>(economicTotal) / static_cast<float>(secondTotal);
    // The economy module gets the same ratio the nation keeps, so both have to change together:
    // totals of 300 and 120 give 2.5 in each.
    if (EconomyModule* economy = stateSet != nullptr ? EconomyModule::Of(stateSet->GetEconomyModule()) : nullptr)
        economy->SetOutputRatio(economicRatio);
}

void Nation::RecalculateEconomicTier()
{
    // The economic tier follows the ratio (and sets the capability base).
    if (EconomicTierModule* tier = stateSet != nullptr ? EconomicTierModule::Of(stateSet->GetEconomicTier()) : nullptr)
        tier->RecalculateTier();
}

void Nation::RecomputeTotals()
{
    int32_t economic = 0;
    int32_t second = 0;
    int32_t third = 0;
    // A nation without provinces keeps the totals stored last instead of dropping to 0, and its
    // ratio is taken from those.
    if (!provinces.empty())
    {
        for (const Province* province : provinces)
        {
            if (province != nullptr)
                AddProvinceFigures(*province, economic, second, third);
        }
        StoreTotals(economic, second, third);
    }
    else
    {
        economic = NationIntValue(stateSet != nullptr ? stateSet->GetEconomyModule() : nullptr);
        second = NationIntValue(module3);
    }
    StoreEconomicRatio(economic, second);
    // Items whose effects scale with the totals follow them.
    if (NationItemModule* items = NationItemModule::Of(itemModule))
        items->ReapplyScaledEffects();
    // The budget recomputes itself each day; recomputed here, a loaded game would not save what it read
    // (its item sums follow the orders the day stepped after the budget).
    RecalculateEconomicTier();
    // Refreshed after the totals, the ratio and the tier, so that the modules work from the new
    // figures.
    if (moduleHost != nullptr)
        moduleHost->RefreshModules();
    if (module15 != nullptr)
        module15->Refresh();
    if (definition != nullptr)
    {
        definition->RefreshClaimFlags();
        definition->RefreshHoldersFlags();
    }
}

void Nation::ComputeDistances()
{
    // One counter for all nations, so a version number is not given twice, not even to different
    // nations. It moves on at every call, also when there is no capital and the distances stay
    // empty.
    static uint64_t s_DistancesVersions = 0;
    distancesVersion = ++s_DistancesVersions;
    distances.Clear();
    if (capitalView == nullptr)
        return;
    const VantoEngine::Vector3 from = capitalView->GetAnchorPosition();
    const MapExtent* extent = MapExtent::GetInstance();
    const bool wraps = VantoEngine::IsAlive(const_cast<MapExtent*>(extent));
    for (const Nation* other : Checked::Ref(worldRegistry, "the world registry").GetNations())
    {
        // A nation without a capital view has no place to measure to and gets no entry. If two
        // nations share an index, the first one listed is kept.
        if (!IsAlive(other) || other->capitalView == nullptr || distances.Contains(other->index))
            continue;
        // The straight distance uses x and z and leaves out the height: from (0, 0) to (3, 4) it
        // is 5.
        const VantoEngine::Vector3 to = other->capitalView->GetAnchorPosition();
        // Without the map's edges in the scene there is no wrap: the straight distance.
        const float distance = wraps ? extent->GetWrappedDistance(from, to)
                                     : std::sqrt((from.x - to.x) * (from.x - to.x) + (from.z - to.z) * (from.z - to.z));
        distances.Set(other->index, distance);
    }
}

void Nation::RefreshGeography()
{
    if (stateSet != nullptr && stateSet->GetKind10Module() != nullptr)
        stateSet->GetKind10Module()->Refresh();
    if (ProvinceAggregateModule* aggregate = ProvinceAggregateModule::Of(module20))
        aggregate->ComputeProvinceStats();
    // Recomputed without asking whether a capital moved, so each refresh also gives the distances
    // a new version.
    ComputeDistances();
    if (definition != nullptr)
        definition->RebindClaims();
}

void Nation::RebuildNeighbours()
{
    // The order of the result follows provinceViews and, within a view, its neighbours from last
    // to first. The state hash reads the neighbours in this order, so a different walk changes the
    // hash.
    neighbours.clear();
    borderProvinces.Clear();
    for (ProvinceView* view : provinceViews)
    {
        if (view == nullptr)
            continue;
        scriptrt::List<ProvinceView*>* adjacent = view->GetNeighbours();
        // Walked backwards because null entries are removed on the way: taking out position i does
        // not move the ones still to come. A view without a list starts at -1 and is skipped.
        for (int32_t i = adjacent != nullptr ? adjacent->Count() - 1 : -1; i >= 0; --i)
        {
            ProvinceView* entry = (*adjacent)[i];
            if (entry == nullptr)
            {
                GameLog::Info(Keys::kNationNullNeighbour + scriptrt::StringToUTF8(view->GetKey()));
                // Taken out of the view's neighbour list itself and not just skipped, so the next
                // walk does not meet and log it again.
                RemoveListItemAt(*adjacent, i);
                continue;
            }
            Province* province = entry->GetProvince();
            Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
            // Land without a living owner and the nation's own provinces make no border.
            if (!IsAlive(owner) || owner == this)
                continue;
            GameList<Province*>* border = borderProvinces.Find(owner);
            if (border == nullptr)
            {
                // Looked up again after the insertion, because the border has to be filled in the
                // map's own list and not in the temporary one passed to Set.
                borderProvinces.Set(owner, GameList<Province*>());
                border = borderProvinces.Find(owner);
            }
            // One foreign province can touch several of this nation's, but it is listed once per
            // border.
            if (std::find(border->begin(), border->end(), province) == border->end())
                border->push_back(province);
            if (!IsNeighbour(owner))
                neighbours.push_back(owner);
        }
    }
}

void Nation::UpdateCapitalConnectivity()
{
    // Links spread outward from the capital, and a view sees what was set earlier in the same
    // pass. In a chain listed A, B, C with only C beside the capital and no links set yet, the
    // first pass links C, the second B, the third A. Listed the other way round, one pass is
    // enough.
    for (int32_t pass = 0; pass < ConnectivityPasses; ++pass)
    {
        for (ProvinceView* view : provinceViews)
        {
            if (view != nullptr)
                view->SetLinkedToCapital(view == capitalView || IsConnectedViaNeighbour(view));
        }
    }
}

bool Nation::IsConnectedViaNeighbour(ProvinceView* view) const
{
    scriptrt::List<ProvinceView*>* adjacent = Checked::Ref(view, "the province view").GetNeighbours();
    for (int32_t i = 0; adjacent != nullptr && i < adjacent->Count(); ++i)
    {
        const ProvinceView* entry = (*adjacent)[i];
        // Only this nation's own provinces carry the link onward; a way through foreign or empty
        // land does not count.
        if (entry == nullptr || entry->GetProvince() == nullptr || entry->GetProvince()->GetOwner() != this)
            continue;
        // The capital is compared directly, so its neighbours are linked even before its own flag
        // has been set.
        if (entry == capitalView || entry->IsLinkedToCapital())
            return true;
    }
    return false;
}

void Nation::RebuildProvinceViews()
{
    WorldIndex& world =
        Checked::Ref(Checked::Ref(worldRegistry, "the world registry").GetWorldIndex(), "the world index");
    const MapModeController& map = Checked::Ref(world.GetMapModeController(), "the map mode controller");
    for (Province* province : provinces)
    {
        // Provinces that already have a view are left alone, so a repeated call adds nothing for
        // them.
        if (province == nullptr || province->GetView() != nullptr || province->GetInfo() == nullptr)
            continue;
        ProvinceView* view = map.FindViewByKey(province->GetInfo()->key);
        if (view == nullptr)
            continue;
        // Appended in the order of the provinces, without the sorting by registration that
        // RebuildProvincesFromMap does.
        provinceViews.push_back(view);
        province->SetView(view);
        view->SetProvince(province);
    }
}

void Nation::ResolveRebelNation()
{
    // A negative index means there is no rebel nation. A failed lookup leaves the pointer and the
    // index as they were, so the call can be repeated later.
    if (rebelNationIndex < 0 || worldRegistry == nullptr)
        return;
    if (Nation* found = worldRegistry->FindRebelNationByIndex(rebelNationIndex))
        rebelNation = found;
}

void Nation::ApplyDefinitionDefaults()
{
    if (moduleHost != nullptr)
        moduleHost->ResetCapacityOffset();
    tierPeriodEndMonth = Checked::Ref(definition, "the nation's definition").nationPeriod;
}

void Nation::CopyFrom(Nation& source)
{
    // Module16 is copied as it stands, while the three components are copied within the component
    // bounds, so a raw value beyond them is not handed on.
    NationSetIntValue(module16, NationIntValue(source.module16));
    NationSetIntValue(module14, NationComponentValue(source.module14));
    NationSetIntValue(module13, NationComponentValue(source.module13));
    NationSetIntValue(module15, NationComponentValue(source.module15));
    NationStateSet& own = Checked::Ref(stateSet, "the nation's state set");
    NationStateSet& from = Checked::Ref(source.stateSet, "the source's state set");
    // 3. The source's definition's policy level, within this nation's bounds.
    if (PolicyRateModule* policy = PolicyRateModule::Of(own.GetPolicyRate()); policy != nullptr && source.definition)
        policy->SetLevel(source.definition->slot8Rate);
    const int32_t count = static_cast<int32_t>(source.provinces.size());
    // Integer division truncates toward zero; a source without provinces hands over nothing.
    NationSetIntValue(own.GetTreasury(), count == 0 ? 0 : NationIntValue(from.GetTreasury()) / count);
    NationSetIntValue(module2, count == 0 ? 0 : NationIntValue(source.module2) / count);
    // Debt is not inherited; the new nation starts without any.
    NationSetIntValue(own.GetDebt(), 0);
    own.SetLevelForced(from.GetLevel());
    // 7.
    GrantStartingItems();
    SpawnNationObject();
    CreateDefaultController();
}

void Nation::ApplyTemplate(const NationSetupRecord* setup)
{
    // Without a record nothing at all happens: no starting items, no nation object and no
    // controller either.
    if (setup == nullptr)
        return;
    NationSetIntValue(module13, setup->module13Value);
    NationSetIntValue(module14, setup->module14Value);
    NationSetIntValue(module15, setup->module15Value);
    // The period goes to the definition; the nation's own tierPeriodEndMonth takes it over only
    // through ApplyDefinitionDefaults.
    if (definition != nullptr)
        definition->nationPeriod = setup->period;
    NationStateSet& own = Checked::Ref(stateSet, "the nation's state set");
    own.SetLevelForced(setup->level);
    NationSetIntValue(own.GetTreasury(), setup->treasury);
    NationSetIntValue(module2, setup->primary);
    NationSetIntValue(own.GetDebt(), setup->debt);
    if (PolicyRateModule* policy = PolicyRateModule::Of(own.GetPolicyRate()))
        policy->SetLevel(setup->policyRate);
    if (NationRateModule* rate = NationRateModule::Of(own.GetKind10Module()))
    {
        // Both rates of the module start at the same value.
        rate->SetValue(setup->nationRate);
        rate->rate2 = setup->nationRate;
    }
    if (definition != nullptr)
    {
        // A new list, so that later changes to the nation's starting items do not reach the
        // record. A record without items leaves it empty, which drops what the definition had. It
        // has to be filled before GrantStartingItems reads it.
        definition->startingItemKeys = scriptrt::List<scriptrt::String*>::New();
        for (int32_t i = 0; setup->itemKeys != nullptr && i < setup->itemKeys->Count(); ++i)
            definition->startingItemKeys->Add((*setup->itemKeys)[i]);
    }
    GrantStartingItems();
    SpawnNationObject();
    CreateDefaultController();
}

bool Nation::SharesProvinceCulture(const Province* province) const
{
    // Null provinces are accepted here and give false, as do a missing definition or info.
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    return definition != nullptr && info != nullptr && definition->HasTraitKey(info->cultureKey);
}

void Nation::SpawnNationObject()
{
    GameSession* session = GameSession::GetCurrent();
    NationObjectManager* manager = session != nullptr ? session->GetNationObjectManager() : nullptr;
    // A manager that is switched off counts as none: the nation then simply has no object on the
    // map.
    if (!VantoEngine::IsAlive(manager) || !manager->enabled)
        return;
    const NationObjectEntry& entry =
        Checked::Ref(manager->GetCurrentEntry(), "the nation-object manager's current entry");
    // Without a definition the object's own name is used.
    scriptrt::String* name = definition != nullptr ? definition->displayName : get_name();
    manager->Spawn(name, entry.firstKeys, entry.secondKeys, true, this);
}

void Nation::CollectNationObjects()
{
    nationObjects.clear();
    // Only the player's nation collects its objects. For the others the list stays empty and the
    // active object is not touched.
    if (!isPlayer)
        return;
    scriptrt::TypedArray<NationObject*>* found = get_gameObject()->GetComponentsInChildren<NationObject>(true);
    for (size_t i = 0; found != nullptr && i < found->Length(); ++i)
        nationObjects.push_back((*found)[i]);
    // The saved position is used once and then forgotten. One beyond the end, such as 2 with two
    // objects, activates nothing.
    if (savedObjectIndex >= 0 && static_cast<size_t>(savedObjectIndex) < nationObjects.size())
    {
        SetActiveNationObject(nationObjects[static_cast<size_t>(savedObjectIndex)]);
        savedObjectIndex = -1;
    }
    else
        SetActiveNationObject(nullptr);
}

void Nation::SetActiveNationObject(NationObject* object)
{
    if (GameSession::GetCurrent() == nullptr)
        return;
    // The previous object is switched off before the new one is stored, so two are not active at
    // once. Passing null ends with none active.
    if (VantoEngine::IsAlive(activeNationObject))
        activeNationObject->Deactivate();
    activeNationObject = object;
    if (!VantoEngine::IsAlive(object))
        return;
    // Switched off first and bound next, so that Activate runs with this nation already in place.
    object->Deactivate();
    object->BindNation(this);
    object->Activate();
}

void Nation::GrantStartingItems()
{
    NationItemModule* items = NationItemModule::Of(itemModule);
    scriptrt::List<scriptrt::String*>* keys = definition != nullptr ? definition->startingItemKeys : nullptr;
    if (items == nullptr || keys == nullptr)
        return;
    for (int32_t i = 0; i < keys->Count(); ++i)
    {
        scriptrt::String* key = (*keys)[i];
        bool repeatedLater = false;
        // A key listed twice is granted once, at its last position: A, B, A gives B and then A.
        for (int32_t later = i + 1; later < keys->Count() && !repeatedLater; ++later)
            repeatedLater = scriptrt::StringEquals((*keys)[later], key);
        if (!repeatedLater)
            items->AddEntry(key, false);
    }
}

// ---- State hash ----

void Nation::AddToStateHash(StateHash& hash) const
{
    // What is added, and in which order, decides the hash, so two runs agree only if both follow
    // this sequence exactly. Each optional part is preceded by a flag for whether it exists, which
    // keeps a missing part distinct from one with other contents.
    hash.AddInt(index);
    hash.AddBool(definition != nullptr);
    if (definition != nullptr)
        definition->AddToStateHash(hash);
    for (bool flag :
         {isPlayer, isRebel, isSpawned, isRemoved, gameOver, tierLocked, tierPeriodStarted, periodEventFired,
          hasUnheldClaims, hasClaimsHeldByOthers, createdByOrigin, setupFlag, secondSetupFlag})
        hash.AddBool(flag);
    // The rising's index as a save takes it: none once the rising is gone.
    const int32_t risingIndex = IsAlive(rebelNation) ? rebelNation->GetIndex() : -1;
    for (int32_t value : {tierIndex, blocReadyDay, dayOfMonthThreshold, tierPeriodEndMonth, rebellionCooldown,
                          risingIndex, rankingPosition, originNationIndex, formerOwnerIndex})
        hash.AddInt(value);
    hash.AddFloat(storedRate);
    hash.AddFloat(economicRatio);
    hash.AddText(flagName);
    // Only a nation with a chosen option adds it: the games in which nobody chooses (every headless one)
    // keep their hashes.
    if (const int32_t option = GetActiveOptionIndex(); option >= 0)
        hash.AddInt(option);
    // No save carries the special flag: nothing in play sets it yet.
    if (hash.IncludesUnsavedState())
        hash.AddBool(specialFlag);
    // The count goes in before the keys, so the end of this list cannot be confused with what
    // follows it.
    hash.AddInt(static_cast<int64_t>(provinces.size()));
    for (const Province* province : provinces)
        hash.AddText(province != nullptr && province->GetInfo() != nullptr ? province->GetInfo()->key : nullptr);
    hash.AddText(capitalView != nullptr ? capitalView->GetKey() : nullptr);
    hash.AddInt(static_cast<int64_t>(neighbours.size()));
    // Neighbours enter by index, as pointers differ from run to run; an emptied slot counts as -1.
    for (const Nation* neighbour : neighbours)
        hash.AddInt(neighbour != nullptr ? neighbour->index : -1);
    for (const auto& [other, distance] : distances)
    {
        hash.AddInt(other);
        hash.AddFloat(distance);
    }
    // No save carries the counters either (scenario actions keep them for the session).
    if (hash.IncludesUnsavedState())
        for (const NationCounter* counter : counters)
        {
            hash.AddText(counter->key);
            hash.AddInt(counter->value);
        }
    hash.AddBool(stateSet != nullptr);
    if (stateSet != nullptr)
        stateSet->AddToStateHash(hash);
    hash.AddBool(moduleHost != nullptr);
    if (moduleHost != nullptr)
        moduleHost->AddToStateHash(hash);
    hash.AddBool(unhappinessModule != nullptr);
    if (unhappinessModule != nullptr)
        unhappinessModule->AddToStateHash(hash);
    AddModulesToStateHash(hash);
}

void Nation::AddModulesToStateHash(StateHash& hash) const
{
    // Empty slots are added too, with their kind and a false flag, so a module that disappears or
    // sits under another kind changes the hash.
    for (int32_t kind = 0; kind < kModuleKindCount; ++kind)
    {
        hash.AddInt(kind);
        hash.AddBool(modulesByKind[kind] != nullptr);
        if (modulesByKind[kind] != nullptr)
            modulesByKind[kind]->AddToStateHash(hash);
    }
}

// Declared without fields or methods; SetCounter needs the class to create counters through the
// runtime.
SCRIPTRT_CLASS(NationCounter, "Game.dll", "Game", "NationCounter", scriptrt::ManagedObject) {}

// Only the two engine messages are registered by name; the other methods of this file are reached
// from C++ alone.
SCRIPTRT_CLASS(Nation, "Game.dll", "Game", "Nation", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&Nation::Awake>("Awake");
    c.AddMethod<&Nation::OnDestroy>("OnDestroy");
}
} // namespace Game
