#include "Game/Rules/Map/MapModeController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
MapModeController* s_CurrentMapModeController = nullptr;

template <class T> int32_t CompareMapValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

const ProvinceInfo* MapViewInfo(const ProvinceView* view)
{
    return view != nullptr && view->GetProvince() != nullptr ? view->GetProvince()->GetInfo() : nullptr;
}

void FillMapView(ProvinceView& view, const VantoEngine::Color& colour)
{
    view.SetBaseColor(colour.r, colour.g, colour.b);
}

void StripeMapView(ProvinceView& view, const VantoEngine::Color& colour)
{
    view.SetSecondaryColor(colour.r, colour.g, colour.b);
    view.SetSecondaryShown(true);
}

const NationDefinition* MapNationDefinition(const Nation* nation)
{
    return Nation::IsAlive(const_cast<Nation*>(nation)) ? nation->GetDefinition() : nullptr;
}
} // namespace

MapModeController* MapModeController::New(WorldIndex* owner)
{
    auto* controller = static_cast<MapModeController*>(scriptrt::ObjectNew(StaticClass()));
    controller->owner = owner;
    s_CurrentMapModeController = controller;
    return controller;
}

MapModeController* MapModeController::GetCurrent()
{
    return s_CurrentMapModeController;
}

void MapModeController::SetMode(int32_t value)
{
    mode = value;
    Refresh();
}

void MapModeController::Refresh()
{
    switch (mode)
    {
    case MajorityGroup:
        PaintMajorityGroup();
        break;
    case Political:
        PaintPolitical();
        break;
    case Relations:
        PaintRelations();
        break;
    case Culture:
        PaintCulture();
        break;
    case Economy:
        PaintEconomy();
        break;
    case Weight:
        PaintWeight();
        break;
    case CessionTerms:
        PaintWarTerms(false);
        break;
    case ReleaseTerms:
        PaintWarTerms(true);
        break;
    case ProvinceSelection:
        PaintProvinceSelection();
        break;
    case Influence:
        PaintInfluence();
        break;
    default:
        break; // the other modes keep the views' last colours
    }
}

void MapModeController::RegisterView(ProvinceView* view, bool ranked)
{
    if (view == nullptr)
        return;
    view->registration = static_cast<int32_t>(views.size());
    views.push_back(view);
    if (view->GetKey() != nullptr)
        viewsByKey.TryAdd(view->GetKey(), view);
    if (owner != nullptr && (view->GetKey() == nullptr || owner->FindByKey(view->GetKey()) == nullptr))
        GameLog::Warning(Keys::kViewWithoutProvincePrefix + scriptrt::StringToUTF8(view->GetKey()) +
                         Keys::kViewWithoutProvinceSuffix);
    if (ranked)
    {
        economyRanking.push_back(view);
        weightRanking.push_back(view);
        influenceRanking.push_back(view);
    }
}

ProvinceView* MapModeController::FindViewByKey(const scriptrt::String* key) const
{
    if (key != nullptr)
    {
        ProvinceView* const* found = viewsByKey.Find(const_cast<scriptrt::String*>(key));
        return found != nullptr ? *found : nullptr;
    }
    for (ProvinceView* view : views)
    {
        if (view != nullptr && scriptrt::StringEquals(view->GetKey(), key))
            return view;
    }
    return nullptr;
}

float MapModeController::GetViewDistance(const scriptrt::String* firstKey, const scriptrt::String* secondKey) const
{
    const ProvinceView* first = FindViewByKey(firstKey);
    const ProvinceView* second = FindViewByKey(secondKey);
    if (first == nullptr || second == nullptr)
        return 0.0f;
    return VantoEngine::Vector3::Distance(first->GetAnchorPosition(), second->GetAnchorPosition());
}

int32_t MapModeController::CompareByEconomy(const ProvinceView* a, const ProvinceView* b)
{
    if (a == nullptr || b == nullptr || a->GetProvince() == nullptr || b->GetProvince() == nullptr)
        return 0;
    return CompareMapValues(a->GetProvince()->GetEconomy(), b->GetProvince()->GetEconomy());
}

int32_t MapModeController::CompareByWeight(const ProvinceView* a, const ProvinceView* b)
{
    const ProvinceInfo* first = MapViewInfo(a);
    const ProvinceInfo* second = MapViewInfo(b);
    if (first == nullptr || second == nullptr)
        return 0;
    return CompareMapValues(first->GetWeight(), second->GetWeight());
}

int32_t MapModeController::ComputeInfluence(const Nation* player, const Nation* owner)
{
    if (!Nation::IsAlive(const_cast<Nation*>(player)) || !Nation::IsAlive(const_cast<Nation*>(owner)))
        return 0;
    // The owner's leadership's share kept for the player's leadership over its share total, times the
    // bloc scoring's influence factor and the owner's economic value: the leadership keeps no shares
    // yet, so the share and the influence are 0.
    return 0;
}

int32_t MapModeController::CompareByInfluence(const ProvinceView* a, const ProvinceView* b) const
{
    if (a == nullptr || b == nullptr || a->GetProvince() == nullptr || b->GetProvince() == nullptr)
        return 0;
    Province* first = a->GetProvince();
    Province* second = b->GetProvince();
    first->SetInfluence(ComputeInfluence(GetPlayerNation(), first->GetOwner()));
    second->SetInfluence(ComputeInfluence(GetPlayerNation(), second->GetOwner()));
    return CompareMapValues(first->GetInfluence(), second->GetInfluence());
}

template <class Compare> void MapModeController::SortRanking(GameList<ProvinceView*>& ranking, Compare compare)
{
    // A strict weak order: views without a province last, then by value, then in registration order.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [compare](const ProvinceView* a, const ProvinceView* b)
                     {
                         const bool aDead = MapViewInfo(a) == nullptr;
                         const bool bDead = MapViewInfo(b) == nullptr;
                         if (aDead != bDead)
                             return bDead;
                         if (!aDead)
                         {
                             if (const int32_t order = compare(a, b); order != 0)
                                 return order < 0;
                         }
                         const int32_t aAt = a != nullptr ? a->registration : INT32_MAX;
                         const int32_t bAt = b != nullptr ? b->registration : INT32_MAX;
                         return aAt < bAt;
                     });
}

void MapModeController::Tick()
{
    OnTimeStep(Checked::Ref(TimeGroup::GetClock(), "the clock").GetDay());
}

void MapModeController::OnTimeStep(int32_t day)
{
    Refresh();
    if (std::fmod(static_cast<float>(day), kRankingInterval) == 0.0f || rankingsDirty)
    {
        SortRanking(economyRanking, &CompareByEconomy);
        SortRanking(weightRanking, &CompareByWeight);
        rankingsDirty = false;
    }
}

void MapModeController::PaintMajorityGroup()
{
    for (ProvinceView* view : views)
    {
        if (view == nullptr || view->GetProvince() == nullptr)
            continue;
        view->SetSecondaryShown(false);
        const ProvinceInfo* info = MapViewInfo(view);
        if (info != nullptr && info->GetMajorityGroup() != nullptr)
            FillMapView(*view, info->GetMajorityGroup()->colour);
    }
}

void MapModeController::PaintPolitical()
{
    for (ProvinceView* view : views)
    {
        if (MapViewInfo(view) == nullptr)
            continue;
        Nation* owner = view->GetProvince()->GetOwner();
        if (const NationDefinition* definition = MapNationDefinition(owner))
            FillMapView(*view, definition->colour);
        const Bloc* bloc = Nation::IsAlive(owner) ? owner->GetBloc() : nullptr;
        const NationDefinition* leader = bloc != nullptr ? MapNationDefinition(bloc->GetLeader()) : nullptr;
        if (leader != nullptr && !bloc->IsLedBy(owner))
            StripeMapView(*view, leader->colour);
        else
            view->SetSecondaryShown(false);
    }
}

void MapModeController::PaintRelations()
{
    // The map camera's selected view names the reference once the camera exists; until then the player.
    Nation* reference = Nation::IsAlive(GetPlayerNation()) ? GetPlayerNation() : nullptr;
    GameSession* session = GameSession::GetCurrent();
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    if (!VantoEngine::IsAlive(const_cast<NationRelations*>(relations)))
        relations = nullptr;
    for (ProvinceView* view : views)
    {
        const ProvinceInfo* info = MapViewInfo(view);
        if (info == nullptr)
            continue;
        Nation* owner = view->GetProvince()->GetOwner();
        if (reference != nullptr && owner == reference)
        {
            FillMapView(*view, kBlue);
            view->SetSecondaryShown(false);
            continue;
        }
        const float relation =
            relations != nullptr && Nation::IsAlive(owner) ? relations->GetRelation(reference, owner) : 0.0f;
        FillMapView(*view, VantoEngine::Color::Lerp(kRed, kGreen, relation * 0.01f));
        if (reference != nullptr && reference->GetDefinition() != nullptr &&
            reference->GetDefinition()->Contains(info->key))
            StripeMapView(*view, kBlue);
        else
            view->SetSecondaryShown(false);
    }
}

void MapModeController::PaintCulture()
{
    for (ProvinceView* view : views)
    {
        const ProvinceInfo* info = MapViewInfo(view);
        if (info == nullptr)
            continue;
        view->SetSecondaryShown(false);
        if (info->GetCulture() != nullptr)
            FillMapView(*view, info->GetCulture()->colour);
    }
}

template <class Value> void MapModeController::PaintGradient(const GameList<ProvinceView*>& ranking, Value value)
{
    // Ranked views without a province or definition are skipped when reading min, median and max.
    GameList<ProvinceView*> ranked;
    for (ProvinceView* view : ranking)
    {
        if (MapViewInfo(view) != nullptr)
            ranked.push_back(view);
    }
    if (ranked.empty())
        return;
    const float minimum = value(*ranked.front());
    const float maximum = value(*ranked.back());
    const float median = value(*ranked[ranked.size() / 2]);
    const float lowSpan = std::max(1.0f, median - minimum);
    const float highSpan = std::max(1.0f, maximum - median);
    for (ProvinceView* view : views)
    {
        if (MapViewInfo(view) == nullptr)
            continue;
        const float own = value(*view);
        VantoEngine::Color colour = kOlive;
        if (own < median)
            colour = VantoEngine::Color::Lerp(kRed, kOlive, VantoEngine::Mathf::Clamp01((own - minimum) / lowSpan));
        else if (own > median)
            colour = VantoEngine::Color::Lerp(kOlive, kGreen, VantoEngine::Mathf::Clamp01((own - median) / highSpan));
        FillMapView(*view, colour);
        view->SetSecondaryShown(false);
    }
}

void MapModeController::PaintEconomy()
{
    // The reference is the owner of the player's capital (of the camera's selected view once the map
    // camera exists).
    Nation* player = Nation::IsAlive(GetPlayerNation()) ? GetPlayerNation() : nullptr;
    const ProvinceView* capital = player != nullptr ? player->GetCapitalView() : nullptr;
    const Province* capitalProvince = capital != nullptr ? capital->GetProvince() : nullptr;
    if (capitalProvince == nullptr || !Nation::IsAlive(capitalProvince->GetOwner()))
    {
        GameLog::Warning(Keys::kEconomyModeWithoutNationText);
        return;
    }
    PaintGradient(economyRanking, [](const ProvinceView& view) { return view.GetProvince()->GetEconomy(); });
}

void MapModeController::PaintWeight()
{
    PaintGradient(weightRanking,
                  [](const ProvinceView& view) { return static_cast<float>(MapViewInfo(&view)->GetWeight()); });
}

void MapModeController::PaintWarTerms(bool release)
{
    // The player's side of the stored war decides who gives and who receives, by the side's peace
    // state (1: the opponent gives, 2: the player gives). The war's side records keep no peace state
    // and no cession or release lists yet: every side is in neither state, which paints nothing.
    static_cast<void>(release);
}

void MapModeController::PaintProvinceSelection()
{
    // Without a selection the map keeps its colours. The selection's own tests (selectable for its
    // nation, chosen) come with the province chooser; until it exists no selection is ever set.
}

VantoEngine::Color MapModeController::InfluenceColour(float value, float minimum, float median, float secondMaximum)
{
    if (value <= median)
    {
        const float lowSpan = median - minimum;
        const float t = lowSpan < 1.0f ? 0.0f : VantoEngine::Mathf::Clamp01((value - minimum) / lowSpan);
        return VantoEngine::Color::Lerp(kRed, kOlive, t);
    }
    const float highSpan = secondMaximum - median;
    const float t = highSpan < 1.0f ? 1.0f : VantoEngine::Mathf::Clamp01((value - median) / highSpan);
    return VantoEngine::Color::Lerp(kOlive, kGreen, t);
}

void MapModeController::PaintInfluence()
{
    SortRanking(influenceRanking,
                [this](const ProvinceView* a, const ProvinceView* b) { return CompareByInfluence(a, b); });
    // Ranked views without a province or definition are skipped when reading min, median and the
    // second maximum.
    GameList<const Province*> ranked;
    for (const ProvinceView* view : influenceRanking)
    {
        if (MapViewInfo(view) != nullptr)
            ranked.push_back(view->GetProvince());
    }
    float minimum = 0.0f;
    float median = 0.0f;
    float secondMaximum = 0.0f;
    if (!ranked.empty())
    {
        minimum = static_cast<float>(ranked.front()->GetInfluence());
        median = static_cast<float>(ranked[ranked.size() / 2]->GetInfluence());
        const int32_t maximum = ranked.back()->GetInfluence();
        int32_t second = maximum;
        for (size_t i = ranked.size(); i-- > 0;)
        {
            if (ranked[i]->GetInfluence() < maximum)
            {
                second = ranked[i]->GetInfluence();
                break;
            }
        }
        secondMaximum = static_cast<float>(second);
    }
    Nation* player = GetPlayerNation();
    for (ProvinceView* view : views)
    {
        if (MapViewInfo(view) == nullptr)
            continue;
        Province* province = view->GetProvince();
        Nation* owner = province->GetOwner();
        if (!Nation::IsAlive(owner))
            continue;
        // The player's leadership's candidates and lists (blue, light blue) and the owner's leadership
        // listing the player's (grey) are not kept yet: those owners take the gradient.
        if (owner == player)
            FillMapView(*view, kBlue);
        else
            FillMapView(*view,
                        InfluenceColour(static_cast<float>(province->GetInfluence()), minimum, median, secondMaximum));
        view->SetSecondaryShown(false);
    }
}

SCRIPTRT_CLASS(MapModeController, "Game.dll", "Game", "MapModeController", scriptrt::ManagedObject) {}
} // namespace Game
