// Province hand-overs between nations: the giver's and the receiver's lists, totals and capitals, the
// giver's departure from play and the registry's transfer log.

#include <algorithm>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/ProvinceTransfer.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Object.h"

// Steps that wait for their classes: the war steps of a hand-over (closing the front of the giver's
// running war, finishing a bloc leader's wars and its war marker; WarManager, issue 95), the
// receiver's notifications for the province's attached entries, the conquest achievement check, the
// view's highlight and the province's derived-value and drift steps after a hand-over.

namespace Game
{
namespace
{
// Provinces match by the key of their definition, not by object, so two objects made from one
// definition count as the same. A null province or one without a definition matches nothing.
bool TransferSameKey(const Province* province, const scriptrt::String* key)
{
    return province != nullptr && province->GetInfo() != nullptr &&
           scriptrt::StringEquals(province->GetInfo()->key, key);
}

// Compares pointers and drops the first match only. An item that is not listed leaves the list as
// it is, so callers need not check first.
template <class T> void TransferRemoveFirst(GameList<T*>& list, const T* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// Null stands for no session, no relations or relations no longer alive, so the caller has one
// pointer to test.
NationRelations* TransferRelations()
{
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    return VantoEngine::IsAlive(relations) ? relations : nullptr;
}
} // namespace

// Drops every entry that carries the key, duplicates and other objects included. Views, totals and
// the capital are left to the caller, which has to bring them in line afterwards.
void Nation::RemoveProvincesWithKey(const Province* province)
{
    if (province == nullptr || province->GetInfo() == nullptr)
        return;
    const scriptrt::String* key = province->GetInfo()->key;
    // The test reads i before lowering it, so three entries give 2, 1, 0 and the unsigned index
    // never wraps inside the loop. Going backwards, an erase shifts only entries already visited.
    for (size_t i = provinces.size(); i-- > 0;)
    {
        if (TransferSameKey(provinces[i], key))
            provinces.erase(provinces.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Runs on the giver, while the province's recorded owner may be another nation or none; the two
// are handled apart. The order matters: lists shrink before totals are recomputed, the capital is
// settled before the receiver's list grows, and the giver leaves play only after both sides are
// settled. The ProvinceLost and ProvinceGained listeners run before SetOwner, so they still find
// the former owner on the province.
void Nation::TakeProvince(Nation* receiver, Province* province, bool refreshWorld, bool forceRemoval,
                          bool checkAchievement, bool logTransfer)
{
    // 1.
    if (!IsAlive(receiver) || province == nullptr)
        return;
    ProvinceView* view = &Checked::Ref(province->GetView(), "the province's view");
    // Ends here, before any list has changed, so a refused hand-over leaves both nations as they
    // were.
    if (view->GetProvince() == nullptr)
        return;
    const scriptrt::String* key = province->GetInfo() != nullptr ? province->GetInfo()->key : nullptr;
    // 2.
    RemoveProvincesWithKey(province);
    // 3.
    Nation* owner = province->GetOwner();
    if (IsAlive(owner))
    {
        // Before the owner's totals refresh its claim flags.
        if (owner->definition != nullptr && receiver->definition != nullptr)
            owner->definition->HandOverClaimsAgainst(province, *receiver->definition);
        // A key match may be a different object with its own view, so the view removed is the one
        // of the listed entry, not the one of the province handed over.
        for (size_t i = owner->provinces.size(); i-- > 0;)
        {
            Province* listed = owner->provinces[i];
            if (!TransferSameKey(listed, key))
                continue;
            owner->provinces.erase(owner->provinces.begin() + static_cast<std::ptrdiff_t>(i));
            TransferRemoveFirst(owner->provinceViews, Checked::Ref(listed, "a listed province").GetView());
        }
        // Covers what the key loop cannot: a province without a definition matches no key and goes
        // by pointer. When the owner is this nation, step 2 has already emptied the list of the
        // key, the loop finds nothing, and the view is dropped here.
        TransferRemoveFirst(owner->provinces, province);
        TransferRemoveFirst(owner->provinceViews, view);
        owner->RecomputeTotals();
        if (owner->ProvinceLost.HasListeners())
            owner->ProvinceLost.Raise(province);
    }
    // 4.
    if (receiver->ProvinceGained.HasListeners())
        receiver->ProvinceGained.Raise(province);
    // 5.
    if (AchievementManager* achievements = AchievementManager::GetInstance();
        achievements != nullptr && checkAchievement && receiver->IsPlayer())
        achievements->CheckAchievement(achievements->conquest);
    // 6. The budget its running constructions hold goes with it.
    ConstructionModule::HandOver(*province, owner, receiver);
    // Set after the constructions were handed over, and before this nation's totals are computed
    // again.
    province->SetOwner(receiver);
    // 7. A giver that keeps provinces does not keep a capital it no longer holds: a load would
    // otherwise hand that province back to it.
    RecomputeTotals();
    // Worked out before the next lines change what it reads. If the giver's capital is handed over
    // and views B and C remain, B becomes the capital and the flag is true. It is also true for a
    // receiver without provinces, whose first one becomes its capital.
    const bool capitalMoves = (capitalView == view && !provinceViews.empty()) || receiver->provinces.empty();
    if (capitalView == view && !provinceViews.empty())
        capitalView = provinceViews.front();
    // 8.
    if (receiver->provinces.empty())
        receiver->capitalView = view;
    // Runs after both capitals are settled, so one pass serves the giver and the receiver.
    if (capitalMoves && worldRegistry != nullptr)
        worldRegistry->ComputeDistances();
    // 9.
    receiver->AddProvince(province);
    // The view is looked up by key first, so a receiver that already lists it does not get it
    // twice.
    if (receiver->FindProvinceView(view->GetKey()) == nullptr)
        receiver->provinceViews.push_back(view);
    // 10.
    receiver->RecomputeTotals();
    // 12.
    const int32_t giverIndex = index;
    // An emptied giver leaves play even without forceRemoval; with it, a giver that still holds
    // provinces leaves too.
    if (provinces.empty() || forceRemoval)
    {
        GameSession* session = GameSession::GetCurrent();
        BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
        // The bloc is settled before the nation leaves the registry. A leader's departure ends the
        // whole bloc, any other member only steps out.
        if (bloc != nullptr && VantoEngine::IsAlive(blocs))
        {
            if (bloc->GetLeader() == this)
                blocs->DissolveBloc(bloc, true);
            else
                blocs->LeaveBloc(this, bloc, true);
        }
        if (worldRegistry != nullptr)
            worldRegistry->RemoveNation(this);
    }
    // 13.
    WorldRegistry* registry = worldRegistry != nullptr ? worldRegistry : receiver->worldRegistry;
    NationRelations* relations = TransferRelations();
    if (refreshWorld && registry != nullptr)
    {
        registry->RefreshBordersAndFronts();
        if (relations != nullptr)
            relations->MarkBlocContactsDirty(true);
    }
    // 14.
    if (relations != nullptr)
    {
        // The giver may have been removed above, so it is tested again; the receiver was tested at
        // the start.
        if (IsAlive(this))
            relations->RecomputeDefinitionFactorsFor(this);
        relations->RecomputeDefinitionFactorsFor(receiver);
    }
    // 16.
    if (logTransfer && registry != nullptr)
        registry->AddTransfer(ProvinceTransfer::New(giverIndex, receiver->index, const_cast<scriptrt::String*>(key)));
}

// The hand-over of the last province empties the list, so TakeProvince also takes this nation out
// of its bloc and the registry. Borders and fronts are refreshed for each province, and each one
// is logged.
void Nation::GiveAllProvincesTo(Nation* receiver)
{
    for (size_t i = provinces.size(); i-- > 0;)
    {
        // One call can remove several entries with the same key. If entries 1 and 2 of three share
        // a key, taking entry 2 leaves one entry, index 1 is skipped and index 0 is taken next.
        if (i < provinces.size())
            TakeProvince(receiver, provinces[i], true, false, false, true);
    }
}

// With toggle set, an unlisted province is added, a listed one without an owner is claimed, and a
// listed one with an owner is dropped from the lists; this mode raises no events and logs nothing.
// Without toggle the province is only ever added, with fresh starting values, totals, a log entry
// and events.
Province* Nation::ToggleProvince(ProvinceInfo* definition, bool toggle)
{
    if (definition == nullptr)
        return nullptr;
    Province* province = definition->province;
    if (province == nullptr)
        return nullptr;
    const auto found =
        std::find_if(provinces.begin(), provinces.end(),
                     [definition](const Province* listed) { return TransferSameKey(listed, definition->key); });
    ProvinceView* view = province->GetView();
    if (toggle)
    {
        if (found == provinces.end())
        {
            AddProvince(province);
            if (view != nullptr)
                provinceViews.push_back(view);
            province->SetOwner(this);
        }
        else if (province->GetOwner() == nullptr)
        {
            province->SetOwner(this);
        }
        else
        {
            provinces.erase(found);
            TransferRemoveFirst(provinceViews, view);
            // A capital no longer listed would take the province back when a load settles owners.
            if (capitalView == view)
                capitalView = provinceViews.empty() ? nullptr : provinceViews.front();
        }
        return province;
    }
    // The match is by key, so the listed object is returned, which need not be the one the
    // definition points to.
    if (found != provinces.end())
        return *found;
    province->SetOwner(this);
    if (worldRegistry != nullptr && worldRegistry->GetWorldIndex() != nullptr)
    {
        const GameClock* clock = TimeGroup::GetClock();
        // The starting values must be in place before the totals below are summed. Without a clock
        // the month counts as 1.
        province->SetUp(*definition, *worldRegistry->GetWorldIndex(), clock != nullptr ? clock->GetMonth() : 1);
    }
    AddProvince(province);
    if (view != nullptr)
        provinceViews.push_back(view);
    RecomputeTotals();
    if (worldRegistry != nullptr)
        worldRegistry->AddTransfer(ProvinceTransfer::New(index, -1, definition->key));
    if (ProvinceGained.HasListeners())
        ProvinceGained.Raise(province);
    if (worldRegistry != nullptr)
        worldRegistry->RaiseProvinceAcquired(province);
    return province;
}
} // namespace Game
