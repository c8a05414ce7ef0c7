/*
 * Colours the map's province views for the current map mode and keeps the labels on their markers
 * in step with it. Views enter through RegisterView. After that, Repaint picks one painter by
 * `mode`, which walks the views, sets a base colour and shows or hides a second colour as a
 * stripe. OnTimeStep drives the daily repaint and from time to time re-sorts the rankings from
 * which the gradient painters read their minimum, median and maximum. The political mode keeps a
 * memo of its last paint, and that memo together with the shared MapPaintWrites count lets a daily
 * step touch only the views of owners that changed.
 */
#include "Game/Rules/Map/MapModeController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapPaintWrites.h"
#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Set by New and read by GetCurrent: null until the first controller is made, and a later New
// replaces the earlier one here.
MapModeController* s_CurrentMapModeController = nullptr;

// Uses only `<`, so 3 against 5 gives -1 and equal values give 0. A NaN also gives 0 against any
// number, which is why SortRankingByKey looks for NaN before it relies on this order.
template <class T> int32_t CompareMapValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Null when the view, its province or the province's info is missing. The rankings treat such a
// view as dead, and painters use the same test to skip it.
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
    // Nothing here switches the stripe off again, so a painter that wants a plain view has to hide
    // it itself, or the stripe of an earlier mode would remain.
    view.SetSecondaryShown(true);
}

// A dead nation gives null just as a missing one does, so callers need only one test.
const NationDefinition* MapNationDefinition(const Nation* nation)
{
    return Nation::IsAlive(const_cast<Nation*>(nation)) ? nation->GetDefinition() : nullptr;
}

// The view's province and info, and the view has a marker: what most modes paint.
bool MapViewMarked(const ProvinceView* view)
{
    return MapViewInfo(view) != nullptr && view->GetMarker() != nullptr;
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
    // A switch relabels every marker (a marker on screen would go on showing the mode before); the
    // same mode again repaints with the stale ones only.
    const bool switched = value != mode;
    // Stored before the calls below, because UpdateLabels hands `mode` to the markers and Repaint
    // chooses its painter by it.
    mode = value;
    GameSession* session = GameSession::GetCurrent();
    ScenarioEventManager* events = session != nullptr ? session->GetEventManager() : nullptr;
    if (VantoEngine::IsAlive(events) && events->GetMarkerManager() != nullptr)
        events->GetMarkerManager()->OnMapModeChanged(value);
    if (switched)
        UpdateLabels(true);
    Refresh();
}

void MapModeController::UpdateLabels(bool force)
{
    // Read once, as the focused nation is the same for the whole walk.
    Nation* focused = GetSessionFocusedNation();
    for (ProvinceView* view : views)
    {
        Province* province = view != nullptr ? view->GetProvince() : nullptr;
        ProvinceMarker* marker = province != nullptr ? view->GetMarker() : nullptr;
        // A null marker here also stands for a null view or a view without a province. Otherwise
        // the marker is rewritten only when it reports itself stale or the caller forces it.
        if (marker == nullptr || !(marker->NeedsUpdate() || force))
            continue;
        marker->ApplyMapMode(mode);
        marker->ShowProvince(province, province->GetOwner(), focused);
    }
}

// Writes the province name, and the nation's name and flag if asked for and the nation is alive. A
// dead marker or missing info leaves everything as it was.
void MapModeController::ApplyLabel(ProvinceMarker* label, bool showNation, Nation* nation, const ProvinceInfo* info)
{
    if (!VantoEngine::IsAlive(label) || info == nullptr)
        return;
    bool shown = false;
    if (showNation && Nation::IsAlive(nation))
    {
        label->SetSecondText(NationName(nation));
        const NationDefinition* definition = nation->GetDefinition();
        // The cast gives null when flagSprite holds some other type, and that null is passed on as
        // the image.
        if (definition != nullptr)
            label->SetNationImage(dynamic_cast<VantoEngine::Sprite*>(definition->flagSprite));
        shown = true;
    }
    // Called on both paths, so a marker that showed a nation before has it hidden once the nation
    // is gone or not wanted.
    label->SetNameShown(shown);
    // The text is set only when it differs, which spares the marker a write on repeated repaints.
    if (!scriptrt::StringEquals(label->GetProvinceName(), info->displayName))
        label->SetNameText(info->displayName);
}

ProvinceView* MapModeController::GetSelectedView()
{
    const MapCameraController* camera = GetSessionMapCamera();
    ProvinceView* view = camera != nullptr ? camera->GetSelectedView() : nullptr;
    // A destroyed view is returned as null, so callers can test the result with a plain null
    // check.
    return VantoEngine::IsAlive(view) ? view : nullptr;
}

// Drops the nation references held by the views, their markers and this controller. Afterwards the
// war modes paint nothing until `war` is set again, since PaintWarTerms returns on null.
void MapModeController::ForgetNations()
{
    for (ProvinceView* view : views)
    {
        if (view == nullptr)
            continue;
        // The twin copy has its own remembered paint and its own marker, so both have to be
        // cleared. A missing twin is caught by the alive test below.
        for (ProvinceView* drawn : {view, view->GetTwinCopy()})
        {
            if (!VantoEngine::IsAlive(drawn))
                continue;
            drawn->ForgetPaint();
            if (ProvinceMarker* marker = drawn->GetMarker())
                marker->ForgetNations();
        }
    }
    // The political memo lets go of them too (and must not outlive them).
    politicalOwners.clear();
    politicalViews.clear();
    // Makes the next political repaint a full one, which rebuilds the two lists just emptied.
    politicalCurrent = false;
    playerNation = nullptr;
    war = nullptr;
}

void MapModeController::RepaintAll()
{
    // Forced, so markers that do not report themselves stale are rewritten as well.
    UpdateLabels(true);
    Refresh();
}

// The fallback is used only when no view is selected. A selected view whose province has no living
// owner gives null, not the fallback.
Nation* MapModeController::GetReferenceNation(Nation* fallback)
{
    const ProvinceView* selected = GetSelectedView();
    if (selected == nullptr)
        return fallback;
    const Province* province = selected->GetProvince();
    Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    return Nation::IsAlive(owner) ? owner : nullptr;
}

// The province is dereferenced without a test, so callers must have checked that the view has one.
void MapModeController::UpdateOwnerMarker(ProvinceView& view)
{
    const Province* province = view.GetProvince();
    ProvinceMarker::UpdateOwner(view.GetMarker(), province->IsCapital(), province->GetOwner(), province->GetInfo());
    ApplyLabel(view.GetMarker(), true, province->GetOwner(), province->GetInfo());
}

void MapModeController::Repaint(bool daily)
{
    // The daily step skips the labels' walk while no marker can have gone stale (nothing counted since
    // the last repaint) and the political walk's unchanged views; every other repaint walks them all.
    if (!daily || !labelsCurrent || MapPaintWrites::Count() != repaintWrites)
        UpdateLabels(false);
    // Another mode is about to paint over the views, so the political memo no longer describes
    // them. Going back to Political then paints in full.
    if (mode != Political)
        politicalCurrent = false;
    switch (mode)
    {
    case MajorityGroup:
        PaintMajorityGroup();
        break;
    case Political:
        if (daily)
            PaintPoliticalChanges();
        else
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
    // The selection shown again counts too; taken into the memo, it is shown again each day as now.
    if (MapCameraController* camera = GetSessionMapCamera())
        camera->RefreshSelection();
    // Taken after painting, so that this repaint's own writes are not mistaken for outside
    // changes. If the count was 40 before and is 55 here, the next day compares against 55.
    repaintWrites = MapPaintWrites::Count();
    labelsCurrent = true;
}

void MapModeController::RegisterView(ProvinceView* view, bool ranked)
{
    if (view == nullptr)
        return;
    // Counted as a write, so the next daily step does not trust a political memo whose view
    // indexes were built without this view.
    MapPaintWrites::Note();
    // The position in `views`: 0 for the first view, 1 for the next. The rankings use it to break
    // ties, so it must be set before any sort sees the view.
    view->registration = static_cast<int32_t>(views.size());
    views.push_back(view);
    // Views without a key stay out of the table, and FindViewByKey finds them by walking the list
    // instead.
    if (view->GetKey() != nullptr)
        viewsByKey.TryAdd(view->GetKey(), view);
    // Only a warning is logged. The view stays registered, and painters skip it for as long as it
    // has no province.
    if (owner != nullptr && (view->GetKey() == nullptr || owner->FindByKey(view->GetKey()) == nullptr))
        GameLog::Warning(Keys::kViewWithoutProvincePrefix + scriptrt::StringToUTF8(view->GetKey()) +
                         Keys::kViewWithoutProvinceSuffix);
    // The view is appended without regard to its value. The economy and weight rankings get their
    // order in OnTimeStep, the influence ranking in PaintInfluence.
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
        // The result points into the table, so it is dereferenced only when something was found.
        ProvinceView* const* found = viewsByKey.Find(const_cast<scriptrt::String*>(key));
        return found != nullptr ? *found : nullptr;
    }
    // Reached only for a null key, which the table never holds.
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
    // An unknown key gives 0, the same answer as for two views at one spot, so a caller that must
    // tell them apart has to look up the views itself.
    if (first == nullptr || second == nullptr)
        return 0.0f;
    return VantoEngine::Vector3::Distance(first->GetAnchorPosition(), second->GetAnchorPosition());
}

// Needs a view with a province. Callers filter on MapViewInfo or on the province first.
float MapModeController::EconomyOf(const ProvinceView& view)
{
    return view.GetProvince()->GetEconomy();
}

// Needs a view whose province has info, for the same reason.
int32_t MapModeController::WeightOf(const ProvinceView& view)
{
    return MapViewInfo(&view)->GetWeight();
}

// Returns 0 when either side has no province to read. In a sort that case does not arise, because
// RankedBefore settles dead views before it asks for a comparison.
int32_t MapModeController::CompareByEconomy(const ProvinceView* a, const ProvinceView* b)
{
    if (a == nullptr || b == nullptr || a->GetProvince() == nullptr || b->GetProvince() == nullptr)
        return 0;
    return CompareMapValues(EconomyOf(*a), EconomyOf(*b));
}

int32_t MapModeController::CompareByWeight(const ProvinceView* a, const ProvinceView* b)
{
    if (MapViewInfo(a) == nullptr || MapViewInfo(b) == nullptr)
        return 0;
    return CompareMapValues(WeightOf(*a), WeightOf(*b));
}

// The part of the owner's economic value that its attraction toward the player's leadership
// accounts for, scaled and rounded down. With attraction 30 of a total 120, an economic value of
// 202 and a factor of 0.5, the share is 0.25 and the result is floor(25.25) = 25.
int32_t MapModeController::ComputeInfluence(const Nation* player, const Nation* owner)
{
    if (!Nation::IsAlive(player) || !Nation::IsAlive(owner))
        return 0;
    // The owner's leadership's share kept for the player's leadership over its share total.
    const BlocLeadership* ownerLeadership = BlocLeadership::OfNation(owner);
    const BlocLeadership* playerLeadership = BlocLeadership::OfNation(player);
    const float total = ownerLeadership != nullptr ? ownerLeadership->GetAttractionScale() : 0.0f;
    // The total is above zero only when ownerLeadership exists, so this one test guards both the
    // division and the pointer.
    const float share = total > 0.0f && playerLeadership != nullptr
                            ? ownerLeadership->GetAttractionToward(playerLeadership) / total
                            : 0.0f;
    const NationStateSet* set = owner->GetStateSet();
    const float economic =
        set != nullptr ? static_cast<float>(Nation::GetEconomicValue(set->GetEconomyModule())) : 0.0f;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const float factor = scoring != nullptr ? scoring->GetAttractedValueFactor() : 0.0f;
    return VantoEngine::Mathf::FloorToInt(factor * (share * economic));
}

// Besides comparing, this stores the fresh influence in both provinces. PaintInfluence reads those
// stored values after its sort, so the sort has to come first.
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

namespace
{
// The rankings' strict weak order: views without a province last, then by value (`order`, asked only when
// both have one), then in registration order.
template <class Order> bool RankedBefore(bool aDead, int32_t aAt, bool bDead, int32_t bAt, Order order)
{
    // Exactly one of the two is dead, and `a` goes first when that one is `b`.
    if (aDead != bDead)
        return bDead;
    if (!aDead)
    {
        if (const int32_t value = order(); value != 0)
            return value < 0;
    }
    // Equal values and pairs of dead views fall back to registration, so the result does not
    // depend on the order the ranking had before.
    return aAt < bAt;
}

int32_t RankedRegistration(const ProvinceView* view)
{
    // A null view has no registration, so it goes behind the other dead views.
    return view != nullptr ? view->registration : INT32_MAX;
}

// False only for a floating-point NaN. Integer values such as the weight pass without a test at
// run time.
template <class T> bool IsNumber(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return !std::isnan(value);
    else
        return true;
}
} // namespace

// Calls `compare` for each comparison the sort makes, so values are worked out again and again.
// The influence ranking needs that, as its comparer also stores what it computes.
template <class Compare> void MapModeController::SortRanking(GameList<ProvinceView*>& ranking, Compare compare)
{
    std::stable_sort(ranking.begin(), ranking.end(),
                     [compare](const ProvinceView* a, const ProvinceView* b)
                     {
                         return RankedBefore(MapViewInfo(a) == nullptr, RankedRegistration(a),
                                             MapViewInfo(b) == nullptr, RankedRegistration(b),
                                             [&] { return compare(a, b); });
                     });
}

template <class Key, class Compare>
void MapModeController::SortRankingByKey(GameList<ProvinceView*>& ranking, Key key, Compare compare)
{
    // SortRanking by `compare`, with the values it compares (the key's) read once a view. A ranking
    // already in that order stays as it is, as the stable sort would leave it; that holds when every value
    // is a number (the order is then strict), so with one that is not the comparer sorts the ranking.
    using Value = decltype(key(std::declval<const ProvinceView&>()));
    // One view's sort data, read once before sorting, so that a value cannot differ between two
    // comparisons of the same sort.
    struct Entry
    {
        ProvinceView* view;
        bool dead;
        int32_t at;
        Value value;
    };
    std::vector<Entry> entries;
    entries.reserve(ranking.size());
    for (ProvinceView* view : ranking)
    {
        const bool dead = MapViewInfo(view) == nullptr;
        // A dead view gets a placeholder because `key` would dereference a missing province or
        // info. The placeholder is never compared, since RankedBefore decides dead views by
        // registration.
        const Value value = dead ? Value{} : key(*view);
        if (!IsNumber(value))
        {
            // The ranking is still untouched at this point, as it is written only in the last
            // loop, so the fallback sorts it from its original state.
            SortRanking(ranking, compare);
            return;
        }
        entries.push_back({view, dead, RankedRegistration(view), value});
    }
    const auto before = [](const Entry& a, const Entry& b)
    { return RankedBefore(a.dead, a.at, b.dead, b.at, [&] { return CompareMapValues(a.value, b.value); }); };
    if (std::is_sorted(entries.begin(), entries.end(), before))
        return;
    std::stable_sort(entries.begin(), entries.end(), before);
    // Each view in the ranking produced one entry, so the sizes match and the sorted views can be
    // written back by position.
    for (size_t i = 0; i < entries.size(); ++i)
        ranking[i] = entries[i].view;
}

void MapModeController::Tick()
{
    OnTimeStep(Checked::Ref(TimeGroup::GetClock(), "the clock").GetDay());
}

void MapModeController::OnTimeStep(int32_t day)
{
    // Runs before the sort below, so on a sorting day the gradient modes are still painted from
    // the previous order.
    Repaint(true);
    // True on whole multiples of the interval, day 0 included. If the interval were 7, day 14
    // would sort and day 15 would not, unless rankingsDirty asks for it. The influence ranking is
    // absent because its painter sorts it.
    if (std::fmod(static_cast<float>(day), kRankingInterval) == 0.0f || rankingsDirty)
    {
        SortRankingByKey(economyRanking, &EconomyOf, &CompareByEconomy);
        SortRankingByKey(weightRanking, &WeightOf, &CompareByWeight);
        rankingsDirty = false;
    }
}

void MapModeController::PaintMajorityGroup()
{
    for (ProvinceView* view : views)
    {
        // Unlike most painters, this one does not require a marker.
        if (view == nullptr || view->GetProvince() == nullptr)
            continue;
        view->SetSecondaryShown(false);
        UpdateOwnerMarker(*view);
        const ProvinceInfo* info = MapViewInfo(view);
        // A province without a majority group keeps the base colour it had.
        if (info != nullptr && info->GetMajorityGroup() != nullptr)
            FillMapView(*view, info->GetMajorityGroup()->colour);
    }
}

// State carried from view to view during one political walk. The caller fills paint.alpha and
// paint.brightening before the first view; the owner's part is filled by PaintPoliticalView.
struct MapModeController::PoliticalRun
{
    ProvinceViewPaint paint;
    // False until an owner has been read, so a first view without an owner is not taken for one
    // whose null owner was already handled.
    bool ownerRead = false;
    bool ordered = false;
    const ProvinceView* capitalView = nullptr;
};

// Collects what the political paint takes from an owner. Parts that do not apply get default
// values, so two results can be compared whole in PaintPoliticalChanges without stale colours
// making them differ.
MapModeController::PoliticalOwnerPaint MapModeController::ReadPoliticalOwner(Nation* owner)
{
    PoliticalOwnerPaint part;
    const bool alive = Nation::IsAlive(owner);
    const NationDefinition* definition = alive ? owner->GetDefinition() : nullptr;
    const Bloc* bloc = alive ? owner->GetBloc() : nullptr;
    const NationDefinition* leader = bloc != nullptr ? MapNationDefinition(bloc->GetLeader()) : nullptr;
    part.filled = definition != nullptr;
    part.fill = definition != nullptr ? definition->colour : VantoEngine::Color{};
    // Only followers are striped. In a bloc led by A with member B, B's views show B's colour with
    // A's as the stripe, while A's views stay plain.
    part.striped = leader != nullptr && !bloc->IsLedBy(owner);
    part.stripe = part.striped ? leader->colour : VantoEngine::Color{};
    part.capitalView = alive ? owner->GetCapitalView() : nullptr;
    return part;
}

void MapModeController::PaintPoliticalView(ProvinceView& view, PoliticalRun& run)
{
    // A view whose owner, bloc stripe and colours are as the last paint left them is skipped, as painting
    // it again would change nothing. The views of one owner mostly follow one another, so the owner's
    // part of the paint is read once for a run of them; it is read again after a view was painted, as
    // the paint's writes reach the marker and the renderers.
    const Province* province = view.GetProvince();
    Nation* owner = province->GetOwner();
    ProvinceViewPaint& paint = run.paint;
    if (!run.ownerRead || owner != paint.owner)
    {
        const PoliticalOwnerPaint part = ReadPoliticalOwner(owner);
        paint.owner = owner;
        paint.filled = part.filled;
        paint.fill = part.fill;
        paint.striped = part.striped;
        paint.stripe = part.stripe;
        run.capitalView = part.capitalView;
        // Worked out once per owner read and passed to IsPaintedAs for each view of the run.
        run.ordered = paint.IsOrdered();
        run.ownerRead = true;
    }
    // Province::IsCapital with the owner's capital view read once for the run.
    paint.capital = run.capitalView != nullptr && province->GetView() == run.capitalView;
    if (view.IsPaintedAs(paint, run.ordered))
        return;
    // Without a living owner that has a definition, the base colour is left as it was.
    if (paint.filled)
        FillMapView(view, paint.fill);
    UpdateOwnerMarker(view);
    if (paint.striped)
        StripeMapView(view, paint.stripe);
    else
        view.SetSecondaryShown(false);
    // Recorded for the next walk, where IsPaintedAs compares against it and lets an unchanged view
    // be skipped.
    view.RememberPaint(paint);
    run.ownerRead = false;
}

void MapModeController::PaintPolitical()
{
    PoliticalRun run;
    ProvinceView::GetFillTerms(run.paint.alpha, run.paint.brightening);
    // Each marked view's owner, for the memo: owners in the order they first own a view.
    std::vector<int32_t> ownerOfView(views.size(), -1);
    std::unordered_map<const Nation*, int32_t> ownerIndex;
    const Nation* lastOwner = nullptr;
    int32_t lastIndex = -1;
    politicalOwners.clear();
    for (size_t i = 0; i < views.size(); ++i)
    {
        ProvinceView* view = views[i];
        if (!MapViewMarked(view))
            continue;
        PaintPoliticalView(*view, run);
        Nation* owner = view->GetProvince()->GetOwner();
        // Saves the table lookup while neighbouring views share an owner. The index test covers
        // the first view, whose null owner would otherwise match the initial lastOwner.
        if (lastIndex < 0 || owner != lastOwner)
        {
            // The candidate index is the position the memo is about to take in politicalOwners. If
            // the owner is already known, the stored index is kept. A null owner is a key like any
            // other and gets its own group.
            const auto [found, added] = ownerIndex.try_emplace(owner, static_cast<int32_t>(politicalOwners.size()));
            if (added)
            {
                PoliticalOwnerMemo memo;
                memo.owner = owner;
                memo.paint = ReadPoliticalOwner(owner);
                politicalOwners.push_back(memo);
            }
            lastOwner = owner;
            lastIndex = found->second;
        }
        ownerOfView[i] = lastIndex;
        ++Checked::At(politicalOwners, lastIndex).count;
    }
    // The views grouped by owner, each group in view order.
    int32_t next = 0;
    // Turns the counts into start positions: counts 3, 1, 2 give starts 0, 3, 4 and a total of 6.
    // Each count is then reset, because the next loop uses it as that group's fill position.
    for (PoliticalOwnerMemo& memo : politicalOwners)
    {
        memo.first = next;
        next += memo.count;
        memo.count = 0;
    }
    politicalViews.assign(static_cast<size_t>(next), 0);
    for (size_t i = 0; i < views.size(); ++i)
    {
        // Still -1, so the view was not marked and belongs to no group.
        if (ownerOfView[i] < 0)
            continue;
        PoliticalOwnerMemo& memo = Checked::At(politicalOwners, ownerOfView[i]);
        // Appends the view to its owner's group and restores the count along the way. With `first`
        // at 4, the owner's views land at 4 and then 5, and their indexes ascend because `i` does.
        Checked::At(politicalViews, memo.first + memo.count++) = static_cast<int32_t>(i);
    }
    politicalAlpha = run.paint.alpha;
    politicalBrightening = run.paint.brightening;
    // Set only once both lists and the fill terms are complete, since PaintPoliticalChanges relies
    // on all of them together.
    politicalCurrent = true;
}

void MapModeController::PaintPoliticalChanges()
{
    float alpha = 0.0f;
    float brightening = 0.0f;
    ProvinceView::GetFillTerms(alpha, brightening);
    // Any of these means the memo cannot vouch for what the views show. The fill terms are
    // compared because they are part of every view's paint, whoever owns it.
    if (!politicalCurrent || MapPaintWrites::Count() != repaintWrites || alpha != politicalAlpha ||
        brightening != politicalBrightening)
    {
        PaintPolitical();
        return;
    }
    // No province changed hands, no view, twin or marker was written: only an owner's own colours, bloc
    // or capital can have changed, and then only its views need a look.
    std::vector<int32_t> changed;
    for (PoliticalOwnerMemo& memo : politicalOwners)
    {
        // One read per owner stands in for a check of each of its views, so a day without changes
        // ends after this loop.
        const PoliticalOwnerPaint part = ReadPoliticalOwner(memo.owner);
        if (part == memo.paint)
            continue;
        memo.paint = part;
        changed.insert(changed.end(), politicalViews.begin() + memo.first,
                       politicalViews.begin() + memo.first + memo.count);
    }
    if (changed.empty())
        return;
    // Back into view order, as a full paint would go: groups {1, 4} and {0, 2} become 0, 1, 2, 4.
    std::sort(changed.begin(), changed.end());
    PoliticalRun run;
    run.paint.alpha = alpha;
    run.paint.brightening = brightening;
    for (const int32_t index : changed)
    {
        ProvinceView* view = Checked::At(views, index);
        if (MapViewMarked(view))
            PaintPoliticalView(*view, run);
    }
}

void MapModeController::PaintRelations()
{
    // A living player is only the fallback; a selected view decides the reference nation first.
    Nation* reference = GetReferenceNation(Nation::IsAlive(GetPlayerNation()) ? GetPlayerNation() : nullptr);
    GameSession* session = GameSession::GetCurrent();
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    if (!VantoEngine::IsAlive(const_cast<NationRelations*>(relations)))
        relations = nullptr;
    for (ProvinceView* view : views)
    {
        if (!MapViewMarked(view))
            continue;
        const ProvinceInfo* info = MapViewInfo(view);
        UpdateOwnerMarker(*view);
        Nation* owner = view->GetProvince()->GetOwner();
        // The null test keeps unowned provinces from matching a missing reference nation.
        if (reference != nullptr && owner == reference)
        {
            FillMapView(*view, kBlue);
            view->SetSecondaryShown(false);
            continue;
        }
        // Stays 0 without a relations object or a living owner, which paints the view red.
        const float relation =
            relations != nullptr && Nation::IsAlive(owner) ? relations->GetRelation(reference, owner) : 0.0f;
        // Maps the relation onto 0 to 1: 0 is red, 50 lies halfway, and 100 is green.
        FillMapView(*view, VantoEngine::Color::Lerp(kRed, kGreen, relation * 0.01f));
        // The stripe marks provinces listed in the reference nation's definition but owned by
        // another nation or by none.
        if (IsListedBy(reference, info))
            StripeMapView(*view, kBlue);
        else
            view->SetSecondaryShown(false);
    }
}

void MapModeController::PaintCulture()
{
    for (ProvinceView* view : views)
    {
        if (!MapViewMarked(view))
            continue;
        const ProvinceInfo* info = MapViewInfo(view);
        UpdateOwnerMarker(*view);
        view->SetSecondaryShown(false);
        // A province without a culture keeps its previous base colour.
        if (info->GetCulture() != nullptr)
            FillMapView(*view, info->GetCulture()->colour);
    }
}

// Expects a ranking in ascending order, as its ends and middle are taken for minimum, maximum and
// median. With 10, 30 and 70, a value of 20 lies halfway from red to olive and 50 halfway from
// olive to green.
template <class Value>
void MapModeController::PaintGradient(const GameList<ProvinceView*>& ranking, bool markerFirst, Value value)
{
    // Ranked views without a province or definition are skipped when reading min, median and max.
    GameList<ProvinceView*> ranked;
    for (ProvinceView* view : ranking)
    {
        if (MapViewInfo(view) != nullptr)
            ranked.push_back(view);
    }
    // With nothing ranked there is no scale, so neither colours nor markers are touched.
    if (ranked.empty())
        return;
    const float minimum = value(*ranked.front());
    const float maximum = value(*ranked.back());
    // For an even count this is the upper of the two middle views: index 2 of 4.
    const float median = value(*ranked[ranked.size() / 2]);
    // At least 1, which avoids dividing by zero when many values are equal and keeps tiny
    // differences from spanning the whole gradient.
    const float lowSpan = std::max(1.0f, median - minimum);
    const float highSpan = std::max(1.0f, maximum - median);
    for (ProvinceView* view : views)
    {
        if (!MapViewMarked(view))
            continue;
        if (markerFirst)
            UpdateOwnerMarker(*view);
        const float own = value(*view);
        VantoEngine::Color colour = kOlive;
        // The clamp matters because values are read now while the ranking may be from an earlier
        // day, so a value can lie below the ranked minimum or, in the other branch, above the
        // maximum.
        if (own < median)
            colour = VantoEngine::Color::Lerp(kRed, kOlive, VantoEngine::Mathf::Clamp01((own - minimum) / lowSpan));
        else if (own > median)
            colour = VantoEngine::Color::Lerp(kOlive, kGreen, VantoEngine::Mathf::Clamp01((own - median) / highSpan));
        FillMapView(*view, colour);
        view->SetSecondaryShown(false);
        if (!markerFirst)
            UpdateOwnerMarker(*view);
    }
}

void MapModeController::PaintEconomy()
{
    // The reference is the owner of the selected view's province, or of the player's capital when
    // nothing is selected.
    Nation* player = Nation::IsAlive(GetPlayerNation()) ? GetPlayerNation() : nullptr;
    const ProvinceView* capital = player != nullptr ? player->GetCapitalView() : nullptr;
    const Province* capitalProvince = capital != nullptr ? capital->GetProvince() : nullptr;
    Nation* reference = GetReferenceNation(capitalProvince != nullptr ? capitalProvince->GetOwner() : nullptr);
    // The reference only decides whether to paint at all; the colours come from the ranking alone.
    if (!Nation::IsAlive(reference))
    {
        GameLog::Warning(Keys::kEconomyModeWithoutNationText);
        return;
    }
    PaintGradient(economyRanking, false, &EconomyOf);
}

void MapModeController::PaintWeight()
{
    PaintGradient(weightRanking, true, [](const ProvinceView& view) { return static_cast<float>(WeightOf(view)); });
}

void MapModeController::PaintWarTerms(bool release)
{
    Nation* player = GetPlayerNation();
    if (war == nullptr || !Nation::IsAlive(player))
        return;
    // Whichever side of the war is not the player.
    Nation* opponent = war->GetAttacker() != player ? war->GetAttacker() : war->GetDefender();
    // The leader of the opponent's bloc takes its place as giver or receiver. The player is not
    // replaced in this way.
    if (Nation::IsAlive(opponent) && opponent->GetBloc() != nullptr && opponent->GetBloc()->GetLeader() != nullptr)
        opponent = opponent->GetBloc()->GetLeader();
    WarSideRecord* side = war->GetSideRecordFor(player);
    if (side == nullptr)
        return;
    const int32_t state = side->GetState();
    // In other states neither side gives anything, and the views keep their colours.
    if (state != WarSideRecord::kOpponentGives && state != WarSideRecord::kSideGives)
        return;
    // The giver is the player when the player's side gives and the opponent otherwise; the
    // receiver is the other of the two.
    Nation* giver = state == WarSideRecord::kSideGives ? player : opponent;
    Nation* receiver = state == WarSideRecord::kSideGives ? opponent : player;
    PaintWarTermsFor(*side, state, giver, receiver, release);
}

void MapModeController::PaintWarTermsFor(WarSideRecord& side, int32_t state, Nation* giver, Nation* receiver,
                                         bool release)
{
    for (ProvinceView* view : views)
    {
        const Province* province = view != nullptr ? view->GetProvince() : nullptr;
        if (province == nullptr)
            continue;
        // The checks are made against the giver, the one losing the province. IsProtected is true
        // for a dead giver, so in that case the whole map turns red.
        const bool open = side.CanTarget(province, giver, receiver, release) && !side.IsExcluded(province, release) &&
                          !IsProtected(giver, province);
        if (!open)
        {
            FillMapView(*view, kRed);
            view->SetSecondaryShown(false);
            continue;
        }
        const bool taken = release ? side.IsInReleaseList(province, state) : side.IsInCessionList(province, state);
        // Blue marks a province already in the list for this state, green one that could still be
        // added. `release` selects which of the two lists is asked.
        FillMapView(*view, taken ? kBlue : kGreen);
        view->SetSecondaryColor(kBlue.r, kBlue.g, kBlue.b);
        // Striped where the receiver's definition lists the province, whether or not it has been
        // taken.
        view->SetSecondaryShown(IsListedBy(receiver, province->GetInfo()));
    }
}

void MapModeController::PaintProvinceSelection()
{
    if (provinceSelection == nullptr)
        return;
    const GameList<Province*>& chosen = provinceSelection->GetSelected();
    for (ProvinceView* view : views)
    {
        Province* province = view != nullptr ? view->GetProvince() : nullptr;
        if (province == nullptr)
            continue;
        view->SetSecondaryShown(false);
        // Asked before the chosen list, so a chosen province that is not selectable shows red, not
        // blue.
        if (!provinceSelection->IsSelectable(province, true))
            FillMapView(*view, kRed);
        else
            FillMapView(*view, std::find(chosen.begin(), chosen.end(), province) != chosen.end() ? kBlue : kGreen);
    }
}

bool MapModeController::IsListedBy(const Nation* nation, const ProvinceInfo* info)
{
    const NationDefinition* definition = MapNationDefinition(nation);
    // False for a dead nation or missing info, so callers may pass either unchecked.
    return definition != nullptr && info != nullptr && definition->Contains(info->key);
}

bool MapModeController::IsProtected(const Nation* nation, const Province* province)
{
    // Missing data counts as protected, which makes the war terms refuse the province.
    if (!Nation::IsAlive(nation) || province == nullptr)
        return true;
    const ProvinceInfo* info = province->GetInfo();
    return IsProtectedByItems(nation, info != nullptr ? info->key : nullptr);
}

// Looks through the nation's item orders for one of the protecting kind whose protecting action
// names this key.
bool MapModeController::IsProtectedByItems(const Nation* nation, const scriptrt::String* key)
{
    if (!Nation::IsAlive(nation))
        return true;
    const NationItemModule* items = NationItemModule::Of(nation->GetItemModule());
    // No item module means no orders, and so no protection.
    if (items == nullptr)
        return false;
    for (const ItemOrder* order : items->orders)
    {
        if (order == nullptr || order->entry == nullptr || order->entry->GetKind() != kProtectingEntryKind ||
            order->actions == nullptr)
            continue;
        for (int32_t i = 0; i < order->actions->Count(); ++i)
        {
            const NationActionDefinition* action = (*order->actions)[i];
            if (action == nullptr || action->kind != kProtectingActionKind)
                continue;
            if (scriptrt::StringEquals(action->targetText, key))
                return true;
            // Only the first action of the protecting kind counts in an order. With protecting
            // actions for A and then B, the order protects A, and the search goes on with the next
            // order.
            break;
        }
    }
    return false;
}

bool MapModeController::IsProtectedForPlayer(const Province* province)
{
    const Nation* player = GetSessionPlayerNation();
    // Without a living player the answer is false, the opposite of what IsProtected alone would
    // give.
    return Nation::IsAlive(player) && IsProtected(player, province);
}

// The upper half is scaled to the second-highest value, so one outlier does not flatten the rest.
// For 0, 10, 20, 30 and 500 the median is 20 and the second maximum 30: 25 lies halfway to green
// and 500 is clamped to full green.
VantoEngine::Color MapModeController::InfluenceColour(float value, float minimum, float median, float secondMaximum)
{
    if (value <= median)
    {
        const float lowSpan = median - minimum;
        // A span under 1 is too small to divide by, so values up to the median are then plain red.
        const float t = lowSpan < 1.0f ? 0.0f : VantoEngine::Mathf::Clamp01((value - minimum) / lowSpan);
        return VantoEngine::Color::Lerp(kRed, kOlive, t);
    }
    const float highSpan = secondMaximum - median;
    // Here the narrow span goes the other way, and a value above the median is full green.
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
        // The ranking is ascending, so its front is the minimum, and the influences read here are
        // those the sort stored.
        minimum = static_cast<float>(ranked.front()->GetInfluence());
        median = static_cast<float>(ranked[ranked.size() / 2]->GetInfluence());
        const int32_t maximum = ranked.back()->GetInfluence();
        // Starts at the maximum and stays there when all ranked values are equal.
        int32_t second = maximum;
        // Counts down from the last index to 0. Testing before the decrement keeps the unsigned
        // index from wrapping inside the loop body.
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
    const BlocLeadership* leadership = BlocLeadership::OfNation(player);
    for (ProvinceView* view : views)
    {
        if (MapViewInfo(view) == nullptr)
            continue;
        Province* province = view->GetProvince();
        Nation* owner = province->GetOwner();
        ProvinceMarker* marker = view->GetMarker();
        // Views without a living owner or without a marker keep their previous colours.
        if (!Nation::IsAlive(owner) || marker == nullptr)
            continue;
        // Done for each painted view whether or not its marker is stale, unlike in UpdateLabels.
        marker->ApplyMapMode(Influence);
        marker->ShowProvince(province, player, owner);
        // The first match below wins, from the closest tie to the loosest: blue for the player's
        // own, light blue for nations the player's leadership lists, grey for owners whose
        // leadership lists the player's, and the gradient for the rest.
        const BlocLeadership* theirs = BlocLeadership::OfNation(owner);
        // The player's own: its bloc's members and the nations its leadership has taken in.
        if (owner == player ||
            (player != nullptr && player->GetBloc() != nullptr && owner->GetBloc() == player->GetBloc()) ||
            (leadership != nullptr && leadership->FindCandidate(owner) != nullptr))
            FillMapView(*view, kBlue);
        else if (leadership != nullptr && leadership->ListsNation(owner))
            FillMapView(*view, kLightBlue);
        else if (theirs != nullptr && theirs->ListsLeadership(leadership))
            FillMapView(*view, kGrey);
        else
            FillMapView(*view,
                        InfluenceColour(static_cast<float>(province->GetInfluence()), minimum, median, secondMaximum));
        view->SetSecondaryShown(false);
    }
}

SCRIPTRT_CLASS(MapModeController, "Game.dll", "Game", "MapModeController", scriptrt::ManagedObject) {}
} // namespace Game
